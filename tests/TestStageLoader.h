#pragma once
// Compiles one of the small stages in tests/stages with the real block
// graphics and loads it as the running level.
#include "play/levels/LevelMap.h"

namespace wobtest {

// False (with a test failure added) when the stage does not compile or
// load. gridColumn: the map column of the stage's first grid column.
bool LoadTestStage(const char* name, int& gridColumn);

// Compiles the stage into entries that LoadLevel reads in place of the
// three numbered ones (so the play step loads it as it loads any stage).
bool TestStageEntries(const char* name, int& gridColumn, wob::MemoryLevelEntries& entries, int headerEntry,
                      int mapEntry, int blockEntry);

} // namespace wobtest
