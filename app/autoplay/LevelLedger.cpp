#include "app/autoplay/LevelLedger.h"

#include "common/App.h"
#include "game/managers/CData.h"
#include "game/managers/CFightLog.h"
#include "game/managers/CGame.h"

namespace QuizBrawl::Autoplay {

using namespace Vellum::HyperCasualTemplate::Managers;

namespace {
std::string HealthText(int health, int full) {
    if (health < 0) return "untouched";
    return std::to_string(health) + "/" + std::to_string(full);
}
} // namespace

std::string LevelLine(const LevelRecord& r) {
    return "autoplay: level " + std::to_string(r.number) + (r.won ? " win" : " fail") + " rounds " +
           std::to_string(r.rounds) + " right " + std::to_string(r.rightAnswers) + "/" +
           std::to_string(r.answers) + " health " + HealthText(r.health, r.fullHealth) + " opponent " +
           HealthText(r.opponentHealth, r.opponentFullHealth) + " reward " + std::to_string(r.reward) +
           " money " + std::to_string(r.money);
}

std::string SummaryLine(int levels, int won, int lost, int money, int levelNumber) {
    return "autoplay: " + std::to_string(levels) + " levels, " + std::to_string(won) + " won, " +
           std::to_string(lost) + " lost, money " + std::to_string(money) + ", level number " +
           std::to_string(levelNumber);
}

bool LevelLedger::Connect() {
    auto& common = Quillon::Common::App::Common();
    if (!_connected) {
        _game = common.Resolve<CGame>();
        _data = common.Resolve<CData>();
        if (!_game || !_data) return false;
        _connected = true;
        _subscriptions.Add(_game->StartGameplay.Subscribe([this] { Begin(); }));
        _subscriptions.Add(_game->OnLevelCompleted.Subscribe([this](bool won) { End(won); }));
        _subscriptions.Add(_game->Game_State.Subscribe([this](const std::string& state) {
            if (state == "StartRound" && InLevel()) ++_current->rounds;
        }));
    }
    // The answers and strikes, once the fight log is there (the levels are told without them).
    if (!_fightLog && (_fightLog = common.Resolve<CFightLog>())) {
        _subscriptions.Add(_fightLog->Answered.Subscribe([this](const AnswerRecord& answer) {
            if (!InLevel() || !answer.isPlayer) return;
            ++_current->answers;
            if (answer.right) ++_current->rightAnswers;
        }));
        _subscriptions.Add(_fightLog->Hit.Subscribe([this](const HitRecord& hit) {
            if (!InLevel()) return;
            if (hit.attackerTag == "Player") {
                _current->opponentHealth = hit.defenderHealth;
                _current->opponentFullHealth = hit.defenderFullHealth;
            } else {
                _current->health = hit.defenderHealth;
                _current->fullHealth = hit.defenderFullHealth;
            }
        }));
    }
    return true;
}

void LevelLedger::Begin() {
    _current = LevelRecord{};
    _current->number = LevelNumber() + 1;
    _ended = false;
}

void LevelLedger::End(bool won) {
    if (!InLevel()) return;
    _current->won = won;
    _ended = true;
    _moneyAtEnd = Money();
}

std::optional<LevelRecord> LevelLedger::CloseLevel() {
    if (!LevelEnded()) return std::nullopt;
    LevelRecord record = *_current;
    record.money = Money();
    record.reward = record.money - _moneyAtEnd;
    _current.reset();
    _ended = false;
    _levels.push_back(record);
    return record;
}

int LevelLedger::Money() const {
    return _data ? _data->Money.Value() : 0;
}

int LevelLedger::LevelNumber() const {
    return _data ? _data->CurrentLevelNumber.Value() : 0;
}

std::string LevelLedger::GameState() const {
    return _game ? _game->Game_State.Value() : std::string();
}

} // namespace QuizBrawl::Autoplay
