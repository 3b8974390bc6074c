#pragma once

#include "engine/animation/AnimationBinding.h"
#include "engine/animation/AnimationPlayback.h"
#include "engine/core/Component.h"
#include "engine/reactive/Disposable.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// Playback of one clip in an Animation component.
class AnimationState {
public:
    const std::string& Name() const { return _name; }
    const std::shared_ptr<const AnimationClip>& Clip() const { return _clip; }
    double Length() const { return _clip->Length(); }

    // Seconds played since the start, growing past Length for looping modes.
    double Time() const { return _time; }
    void SetTime(double seconds); // at least 0; events at the new time are still due
    double NormalizedTime() const { return _time / Length(); }
    void SetNormalizedTime(double normalizedTime) { SetTime(normalizedTime * Length()); }

    double Speed() const { return _speed; }
    void SetSpeed(double speed); // at least 0
    // An enabled state plays (advances with game time) and contributes to the pose.
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled) { _enabled = enabled; }
    float Weight() const { return _weight; }
    void SetWeight(float weight); // at least 0
    // Default defers to the component's mode, then to the clip's loop flag.
    WrapMode GetWrapMode() const { return _wrapMode; }
    void SetWrapMode(WrapMode mode) { _wrapMode = mode; }

private:
    friend class Animation;
    AnimationState(std::string name, std::shared_ptr<const AnimationClip> clip)
        : _name(std::move(name)), _clip(std::move(clip)) {}

    std::string _name;
    std::shared_ptr<const AnimationClip> _clip;
    double _time = 0;
    double _speed = 1;
    bool _enabled = false;
    float _weight = 1;
    WrapMode _wrapMode = WrapMode::Default;
    bool _fresh = true;
};

// The simple clip player: an ordered list of clips, each with its own state, played by name
// or index. Playing states advance by game time in the engine's animation step, write their
// weighted pose (weights divided by their sum) and call their events like the Animator does.
// A state in Once mode stops and rewinds after showing its last pose.
class Animation : public Component {
public:
    // The state is named `name`, or the clip's name when empty. The first clip added becomes
    // the default. Throws std::invalid_argument for a null clip or a name already used.
    AnimationState& AddClip(std::shared_ptr<const AnimationClip> clip, std::string name = {});
    // References to that state end here.
    void RemoveClip(std::string_view name);
    std::size_t ClipCount() const { return _states.size(); }
    AnimationState& StateAt(std::size_t index); // in the order clips were added

    const std::string& DefaultClip() const { return _defaultClip; }
    void SetDefaultClip(std::string_view name);
    // Plays the default clip when the component starts.
    bool PlayAutomatically() const { return _playAutomatically; }
    void SetPlayAutomatically(bool play) { _playAutomatically = play; }
    WrapMode GetWrapMode() const { return _wrapMode; }
    void SetWrapMode(WrapMode mode) { _wrapMode = mode; }

    // Plays one state and stops the others. A state already playing goes on from where it is;
    // a stopped one plays from its time (0 unless set). Unknown names or indices are
    // std::invalid_argument; Play() without any clip is std::logic_error.
    void Play();
    void Play(std::string_view name);
    void Play(int index);
    bool IsPlaying() const;
    bool IsPlaying(std::string_view name) const;
    // Stops and rewinds every state, or one; the pose stays as it is.
    void Stop();
    void Stop(std::string_view name);

    // The state of a clip; operator[] throws std::invalid_argument when there is none.
    AnimationState& operator[](std::string_view name);
    AnimationState* GetState(std::string_view name);

    // Writes the pose of the enabled states at their current times, once, without advancing
    // or calling events.
    void Sample();
    void Rebind();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Tick();
    WrapMode ModeOf(const AnimationState& state) const;
    void WriteEnabledPose();
    AnimationBinding& Binding();
    AnimationState& Require(std::string_view name);

    std::vector<std::unique_ptr<AnimationState>> _states;
    std::string _defaultClip;
    bool _playAutomatically = true;
    WrapMode _wrapMode = WrapMode::Default;
    std::unique_ptr<AnimationBinding> _binding;
    AnimationPlayback::EventDispatcher _dispatcher;
    std::vector<const AnimationEvent*> _scratch;
    Subscription _hook;
};

} // namespace Engine
