/*
 * Turns JSON text or a file into an immutable AnimatorController, checking names, references and
 * number ranges while reading, so that playback works with resolved indices instead of names. Both
 * FromJson and FromFile parse the text and hand the document to one AnimatorControllerLoader,
 * which fills a new controller section by section. Parameters and clips are read before layers,
 * and within a layer states come before transitions, because each later part looks up names in the
 * earlier ones. The lookup functions return -1 for an unknown name, and the loader turns that into
 * an error with the JSON path of the bad value.
 */
#include "engine/animation/AnimatorController.h"

#include "engine/animation/AnimationJson.h"

#include <cmath>
#include <cstdint>

namespace Engine {

using AnimationJson::Element;
using AnimationJson::Json;
using AnimationJson::Member;
using AnimationJson::Quoted;
using AnimationJson::Reader;

// Computes the 32-bit FNV-1a hash of the name's bytes; the multiplication wraps, which is well
// defined for unsigned numbers. The result is cast to int, so hashes in the upper half come out
// negative: "a" gives 3826002220, returned as -468965076. A negative hash is therefore a normal
// value and can't serve as a "not found" mark.
int AnimatorStringToHash(std::string_view name) {
    std::uint32_t h = 2166136261u;
    // Unsigned, because a plain char may be signed: a byte above 127 would then be sign-extended
    // and change the upper bits too, giving platform-dependent hashes for non-ASCII names.
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

// Linear search that returns the index into States, or -1. It also works on a layer still being
// loaded, where it sees just the states added so far; ReadState uses that to find duplicates.
int AnimatorLayer::FindState(std::string_view name) const {
    for (std::size_t i = 0; i < States.size(); ++i)
        if (States[i].Name == name) return static_cast<int>(i);
    return -1;
}

// Same search by hash. At most one state of a loaded layer can match, since ReadState rejects a
// second state with an equal hash.
int AnimatorLayer::FindState(int nameHash) const {
    for (std::size_t i = 0; i < States.size(); ++i)
        if (States[i].NameHash == nameHash) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (std::size_t i = 0; i < _parameters.size(); ++i)
        if (_parameters[i].Name == name) return static_cast<int>(i);
    return -1;
}

// Holds the state of one load. Every check reports through the reader's Fail, and the code after
// it relies on Fail not returning: ReadCondition, for example, would otherwise index the
// parameters with -1.
class AnimatorControllerLoader {
public:
    explicit AnimatorControllerLoader(const Reader& reader) : _r(reader) {}

    // Builds the controller through a non-const pointer and returns it as const, so callers get it
    // once it is complete. If a check throws on the way, the local shared_ptr frees the half-built
    // object.
    std::shared_ptr<const AnimatorController> Load(const Json& root) {
        auto controller = std::shared_ptr<AnimatorController>(new AnimatorController());
        _c = controller.get();
        _c->_source = _r.File();
        _r.Object(root, "");
        _r.OnlyKeys(root, {"name", "parameters", "clips", "layers"}, "");
        if (const Json* n = _r.Find(root, "name")) _c->_name = _r.String(*n, "name");
        // Must run before the layers: conditions store a parameter's index, which stays valid
        // because nothing is added to the list afterwards.
        if (const Json* p = _r.Find(root, "parameters")) ReadParameters(*p);
        if (const Json* clips = _r.Find(root, "clips")) ReadClips(*clips);
        const Json& layers = _r.Array(_r.Require(root, "layers", ""), "layers");
        if (layers.empty()) _r.Fail("layers", "a controller needs at least one layer");
        for (std::size_t i = 0; i < layers.size(); ++i)
            ReadLayer(layers[i], Element("layers", i), i);
        return controller;
    }

private:
    void ReadParameters(const Json& list) {
        _r.Array(list, "parameters");
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string path = Element("parameters", i);
            const Json& p = _r.Object(list[i], path);
            _r.OnlyKeys(p, {"name", "type", "default"}, path);
            AnimatorParameter param;
            param.Name = _r.String(_r.Require(p, "name", path), Member(path, "name"));
            if (param.Name.empty()) _r.Fail(Member(path, "name"), "must not be empty");
            // Checked against the parameters already added, so the second of two equal names is
            // the one reported.
            if (_c->FindParameter(param.Name) >= 0)
                _r.Fail(Member(path, "name"), "duplicate parameter " + Quoted(param.Name));
            const std::string typePath = Member(path, "type");
            const std::string type = _r.String(_r.Require(p, "type", path), typePath);
            const Json* def = _r.Find(p, "default");
            const std::string defPath = Member(path, "default");
            if (type == "bool") {
                param.Type = AnimatorParameterType::Bool;
                if (def) param.DefaultBool = _r.Bool(*def, defPath);
            } else if (type == "trigger") {
                param.Type = AnimatorParameterType::Trigger;
                if (def) _r.Fail(defPath, "a trigger has no default (it starts unset)");
            } else if (type == "float") {
                param.Type = AnimatorParameterType::Float;
                if (def) param.DefaultFloat = static_cast<float>(_r.Number(*def, defPath));
            } else if (type == "int") {
                param.Type = AnimatorParameterType::Int;
                if (def) param.DefaultInt = _r.Integer(*def, defPath);
            } else {
                _r.Fail(typePath,
                        "unknown parameter type " + Quoted(type) + " (expected bool, trigger, float or int)");
            }
            _c->_parameters.push_back(std::move(param));
        }
    }

    // Clip names are unique across the whole controller, not per layer: two inline clips of the
    // same name in different layers collide, as does an inline clip with one from the "clips"
    // section.
    void AddClip(std::shared_ptr<const AnimationClip> clip, const std::string& namePath) {
        for (const auto& existing : _c->_clips)
            if (existing->Name() == clip->Name())
                _r.Fail(namePath, "duplicate clip name " + Quoted(clip->Name()));
        _c->_clips.push_back(std::move(clip));
    }

    void ReadClips(const Json& list) {
        _r.Array(list, "clips");
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string path = Element("clips", i);
            AddClip(AnimationJson::ReadClip(_r, list[i], path, nullptr), Member(path, "name"));
        }
        // Taken before any layer is read, while the list holds nothing but section clips. Inline
        // clips are appended later, at indices from this count on.
        _sectionClips = _c->_clips.size();
    }

