/*
 * Collects quads, sprites and text from the layers into one CPU-side batch and hands it to OpenGL
 * once per frame. The screen pass runs Begin, the layers, then End; the draw calls in between only
 * append to _batch under a chosen texture. Text goes through Font, which caches one atlas per
 * pixel size, and atlas changes made while the layers run reach their textures in UploadFonts,
 * just before drawing. Construction, destruction and End need a current GL context.
 */
#include "engine/backend/UiRenderer.h"

#include "engine/backend/Renderer.h"
#include "engine/core/Debug.h"

#include <cstddef>
#include <stdexcept>

namespace Engine {

namespace {
UiRenderer* g_current = nullptr;
}

UiRenderer::UiRenderer(Renderer& renderer) : _renderer(renderer) {
    // Checked before any GL object is made: a constructor that throws gets no destructor call, so
    // nothing leaks and g_current still points to the first renderer.
    if (g_current) throw std::logic_error("A UI renderer exists already");
    g_current = this;
    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vbo);
    glGenBuffers(1, &_ebo);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    // The element buffer binding is stored in the vertex array itself, so it must be made while
    // _vao is bound. The array buffer binding is not; each glVertexAttribPointer call below
    // captures it instead.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ebo);
    constexpr GLsizei stride = sizeof(UiVertex);
    glEnableVertexAttribArray(0);
    // With a buffer bound, the last pointer argument is a byte offset into it, hence offsetof.
    // Locations 0, 2 and 3 must agree with the inputs of the "UI" program, and the component
    // counts 2, 2 and 4 with the fields of UiVertex.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(UiVertex, color)));
    glBindVertexArray(0);
    // The pass captures this, so the destructor has to dispose _pass before the members it uses go
    // away.
    _pass = _renderer.AddScreenPass([this] {
        Begin();
        _layers.Execute(this);
        End();
    });
}

UiRenderer::~UiRenderer() {
    g_current = nullptr;
    _pass.Dispose();
    _layers.Clear();
    for (auto& [size, slot] : _fonts)
        if (slot.texture) glDeleteTextures(1, &slot.texture);
    glDeleteBuffers(1, &_vbo);
    glDeleteBuffers(1, &_ebo);
    glDeleteVertexArrays(1, &_vao);
}

UiRenderer* UiRenderer::Current() {
    return g_current;
}

Subscription UiRenderer::AddLayer(std::function<void(UiRenderer&)> draw) {
    if (!draw) throw std::invalid_argument("draw");
    // Layers receive a reference, while the signal carries a pointer; the wrapper converts between
    // them. The empty check above makes a bad callback fail here, at its source, rather than later
    // inside a frame.
    return _layers.Subscribe([fn = std::move(draw)](UiRenderer* ui) { fn(*ui); });
}

void UiRenderer::Begin() {
    // Clearing here rather than in End keeps the last frame's geometry readable through Batch()
    // until the next frame starts.
    _batch.Clear();
}

void UiRenderer::DrawQuad(const ScreenRect& rect, const glm::vec4& color) {
    // A white texture lets plain quads share the single program End uses for everything, and
    // neighbouring plain quads need no texture change.
    _batch.SetTexture(_renderer.WhiteTexture());
    _batch.AddQuad(rect, color);
}

void UiRenderer::DrawTexture(GLuint texture, const ScreenRect& rect, const glm::vec4& color,
                             const UvRect& uv) {
    _batch.SetTexture(texture);
    _batch.AddQuad(rect, color, uv);
}

void UiRenderer::DrawSprite(const std::string& path, const ScreenRect& rect, const glm::vec4& color) {
    DrawTexture(_renderer.TextureFor(path), rect, color);
}

void UiRenderer::DrawFilled(const std::string& spritePath, const ScreenRect& rect, const glm::vec4& color,
                            QuadFill method, float amount, QuadFillOrigin origin, bool clockwise) {
    _batch.SetTexture(spritePath.empty() ? _renderer.WhiteTexture() : _renderer.TextureFor(spritePath));
    _batch.AddFilledQuad(rect, color, {}, method, amount, origin, clockwise);
}

void UiRenderer::SetFontPath(std::string path) {
    // Atlases belong to the old font file, so every size is dropped and reopened on demand.
    // Resetting _fontFailed is what allows another try after a failed open.
    for (auto& [size, slot] : _fonts)
        if (slot.texture) glDeleteTextures(1, &slot.texture);
    _fonts.clear();
    _fontPath = std::move(path);
    _fontFailed = false;
}

