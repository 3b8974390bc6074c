/*
 * Encodes bottom-up RGBA pixels as a PNG in memory and then writes the bytes to disk. SavePng
 * flips the rows into an SDL surface, lets SDL_image encode it through the stream made by
 * MemoryWriter, and hands the finished buffer to WriteFile. The path is opened only after encoding
 * succeeded, so an encoding failure leaves an existing file as it was.
 */
#include "engine/backend/Screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Engine {

namespace {

// SDL_image's own file writing does not report a failed write or close (a full disk gives a
// truncated file and success), so the PNG is encoded into memory and written here.
SDL_RWops* MemoryWriter(std::vector<std::uint8_t>& bytes) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    // The stream borrows the vector, which must outlive it; closing the stream frees only the
    // stream and leaves the bytes to the caller.
    rw->hidden.unknown.data1 = &bytes;
    rw->size = [](SDL_RWops* self) -> Sint64 {
        return static_cast<Sint64>(
            static_cast<std::vector<std::uint8_t>*>(self->hidden.unknown.data1)->size());
    };
    // Appending only: seeking reports the end, which is where the encoder writes.
    rw->seek = [](SDL_RWops* self, Sint64 offset, int whence) -> Sint64 {
        const auto size =
            static_cast<Sint64>(static_cast<std::vector<std::uint8_t>*>(self->hidden.unknown.data1)->size());
        // An offset of 0 from the current position is how SDL asks for the position, and here that
        // is always the end of the data.
        if ((whence == RW_SEEK_CUR || whence == RW_SEEK_END) && offset == 0) return size;
        if (whence == RW_SEEK_SET && offset == size) return size;
        return SDL_SetError("the PNG buffer can only be appended to");
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
        auto& out = *static_cast<std::vector<std::uint8_t>*>(self->hidden.unknown.data1);
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        out.insert(out.end(), bytes, bytes + size * count);
        // SDL expects the number of objects written, not bytes: size 1 and count 500 append 500
        // bytes and return 500.
        return count;
    };
    rw->close = [](SDL_RWops* self) -> int {
        SDL_FreeRW(self);
        return 0;
    };
    return rw;
}

// Writes all of `bytes` to `path`, checking every write, the sync and the close.
bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string* error) {
    const auto fail = [&](int code) {
        if (error) *error = std::strerror(code);
        return false;
    };
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail(errno);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        // A signal interrupted the call before it wrote anything, so the same range is tried
        // again.
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) {
            // The code is saved before close can overwrite errno. A write of 0 bytes sets no
            // errno, so EIO stands in and the loop cannot spin.
            const int code = wrote < 0 ? errno : EIO;
            ::close(fd);
            return fail(code);
        }
        // A write may take only part: if 4096 of 10000 bytes go out, the next pass sends the
        // remaining 5904 from offset 4096.
        done += static_cast<std::size_t>(wrote);
    }
    // Some errors (quota, network file systems) surface only at sync or close.
    struct stat info {};
    // Only regular files are synced, because fsync reports an error on things like pipes, which
    // would turn a good write into a failure.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::fsync(fd) != 0) {
        const int code = errno;
        ::close(fd);
        return fail(code);
    }
    if (::close(fd) != 0) return fail(errno);
    return true;
}

} // namespace

bool SavePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgbaBottomUp,
             std::string* error) {
    // Wrong arguments throw, while failures in SDL, encoding or writing return false with a
    // reason. A 3 by 2 image needs rows of 12 bytes and exactly 24 in all.
    if (width <= 0) throw std::invalid_argument("width");
    if (height <= 0) throw std::invalid_argument("height");
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    if (rgbaBottomUp.size() != row * static_cast<std::size_t>(height))
        throw std::invalid_argument("rgbaBottomUp");
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        if (error) *error = SDL_GetError();
        return false;
    }
    SDL_LockSurface(surface);
    // Rows are copied in reverse, as PNG starts at the top: with height 2, surface row 0 takes
    // source row 1. They go one by one because the surface's pitch may be wider than a row.
    for (int y = 0; y < height; ++y)
        std::memcpy(static_cast<std::uint8_t*>(surface->pixels) +
                        static_cast<std::size_t>(y) * static_cast<std::size_t>(surface->pitch),
                    rgbaBottomUp.data() + static_cast<std::size_t>(height - 1 - y) * row, row);
    SDL_UnlockSurface(surface);
    std::vector<std::uint8_t> png;
    SDL_RWops* writer = MemoryWriter(png);
    // The final 1 makes SDL_image close the writer, so it is not freed here.
    const bool encoded = writer && IMG_SavePNG_RW(surface, writer, 1) == 0;
    SDL_FreeSurface(surface);
    if (!encoded) {
        if (error) *error = IMG_GetError();
        return false;
    }
    return WriteFile(path, png, error);
}

} // namespace Engine
