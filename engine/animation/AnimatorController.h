#pragma once

#include "engine/animation/AnimationClip.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string Name;
    AnimatorParameterType Type = AnimatorParameterType::Bool;
    float DefaultFloat = 0;
    int DefaultInt = 0;
    bool DefaultBool = false;
};

enum class AnimatorConditionMode {
    Trigger,   // the trigger is set
    Equals,    // bool or int parameter == threshold
    NotEquals, // bool or int parameter != threshold
    Greater,   // float or int parameter > threshold
    Less,      // float or int parameter < threshold
};

struct AnimatorCondition {
    int Parameter = -1; // index into the controller's parameters
    AnimatorConditionMode Mode = AnimatorConditionMode::Trigger;
    double Threshold = 0; // bools compare as 0 / 1
};

struct AnimatorState {
    std::string Name;
    int NameHash = 0;
    std::shared_ptr<const AnimationClip> Clip; // may be empty: the state then poses nothing for 1 s
    double Speed = 1;
    std::optional<bool> LoopOverride;

    bool Loops() const { return LoopOverride ? *LoopOverride : (Clip && Clip->Loop()); }
    double Length() const { return Clip ? Clip->Length() : 1.0; }
};

struct AnimatorTransition {
    static constexpr int AnyState = -1;
    int From = AnyState; // state index, or AnyState
    int To = 0;
    std::vector<AnimatorCondition> Conditions;
    bool HasExitTime = false;
    double ExitTime = 1;             // normalised time of the source state
    double Duration = 0;             // fraction of the target state's length
    bool CanTransitionToSelf = true; // Any-state transitions only
};

struct AnimatorLayer {
    std::string Name;
    double Weight = 1; // layer 0 always plays at full weight
    std::vector<AnimatorState> States;
    int DefaultState = 0;
    std::vector<AnimatorTransition> Transitions; // in authored order
    // Transition indices tried while a state plays: Any-state ones first, then the state's own,
    // each group in authored order.
    std::vector<std::vector<int>> Candidates; // per state

    int FindState(std::string_view name) const;
    int FindState(int nameHash) const;
};

// The state machine an Animator runs, loaded from a document (ANIMATOR_FORMAT.md). A loaded
// controller is complete and immutable; animators share it.
class AnimatorController {
public:
    // Throw ContentError "FILE: PATH: message" on any fault.
    static std::shared_ptr<const AnimatorController> FromFile(const std::filesystem::path& path);
    static std::shared_ptr<const AnimatorController> FromJson(std::string_view text, std::string sourceName);

    const std::string& Name() const { return _name; }
    const std::string& SourceName() const { return _source; }
    const std::vector<AnimatorParameter>& Parameters() const { return _parameters; }
    const std::vector<AnimatorLayer>& Layers() const { return _layers; }
    // Every distinct clip, in document order (the clips section, then inline clips).
    const std::vector<std::shared_ptr<const AnimationClip>>& Clips() const { return _clips; }

    int FindParameter(std::string_view name) const; // -1 when absent

private:
    AnimatorController() = default;
    friend class AnimatorControllerLoader;

    std::string _name;
    std::string _source;
    std::vector<AnimatorParameter> _parameters;
    std::vector<AnimatorLayer> _layers;
    std::vector<std::shared_ptr<const AnimationClip>> _clips;
};

// 32-bit FNV-1a of a state or parameter name, for hash-based look-ups.
int AnimatorStringToHash(std::string_view name);

} // namespace Engine
