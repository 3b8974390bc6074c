#pragma once

#include "engine/backend/GlProgram.h"
#include "engine/backend/SpriteCache.h"
#include "engine/reactive/Signal.h"

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Engine {

class Camera;
class Mesh;
class RenderTexture;
class Runtime;
class ShaderVariantCollection;

struct RenderStats {
    int cameras = 0;
    int drawCalls = 0;
    long triangles = 0;
};

// Draws the scene with OpenGL 3.3 in the render frame hook: every live camera in depth order
// clears as its flags say (Skybox clears to the background colour: there is no sky) and
// draws the live mesh renderers on its culling mask into its target texture or the screen,
// opaque ones first, then those whose colour has alpha below 1, blended. Lighting is
// ambient plus up to four directional lights, with optional texture and linear fog.
//
// Programs ("Lit", "Unlit", "Blit", "UI", each with the keywords TEXTURE and FOG) are
// compiled on first use or when a ShaderVariantCollection warms up, and kept. With
// anti-aliasing on in QualitySettings the screen is drawn into a multisampled buffer that
// is resolved at the end of the frame. Meshes, textures and render targets are uploaded once
// and kept until their owner changes or goes, so a steady frame allocates nothing.
//
// Needs a current GL context for its whole life; one renderer at a time.
class Renderer {
public:
    enum Keyword : unsigned { kTexture = 1u, kFog = 2u };

    Renderer(int screenWidth, int screenHeight);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The renderer alive now, or nullptr.
    static Renderer* Current();

    // Runs RenderFrame in the runtime's render hook until the renderer goes.
    void Attach(Runtime& runtime);
    void SetScreenSize(int width, int height);
    int ScreenWidth() const { return _screenWidth; }
    int ScreenHeight() const { return _screenHeight; }

    // Every camera, then the screen passes, then the screen is resolved for presenting.
    void RenderFrame();
    void RenderCamera(Camera& camera);

    // Draws `source` over the whole of `destination` (nullptr: the screen).
    void Blit(RenderTexture& source, RenderTexture* destination);
    // The same with the global texture of that name; false (and nothing drawn) when unset.
    bool BlitGlobal(std::string_view name, RenderTexture* destination);

    // Drawn after every camera, into the screen (bound, full viewport, no depth test). The UI
    // pass plugs in here.
    Subscription AddScreenPass(std::function<void()> pass);
    // Binds the screen's framebuffer with a full-screen viewport.
    void BindScreen();

    // Compiles every variant listed; unknown shader names are logged and skipped. A program
    // that does not compile raises std::runtime_error.
    void WarmUp(const ShaderVariantCollection& collection);
    // The program for a shader and keyword set, compiled on first use; nullptr for an
    // unknown shader or one that failed to compile (logged once).
    const GlProgram* Program(std::string_view shader, unsigned keywords);
    std::size_t ProgramCount() const;
    // "FOG TEXTURE" to keyword bits; unknown words are reported through `unknown`.
    static unsigned ParseKeywords(std::string_view variant, std::string* unknown = nullptr);

    // An image file as a texture, cached by path; a white texture when it cannot be read.
    GLuint TextureFor(const std::string& path);
    GLuint WhiteTexture() const { return _white; }
    SpriteCache& Images() { return _images; }
    // The resolved colour texture of a render target, creating its GPU objects if needed.
    GLuint ColorTextureOf(RenderTexture& texture);

    const RenderStats& LastFrame() const { return _stats; }

    // The screen as last resolved: RGBA8 rows from the bottom up.
    void ReadScreen(std::vector<std::uint8_t>& rgba, int& width, int& height);

private:
    struct ProgramEntry;
    struct GpuMesh;
    struct GpuTarget;

    ProgramEntry* Entry(std::string_view shader, unsigned keywords);
    GpuMesh& MeshFor(const std::shared_ptr<Mesh>& mesh);
    GpuTarget& TargetFor(RenderTexture& texture);
    void ReleaseTarget(RenderTexture& texture);
    void DestroyTarget(GpuTarget& target);
    // Binds a target (nullptr: the screen) and sets the viewport to its size.
    GpuTarget* Bind(RenderTexture* texture);
    void Resolve(GpuTarget* target);
    void UpdateScreenBuffer();
    void DrawRenderers(const Camera& camera, bool transparent);
    void PruneMeshes();

    int _screenWidth;
    int _screenHeight;
    std::vector<std::unique_ptr<ProgramEntry>> _programs;
    std::unordered_map<const Mesh*, GpuMesh> _meshes;
    std::vector<float> _scratch; // interleaved vertices while uploading
    std::vector<std::unique_ptr<GpuTarget>> _targets;
    std::unordered_map<std::string, GLuint> _textures;
    SpriteCache _images;
    GLuint _white = 0;
    GLuint _emptyVao = 0;
    // The multisampled screen buffer (0 when drawing straight to the window).
    GLuint _screenFbo = 0, _screenColor = 0, _screenDepth = 0;
    int _screenSamples = 0, _screenFboWidth = 0, _screenFboHeight = 0;
    std::vector<Camera*> _cameras;
    std::uint64_t _cameraVersion = 0;
    Signal<> _screenPasses;
    Subscription _frameHook;
    RenderStats _stats;
    std::uint64_t _passStamp = 0;
    long _frames = 0;
    GLenum _lastError = GL_NO_ERROR;

    // Per camera pass.
    glm::mat4 _viewProjection{1.0f};
    glm::vec3 _cameraPosition{0.0f};
    int _lightCount = 0;
    glm::vec3 _lightDirections[4];
    glm::vec3 _lightColors[4];
};

} // namespace Engine
