#include "engine/display/RenderTexture.h"

#include <stdexcept>

namespace Engine {

RenderTexture::RenderTexture(int width, int height, int depthBits, int antiAliasing, std::string name)
    : _width(width), _height(height), _depthBits(depthBits), _antiAliasing(antiAliasing),
      _name(std::move(name)) {
    if (width <= 0) throw std::invalid_argument("width");
    if (height <= 0) throw std::invalid_argument("height");
    if (depthBits != 0 && depthBits != 16 && depthBits != 24 && depthBits != 32)
        throw std::invalid_argument("depthBits");
    if (antiAliasing != 1 && antiAliasing != 2 && antiAliasing != 4 && antiAliasing != 8)
        throw std::invalid_argument("antiAliasing");
}

} // namespace Engine
