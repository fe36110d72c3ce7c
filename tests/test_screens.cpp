// The logo screen and the game-over screen: where their pictures land, how
// their colours fade, how the end waits for the music or a key, and where
// the spinning game-over picture comes to rest.
#include "data/Archive.h"
#include "data/PackedStream.h"
#include "data/Settings.h"
#include "gameflow/Screens.h"
#include "play/Keyboard.h"
#include "video/Palette.h"
#include "video/Screen.h"

#include <gtest/gtest.h>

#include <vector>

using namespace wob;

namespace {

// The music as the screens see it: playing up to and including a given
// step of the screen (counted by the fixture).
int gStep = 0;
int gMusicLastStep = 0;
bool FakeMusic() { return gStep <= gMusicLastStep; }

class ScreensTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetProgramDir(WOB_GAME_DIR);
        ResetScreen();
        ResetPalette();
        ResetScreens();
        ClearKeys();
        GameSettings = SettingsDefaults;
        ScreenMusicPlaying = FakeMusic;
        gStep = 0;
        gMusicLastStep = 0; // silent unless a test says otherwise
    }
    void TearDown() override
    {
        ResetScreens();
        SetProgramDir(WOB_GAME_DIR);
    }

    bool Logo()
    {
        ++gStep;
        return LogoStep();
    }
    bool GameOver()
    {
        ++gStep;
        return GameOverStep();
    }
    // Steps the logo until it reports finished; the step it did so, or 0.
    int LogoFinishStep(int limit = 5000)
    {
        while (gStep < limit)
            if (Logo())
                return gStep;
        return 0;
    }
    // Steps the game-over screen until it is in `phase` with `counter`.
    void GameOverUntil(int phase, int counter)
    {
        for (int n = 0; n < 5000; ++n) {
            if (GameOverScreen.phase == phase && GameOverScreen.counter == counter)
                return;
            GameOver();
        }
        FAIL() << "never reached phase " << phase << ", counter " << counter;
    }

    static std::vector<uint8_t> Unpacked(int entry, size_t n)
    {
        static uint8_t raw[65535];
        uint32_t got = 0;
        EXPECT_TRUE(ReadEntry(entry, raw, got, sizeof raw)) << "entry " << entry;
        PackedStreamReader r;
        r.Begin(raw, got);
        std::vector<uint8_t> out(n);
        r.Read(out.data(), n);
        return out;
    }
    static std::vector<uint8_t> Raw(int entry)
    {
        static uint8_t raw[65535];
        uint32_t got = 0;
        EXPECT_TRUE(ReadEntry(entry, raw, got, sizeof raw)) << "entry " << entry;
        return std::vector<uint8_t>(raw, raw + got);
    }
};

// --- Logo screen ---------------------------------------------------------------

TEST_F(ScreensTest, LogoPictureLandsColumnByColumnAndIsCutAtThePageBottom)
{
    const std::vector<uint8_t> picture = Unpacked(4, 223 * 172);
    PutPagePixel(0, 0, 99); // set-up clears the page
    SetUpLogoScreen();
    EXPECT_EQ(GetPagePixel(0, 0), 0);
    int compared = 0;
    for (int column = 0; column < 223; ++column)
        for (int row = 0; row < 155; ++row) { // page rows 13..167
            ASSERT_EQ(GetPagePixel(48 + column, 13 + row), picture[column * 172 + row])
                << "column " << column << ", row " << row;
            ++compared;
        }
    EXPECT_EQ(compared, 223 * 155);
    // The 17 rows below the page are dropped, the spare bytes stay clear.
    for (int i = PageSize - 4; i < PageSize; ++i)
        EXPECT_EQ(PlayPage[i], 0);
}

TEST_F(ScreensTest, LogoPaletteIsReadWithItsCount)
{
    const std::vector<uint8_t> entry = Raw(5);
    ASSERT_FALSE(entry.empty());
    const int count = entry[0] == 0 ? 256 : entry[0];
    SetUpLogoScreen();
    ASSERT_EQ(LogoScreen.colourCount, count);
    for (int i = 0; i < count * 3; ++i)
        ASSERT_EQ(LogoScreen.palette[i], entry[1 + i]) << "component " << i;
}

