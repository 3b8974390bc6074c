#pragma once

#include "engine/ui/TextLayout.h"

#include <map>
#include <string>
#include <unordered_map>

typedef struct _TTF_Font TTF_Font;

namespace Engine {

// Real font measurements for text layout, straight from SDL_ttf: one open font per pixel
// size, no atlas, no window. Widths add glyph advances and kerning exactly as FontAtlas lays
// a line out, leaving out code points the font lacks, so what is measured is what is drawn.
// Without a usable font file it estimates from the size (and says so once in the log).
class TtfTextMetrics : public TextMetrics {
public:
    explicit TtfTextMetrics(std::string fontPath);
    ~TtfTextMetrics() override;
    TtfTextMetrics(const TtfTextMetrics&) = delete;
    TtfTextMetrics& operator=(const TtfTextMetrics&) = delete;

    const std::string& FontPath() const { return _path; }
    bool HasFont() const { return _usable; }
    bool HasGlyph(char32_t codepoint, int pixelSize);

    float Width(std::string_view utf8, int pixelSize) override;
    float Ascent(int pixelSize) override;
    float Descent(int pixelSize) override;
    float LineHeight(int pixelSize) override;

private:
    struct Face {
        TTF_Font* font = nullptr;
        std::unordered_map<char32_t, int> advances; // -1: not in the font
    };
    Face* FaceAt(int pixelSize);
    int Advance(Face& face, char32_t codepoint);

    std::string _path;
    bool _ttf = false;   // TTF_Init succeeded
    bool _usable = true; // until a face fails to open
    std::map<int, Face> _faces;
};

} // namespace Engine
