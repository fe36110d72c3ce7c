#pragma once
// The engine's virtual VGA screen. Everything the game shows is drawn into
// three 8-bit buffers: the play page (a window onto the level world), the
// status strip (the status bar) and the 320 x 200 frame image with its colour
// table. Once per frame the finished frame image is handed to the presenter,
// which owns the real display.
//
// Coordinate systems:
//  - page calls (PutPagePixel, FillPageBlock, ...) take world pixels;
//  - ScreenSpace calls (PutScreenPixel, ...) take 320-column rows whose first
//    StatusSplit rows address the status strip and the rest the frame image;
//  - status calls (PutStatusPixel, ...) are ScreenSpace with the split fixed
//    at 32 rows, for the status bar whatever the current split is.
//
// Nothing here reports an error: writes that fall outside a buffer are
// dropped and reads from outside give 0.
#include <cstdint>

namespace wob {

constexpr int FrameWidth = 320;
constexpr int FrameHeight = 200;

// The play page: 168 rows of 324 bytes plus 4 spare bytes. The 4 columns
// beyond the view let blocks be drawn on a 4-pixel grid while the view
// scrolls by single pixels (FineScroll).
constexpr int PageStride = 324;
constexpr int PageRows = 168;
constexpr int PageSize = 54436;

constexpr int StatusStripWidth = 320;
constexpr int StatusStripRows = 32;
constexpr int StatusStripSize = 10240;

// Width of the side patterns of the framed layout.
constexpr int SidePatternWidth = 20;

struct ColourTableEntry {
    uint8_t r, g, b, reserved;
};

// The frame the presenter shows: colour indices and the colour table in
// force (8-bit components).
struct FrameImageData {
    uint8_t pixels[FrameHeight][FrameWidth];
    ColourTableEntry colours[256];
    // Goes up whenever an entry of the colour table really changes, so the
    // presenter can keep its colour lookup until then.
    uint32_t colourChanges;

