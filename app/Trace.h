#pragma once

#include "engine/reactive/Disposable.h"

#include <functional>
#include <ostream>
#include <string>

namespace QuizBrawl {

// The --trace observer: one line per game event,
//   <unscaled seconds since start, 3 decimals> <kind> <details>
// with the kinds
//   state <value>                         each change of CGame.Game_State ("" when empty)
//   gui show <Class> <DisplayMode>        a GUI entered the GUI manager's stack
//   gui close <Class>                     a GUI left it
//   level <CurrentLevelNumber> start      CGame.StartGameplay was raised
//   level <CurrentLevelNumber> win|fail   CGame.OnLevelCompleted was raised
//   answer player|enemy <1-4> right|wrong CFightLog.Answered
//   hit <attacker tag> <damage> <hp>/<full>  CFightLog.Hit
//   money <value>                         each change of CData.Money
// It watches the contracts like any subscriber, picking each up when it is registered; a value
// an observable hands a new subscriber is the state before tracing began, not an event, and is
// not printed. Handlers run after the game's own (the managers subscribe before they publish),
// so a level's start line follows the screens its start opened.
class Trace {
public:
    using Clock = std::function<double()>;

    // Writes to `out`; `clock` gives the unscaled time (Engine::Time::UnscaledTime by default).
    explicit Trace(std::ostream& out, Clock clock = {});
    ~Trace();
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

    // Formats one line as the trace prints it (time, then the text).
    static std::string Line(double seconds, const std::string& text);

private:
    void Print(const std::string& text);
    void WatchGame();
    void WatchData();
    void WatchGui();
    void WatchFight();

    std::ostream& _out;
    Clock _clock;
    Engine::SubscriptionBag _bag;
    Engine::Subscription _stack;
};

} // namespace QuizBrawl
