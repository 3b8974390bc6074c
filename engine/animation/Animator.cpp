/*
 * Runs an animator controller's layered state machine and poses the object with the result. Reset
 * fills _layers and _parameters with one entry for each controller layer and parameter, so an
 * index from the controller is valid in both. The frame hook calls Tick, and a caller may use
 * Evaluate; both lead to Step. Step advances the layers and starts transitions, then writes the
 * blended pose, then fires the events it met. Play and CrossFade only change layer state, so their
 * effect shows at the next step.
 */
#include "engine/animation/Animator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Engine {

using AnimationPlayback::TimeEpsilon;

namespace {
const char* TypeName(AnimatorParameterType type) {
    switch (type) {
    case AnimatorParameterType::Float:
        return "float";
    case AnimatorParameterType::Int:
        return "int";
    case AnimatorParameterType::Bool:
        return "bool";
    case AnimatorParameterType::Trigger:
        return "trigger";
    }
    return "?";
}

// Yields only Loop or Once, so animator states never play back and forth or depend on
// WrapMode::Default.
WrapMode StateWrap(const AnimatorState& state) {
    return state.Loops() ? WrapMode::Loop : WrapMode::Once;
}
} // namespace

Animator::Animator(std::shared_ptr<const AnimatorController> controller) {
    SetController(std::move(controller));
}

// Drops cached lookups and restarts all layers and parameters, even when the same controller is
// set again. A null controller leaves both lists empty, and Tick then does nothing.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    _controller = std::move(controller);
    if (_binding) _binding->Rebind();
    Reset();
}

// Also discards parameter values and layer weights set at run time. Speed and update mode are
// kept.
void Animator::Reset() {
    _layers.clear();
    _parameters.clear();
    _stopped = false;
    if (!_controller) return;
    for (const AnimatorLayer& def : _controller->Layers()) {
        LayerState layer;
        layer.current.state = def.DefaultState;
        layer.weight = def.Weight;
        _layers.push_back(layer);
    }
    for (const AnimatorParameter& p : _controller->Parameters()) {
        ParameterValue v;
        v.f = p.DefaultFloat;
        v.i = p.DefaultInt;
        // Only a Bool can start out true; a trigger starts unset whatever its DefaultBool says.
        v.b = p.Type == AnimatorParameterType::Bool && p.DefaultBool;
        _parameters.push_back(v);
    }
}

// Created at the first pose, so the constructor and SetController can run without asking for the
// game object.
AnimationBinding& Animator::Binding() {
    if (!_binding) _binding = std::make_unique<AnimationBinding>(GetGameObject());
    return *_binding;
}

void Animator::Rebind() {
    if (_binding) _binding->Rebind();
}

// ---- lifecycle ---------------------------------------------------------------------------

void Animator::OnEnable() {
    // The callback captures this, so the hook has to be disposed before the object goes away;
    // OnDisable does that.
    _hook = Runtime::Current().AddFrameHook(FrameHook::Animation, [this] { Tick(); });
}

void Animator::OnDisable() {
    _hook.Dispose();
    // With the flag set, enabling again resumes at the same times. Otherwise playback restarts in
    // the default states with default parameters.
    if (!_keepStateOnDisable) Reset();
}

void Animator::Tick() {
    if (!_controller || _stopped) return;
    const double delta =
        _updateMode == AnimatorUpdateMode::UnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    Step(delta * _speed);
}

// Advances by a given time whatever the update mode. Zero is useful: it tests transitions and
// writes the pose without moving the clips. A missing controller throws here, whereas Tick ignores
// it.
void Animator::Evaluate(double seconds) {
    if (!(seconds >= 0) || !std::isfinite(seconds))
        throw std::invalid_argument("seconds: must be at least 0");
    RequireController();
    if (_stopped) return;
    Step(seconds * _speed);
}

// ---- one step ----------------------------------------------------------------------------

