// Decoding speed of the packed byte-stream format.
#include "data/PackedStream.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

// Something like a level map: runs of sky and ground, repeated patterns and
// stretches of detail.
std::vector<uint8_t> LevelLikeBytes(size_t n)
{
    // The fixed seed gives the same bytes on each run, which keeps the figures comparable.
    std::mt19937 rng(7);
    std::vector<uint8_t> v;
    v.reserve(n);
    while (v.size() < n) {
        const int kind = static_cast<int>(rng() % 4);
        // Stretches are 8 to 127 bytes long. The inner loop also checks n, so the last stretch is
        // cut short and the result has exactly n bytes.
        const size_t len = 8 + rng() % 120;
        for (size_t i = 0; i < len && v.size() < n; ++i) {
            switch (kind) {
            case 0: v.push_back(0); break;
            case 1: v.push_back(static_cast<uint8_t>(17)); break;
            // A two-byte pattern, 41, 40, 41 and so on, that is no run of equal bytes but still
            // repeats.
            case 2: v.push_back(static_cast<uint8_t>(i % 2 ? 40 : 41)); break;
            default: v.push_back(static_cast<uint8_t>(rng())); break;
            }
        }
    }
    return v;
}

void BM_PackedStreamDecode(benchmark::State& state)
{
    const std::vector<uint8_t> plain = LevelLikeBytes(60000);
    const std::vector<uint8_t> packed = wob::EncodePackedStream(plain.data(), plain.size());
    std::vector<uint8_t> out(plain.size());
    wob::PackedStreamReader r;
    for (auto _ : state) {
        // The same reader serves all iterations, so Begin has to set it back to the start of the
        // packed data before each Read. The output buffer is allocated beforehand and adds nothing
        // to the time.
        r.Begin(packed.data(), packed.size());
        r.Read(out.data(), out.size());
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(out.size()));
}
BENCHMARK(BM_PackedStreamDecode);

void BM_PackedStreamEncode(benchmark::State& state)
{
    const std::vector<uint8_t> plain = LevelLikeBytes(60000);
    for (auto _ : state)
        benchmark::DoNotOptimize(wob::EncodePackedStream(plain.data(), plain.size()));
    // Counted in unpacked bytes, as in the decoder's benchmark, so the two rates compare directly.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(plain.size()));
}
BENCHMARK(BM_PackedStreamEncode);

} // namespace
