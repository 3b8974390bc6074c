#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Engine {

// Decoded RGBA8 pixels, rows from the bottom up (the order GL textures use, so uv (0, 0)
// is the bottom-left corner of the picture).
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    std::uint32_t Pixel(int x, int y) const; // 0xRRGGBBAA
};

// Images read with SDL_image (PNG, JPEG, ...), cached by path. A file that cannot be read
// is reported once as a warning and cached as missing.
class SpriteCache {
public:
    // nullptr when the file cannot be read.
    std::shared_ptr<const Bitmap> Get(const std::string& path);
    bool Contains(const std::string& path) const { return _images.count(path) != 0; }
    std::size_t Size() const { return _images.size(); }
    // How many files were actually read (not served from the cache).
    int LoadCount() const { return _loads; }
    void Clear() { _images.clear(); }

    // Reads one file without caching; nullptr (and `error` set) when that fails.
    static std::shared_ptr<Bitmap> Load(const std::string& path, std::string* error = nullptr);

private:
    std::unordered_map<std::string, std::shared_ptr<const Bitmap>> _images;
    int _loads = 0;
};

} // namespace Engine
