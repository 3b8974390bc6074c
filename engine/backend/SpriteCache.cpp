/*
 * Decodes image files into bottom-up RGBA8 bitmaps and keeps the results by path. Get looks in the
 * map first and calls Load on a miss. It stores whatever comes back, null included, so a failed
 * path is not read again until Clear.
 */
#include "engine/backend/SpriteCache.h"

#include "engine/core/Debug.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace Engine {

std::uint32_t Bitmap::Pixel(int x, int y) const {
    // x must lie in 0..width-1 and y in 0..height-1, with y counted from the bottom. In an image 4
    // pixels wide, (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
    const std::size_t at =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return (std::uint32_t{rgba[at]} << 24) | (std::uint32_t{rgba[at + 1]} << 16) |
           (std::uint32_t{rgba[at + 2]} << 8) | std::uint32_t{rgba[at + 3]};
}

std::shared_ptr<Bitmap> SpriteCache::Load(const std::string& path, std::string* error) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        if (error) *error = IMG_GetError();
        return nullptr;
    }
    // RGBA32 means bytes in memory order R, G, B, A on either endianness, which Pixel relies on.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    auto image = std::make_shared<Bitmap>();
    image->width = rgba->w;
    image->height = rgba->h;
    const std::size_t row = static_cast<std::size_t>(rgba->w) * 4;
    image->rgba.resize(row * static_cast<std::size_t>(rgba->h));
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        // Source rows are pitch bytes apart, which can exceed width * 4 because of padding, so
        // rows are copied one by one.
        const auto* src = static_cast<const std::uint8_t*>(rgba->pixels) +
                          static_cast<std::size_t>(y) * static_cast<std::size_t>(rgba->pitch);
        std::memcpy(image->rgba.data() + static_cast<std::size_t>(rgba->h - 1 - y) * row, src, row);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

std::shared_ptr<const Bitmap> SpriteCache::Get(const std::string& path) {
    if (const auto it = _images.find(path); it != _images.end()) return it->second;
    // Counts attempts, so a failed read is included.
    ++_loads;
    std::string error;
    std::shared_ptr<const Bitmap> image = Load(path, &error);
    if (!image) Debug::LogWarning("Cannot read image \"" + path + "\": " + error);
    _images.emplace(path, image);
    return image;
}

} // namespace Engine
