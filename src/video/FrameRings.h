#pragma once
// The raised frame of the game's boxes (the menus, the status bar's panels):
// two rings, light from the top left and dark towards the bottom right, with
// the corners where the light and dark edges meet. The colours come as ten
// entries: t0..t8 the rings and corners, t9 the inside (0 leaves it).
// The drawing goes through the caller's pixel and rectangle writers, so the
// same frame lands on the screen or in the status strip.
#include <cstdint>

namespace wob {

template <class PutPixel, class FillRect>
void DrawFrameRings(int x, int y, int width, int height, const uint8_t (&t)[10], PutPixel put, FillRect fill)
{
    if (t[9] != 0)
        fill(x + 2, y + 2, width - 4, height - 4, t[9]);

    // Outer ring.
    put(x, y, t[8]);
    fill(x + 1, y, width - 2, 1, t[7]);
    fill(x, y + 1, 1, height - 2, t[7]);
    fill(x + width - 1, y + 1, 1, height - 2, t[1]);
    fill(x + 1, y + height - 1, width - 2, 1, t[1]);
    put(x + width - 1, y + height - 1, t[0]);

    // Inner ring.
    put(x + 1, y + 1, t[6]);
    fill(x + 2, y + 1, width - 4, 1, t[5]);
    fill(x + 1, y + 2, 1, height - 4, t[5]);
    fill(x + width - 2, y + 2, 1, height - 4, t[3]);
    fill(x + 2, y + height - 2, width - 4, 1, t[3]);
    put(x + width - 2, y + height - 2, t[2]);

    // Where the light and the dark edges meet.
    put(x, y + height - 1, t[4]);
    put(x + 1, y + height - 2, t[4]);
    put(x + width - 1, y, t[4]);
    put(x + width - 2, y + 1, t[4]);
}

} // namespace wob
