#include "gameflow/menus/FramedBox.h"

#include "video/FrameRings.h"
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
    DrawFrameRings(
        x, y, width, height, c.t, [](int px, int py, uint8_t colour) { PutScreenPixel(px, py, colour); },
        [](int rx, int ry, int w, int h, uint8_t colour) { FillScreenRect(rx, ry, w, h, colour); });
}

} // namespace wob
