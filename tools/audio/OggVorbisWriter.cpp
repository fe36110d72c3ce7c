/*
 * Turns 16-bit PCM into Ogg Vorbis in two stages: libvorbis encodes the samples into packets held
 * in memory, then libogg packs those packets into pages. Every layout starts a new stream state
 * from the same stored packets, so the exact-size search can repeat the second stage with
 * different padding at no encoding cost. Only the comment header is rebuilt between layouts.
 */
#include "audio/OggVorbisWriter.h"

#include <ogg/ogg.h>
#include <vorbis/codec.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <string>

namespace wob::tools {

namespace {

// Copies the data because the packet points to memory that libvorbis owns and reuses.
std::vector<uint8_t> Bytes(const ogg_packet& p) { return std::vector<uint8_t>(p.packet, p.packet + p.bytes); }

void AppendPage(std::vector<uint8_t>& out, const ogg_page& page)
{
    // The page only points into the stream state's buffers, so both parts are copied before the
    // next page is requested.
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

// The comment header: the encoder's vendor text followed by `padding`
// spaces, and no comments.
std::vector<uint8_t> CommentHeader(const std::vector<uint8_t>& encoderComment, size_t padding)
{
    // "\x03vorbis", vendor length, vendor, comment count, framing bit.
    uint32_t vendorLength = 0;
    if (encoderComment.size() >= 11)
        vendorLength = encoderComment[7] | encoderComment[8] << 8 | encoderComment[9] << 16 |
                       static_cast<uint32_t>(encoderComment[10]) << 24;
    if (encoderComment.size() < 11 + static_cast<size_t>(vendorLength))
        vendorLength = 0;
    std::vector<uint8_t> out = {3, 'v', 'o', 'r', 'b', 'i', 's'};
    // The stored length counts the padding too, so a reader takes the spaces as part of the vendor
    // text. It is written low byte first: 300 becomes 2C 01 00 00.
    const uint32_t total = vendorLength + static_cast<uint32_t>(padding);
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(total >> (8 * i)));
    out.insert(out.end(), encoderComment.begin() + 11, encoderComment.begin() + 11 + vendorLength);
    out.insert(out.end(), padding, ' ');
    out.insert(out.end(), {0, 0, 0, 0, 1});
    return out;
}

std::vector<uint8_t> LayOut(const EncodedVorbis& s, const std::vector<uint8_t>& comment, bool commentPage)
{
    std::vector<uint8_t> out;
    ogg_stream_state os;
    ogg_stream_init(&os, s.settings.serial);
    ogg_page page;
    auto put = [&](const std::vector<uint8_t>& data, int64_t granule, bool bos, bool eos, int64_t no) {
        ogg_packet p{};
        p.packet = const_cast<unsigned char*>(data.data());
        p.bytes = static_cast<long>(data.size());
        p.b_o_s = bos;
        p.e_o_s = eos;
        p.granulepos = granule;
        p.packetno = no;
        // libogg copies the data here, so it is not changed through the cast pointer and need not
        // outlive the call.
        ogg_stream_packetin(&os, &p);
    };
    // The identification header alone on the first page, the other two
    // headers on the pages after it, the audio from a fresh page on.
    put(s.identification, 0, true, false, 0);
    while (ogg_stream_flush(&os, &page))
        AppendPage(out, page);
    put(comment, 0, false, false, 1);
    // Flushing before the setup header is queued gives the comment its own pages; otherwise the
    // two headers share them.
    if (commentPage)
        while (ogg_stream_flush_fill(&os, &page, 1 << 20))
            AppendPage(out, page);
    put(s.setup, 0, false, false, 2);
    // The fill size exceeds the 255 * 255 = 65,025 bytes a page can hold, so a page ends only when
    // it is full or the headers run out.
    while (ogg_stream_flush_fill(&os, &page, 1 << 20))
        AppendPage(out, page);
    int64_t no = 3;
    for (const auto& a : s.audio) {
        put(a.data, a.granule, false, a.last, no++);
        while (ogg_stream_pageout(&os, &page))
            AppendPage(out, page);
    }
    while (ogg_stream_flush(&os, &page))
        AppendPage(out, page);
    ogg_stream_clear(&os);
    return out;
}

} // namespace

bool EncodeVorbis(const int16_t* pcm, size_t frames, const VorbisSettings& settings, EncodedVorbis& out)
{
    out = EncodedVorbis{};
    out.settings = settings;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, settings.channels, settings.rate, settings.quality) != 0) {
        vorbis_info_clear(&vi);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_packet id, comment, setup;
    vorbis_analysis_headerout(&vd, &vc, &id, &comment, &setup);
    out.identification = Bytes(id);
    out.setup = Bytes(setup);
    out.comment = Bytes(comment);

    // Takes every block that is ready and collects its packets through the bitrate manager, which
    // is why vorbis_analysis gets no packet to fill.
    auto drain = [&] {
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet p;
            while (vorbis_bitrate_flushpacket(&vd, &p))
                out.audio.push_back({Bytes(p), p.granulepos, p.e_o_s != 0});
        }
    };
    const size_t chunk = 4096;
    for (size_t done = 0; done < frames;) {
        const size_t n = std::min(chunk, frames - done);
        float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
        // Splits the interleaved samples into one buffer per channel, scaled to -1 .. 1: in
        // stereo, frame 5 of channel 1 is pcm[11].
        for (size_t i = 0; i < n; ++i)
            for (int c = 0; c < settings.channels; ++c)
                buffer[c][i] = pcm[(done + i) * settings.channels + c] / 32768.0f;
        vorbis_analysis_wrote(&vd, static_cast<int>(n));
        drain();
        done += n;
    }
    // Zero samples mark the end of the input; the second drain then collects what the encoder
    // still held back.
    vorbis_analysis_wrote(&vd, 0);
    drain();

    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    // LayOut turns this flag into the end-of-stream mark.
    if (!out.audio.empty())
        out.audio.back().last = true;
    return true;
}

