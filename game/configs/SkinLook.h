#pragma once

#include "engine/core/Color.h"
#include "game/configs/ObjectFieldTraits.h"

#include <string>
#include <tuple>
#include <vector>

namespace Vellum::HyperCasualTemplate::Configs {

// A colour for every fighter material of this name ("trunks", "boots", "skinMask", ...).
struct SkinPartColor {
    std::string part;
    Engine::Color color;

    static auto Members() {
        return std::make_tuple(Member<SkinPartColor>("part", &SkinPartColor::part),
                               Member<SkinPartColor>("color", &SkinPartColor::color));
    }
    friend bool operator==(const SkinPartColor&, const SkinPartColor&) = default;
};

// How a skin dresses the player's fighter: recoloured parts, and the fighter's hidden pieces
// (by object name, e.g. "SkinMask") it wears.
struct SkinLook {
    std::vector<SkinPartColor> colors;
    std::vector<std::string> show;

    static auto Members() {
        return std::make_tuple(Member<SkinLook>("colors", &SkinLook::colors), Member<SkinLook>("show", &SkinLook::show));
    }
    friend bool operator==(const SkinLook&, const SkinLook&) = default;
};

} // namespace Vellum::HyperCasualTemplate::Configs

template <>
struct Engine::FieldTraits<Vellum::HyperCasualTemplate::Configs::SkinPartColor>
    : Vellum::HyperCasualTemplate::Configs::ObjectFieldTraits<Vellum::HyperCasualTemplate::Configs::SkinPartColor> {
    static std::string Kind() { return "SkinPartColor"; }
};
template <>
struct Engine::FieldTraits<Vellum::HyperCasualTemplate::Configs::SkinLook>
    : Vellum::HyperCasualTemplate::Configs::ObjectFieldTraits<Vellum::HyperCasualTemplate::Configs::SkinLook> {
    static std::string Kind() { return "SkinLook"; }
};
