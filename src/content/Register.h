#pragma once
namespace wob {

// Plugs the level content into the play engine: the block graphics every
// stage is built from, the title scene's credit line, and the spawner with
// the object catalogue's animations, and the status bar.
void RegisterLevelContent();

} // namespace wob
