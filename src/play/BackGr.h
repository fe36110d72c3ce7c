#pragma once
// The world part of a play frame, drawn into the play page: backdrop fills of
// the empty cells, overlays, the objects layer by layer, the block pass and
// the foreground pass.
namespace wob {

// Backdrop fills, back overlays, objects of layer 1, block pass, front
// overlays, objects of layer 2.
void DrawBackLayers();
// Objects of layer 3, foreground pass, objects of layer 4.
void DrawFrontLayers();

// The scratch cell that DrawOneCell paints at page position (0, 0).
constexpr int CellScratchWidth = 20;
constexpr int CellScratchHeight = 14;
// Draws map cell (column, row) as the view would show it, with the
// backdrop standing still, into the scratch cell at the page's top-left
// corner; the page origin is left as it was. Backdrop scripts paint their
// picture with the level's own blocks this way.
void DrawOneCell(int column, int row);

} // namespace wob
