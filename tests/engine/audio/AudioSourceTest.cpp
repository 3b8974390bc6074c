/*
 * Drives AudioSource, AudioListener and the global audio settings against a backend that records
 * voices and events. A test puts sources on game objects, lets the headless driver advance time,
 * and then reads from the recorder which voices sound, how loud and since when. Audio is handed
 * the backend, while the tests keep a plain pointer to it. The last test uses the recorder alone,
 * with a clock moved by hand, to check that its bounded log drops old events without losing track
 * of sounding voices.
 */
#include "engine/audio/AudioSource.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Engine::Testing {
namespace {

class AudioSourceTest : public ::testing::Test {
protected:
    AudioSourceTest() {
        // Mute and master volume are static and may be left changed by the test before, so they
        // are put back before the new backend is set.
        AudioSettings::SetMuted(false);
        AudioSettings::SetMasterVolume(1.0f);
        auto backend = std::make_unique<RecordingAudioBackend>();
        // The pointer is taken before the move, which hands ownership to Audio. Count on it only
        // until another backend is set.
        recorder = backend.get();
        Audio::SetBackend(std::move(backend));
    }

    AudioSource* MakeSource(const std::string& name) {
        return GameObject::Create(name)->AddComponent<AudioSource>();
    }
    std::vector<VoiceId> SoundingVoices() const {
        std::vector<VoiceId> out;
        for (const auto& v : recorder->Sounding())
            out.push_back(v.voice);
        return out;
    }
    std::size_t CountEvents(AudioEvent::Kind kind) const {
        return static_cast<std::size_t>(std::count_if(recorder->Events().begin(), recorder->Events().end(),
                                                      [&](const AudioEvent& e) { return e.kind == kind; }));
    }

