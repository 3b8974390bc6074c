// The sound manager on the recording audio backend.

#include "GameTestSupport.h"

#include "engine/audio/Audio.h"
#include "engine/audio/RecordingAudioBackend.h"

using namespace GameTest;

namespace {

class SoundTest : public ManagersTest {
protected:
    void SetUp() override {
        ManagersTest::SetUp();
        auto backend = std::make_unique<Engine::RecordingAudioBackend>();
        // The raw pointer is taken before the move, since Engine::Audio owns the backend from then
        // on. It stays valid until TearDown sets another one.
        audio = backend.get();
        // The backend is in place before the rig is built, so the music that starts with the sound
        // manager is recorded here.
        Engine::Audio::SetBackend(std::move(backend));
        Engine::Preferences::SetStore(std::make_unique<Engine::MemoryPreferenceStore>());
        modules.RegisterAll();
        rig = std::make_unique<Rig>(Rig::Parts{.collection = true, .sound = true}, [this](Rig& r) {
            auto* sources = Engine::GameObject::Create("Sources", r.root);
            // The manager's fields and the fixture's pointers refer to the same three sources,
            // which the Sources object owns. Tests can therefore look at exactly what the manager
            // drives.
            r.sound->musicSource = music = sources->AddComponent<Engine::AudioSource>();
            r.sound->soundSource = oneShots = sources->AddComponent<Engine::AudioSource>();
            r.sound->loopedSoundSource = looped = sources->AddComponent<Engine::AudioSource>();
            // With play on awake off, whatever sounds was started by the manager and not by a
            // source waking up.
            for (auto* s : {music, oneShots, looped})
                s->SetPlayOnAwake(false);
        });
        Frames(1); // the sources further down the scene are enabled by then
        data = Rig::Get<CData>();
        sound = Rig::Get<CSound>();
        ASSERT_NE(sound, nullptr);
    }
    void TearDown() override {
        // The rig goes while its backend is still set. The replacement then destroys that backend,
        // and the audio pointer must not be used after it.
        rig.reset();
        Engine::Audio::SetBackend(std::make_unique<Engine::RecordingAudioBackend>());
        ManagersTest::TearDown();
    }
    // Picks the voices now sounding by clip name, skipping those without a clip. The result is
    // empty when none match.
    std::vector<Engine::SoundingVoice> Sounding(const std::string& clip) const {
        std::vector<Engine::SoundingVoice> out;
        for (const auto& v : audio->Sounding())
            if (v.clip && v.clip->Name() == clip) out.push_back(v);
        return out;
    }

    Modules modules;
    std::unique_ptr<Rig> rig;
    Engine::RecordingAudioBackend* audio = nullptr;
    Engine::AudioSource *music = nullptr, *oneShots = nullptr, *looped = nullptr;
    std::shared_ptr<CData> data;
    std::shared_ptr<CSound> sound;
};

} // namespace

TEST_F(SoundTest, MusicStartsWithSoundOnAndSoundOffSilencesItAtOnce) {
    ASSERT_TRUE(music->IsPlaying());
    EXPECT_TRUE(music->Loop());
    EXPECT_FLOAT_EQ(music->Volume(), 0.5f);
    // The voice is kept to tell a restart from a resume: after sound comes back the main voice
    // must be a different one.
    const Engine::VoiceId first = music->MainVoice();
    EXPECT_GT(audio->EffectiveVolume(first), 0.0f);
    // A second of music moves the playback position on, so the 0.0 found later means the clip
    // began again.
    Frames(60);
    data->SoundEnabled.SetValue(false);
    EXPECT_EQ(audio->EffectiveVolume(first), 0.0f); // the same frame
    EXPECT_TRUE(music->Mute() && oneShots->Mute() && looped->Mute());

    Frames(30);
    data->SoundEnabled.SetValue(true);
    EXPECT_NE(music->MainVoice(), first); // started again
    EXPECT_NEAR(music->PlaybackTime(), 0.0, 1e-9);
    EXPECT_GT(audio->EffectiveVolume(music->MainVoice()), 0.0f);
    EXPECT_FALSE(music->Mute());
}

TEST_F(SoundTest, TwoQuickClicksOverlap) {
    sound->PlaySound.Execute(SoundType::ButtonClick);
    Frames(3); // 50 ms later, well inside the 0.3 s clip
    sound->PlaySound.Execute(SoundType::ButtonClick);
    const auto clicks = Sounding("click");
    // An assert, because the lines below index both entries.
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_NE(clicks[0].voice, clicks[1].voice);
    EXPECT_FLOAT_EQ(clicks[0].volume, 0.8f);
    // Both clicks sound on the one source as separate voices, so the second does not cut off the
    // first.
    EXPECT_EQ(oneShots->PlayingOneShotCount(), 2u);
}

