#pragma once

// Everything of the reactive library in one include.
#include "engine/reactive/Disposable.h"
#include "engine/reactive/FrameScheduler.h"
#include "engine/reactive/ObservableList.h"
#include "engine/reactive/ObservableValue.h"
#include "engine/reactive/Signal.h"
#include "engine/reactive/Stream.h"
#include "engine/reactive/Unit.h"
