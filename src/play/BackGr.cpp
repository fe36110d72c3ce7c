/*
 * Draws the world part of a frame in two halves, so that the caller can draw the hero between
 * them. Both halves walk the same view cells and read ViewBlockCache, which must already be built
 * for the current camera cell. Empty cells get a backdrop or a plain colour first, then blocks and
 * foreground go on top. Object layers and overlays come through PlayHooks and are skipped while
 * their hook is not set.
 */
#include "play/BackGr.h"

#include "data/Settings.h"
#include "play/Camera.h"
#include "play/LevelDescriptor.h"
#include "play/PlayLinks.h"
#include "play/PlayModes.h"
#include "play/levels/LevelMap.h"
#include "video/Blocks.h"
#include "video/Screen.h"

namespace wob {

namespace {

// The flag alone is not enough: a word whose number is 0 counts as empty, so its cell still gets a
// fill.
bool IsOpaque(uint16_t word) { return (word & GraphicOpaque) != 0 && (word & GraphicNumberMask) != 0; }

// The view's cells are visited ring first and interior in between: the top
// row, the left column, the interior rows, the right column, the bottom row.
template <typename Visit>
void ForEachViewCell(Visit visit)
{
    const int c0 = FirstBlockColumn(), c1 = EndBlockColumn();
    const int r0 = FirstBlockRow(), r1 = EndBlockRow();
    for (int i = c0; i <= c1; ++i)
        visit(i, r0, true);
    for (int j = r0 + 1; j < r1; ++j)
        visit(c0, j, true);
    for (int j = r0 + 1; j < r1; ++j)
        for (int i = c0 + 1; i < c1; ++i)
            visit(i, j, false);
    for (int j = r0 + 1; j < r1; ++j)
        visit(c1, j, true);
    // With a single row the top row already is the bottom row, and visiting it again would draw
    // its cells twice.
    if (r1 > r0)
        for (int i = c0; i <= c1; ++i)
            visit(i, r1, true);
}

int CellX(int i) { return (Camera.cellX + i) * CellWidth; }
int CellY(int j) { return (Camera.cellY + j) * CellHeight; }

bool NeedsFill(const BlockRecord& b) { return !IsOpaque(b.LayerA) && !IsOpaque(b.LayerB); }

// In band mode the interior cells of a row are filled run by run, so that
// each page row's scanline word is decoded once per run.
void FillScanlineRuns(int i, int j, int& runStart)
{
    const int endColumn = EndBlockColumn();
    const bool fill = NeedsFill(ViewBlockCache[j][i]);
    if (fill && runStart < 0)
        runStart = i;
    const bool last = i == endColumn - 1;
    // A run ends at the first cell that needs no fill or at the last interior column, so none
    // carries over into the next row. With cells 3 to 5 empty and 6 covered, the call for 6 fills
    // 3 cells from column 3. If the last column itself is empty, it is included.
    if (runStart >= 0 && (!fill || last)) {
        const int end = fill ? i + 1 : i;
        FillScanlineRun(CellX(runStart), CellY(j), end - runStart);
        runStart = -1;
    }
}

void BackdropFills()
{
    const bool full = GameSettings.Background || DemoPlay;
    const bool bands = full && CurrentLevel.backdropMode == 4 && PlayHooks.FillBackdropCell;
    int runStart = -1;
    ForEachViewCell([full, bands, &runStart](int i, int j, bool ring) {
        if (bands && !ring) {
            FillScanlineRuns(i, j, runStart);
            return;
        }
        const BlockRecord& b = ViewBlockCache[j][i];
        if (!NeedsFill(b))
            return;
        const int x = CellX(i), y = CellY(j);
        if (full && PlayHooks.FillBackdropCell && PlayHooks.FillBackdropCell(x, y, ring))
            return;
        // No backdrop to show: the section's plain colour.
        if (ring)
            FillPageBlockClipped(x, y, CurrentLevel.fillColour);
        else
            FillPageBlock(x, y, CurrentLevel.fillColour);
    });
}

// Ring cells are clipped, except the side columns while black border columns
// cover them.
bool RingClipped(int i, int j)
{
    const bool sideColumn = i == FirstBlockColumn() || i == EndBlockColumn();
    const bool edgeRow = j == FirstBlockRow() || j == EndBlockRow();
    // Corner cells fall under this test, not the column one. The top and bottom rows go unclipped
    // only when there are borders on both axes.
    if (edgeRow)
        return !(BorderColumns() > 0 && BorderRows() > 0);
    if (sideColumn)
        return BorderColumns() == 0;
    return false;
}

void ObjectLayer(int layer)
{
    if (PlayHooks.DrawObjectLayer)
        PlayHooks.DrawObjectLayer(layer);
}

void Overlays()
{
    if (PlayHooks.DrawOverlays)
        PlayHooks.DrawOverlays();
}

} // namespace

void DrawOneCell(int column, int row)
{
    // SetPageOrigin needs the whole x back at the end, so the fine scroll is added to the origin
    // here.
    const int keepX = PageOriginX() + FineScroll(), keepY = PageOriginY();
    const int keepDivX = BackdropDivX, keepDivY = BackdropDivY;
    const int x = column * CellWidth, y = row * CellHeight;
    SetPageOrigin(x, y);
    BackdropDivX = BackdropDivY = 0;
    const BlockRecord block = GetBlock(column, row);
    if (NeedsFill(block) && !(PlayHooks.FillBackdropCell && PlayHooks.FillBackdropCell(x, y, true)))
        FillPageBlockClipped(x, y, CurrentLevel.fillColour);
    DrawCellBlocks(x, y, block, true);
    DrawCellForeground(x, y, block, true);
    BackdropDivX = keepDivX;
    BackdropDivY = keepDivY;
    SetPageOrigin(keepX, keepY);
}

void DrawBackLayers()
{
    BackdropFills();
    // Overlays are drawn once per call: behind the blocks when the section has a fill colour, in
    // front of them when it is 0.
    if (CurrentLevel.fillColour != 0)
        Overlays();
    ObjectLayer(1);
    ForEachViewCell([](int i, int j, bool ring) {
        DrawCellBlocks(CellX(i), CellY(j), ViewBlockCache[j][i], ring && RingClipped(i, j));
    });
    if (CurrentLevel.fillColour == 0)
        Overlays();
    ObjectLayer(2);
}

void DrawFrontLayers()
{
    ObjectLayer(3);
    ForEachViewCell([](int i, int j, bool ring) {
        DrawCellForeground(CellX(i), CellY(j), ViewBlockCache[j][i], ring && RingClipped(i, j));
    });
    ObjectLayer(4);
}

} // namespace wob