void Animator::Step(double seconds) {
    // Event calls may swap the controller or destroy this object; keep what they refer to.
    const auto controller = _controller;
    // Events from all layers wait here until the pose is written. The called methods therefore see
    // this step's transforms, and cannot change _layers while the loop below walks it.
    std::vector<PendingEvent> events;
    for (std::size_t i = 0; i < _layers.size(); ++i)
        StepLayer(controller->Layers()[i], _layers[i], seconds, events);
    WritePose();

    const Ref<Animator> self(this);
    for (const PendingEvent& e : events) {
        // Tested before each call, because the previous one may have destroyed or disabled this
        // object. self comes first, since IsActiveAndEnabled needs a living object. Remaining
        // events are dropped.
        if (!self || !IsActiveAndEnabled()) break;
        _dispatcher.Fire(*this, *e.clip, *e.event);
    }
}

// During a transition both states advance, but only the incoming one reports events. New
// transitions are not looked for until it ends, so triggers set meanwhile stay set. The step that
// ends it may start the next one straight away.
void Animator::StepLayer(const AnimatorLayer& layer, LayerState& state, double seconds,
                         std::vector<PendingEvent>& events) {
    Advance(layer, state.current, seconds, state.inTransition ? nullptr : &events);
    if (state.inTransition) {
        Advance(layer, state.next, seconds, &events);
        state.elapsed += seconds;
        // The tolerance absorbs rounding: ten steps of 0.1 add up to slightly less than 1, yet
        // should end a one second transition on the tenth.
        if (state.elapsed >= state.duration - TimeEpsilon) {
            // Copies the incoming state's time too, so its clip continues and does not restart.
            state.current = state.next;
            state.inTransition = false;
        }
    }
    if (!state.inTransition) TryTransitions(layer, state);
}

void Animator::Advance(const AnimatorLayer& layer, Playback& playback, double seconds,
                       std::vector<PendingEvent>* events) {
    const AnimatorState& s = layer.States[static_cast<std::size_t>(playback.state)];
    // Recorded even when the state does not move. The range is then empty, and ExitTimeReached
    // cannot count the previous step's crossing a second time.
    playback.previousTime = playback.time;
    playback.previousInclusive = playback.fresh;
    const double step = seconds * s.Speed;
    if (!(step > 0)) return; // a state that did not move has not passed its start yet
    // Time keeps growing and is never wrapped here; ClipTime folds it when sampling. In a looping
    // 1 s clip, 2.5 is halfway through the third pass.
    playback.time += step;
    if (events && s.Clip) {
        // CollectEvents appends, so leftovers from the previous call must go first.
        _scratch.clear();
        AnimationPlayback::CollectEvents(*s.Clip, StateWrap(s), playback.previousTime, playback.time,
                                         playback.fresh, _scratch);
        for (const AnimationEvent* e : _scratch)
            events->push_back({s.Clip.get(), e});
    }
    // Cleared only after a real move and after CollectEvents has read it, so an event exactly at
    // the starting time is met once.
    playback.fresh = false;
}

bool Animator::ExitTimeReached(const AnimatorState& state, const Playback& playback, double exitTime) const {
    const double length = state.Length();
    // TimeEpsilon is in seconds while the comparisons are in clip lengths, so it is scaled to
    // match.
    const double eps = TimeEpsilon / length;
    const double from = playback.previousTime / length;
    const double to = playback.time / length;
    // Here the exit time counts total passes and stays reached once passed: 2.5 on a looping state
    // means after two and a half passes.
    if (!state.Loops() || exitTime >= 1) return to >= exitTime - eps;
    // A looping state reaches an exit time below 1 once per pass: at exitTime + k.
    for (double k = std::max(0.0, std::floor(from - exitTime - eps)); exitTime + k <= to + eps; k += 1) {
        // With exit time 0.75 and a step from 1.7 to 1.8, k = 0 gives 0.75, which is behind the
        // step, and k = 1 gives 1.75, which is inside it. A step from 1.8 to 1.9 finds nothing, so
        // the next chance is at 2.75.
        const double at = exitTime + k;
        if (playback.previousInclusive ? at >= from - eps : at > from + eps) return true;
    }
    return false;
}

