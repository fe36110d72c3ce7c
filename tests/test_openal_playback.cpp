// The sound effects and the music played through the real OpenAL Soft, whose
// wave-file writer stands in for the sound card; the written audio is then
// checked: what should sound does, for as long as it should, at the pitch
// and on the side asked for.
#include "audio/Music.h"
#include "audio/NullAudioDevice.h"
#include "audio/OggVorbisWriter.h"
#include "audio/Sound.h"
#include "data/Settings.h"
#include "platform/OpenALDevice.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>
#include <vector>

namespace wob {
namespace {

namespace fs = std::filesystem;

std::vector<int16_t> Sine(double hz, double seconds, int channels, int rate, double amplitude)
{
    const size_t frames = static_cast<size_t>(seconds * rate);
    std::vector<int16_t> pcm(frames * channels);
    for (size_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            pcm[i * channels + c] = static_cast<int16_t>(amplitude * std::sin(2 * M_PI * hz * i / rate));
    return pcm;
}

void WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// The written wave file: 16-bit stereo frames.
struct Recording {
    int rate = 0;
    std::vector<int16_t> left, right;
};

bool ReadRecording(const fs::path& path, Recording& out)
{
    std::ifstream f(path, std::ios::binary);
    std::vector<uint8_t> b((std::istreambuf_iterator<char>(f)), {});
    auto u32 = [&](size_t p) { return b[p] | b[p + 1] << 8 | b[p + 2] << 16 | static_cast<uint32_t>(b[p + 3]) << 24; };
    auto u16 = [&](size_t p) { return static_cast<uint16_t>(b[p] | b[p + 1] << 8); };
    if (b.size() < 12)
        return false;
    size_t pos = 12;
    int channels = 0, bits = 0;
    while (pos + 8 <= b.size()) {
        const uint32_t len = u32(pos + 4);
        const std::string id(b.begin() + pos, b.begin() + pos + 4);
        if (id == "fmt ") {
            channels = u16(pos + 10);
            out.rate = static_cast<int>(u32(pos + 12));
            bits = u16(pos + 22);
        } else if (id == "data") {
            if (channels != 2 || bits != 16)
                return false;
            // The writer may not have finished the length field; take what is there.
            const size_t end = std::min(b.size(), pos + 8 + static_cast<size_t>(len));
            for (size_t p = pos + 8; p + 4 <= end; p += 4) {
                out.left.push_back(static_cast<int16_t>(u16(p)));
                out.right.push_back(static_cast<int16_t>(u16(p + 2)));
            }
            return true;
        }
        pos += 8 + len + (len & 1);
    }
    return false;
}

// A stretch of sound between silences, in 10 ms windows.
struct SoundRun {
    size_t first, frames;
    double leftRms, rightRms;
    double hz; // from the zero crossings of the louder side
};

std::vector<SoundRun> FindRuns(const Recording& r)
{
    const size_t window = static_cast<size_t>(r.rate / 100);
    std::vector<bool> loud;
    for (size_t w = 0; (w + 1) * window <= r.left.size(); ++w) {
        double e = 0;
        for (size_t i = w * window; i < (w + 1) * window; ++i)
            e += double(r.left[i]) * r.left[i] + double(r.right[i]) * r.right[i];
        loud.push_back(std::sqrt(e / (2 * window)) > 200);
    }
    std::vector<SoundRun> runs;
    for (size_t w = 0; w < loud.size();) {
        if (!loud[w]) {
            ++w;
            continue;
        }
        size_t end = w;
        // Gaps of up to 50 ms belong to the same run.
        for (size_t k = w; k < loud.size() && k <= end + 5; ++k)
            if (loud[k])
                end = k;
        SoundRun run{w * window, (end - w + 1) * window, 0, 0, 0};
        double el = 0, er = 0;
        size_t crossings = 0;
        for (size_t i = run.first; i < run.first + run.frames; ++i) {
            el += double(r.left[i]) * r.left[i];
            er += double(r.right[i]) * r.right[i];
        }
        // Pitch from the middle half, counting only swings well past zero.
        const std::vector<int16_t>& side = el >= er ? r.left : r.right;
        const size_t from = run.first + run.frames / 4, to = run.first + 3 * run.frames / 4;
        int sign = 0;
        for (size_t i = from; i < to; ++i) {
            const int now = side[i] > 300 ? 1 : side[i] < -300 ? -1 : 0;
            if (now != 0 && now != sign) {
                crossings += sign != 0;
                sign = now;
            }
        }
        run.leftRms = std::sqrt(el / run.frames);
        run.rightRms = std::sqrt(er / run.frames);
        run.hz = crossings / 2.0 / (double(to - from) / r.rate);
        runs.push_back(run);
        w = end + 1;
    }
    return runs;
}

// Real time with the 10 ms music service, as the main window runs it.
void Serve(double seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        MusicTimerService();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

TEST(OpenALPlayback, MusicAndEffectsThroughTheWaveWriter)
{
    const fs::path dir = fs::temp_directory_path() / ("wob_openal_" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path wave = dir / "heard.wav";
    {
        std::ofstream conf(dir / "alsoft.conf");
        conf << "[general]\ndrivers = wave\nfrequency = 44100\nchannels = stereo\nsample-type = int16\n"
             << "hrtf = false\n[wave]\nfile = " << wave.string() << "\n";
    }
    setenv("ALSOFT_CONF", (dir / "alsoft.conf").c_str(), 1);

    tools::VorbisSettings stereo;
    const auto once = Sine(440, 0.6, 2, 44100, 8000), loop = Sine(660, 0.25, 2, 44100, 8000);
    WriteFile(dir / "once.ogg", tools::EncodeOggVorbis(once.data(), once.size() / 2, stereo));
    WriteFile(dir / "loop.ogg", tools::EncodeOggVorbis(loop.data(), loop.size() / 2, stereo));

    GameSettings = SettingsDefaults;
    ResetSounds();
    ResetMusic();
    ASSERT_TRUE(InstallSystemAudio()) << "OpenAL Soft with its wave writer";
    InitMusic((dir.string() + "/").c_str());
    ASSERT_TRUE(MusicInitialised());
    const auto beep = Sine(1000, 0.2, 1, 22050, 12000);
    BindSample(FindSample("wavCoin"), beep.data(), static_cast<int>(beep.size()), 22050);
    const auto started = std::chrono::steady_clock::now();

    // A once-only piece, then a rest.
    ASSERT_TRUE(PlayMusic("once", -1)) << MusicError;
    Serve(1.0);
    EXPECT_FALSE(IsMusicPlaying());
    EXPECT_FALSE(MusicStreaming);
    // A short looping piece for four of its lengths, then stopped.
    ASSERT_TRUE(PlayMusic("loop", 0)) << MusicError;
    Serve(1.0);
    EXPECT_TRUE(IsMusicPlaying());
    StopMusic();
    Serve(0.3);
    // The beep at twice its recorded rate, hard left.
    PlaySound("wavCoin", 0, -10000, 44100, 0);
    UpdateSounds();
    Serve(0.4);

    ShutdownMusic();
    ReleaseWaveList();
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    SetAudioDevice(nullptr);
    ResetSounds();
    ResetMusic();
    unsetenv("ALSOFT_CONF");

    Recording heard;
    ASSERT_TRUE(ReadRecording(wave, heard));
    ASSERT_EQ(heard.rate, 44100);
    const double seconds = double(heard.left.size()) / heard.rate;
    EXPECT_NEAR(seconds, elapsed, 0.35) << "the writer runs in real time";

    const std::vector<SoundRun> runs = FindRuns(heard);
    ASSERT_EQ(runs.size(), 3u);
    const double rate = heard.rate;
    // The once-only piece: its own length, then silence.
    EXPECT_NEAR(runs[0].frames / rate, 0.6, 0.04);
    EXPECT_NEAR(runs[0].hz, 440, 15);
    EXPECT_NEAR(runs[0].leftRms, runs[0].rightRms, 0.1 * runs[0].leftRms);
    // The looping piece: gap-free for the whole second, far longer than one pass.
    EXPECT_NEAR(runs[1].frames / rate, 1.0, 0.1);
    EXPECT_NEAR(runs[1].hz, 660, 15);
    // The beep: half its recorded length, an octave up, on the left.
    EXPECT_NEAR(runs[2].frames / rate, 0.1, 0.03);
    EXPECT_NEAR(runs[2].hz, 2000, 60);
    EXPECT_GT(runs[2].leftRms, 4 * runs[2].rightRms);

    fs::remove_all(dir);
}

} // namespace
} // namespace wob
