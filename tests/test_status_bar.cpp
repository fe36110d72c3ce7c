// The status bar: where the counters' digits go and when the bar is drawn
// again, the score counting up, the hearts of the energy row with their
// blink, the bonus word's flight and flicker, the message panel, and the
// bar as the running game shows it.
#include "content/statusbar/StatusBar.h"

#include "IndexedPng.h"

#include "content/ObjectPictures.h"
#include "content/level/LevelState.h"
#include "play/Counters.h"
#include "play/PlayModes.h"
#include "video/Font.h"
#include "video/Screen.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace wob;

namespace {

class StatusBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetScreen();
        ResetPlayModes();
        ResetLevelWideState();
        ResetStatusBar();
        ResetCounters(0); // 3 lives, maximum energy 2
        SetPageOrigin(0, 0);
    }
    void TearDown() override
    {
        ResetStatusBar();
        ResetLevelWideState();
        ResetCounters(0);
        ResetScreen();
    }
};

// Does the strip show big digit d with its left edge at x? (The last column
// is left out: the next digit, 11 pixels on, covers it.)
bool DigitAt(int x, char d)
{
    const uint8_t* glyph = BigDigitGlyph(static_cast<uint8_t>(d));
    for (int row = 0; row < BigDigitHeight; ++row)
        for (int column = 0; column < BigDigitWidth - 1; ++column)
            if (GetStatusPixel(x + column, StatusDigitY + row) != glyph[row * BigDigitWidth + column])
                return false;
    return true;
}

// Every coloured pixel of the picture is on the strip at (x, y).
bool StatusIconAt(int x, int y, int width, int height, const uint8_t* picture)
{
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            if (const uint8_t c = picture[row * width + column]; c && GetStatusPixel(x + column, y + row) != c)
                return false;
    return true;
}

bool PageIconAt(int x, int y, int width, int height, const uint8_t* picture)
{
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            if (const uint8_t c = picture[row * width + column]; c && GetPagePixel(x + column, y + row) != c)
                return false;
    return true;
}

void SetCounters(int32_t lives, int32_t coins, int32_t diamonds)
{
    SetCounter(CntLives, lives);
    SetCounter(CntCoins, coins);
    SetCounter(CntDiamonds, diamonds);
}

TEST(StatusBarLayout, CoinAndDiamondBlocksFollowTheDigitCounts)
{
    const struct {
        int32_t lives, coins, diamonds;
        int coinsX, diamondsX;
    } cases[] = {
        {3, 0, 0, 97, 159},
        {10, 0, 0, 103, 162},
        {9, 25, 7, 94, 162},
        {5, 120, 7, 91, 165},
        {999, 999, 999, 97, 159},
        {4000, 1000, 12345, 97, 159}, // capped at 999: three digits each
        {-1, 0, 0, 97, 159},          // the last life lost shows 0
    };
    for (const auto& c : cases) {
        const StatusLayout layout = StatusBarLayout(c.lives, c.coins, c.diamonds);
        EXPECT_EQ(layout.livesX, 34);
        EXPECT_EQ(layout.coinsX, c.coinsX) << c.lives << " " << c.coins << " " << c.diamonds;
        EXPECT_EQ(layout.diamondsX, c.diamondsX) << c.lives << " " << c.coins << " " << c.diamonds;
        EXPECT_EQ(layout.scoreX, 209);
    }
}

