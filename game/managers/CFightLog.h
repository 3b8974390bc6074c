#pragma once

#include "common/Contract.h"
#include "engine/reactive/Signal.h"

#include <string>

namespace Vellum::HyperCasualTemplate::Managers {

// One answer given in a round: who answered, which button (1-4) and whether it was right.
struct AnswerRecord {
    bool isPlayer = false;
    int button = 0;
    bool right = false;
};

// One strike that landed: the attacker's tag, the damage dealt and the defender's health after it.
struct HitRecord {
    std::string attackerTag;
    int damage = 0;
    int defenderHealth = 0;
    int defenderFullHealth = 0;
};

// What happened in the fight, for observers outside the game logic (the trace, the autoplay
// bot, the fight's sounds). The fight raises these; no game rule reads them. Published by MGame.
class CFightLog : public Quillon::Common::Contract<CFightLog> {
public:
    CONTRACT_OUTPUT("An answer was given (the player's or the opponent's)")
    Engine::Signal<AnswerRecord> Answered;
    CONTRACT_OUTPUT("A strike landed")
    Engine::Signal<HitRecord> Hit;
};

} // namespace Vellum::HyperCasualTemplate::Managers
