// audiocheck: levels, loudness and loop seams of the game's music and
// samples, for checking them without listening.
//
//   audiocheck FILE.ogg [LOOPBYTES] [--png FILE.png]
//        a piece: its streams, length, peak and RMS level, integrated
//        loudness, clipped samples, and the seam where it repeats; with
//        --png its loudness over time and its spectrogram as a picture
//   audiocheck --music GAMEDIR [--png DIR] [--effects]
//        every piece the game plays, as the game plays it: the above for
//        each, then whether they hold together: lengths, loudness within
//        2 dB of each other, no clipping, clean seams. --effects also plays
//        a coin and a jump over the loudest stretch of each piece through
//        OpenAL Soft's wave writer and reports how far they stand out.
//   audiocheck FILE.wav...            samples: rate, length, peak, RMS
//
// The seam is judged by the jump between the last sample of a pass and the
// first sample after the loop start, against the usual sample-to-sample
// change of the piece (a seam no bigger than the music's own movement
// cannot click).
#include "PngOut.h"
#include "audio/Loudness.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
constexpr int Rate = 44100;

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

std::vector<float> ToFloat(const int16_t* pcm, size_t samples)
{
    std::vector<float> f(samples);
    for (size_t i = 0; i < samples; ++i)
        f[i] = pcm[i] / 32768.0f;
    return f;
}

// What the check learns about one piece.
struct Piece {
    std::string name;
    long loopBytes = -1;
    double seconds = 0, repeatSeconds = 0; // whole file; the part that repeats (0 once)
    double lufs = -200;                    // integrated, of the part the player hears over and over
    double peakDb = -200;
    long clipped = 0;
    bool seamOk = true;
    std::vector<int16_t> pcm; // stereo, the whole file
    size_t repeatFrom = 0;    // frame where the repeated part starts
};

// ---------------------------------------------------------------------------
// Pictures: loudness over time above a spectrogram.

void Fft(std::vector<std::complex<double>>& a)
{
    const size_t n = a.size();
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        const double ang = -2 * M_PI / len;
        const std::complex<double> wl(std::cos(ang), std::sin(ang));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> w(1);
            for (size_t k = 0; k < len / 2; ++k) {
                const std::complex<double> u = a[i + k], v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= wl;
            }
        }
    }
}

// A dark-blue .. yellow .. white ramp for 0..1.
void Heat(double t, uint8_t* rgb)
{
    t = std::clamp(t, 0.0, 1.0);
    const double r = std::clamp(3 * t - 0.8, 0.0, 1.0), g = std::clamp(3 * t - 1.6, 0.0, 1.0) * 0.9 + std::clamp(2 * t - 1.0, 0.0, 0.1),
                 b = std::clamp(0.25 + 1.5 * t, 0.0, 1.0) * (t < 0.55 ? 1.0 : std::max(0.0, 1 - (t - 0.55) * 3)) + std::clamp(3 * t - 2, 0.0, 1.0);
    rgb[0] = uint8_t(255 * r);
    rgb[1] = uint8_t(255 * std::clamp(g, 0.0, 1.0));
    rgb[2] = uint8_t(255 * std::clamp(b, 0.0, 1.0));
}

