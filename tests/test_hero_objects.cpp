// Wobbert and the objects together, frame by frame in the play step's
// order (objects, then the hero): he bounces off what he stomps, rides a
// moving platform, sags a bridge, and is hurt by what bites unless his
// shield is up.
#include "TestStageLoader.h"
#include "content/Stages.h"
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

using namespace wob;

namespace {

// Drives the hero and the object engine through short scenes on a flat test stage. Small builders
// make the object types by hand; each test spawns one, places the hero near it and steps frames.
// Hero and objects live in globals, so the checks read Hero, the object's slot and the spawn
// requests directly, and the fixture resets them around each test.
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

// Both stompedForm and contactKind are set, so the same object can be flattened from above or
// touched from the side; the test must show that landing on it counts only as a stomp.
ObjectType Stompable()
{
    ObjectType t = Squashed();
    t.height = 14;
    t.cellHeight = 14;
    t.topKind = 5;
    t.topValue = 2;
    t.contactKind = 6;
    t.stompedForm = &SquashedType;
    return t;
}
const ObjectType StompableType = Stompable();

// Its replacement hangs on nextForm, not stompedForm, so turning into the squashed type here comes
// from contact.
ObjectType Biter()
{
    ObjectType t = Squashed();
    t.height = 14;
    t.cellHeight = 14;
    t.contactKind = 6;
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
    t.topKind = 4;
    return t;
}
const ObjectType PlatformType = MovingPlatform();

ObjectType Bridge()
{
    ObjectType t = Squashed();
    t.kind = 1;
    t.width = 120; // six planks
    t.height = 24;  // deep enough to hold the planks' sag
    t.cellWidth = 20;
    t.cellHeight = 6;
    t.topKind = 4;
    return t;
}
const ObjectType BridgeType = Bridge();

class HeroAndObjects : public ::testing::Test {
protected:
    // The order matters: CurrentLevel is blanked first, then the stage is loaded, and only then
    // are its first column and width copied in. Requests are cleared last, so Requested sees only
    // what the test's own frames ask for.
    void SetUp() override
    {
        ResetScreen();
        ResetBlocks();
        ResetObjectEngine();
        ResetCamera();
        ResetPlayModes();
        ClearKeys();
        GameSettings = SettingsDefaults;
        CurrentLevel = LevelDescriptor{};
        ResetPlayer();
        ASSERT_TRUE(wobtest::LoadTestStage("flat.stage", grid));
        CurrentLevel.firstColumn = LevelFirstColumn;
        CurrentLevel.levelWidth = LevelWidth;
        ResetObjects();
        ClearSpawnRequests();
    }
    void TearDown() override
    {
        ClearKeys();
        ResetObjectEngine();
        ResetLevelMap();
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            UpdateObjects();
            HeroUpdate();
        }
    }
    // Needs a successful spawn first, as entries[0] is read unchecked. A change of form shows up
    // as a new type in this same slot.
    const ObjectSlot& First() const { return ObjectSlots[ActiveList.entries[0]]; }
    bool Requested(int kind) const
    {
        // The kind alone is not enough: an entry counts as pending only while its delay is above
        // zero.
        for (const SpawnRequest& r : SpawnRequests)
            if (r.delay > 0 && r.kind == kind)
                return true;
        return false;
    }

    // Set by LoadTestStage; the tests count their columns from it.
    int grid = 0;
};

TEST_F(HeroAndObjects, StompingBouncesHimUpAndFlattensIt)
{
    ASSERT_TRUE(SpawnObject(0, 0, 0, 0, 0, 0, 0, 0, 0, 11, grid + 6, &StompableType));
    PlaceHero(grid + 6, 4, false);
    // X is in quarter pixels and a column is 20 pixels, so 80 units; the extra 40 puts him over
    // the middle of the object.
    Hero.X = 80 * (grid + 6) + 40;
    bool bounced = false;
    // Stops at the first upward speed, so the checks below see the bounce itself and not a later
    // part of the jump.
    for (int f = 0; f < 60 && !bounced; ++f) {
        Frames(1);
        bounced = Hero.VY < 0;
    }
    ASSERT_TRUE(bounced);
    EXPECT_EQ(Hero.Pose, PoseJumping);
    EXPECT_LE(Hero.VY, -17); // at least the stomp bounce and its value
    EXPECT_EQ(First().type, &SquashedType);
    EXPECT_TRUE(Requested(1));
    EXPECT_EQ(Hero.blink, 0) << "a stomp does not hurt";
}

TEST_F(HeroAndObjects, WalkingIntoABiterHurtsUnlessShielded)
{
    for (bool shielded : {false, true}) {
        SCOPED_TRACE(shielded ? "shielded" : "open");
        // The fixture ran once for the whole test, so the second pass needs its own reset to get a
        // fresh biter and no old requests.
        SetUp();
        ASSERT_TRUE(SpawnObject(0, 0, 0, 0, 0, 0, 0, 0, 0, 11, grid + 6, &BiterType));
        PlaceHero(grid + 3, 11, false);
        // 500 is well beyond the 60 frames he walks.
        Hero.starTimer = shielded ? 500 : 0;
        HeldKeys[BtnRight] = true;
        Frames(60);
        HeldKeys[BtnRight] = false;
        EXPECT_EQ(Requested(4), !shielded);
        EXPECT_EQ(Hero.blink > 0, !shielded);
        EXPECT_EQ(First().type, shielded ? &SquashedType : &BiterType);
    }
}

TEST_F(HeroAndObjects, RidesAMovingPlatform)
{
    ASSERT_TRUE(SpawnObject(0, 0, 0, 0, 0, 0, 0, 0, 0, 8, grid + 5, &PlatformType));
    PlaceHero(grid + 5, 5, false);
    // The platform is 40 pixels wide, 160 units, so 80 is its middle.
    Hero.X = 80 * (grid + 5) + 80;
    Frames(40);
    ASSERT_TRUE(Hero.onPlatform);
    // Taken only after he has landed; comparing distances travelled cancels his fixed offset from
    // the platform's x.
    const int heroX = Hero.X, platformX = First().x;
    Frames(40);
    EXPECT_TRUE(Hero.onPlatform);
    // Carried the whole way, and standing on its top, not on the ground.
    EXPECT_EQ(Hero.X - heroX, First().x - platformX);
    EXPECT_NEAR(Hero.Y, First().y, 8);
    // A row is 14 pixels, 56 units, so the limit is 672 - 100 = 572, 25 pixels above the line
    // twelve rows down.
    EXPECT_LT(Hero.Y, 56 * 12 - 100);
}

TEST_F(HeroAndObjects, BridgeSagsMostInTheMiddle)
{
    ASSERT_TRUE(SpawnObject(0, 0, 0, 0, 0, 0, 0, 0, 0, 8, grid + 4, &BridgeType));
    const int bridgeTop = First().y;
    int feet[2] = {0, 0};
    // Pixel 12 lies on the first 20-pixel plank, and pixel 60 is half of the bridge's 120.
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
    // Y grows downwards, so a deeper sag is a larger value; it must stay under 14 pixels, 56
    // units.
    EXPECT_LT(feet[1], bridgeTop + 4 * 14);
}

} // namespace
