// The game's shipped sounds (assets/sounds/, made by tools/make_sounds): every clip loads
// through the engine and decodes at the length its header states, nothing clips, loops have
// no seam, the sound asset gives every sound type and the music a clip that the sound
// manager and the desktop mixer actually play, and the generator reproduces the files.

#include "tests/game/GameTestSupport.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/backend/MixerAudioBackend.h"
#include "game/configs/ConfigChecks.h"

#include <SDL_mixer.h>
#include <vorbis/vorbisfile.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace Vellum::HyperCasualTemplate;
using Managers::SoundType;

fs::path Assets() { return fs::path(QB_SOURCE_DIR) / "assets"; }
fs::path SoundsDir() { return Assets() / "sounds"; }

constexpr float kCeiling = 0.891f; // -1 dBFS
constexpr int kRate = 22050;

double Db(double v) { return v > 0 ? 20 * std::log10(v) : -120; }

struct Decoded {
    std::vector<float> samples;
    long rate = 0;
    int channels = 0;
};

// Decodes a whole Ogg Vorbis file (the codec the desktop mixer uses too), mixed to mono.
Decoded Decode(const fs::path& file) {
    Decoded out;
    OggVorbis_File vf;
    if (ov_fopen(file.c_str(), &vf) != 0) {
        ADD_FAILURE() << file << " does not open as Ogg Vorbis";
        return out;
    }
    const vorbis_info* info = ov_info(&vf, -1);
    out.rate = info->rate;
    out.channels = info->channels;
    int section = 0;
    for (;;) {
        float** pcm = nullptr;
        const long n = ov_read_float(&vf, &pcm, 4096, &section);
        if (n < 0) {
            ADD_FAILURE() << file << ": decoding fails at sample " << out.samples.size();
            break;
        }
        if (n == 0) break;
        for (long i = 0; i < n; ++i) {
            float v = 0;
            for (int c = 0; c < out.channels; ++c)
                v += pcm[c][i];
            out.samples.push_back(v / static_cast<float>(out.channels));
        }
    }
    ov_clear(&vf);
    return out;
}

float Peak(const std::vector<float>& s) {
    float p = 0;
    for (float v : s)
        p = std::max(p, std::fabs(v));
    return p;
}

double Rms(const std::vector<float>& s, std::size_t from, std::size_t count) {
    double sum = 0;
    for (std::size_t i = from; i < from + count && i < s.size(); ++i)
        sum += static_cast<double>(s[i]) * s[i];
    return count ? std::sqrt(sum / static_cast<double>(count)) : 0;
}

// How loud the clip is where it is loudest: the RMS of its strongest 50 ms.
double LoudestWindowRms(const std::vector<float>& s) {
    const std::size_t window = std::min<std::size_t>(s.size(), kRate / 20);
    double best = 0;
    for (std::size_t at = 0; at + window <= s.size(); at += window / 4 + 1)
        best = std::max(best, Rms(s, at, window));
    return best;
}

struct ClipCase {
    const char* file;
    double minSeconds, maxSeconds;
    bool loops;
};

// Every file the generator writes, with the length its use calls for.
const ClipCase kClips[] = {
    {"ui_click.ogg", 0.010, 0.030, false},      {"flipper_click.ogg", 0.010, 0.030, false},
    {"level_complete.ogg", 0.8, 2.0, false},    {"level_failed.ogg", 0.8, 2.0, false},
    {"punch_1.ogg", 0.1, 0.5, false},           {"punch_2.ogg", 0.1, 0.5, false},
    {"punch_3.ogg", 0.1, 0.5, false},           {"hit_heavy_1.ogg", 0.2, 0.8, false},
    {"hit_heavy_2.ogg", 0.2, 0.8, false},       {"body_thud.ogg", 0.1, 0.6, false},
    {"crowd_cheer_1.ogg", 1.5, 4.0, false},     {"crowd_cheer_2.ogg", 1.5, 4.0, false},
    {"crowd_murmur_loop.ogg", 8.0, 30.0, true}, {"music_loop.ogg", 60.0, 90.0, true},
};

