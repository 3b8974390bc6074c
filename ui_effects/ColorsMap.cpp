/*
 * Looks a colour up by scanning the entries in order, logging an error on a miss even when a
 * fallback is given.
 */
#include "ui_effects/ColorsMap.h"

#include "messaging/VellumLog.h"

namespace Vellum::UI {

Engine::Color ColorsMap::GetColor(std::string_view id, const std::optional<Engine::Color>& fallback) const {
    for (const auto& entry : _colorsMap)
        if (entry.Id == id) return entry.Color;
    Utils::VellumLog::LogError("No color with key: " + std::string(id));
    return fallback ? *fallback : Engine::Color::White();
}

} // namespace Vellum::UI
