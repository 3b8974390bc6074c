#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace Engine {

// What an off-screen render target should be. The renderer creates the GPU objects for it
// and may keep its own handle here; the model never touches the GPU.
class RenderTexture {
public:
    // `depthBits` is 0, 16, 24 or 32; `antiAliasing` (samples per pixel) 1, 2, 4 or 8.
    RenderTexture(int width, int height, int depthBits = 24, int antiAliasing = 1, std::string name = {});
    // A copy describes the same target but owns no GPU objects of its own yet.
    RenderTexture(const RenderTexture& other);
    RenderTexture& operator=(const RenderTexture& other);
    ~RenderTexture();

    int Width() const { return _width; }
    int Height() const { return _height; }
    int DepthBits() const { return _depthBits; }
    int AntiAliasing() const { return _antiAliasing; }
    const std::string& Name() const { return _name; }
    float Aspect() const { return static_cast<float>(_width) / static_cast<float>(_height); }

    // Slot for the renderer's object (a framebuffer name, for instance); 0 when none exists.
    std::uintptr_t NativeHandle() const { return _native; }
    void SetNativeHandle(std::uintptr_t handle) { _native = handle; }

    // Called from the destructor of a texture that still has a native handle, so the
    // renderer can free its GPU objects; an empty function removes it.
    using ReleaseHook = std::function<void(RenderTexture&)>;
    static void SetReleaseHook(ReleaseHook hook);

private:
    int _width;
    int _height;
    int _depthBits;
    int _antiAliasing;
    std::string _name;
    std::uintptr_t _native = 0;
};

} // namespace Engine