const ClipCase* CaseFor(const std::string& file) {
    for (const ClipCase& c : kClips)
        if (file == c.file) return &c;
    return nullptr;
}

TEST(SoundAssetsTest, EveryClipDecodesAtItsStatedLengthWithoutClippingAndLoopsHaveNoSeam) {
    std::set<std::string> onDisk;
    for (const auto& entry : fs::directory_iterator(SoundsDir()))
        if (entry.path().extension() != ".md") onDisk.insert(entry.path().filename().string());
    std::set<std::string> listed;
    for (const ClipCase& c : kClips)
        listed.insert(c.file);
    EXPECT_EQ(onDisk, listed) << "every file in assets/sounds/ is one the generator writes";

    for (const ClipCase& c : kClips) {
        SCOPED_TRACE(c.file);
        const auto clip = Engine::AudioClip::Read(SoundsDir() / c.file);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->Format(), Engine::AudioFileFormat::Ogg);
        EXPECT_EQ(clip->Frequency(), kRate);
        EXPECT_EQ(clip->Channels(), 1);
        EXPECT_GE(clip->Length(), c.minSeconds);
        EXPECT_LE(clip->Length(), c.maxSeconds);

        const Decoded d = Decode(SoundsDir() / c.file);
        ASSERT_FALSE(d.samples.empty());
        EXPECT_EQ(d.rate, kRate);
        EXPECT_EQ(d.channels, 1);
        EXPECT_NEAR(static_cast<double>(d.samples.size()), clip->Length() * kRate, 1.0)
            << "the engine's length is the decoded length";
        double mean = 0;
        for (float v : d.samples)
            mean += v;
        EXPECT_LT(std::fabs(mean / static_cast<double>(d.samples.size())), 0.01) << "no offset from zero";
        const float peak = Peak(d.samples);
        EXPECT_LE(peak, kCeiling) << "peak " << Db(peak) << " dBFS";
        EXPECT_GE(peak, 0.25f) << "peak " << Db(peak) << " dBFS: nearly silent";

        const std::size_t n = d.samples.size();
        if (!c.loops) {
            // A one-shot starts and stops quietly, so it does not click on and off.
            EXPECT_LT(std::fabs(d.samples.front()), 0.05f);
            EXPECT_LT(std::fabs(d.samples.back()), 0.05f);
            continue;
        }
        // Across the loop point the wave goes on as it does anywhere else: the step from the
        // last sample to the first is an ordinary one, and sound carries through it (a loop
        // that fades out, or starts from nothing, leaves a gap at every repeat).
        double meanStep = 0;
        for (std::size_t i = 1; i < n; ++i)
            meanStep += std::fabs(d.samples[i] - d.samples[i - 1]);
        meanStep /= static_cast<double>(n - 1);
        EXPECT_LE(std::fabs(d.samples.back() - d.samples.front()), 4 * meanStep + 0.01);
        const std::size_t edge = kRate / 100; // 10 ms
        EXPECT_GT(Db(Rms(d.samples, 0, edge)), -45.0) << "the loop's first 10 ms";
        EXPECT_GT(Db(Rms(d.samples, n - edge, edge)), -45.0) << "the loop's last 10 ms";
    }
}

// The shipped sound asset, read from assets/ with the game's types.
class ShippedSoundTest : public GameTest::ManagersTest {
protected:
    void SetUp() override {
        ManagersTest::SetUp();
        Engine::Resources::SetRoot(Assets());
        Engine::ContentIssues issues;
        config = Configs::LoadCheckedConfig<Configs::SoundConfig>(Engine::Resources::Store(),
                                                                  "configs/SoundConfig.json", issues);
        ASSERT_TRUE(issues.empty()) << Engine::ToString(issues);
    }
    const Configs::SoundClipSettings* Entry(SoundType type) const {
        for (const auto& e : config.SoundClips())
            if (e.Type() == type) return &e;
        return nullptr;
    }
    Configs::SoundConfig config;
};