std::vector<uint8_t> LayOutVorbis(const EncodedVorbis& stream, size_t padding)
{
    return LayOut(stream, CommentHeader(stream.comment, padding), false);
}

bool LayOutVorbisExact(const EncodedVorbis& stream, size_t bytes, std::vector<uint8_t>& out)
{
    // Padding adds a byte at a time, except where the comment needs another
    // lacing value (two bytes); a page of its own for the comment shifts the
    // sizes by a page header, which reaches the totals skipped there.
    for (bool commentPage : {false, true}) {
        const size_t base = LayOut(stream, CommentHeader(stream.comment, 0), commentPage).size();
        if (bytes < base)
            continue;
        const size_t need = bytes - base;
        // Padding also costs lacing values, so the first try may be too big. With a 100-byte
        // comment and 600 bytes needed, padding of 600 adds 602 bytes and 598 adds exactly 600, if
        // no page is added.
        for (size_t back = 0; back <= need / 255 + 2 && back <= need; ++back) {
            std::vector<uint8_t> laid = LayOut(stream, CommentHeader(stream.comment, need - back), commentPage);
            if (laid.size() == bytes) {
                out = std::move(laid);
                return true;
            }
            // Less padding only makes the stream smaller, so this layout has skipped the size.
            // With that 100-byte comment, padding of 154 adds 154 bytes but 155 adds 156.
            if (laid.size() < bytes)
                break;
        }
    }
    // On failure out keeps its earlier contents.
    return false;
}

// Returns an empty vector when the encoder rejects the settings.
std::vector<uint8_t> EncodeOggVorbis(const int16_t* pcm, size_t frames, const VorbisSettings& settings)
{
    EncodedVorbis e;
    if (!EncodeVorbis(pcm, frames, settings, e))
        return {};
    return LayOutVorbis(e, 0);
}

} // namespace wob::tools