    Runtime rt;
    // driver refers to rt, so rt has to be declared first. The constructor body above runs once
    // both exist.
    HeadlessDriver driver{rt, 1.0 / 60.0};
    RecordingAudioBackend* recorder = nullptr;
    std::shared_ptr<const AudioClip> hit = std::make_shared<AudioClip>("hit", 1.0);
    std::shared_ptr<const AudioClip> music = std::make_shared<AudioClip>("music", 2.0);
};

TEST_F(AudioSourceTest, OneShotsOfOneClipOverlapEachOtherAndTheMainClip) {
    AudioSource* source = MakeSource("Fighter");
    source->SetVolume(0.8f);
    source->SetClip(music);
    source->SetLoop(true);
    source->Play();

    source->PlayOneShot(hit);
    driver.RunSeconds(0.5);
    // The scale multiplies the source's volume: 0.8 * 0.5 gives the 0.4 expected below.
    source->PlayOneShot(hit, 0.5f);

    auto sounding = recorder->Sounding();
    ASSERT_EQ(sounding.size(), 3u);
    EXPECT_EQ(sounding[0].clip, music);
    EXPECT_EQ(sounding[1].clip, hit);
    EXPECT_EQ(sounding[2].clip, hit);
    EXPECT_FLOAT_EQ(sounding[0].effectiveVolume, 0.8f);
    EXPECT_FLOAT_EQ(sounding[1].effectiveVolume, 0.8f);
    EXPECT_FLOAT_EQ(sounding[2].effectiveVolume, 0.4f);
    EXPECT_NEAR(sounding[2].startTime - sounding[1].startTime, 0.5, 1e-9);
    EXPECT_EQ(source->PlayingOneShotCount(), 2u);
    EXPECT_TRUE(source->IsPlaying());

    // The first hit ends at 1.0 s, the second at 1.5 s; the music goes on.
    driver.RunSeconds(0.7);
    // This is 1.2 s after the start (0.5 + 0.7), between the ends of the two hits.
    EXPECT_EQ(SoundingVoices(), (std::vector<VoiceId>{sounding[0].voice, sounding[2].voice}));
    EXPECT_EQ(source->PlayingOneShotCount(), 1u);
    driver.RunSeconds(0.5);
    EXPECT_EQ(SoundingVoices(), std::vector<VoiceId>{sounding[0].voice});
    EXPECT_EQ(source->PlayingOneShotCount(), 0u);
}

TEST_F(AudioSourceTest, MuteSilencesEverySourceAtOnceAndUnmuteRestores) {
    // Levels multiply: master 0.5 by source 0.6 is 0.3 for the music, 0.5 by the one-shot scale
    // 0.5 is 0.25 for the first hit, and the hit started while muted comes back at the plain 0.5.
    AudioSettings::SetMasterVolume(0.5f);
    AudioSource* music1 = MakeSource("Music");
    music1->SetVolume(0.6f);
    music1->SetClip(music);
    music1->SetLoop(true);
    music1->Play();
    AudioSource* sfx = MakeSource("Sfx");
    sfx->PlayOneShot(hit, 0.5f);
    driver.RunSeconds(0.25);

    AudioSettings::SetMuted(true);
    const double mutedAt = Audio::Now();
    auto sounding = recorder->Sounding();
    ASSERT_EQ(sounding.size(), 2u) << "muting silences voices without stopping them";
    for (const auto& v : sounding)
        EXPECT_EQ(v.effectiveVolume, 0.0f);
    for (const auto& e : recorder->Events()) {
        if (e.kind == AudioEvent::Kind::Volume) {
            EXPECT_EQ(e.time, mutedAt);
        }
    }
    EXPECT_EQ(CountEvents(AudioEvent::Kind::Volume), 2u);

    // Started while muted: silent too.
    sfx->PlayOneShot(hit);
    EXPECT_EQ(recorder->EffectiveVolume(recorder->Sounding().back().voice), 0.0f);

    // Unmuting at 0.5 s falls within the first hit's length of 1 s, so all three voices are still
    // there to be checked.
    driver.RunSeconds(0.25);
    AudioSettings::SetMuted(false);
    sounding = recorder->Sounding();
    ASSERT_EQ(sounding.size(), 3u);
    EXPECT_FLOAT_EQ(sounding[0].effectiveVolume, 0.3f);
    EXPECT_FLOAT_EQ(sounding[1].effectiveVolume, 0.25f);
    EXPECT_FLOAT_EQ(sounding[2].effectiveVolume, 0.5f);
}

TEST_F(AudioSourceTest, SourceMuteSilencesOnlyThatSourceAndVolumeAppliesToPlayingVoices) {
    AudioSource* a = MakeSource("A");
    AudioSource* b = MakeSource("B");
    a->PlayOneShot(hit);
    b->PlayOneShot(hit);
    const VoiceId va = recorder->Sounding()[0].voice, vb = recorder->Sounding()[1].voice;

    a->SetMute(true);
    EXPECT_EQ(recorder->EffectiveVolume(va), 0.0f);
    EXPECT_EQ(recorder->EffectiveVolume(vb), 1.0f);
    a->SetVolume(0.25f); // remembered while muted
    a->SetMute(false);
    EXPECT_FLOAT_EQ(recorder->EffectiveVolume(va), 0.25f);
    // Finite volumes are clamped to the range 0 to 1, so 7 becomes 1 and -1 becomes 0; NaN is
    // refused, as the misuse test shows.
    b->SetVolume(7.0f);
    EXPECT_EQ(b->Volume(), 1.0f);
    b->SetVolume(-1.0f);
    EXPECT_EQ(recorder->EffectiveVolume(vb), 0.0f);
}

TEST_F(AudioSourceTest, PlayRestartsALoopingSourceFromTheStart) {
    AudioSource* source = MakeSource("Music");
    source->SetClip(music);
    source->SetLoop(true);
    source->Play();
    const VoiceId first = source->MainVoice();

    // The clip is 2 s long, so 2.5 s of running leaves the loop at 0.5 s.
    driver.RunSeconds(2.5);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->PlaybackTime(), 0.5, 1e-6) << "a loop wraps around";

    source->Play();
    EXPECT_EQ(source->PlaybackTime(), 0.0);
    // A restart makes a new voice in place of rewinding the old one, so an id saved before Play is
    // stale afterwards. The single Stop event counted below is the old voice's.
    EXPECT_NE(source->MainVoice(), first);
    EXPECT_FALSE(recorder->IsVoicePlaying(first));
    ASSERT_EQ(recorder->Sounding().size(), 1u);
    EXPECT_EQ(recorder->Sounding()[0].startTime, Audio::Now());
    EXPECT_EQ(CountEvents(AudioEvent::Kind::Stop), 1u);

    driver.RunSeconds(0.75);
    EXPECT_NEAR(source->PlaybackTime(), 0.75, 1e-6);
}

