// mkmusic: turns the rendered audio of one piece into the game's Ogg Vorbis
// file, cut so that the piece repeats where the game makes it repeat.
//
//   mkmusic SCORE.abc RENDER.wav OUT.ogg
//
// The score names the form of the piece on a line of its own:
//
//   %wob mode=once tempo=120
//   %wob mode=loop tempo=132 body=64
//   %wob mode=chain tempo=132 intro=2 body=64 loopbytes=17242
//
// tempo is in quarter notes a minute, intro and body in quarter notes.
//  - once: the whole piece, its trailing silence trimmed, played once.
//  - loop: the game repeats the file from its start. The score plays the
//    body twice, then the body's first bar once more; the file is the
//    second pass, whose opening already holds the tails (release, reverb)
//    of the notes that end a pass. Its first 30 ms fade over from the start
//    of the third pass, the true continuation of the second pass's last
//    sample, so that the end runs into the start without a seam.
//  - chain: the game repeats from the raw byte position loopbytes. The
//    score plays the intro, then the body as for loop; the intro becomes a
//    first Ogg stream padded to exactly loopbytes bytes, the body's second
//    pass (made as for loop) the stream after it. The intro ends with the
//    same notes as the body, and its last 30 ms fade over to the end of the
//    second pass, so the way from the intro into the body sounds like the
//    loop itself.
//
// Every piece is brought to the same loudness (integrated loudness after
// BS.1770, of the part that repeats or of the whole once-only piece), its
// peaks held below -1 dB by a gentle limiter; where the limiter takes some
// loudness away the gain is raised again until the piece meets the target.
#include "audio/Loudness.h"
#include "audio/OggVorbisWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int Rate = 44100;
constexpr double TargetLufs = wob::tools::MusicLoudness;
constexpr double PeakLimitDb = -1.0;

struct Form {
    std::string mode;
    double tempo = 0, intro = 0, body = 0;
    long loopBytes = -1;
    float quality = 0.4f;
};

bool ReadForm(const std::string& path, Form& form)
{
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("%wob ", 0) != 0)
            continue;
        std::istringstream words(line.substr(5));
        std::string w;
        while (words >> w) {
            const size_t eq = w.find('=');
            if (eq == std::string::npos)
                return false;
            const std::string key = w.substr(0, eq), value = w.substr(eq + 1);
            if (key == "mode") form.mode = value;
            else if (key == "tempo") form.tempo = std::stod(value);
            else if (key == "intro") form.intro = std::stod(value);
            else if (key == "body") form.body = std::stod(value);
            else if (key == "loopbytes") form.loopBytes = std::stol(value);
            else if (key == "quality") form.quality = std::stof(value);
            else return false;
        }
        return form.mode == "once" || (form.tempo > 0 && form.body > 0 &&
                                        (form.mode == "loop" || (form.mode == "chain" && form.loopBytes > 0)));
    }
    return false;
}

// 16-bit stereo wave at 44,100 Hz, as FluidSynth writes it.
bool ReadStereo(const std::string& path, std::vector<float>& out)
{
    std::ifstream f(path, std::ios::binary);
    std::vector<uint8_t> b((std::istreambuf_iterator<char>(f)), {});
    auto u32 = [&](size_t p) { return b[p] | b[p + 1] << 8 | b[p + 2] << 16 | uint32_t(b[p + 3]) << 24; };
    auto u16 = [&](size_t p) { return uint16_t(b[p] | b[p + 1] << 8); };
    if (b.size() < 12)
        return false;
    bool format = false;
    for (size_t pos = 12; pos + 8 <= b.size();) {
        const uint32_t len = u32(pos + 4);
        const std::string id(b.begin() + pos, b.begin() + pos + 4);
        if (id == "fmt ")
            format = u16(pos + 8) == 1 && u16(pos + 10) == 2 && u32(pos + 12) == Rate && u16(pos + 22) == 16;
        if (id == "data" && format) {
            const size_t end = std::min(b.size(), pos + 8 + size_t(len));
            for (size_t p = pos + 8; p + 2 <= end; p += 2)
                out.push_back(int16_t(u16(p)) / 32768.0f);
            return true;
        }
        pos += 8 + len + (len & 1);
    }
    return false;
}

