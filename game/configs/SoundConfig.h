#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/data/AssetRef.h"
#include "game/configs/ObjectFieldTraits.h"
#include "game/managers/CSound.h"
#include "game/managers/MusicType.h"

#include <string_view>
#include <tuple>
#include <vector>

namespace Vellum::HyperCasualTemplate::Configs {

// A clip (null for none yet) and the volume it plays at.
struct AudioClipSettings {
    Engine::AssetRef<Engine::AudioClip> clip;
    float volume = 1;

    const Engine::AssetRef<Engine::AudioClip>& Clip() const { return clip; }
    float Volume() const { return volume; }
    friend bool operator==(const AudioClipSettings&, const AudioClipSettings&) = default;
};

struct SoundClipSettings : AudioClipSettings {
    Managers::SoundType type = Managers::SoundType::LevelComplete;

    Managers::SoundType Type() const { return type; }
    static auto Members() {
        return std::make_tuple(Member<SoundClipSettings>("clip", &SoundClipSettings::clip),
                               Member<SoundClipSettings>("volume", &SoundClipSettings::volume),
                               Member<SoundClipSettings>("type", &SoundClipSettings::type));
    }
    friend bool operator==(const SoundClipSettings&, const SoundClipSettings&) = default;
};

struct MusicClipSettings : AudioClipSettings {
    Managers::MusicType type = Managers::MusicType::Default;

    Managers::MusicType Type() const { return type; }
    static auto Members() {
        return std::make_tuple(Member<MusicClipSettings>("clip", &MusicClipSettings::clip),
                               Member<MusicClipSettings>("volume", &MusicClipSettings::volume),
                               Member<MusicClipSettings>("type", &MusicClipSettings::type));
    }
    friend bool operator==(const MusicClipSettings&, const MusicClipSettings&) = default;
};

// The sound manager's clips: the music, and one entry per sound type.
struct SoundConfig {
    MusicClipSettings music;
    std::vector<SoundClipSettings> soundClips;

    const MusicClipSettings& Music() const { return music; }
    const std::vector<SoundClipSettings>& SoundClips() const { return soundClips; }

    static void Describe(Engine::TypeBuilder<SoundConfig>& t);
};

std::string_view SoundTypeName(Managers::SoundType type);
std::string_view MusicTypeName(Managers::MusicType type);
// The sound types, in enum order.
inline constexpr Managers::SoundType AllSoundTypes[] = {
    Managers::SoundType::LevelComplete, Managers::SoundType::LevelFailed, Managers::SoundType::ButtonClick,
    Managers::SoundType::FlipperClick, Managers::SoundType::CollisionSound};

} // namespace Vellum::HyperCasualTemplate::Configs

template <>
struct Engine::FieldTraits<Vellum::HyperCasualTemplate::Configs::SoundClipSettings>
    : Vellum::HyperCasualTemplate::Configs::ObjectFieldTraits<
          Vellum::HyperCasualTemplate::Configs::SoundClipSettings> {
    static std::string Kind() { return "SoundClipSettings"; }
};
template <>
struct Engine::FieldTraits<Vellum::HyperCasualTemplate::Configs::MusicClipSettings>
    : Vellum::HyperCasualTemplate::Configs::ObjectFieldTraits<
          Vellum::HyperCasualTemplate::Configs::MusicClipSettings> {
    static std::string Kind() { return "MusicClipSettings"; }
};
