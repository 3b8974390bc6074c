/*
 * Builds small WAV and Ogg files byte by byte, writes them to a temporary folder and checks what
 * AudioClip reads from their headers. The helpers nest: fields go into a chunk or an Ogg page,
 * those are joined into a file's bytes, and the fixture's Write stores them for Load. Log messages
 * are captured alongside, because Load answers a bad file with null and a log entry. The resource
 * root is static state, so the fixture clears it when a test ends.
 */
#include "engine/audio/AudioClip.h"
#include "engine/core/ContentErrors.h"
#include "engine/core/Debug.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <stdlib.h>

namespace Engine::Testing {
namespace {

using namespace std::string_literals;

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qb-audio-XXXXXX").string();
        // mkdtemp fills in the X's inside the string it is given, so pattern must be writable and
        // holds the real folder name afterwards.
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed for " + pattern);
        _path = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        // The error_code form keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(_path, ignored);
    }
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

// Little-endian byte writers for building files by hand.
void Put16(std::string& s, std::uint16_t v) {
    for (int i = 0; i < 2; ++i)
        s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void Put32(std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void Put64(std::string& s, std::uint64_t v) {
    for (int i = 0; i < 8; ++i)
        s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

std::string Chunk(const std::string& id, const std::string& body, std::uint32_t declaredSize) {
    std::string s = id;
    Put32(s, declaredSize);
    s += body;
    // The pad byte follows the real body size and is not counted in the declared size: "abc"
    // passed without a size declares 3 but takes 4 bytes.
    if (body.size() % 2) s.push_back('\0');
    return s;
}
std::string Chunk(const std::string& id, const std::string& body) {
    return Chunk(id, body, static_cast<std::uint32_t>(body.size()));
}

// byteRate is passed in, not worked out from the other values, so a test can write a zero or one
// that disagrees with them. The block align is derived: 2 channels of 16 bits give 4 bytes.
std::string Fmt(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits, std::uint32_t byteRate) {
    std::string f;
    Put16(f, 1); // PCM
    Put16(f, channels);
    Put32(f, rate);
    Put32(f, byteRate);
    Put16(f, static_cast<std::uint16_t>(channels * bits / 8));
    Put16(f, bits);
    return Chunk("fmt ", f);
}

std::string Riff(const std::string& chunks) {
    std::string s = "RIFF";
    Put32(s, static_cast<std::uint32_t>(4 + chunks.size()));
    return s + "WAVE" + chunks;
}

// One Ogg page holding `payload` as a single packet; the checksum is left zero.
std::string OggPage(std::uint8_t flags, std::uint64_t granule, std::uint32_t serial, std::uint32_t sequence,
                    const std::string& payload) {
    std::string s = "OggS";
    s.push_back('\0');
    s.push_back(static_cast<char>(flags));
    Put64(s, granule);
    Put32(s, serial);
    Put32(s, sequence);
    Put32(s, 0);
    // The packet's length is written as a run of 255s closed by a smaller value: 600 bytes give
    // 255, 255, 90, and exactly 255 bytes give 255, 0. The count of these values must fit in one
    // byte, so a payload can have at most 65024 bytes.
    std::string lacing;
    std::size_t left = payload.size();
    while (left >= 255) {
        lacing.push_back(static_cast<char>(255));
        left -= 255;
    }
    lacing.push_back(static_cast<char>(left));
    s.push_back(static_cast<char>(lacing.size()));
    return s + lacing + payload;
}

std::string VorbisId(std::uint8_t channels, std::uint32_t rate) {
    std::string p = "\x01vorbis";
    Put32(p, 0);
    p.push_back(static_cast<char>(channels));
    Put32(p, rate);
    Put32(p, 0);
    Put32(p, 128000);
    Put32(p, 0);
    p.push_back(static_cast<char>(0xB8));
    p.push_back(1);
    return p;
}

std::string OpusHead(std::uint8_t channels, std::uint16_t preSkip) {
    std::string p = "OpusHead";
    p.push_back(1);
    p.push_back(static_cast<char>(channels));
    Put16(p, preSkip);
    // The clip is not expected to report this rate: the Opus case wants 48000, the rate Opus
    // granules are counted in.
    Put32(p, 44100);
    Put16(p, 0);
    p.push_back(0);
    return p;
}

// Ogg's mark for a page on which no packet ends; it must not be taken for a sample count.
constexpr std::uint64_t kNoGranule = ~std::uint64_t{0};

struct LogCapture {
    std::vector<LogMessage> messages;
    // The handler keeps this object's address, so a LogCapture must stay where it was built.
    // messages is declared first so that it exists before the subscription can deliver anything.
    Subscription sub =
        Debug::MessageReceived().Subscribe([this](const LogMessage& m) { messages.push_back(m); });
    ~LogCapture() { sub.Dispose(); }
    bool Has(LogType type, const std::string& text) const {
        for (const auto& m : messages)
            if (m.Type == type && m.Text.find(text) != std::string::npos) return true;
        return false;
    }
};

class AudioClipTest : public ::testing::Test {
protected:
    ~AudioClipTest() override { AudioClip::SetResourceRoot({}); }
    std::filesystem::path Write(const std::string& name, const std::string& bytes) {
        const auto path = folder.Path() / name;
        // The stream is a temporary, closed at the end of this statement, so the bytes are written
        // out before the caller loads the file. Writing the same name again replaces the old
        // contents.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    TempFolder folder;
    LogCapture log;
};

struct LengthCase {
    const char* label;
    std::string bytes;
    double length;
    int frequency;
    int channels;
};

TEST_F(AudioClipTest, ReadsLengthRateAndChannelsFromHeaders) {
    const std::string pcm8k(4000, '\x80');          // 0.5 s of 8 kHz mono 8-bit
    const std::string pcm44k(44100 * 4 * 3 / 2, 0); // 1.5 s of 44.1 kHz stereo 16-bit
    // The data chunk is put together by hand because its declared size must exceed what follows.
    // Just 2000 bytes come after it, at 8000 bytes a second, so the expected length is 0.25 s.
    std::string unsetSize = Riff(Fmt(1, 8000, 8, 8000)) + "data";
    Put32(unsetSize, 0xFFFFFFFF);
    unsetSize += std::string(2000, '\x80');

    // Ogg lengths come from the last usable granule of the stream: 110250 / 44100 is 2.5 s, and
    // for Opus (144312 - 312) / 48000 is 3 s. In the last row stream 8 and the page without a
    // granule are passed over, leaving 88200 / 22050, or 4 s.
    const std::vector<LengthCase> cases{
        {"plain PCM", Riff(Fmt(2, 44100, 16, 44100 * 4) + Chunk("data", pcm44k)), 1.5, 44100, 2},
        {"odd-sized chunk before fmt is skipped with its pad byte",
         Riff(Chunk("LIST", "abc") + Fmt(1, 8000, 8, 8000) + Chunk("data", pcm8k)), 0.5, 8000, 1},
        {"data before fmt", Riff(Chunk("data", pcm8k) + Fmt(1, 8000, 8, 8000)), 0.5, 8000, 1},
        {"streamed data size bounded by the file", unsetSize, 0.25, 8000, 1},
        {"zero byte rate falls back to rate x block align", Riff(Fmt(1, 8000, 8, 0) + Chunk("data", pcm8k)),
         0.5, 8000, 1},
        {"Ogg Vorbis",
         OggPage(0x02, 0, 7, 0, VorbisId(2, 44100)) + OggPage(0, 44100, 7, 1, std::string(300, 'x')) +
             OggPage(0x04, 110250, 7, 2, std::string(40, 'y')),
         2.5, 44100, 2},
        {"Ogg Opus minus pre-skip",
         OggPage(0x02, 0, 9, 0, OpusHead(1, 312)) + OggPage(0x04, 48000 * 3 + 312, 9, 1, "z"), 3.0, 48000, 1},
        {"trailing page without granule and another stream's page are skipped",
         OggPage(0x02, 0, 7, 0, VorbisId(1, 22050)) + OggPage(0, 22050 * 4, 7, 1, "a") +
             OggPage(0, kNoGranule, 7, 2, std::string(600, 'b')) + OggPage(0x04, 999999, 8, 0, "c"),
         4.0, 22050, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The extension gives no hint, so the format has to be found from the bytes.
        const auto path = Write("clip.bin", c.bytes);
        auto clip = AudioClip::Load(path);
        ASSERT_NE(clip, nullptr);
        EXPECT_NEAR(clip->Length(), c.length, 1e-9);
        EXPECT_EQ(clip->Frequency(), c.frequency);
        EXPECT_EQ(clip->Channels(), c.channels);
        EXPECT_EQ(clip->Name(), "clip");
        EXPECT_EQ(clip->Path(), path);
    }
    EXPECT_TRUE(log.messages.empty());
}

TEST_F(AudioClipTest, UnreadableFilesGiveNullAndAnError) {
    // The s suffix keeps the zero bytes inside the RIFF literal. The Ogg row is cut after 27
    // bytes, where the lacing values should start, though its header announces one. A WAV at 1 MHz
    // is refused as well, although that rate fits an int.
    const std::vector<std::pair<const char*, std::string>> cases{
        {"empty", ""},
        {"not audio", "hello, this is text"},
        {"RIFF but not WAVE", "RIFF\x04\0\0\0AVI "s},
        {"no data chunk", Riff(Fmt(1, 8000, 8, 8000))},
        {"no fmt chunk", Riff(Chunk("data", "abcd"))},
        {"fmt cut short", Riff(Chunk("fmt ", "\x01\0\x01\0"))},
        {"Ogg with an empty first page", OggPage(0x02, 0, 1, 0, "").substr(0, 27)},
        // Rates of 2^31 and more do not fit the clip's frequency; they used to throw out of Load.
        {"WAV at 2^31 Hz", Riff(Fmt(1, 0x80000000u, 16, 0) + Chunk("data", "abcd"))},
        {"WAV at 4 GHz with a byte rate", Riff(Fmt(2, 0xFFFFFFFFu, 16, 16000) + Chunk("data", "abcd"))},
        {"WAV at 1 MHz", Riff(Fmt(1, 1000000u, 16, 2000000u) + Chunk("data", "abcd"))},
        {"Vorbis at 2^31 Hz",
         OggPage(0x02, 0, 5, 0, VorbisId(2, 0x80000000u)) + OggPage(0x04, 100, 5, 1, "z")},
        {"Vorbis at 0 Hz", OggPage(0x02, 0, 5, 0, VorbisId(2, 0)) + OggPage(0x04, 100, 5, 1, "z")},
    };
    for (const auto& [label, bytes] : cases) {
        SCOPED_TRACE(label);
        // Every case writes the same bad.wav, so an error left over from the case before would
        // satisfy the check below.
        log.messages.clear();
        const auto path = Write("bad.wav", bytes);
        EXPECT_NO_THROW(EXPECT_EQ(AudioClip::Load(path), nullptr));
        EXPECT_TRUE(log.Has(LogType::Error, path.string()));
        // The resource loader's form names the file in a content fault instead.
        EXPECT_THROW(AudioClip::Read(path), ContentError);
    }
}

TEST_F(AudioClipTest, OggOfUnknownCodecLoadsWithUnknownLength) {
    // The literal is split after \x7F because the F of "FLAC" is a hex digit and would be read as
    // part of the escape.
    const auto path = Write("speech.ogg", OggPage(0x02, 0, 3, 0,
                                                  "\x7F"
                                                  "FLAC\x01\x00"s) +
                                              OggPage(0x04, 80000, 3, 1, "q"));
    auto clip = AudioClip::Load(path);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Format(), AudioFileFormat::Ogg);
    EXPECT_EQ(clip->Length(), 0.0);
    EXPECT_TRUE(log.Has(LogType::Warning, "length unknown"));
}

TEST_F(AudioClipTest, MissingFileGivesNullAndAWarning) {
    EXPECT_NO_THROW(EXPECT_EQ(AudioClip::Load(folder.Path() / "nothing.wav"), nullptr));
    EXPECT_TRUE(log.Has(LogType::Warning, "nothing.wav"));
}

TEST_F(AudioClipTest, ResourcePathsResolveUnderTheRootAndTryWavThenOgg) {
    std::filesystem::create_directory(folder.Path() / "Sounds");
    const std::string wav = Riff(Fmt(1, 8000, 8, 8000) + Chunk("data", std::string(8000, '\x80')));
    // 2000 granules at 1000 Hz make 2 s and the WAV's 8000 bytes make 1 s, so the length also
    // shows which of the two files was opened.
    const std::string ogg = OggPage(0x02, 0, 1, 0, VorbisId(1, 1000)) + OggPage(0x04, 2000, 1, 1, "x");
    Write("Sounds/hit.wav", wav);
    Write("Sounds/hit.ogg", ogg);
    Write("Sounds/music.ogg", ogg);
    AudioClip::SetResourceRoot(folder.Path());

    auto hit = AudioClip::Load("Sounds/hit");
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->Format(), AudioFileFormat::Wav);
    EXPECT_NEAR(hit->Length(), 1.0, 1e-9);

    auto music = AudioClip::Load("Sounds/music");
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->Format(), AudioFileFormat::Ogg);
    EXPECT_NEAR(music->Length(), 2.0, 1e-9);
    EXPECT_EQ(music->Path(), folder.Path() / "Sounds/music.ogg");

    EXPECT_EQ(AudioClip::Load("Sounds/none"), nullptr);
}

TEST(AudioClipMade, RejectsNegativeOrNonFiniteLength) {
    // NaN compares false with every number, so a plain test for less than zero would let it
    // through.
    for (double bad :
         {-1.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        try {
            AudioClip("x", bad);
            ADD_FAILURE() << bad;
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "lengthSeconds");
        }
    }
    EXPECT_EQ(AudioClip("beep", 0.25).Length(), 0.25);
}

} // namespace
} // namespace Engine::Testing
