#include "data/Archive.h"
#include "data/Text.h"
#include "video/Font.h"
#include "video/Screen.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace wob;

namespace {

// The longest hint line, with accented capitals that lie far down the font.
const std::string HintLine = Latin1("IN ALCUNI POSTI WOBBERT PUÒ TUFFARSI");

bool LoadGameFont()
{
    SetProgramDir(WOB_GAME_DIR);
    return LoadFont();
}

// A whole line centred in the frame: measured once, then drawn.
void BM_DrawTextCentred(benchmark::State& state)
{
    ResetScreen();
    if (!LoadGameFont()) {
        state.SkipWithError("no font in DATA.DAT");
        return;
    }
    for (auto _ : state) {
        DrawTextCentred(0, 100, HintLine);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(HintLine.size()));
    ResetFont();
}
BENCHMARK(BM_DrawTextCentred);

// Measuring only: every character is a walk through the glyph records.
void BM_TextWidth(benchmark::State& state)
{
    if (!LoadGameFont()) {
        state.SkipWithError("no font in DATA.DAT");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(TextWidth(HintLine));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(HintLine.size()));
    ResetFont();
}
BENCHMARK(BM_TextWidth);

} // namespace
