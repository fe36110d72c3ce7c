#pragma once
// Compiles one of the small stages in tests/stages with the real block
// graphics and loads it as the running level.
namespace wobtest {

// False (with a test failure added) when the stage does not compile or
// load. gridColumn: the map column of the stage's first grid column.
bool LoadTestStage(const char* name, int& gridColumn);

} // namespace wobtest