TEST_F(StatusBarTest, DigitsSitAgainstTheirSignAndLargeNumbersShowAsNineHundredNinetyNine)
{
    const struct {
        int32_t lives, coins, diamonds;
        const char* livesShown;
        std::vector<int> livesDigitX;
        const char* coinsShown;
        std::vector<int> coinsDigitX;
    } cases[] = {
        {3, 0, 0, "3", {44}, "0", {107}},
        {42, 7, 0, "42", {43, 54}, "7", {113}},
        {999, 1234, 0, "999", {42, 53, 64}, "999", {111, 122, 133}},
    };
    for (const auto& c : cases) {
        ResetStatusBar();
        SetCounters(c.lives, c.coins, c.diamonds);
        UpdateStatusBar(true);
        const StatusLayout layout = StatusBarLayout(c.lives, c.coins, c.diamonds);
        for (size_t k = 0; k < c.livesDigitX.size(); ++k)
            EXPECT_TRUE(DigitAt(c.livesDigitX[k], c.livesShown[k])) << c.lives << " digit " << k;
        for (size_t k = 0; k < c.coinsDigitX.size(); ++k)
            EXPECT_TRUE(DigitAt(c.coinsDigitX[k], c.coinsShown[k])) << c.coins << " digit " << k;
        EXPECT_TRUE(StatusIconAt(10, 8, 22, 16, PicIconLife));
        EXPECT_TRUE(StatusIconAt(32, 8, 8, 16, PicIconTimes));
        EXPECT_TRUE(StatusIconAt(layout.coinsX - 18, 8, 16, 16, PicIconCoin));
        EXPECT_TRUE(StatusIconAt(layout.coinsX - 2, 8, 8, 16, PicIconTimes));
        EXPECT_TRUE(StatusIconAt(layout.diamondsX - 18, 8, 16, 16, PicIconDiamond));
        EXPECT_TRUE(StatusIconAt(layout.diamondsX - 2, 8, 8, 16, PicIconTimes));
        for (int p = 1; p <= 9; ++p)
            EXPECT_TRUE(DigitAt(ScoreDigitX(p), '0'));
    }
    // The raised frame round the whole strip.
    EXPECT_EQ(GetStatusPixel(0, 0), 29);
    EXPECT_EQ(GetStatusPixel(100, 0), 28);
    EXPECT_EQ(GetStatusPixel(319, 31), 21);
    EXPECT_EQ(GetStatusPixel(319, 0), 25);
    EXPECT_EQ(GetStatusPixel(150, 2), 25);
}

TEST_F(StatusBarTest, LivesFromTenToNineRedrawTheBarWithTheBlocksMoved)
{
    SetCounters(10, 5, 5);
    UpdateStatusBar(true);
    EXPECT_TRUE(StatusIconAt(103 - 18, 8, 16, 16, PicIconCoin));
    SetCounter(CntLives, 9);
    UpdateStatusBar(false);
    EXPECT_TRUE(StatusIconAt(97 - 18, 8, 16, 16, PicIconCoin));
    EXPECT_TRUE(StatusIconAt(159 - 18, 8, 16, 16, PicIconDiamond));
    EXPECT_TRUE(DigitAt(44, '9'));
    EXPECT_TRUE(DigitAt(107, '5'));

    // A digit that changes within the same count is drawn alone.
    FillStatusRect(2, 2, 30, 28, 0);
    SetCounter(CntLives, 8);
    UpdateStatusBar(false);
    EXPECT_TRUE(DigitAt(44, '8'));
    EXPECT_EQ(GetStatusPixel(10, 20), 0); // the life icon was not drawn again
}

TEST_F(StatusBarTest, AScoreJumpOfAThousandCountsUpOverThreeHundredThirtyFourFrames)
{
    UpdateStatusBar(true);
    SetCounter(CntScore, 1000);
    for (int frame = 1; frame <= 333; ++frame)
        UpdateStatusBar(false);
    EXPECT_EQ(StatusBar.displayedScore, 999);
    EXPECT_TRUE(DigitAt(ScoreDigitX(7), '9'));
    UpdateStatusBar(false);
    EXPECT_EQ(StatusBar.displayedScore, 1000);
    EXPECT_TRUE(DigitAt(ScoreDigitX(6), '1'));
    EXPECT_TRUE(DigitAt(ScoreDigitX(9), '0'));

    // A new bar shows the score as it stands.
    SetCounter(CntScore, ScoreCap);
    UpdateStatusBar(true);
    for (int p = 1; p <= 9; ++p)
        EXPECT_TRUE(DigitAt(ScoreDigitX(p), '9'));
}

TEST(StatusBarHearts, PicturesForEveryEnergyAndTheBlinkOfTheChangedHeart)
{
    using H = HeartPicture;
    const struct {
        int index;
        int32_t energy, shown, blink;
        HeartPicture picture;
    } cases[] = {
        {0, 0, 0, 0, H::Empty},  {0, 1, 1, 0, H::Full},   {1, 1, 1, 0, H::Empty},
        {2, 3, 2, 4, H::Gained}, {2, 3, 2, 5, H::Gained}, {2, 3, 2, 6, H::Full}, // blink phase 2 only
        {1, 3, 2, 4, H::Full},   {4, 5, 2, 12, H::Gained},                      // grew by more: the top one
        {1, 1, 2, 4, H::Lost},   {1, 1, 2, 3, H::Empty},  {1, 0, 2, 4, H::Empty},   // fell by two: no lost picture
    };
    for (const auto& c : cases)
        EXPECT_EQ(HeartShown(c.index, c.energy, c.shown, c.blink), c.picture)
            << c.index << " " << c.energy << " " << c.shown << " " << c.blink;
}

