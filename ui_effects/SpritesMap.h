#pragma once

#include "engine/ui/Image.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vellum::UI {

struct SpriteData {
    std::string Id;
    Engine::Sprite Sprite;
    friend bool operator==(const SpriteData&, const SpriteData&) = default;
};

// Sprites by key, authored in the editor. A missing key is a warning and no sprite.
class SpritesMap {
public:
    SpritesMap() = default;
    explicit SpritesMap(std::vector<SpriteData> entries) : _spritesMap(std::move(entries)) {}

    // The sprite of the first entry with exactly this key (case-sensitive).
    std::optional<Engine::Sprite> GetSprite(std::string_view id) const;
    std::optional<Engine::Sprite> operator[](std::string_view id) const { return GetSprite(id); }

    const std::vector<SpriteData>& Entries() const { return _spritesMap; }

    std::vector<SpriteData> _spritesMap; // editor-set
};

} // namespace Vellum::UI
