/*
 * Makes the game's screens usable from authored content. Each Describe gives the type builder the
 * fields that content may fill in, pairing a name with a member pointer, and Inherit brings in
 * what GuiController describes. RegisterScreenTypes then registers eight types under full dotted
 * names and ties five of them to slots of GameScreens. It starts with the GUI types, because the
 * screens build on them.
 */
#include "game/screens/ScreenTypes.h"

#include "engine/data/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponentTypes.h"
#include "game/managers/GameScreens.h"
#include "game/screens/AnswerKeys.h"
#include "game/screens/GameScreen.h"
#include "game/screens/LobbyScreen.h"
#include "game/screens/ResultScreens.h"
#include "game/screens/TopPanel.h"
#include "gui/GuiController.h"
#include "gui/GuiTypes.h"

namespace Vellum::HyperCasualTemplate::Gui {

void LobbyScreen::Describe(Engine::TypeBuilder<LobbyScreen>& t) {
    // The quoted names are the keys content uses, so renaming a member in C++ must leave its
    // string as it is, or fields already authored no longer match.
    t.Inherit<Vellum::Gui::GuiController>()
        .Field("playBtn", &LobbyScreen::playBtn)
        .Field("collectionButton", &LobbyScreen::collectionButton);
}
void SearchingScreen::Describe(Engine::TypeBuilder<SearchingScreen>& t) {
    // No Inherit here, nor for SearchingScreenTimer: just the fields named in the two functions
    // are described.
    t.Field("screen", &SearchingScreen::screen).Field("enemySearching", &SearchingScreen::enemySearching);
}
void SearchingScreenTimer::Describe(Engine::TypeBuilder<SearchingScreenTimer>& t) {
    t.Field("timerText", &SearchingScreenTimer::timerText);
}
void TopPanel::Describe(Engine::TypeBuilder<TopPanel>& t) {
    t.Inherit<Vellum::Gui::GuiController>()
        .Field("levelText", &TopPanel::levelText)
        .Field("moneyText", &TopPanel::moneyText);
}
// Adds no fields of its own, but the type is still registered below so that content can name it.
void AnswerKeys::Describe(Engine::TypeBuilder<AnswerKeys>&) {}
void GameScreen::Describe(Engine::TypeBuilder<GameScreen>& t) {
    t.Inherit<Vellum::Gui::GuiController>().Field("tutorialFinger", &GameScreen::tutorialFinger);
}
void WinScreen::Describe(Engine::TypeBuilder<WinScreen>& t) {
    t.Inherit<Vellum::Gui::GuiController>()
        .Field("continueBtn", &WinScreen::continueBtn)
        .Field("continueBtnCanvasGroup", &WinScreen::continueBtnCanvasGroup)
        .Field("rewardText", &WinScreen::rewardText);
}
void FailScreen::Describe(Engine::TypeBuilder<FailScreen>& t) {
    t.Inherit<Vellum::Gui::GuiController>()
        .Field("continueBtn", &FailScreen::continueBtn)
        .Field("continueBtnCanvasGroup", &FailScreen::continueBtnCanvasGroup);
}

void RegisterScreenTypes(Engine::TypeRegistry& registry) {
    // The screens are GUI controllers and inherit their authored settings.
    Vellum::Gui::RegisterGuiTypes(registry);
    Engine::RegisterUiComponent<LobbyScreen>(registry, "Vellum.HyperCasualTemplate.Gui.LobbyScreen");
    Engine::RegisterUiComponent<SearchingScreen>(registry, "Vellum.HyperCasualTemplate.Gui.SearchingScreen");
    Engine::RegisterUiComponent<SearchingScreenTimer>(registry,
                                                      "Vellum.HyperCasualTemplate.Gui.SearchingScreenTimer");
    Engine::RegisterUiComponent<TopPanel>(registry, "Vellum.HyperCasualTemplate.Gui.TopPanel");
    Engine::RegisterUiComponent<GameScreen>(registry, "Vellum.HyperCasualTemplate.Gui.GameScreen");
    Engine::RegisterUiComponent<AnswerKeys>(registry, "Vellum.HyperCasualTemplate.Gui.AnswerKeys");
    Engine::RegisterUiComponent<WinScreen>(registry, "Vellum.HyperCasualTemplate.Gui.WinScreen");
    Engine::RegisterUiComponent<FailScreen>(registry, "Vellum.HyperCasualTemplate.Gui.FailScreen");
    using Managers::GameScreens;
    using Managers::Screen;
    // SearchingScreen, SearchingScreenTimer and AnswerKeys get no slot here. The class and the
    // enum value on a line must belong together, as the slot is what the managers open a screen
    // through.
    GameScreens::Bind<LobbyScreen>(Screen::LobbyScreen);
    GameScreens::Bind<TopPanel>(Screen::TopPanel);
    GameScreens::Bind<GameScreen>(Screen::GameScreen);
    GameScreens::Bind<WinScreen>(Screen::WinScreen);
    GameScreens::Bind<FailScreen>(Screen::FailScreen);
}

} // namespace Vellum::HyperCasualTemplate::Gui