FontAtlas* UiRenderer::Font(int pixelSize) {
    // The cache is consulted before the failure flag, so sizes opened earlier keep working after
    // another size fails. Once the flag is set, new sizes return nullptr at once, which keeps the
    // error from being logged every frame.
    if (const auto it = _fonts.find(pixelSize); it != _fonts.end()) return it->second.atlas.get();
    if (_fontFailed) return nullptr;
    if (_fontPath.empty()) _fontPath = FontAtlas::DefaultFontPath();
    try {
        if (_fontPath.empty()) throw std::runtime_error("fontconfig found no font");
        FontSlot slot;
        slot.atlas = std::make_unique<FontAtlas>(_fontPath, pixelSize);
        return _fonts.emplace(pixelSize, std::move(slot)).first->second.atlas.get();
    } catch (const std::exception& e) {
        Debug::LogError(std::string("UI text cannot be drawn: ") + e.what());
        _fontFailed = true;
        return nullptr;
    }
}

glm::vec2 UiRenderer::DrawText(std::string_view utf8, glm::vec2 origin, int pixelSize,
                               const glm::vec4& color) {
    FontAtlas* font = Font(pixelSize);
    if (!font) return origin;
    // A non-null font means Font has found or inserted this size, so the lookup cannot miss.
    FontSlot& slot = _fonts.find(pixelSize)->second;
    // Only the texture name is needed now, to tag the batch's quads; the pixels follow in
    // UploadFonts. MeasureText makes no texture, so sizes that are only measured are never
    // uploaded.
    if (!slot.texture) glGenTextures(1, &slot.texture);
    return font->AddText(_batch, utf8, origin, color, slot.texture);
}

float UiRenderer::MeasureText(std::string_view utf8, int pixelSize) {
    FontAtlas* font = Font(pixelSize);
    return font ? font->MeasureWidth(utf8) : 0.0f;
}

void UiRenderer::UploadFonts() {
    for (auto& [size, slot] : _fonts) {
        // The version comparison spares unchanged atlases a full upload each frame.
        if (!slot.texture || slot.uploaded == slot.atlas->Version()) continue;
        glBindTexture(GL_TEXTURE_2D, slot.texture);
        const FontAtlas& a = *slot.atlas;
        // Storage is allocated anew only when the atlas dimensions change. A new slot has width
        // and height 0, so its first upload of a non-empty atlas comes this way and also sets the
        // sampling parameters.
        if (slot.width != a.AtlasWidth() || slot.height != a.AtlasHeight()) {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, a.AtlasWidth(), a.AtlasHeight(), 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, a.Pixels().data());
            // The default minifying filter expects mipmaps, and only level 0 is supplied; without
            // this the texture would be incomplete and not sample properly.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            slot.width = a.AtlasWidth();
            slot.height = a.AtlasHeight();
        } else {
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, a.AtlasWidth(), a.AtlasHeight(), GL_RGBA,
                            GL_UNSIGNED_BYTE, a.Pixels().data());
        }
        slot.uploaded = a.Version();
    }
}

void UiRenderer::End() {
    // Must come after the layers, which may have added glyphs, and before the draw calls that
    // sample them.
    UploadFonts();
    if (_batch.Empty()) return;
    const GlProgram* program = _renderer.Program("UI", 0);
    if (!program) return;
    _renderer.BindScreen();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha gets its own source factor so that coverage adds up properly. Drawing alpha 0.5 over
    // an opaque pixel gives 0.5 + 1 * 0.5 = 1; with GL_SRC_ALPHA for alpha too, it would give 0.25
    // + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program->Id());
    glUniform2f(program->Location("uScreenSize"), static_cast<float>(_renderer.ScreenWidth()),
                static_cast<float>(_renderer.ScreenHeight()));
    // Binding the vertex array also brings back _ebo as the element buffer, which the index
    // uploads below rely on.
    glBindVertexArray(_vao);
    const auto& vertices = _batch.Vertices();
    const auto& indices = _batch.Indices();
    // Grow the buffers when needed; otherwise overwrite in place.
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    const std::size_t vbytes = vertices.size() * sizeof(UiVertex);
    if (vbytes > _vboCapacity) {
        // Twice the need is reserved so that slow growth does not reallocate each frame: 1000
        // bytes reserve 2000, 1500 then fits, and 2100 reserves 4200. Capacities never shrink.
        _vboCapacity = vbytes * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vboCapacity), nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vbytes), vertices.data());
    const std::size_t ibytes = indices.size() * sizeof(std::uint32_t);
    if (ibytes > _eboCapacity) {
        _eboCapacity = ibytes * 2;
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(_eboCapacity), nullptr,
                     GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ibytes), indices.data());
    glActiveTexture(GL_TEXTURE0);
    // Runs are drawn in batch order, so later quads cover earlier ones. firstIndex counts indices
    // while GL wants bytes: a run starting at index 6 begins at byte 24.
    for (const UiBatch::Run& run : _batch.Runs()) {
        glBindTexture(GL_TEXTURE_2D, run.texture);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<std::uintptr_t>(run.firstIndex) *
                                                     sizeof(std::uint32_t)));
    }
    glBindVertexArray(0);
}

} // namespace Engine
