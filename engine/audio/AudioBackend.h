#pragma once

#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <memory>

namespace Engine {

// Identifies one playing instance of a clip. Ids are never reused within a process.
using VoiceId = std::uint64_t;

// What actually makes sound. The audio model (sources, settings) drives it; the headless
// build records, the desktop build mixes. Volumes given per voice are the voice's own
// (source volume times one-shot scale, 0 while the source is muted); the backend applies
// the master volume and the global mute on top.
class IAudioBackend {
public:
    virtual ~IAudioBackend() = default;

    // Starts `clip` from its beginning on a new voice. Unknown voices passed to the other
    // calls are ignored: a voice may have ended on its own.
    virtual void PlayVoice(VoiceId voice, std::shared_ptr<const AudioClip> clip, float volume, bool loop) = 0;
    virtual void StopVoice(VoiceId voice) = 0;
    virtual void SetVoiceVolume(VoiceId voice, float volume) = 0;
    // True while the voice is audible or would be if nothing were muted: started, not
    // stopped, and (unless looping) not yet past the end of its clip.
    virtual bool IsVoicePlaying(VoiceId voice) const = 0;

    virtual void SetMasterVolume(float volume) = 0;
    virtual void SetMute(bool muted) = 0;

    // Called once per frame, after the frame's game code, for housekeeping such as
    // releasing voices that finished.
    virtual void Update() = 0;
};

} // namespace Engine
