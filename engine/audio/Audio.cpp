/*
 * Keeps one process-wide state: the backend, the master volume, the mute flag and the voice
 * counter. The settings functions store a value and also pass it to the backend, so a backend
 * installed later can be brought to the same settings. Asking for a voice id also ties the
 * backend's update to the running runtime.
 */
#include "engine/audio/Audio.h"

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Engine {

namespace {

struct AudioState {
    std::unique_ptr<IAudioBackend> backend = std::make_unique<RecordingAudioBackend>();
    float masterVolume = 1;
    bool muted = false;
    // Starts at 1 because sources use voice 0 to mean that nothing was started.
    VoiceId nextVoice = 1;
    // The per-frame backend update lives in one runtime at a time; a runtime going away
    // (its shutdown raises the quit notification) drops it so the next one gets its own.
    Subscription frameHook;
    Subscription quitWatch;
};

AudioState& State() {
    static AudioState state;
    return state;
}

void EnsureFrameHook() {
    AudioState& s = State();
    // With no runtime yet nothing is hooked, and the next NewVoice call tries again.
    if (s.frameHook || !Runtime::Exists()) return;
    if (!s.quitWatch) s.quitWatch = Application::Quitting().Subscribe([] { State().frameHook.Dispose(); });
    // Looks the backend up on every frame, so SetBackend needs no new hook.
    s.frameHook = Runtime::Current().AddFrameHook(FrameHook::Render, [] { Audio::Backend().Update(); });
}

} // namespace

IAudioBackend& Audio::Backend() {
    return *State().backend;
}

void Audio::SetBackend(std::unique_ptr<IAudioBackend> backend) {
    if (!backend) throw std::invalid_argument("backend");
    AudioState& s = State();
    // Both settings go in before the swap, so if either call throws, the old backend stays
    // installed.
    backend->SetMasterVolume(s.masterVolume);
    backend->SetMute(s.muted);
    s.backend = std::move(backend);
}

double Audio::Now() {
    return Runtime::Exists() ? Time::UnscaledTime() : 0.0;
}

VoiceId Audio::NewVoice() {
    EnsureFrameHook();
    return State().nextVoice++;
}

float AudioSettings::MasterVolume() {
    return State().masterVolume;
}

void AudioSettings::SetMasterVolume(float volume) {
    // Clamping would let NaN through, since every comparison with it is false.
    if (std::isnan(volume)) throw std::invalid_argument("volume");
    AudioState& s = State();
    s.masterVolume = std::clamp(volume, 0.0f, 1.0f);
    s.backend->SetMasterVolume(s.masterVolume);
}

bool AudioSettings::IsMuted() {
    return State().muted;
}

void AudioSettings::SetMuted(bool muted) {
    AudioState& s = State();
    s.muted = muted;
    s.backend->SetMute(muted);
}

} // namespace Engine
