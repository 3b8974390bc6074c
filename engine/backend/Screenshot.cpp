/*
 * Copies a bottom-up pixel buffer into a temporary SDL surface, flipping the row order on the way,
 * and has SDL_image encode that surface; bad sizes throw, while SDL failures return false.
 */
#include "engine/backend/Screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <stdexcept>

namespace Engine {

bool SavePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgbaBottomUp,
             std::string* error) {
    if (width <= 0) throw std::invalid_argument("width");
    if (height <= 0) throw std::invalid_argument("height");
    // Widened before multiplying, so a large width cannot overflow int.
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    if (rgbaBottomUp.size() != row * static_cast<std::size_t>(height))
        throw std::invalid_argument("rgbaBottomUp");
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        if (error) *error = SDL_GetError();
        return false;
    }
    SDL_LockSurface(surface);
    // PNG rows run top down: with height 3, y = 0 takes source row 2. Rows go one at a time
    // because the surface's pitch may exceed `row`.
    for (int y = 0; y < height; ++y)
        std::memcpy(static_cast<std::uint8_t*>(surface->pixels) +
                        static_cast<std::size_t>(y) * static_cast<std::size_t>(surface->pitch),
                    rgbaBottomUp.data() + static_cast<std::size_t>(height - 1 - y) * row, row);
    SDL_UnlockSurface(surface);
    const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!ok && error) *error = IMG_GetError();
    SDL_FreeSurface(surface);
    return ok;
}

} // namespace Engine
