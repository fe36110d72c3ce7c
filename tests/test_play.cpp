// The play step's fixed order as seen from outside: pausing and frame
// skipping, the opening and closing fades, how a level is left, the spawn
// scan ring, the retry prompt, and the small services.
#include "GameFlowFixture.h"

#include "content/Stages.h"
#include "data/PackedStream.h"
#include "play/Camera.h"
#include "play/Play.h"
#include "play/PlayLinks.h"
#include "play/levels/LevelMap.h"

#include <algorithm>
#include <array>

using namespace wob;
using wobtest::GameFlowTest;

namespace {

// One recorded call of the level hook. The fields stand in the order of the hook's parameters, so
// a call can be stored and compared as a plain braced list.
struct HookCall {
    int column, row, columnSpan, rowSpan, mode;
    bool operator==(const HookCall&) const = default;
};
std::vector<HookCall> gHookCalls;
// Runs inside PlayStep, after the call has been recorded, so a test can act in the middle of a
// step, as level content would.
std::function<void(int mode)> gOnHook;
bool gDataReadable = true;

// A 40 x 20 level: ground along the bottom, a start marker, a few tagged
// cells and a check point.
std::vector<std::vector<uint8_t>> MakeTestLevel()
{
    constexpr int W = 40, H = 20;
    // Each pair of bytes is one value, low byte first: 40 columns, 20 rows and 40 bytes of block
    // table (five blocks of eight bytes).
    const uint8_t header[6] = {W, 0, H, 0, 5 * 8, 0};
    uint8_t blocks[5 * 8] = {};
    // 0 empty; 1 ground (a wall); 2 empty with the start marker; 3 empty with
    // a coin; 4 empty with a check point.
    blocks[8 + 6] = SolidWall;
    blocks[16 + 7] = TagStart;
    blocks[24 + 7] = TagCoin;
    blocks[32 + 7] = TagCheckpoint;
    // Two bytes per cell, row by row. put sets the first and leaves the second 0; the start marker
    // at (5, 18) goes to byte (18 * 40 + 5) * 2 = 1450.
    std::vector<uint8_t> map(W * H * 2, 0);
    auto put = [&map](int x, int y, int block) { map[(y * W + x) * 2] = static_cast<uint8_t>(block); };
    for (int x = 0; x < W; ++x)
        put(x, H - 1, 1);
    put(5, H - 2, 2);
    put(9, H - 2, 3);
    put(12, H - 2, 3);
    put(20, H - 2, 4);
    // The map and the blocks are packed but the header stays plain. The order returned below is
    // the order of entries 22, 23 and 24.
    const std::vector<uint8_t> packedMap = EncodePackedStream(map.data(), map.size());
    const std::vector<uint8_t> packedBlocks = EncodePackedStream(blocks, sizeof blocks);
    return {std::vector<uint8_t>(header, header + sizeof header), packedMap, packedBlocks};
}

// The test level as entries 22 to 24 (main 0's), unreadable while
// gDataReadable is false.
class TestLevelEntries final : public LevelEntries {
public:
    bool Read(int entry, uint8_t* buffer, uint32_t& bytesRead, uint32_t maxSize) override
    {
        static const std::vector<std::vector<uint8_t>> level = MakeTestLevel();
        // The range test must come before the size test, which indexes level with entry - 22. On
        // failure neither buffer nor bytesRead is touched.
        if (!gDataReadable || entry < 22 || entry > 24 || level[entry - 22].size() > maxSize)
            return false;
        std::copy(level[entry - 22].begin(), level[entry - 22].end(), buffer);
        bytesRead = static_cast<uint32_t>(level[entry - 22].size());
        return true;
    }
} gTestEntries;


class PlayTest : public GameFlowTest {
protected:
    void SetUp() override
    {
        // Some tests call SetUp again halfway to begin a second scenario, so everything a scenario
        // changes here has to be put back, the hook and the readable flag included.
        GameFlowTest::SetUp();
        ResetPlay();
        ResetPlayLinks();
        ResetLevelMap();
        ResetCamera();
        gHookCalls.clear();
        gOnHook = nullptr;
        gDataReadable = true;
        LevelSource = &gTestEntries;
        PlayHooks.LevelHook = [](int c, int r, int cs, int rs, int mode) {
            gHookCalls.push_back({c, r, cs, rs, mode});
            if (gOnHook)
                gOnHook(mode);
        };
        InitScreen();
        CurrentLevel = FindStage(StageSet::Main, 0)->descriptor;
        ResetCounters(0);
    }
    void TearDown() override
    {
        ResetPlay();
        ResetPlayLinks();
        GameFlowTest::TearDown();
    }
    void Load() { LoadLevel(22, 23, 24); }
    // Runs PlaySteps until the opening fade is over.
    void SettleFadeIn()
    {
        // The opening fade takes 25 frames, so 30 steps are enough, and a fade that never ends
        // fails below instead of hanging. That ASSERT leaves only this helper; the calling test
        // goes on.
        for (int i = 0; i < 30 && Level.FadeIn; ++i)
            PlayStep();
        ASSERT_FALSE(Level.FadeIn);
    }
};

} // namespace

