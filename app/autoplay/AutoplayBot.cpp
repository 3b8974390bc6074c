/*
 * Plays the game unattended, one decision at a time, through simulated taps and keys. Attach hooks
 * Step into each frame's input stage; Step gathers a snapshot of the game, lets ActOn choose by
 * the top screen's role, and then compares the snapshot with the last one to notice a stall.
 * PressMain, TryBuy and Answer do the pressing, paced by the times kept in _screenSince,
 * _pressedAt and the answer plan. Waits leave their reason in _waitingFor, which the stall message
 * prints. Finish ends the run.
 */
#include "app/autoplay/AutoplayBot.h"

#include "app/autoplay/QuizReader.h"
#include "common/App.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Selectable.h"
#include "gui/CGUI.h"
#include "gui/IGuiManager.h"

#include <array>

namespace QuizBrawl::Autoplay {

using Vellum::Gui::GuiControllerBase;

// The purchase and answer choices share this one generator, so an added or removed draw shifts the
// later choices of a run with the same seed.
AutoplayBot::AutoplayBot(AutoplaySettings settings, ScreenRules rules, std::ostream& out)
    : _settings(settings), _rules(std::move(rules)), _out(out), _random(settings.seed) {}

AutoplayBot::~AutoplayBot() {
    _hand.Release();
}

void AutoplayBot::Attach(Engine::Runtime& runtime) {
    // Kept so that Finish can request the quit. The hook below also holds a reference to runtime,
    // which must therefore outlive it.
    _runtime = &runtime;
    // The input step: what the previous frame left on screen is what the bot sees, and what
    // it sends is read by this frame's updates, as a platform's input would be.
    _frameHook = runtime.AddFrameHook(Engine::FrameHook::Input,
                                      [this, &runtime] { Step(runtime.GetClock().unscaledTime); });
}

void AutoplayBot::Print(const std::string& line) {
    _out << line << '\n';
    _out.flush();
}

// Takes effect once: the first exit code stays, and a Stop after a stall changes nothing. The
// summary belongs to exit code 0; a stall has printed its own line by then.
void AutoplayBot::Finish(int exitCode) {
    if (_finished) return;
    _hand.Release();
    if (exitCode == 0) {
        int won = 0;
        for (const auto& level : _ledger.Levels())
            won += level.won ? 1 : 0;
        const int played = static_cast<int>(_ledger.Levels().size());
        Print(SummaryLine(played, won, played - won, _ledger.Money(), _ledger.LevelNumber()));
    }
    _finished = true;
    _exitCode = exitCode;
    if (_runtime) _runtime->RequestQuit();
}

void AutoplayBot::Stop() {
    Finish(0);
}

void AutoplayBot::Step(double now) {
    // Comes before the _finished test, so the hand gets its frame even after the run has ended.
    _hand.Frame();
    if (_finished) return;
    _ledger.Connect();

    // Holds what counts as progress: a change in any compared part restarts the stall timer.
    Seen seen;
    seen.connected = _ledger.Connected();
    seen.state = _ledger.GameState();
    seen.money = _ledger.Money();
    seen.levelNumber = _ledger.LevelNumber();
    seen.levels = static_cast<int>(_ledger.Levels().size());

    Vellum::Gui::IGuiManager* gui = nullptr;
    if (auto contract = Quillon::Common::Modules::All().Resolve<Vellum::Gui::CGUI>())
        gui = contract->GuiManager.Value();
    GuiControllerBase* top = gui ? TopScreen(*gui) : nullptr;
    if (gui) seen.stack = gui->StackControllers().size();
    seen.top = top;
    // A new question is the fight moving on.
    if (top && _rules.RoleOf(*top) == ScreenRole::Fight) seen.question = ReadQuiz().question;

    if (!gui) {
        _waitingFor = "the game to load (no GUI manager yet)";
    } else if (!top) {
        _waitingFor = "a screen to open";
    } else if (!_hand.Busy()) {
        // While the hand is busy no decision is made, and _waitingFor keeps its earlier text.
        ActOn(*top, now, seen);
    }
    // ActOn may just have ended the run, and a finished run must not be reported as stalled.
    if (_finished) return;

    // With stallSeconds at 30 and the last change at 100 s, the first step at 130 s or later gives
    // up.
    if (!_lastSeen || !(*_lastSeen == seen)) {
        _lastSeen = seen;
        _lastProgress = now;
    } else if (now - _lastProgress >= _settings.stallSeconds) {
        Print("autoplay: no progress for " + std::to_string(static_cast<int>(_settings.stallSeconds)) +
              " s of game time; waiting for " + _waitingFor);
        Finish(3);
    }
}

void AutoplayBot::ActOn(GuiControllerBase& top, double now, Seen& seen) {
    // Screens are told apart by address. Minus infinity as the last press makes `now - _pressedAt`
    // infinite, so the first press on a new screen never waits for RetrySeconds.
    if (&top != _screen) {
        _screen = &top;
        _screenSince = now;
        _pressedAt = -std::numeric_limits<double>::infinity();
        _offersConsidered = false;
    }
    const std::string name = ScreenName(top);
    if (now - _screenSince < LookSeconds) {
        _waitingFor = "a look at " + name;
        return;
    }
    const ScreenRule* rule = _rules.Find(top);
    switch (_rules.RoleOf(top)) {
    case ScreenRole::Lobby:
        if (auto record = _ledger.CloseLevel()) {
            Print(LevelLine(*record));
            // The snapshot was taken before CloseLevel, so the count is read again for the test
            // below and for Step's comparison.
            seen.levels = static_cast<int>(_ledger.Levels().size());
            if (seen.levels >= _settings.levels) {
                Finish(0);
                return;
            }
        }
        if (TryBuy(rule, top, now, _settings.buyChance)) return;
        PressMain(rule, top, "play button", now);
        return;
    case ScreenRole::Win:
    case ScreenRole::Fail:
        PressMain(rule, top, "continue button", now);
        return;
    case ScreenRole::Fight:
        Answer(now);
        // Buying is considered only while there is no answer plan, so a purchase cannot come
        // between a decision and its press.
        if (!_plan && TryBuy(rule, top, now, _settings.buyChance)) return;
        return;
    case ScreenRole::Dialog:
        // A shop the bot opened to buy in (the collection): it buys what it can pay for.
        if (TryBuy(rule, top, now, 1.0)) return;
        // The back key is used with either input setting, and is sent again only if the same
        // dialog is still on top after RetrySeconds.
        if (now - _pressedAt < RetrySeconds) {
            _waitingFor = "the " + name + " dialog to close after the back key";
            return;
        }
        _waitingFor = "the " + name + " dialog to close";
        _hand.Press(Engine::Key::Escape);
        _pressedAt = now;
        return;
    case ScreenRole::Backdrop:
        _waitingFor = "a screen to open above " + name;
        return;
    }
}

// Presses at most once per RetrySeconds while the same screen stays on top, so a press that had no
// effect is repeated. Key input sends Return and does not aim at the button, though the button
// must still be pressable.
void AutoplayBot::PressMain(const ScreenRule* rule, GuiControllerBase& top, const char* what, double now) {
    const std::string name = ScreenName(top);
    Engine::Selectable* button = rule && rule->mainButton ? rule->mainButton(top) : nullptr;
    if (!button) {
        _waitingFor = name + "'s " + what + " (the screen has none)";
        return;
    }
    if (!Pressable(*button)) {
        _waitingFor = name + "'s " + what + " to become pressable";
        return;
    }
    if (now - _pressedAt < RetrySeconds) {
        _waitingFor = name + " to answer the press of its " + what;
        return;
    }
    _waitingFor = name + " to answer the press of its " + what;
    if (_settings.input == BotInput::Keys)
        _hand.Press(Engine::Key::Return);
    else
        Tap(*button);
    _pressedAt = now;
}

// True means an offer was tapped and the caller must do nothing more in this step.
bool AutoplayBot::TryBuy(const ScreenRule* rule, GuiControllerBase& top, double now, double chance) {
    // A keyboard player has no key for a purchase.
    if (_offersConsidered || _settings.input == BotInput::Keys) return false;
    if (!rule || !rule->offers) return false;
    // Set before the loop, so the chance is drawn once per offer and visit instead of on each
    // frame, and at most one offer is bought until the top screen changes.
    _offersConsidered = true;
    for (Engine::Selectable* offer : rule->offers(top)) {
        // Only an offer the player can afford can be pressed.
        if (!offer || !Pressable(*offer)) continue;
        // A chance of 1 skips the draw, so a sure purchase leaves the random sequence where it
        // was.
        if (chance < 1.0 && _random.Next01() >= chance) continue;
        Tap(*offer);
        // The purchase's effects (money, the screen) get a look before the next press.
        _screenSince = now;
        _waitingFor = ScreenName(top) + " to take a purchase";
        return true;
    }
    return false;
}

void AutoplayBot::Answer(double now) {
    const QuizView quiz = ReadQuiz();
    if (!quiz.answerable) {
        _waitingFor = quiz.present ? "the quiz's answers to open" : "the quiz to show";
        // A new question gets a new decision; the same one (the panel blinked) keeps it.
        if (_plan && _plan->pressedAt >= 0) _plan.reset();
        return;
    }
    // One plan per question: the choice and its due time are drawn once and kept over the
    // following frames.
    if (!_plan || _plan->question != quiz.question) {
        AnswerPlan plan;
        plan.question = quiz.question;
        // A negative quiz.right means no answer is marked; the draw is then skipped and the plan
        // counts as wrong.
        plan.right = quiz.right >= 0 && _random.Next01() < _settings.accuracy;
        if (plan.right) {
            plan.button = quiz.right;
        } else {
            // A wrong one: any button but the right answer's, or any at all when none is marked.
            const int choices = quiz.right >= 0 ? 3 : 4;
            plan.button = _random.Below(choices);
            // Steps over the right answer. With right at 1, the draws 0, 1 and 2 become buttons 0,
            // 2 and 3.
            if (quiz.right >= 0 && plan.button >= quiz.right) ++plan.button;
        }
        plan.due = now + _random.Between(MinThinkSeconds, MaxThinkSeconds);
        _plan = plan;
    }
    if (now < _plan->due) {
        _waitingFor = "time to think about the question";
        return;
    }
    // A pressedAt of 0 or more marks a plan already pressed; the same button is pressed again once
    // RetrySeconds have passed.
    if (_plan->pressedAt >= 0 && now - _plan->pressedAt < RetrySeconds) {
        _waitingFor = "the quiz to take answer " + std::to_string(_plan->button + 1);
        return;
    }
    _waitingFor = "the quiz to take answer " + std::to_string(_plan->button + 1);
    // Buttons count from 0 while the keys and the messages count from 1: button 2 is key 3.
    static constexpr std::array<Engine::Key, 4> keys{Engine::Key::Alpha1, Engine::Key::Alpha2,
                                                     Engine::Key::Alpha3, Engine::Key::Alpha4};
    if (_settings.input == BotInput::Keys)
        _hand.Press(keys[static_cast<std::size_t>(_plan->button)]);
    else
        Tap(*quiz.answers[static_cast<std::size_t>(_plan->button)]);
    _plan->pressedAt = now;
}

void AutoplayBot::Tap(Engine::Selectable& button) {
    _hand.Tap(ButtonCentre(button));
}

} // namespace QuizBrawl::Autoplay
