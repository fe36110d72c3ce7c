#pragma once
// Drawing into the play page in world pixels: the 20 x 14 blocks of the
// level map, sprites, icons, pictures that may only cover background
// colours, and the fills of empty map cells from the backdrop picture.
//
// Every routine converts world (x, y) to a page offset with PageOriginX and
// PageOriginY (the backdrop fills also use FineScroll). Colour 0 is the
// transparent colour of every image with transparency. Nothing here
// allocates memory, and nothing writes outside the play page: the members
// without clipping expect the caller to keep the image inside the page, and
// when it does not they fall back to their clipped twin.
#include <cstdint>

namespace wob {

constexpr int BlockWidth = 20;
constexpr int BlockHeight = 14;
// An opaque block image: 14 rows of 20 bytes, top row first.
constexpr int OpaqueBlockBytes = BlockWidth * BlockHeight;
// A masked block image: byte 0 the first block row holding pixels (0..13),
// byte 1 the number of stored rows (low 5 bits; 0 = empty), then the stored
// rows of 20 bytes. Pixel 0 is transparent.
constexpr int MaskedBlockHeaderBytes = 2;

// The block graphics shared by every stage. Number n (1-based) is entry
// n - 1 of the registered table; 0 or a number above the count draws
// nothing. An entry is read as an opaque or as a masked image according to
// the opaque bit of the graphic word that names it.
constexpr int BlockGraphicsCount = 217;
// Registered once at start-up. The table (count pointers) must outlive the
// game; a null table or a count below 1 leaves no graphics. With the byte
// size of every entry (sizes, count values) a graphic word never makes the
// drawing read past its entry, whatever the level data says: an entry too
// short for an opaque image draws nothing as one, and a masked image draws
// only the rows its entry holds.
void SetBlockGraphics(const uint8_t* const* table, int count, const uint16_t* sizes = nullptr);
int BlockGraphicsLoaded();
// The image of graphic number n, or null when there is none.
const uint8_t* BlockGraphic(int n);

// A graphic word of a block record.
constexpr uint16_t GraphicNumberMask = 0x0FFF;
constexpr uint16_t GraphicOpaque = 0x1000;     // drawn as a full rectangle, no transparency
constexpr uint16_t GraphicForeground = 0x2000; // (first layer only) drawn in front of the hero
constexpr uint16_t GraphicFlipped = 0x4000;    // upside down
constexpr uint16_t GraphicMirrored = 0x8000;   // left-right

// ---------------------------------------------------------------------------
// Blocks: x, y is the top-left world pixel; offset is added to every drawn
// pixel (mod 256); flipped draws the rows upside down.

void DrawBlock(int x, int y, const uint8_t* data, uint8_t offset, bool flipped);
void DrawBlockClipped(int x, int y, const uint8_t* data, uint8_t offset, bool flipped);
// Always clipped (the map drawing uses it for cells wholly inside as well).
void DrawBlockMirrored(int x, int y, const uint8_t* data, uint8_t offset, bool flipped);
void DrawMaskedBlock(int x, int y, const uint8_t* data, uint8_t offset, bool flipped);
void DrawMaskedBlockClipped(int x, int y, const uint8_t* data, uint8_t offset, bool flipped);
void DrawMaskedBlockMirrored(int x, int y, const uint8_t* data, uint8_t offset, bool flipped);
void DrawMaskedBlockMirroredClipped(int x, int y, const uint8_t* data, uint8_t offset, bool flipped);

// Draws the graphic named by a graphic word with the member that its
// opaque and mirrored bits and the clipped choice call for; the flipped bit
// is passed on. Nothing for graphic number 0 or one above the count.
void DrawBlockGraphic(int x, int y, uint16_t word, uint8_t shade, bool clipped);

// ---------------------------------------------------------------------------
// Sprites and other images: width x height bytes, row-major, top row first,
// pixel 0 transparent.

// Clipped to the page.
void DrawSprite(int x, int y, int width, int height, const uint8_t* data, uint8_t offset, bool flipped);
void DrawSpriteMirrored(int x, int y, int width, int height, const uint8_t* data, uint8_t offset,
                        bool flipped);
// An icon whose width is a multiple of 4 (at most 252) that the caller keeps
// inside the page.
void DrawPageIcon(int x, int y, int width, int height, const uint8_t* data, uint8_t offset, bool flipped);
// An image (size: low byte width, high byte height) at page offset
// pageOffset + FineScroll (pageOffset = row * 324 + column) that passes
// behind foreground colours: a pixel is written only when it is not 0 and
// the page pixel it replaces is at least threshold. Pixels whose offset falls
// outside the page are dropped.
void DrawBehind(int pageOffset, uint16_t size, const uint8_t* data, uint8_t threshold);

// ---------------------------------------------------------------------------
// Backdrop fills of empty map cells

// The backdrop picture: 256 rows of 256 pixels, addressed row * 256 +
// column; both wrap around, so the picture repeats in both directions.
constexpr int BackdropSize = 256;
extern uint8_t BackdropImage[BackdropSize * BackdropSize];
// Parallax of the backdrop picture, set by the world drawing: a divisor of 0
// keeps the picture still on the screen, 1 moves it with the world, n at
// 1/n of the camera speed; the offsets are added to the camera first.
extern int BackdropDivX;
extern int BackdropDivY;
extern int BackdropOffX;
extern int BackdropOffY;

// One record per page row, rewritten every frame by the band layout.
struct ScanlineRecord {
    // High byte 0xFF: the row is the plain colour of the low byte. Otherwise
    // the high byte is a backdrop row and the low byte the column shown at
    // screen column 0.
    uint16_t base;
    // 0: none. Otherwise a backdrop row (high byte) and start column (low
    // byte) drawn over the base; its pixels 0xF0..0xFF are transparent.
    uint16_t overlay;
};
extern ScanlineRecord ScanlineTable[168];

// The 20 x 14 cell at world (x, y) from BackdropImage.
void FillBackdropCell(int x, int y);
void FillBackdropCellClipped(int x, int y);
// n adjacent cells of one block row from the scanline table, unclipped.
void FillScanlineRun(int x, int y, int n);
void FillScanlineCellClipped(int x, int y);

// No graphics, backdrop and scanline table cleared, parallax 0 (for tests).
void ResetBlocks();

} // namespace wob
