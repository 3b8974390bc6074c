/*
 * Turns UTF-8 text into textured quads, drawing each glyph into a CPU-side atlas the first time it
 * is needed. Measuring and laying out text both decode code points and ask GetGlyph, which serves
 * the cache or has Render rasterise the glyph and Place find room for it. Cells are never moved or
 * freed, so quads made earlier keep valid texture coordinates. Pixel changes raise the version, by
 * which a user of the pixels can tell that its texture is out of date.
 */
#include "engine/backend/FontAtlas.h"

#include "engine/core/Debug.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace Engine {

namespace {
constexpr int kMaxAtlasSize = 4096;
constexpr int kPadding = 1; // keeps linear filtering from bleeding between neighbours
} // namespace

std::string FontAtlas::FindFont(std::string_view family) {
    // Loads a configuration private to this call, which is why it is destroyed at the end.
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return {};
    std::string found;
    // The view may lack a terminating zero, hence the temporary string, which lives until the call
    // returns. A name that cannot be parsed gives a null pattern.
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(std::string(family).c_str()));
    if (pattern) {
        // Fontconfig expects both substitutions before a match; they apply the configured rules
        // and fill in what the pattern leaves open.
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        // The match is the closest font rather than an exact one, so a family that is not
        // installed can still yield a file.
        if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
            FcChar8* file = nullptr;
            // The file name belongs to the matched pattern, so it is copied before that pattern is
            // destroyed.
            if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
                found = reinterpret_cast<const char*>(file);
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
    }
    FcConfigDestroy(config);
    return found;
}

std::string FontAtlas::DefaultFontPath() {
    // An empty variable counts as unset. A path is tried before a family name, and a setting that
    // yields neither falls through to the default after a warning.
    if (const char* setting = std::getenv("QB_UI_FONT"); setting && *setting) {
        // With an error code, an unreadable path counts as no file instead of raising an
        // exception.
        std::error_code ec;
        if (std::filesystem::is_regular_file(setting, ec)) return setting;
        if (std::string found = FindFont(setting); !found.empty()) return found;
        Debug::LogWarning(std::string("QB_UI_FONT=\"") + setting +
                          "\" is neither a font file nor a known family");
    }
    return FindFont("DejaVu Sans");
}

FontAtlas::FontAtlas(const std::string& path, int pixelSize, int atlasWidth, int atlasHeight)
    : _path(path), _pixelSize(pixelSize), _width(atlasWidth), _height(atlasHeight) {
    if (pixelSize <= 0) throw std::invalid_argument("pixelSize");
    if (atlasWidth <= 0 || atlasWidth > kMaxAtlasSize) throw std::invalid_argument("atlasWidth");
    if (atlasHeight <= 0 || atlasHeight > kMaxAtlasSize) throw std::invalid_argument("atlasHeight");
    // SDL_ttf counts its starts, so several atlases can coexist as long as each start is paired
    // with one TTF_Quit, here on failure or in the destructor.
    if (TTF_Init() != 0) throw std::runtime_error(std::string("SDL_ttf cannot start: ") + TTF_GetError());
    _font = TTF_OpenFont(path.c_str(), pixelSize);
    if (!_font) {
        const std::string error = TTF_GetError();
        TTF_Quit();
        throw std::runtime_error("Cannot open font \"" + path + "\": " + error);
    }
    _ascent = TTF_FontAscent(_font);
    _descent = TTF_FontDescent(_font);
    _lineHeight = TTF_FontLineSkip(_font);
    // Four bytes per pixel: the default 1024 x 1024 atlas takes 4,194,304 bytes.
    _pixels.assign(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height) * 4, 0);
    // Transparent white, so filtering at glyph edges blends toward the text colour.
    for (std::size_t i = 0; i < _pixels.size(); i += 4)
        _pixels[i] = _pixels[i + 1] = _pixels[i + 2] = 255;
}

FontAtlas::~FontAtlas() {
    // The font must be closed while SDL_ttf is still running.
    TTF_CloseFont(_font);
    TTF_Quit();
}

