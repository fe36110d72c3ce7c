#pragma once
// The framed boxes of the menus and the result pages: two rings of light
// and dark edges around an optional fill, coloured by a style. A style is a
// start index into one table of colour bytes; the ten bytes from there
// colour the box.
#include <cstdint>

namespace wob {

enum FramedBoxStyle : uint8_t {
    BoxRaised = 4,      // menus and pages
    BoxSunken = 14,     // the stage grid's well
    BoxLight = 24,      // the selected cell's outer frame
    BoxLightInner = 34, // the selected cell's inner frame
    BoxFlat = 44,       // the other cells
};

// The ten colours of a style: t0..t8 the edges and corners, t9 the fill
// (0: the inside is left as it is).
struct BoxColours {
    uint8_t t[10];
};
BoxColours FramedBoxColours(uint8_t style);

// Draws the box into ScreenSpace.
void DrawFramedBox(int x, int y, int width, int height, uint8_t style);

} // namespace wob