TEST_F(ShippedSoundTest, EveryTypeAndTheMusicHaveAClipThatLoads) {
    EXPECT_TRUE(Configs::CheckGameConfigs(Engine::Resources::Store()).empty())
        << Engine::ToString(Configs::CheckGameConfigs(Engine::Resources::Store()));
    const auto music = config.Music().Clip().Get();
    ASSERT_NE(music, nullptr) << config.Music().Clip().Path();
    EXPECT_GE(music->Length(), 60.0);
    EXPECT_GE(music->Length(), Engine::MixerAudioBackend::kMusicSeconds) << "streams on the desktop";
    const ClipCase* musicCase = CaseFor(fs::path(music->Path()).filename().string());
    ASSERT_NE(musicCase, nullptr);
    EXPECT_TRUE(musicCase->loops);
    for (SoundType type : Configs::AllSoundTypes) {
        SCOPED_TRACE(std::string(Configs::SoundTypeName(type)));
        const auto* entry = Entry(type);
        ASSERT_NE(entry, nullptr);
        const auto clip = entry->Clip().Get();
        ASSERT_NE(clip, nullptr) << entry->Clip().Path();
        const ClipCase* c = CaseFor(fs::path(clip->Path()).filename().string());
        ASSERT_NE(c, nullptr) << clip->Path() << " is a generated clip";
        EXPECT_FALSE(c->loops) << "a one-shot";
        EXPECT_GT(entry->Volume(), 0.0f);
        EXPECT_LE(entry->Volume(), 1.0f);
    }
}

// One-shots sit clearly above the music (at least ~5 dB where they are loudest), at the
// volumes the asset plays them; the fight's clips (at full volume) as well.
TEST_F(ShippedSoundTest, OneShotsSitAboveTheMusic) {
    const auto music = Decode(Assets() / config.Music().Clip().Path());
    const double musicLevel = Db(Rms(music.samples, 0, music.samples.size()) * config.Music().Volume());
    struct Heard {
        std::string file;
        float volume;
    };
    std::vector<Heard> heard;
    for (SoundType type : Configs::AllSoundTypes)
        if (const auto* e = Entry(type)) heard.push_back({e->Clip().Path(), e->Volume()});
    for (const char* fight : {"punch_1", "punch_2", "punch_3", "hit_heavy_1", "hit_heavy_2", "crowd_cheer_1",
                              "crowd_cheer_2"})
        heard.push_back({std::string("sounds/") + fight + ".ogg", 1.0f});
    for (const Heard& h : heard) {
        const auto d = Decode(Assets() / h.file);
        const double level = Db(LoudestWindowRms(d.samples) * h.volume);
        EXPECT_GE(level - musicLevel, 5.0) << h.file << " at " << level << " dBFS over music at " << musicLevel;
    }
}

// The game's sound manager on the shipped asset: the music starts and every type plays its clip.
TEST_F(ShippedSoundTest, TheSoundManagerPlaysTheShippedClips) {
    auto backend = std::make_unique<Engine::RecordingAudioBackend>();
    auto* audio = backend.get();
    Engine::Audio::SetBackend(std::move(backend));
    Engine::Preferences::SetStore(std::make_unique<Engine::MemoryPreferenceStore>());
    GameTest::Modules modules;
    modules.RegisterAll();
    GameTest::LogCapture log;
    Engine::AudioSource *music = nullptr, *oneShots = nullptr;
    {
        GameTest::Rig rig(GameTest::Rig::Parts{.collection = true, .sound = true}, [&](GameTest::Rig& r) {
            r.config->collectionConfig = {"configs/CollectionPage1.json"};
            auto* sources = Engine::GameObject::Create("Sources", r.root);
            r.sound->musicSource = music = sources->AddComponent<Engine::AudioSource>();
            r.sound->soundSource = oneShots = sources->AddComponent<Engine::AudioSource>();
            r.sound->loopedSoundSource = sources->AddComponent<Engine::AudioSource>();
        });
        Frames(2);
        ASSERT_TRUE(music->IsPlaying());
        EXPECT_EQ(music->Clip()->Name(), "music_loop");
        EXPECT_TRUE(music->Loop());
        const auto sound = GameTest::Rig::Get<Managers::CSound>();
        ASSERT_NE(sound, nullptr);
        for (SoundType type : Configs::AllSoundTypes) {
            SCOPED_TRACE(std::string(Configs::SoundTypeName(type)));
            sound->PlaySound.Execute(type);
            const std::string expected = fs::path(Entry(type)->Clip().Path()).stem().string();
            bool sounding = false;
            for (const auto& v : audio->Sounding())
                sounding = sounding || (v.clip && v.clip->Name() == expected && !v.loop && v.effectiveVolume > 0);
            EXPECT_TRUE(sounding) << expected;
        }
        EXPECT_FALSE(log.Contains("is missing"));
    }
    Engine::Audio::SetBackend(std::make_unique<Engine::RecordingAudioBackend>());
}

