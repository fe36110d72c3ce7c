/*
 * Moves the camera one frame at a time through its own functions and compares the view position
 * with tables of worked pixel values. Hero, camera, parameters, level size and scroll locks are
 * globals, so the fixture resets them around each test and a loop over cases restores what the
 * previous case changed. A frame is set up by placing the camera and the hero, then calling
 * UpdateCamera(false); UpdateCamera(true) places the view afresh. Cells are 20 x 14 pixels and the
 * view covers 320 x 168 of them, which is where most expected numbers come from.
 */
#include "play/Camera.h"
#include "play/levels/LevelMap.h"
#include "video/Screen.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace wob;

namespace {

constexpr int HeroHeight = 28;

// A level of 100 x 50 cells, and a hero whose centre is at pixel (hx, hy),
// with the parameters as they are once the hero has been placed (no
// look-ahead, no drift).
class CameraTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The resets come first, so that the level size and the zeroed parameters below overwrite
        // whatever they leave behind.
        ResetScreen();
        ResetLevelMap();
        ResetCamera();
        LevelWidth = 100;
        LevelHeight = 50;
        LevelFirstColumn = 0;
        CameraParams.LookAhead = 0;
        CameraParams.CameraDrift = 0;
        CameraHero.height = HeroHeight;
    }
    void TearDown() override
    {
        ResetCamera();
        ResetLevelMap();
        ResetScreen();
    }
    // Takes the hero's centre in pixels and stores his feet in quarter pixels: centre row 284
    // gives (284 + 14) * 4 = 1192. The old facing moves to lastFacing, so a turn shows for one
    // call, and a second call with the same facing ends it.
    static void HeroAt(int hx, int hy, int facing = 1)
    {
        CameraHero.x = hx * 4;
        CameraHero.y = (hy + HeroHeight / 2) * 4; // feet
        CameraHero.lastFacing = CameraHero.facing;
        CameraHero.facing = static_cast<uint8_t>(facing);
    }
    static void CameraAt(int x, int y)
    {
        Camera.x = x;
        Camera.y = y;
    }
};

} // namespace

// The view jumps to its target in the first frame, since no pan limit is on, and then must not
// creep. Row 284 is 84 pixels below the view's top, inside the dead zone, so y stays at 200.
TEST_F(CameraTest, StandingStillKeepsTheLookAhead)
{
    Camera.lookAhead = 30;
    CameraAt(0, 200);
    for (int frame = 0; frame < 100; ++frame) {
        HeroAt(1000, 284, 1);
        UpdateCamera(false);
        ASSERT_EQ(Camera.x, 1000 - 160 + 30) << "frame " << frame;
        ASSERT_EQ(Camera.y, 200);
    }
}

TEST_F(CameraTest, TurningLeftUsesUpTheLookAheadForGood)
{
    Camera.lookAhead = 30;
    CameraAt(840, 200);
    HeroAt(1000, 284, 1);
    // The call before left facing at 1, so now lastFacing is 1 and facing 0. The frame of the turn
    // itself leaves the look-ahead at 30.
    HeroAt(1000, 284, 0); // the turn: facing differs from the frame before
    UpdateCamera(false);
    EXPECT_EQ(Camera.lookAhead, 30);
    // One pixel goes per frame: 20 are left after frame 10 and none from frame 30 on. The last ten
    // frames show that it stops at zero instead of swinging to the left.
    for (int frame = 1; frame <= 40; ++frame) {
        HeroAt(1000, 284, 0);
        UpdateCamera(false);
        ASSERT_EQ(Camera.lookAhead, frame < 30 ? 30 - frame : 0) << "frame " << frame;
    }
    for (int frame = 0; frame < 10; ++frame) {
        HeroAt(1000, 284, 1);
        UpdateCamera(false);
        ASSERT_EQ(Camera.lookAhead, 0);
    }
    // Before placement the look-ahead swings between -30 and 30.
    CameraParams.LookAhead = 30;
    // The swing from 0 to -30 takes about 30 frames at a pixel each; the rest check that it ends
    // there.
    for (int frame = 0; frame < 100; ++frame) {
        HeroAt(1000, 284, 0);
        UpdateCamera(false);
    }
    EXPECT_EQ(Camera.lookAhead, -30);
}

