/*
 * Looks up localisation terms and puts the translation on a text component; Refresh asks for it
 * anew on each call, so calling it again picks up a changed language.
 */
#include "game/screens/TermText.h"

#include "engine/core/GameObject.h"
#include "engine/data/LocalizationService.h"
#include "engine/data/TypeRegistry.h"

namespace Vellum::HyperCasualTemplate::Gui {

std::string Term(const std::string& term) {
    return Engine::LocalizationService::Main().GetTranslation(term);
}

void TermText::Refresh() {
    // An unset term leaves the authored text alone.
    if (term.empty()) return;
    if (auto* text = GetGameObject().GetComponent<Engine::Text>()) text->SetText(Term(term));
}

void TermText::Describe(Engine::TypeBuilder<TermText>& t) {
    t.Field("term", &TermText::term);
}

} // namespace Vellum::HyperCasualTemplate::Gui
