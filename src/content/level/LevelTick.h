#pragma once
// The level tick: once a frame while a stage is played it serves the spawn
// requests (hits, splashes, pick-ups, crates, check points), keeps the
// stage's running state (hearts, stomp chain, bonus word, found percentage),
// animates the duck's dive, death and walk out of the stage, and switches
// the stage music. The level hook reaches it with a negative mode.
#include <cstdint>

namespace wob {

enum LevelHookMode : int {
    HookTick = -1,
    HookMusicLevelStart = -2,
    HookMusicRestart = -3,
    HookMusicQuiet = -4,      // the title scene and the demonstration
    HookMusicDeath = -5,
    HookMusicFinish = -6,
};

// What the tick needs from the game flow above it.
struct LevelTickHooks {
    // Points, scaled by the difficulty.
    void (*AddScore)(int32_t points) = nullptr;
};
extern LevelTickHooks LevelTickLinks;

// mode -1: the tick; -2 to -6: the music commands.
void LevelTickHook(int mode);
void LevelTick();
void LevelMusicCommand(int mode);

// The stage's totals for the result pages.
int StageCoinsTotal();
int StageDiamondsTotal();
void ClearStageTotals();

// The found percentage needed for the exit, by difficulty.
int RequiredPercent();

} // namespace wob
