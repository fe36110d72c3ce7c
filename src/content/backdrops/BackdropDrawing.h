#pragma once
// The backdrop's part of every play frame: the band layout of the scanline
// table, the fill of one empty cell, the overlay pictures and the snowfall.
namespace wob {

// Rebuilds the scanline table from the bands for this frame's camera (band
// mode only).
void UpdateBands();
// Fills one empty view cell from the backdrop; false when the section has
// no picture to show (the cell then gets the section's plain colour).
bool FillBackdropViewCell(int x, int y, bool clipped);
void DrawOverlays();
void DrawSnowfall();

// Puts the backdrop group into the play step's links.
void RegisterBackdrops();

} // namespace wob