TEST_F(ScreensTest, LogoStaysBlackForNinetyFramesThenFadesInOverSixteen)
{
    SetColour(7, 63, 63, 63); // shown before the screen starts
    SetUpLogoScreen();
    // The brightest colour of the logo shows the fade most clearly.
    int bright = 0;
    for (int i = 0; i < LogoScreen.colourCount; ++i)
        if (LogoScreen.palette[i * 3] + LogoScreen.palette[i * 3 + 1] >
            LogoScreen.palette[bright * 3] + LogoScreen.palette[bright * 3 + 1])
            bright = i;
    const int red = LogoScreen.palette[bright * 3], green = LogoScreen.palette[bright * 3 + 1];
    ASSERT_GT(red, 40);

    for (int step = 1; step <= 90; ++step) {
        Logo();
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ(FrameImage.colours[i].r + FrameImage.colours[i].g + FrameImage.colours[i].b, 0)
                << "colour " << i << " after step " << step;
    }
    struct { int step, brightness, phase; } table[] = {
        {91, 0, 0}, {92, 1, 0}, {99, 8, 0}, {106, 15, 0}, {107, 16, 1}, {300, 16, 1},
    };
    for (const auto& row : table) {
        while (gStep < row.step)
            Logo();
        EXPECT_EQ(LogoScreen.brightness, row.brightness) << "step " << row.step;
        EXPECT_EQ(LogoScreen.phase, row.phase) << "step " << row.step;
        EXPECT_EQ(FrameImage.colours[bright].r, red * row.brightness / 16 * 4) << "step " << row.step;
        EXPECT_EQ(FrameImage.colours[bright].g, green * row.brightness / 16 * 4) << "step " << row.step;
    }
    // The frame shows the picture (composed from the page, no separator).
    EXPECT_EQ(FrameImage.pixels[13 + 60][48 + 100], GetPagePixel(48 + 100, 13 + 60));
}

