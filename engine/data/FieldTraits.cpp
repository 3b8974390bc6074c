/*
 * Turns JSON values into typed field values: scalars, vectors, rotations, colours, template paths
 * and object references. Each Parse either returns a value or returns nullopt once an issue has
 * been reported at the value's JSON path, so callers need not report again. Vectors, rotations and
 * numeric colours share ReadFloats, which reports nothing itself and so lets a parser try several
 * shapes before complaining. Template paths are loaded on the spot through the context, whereas
 * references are only recorded there and stand as a slot number until the hierarchy is known.
 */
#include "engine/data/FieldTraits.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>

namespace Engine {

using Detail::DescribeJson;
using Detail::Quote;

namespace {

// Exactly `count` numbers that fit a float.
bool ReadFloats(const Json& value, std::size_t count, float* out) {
    // The size is tested before anything is written, so a call with the wrong count leaves `out`
    // untouched. A bad element further on leaves the earlier ones already written, so callers must
    // not use `out` after false.
    if (!value.is_array() || value.size() != count) return false;
    for (std::size_t i = 0; i < count; ++i) {
        if (!value[i].is_number()) return false;
        const double d = value[i].get<double>();
        if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) return false;
        out[i] = static_cast<float>(d);
    }
    return true;
}

template <int N>
std::optional<glm::vec<N, float>> ParseVector(const Json& value, ParseContext& ctx, const std::string& path) {
    // glm keeps the components contiguous, so the address of the first one serves as an array of N
    // floats.
    glm::vec<N, float> v(0.0f);
    if (ReadFloats(value, N, &v[0])) return v;
    ctx.Issue(path, "expected an array of " + std::to_string(N) + " numbers, got " + DescribeJson(value));
    return std::nullopt;
}

// Number channels are 0 to 1. Values such as [255, 128, 0] are refused rather than scaled:
// a guess either way would be silent, and hex strings already cover 0-255 authoring.
bool ChannelsInRange(const float* n, ParseContext& ctx, const std::string& path, const Json& value) {
    // `n` always holds four channels, with alpha 1 when none was written. The first channel out of
    // range produces the single issue and ends the check.
    bool bytes = true;
    for (int i = 0; i < 4; ++i) {
        if (n[i] >= 0.0f && n[i] <= 1.0f) continue;
        // The hex hint appears only if all four channels are whole numbers from 0 to 255; [255,
        // 128, 0.5] gets the plain message.
        for (int j = 0; j < 4; ++j)
            bytes = bytes && n[j] >= 0.0f && n[j] <= 255.0f && n[j] == std::floor(n[j]);
        std::string hint;
        if (bytes) {
            static const char kHex[] = "0123456789ABCDEF";
            hint = " (for 0-255 channels write \"#";
            // The default alpha in `n` looks like a written one, so the original value decides
            // between six and eight digits.
            const int count =
                value.is_array() ? static_cast<int>(value.size()) : (value.contains("a") ? 4 : 3);
            for (int j = 0; j < count; ++j) {
                // Alpha 0 or 1 is read as a fraction even beside byte channels: [255, 128, 0, 1]
                // suggests #FF8000FF, not #FF800001.
                const int byte =
                    static_cast<int>(n[j] <= 1.0f && n[j] >= 0.0f && j == 3 ? n[j] * 255.0f : n[j]);
                hint += kHex[(byte >> 4) & 15];
                hint += kHex[byte & 15];
            }
            hint += "\")";
        }
        ctx.Issue(path, "colour channels are 0 to 1, got " + DescribeJson(value) + hint);
        return false;
    }
    return true;
}

} // namespace

std::string FieldTraits<bool>::Kind() {
    return "bool";
}
std::optional<bool> FieldTraits<bool>::Parse(const Json& value, ParseContext& ctx, const std::string& path) {
    if (value.is_boolean()) return value.get<bool>();
    ctx.Issue(path, "expected true or false, got " + DescribeJson(value));
    return std::nullopt;
}

std::string FieldTraits<int>::Kind() {
    return "int";
}
std::optional<int> FieldTraits<int>::Parse(const Json& value, ParseContext& ctx, const std::string& path) {
    // The test looks at how the number was stored, so 3.0 is refused although its value is whole.
    if (!value.is_number_integer()) {
        ctx.Issue(path, "expected an integer, got " + DescribeJson(value));
        return std::nullopt;
    }
    // Unsigned values are compared as unsigned, because reading 18446744073709551615 as signed
    // would give -1 and pass the range test.
    const bool fits = value.is_number_unsigned()
                          ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX)
                          : (value.get<std::int64_t>() >= INT_MIN && value.get<std::int64_t>() <= INT_MAX);
    if (!fits) {
        ctx.Issue(path, DescribeJson(value) + " is out of range for an int");
        return std::nullopt;
    }
    return static_cast<int>(value.get<std::int64_t>());
}