bool Animator::Holds(const AnimatorCondition& condition) const {
    const auto index = static_cast<std::size_t>(condition.Parameter);
    const ParameterValue& v = _parameters[index];
    const AnimatorParameterType type = _controller->Parameters()[index].Type;
    // Each type is widened to double so one comparison serves them all. A bool or trigger counts
    // as 1 or 0, so Equals with threshold 1 means true.
    double value = 0;
    switch (type) {
    case AnimatorParameterType::Float:
        value = v.f;
        break;
    case AnimatorParameterType::Int:
        value = v.i;
        break;
    case AnimatorParameterType::Bool:
    case AnimatorParameterType::Trigger:
        value = v.b ? 1 : 0;
        break;
    }
    switch (condition.Mode) {
    case AnimatorConditionMode::Trigger:
        // Only reads the flag. TryTransitions clears it once every condition has passed.
        return v.b;
    case AnimatorConditionMode::Equals:
        return value == condition.Threshold;
    case AnimatorConditionMode::NotEquals:
        return value != condition.Threshold;
    case AnimatorConditionMode::Greater:
        return value > condition.Threshold;
    case AnimatorConditionMode::Less:
        return value < condition.Threshold;
    }
    return false;
}

// Takes the first candidate that passes, so their order is their priority, and a layer starts at
// most one transition per step.
void Animator::TryTransitions(const AnimatorLayer& layer, LayerState& state) {
    const int current = state.current.state;
    const AnimatorState& playing = layer.States[static_cast<std::size_t>(current)];
    for (int index : layer.Candidates[static_cast<std::size_t>(current)]) {
        const AnimatorTransition& t = layer.Transitions[static_cast<std::size_t>(index)];
        // Without this, an any-state transition would restart its own target at each step while
        // its conditions hold.
        if (t.From == AnimatorTransition::AnyState && !t.CanTransitionToSelf && t.To == current) continue;
        if (t.HasExitTime && !ExitTimeReached(playing, state.current, t.ExitTime)) continue;
        // An empty condition list passes, so a transition with just an exit time fires when that
        // is reached.
        if (!std::all_of(t.Conditions.begin(), t.Conditions.end(), [&](const auto& c) { return Holds(c); }))
            continue;
        // Triggers are used up only by a transition that fires. Parameters are shared, so a
        // trigger taken by one layer is already gone for later layers in the same step.
        for (const AnimatorCondition& c : t.Conditions)
            if (c.Mode == AnimatorConditionMode::Trigger)
                _parameters[static_cast<std::size_t>(c.Parameter)].b = false;
        Begin(layer, state, t.To, t.Duration);
        return;
    }
}

void Animator::Begin(const AnimatorLayer& layer, LayerState& state, int target, double normalizedDuration) {
    // The duration is a fraction of the target's length: 0.25 into a 2 s state fades for 0.5 s.
    // Zero switches at once, so a running transition has a positive duration and WritePose can
    // divide by it.
    const double seconds = normalizedDuration * layer.States[static_cast<std::size_t>(target)].Length();
    Playback start;
    start.state = target;
    if (seconds <= 0) {
        state.current = start;
        state.inTransition = false;
        return;
    }
    state.next = start;
    state.elapsed = 0;
    state.duration = seconds;
    state.inTransition = true;
}

void Animator::WritePose() {
    AnimationBinding& binding = Binding();
    binding.Begin();
    for (std::size_t i = 0; i < _layers.size(); ++i) {
        const AnimatorLayer& def = _controller->Layers()[i];
        const LayerState& state = _layers[i];
        auto add = [&](const Playback& p, double weight) {
            const AnimatorState& s = def.States[static_cast<std::size_t>(p.state)];
            // A state without a clip adds nothing, but its layer is still closed by EndLayer.
            if (!s.Clip) return;
            binding.AddClip(*s.Clip, AnimationPlayback::ClipTime(p.time, s.Clip->Length(), StateWrap(s)),
                            static_cast<float>(weight));
        };
        if (state.inTransition) {
            // At 0.1 s of a 0.4 s transition w is 0.25, so the outgoing clip gets 0.75 and the
            // incoming one 0.25.
            const double w = std::clamp(state.elapsed / state.duration, 0.0, 1.0);
            add(state.current, 1 - w);
            add(state.next, w);
        } else {
            add(state.current, 1);
        }
        // The lowest layer is written at full weight, in agreement with GetLayerWeight. Each layer
        // must be ended before the next adds clips.
        binding.EndLayer(i == 0 ? 1.0f : static_cast<float>(state.weight));
    }
    binding.Apply();
}

// ---- playing states ----------------------------------------------------------------------

