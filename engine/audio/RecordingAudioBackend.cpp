/*
 * Models playback without producing sound: voices are kept with their start times, the clock
 * decides when each has ended, and changes go into a bounded event log. Calls that alter voices or
 * volumes first release finished ones, so an End is logged ahead of the change that follows it.
 * Const queries cannot release anything and filter out finished voices themselves.
 */
#include "engine/audio/RecordingAudioBackend.h"

#include "engine/audio/Audio.h"

#include <algorithm>
#include <stdexcept>

namespace Engine {

RecordingAudioBackend::RecordingAudioBackend(ClockFn clock, std::size_t eventLimit)
    : _clock(std::move(clock)), _eventLimit(eventLimit) {
    if (eventLimit == 0) throw std::invalid_argument("eventLimit");
}

double RecordingAudioBackend::Now() const {
    return _clock ? _clock() : Audio::Now();
}

// The end is inclusive: a 2 s clip started at 10 is finished at 12. A zero-length clip is finished
// at once unless it loops.
bool RecordingAudioBackend::Finished(const Voice& voice, double now) const {
    return !voice.loop && now - voice.start >= voice.clip->Length();
}

void RecordingAudioBackend::Record(AudioEvent::Kind kind, const Voice& voice, double time) {
    // The oldest event makes room and is counted as dropped. The constructor's refusal of a zero
    // limit means there is one to remove.
    if (_events.size() >= _eventLimit) {
        _events.pop_front();
        ++_dropped;
    }
    _events.push_back({kind, voice.id, voice.clip->Name(), time, Effective(voice), voice.loop});
}

void RecordingAudioBackend::ReleaseFinished(double now) {
    std::erase_if(_voices, [&](const Voice& v) {
        if (!Finished(v, now)) return false;
        // Stamped with the computed end, not the moment it was noticed: a 2 s voice started at 10
        // and released at 12.4 logs 12.
        Record(AudioEvent::Kind::End, v, v.start + v.clip->Length());
        return true;
    });
}

void RecordingAudioBackend::PlayVoice(VoiceId voice, std::shared_ptr<const AudioClip> clip, float volume,
                                      bool loop) {
    if (!clip) return;
    const double now = Now();
    ReleaseFinished(now);
    // Reusing an id ends its earlier voice, so the list holds at most one voice per id.
    StopVoice(voice);
    _voices.push_back({voice, std::move(clip), now, volume, loop});
    Record(AudioEvent::Kind::Play, _voices.back(), now);
}

void RecordingAudioBackend::StopVoice(VoiceId voice) {
    const double now = Now();
    // A voice already past its end is logged as End here and is then no longer found, so it gets
    // no Stop.
    ReleaseFinished(now);
    auto it = std::find_if(_voices.begin(), _voices.end(), [&](const Voice& v) { return v.id == voice; });
    if (it == _voices.end()) return;
    Record(AudioEvent::Kind::Stop, *it, now);
    _voices.erase(it);
}

void RecordingAudioBackend::SetVoiceVolume(VoiceId voice, float volume) {
    const double now = Now();
    ReleaseFinished(now);
    for (Voice& v : _voices) {
        if (v.id != voice) continue;
        if (v.volume == volume) return;
        v.volume = volume;
        Record(AudioEvent::Kind::Volume, v, now);
        return;
    }
}

bool RecordingAudioBackend::IsVoicePlaying(VoiceId voice) const {
    const double now = Now();
    return std::any_of(_voices.begin(), _voices.end(),
                       [&](const Voice& v) { return v.id == voice && !Finished(v, now); });
}

void RecordingAudioBackend::SetMasterVolume(float volume) {
    if (_master == volume) return;
    const double now = Now();
    ReleaseFinished(now);
    // Set after the release and before the loop: End events carry the old volume, Volume events
    // the new one.
    _master = volume;
    for (const Voice& v : _voices)
        Record(AudioEvent::Kind::Volume, v, now);
}

void RecordingAudioBackend::SetMute(bool muted) {
    if (_muted == muted) return;
    const double now = Now();
    ReleaseFinished(now);
    _muted = muted;
    for (const Voice& v : _voices)
        Record(AudioEvent::Kind::Volume, v, now);
}

void RecordingAudioBackend::Update() {
    ReleaseFinished(Now());
}

std::vector<SoundingVoice> RecordingAudioBackend::Sounding() const {
    const double now = Now();
    std::vector<SoundingVoice> out;
    for (const Voice& v : _voices)
        if (!Finished(v, now)) out.push_back({v.id, v.clip, v.start, v.volume, Effective(v), v.loop});
    return out;
}

float RecordingAudioBackend::EffectiveVolume(VoiceId voice) const {
    const double now = Now();
    for (const Voice& v : _voices)
        if (v.id == voice && !Finished(v, now)) return Effective(v);
    return 0.0f;
}

} // namespace Engine
