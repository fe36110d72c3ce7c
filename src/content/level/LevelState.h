#pragma once
// The running stage's level-wide state: what the level tick keeps from frame
// to frame (hearts, the stomp chain, the bonus word, the found percentage)
// and what the status bar and the result pages show of it. One instance,
// reset at every stage start.
#include <cstdint>

namespace wob {

struct LevelWideState {
    uint16_t frameCount = 0;      // ticks of the level tick
    int32_t energy = 0;           // hearts the duck has now; the maximum energy counter is the ceiling
    int32_t chainCount = 0;       // stomps in a row, 0..9
    char bonusWord[8] = "wobbert"; // a collected letter turns upper case in place
    int32_t coinsTotal = 0;       // counted at stage start
    int32_t diamondsTotal = 0;
    int32_t foundPercent = 0;     // (coins + diamonds collected) x 100 / (coinsTotal + diamondsTotal)
    int32_t requiredPercent = 0;  // 45, 60 or 75 by difficulty
    bool requirementMet = false;
    bool requirementMetBefore = false;
    bool bossMusicOn = false;     // the boss track is playing
    bool specialMusicOn = false;  // a finish or death variant of the stage music is playing
    int32_t exitAdvance = 0;      // stages the exit being taken advances
};

extern LevelWideState LevelWide;

// Back to the state of a stage not yet started.
void ResetLevelWideState();

} // namespace wob
