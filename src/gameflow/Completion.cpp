/*
 * Turns a slot's stage records, a grid of 3 rows by 6 columns, into percentages and a map
 * position, and keeps the score and the high-score list. The position lives in Flow and is copied
 * to a counter; the score is held both in a counter and in Flow, and AddScore updates the two
 * together.
 */
#include "gameflow/Completion.h"

#include "data/Settings.h"
#include "gameflow/GameFlow.h"
#include "play/Counters.h"

namespace wob {

int StagePercent(const StageRecord& r)
{
    const int64_t totals = static_cast<int64_t>(r.coinTotal) + r.diamondTotal;
    if (totals == 0)
        return 0;
    // 64-bit sums keep the multiplication by 100 from overflowing; the division rounds down, so 3
    // of 7 gives 42.
    const int64_t found = static_cast<int64_t>(r.coins) + r.diamonds;
    return static_cast<int>(found * 100 / totals);
}

int SlotPercent(int slot)
{
    int64_t sum = 0;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 6; ++col) {
            const StageRecord r = ReadStageRecord(slot, row, col);
            if (r.coinTotal != 0 || r.diamondTotal != 0)
                sum += StagePercent(r);
        }
    // The divisor is fixed, so a stage with no recorded totals counts as 0 percent.
    return static_cast<int>(sum / StagesPerSlot);
}

bool SlotCompleted(int slot) { return ReadStageRecord(slot, 2, 5).advance >= 16; }

int MinimumPercent(int difficulty)
{
    switch (difficulty) {
    case 0: return 45;
    case 2: return 75;
    default: return 60;
    }
}

void PlaceProgressCursor()
{
    const int slot = Flow.CurrentSlot;
    if (!SlotCompleted(slot)) {
        int row = 0;
        int col = 0;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 6; ++c) {
                StageRecord rec = ReadStageRecord(slot, r, c);
                // Valid values are multiples of 16 up to 96; others are cleared in the stored
                // record too.
                if ((rec.advance & 15) != 0 || rec.advance > 96) {
                    rec.advance = 0;
                    WriteStageRecord(slot, r, c, rec);
                }
                if (rec.advance >= 16) {
                    row = r;
                    // Each 16 is one column forward, so 32 at column 1 gives column 3. The last
                    // advanced stage in row order decides.
                    col = c + rec.advance / 16;
                }
            }
        if (col > 5) {
            col = 0;
            ++row;
        }
        if (row > 2)
            row = 0;
        Flow.ProgressRow = row;
        Flow.ProgressColumn = col;
    }
    SetCounter(CntStage, Flow.ProgressRow * 6 + Flow.ProgressColumn);
}

int InsertHighScore(int32_t score, bool insert)
{
    if (score <= 0)
        return -1;
    int i = HighScoreCount - 1;
    // Walks up from the lowest entry, so each is copied down before it is overwritten. An equal
    // score also moves down, placing the newer one above it.
    while (i >= 0 && ReadHighScore(i).score <= score) {
        if (insert && i + 1 < HighScoreCount)
            WriteHighScore(i + 1, ReadHighScore(i));
        --i;
    }
    const int rank = i + 1;
    if (rank >= HighScoreCount)
        return -1;
    if (insert)
        WriteHighScore(rank, HighScoreEntry{std::string(), score});
    return rank;
}

namespace {

constexpr int AwardCount = 18;
constexpr int32_t AwardNormal[AwardCount] = {10,  50,  100, 150, 200, 250, 300,  350,  400,
                                             450, 500, 550, 600, 650, 700, 750, 1000, 2500};
constexpr int32_t AwardEasy[AwardCount] = {10,  30,  70,  100, 150, 200, 200, 250, 300,
                                           300, 350, 350, 400, 400, 450, 500, 750, 2000};
constexpr int32_t AwardHard[AwardCount] = {10,  80,  150, 200, 250, 300,  350,  400,  450,
                                           500, 550, 600, 650, 700, 750, 1000, 1250, 3500};

int32_t KeepScoreInRange(int64_t v)
{
    // A score can only grow past the cap, never below zero: a penalty that
    // would take it below zero leaves it at zero.
    if (v > ScoreCap)
        return ScoreCap;
    if (v < 0)
        return 0;
    return static_cast<int32_t>(v);
}

} // namespace

void AddScore(int32_t points)
{
    const int difficulty = GameSettings.Difficulty;
    if (difficulty != 1)
        for (int k = 0; k < AwardCount; ++k)
            if (points == AwardNormal[k]) {
                points = difficulty == 0 ? AwardEasy[k] : AwardHard[k];
                // Stopping at the first match matters: on hard, 100 becomes 150, which is itself a
                // normal award and would be raised again to 200.
                break;
            }
    SetCounter(CntScore, KeepScoreInRange(static_cast<int64_t>(GetCounter(CntScore)) + points));
    Flow.ScoreMirror = KeepScoreInRange(static_cast<int64_t>(Flow.ScoreMirror) + points);
}

} // namespace wob
