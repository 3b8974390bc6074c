/*
 * Drives the SDL_mixer backend through SDL's disk driver, and checks the audio fallback, the URL
 * opener and a start without a display. Mixer tests write clips into a per-process scratch folder,
 * play them under voice ids they choose, then read the outcome from the backend and from
 * SDL_mixer's own channel state. Log output is collected by subscribing around a single action.
 * SDL picks its drivers from environment variables, so these must be set before a backend is
 * opened. Both the environment and the mixer are process-wide, so these tests cannot run side by
 * side in one process.
 */
#include "OggTestFile.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/backend/Desktop.h"
#include "engine/backend/MixerAudioBackend.h"
#include "engine/backend/SdlDevices.h"
#include "engine/core/Engine.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace Engine::Testing {
namespace {

// Sets an environment variable for the life of the object.
class EnvVar {
public:
    EnvVar(const char* name, const char* value) : _name(name) {
        // The old value is copied before setenv, which may invalidate the pointer getenv returned.
        if (const char* old = std::getenv(name)) _old = old;
        setenv(name, value, 1);
    }
    ~EnvVar() {
        // An empty _old stands for a variable that was not set, so it is removed instead of being
        // set to an empty string.
        if (_old.empty())
            unsetenv(_name);
        else
            setenv(_name, _old.c_str(), 1);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; string literals do.
    const char* _name;
    std::string _old;
};

std::vector<LogMessage> Logged(const std::function<void()>& action) {
    std::vector<LogMessage> out;
    // The handler writes to out by reference. Because sub is declared after out, it is destroyed
    // first and never outlives the vector it fills.
    auto sub = Debug::MessageReceived().Subscribe([&](const LogMessage& m) { out.push_back(m); });
    action();
    return out;
}

// A file path in a folder of this process's own: test runs of other builds on the machine
// write files of the same names.
std::string ScratchPath(const std::string& name) {
    const auto folder =
        std::filesystem::path(::testing::TempDir()) / ("qb-audio-" + std::to_string(getpid()));
    // An existing folder is no error here, so each call may ask for it, including the first call
    // after a TearDown has deleted it.
    std::filesystem::create_directories(folder);
    return (folder / name).string();
}

// A mono 16-bit WAV of silence lasting `seconds`.
std::string WriteWav(const std::string& name, double seconds) {
    const std::string path = ScratchPath(name);
    const int rate = 22050;
    const auto samples = static_cast<std::uint32_t>(seconds * rate);
    std::ofstream out(path, std::ios::binary);
    // WAV fields are little-endian and these helpers copy host memory as it is, so they rely on a
    // little-endian host.
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size counts all bytes after this field: 36 of header plus two per sample. For 0.15
    // s that is 3307 samples, 6614 data bytes and a size of 6650.
    u32(36 + samples * 2);
    out.write("WAVEfmt ", 8);
    // The 16 bytes of the format chunk have a fixed order: PCM, one channel, sample rate, bytes
    // per second (22050 * 2 = 44100), bytes per sample frame, bits per sample.
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(samples * 2);
    const std::vector<char> zeros(samples * 2, 0);
    out.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
    // The stream's destructor flushes and closes the file on return, so the caller can load the
    // path at once.
    return path;
}

TEST(DesktopAudioTest, NoSoundWantedOrNoDeviceFallsBackToRecordingWithALogLine) {
    struct Case {
        const char* driver;
        const char* logged;
    };
    // The first driver is one SDL has but which plays nothing; the second does not exist, so
    // opening it fails. Each reason has its own log text.
    const Case cases[] = {{"dummy", "SDL_AUDIODRIVER=dummy"}, {"no_such_driver", "no audio device"}};
    for (const Case& c : cases) {
        EnvVar env("SDL_AUDIODRIVER", c.driver);
        std::unique_ptr<IAudioBackend> backend;
        const auto log = Logged([&] { backend = MixerAudioBackend::Create(); });
        // Create returns the interface, so the cast tells which backend was chosen. A null backend
        // fails here too, as the cast of null is null.
        EXPECT_NE(dynamic_cast<RecordingAudioBackend*>(backend.get()), nullptr) << c.driver;
        ASSERT_FALSE(log.empty()) << c.driver;
        EXPECT_EQ(log[0].Type, LogType::Log);
        EXPECT_NE(log[0].Text.find(c.logged), std::string::npos) << log[0].Text;
    }
}

// SDL's disk driver mixes for real into a file, in real time, with no sound card.
class MixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        output = ScratchPath("mixer_test.raw");
        // Both variables must be in place before Open, because SDL reads them when it opens the
        // device.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
        std::string error;
        mixer = MixerAudioBackend::Open(&error);
        // A skip in SetUp keeps the test body from running, so the tests use mixer without a null
        // check. TearDown still runs, and resetting a null pointer does nothing.
        if (!mixer) GTEST_SKIP() << "SDL_mixer cannot open the disk driver: " << error;
    }
    void TearDown() override {
        // The mixer goes first: its device writes to the output file inside the folder deleted
        // below.
        mixer.reset();
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
        std::filesystem::remove_all(std::filesystem::path(output).parent_path()); // this process's own folder
    }
    static void Wait(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

    // Built before SetUp runs, so a Runtime exists for as long as the mixer does.
    Runtime rt;
    std::string output;
    std::unique_ptr<MixerAudioBackend> mixer;
};

// The wait is bounded to 100 rounds of 0.05 s, about 5 seconds plus overhead. Voice 3 loops, so it
// must still be playing even if the whole time is used up.
TEST_F(MixerTest, OneShotsOverlapOnTheirOwnChannelsAndEnd) {
    const auto shortClip = AudioClip::Load(WriteWav("short.wav", 0.15));
    const auto longClip = AudioClip::Load(WriteWav("long.wav", 5.0));
    ASSERT_TRUE(shortClip && longClip);
    mixer->PlayVoice(1, shortClip, 1.0f, false);
    mixer->PlayVoice(2, shortClip, 1.0f, false);
    mixer->PlayVoice(3, longClip, 1.0f, true);
    EXPECT_TRUE(mixer->IsVoicePlaying(1));
    EXPECT_TRUE(mixer->IsVoicePlaying(2));
    // The disk driver mixes on its own thread in real time; on a busy machine it may fall
    // behind, so give the 0.15 s clips a few seconds to end.
    for (int i = 0; i < 100 && (mixer->IsVoicePlaying(1) || mixer->IsVoicePlaying(2)); ++i) {
        Wait(0.05);
        mixer->Update();
    }
    EXPECT_FALSE(mixer->IsVoicePlaying(1));
    EXPECT_FALSE(mixer->IsVoicePlaying(2));
    EXPECT_TRUE(mixer->IsVoicePlaying(3)) << "the loop goes on";
    mixer->StopVoice(3);
    EXPECT_FALSE(mixer->IsVoicePlaying(3));
    mixer->StopVoice(99); // unknown voices are ignored
}

TEST_F(MixerTest, VolumesMultiplyAndMuteSilencesUntilLifted) {
    const auto clip = AudioClip::Load(WriteWav("vol.wav", 5.0));
    ASSERT_TRUE(clip);
    mixer->PlayVoice(1, clip, 0.5f, true);
    mixer->PlayVoice(2, clip, 1.0f, true);
    // Mix_Volume with -1 reads a channel's volume; find the channels by their level.
    auto levels = [] {
        std::vector<int> out;
        // Which channel a voice gets is not assumed: the scan collects the volume of each playing
        // channel, and sorting gives a fixed order to compare.
        for (int c = 0; c < 32; ++c)
            if (Mix_Playing(c)) out.push_back(Mix_Volume(c, -1));
        std::sort(out.begin(), out.end());
        return out;
    };
    // SDL_mixer's full volume is 128, so voice volumes 0.5 and 1.0 give 64 and 128. A master of
    // 0.5 then halves both.
    EXPECT_EQ(levels(), (std::vector<int>{64, 128}));
    mixer->SetMasterVolume(0.5f);
    EXPECT_EQ(levels(), (std::vector<int>{32, 64}));
    mixer->SetMute(true);
    EXPECT_EQ(levels(), (std::vector<int>{0, 0}));
    // Changed while muted, to show the new volume is remembered and applied on unmute: 0.25 * 0.5
    // * 128 = 16 for voice 2, while voice 1 returns to 32 and is now the louder.
    mixer->SetVoiceVolume(2, 0.25f);
    mixer->SetMute(false);
    EXPECT_EQ(levels(), (std::vector<int>{16, 32}));
}

TEST_F(MixerTest, ClipWithoutAFileStaysSilentAndSaysSoOnce) {
    // Built from a name and a length instead of a loaded file, so there is nothing to decode. Both
    // voices share the clip, which is why two plays must give one warning.
    const auto memoryClip = std::make_shared<AudioClip>("beep", 0.2);
    const auto log = Logged([&] {
        mixer->PlayVoice(1, memoryClip, 1.0f, false);
        mixer->PlayVoice(2, memoryClip, 1.0f, false);
    });
    EXPECT_FALSE(mixer->IsVoicePlaying(1));
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].Type, LogType::Warning);
}

