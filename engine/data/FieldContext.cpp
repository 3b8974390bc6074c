#include "engine/data/FieldContext.h"

#include "engine/core/ContentErrors.h"
#include "engine/data/ContentLimits.h"

#include <algorithm>
#include <unordered_set>

namespace Engine {

const std::string* EnumInfo::NameOf(long long value) const {
    // With two names for one number, the one listed first wins.
    for (const auto& [name, number] : Values)
        if (number == value) return &name;
    return nullptr;
}

std::string EnumInfo::NameList() const {
    std::string out;
    for (const auto& [name, number] : Values) {
        if (!out.empty()) out += ", ";
        out += Detail::Quote(name);
    }
    return out;
}

namespace Detail {

namespace {

constexpr std::size_t kDescribeMax = 40;

// Writes `value` into `out` until `out` is longer than the budget. Each level adds at least a
// bracket, so the recursion is no deeper than the budget.
void Render(const Json& value, std::string& out) {
    if (out.size() > kDescribeMax) return;
    if (value.is_array()) {
        out += '[';
        bool first = true;
        for (const auto& item : value) {
            if (out.size() > kDescribeMax) return;
            if (!first) out += ',';
            first = false;
            Render(item, out);
        }
        out += ']';
    } else if (value.is_object()) {
        out += '{';
        bool first = true;
        for (const auto& [key, item] : value.items()) {
            if (out.size() > kDescribeMax) return;
            if (!first) out += ',';
            first = false;
            out += Json(key.substr(0, kDescribeMax)).dump(-1, ' ', false, Json::error_handler_t::replace);
            out += ':';
            Render(item, out);
        }
        out += '}';
    } else if (value.is_string()) {
        // A prefix is enough; a cut inside a UTF-8 sequence is replaced, not thrown about.
        const auto& text = value.get_ref<const std::string&>();
        Json prefix(text.substr(0, kDescribeMax + 1));
        out += prefix.dump(-1, ' ', false, Json::error_handler_t::replace);
    } else {
        out += value.dump();
    }
}

} // namespace

std::string DescribeJson(const Json& value) {
    std::string text;
    Render(value, text);
    if (text.size() > kDescribeMax) text = text.substr(0, kDescribeMax - 3) + "...";
    return text;
}

std::string Quote(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return EscapeControl(out) + "\"";
}

std::string JoinPath(const std::string& base, const std::string& key) {
    return base.empty() ? key : base + "." + key;
}

std::string IndexPath(const std::string& base, std::size_t index) {
    return base + "[" + std::to_string(index) + "]";
}

} // namespace Detail
} // namespace Engine

namespace Engine::Detail {

namespace {

// Builds the document from the parser's events, knowing on the way the JSON path of the value
// being read. It refuses duplicate keys (the library's own builder keeps the last one
// silently) and nesting beyond the limit (deep values would later overflow the stack of
// whoever walks them).
class Builder final : public nlohmann::json_sax<Json> {
public:
    explicit Builder(Json& root) : _root(root) {}

    bool null() override { return Put(nullptr); }
    bool boolean(bool value) override { return Put(value); }
    bool number_integer(number_integer_t value) override { return Put(value); }
    bool number_unsigned(number_unsigned_t value) override { return Put(value); }
    bool number_float(number_float_t value, const string_t&) override { return Put(value); }
    bool string(string_t& value) override { return Put(std::move(value)); }
    bool binary(binary_t& value) override { return Put(Json::binary(std::move(value))); }

    bool start_object(std::size_t) override { return Open(Json::object(), false); }
    bool start_array(std::size_t) override { return Open(Json::array(), true); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }

    bool key(string_t& key) override {
        Frame& frame = _frames.back();
        frame.Key = key;
        frame.HasKey = true;
        if (!frame.Keys.insert(key).second) return Refuse("duplicate key " + Quote(key));
        _slot = &(*frame.Value)[key];
        return true;
    }

    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& ex) override {
        _failed = true;
        _syntax = dynamic_cast<const Json::parse_error*>(&ex) != nullptr;
        _byte = position;
        _reason = ex.what();
        _path = Path();
        return false;
    }

