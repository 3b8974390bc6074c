/*
 * Turns each public vibration call into one HapticRequest and passes it to the device form's
 * Render. Pulse checks the caller's numbers, Vibrate uses fixed defaults, and Play looks its
 * numbers up by kind. A call that throws never reaches Render.
 */
#include "engine/platform/Haptics.h"

#include <cmath>
#include <stdexcept>

namespace Engine {

HapticPulse PulseFor(HapticKind kind) {
    // There is no default case, so compilers can warn about an enumerator left out; a value cast
    // from outside the enum falls through to the throw.
    switch (kind) {
    case HapticKind::Selection:
        return {0.010, 0.30f};
    case HapticKind::Success:
        return {0.100, 0.60f};
    case HapticKind::Warning:
        return {0.150, 0.80f};
    case HapticKind::Failure:
        return {0.250, 1.00f};
    case HapticKind::LightImpact:
        return {0.020, 0.35f};
    case HapticKind::MediumImpact:
        return {0.030, 0.60f};
    case HapticKind::HeavyImpact:
        return {0.050, 1.00f};
    case HapticKind::RigidImpact:
        return {0.015, 0.90f};
    case HapticKind::SoftImpact:
        return {0.060, 0.40f};
    }
    throw std::invalid_argument("kind: not a haptic kind");
}

// The views point at string literals, so they stay valid for the whole run.
std::string_view HapticKindName(HapticKind kind) {
    switch (kind) {
    case HapticKind::Selection:
        return "Selection";
    case HapticKind::Success:
        return "Success";
    case HapticKind::Warning:
        return "Warning";
    case HapticKind::Failure:
        return "Failure";
    case HapticKind::LightImpact:
        return "LightImpact";
    case HapticKind::MediumImpact:
        return "MediumImpact";
    case HapticKind::HeavyImpact:
        return "HeavyImpact";
    case HapticKind::RigidImpact:
        return "RigidImpact";
    case HapticKind::SoftImpact:
        return "SoftImpact";
    }
    throw std::invalid_argument("kind: not a haptic kind");
}

void IHaptics::Pulse(double seconds, float amplitude) {
    // NaN is not below zero, hence the separate finiteness test. Zero is accepted and still
    // rendered.
    if (!std::isfinite(seconds) || seconds < 0)
        throw std::invalid_argument("seconds: a pulse lasts zero or more seconds");
    // Negating the range test makes NaN fail as well.
    if (!(amplitude >= 0.0f && amplitude <= 1.0f))
        throw std::invalid_argument("amplitude: must be between 0 and 1");
    Render({HapticSource::Pulse, std::nullopt, seconds, amplitude});
}

void IHaptics::Vibrate() {
    Render({HapticSource::Vibrate, std::nullopt, DefaultVibrationSeconds, DefaultVibrationAmplitude});
}

void IHaptics::Play(HapticKind kind) {
    // Throws for an unknown kind before anything is rendered. Failure, for example, becomes 0.25 s
    // at full strength, with the kind passed along for forms that can do more with it.
    const HapticPulse pulse = PulseFor(kind);
    Render({HapticSource::Kind, kind, pulse.seconds, pulse.amplitude});
}

} // namespace Engine
