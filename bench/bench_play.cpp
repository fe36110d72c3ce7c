// A play step of main stage 0 with nothing else running (no hero, objects or
// backdrops yet: blocks, camera, animations, fades, composing), and loading
// the stage.
#include "content/Stages.h"
#include "data/Archive.h"
#include "data/Settings.h"
#include "gameflow/GameFlow.h"
#include "gameflow/GameLinks.h"
#include "play/Play.h"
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

} // namespace
