/*
 * Plays clips through per-clip states that hold time, speed, weight and an enabled flag; Play and
 * Stop just change those states. Between OnEnable and OnDisable a frame hook calls Tick, which
 * advances the enabled states, gathers the events they passed, writes the blended pose, rewinds
 * finished states and then fires the events. Events come last because their code may change the
 * clips or destroy the component. The binding that writes the pose is made on first use and shared
 * by Tick and Sample.
 */
#include "engine/animation/Animation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Engine {

using AnimationPlayback::TimeEpsilon;

// ---- AnimationState ----------------------------------------------------------------------

void AnimationState::SetTime(double seconds) {
    // The negated comparison also rejects NaN, for which every ordering test is false.
    if (!(seconds >= 0) || !std::isfinite(seconds))
        throw std::invalid_argument("seconds: must be at least 0");
    _time = seconds;
    // Marks the time as a jump, not a step. Tick hands the flag to CollectEvents and then clears
    // it.
    _fresh = true;
}

void AnimationState::SetSpeed(double speed) {
    // Zero is allowed and freezes the state: Tick no longer advances it, but while enabled it
    // still counts as playing and adds to the pose.
    if (!(speed >= 0) || !std::isfinite(speed)) throw std::invalid_argument("speed: must be at least 0");
    _speed = speed;
}

// Weights matter relative to each other: on a property that two states animate, weights 1 and 3
// give shares of 25% and 75%. At weight 0 a state still advances but adds no pose and fires no
// events.
void AnimationState::SetWeight(float weight) {
    if (!(weight >= 0) || !std::isfinite(weight)) throw std::invalid_argument("weight: must be at least 0");
    _weight = weight;
}

// ---- clips -------------------------------------------------------------------------------

AnimationState& Animation::AddClip(std::shared_ptr<const AnimationClip> clip, std::string name) {
    if (!clip) throw std::invalid_argument("clip: must not be null");
    if (name.empty()) name = clip->Name();
    if (GetState(name)) throw std::invalid_argument("name: there is already a clip named \"" + name + "\"");
    // The constructor is private, so make_unique could not call it. Holding states by pointer
    // keeps returned references valid when the vector grows.
    _states.push_back(std::unique_ptr<AnimationState>(new AnimationState(name, std::move(clip))));
    if (_defaultClip.empty()) _defaultClip = name;
    return *_states.back();
}

void Animation::RemoveClip(std::string_view name) {
    // A copy, because the view may point into the name of the state erased next or into
    // _defaultClip.
    const std::string key(name);
    std::erase_if(_states, [&](const auto& s) { return s->Name() == key; });
    if (_defaultClip == key) _defaultClip = _states.empty() ? std::string() : _states.front()->Name();
}

AnimationState& Animation::StateAt(std::size_t index) {
    if (index >= _states.size())
        throw std::invalid_argument("index: " + std::to_string(index) + " is past the " +
                                    std::to_string(_states.size()) + " clips");
    return *_states[index];
}

void Animation::SetDefaultClip(std::string_view name) {
    _defaultClip = Require(name).Name();
}

AnimationState* Animation::GetState(std::string_view name) {
    for (auto& s : _states)
        if (s->Name() == name) return s.get();
    return nullptr;
}

AnimationState& Animation::Require(std::string_view name) {
    if (AnimationState* s = GetState(name)) return *s;
    throw std::invalid_argument("name: no clip \"" + std::string(name) + "\" on \"" + Name() + "\"");
}

AnimationState& Animation::operator[](std::string_view name) {
    return Require(name);
}

// ---- playing -----------------------------------------------------------------------------

void Animation::Play() {
    if (_defaultClip.empty()) throw std::logic_error("Animation on \"" + Name() + "\" has no clip to play");
    Play(_defaultClip);
}

void Animation::Play(std::string_view name) {
    // Looked up first, so an unknown name throws before any state is stopped.
    AnimationState& target = Require(name);
    for (auto& s : _states) {
        // Stopped states are passed over, so a time set on one of them survives until it is
        // played.
        if (s.get() == &target || !s->_enabled) continue;
        s->_enabled = false;
        s->SetTime(0);
    }
    target._enabled = true;
    // Replaces any earlier weight, so a caller who wants another one must set it after Play.
    target._weight = 1;
}