    // Finds a clip a state refers to by name, looking just at the section clips. With 2 section
    // clips and an inline one at index 2, the loop stops before the inline clip, so a state can't
    // reach it by name, whatever the order of states. States naming the same clip share one
    // object.
    std::shared_ptr<const AnimationClip> FindSectionClip(const std::string& name) const {
        for (std::size_t i = 0; i < _sectionClips; ++i)
            if (_c->_clips[i]->Name() == name) return _c->_clips[i];
        return nullptr;
    }

    void ReadLayer(const Json& value, const std::string& path, std::size_t index) {
        const Json& l = _r.Object(value, path);
        _r.OnlyKeys(l, {"name", "weight", "defaultState", "states", "transitions"}, path);
        AnimatorLayer layer;
        layer.Name = "Layer " + std::to_string(index);
        if (const Json* n = _r.Find(l, "name")) layer.Name = _r.String(*n, Member(path, "name"));
        if (const Json* w = _r.Find(l, "weight")) {
            layer.Weight = _r.Number(*w, Member(path, "weight"));
            // Written as a negated range test so that NaN, for which both comparisons are false,
            // is rejected as well.
            if (!(layer.Weight >= 0 && layer.Weight <= 1))
                _r.Fail(Member(path, "weight"), "must lie within 0..1");
        }

        const std::string statesPath = Member(path, "states");
        const Json& states = _r.Array(_r.Require(l, "states", path), statesPath);
        if (states.empty()) _r.Fail(statesPath, "a layer needs at least one state");
        // ReadState finishes before its result is appended, so it compares the new state with the
        // earlier ones and never with itself.
        for (std::size_t i = 0; i < states.size(); ++i)
            layer.States.push_back(ReadState(states[i], Element(statesPath, i), layer));

        if (const Json* d = _r.Find(l, "defaultState")) {
            const std::string name = _r.String(*d, Member(path, "defaultState"));
            layer.DefaultState = layer.FindState(name);
            if (layer.DefaultState < 0)
                _r.Fail(Member(path, "defaultState"), "unknown state " + Quoted(name));
        }

        if (const Json* t = _r.Find(l, "transitions")) {
            const std::string transitionsPath = Member(path, "transitions");
            _r.Array(*t, transitionsPath);
            for (std::size_t i = 0; i < t->size(); ++i)
                layer.Transitions.push_back(ReadTransition((*t)[i], Element(transitionsPath, i), layer));
        }
        // Prepares, for each state, the indices of the transitions to try while it plays, in order
        // of priority: those from Any first, then its own, each group in authored order. With
        // transitions 0 from A, 1 from Any and 2 from A, state A gets 1, 0, 2 and state B gets 1.
        // An Any transition is also listed for the state it leads to; CanTransitionToSelf plays no
        // part here. Indices, unlike pointers, don't depend on where the layer is stored.
        layer.Candidates.resize(layer.States.size());
        for (std::size_t s = 0; s < layer.States.size(); ++s) {
            for (std::size_t i = 0; i < layer.Transitions.size(); ++i)
                if (layer.Transitions[i].From == AnimatorTransition::AnyState)
                    layer.Candidates[s].push_back(static_cast<int>(i));
            for (std::size_t i = 0; i < layer.Transitions.size(); ++i)
                if (layer.Transitions[i].From == static_cast<int>(s))
                    layer.Candidates[s].push_back(static_cast<int>(i));
        }
        _c->_layers.push_back(std::move(layer));
    }

