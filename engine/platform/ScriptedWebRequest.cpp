/*
 * Serves web requests from a scripted table and logs them, with one mutex guarding both. Get logs
 * before it looks up, so unanswered requests appear too.
 */
#include "engine/platform/ScriptedWebRequest.h"

namespace Engine {

void ScriptedWebRequest::SetAnswer(const std::string& url, WebResponse response) {
    std::lock_guard lock(_mutex);
    _answers.insert_or_assign(url, std::move(response));
}

void ScriptedWebRequest::RemoveAnswer(const std::string& url) {
    std::lock_guard lock(_mutex);
    _answers.erase(url);
}

WebResponse ScriptedWebRequest::Get(const std::string& url, double timeoutSeconds) {
    // Checked before anything is recorded, so a call with a bad timeout throws and leaves no
    // entry.
    CheckTimeout(timeoutSeconds);
    std::lock_guard lock(_mutex);
    _requests.push_back({url, timeoutSeconds});
    if (auto it = _answers.find(url); it != _answers.end()) return it->second;
    WebResponse missing;
    missing.result = WebResult::ConnectionError;
    missing.error = "no scripted answer for " + url;
    return missing;
}

std::vector<ScriptedWebRequest::Request> ScriptedWebRequest::Requests() const {
    // Returns a copy made under the lock, because a worker may append while the caller reads.
    std::lock_guard lock(_mutex);
    return _requests;
}

void ScriptedWebRequest::ClearRequests() {
    std::lock_guard lock(_mutex);
    _requests.clear();
}

} // namespace Engine
