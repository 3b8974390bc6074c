#pragma once

#include "engine/data/AssetRef.h"

#include <vector>

namespace Engine {
template <class T>
class TypeBuilder;
}

namespace Vellum::HyperCasualTemplate::Configs {

// The game's main tuning values. A config asset:
//   {"config": "Vellum.HyperCasualTemplate.Configs.CoreConfig", "fields": {"levels": [...], ...}}
struct CoreConfig {
    // First level index the game returns to after the last level.
    int cyclingLevel = 0;
    // Level templates (each rooted at a LevelInfo), one per level index.
    std::vector<Engine::TemplateRef> levels;
    // Money for winning the level of that index; past the end the last entry counts.
    std::vector<int> levelRewards;
    float continueButtonDelayTime = 1.5f;
    int tutorialTapCount = 3;
    // The rate-us prompt shows at positive multiples of this; 0 never.
    int rateUsFrequency = 5;
    int timeSession = 10;
    int roundCount = 5;
    int minPriceForBuyPerk = 100;
    int upgradeAttackValue = 5;
    int upgradeHealthValue = 10;
    int attackBase = 25;
    int healthBase = 100;

    static void Describe(Engine::TypeBuilder<CoreConfig>& t);
};

} // namespace Vellum::HyperCasualTemplate::Configs
