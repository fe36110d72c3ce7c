#pragma once
// How a game progresses through its save slot: percentages, the cursor on
// the 3 x 6 stage grid, the high-score table and the awards by difficulty.
#include "gameflow/SaveData.h"

#include <cstdint>

namespace wob {

// The share of coins and diamonds found, 0 when the stage holds none.
int StagePercent(const StageRecord& record);
// The sum of the stage percentages of the played stages, over 18.
int SlotPercent(int slot);
// The last stage of the slot has been finished.
bool SlotCompleted(int slot);
// Minimum percentage to go on: 45, 60 or 75 by difficulty.
int MinimumPercent(int difficulty);

// Repairs damaged advance bytes, puts the cursor behind the furthest
// finished stage and sets the stage counter to it.
void PlaceProgressCursor();

// The rank 0..9 a score would take in the table, or -1. With insert set the
// entry is made, with an empty name.
int InsertHighScore(int32_t score, bool insert);

// Points earned in play: the standard awards are translated by difficulty,
// then added to the score and its mirror, both kept within 0..999,999,999.
void AddScore(int32_t points);

} // namespace wob
