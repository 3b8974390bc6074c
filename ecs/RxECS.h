#pragma once

// The entity-component framework in one include.
#include "ecs/ESystems.h"
#include "ecs/EntitiesContainer.h"
#include "ecs/Entity.h"
#include "ecs/EntityComponent.h"
#include "ecs/IEnumerableExtension.h"
#include "ecs/OnComponentSystem.h"
#include "ecs/OnEntitySystem.h"
#include "ecs/Singleton.h"
#include "ecs/SystemAnnotations.h"
#include "ecs/SystemsContainer.h"
#include "ecs/TimeSpanExtension.h"
