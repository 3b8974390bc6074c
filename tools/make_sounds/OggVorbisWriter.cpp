/*
 * Turns a mono buffer into an Ogg Vorbis file through libvorbis and libogg. Samples go to the
 * encoder in chunks, come back as blocks, become packets and are gathered into pages, which are
 * written to disk. The three header packets have to enter the stream before any audio. Failed
 * setup throws at once, while a failed write is remembered and reported at the end; either way the
 * encoder state and the file are released by their destructors.
 */
#include "OggVorbisWriter.h"

#include <vorbis/vorbisenc.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace SoundTool {

namespace {

// unique_ptr calls this only for a non-null pointer, so a failed fopen never reaches fclose.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// The encoder's state, torn down in reverse order of setting up.
struct Encoder {
    vorbis_info info;
    vorbis_comment comment;
    vorbis_dsp_state dsp;
    vorbis_block block;
    ogg_stream_state stream;
    // True once dsp, block and stream are set up. Until then they hold nothing valid, and the
    // destructor must not clear them.
    bool analysing = false;

    Encoder() {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    ~Encoder() {
        if (analysing) {
            ogg_stream_clear(&stream);
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
        }
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
    // The libvorbis structures point at one another, so a copy would refer to the original's
    // members and free them twice.
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;
};

} // namespace

void WriteOggVorbis(const std::string& path, const Buffer& samples, float quality, std::uint32_t serial) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) throw std::runtime_error(path + ": cannot be written");
    Encoder e;
    if (vorbis_encode_init_vbr(&e.info, 1, kRate, quality) != 0)
        throw std::runtime_error(path + ": the Vorbis encoder refuses the settings");
    vorbis_comment_add_tag(&e.comment, "ENCODER", "qb_make_sounds");
    vorbis_analysis_init(&e.dsp, &e.info);
    vorbis_block_init(&e.dsp, &e.block);
    ogg_stream_init(&e.stream, static_cast<int>(serial));
    e.analysing = true;

    // Stays false after the first failed write, which also skips the later ones.
    bool written = true;
    ogg_page page;
    auto writePage = [&] {
        written = written &&
                  std::fwrite(page.header, 1, static_cast<std::size_t>(page.header_len), file.get()) ==
                      static_cast<std::size_t>(page.header_len) &&
                  std::fwrite(page.body, 1, static_cast<std::size_t>(page.body_len), file.get()) ==
                      static_cast<std::size_t>(page.body_len);
    };

    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&e.dsp, &e.comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&e.stream, &header);
    ogg_stream_packetin(&e.stream, &headerComment);
    ogg_stream_packetin(&e.stream, &headerCode);
    // The audio starts on a page of its own, as decoders expect.
    while (ogg_stream_flush(&e.stream, &page) != 0)
        writePage();

    constexpr std::size_t kChunk = 1024;
    std::size_t done = 0;
    bool ended = false;
    while (!ended) {
        // Reaches 0 when all samples are handed over: 2500 samples go as 1024, 1024, 452 and then
        // 0, which signals the end. An empty buffer starts at 0.
        const std::size_t count = std::min(kChunk, samples.size() - done);
        if (count > 0) {
            float** buffer = vorbis_analysis_buffer(&e.dsp, static_cast<int>(count));
            for (std::size_t i = 0; i < count; ++i)
                buffer[0][i] = samples[done + i];
            vorbis_analysis_wrote(&e.dsp, static_cast<int>(count));
            done += count;
        } else {
            vorbis_analysis_wrote(&e.dsp, 0); // end of stream
        }
        while (vorbis_analysis_blockout(&e.dsp, &e.block) == 1) {
            // No packet is taken here because the bitrate calls below deliver it.
            vorbis_analysis(&e.block, nullptr);
            vorbis_bitrate_addblock(&e.block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&e.dsp, &packet) != 0) {
                ogg_stream_packetin(&e.stream, &packet);
                // Gives out a page only when enough data has gathered or the stream ends, so one
                // packet may yield none.
                while (!ended && ogg_stream_pageout(&e.stream, &page) != 0) {
                    writePage();
                    if (ogg_page_eos(&page)) ended = true;
                }
            }
        }
        if (count == 0 && !ended) {
            // Whatever the encoder still holds goes out on a last page.
            while (ogg_stream_flush(&e.stream, &page) != 0)
                writePage();
            ended = true;
        }
    }
    // Flushed here because FileCloser ignores the result of fclose, and an error in the last
    // buffered bytes would go unnoticed.
    if (!written || std::fflush(file.get()) != 0) throw std::runtime_error(path + ": writing failed");
}

} // namespace SoundTool
