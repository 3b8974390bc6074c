#pragma once

#include "engine/audio/AudioBackend.h"

#include <memory>

namespace Engine {

// The process-wide audio backend and the clock sound runs on.
class Audio {
public:
    // The backend every source plays through; a RecordingAudioBackend until one is set.
    static IAudioBackend& Backend();
    // Replaces the backend (voices of the old one end with it) and hands it the current
    // master volume and mute.
    static void SetBackend(std::unique_ptr<IAudioBackend> backend);

    // Sound plays in real time: pausing the game through the time scale does not slow or
    // stop it. This is the current runtime's unscaled time, 0 when no runtime exists.
    static double Now();

    // A fresh id for a voice about to start. Also makes sure the backend's per-frame update
    // runs in the current runtime.
    static VoiceId NewVoice();
};

// Global mixing controls: the master volume scales every voice, mute silences every source
// at once and unmuting restores the volumes they had.
class AudioSettings {
public:
    static float MasterVolume();
    // Clamped to 0..1; NaN is rejected.
    static void SetMasterVolume(float volume);
    static bool IsMuted();
    static void SetMuted(bool muted);
};

} // namespace Engine
