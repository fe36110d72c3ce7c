// Any bytes as a level's three entries (header, packed map, packed block
// table): loading answers true or false and never writes outside the map,
// and whatever a load accepts, the map's own work over it (animations,
// switches, stripes, start marker, view cache, drawing the view) stays
// inside its buffers.
#include "play/Camera.h"
#include "play/levels/LevelMap.h"
#include "video/Blocks.h"
#include "video/Screen.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// Graphics with exactly the bytes their form needs, so the sanitizer sees a
// read past any of them. Number 1 opaque, 2 a full masked image, 3 a masked
// image of two rows, 4 a masked image that claims more rows than it holds.
struct Graphics {
    std::vector<uint8_t> opaque = std::vector<uint8_t>(wob::OpaqueBlockBytes, 7);
    std::vector<uint8_t> full = std::vector<uint8_t>(2 + 14 * wob::BlockWidth, 8);
    std::vector<uint8_t> band = std::vector<uint8_t>(2 + 2 * wob::BlockWidth, 9);
    std::vector<uint8_t> liar = std::vector<uint8_t>(2 + 1 * wob::BlockWidth, 10);
    const uint8_t* table[4];
    uint16_t sizes[4];

    Graphics()
    {
        full[0] = 0;
        full[1] = 14;
        band[0] = 12;
        band[1] = 2;
        liar[0] = 0;
        liar[1] = 31;
        const std::vector<uint8_t>* all[] = {&opaque, &full, &band, &liar};
        for (int i = 0; i < 4; ++i) {
            table[i] = all[i]->data();
            sizes[i] = static_cast<uint16_t>(all[i]->size());
        }
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace wob;
    static Graphics graphics;
    if (size < 2)
        return 0;
    // The first two bytes split the rest into the three entries; the header
    // may be shorter than its 6 bytes.
    const size_t rest = size - 2;
    const uint8_t* p = data + 2;
    const size_t headerSize = data[0] % 9 < rest ? data[0] % 9 : rest;
    const size_t mapSize = (rest - headerSize) * data[1] / 255;
    const size_t blockSize = rest - headerSize - mapSize;
    // Copies of exactly their size, so a read past an entry shows.
    const std::vector<uint8_t> header(p, p + headerSize);
    const std::vector<uint8_t> map(p + headerSize, p + headerSize + mapSize);
    const std::vector<uint8_t> blocks(p + headerSize + mapSize, p + headerSize + mapSize + blockSize);

    ResetLevelMap();
    ResetCamera();
    if (!LoadLevelDataFromBytes(header.data(), header.size(), map.data(), map.size(), blocks.data(), blocks.size()))
        return 0;
    if (LevelWidth > MapColumns || LevelHeight > MapRows)
        std::abort();

    BuildAnimationTable();
    FindStartMarker();
    StripeFill();
    SwitchCellHook = [](int column, int row, int, int, int) {
        if (column < 0 || column >= MapColumns || row < 0 || row >= MapRows)
            std::abort();
    };
    for (int id = 0; id < 256; id += 51)
        ToggleSwitchBlocks(id);
    for (int frame = 0; frame < 300; ++frame)
        AdvanceAnimations();
    for (int x = -1; x <= MapColumns; ++x)
        for (int y = -1; y <= MapRows; ++y)
            GetBlock(x, y);

    // The view at both ends of the map and in between.
    ResetScreen();
    SetBlockGraphics(graphics.table, 4, graphics.sizes);
    const int cameras[][2] = {{-30, -20}, {1003, 505}, {3190, 1560}};
    for (const auto& c : cameras) {
        Camera.x = c[0];
        Camera.y = c[1];
        UpdateCameraCell();
        SetPageOrigin(Camera.x, Camera.y);
        BuildViewBlockCache();
        for (int j = 0; j < ViewCacheRows; ++j)
            for (int i = 0; i < ViewCacheColumns; ++i) {
                const int x = (Camera.cellX + i) * CellWidth, y = (Camera.cellY + j) * CellHeight;
                const bool ring = i == 0 || j == 0 || i == ViewCacheColumns - 1 || j == ViewCacheRows - 1;
                DrawCellBlocks(x, y, ViewBlockCache[j][i], ring);
                DrawCellForeground(x, y, ViewBlockCache[j][i], ring);
            }
    }
    ResetBlocks();
    return 0;
}
