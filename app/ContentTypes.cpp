#include "app/ContentTypes.h"

#include "engine/animation/AnimationTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/data/LocalizationService.h"
#include "engine/data/TypeRegistry.h"
#include "engine/display/DisplayTypes.h"
#include "engine/physics/PhysicsComponentTypes.h"
#include "engine/services/ObjectPool.h"
#include "engine/ui/UiTypes.h"
#include "graphics/GraphicsTypes.h"
#include "gui/GuiTypes.h"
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
    Engine::LocalizationService::RegisterAssetCheck();
    Vellum::Gui::RegisterGuiTypes(registry);
    Vellum::UI::RegisterUiEffectsTypes(registry);
    Vellum::GameGraphics::RegisterGraphicsTypes(registry);
}

} // namespace QuizBrawl
