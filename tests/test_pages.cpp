// The pages between the stages: the stage-selection grid and its cursor in a
// finished slot, the result pages' texts and closing, and the high-score
// page's name entry.
#include "GameFlowFixture.h"

#include "data/Text.h"
#include "gameflow/Completion.h"
#include "gameflow/menus/Menus.h"
#include "gameflow/select/Pages.h"
#include "video/Font.h"

#include <string>
#include <vector>

using namespace wob;
using wobtest::GameFlowTest;

namespace {

// Gives each test a reset screen, registered menus and pages, a loaded font and an empty sound
// queue, so that pixels, text widths and sound counts depend only on what the test itself does.
class PagesTest : public GameFlowTest {
protected:
    void SetUp() override
    {
        GameFlowTest::SetUp();
        InitScreen();
        ResetMenus();
        ResetPages();
        RegisterMenus();
        RegisterPages();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test measures or
        // draws text with a font that failed to load.
        ASSERT_TRUE(LoadFont());
        Flow.LogoInFontBuffer = false;
        // Must stay last: SoundsNamed counts the whole queue, and sounds left from the set-up
        // would be counted with the test's own.
        ClearSounds();
    }
    void TearDown() override
    {
        ResetPages();
        ResetMenus();
        GameFlowTest::TearDown();
    }
    // Writes a record with 10 coins to be had, so each collected coin is worth ten percent: 7
    // coins give the 70 that the grey-picture test looks for.
    static void Reach(int slot, int row, int column, int coins = 5, uint8_t advance = 16)
    {
        StageRecord r;
        r.coinTotal = 10;
        r.coins = coins;
        r.advance = advance;
        WriteStageRecord(slot, row, column, r);
    }
    // Counts the queued requests for one wave. Sample numbers start at 1 and WaveList at 0, hence
    // the minus one; the test for a sample above 0 must come first, or a request with sample 0
    // would read before the list.
    int SoundsNamed(const char* name) const
    {
        int n = 0;
        for (const SoundRequest& r : SoundQueue)
            n += r.sample > 0 && std::string(WaveList[r.sample - 1].name) == name;
        return n;
    }
    // Runs the page's steps as the frame driver does, with its frame counter.
    template <typename StepFn>
    int RunUntilFinished(StepFn step, int limit)
    {
        // Returns how many steps reported that the page was still running, which is also the index
        // of the step that ended it, or -1 if the limit ran out first. The counter moves on after
        // the final step too.
        for (int i = 0; i < limit; ++i) {
            const bool running = step();
            ++Flow.FrameCounter;
            if (!running)
                return i;
        }
        return -1;
    }
};

TEST_F(PagesTest, EmptySlotShowsOnlyTheFirstCellInColour)
{
    Flow.CurrentSlot = 0;
    PlaceProgressCursor();
    EXPECT_EQ(Flow.ProgressRow, 0);
    EXPECT_EQ(Flow.ProgressColumn, 0);
    // The pixels are read straight after this call, with no step run, so it has to draw the grid
    // itself.
    SetUpStageSelect();
    // Cell (0, 0) shows the reached look, every other cell the first look,
    // which is drawn in the page's dark colours 32..41 only.
    auto firstLookOnly = [](int row, int column) {
        for (int y = 0; y < StagePictureSide; ++y)
            for (int x = 0; x < StagePictureSide; ++x) {
                const uint8_t c = GetScreenPixel(GridCellX(column) + x, GridCellY(row) + y);
                if (c < 32 || c > 41)
                    return false;
            }
        return true;
    };
    EXPECT_FALSE(firstLookOnly(0, 0)) << "the chosen stage is drawn in its reached look";
    // Stages are numbered along the rows, six to a row: stage 8 is row 1, column 2. The loop
    // starts at 1 because stage 0 is the one in its reached look.
    for (int stage = 1; stage < 18; ++stage)
        EXPECT_TRUE(firstLookOnly(stage / 6, stage % 6)) << "stage " << stage;
}

TEST_F(PagesTest, ReachedCellsShowGreyPicturesWithTheirPercentage)
{
    Flow.CurrentSlot = 0;
    Reach(0, 0, 0, 7);
    PlaceProgressCursor();
    // The cursor has to move on to column 1: cell 0 is then a reached cell that is not the chosen
    // one, which is what shows in grey.
    ASSERT_EQ(Flow.ProgressColumn, 1);
    SetUpStageSelect();
    int grey = 0, digits = 0;
    for (int y = 0; y < StagePictureSide; ++y)
        for (int x = 0; x < StagePictureSide; ++x) {
            const uint8_t c = GetScreenPixel(GridCellX(0) + x, GridCellY(0) + y);
            // Colours 16 to 31 count as picture and those above 31 as digits; a pixel below 16
            // counts as neither.
            grey += c >= 16 && c <= 31;
            digits += c > 31;
        }
    EXPECT_GT(grey, 0);
    EXPECT_GT(digits, 0) << "70 in big digits over the picture";
    for (int x = 0; x < StagePictureSide; ++x)
        ASSERT_TRUE(GetScreenPixel(GridCellX(0) + x, GridCellY(0)) >= 16 &&
                    GetScreenPixel(GridCellX(0) + x, GridCellY(0)) <= 31)
            << "the top row is below the digits: grey only";
}

TEST_F(PagesTest, HeadingNamesTheFileItsPercentageAndTotalScore)
{
    // The percentage is padded with spaces to five characters, so 5 has four before it and 100 has
    // two. The score is padded with zeros to nine digits, so 1234 becomes 000001234.
    struct Case {
        uint8_t language;
        int file, percent;
        int64_t score;
        const char* text;
    } cases[] = {
        {English, 1, 5, 1234, "FILE 1:    5%   TOTAL SCORE:  000001234"},
        {German, 3, 100, 999999999, "DATEI 3:  100%   PUNKTE:  999999999"},
        {Spanish, 2, 40, 0, "ARCHIVO 2:   40%   PUNTAJE:  000000000"},
    };
    for (const Case& c : cases) {
        GameSettings.Language = c.language;
        EXPECT_EQ(StageSelectHeading(c.file, c.percent, c.score), c.text);
    }
}

TEST_F(PagesTest, SlotTotalScoreStaysWithinItsRangeAfterEveryAddition)
{
    StageRecord r;
    r.score = -50;
    WriteStageRecord(0, 0, 0, r);
    // Holding only the final sum within its range would give -50 + 30 = -20 and so 0. The expected
    // 30 needs the total raised to 0 before this record is added.
    r.score = 30;
    WriteStageRecord(0, 0, 1, r);
    EXPECT_EQ(SlotTotalScore(0), 30) << "a sum below 0 becomes 0 before the next is added";
    // The total is 999999999 after the first of these records. Adding the second to it makes
    // 2999999999, which does not fit a signed 32-bit integer, before it is cut back.
    r.score = 2000000000;
    WriteStageRecord(1, 0, 0, r);
    WriteStageRecord(1, 0, 1, r);
    EXPECT_EQ(SlotTotalScore(1), 999999999);
}

TEST_F(PagesTest, FinishedSlotCursorJumpsOverUnreachedStages)
{
    // Stage numbers are row * 6 + column. The move sound goes with the attempt, not the result:
    // right from stage 2 with nothing further reached sounds though the cursor stays, while a key
    // that points off the grid's edge is silent.
    struct Case {
        const char* what;
        std::vector<int> reached; // stage numbers reached besides the last
        int start;
        uint16_t key;
        int expected;
        bool moveSound;
    } cases[] = {
        {"right to the next reached", {0, 1, 2}, 1, VkRight, 2, true},
        {"right over a gap", {0, 1, 3}, 1, VkRight, 3, true},
        {"right with nothing reached to the right", {0, 1, 2}, 2, VkRight, 2, true},
        {"right in column 5", {0, 5}, 5, VkRight, 5, false},
        {"down a row", {0, 6}, 0, VkDown, 6, true},
        {"left in column 0", {0}, 0, VkLeft, 0, false},
    };
    for (const Case& c : cases) {
        // The cases share one test and so one set of globals; without these resets the stages
        // reached in one case would be landing places in the next.
        ResetSaveData();
        ClearKeys();
        ClearSounds();
        // The last stage, number 17, is reached in each case; that is what makes the slot a
        // finished one, where the cursor may roam.
        Reach(0, 2, 5);
        for (int s : c.reached)
            Reach(0, s / 6, s % 6);
        Flow.CurrentSlot = 0;
        Flow.ProgressRow = c.start / 6;
        Flow.ProgressColumn = c.start % 6;
        SetUpStageSelect();
        Flow.FrameCounter = 40;
        // One step without a key, followed by clearing the queue, leaves only the sounds of the
        // key press to be counted.
        StageSelectStep();
        ClearSounds();
        KeyEvent(c.key, true);
        StageSelectStep();
        KeyEvent(c.key, false);
        EXPECT_EQ(Flow.ProgressRow * 6 + Flow.ProgressColumn, c.expected) << c.what;
        EXPECT_EQ(SoundsNamed("wavXylofoon") > 0, c.moveSound) << c.what;
    }
}

TEST_F(PagesTest, SelectionClosesWithAFadeAfterFrame70)
{
    Flow.CurrentSlot = 0;
    SetUpStageSelect();
    // Enter is down from the start and never released. It must have no effect on the early frames,
    // and a sound queued again during the fade would raise the flute count above two.
    KeyEvent(VkReturn, true);
    Flow.FrameCounter = 0;
    const int frames = RunUntilFinished(StageSelectStep, 200);
    // Enter is seen on frame 71; the fade-out then runs from -31 to 0.
    EXPECT_EQ(frames, 71 + 31);
    EXPECT_FALSE(Flow.LeaveRequested);
    EXPECT_EQ(SoundsNamed("wavFlute"), 2);
}

TEST_F(PagesTest, EscOnTheSelectionAsksToLeaveWithOneBackSound)
{
    Flow.CurrentSlot = 0;
    SetUpStageSelect();
    Flow.FrameCounter = 10;
    KeyEvent(VkEscape, true);
    StageSelectStep();
    // Pressed again when leaving has already been asked for; a second back sound would make the
    // count four.
    KeyEvent(VkEscape, true);
    StageSelectStep();
    EXPECT_TRUE(Flow.LeaveRequested);
    EXPECT_EQ(SoundsNamed("wavXylofoon"), 2) << "the back sound's two notes, once";
}

TEST_F(PagesTest, StageFailedTextsFollowTheCountsAndLanguage)
{
    // The field named line is the index of the one result line compared. The cases cover singular
    // and plural, with 0 taking the plural, and sentences whose word order puts the counts on
    // different lines.
    struct Case {
        uint8_t language;
        int percent, coins, diamonds, minimum;
        int line;
        const char* text;
    } cases[] = {
        {English, 40, 1, 1, 60, 2, "COIN AND 1 DIAMOND."},
        {English, 40, 12, 0, 60, 1, "STAGE FOR 40% WITH 12"},
        {English, 40, 12, 0, 60, 2, "COINS AND 0 DIAMONDS."},
        {English, 40, 12, 0, 75, 5, "MUST REACH AT LEAST 75%."},
        {Dutch, 40, 2, 1, 60, 0, "JE HEBT MET 2 MUNTEN EN"},
        {Dutch, 40, 2, 1, 60, 1, "1 DIAMANT EEN SCORE"},
        {German, 33, 2, 3, 45, 1, "MÜNZEN UND 3 DIAMANTEN"},
        {German, 33, 2, 3, 45, 4, "45% FÜR DEN NÄCHSTEN"},
        {French, 10, 1, 2, 60, 1, "POUR 10% AVEC 1 PIÈCE DE"},
        {Italian, 10, 1, 2, 60, 1, "LIVELLE PER 10% CON 1"},
        {Spanish, 10, 1, 2, 60, 5, "MENOS EL 60%."},
        {English, 40, 123456, 0, 60, 1, "STAGE FOR 40% WITH 1234"}, // cut to four characters
    };
    for (const Case& c : cases) {
        GameSettings.Language = c.language;
        const ResultLines t = StageFailedLines(c.percent, c.coins, c.diamonds, c.minimum);
        // The page texts are Latin-1, one byte for a letter such as Ü, while the literals here are
        // UTF-8, so the line is converted before the comparison.
        EXPECT_EQ(Utf8FromLatin1(t.lines[c.line]), c.text);
    }
}

TEST_F(PagesTest, EndingPagesNameTheFileInEveryLanguage)
{
    // Both arrays are indexed by the language number. The file number 2 is in the last line only
    // where the wording breaks that way, as in Dutch, French and Italian.
    const char* lastLines[6] = {"WILL BE RESET.", "BESTAND 2 WORDT GEWIST.", "WIRD ZURÜCKGESETZT.",
                                "2 SERA REMIS À ZÉRO.", "FILE 2 SARÀ RESETTATO.", "SERÁ REAJUSTADO."};
    const char* headings[6] = {"CONGRATULATIONS!", "GEFELICITEERD!", "GLÜCKWÜNSCHE!",
                               "FÉLICITATIONS !", "CONGRATULAZIONI!", "¡FELICIDADES!"};
    for (uint8_t language = 0; language < 6; ++language) {
        GameSettings.Language = language;
        const ResultLines t = AllPerfectLines(2);
        EXPECT_EQ(Utf8FromLatin1(t.lines[5]), lastLines[language]);
        EXPECT_EQ(Utf8FromLatin1(t.heading), headings[language]);
        EXPECT_FALSE(GameCompletedLines().lines[0].empty());
    }
    GameSettings.Language = 9;
    EXPECT_TRUE(GameCompletedLines().lines[0].empty()) << "a language outside 0..5 shows nothing";
}

TEST_F(PagesTest, ResultPageClosesOnlyWhenAllowed)
{
    SetUpResultPage(gsGameCompleted);
    KeyEvent(VkReturn, true);
    Flow.FrameCounter = 0;
    // Enter is down all this time, so only the false argument keeps the page open. The counter
    // stays at 0 because this loop does not advance it.
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE(ResultPageStep(false));
    EXPECT_TRUE(ResultPageStep(true));
    EXPECT_EQ(Flow.FrameCounter, -31);
    // The step does not count frames itself. The page reports running from -30 to -1 and ends on
    // the step that sees 0.
    while (Flow.FrameCounter < 0) {
        ++Flow.FrameCounter;
        if (Flow.FrameCounter < 0) {
            EXPECT_TRUE(ResultPageStep(true));
        }
    }
    EXPECT_FALSE(ResultPageStep(true));
}

TEST_F(PagesTest, NameCharactersAreCapitalsTheFontHasWithinTheWidth)
{
    const int wide = 200;
    // An accepted value of 0 means the character is refused. The width limit is inclusive: a W
    // fits a limit of exactly its own width. The 32-character case has a limit of 10000 so that
    // width cannot be the reason for refusing.
    struct Case {
        const char* what;
        std::string name;
        uint8_t typed;
        int limit;
        uint8_t accepted;
    } cases[] = {
        {"a capital", "", 'A', wide, 'A'},
        {"a small letter becomes a capital", "", 'q', wide, 'Q'},
        {"an accented small letter", "", 0xE9, wide, 0xC9},
        {"a digit", "AB", '7', wide, '7'},
        {"a control character", "", 9, wide, 0},
        {"the cursor glyph", "", 166, wide, 0},
        {"a character the font lacks", "", 0x80, wide, 0},
        {"over the width", "", 'W', TextWidth("W") - 1, 0},
        {"just at the width", "", 'W', TextWidth("W"), 'W'},
        {"past 32 characters", std::string(32, 'I'), 'I', 10000, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AcceptNameCharacter(c.name, c.typed, c.limit), c.accepted) << c.what;
}

TEST_F(PagesTest, TypedNameIsStoredWithEnterAndClosingWaits71Frames)
{
    // The lower score goes in first, so inserting 1000 at rank 0 has to push 500 down to rank 1,
    // which is checked after the name is stored.
    InsertHighScore(500, true);
    Flow.NewScoreRank = InsertHighScore(1000, true);
    ASSERT_EQ(Flow.NewScoreRank, 0);
    SetUpHighScores();
    EXPECT_TRUE(KeyboardTyping);
    // One key stroke lasting one frame. A character of 0 stands for a key that types nothing, such
    // as backspace; the release lets the same key count as new next time.
    auto type = [](uint16_t vk, uint8_t character) {
        KeyEvent(vk, true);
        if (character)
            SetTypedChar(character);
        HighScoreStep();
        ++Flow.FrameCounter;
        KeyEvent(vk, false);
    };
    type('B', 'b');
    type('O', 'o');
    type('X', 'x');
    type(VkBack, 0);
    type('B', 'b');
    type(VkEscape, 0); // ignored while typing
    EXPECT_FALSE(Flow.LeaveRequested);
    EXPECT_EQ(Pages.TypedName, "BOB");
    type(VkReturn, 0);
    EXPECT_EQ(ReadHighScore(0).name, "BOB");
    EXPECT_EQ(ReadHighScore(1).score, 500);
    EXPECT_EQ(Flow.NewScoreRank, -1);
    // The step that took Enter left the counter at 64, and the helper then added one.
    EXPECT_EQ(Flow.FrameCounter, 65);
    KeyEvent(VkReturn, true);
    int frames = 0;
    // Enter is held again, yet the steps at 65 to 134, 70 of them, leave the page open. The step
    // at 135 starts the closing, 71 frames after 64.
    while (Flow.FrameCounter <= 134) {
        ASSERT_TRUE(HighScoreStep());
        ++Flow.FrameCounter;
        ++frames;
    }
    EXPECT_EQ(frames, 70);
    HighScoreStep();
    EXPECT_EQ(Flow.FrameCounter, -31) << "closing begins";
}

TEST_F(PagesTest, ANameTypedToTheLimitNeverGrowsPastIt)
{
    Flow.NewScoreRank = InsertHighScore(1234567890, true);
    SetUpHighScores();
    const int limit = Pages.NameWidthLimit;
    // Name and score share a width of 228, so a longer score leaves less room for the name.
    EXPECT_EQ(limit, 228 - TextWidth("1234567890"));
    for (int i = 0; i < 60; ++i) {
        KeyEvent('W', true);
        SetTypedChar('W');
        HighScoreStep();
        KeyEvent('W', false);
    }
    EXPECT_LE(TextWidth(Pages.TypedName), limit);
    // Together with the check above this pins the length: the name fits, and one more W would not.
    // It also shows that the width, not the 32-character cap, ended the typing.
    EXPECT_GT(TextWidth(Pages.TypedName) + TextWidth("W"), limit);
    KeyEvent(VkReturn, true);
    HighScoreStep();
    EXPECT_EQ(ReadHighScore(0).name, Pages.TypedName);
}

} // namespace
