#pragma once

#include "engine/core/Methods.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// The local transform property a curve drives. Rotation curves hold euler angles in degrees,
// interpolated per axis, so a key pair 0 -> 360 spins a full turn.
enum class CurveProperty { LocalPosition, LocalRotation, LocalScale };

enum class CurveInterpolation {
    Linear, // straight line between neighbouring keys
    Step,   // holds each key's value until the next key
};

struct Keyframe {
    double Time = 0; // seconds from the start of the clip
    glm::vec3 Value{0.0f};
};

// One animated property of one object below (or at) the animated object.
struct AnimationCurve {
    std::string Path; // child path relative to the animated object; "" is the object itself
    CurveProperty Property = CurveProperty::LocalPosition;
    CurveInterpolation Interpolation = CurveInterpolation::Linear;
    std::vector<Keyframe> Keys; // in time order, never empty

    // Before the first key the first value holds, after the last key the last one.
    glm::vec3 Evaluate(double time) const;
};

// A named call made when playback passes `Time`.
struct AnimationEvent {
    double Time = 0;
    std::string FunctionName;
    MethodArg Parameter;
};

// Keyframed local transforms of named objects plus timed events. Clips are shared between
// players (hold them by shared_ptr); a player samples them, a clip keeps no playback state.
class AnimationClip {
public:
    // Throws std::invalid_argument for a length that is not positive, or a frame rate that is
    // not positive.
    AnimationClip(std::string name, double length, bool loop = false, double frameRate = 60.0);
    AnimationClip(const AnimationClip&) = delete;
    AnimationClip& operator=(const AnimationClip&) = delete;

    // A clip document (see ANIMATOR_FORMAT.md, "Clips"); throws ContentError.
    static std::shared_ptr<AnimationClip> FromJson(std::string_view text, std::string sourceName);
    static std::shared_ptr<AnimationClip> FromFile(const std::filesystem::path& path);

    const std::string& Name() const { return _name; }
    double Length() const { return _length; }
    bool Loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }
    // Authoring frame rate; playback is continuous, this only documents how keys were made.
    double FrameRate() const { return _frameRate; }

    // Throws std::invalid_argument when `keys` is empty, out of time order, or outside
    // 0..Length, or when the clip already has a curve for that path and property.
    void AddCurve(std::string path, CurveProperty property, std::vector<Keyframe> keys,
                  CurveInterpolation interpolation = CurveInterpolation::Linear);
    // Throws std::invalid_argument for a time outside 0..Length or an empty function name.
    // Events at the same time keep the order they were added in.
    void AddEvent(double time, std::string functionName, MethodArg parameter = {});

    const std::vector<AnimationCurve>& Curves() const { return _curves; }
    const std::vector<AnimationEvent>& Events() const { return _events; } // in time order

    // Identity for players' binding caches; unique per clip object in the process.
    std::uint64_t Id() const { return _id; }

private:
    std::string _name;
    double _length;
    bool _loop;
    double _frameRate;
    std::vector<AnimationCurve> _curves;
    std::vector<AnimationEvent> _events;
    std::uint64_t _id;
};

std::string_view CurvePropertyName(CurveProperty property);

} // namespace Engine
