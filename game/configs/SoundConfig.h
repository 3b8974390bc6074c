/*
 * Holds the data of the sound config asset: the music, the clips by sound type, and the named
 * cues. The nested values list their JSON keys in Members(), which ObjectFieldTraits walks to read
 * each object; the FieldTraits specialisations at the end opt them in. SoundConfig is the asset
 * itself and is bound through Describe instead. CheckConfig uses AllSoundTypes and FindCue to
 * report missing types and repeated cue names.
 */
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/data/AssetRef.h"
#include "game/configs/ObjectFieldTraits.h"
#include "game/managers/CSound.h"
#include "game/managers/MusicType.h"

#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace Vellum::HyperCasualTemplate::Configs {

// A clip (null for none yet) and the volume it plays at.
struct AudioClipSettings {
    Engine::AssetRef<Engine::AudioClip> clip;
    // From 0 to 1, which CheckConfig enforces after loading; an entry that does not write it plays
    // at 1.
    float volume = 1;

    const Engine::AssetRef<Engine::AudioClip>& Clip() const { return clip; }
    float Volume() const { return volume; }
    static auto Members() {
        return std::make_tuple(Member<AudioClipSettings>("clip", &AudioClipSettings::clip),
                               Member<AudioClipSettings>("volume", &AudioClipSettings::volume));
    }
    friend bool operator==(const AudioClipSettings&, const AudioClipSettings&) = default;
};

// The clip for one sound type. An entry that does not write "type" counts as LevelComplete.
struct SoundClipSettings : AudioClipSettings {
    Managers::SoundType type = Managers::SoundType::LevelComplete;

    Managers::SoundType Type() const { return type; }
    // Hides the base's Members, so the inherited fields must be listed again; left out, "clip" and
    // "volume" would be rejected as unknown fields. &SoundClipSettings::clip is a pointer to a
    // member of the base, which is why Member takes the pointer's class separately and casts it.
    static auto Members() {
        return std::make_tuple(Member<SoundClipSettings>("clip", &SoundClipSettings::clip),
                               Member<SoundClipSettings>("volume", &SoundClipSettings::volume),
                               Member<SoundClipSettings>("type", &SoundClipSettings::type));
    }
    // The defaulted comparison includes the base, so clip and volume count as well as the type.
    friend bool operator==(const SoundClipSettings&, const SoundClipSettings&) = default;
};

// Same layout as SoundClipSettings but with its own enum, so a music type can't be given where a
// sound type is due.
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

// A named sound of the scene (a punch, the crowd's cheer): each request plays the next of its
// clips in turn, so repeats vary without drawing from any random stream.
struct SoundCue {
    // The key for FindCue; CheckConfig reports empty and repeated names.
    std::string name;
    std::vector<AudioClipSettings> clips;

    static auto Members() {
        return std::make_tuple(Member<SoundCue>("name", &SoundCue::name), Member<SoundCue>("clips", &SoundCue::clips));
    }
    friend bool operator==(const SoundCue&, const SoundCue&) = default;
};

// The sound manager's clips: the music, one entry per sound type, and the named cues.
struct SoundConfig {
    MusicClipSettings music;
    // Loading does not enforce one entry per type; CheckConfig reports the types that have none.
    std::vector<SoundClipSettings> soundClips;
    std::vector<SoundCue> cues;

    // The cue of this name, or nullptr.
    const SoundCue* FindCue(std::string_view name) const {
        // Scans in list order, so the first of several equal names wins, and CheckConfig depends
        // on that to spot the later ones. The pointer leads into `cues` and is no longer valid
        // once that list is changed or destroyed.
        for (const auto& cue : cues)
            if (cue.name == name) return &cue;
        return nullptr;
    }

    const MusicClipSettings& Music() const { return music; }
    const std::vector<SoundClipSettings>& SoundClips() const { return soundClips; }

    static void Describe(Engine::TypeBuilder<SoundConfig>& t);
};

// The views refer to string literals, so they stay valid for the whole run.
std::string_view SoundTypeName(Managers::SoundType type);
std::string_view MusicTypeName(Managers::MusicType type);
// The sound types, in enum order.
inline constexpr Managers::SoundType AllSoundTypes[] = {
    Managers::SoundType::LevelComplete, Managers::SoundType::LevelFailed, Managers::SoundType::ButtonClick,
    Managers::SoundType::FlipperClick, Managers::SoundType::CollisionSound};

} // namespace Vellum::HyperCasualTemplate::Configs

// These specialisations have to be declared before any code that makes the compiler instantiate
// the traits for the type, such as the field bindings in Describe.
template <>
struct Engine::FieldTraits<Vellum::HyperCasualTemplate::Configs::SoundClipSettings>
    : Vellum::HyperCasualTemplate::Configs::ObjectFieldTraits<
          Vellum::HyperCasualTemplate::Configs::SoundClipSettings> {
    static std::string Kind() { return "SoundClipSettings"; }
};
template <>
struct Engine::FieldTraits<Vellum::HyperCasualTemplate::Configs::AudioClipSettings>
    : Vellum::HyperCasualTemplate::Configs::ObjectFieldTraits<
          Vellum::HyperCasualTemplate::Configs::AudioClipSettings> {
    static std::string Kind() { return "AudioClipSettings"; }
};
template <>
struct Engine::FieldTraits<Vellum::HyperCasualTemplate::Configs::SoundCue>
    : Vellum::HyperCasualTemplate::Configs::ObjectFieldTraits<Vellum::HyperCasualTemplate::Configs::SoundCue> {
    static std::string Kind() { return "SoundCue"; }
};
template <>
struct Engine::FieldTraits<Vellum::HyperCasualTemplate::Configs::MusicClipSettings>
    : Vellum::HyperCasualTemplate::Configs::ObjectFieldTraits<
          Vellum::HyperCasualTemplate::Configs::MusicClipSettings> {
    static std::string Kind() { return "MusicClipSettings"; }
};