// Music streams; a second long Ogg loop (a crowd) beside it is decoded and loops on a
// channel, so both are heard; the choice is logged.
TEST_F(MixerTest, MusicAndALongCrowdLoopBothPlay) {
    const std::string musicPath = ScratchPath("music.ogg");
    const std::string crowdPath = ScratchPath("crowd.ogg");
    WriteOggTone(musicPath, 24.0, 220.0f);
    WriteOggTone(crowdPath, 22.0, 330.0f);
    const auto music = AudioClip::Load(musicPath);
    const auto crowd = AudioClip::Load(crowdPath);
    ASSERT_TRUE(music && crowd);
    // The crowd must be long enough to count as music itself; otherwise it would go to a channel
    // anyway and the test would prove nothing.
    ASSERT_GE(crowd->Length(), MixerAudioBackend::kMusicSeconds);
    const auto log = Logged([&] {
        // Order matters: the first long loop takes the single music stream, so the second has to
        // find another way.
        mixer->PlayVoice(1, music, 1.0f, true);
        mixer->PlayVoice(2, crowd, 0.5f, true);
    });
    Wait(0.3);
    mixer->Update();
    EXPECT_TRUE(mixer->IsVoicePlaying(1)) << "the music goes on";
    EXPECT_TRUE(mixer->IsVoicePlaying(2)) << "the crowd plays beside it";
    EXPECT_NE(Mix_PlayingMusic(), 0);
    // With -1 this counts playing channels, and the music stream is not among them.
    EXPECT_EQ(Mix_Playing(-1), 1) << "the crowd on a channel";
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].Text.find("\"crowd\" loops beside \"music\""), std::string::npos) << log[0].Text;
    // Once the stream is free again, the next long loop takes it.
    mixer->StopVoice(1);
    mixer->PlayVoice(3, music, 1.0f, true);
    EXPECT_TRUE(mixer->IsVoicePlaying(3));
    EXPECT_NE(Mix_PlayingMusic(), 0);
    EXPECT_TRUE(mixer->IsVoicePlaying(2));
    std::filesystem::remove(musicPath);
    std::filesystem::remove(crowdPath);
}

