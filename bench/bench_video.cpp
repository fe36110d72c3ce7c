#include "video/Palette.h"
#include "video/Screen.h"

#include <benchmark/benchmark.h>

using namespace wob;

namespace {

void FillPage()
{
    for (int i = 0; i < PageSize; ++i)
        PlayPage[i] = static_cast<uint8_t>(i * 7 + i / PageStride);
    for (int i = 0; i < StatusStripSize; ++i)
        StatusStrip[i] = static_cast<uint8_t>(i * 3);
}

// One play frame: page and status strip into the frame image, with the fine
// scroll and separator row of ordinary play.
void BM_ComposeFrame(benchmark::State& state)
{
    ResetScreen();
    FillPage();
    SetPageOrigin(1001, 200);
    SeparatorRow = true;
    FramedLayout = state.range(0) != 0;
    if (FramedLayout) {
        SetPageBorder(1, 0);
        ComposeFrame();
    }
    for (auto _ : state) {
        ComposeFrame();
        benchmark::DoNotOptimize(FrameImage.pixels[100][100]);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * FrameWidth * FrameHeight);
    ResetScreen();
}
BENCHMARK(BM_ComposeFrame)->Arg(0)->Arg(1)->ArgName("framed");

// Every call reads the cells' middle pixels and fills every cell, whether or
// not the page is already pixelated, so the page is filled only once.
void BM_MosaicPage(benchmark::State& state)
{
    ResetScreen();
    FillPage();
    for (auto _ : state) {
        MosaicPage(24, 24);
        benchmark::ClobberMemory();
    }
    ResetScreen();
}
BENCHMARK(BM_MosaicPage);

void BM_BuildRemapTable(benchmark::State& state)
{
    ResetPalette();
    for (int i = 0; i < PaletteSize; ++i)
        PaletteTable[i] = static_cast<uint8_t>((i * 37 + i / 3) % 64);
    for (auto _ : state) {
        BuildRemapTable(-12, -12, -12);
        benchmark::DoNotOptimize(RemapTable[17]);
        benchmark::ClobberMemory();
    }
    ResetPalette();
}
BENCHMARK(BM_BuildRemapTable);

} // namespace
