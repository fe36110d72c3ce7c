#pragma once
// The run-length byte format of level maps, block tables, packed pictures,
// backdrop stamps and recorded input.
//
// A command byte holds a type (top three bits) and a count (low five bits;
// 0 means a 16-bit little-endian count follows). Types: 0 literal run,
// 1 zeros, 2 one repeated byte, 3 a repeated 2-byte word, 4 a repeated
// 4-byte group, 5 spaces, 6 pairs of (fixed byte, literal byte).
//
// Type 7 never occurs in the game's data. The reader treats it like type 1
// (its count of zero bytes) so that a damaged stream still yields bytes at a
// bounded rate and never touches memory outside its source.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace wob {

class PackedStreamReader {
public:
    // Starts a new stream. The reader never reads past `size` bytes of
    // `source`; a stream that ends early yields zeros from then on.
    void Begin(const uint8_t* source, size_t size);
    uint8_t NextByte();
    // Decodes `n` bytes into `out`.
    void Read(uint8_t* out, size_t n);
    // True once the reader has tried to read past the end of its source.
    bool Overrun() const { return overrun_; }
    // Bytes of the source consumed so far.
    size_t Position() const { return pos_; }

private:
    uint8_t SourceByte();

    const uint8_t* src_ = nullptr;
    size_t size_ = 0;
    size_t pos_ = 0;
    uint8_t type_ = 255;
    uint16_t count_ = 0;
    uint8_t pattern_[4] = {};
    uint8_t phase_ = 0;
    bool overrun_ = false;
};

// The engine's one shared reader: level, picture, script and recorded-input
// decoders take turns with it and never interleave two streams.
extern PackedStreamReader PackedStream;

// Encodes bytes so that PackedStreamReader gives them back exactly. Picks the
// shortest command for each stretch (runs of one byte, zeros, spaces,
// repeated words and groups, fixed-byte pairs, literals).
std::vector<uint8_t> EncodePackedStream(const uint8_t* data, size_t n);

} // namespace wob
