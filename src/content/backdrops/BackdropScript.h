#pragma once
// Backdrop scripts: every background section of a stage paints its 256 x 256
// backdrop picture at run time from a short byte script (fills, dithered
// skies, hills, pyramids, veins, stamps of small pictures, smoothing), and
// declares the palette ramps, the parallax bands and the overlay pictures
// that go with it. The scripts and their stamp pictures are compiled into
// the program from assets/backdrops.
#include <cstddef>
#include <cstdint>

namespace wob {

// Bytes of one compiled script or picture.
struct BackdropBytes {
    const uint8_t* data = nullptr;
    uint32_t size = 0;
};

// The scripts by number (section scripts and extra scripts are numbered
// apart; entry 0 and any entry with no bytes is "none") and the pictures by
// reference (0 means none: a stamp without picture is a filled rectangle).
// A picture stamped at 127 x 127 is a packed stream that starts with its
// real width and height; any other picture is width x height bytes.
struct BackdropLibrary {
    const BackdropBytes* sections = nullptr;
    int sectionCount = 0;
    const BackdropBytes* extras = nullptr;
    int extraCount = 0;
    const BackdropBytes* pictures = nullptr;
    int pictureCount = 0;
};

// The game's own scripts (generated from assets/backdrops).
extern const BackdropLibrary GameBackdrops;

// Backdrop modes (the script's first byte).
enum BackdropMode : uint8_t {
    BackdropNone = 0,      // no script ran: the section's plain colour shows
    BackdropPicture = 1,   // one picture, scrolled at the stage's divisors
    BackdropNibbles = 2,   // 4-bit pixels in 512 rows; painted, never shown
    BackdropNibblesB = 3,  // the same
    BackdropBands = 4,     // horizontal bands, each at its own speed
};

constexpr int MaxBackdropBands = 16;
constexpr int MaxBackdropOverlays = 16;
constexpr int SnowParticles = 256;

// One horizontal strip of picture rows and its speed (xNum / xDen of the
// camera's x speed, yNum / yDen of its y speed), with the plain colours
// shown just above and below it.
struct BackdropBand {
    int xNum = 0, xDen = 1, yNum = 0, yDen = 1;
    uint8_t firstRow = 0;
    uint8_t rowCount = 0;
    uint8_t colourAbove = 0;
    uint8_t colourBelow = 0;
    int xOffset = 0;
    int yOffset = 0; // the section's band offset included
};

// A picture drawn over the scene each frame, at a fixed place of the play
// area, only where the page still shows far backdrop colours.
struct BackdropOverlay {
    uint8_t x = 0, y = 0, width = 0, height = 0;
    const uint8_t* pixels = nullptr; // width x height bytes, 0 see-through
};

struct BackdropState {
    uint8_t mode = BackdropNone;
    // The separate pixel of band mode (picture row 255, column 255).
    uint8_t extraPixel = 0;
    BackdropBand bands[MaxBackdropBands];
    int bandCount = 0;
    BackdropOverlay overlays[MaxBackdropOverlays];
    int overlayCount = 0;
    // Per picture row: none of its pixels is a backdrop colour (240 and up),
    // so a band over it hides whatever lies behind.
    bool plainRow[256] = {};
    // Snowfall: page offsets of the flakes and the frame byte.
    uint16_t snow[SnowParticles] = {};
    uint8_t snowFrame = 0;
    // The script (and its extra script) was read to its end.
    bool complete = false;
};

extern BackdropState Backdrop;

// The library RunBackdropScript reads (the game's own unless a test or the
// fuzzer puts in another).
void UseBackdropLibrary(const BackdropLibrary& library);
const BackdropLibrary& CurrentBackdropLibrary();

// Paints section `section` (0..3; anything else means 0) of the current
// stage: sets the descriptor's run-time backdrop fields and runs the
// section's script and extra script. A section without a script leaves the
// mode at BackdropNone, so its plain colour shows.
void RunBackdropScript(int section);

// Runs script bytes directly (RunBackdropScript without the descriptor):
// bandOffset is added to every band's vertical offset. Reads never pass the
// given sizes; a script that ends early stops where it ends.
void PaintBackdrop(const uint8_t* script, size_t size, const uint8_t* extra, size_t extraSize, int bandOffset);

// Picture access through the mode's read and write rules; rows and columns
// wrap.
int ReadBackdropPixel(int row, int column);
void WriteBackdropPixel(int row, int column, int value);

// Rebuilds Backdrop.snow for a section with snowfall.
void ScatterSnow();

void ResetBackdrop();

} // namespace wob
