/*
 * Builds keyframed clips and samples their curves. AddCurve and AddEvent check their input before
 * storing it, so stored keys are in time order and Evaluate can search them by halving. FromJson
 * and FromFile parse a document and pass it to AnimationJson::ReadClip, which fills a new clip
 * through those same two methods.
 */
#include "engine/animation/AnimationClip.h"

#include "engine/animation/AnimationJson.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>

namespace Engine {

namespace {
// Atomic, so clips constructed on different threads still get distinct ids.
std::atomic<std::uint64_t> g_nextClipId{1};
}

// ReadProperty matches document text against these names, so changing one changes which clip
// documents load.
std::string_view CurvePropertyName(CurveProperty property) {
    switch (property) {
    case CurveProperty::LocalPosition:
        return "localPosition";
    case CurveProperty::LocalRotation:
        return "localRotation";
    case CurveProperty::LocalScale:
        return "localScale";
    }
    return "?";
}

glm::vec3 AnimationCurve::Evaluate(double time) const {
    if (Keys.empty()) return glm::vec3(0.0f);
    // For a finite time, passing both end tests means a key lies on either side, so next below is
    // neither begin nor end.
    if (time <= Keys.front().Time) return Keys.front().Value;
    if (time >= Keys.back().Time) return Keys.back().Value;
    // First key strictly after `time`; the one before it starts the segment.
    auto next = std::upper_bound(Keys.begin(), Keys.end(), time,
                                 [](double t, const Keyframe& k) { return t < k.Time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    // Two keys at one time make a jump. With keys at 0, 1, 1 and 2, time 1 finds the key at 2 as
    // b, so a is the later of the pair.
    if (Interpolation == CurveInterpolation::Step || b.Time <= a.Time) return a.Value;
    // With keys at 1 s and 3 s holding 0 and 8, time 1.5 gives f = 0.25 and the value 2.
    const float f = static_cast<float>((time - a.Time) / (b.Time - a.Time));
    return a.Value + (b.Value - a.Value) * f;
}

AnimationClip::AnimationClip(std::string name, double length, bool loop, double frameRate)
    : _name(std::move(name)), _length(length), _loop(loop), _frameRate(frameRate), _id(g_nextClipId++) {
    // Written as a negation so that NaN is refused too.
    if (!(length > 0)) throw std::invalid_argument("length: a clip must last longer than 0 seconds");
    if (!(frameRate > 0)) throw std::invalid_argument("frameRate: must be positive");
}

void AnimationClip::AddCurve(std::string path, CurveProperty property, std::vector<Keyframe> keys,
                             CurveInterpolation interpolation) {
    if (keys.empty()) throw std::invalid_argument("keys: a curve needs at least one key");
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (!(keys[i].Time >= 0 && keys[i].Time <= _length))
            throw std::invalid_argument("keys: key " + std::to_string(i) + " lies outside the clip");
        if (i > 0 && keys[i].Time < keys[i - 1].Time)
            throw std::invalid_argument("keys: key " + std::to_string(i) +
                                        " is earlier than the key before it");
    }
    for (const AnimationCurve& c : _curves)
        if (c.Path == path && c.Property == property)
            throw std::invalid_argument("property: the clip already animates " +
                                        std::string(CurvePropertyName(property)) + " of \"" + path + "\"");
    _curves.push_back({std::move(path), property, interpolation, std::move(keys)});
}

void AnimationClip::AddEvent(double time, std::string functionName, MethodArg parameter) {
    if (!(time >= 0 && time <= _length))
        throw std::invalid_argument("time: an event must lie within the clip");
    if (functionName.empty()) throw std::invalid_argument("functionName: must not be empty");
    // Searching for the first later event puts a new one behind those at its own time. The
    // insertion can move stored events, so pointers into Events() do not stay valid across it.
    auto at = std::upper_bound(_events.begin(), _events.end(), time,
                               [](double t, const AnimationEvent& e) { return t < e.Time; });
    _events.insert(at, AnimationEvent{time, std::move(functionName), std::move(parameter)});
}

std::shared_ptr<AnimationClip> AnimationClip::FromJson(std::string_view text, std::string sourceName) {
    AnimationJson::Reader reader(std::move(sourceName));
    const auto document = reader.Parse(text);
    // The empty path stands for the document root, and the null default name makes "name"
    // required.
    return AnimationJson::ReadClip(reader, document, "", nullptr);
}

std::shared_ptr<AnimationClip> AnimationClip::FromFile(const std::filesystem::path& path) {
    AnimationJson::Reader reader(path.string());
    const auto document = reader.Parse(AnimationJson::ReadFileText(reader, path));
    return AnimationJson::ReadClip(reader, document, "", nullptr);
}

} // namespace Engine
