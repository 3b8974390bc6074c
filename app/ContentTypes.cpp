/*
 * Hands one registry to each layer's registration function in turn, from the engine's UI, services
 * and components up to the GUI, effects, graphics, modules, startup and game types.
 */
#include "app/ContentTypes.h"

#include "common/modules/ModuleTypes.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/data/LocalizationService.h"
#include "engine/data/TypeRegistry.h"
#include "engine/display/DisplayTypes.h"
#include "engine/physics/PhysicsComponentTypes.h"
#include "engine/services/ObjectPool.h"
#include "engine/ui/UiTypes.h"
#include "graphics/GraphicsTypes.h"
#include "game/GameTypes.h"
#include "gui/GuiTypes.h"
#include "startup/StartupTypes.h"
#include "ui_effects/UiEffectsTypes.h"

namespace QuizBrawl {

void RegisterContentTypes(Engine::TypeRegistry& registry) {
    // Lowest layer first: later registrations inherit the fields of earlier ones.
    Engine::RegisterUiTypes(registry);
    Engine::RegisterServiceTypes(registry);
    Engine::RegisterDisplayTypes(registry);
    Engine::RegisterPhysicsTypes(registry);
    Engine::RegisterAudioTypes(registry);
    Engine::RegisterAnimationTypes(registry);
    // Takes no registry, unlike its neighbours: it sets up an asset check rather than adding to
    // the registry passed in.
    Engine::LocalizationService::RegisterAssetCheck();
    Vellum::Gui::RegisterGuiTypes(registry);
    Vellum::UI::RegisterUiEffectsTypes(registry);
    Vellum::GameGraphics::RegisterGraphicsTypes(registry);
    Quillon::Common::RegisterModuleTypes(registry);
    Vellum::HyperCasualTemplate::Initialization::RegisterStartupTypes(registry);
    // The game's types go last because they may inherit fields from the layers above; a new call
    // belongs after the layers it builds on.
    Vellum::HyperCasualTemplate::RegisterGameTypes(registry);
}

} // namespace QuizBrawl
