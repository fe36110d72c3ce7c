// One frame of the game-over screen while it spins: turning and zooming the
// 256 x 256 texture onto 164 page rows, then composing and presenting.
#include "data/Archive.h"
#include "gameflow/Screens.h"
#include "video/Palette.h"
#include "video/Screen.h"

#include <benchmark/benchmark.h>

namespace {

bool Silent() { return false; }

void BM_GameOverStep(benchmark::State& state)
{
    wob::SetProgramDir(WOB_GAME_DIR);
    wob::ResetScreen();
    wob::ResetPalette();
    wob::ResetScreens();
    wob::ScreenMusicPlaying = Silent;
    wob::SetUpGameOverScreen();
    int frame = 0;
    for (auto _ : state) {
        // Keep it spinning: start the spin-in again before it comes to rest.
        if (++frame == 590) {
            wob::SetUpGameOverScreen();
            frame = 0;
        }
        benchmark::DoNotOptimize(wob::GameOverStep());
    }
    wob::ResetScreens();
}
BENCHMARK(BM_GameOverStep);

} // namespace
