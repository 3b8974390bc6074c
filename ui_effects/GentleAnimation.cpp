/*
 * Steps an animation clip by hand, posing it at evenly spaced points and reporting its progress
 * through callbacks. Both lookups, by name and by index, end in the Play that takes a state, which
 * sets the counters and shows the first pose. Update then counts down to each further step, and
 * the finish and percent callbacks are dropped once they have been used.
 */
#include "ui_effects/GentleAnimation.h"

#include "common/extensions/EngineUtils.h"
#include "engine/core/Time.h"
#include "messaging/VellumLog.h"

#include <algorithm>
#include <cmath>

namespace Vellum::Utils {

void GentleAnimation::Awake() {
    _animation = GetComponent<Engine::Animation>();
}

Engine::Animation* GentleAnimation::AnimationComponent() const {
    if (auto* animation = _animation.Get()) return animation;
    // Before Awake the cached reference is still empty, so the component is looked up directly.
    return HasAwoken() ? nullptr : GetComponent<Engine::Animation>();
}

void GentleAnimation::Play(std::string_view clipName, Callback onFinish) {
    auto* animation = AnimationComponent();
    Play(animation ? animation->GetState(clipName) : nullptr, std::move(onFinish));
}

void GentleAnimation::PlayClipByIndex(int index, Callback onFinish) {
    auto* animation = AnimationComponent();
    Play(animation ? Quillon::Common::Extensions::AnimationExtensions::GetClipByIndex(*animation, index)
                   : nullptr,
         std::move(onFinish));
}

void GentleAnimation::Play(Engine::AnimationState* state, Callback onFinish) {
    if (!state) {
        // An unknown clip finishes at once with an empty name, and a clip already playing carries
        // on.
        if (onFinish) onFinish(std::string());
        return;
    }
    _currentFrame = 0;
    _clipState = state;
    // A 1 s clip gives 30 steps, since the constant lies just under 1/30.
    _framesCount = static_cast<int>(std::floor(state->Length() / static_cast<double>(c_FpsFrameRate)));
    _changeFrameDuration = c_FpsFrameRate;
    _onFinish = std::move(onFinish);
    SampleAnimFrame();
}

void GentleAnimation::SetOnPercentPlayed(Callback onPercentPlayed, float onPercentPlayedValue) {
    _onPercentPlayed = std::move(onPercentPlayed);
    _onPercentPlayedValue = onPercentPlayedValue;
}

void GentleAnimation::Stop() {
    _clipState = nullptr;
    _onFinish = nullptr;
    _onPercentPlayed = nullptr;
}

void GentleAnimation::Reset() {
    _clipState = nullptr;
    _currentFrame = 0;
    _changeFrameDuration = 0.0f;
    _onFinish = nullptr;
    _onPercentPlayed = nullptr;
    _onPercentPlayedValue = 0.0f;
}

void GentleAnimation::Update() {
    if (!_clipState || !AnimationComponent()) return;
    _changeFrameDuration -= static_cast<float>(Engine::Time::UnscaledDeltaTime());
    // Step slightly early so that 30 and 60 frames per second still give 30 steps a second.
    if (_changeFrameDuration > static_cast<float>(Engine::Time::SmoothDeltaTime()) * 0.5f) return;
    ++_currentFrame;
    _changeFrameDuration = c_FpsFrameRate;
    // The end pose is shown at step _framesCount, and finishing waits for one step more.
    if (_currentFrame > _framesCount) {
        const std::string name = _clipState->Name();
        auto onFinish = std::move(_onFinish);
        _onFinish = nullptr;
        // State is cleared before the call, so the callback may start another clip without having
        // it wiped afterwards.
        _clipState = nullptr;
        if (onFinish) onFinish(name);
        return;
    }
    SampleAnimFrame();
    if (_onPercentPlayed && _clipState &&
        static_cast<float>(_currentFrame) / static_cast<float>(std::max(_framesCount, 1)) >=
            _onPercentPlayedValue) {
        const std::string name = _clipState->Name();
        auto onPercent = std::move(_onPercentPlayed);
        _onPercentPlayed = nullptr;
        onPercent(name);
    }
}

void GentleAnimation::SampleAnimFrame() {
    auto* animation = AnimationComponent();
    if (!_clipState || !animation) {
        VellumLog::LogWarning("Call SampleAnimFrame before initialization");
        return;
    }
    // A clip shorter than one step shows its end pose.
    const double t = _framesCount > 0 ? static_cast<double>(_currentFrame) / _framesCount : 1.0;
    _clipState->SetNormalizedTime(t);
    _clipState->SetEnabled(true);
    _clipState->SetWeight(1.0f);
    animation->Sample();
    // The state is enabled only while sampling, so posing stays with this class.
    _clipState->SetEnabled(false);
}

} // namespace Vellum::Utils
