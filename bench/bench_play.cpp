// A play step of main stage 0 with nothing else running (no hero, objects or
// backdrops yet: blocks, camera, animations, fades, composing), and loading
// the stage.
#include "content/Stages.h"
#include "data/Archive.h"
#include "data/Settings.h"
#include "gameflow/GameFlow.h"
#include "gameflow/GameLinks.h"
#include "play/Play.h"
#include "play/levels/LevelMap.h"
#include "video/Screen.h"

#include <benchmark/benchmark.h>

namespace {

void Prepare()
{
    wob::SetProgramDir(WOB_GAME_DIR);
    wob::GameSettings = wob::SettingsDefaults;
    wob::InitScreen();
    wob::RegisterGame();
}

void BM_PlayStepMain0(benchmark::State& state)
{
    Prepare();
    wob::SetUpStage(wob::StageSet::Main, 0);
    for (int i = 0; i < 30; ++i) // past the opening fade
        wob::PlayStep();
    for (auto _ : state)
        benchmark::DoNotOptimize(wob::PlayStep());
}
BENCHMARK(BM_PlayStepMain0);

void BM_LoadLevelMain0(benchmark::State& state)
{
    Prepare();
    for (auto _ : state)
        wob::SetUpStage(wob::StageSet::Main, 0);
}
BENCHMARK(BM_LoadLevelMain0)->Unit(benchmark::kMicrosecond);

// Loading each stage of the game that has a map (target: the largest under
// 2 ms). Arg 0 the set (0 training, 1 main), arg 1 the stage; the counters
// give the stage's size in cells, to find the largest.
void BM_LoadEveryStage(benchmark::State& state)
{
    Prepare();
    const auto set = state.range(0) == 0 ? wob::StageSet::Training : wob::StageSet::Main;
    const int stage = static_cast<int>(state.range(1));
    wob::LevelWidth = 0; // a stage without a map leaves it so
    if (!wob::LoadStage(set, stage) || wob::LevelWidth == 0) {
        state.SkipWithError("no such stage");
        return;
    }
    for (auto _ : state)
        wob::LoadStage(set, stage);
    state.counters["cells"] = static_cast<double>(wob::LevelWidth) * wob::LevelHeight;
}
BENCHMARK(BM_LoadEveryStage)
    ->ArgsProduct({{0}, {0, 1}})
    ->ArgsProduct({{1}, benchmark::CreateDenseRange(0, 17, 1)})
    ->ArgNames({"set", "stage"})
    ->Unit(benchmark::kMicrosecond);

} // namespace