    // Row access without a check: y must be 0..199.
    uint8_t* ScanLine(int y) { return pixels[y]; }
    const uint8_t* ScanLine(int y) const { return pixels[y]; }
    // Bounds-checked pixel access: writes outside the image are dropped,
    // reads outside give 0.
    void PutPixel(int x, int y, uint8_t colour)
    {
        if (static_cast<unsigned>(x) < FrameWidth && static_cast<unsigned>(y) < FrameHeight)
            pixels[y][x] = colour;
    }
    uint8_t GetPixel(int x, int y) const
    {
        if (static_cast<unsigned>(x) < FrameWidth && static_cast<unsigned>(y) < FrameHeight)
            return pixels[y][x];
        return 0;
    }
};

extern FrameImageData FrameImage;
extern uint8_t PlayPage[PageSize];
extern uint8_t StatusStrip[StatusStripSize];

// ---------------------------------------------------------------------------
// Set-up and the display

// The display side registers plain functions; any of them may be null.
using DisplayHook = void (*)();
// Shows FrameImage with its colour table (called by PresentFrame/PresentPage).
void SetPresenterHook(DisplayHook hook);
// Fills the display surface with colour 0 (called by ClearDisplay).
void SetDisplayClearHook(DisplayHook hook);
// Puts the last scaled picture back on the display when the display can
// draw (called by SetFilterMode before the mode changes).
void SetDisplayRepaintHook(DisplayHook hook);

// Once at start-up: all 256 colour-table entries black, the frame image
// cleared, FilterMode 1.
void InitScreen();
// Everything back to the state before InitScreen (buffers zeroed, no border,
// no split, flags clear, hooks removed). For tests.
void ResetScreen();

// The high-resolution choice: 0 off, 1 full screen only, 2 always.
void SetFilterMode(uint8_t mode);
uint8_t FilterMode();

// Blanks the display and raises DisplayCleared; the play step redraws the
// framed-layout decoration when it finds the flag raised, and clears it.
void ClearDisplay();
extern bool DisplayCleared;

// Hand the frame to the presenter. PresentPage is the same call, made after
// ComposeFrame.
void PresentFrame();
void PresentPage();

// ---------------------------------------------------------------------------
// The play page (world pixels)

// PageOriginX = x rounded down to a multiple of 4, FineScroll = the rest
// (0..3); with a border column in force there is no fine scroll.
void SetPageOrigin(int x, int y);
int PageOriginX();
int PageOriginY();
int FineScroll();

// Requests a border of 0 or 1 block columns and rows (values are clamped).
// A change takes effect at the end of the next ComposeFrame, so the frame
// that carries the request still shows the old geometry.
void SetPageBorder(int columns, int rows);
// The border in force and the values derived from it.
int BorderColumns();
int BorderRows();
int LeftMargin();        // 20 * BorderColumns
int TopMargin();         // 14 * BorderRows
int VisibleWidth();      // 320 - 40 * BorderColumns
int VisibleHeight();     // 168 - 28 * BorderRows
int FirstBlockColumn();  // BorderColumns
int EndBlockColumn();    // 16 - BorderColumns (exclusive)
int FirstBlockRow();     // BorderRows
int EndBlockRow();       // 12 - BorderRows (exclusive)
// The request waiting for the next ComposeFrame.
int RequestedBorderColumns();
int RequestedBorderRows();
bool GeometryChangePending();

void ClearPage();
uint8_t GetPagePixel(int x, int y);
void PutPagePixel(int x, int y, uint8_t colour);
// Fills the 20 x 14 block whose top-left is world (x, y). Rows are not
// clipped to the page's columns (a block past the right edge runs into the
// next page row); only bytes outside the page buffer are dropped.
void FillPageBlock(int x, int y, uint8_t colour);
// The same, clipped to page rows 0..167 and columns 0..323.
void FillPageBlockClipped(int x, int y, uint8_t colour);
// The pixelating transition: cells of the given size, each filled with the
// colour of its own middle pixel; the remainder at the right and bottom of
// the 320 x 168 area stays as it is. Sizes below 1 change nothing.
void MosaicPage(int cellWidth, int cellHeight);

// ---------------------------------------------------------------------------
// ScreenSpace and the status strip

// While set, glyph colours 20..26 (background and shadow) are not drawn by
// DrawScreenImage and DrawStatusImage, so text can lie over a picture.
extern bool GlyphTransparent;

// 0 (menus: ScreenSpace is the frame), 32 (play) or 16 (framed layout).
// Values are clamped to 0..32.
void SetStatusSplit(int rows);
int StatusSplit();

void PutScreenPixel(int x, int y, uint8_t colour);
uint8_t GetScreenPixel(int x, int y);
void FillScreenRect(int x, int y, int width, int height, uint8_t colour);
// A width x height picture, row-major, one byte per pixel; colour 0 is drawn.
void DrawScreenImage(int x, int y, int width, int height, const uint8_t* data);

void PutStatusPixel(int x, int y, uint8_t colour);
uint8_t GetStatusPixel(int x, int y);
void FillStatusRect(int x, int y, int width, int height, uint8_t colour);
void DrawStatusImage(int x, int y, int width, int height, const uint8_t* data);
// Sets the whole status strip to colour 0.
void ClearStatusStrip();

// ---------------------------------------------------------------------------
// Frame composition

// The decorated frame of the small-screen option: the whole frame shifted 16
// rows down and the play rows flanked by the side patterns.
extern bool FramedLayout;
// Frame row 167 shows status row 31 (the separator line) instead of play
// row 167. Set by the game flow in every state but the logo.
extern bool SeparatorRow;
extern uint8_t SideLeft[SidePatternWidth];
extern uint8_t SideRight[SidePatternWidth];

// Builds FrameImage from PlayPage and StatusStrip, then puts a pending
// border change in force.
void ComposeFrame();
// Copies 320 bytes into frame row `row` (0..199), honouring FramedLayout.
void CopyRowToFrame(const uint8_t* source, int row);

} // namespace wob