// With every channel a one-shot may use busy, one-shots are dropped (logged) but looping
// sounds still start: on the kept channels, then by cutting the oldest one-shot short.
TEST_F(MixerTest, LoopingSoundsStartWhileEveryChannelIsBusy) {
    const auto hit = AudioClip::Load(WriteWav("hit.wav", 5.0));
    const auto loop = AudioClip::Load(WriteWav("loop.wav", 2.0));
    ASSERT_TRUE(hit && loop);
    // One-shots may not use the last kLoopChannels channels, so this many fill their whole share.
    const int oneShotChannels = mixer->ChannelCount() - MixerAudioBackend::kLoopChannels;
    // Ids are handed out in order from 1, which makes voice 1 the oldest one-shot. The 5 s clip is
    // meant to outlast the test.
    VoiceId next = 1;
    for (int i = 0; i < oneShotChannels; ++i)
        mixer->PlayVoice(next++, hit, 1.0f, false);
    const VoiceId dropped = next++;
    auto log = Logged([&] { mixer->PlayVoice(dropped, hit, 1.0f, false); });
    EXPECT_FALSE(mixer->IsVoicePlaying(dropped));
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].Text.find("is dropped"), std::string::npos) << log[0].Text;

    std::vector<VoiceId> loops;
    // The <= makes one loop more than there are kept channels, so the last loop has to take a
    // one-shot's place.
    for (int i = 0; i <= MixerAudioBackend::kLoopChannels; ++i)
        loops.push_back(next++);
    log = Logged([&] {
        for (VoiceId v : loops)
            mixer->PlayVoice(v, loop, 1.0f, true);
    });
    for (VoiceId v : loops)
        EXPECT_TRUE(mixer->IsVoicePlaying(v)) << "loop " << v;
    EXPECT_FALSE(mixer->IsVoicePlaying(1)) << "the oldest one-shot made room";
    EXPECT_TRUE(mixer->IsVoicePlaying(2));
    // Loops that fit on the kept channels log nothing; only the one that displaced a one-shot
    // does.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].Text.find("cut short"), std::string::npos) << log[0].Text;
    // One one-shot fewer and one loop more than the kept channels adds up to the full channel
    // count.
    EXPECT_EQ(Mix_Playing(-1), mixer->ChannelCount());
}

class UrlCheck : public ::testing::Test {};

TEST_F(UrlCheck, DesktopOpenerRefusesAnythingButHttps) {
    SdlUrlOpener opener;
    // Only addresses that must be refused are tried, so a passing run opens no browser. The empty
    // string covers input with no scheme at all.
    for (const char* url : {"http://example.com", "file:///etc/passwd", "javascript:alert(1)", ""}) {
        const auto log = Logged([&] { EXPECT_FALSE(opener.Open(url)) << url; });
        ASSERT_EQ(log.size(), 1u) << url;
        EXPECT_EQ(log[0].Type, LogType::Warning);
    }
}

TEST(DesktopTest, WithoutADisplayRunDesktopFailsCleanlyWithAMessage) {
    EnvVar video("SDL_VIDEODRIVER", "dummy");
    EXPECT_FALSE(DesktopAvailable());
    Runtime rt;
    ::testing::internal::CaptureStderr();
    const int status = RunDesktop(rt, DesktopOptions{});
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 1);
    EXPECT_NE(err.find("no desktop window"), std::string::npos) << err;
    // No frame may have run: the failure has to come before the engine is first stepped.
    EXPECT_EQ(rt.FrameCount(), 0);
    EXPECT_TRUE(Application::IsHeadless());
    // Shuts down whatever SDL subsystems the attempt started, so they do not carry over into later
    // tests.
    SDL_Quit();
}

} // namespace
} // namespace Engine::Testing
