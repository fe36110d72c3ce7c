// The backdrop in a play frame: the back and front layers of a full view of
// empty cells in band mode with three bands and overlays (target: under
// 20 us), the same with snowfall (under 25 us), and painting the heaviest
// section of the game's scripts (under 20 ms; it runs during a fade).
#include "content/backdrops/BackdropDrawing.h"
#include "content/backdrops/BackdropScript.h"
#include "data/Settings.h"
#include "play/BackGr.h"
#include "play/Camera.h"
#include "play/LevelDescriptor.h"
#include "play/PlayLinks.h"
#include "play/levels/GameRandom.h"
#include "play/levels/LevelMap.h"
#include "video/Blocks.h"
#include "video/GamePalette.h"
#include "video/Palette.h"
#include "video/Screen.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>

using namespace wob;

namespace {

// Both overlays of the scene point at these 40 x 24 bytes, one per pixel. Static storage keeps
// them in place after PrepareBandView returns, when the layers are being drawn.
uint8_t OverlayPixels[40 * 24];

// A band-mode view: sky, far and near hills over each other, two overlays.
void PrepareBandView(bool snow)
{
    // The scene lives in globals that the band benchmarks share, and the library may call a
    // benchmark function several times while it settles the iteration count. The resets therefore
    // come first, before the values below are filled in.
    InitScreen();
    ResetBlocks();
    ResetBackdrop();
    ResetLevelMap();
    ResetPlayLinks();
    RegisterBackdrops();
    GameSettings.Background = true;
    CurrentLevel = LevelDescriptor{};
    CurrentLevel.fillColour = 250;
    CurrentLevel.overlayThreshold = 248;
    CurrentLevel.backdropMode = BackdropBands;
    CurrentLevel.particles = snow ? 1 : 0;
    // Block 0 in each cell leaves the view empty. The cache is cleared by hand because nothing
    // here builds it from the map, and leftover blocks would be drawn into the measurement.
    std::memset(ViewBlockCache, 0, sizeof ViewBlockCache);
    // The image is 256 x 256 bytes, with the row in the high byte of i. Rows 0 to 99 hold 240 to
    // 247 and the rest 60 to 75: i = 25599 is row 99 and gives 247, i = 25600 is row 100 and gives
    // 60.
    for (int i = 0; i < 65536; ++i)
        BackdropImage[i] = static_cast<uint8_t>((i >> 8) < 100 ? 240 + (i & 7) : 60 + (i & 15));
    // The split has to stay at the same row as in the image above, so that the flagged rows are
    // those holding 60 to 75.
    for (int r = 0; r < 256; ++r)
        Backdrop.plainRow[r] = r >= 100;
    std::memset(OverlayPixels, 9, sizeof OverlayPixels);
    Backdrop.mode = BackdropBands;
    // The bands take rows 0 to 99, 60 to 139 and 150 to 209, so the first is all upper colours,
    // the second half and half, and the third all lower ones. The fill colours come from the same
    // two ranges.
    Backdrop.bandCount = 3;
    Backdrop.bands[0] = {.xNum = 1, .xDen = 8, .yNum = 7, .yDen = 8, .firstRow = 0, .rowCount = 100,
                         .colourAbove = 240, .colourBelow = 247, .xOffset = 0, .yOffset = -10};
    Backdrop.bands[1] = {.xNum = 1, .xDen = 4, .yNum = 3, .yDen = 4, .firstRow = 60, .rowCount = 80,
                         .colourAbove = 240, .colourBelow = 70, .xOffset = 0, .yOffset = 60};
    Backdrop.bands[2] = {.xNum = 1, .xDen = 2, .yNum = 1, .yDen = 2, .firstRow = 150, .rowCount = 60,
                         .colourAbove = 240, .colourBelow = 66, .xOffset = 0, .yOffset = 110};
    Backdrop.overlayCount = 2;
    Backdrop.overlays[0] = {.x = 20, .y = 10, .width = 40, .height = 24, .pixels = OverlayPixels};
    Backdrop.overlays[1] = {.x = 200, .y = 30, .width = 40, .height = 24, .pixels = OverlayPixels};
    if (snow)
        ScatterSnow();
    // With cells of 80 x 56 this is 3 pixels right of and 20 below a cell corner (403 = 5 * 80 +
    // 3, 300 = 5 * 56 + 20), so cells are cut at the edges. The page origin and the camera cell
    // are set after the position they depend on.
    Camera.x = 403;
    Camera.y = 300;
    SetPageOrigin(Camera.x, Camera.y);
    UpdateCameraCell();
}

void BM_BackAndFrontLayersBands(benchmark::State& state)
{
    PrepareBandView(false);
    for (auto _ : state) {
        // The camera stands still, so each pass works out the bands for the same position; that
        // work is part of the figure.
        UpdateBands();
        DrawBackLayers();
        DrawFrontLayers();
        benchmark::ClobberMemory();
    }
    ResetPlayLinks();
}
BENCHMARK(BM_BackAndFrontLayersBands)->Unit(benchmark::kMicrosecond);

void BM_BackAndFrontLayersBandsWithSnowfall(benchmark::State& state)
{
    PrepareBandView(true);
    for (auto _ : state) {
        UpdateBands();
        DrawBackLayers();
        DrawFrontLayers();
        // Apart from the particles setting and the scattered flakes, the scene is that of the
        // benchmark above, so the difference between the two figures is the price of snow.
        DrawSnowfall();
        benchmark::ClobberMemory();
    }
    ResetPlayLinks();
}
BENCHMARK(BM_BackAndFrontLayersBandsWithSnowfall)->Unit(benchmark::kMicrosecond);

// Paints every section script once and keeps the slowest as the figure.
void BM_RunHeaviestSectionScript(benchmark::State& state)
{
    const BackdropLibrary& lib = GameBackdrops;
    // Zero also means that nothing was found, which works because the search starts at section 1.
    int heaviest = 0;
    double slowest = 0;
    // This search runs before the timed loop and does not count towards the result. Each script
    // gets a single run, so of two nearly equal ones either may win; the label tells which was
    // measured.
    for (int n = 1; n < lib.sectionCount; ++n) {
        if (!lib.sections[n].data)
            continue;
        const auto t0 = std::chrono::steady_clock::now();
        PaintBackdrop(lib.sections[n].data, lib.sections[n].size, nullptr, 0, 0);
        const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (t > slowest) {
            slowest = t;
            heaviest = n;
        }
    }
    if (!heaviest) {
        state.SkipWithError("no section scripts");
        return;
    }
    state.SetLabel("section script " + std::to_string(heaviest));
    for (auto _ : state) {
        // Setting the palette is inside the timing, so its cost is included, unlike in the search
        // above.
        SetPalette(GamePalette);
        PaintBackdrop(lib.sections[heaviest].data, lib.sections[heaviest].size, nullptr, 0, 0);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RunHeaviestSectionScript)->Unit(benchmark::kMillisecond);

} // namespace