    AnimatorState ReadState(const Json& value, const std::string& path, const AnimatorLayer& layer) {
        const Json& s = _r.Object(value, path);
        _r.OnlyKeys(s, {"name", "clip", "speed", "loop"}, path);
        AnimatorState state;
        const std::string namePath = Member(path, "name");
        state.Name = _r.String(_r.Require(s, "name", path), namePath);
        if (state.Name.empty()) _r.Fail(namePath, "must not be empty");
        // StateRef takes "Any" in a transition's "from" as every state, so a state of that name
        // could not be used as a source.
        if (state.Name == "Any") _r.Fail(namePath, "\"Any\" is reserved for transitions from every state");
        if (layer.FindState(state.Name) >= 0) _r.Fail(namePath, "duplicate state " + Quoted(state.Name));
        state.NameHash = AnimatorStringToHash(state.Name);
        // States can be addressed by hash alone, so two different names with one hash would be
        // ambiguous. The test comes after the name test, which gives plain duplicates the clearer
        // message. It covers one layer; other layers may reuse the name.
        if (layer.FindState(state.NameHash) >= 0) _r.Fail(namePath, "the name's hash equals another state's");
        // A string refers to a section clip and an object defines a clip in place. Without the key
        // the state has no clip, which is allowed.
        if (const Json* clip = _r.Find(s, "clip")) {
            const std::string clipPath = Member(path, "clip");
            if (clip->is_string()) {
                const std::string name = clip->get<std::string>();
                state.Clip = FindSectionClip(name);
                if (!state.Clip) _r.Fail(clipPath, "unknown clip " + Quoted(name));
            } else if (clip->is_object()) {
                auto inlineClip = AnimationJson::ReadClip(_r, *clip, clipPath, &state.Name);
                // The state takes its own reference first, because the next line moves the local
                // pointer into the controller's list.
                state.Clip = inlineClip;
                AddClip(std::move(inlineClip), Member(clipPath, "name"));
            } else {
                _r.Fail(clipPath, "expected a clip name or a clip object");
            }
        }
        if (const Json* v = _r.Find(s, "speed")) {
            state.Speed = _r.Number(*v, Member(path, "speed"));
            // The negated comparison catches negative numbers and NaN, isfinite catches infinity.
            // A speed of 0 is accepted.
            if (!(state.Speed >= 0) || !std::isfinite(state.Speed))
                _r.Fail(Member(path, "speed"), "must be a number of at least 0");
        }
        if (const Json* v = _r.Find(s, "loop")) state.LoopOverride = _r.Bool(*v, Member(path, "loop"));
        return state;
    }

