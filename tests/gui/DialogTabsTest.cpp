/*
 * Builds a strip of dialog tabs in code and checks which tab looks selected, which buttons can be
 * pressed and which page methods run. MakeTab creates the parts of one tab, and MakeStrip pairs
 * the tabs with method names on a ShopPages component and then activates the holder, at which
 * point the names are bound. Selection starts from Init or from a click, and ShopPages records the
 * calls in order. ExpectSelected compares the manager's index with the state of the tabs the
 * fixture made. The last test checks the type registry instead of a live strip.
 */
#include "tests/engine/ui/UiTestScene.h"

#include "engine/core/Methods.h"
#include "engine/data/TypeRegistry.h"
#include "gui/DialogTabsManager.h"
#include "ui_effects/GuiEffect.h"
#include "ui_effects/UiEffectsTypes.h"

using namespace Engine;
using Vellum::Gui::DialogTabsManager;
using Vellum::Gui::TabCallbackEntry;
using Vellum::Gui::Controllers::Elements::DialogTab;
using Vellum::Gui::Data::ActionEntry;

namespace {

// The pages a tab strip switches between.
class ShopPages : public Component {
public:
    void ShowCoins() { shown.push_back("coins"); }
    void ShowSkins() { shown.push_back("skins"); }
    void ShowBoosts() { shown.push_back("boosts"); }
    std::vector<std::string> shown;

    static void RegisterMethods() {
        // The fixture calls this for each test, but the static initialiser runs the lambda only
        // once per process, so the methods are not registered again.
        static const bool once = [] {
            Methods::Register<ShopPages>("ShowCoins", &ShopPages::ShowCoins);
            Methods::Register<ShopPages>("ShowSkins", &ShopPages::ShowSkins);
            Methods::Register<ShopPages>("ShowBoosts", &ShopPages::ShowBoosts);
            return true;
        }();
        (void)once;
    }
};

// Raw pointers to scene objects owned by the scene, so copies stay usable when the vector holding
// them grows.
struct TabParts {
    DialogTab* tab;
    Button* button;
    GameObject* selectedView;
    Image* deselectedImage;
    Text* deselectedLabel;
};

class DialogTabsTest : public UiScene {
protected:
    DialogTabsTest() {
        // The names must be registered before a strip binds them, otherwise the lookup by name
        // fails.
        ShopPages::RegisterMethods();
        pages = GameObject::Create("Pages")->AddComponent<ShopPages>();
    }

    // Three tabs in a row, 100 px wide, at y 100..160.
    TabParts MakeTab(int index) {
        // The background shares its object with the button and gives it an area to hit; tab 2
        // covers x 200 to 300.
        Image* background =
            Box("Tab" + std::to_string(index), {100.0f * static_cast<float>(index), 100, 100, 60});
        GameObject& tabObject = background->GetGameObject();
        TabParts parts{};
        parts.button = tabObject.AddComponent<Button>();
        parts.tab = tabObject.AddComponent<DialogTab>();
        parts.selectedView = CreateUiObject("Selected", &tabObject);
        auto* deselected = CreateUiObject("Deselected", &tabObject);
        parts.deselectedImage = deselected->AddComponent<Image>();
        // The image must not take pointer hits itself, so a click reaches the tab's own background
        // and button.
        parts.deselectedImage->SetRaycastTarget(false);
        parts.deselectedLabel = CreateUiObject("Label", deselected)->AddComponent<Text>();
        // A colour with unequal channels that is not plain white, so that darkening and restoring
        // it can be told apart from a reset to a default.
        parts.deselectedLabel->SetColor(Color{0.8f, 0.8f, 0.4f, 1.0f});
        parts.tab->_id = "tab" + std::to_string(index);
        parts.tab->_button = parts.button;
        parts.tab->_selectedView = parts.selectedView;
        parts.tab->_deselectedView = deselected;
        return parts;
    }

    DialogTabsManager* MakeStrip(const std::vector<std::string>& methods) {
        auto* holder = GameObject::Create("Strip");
        holder->SetActive(false); // filled in before it wakes, as authored data would be
        auto* manager = holder->AddComponent<DialogTabsManager>();
        for (std::size_t i = 0; i < methods.size(); ++i) {
            tabs.push_back(MakeTab(static_cast<int>(i)));
            TabCallbackEntry entry;
            entry.Tab = tabs.back().tab;
            // The target is the game object that carries ShopPages, with no component given, so
            // the method has to be found among the object's components.
            entry._callback = ActionEntry(&pages->GetGameObject(), nullptr, methods[i]);
            manager->_tabCallbacks.push_back(entry);
        }
        // Activation is the step that binds the callbacks, so the list must be complete by now. A
        // name that cannot be bound is logged here.
        holder->SetActive(true);
        return manager;
    }

