/*
 * Defines the shared level-wide state; a reset assigns a default-built one.
 */
#include "content/level/LevelState.h"

namespace wob {

LevelWideState LevelWide;

void ResetLevelWideState() { LevelWide = LevelWideState{}; }

} // namespace wob
