/*
 * Samples keyframe curves and reads them from JSON. Evaluate finds its segment by binary search,
 * so it relies on the time order that the sorting constructor sets up and that nothing here
 * changes afterwards. Parse checks every key, collects the accepted ones and builds a curve only
 * when all of them passed. Each rejection is reported through the ParseContext and ends in
 * nullopt, so a caller never receives a partial curve.
 */
#include "engine/data/Curve.h"

#include <algorithm>
#include <cmath>

namespace Engine {

// Key times must not be NaN, which would break the strict ordering the sort needs; Parse refuses
// non-finite numbers before it gets here.
Curve::Curve(std::vector<CurveKey> keys) : _keys(std::move(keys)) {
    std::stable_sort(_keys.begin(), _keys.end(),
                     [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

Curve Curve::Constant(float start, float end, float value) {
    return Curve({{start, value, 0, 0}, {end, value, 0, 0}});
}

Curve Curve::Linear(float start, float from, float end, float to) {
    // Using the chord's slope for both tangents reduces the cubic to a straight line: from (0, 0)
    // to (2, 10) it is 5, and at time 1 Evaluate adds 1.25 + 5 - 1.25 = 5. Equal times would
    // divide by zero; with slope 0 they leave a step between the two values.
    const float slope = end != start ? (to - from) / (end - start) : 0.0f;
    return Curve({{start, from, slope, slope}, {end, to, slope, slope}});
}

float Curve::Evaluate(float time) const {
    if (_keys.empty()) return 0.0f;
    // NaN fails both comparisons below, and upper_bound would then return end(), which must not be
    // dereferenced.
    if (std::isnan(time)) return _keys.front().value;
    if (time <= _keys.front().time) return _keys.front().value;
    // Past this point `time` lies strictly between the first and last key, so the search result is
    // a real key with a predecessor.
    if (time >= _keys.back().time) return _keys.back().value;
    // The segment whose end is the first key after `time`.
    const auto next = std::upper_bound(_keys.begin(), _keys.end(), time,
                                       [](float t, const CurveKey& k) { return t < k.time; });
    const CurveKey& a = *(next - 1);
    const CurveKey& b = *next;
    const float span = b.time - a.time;
    if (span <= 0.0f) return b.value;
    const float s = (time - a.time) / span;
    const float s2 = s * s, s3 = s2 * s;
    // Hermite basis; tangents are slopes per unit time, so they scale with the segment's span.
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

namespace {

std::optional<float> FiniteNumber(const Json& key, const char* name, bool required, ParseContext& ctx,
                                  const std::string& path) {
    const std::string at = path + "." + name;
    const auto it = key.find(name);
    if (it == key.end()) {
        if (required) ctx.Issue(path, std::string("a key needs \"") + name + "\"");
        return required ? std::nullopt : std::optional<float>(0.0f);
    }
    if (!it->is_number()) {
        ctx.Issue(at, "expected a number, got " + Detail::DescribeJson(*it));
        return std::nullopt;
    }
    const double d = it->get<double>();
    // The bound lies just under the largest float, so the cast below cannot overflow.
    if (!std::isfinite(d) || std::fabs(d) > 3.4e38) {
        ctx.Issue(at, Detail::DescribeJson(*it) + " is not a finite float");
        return std::nullopt;
    }
    return static_cast<float>(d);
}

} // namespace

std::optional<Curve> FieldTraits<Curve>::Parse(const Json& value, ParseContext& ctx,
                                               const std::string& path) {
    if (!value.is_object() || !value.contains("keys") || !value["keys"].is_array()) {
        ctx.Issue(
            path,
            "expected a curve {\"keys\": [{\"time\", \"value\", \"inTangent\", \"outTangent\"}, ...]}, got " +
                Detail::DescribeJson(value));
        return std::nullopt;
    }
    for (const auto& [name, _] : value.items())
        if (name != "keys") {
            ctx.Issue(path + "." + name, "unknown key \"" + name + "\" in a curve");
            return std::nullopt;
        }
    const Json& keys = value["keys"];
    std::vector<CurveKey> out;
    bool ok = true;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::string at = Detail::IndexPath(path + ".keys", i);
        const Json& key = keys[i];
        if (!key.is_object()) {
            ctx.Issue(at, "expected a key object, got " + Detail::DescribeJson(key));
            ok = false;
            continue;
        }
        bool keyOk = true;
        for (const auto& [name, _] : key.items())
            if (name != "time" && name != "value" && name != "inTangent" && name != "outTangent") {
                ctx.Issue(at + "." + name, "unknown key \"" + name + "\" in a curve key");
                keyOk = false;
            }
        // All four are read before any is tested, so one pass reports every bad number in a key.
        const auto time = FiniteNumber(key, "time", true, ctx, at);
        const auto v = FiniteNumber(key, "value", true, ctx, at);
        const auto in = FiniteNumber(key, "inTangent", false, ctx, at);
        const auto outT = FiniteNumber(key, "outTangent", false, ctx, at);
        if (!keyOk || !time || !v || !in || !outT) {
            ok = false;
            continue;
        }
        // The comparison is with the last accepted key. Equal times pass and form a step; earlier
        // ones are refused, although the constructor could sort them.
        if (!out.empty() && *time < out.back().time) {
            ctx.Issue(at + ".time", "keys must be in time order");
            ok = false;
            continue;
        }
        out.push_back({*time, *v, *in, *outT});
    }
    // An empty "keys" array gets through and gives a curve that is 0 everywhere.
    if (!ok) return std::nullopt;
    return Curve(std::move(out));
}

} // namespace Engine