const AnimatorController& Animator::RequireController() const {
    if (!_controller) throw std::logic_error("Animator on \"" + Name() + "\" has no controller");
    return *_controller;
}

// Checks the controller first, so callers may use _controller and index _layers with the result.
std::size_t Animator::RequireLayer(int layer) const {
    const auto& c = RequireController();
    if (layer < 0 || static_cast<std::size_t>(layer) >= c.Layers().size())
        throw std::invalid_argument("layer: " + std::to_string(layer) + " is not a layer of controller \"" +
                                    c.Name() + "\" (it has " + std::to_string(c.Layers().size()) + ")");
    return static_cast<std::size_t>(layer);
}

// Expects a layer index already checked by RequireLayer, and a controller to be set.
int Animator::RequireState(std::size_t layer, std::string_view name) const {
    const int index = _controller->Layers()[layer].FindState(name);
    if (index < 0)
        throw std::invalid_argument("stateName: no state \"" + std::string(name) + "\" in layer " +
                                    std::to_string(layer) + " of controller \"" + _controller->Name() + "\"");
    return index;
}

int Animator::RequireState(std::size_t layer, int hash) const {
    const int index = _controller->Layers()[layer].FindState(hash);
    if (index < 0)
        throw std::invalid_argument("stateNameHash: no state with hash " + std::to_string(hash) +
                                    " in layer " + std::to_string(layer));
    return index;
}

// Switches at once and abandons any transition. Times above 1 are allowed: 1.5 in a 2 s state
// starts at 3 s. Setting previousTime to the same value keeps the skipped part from counting as
// played.
void Animator::PlayIndex(std::size_t layer, int state, double normalizedTime) {
    if (!(normalizedTime >= 0) || !std::isfinite(normalizedTime))
        throw std::invalid_argument("normalizedTime: must be at least 0");
    const AnimatorState& s = _controller->Layers()[layer].States[static_cast<std::size_t>(state)];
    LayerState& l = _layers[layer];
    l.current = Playback{};
    l.current.state = state;
    l.current.time = l.current.previousTime = normalizedTime * s.Length();
    l.inTransition = false;
    _stopped = false;
}

void Animator::CrossFadeIndex(std::size_t layer, int state, double normalizedDuration) {
    if (!(normalizedDuration >= 0) || !std::isfinite(normalizedDuration))
        throw std::invalid_argument("normalizedDuration: must be at least 0");
    LayerState& l = _layers[layer];
    // A fade that interrupts another starts from the incoming state; the older outgoing state
    // drops out at once, however much weight it still had.
    if (l.inTransition) {
        l.current = l.next;
        l.inTransition = false;
    }
    Begin(_controller->Layers()[layer], l, state, normalizedDuration);
    _stopped = false;
}

void Animator::Play(std::string_view stateName, int layer, double normalizedTime) {
    const std::size_t l = RequireLayer(layer);
    PlayIndex(l, RequireState(l, stateName), normalizedTime);
}

void Animator::Play(int stateNameHash, int layer, double normalizedTime) {
    const std::size_t l = RequireLayer(layer);
    PlayIndex(l, RequireState(l, stateNameHash), normalizedTime);
}

void Animator::CrossFade(std::string_view stateName, double normalizedDuration, int layer) {
    const std::size_t l = RequireLayer(layer);
    CrossFadeIndex(l, RequireState(l, stateName), normalizedDuration);
}

void Animator::CrossFade(int stateNameHash, double normalizedDuration, int layer) {
    const std::size_t l = RequireLayer(layer);
    CrossFadeIndex(l, RequireState(l, stateNameHash), normalizedDuration);
}

void Animator::SetSpeed(double speed) {
    // Negative speeds are refused because event collection expects playback time to grow. Zero
    // holds the clips still while steps go on writing the pose.
    if (!(speed >= 0) || !std::isfinite(speed)) throw std::invalid_argument("speed: must be at least 0");
    _speed = speed;
}

// ---- parameters --------------------------------------------------------------------------

