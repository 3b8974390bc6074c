/*
 * Gives sound and music types their printable names and binds the JSON fields of SoundConfig to
 * its members.
 */
#include "game/configs/SoundConfig.h"

#include "engine/data/TypeRegistry.h"

namespace Vellum::HyperCasualTemplate::Configs {

using Managers::MusicType;
using Managers::SoundType;

std::string_view SoundTypeName(SoundType type) {
    // Without a default label, compilers that warn about unhandled enum values can point out a
    // type added without a name.
    switch (type) {
    case SoundType::LevelComplete:
        return "LevelComplete";
    case SoundType::LevelFailed:
        return "LevelFailed";
    case SoundType::ButtonClick:
        return "ButtonClick";
    case SoundType::FlipperClick:
        return "FlipperClick";
    case SoundType::CollisionSound:
        return "CollisionSound";
    }
    // Reached only by a value that has no case above.
    return "Unknown";
}

std::string_view MusicTypeName(MusicType type) {
    return type == MusicType::Default ? "Default" : "Unknown";
}

void SoundConfig::Describe(Engine::TypeBuilder<SoundConfig>& t) {
    t.Field("music", &SoundConfig::music)
        .Field("soundClips", &SoundConfig::soundClips)
        .Field("cues", &SoundConfig::cues);
}

} // namespace Vellum::HyperCasualTemplate::Configs
