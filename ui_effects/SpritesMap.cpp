/*
 * Finds sprites by a linear scan in authored order, so a later entry with a duplicate key is never
 * returned.
 */
#include "ui_effects/SpritesMap.h"

#include "messaging/VellumLog.h"

namespace Vellum::UI {

std::optional<Engine::Sprite> SpritesMap::GetSprite(std::string_view id) const {
    for (const auto& entry : _spritesMap)
        if (entry.Id == id) return entry.Sprite;
    Utils::VellumLog::LogWarningFormat("No sprite with key: {0}", std::string(id));
    return std::nullopt;
}

} // namespace Vellum::UI