// The desktop mixer, on SDL's disk driver (real mixing, no sound card): every clip starts;
// the music streams and the crowd murmur loops beside it.
TEST(SoundAssetsMixerTest, EveryClipStartsOnTheDesktopMixer) {
    Engine::Runtime rt;
    const fs::path scratch = fs::path(::testing::TempDir()) / ("qb-sounds-" + std::to_string(getpid()));
    fs::create_directories(scratch);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", (scratch / "mix.raw").c_str(), 1);
    std::string error;
    auto mixer = Engine::MixerAudioBackend::Open(&error);
    if (mixer) {
        std::vector<std::string> problems;
        auto sub = Engine::Debug::MessageReceived().Subscribe([&](const Engine::LogMessage& m) {
            if (m.Type == Engine::LogType::Warning || m.Type == Engine::LogType::Error) problems.push_back(m.Text);
        });
        Engine::VoiceId voice = 0;
        Engine::VoiceId musicVoice = 0, murmurVoice = 0;
        // The music first, as the game starts it, then everything else.
        std::vector<const ClipCase*> order;
        for (const ClipCase& c : kClips)
            (std::string(c.file) == "music_loop.ogg" ? order.insert(order.begin(), &c) : order.insert(order.end(), &c));
        for (const ClipCase* c : order) {
            SCOPED_TRACE(c->file);
            const auto clip = Engine::AudioClip::Read(SoundsDir() / c->file);
            mixer->PlayVoice(++voice, clip, 0.5f, c->loops);
            // A click can be mixed to its end before the next line runs; longer clips cannot.
            if (c->minSeconds >= 0.1) EXPECT_TRUE(mixer->IsVoicePlaying(voice));
            if (std::string(c->file) == "music_loop.ogg") musicVoice = voice;
            if (std::string(c->file) == "crowd_murmur_loop.ogg") murmurVoice = voice;
        }
        EXPECT_TRUE(problems.empty()) << problems.front(); // "cannot be played", "is dropped", ...
        EXPECT_NE(Mix_PlayingMusic(), 0) << "the music streams";
        EXPECT_TRUE(mixer->IsVoicePlaying(musicVoice));
        EXPECT_TRUE(mixer->IsVoicePlaying(murmurVoice));
        mixer.reset();
    }
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    fs::remove_all(scratch);
    if (!error.empty()) GTEST_SKIP() << "SDL_mixer cannot open the disk driver: " << error;
}

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The committed files are the generator's output: running it again gives the same bytes.
TEST(SoundGeneratorTest, RegeneratingGivesTheCommittedFiles) {
    const fs::path out = fs::path(::testing::TempDir()) / ("qb-make-sounds-" + std::to_string(getpid()));
    fs::remove_all(out);
    const std::string command = std::string("'") + QB_MAKE_SOUNDS_EXE + "' '" + out.string() + "' > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::set<std::string> made;
    for (const auto& entry : fs::directory_iterator(out)) {
        const std::string name = entry.path().filename().string();
        made.insert(name);
        EXPECT_TRUE(Bytes(entry.path()) == Bytes(SoundsDir() / name))
            << name << " differs from assets/sounds/" << name << ": regenerate with qb_make_sounds assets/sounds";
    }
    std::set<std::string> committed;
    for (const auto& entry : fs::directory_iterator(SoundsDir()))
        if (entry.path().extension() != ".md") committed.insert(entry.path().filename().string());
    EXPECT_EQ(made, committed);
    fs::remove_all(out);
}

} // namespace
