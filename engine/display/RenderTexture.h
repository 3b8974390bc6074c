#pragma once

#include <cstdint>
#include <string>

namespace Engine {

// What an off-screen render target should be. The renderer creates the GPU objects for it
// and may keep its own handle here; the model never touches the GPU.
class RenderTexture {
public:
    // `depthBits` is 0, 16, 24 or 32; `antiAliasing` (samples per pixel) 1, 2, 4 or 8.
    RenderTexture(int width, int height, int depthBits = 24, int antiAliasing = 1, std::string name = {});

    int Width() const { return _width; }
    int Height() const { return _height; }
    int DepthBits() const { return _depthBits; }
    int AntiAliasing() const { return _antiAliasing; }
    const std::string& Name() const { return _name; }
    float Aspect() const { return static_cast<float>(_width) / static_cast<float>(_height); }

    // Slot for the renderer's object (a framebuffer name, for instance); 0 when none exists.
    std::uintptr_t NativeHandle() const { return _native; }
    void SetNativeHandle(std::uintptr_t handle) { _native = handle; }

private:
    int _width;
    int _height;
    int _depthBits;
    int _antiAliasing;
    std::string _name;
    std::uintptr_t _native = 0;
};

} // namespace Engine