// Top: momentary (400 ms, grey) and short-term (3 s, green) loudness from
// -36 to -6 LUFS, lines every 5 LU, the target loudness in red and the loop
// start as a blue line; a tick every 10 s. Bottom: the spectrogram, 30 Hz to
// 16 kHz on a logarithmic scale, 90 dB of range.
bool DrawPiece(const Piece& p, double targetLufs, const std::string& path)
{
    const int width = 1000, top = 180, gap = 6, bottom = 260, height = top + gap + bottom;
    std::vector<uint8_t> rgb(size_t(width) * height * 3, 0);
    auto put = [&](int x, int y, uint8_t r, uint8_t g, uint8_t b) {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return;
        uint8_t* px = &rgb[(size_t(y) * width + x) * 3];
        px[0] = r;
        px[1] = g;
        px[2] = b;
    };
    const size_t frames = p.pcm.size() / 2;
    if (frames < size_t(Rate))
        return false;
    const std::vector<float> f = ToFloat(p.pcm.data(), p.pcm.size());
    const std::vector<double> steps = wob::tools::WeightedStepPower(f.data(), frames, 2, Rate);
    const std::vector<double> momentary = wob::tools::WindowLoudness(steps, 4), shortTerm = wob::tools::WindowLoudness(steps, 30);
    auto yOf = [&](double lufs) { return int(std::lround((-6 - std::clamp(lufs, -36.0, -6.0)) / 30.0 * (top - 1))); };
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < top; ++y)
            put(x, y, 20, 20, 28);
    for (double l = -35; l <= -10; l += 5)
        for (int x = 0; x < width; ++x)
            put(x, yOf(l), 48, 48, 60);
    const double seconds = double(frames) / Rate;
    for (double t = 10; t < seconds; t += 10)
        for (int y = 0; y < top; ++y)
            put(int(t / seconds * width), y, 48, 48, 60);
    for (int x = 0; x < width; ++x)
        put(x, yOf(targetLufs), 170, 40, 40);
    if (p.repeatFrom > 0)
        for (int y = 0; y < height; ++y)
            put(int(double(p.repeatFrom) / frames * width), y, 60, 110, 255);
    auto plot = [&](const std::vector<double>& series, size_t lag, uint8_t r, uint8_t g, uint8_t b) {
        int lastY = -1;
        for (int x = 0; x < width; ++x) {
            // The window ending at this time (a window of `lag` steps starts lag - 1 steps earlier).
            const double stepAt = double(x) / width * steps.size();
            const long i = long(stepAt) - long(lag) + 1;
            if (i < 0 || size_t(i) >= series.size())
                continue;
            const int y = yOf(series[size_t(i)]);
            const int from = lastY < 0 ? y : std::min(y, lastY), to = lastY < 0 ? y : std::max(y, lastY);
            for (int yy = from; yy <= to; ++yy)
                put(x, yy, r, g, b);
            lastY = y;
        }
    };
    plot(momentary, 4, 120, 120, 130);
    plot(shortTerm, 30, 90, 230, 110);

    // Spectrogram of the mid channel.
    const size_t n = 4096;
    const double lo = std::log(30.0), hi = std::log(16000.0);
    for (int x = 0; x < width; ++x) {
        const size_t centre = size_t(double(x) / width * frames);
        std::vector<std::complex<double>> a(n);
        for (size_t k = 0; k < n; ++k) {
            const long i = long(centre) - long(n / 2) + long(k);
            const double w = 0.5 - 0.5 * std::cos(2 * M_PI * k / (n - 1));
            const double v = i >= 0 && size_t(i) < frames ? 0.5 * (p.pcm[2 * i] + p.pcm[2 * i + 1]) / 32768.0 : 0.0;
            a[k] = v * w;
        }
        Fft(a);
        for (int y = 0; y < bottom; ++y) {
            // Each row covers a band of frequencies; take its strongest bin.
            const double f0 = std::exp(lo + (hi - lo) * (bottom - 1 - y + 0.5) / bottom);
            const double f1 = std::exp(lo + (hi - lo) * (bottom - y + 0.5) / bottom);
            size_t b0 = size_t(f0 * n / Rate), b1 = std::max(b0 + 1, size_t(f1 * n / Rate));
            double m = 0;
            for (size_t b = b0; b < b1 && b < n / 2; ++b)
                m = std::max(m, std::abs(a[b]));
            const double db = 20 * std::log10(m / (n / 4) + 1e-12);
            uint8_t c[3];
            Heat((db + 90) / 90, c);
            put(x, top + gap + y, c[0], c[1], c[2]);
        }
    }
    return wobtools::WriteRgbPng(path, width, height, rgb);
}

// ---------------------------------------------------------------------------