std::string FieldTraits<float>::Kind() {
    return "float";
}
std::optional<float> FieldTraits<float>::Parse(const Json& value, ParseContext& ctx,
                                               const std::string& path) {
    if (!value.is_number()) {
        ctx.Issue(path, "expected a number, got " + DescribeJson(value));
        return std::nullopt;
    }
    const double d = value.get<double>();
    // The range is checked on the double, since converting a value beyond the float range is
    // undefined.
    if (std::fabs(d) > FLT_MAX) {
        ctx.Issue(path, DescribeJson(value) + " is out of range for a float");
        return std::nullopt;
    }
    return static_cast<float>(d);
}

std::string FieldTraits<double>::Kind() {
    return "double";
}
std::optional<double> FieldTraits<double>::Parse(const Json& value, ParseContext& ctx,
                                                 const std::string& path) {
    // Integers are accepted too; beyond 2^53 they may be rounded to the nearest double.
    if (value.is_number()) return value.get<double>();
    ctx.Issue(path, "expected a number, got " + DescribeJson(value));
    return std::nullopt;
}

std::string FieldTraits<std::string>::Kind() {
    return "string";
}
std::optional<std::string> FieldTraits<std::string>::Parse(const Json& value, ParseContext& ctx,
                                                           const std::string& path) {
    if (value.is_string()) return value.get<std::string>();
    ctx.Issue(path, "expected a string, got " + DescribeJson(value));
    return std::nullopt;
}

std::string FieldTraits<glm::vec2>::Kind() {
    return "vec2";
}
std::optional<glm::vec2> FieldTraits<glm::vec2>::Parse(const Json& value, ParseContext& ctx,
                                                       const std::string& path) {
    return ParseVector<2>(value, ctx, path);
}
std::string FieldTraits<glm::vec3>::Kind() {
    return "vec3";
}
std::optional<glm::vec3> FieldTraits<glm::vec3>::Parse(const Json& value, ParseContext& ctx,
                                                       const std::string& path) {
    return ParseVector<3>(value, ctx, path);
}
std::string FieldTraits<glm::vec4>::Kind() {
    return "vec4";
}
std::optional<glm::vec4> FieldTraits<glm::vec4>::Parse(const Json& value, ParseContext& ctx,
                                                       const std::string& path) {
    return ParseVector<4>(value, ctx, path);
}

std::string FieldTraits<glm::quat>::Kind() {
    return "quat";
}
std::optional<glm::quat> FieldTraits<glm::quat>::Parse(const Json& value, ParseContext& ctx,
                                                       const std::string& path) {
    float n[4] = {0, 0, 0, 0};
    // The element count picks the meaning: three numbers are angles in degrees, so [0, 90, 0] is a
    // quarter turn about y, and four are a quaternion.
    if (ReadFloats(value, 3, n)) return glm::quat(glm::radians(glm::vec3(n[0], n[1], n[2])));
    if (ReadFloats(value, 4, n)) {
        if (n[0] == 0 && n[1] == 0 && n[2] == 0 && n[3] == 0) {
            ctx.Issue(path, "a rotation quaternion cannot be zero");
            return std::nullopt;
        }
        // The file puts w last but this constructor takes it first: [0, 0, 0, 1] becomes (1, 0, 0,
        // 0), the identity. The length is kept as written.
        return glm::quat(n[3], n[0], n[1], n[2]);
    }
    ctx.Issue(path,
              "expected [x, y, z] euler degrees or an [x, y, z, w] quaternion, got " + DescribeJson(value));
    return std::nullopt;
}