void Animation::Play(int index) {
    if (index < 0) throw std::invalid_argument("index: must not be negative");
    // The sign is checked before the cast, which would turn -1 into a huge index.
    Play(StateAt(static_cast<std::size_t>(index)).Name());
}

bool Animation::IsPlaying() const {
    return std::any_of(_states.begin(), _states.end(), [](const auto& s) { return s->_enabled; });
}

bool Animation::IsPlaying(std::string_view name) const {
    for (const auto& s : _states)
        if (s->Name() == name) return s->_enabled;
    return false;
}

void Animation::Stop() {
    for (auto& s : _states) {
        s->_enabled = false;
        s->SetTime(0);
    }
}

void Animation::Stop(std::string_view name) {
    AnimationState& s = Require(name);
    s._enabled = false;
    s.SetTime(0);
}

WrapMode Animation::ModeOf(const AnimationState& state) const {
    // The state's own mode wins, then the component's; Resolve gets the clip for the case where
    // both are Default.
    const WrapMode own = state._wrapMode != WrapMode::Default ? state._wrapMode : _wrapMode;
    return AnimationPlayback::Resolve(own, *state._clip);
}

// ---- pose --------------------------------------------------------------------------------

AnimationBinding& Animation::Binding() {
    if (!_binding) _binding = std::make_unique<AnimationBinding>(GetGameObject());
    return *_binding;
}

void Animation::Rebind() {
    if (_binding) _binding->Rebind();
}

void Animation::WriteEnabledPose() {
    AnimationBinding& binding = Binding();
    binding.Begin();
    for (const auto& s : _states)
        if (s->_enabled)
            binding.AddClip(*s->_clip, AnimationPlayback::ClipTime(s->_time, s->Length(), ModeOf(*s)),
                            s->_weight);
    // All enabled states form one layer at full weight, so the result replaces the current values
    // instead of blending with them.
    binding.EndLayer(1.0f);
    binding.Apply();
}

void Animation::Sample() {
    WriteEnabledPose();
}

// ---- the animation step ------------------------------------------------------------------

void Animation::Start() {
    // A clip that was played before Start keeps playing; the default does not override it.
    if (_playAutomatically && !_defaultClip.empty() && !IsPlaying()) Play();
}

void Animation::OnEnable() {
    // The callback holds a plain this, so OnDisable has to dispose the hook.
    _hook = Runtime::Current().AddFrameHook(FrameHook::Animation, [this] { Tick(); });
}

void Animation::OnDisable() {
    _hook.Dispose();
}

void Animation::Tick() {
    if (!IsPlaying()) return;
    const double delta = Time::DeltaTime();
    struct Pending {
        // Copies: event code may change or drop the clip before the later events are called.
        std::shared_ptr<const AnimationClip> clip;
        AnimationEvent event;
    };
    std::vector<Pending> events;
    std::vector<AnimationState*> finished;
    for (auto& s : _states) {
        if (!s->_enabled) continue;
        const double step = delta * s->_speed;
        // With no game time or zero speed the state stays fresh, so events at its start time are
        // still due on the first real step.
        if (!(step > 0)) continue;
        const double from = s->_time;
        s->_time += step;
        const WrapMode mode = ModeOf(*s);
        if (s->_weight > 0) {
            _scratch.clear();
            AnimationPlayback::CollectEvents(*s->_clip, mode, from, s->_time, s->_fresh, _scratch);
            for (const AnimationEvent* e : _scratch)
                events.push_back({s->_clip, *e});
        }
        s->_fresh = false;
        // A 1 s clip at 0.98 s that steps by 0.03 s reaches 1.01 s and finishes. The epsilon
        // absorbs rounding in the summed steps.
        if (mode == WrapMode::Once && s->_time >= s->Length() - TimeEpsilon) finished.push_back(s.get());
    }
    WriteEnabledPose(); // a state that just finished still shows its last pose
    for (AnimationState* s : finished) {
        s->_enabled = false;
        // SetTime also makes the state fresh again, so the next Play can report events at time 0.
        s->SetTime(0);
    }
    const Ref<Animation> self(this);
    for (const Pending& e : events) {
        // An event may destroy or disable this component, and the remaining events are then
        // dropped. The reference is tested first because IsActiveAndEnabled needs a live object.
        if (!self || !IsActiveAndEnabled()) break;
        _dispatcher.Fire(*this, *e.clip, e.event);
    }
}

} // namespace Engine