    // Resolves a state name to its index in the layer. With allowAny false, as for "to", "Any"
    // goes through the normal lookup and fails as unknown, since no state can bear that name.
    int StateRef(const Json& value, const std::string& path, const AnimatorLayer& layer, bool allowAny) {
        const std::string name = _r.String(value, path);
        if (allowAny && name == "Any") return AnimatorTransition::AnyState;
        const int index = layer.FindState(name);
        if (index < 0) _r.Fail(path, "unknown state " + Quoted(name));
        return index;
    }

    AnimatorTransition ReadTransition(const Json& value, const std::string& path,
                                      const AnimatorLayer& layer) {
        const Json& t = _r.Object(value, path);
        _r.OnlyKeys(
            t, {"from", "to", "conditions", "hasExitTime", "exitTime", "duration", "canTransitionToSelf"},
            path);
        AnimatorTransition tr;
        tr.From = StateRef(_r.Require(t, "from", path), Member(path, "from"), layer, true);
        tr.To = StateRef(_r.Require(t, "to", path), Member(path, "to"), layer, false);
        if (const Json* v = _r.Find(t, "hasExitTime"))
            tr.HasExitTime = _r.Bool(*v, Member(path, "hasExitTime"));
        if (const Json* v = _r.Find(t, "exitTime")) {
            tr.ExitTime = _r.Number(*v, Member(path, "exitTime"));
            // There is no upper limit, so values above 1, such as 1.5, pass.
            if (!(tr.ExitTime >= 0) || !std::isfinite(tr.ExitTime))
                _r.Fail(Member(path, "exitTime"), "must be a number of at least 0");
        }
        if (const Json* v = _r.Find(t, "duration")) {
            tr.Duration = _r.Number(*v, Member(path, "duration"));
            if (!(tr.Duration >= 0) || !std::isfinite(tr.Duration))
                _r.Fail(Member(path, "duration"), "must be a number of at least 0");
        }
        if (const Json* v = _r.Find(t, "canTransitionToSelf")) {
            // Tests for the key's presence, not its value: even false is an error on a transition
            // from a named state.
            if (tr.From != AnimatorTransition::AnyState)
                _r.Fail(Member(path, "canTransitionToSelf"), "only transitions from \"Any\" take this");
            tr.CanTransitionToSelf = _r.Bool(*v, Member(path, "canTransitionToSelf"));
        }
        if (const Json* list = _r.Find(t, "conditions")) {
            const std::string conditionsPath = Member(path, "conditions");
            _r.Array(*list, conditionsPath);
            for (std::size_t i = 0; i < list->size(); ++i)
                tr.Conditions.push_back(ReadCondition((*list)[i], Element(conditionsPath, i)));
        }
        // This looks at HasExitTime, not at whether "exitTime" was given; reading an exitTime
        // value does not change that flag.
        if (tr.Conditions.empty() && !tr.HasExitTime)
            _r.Fail(path, "a transition needs conditions or an exit time (it would fire every frame)");
        return tr;
    }

