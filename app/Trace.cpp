/*
 * Subscribes to the game's contracts and prints a timed line for each event. The constructor
 * starts four watchers; each waits for its contract through ResolveAsync and subscribes to the
 * contract's events from inside that callback. Those subscriptions gather in _bag, except the one
 * on the GUI stack, which sits in _stack because it is replaced whenever the manager changes. The
 * handlers end in Print, which takes the time at that moment.
 */
#include "app/Trace.h"

#include "common/App.h"
#include "common/Container.h"
#include "engine/core/Time.h"
#include "game/managers/CData.h"
#include "game/managers/CFightLog.h"
#include "game/managers/CGame.h"
#include "gui/CGUI.h"
#include "gui/IGuiManager.h"

#include <cstdio>
#include <memory>
#include <typeinfo>

namespace QuizBrawl {

using Quillon::Common::App;
using Quillon::Common::Modules;
using namespace Vellum::HyperCasualTemplate::Managers;


Trace::Trace(std::ostream& out, Clock clock) : _out(out), _clock(std::move(clock)) {
    // Must come before the watchers: their handlers call Print, and calling an empty std::function
    // throws.
    if (!_clock) _clock = [] { return Engine::Time::UnscaledTime(); };
    WatchGame();
    WatchData();
    WatchGui();
    WatchFight();
}

// The handlers hold a plain `this`, so they are unsubscribed while the members they use still
// exist.
Trace::~Trace() {
    _stack.Dispose();
    _bag.Clear();
}

// 1.5 with "money 20" becomes "1.500 money 20".
std::string Trace::Line(double seconds, const std::string& text) {
    char time[32];
    std::snprintf(time, sizeof time, "%.3f", seconds);
    return std::string(time) + " " + text;
}

// Flushing after each line lets someone following the output see events as they happen, and keeps
// the lines if the run ends abruptly.
void Trace::Print(const std::string& text) {
    _out << Line(_clock(), text) << '\n';
    _out.flush();
}

void Trace::WatchGame() {
    _bag.Add(App::Common().ResolveAsync<CGame>().Subscribe([this](const std::shared_ptr<CGame>& game) {
        _bag.Add(game->Game_State.SubscribeChanges([this](const std::string& state) {
            Print("state " + (state.empty() ? std::string("\"\"") : state));
        }));
        // Looks CData up when the event happens, not when subscribing, so the number is the
        // current one and CGame may be registered before CData. "?" is printed while there is no
        // CData.
        auto levelNumber = [] {
            auto data = App::Common().Resolve<CData>();
            return data ? std::to_string(data->CurrentLevelNumber.Value()) : std::string("?");
        };
        _bag.Add(game->StartGameplay.Subscribe([this, levelNumber] { Print("level " + levelNumber() + " start"); }));
        _bag.Add(game->OnLevelCompleted.Subscribe([this, levelNumber](bool win) {
            Print("level " + levelNumber() + (win ? " win" : " fail"));
        }));
    }));
}

void Trace::WatchData() {
    _bag.Add(App::Common().ResolveAsync<CData>().Subscribe([this](const std::shared_ptr<CData>& data) {
        _bag.Add(data->Money.SubscribeChanges([this](int money) { Print("money " + std::to_string(money)); }));
    }));
}

void Trace::WatchGui() {
    _bag.Add(Modules::All().ResolveAsync<Vellum::Gui::CGUI>().Subscribe([this](const std::shared_ptr<Vellum::Gui::CGUI>& gui) {
        // The manager itself is not an event: follow whichever manager the contract holds.
        _bag.Add(gui->GuiManager.Subscribe([this](Vellum::Gui::IGuiManager* manager) {
            // The old manager is dropped before the new one is followed, so a replaced manager
            // prints nothing more. With a null manager _stack stays empty until the next one
            // arrives.
            _stack.Dispose();
            _stack = Engine::Subscription();
            if (!manager) return;
            _stack = manager->OnGuiStackChanged().Subscribe([this](const Vellum::Gui::GuiStackChange& change) {
                if (!change.Controller) return;
                const std::string name = Quillon::Common::ShortTypeName(typeid(*change.Controller));
                if (change.Shown)
                    Print("gui show " + name + " " + Vellum::Gui::DisplayModeName(change.Controller->GetDisplayMode()));
                else
                    Print("gui close " + name);
            });
        }));
    }));
}

void Trace::WatchFight() {
    _bag.Add(App::Common().ResolveAsync<CFightLog>().Subscribe([this](const std::shared_ptr<CFightLog>& log) {
        _bag.Add(log->Answered.Subscribe([this](const AnswerRecord& a) {
            Print(std::string("answer ") + (a.isPlayer ? "player " : "enemy ") + std::to_string(a.button) +
                  (a.right ? " right" : " wrong"));
        }));
        // A damage of 10 with health at 90 of 100 ends the line with "10 90/100".
        _bag.Add(log->Hit.Subscribe([this](const HitRecord& h) {
            Print("hit " + h.attackerTag + " " + std::to_string(h.damage) + " " + std::to_string(h.defenderHealth) +
                  "/" + std::to_string(h.defenderFullHealth));
        }));
    }));
}

} // namespace QuizBrawl
