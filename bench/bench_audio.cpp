#include "audio/Music.h"
#include "audio/NullAudioDevice.h"
#include "audio/Sound.h"
#include "data/Settings.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace wob;

void BindSilentSamples()
{
    NullAudio().Reset();
    SetAudioDevice(nullptr);
    ResetSounds();
    GameSettings = SettingsDefaults;
    std::vector<int16_t> second(22050, 0);
    for (int i = 0; i < SampleCount; ++i)
        BindSample(i, second.data(), int(second.size()), 22050);
}

// A full queue of requests that are all still waiting: the frame's cost of
// the sound queue when nothing starts.
void BM_UpdateSoundsFullQueueWaiting(benchmark::State& state)
{
    BindSilentSamples();
    for (int i = 0; i < SoundQueueUsable; ++i)
        PlaySound(WaveList[i % SampleCount].name, -100, 0, -100, 1 << 30);
    for (auto _ : state)
        UpdateSounds();
    ResetSounds();
}
BENCHMARK(BM_UpdateSoundsFullQueueWaiting);

// A full queue that starts all 31 requests in one frame (copies found,
// reused or made on the device).
void BM_UpdateSoundsFullQueueStarting(benchmark::State& state)
{
    BindSilentSamples();
    for (auto _ : state) {
        state.PauseTiming();
        BeginSoundTrace();
        for (int i = 0; i < SoundQueueUsable; ++i)
            PlaySound(WaveList[i % SampleCount].name, -100, i * 300 - 4500, -90 - i, 0);
        state.ResumeTiming();
        UpdateSounds();
    }
    ResetSounds();
}
BENCHMARK(BM_UpdateSoundsFullQueueStarting);

// decoded: as for a sound card, which needs the samples; otherwise as for
// the headless runner, which only keeps time.
bool StartPiece(bool decoded = true)
{
    ResetMusic();
    NullAudio().Reset();
    NullAudio().WantSamples(decoded);
    SetAudioDevice(nullptr);
    InitMusic((std::string(WOB_GAME_DIR) + "/").c_str());
    return PlayMusic("l6", 308000);
}

// One service tick that finds a finished buffer and decodes the next 32 KB
// block into it.
void BM_MusicTickRefillingABuffer(benchmark::State& state)
{
    if (!StartPiece()) {
        state.SkipWithError(MusicError);
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        // Just long enough for the oldest queued buffer to finish.
        NullAudio().Advance(1301);
        state.ResumeTiming();
        MusicTick();
    }
    ResetMusic();
}
BENCHMARK(BM_MusicTickRefillingABuffer);

// One second of a playing piece as the 10 ms timer services it; the time
// per iteration over one second is the share of a core the music takes.
void BM_MusicServiceForOneSecond(benchmark::State& state)
{
    if (!StartPiece()) {
        state.SkipWithError(MusicError);
        return;
    }
    for (auto _ : state)
        for (int i = 0; i < 100; ++i)
            AdvanceVirtualAudio(AudioUnitsPerService);
    state.counters["core_seconds_per_second"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    ResetMusic();
}
BENCHMARK(BM_MusicServiceForOneSecond)->Unit(benchmark::kMillisecond);

// The same second for the silent device of a headless run: the piece is
// measured, never decoded.
void BM_MusicServiceForOneSecondSilent(benchmark::State& state)
{
    if (!StartPiece(false)) {
        state.SkipWithError(MusicError);
        return;
    }
    for (auto _ : state)
        for (int i = 0; i < 100; ++i)
            AdvanceVirtualAudio(AudioUnitsPerService);
    ResetMusic();
}
BENCHMARK(BM_MusicServiceForOneSecondSilent)->Unit(benchmark::kMicrosecond);

} // namespace
