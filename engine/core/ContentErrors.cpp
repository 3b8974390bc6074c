/*
 * Turns content faults into one-line messages, gathers them in lists without duplicates and
 * carries a single one as an exception. Every printed form goes through ContentIssue::ToString,
 * which escapes each part, so the only line breaks in a printed list are the ones added between
 * issues.
 */
#include "engine/core/ContentErrors.h"

#include <algorithm>

namespace Engine {

std::string EscapeControl(std::string_view text) {
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Plain char may be signed; without the cast, UTF-8 bytes from 0x80 up could compare below
        // 0x20 and be escaped instead of copied.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7f) {
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else {
            out += "\\x";
            // High nibble first: byte 0x07 gives digits 0 and 7, written as \x07.
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        }
    }
    return out;
}

std::string ContentIssue::ToString() const {
    if (Path.empty()) return EscapeControl(File) + ": " + EscapeControl(Message);
    return EscapeControl(File) + ": " + EscapeControl(Path) + ": " + EscapeControl(Message);
}

void AddUnique(ContentIssues& issues, ContentIssue issue) {
    if (std::find(issues.begin(), issues.end(), issue) == issues.end()) issues.push_back(std::move(issue));
}

void AddUnique(ContentIssues& issues, const ContentIssues& more) {
    for (const auto& issue : more)
        AddUnique(issues, issue);
}

std::string ToString(const ContentIssues& issues) {
    std::string out;
    for (const auto& issue : issues)
        out += issue.ToString() + "\n";
    return out;
}

std::ostream& operator<<(std::ostream& out, const ContentIssue& issue) {
    return out << issue.ToString();
}

ContentError::ContentError(std::string file, std::string path, std::string message)
    : ContentError(ContentIssue{std::move(file), std::move(path), std::move(message)}) {}

// The base class is initialised before `_issue`, so the text is built while `issue` is still
// whole; only then is it moved.
ContentError::ContentError(ContentIssue issue)
    : std::runtime_error(issue.ToString()), _issue(std::make_shared<const ContentIssue>(std::move(issue))) {}

} // namespace Engine