size_t Frames(double quarters, double tempo) { return static_cast<size_t>(std::llround(quarters * 60.0 / tempo * Rate)); }

std::vector<int16_t> ToPcm(const std::vector<float>& v, size_t first, size_t last)
{
    std::vector<int16_t> pcm;
    pcm.reserve((last - first) * 2);
    for (size_t i = first * 2; i < last * 2; ++i)
        pcm.push_back(int16_t(std::lround(std::clamp(double(v[i]), -1.0, 32767.0 / 32768) * 32768)));
    return pcm;
}

// Scales the whole render by `gain` and rides the gain down smoothly where
// the peaks would pass the ceiling: down over 5 ms ahead of a peak, back up
// over 150 ms after it. Done on the whole render before it is cut, so the
// loop's end and start carry the same gain.
void Limit(std::vector<float>& v, double gain)
{
    const size_t frames = v.size() / 2;
    const double ceiling = std::pow(10.0, PeakLimitDb / 20);
    std::vector<double> g(frames);
    for (size_t i = 0; i < frames; ++i) {
        const double p = gain * std::max(std::fabs(v[2 * i]), std::fabs(v[2 * i + 1]));
        g[i] = p > ceiling ? ceiling / p : 1.0;
    }
    const double attack = 1.0 / (Rate * 0.005), release = 1.0 / (Rate * 0.150);
    for (size_t i = frames - 1; i-- > 0;)
        g[i] = std::min(g[i], g[i + 1] + attack);
    for (size_t i = 1; i < frames; ++i)
        g[i] = std::min(g[i], g[i - 1] + release);
    for (size_t i = 0; i < frames; ++i)
        for (int c = 0; c < 2; ++c)
            v[2 * i + c] = float(v[2 * i + c] * gain * g[i]);
}

double RegionLoudness(const std::vector<float>& v, size_t first, size_t last)
{
    return wob::tools::IntegratedLoudness(v.data() + 2 * first, last - first, 2, Rate);
}

// Brings the region [first, last) to the common loudness, the whole render
// scaled alike (and limited) so that a loop's end and start match. A few
// rounds: each makes up for what the limiter took in the round before.
// False for a silent region.
bool Level(std::vector<float>& v, size_t first, size_t last)
{
    const std::vector<float> original = v;
    const double start = RegionLoudness(original, first, last);
    if (start < -150)
        return false;
    double gain = std::pow(10.0, (TargetLufs - start) / 20);
    for (int round = 0; round < 4; ++round) {
        v = original;
        Limit(v, gain);
        const double got = RegionLoudness(v, first, last);
        if (std::fabs(got - TargetLufs) < 0.1)
            break;
        gain *= std::pow(10.0, (TargetLufs - got) / 20);
    }
    return true;
}

