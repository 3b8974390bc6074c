/*
 * Builds a content error's message from file, path and text, leaving out an empty path, and keeps
 * the parts in shared storage.
 */
#include "engine/animation/AnimationContentError.h"

#include <utility>

namespace Engine {

namespace {
std::string Describe(const std::string& file, const std::string& path, const std::string& message) {
    std::string text = file + ": ";
    if (!path.empty()) text += path + ": ";
    return text + message;
}
} // namespace

// The base is initialised before _details, so Describe reads the strings before they are moved
// from.
AnimationContentError::AnimationContentError(std::string file, std::string path, std::string message)
    : std::runtime_error(Describe(file, path, message)),
      _details(
          std::make_shared<const Details>(Details{std::move(file), std::move(path), std::move(message)})) {}

} // namespace Engine
