/*
 * Describes an off-screen render target by size, depth and sample count, and ties a renderer's
 * handle to the lifetime of that description. The constructor rejects unsupported numbers by
 * throwing. When an object with a nonzero handle is destroyed or assigned over, the process-wide
 * hook receives it while the handle is still set.
 */
#include "engine/display/RenderTexture.h"

#include "engine/display/Shader.h"

#include <stdexcept>

namespace Engine {

namespace {
RenderTexture::ReleaseHook& Hook() {
    static RenderTexture::ReleaseHook hook;
    return hook;
}
} // namespace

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

// _native is left at its initial 0, so destroying the copy cannot release the source's GPU
// objects.
RenderTexture::RenderTexture(const RenderTexture& other)
    : _width(other._width), _height(other._height), _depthBits(other._depthBits),
      _antiAliasing(other._antiAliasing), _name(other._name) {}

RenderTexture& RenderTexture::operator=(const RenderTexture& other) {
    // Without this check, self-assignment would release the handle although nothing changes.
    if (this == &other) return *this;
    // The GPU objects were made for the old size; let the renderer drop them.
    if (_native != 0 && Hook()) Hook()(*this);
    _native = 0;
    _width = other._width;
    _height = other._height;
    _depthBits = other._depthBits;
    _antiAliasing = other._antiAliasing;
    _name = other._name;
    return *this;
}

RenderTexture::~RenderTexture() {
    // The shader globals hold raw pointers, so their entries must go before this object does.
    Shader::ForgetTexture(this);
    if (_native != 0 && Hook()) Hook()(*this);
}

void RenderTexture::SetReleaseHook(ReleaseHook hook) {
    Hook() = std::move(hook);
}

} // namespace Engine
