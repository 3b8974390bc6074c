/*
 * Builds the one-line what() text and keeps the separate parts for the accessors.
 */
#include "engine/core/ContentError.h"

#include <utility>

namespace Engine {

namespace {

std::string Describe(const std::string& file, const std::string& path, const std::string& message) {
    std::string text = file;
    text += ": ";
    if (!path.empty()) {
        text += path;
        text += ": ";
    }
    text += message;
    return text;
}

} // namespace

// The base class is initialised before m_details, so Describe reads the three strings before
// std::move empties them.
ContentError::ContentError(std::string file, std::string path, std::string message)
    : std::runtime_error(Describe(file, path, message)),
      m_details(
          std::make_shared<const Details>(Details{std::move(file), std::move(path), std::move(message)})) {}

} // namespace Engine
