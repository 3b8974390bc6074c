#pragma once

#include "engine/audio/AudioBackend.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

typedef struct Mix_Chunk Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace Engine {

// Plays through SDL_mixer. Sound effects go to free mixer channels (one-shots overlap, a
// looping voice repeats on its channel). A looping Ogg clip of 20 s or more streams on the
// music channel when that is free; a second one while it is taken (a crowd loop beside the
// music) is decoded into memory and loops on a channel, so both play. A few channels are
// kept for looping sounds, which one-shots never take; when even those are busy, a loop
// cuts the oldest one-shot short. Whatever cannot play is logged. Clips are read from
// their file path on first use and kept; a clip without a file, or one that cannot be read,
// stays silent (logged once). Volume per voice, master volume and mute multiply.
class MixerAudioBackend final : public IAudioBackend {
public:
    static constexpr double kMusicSeconds = 20.0;
    static constexpr int kChannels = 32;
    static constexpr int kLoopChannels = 4; // channels 0..3: for looping sounds only

    ~MixerAudioBackend() override;

    // Opens the audio device through SDL_mixer; nullptr (and `error` set) when it cannot.
    static std::unique_ptr<MixerAudioBackend> Open(std::string* error = nullptr);
    // The desktop's backend: Open(), or the recording backend, with a log line, when
    // SDL_AUDIODRIVER is "dummy" (no sound wanted) or no device can be opened.
    static std::unique_ptr<IAudioBackend> Create();

    void PlayVoice(VoiceId voice, std::shared_ptr<const AudioClip> clip, float volume, bool loop) override;
    void StopVoice(VoiceId voice) override;
    void SetVoiceVolume(VoiceId voice, float volume) override;
    bool IsVoicePlaying(VoiceId voice) const override;
    void SetMasterVolume(float volume) override;
    void SetMute(bool muted) override;
    void Update() override;

    int ChannelCount() const { return static_cast<int>(_channels.size()); }

private:
    MixerAudioBackend();

    struct Voice {
        int channel = -1; // -1: the music channel
        float volume = 1;
        bool loop = false;
        std::string clip;
    };

    Mix_Chunk* Chunk(const AudioClip& clip);
    Mix_Music* Music(const AudioClip& clip);
    bool StreamFree() const;
    // A free channel for the voice, or -1 (logged). A loop may cut a one-shot short.
    int ChannelFor(const AudioClip& clip, bool loop);
    void PlayOnChannel(VoiceId voice, const std::shared_ptr<const AudioClip>& clip, float volume, bool loop);
    void Apply(VoiceId voice, const Voice& v) const;
    int Level(float volume) const;

    std::unordered_map<std::string, Mix_Chunk*> _chunks;
    std::unordered_map<std::string, Mix_Music*> _music;
    std::unordered_map<VoiceId, Voice> _voices;
    std::vector<VoiceId> _channels; // voice on each channel, 0 when free
    VoiceId _musicVoice = 0;
    float _master = 1;
    bool _muted = false;
};

} // namespace Engine
