/*
 * Plays voices through SDL_mixer and keeps track of which voice sounds where. A play request goes
 * either to the single music stream or to a free mixer channel; the voice table maps an id to its
 * place and volume, and the channel table maps back from channel to id. Both tables must change
 * together, because a channel is reused as soon as its sound ends. Update has to run regularly to
 * drop voices that ended by themselves. Loaded clips stay cached until the backend is destroyed.
 */
#include "engine/backend/MixerAudioBackend.h"

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Debug.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace Engine {

namespace {
constexpr int kChannels = 32;
}

// An instance exists only once the device is open, so the destructor can close it without
// checking.
std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open(std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = std::string("no audio device: ") + SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        if (error) *error = std::string("the audio device cannot be opened: ") + Mix_GetError();
        // Balances the SDL_InitSubSystem above, since no object is created whose destructor would
        // do it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    return std::unique_ptr<MixerAudioBackend>(new MixerAudioBackend());
}

std::unique_ptr<IAudioBackend> MixerAudioBackend::Create() {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    if (driver && std::strcmp(driver, "dummy") == 0) {
        Debug::Log("Audio: SDL_AUDIODRIVER=dummy asks for no sound; recording instead of playing");
        return std::make_unique<RecordingAudioBackend>();
    }
    std::string error;
    if (auto mixer = Open(&error)) return mixer;
    Debug::Log("Audio: " + error + "; recording instead of playing");
    return std::make_unique<RecordingAudioBackend>();
}

MixerAudioBackend::MixerAudioBackend() {
    // The mixer returns how many channels it really allocated, so the table is sized by that and
    // not by the number requested.
    _channels.assign(static_cast<std::size_t>(Mix_AllocateChannels(kChannels)), 0);
}

MixerAudioBackend::~MixerAudioBackend() {
    // Playback stops before the sample data is freed, and the data is freed before the device
    // closes. A null entry marks a clip that failed to load.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [path, chunk] : _chunks)
        if (chunk) Mix_FreeChunk(chunk);
    for (auto& [path, music] : _music)
        if (music) Mix_FreeMusic(music);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// A failed load is cached as null too, so the file is not tried again and the warning is not
// repeated on every play.
Mix_Chunk* MixerAudioBackend::Chunk(const AudioClip& clip) {
    const std::string path = clip.Path().string();
    if (const auto it = _chunks.find(path); it != _chunks.end()) return it->second;
    Mix_Chunk* chunk = path.empty() ? nullptr : Mix_LoadWAV(path.c_str());
    if (!chunk)
        Debug::LogWarning(
            "Audio: clip \"" + clip.Name() + "\" cannot be played" +
            (path.empty() ? std::string(" (it has no file)") : ": " + std::string(Mix_GetError())));
    _chunks.emplace(path, chunk);
    return chunk;
}

Mix_Music* MixerAudioBackend::Music(const AudioClip& clip) {
    const std::string path = clip.Path().string();
    if (const auto it = _music.find(path); it != _music.end()) return it->second;
    Mix_Music* music = Mix_LoadMUS(path.c_str());
    if (!music) Debug::LogWarning("Audio: music \"" + clip.Name() + "\" cannot be played: " + Mix_GetError());
    _music.emplace(path, music);
    return music;
}

int MixerAudioBackend::Level(float volume) const {
    if (_muted) return 0;
    // The product is clamped, not the factors: volume 2 with master 0.25 gives 0.5, which is 64 of
    // the mixer's 128 steps.
    return static_cast<int>(std::lround(std::clamp(volume * _master, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

void MixerAudioBackend::Apply(VoiceId, const Voice& v) const {
    if (v.channel < 0)
        Mix_VolumeMusic(Level(v.volume));
    else
        Mix_Volume(v.channel, Level(v.volume));
}

void MixerAudioBackend::PlayVoice(VoiceId voice, std::shared_ptr<const AudioClip> clip, float volume,
                                  bool loop) {
    if (!clip) return;
    // An id names one sound at a time. The old sound stops before the new clip is loaded, so the
    // voice ends up silent if loading fails; a null clip returns earlier and leaves it playing.
    StopVoice(voice);
    // A looping Ogg of exactly 20 s is music, while one of 19.9 s, or a long one that does not
    // loop, plays on a channel.
    const bool music = loop && clip->Format() == AudioFileFormat::Ogg && clip->Length() >= kMusicSeconds;
    if (music) {
        Mix_Music* track = Music(*clip);
        if (!track) return;
        // There is one music stream, so the voice that held it loses its entry before the new
        // track takes over.
        if (_musicVoice) _voices.erase(_musicVoice);
        Voice v{-1, volume};
        Apply(voice, v);
        if (Mix_PlayMusic(track, -1) != 0) {
            Debug::LogWarning(std::string("Audio: music cannot start: ") + Mix_GetError());
            return;
        }
        _musicVoice = voice;
        _voices[voice] = v;
        return;
    }
    Mix_Chunk* chunk = Chunk(*clip);
    if (!chunk) return;
    // Free channels only: a busy one belongs to a sounding voice.
    const int channel = Mix_GroupAvailable(-1);
    if (channel < 0) {
        Debug::LogWarning("Audio: every channel is busy; \"" + clip->Name() + "\" is dropped");
        return;
    }
    Voice v{channel, volume};
    // The level is set before the start, otherwise the first samples would sound at the volume the
    // channel's last user left.
    Apply(voice, v);
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        Debug::LogWarning(std::string("Audio: clip cannot start: ") + Mix_GetError());
        return;
    }
    // The earlier sound may have ended without Update having run since. Its entry must go, or
    // stopping that old id would halt the new sound.
    if (const VoiceId previous = _channels[static_cast<std::size_t>(channel)]) _voices.erase(previous);
    _channels[static_cast<std::size_t>(channel)] = voice;
    _voices[voice] = v;
}

void MixerAudioBackend::StopVoice(VoiceId voice) {
    const auto it = _voices.find(voice);
    if (it == _voices.end()) return;
    if (it->second.channel < 0) {
        Mix_HaltMusic();
        // 0 means no voice, both here and in the channel table, so 0 cannot serve as a voice id.
        _musicVoice = 0;
    } else {
        Mix_HaltChannel(it->second.channel);
        _channels[static_cast<std::size_t>(it->second.channel)] = 0;
    }
    _voices.erase(it);
}

void MixerAudioBackend::SetVoiceVolume(VoiceId voice, float volume) {
    const auto it = _voices.find(voice);
    if (it == _voices.end()) return;
    it->second.volume = volume;
    Apply(voice, it->second);
}

bool MixerAudioBackend::IsVoicePlaying(VoiceId voice) const {
    const auto it = _voices.find(voice);
    if (it == _voices.end()) return false;
    if (it->second.channel < 0) return Mix_PlayingMusic() != 0;
    // A busy channel alone proves nothing, as it may have passed to another voice; the channel
    // table must still name this one.
    return Mix_Playing(it->second.channel) != 0 &&
           _channels[static_cast<std::size_t>(it->second.channel)] == voice;
}

void MixerAudioBackend::SetMasterVolume(float volume) {
    _master = volume;
    // The mixer only knows final levels, so each tracked voice is recomputed from its own stored
    // volume. Unmuting restores levels the same way.
    for (const auto& [id, v] : _voices)
        Apply(id, v);
}

void MixerAudioBackend::SetMute(bool muted) {
    _muted = muted;
    for (const auto& [id, v] : _voices)
        Apply(id, v);
}

void MixerAudioBackend::Update() {
    for (auto it = _voices.begin(); it != _voices.end();) {
        const bool playing =
            it->second.channel < 0 ? Mix_PlayingMusic() != 0 : Mix_Playing(it->second.channel) != 0;
        if (playing) {
            ++it;
            continue;
        }
        if (it->second.channel < 0)
            _musicVoice = 0;
        else
            _channels[static_cast<std::size_t>(it->second.channel)] = 0;
        // erase returns the next entry, so the loop advances either here or in the playing branch
        // above.
        it = _voices.erase(it);
    }
}

} // namespace Engine
