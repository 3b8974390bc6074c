#pragma once

#include "Dsp.h"

#include <cstdint>
#include <string>

namespace SoundTool {

// Encodes mono samples at kRate as an Ogg Vorbis file. `quality` is libvorbis's VBR quality
// (-0.1 .. 1.0). The stream serial number is given, not drawn, so the bytes depend only on the
// samples. Throws std::runtime_error when the file cannot be written or the encoder refuses.
void WriteOggVorbis(const std::string& path, const Buffer& samples, float quality, std::uint32_t serial);

} // namespace SoundTool
