// The presenter's conversions of one 320 x 200 frame, and whole presents of
// each type through the headless display.
#include "data/Settings.h"
#include "platform/NullDisplay.h"
#include "video/Present.h"
#include "video/Screen.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

using namespace wob;

namespace {

// Content 0: a play-like frame (bands of sky, hills with sloped edges, a
// textured ground, a status bar); content 1: four-colour noise, where
// SmoothDouble's rules are tested on nearly every pixel.
void FillFrame(int content)
{
    std::mt19937 rng(42);
    for (int i = 0; i < 256; ++i)
        FrameImage.colours[i] = ColourTableEntry{uint8_t(i * 3), uint8_t(255 - i), uint8_t(i * 7), 0};
    for (int y = 0; y < FrameHeight; ++y)
        for (int x = 0; x < FrameWidth; ++x) {
            uint8_t c;
            if (content == 1)
                c = static_cast<uint8_t>(rng() % 4 + 1);
            else if (y >= 168)
                c = static_cast<uint8_t>(200 + (x / 8 + y) % 3);
            else if (y > 120 + (x % 80) / 2 - ((x / 40) % 2) * 20)
                c = static_cast<uint8_t>(100 + (rng() % 6 == 0 ? rng() % 4 : 0));
            else if (y > 90 - x / 6)
                c = 60;
            else
                c = static_cast<uint8_t>(10 + y / 12);
            FrameImage.pixels[y][x] = c;
        }
}

struct Target {
    explicit Target(int depth) : depth(depth)
    {
        const int bytes = depth == 8 ? 1 : depth == 32 ? 4 : 2;
        pitch = ScaledWidth * bytes;
        data.resize(static_cast<size_t>(pitch) * ScaledHeight);
    }
    PresentSurface View() { return PresentSurface{data.data(), pitch, depth}; }
    int depth, pitch;
    std::vector<uint8_t> data;
};

void BM_SmoothDouble(benchmark::State& state)
{
    ResetScreen();
    FillFrame(static_cast<int>(state.range(1)));
    Target t(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        ScaleFrame(t.View(), PresentSmooth);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * FrameWidth * FrameHeight);
}
BENCHMARK(BM_SmoothDouble)
    ->ArgsProduct({{8, 15, 16, 32}, {0, 1}})
    ->ArgNames({"depth", "noise"})
    ->Unit(benchmark::kMicrosecond);

void BM_BlockyDouble(benchmark::State& state)
{
    ResetScreen();
    FillFrame(0);
    Target t(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        ScaleFrame(t.View(), PresentBlocky);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(t.data.size()));
}
BENCHMARK(BM_BlockyDouble)->ArgName("depth")->Arg(8)->Arg(15)->Arg(16)->Arg(32)->Unit(benchmark::kMicrosecond);

void BM_DirectCopy(benchmark::State& state)
{
    ResetScreen();
    FillFrame(0);
    Target t(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        ScaleFrame(t.View(), PresentDirect);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DirectCopy)->ArgName("depth")->Arg(8)->Arg(16)->Arg(32)->Unit(benchmark::kMicrosecond);

// A whole PresentFrame: type choice, conversion, hand-over to the display
// (the headless display's own copying included for types 0 and OpenGL).
// Args: present type (0..3), OpenGL.
void BM_PresentFrame(benchmark::State& state)
{
    const int type = static_cast<int>(state.range(0));
    const bool openGL = state.range(1) != 0;
    ResetScreen();
    ResetPresenter();
    GameSettings = SettingsDefaults;
    GameSettings.Driver = openGL ? DriverOpenGL : DriverDirectX;
    GameSettings.FullScreenDepth = 32;
    // The display mode that leads to each type.
    const int modes[4][3] = {{0, 640, 400}, {2, 640, 400}, {2, 320, 200}, {0, 640, 400}};
    GameSettings.FullScreenWidth = static_cast<int16_t>(modes[type][1]);
    GameSettings.FullScreenHeight = static_cast<int16_t>(modes[type][2]);
    FillFrame(0);
    NullDisplay display;
    display.StartUp();
    if (type != 0)
        display.ToggleFullScreen(); // type 0 is the window with high resolution off
    AttachPresenter(&display);
    SetFilterMode(static_cast<uint8_t>(modes[type][0]));
    for (auto _ : state) {
        PresentFrame();
        benchmark::ClobberMemory();
    }
    if (LastPresent().count == 0)
        state.SkipWithError("nothing was presented");
    else if (LastPresent().choice.scaled ? LastPresent().choice.type != type : type != PresentLoaded)
        state.SkipWithError("the display mode led to another present type");
    ResetPresenter();
    ResetScreen();
    GameSettings = SettingsDefaults;
}
BENCHMARK(BM_PresentFrame)
    ->ArgsProduct({{0, 1, 2, 3}, {0}})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({3, 1})
    ->ArgNames({"type", "opengl"})
    ->Unit(benchmark::kMicrosecond);

} // namespace
