// A play step of main stage 0 during a boss fight: the body, its arm and
// the eight balls circling it live in the view beside the duck, moved by
// the level content every tick, with the balls it throws, for each of the
// three bosses. The boss is set up afresh (untimed) now and then, before it
// drifts out of reach or beats the duck.
#include "content/Stages.h"
#include "content/boss/Boss.h"
#include "data/Archive.h"
#include "data/Settings.h"
#include "gameflow/GameFlow.h"
#include "gameflow/GameLinks.h"
#include "play/Camera.h"
#include "play/Play.h"
#include "play/codes/CellTags.h"
#include "play/objects/Objects.h"
#include "video/Screen.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int StepsPerFight = 256;

void StartFight(int variant)
{
    wob::SetUpStage(wob::StageSet::Main, 0);
    for (int i = 0; i < 30; ++i) // past the opening fade
        wob::PlayStep();
    wob::SetUpBoss({wob::Camera.cellX + 10, wob::Camera.cellY + 3, wob::TagBoss, variant - 1, -1});
}

void BM_PlayStepBossFight(benchmark::State& state)
{
    wob::SetProgramDir(WOB_GAME_DIR);
    wob::GameSettings = wob::SettingsDefaults;
    wob::InitScreen();
    wob::RegisterGame();
    const int variant = static_cast<int>(state.range(0));
    StartFight(variant);
    int steps = 0;
    int64_t parts = 0;
    for (auto _ : state) {
        if (++steps == StepsPerFight) {
            state.PauseTiming();
            StartFight(variant);
            steps = 0;
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(wob::PlayStep());
        parts += wob::LiveObjectCount();
    }
    state.counters["objects"] = benchmark::Counter(static_cast<double>(parts), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PlayStepBossFight)->Arg(1)->Arg(2)->Arg(3);

} // namespace
