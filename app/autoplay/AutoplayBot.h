#pragma once

#include "app/autoplay/BotHand.h"
#include "app/autoplay/BotRandom.h"
#include "app/autoplay/LevelLedger.h"
#include "app/autoplay/ScreenRules.h"
#include "engine/reactive/Disposable.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <string>

namespace Engine {
class Runtime;
}

namespace QuizBrawl::Autoplay {

// How the bot presses: taps at the buttons' screen positions, or keys (1-4 answer, Return
// presses the main button of the screen on top).
enum class BotInput { Pointer, Keys };

struct AutoplaySettings {
    int levels = 1;
    double accuracy = 0.7;  // chance of answering right
    std::uint32_t seed = 0; // the game's seed; the bot's own stream is derived from it
    BotInput input = BotInput::Pointer;
    double stallSeconds = 120; // game time without progress before giving up
    double buyChance = 0.35;   // chance of buying an offer it can afford, once per screen opening
};

// Plays levels through the real game as a player would: it looks at the screen on top of the
// GUI stack, the quiz panel and the buttons there, and acts only by pointer taps or keys sent
// through the platform's input. It follows the levels through the contracts (LevelLedger),
// prints a line per level and a summary at the end, and gives up when the game makes no
// progress for a while. The game does not know it exists.
class AutoplayBot {
public:
    // Timing of a player's attention, in seconds of game time.
    static constexpr double LookSeconds = 1.5;     // a new screen is taken in before acting
    static constexpr double RetrySeconds = 5.0;    // a press the screen ignored is tried again
    static constexpr double MinThinkSeconds = 0.6; // time to read a question and its answers
    static constexpr double MaxThinkSeconds = 2.5;

    AutoplayBot(AutoplaySettings settings, ScreenRules rules, std::ostream& out);
    ~AutoplayBot();
    AutoplayBot(const AutoplayBot&) = delete;
    AutoplayBot& operator=(const AutoplayBot&) = delete;

    // Looks and acts in every frame's input step from now on; asks the runtime to quit when
    // done.
    void Attach(Engine::Runtime& runtime);
    // One look and act; `now` is the unscaled game time.
    void Step(double now);
    // The run ends some other way (a frame or time limit, a signal): the summary of the levels
    // played so far, so it is still the last line.
    void Stop();

    bool Finished() const { return _finished; }
    // 0 when the levels were played (or the run was stopped), 3 when the game stalled.
    int ExitCode() const { return _exitCode; }
    const std::string& WaitingFor() const { return _waitingFor; }
    const LevelLedger& Ledger() const { return _ledger; }

private:
    // What counts as the game moving on. The bot's own gestures are not in it: a press the
    // game ignores, tried again and again, is no progress.
    struct Seen {
        const void* top = nullptr;
        std::size_t stack = 0;
        std::string state, question;
        int money = 0, levelNumber = 0, levels = 0;
        bool connected = false;
        friend bool operator==(const Seen&, const Seen&) = default;
    };
    struct AnswerPlan {
        std::string question;
        int button = 0;
        bool right = false;
        double due = 0;
        double pressedAt = -1;
    };

    void Finish(int exitCode);
    void Print(const std::string& line);
    // Acts on the screen on top; fills `seen` with what it saw there.
    void ActOn(Vellum::Gui::GuiControllerBase& top, double now, Seen& seen);
    void PressMain(const ScreenRule* rule, Vellum::Gui::GuiControllerBase& top, const char* what, double now);
    // Presses one pressable offer of the screen, each taken with this chance; once per opening.
    bool TryBuy(const ScreenRule* rule, Vellum::Gui::GuiControllerBase& top, double now, double chance);
    void Answer(double now);
    void Tap(Engine::Selectable& button);

    AutoplaySettings _settings;
    ScreenRules _rules;
    std::ostream& _out;
    BotRandom _random;
    BotHand _hand;
    LevelLedger _ledger;
    Engine::Runtime* _runtime = nullptr;
    Engine::Subscription _frameHook;

    bool _finished = false;
    int _exitCode = 0;
    std::string _waitingFor = "the game to start";
    std::optional<Seen> _lastSeen;
    double _lastProgress = 0;

    // The screen on top and what the bot did there since it came up.
    const Vellum::Gui::GuiControllerBase* _screen = nullptr;
    double _screenSince = 0;
    double _pressedAt = -std::numeric_limits<double>::infinity();
    bool _offersConsidered = false;
    std::optional<AnswerPlan> _plan;
};

} // namespace QuizBrawl::Autoplay