TEST_F(CameraTest, PanLimitFollowsAJumpGentlyAndSwitchesItselfOff)
{
    struct Case {
        int dx, dy;
        int limitedFrames; // frames on which the movement was cut
    };
    // The limit is 4 pixels a frame across and 12 down. A jump of 100 across needs 25 frames, the
    // last of which arrives uncut, so 24 are limited. A hero 100 lower moves the view 61 pixels:
    // five frames of 12, then one pixel. Three pixels across are never cut.
    const Case cases[] = {{100, 0, 24}, {-100, 0, 24}, {0, 100, 5}, {100, 100, 24}, {3, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "jump " << c.dx << "," << c.dy);
        ResetCamera();
        CameraParams.LookAhead = 0;
        CameraParams.CameraDrift = 0;
        CameraHero.height = HeroHeight;
        CameraAt(840, 200);
        HeroAt(1000, 284);
        // A frame without the limit settles the view, so that the movement measured below comes
        // from the jump alone.
        UpdateCamera(false);
        ASSERT_EQ(Camera.x, 840);
        ASSERT_EQ(Camera.y, 200);
        SetPanLimit(true);
        HeroAt(1000 + c.dx, 284 + c.dy);
        int limited = 0;
        // The flag ends the loop; the bound of 40 frames keeps a limit that never switches off
        // from hanging the test.
        for (int frame = 0; frame < 40 && Camera.panLimit; ++frame) {
            const int x = Camera.x, y = Camera.y;
            HeroAt(1000 + c.dx, 284 + c.dy);
            UpdateCamera(false);
            EXPECT_LE(std::abs(Camera.x - x), 4);
            EXPECT_LE(std::abs(Camera.y - y), 12);
            // Read after the update: the flag adds 1 while the view is still short of its target
            // and 0 on the frame that arrives.
            limited += Camera.panLimit;
        }
        EXPECT_EQ(limited, c.limitedFrames);
        EXPECT_FALSE(Camera.panLimit);
        // Where the camera would have gone at once.
        EXPECT_EQ(Camera.x, 840 + c.dx);
        // The dead zone ends 123 pixels below the view's top, so a hero at row 384 pulls the top
        // to 261. Without a vertical jump he stays inside it and y is unchanged.
        EXPECT_EQ(Camera.y, c.dy > 0 ? 284 + c.dy - 123 : 200);
    }
}

