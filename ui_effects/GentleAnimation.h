#pragma once

#include "engine/animation/Animation.h"
#include "engine/core/Component.h"
#include "engine/reactive/Disposable.h"
#include "gui/IPoolable.h"

#include <functional>
#include <string>
#include <string_view>

namespace Vellum::Utils {

// Plays a clip of the legacy clip player by sampling it itself, 30 steps per second on
// unscaled time, so GUI animations look the same whatever the time scale. At most one step
// is taken per frame: below 30 frames per second the clip plays slower.
class GentleAnimation : public Engine::Component,
                        public Engine::IDisposable,
                        public Vellum::Gui::GuiPool::IPoolable {
public:
    using Callback = std::function<void(const std::string&)>;

    static constexpr float c_FpsFrameRate = 0.033333331f;

    void Play(std::string_view clipName, Callback onFinish);
    void Play(Engine::AnimationState* state, Callback onFinish);
    void PlayClipByIndex(int index, Callback onFinish);
    // Runs `onPercentPlayed` once, when that fraction (0..1) of the clip has played.
    void SetOnPercentPlayed(Callback onPercentPlayed, float onPercentPlayedValue);
    // Forgets the clip and both callbacks without calling them; the last pose stays.
    void Stop();

    bool IsPlaying() const { return _clipState != nullptr; }
    int CurrentFrame() const { return _currentFrame; }
    int FramesCount() const { return _framesCount; }

    void Dispose() override { Reset(); }
    void OnSpawn() override {}
    void OnUnspawn() override { Reset(); }

    void Awake() override;
    void Update() override;
    void OnDestroy() override { Reset(); }

private:
    void Reset();
    void SampleAnimFrame();
    Engine::Animation* AnimationComponent() const;

    Engine::Ref<Engine::Animation> _animation;
    Engine::AnimationState* _clipState = nullptr;
    int _framesCount = 0;
    int _currentFrame = 0;
    float _changeFrameDuration = 0.0f;
    Callback _onFinish;
    Callback _onPercentPlayed;
    float _onPercentPlayedValue = 0.0f;
};

} // namespace Vellum::Utils
