/*
 * Generates a sine wave, encodes it with libvorbis and writes the resulting Ogg pages to disk.
 * Samples go in by chunks and come out as blocks, then packets, then pages; each stage is drained
 * before the next chunk is added.
 */
#pragma once

// Writes an Ogg Vorbis file of a quiet tone, for tests of what the mixer does with long
// Ogg loops (music, a crowd).

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace Engine::Testing {

inline void WriteOggTone(const std::string& path, double seconds, float hertz) {
    constexpr int rate = 22050;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) throw std::runtime_error("cannot write " + path);
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 1, rate, 0.0f) != 0) throw std::runtime_error("vorbis encoder setup");
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);
    ogg_page page;
    ogg_packet packet;
    auto writePage = [&] {
        std::fwrite(page.header, 1, static_cast<std::size_t>(page.header_len), file);
        std::fwrite(page.body, 1, static_cast<std::size_t>(page.body_len), file);
    };

    ogg_packet header, headerComment, headerCode;
    // A Vorbis stream must begin with these three header packets, in this order.
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    // Flushing forces the headers out even if a page is not full, so audio starts on a fresh page
    // as Vorbis requires.
    while (ogg_stream_flush(&stream, &page) != 0)
        writePage();

    const long total = static_cast<long>(seconds * rate);
    long written = 0;
    bool ended = false;
    while (!ended) {
        // For 24 s, 529200 samples make 129 chunks of 4096 and one of 816; the next chunk is 0 and
        // ends the stream.
        const int chunk = static_cast<int>(std::min<long>(4096, total - written));
        if (chunk > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, chunk);
            // The phase counts from the start of the file, so the tone runs on smoothly between
            // chunks.
            for (int i = 0; i < chunk; ++i)
                buffer[0][i] =
                    0.05f * std::sin(2.0f * 3.14159265f * hertz * static_cast<float>(written + i) / rate);
            vorbis_analysis_wrote(&dsp, chunk);
            written += chunk;
        } else {
            // Zero samples tell the encoder that the input is over; the last page then carries the
            // end mark that stops the outer loop.
            vorbis_analysis_wrote(&dsp, 0);
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    writePage();
                    if (ogg_page_eos(&page)) ended = true;
                }
            }
        }
    }
    // Cleared in reverse order of setup, because the block refers to dsp and dsp to info.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    std::fclose(file);
}

} // namespace Engine::Testing
