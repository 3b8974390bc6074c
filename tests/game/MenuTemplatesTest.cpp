// The shipped menu templates on the 750 x 1334 reference screen: every word the player reads
// comes from the menus' table in English and Spanish, no text is under 28 units, every live
// button is a touch target of at least 88 x 88, and nothing is drawn off the screen.

#include "MenuTestSupport.h"

#include "engine/data/Localization.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <functional>
#include <set>

using namespace MenuTest;

namespace {

// One visited object with its place on the whole screen. The pointer is borrowed from the tree
// being walked and is valid only while that tree lives.
struct Placed {
    Engine::GameObject* object;
    Engine::UiRect rect; // reference units from the screen's lower-left corner
};

// Goes depth first, parent before children, adding each parent's lower-left corner to the child's
// local rect. A child at x 40 in a parent placed at x 100 is reported at 140. Only offsets add up;
// scale and rotation play no part.
void Walk(Engine::GameObject& object, glm::vec2 parentMin, const std::function<void(const Placed&)>& visit) {
    const Engine::UiRect local = Engine::RectTransformOf(object).Rect();
    const Engine::UiRect rect{parentMin.x + local.x, parentMin.y + local.y, local.width, local.height};
    visit({&object, rect});
    for (auto* child : object.Children())
        Walk(*child, rect.Min(), visit);
}

// Only ASCII letters count, so "25" or "+" may stand as literal text while "Lv 3" may not.
bool HasWords(const std::string& text) {
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); });
}

class MenuTemplates : public MenuScreensTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(MenuTemplates, ReadableLocalisedAndOnTheReferenceScreen) {
    const std::string path = std::string("gui/") + GetParam() + ".json";
    auto* screenRoot = Engine::CreateUiObject("Reference");
    auto& rootRect = Engine::RectTransformOf(*screenRoot);
    // With anchors and pivot in the lower-left corner and a fixed size, the layout doesn't depend
    // on the real screen, and the walk can start from {0, 0}.
    rootRect.SetAnchors({0, 0}, {0, 0});
    rootRect.SetPivot({0, 0});
    rootRect.SetSizeDelta({750, 1334});
    screenRoot->SetActive(false); // only the layout is read
    Engine::ContentIssues issues;
    auto* gui = Engine::Instantiate(path, screenRoot, &issues);
    ASSERT_TRUE(issues.empty()) << issues.front().ToString();
    ASSERT_NE(gui, nullptr);

    const auto table = Engine::LocalizationTable::FromFile(MenuRoot() / "localization/screens_menus.json");
    std::set<std::string> terms;
    for (const auto& term : table.GetTerms()) {
        terms.insert(term.Name);
        for (const char* language : {"en", "es"})
            EXPECT_TRUE(term.Translations.count(language)) << term.Name << " has no " << language << " text";
    }
    int texts = 0;
    Walk(*gui, {0, 0}, [&](const Placed& p) {
        const std::string where = path + ": " + p.object->Name();
        if (auto* text = p.object->GetComponent<Engine::Text>()) {
            ++texts;
            EXPECT_GE(text->FontSize(), 28) << where;
            // Best fit may shrink the text down to its minimum, so the minimum has to keep the
            // same floor.
            if (text->BestFit()) EXPECT_GE(text->MinFontSize(), 28) << where;
            auto* localized = p.object->GetComponent<Engine::LocalizedText>();
            // An empty term counts as no term: such a text is held to the no-letters rule instead
            // of the table lookup.
            if (localized && !localized->Term().empty())
                EXPECT_TRUE(terms.count(localized->Term())) << where << ": " << localized->Term();
            else
                EXPECT_FALSE(HasWords(text->GetText())) << where << ": \"" << text->GetText() << "\" is not from the table";
        }
        auto* selectable = p.object->GetComponent<Engine::Selectable>();
        // Buttons that are not interactable are exempt from the touch size.
        if (selectable && selectable->Interactable()) {
            EXPECT_GE(p.rect.width, 88) << where;
            EXPECT_GE(p.rect.height, 88) << where;
        }
        // Only objects that draw are held to the screen; plain layout containers may reach beyond
        // it.
        if (p.object->GetComponent<Engine::Graphic>()) {
            EXPECT_GE(p.rect.XMin(), 0) << where;
            EXPECT_GE(p.rect.YMin(), 0) << where;
            EXPECT_LE(p.rect.XMax(), 750) << where;
            EXPECT_LE(p.rect.YMax(), 1334) << where;
        }
    });
    // Without this, a template with no text at all would pass the text checks unexamined.
    EXPECT_GT(texts, 0);
    Engine::GameObject::DestroyImmediate(screenRoot);
}

INSTANTIATE_TEST_SUITE_P(Shipped, MenuTemplates,
                         ::testing::Values("CollectionScreen", "SettingsMenu", "RateUsScreen", "DevPanel",
                                           "CheatsScreen", "parts/UpgradeButton"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so "parts/UpgradeButton" becomes "parts_UpgradeButton".
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '/', '_');
                             return name;
                         });

} // namespace