TEST_F(AudioSourceTest, NonLoopingClipStopsPlayingAfterItsLengthInRealTime) {
    Time::SetTimeScale(0.0); // a paused game: sound still runs
    AudioSource* source = MakeSource("Announcer");
    source->SetClip(hit);
    // Some time passes before Play, so the end time checked last has to be start + 1.0 and not
    // simply the clip's length.
    driver.RunSeconds(0.1);
    const double start = Audio::Now();
    source->Play();

    driver.RunSeconds(0.9);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->PlaybackTime(), 0.9, 1e-6);
    driver.RunSeconds(0.2);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->PlaybackTime(), 0.0);
    EXPECT_TRUE(recorder->Sounding().empty());

    // The per-frame update noticed the end and logged when it happened.
    const auto& events = recorder->Events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().kind, AudioEvent::Kind::End);
    EXPECT_NEAR(events.back().time, start + 1.0, 1e-9);
}

TEST_F(AudioSourceTest, StopEndsTheMainClipAndEveryOneShot) {
    AudioSource* source = MakeSource("Fighter");
    AudioSource* other = MakeSource("Other");
    source->SetClip(music);
    source->Play();
    source->PlayOneShot(hit);
    source->PlayOneShot(hit);
    other->PlayOneShot(hit);
    driver.RunSeconds(0.1);

    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->PlayingOneShotCount(), 0u);
    EXPECT_EQ(CountEvents(AudioEvent::Kind::Stop), 3u);
    ASSERT_EQ(recorder->Sounding().size(), 1u) << "other sources play on";
    // The first four events are the starts in call order: the main clip, two hits, then the other
    // source's hit. Index 3 is therefore the voice that still sounds.
    EXPECT_EQ(recorder->Sounding()[0].startTime, recorder->Events()[3].time);
}

TEST_F(AudioSourceTest, DisablingStopsAndEnablingPlaysOnAwakeAgain) {
    GameObject* go = GameObject::Create("Jukebox");
    // The object is inactive while the component is added, so playing on awake has to wait for
    // SetActive(true).
    go->SetActive(false);
    AudioSource* source = go->AddComponent<AudioSource>(music);
    EXPECT_TRUE(recorder->Sounding().empty());

    go->SetActive(true);
    EXPECT_TRUE(source->IsPlaying());
    source->PlayOneShot(hit);
    source->SetEnabled(false);
    EXPECT_TRUE(recorder->Sounding().empty());

    std::vector<std::string> warnings;
    auto sub = Debug::MessageReceived().Subscribe([&](const LogMessage& m) {
        if (m.Type == LogType::Warning) warnings.push_back(m.Text);
    });
    // On a disabled source both calls start nothing and do not throw; they leave one warning each.
    source->Play();
    source->PlayOneShot(hit);
    EXPECT_TRUE(recorder->Sounding().empty());
    EXPECT_EQ(warnings.size(), 2u);

    source->SetEnabled(true);
    EXPECT_TRUE(source->IsPlaying());

    GameObject* quiet = GameObject::Create("Quiet");
    quiet->SetActive(false);
    quiet->AddComponent<AudioSource>(music, false);
    quiet->SetActive(true);
    // Just the jukebox sounds: the second source was added with false, so waking it starts
    // nothing.
    EXPECT_EQ(recorder->Sounding().size(), 1u);
    sub.Dispose();
}

TEST_F(AudioSourceTest, DestroyingASourceStopsItsVoices) {
    AudioSource* source = MakeSource("Doomed");
    source->SetClip(music);
    source->SetLoop(true);
    source->Play();
    source->PlayOneShot(hit);
    GameObject::Destroy(&source->GetGameObject());
    // A whole frame runs before the check, so the test does not demand that Destroy silences the
    // voices at once.
    driver.Frame();
    EXPECT_TRUE(recorder->Sounding().empty());
}

TEST_F(AudioSourceTest, MisuseRaisesArgumentErrorsNamingTheParameter) {
    AudioSource* source = MakeSource("S");
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<std::pair<std::function<void()>, std::string>> cases{
        {[&] { source->PlayOneShot(nullptr); }, "clip"},
        {[&] { source->PlayOneShot(hit, nan); }, "volumeScale"},
        {[&] { source->SetVolume(nan); }, "volume"},
        {[&] { source->SetPitch(std::numeric_limits<float>::infinity()); }, "pitch"},
        {[] { AudioSettings::SetMasterVolume(std::numeric_limits<float>::quiet_NaN()); }, "volume"},
        {[] { Audio::SetBackend(nullptr); }, "backend"},
    };
    for (const auto& [call, parameter] : cases) {
        SCOPED_TRACE(parameter);
        try {
            call();
            ADD_FAILURE() << "no exception";
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(e.what(), parameter);
        }
    }
    // The recorder is still read here, after SetBackend(nullptr) was refused, so the refusal must
    // come before the old backend is let go.
    EXPECT_TRUE(recorder->Sounding().empty());
}

