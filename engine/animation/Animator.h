#pragma once

#include "engine/animation/AnimationBinding.h"
#include "engine/animation/AnimationPlayback.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/reactive/Disposable.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class AnimatorUpdateMode {
    Normal,       // game time: slows and stops with the time scale
    UnscaledTime, // frame time that ignores the time scale (menus, pause screens)
};

// A snapshot of one state's playback.
struct AnimatorStateInfo {
    std::string Name; // empty when there is no such state (no transition running, for the next state)
    int NameHash = 0;
    double NormalizedTime = 0; // cumulative: 1.5 is halfway through the second pass
    double Length = 0;         // seconds of the state's clip at speed 1 (1 for a state without a clip)
    bool Loop = false;
    double Speed = 1; // the state's own speed, not counting the animator's

    bool IsName(std::string_view name) const { return !Name.empty() && Name == name; }
};

struct AnimatorClipInfo {
    std::string Name;
    double Length = 0;
};

// Plays an AnimatorController on its object: each layer runs its state machine, transitions
// fire on parameters and exit times, and the resulting pose is written to the object and its
// children in the engine's animation step, by game time (or unscaled time, see UpdateMode).
//
// One animation step, per layer in order: the playing state advances (and the target of a
// cross-fade, which also advances the fade); while no cross-fade runs, the transitions of
// the playing state are tried, Any-state ones first, then the state's own, each in authored
// order, and the first whose conditions hold (and whose exit time was reached, when it has
// one) starts. It consumes the triggers it tested, so one SetTrigger starts at most one
// transition. Then the pose of all layers is written, then the events the step passed are
// called, in playback order. During a cross-fade only the target state's events are called;
// the state fading out is already being left.
//
// Turning the component off stops everything: no time passes, no events fire. Unless
// KeepStateOnDisable is set, it also returns to the default states and parameter defaults,
// so an object shown again plays from the start.
class Animator : public Component {
public:
    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> controller);

    const std::shared_ptr<const AnimatorController>& Controller() const { return _controller; }
    // Starts every layer in its default state with parameter defaults; nullptr leaves the
    // pose as it is and stops playing.
    void SetController(std::shared_ptr<const AnimatorController> controller);

    // Jumps to a state at a normalised time (cancelling a cross-fade) and resumes playback.
    void Play(std::string_view stateName, int layer = 0, double normalizedTime = 0);
    void Play(int stateNameHash, int layer = 0, double normalizedTime = 0);
    // Fades from what plays now to the state, which starts at time 0, over `normalizedDuration`
    // of the target's length; 0 switches at once. A cross-fade already running is cut short:
    // its target becomes the state faded from.
    void CrossFade(std::string_view stateName, double normalizedDuration, int layer = 0);
    void CrossFade(int stateNameHash, double normalizedDuration, int layer = 0);

    // Parameters. A name the controller lacks, or one of another type, is std::invalid_argument;
    // without a controller they raise std::logic_error.
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const; // also reads whether a trigger is set
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    // A set trigger stays set until a transition consumes it.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);

    double Speed() const { return _speed; }
    void SetSpeed(double speed); // playback speed multiplier, at least 0
    AnimatorUpdateMode UpdateMode() const { return _updateMode; }
    void SetUpdateMode(AnimatorUpdateMode mode) { _updateMode = mode; }
    bool KeepStateOnDisable() const { return _keepStateOnDisable; }
    void SetKeepStateOnDisable(bool keep) { _keepStateOnDisable = keep; }

    // Stops advancing and holds the pose; nothing is written, no transition or event runs
    // until Play or CrossFade.
    void StopPlayback() { _stopped = true; }
    bool IsPlaybackStopped() const { return _stopped; }

    // Layer queries: a layer index outside 0..LayerCount()-1 is std::invalid_argument.
    int LayerCount() const;
    double GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, double weight); // 0..1; layer 0 always plays at full weight
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    bool HasState(int layer, std::string_view stateName) const;
    bool HasState(int layer, int stateNameHash) const;
    // The controller's clips, each once.
    std::vector<AnimatorClipInfo> AnimationClips() const;

    // Advances by `seconds` (times Speed) at once, as one animation step, for tools; events
    // are only called while the component is enabled and its object active.
    void Evaluate(double seconds);
    // Looks the animated paths up again after the hierarchy changed.
    void Rebind();

    static int StringToHash(std::string_view name) { return AnimatorStringToHash(name); }

    void OnEnable() override;
    void OnDisable() override;

private:
    struct Playback {
        int state = 0;
        double time = 0; // seconds of clip time since the state started, growing
        double previousTime = 0;
        bool fresh = true;              // not advanced yet: events at its start time are still due
        bool previousInclusive = false; // the last advance started fresh
    };
    struct LayerState {
        Playback current, next;
        bool inTransition = false;
        double elapsed = 0, duration = 0; // seconds of the running cross-fade
        double weight = 1;
    };
    struct ParameterValue {
        float f = 0;
        int i = 0;
        bool b = false;
    };
    struct PendingEvent {
        const AnimationClip* clip;
        const AnimationEvent* event;
    };

    void Tick();
    void Step(double seconds);
    void StepLayer(const AnimatorLayer& layer, LayerState& state, double seconds,
                   std::vector<PendingEvent>& events);
    void Advance(const AnimatorLayer& layer, Playback& playback, double seconds,
                 std::vector<PendingEvent>* events);
    void TryTransitions(const AnimatorLayer& layer, LayerState& state);
    bool ExitTimeReached(const AnimatorState& state, const Playback& playback, double exitTime) const;
    bool Holds(const AnimatorCondition& condition) const;
    void Begin(const AnimatorLayer& layer, LayerState& state, int target, double normalizedDuration);
    void WritePose();
    void Reset();

    const AnimatorController& RequireController() const;
    std::size_t RequireLayer(int layer) const;
    int RequireState(std::size_t layer, std::string_view name) const;
    int RequireState(std::size_t layer, int hash) const;
    std::size_t RequireParameter(std::string_view name, AnimatorParameterType type,
                                 bool orTrigger = false) const;
    void PlayIndex(std::size_t layer, int state, double normalizedTime);
    void CrossFadeIndex(std::size_t layer, int state, double normalizedDuration);
    AnimatorStateInfo Info(const AnimatorLayer& layer, const Playback& playback) const;
    AnimationBinding& Binding();

    std::shared_ptr<const AnimatorController> _controller;
    std::vector<LayerState> _layers;
    std::vector<ParameterValue> _parameters;
    double _speed = 1;
    AnimatorUpdateMode _updateMode = AnimatorUpdateMode::Normal;
    bool _keepStateOnDisable = false;
    bool _stopped = false;
    std::unique_ptr<AnimationBinding> _binding;
    AnimationPlayback::EventDispatcher _dispatcher;
    std::vector<const AnimationEvent*> _scratch;
    Subscription _hook;
};

} // namespace Engine
