#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// One fault found in a content file: the file, the place inside it (a JSON path such as
// "children[0].components[2].playBtn", a "line L, column C" position for malformed JSON,
// or empty for the file as a whole) and what is wrong.
struct ContentIssue {
    std::string File;
    std::string Path;
    std::string Message;

    // "FILE: PATH: message", or "FILE: message" when the path is empty; control characters
    // in any part are escaped, so one issue is always one line.
    std::string ToString() const;
    friend bool operator==(const ContentIssue&, const ContentIssue&) = default;
};

// Loading collects every fault it finds instead of stopping at the first.
using ContentIssues = std::vector<ContentIssue>;

// `text` with control characters written as escapes ("\\n", "\\t", "\\x1b"): content echoed
// into a message can then not start a line of its own.
std::string EscapeControl(std::string_view text);

// Appends `issue` unless the list holds it already (a broken template nested in several
// files is reported once).
void AddUnique(ContentIssues& issues, ContentIssue issue);
void AddUnique(ContentIssues& issues, const ContentIssues& more);

// One issue per line.
std::string ToString(const ContentIssues& issues);

std::ostream& operator<<(std::ostream& out, const ContentIssue& issue);

} // namespace Engine
