#pragma once

#include <optional>
#include <string_view>

namespace Engine {

// The named feedback kinds game code asks for. Each maps to one pulse (see PulseFor); a
// device form may render a kind more richly, but never longer or stronger than its pulse.
enum class HapticKind {
    Selection,    // 0.010 s at 0.30: a picker tick
    Success,      // 0.100 s at 0.60
    Warning,      // 0.150 s at 0.80
    Failure,      // 0.250 s at 1.00
    LightImpact,  // 0.020 s at 0.35
    MediumImpact, // 0.030 s at 0.60
    HeavyImpact,  // 0.050 s at 1.00
    RigidImpact,  // 0.015 s at 0.90: short and hard
    SoftImpact,   // 0.060 s at 0.40: longer and gentle
};

struct HapticPulse {
    double seconds;
    float amplitude; // 0..1
};

// The pulse a kind stands for; std::invalid_argument ("kind") for a value outside the enum.
HapticPulse PulseFor(HapticKind kind);
std::string_view HapticKindName(HapticKind kind);

// Where a request came from, so recordings can tell a named kind from a plain pulse.
enum class HapticSource { Pulse, Vibrate, Kind };

struct HapticRequest {
    HapticSource source;
    std::optional<HapticKind> kind; // set for HapticSource::Kind
    double seconds;
    float amplitude;
};

// The device's vibrator. The public calls check their arguments and hand one request each to
// the form; a form without a vibrator ignores requests and says so through IsSupported.
class IHaptics {
public:
    // The default vibration: the length a phone's plain "vibrate" call gives, at full strength.
    static constexpr double DefaultVibrationSeconds = 0.4;
    static constexpr float DefaultVibrationAmplitude = 1.0f;

    virtual ~IHaptics() = default;

    virtual bool IsSupported() const = 0;

    // One pulse. std::invalid_argument naming "seconds" for a negative or non-finite length,
    // "amplitude" for one outside 0..1.
    void Pulse(double seconds, float amplitude);
    // DefaultVibrationSeconds at DefaultVibrationAmplitude.
    void Vibrate();
    void Play(HapticKind kind);

protected:
    virtual void Render(const HapticRequest& request) = 0;
};

} // namespace Engine
