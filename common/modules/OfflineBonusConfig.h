#pragma once

namespace Engine {
template <class T>
class TypeBuilder;
}

namespace Quillon::Common {

// How the reward for time away is computed.
struct OfflineBonusConfig {
    float maxWaitDays = 3;               // absence counted at most
    bool limitMaxBonusAmount = false;    // whether maxBonusAmount caps the amount
    float maxBonusAmount = 0;            // highest amount paid when capping is on
    float secondsForGenerateBonus = 300; // absence that must be exceeded before anything is paid

    static void Describe(Engine::TypeBuilder<OfflineBonusConfig>& t);
};

} // namespace Quillon::Common
