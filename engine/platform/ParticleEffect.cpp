/*
 * Works out what an effect shows from a state and the game times of the last play and stop, so
 * nothing is updated per frame. Play and Stop record the times, and the queries compare them with
 * the current time. Enabling and disabling the component drive the same methods.
 */
#include "engine/platform/ParticleEffect.h"

#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Engine {

void ParticleEffect::SetDuration(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0)
        throw std::invalid_argument("duration: must be zero or more seconds");
    _duration = seconds;
}

void ParticleEffect::SetLifetime(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0)
        throw std::invalid_argument("lifetime: must be zero or more seconds");
    _lifetime = seconds;
}

void ParticleEffect::Play() {
    // A one-shot past its duration is still in State::Playing but no longer counts as playing, so
    // it can restart without a Stop.
    if (IsPlaying()) return;
    _state = State::Playing;
    _playedAt = Time::GameTime();
}

void ParticleEffect::Stop() {
    // A second Stop keeps the first stop time, so it cannot prolong the fade.
    if (_state != State::Playing) return;
    _state = State::Stopped;
    _stoppedAt = Time::GameTime();
}

void ParticleEffect::Clear() {
    _state = State::Idle;
}

bool ParticleEffect::IsPlaying() const {
    if (_state != State::Playing) return false;
    return _looping || Time::GameTime() < _playedAt + _duration;
}

bool ParticleEffect::HasLiveParticles() const {
    const double now = Time::GameTime();
    switch (_state) {
    case State::Idle:
        return false;
    case State::Playing:
        return _looping || now < _playedAt + _duration + _lifetime;
    case State::Stopped: {
        // Emission ended at the stop, or earlier when a one-shot had already finished.
        const double emissionEnd = _looping ? _stoppedAt : std::min(_stoppedAt, _playedAt + _duration);
        // Played at 10 with duration 1 and lifetime 2, then stopped at 11.5: emission ended at 11,
        // so this turns false at 13.
        return now < emissionEnd + _lifetime;
    }
    }
    return false;
}

void ParticleEffect::OnEnable() {
    if (_playOnAwake) Play();
}

void ParticleEffect::OnDisable() {
    Clear();
}

} // namespace Engine
