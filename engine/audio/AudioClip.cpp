/*
 * Builds clips from WAV and Ogg files by parsing container headers alone, without decoding
 * samples. Load resolves a path to an existing file and passes it to Read, which picks a parser
 * from the first four bytes and creates the clip from the ClipInfo that parser fills. Parsers
 * return faults as text, Read raises them as ContentError, and Load turns that into a logged error
 * and nullptr. The resource root is shared by all loads, so it has to be set before relative paths
 * that depend on it are loaded.
 */
#include "engine/audio/AudioClip.h"

#include "engine/core/ContentErrors.h"
#include "engine/core/Debug.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace Engine {

namespace {

// Created on the first call, so the root is usable even from another file's static initialisation.
std::filesystem::path& Root() {
    static std::filesystem::path root;
    return root;
}

// Assembles little-endian bytes by shifting, so the result does not depend on the host's byte
// order or on alignment: 0x44 0xAC gives 0xAC44, or 44100.
std::uint16_t U16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
// Each byte is widened before its shift; a top byte of 0x80 or more shifted by 24 as a plain int
// would not fit.
std::uint32_t U32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint64_t U64(const unsigned char* p) {
    return static_cast<std::uint64_t>(U32(p)) | (static_cast<std::uint64_t>(U32(p + 4)) << 32);
}

// True only when all `count` bytes arrived. The clear() matters because a read that ran past the
// end leaves the stream failed, and the seek would then fail too.
bool ReadAt(std::ifstream& in, std::uint64_t offset, unsigned char* out, std::size_t count) {
    in.clear();
    in.seekg(static_cast<std::streamoff>(offset));
    return static_cast<bool>(in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(count)));
}

// Far above any real recording (768 kHz); a header beyond it is damaged, and a rate of 2^31
// or more would not fit the clip's frequency.
constexpr std::uint32_t kMaxRate = 768000;

// What a parser learned. With lengthKnown false the parse still succeeded, and length stays 0.
struct ClipInfo {
    double length = 0;
    int frequency = 0;
    int channels = 0;
    bool lengthKnown = true;
};

// The length is the data chunk's size over the byte rate, so it holds for compressed WAV
// codecs as well as PCM. Returns an error text, empty on success.
std::string ReadWav(std::ifstream& in, std::uint64_t size, ClipInfo& out) {
    unsigned char header[12];
    if (!ReadAt(in, 0, header, sizeof header)) return "too short for a RIFF header";
    if (std::memcmp(header, "RIFF", 4) != 0 || std::memcmp(header + 8, "WAVE", 4) != 0)
        return "not a RIFF/WAVE file";

    bool haveFmt = false, haveData = false;
    std::uint32_t channels = 0, rate = 0, byteRate = 0, blockAlign = 0;
    std::uint64_t dataBytes = 0;
    std::uint64_t pos = 12;
    // The chunks may come in either order, and the walk ends once both are found. Requiring 8
    // bytes for the chunk header also keeps `size - body` below from wrapping.
    while (pos + 8 <= size && !(haveFmt && haveData)) {
        unsigned char chunk[8];
        if (!ReadAt(in, pos, chunk, sizeof chunk)) break;
        // Held in 64 bits so that adding it to the position cannot wrap; an oversized chunk simply
        // moves `pos` past the end and stops the loop.
        const std::uint64_t chunkSize = U32(chunk + 4);
        const std::uint64_t body = pos + 8;
        const std::uint64_t available = size - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            unsigned char fmt[16];
            // Only the first 16 bytes are needed; longer fmt chunks pass, and their extra fields
            // are skipped.
            if (chunkSize < 16 || available < 16 || !ReadAt(in, body, fmt, sizeof fmt))
                return "fmt chunk is too short";
            channels = U16(fmt + 2);
            rate = U32(fmt + 4);
            byteRate = U32(fmt + 8);
            blockAlign = U16(fmt + 12);
            haveFmt = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // Streaming writers leave the size unset (0 or all ones); the file's end bounds it.
            dataBytes = (chunkSize == 0 || chunkSize > available) ? available : chunkSize;
            haveData = true;
        }
        // A 5-byte chunk whose body starts at 20 puts the next header at 26, not 25.
        pos = body + chunkSize + (chunkSize & 1); // chunks are padded to even sizes
    }
    if (!haveFmt) return "no fmt chunk";
    if (!haveData) return "no data chunk";
    if (channels == 0 || rate == 0) return "fmt chunk gives no channels or sample rate";
    if (rate > kMaxRate) return "sample rate " + std::to_string(rate) + " is out of range";
    std::uint64_t bytesPerSecond = byteRate;
    // Without a stated byte rate, frames per second times bytes per frame gives it: 44100 x 4 =
    // 176400, so 352800 data bytes last 2 s.
    if (bytesPerSecond == 0) bytesPerSecond = std::uint64_t{rate} * blockAlign;
    if (bytesPerSecond == 0) return "fmt chunk gives no byte rate";
    out.length = static_cast<double>(dataBytes) / static_cast<double>(bytesPerSecond);
    out.frequency = static_cast<int>(rate);
    out.channels = static_cast<int>(channels);
    return {};
}

