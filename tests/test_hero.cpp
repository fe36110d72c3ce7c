// Wobbert on the small test stages: walking, running, stopping, jumps and
// short hops, falls and launches, walls, ceilings, ledges, slides, water,
// pools, currents, wraps, dive spots, springs, exits, deadly cells, the
// events objects send him, his modes and his drawing.
#include "TestStageLoader.h"
#include "content/Stages.h"
#include "data/Joystick.h"
#include "data/Settings.h"
#include "play/Camera.h"
#include "play/Keyboard.h"
#include "play/PlayModes.h"
#include "play/hero/Hero.h"
#include "play/levels/LevelMap.h"
#include "play/objects/Objects.h"
#include "video/Blocks.h"
#include "video/Screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace wob;

namespace {

class HeroTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetScreen();
        ResetBlocks();
        ResetObjectEngine();
        ResetCamera();
        ResetPlayModes();
        ClearKeys();
        ClearJoystick();
        JoystickEnabled = false;
        GameSettings = SettingsDefaults;
        CurrentLevel = LevelDescriptor{};
        ResetPlayer();
    }
    void TearDown() override
    {
        ClearKeys();
        ResetLevelMap();
        ResetObjectEngine();
    }

    // Loads a stage and puts him on its start marker.
    void Load(const char* stage)
    {
        ASSERT_TRUE(wobtest::LoadTestStage(stage, grid));
        CurrentLevel.firstColumn = LevelFirstColumn;
        CurrentLevel.levelWidth = LevelWidth;
        CurrentLevel.levelHeight = LevelHeight;
        ResetObjects();
        ClearSpawnRequests();
        const MapPosition start = FindStartMarker();
        PlaceHero(start.x, start.y, false);
    }
    // A cell of the stage's grid.
    void Place(int column, int row) { PlaceHero(grid + column, row, false); }

    // Plants a code in a cell of the stage's grid (an empty block of its
    // own that carries only the code).
    void PutTag(int column, int row, uint8_t tag, uint8_t solid = 0)
    {
        const int block = 590 + planted++;
        BlockTable[block] = BlockRecord{0, 0, 0, 0, solid, tag};
        SetCell(grid + column, row, static_cast<MapCell>(block));
    }

    void Hold(PlayButton button, bool on = true) { HeldKeys[button] = on; }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            HeroUpdate();
    }
    // Runs frames up to and including the next control tick.
    void ToControlTick()
    {
        do
            HeroUpdate();
        while (Hero.frameCounter % HeroParams.ControlPeriod != 0);
    }
    // The requests of a kind now in the queue.
    std::vector<SpawnRequest> Requests(int kind) const
    {
        std::vector<SpawnRequest> found;
        for (const SpawnRequest& r : SpawnRequests)
            if (r.delay > 0 && r.kind == kind)
                found.push_back(r);
        return found;
    }

    int grid = 0;
    int planted = 0;
};