// `at` must lie inside the text. It moves by at least one byte on every path, so loops over a text
// end even when the bytes are malformed.
char32_t FontAtlas::DecodeUtf8(std::string_view text, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    // The lead byte's high bits give the length: 0xC3 >> 5 is 6, so two bytes. A stray
    // continuation byte such as 0xA9 matches nothing and gives 0.
    int length = lead < 0x80           ? 1
                 : (lead >> 5) == 0x6  ? 2
                 : (lead >> 4) == 0xE  ? 3
                 : (lead >> 3) == 0x1E ? 4
                                       : 0;
    if (length == 0 || at + static_cast<std::size_t>(length) > text.size()) {
        ++at;
        return U'\uFFFD';
    }
    // The mask drops the length bits, leaving 0x1F for two bytes, 0x0F for three and 0x07 for
    // four. For C3 A9 this gives 3, and the loop then makes (3 << 6) | 0x29 = 0xE9.
    char32_t cp = length == 1 ? lead : lead & (0xFF >> (length + 1));
    for (int i = 1; i < length; ++i) {
        const unsigned char next = byte(at + static_cast<std::size_t>(i));
        // Only the lead byte is skipped, so the byte that broke the sequence is decoded by itself:
        // C3 41 gives U+FFFD and then "A".
        if ((next & 0xC0) != 0x80) {
            ++at;
            return U'\uFFFD';
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    at += static_cast<std::size_t>(length);
    return cp;
}

// Packs cells left to right on shelves stacked by rising y. `x` and `y` are written only on
// success.
bool FontAtlas::Place(int width, int height, int& x, int& y) {
    if (width + kPadding > _width) return false;
    // In a 1024-wide atlas with the shelf filled to 1000, a 30-wide glyph needs 1031 and opens a
    // new shelf. If the old one began at 0 and was 20 high, the new one begins at 21.
    if (_shelfX + width + kPadding > _width) {
        _shelfY += _shelfHeight + kPadding;
        _shelfX = 0;
        _shelfHeight = 0;
    }
    if (_shelfY + height + kPadding > _height) return false;
    x = _shelfX;
    y = _shelfY;
    _shelfX += width + kPadding;
    // The current shelf is the last one, so it can still grow taller without running into another.
    _shelfHeight = std::max(_shelfHeight, height);
    return true;
}

const FontAtlas::Glyph* FontAtlas::Render(char32_t codepoint) {
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    if (!TTF_GlyphIsProvided32(_font, codepoint) ||
        TTF_GlyphMetrics32(_font, codepoint, &minX, &maxX, &minY, &maxY, &advance) != 0)
        return nullptr;
    Glyph glyph;
    glyph.advance = advance;
    SDL_Surface* drawn = TTF_RenderGlyph32_Blended(_font, codepoint, SDL_Color{255, 255, 255, 255});
    if (drawn) {
        // RGBA32 means the bytes lie in memory as R, G, B, A on any machine, so the coverage is
        // the fourth byte of each pixel.
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(drawn);
        // A glyph without a drawn surface keeps a zero-sized cell but is still cached, so its
        // advance counts in the layout.
        if (argb && argb->w > 0 && argb->h > 0) {
            int x = 0, y = 0;
            // A glyph refused for lack of room is not cached, so a later lookup tries again.
            if (!Place(argb->w, argb->h, x, y)) {
                SDL_FreeSurface(argb);
                Debug::LogWarning("Font atlas of \"" + _path + "\" is full");
                return nullptr;
            }
            glyph.x = x;
            glyph.y = y;
            glyph.width = argb->w;
            glyph.height = argb->h;
            SDL_LockSurface(argb);
            // Rows are flipped while copying: a 20-high glyph at y = 21 puts its row 0 in atlas
            // row 40 and its row 19 in row 21. The source steps by pitch, which may exceed the
            // width times four.
            for (int row = 0; row < argb->h; ++row) {
                const auto* src = static_cast<const std::uint8_t*>(argb->pixels) +
                                  static_cast<std::size_t>(row) * static_cast<std::size_t>(argb->pitch);
                // The surface's top row goes to the cell's highest row.
                const std::size_t dstRow = static_cast<std::size_t>(y + argb->h - 1 - row);
                for (int col = 0; col < argb->w; ++col) {
                    const std::size_t at =
                        (dstRow * static_cast<std::size_t>(_width) + static_cast<std::size_t>(x + col)) * 4;
                    // Only alpha is copied; the colour stays the white set in the constructor.
                    _pixels[at + 3] = src[static_cast<std::size_t>(col) * 4 + 3];
                }
            }
            SDL_UnlockSurface(argb);
            ++_version;
        }
        if (argb) SDL_FreeSurface(argb);
    }
    ++_rendered;
    // Elements of an unordered_map stay put when it rehashes and none is erased, so the returned
    // pointer is good for the atlas's lifetime.
    return &_glyphs.emplace(codepoint, glyph).first->second;
}

const FontAtlas::Glyph* FontAtlas::GetGlyph(char32_t codepoint) {
    if (const auto it = _glyphs.find(codepoint); it != _glyphs.end()) return &it->second;
    if (_missing.count(codepoint)) return nullptr;
    if (const Glyph* glyph = Render(codepoint)) return glyph;
    // Later lookups of a code point the font lacks stop here.
    if (!TTF_GlyphIsProvided32(_font, codepoint)) _missing.insert(codepoint);
    return nullptr;
}

float FontAtlas::MeasureWidth(std::string_view utf8) {
    float width = 0;
    char32_t previous = 0;
    for (std::size_t at = 0; at < utf8.size();) {
        const char32_t cp = DecodeUtf8(utf8, at);
        const Glyph* g = GetGlyph(cp);
        // A skipped code point leaves `previous` alone, so the glyphs on either side of it are
        // kerned as neighbours.
        if (!g) continue;
        if (previous) width += static_cast<float>(TTF_GetFontKerningSizeGlyphs32(_font, previous, cp));
        width += static_cast<float>(g->advance);
        previous = cp;
    }
    return width;
}

// Follows the same skipping, kerning and advance rules as MeasureWidth, and the two must change
// together or measured text will not line up. Glyphs first drawn here change Pixels(), so
// `texture` has to be updated from them before the batch is drawn.
glm::vec2 FontAtlas::AddText(UiBatch& batch, std::string_view utf8, glm::vec2 origin, const glm::vec4& color,
                             std::uint32_t texture) {
    batch.SetTexture(texture);
    glm::vec2 pen = origin;
    char32_t previous = 0;
    const float w = static_cast<float>(_width);
    for (std::size_t at = 0; at < utf8.size();) {
        const char32_t cp = DecodeUtf8(utf8, at);
        const Glyph* g = GetGlyph(cp);
        if (!g) continue; // left out, as measured
        if (previous) pen.x += static_cast<float>(TTF_GetFontKerningSizeGlyphs32(_font, previous, cp));
        previous = cp;
        // An empty cell gets no quad, but the pen still advances below.
        if (g->width > 0) {
            // SDL_ttf draws a glyph in a cell whose top is the font's ascent above the baseline.
            const float top = pen.y + static_cast<float>(_ascent);
            const ScreenRect rect{pen.x, top - static_cast<float>(g->height), static_cast<float>(g->width),
                                  static_cast<float>(g->height)};
            const float h = static_cast<float>(_height);
            // With y pointing up, a baseline at 100, an ascent of 15 and a height of 19 put the
            // quad between 96 and 115. The atlas rows also run upwards, so g->y is the quad's
            // bottom edge; a cell at x = 512 in a 1024-wide atlas starts at 0.5.
            batch.AddQuad(rect, color,
                          {static_cast<float>(g->x) / w, static_cast<float>(g->y) / h,
                           static_cast<float>(g->x + g->width) / w,
                           static_cast<float>(g->y + g->height) / h});
        }
        pen.x += static_cast<float>(g->advance);
    }
    return pen;
}

} // namespace Engine
