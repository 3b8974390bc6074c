/*
 * Plays one main voice, which Play restarts, plus any number of overlapping one-shots, all through
 * the shared backend. The source holds only voice ids, with 0 meaning no main voice, and asks the
 * backend whether a voice is still running. Volume and mute changes are pushed to all of its
 * voices at once. Disabling the source stops everything it started.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/Audio.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace Engine {

AudioSource::~AudioSource() {
    // Normally OnDisable has stopped everything already; a source destroyed before it ever
    // went live has nothing playing, so this only guards odd tear-down orders.
    if (_mainVoice != 0 || !_oneShots.empty()) Stop();
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    // Setting the same clip again leaves it playing.
    if (clip == _clip) return;
    if (_mainVoice != 0) {
        // Only the main voice ends; one-shots keep sounding, and the new clip waits for Play.
        Audio::Backend().StopVoice(_mainVoice);
        _mainVoice = 0;
    }
    _clip = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    if (std::isnan(volume)) throw std::invalid_argument("volume");
    _volume = std::clamp(volume, 0.0f, 1.0f);
    ApplyVolumes();
}

void AudioSource::SetMute(bool mute) {
    if (_mute == mute) return;
    _mute = mute;
    ApplyVolumes();
}

void AudioSource::SetPitch(float pitch) {
    if (!std::isfinite(pitch)) throw std::invalid_argument("pitch");
    _pitch = pitch;
}

void AudioSource::ApplyVolumes() {
    IAudioBackend& backend = Audio::Backend();
    if (_mainVoice != 0) backend.SetVoiceVolume(_mainVoice, VoiceVolume(1.0f));
    PruneOneShots();
    for (const OneShot& shot : _oneShots)
        backend.SetVoiceVolume(shot.voice, VoiceVolume(shot.scale));
}

// Finished one-shots are dropped lazily, whenever the list is next used, because nothing here is
// told when a voice ends.
void AudioSource::PruneOneShots() const {
    const IAudioBackend& backend = Audio::Backend();
    std::erase_if(_oneShots, [&](const OneShot& shot) { return !backend.IsVoicePlaying(shot.voice); });
}

bool AudioSource::CanPlay(const char* what) const {
    if (IsActiveAndEnabled()) return true;
    Debug::LogWarning(std::string("AudioSource on \"") + Name() + "\" is disabled or inactive; " + what +
                      " ignored");
    return false;
}

void AudioSource::Play() {
    if (!CanPlay("Play")) return;
    if (!_clip) {
        Debug::LogWarning("AudioSource on \"" + Name() + "\" has no clip to play");
        return;
    }
    IAudioBackend& backend = Audio::Backend();
    if (_mainVoice != 0) backend.StopVoice(_mainVoice);
    _mainVoice = Audio::NewVoice();
    // Captured for this voice, so that PlaybackTime keeps matching what the backend was told if
    // _loop changes later.
    _mainLoops = _loop;
    _mainStart = Audio::Now();
    backend.PlayVoice(_mainVoice, _clip, VoiceVolume(1.0f), _mainLoops);
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (!clip) throw std::invalid_argument("clip");
    if (std::isnan(volumeScale)) throw std::invalid_argument("volumeScale");
    if (!CanPlay("PlayOneShot")) return;
    // Keeps the list from growing without bound when one-shots are fired repeatedly.
    PruneOneShots();
    // The scale is stored with the voice so that ApplyVolumes can recompute its volume later.
    const OneShot shot{Audio::NewVoice(), std::clamp(volumeScale, 0.0f, 1.0f)};
    _oneShots.push_back(shot);
    Audio::Backend().PlayVoice(shot.voice, std::move(clip), VoiceVolume(shot.scale), false);
}

void AudioSource::Stop() {
    IAudioBackend& backend = Audio::Backend();
    if (_mainVoice != 0) backend.StopVoice(_mainVoice);
    _mainVoice = 0;
    for (const OneShot& shot : _oneShots)
        backend.StopVoice(shot.voice);
    _oneShots.clear();
}

bool AudioSource::IsPlaying() const {
    // The id stays non-zero after a clip runs out, so the backend has the final say.
    return _mainVoice != 0 && Audio::Backend().IsVoicePlaying(_mainVoice);
}

double AudioSource::PlaybackTime() const {
    if (!IsPlaying()) return 0.0;
    const double elapsed = Audio::Now() - _mainStart;
    // SetClip drops the main voice, so _clip is still the clip this voice is playing.
    const double length = _clip ? _clip->Length() : 0.0;
    if (length <= 0) return elapsed;
    // Five seconds into a 2 s clip, a looping voice reports 1 and a non-looping one is held at 2.
    return _mainLoops ? std::fmod(elapsed, length) : std::min(elapsed, length);
}

std::size_t AudioSource::PlayingOneShotCount() const {
    PruneOneShots();
    return _oneShots.size();
}

void AudioSource::OnEnable() {
    // Runs on every enable, so a source that is switched off and on again starts from the
    // beginning.
    if (_playOnAwake && _clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

} // namespace Engine
