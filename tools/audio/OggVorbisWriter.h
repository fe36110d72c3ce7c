#pragma once
// Ogg Vorbis encoding for the build-time music tools and the tests: a piece
// of 16-bit PCM becomes one logical Ogg stream. Streams can be laid end to
// end (a chained file); the first one can be sized to an exact number of
// bytes by padding its comment header, so that the next one starts at a
// byte position chosen in advance (where the game seeks to repeat a piece).
#include <cstddef>
#include <cstdint>
#include <vector>

namespace wob::tools {

struct VorbisSettings {
    int channels = 2;
    int rate = 44100;
    float quality = 0.4f; // libvorbis VBR quality, -0.1 .. 1
    int serial = 1;
};

// An encoded stream kept as packets, so it can be laid out in pages again
// with a different comment header without encoding the audio again.
struct EncodedVorbis {
    std::vector<uint8_t> identification, comment, setup; // the three headers
    struct Packet {
        std::vector<uint8_t> data;
        int64_t granule;
        bool last;
    };
    std::vector<Packet> audio;
    VorbisSettings settings;
};

// `frames` frames of interleaved samples.
bool EncodeVorbis(const int16_t* pcm, size_t frames, const VorbisSettings& settings, EncodedVorbis& out);

// The stream as Ogg pages, its comment header padded by `padding` bytes.
std::vector<uint8_t> LayOutVorbis(const EncodedVorbis& stream, size_t padding);

// The stream laid out to exactly `bytes` bytes; false when it does not fit.
bool LayOutVorbisExact(const EncodedVorbis& stream, size_t bytes, std::vector<uint8_t>& out);

// Convenience: one stream in one go.
std::vector<uint8_t> EncodeOggVorbis(const int16_t* pcm, size_t frames, const VorbisSettings& settings);

} // namespace wob::tools