    bool Refused() const { return !_refusal.empty(); }
    const std::string& Refusal() const { return _refusal; }
    bool Failed() const { return _failed; }
    bool Syntax() const { return _syntax; }
    std::size_t Byte() const { return _byte; }
    const std::string& Reason() const { return _reason; }
    // Where the parse stopped.
    const std::string& WherePath() const { return _path; }

private:
    struct Frame {
        Json* Value;
        bool Array;
        std::size_t Index = 0;
        bool HasKey = false;
        std::string Key;
        std::unordered_set<std::string> Keys;
    };

    Json* Place(Json&& value) {
        if (_frames.empty()) {
            _root = std::move(value);
            return &_root;
        }
        Frame& frame = _frames.back();
        if (frame.Array) {
            frame.Value->push_back(std::move(value));
            ++frame.Index;
            return &frame.Value->back();
        }
        *_slot = std::move(value);
        return _slot;
    }
    template <class V>
    bool Put(V&& value) {
        Place(Json(std::forward<V>(value)));
        return true;
    }
    bool Open(Json&& empty, bool array) {
        if (_frames.size() >= static_cast<std::size_t>(ContentLimits::kMaxJsonDepth))
            return Refuse("values nest deeper than " + std::to_string(ContentLimits::kMaxJsonDepth) +
                          " levels");
        Json* value = Place(std::move(empty));
        _frames.push_back(Frame{value, array, 0, false, {}, {}});
        return true;
    }
    bool Close() {
        _frames.pop_back();
        return true;
    }
    bool Refuse(std::string reason) {
        _path = Path();
        _refusal = std::move(reason);
        return false;
    }
    std::string Path() const {
        std::string out;
        for (std::size_t i = 0; i < _frames.size(); ++i) {
            const Frame& frame = _frames[i];
            // An array's current element is the one after those already placed; a frame's own
            // entry in its parent was counted when it opened.
            const bool innermost = i + 1 == _frames.size();
            if (frame.Array)
                out = IndexPath(out, innermost ? frame.Index : frame.Index - 1);
            else if (frame.HasKey)
                out = JoinPath(out, frame.Key);
        }
        return out;
    }

    Json& _root;
    std::vector<Frame> _frames;
    Json* _slot = nullptr; // the object member the next value goes to
    std::string _refusal;
    bool _failed = false;
    bool _syntax = false;
    std::size_t _byte = 0;
    std::string _reason;
    std::string _path;
};

// The library's message without its "[json.exception.NAME.ID] " prefix.
std::string WithoutPrefix(std::string reason) {
    if (reason.rfind("[json.exception.", 0) == 0)
        if (auto end = reason.find("] "); end != std::string::npos) reason = reason.substr(end + 2);
    return reason;
}

} // namespace

std::optional<Json> ParseJson(const std::string& text, std::string& position, std::string& reason) {
    position.clear();
    if (text.size() > ContentLimits::kMaxFileBytes) {
        reason = "the file has " + std::to_string(text.size()) + " bytes; a content file may have at most " +
                 std::to_string(ContentLimits::kMaxFileBytes);
        return std::nullopt;
    }
    Json doc;
    Builder builder(doc);
    bool ok = false;
    try {
        ok = Json::sax_parse(text, &builder);
    } catch (const std::exception& e) {
        // Not expected from the parser with this handler; still a fault, never an abort.
        reason = std::string("invalid JSON: ") + e.what();
        return std::nullopt;
    }
    if (ok) return doc;
    if (builder.Refused()) {
        position = builder.WherePath();
        reason = "invalid JSON: " + builder.Refusal();
    } else if (builder.Failed() && builder.Syntax()) {
        // Count lines up to the failing byte ourselves; the message text is only the reason.
        std::size_t line = 1, column = 1;
        const std::size_t end =
            std::min<std::size_t>(builder.Byte() == 0 ? 0 : builder.Byte() - 1, text.size());
        for (std::size_t i = 0; i < end; ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        position = "line " + std::to_string(line) + ", column " + std::to_string(column);
        reason = builder.Reason();
        if (auto colon = reason.find(": ");
            reason.find("parse error") != std::string::npos && colon != std::string::npos)
            reason = reason.substr(colon + 2);
        reason = "invalid JSON: " + reason;
    } else {
        // Values the library cannot hold (a number beyond a double's range): named by path.
        position = builder.WherePath();
        reason = "invalid JSON: " + WithoutPrefix(builder.Reason());
    }
    return std::nullopt;
}

} // namespace Engine::Detail
