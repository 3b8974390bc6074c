#pragma once

#include "engine/reactive/Disposable.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Vellum::HyperCasualTemplate::Managers {
class CData;
class CFightLog;
class CGame;
} // namespace Vellum::HyperCasualTemplate::Managers

namespace QuizBrawl::Autoplay {

// One level as a player would tell it.
struct LevelRecord {
    int number = 0; // counted from 1, as the top panel shows it
    bool won = false;
    int rounds = 0;
    int answers = 0; // the player's answers given
    int rightAnswers = 0;
    // Health left after the last strike each side took; -1 when it took none.
    int health = -1, fullHealth = -1;
    int opponentHealth = -1, opponentFullHealth = -1;
    int reward = 0; // money the result paid
    int money = 0;  // money after the reward
};

std::string LevelLine(const LevelRecord& record);
std::string SummaryLine(int levels, int won, int lost, int money, int levelNumber);

// Follows the levels through the game's contracts (CGame, CData, CFightLog) as any observer
// does: a level begins at StartGameplay, its rounds, answers and strikes are counted, it ends
// with OnLevelCompleted, and it is closed (its reward known) when the player is back in the
// lobby. Nothing here changes the game.
class LevelLedger {
public:
    LevelLedger() = default;
    LevelLedger(const LevelLedger&) = delete;
    LevelLedger& operator=(const LevelLedger&) = delete;

    // Subscribes once CGame and CData are registered (true from then on), and to CFightLog
    // once it is.
    bool Connect();
    bool Connected() const { return _connected; }

    bool InLevel() const { return _current.has_value() && !_ended; }
    // A level ended and waits to be closed.
    bool LevelEnded() const { return _current.has_value() && _ended; }
    // Closes the ended level: the reward is what the money grew by since the level ended.
    std::optional<LevelRecord> CloseLevel();

    const std::vector<LevelRecord>& Levels() const { return _levels; }
    int Money() const;
    int LevelNumber() const; // CData.CurrentLevelNumber: levels won so far
    std::string GameState() const;

private:
    void Begin();
    void End(bool won);

    bool _connected = false;
    std::shared_ptr<Vellum::HyperCasualTemplate::Managers::CGame> _game;
    std::shared_ptr<Vellum::HyperCasualTemplate::Managers::CData> _data;
    std::shared_ptr<Vellum::HyperCasualTemplate::Managers::CFightLog> _fightLog;
    Engine::SubscriptionBag _subscriptions;
    std::optional<LevelRecord> _current;
    bool _ended = false;
    int _moneyAtEnd = 0;
    std::vector<LevelRecord> _levels;
};

} // namespace QuizBrawl::Autoplay