TEST_F(CameraTest, ScrollLocksStopAndPushTheView)
{
    struct Case {
        const char* what;
        int lock, n;
        int P, Q;   // the camera before the frame
        int hx, hy; // hero centre
        int x, y;   // the camera after it
    };
    // Locks 1 to 4 stop the view and 5 to 8 push it one pixel a frame; n is a column or row.
    // Column 40 puts the left stop at 800, column 80 the right one at 1600 - 340 = 1260, row 10
    // the top one at 140 and row 30 the bottom one at 420 - 168 = 252. A stop holds just a view
    // that was on its inner side before the frame: from 810 it halts at 800, from 790 it goes on
    // to 740.
    const Case cases[] = {
        {"left stop holds", 1, 40, 810, 200, 900, 284, 800, 200},
        {"left stop from the far side", 1, 40, 790, 200, 900, 284, 740, 200},
        {"push right", 5, 40, 700, 200, 850, 284, 701, 200},
        {"push right, hero short of the line", 5, 40, 700, 200, 790, 284, 630, 200},
        {"right stop holds", 2, 80, 1250, 200, 1500, 284, 1260, 200},
        {"push left", 6, 80, 1300, 200, 1500, 284, 1299, 200},
        {"push left, hero past the line", 6, 80, 1300, 200, 1600, 284, 1440, 200},
        {"top stop holds", 3, 10, 840, 150, 1000, 150, 840, 140},
        {"push down", 7, 10, 840, 100, 1000, 150, 840, 101},
        {"bottom stop holds", 4, 30, 840, 250, 1000, 400, 840, 252},
        {"push up", 8, 30, 840, 300, 1000, 380, 840, 299},
        {"push up, view above the line", 8, 30, 840, 200, 1000, 284, 840, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearScrollLocks();
        SetScrollLock(c.lock, c.n);
        CameraAt(c.P, c.Q);
        HeroAt(c.hx, c.hy);
        // The second call makes lastFacing equal to facing, so no case counts as a turn.
        HeroAt(c.hx, c.hy);
        UpdateCamera(false);
        EXPECT_EQ(Camera.x, c.x);
        EXPECT_EQ(Camera.y, c.y);
    }
}

// The view follows at hx - 160 until the hero reaches 960, then stays at 800 while he walks on to
// 700.
TEST_F(CameraTest, LeftStopHoldsTheViewWhileTheHeroWalksPast)
{
    SetScrollLock(1, 40);
    CameraAt(940, 200);
    for (int hx = 1100; hx >= 700; hx -= 2) {
        HeroAt(hx, 284, 0);
        UpdateCamera(false);
        ASSERT_EQ(Camera.x, hx - 160 >= 800 ? hx - 160 : 800) << "hero at " << hx;
    }
}

TEST_F(CameraTest, TheViewStaysInsideTheLevel)
{
    struct Case {
        int firstColumn, width, height, border;
        int hx, hy;
        int x, y;
    };
    // Width counts from column 0, so first column 2 and width 18 leave 16 columns. The left bound
    // there is 40 and the right one 360 - 340 = 20; the right bound wins, hence x = 20. The lowest
    // y is height * 14 - 168, or 532 for 50 rows.
    const Case cases[] = {
        {0, 100, 50, 0, 50, 20, 0, 0},            // top-left corner
        {3, 100, 50, 0, 50, 20, 60, 0},           // left edge is the first playable column
        {3, 100, 50, 1, 50, 20, 40, 0},           // a border column shows one more
        {0, 100, 50, 0, 5000, 2000, 1660, 532},   // bottom-right: the last column is not shown
        {0, 100, 50, 1, 5000, 2000, 1680, 532},
        {2, 18, 50, 0, 50, 300, 20, 182},         // 16 columns: no horizontal scrolling
        {2, 18, 50, 0, 400, 300, 20, 182},
        {0, 100, 12, 0, 1000, 300, 840, 0},       // 12 rows: y fixed at 0
        {0, 100, 12, 0, 1000, 0, 840, 0},
        {0, 100, 10, 0, 1000, 0, 840, -28},       // lower than the view: the bottom wins
        {0, 10, 50, 0, 1000, 300, -140, 182},     // narrower: the right bound wins
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.firstColumn << "+" << c.width << "x" << c.height << " border "
                                        << c.border << " hero " << c.hx << "," << c.hy);
        ResetScreen();
        // A border column moves both horizontal bounds by 20 pixels: the left one from 60 to 40,
        // the right one from 1660 to 1680.
        SetPageBorder(c.border, 0);
        ComposeFrame();
        LevelFirstColumn = c.firstColumn;
        LevelWidth = c.width;
        LevelHeight = c.height;
        HeroAt(c.hx, c.hy);
        UpdateCamera(true);
        HeroAt(c.hx, c.hy);
        UpdateCamera(false);
        EXPECT_EQ(Camera.x, c.x);
        EXPECT_EQ(Camera.y, c.y);
    }
}

TEST_F(CameraTest, PlacingTheHeroCentresTheView)
{
    // The hero's box decides how high he stands in the view.
    struct Case {
        int height, offset;
        int y;
    };
    // Centre = feet - height / 2 + offset; the view's top is set height + 90
    // pixels above it, unless that leaves the hero below the dead zone.
    const Case cases[] = {{28, 0, 168}, {20, 0, 180}, {28, -4, 164}, {40, 0, 157}};
    // Height 28 puts the centre at 286 and the top at 286 - 118 = 168. Height 40 would give 280 -
    // 130 = 150, with the hero 130 below the top; the dead zone allows 123, so the top becomes
    // 157.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "height " << c.height << " offset " << c.offset);
        ResetCamera();
        CameraParams.LookAhead = 0;
        CameraParams.CameraDrift = 0;
        CameraAt(0, 0);
        CameraHero.height = static_cast<uint8_t>(c.height);
        CameraHero.offset = static_cast<int8_t>(c.offset);
        CameraHero.x = 1000 * 4;
        CameraHero.y = 300 * 4; // feet at pixel row 300
        UpdateCamera(true);
        EXPECT_EQ(Camera.x, 1000 - 160);
        EXPECT_EQ(Camera.y, c.y);
    }
}