bool LoadPiece(const std::string& path, long loopBytes, Piece& p, bool print)
{
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0) {
        std::printf("%s: not Ogg Vorbis\n", path.c_str());
        return false;
    }
    const int channels = ov_info(&vf, -1)->channels;
    const long rate = ov_info(&vf, -1)->rate;
    if (print) {
        std::printf("%s: %ld streams, %d channels, %ld Hz\n", path.c_str(), ov_streams(&vf), channels, rate);
        for (int i = 0; i < ov_streams(&vf); ++i)
            std::printf("  stream %d at byte %lld: %.3f s\n", i, static_cast<long long>(vf.offsets[i]),
                        double(ov_pcm_total(&vf, i)) / rate);
    }
    if (channels != 2 || rate != Rate) {
        std::printf("%s: not stereo at 44,100 Hz\n", path.c_str());
        ov_clear(&vf);
        return false;
    }
    p.loopBytes = loopBytes;
    p.pcm = Decode(vf, -1, channels);
    const Levels l = Measure(p.pcm, channels);
    p.seconds = double(p.pcm.size()) / channels / rate;
    p.peakDb = Db(l.peak);
    p.clipped = l.clipped;
    p.repeatFrom = 0;
    // The repeated part starts with the stream that begins at the loop start.
    if (loopBytes > 0)
        for (int i = 0, before = 0; i < ov_streams(&vf); before += int(ov_pcm_total(&vf, i)), ++i)
            if (vf.offsets[i] == loopBytes)
                p.repeatFrom = size_t(before);
    p.repeatSeconds = loopBytes >= 0 ? p.seconds - double(p.repeatFrom) / rate : 0;
    const std::vector<float> f = ToFloat(p.pcm.data() + 2 * p.repeatFrom, p.pcm.size() - 2 * p.repeatFrom);
    p.lufs = wob::tools::IntegratedLoudness(f.data(), f.size() / 2, 2, Rate);
    if (print)
        std::printf("  length %.3f s, peak %.1f dB, RMS %.1f dB, loudness %.1f LUFS, %ld clipped\n", p.seconds, p.peakDb,
                    Db(l.rms), p.lufs, l.clipped);
    if (loopBytes >= 0) {
        if (ov_raw_seek(&vf, loopBytes) != 0) {
            std::printf("  loop start %ld cannot be reached\n", loopBytes);
            ov_clear(&vf);
            p.seamOk = false;
            return true;
        }
        const std::vector<int16_t> again = Decode(vf, 1, channels);
        bool atStream = loopBytes == 0;
        for (int i = 0; i < ov_streams(&vf); ++i)
            atStream |= vf.offsets[i] == loopBytes;
        double seam = 0;
        for (int c = 0; c < channels && again.size() >= size_t(channels); ++c)
            seam = std::max(seam, std::fabs(p.pcm[p.pcm.size() - channels + c] - again[c]) / 32768.0);
        if (print)
            std::printf("  loop start %ld %s a stream; seam step %.4f (mean step %.4f, largest %.4f)\n", loopBytes,
                        atStream ? "begins" : "does NOT begin", seam, l.meanStep, l.maxStep);
        p.seamOk = atStream && seam <= l.maxStep;
    }
    ov_clear(&vf);
    return true;
}

int CheckOgg(const char* path, long loopBytes, const std::string& png)
{
    Piece p;
    if (!LoadPiece(path, loopBytes, p, true))
        return 1;
    if (!png.empty() && !DrawPiece(p, wob::tools::MusicLoudness, png)) {
        std::printf("  cannot draw %s\n", png.c_str());
        return 1;
    }
    return p.clipped > 0 || !p.seamOk;
}

// ---------------------------------------------------------------------------
// Sound effects over the music, through OpenAL Soft's wave writer.

struct Sample {
    std::vector<int16_t> pcm;
    int rate = 0;
};

bool ReadMonoWave(const std::string& path, Sample& s)
{
    std::ifstream f(path, std::ios::binary);
    std::vector<uint8_t> b((std::istreambuf_iterator<char>(f)), {});
    auto u32 = [&](size_t p) { return b[p] | b[p + 1] << 8 | b[p + 2] << 16 | uint32_t(b[p + 3]) << 24; };
    int channels = 0;
    for (size_t pos = 12; pos + 8 <= b.size();) {
        const uint32_t len = u32(pos + 4);
        if (std::memcmp(&b[pos], "fmt ", 4) == 0) {
            channels = b[pos + 10];
            s.rate = int(u32(pos + 12));
        } else if (std::memcmp(&b[pos], "data", 4) == 0 && channels == 1) {
            s.pcm.resize(std::min<size_t>(len, b.size() - pos - 8) / 2);
            std::memcpy(s.pcm.data(), &b[pos + 8], s.pcm.size() * 2);
            return true;
        }
        pos += 8 + len + (len & 1);
    }
    return false;
}

// The game's note table: note n plays at this rate (58 Hz at n = 1, a
// semitone a step).
int NoteRate(int n)
{
    double x = 58.27047017;
    for (int i = 1; i < n; ++i)
        x *= 1.059463094;
    return int(std::lround(x));
}

// One request as the game queues it: sample, volume in hundredths of a dB,
// pan -10000..10000, note number (0 = the sample's own rate), delay in frames.
struct Request {
    const char* sample;
    int volume, pan, note, delay;
};

