// Percentages, the progress cursor, the high-score table, awards and the
// counters' guard.
#include "GameFlowFixture.h"

#include "gameflow/Completion.h"

using namespace wob;
using wobtest::GameFlowTest;

// Coins and diamonds count alike and the fraction is dropped: 2 of 3 gives 66, 3 of 7 gives 42. A
// stage with nothing to collect gives 0 instead of dividing by zero.
TEST(StagePercent, Table)
{
    struct Case {
        int coins, diamonds, coinTotal, diamondTotal, percent;
    } cases[] = {
        {0, 0, 0, 0, 0}, {5, 0, 10, 0, 50}, {1, 1, 2, 1, 66}, {10, 2, 10, 2, 100}, {3, 0, 7, 0, 42},
    };
    for (const Case& c : cases) {
        StageRecord r;
        r.coins = c.coins;
        r.diamonds = c.diamonds;
        r.coinTotal = c.coinTotal;
        r.diamondTotal = c.diamondTotal;
        EXPECT_EQ(StagePercent(r), c.percent);
    }
}

TEST_F(GameFlowTest, SlotPercentCountsUnplayedStagesAsZero)
{
    StageRecord full;
    full.coins = full.coinTotal = 4;
    // Nine full stages fill row 0 and half of row 1. The 50 percent expected below means that a
    // slot counts 18 stages, the other nine as zero.
    for (int s = 0; s < 9; ++s)
        WriteStageRecord(1, s / 6, s % 6, full);
    EXPECT_EQ(SlotPercent(1), 50);
    EXPECT_EQ(SlotPercent(0), 0);
    EXPECT_EQ(SlotPercent(9), 0) << "no such slot";
}

TEST_F(GameFlowTest, ProgressCursorFollowsTheFurthestFinishedStage)
{
    struct Case {
        std::vector<std::pair<int, uint8_t>> advances; // stage, advance byte
        // Advance 16 leads one stage on and 32 two, but not beyond the start of the next row: 32
        // on stage 5 gives stage 6, not 7. Valid bytes are multiples of 16 up to 96.
        int row, column;
    } cases[] = {
        {{}, 0, 0},
        {{{0, 16}, {1, 16}}, 0, 2},
        {{{5, 16}}, 1, 0},
        {{{4, 32}}, 1, 0},
        {{{5, 32}}, 1, 0},
        {{{0, 16}, {1, 17}}, 0, 1},  // a damaged byte is repaired to 0
        {{{0, 16}, {1, 112}}, 0, 1}, // above 96 too
        {{{16, 32}}, 0, 0},          // past the last row: back to row 0
    };
    for (const Case& c : cases) {
        ResetSaveData();
        for (auto [stage, adv] : c.advances) {
            StageRecord r;
            r.advance = adv;
            WriteStageRecord(0, stage / 6, stage % 6, r);
        }
        Flow.CurrentSlot = 0;
        PlaceProgressCursor();
        EXPECT_EQ(Flow.ProgressRow, c.row);
        EXPECT_EQ(Flow.ProgressColumn, c.column);
        EXPECT_EQ(GetCounter(CntStage), c.row * 6 + c.column);
        // The repair must reach the stored record too, not just the cursor.
        for (auto [stage, adv] : c.advances) {
            if ((adv & 15) || adv > 96) {
                EXPECT_EQ(ReadStageRecord(0, stage / 6, stage % 6).advance, 0);
            }
        }
    }
}

TEST_F(GameFlowTest, HighScoreTable)
{
    const int32_t scores[] = {900, 800, 700, 600, 500, 400, 300, 200, 100, 50};
    for (int i = 0; i < 10; ++i)
        WriteHighScore(i, {"P" + std::to_string(i), scores[i]});
    struct Case {
        int32_t score;
        int rank;
    } cases[] = {{0, -1}, {-5, -1}, {49, -1}, {50, 9}, {51, 9}, {900, 0}, {901, 0}, {650, 3}};
    // With false the call only reports the rank. Had it inserted 900 and 901, the later 650 would
    // rank 5 instead of 3. Scores of zero or less, or below the last entry, give -1.
    for (const Case& c : cases)
        EXPECT_EQ(InsertHighScore(c.score, false), c.rank) << c.score;

    // With true the entry goes in with an empty name. The old 800 of P1 moves down to place 2, and
    // the 50 falls off the end.
    EXPECT_EQ(InsertHighScore(800, true), 1) << "equal scores go above";
    EXPECT_EQ(ReadHighScore(1).score, 800);
    EXPECT_EQ(ReadHighScore(1).name, "");
    EXPECT_EQ(ReadHighScore(2).name, "P1");
    EXPECT_EQ(ReadHighScore(9).score, 100) << "the last entry dropped out";
}

TEST_F(GameFlowTest, AwardsByDifficulty)
{
    // Difficulty 1 awards the points as given; 0 pays less and 2 more, though small amounts such
    // as 123 and 10 can pass unchanged.
    struct Case {
        int difficulty;
        int32_t points, awarded;
    } cases[] = {{0, 2500, 2000}, {0, 123, 123}, {0, 50, 30}, {1, 2500, 2500},
                 {2, 2500, 3500}, {2, 10, 10},   {2, 1000, 1250}};
    for (const Case& c : cases) {
        GameSettings.Difficulty = static_cast<uint8_t>(c.difficulty);
        SetCounter(CntScore, 0);
        // Both totals start at zero, so each must show exactly the award.
        Flow.ScoreMirror = 0;
        AddScore(c.points);
        EXPECT_EQ(GetCounter(CntScore), c.awarded);
        EXPECT_EQ(Flow.ScoreMirror, c.awarded);
    }
    // The score is held between 0 and ScoreCap: 95 of these 100 points are lost, and taking 50
    // from 20 leaves 0.
    GameSettings.Difficulty = 1;
    SetCounter(CntScore, ScoreCap - 5);
    AddScore(100);
    EXPECT_EQ(GetCounter(CntScore), ScoreCap);
    SetCounter(CntScore, 20);
    AddScore(-50);
    EXPECT_EQ(GetCounter(CntScore), 0);
}

TEST(Counters, GuardNoticesEditsBehindItsBack)
{
    ResetCounters(4);
    EXPECT_EQ(GetCounter(CntStage), 4);
    EXPECT_EQ(GetCounter(CntLives), 3);
    EXPECT_EQ(GetCounter(CntMaxEnergy), 2);
    EXPECT_EQ(GetCounter(CntScore), 0);
    SetCounter(CntLives, 9);
    EXPECT_TRUE(CountersIntact());
    // An index out of range reads as 0, and writing to one changes nothing.
    EXPECT_EQ(GetCounter(7), 0);
    SetCounter(-1, 5); // ignored

    // Flipping a bit directly bypasses SetCounter, so the guard is not brought up to date. Only
    // ResetCounters makes the counters intact again.
    CounterMemoryForTests()[CntLives] ^= 0x40; // a memory editor at work
    EXPECT_FALSE(CountersIntact());
    SetCounter(CntScore, 10);
    EXPECT_FALSE(CountersIntact()) << "an honest write does not hide the edit";
    ResetCounters(0);
    EXPECT_TRUE(CountersIntact());
}
