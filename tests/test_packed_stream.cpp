// The packed byte-stream format: the worked examples, the edges of the
// command byte, damaged streams, and encoding that always round-trips.
#include "data/PackedStream.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace wob;

namespace {

std::vector<uint8_t> Decode(const std::vector<uint8_t>& stream, size_t n)
{
    PackedStreamReader r;
    r.Begin(stream.data(), stream.size());
    std::vector<uint8_t> out(n);
    r.Read(out.data(), n);
    return out;
}

} // namespace

TEST(PackedStream, WorkedExamples)
{
    struct Case {
        std::vector<uint8_t> stream;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {{0x43, 0x41}, {0x41, 0x41, 0x41}},
        {{0x62, 0x01, 0x02}, {0x01, 0x02, 0x01, 0x02}},
        {{0xA4}, {32, 32, 32, 32}},
        {{0x03, 0x61, 0x62, 0x63}, {0x61, 0x62, 0x63}},
        {{0x20, 0x00, 0x01}, std::vector<uint8_t>(256, 0)},
        // A 4-byte group counted twice, then a fixed-byte pair run.
        {{0x82, 1, 2, 3, 4}, {1, 2, 3, 4, 1, 2, 3, 4}},
        {{0xC3, 0x07, 0x10, 0x11, 0x12}, {7, 0x10, 7, 0x11, 7, 0x12}},
        // A long count written with a zero in the low five bits.
        {{0x40, 40, 0, 9}, std::vector<uint8_t>(40, 9)},
        // Commands follow each other.
        {{0x21, 0x02, 5, 6, 0xA1}, {0, 5, 6, 32}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Decode(c.stream, c.bytes.size()), c.bytes);
}

TEST(PackedStream, DamagedStreamsStayInsideTheirSource)
{
    // Type 7 gives zero bytes for its count; a stream that ends early gives
    // zeros from then on and says so.
    PackedStreamReader r;
    const uint8_t type7[] = {0xE3, 0x43, 0x41};
    r.Begin(type7, sizeof type7);
    std::vector<uint8_t> out(6);
    r.Read(out.data(), out.size());
    EXPECT_EQ(out, (std::vector<uint8_t>{0, 0, 0, 0x41, 0x41, 0x41}));
    EXPECT_FALSE(r.Overrun());

    const uint8_t truncated[] = {0x05, 0x61, 0x62};
    r.Begin(truncated, sizeof truncated);
    r.Read(out.data(), 5);
    EXPECT_EQ(out[0], 0x61);
    EXPECT_EQ(out[1], 0x62);
    EXPECT_EQ(out[2], 0);
    EXPECT_TRUE(r.Overrun());
    EXPECT_LE(r.Position(), sizeof truncated);

    r.Begin(nullptr, 100);
    EXPECT_EQ(r.NextByte(), 0);
    EXPECT_TRUE(r.Overrun());
}

TEST(PackedStream, EncoderRoundTripsAnyBytes)
{
    std::mt19937 rng(1234);
    for (int trial = 0; trial < 400; ++trial) {
        const size_t n = rng() % 3000;
        std::vector<uint8_t> data(n);
        // Mix of noise and the runs, words, groups and pairs the encoder looks for.
        const int style = trial % 5;
        for (size_t i = 0; i < n; ++i) {
            switch (style) {
            case 0: data[i] = static_cast<uint8_t>(rng()); break;
            case 1: data[i] = static_cast<uint8_t>((rng() % 8 == 0) ? rng() : (i / 50) % 3 * 32); break;
            case 2: data[i] = static_cast<uint8_t>(i % 2 ? rng() % 4 : 7); break;
            case 3: data[i] = static_cast<uint8_t>((i / 700) + (i % 4) * (rng() % 64 == 0 ? 3 : 1)); break;
            default: data[i] = static_cast<uint8_t>(rng() % 3); break;
            }
        }
        const std::vector<uint8_t> packed = EncodePackedStream(data.data(), data.size());
        PackedStreamReader r;
        r.Begin(packed.data(), packed.size());
        std::vector<uint8_t> back(n);
        r.Read(back.data(), n);
        ASSERT_EQ(back, data) << "trial " << trial;
        EXPECT_FALSE(r.Overrun());
        EXPECT_EQ(r.Position(), packed.size()) << "trial " << trial;
    }
}

TEST(PackedStream, EncoderPacksRunsShort)
{
    std::vector<uint8_t> zeros(70000, 0);
    EXPECT_LE(EncodePackedStream(zeros.data(), zeros.size()).size(), 8u);
    std::vector<uint8_t> words;
    for (int i = 0; i < 1000; ++i) {
        words.push_back(0x12);
        words.push_back(0x34);
    }
    EXPECT_EQ(EncodePackedStream(words.data(), words.size()).size(), 5u);
}

TEST(PackedStream, BlockReadsMatchByteReadsOnAnyStream)
{
    std::mt19937 rng(99);
    for (int trial = 0; trial < 2000; ++trial) {
        std::vector<uint8_t> stream(rng() % 40);
        for (uint8_t& b : stream)
            b = static_cast<uint8_t>(rng());
        const size_t n = rng() % 300;
        PackedStreamReader a, b;
        a.Begin(stream.data(), stream.size());
        b.Begin(stream.data(), stream.size());
        std::vector<uint8_t> blocks(n), bytes(n);
        // Read in uneven pieces, as the game's decoders do.
        for (size_t done = 0; done < n;) {
            const size_t k = std::min<size_t>(n - done, 1 + rng() % 50);
            a.Read(blocks.data() + done, k);
            done += k;
        }
        for (uint8_t& x : bytes)
            x = b.NextByte();
        ASSERT_EQ(blocks, bytes) << "trial " << trial;
        EXPECT_EQ(a.Overrun(), b.Overrun());
        EXPECT_EQ(a.Position(), b.Position());
    }
}
