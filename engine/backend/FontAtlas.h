#pragma once

#include "engine/backend/UiBatch.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace Engine {

// Glyphs of one font at one pixel size, drawn with SDL_ttf on first use and packed into an
// RGBA atlas of fixed size (white, coverage in alpha; rows from the bottom up like a GL
// texture); a glyph that no longer fits is logged and left out. Text is laid out on a
// baseline with the font's kerning.
class FontAtlas {
public:
    struct Glyph {
        int x = 0, y = 0, width = 0, height = 0; // the glyph's cell in the atlas
        int advance = 0;                         // pen movement after it
    };

    // The font file fontconfig picks for a family ("DejaVu Sans"); empty when there is none.
    static std::string FindFont(std::string_view family);
    // The UI font: $QB_UI_FONT when it names a file, else the family it names, else DejaVu
    // Sans; empty when nothing is found.
    static std::string DefaultFontPath();

    // std::runtime_error when the font cannot be opened; `pixelSize` > 0.
    FontAtlas(const std::string& path, int pixelSize, int atlasWidth = 1024, int atlasHeight = 1024);
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    const std::string& Path() const { return _path; }
    int PixelSize() const { return _pixelSize; }
    int Ascent() const { return _ascent; }
    int Descent() const { return _descent; } // negative: below the baseline
    int LineHeight() const { return _lineHeight; }

    // Draws the glyph into the atlas on first use. nullptr for a code point the font lacks
    // (text leaves it out: it takes no room and draws nothing) and when the atlas is full.
    const Glyph* GetGlyph(char32_t codepoint);
    // Width in pixels of one line of UTF-8 text.
    float MeasureWidth(std::string_view utf8);
    // Quads for one line of text whose baseline starts at `origin`, sampling `texture` (the
    // GL texture that holds this atlas). Returns the pen position after the text.
    glm::vec2 AddText(UiBatch& batch, std::string_view utf8, glm::vec2 origin, const glm::vec4& color,
                      std::uint32_t texture);

    int AtlasWidth() const { return _width; }
    int AtlasHeight() const { return _height; }
    const std::vector<std::uint8_t>& Pixels() const { return _pixels; }
    // Rises whenever the atlas pixels change.
    std::uint64_t Version() const { return _version; }
    // How many glyphs were drawn (not served from the cache).
    int RenderedGlyphCount() const { return _rendered; }

    // Next code point of UTF-8 text at `at` (advanced past it); U+FFFD for a bad byte.
    static char32_t DecodeUtf8(std::string_view text, std::size_t& at);

private:
    bool Place(int width, int height, int& x, int& y);
    const Glyph* Render(char32_t codepoint);

    std::string _path;
    int _pixelSize;
    TTF_Font* _font = nullptr;
    int _ascent = 0, _descent = 0, _lineHeight = 0;
    int _width, _height;
    std::vector<std::uint8_t> _pixels;
    int _shelfX = 0, _shelfY = 0, _shelfHeight = 0;
    std::unordered_map<char32_t, Glyph> _glyphs;
    std::unordered_set<char32_t> _missing;
    std::uint64_t _version = 1;
    int _rendered = 0;
};

} // namespace Engine
