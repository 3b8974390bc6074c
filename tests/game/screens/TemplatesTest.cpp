// The shipped templates of the play screens, laid out on the 750 x 1334 reference: every text
// the player reads comes from the tables in English and Spanish and is at least 28 units tall,
// every button is a touch target of at least 88 x 88, and nothing lies outside the screen.

#include "PlayScreensSupport.h"

#include "engine/data/Localization.h"
#include "engine/ui/LocalizedText.h"

#include <algorithm>
#include <functional>
#include <set>

using namespace PlayScreens;

namespace {

struct Placed {
    Engine::GameObject* object;
    Engine::UiRect rect; // in reference units, from the screen's lower-left corner
};

void Walk(Engine::GameObject& object, glm::vec2 parentMin, const std::function<void(const Placed&)>& visit) {
    const Engine::UiRect local = Engine::RectTransformOf(object).Rect();
    const Engine::UiRect rect{parentMin.x + local.x, parentMin.y + local.y, local.width, local.height};
    visit({&object, rect});
    for (auto* child : object.Children())
        Walk(*child, rect.Min(), visit);
}

class PlayTemplates : public ::testing::TestWithParam<const char*> {};

} // namespace

TEST_P(PlayTemplates, ReadableLocalisedAndOnTheReferenceScreen) {
    GameScene scene; // the content types, the tables and a runtime
    const std::string path = std::string("gui/") + GetParam() + ".json";
    auto* screenRoot = Engine::CreateUiObject("Reference");
    auto& rootRect = Engine::RectTransformOf(*screenRoot);
    rootRect.SetAnchorMin({0, 0});
    rootRect.SetAnchorMax({0, 0});
    rootRect.SetPivot({0, 0});
    rootRect.SetSizeDelta({750, 1334});
    screenRoot->SetActive(false); // only the layout is read
    Engine::ContentIssues issues;
    auto* gui = Engine::Instantiate(path, screenRoot, &issues);
    ASSERT_TRUE(issues.empty()) << issues.front().ToString();
    ASSERT_NE(gui, nullptr);

    // The play screens' own table, and the menus' for the settings panel the lobby holds.
    std::set<std::string> ours;
    for (const char* file : {"localization/screens_play.json", "localization/screens_menus.json"}) {
        const auto table = Engine::LocalizationTable::FromFile(Engine::Resources::Root() / file);
        for (const auto& term : table.GetTerms()) {
            ours.insert(term.Name);
            for (const char* language : {"en", "es"})
                EXPECT_TRUE(term.Translations.count(language)) << term.Name << " has no " << language << " text";
        }
    }
    const Engine::UiRect screen{0, 0, 750, 1334};
    Walk(*gui, {0, 0}, [&](const Placed& p) {
        const std::string where = path + ": " + p.object->Name();
        if (auto* text = p.object->GetComponent<Engine::Text>()) {
            EXPECT_GE(text->FontSize(), 28) << where;
            if (text->BestFit()) EXPECT_GE(text->MinFontSize(), 28) << where;
            auto* localized = p.object->GetComponent<Engine::LocalizedText>();
            // No words: numbers (money, the counter, the reward), icons, or left for the code.
            const std::string& shown = text->GetText();
            const bool filledByCode = std::none_of(shown.begin(), shown.end(), [](char c) {
                return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
            });
            if (!localized || localized->Term().empty())
                EXPECT_TRUE(filledByCode) << where << ": \"" << text->GetText() << "\" is not from the tables";
            else
                EXPECT_TRUE(ours.count(localized->Term())) << where << ": " << localized->Term();
        }
        if (p.object->GetComponent<Engine::Selectable>()) {
            EXPECT_GE(p.rect.width, 88) << where;
            EXPECT_GE(p.rect.height, 88) << where;
        }
        if (p.object->GetComponent<Engine::Graphic>()) {
            EXPECT_GE(p.rect.XMin(), screen.XMin()) << where;
            EXPECT_GE(p.rect.YMin(), screen.YMin()) << where;
            EXPECT_LE(p.rect.XMax(), screen.XMax()) << where;
            EXPECT_LE(p.rect.YMax(), screen.YMax()) << where;
        }
    });
    Engine::GameObject::DestroyImmediate(screenRoot);
}

INSTANTIATE_TEST_SUITE_P(Shipped, PlayTemplates,
                         ::testing::Values("LobbyScreen", "TopPanel", "GameScreen", "WinScreen", "FailScreen"));
