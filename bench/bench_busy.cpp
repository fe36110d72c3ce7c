// A busy stage: a meadow pen round the start full of creatures, pick-ups,
// crates, check points, platforms and effects, about a hundred objects
// alive at once. Measured: the whole play step there (hero, objects, level
// tick, status bar, drawing; target under 40 us median), and the level tick
// alone with its request queue full (under 5 us).
#include "content/Stages.h"
#include "content/level/LevelState.h"
#include "content/level/LevelTick.h"
#include "data/Archive.h"
#include "data/Settings.h"
#include "gameflow/GameFlow.h"
#include "gameflow/GameLinks.h"
#include "play/Keyboard.h"
#include "play/Play.h"
#include "play/PlayLinks.h"
#include "play/objects/Objects.h"
#include "shell/StageSource.h"
#include "video/Screen.h"

#include "../tests/busy_stage.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

using namespace wob;

namespace {

// The pen compiled in memory and played as main stage 0, past its opening
// fade. False with the reason in `error`.
bool EnterBusyStage(SourceStage& stage, std::string& error)
{
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "wob_bench_busy.stage";
    std::ofstream(path) << wobtest::BusyStageSource(WOB_SOURCE_DIR "/assets/stages/");
    SetProgramDir(WOB_GAME_DIR);
    GameSettings = SettingsDefaults;
    InitScreen();
    RegisterGame();
    const bool opened = stage.Open(path.string(), StageSet::Main, 0, error);
    std::filesystem::remove(path);
    if (!opened)
        return false;
    LevelSource = &stage.Entries();
    if (!SetUpStage(StageSet::Main, 0) || !Level.LevelLive) {
        error = "the busy stage did not load";
        return false;
    }
    for (int i = 0; i < 40; ++i)
        PlayStep();
    return true;
}

void Leave()
{
    ClearKeys();
    ResetPlay();
    ResetPlayLinks();
}

// Wobbert walks to and fro in the pen and hops now and then, so he meets
// creatures, takes coins and lands on crates while everything moves; the
// stage starts anew when the crowd has thinned (outside the timing).
void BM_PlayStepBusyStage(benchmark::State& state)
{
    SourceStage stage;
    std::string error;
    if (!EnterBusyStage(stage, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    long frames = 0, live = 0;
    for (auto _ : state) {
        const long phase = frames % 240;
        HeldKeys[BtnRight] = phase < 120;
        HeldKeys[BtnLeft] = phase >= 120;
        HeldKeys[BtnJump] = phase % 50 < 12;
        benchmark::DoNotOptimize(PlayStep());
        live += LiveObjectCount();
        if (++frames % 480 == 0 && (LiveObjectCount() < 90 || !Level.LevelLive)) {
            state.PauseTiming();
            SetUpStage(StageSet::Main, 0);
            for (int i = 0; i < 40; ++i)
                PlayStep();
            state.ResumeTiming();
        }
    }
    state.counters["live"] = benchmark::Counter(static_cast<double>(live) / static_cast<double>(frames ? frames : 1));
    Leave();
}
BENCHMARK(BM_PlayStepBusyStage)->Unit(benchmark::kMicrosecond);

// The tick with all 32 request slots due: hits, splashes, hurts, sparkles,
// crates breaking, check points, messages, chimes, bubbles, pick-ups of
// every value. The queue is filled again and the effect objects are cleared
// outside the timing.
void BM_LevelTickFullQueue(benchmark::State& state)
{
    SourceStage stage;
    std::string error;
    if (!EnterBusyStage(stage, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const int x = 80 * Level.StartCell.x, y = 56 * Level.StartCell.y;
    long handled = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ResetObjects();
        ClearSpawnRequests();
        LevelWide.energy = 2;
        for (int i = 0; i < SpawnRequestCount; ++i) {
            const wobtest::BusyRequest& r = wobtest::BusyRequests[i % wobtest::BusyRequestCount];
            QueueSpawnRequest(r.kind, r.value1, r.value2, 1, x + 16 * i, y - 8 * (i % 5));
        }
        state.ResumeTiming();
        LevelTickHook(HookTick);
        handled += SpawnRequestCount;
    }
    state.counters["requests"] = benchmark::Counter(static_cast<double>(handled), benchmark::Counter::kIsRate);
    Leave();
}
BENCHMARK(BM_LevelTickFullQueue)->Unit(benchmark::kMicrosecond);

} // namespace
