/*
 * Makes the menu and developer screens known to the engine's type registry. Each Describe lists
 * the members that content can fill, under a string name, on top of what the GUI controller base
 * describes. The registration function then ties every class to its full type name and binds three
 * of the screens to the slots of the Screen enum. It has to run before a screen is opened through
 * one of those slots.
 */
#include "game/screens/MenuScreenTypes.h"

#include "engine/data/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponentTypes.h"
#include "game/managers/GameScreens.h"
#include "game/screens/CollectionScreen.h"
#include "game/screens/DevPanel.h"
#include "game/screens/RateUsScreen.h"
#include "game/screens/SettingsMenu.h"
#include "game/screens/TileGrid.h"
#include "game/screens/UICollectionItem.h"
#include "game/screens/UpgradeButton.h"
#include "gui/GuiController.h"
#include "gui/GuiTypes.h"

namespace Vellum::HyperCasualTemplate::Gui {

// Each string is paired with its member by hand, and the compiler does not check that the two
// agree. Content refers to the string, so a renamed member can keep its old string, while a
// changed string needs the content changed with it.
void CollectionScreen::Describe(Engine::TypeBuilder<CollectionScreen>& t) {
    t.Inherit<Vellum::Gui::GuiController>()
        .Field("pagePrefab", &CollectionScreen::pagePrefab)
        .Field("itemPrefab", &CollectionScreen::itemPrefab)
        .Field("pageTogglePrefab", &CollectionScreen::pageTogglePrefab)
        .Field("scroll", &CollectionScreen::scroll)
        .Field("pagesParent", &CollectionScreen::pagesParent)
        .Field("paginationParent", &CollectionScreen::paginationParent)
        .Field("viewport", &CollectionScreen::viewport)
        .Field("moneyText", &CollectionScreen::moneyText)
        .Field("closeButton", &CollectionScreen::closeButton)
        .Field("buyButton", &CollectionScreen::buyButton)
        .Field("priceText", &CollectionScreen::priceText)
        .Field("winAnimationSpeedCurve", &CollectionScreen::winAnimationSpeedCurve);
}
// The toggles and buttons are plain references set by content; the inherited controller settings
// come from the base through Inherit.
void SettingsMenu::Describe(Engine::TypeBuilder<SettingsMenu>& t) {
    t.Inherit<Vellum::Gui::GuiController>()
        .Field("settingsButton", &SettingsMenu::settingsButton)
        .Field("settingsMenu", &SettingsMenu::settingsMenu)
        .Field("soundToggle", &SettingsMenu::soundToggle)
        .Field("vibroToggle", &SettingsMenu::vibroToggle)
        .Field("rateUsButton", &SettingsMenu::rateUsButton);
}
// The store address is left out on purpose of the described fields: it comes from the build's
// define or from SetStorePageUrl, so content cannot set it through this description.
void RateUsScreen::Describe(Engine::TypeBuilder<RateUsScreen>& t) {
    t.Inherit<Vellum::Gui::GuiController>()
        .Field("backButton", &RateUsScreen::backButton)
        .Field("rateUsButton", &RateUsScreen::rateUsButton);
}
// These are the references that Setup reads when it binds the buttons, and one left empty in
// content just stays unbound. The 500 added per click is a compile-time constant and so is not
// described.
void DevPanel::Describe(Engine::TypeBuilder<DevPanel>& t) {
    t.Inherit<Vellum::Gui::GuiController>()
        .Field("closeButton", &DevPanel::closeButton)
        .Field("previousLevelButton", &DevPanel::previousLevelButton)
        .Field("nextLevelButton", &DevPanel::nextLevelButton)
        .Field("addMoneyButton", &DevPanel::addMoneyButton)
        .Field("resetButton", &DevPanel::resetButton)
        .Field("qualityButton", &DevPanel::qualityButton)
        .Field("qualityText", &DevPanel::qualityText);
}
// Adds no field of its own, but still has to name its base so that the controller settings are
// available to content.
void CheatsScreen::Describe(Engine::TypeBuilder<CheatsScreen>& t) {
    t.Inherit<Vellum::Gui::GuiController>();
}

// Two kinds of names are set up here: the type names that content uses, and the enum slots that
// code uses.
void RegisterMenuScreenTypes(Engine::TypeRegistry& registry) {
    // The screens are GUI controllers and inherit their authored settings.
    Vellum::Gui::RegisterGuiTypes(registry);
    // The full name is spelled out as a string, so moving or renaming a class does not change it.
    // Content that names the type depends on this exact spelling.
    Engine::RegisterUiComponent<TileGrid>(registry, "Vellum.HyperCasualTemplate.Gui.TileGrid");
    Engine::RegisterUiComponent<UnlockFx>(registry, "Vellum.HyperCasualTemplate.Gui.UnlockFx");
    Engine::RegisterUiComponent<UICollectionItem>(registry,
                                                  "Vellum.HyperCasualTemplate.Gui.UICollectionItem");
    Engine::RegisterUiComponent<CollectionScreen>(registry,
                                                  "Vellum.HyperCasualTemplate.Gui.CollectionScreen");
    Engine::RegisterUiComponent<SettingsMenu>(registry, "Vellum.HyperCasualTemplate.Gui.SettingsMenu");
    Engine::RegisterUiComponent<RateUsScreen>(registry, "Vellum.HyperCasualTemplate.Gui.RateUsScreen");
    Engine::RegisterUiComponent<UpgradeButton>(registry, "Vellum.HyperCasualTemplate.Gui.UpgradeButton");
    Engine::RegisterUiComponent<DevPanel>(registry, "Vellum.HyperCasualTemplate.Gui.DevPanel");
    Engine::RegisterUiComponent<CheatsScreen>(registry, "Vellum.HyperCasualTemplate.Gui.CheatsScreen");
    // The key is a plain component with no described fields, so it is registered by name alone and
    // not through the UI helper.
    registry.RegisterOnce<DevPanelKey>("Vellum.HyperCasualTemplate.Gui.DevPanelKey");
    using Managers::GameScreens;
    using Managers::Screen;
    // Only these three are opened by enum value, as DevPanelKey does through GameScreens::Show.
    // The settings menu and the developer panel need no slot there, because they are shown by
    // their class.
    GameScreens::Bind<CollectionScreen>(Screen::CollectionScreen);
    GameScreens::Bind<RateUsScreen>(Screen::RateUsScreen);
    GameScreens::Bind<CheatsScreen>(Screen::CheatsScreen);
}

} // namespace Vellum::HyperCasualTemplate::Gui
