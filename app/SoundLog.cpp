/*
 * Turns the recorded audio events into text lines, skipping kinds other than play and stop.
 */
#include "app/SoundLog.h"

#include "engine/audio/Audio.h"
#include "engine/audio/RecordingAudioBackend.h"

#include <cstdio>
#include <string>

namespace QuizBrawl {

bool WriteSoundLog(std::ostream& out) {
    // The pointer form of dynamic_cast gives null for another backend instead of throwing, and
    // that null is how a run without a recording is recognised.
    const auto* recording = dynamic_cast<const Engine::RecordingAudioBackend*>(&Engine::Audio::Backend());
    if (!recording) return false;
    if (recording->DroppedEvents() > 0)
        out << "# the first " << recording->DroppedEvents() << " events were dropped\n";
    char line[512];
    for (const Engine::AudioEvent& e : recording->Events()) {
        // A looping clip "click" started at 1.5 s with volume 0.8 prints as "1.500 play click 0.80
        // loop".
        if (e.kind == Engine::AudioEvent::Kind::Play)
            std::snprintf(line, sizeof line, "%.3f play %s %.2f%s\n", e.time, e.clip.c_str(),
                          static_cast<double>(e.effectiveVolume), e.loop ? " loop" : "");
        else if (e.kind == Engine::AudioEvent::Kind::Stop)
            std::snprintf(line, sizeof line, "%.3f stop %s\n", e.time, e.clip.c_str());
        else
            continue;
        out << line;
    }
    return true;
}

} // namespace QuizBrawl
