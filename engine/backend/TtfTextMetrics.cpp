/*
 * Measures text with SDL_ttf, opening a font face for a pixel size on first use and remembering
 * each glyph's advance in it. The public measurements all go through FaceAt; when it returns null
 * they estimate from the pixel size instead. One failure to open a face turns estimates on for
 * every size from then on, so real and estimated sizes do not mix afterwards.
 */
#include "engine/backend/TtfTextMetrics.h"

#include "engine/backend/FontAtlas.h"
#include "engine/core/Debug.h"

#include <SDL_ttf.h>

#include <algorithm>

namespace Engine {

TtfTextMetrics::TtfTextMetrics(std::string fontPath) : _path(std::move(fontPath)) {
    _ttf = TTF_Init() == 0;
    if (!_ttf || _path.empty()) {
        _usable = false;
        Debug::LogWarning("Text is measured without a font (" +
                          std::string(_ttf ? "none found" : TTF_GetError()) + "); sizes are estimates");
    }
}

TtfTextMetrics::~TtfTextMetrics() {
    // Faces must be closed before TTF_Quit, since a font may not be used or closed once the
    // library has shut down.
    for (auto& [size, face] : _faces)
        if (face.font) TTF_CloseFont(face.font);
    if (_ttf) TTF_Quit();
}

TtfTextMetrics::Face* TtfTextMetrics::FaceAt(int pixelSize) {
    if (!_usable) return nullptr;
    pixelSize = std::max(1, pixelSize);
    auto it = _faces.find(pixelSize);
    if (it == _faces.end()) {
        Face face;
        face.font = TTF_OpenFont(_path.c_str(), pixelSize);
        if (!face.font) {
            _usable = false;
            Debug::LogWarning("Cannot open font \"" + _path + "\" (" + TTF_GetError() +
                              "); text sizes are estimates");
            return nullptr;
        }
        // Map nodes do not move when others are added, so the pointer returned below stays valid
        // while further sizes are opened.
        it = _faces.emplace(pixelSize, std::move(face)).first;
    }
    return &it->second;
}

int TtfTextMetrics::Advance(Face& face, char32_t codepoint) {
    const auto it = face.advances.find(codepoint);
    if (it != face.advances.end()) return it->second;
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    const bool provided = TTF_GlyphIsProvided32(face.font, codepoint) &&
                          TTF_GlyphMetrics32(face.font, codepoint, &minX, &maxX, &minY, &maxY, &advance) == 0;
    // Missing glyphs are stored as -1 too, so the font is asked only once about each code point at
    // a given size.
    const int value = provided ? advance : -1;
    face.advances.emplace(codepoint, value);
    return value;
}

bool TtfTextMetrics::HasGlyph(char32_t codepoint, int pixelSize) {
    Face* face = FaceAt(pixelSize);
    return face && Advance(*face, codepoint) >= 0;
}

float TtfTextMetrics::Width(std::string_view utf8, int pixelSize) {
    Face* face = FaceAt(pixelSize);
    float width = 0;
    char32_t previous = 0;
    for (std::size_t at = 0; at < utf8.size();) {
        const char32_t cp = FontAtlas::DecodeUtf8(utf8, at);
        if (!face) {
            // Without a face each code point counts as 0.55 of the size: three at 20 pixels
            // measure 33.
            width += 0.55f * static_cast<float>(pixelSize);
            continue;
        }
        const int advance = Advance(*face, cp);
        if (advance < 0) continue; // left out when drawn
        // The first glyph has no predecessor and so no kerning. A skipped code point leaves
        // previous alone, so the glyphs on either side of it are kerned as neighbours.
        if (previous) width += static_cast<float>(TTF_GetFontKerningSizeGlyphs32(face->font, previous, cp));
        width += static_cast<float>(advance);
        previous = cp;
    }
    return width;
}

float TtfTextMetrics::Ascent(int pixelSize) {
    Face* face = FaceAt(pixelSize);
    return face ? static_cast<float>(TTF_FontAscent(face->font)) : 0.8f * static_cast<float>(pixelSize);
}

float TtfTextMetrics::Descent(int pixelSize) {
    Face* face = FaceAt(pixelSize);
    // Descent is negative, below the baseline, in the estimate as in SDL_ttf. At 20 pixels the
    // estimates are ascent 16, descent -4 and line height 24.
    return face ? static_cast<float>(TTF_FontDescent(face->font)) : -0.2f * static_cast<float>(pixelSize);
}

float TtfTextMetrics::LineHeight(int pixelSize) {
    Face* face = FaceAt(pixelSize);
    return face ? static_cast<float>(TTF_FontLineSkip(face->font)) : 1.2f * static_cast<float>(pixelSize);
}

} // namespace Engine
