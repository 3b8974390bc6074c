// qb_make_sounds DIR: synthesises every sound of the game and writes it to DIR as Ogg Vorbis
// (mono, 22.05 kHz). The output depends only on this code: running it again gives the same
// bytes, which the tests check against the committed files in assets/sounds/.

#include "Clips.h"
#include "OggVorbisWriter.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

namespace {

using namespace SoundTool;

struct ClipSpec {
    const char* file;
    float quality;
    std::function<Buffer()> make;
};

double Db(double v) { return v > 0 ? 20 * std::log10(v) : -120; }

double Rms(const Buffer& b) {
    double sum = 0;
    for (float v : b)
        sum += static_cast<double>(v) * v;
    return b.empty() ? 0 : std::sqrt(sum / static_cast<double>(b.size()));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: qb_make_sounds DIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    const ClipSpec clips[] = {
        {"ui_click.ogg", 0.4f, MakeButtonClick},
        {"flipper_click.ogg", 0.4f, MakeFlipperClick},
        {"level_complete.ogg", 0.3f, MakeWinFanfare},
        {"level_failed.ogg", 0.3f, MakeFailSting},
        {"punch_1.ogg", 0.3f, [] { return MakePunch(0); }},
        {"punch_2.ogg", 0.3f, [] { return MakePunch(1); }},
        {"punch_3.ogg", 0.3f, [] { return MakePunch(2); }},
        {"hit_heavy_1.ogg", 0.3f, [] { return MakeHeavyHit(0); }},
        {"hit_heavy_2.ogg", 0.3f, [] { return MakeHeavyHit(1); }},
        {"body_thud.ogg", 0.3f, MakeBodyThud},
        {"crowd_cheer_1.ogg", 0.2f, [] { return MakeCheer(0); }},
        {"crowd_cheer_2.ogg", 0.2f, [] { return MakeCheer(1); }},
        {"crowd_murmur_loop.ogg", 0.0f, MakeCrowdMurmur},
        {"music_loop.ogg", 0.1f, MakeMusicLoop},
    };
    try {
        std::filesystem::create_directories(dir);
        std::uint32_t serial = 0x51B0u;
        for (const ClipSpec& clip : clips) {
            const Buffer samples = clip.make();
            // A fault in a generator shows here rather than as a broken file.
            for (float v : samples)
                if (!std::isfinite(v)) throw std::runtime_error(std::string(clip.file) + ": a sample is not a number");
            if (samples.empty() || Peak(samples) > DbGain(-1.0))
                throw std::runtime_error(std::string(clip.file) + ": empty, or peaks above -1 dBFS");
            const std::filesystem::path path = dir / clip.file;
            WriteOggVorbis(path.string(), samples, clip.quality, serial++);
            std::printf("%-24s %7.3f s  peak %6.1f dBFS  rms %6.1f dBFS  %7ju bytes\n", clip.file,
                        static_cast<double>(samples.size()) / kRate, Db(Peak(samples)), Db(Rms(samples)),
                        static_cast<std::uintmax_t>(std::filesystem::file_size(path)));
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "qb_make_sounds: %s\n", e.what());
        return 1;
    }
    return 0;
}
