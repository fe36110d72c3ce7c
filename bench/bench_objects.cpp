// The object engine on main stage 0: one update pass over 100 and over 255
// live objects of every kind, and drawing all four layers of 100 objects.
#include "content/Stages.h"
#include "data/Archive.h"
#include "data/Settings.h"
#include "gameflow/GameFlow.h"
#include "gameflow/GameLinks.h"
#include "play/Camera.h"
#include "play/Play.h"
#include "play/objects/Objects.h"
#include "video/Screen.h"

#include "../tests/test_objects_mix.h"

#include <benchmark/benchmark.h>

namespace {

objmix::Mix gMix;

// Back to a full crowd around the start (objects fall out of reach or
// vanish as the frames go by).
void Refill(int count)
{
    wob::ResetObjects();
    wob::ClearSpawnRequests();
    objmix::SpawnCrowd(gMix, count, wob::Level.StartCell.x, wob::Level.StartCell.y);
}

void Prepare(int count)
{
    wob::SetProgramDir(WOB_GAME_DIR);
    wob::GameSettings = wob::SettingsDefaults;
    wob::InitScreen();
    wob::RegisterGame();
    wob::SetUpStage(wob::StageSet::Main, 0);
    wob::ResetObjectEngine();
    objmix::BuildMix(gMix);
    Refill(count);
}

void BM_UpdateObjects(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    Prepare(count);
    int frame = 0;
    long live = 0;
    for (auto _ : state) {
        wob::UpdateObjects();
        wob::RestartRequestScan();
        while (wob::NextDueRequest().kind != 0) {
        }
        live += wob::LiveObjectCount();
        if (++frame % 200 == 0) {
            state.PauseTiming();
            Refill(count);
            state.ResumeTiming();
        }
    }
    state.counters["live"] = benchmark::Counter(static_cast<double>(live) / static_cast<double>(frame));
    wob::ResetObjectEngine();
}
BENCHMARK(BM_UpdateObjects)->Arg(100)->Arg(255)->Unit(benchmark::kMicrosecond);

void BM_DrawObjects(benchmark::State& state)
{
    Prepare(100);
    for (auto _ : state) {
        for (int layer = 1; layer <= 4; ++layer)
            wob::DrawObjects(layer);
        wob::AdvanceObjectAnimations();
    }
    state.counters["live"] = wob::LiveObjectCount();
    wob::ResetObjectEngine();
}
BENCHMARK(BM_DrawObjects)->Unit(benchmark::kMicrosecond);

} // namespace
