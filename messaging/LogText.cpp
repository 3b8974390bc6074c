/*
 * Expands composite format strings in one left-to-right scan, over arguments that are already
 * text. FormatComposite settles doubled braces first, then hands the text between a lone opening
 * brace and the next closing one to RenderItem, which reads its numbers through ParseInt.
 * RenderItem appends only after the whole item has proved valid, so a refused item leaves nothing
 * half-written in the output.
 */
#include "messaging/LogText.h"

#include <cstdlib>

namespace Vellum::Utils {

namespace {
// from_chars skips no blanks, so they are trimmed here, which lets "{ 0 , 5 }" parse.
bool ParseInt(std::string_view text, long& out) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    if (text.empty()) return false;
    auto result = std::from_chars(text.data(), text.data() + text.size(), out);
    // The whole text must be consumed: "1x" stops at the x and is refused, as is a number too
    // large for long.
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// Renders one "{…}" item (without its braces); false when it is not a valid item.
bool RenderItem(std::string_view item, const std::vector<std::string>& args, std::string& out) {
    const auto colon = item.find(':');
    std::string_view head = item.substr(0, colon);
    const auto comma = head.find(',');
    long index = 0;
    long alignment = 0;
    if (!ParseInt(head.substr(0, comma), index) || index < 0) return false;
    if (comma != std::string_view::npos && !ParseInt(head.substr(comma + 1), alignment)) return false;
    if (static_cast<std::size_t>(index) >= args.size()) return false;
    const std::string& value = args[static_cast<std::size_t>(index)];
    const std::size_t width = static_cast<std::size_t>(std::labs(alignment));
    // The width is a minimum: "abc" in "{0,5}" gets two blanks, while a longer value is written
    // uncut.
    const std::size_t pad = width > value.size() ? width - value.size() : 0;
    if (alignment > 0) out.append(pad, ' ');
    out += value;
    if (alignment < 0) out.append(pad, ' ');
    return true;
}
} // namespace

std::string FormatComposite(std::string_view format, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(format.size() + 16);
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c == '{' && i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            ++i;
        } else if (c == '}' && i + 1 < format.size() && format[i + 1] == '}') {
            out += '}';
            ++i;
        } else if (c == '{') {
            const auto close = format.find('}', i + 1);
            if (close == std::string_view::npos ||
                !RenderItem(format.substr(i + 1, close - i - 1), args, out)) {
                // Only the brace is copied and the scan goes on right behind it, so a later item
                // still works: "{a {0}" with "7" gives "{a 7".
                out += c;
                continue;
            }
            i = close;
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace Vellum::Utils
