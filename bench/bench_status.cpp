// The status bar's share of a play frame: the per-frame update of the bar
// with the score counting up, plus the hearts and the bonus word drawn into
// the view (target: under 5 us together); and the full redraw of a stage
// entry or a digit count change.
#include "content/level/LevelState.h"
#include "content/statusbar/StatusBar.h"
#include "play/Counters.h"
#include "play/PlayModes.h"
#include "video/Screen.h"

#include <benchmark/benchmark.h>

#include <cstring>

using namespace wob;

namespace {

void BusyBar()
{
    ResetScreen();
    ResetPlayModes();
    ResetLevelWideState();
    ResetStatusBar();
    ResetCounters(0);
    SetCounter(CntMaxEnergy, 8);
    SetCounter(CntCoins, 57);
    SetCounter(CntDiamonds, 12);
    LevelWide.energy = 5;
    std::memcpy(LevelWide.bonusWord, "WObbERt", 8);
    SetPageOrigin(2001, 140);
    UpdateStatusBar(true);
}

// Every frame the score moves (several digits change), a heart blinks and
// the word is up.
void BM_StatusBarFrame(benchmark::State& state)
{
    BusyBar();
    int32_t score = 0;
    int frame = 0;
    for (auto _ : state) {
        if (++frame % 100 == 0) {
            score = score >= 900000000 ? 0 : score + 12345;
            SetCounter(CntScore, score);
            StatusBar.displayedScore = 0;
            LevelWide.energy = LevelWide.energy == 5 ? 6 : 5;
        }
        if (StatusBar.wordTimer < 0)
            ShowBonusWord(3);
        DrawPlayIndicators();
        UpdateStatusBar(false);
    }
    benchmark::DoNotOptimize(StatusStrip[170]);
}
BENCHMARK(BM_StatusBarFrame);

void BM_StatusBarFullRedraw(benchmark::State& state)
{
    BusyBar();
    for (auto _ : state)
        UpdateStatusBar(true);
    benchmark::DoNotOptimize(StatusStrip[170]);
}
BENCHMARK(BM_StatusBarFullRedraw);

} // namespace