TEST_F(CameraTest, DriftMovesTheViewAPixelOrTwoTowardsTheHero)
{
    CameraParams.CameraDrift = 4;
    struct Case {
        int heroBelowTop; // hero centre minus camera y
        int step;
    };
    // Between 49 and 119 pixels below the top nothing drifts. One pixel outside that band gives a
    // step of 1, three pixels a step of 2. All distances stay under 123, where the view would
    // follow at once.
    const Case cases[] = {{46, -2}, {48, -1}, {49, 0}, {84, 0}, {119, 0}, {120, 1}, {122, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heroBelowTop);
        CameraAt(840, 200);
        HeroAt(1000, 200 + c.heroBelowTop);
        UpdateCamera(false);
        EXPECT_EQ(Camera.verticalStep, c.step);
        EXPECT_EQ(Camera.y, 200 + c.step);
    }
}

TEST_F(CameraTest, LockMarkersReadTheirActionFromTheCellAbove)
{
    const BlockRecord marker{1, 0, 0, 0, 0, 254};
    BlockTable[1] = marker;
    struct Case {
        int tagAbove;
        int lock;      // the lock that is set, 0 for none
        int32_t value; // its value
        bool cleared, panLimit;
    };
    // Tags 1 to 8 set the lock of that number to the marker's column + 1 = 51 or row + 1 = 21.
    // Tags 0, 16 and 200 clear the locks and switch the pan limit on, 15 clears without the limit,
    // and 9 changes nothing.
    const Case cases[] = {
        {0, 0, 0, true, true},   {1, 1, 51, false, false}, {2, 2, 51, false, false}, {5, 5, 51, false, false},
        {6, 6, 51, false, false}, {3, 3, 21, false, false}, {4, 4, 21, false, false}, {7, 7, 21, false, false},
        {8, 8, 21, false, false}, {15, 0, 0, true, false},  {16, 0, 0, true, true},   {200, 0, 0, true, true},
        {9, 0, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tagAbove);
        BlockTable[2] = BlockRecord{1, 0, 0, 0, 0, static_cast<uint8_t>(c.tagAbove)};
        // The map is stored column by column, so the cell above the marker is the index one lower.
        LevelMap[50 * MapRows + 20] = 1;
        LevelMap[50 * MapRows + 19] = 2;
        ClearScrollLocks();
        // An old value in lock 3 tells clearing from leaving alone: 77 survives unless the marker
        // clears it or sets that lock itself. A free lock reads -1.
        SetScrollLock(3, 77);
        SetPanLimit(false);
        ApplyScrollMarker(50, 20);
        for (int lock = 1; lock <= 8; ++lock) {
            int32_t want = lock == 3 && !c.cleared ? 77 : -1;
            if (lock == c.lock)
                want = c.value;
            EXPECT_EQ(Camera.scrollLocks[lock - 1], want) << "lock " << lock;
        }
        EXPECT_EQ(Camera.panLimit, c.panLimit);
    }
}

TEST_F(CameraTest, CameraCellTruncatesTowardZero)
{
    // Division by 20 and 14 drops the fraction: row -20 is cell -1, where rounding down would give
    // -2.
    const int cases[][4] = {{45, 30, 2, 2}, {0, -20, 0, -1}, {-21, -14, -1, -1}, {3199, 1399, 159, 99}};
    for (const auto& c : cases) {
        CameraAt(c[0], c[1]);
        UpdateCameraCell();
        EXPECT_EQ(Camera.cellX, c[2]);
        EXPECT_EQ(Camera.cellY, c[3]);
    }
}
