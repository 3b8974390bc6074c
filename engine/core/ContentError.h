#pragma once

#include <memory>
#include <stdexcept>
#include <string>

namespace Engine {

// Raised when authored content (localisation tables, animator controllers, ...) cannot be used.
// FILE names the source (a path or the name given to an in-memory text), PATH locates the
// offending value inside it, e.g. "terms[3].translations.xx". what() is "FILE: PATH: message",
// or "FILE: message" when the fault concerns the whole source (a missing file, broken JSON).
class ContentError : public std::runtime_error {
public:
    ContentError(std::string file, std::string path, std::string message);

    const std::string& File() const noexcept { return m_details->File; }
    const std::string& Path() const noexcept { return m_details->Path; }
    const std::string& Message() const noexcept { return m_details->Message; }

private:
    struct Details {
        std::string File;
        std::string Path;
        std::string Message;
    };
    // Shared so that copying the exception cannot throw.
    std::shared_ptr<const Details> m_details;
};

} // namespace Engine
