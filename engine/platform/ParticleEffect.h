#pragma once

#include "engine/core/Component.h"

namespace Engine {

// The lifetime of a particle effect, without the particles: game code asks it whether an
// effect is still visible (to return it to a pool, or to wait before moving on).
//
// Play starts emission for `duration` seconds of game time (forever when looping); each
// particle lives `lifetime` seconds, so a played effect is alive until duration + lifetime
// after Play. Stop ends emission: the particles already out fade, so the effect stays alive
// for `lifetime` after Stop, but never past where it would have ended anyway. Game time is
// scaled: pausing the game freezes the fade. With playOnAwake the effect plays each time it
// is enabled; disabling it (or its object) clears it at once, as a hidden effect shows nothing.
// HasLiveParticles answers "is the effect still showing anything"; IsAlive (from Object) still
// means "not destroyed".
class ParticleEffect : public Component {
public:
    double Duration() const { return _duration; }
    // std::invalid_argument ("duration") for a negative or non-finite time.
    void SetDuration(double seconds);
    double Lifetime() const { return _lifetime; }
    // std::invalid_argument ("lifetime") for a negative or non-finite time.
    void SetLifetime(double seconds);
    bool Looping() const { return _looping; }
    void SetLooping(bool looping) { _looping = looping; }
    bool PlayOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool playOnAwake) { _playOnAwake = playOnAwake; }

    // Starts the effect over unless it is emitting already.
    void Play();
    // Ends emission; what is out fades over `lifetime`.
    void Stop();
    // Removes every particle at once.
    void Clear();

    // Emitting: played, not stopped, and (unless looping) within `duration` of Play.
    bool IsPlaying() const;
    // Emitting, or particles still fading.
    bool HasLiveParticles() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    enum class State { Idle, Playing, Stopped };

    double _duration = 1.0;
    double _lifetime = 1.0;
    bool _looping = false;
    bool _playOnAwake = true;
    State _state = State::Idle;
    double _playedAt = 0;
    double _stoppedAt = 0;
};

} // namespace Engine