// Size of the fixed part of a page header. Its last byte, at offset 26, counts the lacing values
// that follow.
constexpr std::size_t kOggHeader = 27;
// Doubles as the "nothing found" result of the backward scan in ReadOgg.
constexpr std::uint64_t kNoGranule = ~std::uint64_t{0};

// Ogg pages carry a granule position; for Vorbis it counts samples at the stream rate, for
// Opus samples at 48 kHz including the pre-skip. The last page of the first logical stream
// therefore gives the length without decoding. Page checksums are not verified: a false
// capture pattern would also have to match version and stream serial.
std::string ReadOgg(std::ifstream& in, std::uint64_t size, ClipInfo& out) {
    unsigned char head[kOggHeader];
    if (!ReadAt(in, 0, head, sizeof head)) return "too short for an Ogg page";
    if (std::memcmp(head, "OggS", 4) != 0 || head[4] != 0) return "not an Ogg stream";
    const std::uint32_t serial = U32(head + 14);
    const std::size_t segments = head[26];
    std::vector<unsigned char> lacing(segments);
    if (segments == 0 || !ReadAt(in, kOggHeader, lacing.data(), segments)) return "first Ogg page is empty";
    // A packet's size is the sum of its lacing values up to and including the first below 255:
    // 255, 255, 10 means 520 bytes.
    std::size_t packetBytes = 0;
    for (unsigned char l : lacing) {
        packetBytes += l;
        if (l < 255) break;
    }
    // Every field read below lies in the first 16 bytes, so a capped prefix is enough; the size
    // checks on each codec branch keep those reads in bounds.
    std::vector<unsigned char> packet(std::min<std::size_t>(packetBytes, 64));
    if (!ReadAt(in, kOggHeader + segments, packet.data(), packet.size()))
        return "first Ogg packet is cut short";

    enum class Codec { Unknown, Vorbis, Opus } codec = Codec::Unknown;
    double granuleRate = 0;
    std::uint64_t preSkip = 0;
    if (packet.size() >= 16 && packet[0] == 1 && std::memcmp(packet.data() + 1, "vorbis", 6) == 0) {
        codec = Codec::Vorbis;
        out.channels = packet[11];
        const std::uint32_t rate = U32(packet.data() + 12);
        if (rate == 0 || rate > kMaxRate) return "sample rate " + std::to_string(rate) + " is out of range";
        out.frequency = static_cast<int>(rate);
        granuleRate = out.frequency;
    } else if (packet.size() >= 16 && std::memcmp(packet.data(), "OpusHead", 8) == 0) {
        codec = Codec::Opus;
        out.channels = packet[9];
        preSkip = U16(packet.data() + 10);
        out.frequency = 48000; // Opus always decodes at 48 kHz
        granuleRate = 48000;
    }
    // An unrecognised codec is not an error: the clip still loads, with frequency and channels
    // left at 0.
    if (codec == Codec::Unknown || granuleRate <= 0) {
        out.lengthKnown = false;
        return {};
    }

    // A page is at most 65307 bytes, so the last one starts within this tail.
    const std::uint64_t tailSize = std::min<std::uint64_t>(size, 65536 + kOggHeader);
    std::vector<unsigned char> tail(static_cast<std::size_t>(tailSize));
    if (!ReadAt(in, size - tailSize, tail.data(), tail.size())) return "cannot read the end of the file";
    std::uint64_t granule = kNoGranule;
    // Scans backwards so the first match is the last usable page. It starts at the last offset
    // where a whole header fits: in a 100-byte tail that is 73. The header read at the top ensures
    // the tail holds at least 27 bytes, so the subtraction cannot wrap.
    for (std::size_t i = tail.size() - kOggHeader + 1; i-- > 0;) {
        const unsigned char* p = tail.data() + i;
        if (std::memcmp(p, "OggS", 4) != 0 || p[4] != 0 || U32(p + 14) != serial) continue;
        const std::uint64_t g = U64(p + 6);
        if (g == kNoGranule) continue; // a page on which no packet ends
        granule = g;
        break;
    }
    // Frequency and channels from the first packet are kept; only the length stays unknown.
    if (granule == kNoGranule) {
        out.lengthKnown = false;
        return {};
    }
    // The comparison prevents unsigned wrap-around when the stream is shorter than its pre-skip.
    // For Opus, granule 96312 with pre-skip 312 leaves 96000 samples, or 2 s.
    const std::uint64_t samples = granule > preSkip ? granule - preSkip : 0;
    out.length = static_cast<double>(samples) / granuleRate;
    return {};
}

} // namespace