TEST_F(PlayTest, LoadingEntersTheLevelAtItsStartMarker)
{
    Load();
    EXPECT_TRUE(Level.LevelLive);
    EXPECT_FALSE(Level.RetryPrompt);
    EXPECT_EQ(Level.StartCell.x, 5);
    EXPECT_EQ(Level.StartCell.y, 18);
    EXPECT_EQ(Level.Checkpoint.x, 5);
    EXPECT_EQ(CurrentLevel.levelWidth, 40);
    EXPECT_EQ(CurrentLevel.levelHeight, 20);
    EXPECT_TRUE(Level.FadeIn);
    EXPECT_EQ(Level.FadeStep, 24);
    // The level-start call comes after the 23 calls of the initial spawn scan.
    ASSERT_EQ(gHookCalls.size(), 24u);
    // The three samples fit a mode that is the distance from the middle call: index 0 gives 11,
    // index 11 gives 0 and index 22 gives 11.
    EXPECT_EQ(gHookCalls[0].mode, 11);
    EXPECT_EQ(gHookCalls[11].mode, 0);
    EXPECT_EQ(gHookCalls[22].mode, 11);
    EXPECT_EQ(gHookCalls[0].rowSpan, 18);
    EXPECT_EQ(gHookCalls[23], (HookCall{0, 0, 0, 0, -2}));
}

TEST_F(PlayTest, OpeningFadeTakesTwentyFiveFramesAndShowsThePalette)
{
    Load();
    int frames = 0;
    while (Level.FadeIn && frames < 100) {
        PlayStep();
        ++frames;
    }
    EXPECT_EQ(frames, 25);
    // Palette entries are three bytes each, so i * 3 + 1 is the green one. It is multiplied by 4
    // and cut to a byte: 63 becomes 252.
    for (int i : {0, 17, 100, 255})
        EXPECT_EQ(FrameImage.colours[i].g, (CurrentLevel.palette[i * 3 + 1] * 4) & 255) << i;
}

TEST_F(PlayTest, PauseAndFrameSkip)
{
    Load();
    SettleFadeIn();
    const int step = Level.FrameCounter;
    const auto hooks = gHookCalls.size();
    FrameSkip = 1;
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(PlayStep());
    EXPECT_EQ(Level.FrameCounter, step + 5) << "counted, skipped or not";
    EXPECT_EQ(gHookCalls.size(), hooks) << "nothing computed while paused";
    FrameSkip = 2; // Pause pressed again: one frame, then paused again
    PlayStep();
    EXPECT_EQ(FrameSkip, 1);
    EXPECT_EQ(gHookCalls.size(), hooks + 5) << "four scan bands and the level tick";
    PlayStep();
    EXPECT_EQ(gHookCalls.size(), hooks + 5);

    // A negative value skips frames while it counts up: -3 to -2 and -2 to -1 compute nothing, and
    // the step that reaches 0 computes a full frame again.
    FrameSkip = -3;
    const auto before = gHookCalls.size();
    PlayStep();
    PlayStep();
    EXPECT_EQ(gHookCalls.size(), before);
    PlayStep();
    EXPECT_EQ(FrameSkip, 0);
    EXPECT_EQ(gHookCalls.size(), before + 5);
}

TEST_F(PlayTest, SpawnRingAroundAStillCamera)
{
    Load();
    SettleFadeIn();
    gHookCalls.clear();
    PlayStep();
    ASSERT_EQ(gHookCalls.size(), 5u);
    const int mx = Camera.cellX, my = Camera.cellY;
    // The bands run top, left, right, bottom. A span is the offset to the last cell, not a count:
    // mx - 3 + 22 is mx + 19, the right band's column, and my - 3 + 18 is my + 15, the bottom
    // band's row.
    EXPECT_EQ(gHookCalls[0], (HookCall{mx - 3, my - 3, 22, 0, 0}));
    EXPECT_EQ(gHookCalls[1], (HookCall{mx - 3, my - 3, 0, 18, 0}));
    EXPECT_EQ(gHookCalls[2], (HookCall{mx + 19, my - 3, 0, 18, 0}));
    EXPECT_EQ(gHookCalls[3], (HookCall{mx - 3, my + 15, 22, 0, 0}));
    EXPECT_EQ(gHookCalls[4], (HookCall{0, 0, 0, 0, -1}));
}

