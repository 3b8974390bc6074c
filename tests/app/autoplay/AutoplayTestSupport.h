/*
 * A small phase machine plays the game's part. Clicks on the play, answer and continue buttons,
 * and deadlines checked once a frame, move it from the lobby through the rounds of a fight to a
 * result screen and back to the lobby. On the way it writes to the contracts and puts screens on a
 * fake GUI stack, and these are what the bot has to go by. Constructing ScriptedGame builds the
 * screens and opens the lobby; a test then adjusts the settings, maps keys if it wants them,
 * starts the bot and runs frames. The bot's report collects in a string stream that the test reads
 * back line by line.
 */
#pragma once

// A scripted stand-in for the game the bot plays: a lobby with a play button (and an upgrade
// offer), a fight screen with a quiz panel of four answer buttons, win and fail screens with a
// continue button that appears after a delay, a rate-us dialog the back key closes, and the
// contracts the bot follows (CGame, CData, CFightLog, CGUI). Everything reacts only to clicks
// that come through the UI's event system, or to keys, as the real screens do.

#include "app/autoplay/AutoplayBot.h"
#include "app/autoplay/QuizReader.h"
#include "common/App.h"
#include "engine/backend/EventSystemPointerSink.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/fight/QuestionInfo.h"
#include "game/managers/CData.h"
#include "game/managers/CFightLog.h"
#include "game/managers/CGame.h"
#include "gui/CGUI.h"
#include "gui/IGuiManager.h"
#include "tests/engine/ui/UiTestScene.h"

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace AutoplayTest {

namespace Autoplay = QuizBrawl::Autoplay;

using namespace Vellum::HyperCasualTemplate::Managers;
using Vellum::Gui::GuiControllerBase;

class TestScreen : public GuiControllerBase {
public:
    // Does nothing, because screens leave through FakeGui, which both hides them and takes them
    // off its stack.
    void Close() override {}
};
class TestLobby : public TestScreen {
public:
    // BuildScreens fills both pointers before the lobby first opens.
    Engine::Button* play = nullptr;
    Engine::Button* upgrade = nullptr;
};
class TestFight : public TestScreen {};
// The common base lets the script hold either result in one pointer, while win and fail stay
// separate types that the rules can tell apart.
class TestResult : public TestScreen {
public:
    Engine::Button* continueButton = nullptr;
};
class TestWin : public TestResult {};
class TestFail : public TestResult {};
// Has no rule in Rules(). The back key handler recognises it by its type.
class TestRateUs : public TestScreen {};
class TestTopPanel : public TestScreen {};

// A GUI manager whose stack is what the script puts there.
class FakeGui : public Vellum::Gui::IGuiManager {
public:
    // Bottom to top, so the last element is the screen in front. The pointers are not owned.
    std::vector<GuiControllerBase*> stack;

    // Shows the screen and puts it in front. There is no check for duplicates: a screen pushed
    // twice is listed twice.
    void Push(GuiControllerBase* screen) {
        screen->GetGameObject().SetActive(true);
        stack.push_back(screen);
    }
    // Takes the screen out wherever it sits, not just from the top, so the lobby can go while a
    // dialog is still above it.
    void Remove(GuiControllerBase* screen) {
        screen->GetGameObject().SetActive(false);
        std::erase(stack, screen);
    }

    void Dispose() override {}
    Engine::Subscription OnBackButton(std::function<void()>) override { return {}; }
    // Push and Remove raise neither signal. Whoever follows this manager has to read the stack
    // itself.
    Engine::Signal<GuiControllerBase*>& TopChanged() override { return _top; }
    Engine::Signal<Vellum::Gui::GuiStackChange>& OnGuiStackChanged() override { return _change; }
    void OnAndroidBackButtonPressed() override {}
    void DisableBackButtonProcessing(bool, int) override {}
    void DisableBackButtonProcessing(bool) override {}
    std::string LastOpenedGui() const override { return ""; }
    const std::vector<std::string>* OpenedGui() const override { return nullptr; }
    std::vector<GuiControllerBase*> StackControllers() const override { return stack; }
    GuiControllerBase* TryGet(const Vellum::Gui::GuiType&) const override { return nullptr; }
    GuiControllerBase* Show(const std::type_info&, Vellum::Gui::DisplayMode) override { return nullptr; }
    GuiControllerBase* ShowTyped(const std::type_info&, Vellum::Gui::DisplayMode,
                                 const InitMethod&) override {
        return nullptr;
    }
    // Null on an empty stack. The overload below ignores the display mode and gives the same
    // screen.
    GuiControllerBase* GetStackLast() const override { return stack.empty() ? nullptr : stack.back(); }
    GuiControllerBase* GetStackLast(Vellum::Gui::DisplayMode) const override { return GetStackLast(); }
    std::vector<GuiControllerBase*> GetStack(Vellum::Gui::DisplayMode) const override { return stack; }
    bool HasOpenWindows() const override { return !stack.empty(); }
    bool ModalWindowOpened() const override { return false; }
    int GetCurrentMaxSortingOrder() const override { return 0; }
    void ShowAlert(const std::string&) override {}
    void ShowWarning(const std::string&, float) override {}
    void ShowMessage(const std::string&) override {}
    void ShowConnection(bool, const std::string&) override {}
    void Close(GuiControllerBase* c, bool) override { Remove(c); }
    void CloseAll() override {}
    void CloseAll(const std::function<bool(GuiControllerBase&)>&) override {}
    void ImmediatelyCloseAllExcept(const std::vector<const std::type_info*>&) override {}
    void CloseAllExcept(const std::vector<const std::type_info*>&) override {}
    void CloseAllDialogs() override {}
    void WaitForController(std::function<GuiControllerBase*()>,
                           std::function<void(GuiControllerBase&)>) override {}

private:
    Engine::Signal<GuiControllerBase*> _top;
    Engine::Signal<Vellum::Gui::GuiStackChange> _change;
};

struct ScriptSettings {
    // A level is won with more than half of these right: two of 3, or 101 of 200.
    int rounds = 3;
    // Paid when continue is clicked on the win screen, not when the fight ends.
    int reward = 100;
    int upgradePrice = 50;
    // Read each time the lobby opens, and the first opening happens in the constructor. A test
    // that clears it afterwards must also switch off the button that is already showing.
    bool playEverPressable = true; // false: the play button never becomes interactable
    bool playIgnored = false;      // true: a click on play starts nothing
    bool rateUsAfterWin = true;    // the first won level brings the rate-us dialog over the lobby
};

// The game a bot plays in these tests. Wins a level with more right answers than wrong ones.
// Made one at a time in a test's body (it holds the test's engine runtime).
class ScriptedGame : public UiScene {
public:
    void TestBody() override {}

    ScriptedGame() {
        Engine::Input::Reset();
        // Input keeps a plain pointer to a member of this object, which is why the destructor has
        // to take it back.
        Engine::Input::SetPointerSink(&sink);
        game = std::make_shared<CGame>();
        data = std::make_shared<CData>();
        fightLog = std::make_shared<CFightLog>();
        guiContract = std::make_shared<Vellum::Gui::CGUI>();
        // The contract gets the address of a member too, so its manager is valid only as long as
        // this game.
        guiContract->GuiManager.SetValue(&gui);
        bag.Add(Quillon::Common::App::Common().Register(game));
        bag.Add(Quillon::Common::App::Common().Register(data));
        bag.Add(Quillon::Common::App::Common().Register(fightLog));
        bag.Add(Quillon::Common::Modules::All().Register(guiContract));
        // The back key closes the rate-us dialog only while that is the top screen; anywhere else
        // it does nothing.
        bag.Add(Engine::Input::BackPressed().Subscribe([this] {
            if (!gui.stack.empty() && dynamic_cast<TestRateUs*>(gui.stack.back()))
                gui.Remove(gui.stack.back());
        }));
        BuildScreens();
        // Hooked up last, because Tick works on the screens that BuildScreens has just made.
        tick = rt.AddFrameHook(Engine::FrameHook::Animation, [this] { Tick(); });
    }
    ~ScriptedGame() override {
        // The bot goes first, while the screens, contracts and input it was working with still
        // stand.
        bot.reset();
        Engine::Input::SetPointerSink(nullptr);
        Engine::Input::Reset();
    }

    // Keys as the game's key map reads them: 1-4 press the answers, Return the top screen's
    // main button (each only while it is interactable).
    void MapKeys() {
        // Without this call the number keys and Return do nothing in the script, which is what the
        // pointer runs use.
        keys = rt.AddFrameHook(Engine::FrameHook::Animation, [this] { ReadKeys(); });
    }
    // Fires the button's click directly, with no pointer position involved, so only the
    // interactable check can hold a key press back.
    void ReadKeys() {
        using Engine::Key;
        const Key answerKeys[4] = {Key::Alpha1, Key::Alpha2, Key::Alpha3, Key::Alpha4};
        for (int i = 0; i < 4; ++i)
            if (Engine::Input::GetKeyDown(answerKeys[i]) && ButtonAt(i)->IsInteractable())
                ButtonAt(i)->OnClick().Execute();
        if (!Engine::Input::GetKeyDown(Key::Return)) return;
        // Looks the main button up in the same rules the bot is given. With no top screen, no rule
        // for it or no main button, as on the fight screen, Return does nothing.
        auto* top = Autoplay::TopScreen(gui);
        const auto* rule = top ? rules.Find(*top) : nullptr;
        if (rule && rule->mainButton)
            if (auto* b = dynamic_cast<Engine::Button*>(rule->mainButton(*top)); b && b->IsInteractable())
                b->OnClick().Execute();
    }
    // Leaves the play button interactable but puts an overlay in front of it, a different obstacle
    // from a button that is switched off.
    void Cover() { FullScreenOverlay("Cover"); }

    // The rules that tell the bot what the stand-in screens are.
    Autoplay::ScreenRules Rules() {
        using Autoplay::ScreenRole;
        using Autoplay::ScreenRule;
        // The lambdas cast without a check, which holds because each rule is made for the very
        // type its lambda casts to, or for a type derived from it. The top panel and the rate-us
        // dialog get no rule.
        Autoplay::ScreenRules rules;
        ScreenRule lobbyRule = ScreenRule::For<TestLobby>(ScreenRole::Lobby);
        lobbyRule.mainButton = [](GuiControllerBase& c) -> Engine::Selectable* {
            return static_cast<TestLobby&>(c).play;
        };
        // The upgrade is offered whatever the player's money; the click handler checks the price.
        lobbyRule.offers = [](GuiControllerBase& c) {
            return std::vector<Engine::Selectable*>{static_cast<TestLobby&>(c).upgrade};
        };
        rules.Add(lobbyRule);
        // No main button: a fight moves on through the answers, not through one button.
        rules.Add(ScreenRule::For<TestFight>(ScreenRole::Fight));
        const auto continueButton = [](GuiControllerBase& c) -> Engine::Selectable* {
            return static_cast<TestResult&>(c).continueButton;
        };
        ScreenRule win = ScreenRule::For<TestWin>(ScreenRole::Win);
        win.mainButton = continueButton;
        rules.Add(win);
        ScreenRule fail = ScreenRule::For<TestFail>(ScreenRole::Fail);
        fail.mainButton = continueButton;
        rules.Add(fail);
        return rules;
    }

    // Call it after changing settings the bot's run depends on. A second call replaces the earlier
    // bot.
    void StartBot(Autoplay::AutoplaySettings s) {
        bot = std::make_unique<Autoplay::AutoplayBot>(s, rules, out);
        bot->Attach(rt);
    }
    // Runs until the bot is done, or for at most `seconds` of game time.
    void Run(double seconds = 3600) {
        // Counts 60 frames to a second, so 119 seconds are 7140 frames. Repeated calls carry on
        // where the last one stopped, and a finished bot gets no further frames. With no bot
        // started, the full time runs.
        const long frames = static_cast<long>(seconds * 60);
        for (long i = 0; i < frames && !(bot && bot->Finished()); ++i)
            driver.Frame();
    }
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        std::istringstream in(out.str());
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    // ---- the script ----
    enum class Phase { Lobby, Search, Banner, Answering, Between, Result, Leaving };

    // Runs once. The screens are kept for the whole game and only shown or hidden, so what a level
    // leaves on them must be reset before the next one.
    void BuildScreens() {
        topPanel = Screen<TestTopPanel>("TopPanel", Vellum::Gui::DisplayMode::Persistent);
        Place(&topPanel->GetGameObject(), {0, 900, 540, 60});
        // Pushed first and never removed by the script, so it stays at the bottom of the stack
        // under every other screen.
        gui.Push(topPanel);

        lobby = Screen<TestLobby>("Lobby");
        lobby->play = MakeButton("Play", {170, 200, 200, 80}, &lobby->GetGameObject());
        lobby->upgrade = MakeButton("Upgrade", {170, 400, 200, 80}, &lobby->GetGameObject());
        bag.Add(lobby->upgrade->ClickStream().Subscribe([this](const Engine::Unit&) {
            // Checked at the click: with 100 in hand and a price of 50, two clicks buy and a third
            // is ignored. The script sets no limit per lobby visit.
            if (data->Money.Value() < settings.upgradePrice) return;
            data->Money.SetValue(data->Money.Value() - settings.upgradePrice);
            ++upgradesBought;
        }));

        fight = Screen<TestFight>("Fight");
        auto* panel = Engine::CreateUiObject("QuizPanel", &fight->GetGameObject());
        Engine::RectTransformOf(*panel).Stretch();
        quiz = panel->AddComponent<Vellum::HyperCasualTemplate::Infos::QuestionInfo>();
        auto* question = Engine::CreateUiObject("Question", panel);
        quiz->questionText = question->AddComponent<Engine::Text>();
        Engine::Button* buttons[4];
        // The buttons are 120 wide and start at x 20, 150, 280 and 410, which leaves gaps of 10
        // and keeps them from overlapping.
        for (int i = 0; i < 4; ++i) {
            buttons[i] = MakeButton("Answer" + std::to_string(i + 1),
                                    {20.0f + 130.0f * static_cast<float>(i), 100, 120, 80}, panel);
            // The index is captured by value, so each handler keeps its own button number, from 0
            // to 3.
            bag.Add(buttons[i]->ClickStream().Subscribe([this, i](const Engine::Unit&) { OnAnswer(i); }));
        }
        quiz->button1 = buttons[0];
        quiz->button2 = buttons[1];
        quiz->button3 = buttons[2];
        quiz->button4 = buttons[3];
        // The answers stay shut until a round's banner has passed.
        SetAnswersOpen(false);

        win = Result<TestWin>("Win");
        fail = Result<TestFail>("Fail");
        rateUs = Screen<TestRateUs>("RateUs");
        Engine::RectTransformOf(rateUs->GetGameObject()).Stretch();
        rateUs->GetGameObject().AddComponent<Engine::Image>(); // covers the lobby while it is up
        OpenLobby();
    }

    template <class T>
    T* Screen(const std::string& name, Vellum::Gui::DisplayMode mode = Vellum::Gui::DisplayMode::Screen) {
        auto* object = Engine::CreateUiObject(name, canvasObject);
        Engine::RectTransformOf(*object).Stretch();
        // The screen starts hidden; FakeGui's Push is what shows it.
        object->SetActive(false);
        T* screen = object->AddComponent<T>();
        screen->Setup(mode);
        return screen;
    }
    template <class T>
    T* Result(const std::string& name) {
        T* screen = Screen<T>(name);
        screen->continueButton = MakeButton("Continue", {170, 300, 200, 80}, &screen->GetGameObject());
        bag.Add(screen->continueButton->ClickStream().Subscribe([this, screen](const Engine::Unit&) {
            // Once a click is accepted the phase is Leaving, so a second click cannot pay the
            // reward again.
            if (phase != Phase::Result || !screen->continueButton->IsInteractable()) return;
            // Money and level number change only here, after the win has been announced, so
            // listeners to the level's end still see the old values. A lost level changes neither.
            if (won) {
                data->Money.SetValue(data->Money.Value() + settings.reward);
                data->CurrentLevelNumber.SetValue(data->CurrentLevelNumber.Value() + 1);
            }
            screen->continueButton->SetInteractable(false);
            Go(Phase::Leaving, 0.5);
        }));
        return screen;
    }

    // The phase changes at once, but Tick acts on it only when the time is up: Go(Phase::Search,
    // 1.0) at second 10 starts the fight at second 11. For Answering the delay is the time limit
    // for the player.
    void Go(Phase next, double after) {
        phase = next;
        due = Engine::Time::UnscaledTime() + after;
    }
    void OpenLobby() {
        lobby->play->SetInteractable(settings.playEverPressable);
        gui.Push(lobby);
        // Set directly rather than through Go, since the lobby waits for a click and not for a
        // time.
        phase = Phase::Lobby;
        playArmed = true;
        // The same play button serves every opening, so subscribing each time would pile up
        // handlers on it.
        if (!playSubscribed) {
            playSubscribed = true;
            bag.Add(lobby->play->ClickStream().Subscribe([this](const Engine::Unit&) {
                // The ignore setting is read at the click, so a test can still set it after
                // construction.
                if (phase != Phase::Lobby || !playArmed || settings.playIgnored) return;
                playArmed = false; // one play click per opening
                Go(Phase::Search, 1.0);
            }));
        }
    }
    void SetAnswersOpen(bool open) {
        for (auto* b : {quiz->button1.Get(), quiz->button2.Get(), quiz->button3.Get(), quiz->button4.Get()})
            b->SetInteractable(open);
    }
    void OnAnswer(int button) {
        // Only the first answer of a round counts, as the phase moves on to Between below.
        if (phase != Phase::Answering) return;
        SetAnswersOpen(false);
        const bool right = button == rightButton;
        answers.push_back(button);
        // The contract numbers answers from 1, while the answers list and rightButton count from
        // 0: a click on button 2 is logged as 3.
        fightLog->Answered.Execute(AnswerRecord{true, button + 1, right});
        if (right) {
            ++rightCount;
            // Health never ends a fight, only the round count does. Three right answers leave the
            // opponent at 100 - 3 * 30 = 10, and a longer fight takes it below zero.
            enemyHealth -= 30;
            // The name is the side that strikes, and the health is what the other side has left: a
            // first right answer logs Player, 30, 70, 100.
            fightLog->Hit.Execute(HitRecord{"Player", 30, enemyHealth, 100});
        } else {
            playerHealth -= 20;
            fightLog->Hit.Execute(HitRecord{"Enemy", 20, playerHealth, 100});
        }
        game->Game_State.SetValue("StartFight");
        // Replaces the ten-second deadline, so the countdown case no longer fires for this round.
        Go(Phase::Between, 1.0);
    }
    void Tick() {
        const double now = Engine::Time::UnscaledTime();
        // The small tolerance absorbs rounding in the summed frame times; without it a step could
        // slip to the next frame. At most one phase is handled per frame.
        if (now + 1e-9 < due) return;
        switch (phase) {
        case Phase::Lobby:
        case Phase::Result:
            // The lobby only waits. On a result screen the continue button comes alive once its
            // delay is over, and from then on the click decides.
            if (phase == Phase::Result && !resultScreen->continueButton->Interactable())
                resultScreen->continueButton->SetInteractable(true);
            return;
        case Phase::Search:
            gui.Remove(lobby);
            // A dialog still open goes along with the lobby, so the fight does not start
            // underneath it.
            if (rateUs->GetGameObject().ActiveSelf()) gui.Remove(rateUs);
            game->StartGameplay.Execute();
            gui.Push(fight);
            // Round, score and health start afresh with each fight; money and level number carry
            // over.
            round = 0;
            rightCount = 0;
            playerHealth = enemyHealth = 100;
            Go(Phase::Banner, 0.5);
            return;
        case Phase::Banner:
            game->Game_State.SetValue("StartRound");
            // The single draw per round from the shared generator. The seed test counts on it,
            // with twelve draws for four levels of three rounds, so another draw in the script
            // would break that test.
            rightButton = Engine::Random::Range(0, 4);
            // The buttons are reused, so last round's tag must go first or two of them could be
            // marked right.
            for (auto* b :
                 {quiz->button1.Get(), quiz->button2.Get(), quiz->button3.Get(), quiz->button4.Get()})
                b->GetGameObject().SetTag("Untagged");
            ButtonAt(rightButton)
                ->GetGameObject()
                .SetTag(Vellum::HyperCasualTemplate::Infos::QuestionInfo::RightTag);
            quiz->questionText->SetText("Question " + std::to_string(++questionsAsked));
            SetAnswersOpen(true);
            Go(Phase::Answering, 10.0);
            return;
        case Phase::Answering: // the countdown ran out
            // Running out of time logs no answer and costs no health, but the round still counts
            // towards the total without a right answer.
            SetAnswersOpen(false);
            game->Game_State.SetValue("StartFight");
            Go(Phase::Between, 1.0);
            return;
        case Phase::Between:
            game->Game_State.SetValue("RoundComplete");
            // Counts the round just finished: with 3 rounds, 1 and 2 lead to another banner and 3
            // ends the fight.
            if (++round < settings.rounds) {
                Go(Phase::Banner, 0.5);
                return;
            }
            // Half is not enough: 2 right of 4 gives 4 > 4 and loses, while 2 right of 3 gives 4 >
            // 3 and wins.
            won = rightCount * 2 > settings.rounds;
            game->Game_State.SetValue(won ? "SessionFinishWin" : "SessionFinishLos");
            game->OnLevelCompleted.Execute(won);
            gui.Remove(fight);
            // The casts give both branches one type, since the win and fail pointers do not
            // convert to each other.
            resultScreen = won ? static_cast<TestResult*>(win) : static_cast<TestResult*>(fail);
            // Switched off before the screen is shown, so it cannot be pressed during the first
            // half second, not even when the screen is reused.
            resultScreen->continueButton->SetInteractable(false);
            gui.Push(resultScreen);
            Go(Phase::Result, 0.5);
            return;
        case Phase::Leaving:
            gui.Remove(resultScreen);
            OpenLobby();
            // Comes up once per game, after the first win, and after OpenLobby so that it lands
            // above the lobby on the stack.
            if (won && settings.rateUsAfterWin && !rateUsShown) {
                rateUsShown = true;
                gui.Push(rateUs);
                // The stack does not decide what is drawn in front. Being the last sibling puts
                // the dialog's image over the lobby's buttons.
                rateUs->GetGameObject().SetAsLastSibling();
            }
            return;
        }
    }
    // Takes 0 to 3, the range drawn for the right button; the index is not checked.
    Engine::Button* ButtonAt(int i) const {
        const Engine::Button* b[4] = {quiz->button1.Get(), quiz->button2.Get(), quiz->button3.Get(),
                                      quiz->button4.Get()};
        return const_cast<Engine::Button*>(b[i]);
    }

    ScriptSettings settings;
    // Set up before the members below exist, so Rules() must not use them.
    Autoplay::ScreenRules rules = Rules();
    Engine::Subscription keys;
    Engine::EventSystemPointerSink sink;
    std::shared_ptr<CGame> game;
    std::shared_ptr<CData> data;
    std::shared_ptr<CFightLog> fightLog;
    std::shared_ptr<Vellum::Gui::CGUI> guiContract;
    FakeGui gui;
    // Declared after the contracts and the GUI its handlers use, so it is destroyed before them.
    Engine::SubscriptionBag bag;
    Engine::Subscription tick;

    TestTopPanel* topPanel = nullptr;
    TestLobby* lobby = nullptr;
    TestFight* fight = nullptr;
    TestWin* win = nullptr;
    TestFail* fail = nullptr;
    // Null until the first fight ends; the phases that read it come only after that.
    TestResult* resultScreen = nullptr;
    TestRateUs* rateUs = nullptr;
    Vellum::HyperCasualTemplate::Infos::QuestionInfo* quiz = nullptr;

    Phase phase = Phase::Lobby;
    double due = 0;
    bool playArmed = false, playSubscribed = false, won = false, rateUsShown = false;
    // The first three belong to the current fight or round, the last two run on over the whole
    // game.
    int round = 0, rightCount = 0, rightButton = 0, questionsAsked = 0, upgradesBought = 0;
    int playerHealth = 100, enemyHealth = 100;
    // Every accepted click across all levels, as button indexes from 0. Rounds that timed out
    // leave no entry.
    std::vector<int> answers;

    std::ostringstream out;
    // Declared last, after the rules and the stream it is given, so they outlive it.
    std::unique_ptr<Autoplay::AutoplayBot> bot;
};

} // namespace AutoplayTest
