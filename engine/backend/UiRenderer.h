#pragma once

#include "engine/backend/FontAtlas.h"
#include "engine/backend/UiBatch.h"
#include "engine/reactive/Signal.h"

#include <epoxy/gl.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {

class Renderer;

// Draws the 2D layer over the 3D cameras: coloured and textured quads in screen pixels
// (origin bottom-left), filled images, sprites from image files and text. Each frame, in
// the renderer's screen pass, every layer (in the order added) adds its geometry between
// Begin and End; End uploads it in one buffer and draws it in runs per texture. Fonts are
// opened on first use per pixel size (FontAtlas::DefaultFontPath unless set).
// RunDesktop makes one; the UI model adds itself as a layer.
class UiRenderer {
public:
    explicit UiRenderer(Renderer& renderer);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // The UI renderer alive now, or nullptr.
    static UiRenderer* Current();

    // `draw` runs every frame between Begin and End until the subscription ends (or the
    // UI renderer goes, which makes the subscription inert).
    Subscription AddLayer(std::function<void(UiRenderer&)> draw);

    void Begin();
    void End();

    void DrawQuad(const ScreenRect& rect, const glm::vec4& color);
    void DrawTexture(GLuint texture, const ScreenRect& rect, const glm::vec4& color, const UvRect& uv = {});
    // An image file, loaded once and cached by path; a missing file draws plain colour.
    void DrawSprite(const std::string& path, const ScreenRect& rect, const glm::vec4& color);
    // `spritePath` may be empty for a plain colour fill.
    void DrawFilled(const std::string& spritePath, const ScreenRect& rect, const glm::vec4& color,
                    QuadFill method, float amount, QuadFillOrigin origin, bool clockwise = true);
    // One line of text with its baseline starting at `origin`; returns the pen after it.
    glm::vec2 DrawText(std::string_view utf8, glm::vec2 origin, int pixelSize, const glm::vec4& color);
    float MeasureText(std::string_view utf8, int pixelSize);

    void SetFontPath(std::string path);
    const std::string& FontPath() const { return _fontPath; }
    // nullptr when no font can be opened (logged once).
    FontAtlas* Font(int pixelSize);

    const UiBatch& Batch() const { return _batch; }

private:
    struct FontSlot {
        std::unique_ptr<FontAtlas> atlas;
        GLuint texture = 0;
        std::uint64_t uploaded = 0;
        int width = 0, height = 0;
    };
    void UploadFonts();

    Renderer& _renderer;
    UiBatch _batch;
    GLuint _vao = 0, _vbo = 0, _ebo = 0;
    std::size_t _vboCapacity = 0, _eboCapacity = 0;
    std::string _fontPath;
    bool _fontFailed = false;
    std::map<int, FontSlot> _fonts;
    Signal<UiRenderer*> _layers;
    Subscription _pass;
};

} // namespace Engine
