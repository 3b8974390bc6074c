#pragma once

#include "engine/core/ContentErrors.h"

namespace Engine {

// Raised when an authored clip or animator controller cannot be used ("FILE: PATH: message").
using AnimationContentError = ContentError;

} // namespace Engine
