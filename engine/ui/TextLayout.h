#pragma once

#include "engine/ui/Text.h"

#include <glm/vec2.hpp>

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

namespace Engine {

// Font measurements text layout needs, in pixels, for a font size in pixels.
class TextMetrics {
public:
    virtual ~TextMetrics() = default;
    // One line of UTF-8 text; glyphs the font lacks take no room (they are not drawn).
    virtual float Width(std::string_view utf8, int pixelSize) = 0;
    virtual float Ascent(int pixelSize) = 0;  // above the baseline, positive
    virtual float Descent(int pixelSize) = 0; // below the baseline, negative
    virtual float LineHeight(int pixelSize) = 0;
};

// A stretch of text in one size; `size` in canvas units.
struct TextLayoutRun {
    std::string_view text;
    float size = 0;
};

struct TextLayoutOptions {
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1.0f; // times the font's line height
    bool wrap = true;         // break lines at word boundaries to stay inside the width
    // Shrink every run by the same factor, from `fontSize` down to `minFontSize` at most,
    // until the text fits the rectangle.
    bool bestFit = false;
    int fontSize = 24; // canvas units: the size the runs' sizes are given at
    int minFontSize = 10;
    float pixelsPerUnit = 1.0f; // the canvas scale factor
};

// A piece of one run on one line, drawn from `baseline` (pixels from the rectangle's
// lower-left corner, not rounded). Bytes [begin, end) of that run's text.
struct TextSpan {
    std::size_t run = 0;
    std::size_t begin = 0;
    std::size_t end = 0;
    int pixelSize = 0;
    glm::vec2 baseline{0.0f};
    float width = 0;
};

struct TextLayoutResult {
    std::vector<TextSpan> spans; // line by line, left to right
    std::size_t lineCount = 0;
    int fontSize = 0;  // canvas units of the base size used (smaller than asked after best fit)
    float width = 0;   // of the widest line, pixels
    float height = 0;  // from the first line's ascent to the last one's descent, pixels
    bool fits = false; // inside the rectangle both ways
};

// Lays `runs` out in a rectangle of `rectSize` pixels: lines break at '\n' and, when wrapping,
// at spaces before a word that would cross the right edge (a word wider than the whole line
// breaks between characters); spaces at a wrapped line's end take no room. Lines are placed by
// the alignment (horizontally one by one, vertically as a block), each baseline
// lineSpacing x the line's height below the one above. Text taller than the rectangle is
// laid out anyway, overflowing as its alignment says; a rectangle of no width does not wrap.
TextLayoutResult LayOutText(std::span<const TextLayoutRun> runs, glm::vec2 rectSize,
                            const TextLayoutOptions& options, TextMetrics& metrics);

} // namespace Engine