// Speeds at the control ticks: a walk reaches 8 in three ticks, a run
// climbs on to 12, and letting go stops him in four.
TEST_F(HeroTest, WalkRunAndStopAtTheControlTicks)
{
    struct Case {
        bool run;
        std::vector<int> pressed;  // VX after each tick with the key held
        std::vector<int> released; // then after each tick without it
    };
    const Case cases[] = {
        {false, {3, 6, 8, 8, 8}, {6, 4, 2, 0, 0}},
        {true, {3, 6, 9, 12, 12}, {10, 8, 6, 4, 2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.run ? "running" : "walking");
        SetUp();
        Load("flat.stage");
        Hold(BtnRight);
        Hold(BtnRun, c.run);
        for (int vx : c.pressed) {
            ToControlTick();
            EXPECT_EQ(Hero.VX, vx);
            EXPECT_EQ(Hero.Pose, PoseWalking);
            EXPECT_EQ(Hero.facing, 1);
        }
        Hold(BtnRight, false);
        for (int vx : c.released) {
            ToControlTick();
            EXPECT_EQ(Hero.VX, vx);
        }
        EXPECT_EQ(Hero.Pose, PoseStanding);
        // He walks on the ground all the time: his feet stay on its top.
        EXPECT_EQ(Hero.Y / 56, 12);
    }
}

TEST_F(HeroTest, LeftAndRightTogetherAreNeither)
{
    Load("flat.stage");
    Hold(BtnLeft);
    Hold(BtnRight);
    Frames(30);
    EXPECT_EQ(Hero.VX, 0);
    EXPECT_EQ(Hero.Pose, PoseStanding);
}

// A jump at walking speed starts at -23; holding jump keeps gravity at 1
// per frame, letting go while rising doubles it, and a run keeps the full
// jump even when the button is let go.
TEST_F(HeroTest, JumpsAndShortHops)
{
    struct Case {
        const char* name;
        bool walkFirst;
        bool run;
        int releaseAfter;  // frames after the jump frame; -1 keeps holding
        int gravityAfter;  // VY change per frame after the release
    };
    const Case cases[] = {
        {"held", false, false, -1, 1},
        {"short hop from standing", false, false, 2, 2},
        {"full jump at walking speed", true, false, 2, 1},
        {"full jump with run held", false, true, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Load("flat.stage");
        if (c.walkFirst) {
            Hold(BtnRight);
            for (int i = 0; i < 4; ++i)
                ToControlTick();
            ASSERT_EQ(Hero.VX, 8);
        }
        Hold(BtnRun, c.run);
        Hold(BtnJump);
        ToControlTick();
        // -23 from the jump, +1 of gravity in the same frame.
        ASSERT_EQ(Hero.Pose, PoseJumping);
        EXPECT_EQ(Hero.VY, -22);
        int vy = Hero.VY;
        for (int f = 0; f < 8; ++f) {
            if (f == c.releaseAfter)
                Hold(BtnJump, false);
            HeroUpdate();
            // Releases count from the next control tick, when jump is sampled.
            const bool released = c.releaseAfter >= 0 && f >= c.releaseAfter && !Hero.jump;
            EXPECT_EQ(Hero.VY - vy, released ? c.gravityAfter : 1) << "frame " << f;
            vy = Hero.VY;
        }
    }
}

TEST_F(HeroTest, HoldingJumpJumpsOnce)
{
    Load("flat.stage");
    Hold(BtnJump);
    int jumps = 0;
    int before = Hero.VY;
    for (int f = 0; f < 200; ++f) {
        HeroUpdate();
        if (Hero.VY < -20 && before >= 0)
            ++jumps;
        before = Hero.VY;
    }
    EXPECT_EQ(jumps, 1);
    // Let go and press again: a second jump.
    Hold(BtnJump, false);
    ToControlTick();
    Hold(BtnJump);
    ToControlTick();
    EXPECT_EQ(Hero.Pose, PoseJumping);
    EXPECT_LT(Hero.VY, -20);
}

TEST_F(HeroTest, FallingSettlesAt25AndLandsOnTheGround)
{
    Load("flat.stage");
    Place(5, 1);
    int fastest = 0;
    bool landed = false;
    for (int f = 0; f < 80 && !landed; ++f) {
        HeroUpdate();
        fastest = std::max(fastest, Hero.VY);
        if (f > 2 && Hero.VY == 0) {
            landed = true;
        } else if (f > 2) {
            EXPECT_EQ(Hero.Pose, PoseFalling);
        }
    }
    EXPECT_EQ(fastest, 25);
    EXPECT_TRUE(landed);
    EXPECT_EQ(Hero.Y, 56 * 12);
    EXPECT_EQ(Hero.carry, 0);
}

// A launch stronger than the cap rises at the cap for a while: the rest is
// carried into the following frames.
TEST_F(HeroTest, StrongLaunchIsSpreadOverTheFollowingFrames)
{
    Load("flat.stage");
    Place(5, 11);
    Launch(40, 0);
    std::vector<int> vys;
    for (int f = 0; f < 19; ++f) {
        HeroUpdate();
        vys.push_back(Hero.VY);
    }
    for (int f = 0; f < 17; ++f)
        EXPECT_EQ(vys[f], -23) << f;
    EXPECT_EQ(vys[17], -22);
    EXPECT_EQ(Hero.Pose, PoseJumping);
}

// Standing with 4 pixels or less of his box over a ledge he drops off it.
TEST_F(HeroTest, DropsOffLedgesHeStandsOnWithFourPixelsOrLess)
{
    struct Case {
        int pixelsOver;
        bool drops;
    };
    const Case cases[] = {{3, true}, {4, true}, {5, false}, {8, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pixelsOver);
        SetUp();
        Load("ledges.stage");
        // The plateau's right edge is column 8; its top is row 9.
        Place(8, 8);
        const int edge = 20 * (grid + 9); // first pixel past the plateau
        Hero.X = 4 * (edge - c.pixelsOver + HeroCollisionWidth / 2);
        Frames(90);
        EXPECT_EQ(Hero.Y > 56 * 9, c.drops) << Hero.Y;
    }
}

TEST_F(HeroTest, WallStopsHimAtItsSide)
{
    Load("walls.stage");
    Hold(BtnRight);
    Frames(120);
    // The wall at column 11 of rows 10 and 11.
    EXPECT_EQ(Hero.X, 80 * (grid + 11) - 4 * (HeroCollisionWidth / 2));
    EXPECT_EQ(Hero.VX, 0);
    EXPECT_EQ(Hero.Y, 56 * 12);
    // Left goes back the other way.
    Hold(BtnRight, false);
    Hold(BtnLeft);
    Frames(30);
    EXPECT_LT(Hero.X, 80 * (grid + 11) - 4 * (HeroCollisionWidth / 2) - 40);
}

TEST_F(HeroTest, CeilingStopsTheJump)
{
    Load("ceiling.stage");
    Place(11, 11);
    Hold(BtnJump);
    int highest = Hero.Y;
    bool stopped = false;
    for (int f = 0; f < 40; ++f) {
        const int before = Hero.VY;
        HeroUpdate();
        highest = std::min(highest, Hero.Y);
        if (before < -1 && Hero.VY >= 0 && Hero.Y < 56 * 12)
            stopped = true;
    }
    // Head against the bottom of the ceiling row (6).
    EXPECT_EQ(highest, 4 * HeroCollisionHeight + 56 * 7);
    EXPECT_TRUE(stopped);
    Frames(60);
    EXPECT_EQ(Hero.Y, 56 * 12); // and back on the ground
}

TEST_F(HeroTest, HeadNeverLeavesTheTopOfTheMap)
{
    Load("flat.stage");
    Place(5, 0);
    Launch(80, 0);
    for (int f = 0; f < 10; ++f) {
        HeroUpdate();
        EXPECT_GE(Hero.Y, 4 * HeroCollisionHeight);
    }
}

TEST_F(HeroTest, StaysInsideTheLevelSides)
{
    Load("flat.stage");
    Hold(BtnLeft);
    Frames(200);
    EXPECT_EQ(Hero.X >> 2, 20 * LevelFirstColumn + HeroCollisionWidth / 2);
    Hold(BtnLeft, false);
    Hold(BtnRight);
    Hold(BtnRun);
    Frames(600);
    EXPECT_LE(Hero.X >> 2, 20 * LevelWidth - 4);
}

// An exit cell: closed, he is pushed back and told why; open (coins found,
// forced open, or in the title scene), he starts the walk out.
TEST_F(HeroTest, ExitCells)
{
    struct Case {
        const char* name;
        bool requirementMet;
        bool forced;
        bool demo;
        bool opens;
    };
    const Case cases[] = {
        {"closed", false, false, false, false},
        {"requirement met", true, false, false, true},
        {"forced open", false, true, false, true},
        {"title scene", false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Load("flat.stage");
        DemoPlay = c.demo;
        PutTag(5, 11, TagExit);
        PutTag(5, 10, 3); // exit number
        if (c.forced)
            PutTag(4, 11, TagOpenExit);
        Hero.requirementMet = c.requirementMet;
        Hold(BtnRight);
        int furthest = 0;
        for (int f = 0; f < 60 && Hero.HeroMode == ModeNormal; ++f) {
            HeroUpdate();
            furthest = std::max(furthest, Hero.X >> 2);
        }
        if (c.opens) {
            EXPECT_EQ(Hero.HeroMode, ModeExitTouched);
            EXPECT_EQ(Hero.modeValues[0], 3);
            EXPECT_FALSE(HeroMayBeInterrupted());
        } else {
            EXPECT_EQ(Hero.HeroMode, ModeNormal);
            ASSERT_FALSE(Requests(RequestMessage).empty());
            EXPECT_EQ(Requests(RequestMessage)[0].value2, 1);
            ASSERT_FALSE(Requests(RequestPickUp).empty());
            EXPECT_EQ(Requests(RequestPickUp)[0].value1, PickUpBonusWord);
            // He never gets through the closed exit.
            EXPECT_LT(furthest, 20 * (grid + 6) + HeroCollisionWidth / 2);
        }
        DemoPlay = false;
    }
}

// Mode 10 holds right for him and walks him on.
TEST_F(HeroTest, ExitModeWalksHimRight)
{
    Load("flat.stage");
    SetHeroMode(ModeExitTouched, 0, 0);
    Frames(30);
    EXPECT_GT(Hero.VX, 0);
    EXPECT_GT(Hero.X, 80 * (grid + 2) + 40);
}

TEST_F(HeroTest, DeadlyCellsKillHim)
{
    struct Case {
        uint8_t above;
        int subMode;
    };
    for (const Case& c : {Case{TagNone, DeathInFront}, Case{ModifierHurtDeath, DeathBehindForeground}}) {
        SCOPED_TRACE(int{c.above});
        SetUp();
        Load("flat.stage");
        PutTag(4, 11, TagDeadly);
        PutTag(4, 10, c.above);
        Hold(BtnRight);
        Frames(40);
        EXPECT_EQ(Hero.HeroMode, ModeDying);
        EXPECT_EQ(Hero.subMode, c.subMode);
        EXPECT_EQ(Hero.VX, 0);
        EXPECT_TRUE(Hero.hidden);
        EXPECT_EQ(Hero.modeValues[0], c.subMode == DeathBehindForeground ? 100 : 0);
        EXPECT_EQ(Requests(RequestHurt).size(), c.subMode == DeathBehindForeground ? 1u : 0u);
    }
}

TEST_F(HeroTest, SpringPadThrowsHimUp)
{
    Load("spring.stage");
    Place(10, 4);
    bool sprung = false;
    for (int f = 0; f < 60; ++f) {
        const int before = Hero.VY;
        HeroUpdate();
        if (before > 0 && Hero.VY == -4)
            sprung = true;
    }
    EXPECT_TRUE(sprung);
}

// Currents: the cells carry him; a current cell against his motion ends
// the current, or is ignored when it is a stream's.
TEST_F(HeroTest, Currents)
{
    struct Case {
        const char* name;
        uint8_t first;  // entered first, at column 10
        uint8_t second; // met next, at column 5
        bool endsAtSecond;
    };
    const Case cases[] = {
        {"a current right met while carried left ends it", TagCurrentLeft, TagCurrentRight, true},
        {"a stream right met while carried left is ignored", TagCurrentLeft, TagStreamRight, false},
        {"a current's end ends it", TagCurrentLeft, TagCurrentEnd, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Load("flat.stage");
        PutTag(10, 11, c.first);
        PutTag(5, 11, c.second);
        PutTag(1, 11, TagCurrentEnd);
        Place(12, 11);
        Hold(BtnLeft);
        Frames(3);
        Hold(BtnLeft, false);
        int carried = 0;
        int endedAt = -1;
        for (int f = 0; f < 80 && endedAt < 0; ++f) {
            Hold(BtnLeft, carried == 0); // walks in, then lets it carry him
            HeroUpdate();
            if (Hero.CurrentMode) {
                // From the frame after he was caught: 8 pixels a frame.
                if (++carried >= 2) {
                    EXPECT_EQ(Hero.VX, -32);
                }
            } else if (carried) {
                endedAt = ((Hero.X >> 2) - 20 * grid) / 20;
                EXPECT_EQ(Hero.Pose, PoseTumbling);
                EXPECT_TRUE(Hero.leftLock);
            }
        }
        EXPECT_GT(carried, 2);
        if (c.endsAtSecond) {
            EXPECT_GE(endedAt, 3);
        }
        else {
            EXPECT_LE(endedAt, 2);
        }
    }
}

TEST_F(HeroTest, CurrentUpCarriesHimAndTheSpeedAboveSetsItsStrength)
{
    Load("flat.stage");
    PutTag(6, 11, TagCurrentRight);
    PutTag(6, 10, 12); // strength 12 pixels per frame
    Place(4, 11);
    Hold(BtnRight);
    bool carried = false;
    for (int f = 0; f < 40 && !carried; ++f) {
        HeroUpdate();
        carried = Hero.CurrentMode;
    }
    ASSERT_TRUE(carried);
    EXPECT_EQ(Hero.cx, 12);
    EXPECT_TRUE(Hero.jumpLatch);
    HeroUpdate();
    EXPECT_EQ(Hero.VX, 48);
}

// Walking onto a wrap cell with its partner ten cells on moves hero,
// camera, backdrop and objects 300 pixels in one frame.
TEST_F(HeroTest, WrapMovesEverything300Pixels)
{
    Load("wraps.stage");
    Camera.x = 100;
    BackdropOffX = 0;
    Hold(BtnRight);
    int before = Hero.X;
    bool wrapped = false;
    for (int f = 0; f < 120 && !wrapped; ++f) {
        before = Hero.X;
        const int camera = Camera.x;
        HeroUpdate();
        if (Hero.X - before > 4 * 200) {
            wrapped = true;
            // 300 pixels, plus his own step of this frame.
            EXPECT_GE(Hero.X - before, 4 * 300);
            EXPECT_LE(Hero.X - before, 4 * 300 + 12);
            EXPECT_EQ(Camera.x - camera, 300);
        }
    }
    ASSERT_TRUE(wrapped);
    EXPECT_EQ(BackdropOffX, -300);
    EXPECT_EQ(GetWorldOffset().x, 300);
}

TEST_F(HeroTest, WrapDownFindsItsPartnerBelow)
{
    Load("wraps.stage");
    // The down wrap at column 40 row 10, its partner at row 17.
    Place(40, 10); // his whole box in column 40
    const int y = Hero.Y, camera = Camera.y;
    HeroUpdate();
    EXPECT_GE(Hero.Y - y, 4 * (14 * 7 + 70));
    EXPECT_EQ(Camera.y - camera, 14 * 7 + 70);
}

TEST_F(HeroTest, DownOnADiveSpotStartsTheDive)
{
    Load("dive.stage");
    PutTag(5, 7, ModifierKeepBackdrop);
    PutTag(7, 7, ModifierKeepBackdrop);
    Place(6, 9);
    BackdropOffX = 33;
    BackdropOffY = 44;
    Hold(BtnDown);
    ToControlTick();
    EXPECT_EQ(Hero.HeroMode, ModeDiving);
    EXPECT_TRUE(Hero.hidden);
    EXPECT_EQ(Hero.modeValues[0], 256 * 244 + 16 * 2 + 3);
    EXPECT_TRUE(Hero.diveOffsetSaved);
    EXPECT_EQ(Hero.diveBackdropX, 33);
    EXPECT_EQ(Hero.diveBackdropY, 44);
    // In a special mode the directions are ignored and he does not move.
    const int x = Hero.X;
    Hold(BtnRight);
    Frames(9);
    EXPECT_EQ(Hero.X, x);
}

TEST_F(HeroTest, LandingOnAPoolMakesHimSwimUntilHeJumps)
{
    Load("water.stage");
    Place(21, 3);
    Frames(40);
    EXPECT_EQ(Hero.Pose, PoseSwimming);
    ASSERT_FALSE(Requests(RequestSplash).empty());
    EXPECT_EQ(Requests(RequestSplash)[0].value2, 1);
    // Walking does not end it...
    Hold(BtnRight);
    Frames(9);
    EXPECT_EQ(Hero.Pose, PoseSwimming);
    EXPECT_LE(Hero.VX, 3); // a third of the walk
    // ...a jump does.
    Hold(BtnJump);
    ToControlTick();
    EXPECT_EQ(Hero.Pose, PoseJumping);
}

TEST_F(HeroTest, DeepWaterSlowsEverything)
{
    Load("water.stage");
    Place(9, 10);
    Hero.Y -= 30;
    HeroUpdate();
    ASSERT_TRUE(Hero.inWater);
    // Half a row above the top of the water row his feet are in.
    EXPECT_EQ(Hero.waterLine, 56 * 10 - 28);
    // Sinking at 2 units a frame at most.
    for (int f = 0; f < 20; ++f) {
        HeroUpdate();
        EXPECT_LE(Hero.VY, 2);
    }
    // A third of the top speed.
    Hold(BtnRight);
    Frames(30);
    EXPECT_EQ(Hero.VX, 2);
    // A stroke is four fifths of a jump, and the water caps it at 8.
    Hold(BtnJump);
    ToControlTick();
    EXPECT_EQ(Hero.Pose, PoseJumping);
    EXPECT_EQ(Hero.VY, -7);
    EXPECT_EQ(Hero.carry, -23 * 4 / 5 + 8);
}

// Slides: he walks onto the slide line and follows it down to the ground
// at its foot.
TEST_F(HeroTest, RidesSlidesDownToTheGround)
{
    struct Case {
        const char* name;
        int column, row; // start
        PlayButton towards;
        int footRow;     // the ground he ends on
    };
    const Case cases[] = {
        {"shallow down to the right", 1, 4, BtnRight, 8},
        {"shallow down to the left", 22, 4, BtnLeft, 8},
        {"steep down to the right", 24, 4, BtnRight, 9},
        {"steep down to the left", 37, 4, BtnLeft, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Load("slides.stage");
        Place(c.column, c.row);
        Hold(c.towards);
        bool rode = false;
        int lastY = Hero.Y;
        for (int f = 0; f < 150; ++f) {
            HeroUpdate();
            if (Hero.SlideRide) {
                rode = true;
                EXPECT_GE(Hero.Y, lastY - 1) << "frame " << f;
                EXPECT_NE(Hero.Pose, PoseFalling);
            }
            lastY = Hero.Y;
            if (rode && !Hero.SlideRide && Hero.Y >= 56 * c.footRow)
                break;
        }
        EXPECT_TRUE(rode);
        Hold(c.towards, false);
        Frames(30);
        EXPECT_EQ(Hero.Y, 56 * c.footRow);
        EXPECT_FALSE(Hero.SlideRide);
    }
}

// What the objects can do to him, one event at a time.
TEST_F(HeroTest, EventsFromObjects)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        int vy0;
        int vx, vy, pose; // expected; -999 not checked
    };
    const int any = -999;
    const Case cases[] = {
        {"launch", {EventLaunch, 20, 3}, 0, 3, -20, PoseJumping},
        {"bounced sideways", {EventBounce, static_cast<uint8_t>(-12)}, 0, -12, -8, PoseJumping},
        {"bounced sideways while falling", {EventBounce, 12}, 20, 12, 3, PoseJumping},
        {"solid object", {EventSolid, 0, 5, static_cast<uint8_t>(-7)}, 0, 5, -7, any},
        {"stomp with value", {EventStomp, 2}, 10, 0, -23, PoseJumping},
        {"kick stomp", {EventKick, 0}, 10, 0, -21, PoseJumping},
        {"for the level content", {EventCheckpoint, 5, EventBossHit, 1}, 0, 0, 0, PoseStanding},
        {"star", {EventStar, 3}, 0, 0, 0, PoseStanding},
        {"none", {EventNone, 0}, 0, 0, 0, PoseStanding},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Load("flat.stage");
        Hero.VY = c.vy0;
        HeroEventList list;
        for (uint8_t b : c.bytes)
            list.bytes[list.length++] = b;
        ApplyHeroEvents(list);
        EXPECT_EQ(list.length, 0);
        if (c.vx != any) {
            EXPECT_EQ(Hero.VX, c.vx);
        }
        if (c.vy != any) {
            EXPECT_EQ(Hero.VY, c.vy);
        }
        if (c.pose != any) {
            EXPECT_EQ(Hero.Pose, c.pose);
        }
    }
    // The star event sets the shield timer.
    HeroEventList star;
    star.length = 2;
    star.bytes[0] = EventStar;
    star.bytes[1] = 3;
    ApplyHeroEvents(star);
    EXPECT_EQ(Hero.starTimer, 300);
}

TEST_F(HeroTest, HitBlinksAndAsksForTheHurtUnlessShielded)
{
    struct Case {
        const char* name;
        int star, blink;
        bool inCurrent;
        bool hurt;
    };
    const Case cases[] = {
        {"hit", 0, 0, false, true},
        {"shielded", 50, 0, false, false},
        {"still blinking", 0, 9, false, false},
        {"in a current", 0, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Load("flat.stage");
        Hero.starTimer = static_cast<uint16_t>(c.star);
        Hero.blink = c.blink;
        Hero.CurrentMode = c.inCurrent;
        HeroEventList list;
        list.length = 2;
        list.bytes[0] = EventHurt;
        ApplyHeroEvents(list);
        EXPECT_EQ(Requests(RequestHurt).size(), c.hurt ? 1u : 0u);
        if (c.hurt) {
            EXPECT_EQ(Hero.blink, 104);
        }
    }
}

// A platform under him: he stands on it and moves with it; the other
// planks of the same platform send the same movement and are dropped.
TEST_F(HeroTest, PlatformEventsCarryHim)
{
    Load("flat.stage");
    Place(5, 6);
    const int y = Hero.Y;
    HeroEventList list;
    const uint8_t platform[] = {EventPlatform, static_cast<uint8_t>(-2), 8, 4, 0, 0, 1};
    for (int k = 0; k < 2; ++k)
        for (uint8_t b : platform)
            list.bytes[list.length++] = b;
    ApplyHeroEvents(list);
    EXPECT_TRUE(Hero.onPlatform);
    EXPECT_EQ(Hero.Y, y - 10); // once, not twice
    EXPECT_EQ(Hero.VY, 8);     // 4 and the platform's own fall
    EXPECT_EQ(Hero.platformDx, 8);
    EXPECT_TRUE(Hero.noWallTest);
    EXPECT_EQ(Hero.Pose, PoseWalking);
}

TEST_F(HeroTest, ModesAndDeath)
{
    Load("flat.stage");
    // A death asked for without a countdown: he dies at the next update.
    SetHeroMode(ModeDoomed, 0, 0);
    EXPECT_EQ(Hero.HeroMode, ModeNormal);
    HeroUpdate();
    EXPECT_EQ(Hero.HeroMode, ModeDying);
    KillHero(); // a second death changes nothing
    EXPECT_EQ(Hero.HeroMode, ModeDying);

    // With a countdown: after that many updates.
    SetUp();
    Load("flat.stage");
    SetHeroMode(ModeDoomed, DeathBehindForeground, 3);
    EXPECT_EQ(Hero.HeroMode, ModeNormal);
    Frames(2);
    EXPECT_EQ(Hero.HeroMode, ModeNormal);
    HeroUpdate();
    EXPECT_EQ(Hero.HeroMode, ModeDying);
    EXPECT_EQ(Hero.modeValues[0], 100); // the death behind the foreground
    EXPECT_FALSE(Hero.drawOnce);

    // Launched.
    SetUp();
    Load("flat.stage");
    SetHeroMode(ModeLaunched, 30, 4);
    EXPECT_EQ(Hero.HeroMode, ModeLaunched);
    EXPECT_EQ(Hero.VY, -30);
    EXPECT_EQ(Hero.VX, 4);
    EXPECT_TRUE(HeroMayBeInterrupted());

    // Back to normal makes him visible.
    Hero.hidden = true;
    SetHeroMode(ModeNormal, 0, 0);
    EXPECT_FALSE(Hero.hidden);
    EXPECT_EQ(Hero.HeroMode, ModeNormal);
}

TEST_F(HeroTest, HintSignAsksForItsMessage)
{
    Load("flat.stage");
    PutTag(4, 11, TagHint);
    Hero.requirementMet = true;
    Hold(BtnRight);
    Frames(20);
    ASSERT_FALSE(Requests(RequestMessage).empty());
    EXPECT_EQ(Requests(RequestMessage)[0].value1, 1);
    EXPECT_EQ(Requests(RequestMessage)[0].value2, 1);
}

TEST_F(HeroTest, PlacingHimResetsHisState)
{
    Load("flat.stage");
    Hero.VX = 5;
    Hero.inWater = true;
    Hero.CurrentMode = true;
    Hero.blink = 40;
    Hero.powerUps = 2;
    Hero.ExitForcedOpen = true;
    Hero.facing = 0;
    bossMusicDelay = 140;
    SetScrollLock(1, 5);
    PlaceHero(grid + 3, 11, true);
    EXPECT_EQ(Hero.X, 80 * (grid + 3) + 80);
    EXPECT_EQ(Hero.Y, 56 * 12);
    EXPECT_EQ(Hero.VX, 0);
    EXPECT_FALSE(Hero.inWater);
    EXPECT_FALSE(Hero.CurrentMode);
    EXPECT_EQ(Hero.blink, 0);
    EXPECT_EQ(Hero.powerUps, 0);
    EXPECT_FALSE(Hero.ExitForcedOpen);
    EXPECT_EQ(Hero.facing, 1);
    EXPECT_EQ(bossMusicDelay, 0);
    EXPECT_EQ(Camera.scrollLocks[0], -1);
    EXPECT_EQ(CameraParams.LookAhead, 0);
    // The shield keeps the power-ups.
    Hero.starTimer = 10;
    Hero.powerUps = 2;
    PlaceHero(grid + 3, 11, false);
    EXPECT_EQ(Hero.powerUps, 2);
}

class HeroDrawTest : public HeroTest {
protected:
    // The pixels he covers in the play page.
    std::vector<uint8_t> Picture()
    {
        std::vector<uint8_t> pixels;
        const int px = (Hero.X + 2) >> 2, py = (Hero.Y + 2) >> 2;
        for (int y = py - 30; y < py + 6; ++y)
            for (int x = px - 10; x < px + 10; ++x)
                pixels.push_back(GetPagePixel(x, y));
        return pixels;
    }
    bool Drawn()
    {
        ClearPage();
        DrawHero();
        const std::vector<uint8_t> p = Picture();
        return std::any_of(p.begin(), p.end(), [](uint8_t c) { return c != 0; });
    }
};

TEST_F(HeroDrawTest, FacingLeftMirrorsThePicture)
{
    Load("flat.stage");
    SetPageOrigin(0, 0);
    Hero.X = 4 * 100;
    Hero.Y = 4 * 100;
    ClearPage();
    DrawHero();
    std::vector<uint8_t> right;
    const int px = 100, py = 100;
    for (int y = py - 28; y < py; ++y)
        for (int x = px - 10; x < px + 10; ++x)
            right.push_back(GetPagePixel(x, y));
    Hero.facing = 0;
    Hero.sequenceCounter[HeroStanding] = 5; // the same frame again
    ClearPage();
    DrawHero();
    for (int y = 0; y < 28; ++y)
        for (int x = 0; x < 20; ++x)
            EXPECT_EQ(GetPagePixel(px - 10 + x, py - 28 + y), right[y * 20 + 19 - x]) << x << "," << y;
}

TEST_F(HeroDrawTest, BlinkShowsHimEveryOtherFrameAndHiddenNotAtAll)
{
    Load("flat.stage");
    SetPageOrigin(0, 0);
    Hero.X = 4 * 100;
    Hero.Y = 4 * 100;
    Hero.blink = 6;
    std::vector<bool> shown;
    for (int f = 0; f < 8; ++f)
        shown.push_back(Drawn());
    EXPECT_EQ(shown, (std::vector<bool>{false, true, false, true, false, true, true, true}));
    Hero.hidden = true;
    EXPECT_FALSE(Drawn());
    Hero.drawOnce = true;
    EXPECT_TRUE(Drawn());
    EXPECT_FALSE(Drawn());
}

// Sequences advance at once the first time, then each frame is shown for
// its duration; turning round shows the turn picture first.
TEST_F(HeroDrawTest, SequencesAndTheTurn)
{
    Load("flat.stage");
    SetPageOrigin(0, 0);
    Hero.Pose = PoseWalking;
    Hero.VX = 6;
    std::vector<int> frames;
    for (int f = 0; f < 16; ++f) {
        DrawHero();
        frames.push_back(Hero.sequenceFrame[HeroWalking]);
    }
    const std::vector<int> expected{1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1};
    EXPECT_EQ(frames, expected);

    // Too slow to walk: drawn standing; fast: running.
    Hero.VX = 1;
    DrawHero();
    EXPECT_EQ(Hero.shownSequence, HeroStanding);
    Hero.VX = 15;
    DrawHero();
    EXPECT_EQ(Hero.shownSequence, HeroRunning);

    // Turning round.
    SetUp();
    Load("flat.stage");
    Hold(BtnLeft);
    ToControlTick();
    DrawHero();
    EXPECT_EQ(Hero.shownSequence, HeroTurning);
}

TEST_F(HeroDrawTest, ShieldRunsDownTwiceAsFastWhileSwimming)
{
    Load("flat.stage");
    Hero.starTimer = 10;
    DrawHero();
    EXPECT_EQ(Hero.starTimer, 9);
    Hero.Pose = PoseSwimming;
    DrawHero();
    EXPECT_EQ(Hero.starTimer, 7);
}

// Wobbert and the objects together, frame by frame in the play step's
// order (objects, then the hero): he bounces off what he stomps, rides a
// moving platform, sags a bridge, and is hurt by what bites unless his
// shield is up.
const uint8_t Picture[40 * 14] = {1};

ObjectType Squashed()
{
    ObjectType t;
    t.width = 20;
    t.height = 6;
    t.sprite = Picture;
    t.cellWidth = 20;
    t.cellHeight = 6;
    t.keepColumns = t.keepRows = 255;
    return t;
}
const ObjectType SquashedType = Squashed();

ObjectType Stompable()
{
    ObjectType t = Squashed();
    t.height = 14;
    t.cellHeight = 14;
    t.topKind = EventStomp;
    t.topValue = 2;
    t.contactKind = EventHurt;
    t.stompedForm = &SquashedType;
    return t;
}
const ObjectType StompableType = Stompable();

ObjectType Biter()
{
    ObjectType t = Squashed();
    t.height = 14;
    t.cellHeight = 14;
    t.contactKind = EventHurt;
    t.nextForm = &SquashedType;
    return t;
}
const ObjectType BiterType = Biter();

ObjectType MovingPlatform()
{
    ObjectType t = Squashed();
    t.width = 40;
    t.height = 8;
    t.cellWidth = 40;
    t.cellHeight = 8;
    t.startSpeedX = 4; // a pixel a frame to the right
    t.topKind = EventPlatform;
    return t;
}
const ObjectType PlatformType = MovingPlatform();

ObjectType Bridge()
{
    ObjectType t = Squashed();
    t.kind = KindBridge;
    t.width = 120; // six planks
    t.height = 24;  // deep enough to hold the planks' sag
    t.cellWidth = 20;
    t.cellHeight = 6;
    t.topKind = EventPlatform;
    return t;
}
const ObjectType BridgeType = Bridge();

class HeroWithObjects : public HeroTest {
protected:
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            UpdateObjects();
            HeroUpdate();
        }
    }
    const ObjectSlot& First() const { return ObjectSlots[ActiveList.entries[0]]; }
    bool Requested(int kind) const { return !Requests(kind).empty(); }
};

TEST_F(HeroWithObjects, StompingBouncesHimUpAndFlattensIt)
{
    Load("flat.stage");
    ASSERT_TRUE(SpawnObject(0, 0, 0, 0, 0, 0, 0, 0, 0, 11, grid + 6, &StompableType));
    PlaceHero(grid + 6, 4, false);
    Hero.X = 80 * (grid + 6) + 40;
    bool bounced = false;
    for (int f = 0; f < 60 && !bounced; ++f) {
        Frames(1);
        bounced = Hero.VY < 0;
    }
    ASSERT_TRUE(bounced);
    EXPECT_EQ(Hero.Pose, PoseJumping);
    EXPECT_LE(Hero.VY, -17); // at least the stomp bounce and its value
    EXPECT_EQ(First().type, &SquashedType);
    EXPECT_TRUE(Requested(RequestHitStar));
    EXPECT_EQ(Hero.blink, 0) << "a stomp does not hurt";
}

TEST_F(HeroWithObjects, WalkingIntoABiterHurtsUnlessShielded)
{
    for (bool shielded : {false, true}) {
        SCOPED_TRACE(shielded ? "shielded" : "open");
        SetUp();
        Load("flat.stage");
        ASSERT_TRUE(SpawnObject(0, 0, 0, 0, 0, 0, 0, 0, 0, 11, grid + 6, &BiterType));
        PlaceHero(grid + 3, 11, false);
        Hero.starTimer = shielded ? 500 : 0;
        HeldKeys[BtnRight] = true;
        Frames(60);
        HeldKeys[BtnRight] = false;
        EXPECT_EQ(Requested(RequestHurt), !shielded);
        EXPECT_EQ(Hero.blink > 0, !shielded);
        EXPECT_EQ(First().type, shielded ? &SquashedType : &BiterType);
    }
}

TEST_F(HeroWithObjects, RidesAMovingPlatform)
{
    Load("flat.stage");
    ASSERT_TRUE(SpawnObject(0, 0, 0, 0, 0, 0, 0, 0, 0, 8, grid + 5, &PlatformType));
    PlaceHero(grid + 5, 5, false);
    Hero.X = 80 * (grid + 5) + 80;
    Frames(40);
    ASSERT_TRUE(Hero.onPlatform);
    const int heroX = Hero.X, platformX = First().x;
    Frames(40);
    EXPECT_TRUE(Hero.onPlatform);
    // Carried the whole way, and standing on its top, not on the ground.
    EXPECT_EQ(Hero.X - heroX, First().x - platformX);
    EXPECT_NEAR(Hero.Y, First().y, 8);
    EXPECT_LT(Hero.Y, 56 * 12 - 100);
}

TEST_F(HeroWithObjects, BridgeSagsMostInTheMiddle)
{
    Load("flat.stage");
    ASSERT_TRUE(SpawnObject(0, 0, 0, 0, 0, 0, 0, 0, 0, 8, grid + 4, &BridgeType));
    const int bridgeTop = First().y;
    int feet[2] = {0, 0};
    const int xs[2] = {4 * (20 * (grid + 4) + 12), 4 * (20 * (grid + 4) + 60)}; // end plank, middle
    for (int k = 0; k < 2; ++k) {
        PlaceHero(grid + 4, 5, false);
        Hero.X = xs[k];
        Frames(60);
        ASSERT_TRUE(Hero.onPlatform) << k;
        feet[k] = Hero.Y;
    }
    EXPECT_GE(feet[0], bridgeTop);
    EXPECT_GT(feet[1], feet[0]);
    EXPECT_LT(feet[1], bridgeTop + 4 * 14);
}

} // namespace
