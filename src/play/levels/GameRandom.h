#pragma once
// The engine's own random numbers. Reset on every entry into a level, so
// that recorded play unfolds exactly the same way each time.
#include <cstdint>

namespace wob {

extern uint32_t GameRandomSeed;

// An integer in 0..n-1 for 1 <= n <= 65535.
int GameRandom(int n);
void GameRandomReset();

} // namespace wob
