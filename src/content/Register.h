#pragma once
namespace wob {

// Plugs the game's subsystems into the game flow and the play engine: the
// play step and stage table, the font, the block graphics. Run once by the
// game's start-up before anything is played.
void RegisterGame();

} // namespace wob
