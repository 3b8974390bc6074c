#pragma once

#include "engine/audio/AudioBackend.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace Engine {

// One thing the recording backend was told or noticed, stamped with the audio clock.
struct AudioEvent {
    enum class Kind {
        Play,   // a voice started
        Stop,   // a voice was stopped while sounding
        Volume, // a sounding voice's effective volume was set (own volume, master or mute)
        End,    // a voice reached the end of its clip; `time` is when it ended
    };
    Kind kind;
    VoiceId voice;
    std::string clip;
    double time;
    float effectiveVolume; // voice volume x master volume, 0 while muted
    bool loop;
};

struct SoundingVoice {
    VoiceId voice;
    std::shared_ptr<const AudioClip> clip;
    double startTime;
    float volume;          // the voice's own volume
    float effectiveVolume; // what a listener would hear
    bool loop;
};

// The headless backend: makes no sound, keeps a log of what was played, when and how loud,
// and knows which voices are sounding. A voice sounds from its start until it is stopped
// or, unless it loops, until its clip's length has passed on the clock (a clip of unknown
// length, 0, therefore never sounds unless it loops). The log keeps the latest events only
// (headless and silent desktop runs play sounds for as long as they run); older ones are
// dropped and counted.
class RecordingAudioBackend final : public IAudioBackend {
public:
    using ClockFn = std::function<double()>;
    static constexpr std::size_t kDefaultEventLimit = 4096;
    // `clock` gives the time in seconds; by default the audio clock (Audio::Now).
    explicit RecordingAudioBackend(ClockFn clock = {}, std::size_t eventLimit = kDefaultEventLimit);

    void PlayVoice(VoiceId voice, std::shared_ptr<const AudioClip> clip, float volume, bool loop) override;
    void StopVoice(VoiceId voice) override;
    void SetVoiceVolume(VoiceId voice, float volume) override;
    bool IsVoicePlaying(VoiceId voice) const override;
    void SetMasterVolume(float volume) override;
    void SetMute(bool muted) override;
    void Update() override;

    // The latest events, oldest first.
    const std::deque<AudioEvent>& Events() const { return _events; }
    void ClearEvents() { _events.clear(); }
    std::size_t EventLimit() const { return _eventLimit; }
    // Events dropped from the front of the log to keep it within its limit.
    std::uint64_t DroppedEvents() const { return _dropped; }
    // Voices sounding now, in the order they started.
    std::vector<SoundingVoice> Sounding() const;
    // 0 for voices that are not sounding.
    float EffectiveVolume(VoiceId voice) const;
    float MasterVolume() const { return _master; }
    bool IsMuted() const { return _muted; }

private:
    struct Voice {
        VoiceId id;
        std::shared_ptr<const AudioClip> clip;
        double start;
        float volume;
        bool loop;
    };

    double Now() const;
    bool Finished(const Voice& voice, double now) const;
    float Effective(const Voice& voice) const { return _muted ? 0.0f : voice.volume * _master; }
    void Record(AudioEvent::Kind kind, const Voice& voice, double time);
    // Drops voices that ended by `now`, logging their end.
    void ReleaseFinished(double now);

    ClockFn _clock;
    std::vector<Voice> _voices; // started and not yet released
    std::deque<AudioEvent> _events;
    std::size_t _eventLimit;
    std::uint64_t _dropped = 0;
    float _master = 1;
    bool _muted = false;
};

} // namespace Engine