bool Encode(const std::vector<int16_t>& pcm, float quality, int serial, wob::tools::EncodedVorbis& out)
{
    wob::tools::VorbisSettings s;
    s.quality = quality;
    s.serial = serial;
    return wob::tools::EncodeVorbis(pcm.data(), pcm.size() / 2, s, out);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::cerr << "usage: mkmusic SCORE.abc RENDER.wav OUT.ogg\n";
        return 1;
    }
    Form form;
    if (!ReadForm(argv[1], form)) {
        std::cerr << "mkmusic: " << argv[1] << ": no valid %wob line\n";
        return 1;
    }
    std::vector<float> audio;
    if (!ReadStereo(argv[2], audio)) {
        std::cerr << "mkmusic: " << argv[2] << ": not 16-bit stereo at 44,100 Hz\n";
        return 1;
    }
    const size_t frames = audio.size() / 2;
    std::vector<uint8_t> file;

    if (form.mode == "once") {
        // From the first sound to where the last one has died away to -46 dB,
        // the final quarter second faded; the level taken from the sounding part.
        auto silent = [&](size_t i, float floor) { return std::fabs(audio[2 * i]) < floor && std::fabs(audio[2 * i + 1]) < floor; };
        size_t first = 0, last = frames;
        while (first < frames && silent(first, 0.0005f))
            ++first;
        while (last > first && silent(last - 1, 0.0005f))
            --last;
        if (last <= first) {
            std::cerr << "mkmusic: " << argv[2] << " is silent\n";
            return 1;
        }
        Level(audio, first, last);
        while (last > first && silent(last - 1, 0.005f))
            --last;
        const size_t fade = std::min<size_t>(Rate / 4, last - first);
        for (size_t i = 0; i < fade; ++i)
            for (int c = 0; c < 2; ++c)
                audio[2 * (last - 1 - i) + c] *= float(i) / fade;
        wob::tools::EncodedVorbis e;
        if (!Encode(ToPcm(audio, first, last), form.quality, 1, e))
            return 1;
        file = wob::tools::LayOutVorbis(e, 0);
    } else {
        const size_t intro = Frames(form.intro, form.tempo), body = Frames(form.body, form.tempo);
        const size_t blend = Rate * 30 / 1000;
        if (intro + 2 * body + blend > frames || blend > body || (form.mode == "chain" && blend > intro)) {
            std::cerr << "mkmusic: " << argv[2] << " is shorter than the intro, two passes of the body and the start of a third\n";
            return 1;
        }
        // One level for the whole piece, taken from the body.
        if (!Level(audio, intro + body, intro + 2 * body)) {
            std::cerr << "mkmusic: the body of " << argv[2] << " is silent\n";
            return 1;
        }
        // Crossfades: the start of the second pass from the start of the third
        // (what really follows the second pass), and the end of the intro
        // into the end of the second pass (what the intro runs into).
        const std::vector<float> original = audio;
        for (size_t k = 0; k < blend; ++k) {
            const float w = float(k) / blend;
            for (int c = 0; c < 2; ++c) {
                float& start = audio[2 * (intro + body + k) + c];
                start = original[2 * (intro + 2 * body + k) + c] * (1 - w) + original[2 * (intro + body + k) + c] * w;
                if (form.mode == "chain") {
                    float& end = audio[2 * (intro - blend + k) + c];
                    end = original[2 * (intro - blend + k) + c] * (1 - w) +
                          original[2 * (intro + 2 * body - blend + k) + c] * w;
                }
            }
        }
        wob::tools::EncodedVorbis bodyStream;
        if (!Encode(ToPcm(audio, intro + body, intro + 2 * body), form.quality, 2, bodyStream))
            return 1;
        const std::vector<uint8_t> bodyBytes = wob::tools::LayOutVorbis(bodyStream, 0);
        if (form.mode == "loop") {
            file = bodyBytes;
        } else {
            // The best quality whose intro still fits before the loop start.
            const std::vector<int16_t> introPcm = ToPcm(audio, 0, intro);
            bool fitted = false;
            for (float q = form.quality; q >= -0.1f && !fitted; q -= 0.05f) {
                wob::tools::EncodedVorbis introStream;
                if (!Encode(introPcm, q, 1, introStream))
                    return 1;
                fitted = wob::tools::LayOutVorbisExact(introStream, size_t(form.loopBytes), file);
            }
            if (!fitted) {
                std::cerr << "mkmusic: the intro of " << argv[1] << " does not fit in " << form.loopBytes
                          << " bytes\n";
                return 1;
            }
            file.insert(file.end(), bodyBytes.begin(), bodyBytes.end());
        }
    }
    std::ofstream out(argv[3], std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    if (!out) {
        std::cerr << "mkmusic: cannot write " << argv[3] << "\n";
        return 1;
    }
    return 0;
}
