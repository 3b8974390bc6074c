#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Awaitable.h"
#include "engine/core/Component.h"
#include "engine/reactive/Disposable.h"
#include "game/configs/ConfigPaths.h"
#include "game/configs/SoundConfig.h"
#include "game/managers/CData.h"
#include "game/managers/CSound.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace Engine {
template <class T>
class TypeBuilder;
}

namespace Vellum::HyperCasualTemplate::Managers {

// Plays the game's sounds and music through three audio sources, silenced while sound is
// switched off in the player data.
class MSound : public Engine::Component {
public:
    void OnEnable() override;
    // The contract goes with its manager: a later object never finds it.
    void OnDestroy() override {
        if (_sound) _sound->Dispose();
    }
    void OnDisable() override { _lifetimeDisposables.Clear(); }

    void PlaySound(SoundType type);
    void PlaySound(const Configs::SoundClipSettings& soundClip);
    void PlayLoopedSound(SoundType type);
    void PlayLoopedSound(const Configs::SoundClipSettings& soundClip);
    void PlayMusic(const Configs::MusicClipSettings& musicClip);
    // The cue's next clip, in turn; an unknown cue is reported and plays nothing.
    void PlayCue(const std::string& name);
    void PlayLoopedCue(const std::string& name);

    // The sound asset in use (read from `settings` when the manager starts).
    const Configs::SoundConfig& Settings();
    // Uses this asset instead of the file (tests, tools).
    void SetSettings(Configs::SoundConfig config) { _settings = std::move(config); }

    static void Describe(Engine::TypeBuilder<MSound>& t);

    // Editor-set.
    std::string settings = Configs::DefaultSoundConfigPath;
    Engine::Ref<Engine::AudioSource> musicSource;
    Engine::Ref<Engine::AudioSource> soundSource;
    Engine::Ref<Engine::AudioSource> loopedSoundSource;

private:
    Engine::Awaitable<> StartUp();
    const Configs::SoundClipSettings* Find(SoundType type);
    const Configs::SoundCue* FindCue(const std::string& name);
    void PlayLooped(const Configs::AudioClipSettings& clipSettings, const std::string& what);
    bool SoundEnabled() const { return _data && _data->SoundEnabled.Value(); }

    std::optional<Configs::SoundConfig> _settings;
    std::shared_ptr<CSound> _sound;
    std::shared_ptr<CData> _data;
    // How many times each cue has played, which picks its next clip.
    std::map<std::string, std::size_t, std::less<>> _cuePlays;
    Engine::SubscriptionBag _lifetimeDisposables;
};

} // namespace Vellum::HyperCasualTemplate::Managers