AudioClip::AudioClip(std::string name, double lengthSeconds, int frequency, int channels)
    : _name(std::move(name)), _length(lengthSeconds), _frequency(frequency), _channels(channels) {
    // Written as a negated comparison so that NaN, which fails every ordering test, is rejected
    // together with negative lengths.
    if (!(lengthSeconds >= 0) || std::isinf(lengthSeconds)) throw std::invalid_argument("lengthSeconds");
    if (frequency < 0) throw std::invalid_argument("frequency");
    if (channels < 0) throw std::invalid_argument("channels");
}

void AudioClip::SetResourceRoot(std::filesystem::path root) {
    Root() = std::move(root);
}
// Refers to the live root, so a reference kept by the caller shows later SetResourceRoot changes.
const std::filesystem::path& AudioClip::ResourceRoot() {
    return Root();
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& path) {
    std::filesystem::path base = path;
    if (base.is_relative() && !Root().empty()) base = Root() / base;
    std::vector<std::filesystem::path> candidates;
    // Anything after the last dot counts as an extension: "theme.intro" is tried exactly as given,
    // with no ".wav" or ".ogg" added.
    if (base.has_extension()) {
        candidates.push_back(base);
    } else {
        // concat modifies its path in place, so each candidate starts from a fresh copy of `base`.
        candidates.push_back(std::filesystem::path(base).concat(".wav"));
        candidates.push_back(std::filesystem::path(base).concat(".ogg"));
    }
    // With an error code, a path that cannot be queried counts as not found instead of throwing.
    std::error_code ec;
    auto found = std::find_if(candidates.begin(), candidates.end(), [&](const std::filesystem::path& p) {
        return std::filesystem::is_regular_file(p, ec);
    });
    if (found == candidates.end()) {
        Debug::LogWarning("Audio clip not found: " + base.string());
        return nullptr;
    }
    // Only content faults become nullptr; other exceptions, such as running out of memory, reach
    // the caller.
    try {
        return Read(*found);
    } catch (const ContentError& e) {
        Debug::LogError("Audio clip " + e.File() + " cannot be read: " + e.Message());
        return nullptr;
    }
}

std::shared_ptr<AudioClip> AudioClip::Read(const std::filesystem::path& file) {
    // Always throws. The return type exists so that each check can be written as a single `return
    // fail(...)`.
    auto fail = [&](const std::string& why) -> std::shared_ptr<AudioClip> {
        throw ContentError(file.string(), "", why);
    };
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return fail("file not found");
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) return fail(ec.message());
    std::ifstream in(file, std::ios::binary);
    if (!in) return fail("cannot open the file");
    unsigned char magic[4] = {};
    if (size < 4 || !ReadAt(in, 0, magic, 4)) return fail("too short");

    ClipInfo info;
    AudioFileFormat format;
    std::string error;
    // The content decides the format; extensions are often wrong on exported assets.
    if (std::memcmp(magic, "RIFF", 4) == 0) {
        format = AudioFileFormat::Wav;
        error = ReadWav(in, size, info);
    } else if (std::memcmp(magic, "OggS", 4) == 0) {
        format = AudioFileFormat::Ogg;
        error = ReadOgg(in, size, info);
    } else {
        return fail("neither a WAV nor an Ogg file");
    }
    if (!error.empty()) return fail(error);
    if (!info.lengthKnown)
        Debug::LogWarning("Audio clip " + file.string() + ": length unknown without decoding, set to 0");
    // Checked before construction so that callers see a ContentError naming the file, not the
    // constructor's invalid_argument.
    if (!std::isfinite(info.length)) return fail("the headers give no usable length");

    // Path and format are not constructor arguments, so they are filled in before the clip is
    // handed out.
    auto clip = std::make_shared<AudioClip>(file.stem().string(), info.length, info.frequency, info.channels);
    clip->_path = file;
    clip->_format = format;
    return clip;
}

} // namespace Engine
