/*
 * Builds the 8-bit 320 x 200 frame out of two buffers, a play page addressed in world pixels and a
 * status strip, and passes the result to a registered hook. Drawing goes into PlayPage relative to
 * the page origin, or through a split that sends upper rows to StatusStrip and lower ones straight
 * into FrameImage. ComposeFrame copies page and strip over the frame row by row, and PresentFrame
 * calls the presenter hook. Origin, split, border, filter mode and hooks share one static State.
 * ComposeFrame must run before PresentFrame for page or strip changes to show.
 */
#include "video/Screen.h"

#include <algorithm>
#include <cstring>

namespace wob {

namespace {

constexpr int CellWidth = 20;  // one level block
constexpr int CellHeight = 14;
constexpr int ViewColumns = 16; // play view in blocks
constexpr int ViewRows = 12;
constexpr int FramedShift = 16; // rows the framed layout moves the frame down

// The border in force with the values derived from it, next to the border asked for. SetPageBorder
// writes only the requested pair and changePending; ComposeFrame puts them in force. The end
// values are exclusive.
struct Geometry {
    int borderColumns = 0, borderRows = 0;
    int requestedColumns = 0, requestedRows = 0;
    bool changePending = false;
    int leftMargin = 0, topMargin = 0;
    int visibleWidth = FrameWidth, visibleHeight = PageRows;
    int firstColumn = 0, endColumn = ViewColumns;
    int firstRow = 0, endRow = ViewRows;
};

struct ScreenState {
    Geometry geometry;
    int16_t pageOriginX = 0, pageOriginY = 0;
    // Page columns (0..3) skipped at the left when composing; pageOriginX plus this is the world x
    // at the frame's left edge.
    uint8_t fineScroll = 0;
    uint8_t statusSplit = 0;
    uint8_t filterMode = 0;
    DisplayHook presenter = nullptr;
    DisplayHook clearDisplay = nullptr;
    DisplayHook repaintDisplay = nullptr;
};

ScreenState State;

// Sets every derived value together so that they cannot disagree. A border of 1 x 1 gives margins
// 20 and 14, a visible width of 320 - 40 = 280, block columns 1 to 15 and block rows 1 to 11, the
// ends not included.
void ApplyBorder(Geometry& g, int columns, int rows)
{
    g.borderColumns = columns;
    g.borderRows = rows;
    g.leftMargin = CellWidth * columns;
    g.topMargin = CellHeight * rows;
    g.visibleWidth = FrameWidth - 2 * CellWidth * columns;
    g.visibleHeight = PageRows - 2 * CellHeight * rows;
    g.firstColumn = columns;
    g.endColumn = ViewColumns - columns;
    g.firstRow = rows;
    g.endRow = ViewRows - rows;
}

// Offset into the play page of world pixel (x, y); may be outside the buffer.
inline int PageOffset(int x, int y)
{
    return (y - State.pageOriginY) * PageStride + (x - State.pageOriginX);
}

// ScreenSpace with a given split: rows above the split are status rows,
// the rest are frame rows counted from the split. Status pixels are reached
// by byte offset, so only bytes outside the strip are dropped.
inline void PutSplitPixel(int split, int x, int y, uint8_t colour)
{
    if (y < split) {
        const int offset = y * StatusStripWidth + x;
        // The unsigned cast turns a negative offset into a huge one, so a single comparison
        // rejects both ends.
        if (static_cast<unsigned>(offset) < StatusStripSize)
            StatusStrip[offset] = colour;
        return;
    }
    // With a split of 10, y = 12 is frame row 2. Rows from 200 on wrap before the split is taken
    // off, so y = 215 is frame row 5 while y = 205 gives -5, outside the frame.
    FrameImage.PutPixel(x, y % FrameHeight - split, colour);
}

inline uint8_t GetSplitPixel(int split, int x, int y)
{
    if (y < split) {
        const int offset = y * StatusStripWidth + x;
        return static_cast<unsigned>(offset) < StatusStripSize ? StatusStrip[offset] : 0;
    }
    return FrameImage.GetPixel(x, y % FrameHeight - split);
}

// Row by row rather than pixel by pixel: a status row runs on into the next
// one (its offsets are contiguous), a frame row is cut at the frame's edges,
// exactly as PutSplitPixel treats each pixel.
void FillSplitRect(int split, int x, int y, int width, int height, uint8_t colour)
{
    if (width <= 0 || height <= 0)
        return;
    for (int row = y; row < y + height; ++row) {
        if (row < split) {
            // The run is clipped as one stretch of bytes, so x below 0 reaches into the end of the
            // previous strip row; only what lies before the first or after the last byte of the
            // strip is lost.
            const long first = std::max(0L, static_cast<long>(row) * StatusStripWidth + x);
            const long end = std::min(static_cast<long>(StatusStripSize),
                                      static_cast<long>(row) * StatusStripWidth + x + width);
            if (first < end)
                std::memset(StatusStrip + first, colour, static_cast<size_t>(end - first));
            continue;
        }
        const int frameRow = row % FrameHeight - split;
        if (frameRow < 0 || frameRow >= FrameHeight)
            continue;
        const int first = std::max(0, x), end = std::min(FrameWidth, x + width);
        if (first < end)
            std::memset(FrameImage.pixels[frameRow] + first, colour, static_cast<size_t>(end - first));
    }
}

// Clips like FillSplitRect, but as a range of image columns, because the source has to advance
// along with the target. Rows of data are packed, width bytes each.
void DrawSplitImage(int split, int x, int y, int width, int height, const uint8_t* data)
{
    if (!data || width <= 0 || height <= 0)
        return;
    for (int row = 0; row < height; ++row) {
        const uint8_t* source = data + static_cast<size_t>(row) * width;
        const int screenRow = y + row;
        uint8_t* target = nullptr;
        int first = 0, end = 0; // the columns of the image that land in the buffer
        if (screenRow < split) {
            const long start = static_cast<long>(screenRow) * StatusStripWidth + x;
            // A negative start is the number of columns lying before the strip: x = -5 in row 0
            // gives first = 5, and the target begins at byte 0.
            first = static_cast<int>(std::clamp(-start, 0L, static_cast<long>(width)));
            end = static_cast<int>(std::clamp(static_cast<long>(StatusStripSize) - start, 0L, static_cast<long>(width)));
            target = end > first ? StatusStrip + (start + first) : nullptr;
        } else {
            const int frameRow = screenRow % FrameHeight - split;
            if (frameRow < 0 || frameRow >= FrameHeight)
                continue;
            // At x = 310 a 20 pixel wide image keeps columns 0..9; at x = -5 it starts with column
            // 5 at the frame's left edge.
            first = std::clamp(-x, 0, width);
            end = std::clamp(FrameWidth - x, 0, width);
            target = end > first ? FrameImage.pixels[frameRow] + (x + first) : nullptr;
        }
        for (int column = first; column < end; ++column) {
            const uint8_t c = source[column];
            // Glyph background and shadow colours let the picture show through.
            if (GlyphTransparent && c >= 20 && c <= 26)
                continue;
            target[column - first] = c;
        }
    }
}

} // namespace

FrameImageData FrameImage;
uint8_t PlayPage[PageSize];
uint8_t StatusStrip[StatusStripSize];
bool DisplayCleared = false;
bool GlyphTransparent = false;
bool FramedLayout = false;
bool SeparatorRow = false;
uint8_t SideLeft[SidePatternWidth];
uint8_t SideRight[SidePatternWidth];

// ---------------------------------------------------------------------------
// Set-up and the display

void SetPresenterHook(DisplayHook hook) { State.presenter = hook; }
void SetDisplayClearHook(DisplayHook hook) { State.clearDisplay = hook; }
void SetDisplayRepaintHook(DisplayHook hook) { State.repaintDisplay = hook; }

// Blackens the frame and its colour table and selects filter mode 1. Page, strip, hooks and
// geometry keep their state.
void InitScreen()
{
    std::memset(FrameImage.pixels, 0, sizeof FrameImage.pixels);
    bool changed = false;
    for (ColourTableEntry& e : FrameImage.colours) {
        changed |= e.r != 0 || e.g != 0 || e.b != 0 || e.reserved != 0;
        e = ColourTableEntry{0, 0, 0, 0};
    }
    // The counter moves only if some entry was not already zero, so clearing a black table does
    // not count as a change.
    if (changed)
        ++FrameImage.colourChanges;
    State.filterMode = 1;
}

// Goes further than InitScreen: the hooks are dropped too, so a presenter has to be registered
// again, the colour change count returns to 0 and the filter mode becomes 0, not 1.
void ResetScreen()
{
    std::memset(&FrameImage, 0, sizeof FrameImage);
    std::memset(PlayPage, 0, sizeof PlayPage);
    std::memset(StatusStrip, 0, sizeof StatusStrip);
    std::memset(SideLeft, 0, sizeof SideLeft);
    std::memset(SideRight, 0, sizeof SideRight);
    DisplayCleared = false;
    GlyphTransparent = false;
    FramedLayout = false;
    SeparatorRow = false;
    State = ScreenState{};
}

void SetFilterMode(uint8_t mode)
{
    // The hook runs before the new mode is stored, so FilterMode still returns the old one inside
    // it.
    if (State.repaintDisplay)
        State.repaintDisplay();
    State.filterMode = mode;
}

uint8_t FilterMode() { return State.filterMode; }

void ClearDisplay()
{
    if (State.clearDisplay)
        State.clearDisplay();
    // Set even when no hook is registered.
    DisplayCleared = true;
}

void PresentFrame()
{
    if (State.presenter)
        State.presenter();
}

// Does not compose: the frame image is shown as it stands.
void PresentPage() { PresentFrame(); }

// ---------------------------------------------------------------------------
// The play page

void SetPageOrigin(int x, int y)
{
    // Without side borders the origin is kept on a multiple of 4 and the rest becomes the fine
    // scroll: x = 103 gives origin 100 and scroll 3, x = -1 gives -4 and 3. With side borders x is
    // used unchanged. The border in force decides, not a requested one.
    State.fineScroll = State.geometry.borderColumns > 0 ? 0 : static_cast<uint8_t>(x & 3);
    State.pageOriginX = static_cast<int16_t>(x - State.fineScroll);
    State.pageOriginY = static_cast<int16_t>(y);
}

int PageOriginX() { return State.pageOriginX; }
int PageOriginY() { return State.pageOriginY; }
int FineScroll() { return State.fineScroll; }

void SetPageBorder(int columns, int rows)
{
    Geometry& g = State.geometry;
    g.requestedColumns = std::clamp(columns, 0, 1);
    g.requestedRows = std::clamp(rows, 0, 1);
    // The geometry getters go on returning the old values until ComposeFrame has run. Going back
    // to the old border meanwhile leaves the flag set, and the same values are then simply applied
    // again.
    if (g.requestedColumns != g.borderColumns || g.requestedRows != g.borderRows)
        g.changePending = true;
}

int BorderColumns() { return State.geometry.borderColumns; }
int BorderRows() { return State.geometry.borderRows; }
int LeftMargin() { return State.geometry.leftMargin; }
int TopMargin() { return State.geometry.topMargin; }
int VisibleWidth() { return State.geometry.visibleWidth; }
int VisibleHeight() { return State.geometry.visibleHeight; }
int FirstBlockColumn() { return State.geometry.firstColumn; }
int EndBlockColumn() { return State.geometry.endColumn; }
int FirstBlockRow() { return State.geometry.firstRow; }
int EndBlockRow() { return State.geometry.endRow; }
int RequestedBorderColumns() { return State.geometry.requestedColumns; }
int RequestedBorderRows() { return State.geometry.requestedRows; }
bool GeometryChangePending() { return State.geometry.changePending; }

void ClearPage() { std::memset(PlayPage, 0, sizeof PlayPage); }

uint8_t GetPagePixel(int x, int y)
{
    const int offset = PageOffset(x, y);
    return static_cast<unsigned>(offset) < PageSize ? PlayPage[offset] : 0;
}

void PutPagePixel(int x, int y, uint8_t colour)
{
    // Only the whole buffer is checked, not the row: an x past the right edge of the page lands in
    // the next row.
    const int offset = PageOffset(x, y);
    if (static_cast<unsigned>(offset) < PageSize)
        PlayPage[offset] = colour;
}

// Clips each row against the buffer only, so a block across the right edge continues at the left
// of the following row. FillPageBlockClipped cuts it there instead.
void FillPageBlock(int x, int y, uint8_t colour)
{
    int offset = PageOffset(x, y);
    for (int row = 0; row < CellHeight; ++row, offset += PageStride) {
        const int from = std::max(offset, 0);
        const int to = std::min(offset + CellWidth, PageSize);
        if (from < to)
            std::memset(PlayPage + from, colour, static_cast<size_t>(to - from));
    }
}

void FillPageBlockClipped(int x, int y, uint8_t colour)
{
    const int column = x - State.pageOriginX;
    const int row = y - State.pageOriginY;
    const int left = std::max(column, 0);
    const int right = std::min(column + CellWidth, PageStride);
    const int top = std::max(row, 0);
    const int bottom = std::min(row + CellHeight, PageRows);
    if (left >= right || top >= bottom)
        return;
    for (int r = top; r < bottom; ++r)
        std::memset(PlayPage + r * PageStride + left, colour, static_cast<size_t>(right - left));
}

// Gives every cell the colour of its middle pixel. Columns and rows that do not fill a whole cell
// stay as they are: width 7 makes 45 cells, 315 columns, and leaves the last 5 of 320.
void MosaicPage(int cellWidth, int cellHeight)
{
    if (cellWidth < 1 || cellHeight < 1 || (cellWidth == 1 && cellHeight == 1))
        return;
    const int across = FrameWidth / cellWidth;
    const int down = PageRows / cellHeight;
    const size_t covered = static_cast<size_t>(across * cellWidth);
    for (int cy = 0; cy < down; ++cy) {
        uint8_t* band = PlayPage + cy * cellHeight * PageStride;
        // All rows of a band of cells look alike: build one from the cells'
        // middle pixels, then copy it over the band's rows.
        uint8_t pattern[FrameWidth];
        // The sampled row lies inside the band, so the pattern must be complete before the band is
        // overwritten.
        const uint8_t* sample = band + (cellHeight / 2) * PageStride + cellWidth / 2;
        for (int cx = 0; cx < across; ++cx)
            std::memset(pattern + cx * cellWidth, sample[cx * cellWidth], static_cast<size_t>(cellWidth));
        for (int r = 0; r < cellHeight; ++r)
            std::memcpy(band + r * PageStride, pattern, covered);
    }
}

// ---------------------------------------------------------------------------
// ScreenSpace and the status strip

void SetStatusSplit(int rows) { State.statusSplit = static_cast<uint8_t>(std::clamp(rows, 0, StatusStripRows)); }
int StatusSplit() { return State.statusSplit; }

void PutScreenPixel(int x, int y, uint8_t colour) { PutSplitPixel(State.statusSplit, x, y, colour); }
uint8_t GetScreenPixel(int x, int y) { return GetSplitPixel(State.statusSplit, x, y); }

void FillScreenRect(int x, int y, int width, int height, uint8_t colour)
{
    FillSplitRect(State.statusSplit, x, y, width, height, colour);
}

void DrawScreenImage(int x, int y, int width, int height, const uint8_t* data)
{
    DrawSplitImage(State.statusSplit, x, y, width, height, data);
}

// The status functions fix the split at the full strip height, whatever SetStatusSplit chose. A
// row at or below StatusStripRows therefore lands in the frame, counted from its top.
void PutStatusPixel(int x, int y, uint8_t colour) { PutSplitPixel(StatusStripRows, x, y, colour); }
uint8_t GetStatusPixel(int x, int y) { return GetSplitPixel(StatusStripRows, x, y); }

void FillStatusRect(int x, int y, int width, int height, uint8_t colour)
{
    FillSplitRect(StatusStripRows, x, y, width, height, colour);
}

void DrawStatusImage(int x, int y, int width, int height, const uint8_t* data)
{
    DrawSplitImage(StatusStripRows, x, y, width, height, data);
}

void ClearStatusStrip() { std::memset(StatusStrip, 0, sizeof StatusStrip); }

// ---------------------------------------------------------------------------
// Frame composition

void CopyRowToFrame(const uint8_t* source, int row)
{
    if (!source || row < 0 || row >= FrameHeight)
        return;
    if (!FramedLayout) {
        std::memcpy(FrameImage.pixels[row], source, FrameWidth);
        return;
    }
    // The shift wraps around: row 100 goes to 116, but row 190 goes to 206 - 200 = 6, so the last
    // 16 rows appear at the top of the frame.
    uint8_t* dest = FrameImage.pixels[(row + FramedShift) % FrameHeight];
    if (row >= PageRows) {
        std::memcpy(dest, source, FrameWidth);
        return;
    }
    // The side patterns replace the outer columns of play rows only; the source pixels beneath
    // them are skipped, not shifted inwards.
    constexpr int inner = FrameWidth - 2 * SidePatternWidth;
    std::memcpy(dest, SideLeft, SidePatternWidth);
    std::memcpy(dest + SidePatternWidth, source + SidePatternWidth, inner);
    std::memcpy(dest + SidePatternWidth + inner, SideRight, SidePatternWidth);
}

void ComposeFrame()
{
    Geometry& g = State.geometry;
    // A border shortens the play area, and the frame rows this leaves out keep their earlier
    // contents. The separator takes over the last play row.
    const int playRows = g.visibleHeight - (SeparatorRow ? 1 : 0);
    const uint8_t* source = PlayPage + State.fineScroll;
    for (int r = 0; r < playRows; ++r, source += PageStride)
        CopyRowToFrame(source, r);
    // The strip's last row serves as the separator, at the fixed row PageRows - 1 even when a
    // border has shortened the play area.
    if (SeparatorRow)
        CopyRowToFrame(StatusStrip + (StatusStripRows - 1) * StatusStripWidth, PageRows - 1);
    for (int i = 0; i < StatusStripRows; ++i)
        CopyRowToFrame(StatusStrip + i * StatusStripWidth, PageRows + i);
    // Applied only after the copying, so this frame is composed with the same geometry the getters
    // gave while it was drawn; the new border counts from the next one.
    if (g.changePending) {
        ApplyBorder(g, g.requestedColumns, g.requestedRows);
        g.changePending = false;
    }
}

} // namespace wob
