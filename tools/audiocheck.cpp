// audiocheck: levels and loop seams of the game's music and samples, for
// checking them without listening.
//
//   audiocheck FILE.ogg [LOOPBYTES]   a piece: its streams, length, peak and
//                                     RMS level, clipped samples, and the
//                                     seam where it repeats
//   audiocheck FILE.wav...            samples: rate, length, peak, RMS
//
// The seam is judged by the jump between the last sample of a pass and the
// first sample after the loop start, against the usual sample-to-sample
// change of the piece (a seam no bigger than the music's own movement
// cannot click).
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

double Db(double v) { return v > 0 ? 20 * std::log10(v) : -200; }

struct Levels {
    double peak = 0, rms = 0, meanStep = 0, maxStep = 0;
    long clipped = 0;
};

Levels Measure(const std::vector<int16_t>& pcm, int channels)
{
    Levels l;
    double energy = 0, steps = 0;
    for (size_t i = 0; i < pcm.size(); ++i) {
        const double v = pcm[i] / 32768.0;
        l.peak = std::max(l.peak, std::fabs(v));
        energy += v * v;
        l.clipped += pcm[i] >= 32767 || pcm[i] <= -32768;
        if (i >= size_t(channels)) {
            const double d = std::fabs(v - pcm[i - channels] / 32768.0);
            steps += d;
            l.maxStep = std::max(l.maxStep, d);
        }
    }
    if (!pcm.empty()) {
        l.rms = std::sqrt(energy / pcm.size());
        l.meanStep = steps / pcm.size();
    }
    return l;
}

std::vector<int16_t> Decode(OggVorbis_File& vf, long limitFrames, int channels)
{
    std::vector<int16_t> out;
    char block[8192];
    int section;
    long got;
    while ((limitFrames < 0 || long(out.size()) < limitFrames * channels) &&
           (got = ov_read(&vf, block, sizeof block, 0, 2, 1, &section)) > 0) {
        const int16_t* s = reinterpret_cast<const int16_t*>(block);
        out.insert(out.end(), s, s + got / 2);
    }
    return out;
}

int CheckOgg(const char* path, long loopBytes)
{
    OggVorbis_File vf;
    if (ov_fopen(path, &vf) != 0) {
        std::printf("%s: not Ogg Vorbis\n", path);
        return 1;
    }
    const int channels = ov_info(&vf, -1)->channels;
    const long rate = ov_info(&vf, -1)->rate;
    std::printf("%s: %ld streams, %d channels, %ld Hz\n", path, ov_streams(&vf), channels, rate);
    for (int i = 0; i < ov_streams(&vf); ++i)
        std::printf("  stream %d at byte %lld: %.3f s\n", i, static_cast<long long>(vf.offsets[i]),
                    double(ov_pcm_total(&vf, i)) / rate);
    const std::vector<int16_t> pcm = Decode(vf, -1, channels);
    const Levels l = Measure(pcm, channels);
    std::printf("  length %.3f s, peak %.1f dB, RMS %.1f dB, %ld clipped\n", double(pcm.size()) / channels / rate,
                Db(l.peak), Db(l.rms), l.clipped);
    int status = l.clipped > 0;
    if (loopBytes >= 0) {
        if (ov_raw_seek(&vf, loopBytes) != 0) {
            std::printf("  loop start %ld cannot be reached\n", loopBytes);
            return 1;
        }
        const std::vector<int16_t> again = Decode(vf, 1, channels);
        bool atStream = loopBytes == 0;
        for (int i = 0; i < ov_streams(&vf); ++i)
            atStream |= vf.offsets[i] == loopBytes;
        double seam = 0;
        for (int c = 0; c < channels && again.size() >= size_t(channels); ++c)
            seam = std::max(seam, std::fabs(pcm[pcm.size() - channels + c] - again[c]) / 32768.0);
        std::printf("  loop start %ld %s a stream; seam step %.4f (mean step %.4f, largest %.4f)\n", loopBytes,
                    atStream ? "begins" : "does NOT begin", seam, l.meanStep, l.maxStep);
        status |= !atStream || seam > l.maxStep;
    }
    ov_clear(&vf);
    return status;
}

int CheckWave(const char* path)
{
    std::ifstream f(path, std::ios::binary);
    std::vector<uint8_t> b((std::istreambuf_iterator<char>(f)), {});
    if (b.size() < 44 || std::memcmp(b.data(), "RIFF", 4) != 0) {
        std::printf("%s: not a wave file\n", path);
        return 1;
    }
    int channels = 0, rate = 0;
    for (size_t pos = 12; pos + 8 <= b.size();) {
        const uint32_t len = b[pos + 4] | b[pos + 5] << 8 | b[pos + 6] << 16 | uint32_t(b[pos + 7]) << 24;
        if (std::memcmp(&b[pos], "fmt ", 4) == 0) {
            channels = b[pos + 10];
            rate = b[pos + 12] | b[pos + 13] << 8 | b[pos + 14] << 16;
        } else if (std::memcmp(&b[pos], "data", 4) == 0 && channels > 0) {
            std::vector<int16_t> pcm(std::min<size_t>(len, b.size() - pos - 8) / 2);
            std::memcpy(pcm.data(), &b[pos + 8], pcm.size() * 2);
            const Levels l = Measure(pcm, channels);
            std::printf("%-40s %6d Hz %6.3f s  peak %6.1f dB  RMS %6.1f dB  %ld clipped\n", path, rate,
                        double(pcm.size()) / channels / rate, Db(l.peak), Db(l.rms), l.clipped);
            return l.clipped > 0;
        }
        pos += 8 + len + (len & 1);
    }
    std::printf("%s: no audio\n", path);
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: audiocheck FILE.ogg [LOOPBYTES] | FILE.wav...\n");
        return 2;
    }
    const std::string first = argv[1];
    if (first.size() > 4 && first.substr(first.size() - 4) == ".ogg")
        return CheckOgg(argv[1], argc > 2 ? std::atol(argv[2]) : -1);
    int status = 0;
    for (int i = 1; i < argc; ++i)
        status |= CheckWave(argv[i]);
    return status;
}
