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

} // namespace wob
