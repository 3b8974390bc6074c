/*
 * Supplies the shared helpers for reading fields: enum names for messages, short renderings of
 * JSON values, the paths that say where a fault lies, and a JSON parse that reports a syntax error
 * as a position and a reason.
 */
#include "engine/data/FieldContext.h"

#include <algorithm>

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
        out += "\"" + name + "\"";
    }
    return out;
}

namespace Detail {

std::string DescribeJson(const Json& value) {
    constexpr std::size_t kMax = 40;
    std::string text = value.dump();
    // Text over 40 bytes is cut to its first 37 plus three dots, so the result is again 40.
    if (text.size() > kMax) text = text.substr(0, kMax - 3) + "...";
    return text;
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

std::optional<Json> ParseJson(const std::string& text, std::string& position, std::string& reason) {
    try {
        return Json::parse(text);
    } catch (const Json::parse_error& e) {
        // Count lines up to the failing byte ourselves; the message text is only the reason.
        std::size_t line = 1, column = 1;
        const std::size_t end = std::min<std::size_t>(e.byte == 0 ? 0 : e.byte - 1, text.size());
        for (std::size_t i = 0; i < end; ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        position = "line " + std::to_string(line) + ", column " + std::to_string(column);
        reason = e.what();
        // Drops the library's prefix, which carries a position of its own, up to the first ": ".
        if (auto colon = reason.find(": ");
            reason.find("parse error") != std::string::npos && colon != std::string::npos)
            reason = reason.substr(colon + 2);
        reason = "invalid JSON: " + reason;
        return std::nullopt;
    }
}

} // namespace Engine::Detail
