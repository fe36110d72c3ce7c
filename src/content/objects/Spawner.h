#pragma once
// The spawner: the level hook the play step calls for every strip of map
// cells that comes into reach. Each cell's object code becomes one or two
// objects of the catalogue; the cell is then marked used so that it spawns
// once, until the engine re-arms it.
namespace wob {

// column, row: the rectangle's top-left cell; columnSpan + 1 columns and
// rowSpan + 1 rows. mode 0 or more: a spawn scan whose pick-ups appear
// after mode frames. The negative modes are the per-frame level tick and
// the music commands (content/level/LevelTick.h).
void LevelHook(int column, int row, int columnSpan, int rowSpan, int mode);

// The spawn scan alone.
void SpawnScan(int column, int row, int columnSpan, int rowSpan, int mode);

// Hooks the spawner needs from above and from the level tick; each may be
// empty, and then that part does nothing.
struct SpawnerHooks {
    // The platform chime of a platform cell, at the cell's corner (quarter
    // pixels), panned and pitched by where it lies from the hero.
    void (*PlatformChime)(int x, int y) = nullptr;
    // Whether the expansion set is being played: there a scroll-lock mark
    // lets the view settle at once while the screen fades.
    bool (*ExpansionSetPlayed)() = nullptr;
};
extern SpawnerHooks Spawner;

// Registers the level hook and the object animations with the play engine.
void RegisterSpawner();

} // namespace wob
