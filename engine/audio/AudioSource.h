#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

#include <memory>
#include <vector>

namespace Engine {

// Plays clips on its object: one main clip (Play/Stop, optionally looping) and any number of
// overlapping one-shots. Sound runs on the audio clock (unscaled time), so a game paused
// through the time scale keeps its music going. Disabling the source stops everything it
// plays; enabling it plays the main clip again when PlayOnAwake is set.
class AudioSource : public Component {
public:
    AudioSource() = default;
    // A source that starts `clip` when it is first enabled (unless `playOnAwake` is false).
    explicit AudioSource(std::shared_ptr<const AudioClip> clip, bool playOnAwake = true)
        : _clip(std::move(clip)), _playOnAwake(playOnAwake) {}
    ~AudioSource() override;

    const std::shared_ptr<const AudioClip>& Clip() const { return _clip; }
    // A different clip stops the main clip that is playing.
    void SetClip(std::shared_ptr<const AudioClip> clip);

    float Volume() const { return _volume; }
    // Clamped to 0..1; NaN is rejected. Applies at once to the main clip and the one-shots.
    void SetVolume(float volume);
    bool Mute() const { return _mute; }
    // Silences this source's voices without stopping them.
    void SetMute(bool mute);
    bool Loop() const { return _loop; }
    // Takes effect on the next Play.
    void SetLoop(bool loop) { _loop = loop; }
    // Kept for the desktop mixer; the model does not change speed or timing with it.
    float Pitch() const { return _pitch; }
    void SetPitch(float pitch);
    bool PlayOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool play) { _playOnAwake = play; }

    // Starts the main clip from its beginning, restarting it if it plays. Logs a warning and
    // does nothing without a clip or while the source is disabled or inactive.
    void Play();
    // Plays `clip` once at volume x `volumeScale` (clamped to 0..1) on a voice of its own,
    // alongside the main clip and other one-shots. Stop ends it too.
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);
    // Stops the main clip and every one-shot of this source.
    void Stop();

    // Whether the main clip is playing (one-shots do not count).
    bool IsPlaying() const;
    // Seconds into the main clip (wrapped for a loop); 0 when it is not playing. Not named
    // Time, which would hide the clock class inside subclasses.
    double PlaybackTime() const;
    // One-shots of this source still sounding.
    std::size_t PlayingOneShotCount() const;

    // Voice of the main clip; 0 when none was started since the last Stop.
    VoiceId MainVoice() const { return _mainVoice; }

    void OnEnable() override;
    void OnDisable() override;

private:
    struct OneShot {
        VoiceId voice;
        float scale;
    };

    float VoiceVolume(float scale) const { return _mute ? 0.0f : _volume * scale; }
    void ApplyVolumes();
    void PruneOneShots() const;
    bool CanPlay(const char* what) const;

    std::shared_ptr<const AudioClip> _clip;
    float _volume = 1;
    float _pitch = 1;
    bool _mute = false;
    bool _loop = false;
    bool _playOnAwake = true;
    VoiceId _mainVoice = 0;
    bool _mainLoops = false; // whether the voice playing now was started looping
    double _mainStart = 0;
    mutable std::vector<OneShot> _oneShots;
};

} // namespace Engine
