#pragma once

#include "engine/backend/UiBatch.h"
#include "engine/display/Screen.h"
#include "engine/reactive/Disposable.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextLayout.h"

#include <glm/glm.hpp>

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Engine {

class Graphic;
class UiRenderer;
struct UiDrawEntry;

// One thing to draw for the UI model, in screen pixels (origin bottom-left). Views point into
// the graphics' own strings, so a command list is only good until the UI model next changes.
struct UiDrawCommand {
    enum class Kind { Quad, Sprite, Filled, Text };

    Kind kind = Kind::Quad;
    const Graphic* graphic = nullptr;
    ScreenRect rect;         // where the quad, sprite or fill goes; for text the graphic's rectangle
    glm::vec4 color{1.0f};   // draw colour (canvas groups included)
    std::string_view sprite; // Sprite and Filled: the sprite's resource path (empty: plain colour)
    QuadFill fill = QuadFill::Horizontal;
    QuadFillOrigin fillOrigin = QuadFillOrigin::Left;
    float fillAmount = 1.0f;
    bool clockwise = true;
    std::string_view text;    // Text: one line in one colour and size
    glm::vec2 baseline{0.0f}; // Text: where that line's baseline starts
    int pixelSize = 0;        // Text: font size in screen pixels
};

// Font measurements the layout needs (see TextLayout).
using UiTextMetrics = TextMetrics;

// Keeps each text graphic's last layout while its text, sizes, rectangle and settings stay
// the same, so a steady UI lays nothing out again. Layouts hold byte offsets, never views,
// so a graphic destroyed and another made at its address cannot read freed text.
class UiTextLayoutCache {
public:
    const TextLayoutResult& LayOut(const Graphic& graphic, std::span<const TextLayoutRun> runs,
                                   glm::vec2 rectSize, const TextLayoutOptions& options,
                                   TextMetrics& metrics);
    // Forgets the graphics not laid out since the last sweep.
    void Sweep();
    std::size_t Size() const { return _entries.size(); }
    // How many layouts were computed rather than reused.
    std::size_t Computed() const { return _computed; }

private:
    struct Entry {
        std::string text;                                // the runs' texts, one after another
        std::vector<std::pair<std::size_t, float>> runs; // each run's length and size
        glm::vec2 rectSize{0.0f};
        TextLayoutOptions options;
        TextLayoutResult result;
        bool used = false;
    };
    static bool Matches(const Entry& e, std::span<const TextLayoutRun> runs, glm::vec2 rectSize,
                        const TextLayoutOptions& options);

    std::unordered_map<const Graphic*, Entry> _entries;
    std::size_t _computed = 0;
};

// Turns the UI model's draw list into draw commands, in the same order, leaving out graphics
// that cannot be seen (alpha 0, an empty rectangle, no text, a fill of 0):
//  - an Image becomes a Sprite (or a plain Quad without a sprite) over its DrawRect(), or, when
//    filled, a Filled command with its method, origin, amount and direction;
//  - a Text becomes one Text command per line, laid out in its rectangle by LayOutText (lines
//    break at '\n' and, when the text wraps, at word boundaries; alignment, line spacing and
//    best fit as the Text says), the size being fontSize times the canvas scale factor;
//  - a RichText is laid out the same way over its styled runs: one Text command per piece of a
//    run on a line, each in its run's colour and size (bold and italic are drawn in the regular
//    face). Its sub meshes draw nothing themselves: the owner has drawn their runs.
// Rectangles are the screen bounds of the graphic's rectangle (rotation is not drawn).
// Baselines are snapped to whole pixels so glyphs stay sharp. `out` is cleared first; its
// storage is kept. With a cache, unchanged texts are not laid out again.
void BuildUiDrawCommands(const std::vector<UiDrawEntry>& entries, UiTextMetrics& metrics,
                         std::vector<UiDrawCommand>& out, UiTextLayoutCache* cache = nullptr);

// The UI model drawn by the desktop UI renderer: a layer that every frame walks
// Canvas::CollectDrawList() and draws the commands BuildUiDrawCommands makes from it. Sprite
// paths are resource paths (Resources), or file paths when no such resource exists; each is
// resolved once. RunDesktop installs one.
class UiModelRenderer {
public:
    explicit UiModelRenderer(UiRenderer& ui);
    UiModelRenderer(const UiModelRenderer&) = delete;
    UiModelRenderer& operator=(const UiModelRenderer&) = delete;

    // What the last frame drew (the views may be stale once the UI model changes).
    const std::vector<UiDrawCommand>& LastCommands() const { return _commands; }

private:
    void Draw(UiRenderer& ui);
    const std::string& SpriteFile(std::string_view path);

    std::vector<UiDrawCommand> _commands;
    std::vector<UiDrawEntry> _entries;
    std::unique_ptr<TextMetrics> _metrics; // the renderer's font, measured without atlases
    UiTextLayoutCache _layouts;
    std::unordered_map<std::string, std::string> _spriteFiles;
    std::string _lookup; // reused key for _spriteFiles
    Subscription _layer;
};

} // namespace Engine
