/*
 * Registers the quiz system and its colour enum under their full type names, and describes the
 * system's colorButton field by name.
 */
#include "game/fight/QuizTypes.h"

#include "engine/data/TypeRegistry.h"
#include "game/fight/SQuizControl.h"

namespace Vellum::HyperCasualTemplate {

void RegisterQuizTypes(Engine::TypeRegistry& registry) {
    using Systems::SQuizControl;
    // Each colour is tied to a text name of its own, so renaming an enumerator in code leaves the
    // registered name unchanged until the string is edited too.
    registry.RegisterOnce<SQuizControl::ColorButton>(
        "Vellum.HyperCasualTemplate.Systems.SQuizControl.ColorButton",
        {{"yellow", SQuizControl::ColorButton::yellow},
         {"blue", SQuizControl::ColorButton::blue},
         {"green", SQuizControl::ColorButton::green},
         {"white", SQuizControl::ColorButton::white},
         {"red", SQuizControl::ColorButton::red}});
    registry.RegisterOnce<SQuizControl>("Vellum.HyperCasualTemplate.Systems.SQuizControl");
}

} // namespace Vellum::HyperCasualTemplate

namespace Vellum::HyperCasualTemplate::Systems {

void SQuizControl::Describe(Engine::TypeBuilder<SQuizControl>& t) {
    t.Field("colorButton", &SQuizControl::colorButton);
}

} // namespace Vellum::HyperCasualTemplate::Systems
