#pragma once
// The seven counters of the running game, kept under a guard against memory
// editing: the stored values are masked and carry a check value, and a
// change made behind the game's back raises the alarm.
#include <cstdint>

namespace wob {

enum CounterIndex {
    CntStage = 0,     // stage number 0..17 (practice 0..1)
    CntUnused = 1,
    CntLives = 2,     // the game is over when this drops below 0
    CntCoins = 3,     // in the current stage
    CntDiamonds = 4,  // in the current stage
    CntScore = 5,     // capped at 999,999,999
    CntMaxEnergy = 6, // energy points the player refills to
    CounterCount = 7
};

constexpr int32_t ScoreCap = 999999999;

int32_t GetCounter(int index);
void SetCounter(int index, int32_t value);
// Clears all seven, then lives 3, maximum energy 2 and the given stage.
void ResetCounters(int32_t stage);
// False once the stored counters were altered other than through SetCounter.
bool CountersIntact();

} // namespace wob

namespace wob {
// The raw masked storage, so that the guard's tests can play the memory editor.
uint32_t* CounterMemoryForTests();
} // namespace wob
