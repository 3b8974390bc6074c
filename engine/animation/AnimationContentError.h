#pragma once

#include <memory>
#include <stdexcept>
#include <string>

namespace Engine {

// Raised when an authored clip or animator controller cannot be used. FILE names the source
// (a path, or the name given to an in-memory text), PATH locates the offending value inside
// it ("layers[0].transitions[2].to"). what() is "FILE: PATH: message", or "FILE: message"
// when the fault concerns the whole source (a missing file, broken JSON).
class AnimationContentError : public std::runtime_error {
public:
    AnimationContentError(std::string file, std::string path, std::string message);

    const std::string& File() const noexcept { return _details->File; }
    const std::string& Path() const noexcept { return _details->Path; }
    const std::string& Message() const noexcept { return _details->Message; }

private:
    struct Details {
        std::string File;
        std::string Path;
        std::string Message;
    };
    // Shared so that copying the exception cannot throw.
    std::shared_ptr<const Details> _details;
};

} // namespace Engine
