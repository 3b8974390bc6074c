#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

// Writes RGBA8 pixels (rows from the bottom up, as GL reads them) to a PNG file. False, with
// the reason in `error`, when it cannot be written.
bool SavePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgbaBottomUp,
             std::string* error = nullptr);

} // namespace Engine