TEST_F(StatusBarTest, HeartsForEnergyZeroToMaximumInTheTopLeftOfTheView)
{
    SetCounter(CntMaxEnergy, 4);
    SetPageOrigin(1001, 37); // page at 1000, fine scroll 1
    for (int energy = 0; energy <= 4; ++energy) {
        ClearPage();
        LevelWide.energy = energy;
        UpdateStatusBar(true);
        DrawPlayIndicators();
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(PageIconAt(1001 + 8 + 13 * i, 37 + 5, 12, 12, i < energy ? PicHeartFull : PicHeartEmpty))
                << "energy " << energy << " heart " << i;
        EXPECT_EQ(GetPagePixel(1001 + 8 + 13 * 4 + 4, 37 + 10), 0); // no fifth heart
    }

    // A heart gained blinks for 70 frames, then the row settles.
    LevelWide.energy = 2;
    UpdateStatusBar(true);
    DrawPlayIndicators();
    LevelWide.energy = 3;
    int gainedFrames = 0;
    for (int frame = 0; frame < 70; ++frame) {
        DrawPlayIndicators();
        gainedFrames += PageIconAt(1001 + 8 + 13 * 2, 42, 12, 12, PicHeartGained);
    }
    EXPECT_GT(gainedFrames, 0);
    EXPECT_EQ(StatusBar.heartsShown, 3);
    DrawPlayIndicators();
    EXPECT_TRUE(PageIconAt(1001 + 8 + 13 * 2, 42, 12, 12, PicHeartFull));

    // With a border the row moves in by a block each way.
    SetPageBorder(1, 1);
    ComposeFrame();
    SetPageOrigin(1000, 37);
    ClearPage();
    DrawPlayIndicators();
    EXPECT_TRUE(PageIconAt(1000 + 28, 37 + 19, 12, 12, PicHeartFull));
}

TEST(StatusBarWord, DropsInRestsAndFliesUp)
{
    const struct {
        int32_t timer, maximumEnergy;
        int y;
    } cases[] = {
        {160, 2, -48}, {150, 2, -18}, {142, 2, 6}, {141, 2, 8}, {100, 2, 8}, {19, 2, 8},
        {18, 2, 6},    {0, 2, -48},   {100, 6, 20}, {140, 6, 12}, {137, 6, 20}, {22, 6, 18},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BonusWordY(c.timer, c.maximumEnergy), c.y) << c.timer << " " << c.maximumEnergy;
}

TEST(StatusBarWord, CollectedLettersShowAndTheNewOneBlinks)
{
    const struct {
        const char* word;
        int place;
        int32_t timer, highlight;
        bool visible;
    } cases[] = {
        {"WobbErt", 1, 100, 0, true},  {"WobbErt", 2, 100, 0, false}, {"wobbErt", 5, 150, 5, false},
        {"wobbErt", 5, 158, 5, true},  {"wobbErt", 5, 106, 5, true},  {"WobbErt", 1, 150, 5, true},
        {"*obbert", 1, 100, 0, true},  // a star stands in for its letter
        {"WOBBERT", 1, 110, 3, false}, {"WOBBERT", 2, 110, 3, true},  {"WOBBERT", 7, 84, 3, false},
        {"WOBBERT", 7, 88, 3, true},   {"WOBBERT", 1, 110, 0, true}, // no flicker without a new letter
    };
    for (const auto& c : cases)
        EXPECT_EQ(BonusLetterVisible(c.word, c.place, c.timer, c.highlight), c.visible)
            << c.word << " " << c.place << " " << c.timer << " " << c.highlight;
}

TEST_F(StatusBarTest, TheWordShowsItsLettersAndACompletedWordTurnsToStars)
{
    std::memcpy(LevelWide.bonusWord, "WOBBERt", 8);
    ShowBonusWord(1);
    for (int frame = 0; frame < 60; ++frame)
        DrawPlayIndicators();
    EXPECT_EQ(StatusBar.wordTimer, 100);
    EXPECT_TRUE(PageIconAt(78 + 24, 8, 20, 16, PicLetter2));
    EXPECT_FALSE(PageIconAt(78 + 24 * 6, 8, 20, 16, PicLetter7));

    // Collecting a letter while the word shows starts it over, the new one blinking.
    std::memcpy(LevelWide.bonusWord, "WOBBERT", 8);
    ShowBonusWord(7);
    EXPECT_EQ(StatusBar.wordTimer, 160);
    EXPECT_EQ(StatusBar.wordHighlight, 7);
    for (int frame = 0; frame < 80; ++frame)
        DrawPlayIndicators();
    EXPECT_STREQ(LevelWide.bonusWord, "WOBBERT");
    // The duck asking for the word holds the change to stars back a frame.
    ShowBonusWord(0);
    EXPECT_EQ(StatusBar.wordTimer, 81);
    DrawPlayIndicators();
    EXPECT_STREQ(LevelWide.bonusWord, "WOBBERT");
    DrawPlayIndicators();
    EXPECT_STREQ(LevelWide.bonusWord, "*******");
    ShowBonusWord(0);
    EXPECT_EQ(StatusBar.wordTimer, 79);
    for (int frame = 0; frame < 80; ++frame)
        DrawPlayIndicators();
    EXPECT_EQ(StatusBar.wordTimer, -1);
    ShowBonusWord(0); // asked while it is off: shown again without a new letter
    EXPECT_EQ(StatusBar.wordTimer, 160);
    EXPECT_EQ(StatusBar.wordHighlight, 0);

    // A new stage puts the word away.
    UpdateStatusBar(true);
    EXPECT_EQ(StatusBar.wordTimer, -1);
}

