#pragma once

#include "engine/data/FieldTraits.h"

#include <optional>
#include <string>
#include <vector>

namespace Engine {

// One key of a curve: a value at a time, with the slopes (value per unit of time) on the
// side coming in and on the side going out.
struct CurveKey {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
    friend bool operator==(const CurveKey&, const CurveKey&) = default;
};

// An authored curve as curve editors draw it: between two keys a cubic Hermite segment that
// leaves the first key with its out-tangent and reaches the second with its in-tangent;
// before the first key and after the last the curve holds the end key's value. Keys are kept
// in time order. A curve without keys is 0 everywhere; with one key it is that key's value.
class Curve {
public:
    Curve() = default;
    // Sorted by time (keys of equal time keep their order: the later one wins from there on).
    explicit Curve(std::vector<CurveKey> keys);

    // A flat curve of `value` over [start, end].
    static Curve Constant(float start, float end, float value);
    // A straight line from (start, from) to (end, to).
    static Curve Linear(float start, float from, float end, float to);

    float Evaluate(float time) const;
    const std::vector<CurveKey>& Keys() const { return _keys; }

    friend bool operator==(const Curve&, const Curve&) = default;

private:
    std::vector<CurveKey> _keys;
};

// {"keys": [{"time": 0, "value": 1, "inTangent": 0, "outTangent": -2}, ...]}; each key needs
// "time" and "value", the tangents default to 0. Every number must be finite.
template <>
struct FieldTraits<Curve> : PlainFieldTraits<Curve> {
    static std::string Kind() { return "Curve"; }
    static std::optional<Curve> Parse(const Json& value, ParseContext& ctx, const std::string& path);
};

} // namespace Engine
