#include "gameflow/menus/FramedBox.h"

#include "video/Screen.h"

namespace wob {

namespace {

// One table for every style: a style reads the ten bytes from its index.
// Each row below is one style's t0..t8 and its fill t9.
constexpr uint8_t BoxColourTable[54] = {
    0,  0,  0,  0,                                   // no style starts here
    21, 22, 23, 24, 25, 26, 27, 28, 29, /* fill */ 25, // 4 raised
    26, 27, 28, 29, 25, 21, 22, 23, 24, /* fill */ 16, // 14 sunken
    59, 60, 61, 61, 61, 61, 61, 62, 63, /* none */ 0,  // 24 light frame
    61, 61, 62, 63, 61, 59, 60, 61, 61, /* none */ 0,  // 34 light frame, second shade
    16, 16, 16, 16, 16, 16, 16, 16, 16, /* none */ 0,  // 44 flat
};

} // namespace

BoxColours FramedBoxColours(uint8_t style)
{
    BoxColours colours{};
    for (int i = 0; i < 10; ++i) {
        const int at = style + i;
        colours.t[i] = at < static_cast<int>(sizeof BoxColourTable) ? BoxColourTable[at] : 0;
    }
    return colours;
}

void DrawFramedBox(int x, int y, int width, int height, uint8_t style)
{
    const BoxColours c = FramedBoxColours(style);
    const uint8_t* t = c.t;
    if (t[9] != 0)
        FillScreenRect(x + 2, y + 2, width - 4, height - 4, t[9]);

    // Outer ring: light from the top left, dark towards the bottom right.
    PutScreenPixel(x, y, t[8]);
    FillScreenRect(x + 1, y, width - 2, 1, t[7]);
    FillScreenRect(x, y + 1, 1, height - 2, t[7]);
    FillScreenRect(x + width - 1, y + 1, 1, height - 2, t[1]);
    FillScreenRect(x + 1, y + height - 1, width - 2, 1, t[1]);
    PutScreenPixel(x + width - 1, y + height - 1, t[0]);

    // Inner ring.
    PutScreenPixel(x + 1, y + 1, t[6]);
    FillScreenRect(x + 2, y + 1, width - 4, 1, t[5]);
    FillScreenRect(x + 1, y + 2, 1, height - 4, t[5]);
    FillScreenRect(x + width - 2, y + 2, 1, height - 4, t[3]);
    FillScreenRect(x + 2, y + height - 2, width - 4, 1, t[3]);
    PutScreenPixel(x + width - 2, y + height - 2, t[2]);

    // Where the light and the dark edges meet.
    PutScreenPixel(x, y + height - 1, t[4]);
    PutScreenPixel(x + 1, y + height - 2, t[4]);
    PutScreenPixel(x + width - 1, y, t[4]);
    PutScreenPixel(x + width - 2, y + 1, t[4]);
}

} // namespace wob