TEST_F(PlayTest, LevelOverClosesWithATwentyFourFrameFade)
{
    Load();
    SettleFadeIn();
    LevelOver = true;
    int frames = 0;
    while (PlayStep() && frames < 100)
        ++frames;
    // Only steps that return true are counted, so PlayStep runs 25 times here and the last call
    // returns false.
    EXPECT_EQ(frames, 24) << "the fade starts at the end of the first frame";
    EXPECT_FALSE(Level.LevelLive);
    EXPECT_EQ(FrameImage.colours[100].g, 0) << "ends black";
}

TEST_F(PlayTest, FinishLevelEndsOnTheNextFrame)
{
    Load();
    SettleFadeIn();
    gOnHook = [](int mode) {
        if (mode == -1)
            FinishLevel(2);
    };
    EXPECT_TRUE(PlayStep());
    EXPECT_EQ(GetCounter(CntStage), 2);
    EXPECT_TRUE(Level.Leaving);
    // Without this the next step's level tick could call FinishLevel a second time.
    gOnHook = nullptr;
    EXPECT_FALSE(PlayStep());
}

TEST_F(PlayTest, LosingTheLastLife)
{
    Load();
    SettleFadeIn();
    // With no lives in reserve the loss takes the counter to -1, which makes the step leave the
    // level instead of entering it again.
    SetCounter(CntLives, 0);
    gOnHook = [](int mode) {
        if (mode == -1)
            LoseLife();
    };
    gHookCalls.clear();
    EXPECT_TRUE(PlayStep());
    EXPECT_EQ(GetCounter(CntLives), -1);
    EXPECT_TRUE(Level.Leaving);
    EXPECT_EQ(gHookCalls.back().mode, -3) << "the level content hears of the restart";
    gOnHook = nullptr;
    EXPECT_FALSE(PlayStep());

    // With lives left the level is entered again at the checkpoint.
    SetUp();
    Load();
    SettleFadeIn();
    // Cell 12 holds a coin in the map, yet the lost life returns there: re-entry goes by the
    // stored cell, unlike a reload, which looks at the map.
    SetCheckpoint(12, 18, 0, 0);
    gOnHook = [](int mode) {
        if (mode == -1)
            LoseLife();
    };
    EXPECT_TRUE(PlayStep());
    EXPECT_EQ(GetCounter(CntLives), 2);
    EXPECT_FALSE(Level.Leaving);
    EXPECT_EQ(Level.StartCell.x, 12);
    EXPECT_TRUE(Level.FadeIn) << "re-entered with a new opening fade";
}

// A reload (the stage's source was edited) enters at the check point when
// the new map still has one there, at the start marker otherwise.
TEST_F(PlayTest, ReloadKeepsACheckPointTheMapStillHas)
{
    Load();
    SettleFadeIn();
    SetCheckpoint(20, 18, 0, 0);
    ReloadLevel();
    EXPECT_TRUE(Level.LevelLive);
    EXPECT_TRUE(Level.FadeIn) << "entered anew";
    EXPECT_EQ(Level.StartCell.x, 20);
    EXPECT_EQ(Level.Checkpoint.x, 20) << "a lost life comes back there too";

    SettleFadeIn();
    SetCheckpoint(12, 18, 0, 0); // a coin: no check point there any more
    ReloadLevel();
    EXPECT_EQ(Level.StartCell.x, 5);
    EXPECT_EQ(Level.StartCell.y, 18);
    EXPECT_EQ(Level.Checkpoint.x, 5);
}

TEST_F(PlayTest, RequestFadeOutCompletesAfterTheFade)
{
    Load();
    SettleFadeIn();
    // The first call only starts the fade and returns false; later calls report whether it has
    // finished.
    EXPECT_FALSE(RequestFadeOut());
    int frames = 0;
    bool done = false;
    while (!done && frames < 100) {
        PlayStep();
        done = RequestFadeOut();
        ++frames;
    }
    EXPECT_TRUE(done);
    // One less than with LevelOver, because here the fade is already started before the first
    // counted step.
    EXPECT_EQ(frames, 23);
    EXPECT_TRUE(Level.Leaving);
    EXPECT_FALSE(PlayStep());
}