TEST_F(StatusBarTest, MessagesAreWrittenACharacterAFrameAndHeldWhileRepostedOnly)
{
    const std::string blank2 = "\xff\xff"; // two wide blanks, 9 pixels each
    UpdateStatusBar(true);
    ShowStatusMessage(blank2, "", 3);
    EXPECT_EQ(MessageState(), 3);
    EXPECT_EQ(StatusBar.messageX[0], (320 - 18) / 2);
    FillStatusRect(0, 0, 320, 32, 0);
    UpdateStatusBar(false);
    EXPECT_EQ(GetStatusPixel(151, 9), 25); // one line high: in the middle
    EXPECT_EQ(GetStatusPixel(160, 9), 0);
    UpdateStatusBar(false);
    EXPECT_EQ(GetStatusPixel(160, 9), 25);
    ShowStatusMessage(blank2, "", 3); // posted again: stays up
    for (int frame = 0; frame < 2; ++frame)
        UpdateStatusBar(false);
    EXPECT_EQ(MessageState(), 1);
    EXPECT_FALSE(DigitAt(44, '3'));
    UpdateStatusBar(false); // ends: the panel is cleared
    EXPECT_EQ(MessageState(), 0);
    UpdateStatusBar(false); // and the counters come back
    EXPECT_EQ(MessageState(), -1);
    EXPECT_TRUE(DigitAt(44, '3'));

    // Two lines; a different message cuts the first and is not shown itself.
    ShowStatusMessage(blank2, blank2, 50);
    UpdateStatusBar(false);
    UpdateStatusBar(false);
    UpdateStatusBar(false);
    EXPECT_EQ(GetStatusPixel(151, 2), 25);
    EXPECT_EQ(StatusBar.messageNext[1], 1);
    ShowStatusMessage("\xff", "", 50);
    EXPECT_EQ(MessageState(), -1);
    UpdateStatusBar(false);
    EXPECT_TRUE(DigitAt(44, '3'));
    ShowStatusMessage("\xff", "", 50);
    EXPECT_EQ(MessageState(), 50);
}

TEST_F(StatusBarTest, NothingIsDrawnWhileTheTitleScenePlays)
{
    DemoPlay = true;
    LevelWide.energy = 2;
    UpdateStatusBar(true);
    DrawPlayIndicators();
    for (int i = 0; i < StatusStripSize; ++i)
        ASSERT_EQ(StatusStrip[i], 0);
    for (int i = 0; i < PageSize; ++i)
        ASSERT_EQ(PlayPage[i], 0);
}

// Main stage 0 as the runner plays it: the bottom 32 rows of the frame are
// the bar of a new game, lives 3 and nothing collected yet.
TEST_F(StatusBarTest, TheRunningGameShowsTheBarBelowThePlayArea)
{
    const fs::path dir = fs::temp_directory_path() / ("wob_status_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path snap = dir / "bar.png";
    const std::string command = std::string(WOB_PROGRAM) + " --headless --program-dir " + WOB_GAME_DIR +
                                " --start main:0 --frames 200 --snap 200:" + snap.string() + " > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::vector<uint8_t> frame;
    int width = 0, height = 0;
    ASSERT_TRUE(wobtest::ReadIndexedPng(snap, frame, width, height));
    ASSERT_EQ(width, FrameWidth);
    ASSERT_EQ(height, FrameHeight);
    fs::remove_all(dir);

    UpdateStatusBar(true);
    int differing = 0;
    for (int y = 0; y < StatusStripRows; ++y)
        for (int x = 0; x < StatusStripWidth; ++x)
            differing += frame[(168 + y) * FrameWidth + x] != GetStatusPixel(x, y);
    EXPECT_EQ(differing, 0);
}

} // namespace
