#include "data/PackedStream.h"
#include "play/Camera.h"
#include "play/levels/LevelMap.h"
#include "video/Blocks.h"
#include "video/Screen.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

using namespace wob;

namespace {

// Sixteen graphics: 1..8 opaque, 9..16 masked with bands of 2 to 14 rows and
// holes in every pattern.
struct Graphics {
    std::vector<std::vector<uint8_t>> images;
    std::vector<const uint8_t*> table;

    Graphics()
    {
        for (int g = 0; g < 8; ++g) {
            std::vector<uint8_t> img(OpaqueBlockBytes);
            for (int i = 0; i < OpaqueBlockBytes; ++i)
                img[i] = static_cast<uint8_t>(16 + (i * 5 + g * 3) % 48);
            images.push_back(img);
        }
        for (int g = 0; g < 8; ++g) {
            const int rows = 2 + (g * 12) / 7;
            std::vector<uint8_t> img(2 + rows * BlockWidth);
            img[0] = static_cast<uint8_t>(BlockHeight - rows);
            img[1] = static_cast<uint8_t>(rows);
            for (int i = 0; i < rows * BlockWidth; ++i)
                img[2 + i] = (i * 7 + g) % 5 == 0 ? 0 : static_cast<uint8_t>(64 + (i + g) % 40);
            images.push_back(img);
        }
        for (const auto& img : images)
            table.push_back(img.data());
    }
};

// A level map of ground, walls and scenery: about half of the cells have an
// opaque layer, a third a masked one, some both; some are mirrored or
// flipped, some shaded.
void BuildBenchLevel()
{
    ResetLevelMap();
    for (int b = 1; b < BlockTableRecords; ++b) {
        BlockRecord& r = BlockTable[b];
        const int kind = b % 6;
        const uint16_t opaque = static_cast<uint16_t>(GraphicOpaque | (1 + b % 8));
        const uint16_t masked = static_cast<uint16_t>(9 + (b / 3) % 8);
        const uint16_t flips = static_cast<uint16_t>((b % 5 == 0 ? GraphicMirrored : 0) | (b % 7 == 0 ? GraphicFlipped : 0));
        r.LayerA = kind < 3 ? static_cast<uint16_t>(opaque | flips) : kind < 5 ? static_cast<uint16_t>(masked | flips) : 0;
        r.LayerB = kind == 1 || kind == 3 ? static_cast<uint16_t>(masked ^ (flips & GraphicMirrored)) : 0;
        r.ShadeA = static_cast<uint8_t>(b % 4 == 0 ? 48 : 0);
        r.ShadeB = static_cast<uint8_t>(b % 3 == 0 ? 32 : 0);
        r.Solid = kind < 3 ? SolidWall : 0;
    }
    for (int x = 0; x < MapColumns; ++x)
        for (int y = 0; y < MapRows; ++y)
            LevelMap[x * MapRows + y] = static_cast<uint16_t>(1 + (x * 7 + y * 13 + (x * y) % 11) % (BlockTableRecords - 1));
    LevelWidth = MapColumns;
    LevelHeight = MapRows;
}

// The view at a camera off the cell grid, so the ring of cells is cut on
// every side.
void SetUpView()
{
    ResetScreen();
    Camera.x = 1003;
    Camera.y = 505;
    UpdateCameraCell();
    SetPageOrigin(Camera.x, Camera.y);
}

// The block pass of one frame: every cell of the 17 x 13 view, the ring
// clipped, both layers by the drawing rules.
void BM_BlockPass(benchmark::State& state)
{
    static Graphics graphics;
    SetBlockGraphics(graphics.table.data(), static_cast<int>(graphics.table.size()));
    BuildBenchLevel();
    SetUpView();
    BuildViewBlockCache();
    for (auto _ : state) {
        for (int j = 0; j < ViewCacheRows; ++j)
            for (int i = 0; i < ViewCacheColumns; ++i) {
                const bool ring = i == 0 || j == 0 || i == ViewCacheColumns - 1 || j == ViewCacheRows - 1;
                DrawCellBlocks((Camera.cellX + i) * CellWidth, (Camera.cellY + j) * CellHeight, ViewBlockCache[j][i],
                               ring);
            }
        benchmark::ClobberMemory();
    }
    ResetBlocks();
    ResetLevelMap();
    ResetScreen();
}
BENCHMARK(BM_BlockPass);

// The per-frame map work before drawing: the view cache and the animations.
void BM_ViewCacheAndAnimations(benchmark::State& state)
{
    BuildBenchLevel();
    // Twenty animation columns of five three-frame animations each.
    BlockTable[1] = BlockRecord{1, 0, 0, 0, 0, 255};
    BlockTable[2] = BlockRecord{0, 0, 0, 0, 0, 255};
    BlockTable[3] = BlockRecord{2, 0, 0, 0, 1, 0};
    for (int x = 0; x < 20; ++x)
        for (int y = 0; y < 20; ++y)
            LevelMap[x * MapRows + y] = static_cast<uint16_t>(y == 0 ? 1 : y % 4 == 0 ? 2 : 3);
    BuildAnimationTable();
    SetUpView();
    for (auto _ : state) {
        BuildViewBlockCache();
        AdvanceAnimations();
        benchmark::ClobberMemory();
    }
    ResetLevelMap();
    ResetScreen();
}
BENCHMARK(BM_ViewCacheAndAnimations);

// Decoding a full-size level (160 x 112 cells, a full block table) from its
// packed entries. Arg 0: a designed level, long runs of the same block;
// arg 1: a map with no two neighbouring cells alike.
void BM_LoadLevelData(benchmark::State& state)
{
    const bool noisy = state.range(0) != 0;
    std::vector<uint8_t> raw;
    for (int y = 0; y < MapRows; ++y)
        for (int x = 0; x < MapColumns; ++x) {
            const int cell = noisy ? (x * 7 + y * 13 + x * y) % 611 : (y < 80 ? 0 : y == 80 ? 3 + x % 4 : 12) + (x % 23 == 0);
            raw.push_back(static_cast<uint8_t>(cell));
            raw.push_back(static_cast<uint8_t>(cell >> 8));
        }
    const std::vector<uint8_t> map = EncodePackedStream(raw.data(), raw.size());
    std::vector<uint8_t> table(BlockTableBytes);
    for (int i = 0; i < BlockTableBytes; ++i)
        table[i] = static_cast<uint8_t>(i % 8 < 4 ? (i / 8) % 200 : i % 8 == 6 ? 15 : 0);
    const std::vector<uint8_t> blocks = EncodePackedStream(table.data(), table.size());
    const uint8_t header[6] = {160, 0, 112, 0, BlockTableBytes & 0xFF, BlockTableBytes >> 8};
    for (auto _ : state) {
        const bool ok = LoadLevelDataFromBytes(header, sizeof header, map.data(), map.size(), blocks.data(), blocks.size());
        benchmark::DoNotOptimize(ok);
        benchmark::ClobberMemory();
    }
    state.counters["map_bytes"] = static_cast<double>(map.size());
    ResetLevelMap();
}
BENCHMARK(BM_LoadLevelData)->Arg(0)->Arg(1)->ArgName("noisy");

} // namespace