std::size_t Animator::RequireParameter(std::string_view name, AnimatorParameterType type,
                                       bool orTrigger) const {
    const auto& c = RequireController();
    const int index = c.FindParameter(name);
    if (index < 0)
        throw std::invalid_argument("name: no parameter \"" + std::string(name) + "\" in controller \"" +
                                    c.Name() + "\"");
    const AnimatorParameterType actual = c.Parameters()[static_cast<std::size_t>(index)].Type;
    // orTrigger lets GetBool read a trigger. The setters leave it off, so SetBool on a trigger
    // throws.
    if (actual != type && !(orTrigger && actual == AnimatorParameterType::Trigger))
        throw std::invalid_argument("name: parameter \"" + std::string(name) + "\" is a " + TypeName(actual) +
                                    ", not a " + TypeName(type));
    return static_cast<std::size_t>(index);
}

void Animator::SetBool(std::string_view name, bool value) {
    _parameters[RequireParameter(name, AnimatorParameterType::Bool)].b = value;
}
bool Animator::GetBool(std::string_view name) const {
    return _parameters[RequireParameter(name, AnimatorParameterType::Bool, true)].b;
}
void Animator::SetFloat(std::string_view name, float value) {
    _parameters[RequireParameter(name, AnimatorParameterType::Float)].f = value;
}
float Animator::GetFloat(std::string_view name) const {
    return _parameters[RequireParameter(name, AnimatorParameterType::Float)].f;
}
void Animator::SetInteger(std::string_view name, int value) {
    _parameters[RequireParameter(name, AnimatorParameterType::Int)].i = value;
}
int Animator::GetInteger(std::string_view name) const {
    return _parameters[RequireParameter(name, AnimatorParameterType::Int)].i;
}
void Animator::SetTrigger(std::string_view name) {
    // Stays set until a transition uses it, ResetTrigger clears it or the animator is reset.
    _parameters[RequireParameter(name, AnimatorParameterType::Trigger)].b = true;
}
void Animator::ResetTrigger(std::string_view name) {
    _parameters[RequireParameter(name, AnimatorParameterType::Trigger)].b = false;
}

// ---- queries -----------------------------------------------------------------------------

int Animator::LayerCount() const {
    return _controller ? static_cast<int>(_controller->Layers().size()) : 0;
}

double Animator::GetLayerWeight(int layer) const {
    const std::size_t l = RequireLayer(layer);
    return l == 0 ? 1.0 : _layers[l].weight;
}

void Animator::SetLayerWeight(int layer, double weight) {
    const std::size_t l = RequireLayer(layer);
    // Refuses NaN as well. For layer 0 the weight is stored but has no effect on the pose.
    if (!(weight >= 0 && weight <= 1)) throw std::invalid_argument("weight: must lie within 0..1");
    _layers[l].weight = weight;
}

AnimatorStateInfo Animator::Info(const AnimatorLayer& layer, const Playback& playback) const {
    const AnimatorState& s = layer.States[static_cast<std::size_t>(playback.state)];
    AnimatorStateInfo info;
    info.Name = s.Name;
    info.NameHash = s.NameHash;
    info.Length = s.Length();
    // Not wrapped: 2.5 means two full passes and half of a third, so callers wanting the place
    // within a looping clip take the fraction.
    info.NormalizedTime = playback.time / info.Length;
    info.Loop = s.Loops();
    info.Speed = s.Speed;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    const std::size_t l = RequireLayer(layer);
    return Info(_controller->Layers()[l], _layers[l].current);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    const std::size_t l = RequireLayer(layer);
    // Outside a transition the result is a default AnimatorStateInfo, not an error; IsInTransition
    // tells the cases apart.
    if (!_layers[l].inTransition) return {};
    return Info(_controller->Layers()[l], _layers[l].next);
}

bool Animator::IsInTransition(int layer) const {
    return _layers[RequireLayer(layer)].inTransition;
}

bool Animator::HasState(int layer, std::string_view stateName) const {
    return _controller->Layers()[RequireLayer(layer)].FindState(stateName) >= 0;
}

bool Animator::HasState(int layer, int stateNameHash) const {
    return _controller->Layers()[RequireLayer(layer)].FindState(stateNameHash) >= 0;
}

std::vector<AnimatorClipInfo> Animator::AnimationClips() const {
    std::vector<AnimatorClipInfo> out;
    if (!_controller) return out;
    for (const auto& clip : _controller->Clips())
        out.push_back({clip->Name(), clip->Length()});
    return out;
}

} // namespace Engine
