/*
 * Draws the backdrop's share of each frame from the state that painting leaves in Backdrop. In
 * band mode, UpdateBands turns the bands and the camera position into one ScanlineTable record per
 * view row, so it has to run before that frame's cells are filled from the table. Overlays go to
 * fixed places on the page, with no camera term. Snow keeps its flake positions and frame counter
 * in Backdrop, and each DrawSnowfall call that draws moves them on.
 */
#include "content/backdrops/BackdropDrawing.h"

#include "content/backdrops/BackdropScript.h"
#include "data/Settings.h"
#include "play/PlayModes.h"
#include "play/LevelDescriptor.h"
#include "play/PlayLinks.h"
#include "video/Blocks.h"
#include "video/Screen.h"

#include <cstdlib>

namespace wob {

namespace {

constexpr int ViewRows = 168;
// A high byte of 0xFF marks a record word as a plain colour held in the low byte, so Plain(20) is
// 0xFF14. Otherwise the word holds a picture row and a column.
constexpr uint16_t PlainMark = 0xFF00;

inline bool IsPlain(uint16_t base) { return (base & 0xFF00) == PlainMark; }
inline uint16_t Plain(int colour) { return static_cast<uint16_t>(PlainMark | (colour & 0xFF)); }
inline uint16_t PictureRow(int row, int column) { return static_cast<uint16_t>(((row & 0xFF) << 8) | (column & 0xFF)); }

// Integer division truncating toward zero, with a zero divisor standing for
// a band that does not follow the camera on that axis.
inline int Scaled(int num, int value, int den) { return den == 0 ? 0 : num * value / den; }

int BandColumn(const BackdropBand& b, int camX)
{
    // The column wraps at the picture's width of 256: with xNum 1, xDen 4, xOffset -30 and camX
    // 100, x is 25 - 30 = -5 and becomes 251.
    int x = Scaled(b.xNum, camX, b.xDen) + b.xOffset;
    while (x < 0)
        x += 256;
    return x & 0xFF;
}

// The band's rows, then plain colours above and below it as far as nothing
// but plain colours lies there.
void LayBand(const BackdropBand& b, int x, int top)
{
    for (int k = 0; k < b.rowCount; ++k) {
        const int screenRow = top + k;
        if (screenRow < 0 || screenRow >= ViewRows)
            continue;
        ScanlineRecord& rec = ScanlineTable[screenRow];
        const int pictureRow = (b.firstRow + k) & 0xFF;
        const bool empty = rec.base == 0 && rec.overlay == 0;
        // A band takes over a base that is empty or plain. A row flagged in plainRow goes into the
        // base even over a picture; other rows become the overlay, so the earlier band's picture
        // stays beneath.
        if (empty || IsPlain(rec.base) || Backdrop.plainRow[pictureRow])
            rec.base = PictureRow(pictureRow, x);
        else
            rec.overlay = PictureRow(pictureRow, x);
    }
    auto plainOrEmpty = [](const ScanlineRecord& rec) {
        return (rec.base == 0 && rec.overlay == 0) || (IsPlain(rec.base) && rec.overlay == 0);
    };
    // Both fills start at the band's edge, clamped to the view, and stop at the first row holding
    // a picture. With top 200 the upward fill starts at row 167; with top -10 it does nothing.
    int start = top - 1 < ViewRows - 1 ? top - 1 : ViewRows - 1;
    for (int r = start; r >= 0 && plainOrEmpty(ScanlineTable[r]); --r)
        ScanlineTable[r] = {Plain(b.colourAbove), 0};
    start = top + b.rowCount > 0 ? top + b.rowCount : 0;
    for (int r = start; r < ViewRows && plainOrEmpty(ScanlineTable[r]); ++r)
        ScanlineTable[r] = {Plain(b.colourBelow), 0};
}

void DrawFlake(int offset, int colour, bool onlyOverSky, bool wide)
{
    // Leaves room for the second pixel of a wide flake, so neither write passes the end of the
    // page.
    if (offset > PageSize - 2)
        return;
    if (!onlyOverSky || PlayPage[offset] > 231)
        PlayPage[offset] = static_cast<uint8_t>(colour);
    if (wide && (!onlyOverSky || PlayPage[offset + 1] > 231))
        PlayPage[offset + 1] = static_cast<uint8_t>(colour);
}

// Sideways drift of a flake, one step of a slow sine.
constexpr int Wobble[16] = {0, 0, 1, 1, 1, 1, 1, 0, 0, 0, -1, -1, -1, -1, -1, 0};

} // namespace

void UpdateBands()
{
    if (Backdrop.mode != BackdropBands)
        return;
    const int camX = PageOriginX() + FineScroll() + BackdropOffX;
    const int camY = PageOriginY() + BackdropOffY;
    for (ScanlineRecord& rec : ScanlineTable)
        rec = {0, 0};

    int fallback = 0;
    int nearest = -1;
    int columns[MaxBackdropBands];
    for (int i = 0; i < Backdrop.bandCount; ++i) {
        const BackdropBand& b = Backdrop.bands[i];
        const int x = BandColumn(b, camX);
        columns[i] = x;
        // Equal yNum and yDen hold the band at screen row yOffset. With 1/2, camY 100 and yOffset
        // 40, top is 50 + 40 - 100 = -10, so ten rows are cut off above.
        const int top = Scaled(b.yNum, camY, b.yDen) + b.yOffset - camY;
        LayBand(b, x, top);
        // Rows no band reaches take the plain colour of the band edge
        // nearest to the view.
        if (nearest < 0 || std::abs(top + b.rowCount) < nearest) {
            nearest = std::abs(top);
            fallback = b.colourBelow;
        }
        if (std::abs(top - ViewRows) < nearest) {
            nearest = std::abs(top - ViewRows);
            fallback = b.colourAbove;
        }
    }
    for (ScanlineRecord& rec : ScanlineTable)
        if (rec.base == 0 && rec.overlay == 0)
            rec.base = Plain(fallback);
    // A colour below 16 under a band is no colour at all: the picture row
    // that follows the band carries on down the view.
    for (int i = 0; i < Backdrop.bandCount; ++i) {
        const BackdropBand& b = Backdrop.bands[i];
        if (b.colourBelow >= 16)
            continue;
        // This runs after the fallback fill, so fallback rows of this colour change too. With
        // firstRow 40 and rowCount 60, each matching row shows picture row 100.
        for (ScanlineRecord& rec : ScanlineTable)
            if (rec.base == Plain(b.colourBelow) && rec.overlay == 0)
                rec.base = PictureRow(b.firstRow + b.rowCount, columns[i]);
    }
}

bool FillBackdropViewCell(int x, int y, bool clipped)
{
    switch (Backdrop.mode) {
    case BackdropPicture:
        if (clipped)
            FillBackdropCellClipped(x, y);
        else
            FillBackdropCell(x, y);
        return true;
    case BackdropBands:
        if (clipped)
            FillScanlineCellClipped(x, y);
        else
            FillScanlineRun(x, y, 1);
        return true;
    case BackdropNibbles:
    case BackdropNibblesB:
        return true; // painted but never shown
    default:
        return false;
    }
}

void DrawOverlays()
{
    for (int i = 0; i < Backdrop.overlayCount; ++i) {
        const BackdropOverlay& o = Backdrop.overlays[i];
        DrawBehind(o.y * PageStride + o.x, static_cast<uint16_t>(o.width | (o.height << 8)), o.pixels,
                   CurrentLevel.overlayThreshold);
    }
}

void DrawSnowfall()
{
    if (!CurrentLevel.particles)
        return;
    const bool fewer = BorderColumns() > 0 || !(GameSettings.Background || DemoPlay);
    const int count = fewer ? SnowParticles / 2 : SnowParticles;
    const int perGroup = count / 8;
    const int camX = PageOriginX() + FineScroll();
    const int camY = PageOriginY();
    const int frame = Backdrop.snowFrame;
    // The three farthest groups are not drawn; the nearer a group, the
    // faster it falls and the more it follows the camera.
    for (int g = 3; g < 8; ++g) {
        const int depth = 9 - g;
        // Group 3 has depth 6 and moves every fifth frame; group 7 has depth 2 and moves every
        // frame.
        const int groupOffset = -(camX / depth) - (camY / depth) * PageStride;
        const int every = 8 - g;
        for (int k = 0; k < perGroup; ++k) {
            const int j = g * perGroup + k;
            uint16_t& flake = Backdrop.snow[j];
            if ((frame + count - j) % every == 0) {
                int w = Wobble[(j + frame / 2) % 16];
                // With drifts of at most 1, this leaves sideways movement to groups 6 and 7 only.
                if (g - 5 < std::abs(w))
                    w = 0;
                flake = static_cast<uint16_t>(flake + PageStride + w);
            }
            // The cast wraps the sum at 65536, so a negative sum becomes a large offset, which
            // DrawFlake skips if it lies past the page.
            const int offset = static_cast<uint16_t>(flake + groupOffset);
            DrawFlake(offset, 240 + g, g < 5, g == 7);
        }
    }
    ++Backdrop.snowFrame;
}

void RegisterBackdrops()
{
    static const BackdropLinks table{
        .RunBackdropScript = RunBackdropScript,
        .UpdateBands = UpdateBands,
        .FillBackdropCell = FillBackdropViewCell,
        .DrawOverlays = DrawOverlays,
        .DrawSnowfall = DrawSnowfall,
    };
    RegisterLinks(table);
}

} // namespace wob
