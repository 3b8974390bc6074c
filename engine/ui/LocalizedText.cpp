/*
 * Writes the translation of _term into the Text on the same object, on enabling, on a new term and
 * on each language change while enabled.
 */
#include "engine/ui/LocalizedText.h"

#include "engine/core/GameObject.h"
#include "engine/data/LocalizationService.h"
#include "engine/ui/Text.h"

namespace Engine {

void LocalizedText::SetTerm(std::string term) {
    _term = std::move(term);
    if (IsActiveAndEnabled()) Apply();
}

void LocalizedText::OnEnable() {
    Apply();
    _listener = LocalizationService::Main().OnLanguageChanged([this] { Apply(); });
}

void LocalizedText::OnDisable() {
    // Zero means no listener is registered.
    if (_listener) LocalizationService::Main().RemoveLanguageChangedListener(_listener);
    _listener = 0;
}

void LocalizedText::Apply() {
    // An empty term leaves the Text as it is.
    if (_term.empty()) return;
    if (auto* text = GetGameObject().GetComponent<Text>()) text->SetText(LocalizationService::Main().GetTranslation(_term));
}

} // namespace Engine