TEST_F(ScreensTest, LogoFadeOutWaitsForTheMusicUnlessJumpOrEscIsPressed)
{
    // Without music: 106 frames to the end of the fade-in, a hold of 387
    // frames, 16 of fade-out. The hold ends at step 493.
    struct Case {
        const char* what;
        int musicLastStep;
        int keyStep;  // from this step on LastKeyCode holds `key` (0: never)
        uint8_t key;
        int finishStep; // 0: still waiting at step 3000
    } cases[] = {
        {"no music", 0, 0, 0, 509},
        {"music ends during the hold", 450, 0, 0, 509},
        {"music ends after the hold", 700, 0, 0, 717},
        {"Esc while the music plays", 100000, 600, KeyEsc, 616},
        {"jump key while the music plays", 100000, 600, 57, 616},
        {"Esc held since the hold", 100000, 300, KeyEsc, 509},
        {"Esc already released", 100000, 600, KeyEsc | KeyReleased, 0},
        {"some other key", 100000, 600, KeyEnter, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        gMusicLastStep = c.musicLastStep;
        SetUpLogoScreen();
        int finished = 0;
        while (gStep < 3000 && !finished) {
            if (c.keyStep && gStep + 1 >= c.keyStep)
                LastKeyCode = c.key;
            if (Logo())
                finished = gStep;
        }
        EXPECT_EQ(finished, c.finishStep) << c.what;
        if (c.finishStep == 0) // still at full brightness, waiting
            EXPECT_EQ(LogoScreen.brightness, 16) << c.what;
    }
}

TEST_F(ScreensTest, JumpKeyIsTheConfiguredOne)
{
    GameSettings.Jump = 72;
    gMusicLastStep = 100000;
    SetUpLogoScreen();
    while (gStep < 493)
        Logo();
    LastKeyCode = 57; // Space is no longer the jump key
    for (int n = 0; n < 100; ++n)
        Logo();
    EXPECT_EQ(LogoScreen.phase, 2);
    LastKeyCode = 72; // from step 594 on
    EXPECT_EQ(LogoFinishStep(), 594 + 16);
}

TEST_F(ScreensTest, SetUpDiscardsTheKeyAndClearsTheStatusBar)
{
    LastKeyCode = KeyEsc;
    FillStatusRect(0, 0, 320, 32, 5);
    SetStatusSplit(32);
    SetUpLogoScreen();
    EXPECT_EQ(LastKeyCode, 0);
    EXPECT_EQ(StatusSplit(), 0);
    EXPECT_EQ(GetStatusPixel(319, 31), 0);
}

TEST_F(ScreensTest, ScreensRunTheirCourseWithoutTheArchive)
{
    SetProgramDir("/nonexistent-folder-for-wobbert");
    SetUpLogoScreen();
    EXPECT_EQ(LogoScreen.colourCount, 0);
    for (int i = 0; i < PageSize; ++i)
        ASSERT_EQ(PlayPage[i], 0);
    EXPECT_EQ(LogoFinishStep(), 509);

    gStep = 0;
    SetUpGameOverScreen();
    int steps = 0;
    while (!GameOver() && steps < 5000)
        ++steps;
    EXPECT_LT(steps, 5000);
    for (int row = 0; row < 164; ++row) // an empty picture: all black
        for (int x = 0; x < 320; ++x)
            ASSERT_TRUE(GetPagePixel(x, row) == 0 || GetPagePixel(x, row) == 128);
}

// --- Game-over screen -----------------------------------------------------------

TEST_F(ScreensTest, GameOverPictureIsStoredTurnedRoundInTheTexture)
{
    const std::vector<uint8_t> picture = Unpacked(134, 64 * 256);
    SetUpGameOverScreen();
    const uint8_t* tex = GameOverScreen.texture;
    struct { int i, j, index; } table[] = {
        {0, 1, 22271}, {0, 255, 22017}, {10, 100, 22272 + 2560 - 100}, {63, 1, 22272 + 16128 - 1}, {63, 0, 38400},
    };
    for (const auto& t : table)
        EXPECT_EQ(tex[t.index], picture[t.i * 256 + t.j] | 0x80) << "row " << t.i << ", value " << t.j;
    // Outside rows 86..150 the texture is colour 128.
    EXPECT_EQ(tex[0], 128);
    EXPECT_EQ(tex[85 * 256 + 7], 128);
    EXPECT_EQ(tex[151 * 256 + 7], 128);
    EXPECT_EQ(tex[65535], 128);
}

TEST_F(ScreensTest, GameOverSpinsInFromADotAndRestsUprightAtOneTexelPerPixel)
{
    const std::vector<uint8_t> picture = Unpacked(134, 64 * 256);
    SetUpGameOverScreen();
    auto litPixels = [] {
        int n = 0;
        for (int row = 0; row < 164; ++row)
            for (int x = 0; x < 320; ++x)
                n += GetPagePixel(x, row) != 0;
        return n;
    };
    GameOver();
    EXPECT_LT(litPixels(), 164 * 320 / 100) << "the first frame shows only dots";
    while (gStep < 599)
        GameOver();
    EXPECT_EQ(GameOverScreen.spinFrames, 1);
    GameOver();
    EXPECT_EQ(GameOverScreen.zoom, 2560);
    EXPECT_EQ(GameOverScreen.spinFrames, 0);

    // Every drawn row now shows one texture row, the picture's value j at
    // page column 32 + j: left to right as stored, and its rows top to
    // bottom (one screen row steps 1.25 texture rows, so some are skipped).
    int matched = 0, lastRow = -1;
    for (int row = 0; row < 164; ++row)
        for (int i = 0; i < 64; ++i) {
            bool same = true;
            for (int j = 2; j < 256 && same; ++j)
                same = GetPagePixel(32 + j, row) == (picture[i * 256 + j] | 0x80);
            bool blank = true;
            for (int j = 2; j < 256 && blank; ++j)
                blank = picture[i * 256 + j] == 0;
            if (same && !blank) {
                EXPECT_GT(i, lastRow) << "page row " << row;
                lastRow = i;
                ++matched;
                break;
            }
        }
    EXPECT_GT(matched, 20);
    // Texels left and right of the texture are black.
    EXPECT_EQ(GetPagePixel(289, 100), 0);
    // The frame shows it: composed from the page.
    EXPECT_EQ(FrameImage.pixels[100][150], GetPagePixel(150, 100));
    // Standing still from now on.
    const int before = GetPagePixel(150, 100);
    GameOver();
    EXPECT_EQ(GetPagePixel(150, 100), before);
}

TEST_F(ScreensTest, GameOverBrightnessFollowsItsPhases)
{
    SetUpGameOverScreen();
    // Phase and counter before the step; level and brightness it shows.
    struct { int phase, counter, level, brightness; } table[] = {
        {0, -70, 0, 0},   // dark
        {0, 20, 10, 1},   // 10 x 20 / 175
        {0, 63, 31, 11},  // the last frame of the fade-in
        {0, 64, 32, 0},   // the hold starts, climbing again from black
        {1, 100, 32, 18}, // 32 x 100 / 175
        {1, 174, 32, 31},
        {1, 175, 32, 32},
        {1, 701, 32, 32}, // the fade-out starts
        {2, 1, 30, 30},
        {2, 31, 0, 0},
        {2, 32, 0, 0},    // finished
    };
    for (const auto& t : table) {
        GameOverUntil(t.phase, t.counter);
        const bool finished = GameOver();
        EXPECT_EQ(GameOverScreen.level, t.level) << "phase " << t.phase << ", counter " << t.counter;
        EXPECT_EQ(GameOverScreen.brightness, t.brightness) << "phase " << t.phase << ", counter " << t.counter;
        EXPECT_EQ(finished, t.phase == 2 && t.counter == 32);
    }
}

TEST_F(ScreensTest, GameOverColoursAreACoolRampHeldWithinRange)
{
    SetUpGameOverScreen();
    GameOverUntil(1, 200);
    GameOver(); // full brightness
    struct { int i, rg, b; } table[] = {
        {0, 0, 0}, {1, 10, 14}, {4, 40, 56}, {5, 50, 63}, {6, 60, 63}, {7, 63, 63},
    };
    for (const auto& t : table) {
        EXPECT_EQ(PaletteTable[(128 + t.i) * 3], t.rg) << "value " << t.i;
        EXPECT_EQ(PaletteTable[(128 + t.i) * 3 + 2], t.b) << "value " << t.i;
        EXPECT_EQ(FrameImage.colours[128 + t.i].b, t.b * 4) << "value " << t.i;
    }
}

TEST_F(ScreensTest, GameOverKeyCutsTheHoldShortOnlyFromCounter350)
{
    struct Case {
        int counter;
        uint8_t key;
        int after; // the counter after the step with the key
    } cases[] = {
        {100, KeyEsc, 101},
        {349, KeyEsc, 350},
        {350, KeyEsc, 701},
        {500, 57, 701},
        {500, KeyEsc | KeyReleased, 501},
        {500, KeyEnter, 501},
    };
    for (const Case& c : cases) {
        SetUp();
        SetUpGameOverScreen();
        GameOverUntil(1, c.counter);
        LastKeyCode = c.key;
        GameOver();
        EXPECT_EQ(GameOverScreen.counter, c.after) << "counter " << c.counter << ", key " << int(c.key);
        EXPECT_EQ(GameOverScreen.phase, 1);
        GameOver(); // a cut-short hold ends on the next frame
        EXPECT_EQ(GameOverScreen.phase, c.after == 701 ? 2 : 1) << "counter " << c.counter;
    }
}

TEST_F(ScreensTest, GameOverFadeOutWaitsForTheMusicUnlessEscIsPressed)
{
    struct Case {
        const char* what;
        uint8_t key;
        bool waits;
    } cases[] = {
        {"no key", 0, true},
        {"Esc", KeyEsc, false},
        {"jump key", 57, true}, // only Esc cuts the fade-out short
    };
    for (const Case& c : cases) {
        SetUp();
        gMusicLastStep = 100000;
        SetUpGameOverScreen();
        GameOverUntil(2, 0);
        LastKeyCode = c.key;
        bool finished = false;
        for (int n = 0; n < 100 && !finished; ++n)
            finished = GameOver();
        EXPECT_EQ(finished, !c.waits) << c.what;
        EXPECT_EQ(GameOverScreen.counter == 0, c.waits) << c.what;
    }
    // Once the music has ended it fades out: 32 frames to black.
    gMusicLastStep = gStep;
    int n = 0;
    while (!GameOver())
        ++n;
    EXPECT_EQ(n, 32);
    EXPECT_EQ(GameOverScreen.brightness, 0);
}

} // namespace