TEST_F(PlayTest, EscAsksTheGameFlowToOpenTheMenu)
{
    Load();
    KeyEvent(VkEscape, true);
    PlayStep();
    EXPECT_FALSE(Requests.QuitRequest) << "not while the opening fade runs";
    SettleFadeIn();
    KeyEvent(VkEscape, true);
    PlayStep();
    EXPECT_TRUE(Requests.QuitRequest);
    // Cleared by hand, since the last check would otherwise see the request left by the key press
    // above.
    Requests.QuitRequest = false;
    DemoPlay = true;
    KeyEvent(VkEscape, true);
    PlayStep();
    EXPECT_FALSE(Requests.QuitRequest) << "the title scene ignores it";
    DemoPlay = false;
}

TEST_F(PlayTest, UnreadableDataShowsTheRetryPrompt)
{
    gDataReadable = false;
    Load();
    EXPECT_TRUE(Level.RetryPrompt);
    EXPECT_FALSE(Level.LevelLive);
    EXPECT_EQ(FrameImage.pixels[0][0], 25);
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(PlayStep()) << "waiting never blocks the tick";
    // F1 tries the load again from within PlayStep, and F2, further down, gives up. Both are
    // handled while no level is live.
    KeyEvent(VkF1, true); // still unreadable: the prompt again
    EXPECT_TRUE(PlayStep());
    EXPECT_TRUE(Level.RetryPrompt);
    gDataReadable = true;
    KeyEvent(VkF1, true);
    EXPECT_TRUE(PlayStep());
    EXPECT_FALSE(Level.RetryPrompt);
    EXPECT_TRUE(Level.LevelLive);

    SetUp();
    gDataReadable = false;
    Load();
    KeyEvent(VkF2, true);
    EXPECT_FALSE(PlayStep());
    EXPECT_TRUE(Level.Aborted);
    EXPECT_TRUE(Requests.Aborted) << "giving up closes the game";
}

TEST_F(PlayTest, TitleSceneFadesInStagesWithoutMosaic)
{
    // Must be set before Load, which chooses the staged fade on entering the level. It is put back
    // at the end because PlayTest's own SetUp does not touch it.
    DemoPlay = true;
    Load();
    EXPECT_EQ(Level.FadeStage, 1);
    int frames = 0;
    while (Level.FadeIn && frames < 1000) {
        PlayStep();
        ++frames;
    }
    EXPECT_EQ(frames, 18 * 25);
    EXPECT_EQ(Level.FadeStage, 0);
    DemoPlay = false;
}

TEST_F(PlayTest, CountTaggedCellsAndSine)
{
    Load();
    uint8_t set[32] = {};
    // The set has one bit for each of 256 tag values: byte tag / 8, bit tag % 8. The map has two
    // coins and one start marker, hence 2 and then 3.
    set[TagCoin / 8] |= 1 << (TagCoin % 8);
    EXPECT_EQ(CountTaggedCells(set), 2);
    set[TagStart / 8] |= 1 << (TagStart % 8);
    EXPECT_EQ(CountTaggedCells(set), 3);

    // Angles are whole degrees and wrap both ways, so 450 and -270 both give the value of 90. One
    // degree gives 18350080 * 0.0174524, with the fraction dropped: 320253.
    struct Case {
        int angle;
        int32_t value;
    } cases[] = {{0, 0}, {90, 18350080}, {1, 320253}, {-270, 18350080}, {450, 18350080}, {270, -18350080},
                 {180, 0}, {-1, -320253}};
    for (const Case& c : cases)
        EXPECT_EQ(Sine(c.angle), c.value) << c.angle;
}

TEST_F(PlayTest, TheViewScrollsAsTheCameraFollows)
{
    Load();
    SettleFadeIn();
    const int startX = Camera.x;
    int lastX = startX;
    bool moved = false;
    for (int i = 0; i < 40; ++i) {
        CameraHero.x += 4 * 6; // six pixels a frame to the right, in quarter pixels
        PlayStep();
        EXPECT_GE(Camera.x, lastX);
        moved = moved || Camera.x > lastX;
        lastX = Camera.x;
        EXPECT_EQ(PageOriginX() + FineScroll(), Camera.x) << "the page follows the camera";
    }
    EXPECT_TRUE(moved);
    // The view is 16 cells of 20 pixels wide, so in a level of 40 cells its left edge stops at 24
    // * 20 = 480.
    EXPECT_LE(Camera.x, (40 - 16) * 20) << "never past the level's right edge";
}
