/*
 * Plays music, one-shot sounds and looped sounds on three audio sources, using clips and volumes
 * from one sound asset. StartUp waits for the player data, subscribes to the commands of CSound
 * and to the sound setting, and registers the contract after the command handlers are in place.
 * Sounds are requested by type or by cue name; both ways end in a clip lookup, a check of the
 * sound setting and a call on a source.
 */
#include "game/managers/MSound.h"

#include "common/App.h"
#include "common/ContractExtension.h"
#include "engine/data/ConfigAsset.h"
#include "engine/data/TypeRegistry.h"
#include "messaging/VellumLog.h"

namespace Vellum::HyperCasualTemplate::Managers {

using Vellum::Utils::VellumLog;

void MSound::OnEnable() {
    StartUp().AddTo(_lifetimeDisposables);
}

const Configs::SoundConfig& MSound::Settings() {
    // Loaded on first use and kept, so later changes to the settings reference have no effect on
    // this instance.
    if (!_settings) _settings = Engine::ConfigAsset<Configs::SoundConfig>::Load(settings);
    return *_settings;
}

Engine::Awaitable<> MSound::StartUp() {
    _sound = Quillon::Common::ContractExtension::Get<CSound>(this, "");
    _data = co_await Quillon::Common::App::Common().ResolveAsync<CData>();
    // A source further down the scene is enabled after this manager, and would ignore the
    // first start of the music: give the scene's activation a frame to reach it.
    bool sourcesReady = true;
    // Sources that are not assigned do not count as unready, so a missing one does not cost a
    // frame.
    for (const auto* ref : {&musicSource, &soundSource, &loopedSoundSource})
        if (auto* source = ref->Get(); source && !source->IsActiveAndEnabled()) sourcesReady = false;
    if (!sourcesReady) co_await Engine::Wait::NextFrame();
    auto& bag = _lifetimeDisposables;
    bag.Add(_sound->PlaySound.Subscribe([this](SoundType type) { PlaySound(type); }));
    // Switching sound off does nothing here; the mute subscription below handles that. Switching
    // it on goes through PlayMusic, which sets up the music source if it does not hold the clip
    // yet.
    bag.Add(_data->SoundEnabled.Subscribe([this](bool on) {
        if (on) PlayMusic(Settings().Music());
    }));
    bag.Add(_sound->PlayLoopedSound.Subscribe([this](SoundType type) { PlayLoopedSound(type); }));
    bag.Add(_sound->StopLoopedSound.Subscribe([this] {
        if (auto* source = loopedSoundSource.Get()) source->Stop();
    }));
    bag.Add(_sound->PlayCue.Subscribe([this](const std::string& name) { PlayCue(name); }));
    bag.Add(_sound->PlayLoopedCue.Subscribe([this](const std::string& name) { PlayLoopedCue(name); }));
    bag.Add(Quillon::Common::App::Common().Register(_sound));
    bag.Add(_data->SoundEnabled.Subscribe([this](bool on) {
        // Muting acts on the sources themselves, so it also silences sounds that are already
        // playing.
        for (auto* source : {musicSource.Get(), soundSource.Get(), loopedSoundSource.Get()})
            if (source) source->SetMute(!on);
    }));
}

// The first entry of the type wins. A null result has already been logged, so callers just skip
// playing.
const Configs::SoundClipSettings* MSound::Find(SoundType type) {
    for (const auto& entry : Settings().SoundClips())
        if (entry.Type() == type) return &entry;
    // The content checks refuse a sound asset without an entry for every type.
    VellumLog::LogErrorFormat("[MSound] {0} sound has no entry", std::string(Configs::SoundTypeName(type)));
    return nullptr;
}

void MSound::PlaySound(SoundType type) {
    if (const auto* entry = Find(type)) PlaySound(*entry);
}

void MSound::PlaySound(const Configs::SoundClipSettings& soundClip) {
    auto clip = soundClip.Clip().Get();
    // Checked before the sound setting, so a missing clip is reported even while sound is off.
    if (!clip) {
        VellumLog::LogWarningFormat("[MSound] {0} sound is missing",
                                    std::string(Configs::SoundTypeName(soundClip.Type())));
        return;
    }
    if (!SoundEnabled()) return;
    if (auto* source = soundSource.Get()) source->PlayOneShot(clip, soundClip.Volume());
}

void MSound::PlayLoopedSound(SoundType type) {
    if (const auto* entry = Find(type)) PlayLoopedSound(*entry);
}

void MSound::PlayLoopedSound(const Configs::SoundClipSettings& soundClip) {
    PlayLooped(soundClip, std::string(Configs::SoundTypeName(soundClip.Type())));
}

const Configs::SoundCue* MSound::FindCue(const std::string& name) {
    const Configs::SoundCue* cue = Settings().FindCue(name);
    // A cue without clips counts as missing. PlayCue and PlayLoopedCue rely on this, since one
    // divides by the clip count and the other takes the first clip.
    if (!cue || cue->clips.empty()) {
        VellumLog::LogErrorFormat("[MSound] The sound asset has no cue \"{0}\"", name);
        return nullptr;
    }
    return cue;
}

void MSound::PlayCue(const std::string& name) {
    const Configs::SoundCue* cue = FindCue(name);
    if (!cue) return;
    // Each cue has its own counter, starting at 0, so its clips take turns: three clips play as 0,
    // 1, 2, 0. The counter moves on even if the clip is missing or sound is off.
    std::size_t& plays = _cuePlays[name];
    const Configs::AudioClipSettings& next = cue->clips[plays++ % cue->clips.size()];
    auto clip = next.Clip().Get();
    if (!clip) {
        VellumLog::LogWarningFormat("[MSound] A clip of the cue \"{0}\" is missing", name);
        return;
    }
    if (!SoundEnabled()) return;
    if (auto* source = soundSource.Get()) source->PlayOneShot(clip, next.Volume());
}

void MSound::PlayLoopedCue(const std::string& name) {
    // A loop uses the first clip and leaves the turn counter of PlayCue alone.
    if (const Configs::SoundCue* cue = FindCue(name)) PlayLooped(cue->clips.front(), "The cue \"" + name + "\"");
}

void MSound::PlayLooped(const Configs::AudioClipSettings& soundClip, const std::string& what) {
    auto clip = soundClip.Clip().Get();
    if (!clip) {
        VellumLog::LogWarningFormat("[MSound] {0} sound is missing", what);
        return;
    }
    auto* source = loopedSoundSource.Get();
    if (!source) return;
    // The source is set up only when the clip changes, and this happens even with sound off; just
    // the Play call depends on the setting.
    if (source->Clip() != clip) {
        source->SetClip(clip);
        source->SetVolume(soundClip.Volume());
        source->SetLoop(true);
    }
    if (SoundEnabled()) source->Play();
}

void MSound::PlayMusic(const Configs::MusicClipSettings& musicClip) {
    auto clip = musicClip.Clip().Get();
    if (!clip) {
        VellumLog::LogWarningFormat("[MSound] {0} music is missing",
                                    std::string(Configs::MusicTypeName(musicClip.Type())));
        return;
    }
    auto* source = musicSource.Get();
    if (!source) return;
    // The same scheme as PlayLooped, on the music source: repeated calls with the current clip
    // skip the setup and go straight to Play.
    if (source->Clip() != clip) {
        source->SetClip(clip);
        source->SetVolume(musicClip.Volume());
        source->SetLoop(true);
    }
    if (SoundEnabled()) source->Play();
}

void MSound::Describe(Engine::TypeBuilder<MSound>& t) {
    t.Field("settings", &MSound::settings)
        .Field("musicSource", &MSound::musicSource)
        .Field("soundSource", &MSound::soundSource)
        .Field("loopedSoundSource", &MSound::loopedSoundSource);
}

} // namespace Vellum::HyperCasualTemplate::Managers
