/*
 * Gathers in one call the type registrations that fighter content depends on. The engine's
 * physics, animation and display types and the UI effects go in first, followed by the fighters'
 * own infos, systems and event receivers. The event names of the animation clips are bound at the
 * end, once the component types are in the registry.
 */
#include "game/fight/FighterTypes.h"

#include "engine/animation/AnimationTypes.h"
#include "engine/data/TypeRegistry.h"
#include "engine/display/DisplayTypes.h"
#include "engine/physics/PhysicsComponentTypes.h"
#include "game/fight/AnimationInfo.h"
#include "game/fight/ChairStarter.h"
#include "game/fight/CharacterController.h"
#include "game/fight/CharacterEffects.h"
#include "game/fight/CharactersInfo.h"
#include "game/fight/FighterSkin.h"
#include "game/fight/MigiChairController.h"
#include "game/fight/RagdollStarter.h"
#include "game/fight/SCharacterControlls.h"
#include "game/fight/SFightSounds.h"
#include "game/fight/SpawnZoneInfo.h"
#include "ui_effects/UiEffectsTypes.h"

namespace Vellum::HyperCasualTemplate {

void RegisterFighterTypes(Engine::TypeRegistry& registry) {
    // The fighters and their levels are built of bodies, joints, state machines and meshes.
    Engine::RegisterPhysicsTypes(registry);
    Engine::RegisterAnimationTypes(registry);
    Engine::RegisterDisplayTypes(registry);
    // The fighters' hit splashes switch themselves off with the effects' Disabler.
    Vellum::UI::RegisterUiEffectsTypes(registry);
    // Each string spells the class's qualified name with dots in place of "::", so
    // Infos::CharactersInfo ends in "Infos.CharactersInfo". They are plain literals: renaming or
    // moving a class leaves its string as it was, and the two must then be matched by hand.
    registry.RegisterOnce<Infos::CharactersInfo>("Vellum.HyperCasualTemplate.Infos.CharactersInfo");
    registry.RegisterOnce<Infos::SpawnZoneInfo>("Vellum.HyperCasualTemplate.Infos.SpawnZoneInfo");
    registry.RegisterOnce<Systems::SCharacterControlls>(
        "Vellum.HyperCasualTemplate.Systems.SCharacterControlls");
    registry.RegisterOnce<Systems::SFightSounds>("Vellum.HyperCasualTemplate.Systems.SFightSounds");
    registry.RegisterOnce<Infos::AnimationInfo>("Vellum.HyperCasualTemplate.Infos.AnimationInfo");
    registry.RegisterOnce<Infos::RagdollStarter>("Vellum.HyperCasualTemplate.Infos.RagdollStarter");
    registry.RegisterOnce<Infos::ChairStarter>("Vellum.HyperCasualTemplate.Infos.ChairStarter");
    registry.RegisterOnce<Infos::MigiChairController>("Vellum.HyperCasualTemplate.Infos.MigiChairController");
    registry.RegisterOnce<Infos::CharacterEffects>("Vellum.HyperCasualTemplate.Infos.CharacterEffects");
    registry.RegisterOnce<Infos::FighterSkin>("Vellum.HyperCasualTemplate.Infos.FighterSkin");
    registry.RegisterOnce<Infos::CharacterController>("Vellum.HyperCasualTemplate.Infos.CharacterController");
    // Takes no registry, so the event bindings are kept apart from the types registered above.
    Infos::AnimationInfo::RegisterEvents();
}

} // namespace Vellum::HyperCasualTemplate
