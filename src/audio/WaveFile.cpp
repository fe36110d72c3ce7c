/*
 * Reads a RIFF wave file into 16-bit mono samples. LoadWaveFile collects the bytes and ParseWave
 * walks the chunks, taking the rate from the format chunk and returning at the first data chunk
 * that follows it.
 */
#include "audio/WaveFile.h"

#include <cstdio>
#include <cstring>

namespace wob {

namespace {
// Built byte by byte, so neither alignment nor the machine's byte order matters: 22 56 00 00 in
// hex gives 22050. The top byte is cast first because shifting it as an int could overflow.
uint32_t Le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
} // namespace

bool ParseWave(const uint8_t* data, size_t size, WaveData& out)
{
    out = WaveData{};
    if (!data || size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
        return false;
    bool haveFormat = false;
    int rate = 0;
    size_t pos = 12;
    // pos never exceeds size here, so the unsigned difference cannot wrap.
    while (size - pos >= 8) {
        const uint8_t* chunk = data + pos;
        const uint32_t length = Le32(chunk + 4);
        // Compared by subtraction, since adding a huge length to pos could overflow where size_t
        // has 32 bits.
        if (length > size - pos - 8)
            return false;
        const uint8_t* body = chunk + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // The fields read below reach up to byte 15 of the body.
            if (length < 16)
                return false;
            const uint16_t tag = Le16(body), channels = Le16(body + 2), bits = Le16(body + 14);
            rate = static_cast<int>(Le32(body + 4));
            // 1 is plain PCM; 0xFFFE is the extensible header some tools write.
            if ((tag != 1 && tag != 0xFFFE) || channels != 1 || bits != 16 || rate <= 0)
                return false;
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat)
                return false;
            // An odd last byte is dropped.
            const size_t count = length / 2;
            out.samples.resize(count);
            for (size_t i = 0; i < count; ++i)
                out.samples[i] = static_cast<int16_t>(Le16(body + 2 * i));
            out.rate = rate;
            return true;
        }
        // Chunks are padded to an even length: one of 5 bytes advances pos by 8 + 5 + 1 = 14.
        pos += 8 + length + (length & 1);
        // The padding byte may be absent at the end of the file; leaving here keeps size - pos
        // from wrapping.
        if (pos > size)
            return false;
    }
    return false;
}

bool LoadWaveFile(const std::string& path, WaveData& out)
{
    out = WaveData{};
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    std::vector<uint8_t> bytes;
    uint8_t block[65536];
    size_t n;
    while ((n = std::fread(block, 1, sizeof block, f)) > 0)
        bytes.insert(bytes.end(), block, block + n);
    std::fclose(f);
    // An empty file has size 0 and is refused by the length check.
    return ParseWave(bytes.data(), bytes.size(), out);
}

} // namespace wob
