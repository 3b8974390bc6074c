// A text label kept showing a term of the localisation tables in the current language.

#include "engine/core/Engine.h"
#include "engine/data/LocalizationService.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

using namespace Engine;

// The Text is read straight after each call, with no frame run in between, so every change of
// term, language or active state has to reach the label at once.
TEST(LocalizedText, ShowsItsTermInTheCurrentLanguageAndFollowsEveryChange) {
    Runtime rt;
    auto& texts = LocalizationService::Main();
    texts.LoadJson(R"({"languages": [{"code": "en", "name": "English"}, {"code": "es", "name": "Español"}],
                       "terms": [{"name": "T_PLAY", "category": "Test", "translations": {"en": "PLAY", "es": "JUGAR"}},
                                 {"name": "T_ONLY_EN", "category": "Test", "translations": {"en": "Only"}}]})",
                   "localized-text-test.json");
    texts.SetCurrentLanguage("en");
    auto* object = CreateUiObject("Label");
    auto* text = object->AddComponent<Text>();
    // LocalizedText is given no reference to the label; it writes to the Text already on the same
    // object.
    auto* localized = object->AddComponent<LocalizedText>();
    localized->SetTerm("T_PLAY");
    EXPECT_EQ(text->GetText(), "PLAY");
    texts.SetCurrentLanguage("es");
    EXPECT_EQ(text->GetText(), "JUGAR");
    // T_ONLY_EN has no Spanish entry, so with "es" current the label falls back to the English
    // "Only" rather than to the term's name.
    localized->SetTerm("T_ONLY_EN");
    EXPECT_EQ(text->GetText(), "Only") << "the source language stands in";
    localized->SetTerm("T_MISSING");
    EXPECT_EQ(text->GetText(), "T_MISSING") << "a missing term shows its name";

    // Switched off, it leaves the label alone; switched on again, it catches up.
    localized->SetTerm("T_PLAY");
    object->SetActive(false);
    // The label misses this change while inactive, so the text expected after reactivation can
    // only come from looking the term up again.
    texts.SetCurrentLanguage("en");
    EXPECT_EQ(text->GetText(), "JUGAR");
    object->SetActive(true);
    EXPECT_EQ(text->GetText(), "PLAY");
}
