/*
 * Registers the level flow's three systems and its clickable component under their dotted names.
 */
#include "game/fight/LevelTypes.h"

#include "engine/data/TypeRegistry.h"
#include "game/fight/Clickable.h"
#include "game/fight/GameStatus.h"
#include "game/fight/SBarPanel.h"
#include "game/fight/SLevelState.h"

namespace Vellum::HyperCasualTemplate {

void RegisterLevelTypes(Engine::TypeRegistry& registry) {
    // RegisterOnce is keyed here by a literal that repeats the class's namespace and name; a
    // renamed class needs its string checked too.
    registry.RegisterOnce<Systems::SLevelState>("Vellum.HyperCasualTemplate.Systems.SLevelState");
    registry.RegisterOnce<Systems::SBarPanel>("Vellum.HyperCasualTemplate.Systems.SBarPanel");
    registry.RegisterOnce<Systems::GameStatus>("Vellum.HyperCasualTemplate.Systems.GameStatus");
    registry.RegisterOnce<Infos::Clickable>("Vellum.HyperCasualTemplate.Infos.Clickable");
}

} // namespace Vellum::HyperCasualTemplate
