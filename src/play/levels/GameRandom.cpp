/*
 * Draws numbers by stepping one shared linear congruential seed.
 */
#include "play/levels/GameRandom.h"

namespace wob {

uint32_t GameRandomSeed = 0;

int GameRandom(int n)
{
    GameRandomSeed = GameRandomSeed * 0x08088405u + 1u;
    const uint64_t product = static_cast<uint64_t>(GameRandomSeed) * static_cast<uint16_t>(n);
    // The high half is below n: seed 0x80000000 with n = 10 gives 5.
    return static_cast<int>(product >> 32);
}

void GameRandomReset() { GameRandomSeed = 0; }

} // namespace wob
