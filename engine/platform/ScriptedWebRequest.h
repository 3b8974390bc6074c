#pragma once

#include "engine/platform/WebRequest.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace Engine {

// Headless web requests: answers from a table of URL → response and records every request.
// A URL without an answer gets a ConnectionError. Safe to use from GetAsync's worker threads.
class ScriptedWebRequest final : public IWebRequest {
public:
    struct Request {
        std::string url;
        double timeoutSeconds;
    };

    void SetAnswer(const std::string& url, WebResponse response);
    void RemoveAnswer(const std::string& url);

    WebResponse Get(const std::string& url, double timeoutSeconds) override;

    std::vector<Request> Requests() const;
    void ClearRequests();

private:
    mutable std::mutex _mutex;
    std::map<std::string, WebResponse, std::less<>> _answers;
    std::vector<Request> _requests;
};

} // namespace Engine