std::string FieldTraits<Color>::Kind() {
    return "Color";
}
std::optional<Color> FieldTraits<Color>::Parse(const Json& value, ParseContext& ctx,
                                               const std::string& path) {
    if (value.is_string()) {
        // A string that is not a valid colour falls through to the general message at the end.
        if (auto c = Color::FromHex(value.get_ref<const std::string&>())) return c;
    } else if (value.is_array()) {
        float n[4] = {1, 1, 1, 1};
        // At most one of the two calls passes the size test, so they cannot mix their results;
        // with three numbers alpha keeps its preset 1.
        if (ReadFloats(value, 3, n) || ReadFloats(value, 4, n)) {
            if (ChannelsInRange(n, ctx, path, value)) return Color(n[0], n[1], n[2], n[3]);
            return std::nullopt;
        }
    } else if (value.is_object()) {
        float n[4] = {1, 1, 1, 1};
        static const char* const keys[4] = {"r", "g", "b", "a"};
        // Alpha may be left out, but r, g and b must be present, and one unknown key or
        // non-numeric channel rejects the whole object.
        bool ok = value.contains("r") && value.contains("g") && value.contains("b");
        for (auto& [key, channel] : value.items()) {
            int index = -1;
            for (int i = 0; i < 4; ++i)
                if (key == keys[i]) index = i;
            float f = 0;
            // Wrapping the channel in a one-element array lets ReadFloats apply its number and
            // range checks to it.
            if (index < 0 || !ReadFloats(Json::array({channel}), 1, &f))
                ok = false;
            else
                n[index] = f;
        }
        if (ok) {
            // ChannelsInRange has already reported its issue, so the failure returns directly
            // instead of reaching the general message.
            if (ChannelsInRange(n, ctx, path, value)) return Color(n[0], n[1], n[2], n[3]);
            return std::nullopt;
        }
    }
    ctx.Issue(
        path,
        "expected a colour (\"#RRGGBB\", \"#RRGGBBAA\", [r, g, b], [r, g, b, a] or {\"r\", \"g\", \"b\", "
        "\"a\"}), got " +
            DescribeJson(value));
    return std::nullopt;
}

std::optional<TemplateRef> FieldTraits<TemplateRef>::Parse(const Json& value, ParseContext& ctx,
                                                           const std::string& path) {
    // Null is a valid value meaning no template, and must be handled before ParsePathString, which
    // reports null as an error.
    if (value.is_null()) return TemplateRef();
    auto text = Detail::ParsePathString(value, ctx, path, "a template path");
    if (!text) return std::nullopt;
    // LoadTemplate reports its own issues, so a null result is passed on silently.
    auto target = ctx.LoadTemplate(*text, path);
    if (!target) return std::nullopt;
    return TemplateRef(*text, std::move(target));
}

namespace Detail {

std::optional<std::string> ParsePathString(const Json& value, ParseContext& ctx, const std::string& path,
                                           const char* what) {
    // The message offers null as an alternative, but accepting it is left to the caller.
    if (value.is_string() && !value.get_ref<const std::string&>().empty()) return value.get<std::string>();
    ctx.Issue(path,
              std::string("expected ") + what + " (a non-empty string) or null, got " + DescribeJson(value));
    return std::nullopt;
}

std::optional<RefSlot> ParseRef(const Json& value, ParseContext& ctx, const std::string& path,
                                bool wantsComponent, bool (*accepts)(PointerThrower), std::string kind) {
    // Null succeeds with a default slot and records nothing in the context.
    if (value.is_null()) return RefSlot{};
    const char* shape = wantsComponent ? "expected {\"ref\": \"path\", \"component\": \"Type\"} or null, got "
                                       : "expected {\"ref\": \"path\"} or null, got ";
    if (!value.is_object() || !value.contains("ref")) {
        ctx.Issue(path, shape + DescribeJson(value));
        return std::nullopt;
    }
    WrittenRef written;
    written.WantsComponent = wantsComponent;
    written.Accepts = accepts;
    written.FieldKind = std::move(kind);
    written.JsonPath = path;
    bool ok = true;
    // The string cases come first, so a known key reaching the third branch must have the wrong
    // type. The loop carries on after a fault in order to report every bad key. An empty "ref"
    // string is accepted here.
    for (auto& [key, item] : value.items()) {
        if (key == "ref" && item.is_string()) {
            written.Path = item.get<std::string>();
        } else if (key == "component" && wantsComponent && item.is_string()) {
            written.ComponentType = item.get<std::string>();
        } else if (key == "ref" || (key == "component" && wantsComponent)) {
            ctx.Issue(JoinPath(path, key), "expected a string, got " + DescribeJson(item));
            ok = false;
        } else if (key == "component") {
            ctx.Issue(JoinPath(path, key), "a reference to a scene object names no component");
            ok = false;
        } else {
            ctx.Issue(JoinPath(path, key), "unknown key " + Quote(key) + " in a reference");
            ok = false;
        }
    }
    if (!ok) return std::nullopt;
    // Only a fully valid reference is recorded, so a rejected one never takes up a slot. A
    // negative result means that AddRef has already reported why.
    const int slot = ctx.AddRef(std::move(written));
    if (slot < 0) return std::nullopt;
    return RefSlot{slot};
}

} // namespace Detail
} // namespace Engine
