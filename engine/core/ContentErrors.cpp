#include "engine/core/ContentErrors.h"

#include <algorithm>

namespace Engine {

std::string ContentIssue::ToString() const {
    if (Path.empty()) return File + ": " + Message;
    return File + ": " + Path + ": " + Message;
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

ContentError::ContentError(ContentIssue issue)
    : std::runtime_error(issue.ToString()), _issue(std::make_shared<const ContentIssue>(std::move(issue))) {}

} // namespace Engine
