/*
 * Plays voices through SDL_mixer and keeps a record of which voice sits on the music stream or on
 * which channel. PlayVoice picks the route, gets the clip from a cache, sets the level, starts
 * playback and writes the record only once that worked. Sounds end on their own with no callback
 * here, so a record can outlive its sound until Update sweeps it. StreamFree, ChannelFor and
 * IsVoicePlaying therefore ask the mixer too.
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

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open(std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = std::string("no audio device: ") + SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        if (error) *error = std::string("the audio device cannot be opened: ") + Mix_GetError();
        // Balances the init above, since SDL counts subsystem users and no object exists yet whose
        // destructor would do it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    return std::unique_ptr<MixerAudioBackend>(new MixerAudioBackend());
}

std::unique_ptr<IAudioBackend> MixerAudioBackend::Create() {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    // SDL's dummy driver opens like a real device, so Open would succeed; it has to be ruled out
    // first to get the recording backend.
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
    // Sized by what the mixer granted rather than by kChannels, so ChannelCount and the loops over
    // channels stay within real ones.
    _channels.assign(static_cast<std::size_t>(Mix_AllocateChannels(kChannels)), 0);
}

MixerAudioBackend::~MixerAudioBackend() {
    // Playback stops first because channels and the music stream read from the chunks and tracks
    // freed next; both are freed while the device is still open.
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

Mix_Chunk* MixerAudioBackend::Chunk(const AudioClip& clip) {
    const std::string path = clip.Path().string();
    if (const auto it = _chunks.find(path); it != _chunks.end()) return it->second;
    Mix_Chunk* chunk = path.empty() ? nullptr : Mix_LoadWAV(path.c_str());
    if (!chunk)
        Debug::LogWarning(
            "Audio: clip \"" + clip.Name() + "\" cannot be played" +
            (path.empty() ? std::string(" (it has no file)") : ": " + std::string(Mix_GetError())));
    // A failed load is cached as nullptr too, so the file is not tried again and the warning is
    // not repeated on each play.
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
    // The product is clamped before scaling to 0..128: volume 0.5 with master 0.5 gives 32, and a
    // product of 1.5 gives 128.
    return static_cast<int>(std::lround(std::clamp(volume * _master, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

void MixerAudioBackend::Apply(VoiceId, const Voice& v) const {
    if (v.channel < 0)
        Mix_VolumeMusic(Level(v.volume));
    else
        Mix_Volume(v.channel, Level(v.volume));
}

bool MixerAudioBackend::StreamFree() const {
    // A track that ended by itself counts as free even if Update has not cleared _musicVoice yet.
    return !_musicVoice || Mix_PlayingMusic() == 0;
}

void MixerAudioBackend::PlayVoice(VoiceId voice, std::shared_ptr<const AudioClip> clip, float volume,
                                  bool loop) {
    if (!clip) return;
    // Reusing a live voice id restarts it: the old sound is halted and its record dropped before a
    // new place is chosen.
    StopVoice(voice);
    // All three must hold to stream. A 25 s Ogg loop qualifies; a 12 s Ogg loop or a 25 s one-shot
    // goes to a channel.
    const bool longLoop = loop && clip->Format() == AudioFileFormat::Ogg && clip->Length() >= kMusicSeconds;
    if (longLoop && StreamFree()) {
        Mix_Music* track = Music(*clip);
        if (!track) return;
        // Drops the record of a track that has ended. If it stayed, Update would take the new
        // track's playing state for its own and keep it.
        if (_musicVoice) _voices.erase(_musicVoice);
        _musicVoice = 0;
        Voice v{-1, volume, true, clip->Name()};
        // Set before the start so that the first samples already have the right level; the music
        // volume otherwise stays as the last track left it.
        Apply(voice, v);
        if (Mix_PlayMusic(track, -1) != 0) {
            Debug::LogWarning("Audio: \"" + clip->Name() + "\" cannot start: " + Mix_GetError());
            return;
        }
        _musicVoice = voice;
        _voices[voice] = v;
        return;
    }
    if (longLoop) {
        const auto taken = _voices.find(_musicVoice);
        Debug::Log("Audio: \"" + clip->Name() + "\" loops beside \"" +
                   (taken != _voices.end() ? taken->second.clip : std::string("the music")) +
                   "\", which streams; it is decoded into memory");
    }
    PlayOnChannel(voice, clip, volume, loop);
}

int MixerAudioBackend::ChannelFor(const AudioClip& clip, bool loop) {
    const int count = ChannelCount();
    // Loops take a kept channel first, so the others stay for one-shots; one-shots never
    // take a kept one.
    auto freeIn = [&](int from, int to) {
        for (int c = from; c < to; ++c)
            if (Mix_Playing(c) == 0) return c;
        return -1;
    };
    if (!loop) {
        // One-shots search from channel 4 up. The min covers a mixer that granted fewer: with 3
        // channels the range is 3 to 3, which is empty, and the one-shot is dropped.
        const int channel = freeIn(std::min(kLoopChannels, count), count);
        if (channel < 0)
            Debug::LogWarning("Audio: every channel is busy; \"" + clip.Name() + "\" is dropped");
        return channel;
    }
    int channel = freeIn(0, count);
    if (channel >= 0) return channel;
    // Every channel busy: cut the oldest one-shot short (voice ids grow with time).
    VoiceId oldest = 0;
    // Finds the smallest id among non-looping voices; 0 means none found yet. With one-shots 12, 7
    // and 9 playing, 7 is cut and its channel returned.
    for (int c = 0; c < count; ++c) {
        const VoiceId id = _channels[static_cast<std::size_t>(c)];
        const auto it = _voices.find(id);
        if (it == _voices.end() || it->second.loop) continue;
        if (!oldest || id < oldest) {
            oldest = id;
            channel = c;
        }
    }
    if (channel < 0) {
        Debug::LogWarning("Audio: every channel holds a looping sound; \"" + clip.Name() + "\" is dropped");
        return -1;
    }
    // Logged before StopVoice, which erases the record that holds the clip's name.
    Debug::LogWarning("Audio: every channel is busy; \"" + _voices[oldest].clip + "\" is cut short for \"" +
                      clip.Name() + "\"");
    StopVoice(oldest);
    return channel;
}

void MixerAudioBackend::PlayOnChannel(VoiceId voice, const std::shared_ptr<const AudioClip>& clip,
                                      float volume, bool loop) {
    // The clip is loaded before a channel is sought, so one that cannot be played never cuts
    // another sound short.
    Mix_Chunk* chunk = Chunk(*clip);
    if (!chunk) return;
    const int channel = ChannelFor(*clip, loop);
    if (channel < 0) return;
    Voice v{channel, volume, loop, clip->Name()};
    Apply(voice, v);
    // The last argument counts repeats after the first play: -1 repeats until halted, 0 plays
    // once.
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        Debug::LogWarning("Audio: \"" + clip->Name() + "\" cannot start: " + Mix_GetError());
        return;
    }
    // The channel may still carry a finished voice that Update has not swept. Its record must go,
    // or two voices would claim one channel and a volume change to the old one would alter the new
    // sound.
    if (const VoiceId previous = _channels[static_cast<std::size_t>(channel)]) _voices.erase(previous);
    _channels[static_cast<std::size_t>(channel)] = voice;
    _voices[voice] = v;
}

void MixerAudioBackend::StopVoice(VoiceId voice) {
    const auto it = _voices.find(voice);
    if (it == _voices.end()) return;
    if (it->second.channel < 0) {
        Mix_HaltMusic();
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
    // The record holds the voice's own volume, without master or mute, so that later changes to
    // either can work out the level again.
    it->second.volume = volume;
    Apply(voice, it->second);
}

bool MixerAudioBackend::IsVoicePlaying(VoiceId voice) const {
    const auto it = _voices.find(voice);
    if (it == _voices.end()) return false;
    // A playing stream or channel is not enough: it must also still belong to this voice.
    if (it->second.channel < 0) return _musicVoice == voice && Mix_PlayingMusic() != 0;
    return Mix_Playing(it->second.channel) != 0 &&
           _channels[static_cast<std::size_t>(it->second.channel)] == voice;
}

void MixerAudioBackend::SetMasterVolume(float volume) {
    _master = volume;
    for (const auto& [id, v] : _voices)
        Apply(id, v);
}

void MixerAudioBackend::SetMute(bool muted) {
    // Voice and master volumes are left alone, so unmuting brings back the earlier levels,
    // including changes made while muted.
    _muted = muted;
    for (const auto& [id, v] : _voices)
        Apply(id, v);
}

void MixerAudioBackend::Update() {
    // Forgets voices whose sound has ended and marks their place free. The iterator moves on
    // through erase's return value, because erasing invalidates the current one.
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
        it = _voices.erase(it);
    }
}

} // namespace Engine