TEST_F(AudioSourceTest, NewBackendGetsTheCurrentMasterVolumeAndMute) {
    AudioSettings::SetMasterVolume(0.4f);
    AudioSettings::SetMuted(true);
    auto fresh = std::make_unique<RecordingAudioBackend>();
    RecordingAudioBackend* raw = fresh.get();
    // This replaces the fixture's backend, so recorder must not be used from here on; raw takes
    // its place.
    Audio::SetBackend(std::move(fresh));
    EXPECT_FLOAT_EQ(raw->MasterVolume(), 0.4f);
    // Mute reaches the backend apart from the volume: it sees 0.4 and muted, not a master volume
    // of 0.
    EXPECT_TRUE(raw->IsMuted());
    AudioSettings::SetMasterVolume(3.0f);
    EXPECT_EQ(raw->MasterVolume(), 1.0f);
}

TEST_F(AudioSourceTest, ListenerIsTheFirstEnabledAndASecondOneIsReported) {
    std::vector<std::string> warnings;
    auto sub = Debug::MessageReceived().Subscribe([&](const LogMessage& m) {
        if (m.Type == LogType::Warning) warnings.push_back(m.Text);
    });
    EXPECT_EQ(AudioListener::Current(), nullptr);
    auto* first = GameObject::Create("Camera")->AddComponent<AudioListener>();
    EXPECT_TRUE(warnings.empty());
    auto* second = GameObject::Create("Other")->AddComponent<AudioListener>();
    EXPECT_EQ(AudioListener::Current(), first);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("2 enabled audio listeners"), std::string::npos);
    first->SetEnabled(false);
    EXPECT_EQ(AudioListener::Current(), second);
    GameObject::DestroyImmediate(&second->GetGameObject());
    EXPECT_EQ(AudioListener::Current(), nullptr);
    sub.Dispose();
}

} // namespace
} // namespace Engine::Testing

namespace Engine::Testing {
namespace {

// A long run plays sounds for ever: the log keeps the latest events and counts the rest,
// while what is sounding now stays exact.
TEST(RecordingAudioBackendTest, TheEventLogKeepsTheLatestEventsAndCountsTheDropped) {
    double now = 0;
    // The recorder reads the time through this lambda, so raising now moves its clock. The limit
    // of 100 is far below the number of events to come.
    RecordingAudioBackend recorder([&] { return now; }, 100);
    const auto click = std::make_shared<AudioClip>("click", 0.05);
    const auto crowd = std::make_shared<AudioClip>("crowd", 22.0);
    recorder.PlayVoice(1, crowd, 1.0f, true);
    for (VoiceId v = 2; v < 1002; ++v) { // each: Play, then End when the next one starts
        recorder.PlayVoice(v, click, 0.5f, false);
        now += 0.1;
    }
    // The last click has no later Play to bring out its End, so Update has to log it; otherwise
    // the newest event would still be a Play.
    recorder.Update();
    const auto& events = recorder.Events();
    ASSERT_EQ(events.size(), 100u);
    // Voice 1 logs one event and the 1000 clicks two each, 2001 in all; 100 are kept and 1901
    // dropped. The kept ones are the Play and End of 50 voices, 952 to 1001.
    EXPECT_EQ(recorder.DroppedEvents(), 1u + 2u * 1000u - 100u);
    EXPECT_EQ(events.back().kind, AudioEvent::Kind::End);
    EXPECT_EQ(events.back().voice, 1001u) << "the newest is kept";
    EXPECT_EQ(events.front().voice, 952u) << "oldest first";
    // After about 100 s the 22 s clip has run past its length several times, but it loops and so
    // still sounds.
    ASSERT_EQ(recorder.Sounding().size(), 1u);
    EXPECT_EQ(recorder.Sounding()[0].clip->Name(), "crowd")
        << "the loop's start fell off the log, not off the mix";
    EXPECT_EQ(RecordingAudioBackend().EventLimit(), RecordingAudioBackend::kDefaultEventLimit);
    EXPECT_THROW(RecordingAudioBackend({}, 0), std::invalid_argument);
}

} // namespace
} // namespace Engine::Testing