    // Reads one condition in two steps: first finds which comparison key is present, then checks
    // it against the parameter's type and stores mode and threshold. For an int parameter,
    // "greater": 2 becomes mode Greater with threshold 2.
    AnimatorCondition ReadCondition(const Json& value, const std::string& path) {
        const Json& j = _r.Object(value, path);
        _r.OnlyKeys(j, {"parameter", "equals", "notEquals", "greater", "less"}, path);
        AnimatorCondition cond;
        const std::string paramPath = Member(path, "parameter");
        const std::string name = _r.String(_r.Require(j, "parameter", path), paramPath);
        cond.Parameter = _c->FindParameter(name);
        if (cond.Parameter < 0) _r.Fail(paramPath, "unknown parameter " + Quoted(name));
        const AnimatorParameter& param = _c->_parameters[static_cast<std::size_t>(cond.Parameter)];

        // The two arrays run in parallel: ops[i] is the JSON key for modes[i], so a new comparison
        // must be added at the same place in both, and to the loop's count and the allowed keys.
        const char* ops[] = {"equals", "notEquals", "greater", "less"};
        const AnimatorConditionMode modes[] = {AnimatorConditionMode::Equals,
                                               AnimatorConditionMode::NotEquals,
                                               AnimatorConditionMode::Greater, AnimatorConditionMode::Less};
        const Json* operand = nullptr;
        std::string op;
        for (std::size_t i = 0; i < 4; ++i) {
            if (const Json* v = _r.Find(j, ops[i])) {
                // A range such as greater 1 and less 5 therefore needs two conditions on the same
                // parameter.
                if (operand) _r.Fail(path, "a condition takes one comparison");
                operand = v;
                op = ops[i];
                cond.Mode = modes[i];
            }
        }
        // Without a comparison op is empty and this path has no meaning; the branches below use it
        // just when an operand exists.
        const std::string opPath = Member(path, op);
        switch (param.Type) {
        case AnimatorParameterType::Trigger:
            if (operand) _r.Fail(opPath, "a trigger condition takes no comparison");
            cond.Mode = AnimatorConditionMode::Trigger;
            break;
        case AnimatorParameterType::Bool:
            // A bool named without a comparison means "is true". Bools are stored as 1 or 0 in the
            // same threshold as numbers: "notEquals": true becomes mode NotEquals with threshold
            // 1.
            if (!operand) {
                cond.Mode = AnimatorConditionMode::Equals;
                cond.Threshold = 1;
            } else {
                if (op != "equals" && op != "notEquals")
                    _r.Fail(opPath, "a bool compares with equals or notEquals");
                cond.Threshold = _r.Bool(*operand, opPath) ? 1 : 0;
            }
            break;
        case AnimatorParameterType::Int:
            if (!operand) _r.Fail(path, "an int condition needs equals, notEquals, greater or less");
            cond.Threshold = _r.Integer(*operand, opPath);
            break;
        case AnimatorParameterType::Float:
            if (!operand) _r.Fail(path, "a float condition needs greater or less");
            // Floats have no equality test, unlike ints, which take all four comparisons.
            if (op != "greater" && op != "less") _r.Fail(opPath, "a float compares with greater or less");
            cond.Threshold = _r.Number(*operand, opPath);
            break;
        }
        return cond;
    }

    // A reference, so the reader must outlive the loader; both entry points keep it as a local for
    // the whole load.
    const Reader& _r;
    // Not owning: it points to the controller held by Load's local shared_ptr and is null until
    // Load runs.
    AnimatorController* _c = nullptr;
    // Stays 0 when the document has no "clips" section, and then any clip given by name is
    // reported as unknown.
    std::size_t _sectionClips = 0;
};

std::shared_ptr<const AnimatorController> AnimatorController::FromJson(std::string_view text,
                                                                       std::string sourceName) {
    Reader reader(std::move(sourceName));
    const Json document = reader.Parse(text);
    return AnimatorControllerLoader(reader).Load(document);
}

// Differs from FromJson just in where the text comes from; the path also serves as the reader's
// source name.
std::shared_ptr<const AnimatorController> AnimatorController::FromFile(const std::filesystem::path& path) {
    Reader reader(path.string());
    const Json document = reader.Parse(AnimationJson::ReadFileText(reader, path));
    return AnimatorControllerLoader(reader).Load(document);
}

} // namespace Engine
