#pragma once
namespace wob {

// Plugs the level content into the play engine: the block graphics every
// stage is built from, and the title scene's credit line.
void RegisterLevelContent();

} // namespace wob
