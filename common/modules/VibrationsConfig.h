#pragma once

#include <string>
#include <vector>

namespace Engine {
template <class T>
class TypeBuilder;
}

namespace Quillon::Common {

// One vibration the game can ask for by id.
struct VibrationInfo {
    static constexpr bool IsRecord = true;
    int id = 0;
    std::string name; // for authors only

    static void Describe(Engine::TypeBuilder<VibrationInfo>& t);
    bool operator==(const VibrationInfo&) const = default;
};

// The vibrations of the game, looked up by id.
struct VibrationsConfig {
    std::vector<VibrationInfo> Vibrations;

    const VibrationInfo* Find(int id) const;
    static void Describe(Engine::TypeBuilder<VibrationsConfig>& t);
};

} // namespace Quillon::Common
