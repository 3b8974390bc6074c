#pragma once

#include <memory>
#include <ostream>
#include <stdexcept>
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

// Raised by readers that stop at their first fault (localisation tables, animator controllers,
// meshes). what() is the issue's "FILE: PATH: message"; Issue() gives it as a ContentIssue.
class ContentError : public std::runtime_error {
public:
    ContentError(std::string file, std::string path, std::string message);
    explicit ContentError(ContentIssue issue);

    const std::string& File() const noexcept { return _issue->File; }
    const std::string& Path() const noexcept { return _issue->Path; }
    const std::string& Message() const noexcept { return _issue->Message; }
    const ContentIssue& Issue() const noexcept { return *_issue; }

private:
    // Shared so that copying the exception cannot throw.
    std::shared_ptr<const ContentIssue> _issue;
};

} // namespace Engine