// A coin (with the random part at 0, on the right) and a jump, as the level
// plays them.
const Request Coin[] = {{"wavCoin2", -500, 10000, 121, 0}, {"wavCoin", -1050, 10000, 72, 1},
                        {"wavCoin2", -2000, 10000, 117, 5}, {"wavCoin2", -2250, 10000, 126, 8}};
const Request Jump[] = {{"wavJump", -500, 100, 0, 0}};

struct EffectRatios {
    double coin = 0, jump = 0; // dB of the effect over the music where it sounds
};

// Plays the stretch twice in a row; over the second pass a coin at 0.4 s and
// a jump at 1.2 s. The effect alone is the second pass minus the first (the
// writer mixes the music the same both times), and its loudest 100 ms are
// set against the music's level.
bool PlayEffects(const std::string& soundDir, const std::vector<int16_t>& stretch, const fs::path& wave, EffectRatios& out)
{
    const fs::path conf = wave.parent_path() / "alsoft.conf";
    {
        std::ofstream c(conf);
        c << "[general]\ndrivers = wave\nfrequency = 44100\nchannels = stereo\nsample-type = int16\nhrtf = false\n"
          << "[wave]\nfile = " << wave.string() << "\n";
    }
    setenv("ALSOFT_CONF", conf.c_str(), 1);
    ALCdevice* device = alcOpenDevice(nullptr);
    ALCcontext* context = device ? alcCreateContext(device, nullptr) : nullptr;
    if (!context || !alcMakeContextCurrent(context)) {
        std::printf("OpenAL Soft's wave writer cannot be opened\n");
        return false;
    }
    std::vector<int16_t> twice = stretch;
    twice.insert(twice.end(), stretch.begin(), stretch.end());
    ALuint music = 0, musicSource = 0;
    alGenBuffers(1, &music);
    alBufferData(music, AL_FORMAT_STEREO16, twice.data(), ALsizei(twice.size() * 2), Rate);
    alGenSources(1, &musicSource);
    alSourcei(musicSource, AL_BUFFER, ALint(music));
    alSourcei(musicSource, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(musicSource, AL_ROLLOFF_FACTOR, 0);
    alSource3f(musicSource, AL_POSITION, 0, 0, 0);

    struct Loaded {
        ALuint buffer = 0;
        int rate = 0;
    };
    auto load = [&](const char* name) {
        Sample s;
        Loaded l;
        if (!ReadMonoWave(soundDir + "/" + name + ".wav", s))
            return l;
        alGenBuffers(1, &l.buffer);
        alBufferData(l.buffer, AL_FORMAT_MONO16, s.pcm.data(), ALsizei(s.pcm.size() * 2), s.rate);
        l.rate = s.rate;
        return l;
    };
    const Loaded coin = load("wavCoin"), coin2 = load("wavCoin2"), jump = load("wavJump");
    if (!coin.buffer || !coin2.buffer || !jump.buffer) {
        std::printf("the coin and jump samples are missing from %s\n", soundDir.c_str());
        return false;
    }
    std::vector<ALuint> sources;
    auto start = [&](const Request& r) {
        const Loaded& l = std::strcmp(r.sample, "wavCoin") == 0 ? coin : std::strcmp(r.sample, "wavCoin2") == 0 ? coin2 : jump;
        ALuint src;
        alGenSources(1, &src);
        alSourcei(src, AL_BUFFER, ALint(l.buffer));
        alSourcef(src, AL_GAIN, float(std::pow(10.0, r.volume / 2000.0)));
        alSourcef(src, AL_PITCH, r.note > 0 ? float(NoteRate(r.note)) / l.rate : 1.0f);
        const float x = std::clamp(r.pan / 10000.0f, -1.0f, 1.0f);
        alSourcei(src, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcef(src, AL_ROLLOFF_FACTOR, 0);
        alSource3f(src, AL_POSITION, x, 0, -std::sqrt(1 - x * x));
        alSourcePlay(src);
        sources.push_back(src);
    };
    const double pass = double(stretch.size() / 2) / Rate;
    const auto t0 = std::chrono::steady_clock::now();
    alSourcePlay(musicSource);
    auto at = [&](double seconds) { std::this_thread::sleep_until(t0 + std::chrono::duration<double>(seconds)); };
    // Requests on the game's clock of 70 frames a second.
    for (const Request& r : Coin) {
        at(pass + 0.4 + r.delay / 70.0);
        start(r);
    }
    for (const Request& r : Jump) {
        at(pass + 1.2 + r.delay / 70.0);
        start(r);
    }
    at(2 * pass + 0.2);
    for (ALuint s : sources)
        alDeleteSources(1, &s);
    alDeleteSources(1, &musicSource);
    ALuint buffers[] = {music, coin.buffer, coin2.buffer, jump.buffer};
    alDeleteBuffers(4, buffers);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
    unsetenv("ALSOFT_CONF");

    // The recording: find where the music begins, then compare the passes.
    std::ifstream f(wave, std::ios::binary);
    std::vector<uint8_t> b((std::istreambuf_iterator<char>(f)), {});
    if (b.size() < 44)
        return false;
    size_t data = 12;
    while (data + 8 <= b.size() && std::memcmp(&b[data], "data", 4) != 0)
        data += 8 + (b[data + 4] | b[data + 5] << 8 | b[data + 6] << 16 | size_t(b[data + 7]) << 24);
    std::vector<int16_t> heard((b.size() - data - 8) / 2);
    std::memcpy(heard.data(), &b[data + 8], heard.size() * 2);
    size_t first = 0;
    while (first < heard.size() / 2 && heard[2 * first] == 0 && heard[2 * first + 1] == 0)
        ++first;
    const size_t passFrames = stretch.size() / 2;
    if (first + 2 * passFrames > heard.size() / 2)
        return false;
    auto ratioIn = [&](double from, double to) {
        // The effect alone is the second pass minus the first. Its loudest
        // 100 ms, per side, against the music's level on that side over the
        // whole stretch.
        const size_t w = Rate / 10;
        double best = -200;
        for (int c = 0; c < 2; ++c) {
            double music = 0;
            for (size_t i = 0; i < passFrames; ++i)
                music += double(heard[2 * (first + i) + c]) * heard[2 * (first + i) + c];
            music /= passFrames;
            for (size_t s = size_t(from * Rate); s + w <= size_t(to * Rate) && s + w <= passFrames; s += w / 4) {
                double fx = 0;
                for (size_t i = s; i < s + w; ++i) {
                    const double d = double(heard[2 * (first + passFrames + i) + c]) - heard[2 * (first + i) + c];
                    fx += d * d;
                }
                if (fx > 0 && music > 0)
                    best = std::max(best, 10 * std::log10(fx / w / music));
            }
        }
        return best;
    };
    out.coin = ratioIn(0.35, 1.0);
    out.jump = ratioIn(1.15, 1.8);
    return true;
}

// The pieces the game plays and where it repeats them (-1 once).
struct GamePiece {
    const char* name;
    long loopBytes;
    double leastSeconds; // before it repeats
};
const GamePiece GamePieces[] = {
    {"l1", 17242, 90}, {"l2", 0, 90},       {"l3", 0, 90},      {"l5", 0, 90},       {"l6", 308000, 90},
    {"l7", 79000, 90}, {"l9", 0, 90},       {"la", 0, 90},      {"lb", 0, 90},       {"boss", 23200, 60},
    {"intro", 0, 60},  {"select1", 0, 60},  {"select2", 0, 60}, {"practice", 0, 60}, {"logo", -1, 0},
    {"failed", -1, 0}, {"gameover", -1, 0}, {"ending", -1, 0},
};
const char* const VariantPieces[] = {"l1", "l2", "l3", "l5", "l6", "l7", "l9", "la", "lb", "practice", "boss"};

int CheckMusic(const std::string& dir, const std::string& pngDir, bool effects)
{
    std::vector<Piece> pieces;
    int status = 0;
    std::vector<std::pair<std::string, long>> all;
    for (const GamePiece& g : GamePieces)
        all.emplace_back(g.name, g.loopBytes);
    for (const char* v : VariantPieces)
        for (const char* letter : {"_S", "_F"})
            all.emplace_back(std::string(v) + letter, -1);
    for (const auto& [name, loop] : all) {
        Piece p;
        p.name = name;
        if (!LoadPiece(dir + "/" + name + ".ogg", loop, p, false)) {
            status = 1;
            continue;
        }
        pieces.push_back(std::move(p));
    }
    double lo = 0, hi = -200;
    for (const Piece& p : pieces) {
        lo = std::min(lo, p.lufs);
        hi = std::max(hi, p.lufs);
    }
    const double middle = (lo + hi) / 2;
    if (!pngDir.empty())
        fs::create_directories(pngDir);
    const fs::path work = fs::temp_directory_path() / ("audiocheck_" + std::to_string(getpid()));
    if (effects)
        fs::create_directories(work);
    std::printf("%-12s %8s %8s %9s %7s %7s %5s %6s %8s %8s\n", "piece", "length", "repeats", "loudness", "peak", "clipped",
                "seam", "ok", "coin", "jump");
    for (Piece& p : pieces) {
        double least = 0;
        for (const GamePiece& g : GamePieces)
            if (p.name == g.name)
                least = g.leastSeconds;
        const bool longEnough = p.loopBytes < 0 || p.repeatSeconds >= least;
        const bool ok = longEnough && p.clipped == 0 && p.seamOk && std::fabs(p.lufs - middle) <= 1.0;
        status |= !ok;
        char coin[16] = "", jump[16] = "";
        if (effects && p.loopBytes >= 0 && p.name.find('_') == std::string::npos) {
            // The loudest 2 s of the repeated part (by short-term loudness).
            const std::vector<float> f = ToFloat(p.pcm.data() + 2 * p.repeatFrom, p.pcm.size() - 2 * p.repeatFrom);
            const std::vector<double> st = wob::tools::WindowLoudness(wob::tools::WeightedStepPower(f.data(), f.size() / 2, 2, Rate), 20);
            const size_t loudest = size_t(std::max_element(st.begin(), st.end()) - st.begin());
            const size_t from = p.repeatFrom + loudest * (Rate / 10), frames = std::min<size_t>(2 * Rate, p.pcm.size() / 2 - from);
            const std::vector<int16_t> stretch(p.pcm.begin() + 2 * from, p.pcm.begin() + 2 * (from + frames));
            EffectRatios r;
            // OpenAL Soft reads its settings once: every piece goes to the same file.
            if (frames == size_t(2 * Rate) && PlayEffects(dir + "/sounds", stretch, work / "heard.wav", r)) {
                std::snprintf(coin, sizeof coin, "%+.1f dB", r.coin);
                std::snprintf(jump, sizeof jump, "%+.1f dB", r.jump);
            } else {
                std::snprintf(coin, sizeof coin, "failed");
                status = 1;
            }
        }
        char repeats[16] = "once";
        if (p.loopBytes >= 0)
            std::snprintf(repeats, sizeof repeats, "%.1f s", p.repeatSeconds);
        std::printf("%-12s %6.1f s %8s %5.1f LUFS %5.1f dB %7ld %5s %6s %8s %8s\n", p.name.c_str(), p.seconds, repeats,
                    p.lufs, p.peakDb, p.clipped, p.loopBytes < 0 ? "-" : p.seamOk ? "clean" : "BAD", ok ? "ok" : "NOT OK",
                    coin, jump);
        if (!pngDir.empty() && p.name.find('_') == std::string::npos && !DrawPiece(p, wob::tools::MusicLoudness, pngDir + "/" + p.name + ".png"))
            status = 1;
    }
    if (effects)
        fs::remove_all(work);
    std::printf("loudness from %.1f to %.1f LUFS: a spread of %.1f dB (at most 2)\n", lo, hi, hi - lo);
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
        std::fprintf(stderr, "usage: audiocheck FILE.ogg [LOOPBYTES] [--png FILE.png] | --music GAMEDIR [--png DIR] "
                             "[--effects] | FILE.wav...\n");
        return 2;
    }
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string png;
    bool effects = false;
    for (size_t i = 0; i < args.size();) {
        if (args[i] == "--png" && i + 1 < args.size()) {
            png = args[i + 1];
            args.erase(args.begin() + long(i), args.begin() + long(i) + 2);
        } else if (args[i] == "--effects") {
            effects = true;
            args.erase(args.begin() + long(i));
        } else {
            ++i;
        }
    }
    if (args.size() == 2 && args[0] == "--music")
        return CheckMusic(args[1], png, effects);
    const std::string& first = args.at(0);
    if (first.size() > 4 && first.substr(first.size() - 4) == ".ogg")
        return CheckOgg(first.c_str(), args.size() > 1 ? std::atol(args[1].c_str()) : -1, png);
    int status = 0;
    for (const std::string& a : args)
        status |= CheckWave(a.c_str());
    return status;
}
