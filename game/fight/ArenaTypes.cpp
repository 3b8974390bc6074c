/*
 * Fills a type registry with the arena's components, pairing C++ types with the dotted names they
 * are registered under. The engine's display and animation types go in first, then the game's
 * infos, systems and plain components follow through RegisterOnce. No state is kept here: the
 * result lives entirely in the registry passed in.
 */
#include "game/fight/ArenaTypes.h"

#include "engine/animation/AnimationTypes.h"
#include "engine/data/TypeRegistry.h"
#include "engine/display/DisplayTypes.h"
#include "game/fight/CameraController.h"
#include "game/fight/ColorSchemeMaterialInfo.h"
#include "game/fight/LookAtCamera.h"
#include "game/fight/PlayerPanelInfo.h"
#include "game/fight/PlayerUpgradeInfo.h"
#include "game/fight/SColorScheme.h"
#include "game/fight/SPlayerPanel.h"
#include "game/fight/SPlayerUpgradeSystem.h"
#include "game/fight/Crowd.h"

namespace Vellum::HyperCasualTemplate {

void RegisterArenaTypes(Engine::TypeRegistry& registry) {
    // The levels' arena is made of meshes and lights, and its crowd plays an animator.
    Engine::RegisterDisplayTypes(registry);
    Engine::RegisterAnimationTypes(registry);
    // The name is a plain string, not derived from the class, so renaming or moving the C++ type
    // does not change it.
    registry.RegisterOnce<Infos::PlayerUpgradeInfo>("Vellum.HyperCasualTemplate.Infos.PlayerUpgradeInfo");
    registry.RegisterOnce<Systems::SPlayerUpgradeSystem>("Vellum.HyperCasualTemplate.Systems.SPlayerUpgradeSystem");
    registry.RegisterOnce<Infos::PlayerPanelInfo>("Vellum.HyperCasualTemplate.Infos.PlayerPanelInfo");
    registry.RegisterOnce<Systems::SPlayerPanel>("Vellum.HyperCasualTemplate.Systems.SPlayerPanel");
    registry.RegisterOnce<Infos::Spectators>("Vellum.HyperCasualTemplate.Infos.Spectators");
    registry.RegisterOnce<CameraController>("Vellum.HyperCasualTemplate.CameraController");
    registry.RegisterOnce<LookAtCamera>("Vellum.HyperCasualTemplate.LookAtCamera");
    // The base is registered beside its material kind. Its SetColorScheme does nothing, so an
    // object carrying just the base keeps its look when the scheme changes.
    registry.RegisterOnce<Infos::ColorSchemeInfo>("Vellum.HyperCasualTemplate.Infos.ColorSchemeInfo");
    registry.RegisterOnce<Infos::ColorSchemeMaterialInfo>("Vellum.HyperCasualTemplate.Infos.ColorSchemeMaterialInfo");
    registry.RegisterOnce<Systems::SColorScheme>("Vellum.HyperCasualTemplate.Systems.SColorScheme");
}

} // namespace Vellum::HyperCasualTemplate
