#pragma once
// The player's results in memory, in the byte layout of the save files:
// six save slots of 18 stage records (slots 0..2 for the main levels, 3..5
// for the expansion levels) and the high-score table of ten entries.
#include <cstdint>
#include <string>

namespace wob {

constexpr int SlotCount = 6;
constexpr int SlotBytes = 404;
constexpr int StageRecordBytes = 22;
constexpr int StagesPerSlot = 18;
constexpr int HighScoreCount = 10;
constexpr int HighScoreEntryBytes = 37;
constexpr int HighScoreImageBytes = 8 + HighScoreCount * HighScoreEntryBytes; // 378
constexpr int ProgressImageBytes = SlotCount * SlotBytes;                      // 2424

struct StageRecord {
    int32_t coins = 0;
    int32_t diamonds = 0;
    int32_t coinTotal = 0;
    int32_t diamondTotal = 0;
    int32_t score = 0;       // score earned in the stage
    uint8_t energyFound = 0; // 1 if the maximum energy grew during the stage
    uint8_t advance = 0;     // 16 x stages advanced when finished; 0 = not finished
};

struct HighScoreEntry {
    std::string name; // at most 32 characters of the font's character set
    int32_t score = 0;
};

struct SaveImages {
    uint8_t progress[ProgressImageBytes] = {};
    uint8_t hiscores[HighScoreImageBytes] = {};
    // How often each level set reached 100 % in every stage (0..31 each).
    int completions[2] = {0, 0};
};

extern SaveImages Saves;

void ResetSaveData();

// Invalid slot, row or column numbers read as an empty record and ignore writes.
StageRecord ReadStageRecord(int slot, int row, int column);
void WriteStageRecord(int slot, int row, int column, const StageRecord& record);
// Sets all 404 bytes of the slot to zero.
void ClearSlot(int slot);

HighScoreEntry ReadHighScore(int index);
void WriteHighScore(int index, const HighScoreEntry& entry);

} // namespace wob