TEST_F(SoundTest, SoundOffPlaysNoNewSound) {
    data->SoundEnabled.SetValue(false);
    sound->PlaySound.Execute(SoundType::ButtonClick);
    EXPECT_TRUE(Sounding("click").empty());
}

TEST_F(SoundTest, LoopedSoundLoadsOnceAndStartsOnlyWithSoundOn) {
    data->SoundEnabled.SetValue(false);
    sound->PlayLoopedSound.Execute(SoundType::CollisionSound);
    ASSERT_NE(looped->Clip(), nullptr);
    EXPECT_EQ(looped->Clip()->Name(), "loop");
    EXPECT_TRUE(looped->Loop());
    EXPECT_FALSE(looped->IsPlaying()); // loaded, not started

    data->SoundEnabled.SetValue(true);
    looped->SetVolume(0.2f); // a reload would put the entry's 0.7 back
    const auto clip = looped->Clip();
    // The same sound is asked for again. Its clip is already on the source, so the volume of 0.2
    // set above survives and the call only starts playback.
    sound->PlayLoopedSound.Execute(SoundType::CollisionSound);
    EXPECT_EQ(looped->Clip(), clip);
    EXPECT_FLOAT_EQ(looped->Volume(), 0.2f);
    EXPECT_TRUE(looped->IsPlaying());
    Frames(120); // twice the clip's length: it loops
    EXPECT_TRUE(looped->IsPlaying());
    sound->StopLoopedSound.Execute();
    EXPECT_FALSE(looped->IsPlaying());
}

TEST_F(SoundTest, AMissingClipIsReportedAndPlaysNothing) {
    LogCapture log;
    // The music has already left events in the list, so the test compares its size before and
    // after instead of expecting it to be empty.
    const auto before = audio->Events().size();
    sound->PlaySound.Execute(SoundType::FlipperClick);
    EXPECT_EQ(log.Count("[MSound] FlipperClick sound is missing"), 1);
    EXPECT_EQ(audio->Events().size(), before);
}

namespace {

// A named cue plays its clips in turn at their own volumes, from the one-shot source.
TEST_F(SoundTest, ACuePlaysItsClipsInTurn) {
    // The cue has two clips, so the third call wraps round to the first: click, win, click.
    for (int i = 0; i < 3; ++i)
        sound->PlayCue.Execute("hit");
    std::vector<std::pair<std::string, float>> played;
    // The music's own start is in the same event list and is filtered out by clip name.
    for (const auto& e : audio->Events())
        if (e.kind == Engine::AudioEvent::Kind::Play && e.clip != "music") played.emplace_back(e.clip, e.effectiveVolume);
    const std::vector<std::pair<std::string, float>> want = {{"click", 0.6f}, {"win", 0.9f}, {"click", 0.6f}};
    EXPECT_EQ(played, want);
    // No frame passes between the calls, so all three are still sounding together.
    EXPECT_EQ(oneShots->PlayingOneShotCount(), 3u);
}

// Cues follow the sound setting like the typed sounds; a looped cue waits on the looping
// channel until sound comes back on.
TEST_F(SoundTest, CuesHoldToTheSoundSetting) {
    data->SoundEnabled.SetValue(false);
    sound->PlayCue.Execute("hit");
    EXPECT_TRUE(Sounding("click").empty());
    // With sound off the looped cue still puts its clip on the source but does not start it.
    sound->PlayLoopedCue.Execute("crowd");
    ASSERT_NE(looped->Clip(), nullptr);
    EXPECT_EQ(looped->Clip()->Name(), "loop");
    EXPECT_FALSE(looped->IsPlaying());

    data->SoundEnabled.SetValue(true);
    // The cue is executed again now that sound is on, and the checks below describe the state
    // after this second call.
    sound->PlayLoopedCue.Execute("crowd");
    EXPECT_TRUE(looped->IsPlaying());
    EXPECT_TRUE(looped->Loop());
    EXPECT_FLOAT_EQ(looped->Volume(), 0.4f);
    sound->StopLoopedSound.Execute();
    EXPECT_FALSE(looped->IsPlaying());
}

TEST_F(SoundTest, AnUnknownCueOrAMissingClipIsReportedAndPlaysNothing) {
    LogCapture log;
    const auto before = audio->Events().size();
    sound->PlayCue.Execute("nothing");
    sound->PlayLoopedCue.Execute("nothing");
    sound->PlayCue.Execute("silent");
    // The count is 2 because PlayCue and PlayLoopedCue each report the unknown name with the same
    // message.
    EXPECT_EQ(log.Count("[MSound] The sound asset has no cue \"nothing\""), 2);
    EXPECT_EQ(log.Count("[MSound] A clip of the cue \"silent\" is missing"), 1);
    EXPECT_EQ(audio->Events().size(), before);
}

} // namespace
