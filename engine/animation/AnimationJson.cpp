/*
 * Turns JSON text into AnimationClip objects, stopping at the first problem with a ContentError
 * that names the file and the place in the document. Text from ReadFileText goes through
 * Reader::Parse, and ReadClip then walks the resulting tree with the checked accessors. A Reader
 * holds just the file name; the location is a path string that callers extend with Member and
 * Element as they descend. Every failure goes through Reader::Fail, which throws, so code after a
 * check can rely on the value having passed it.
 */
#include "engine/animation/AnimationJson.h"

#include "engine/animation/AnimationClip.h"
#include "engine/core/ContentErrors.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

namespace Engine::AnimationJson {

namespace {
// The three numeric kinds share one phrase, so Integer given 1.5 reports "expected a whole number,
// found a number".
const char* TypeName(const Json& value) {
    switch (value.type()) {
    case Json::value_t::null:
        return "null";
    case Json::value_t::object:
        return "an object";
    case Json::value_t::array:
        return "an array";
    case Json::value_t::string:
        return "a string";
    case Json::value_t::boolean:
        return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
        return "a number";
    default:
        return "an unsupported value";
    }
}

// Decides whether Member may write a key bare after a dot. The lambda takes unsigned char because
// std::isalnum is undefined for negative values, which plain char can give for non-ASCII bytes.
bool IsPlainKey(std::string_view key) {
    return !key.empty() && std::all_of(key.begin(), key.end(), [](unsigned char c) {
        return std::isalnum(c) != 0 || c == '_' || c == '-';
    });
}
} // namespace

// Dumping the text as a JSON string adds the quotes and escapes control characters. The replace
// handler matters because dump otherwise throws on invalid UTF-8, which would hide the error being
// reported.
std::string Quoted(std::string_view text) {
    return Json(std::string(text)).dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Plain keys join with a dot, and others go quoted in brackets so that a dot or space inside a key
// cannot be taken for path structure: "curves[2]" with "keys" gives curves[2].keys, with "a b" it
// gives curves[2]["a b"]. At the root the parent is empty and a plain key gets no leading dot.
std::string Member(const std::string& parent, std::string_view key) {
    std::string path = parent;
    if (IsPlainKey(key)) {
        if (!path.empty()) path += '.';
        path += key;
    } else {
        path += '[' + Quoted(key) + ']';
    }
    return path;
}

std::string Element(const std::string& parent, std::size_t index) {
    return parent + '[' + std::to_string(index) + ']';
}

void Reader::Fail(const std::string& path, const std::string& message) const {
    throw ContentError(_file, path, message);
}

Json Reader::Parse(std::string_view text) const {
    try {
        // The parse_error handler has to come before the one for its base class Json::exception,
        // or the byte position would never be reported. Fail does not return, so no path falls off
        // the end of the function.
        return Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        // nlohmann's text starts with its own prefix; the byte position is what helps.
        Fail("", "not valid JSON (at byte " + std::to_string(e.byte) + ")");
    } catch (const Json::exception& e) {
        // Overflowing numbers and the like are not parse errors to the library.
        Fail("", std::string("not valid JSON (") + e.what() + ")");
    }
}

// Hands back the same reference it was given, so a check can wrap a lookup in one expression, as
// ReadClip does. The result lives only as long as the caller's document.
const Json& Reader::Object(const Json& value, const std::string& path) const {
    if (!value.is_object()) Fail(path, std::string("expected an object, found ") + TypeName(value));
    return value;
}

const Json& Reader::Array(const Json& value, const std::string& path) const {
    if (!value.is_array()) Fail(path, std::string("expected an array, found ") + TypeName(value));
    return value;
}

std::string Reader::String(const Json& value, const std::string& path) const {
    if (!value.is_string()) Fail(path, std::string("expected a string, found ") + TypeName(value));
    return value.get<std::string>();
}

// Accepts integers as well as fractions, so 2 and 2.0 read the same.
double Reader::Number(const Json& value, const std::string& path) const {
    if (!value.is_number()) Fail(path, std::string("expected a number, found ") + TypeName(value));
    return value.get<double>();
}

int Reader::Integer(const Json& value, const std::string& path) const {
    // Goes by how the number was written: 3 passes, while 3.0 is stored as a float and is refused.
    if (!value.is_number_integer())
        Fail(path, std::string("expected a whole number, found ") + TypeName(value));
    // Read into a wider type first so the range test sees the value before it is narrowed;
    // 3000000000 fails here instead of wrapping in a 32-bit int.
    const auto v = value.get<long long>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        Fail(path, "number out of range");
    return static_cast<int>(v);
}

bool Reader::Bool(const Json& value, const std::string& path) const {
    if (!value.is_boolean()) Fail(path, std::string("expected true or false, found ") + TypeName(value));
    return value.get<bool>();
}

// The pointer refers into the document, so it must not outlive it. A member that is present but
// null still yields a pointer, and the typed accessor then rejects it.
const Json* Reader::Find(const Json& object, std::string_view key) const {
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

const Json& Reader::Require(const Json& object, std::string_view key, const std::string& path) const {
    const Json* v = Find(object, key);
    if (!v) Fail(path, "missing " + Quoted(key));
    return *v;
}

// Expects a value already checked with Object, since the library's iterators have keys for objects
// only. The failure is placed at the unknown key itself, not at its parent.
void Reader::OnlyKeys(const Json& object, std::initializer_list<std::string_view> allowed,
                      const std::string& path) const {
    for (auto it = object.begin(); it != object.end(); ++it)
        if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end())
            Fail(Member(path, it.key()), "unknown key");
}

std::string ReadFileText(const Reader& reader, const std::filesystem::path& path) {
    // Binary mode keeps the bytes as they are on disk, so the byte position Parse reports matches
    // the file.
    std::ifstream in(path, std::ios::binary);
    if (!in) reader.Fail("", "cannot open the file");
    std::ostringstream text;
    text << in.rdbuf();
    // Tests the input stream only. An empty file marks the output stream as failed, not this one,
    // so it returns an empty string and is refused later by Parse.
    if (in.bad()) reader.Fail("", "cannot read the file");
    return text.str();
}

namespace {

glm::vec3 ReadVec3(const Reader& r, const Json& value, const std::string& path) {
    r.Array(value, path);
    // The size is checked before indexing, so value[i] below always exists.
    if (value.size() != 3) r.Fail(path, "expected 3 numbers [x, y, z]");
    glm::vec3 v;
    for (std::size_t i = 0; i < 3; ++i) {
        const double n = r.Number(value[i], Element(path, i));
        if (!std::isfinite(n)) r.Fail(Element(path, i), "must be finite");
        v[static_cast<int>(i)] = static_cast<float>(n);
    }
    return v;
}

CurveProperty ReadProperty(const Reader& r, const Json& value, const std::string& path) {
    const std::string name = r.String(value, path);
    // Compares against CurvePropertyName instead of literals, so the spelling accepted here is the
    // one used in the duplicate curve message.
    for (CurveProperty p :
         {CurveProperty::LocalPosition, CurveProperty::LocalRotation, CurveProperty::LocalScale})
        if (name == CurvePropertyName(p)) return p;
    r.Fail(path,
           "unknown property " + Quoted(name) + " (expected localPosition, localRotation or localScale)");
}

// A time within 0..length.
double ReadTime(const Reader& r, const Json& value, const std::string& path, double length) {
    const double t = r.Number(value, path);
    // Written as a negated comparison so that NaN is refused too. Both ends are allowed: in a clip
    // of length 2, times 0 and 2 pass and 2.5 fails.
    if (!(t >= 0)) r.Fail(path, "must not be negative");
    if (t > length) r.Fail(path, "lies after the end of the clip");
    return t;
}

} // namespace

// Checks and builds in one pass: name, length and the playback settings first, then curves, then
// events. The length has to be known early because every key and event time is checked against it.
// A failure anywhere throws, so a half-filled clip never reaches the caller.
std::shared_ptr<AnimationClip> ReadClip(const Reader& r, const Json& value, const std::string& path,
                                        const std::string* defaultName) {
    r.Object(value, path);
    r.OnlyKeys(value, {"name", "length", "loop", "frameRate", "curves", "events"}, path);
    std::string name;
    if (const Json* n = r.Find(value, "name"))
        name = r.String(*n, Member(path, "name"));
    else if (defaultName)
        name = *defaultName;
    else
        r.Fail(path, "missing \"name\"");
    // Covers both sources of the name. An explicit empty "name" does not fall back to defaultName;
    // it fails here.
    if (name.empty()) r.Fail(Member(path, "name"), "must not be empty");

    const double length = r.Number(r.Require(value, "length", path), Member(path, "length"));
    if (!(length > 0) || !std::isfinite(length)) r.Fail(Member(path, "length"), "must be a positive number");
    bool loop = false;
    if (const Json* v = r.Find(value, "loop")) loop = r.Bool(*v, Member(path, "loop"));
    double frameRate = 60;
    if (const Json* v = r.Find(value, "frameRate")) {
        frameRate = r.Number(*v, Member(path, "frameRate"));
        if (!(frameRate > 0)) r.Fail(Member(path, "frameRate"), "must be a positive number");
    }
    auto clip = std::make_shared<AnimationClip>(name, length, loop, frameRate);

    if (const Json* curves = r.Find(value, "curves")) {
        const std::string curvesPath = Member(path, "curves");
        r.Array(*curves, curvesPath);
        for (std::size_t i = 0; i < curves->size(); ++i) {
            const std::string cp = Element(curvesPath, i);
            const Json& c = r.Object((*curves)[i], cp);
            r.OnlyKeys(c, {"path", "property", "interpolation", "keys"}, cp);
            // Stays empty when "path" is absent, and that empty path counts in the duplicate check
            // below like any other.
            std::string target;
            if (const Json* p = r.Find(c, "path")) target = r.String(*p, Member(cp, "path"));
            const CurveProperty property =
                ReadProperty(r, r.Require(c, "property", cp), Member(cp, "property"));
            CurveInterpolation interpolation = CurveInterpolation::Linear;
            if (const Json* m = r.Find(c, "interpolation")) {
                const std::string mode = r.String(*m, Member(cp, "interpolation"));
                if (mode == "step")
                    interpolation = CurveInterpolation::Step;
                else if (mode != "linear")
                    r.Fail(Member(cp, "interpolation"),
                           "unknown interpolation " + Quoted(mode) + " (expected linear or step)");
            }
            // Compares with the curves added so far, so the later of two duplicates is the one
            // reported. The same path may appear again with a different property.
            for (const AnimationCurve& existing : clip->Curves())
                if (existing.Path == target && existing.Property == property)
                    r.Fail(cp, "a second " + std::string(CurvePropertyName(property)) + " curve for path " +
                                   Quoted(target));

            const std::string keysPath = Member(cp, "keys");
            const Json& keysJson = r.Array(r.Require(c, "keys", cp), keysPath);
            if (keysJson.empty()) r.Fail(keysPath, "a curve needs at least one key");
            std::vector<Keyframe> keys;
            for (std::size_t k = 0; k < keysJson.size(); ++k) {
                const std::string kp = Element(keysPath, k);
                const Json& key = r.Object(keysJson[k], kp);
                r.OnlyKeys(key, {"time", "value"}, kp);
                Keyframe frame;
                frame.Time = ReadTime(r, r.Require(key, "time", kp), Member(kp, "time"), length);
                // Only a step backwards is refused; equal times pass. Keys at 0, 0.5, 0.5 are
                // accepted, while 0.4 after 0.5 is not.
                if (!keys.empty() && frame.Time < keys.back().Time)
                    r.Fail(Member(kp, "time"), "earlier than the key before it (keys must be in time order)");
                frame.Value = ReadVec3(r, r.Require(key, "value", kp), Member(kp, "value"));
                keys.push_back(frame);
            }
            // The moves come last because target and keys are still needed by the checks and
            // messages above.
            clip->AddCurve(std::move(target), property, std::move(keys), interpolation);
        }
    }

    if (const Json* events = r.Find(value, "events")) {
        const std::string eventsPath = Member(path, "events");
        r.Array(*events, eventsPath);
        for (std::size_t i = 0; i < events->size(); ++i) {
            const std::string ep = Element(eventsPath, i);
            const Json& e = r.Object((*events)[i], ep);
            r.OnlyKeys(e, {"time", "function", "int", "float", "string"}, ep);
            const double time = ReadTime(r, r.Require(e, "time", ep), Member(ep, "time"), length);
            const std::string function = r.String(r.Require(e, "function", ep), Member(ep, "function"));
            if (function.empty()) r.Fail(Member(ep, "function"), "must not be empty");
            MethodArg arg;
            // Counts the argument members present. Each one read overwrites arg, so without the
            // count an event with both "int" and "string" would silently keep just the string.
            // With none given, arg stays default-constructed.
            int given = 0;
            if (const Json* v = r.Find(e, "int")) {
                arg = r.Integer(*v, Member(ep, "int"));
                ++given;
            }
            if (const Json* v = r.Find(e, "float")) {
                arg = static_cast<float>(r.Number(*v, Member(ep, "float")));
                ++given;
            }
            if (const Json* v = r.Find(e, "string")) {
                arg = r.String(*v, Member(ep, "string"));
                ++given;
            }
            if (given > 1) r.Fail(ep, "an event takes at most one of \"int\", \"float\" and \"string\"");
            // Unlike curve keys, events are passed on in document order with no check that their
            // times ascend.
            clip->AddEvent(time, function, std::move(arg));
        }
    }
    return clip;
}

} // namespace Engine::AnimationJson
