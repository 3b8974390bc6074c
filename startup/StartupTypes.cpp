/*
 * Binds the loading screen's editor-set members to field names and registers the type under its
 * full dotted name.
 */
#include "startup/StartupTypes.h"

#include "engine/data/TypeRegistry.h"
#include "startup/LoadingScreen.h"

namespace Vellum::HyperCasualTemplate::Initialization {

void LoadingScreen::Describe(Engine::TypeBuilder<LoadingScreen>& t) {
    // The names are separate strings without the members' leading underscore, so renaming a member
    // does not change them.
    t.Field("prodSceneName", &LoadingScreen::_prodSceneName)
        .Field("background", &LoadingScreen::_background)
        .Field("progressValue", &LoadingScreen::_progressValue)
        .Field("loadingText", &LoadingScreen::_loadingText);
}

void RegisterStartupTypes(Engine::TypeRegistry& registry) {
    registry.RegisterOnce<LoadingScreen>("Vellum.HyperCasualTemplate.Initialization.LoadingScreen");
}

} // namespace Vellum::HyperCasualTemplate::Initialization