    // Checks the tabs the fixture has made, not just the selected one, so a tab left in its old
    // state shows up as well.
    void ExpectSelected(DialogTabsManager* manager, int selected) {
        EXPECT_EQ(manager->SelectedTab(), selected);
        for (std::size_t i = 0; i < tabs.size(); ++i) {
            const bool isSelected = static_cast<int>(i) == selected;
            EXPECT_EQ(tabs[i].tab->Selected(), isSelected) << "tab " << i;
            EXPECT_EQ(tabs[i].selectedView->ActiveSelf(), isSelected) << "tab " << i;
            EXPECT_EQ(tabs[i].deselectedImage->GetGameObject().ActiveSelf(), !isSelected) << "tab " << i;
            // The selected tab cannot be pressed again, and a disabled tab cannot be pressed even
            // when it is not selected.
            EXPECT_EQ(tabs[i].button->Interactable(), !isSelected && tabs[i].tab->TabEnabled())
                << "tab " << i;
        }
    }
    // Middle of a tab from MakeTab: index 2 gives x 250 and y 130, inside 200 to 300 and 100 to
    // 160.
    static glm::vec2 Centre(int index) { return {100.0f * static_cast<float>(index) + 50, 130}; }

    ShopPages* pages = nullptr;
    std::vector<TabParts> tabs;
};

TEST_F(DialogTabsTest, InitSelectsExactlyOneTabAndCallsItsMethodOnce) {
    auto* strip = MakeStrip({"ShowCoins", "ShowSkins", "ShowBoosts"});
    // Waking the strip selects nothing; -1 stands for no tab until Init is called.
    EXPECT_EQ(strip->SelectedTab(), -1);
    strip->Init(1);
    ExpectSelected(strip, 1);
    EXPECT_EQ(pages->shown, std::vector<std::string>{"skins"});
    EXPECT_EQ(strip->Tabs(), (std::vector<DialogTab*>{tabs[0].tab, tabs[1].tab, tabs[2].tab}));
    // With three tabs the valid indices are 0 to 2, so 3 is the first one out of range.
    EXPECT_THROW(strip->Init(3), std::invalid_argument);
}

TEST_F(DialogTabsTest, PressingATabSelectsItAndPressingItAgainDoesNothing) {
    auto* strip = MakeStrip({"ShowCoins", "ShowSkins", "ShowBoosts"});
    strip->Init(0);
    Click(Centre(2));
    ExpectSelected(strip, 2);
    EXPECT_EQ(pages->shown, (std::vector<std::string>{"coins", "boosts"}));
    // The selected tab's button is not interactable, so this click is stopped there. The direct
    // call on the next line gets past the button and tests the manager's own check.
    Click(Centre(2));
    strip->OnTabSelected(&tabs[2].tab->GetGameObject());
    EXPECT_EQ(pages->shown.size(), 2u) << "re-selecting the selected tab calls nothing";
    // ShopPages is a component and not a GameObject. The index falls back to -1 and no page method
    // runs.
    strip->OnTabSelected(pages); // not a scene object: counts as none
    EXPECT_EQ(strip->SelectedTab(), -1);
    EXPECT_EQ(pages->shown.size(), 2u);
}

TEST_F(DialogTabsTest, DisabledTabIsGreyedAndCannotBePressed) {
    auto* strip = MakeStrip({"ShowCoins", "ShowSkins", "ShowBoosts"});
    strip->Init(0);
    // Kept to show later that enabling the tab gives back exactly this colour.
    const Color ink = tabs[2].deselectedLabel->GetColor();
    tabs[2].tab->SetTabEnabled(false);
    EXPECT_EQ(tabs[2].deselectedImage->GetMaterial().Name(), "UI/Desaturate");
    // Red goes from 0.8 to 0.8 * 0.25 = 0.2 while the tab is disabled.
    EXPECT_NEAR(tabs[2].deselectedLabel->GetColor().r, ink.r * 0.25f, 1e-6f) << "text is darkened too";
    EXPECT_FALSE(tabs[2].button->Interactable());
    Click(Centre(2));
    ExpectSelected(strip, 0);
    EXPECT_EQ(pages->shown.size(), 1u);

    // Selecting tab 1 refreshes the buttons of the other tabs, which must not make the disabled
    // tab pressable again.
    Click(Centre(1));
    ExpectSelected(strip, 1);
    EXPECT_FALSE(tabs[2].button->Interactable()) << "selecting another tab keeps a disabled one shut";

    tabs[2].tab->SetTabEnabled(true);
    EXPECT_EQ(tabs[2].deselectedImage->GetMaterial().Name(), "UI/Default");
    EXPECT_EQ(tabs[2].deselectedLabel->GetColor(), ink);
    Click(Centre(2));
    ExpectSelected(strip, 2);
}

TEST_F(DialogTabsTest, DisablingTheSelectedTabDeselectsItsLookButKeepsTheIndex) {
    auto* strip = MakeStrip({"ShowCoins", "ShowSkins", "ShowBoosts"});
    strip->Init(1);
    // Only the tab's look changes. The manager still reports index 1, so the index alone does not
    // say that a tab is shown as selected.
    tabs[1].tab->SetTabEnabled(false);
    EXPECT_FALSE(tabs[1].tab->Selected());
    EXPECT_FALSE(tabs[1].selectedView->ActiveSelf());
    EXPECT_TRUE(tabs[1].deselectedImage->GetGameObject().ActiveSelf());
    EXPECT_EQ(tabs[1].deselectedImage->GetMaterial().Name(), "UI/Desaturate");
    EXPECT_FALSE(tabs[1].button->Interactable());
    EXPECT_EQ(strip->SelectedTab(), 1);
}

TEST_F(DialogTabsTest, UnknownMethodIsAClearErrorAtBinding) {
    // The object exists but has no such method, and the message must name both the method and the
    // object to be of use.
    ActionEntry entry(&pages->GetGameObject(), nullptr, "ShowHats");
    try {
        entry.Bind();
        FAIL() << "binding a missing method must fail";
    } catch (const std::logic_error& error) {
        EXPECT_NE(std::string(error.what()).find("\"ShowHats\""), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("Pages"), std::string::npos) << error.what();
    }
    // The same failure with the component given directly instead of its object.
    ActionEntry onComponent(nullptr, pages, "ShowHats");
    EXPECT_THROW(onComponent.Bind(), std::logic_error);
    // A registered method name is not enough without an object or component to call it on.
    ActionEntry noTarget(nullptr, nullptr, "ShowCoins");
    EXPECT_THROW(noTarget.Bind(), std::logic_error);

    std::vector<std::string> errors;
    // The subscription must exist before MakeStrip, because the error is logged while the strip
    // wakes.
    auto sub = Debug::MessageReceived().Subscribe([&](const LogMessage& m) {
        if (m.Type == LogType::Error) errors.push_back(m.Text);
    });
    // Only the middle entry is broken. Inside a strip the binding failure is logged and not
    // thrown, so the entries around it still work.
    auto* strip = MakeStrip({"ShowCoins", "ShowHats", "ShowBoosts"});
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("ShowHats"), std::string::npos);
    strip->Init(1);
    EXPECT_EQ(strip->SelectedTab(), 1) << "the tab still selects, it just calls nothing";
    EXPECT_TRUE(pages->shown.empty());
    Click(Centre(2));
    EXPECT_EQ(pages->shown, std::vector<std::string>{"boosts"});
}

TEST_F(DialogTabsTest, TabStripIsBuiltFromAuthoredFields) {
    TypeRegistry registry;
    Vellum::UI::RegisterUiEffectsTypes(registry);
    // Registering the same types a second time must be harmless; the lookups below run on the
    // result of both calls.
    Vellum::UI::RegisterUiEffectsTypes(registry);
    const TypeEntry* manager = registry.Find("DialogTabsManager");
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(manager->FindField("_tabCallbacks"), nullptr);
    // Field names and kinds are plain strings that have to match the registration exactly,
    // including the leading underscore.
    EXPECT_EQ(manager->FindField("_tabCallbacks")->Kind, "vector<TabCallbackEntry>");
    ASSERT_NE(registry.Find("SpecialButton"), nullptr);
    EXPECT_NE(registry.Find("SpecialButton")->FindField("ClickSound"), nullptr);
    EXPECT_NE(registry.Find("CustomHorizontalScroller")->FindField("_magnetPower"), nullptr);
}

} // namespace
