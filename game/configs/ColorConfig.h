#pragma once

#include "game/configs/ObjectFieldTraits.h"

#include <tuple>
#include <vector>

namespace Vellum::HyperCasualTemplate::Configs {

// The colour schemes of the levels; a level picks one by its number.
struct ColorConfig {
    // One look of a level; the colour-scheme infos pick their materials by its id.
    struct Scheme {
        int id = 0;
        static auto Members() { return std::make_tuple(Member<Scheme>("id", &Scheme::id)); }
        friend bool operator==(const Scheme&, const Scheme&) = default;
    };

    std::vector<Scheme> colorSchemes;

    static void Describe(Engine::TypeBuilder<ColorConfig>& t);
};

} // namespace Vellum::HyperCasualTemplate::Configs

template <>
struct Engine::FieldTraits<Vellum::HyperCasualTemplate::Configs::ColorConfig::Scheme>
    : Vellum::HyperCasualTemplate::Configs::ObjectFieldTraits<
          Vellum::HyperCasualTemplate::Configs::ColorConfig::Scheme> {
    static std::string Kind() { return "Scheme"; }
};
