// One frame of the objects: waits and appear delays, periodic steps, boss
// parts, shots, pushing apart, the map (floors, walls, ceilings, water,
// slides, deadly cells, the barrier), bounces and the active area.
#include "test_objects_fixture.h"

#include <algorithm>

using namespace wob;
using namespace objtest;

namespace {

using ObjectUpdate = ObjectsTest;

// Reduces a speed to -1, 0 or 1, so comparing two results spots a change of direction whatever the
// speeds are. Going from moving to standing counts as a change too.
int Sign(int v) { return (v > 0) - (v < 0); }

// The default size of 20 by 14 pixels is exactly one map cell, which is 80 by 56 in the quarter
// pixels that positions use. An object spawned without an offset therefore fills its cell and
// reaches into a neighbouring one with its first move of a whole pixel or more.
ObjectType Mover(uint8_t kind = 0, uint8_t width = 20, uint8_t height = 14)
{
    ObjectType t = Kept(kind, width, height);
    t.mapCollision = 1;
    return t;
}

// Four objects share one type, so every difference between them comes from the spawn arguments or
// the wait set below. At(n) follows the spawn order. An object points to its type instead of
// holding a copy, so the local type has to outlive the updates.
TEST_F(ObjectUpdate, WaitsAppearDelaysAndPeriodicSteps)
{
    ObjectType t = Kept();
    t.accelX = 3;
    t.accelY = 1;
    t.accelInterval = 2; // every third frame
    // The 2 and 1 after the speeds multiply the type's accelerations, so each step adds 2 * 3 = 6
    // to vx and 1 * 1 = 1 to vy.
    ASSERT_TRUE(Spawn(t, 2, 2, 0, 0, 0, 0, 2, 1));            // active
    ASSERT_TRUE(Spawn(t, 20, 2, 0, 0, 4, 0, 2, 1, 255));      // waits for the view
    ASSERT_TRUE(Spawn(t, 2, 2, 0, 0, 0, 0, 2, 1, 4));         // counts down 4
    ASSERT_TRUE(Spawn(t, 2, 2, 0, 0, 8, 0, 2, 1));
    At(4).wait = 2;
    for (int frame = 1; frame <= 9; ++frame)
        UpdateObjects();
    // Nine frames hold three steps, at frames 3, 6 and 9: 3 * 6 = 18 sideways and 3 * 1 = 3
    // downwards.
    EXPECT_EQ(At(1).vx, 18);
    EXPECT_EQ(At(1).vy, 3);
    // Frozen out of view: no steps, though it keeps its speed.
    EXPECT_EQ(At(2).appearDelay, 255);
    EXPECT_EQ(At(2).vx, 4);
    EXPECT_EQ(At(2).vy, 0);
    // Active from frame 5 on: the steps of frames 6 and 9.
    EXPECT_EQ(At(3).appearDelay, 0);
    EXPECT_EQ(At(3).vx, 12);
    // Skipped twice (the steps of frames 1 and 2 miss none), then stepping.
    EXPECT_EQ(At(4).vx, 8 + 18);
    // A step takes effect before the move of its own frame. From 8 the speed becomes 14 for frames
    // 3 to 5, 20 for frames 6 to 8 and 26 for frame 9, while the two waiting frames add nothing,
    // which gives x = 288.
    EXPECT_EQ(At(4).x, 160 + 14 * 3 + 20 * 3 + 26);

    // Column 20 starts at pixel 400. A delay of 255 is not a countdown: it holds until the view
    // arrives, and the next update, frame 10, clears it. The step then falls on frame 12 because
    // the beat follows the common frame count, not the time since the object woke.
    Camera.x = 300; // its box now touches the view
    UpdateObjects();
    EXPECT_EQ(At(2).appearDelay, 0);
    UpdateObjects();
    UpdateObjects();
    EXPECT_EQ(At(2).vy, 1); // frame 12
}

// Surrounds an object that fills its cell with one kind of block and gives it a single update, so
// the result shows one collision and nothing later.
TEST_F(ObjectUpdate, BouncesOffFloorsWallsAndCeilings)
{
    const uint16_t wall = Block(15), rightFace = Block(8), notSolid = Block(16), slide = Block(130);
    struct Case {
        const char* what;
        uint16_t block;
        int8_t bounceX, bounceY;
        int vx, vy;
        int expectedVX, expectedVY;
    };
    // A positive bounce value is a factor in 64ths applied to the reversed speed: with 32, -7
    // becomes 3.5 and is cut to 3. A negative value sets a fixed speed away from the obstacle, so
    // -5 gives 5 or -5 whatever the speed of impact. Zero stops the object on that axis.
    const Case cases[] = {
        {"floor, factor 32 halves and reverses", wall, 0, 32, 0, 8, 0, -4},
        {"floor, full reversal", wall, 0, 64, 0, 7, 0, -7},
        {"floor, -3 jumps at 3", wall, 0, -3, 0, 8, 0, -3},
        {"floor, 0 stops", wall, 0, 0, 0, 8, 0, 0},
        {"ceiling, -3 pushes down at 3", wall, 0, -3, 0, -8, 0, 3},
        {"ceiling, 32", wall, 0, 32, 0, -9, 0, 4},
        {"wall, full reversal", wall, 64, 0, 8, 0, -8, 0},
        {"wall, factor 32 truncates towards zero", wall, 32, 0, -7, 0, 3, 0},
        {"wall, -5 turns back at 5", wall, -5, 0, 8, 0, -5, 0},
        {"wall, -5 from the other side", wall, -5, 0, -8, 0, 5, 0},
        {"a face that stops only leftward moves", rightFace, 64, 0, 8, 0, 8, 0},
        {"the same face from the right", rightFace, 64, 0, -8, 0, 8, 0},
        {"class 16 stops nothing", notSolid, 64, 64, 8, 8, 8, 8},
        {"a slide class is no wall", slide, 64, 0, 8, 0, 8, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetObjects();
        ClearMap();
        LevelWidth = MapColumns;
        // The corner cells are filled as well, so the class 16 case, which moves along both axes
        // at once, also meets a block diagonally.
        LevelHeight = MapRows;
        // The object sits in cell (5, 5) with blocks all around it.
        for (int x = 4; x <= 6; ++x)
            for (int y = 4; y <= 6; ++y)
                if (x != 5 || y != 5)
                    Put(x, y, c.block);
        ObjectType t = Mover();
        t.bounceX = c.bounceX;
        t.bounceY = c.bounceY;
        ASSERT_TRUE(Spawn(t, 5, 5, 0, 0, c.vx, c.vy));
        UpdateObjects();
        EXPECT_EQ(At(1).vx, c.expectedVX);
        EXPECT_EQ(At(1).vy, c.expectedVY);
        // A bounce cancels the frame's move.
        EXPECT_EQ(At(1).x, 400 + (c.expectedVX == c.vx ? c.vx : 0));
        // An unchanged speed means nothing was hit, so the whole step must show. The class 16 case
        // ends at (408, 288), while a reversed or stopped axis stays at its starting value.
        EXPECT_EQ(At(1).y, 280 + (c.expectedVY == c.vy ? c.vy : 0));
    }
}

// The negative bounceY gives each take-off the same speed however fast the fall was, so the hops
// neither die down nor grow over 200 frames.
TEST_F(ObjectUpdate, AJumperBouncesAtTheSameSpeedEveryTime)
{
    PutRow(0, 15, 8, Block(15));
    ObjectType t = Mover();
    t.accelY = 1;
    t.bounceY = -3;
    ASSERT_TRUE(Spawn(t, 3, 6, 0, 0, 0, 0, 0, 1));
    int landings = 0;
    for (int frame = 0; frame < 200; ++frame) {
        const int before = At(1).vy;
        UpdateObjects();
        // Falling before the update and rising after it can only be a landing. The top of a hop
        // changes sign the other way round and is not counted.
        if (before > 0 && At(1).vy < 0) {
            ++landings;
            EXPECT_EQ(At(1).vy, -3);
        }
        // Adding 2 before dividing by 4 rounds quarter pixels to the nearest pixel, and 13 more
        // reaches the bottom row of a 14 pixel high object. The floor in row 8 begins at pixel
        // 112, so 111 is the lowest row allowed.
        EXPECT_LE((At(1).y + 2) / 4 + 13, 8 * 14 - 1); // never inside the floor
    }
    EXPECT_GE(landings, 10);
}

// The platform covers pixels 100 to 139 with its top at 84. The walker starts at pixel 104 with
// its feet on row 83, and no block is put beside it, so its turns have to come from the ends of
// the platform.
TEST_F(ObjectUpdate, AWalkerTurnsAtBothEndsOfATwoCellPlatform)
{
    const uint16_t platform = Block(1);
    Put(5, 6, platform);
    Put(6, 6, platform);
    ObjectType t = Mover(KindPlain, 12, 14);
    t.accelY = 1;
    t.bounceX = 64;
    t.slideValue = 15;
    ASSERT_TRUE(Spawn(t, 5, 5, 16, 0, 4, 0, 0, 1));
    // The extremes start outside the reachable range, so the first frame replaces both of them.
    int turns = 0, lowest = 1000, highest = 0;
    for (int frame = 0; frame < 400; ++frame) {
        const int before = At(1).vx;
        UpdateObjects();
        ASSERT_EQ(LiveObjectCount(), 1);
        turns += Sign(before) != Sign(At(1).vx);
        const int px = (At(1).x + 2) >> 2;
        lowest = std::min(lowest, px);
        highest = std::max(highest, px);
        // The start height is 280, so this leaves half a pixel of play. A walker that steps off
        // the edge goes past it within a few frames.
        ASSERT_LE(At(1).y, 282) << "fell off at frame " << frame;
    }
    // A speed of 4 is one pixel a frame, and a crossing within the limits below is at most 50
    // pixels, so 400 frames leave room for about eight crossings.
    EXPECT_GE(turns, 6);
    // At least one pixel column of the 12 pixel wide walker has to stay over the platform: 100 -
    // 11 = 89 on the left, and its first column on 139 on the right.
    EXPECT_GE(lowest, 100 - 11);
    EXPECT_LE(highest, 139);
}

// Each pair starts at most one pixel apart or already overlapping, so a single update is enough
// for the hit. A start speed of -128 in the next form keeps the speed the object already had,
// which lets the checks see what the collision did to it.
TEST_F(ObjectUpdate, ShellsAndShotsHitWhatTheyRunInto)
{
    ObjectType over = Kept();
    over.startSpeedX = -128; // keeps its speed
    ObjectType shell = Kept(KindShell, 16, 14);
    shell.flags = ObjPushApart;
    shell.nextForm = &over;
    struct Case {
        int vxB;
        const ObjectType* typeA;
        const ObjectType* typeB;
        int expectedA, expectedB;
    };
    // Two moving shells both change form and keep a quarter of their speed, 8 to 2 and -8 to -2.
    // If the second one stands still, only that one changes, and the first rolls on at 8.
    for (const Case& c : {Case{-8, &over, &over, 2, -2}, Case{0, &shell, &over, 8, 0}}) {
        SCOPED_TRACE(c.vxB);
        ResetObjects();
        ASSERT_TRUE(Spawn(shell, 3, 3, 0, 0, 8));
        ASSERT_TRUE(Spawn(shell, 3, 3, 68, 0, c.vxB));
        UpdateObjects();
        EXPECT_EQ(At(1).type, c.typeA);
        EXPECT_EQ(At(2).type, c.typeB);
        EXPECT_EQ(At(1).vx, c.expectedA);
        EXPECT_EQ(At(2).vx, c.expectedB);
    }

    // A shot bursts a little ahead; its target takes its hit form or goes.
    ObjectType burst = Kept();
    ObjectType hit = Kept();
    ObjectType shot = Kept(KindShot, 8, 8);
    shot.nextForm = &burst;
    ObjectType target = Kept();
    target.flags = ObjPushApart | ObjShotTarget;
    // The casts give both entries one type. Without them the braced list mixes a pointer with
    // nullptr, and the loop could not deduce its element type.
    for (const ObjectType* next : {static_cast<const ObjectType*>(&hit), static_cast<const ObjectType*>(nullptr)}) {
        ResetObjects();
        ClearSpawnRequests();
        target.nextForm = next;
        ASSERT_TRUE(Spawn(shot, 3, 3, 0, 0, 12));
        ASSERT_TRUE(Spawn(target, 3, 3, 36));
        UpdateObjects();
        EXPECT_EQ(At(1).type, &burst);
        // The burst appears 24 further on, twice the shot's speed of 12, instead of where the shot
        // was.
        EXPECT_EQ(At(1).x, 240 + 24);
        ASSERT_EQ(LiveObjectCount(), next ? 2 : 1);
        if (next) {
            EXPECT_EQ(At(2).type, &hit);
        }
        const auto due = DueRequests();
        ASSERT_EQ(due.size(), 1u);
        EXPECT_EQ(due[0].kind, RequestHitStar);
        // 276 is 240 + 36, the x of the target, not that of the burst.
        EXPECT_EQ(due[0].x, 276);
    }

    // A shell breaks a bridge into its planks.
    ObjectType bridge = Kept(KindBridge, 60, 6);
    bridge.cellWidth = 10;
    ResetObjects();
    ClearSpawnRequests();
    ASSERT_TRUE(Spawn(shell, 3, 3, 0, 0, 8));
    // The shell is 64 quarter pixels wide and the bridge starts at 60, so they overlap from the
    // start.
    ASSERT_TRUE(Spawn(bridge, 3, 3, 60));
    UpdateObjects();
    ASSERT_EQ(LiveObjectCount(), 1);
    EXPECT_EQ(At(1).type, &over);
    EXPECT_EQ(At(1).vx, 2);
    const auto due = DueRequests();
    ASSERT_EQ(due.size(), 1u);
    EXPECT_EQ(due[0].kind, RequestDebris);
    // One piece of debris for each plank: a width of 60 divided by the cell width of 10. The
    // bridge itself is gone, which is why a single object is left above.
    EXPECT_EQ(due[0].value1, 6);
}

// Both objects are 64 quarter pixels wide and start 60 apart, so they overlap by one pixel. Which
// of them turns depends on their directions and on whether they share a type.
TEST_F(ObjectUpdate, WalkersPushEachOtherApart)
{
    ObjectType a = Kept(KindPlain, 16, 14);
    a.flags = ObjPushApart;
    // The copy has its own address and therefore counts as another type, even though only one flag
    // differs.
    ObjectType other = a;
    other.flags |= ObjFactorSpeed;
    struct Case {
        const char* what;
        int vxA, vxB;
        const ObjectType* typeB;
        // stepB is the extra shift of the second object on top of its normal move. Head on it is
        // set back by 4 and then moves 4 at its new speed, so it ends at 300 + 4 + 4 = 308.
        int expectedA, expectedB, stepB;
    };
    const Case cases[] = {
        {"head on: both turn, the other steps back", 4, -4, &a, -4, 4, 4},
        {"into a standing one: this one turns", 4, 0, &a, -4, 0, 0},
        {"same course: this one turns", 4, 4, &a, -4, 4, 0},
        {"moving away from a standing one", -4, 0, &a, -4, 0, 0},
        {"another type with flag 8 is left alone", 4, -4, &other, 4, -4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetObjects();
        ASSERT_TRUE(Spawn(a, 3, 3, 0, 0, c.vxA));
        ASSERT_TRUE(Spawn(*c.typeB, 3, 3, 60, 0, c.vxB));
        UpdateObjects();
        EXPECT_EQ(At(1).vx, c.expectedA);
        EXPECT_EQ(At(2).vx, c.expectedB);
        EXPECT_EQ(At(2).x, 300 + c.stepB + c.expectedB);
    }
}

// Each case puts at most one tagged or solid block near an object filling cell (5, 5) and runs one
// frame. The same block is tried with and without the flag or kind that matters, so a rule that
// spreads to other objects shows up as well.
TEST_F(ObjectUpdate, MapRules)
{
    const uint16_t deepWater = Block(0, TagWater), pool = Block(0, TagPoolBelow), deadly = Block(0, TagDeadly),
                   barrier = Block(0, TagBarrier),
                   wall = Block(15);
    ObjectType burst = Kept();
    struct Case {
        const char* what;
        uint8_t kind;
        uint32_t flags;
        uint16_t block;
        int blockColumn, blockRow;
        int edge; // -1: first playable column 5, 1: level 6 columns wide
        int dy, vx, vy;
        bool alive;
        const ObjectType* type; // null: unchanged
        int expectedVX, expectedVY;
        int request; // request kind queued, RequestNone for none
    };
    const Case cases[] = {
        {"deep water slows", KindPlain, 0, deepWater, 5, 6, 0, 0, 8, 8, true, nullptr, 4, 1, RequestNone},
        {"but not the arch", KindArch, 0, deepWater, 5, 6, 0, 0, 8, 8, true, nullptr, 8, 8, RequestNone},
        {"a floater lands on it", KindPlain, ObjFloats, deepWater, 5, 6, 0, 0, 0, 8, true, nullptr, 0, 0, RequestNone},
        {"falling into a pool splashes", KindPlain, 0, pool, 5, 7, 0, 0, 0, 8, true, nullptr, 0, 8, RequestSplash},
        {"slowly, not", KindPlain, 0, pool, 5, 7, 0, 0, 0, 4, true, nullptr, 0, 4, RequestNone},
        {"rising out of it splashes", KindPlain, 0, pool, 5, 6, 0, -108, 0, -8, true, nullptr, 0, -8, RequestSplash},
        {"a deadly wall ends a flag-6 object", KindPlain, ObjDiesOnDeadly, deadly, 6, 5, 0, 0, 8, 0, false, nullptr, 0,
         0, RequestNone},
        {"others pass it", KindPlain, 0, deadly, 6, 5, 0, 0, 8, 0, true, nullptr, 8, 0, RequestNone},
        {"the barrier stops flag 2", KindPlain, ObjBarrier, barrier, 6, 5, 0, 0, 8, 0, true, nullptr, -8, 0,
         RequestNone},
        {"and ends flag 2 with flag 6", KindPlain, ObjBarrier | ObjDiesOnDeadly, barrier, 6, 5, 0, 0, 8, 0, true,
         &burst, 0, 0, RequestNone},
        {"others pass the barrier", KindPlain, 0, barrier, 6, 5, 0, 0, 8, 0, true, nullptr, 8, 0, RequestNone},
        // What turns a rising platform back where no ceiling is.
        {"the barrier is a ceiling to flag 2", KindPlain, ObjBarrier, barrier, 5, 4, 0, 0, 0, -8, true, nullptr, 0, 0,
         RequestNone},
        {"others rise through it", KindPlain, 0, barrier, 5, 4, 0, 0, 0, -8, true, nullptr, 0, -8, RequestNone},
        {"a shot without bounces bursts", KindShot, 0, wall, 5, 6, 0, 0, 4, 8, true, &burst, 0, 0, RequestNone},
        {"left of the first playable column is a wall", KindPlain, 0, 0, 0, 0, -1, 0, -8, 0, true, nullptr, 8, 0,
         RequestNone},
        {"so is the column past the level", KindPlain, 0, 0, 0, 0, 1, 0, 8, 0, true, nullptr, -8, 0, RequestNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetObjects();
        ClearMap();
        ClearSpawnRequests();
        // With a width of 6 the last column is 5, the object's own, so a move to the right leaves
        // the level. A first column of 5 does the same for a move to the left. Both cases have no
        // block, so only the level's edge can turn the object.
        LevelWidth = c.edge > 0 ? 6 : MapColumns;
        LevelHeight = MapRows;
        LevelFirstColumn = c.edge < 0 ? 5 : 0;
        if (c.block)
            Put(c.blockColumn, c.blockRow, c.block);
        ObjectType t = Mover(c.kind);
        t.flags = c.flags;
        // A shot gets no bounce on either axis, which is what makes it burst on the wall. The
        // others reverse fully sideways, so 8 becomes -8, and stop dead vertically.
        t.bounceX = c.kind == KindShot ? 0 : 64;
        t.randomTimer = 15; // a floater's speed limit
        // The next form decides between changing and disappearing. The deadly wall case leaves it
        // unset and expects the object to be gone, while the cases that expect a burst find the
        // object still there with the new type.
        if (c.type == &burst)
            t.nextForm = &burst;
        ASSERT_TRUE(Spawn(t, 5, 5, 0, c.dy, c.vx, c.vy));
        UpdateObjects();
        ASSERT_EQ(LiveObjectCount(), c.alive ? 1 : 0);
        if (c.alive) {
            EXPECT_EQ(At(1).type, c.type ? c.type : &t);
            // Speeds are compared only while the type stays the same, so the zeros in the rows
            // that expect a burst are placeholders.
            if (!c.type) {
                EXPECT_EQ(At(1).vx, c.expectedVX);
                EXPECT_EQ(At(1).vy, c.expectedVY);
            }
        }
        const auto due = DueRequests();
        // This test and the one below need RequestNone to be zero.
        ASSERT_EQ(due.size(), c.request ? 1u : 0u);
        if (c.request) {
            EXPECT_EQ(due[0].kind, c.request);
        }
    }
}

// Two objects cross the surface of the same pool in opposite directions in one frame. Their
// requests come out in spawn order, the falling one first.
TEST_F(ObjectUpdate, SplashesGoIntoAndOutOfTheWaterWithTheirPlaces)
{
    Put(5, 7, Block(0, TagPoolBelow));
    const ObjectType t = Mover();
    ASSERT_TRUE(Spawn(t, 5, 5, 0, 0, 0, 8));
    ASSERT_TRUE(Spawn(t, 5, 5, 0, -52, 0, -8));
    UpdateObjects();
    const auto due = DueRequests();
    ASSERT_EQ(due.size(), 2u);
    EXPECT_EQ(due[0].value1, 0);
    EXPECT_EQ(due[0].value2, 1);
    // Half the width, 40, is added to x so that the splash is centred. The y of 336 is the bottom
    // edge the falling object had before its move.
    EXPECT_EQ(due[0].x, 400 + 40);
    EXPECT_EQ(due[0].y, 280 + 56);
    EXPECT_EQ(due[1].value1, 1);
    EXPECT_EQ(due[1].value2, 0);
    // The rising object's bottom edge is at 228 + 56 = 284, and its splash is placed one cell
    // height, 56, further down.
    EXPECT_EQ(due[1].y, 228 + 56 + 56);
}

TEST_F(ObjectUpdate, LifetimeWaitsAfterHitsAndShotsWithoutNextForm)
{
    PutRow(0, 15, 6, Block(15));
    ObjectType next = Kept();
    ObjectType t = Mover();
    t.nextForm = &next;
    ASSERT_TRUE(Spawn(t, 2, 2));
    ObjectType vanishing = Mover();
    ASSERT_TRUE(Spawn(vanishing, 2, 2));
    // The lifetime runs out on the update with the same number: 2 ends the second object on the
    // second update, and 3 changes the first on the third. Without a next form the object is
    // removed.
    At(1).lifetime = 3;
    At(2).lifetime = 2;
    UpdateObjects();
    UpdateObjects();
    ASSERT_EQ(LiveObjectCount(), 1);
    EXPECT_EQ(At(1).type, &t);
    UpdateObjects();
    EXPECT_EQ(At(1).type, &next);

    // Objects that ignore the map run out just the same.
    ResetObjects();
    ObjectType sparkle = Kept();
    ASSERT_TRUE(Spawn(sparkle, 2, 2));
    At(1).lifetime = 2;
    UpdateObjects();
    EXPECT_EQ(LiveObjectCount(), 1);
    UpdateObjects();
    EXPECT_EQ(LiveObjectCount(), 0);

    ResetObjects();
    ObjectType waiter = Mover();
    waiter.flags = ObjWaitsAfterHit;
    // The upper half holds the base and the lower half the random range. A range of 1 can only
    // yield 0, so the wait is exactly 20.
    waiter.randomTimer = (20u << 16) | 1u; // 20 + random(1)
    ASSERT_TRUE(Spawn(waiter, 5, 5, 0, 0, 0, 8));
    UpdateObjects();
    EXPECT_EQ(At(1).wait, 20);

    ObjectType shot = Mover(KindShot);
    ASSERT_TRUE(Spawn(shot, 5, 5, 0, 0, 0, 8));
    UpdateObjects();
    // The waiter from above is still alive, as nothing was reset in between. A count of one
    // therefore means that the shot was removed when it hit the floor.
    EXPECT_EQ(LiveObjectCount(), 1);
}

TEST_F(ObjectUpdate, SlidesPushOrTurnAndLiftObjectsOutOfThemselves)
{
    const uint16_t down = Block(129), up = Block(128);
    struct Case {
        const char* what;
        uint16_t block;
        int blockRow;
        uint8_t slideValue;
        int dy;
        int expectedVX, expectedY, side;
    };
    // Up to 6, slideValue is added in the downhill direction: 4 + 2 = 6 towards +x and 4 - 2 = 2
    // towards -x. Larger values turn the object back instead, here from 4 to -4. The side is the
    // downhill direction and stays 0 when the slide is not touched.
    const Case cases[] = {
        {"pushed down a slide towards +x", down, 5, 2, 0, 6, 304, 1},
        {"pushed down a slide towards -x", up, 5, 2, 0, 2, 304, -1},
        {"turned back when above 6", down, 5, 8, 0, -4, 304, 1},
        {"above the surface nothing happens", up, 5, 2, -40, 4, 264, 0},
        {"under the slide: lifted a pixel and pushed", down, 4, 2, 0, 6, 300, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetObjects();
        ClearMap();
        LevelWidth = MapColumns;
        LevelHeight = MapRows;
        Put(5, c.blockRow, c.block);
        ObjectType t = Mover(KindPlain, 8, 8);
        t.followSlopes = 1;
        t.slideValue = c.slideValue;
        // Its bottom centre is the middle of the cell's bottom row.
        ASSERT_TRUE(Spawn(t, 5, 5, 24, 24 + c.dy, 4, 0));
        UpdateObjects();
        EXPECT_EQ(At(1).vx, c.expectedVX);
        EXPECT_EQ(At(1).y, c.expectedY);
        EXPECT_EQ(At(1).slopeSide, c.side);
    }
}

TEST_F(ObjectUpdate, ObjectsFarFromTheViewAreLetGo)
{
    struct Case {
        int column, row;
        uint8_t keepColumns, keepRows;
        bool kept;
    };
    // With the camera at cell 0, the last column kept is 18, which is 16 plus keepColumns, and the
    // last row is 13, which is 12 plus keepRows. A value of 255 lifts the limit on its own axis
    // only, so the last case is still dropped for its row.
    const Case cases[] = {
        {18, 0, 2, 1, true},  {19, 0, 2, 1, false}, {3, 13, 2, 1, true}, {3, 14, 2, 1, false},
        {99, 99, 255, 255, true}, {99, 0, 255, 1, true}, {99, 99, 255, 1, false},
    };
    Camera.cellX = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.column << "," << c.row);
        ResetObjects();
        ObjectType t = Kept();
        t.keepColumns = c.keepColumns;
        t.keepRows = c.keepRows;
        ASSERT_TRUE(Spawn(t, c.column, c.row));
        UpdateObjects();
        EXPECT_EQ(LiveObjectCount(), c.kept ? 1 : 0);
    }
    // Left of the camera too.
    Camera.cellX = 10;
    Camera.cellY = 10;
    ResetObjects();
    ObjectType t = Kept();
    t.keepColumns = 2;
    t.keepRows = 2;
    // On this side the limit is the camera cell minus the margin, 10 - 2 = 8, and it is inclusive.
    // One cell further out on either axis is enough to be let go.
    ASSERT_TRUE(Spawn(t, 8, 8));
    ASSERT_TRUE(Spawn(t, 7, 8));
    ASSERT_TRUE(Spawn(t, 8, 7));
    UpdateObjects();
    ASSERT_EQ(LiveObjectCount(), 1);
    EXPECT_EQ(At(1).x, 640);
}

TEST_F(ObjectUpdate, BossPartsAreMovedByTheLevelContent)
{
    ObjectType body = Kept(KindBossBody), part = Kept(KindBossPart), thrown = Kept(KindBossPart);
    part.drawLayer = 2;
    ASSERT_TRUE(Spawn(body, 4, 3, 5, 6));
    ASSERT_TRUE(Spawn(part, 1, 1, 0, 0, 0, 0, 0, 0, 0, 77));
    // The handler gets the part's index, layer and value and the position of the body, 4 * 80 + 5
    // = 325 and 3 * 56 + 6 = 174. What it leaves in the references is written back to the part.
    OnEvent = [](uint8_t event, int32_t& a, int32_t& b, int32_t& c, int32_t& d, int32_t& e) {
        if (event != 0)
            return;
        EXPECT_EQ(a, 2);
        EXPECT_EQ(b, 2);
        EXPECT_EQ(c, 77);
        EXPECT_EQ(d, 325);
        EXPECT_EQ(e, 174);
        // A failed ASSERT returns from the handler only, so the test itself goes on with the
        // checks after the update.
        ASSERT_NE(EngineEventType, nullptr);
        EXPECT_EQ(EngineEventType->kind, KindBossPart);
        b = 3;
        c = 78;
        d += 100;
        e -= 10;
    };
    UpdateObjects();
    EXPECT_EQ(At(2).type, &part);
    EXPECT_EQ(At(2).layer, 3);
    EXPECT_EQ(At(2).value, 78);
    EXPECT_EQ(At(2).x, 425);
    EXPECT_EQ(At(2).y, 164);

    // A type put in its place is a change of form.
    static const ObjectType* replacement = nullptr;
    replacement = &thrown;
    OnEvent = [](uint8_t event, int32_t&, int32_t&, int32_t&, int32_t&, int32_t&) {
        if (event == EventMoveBossPart)
            EngineEventType = replacement;
    };
    UpdateObjects();
    EXPECT_EQ(At(2).type, &thrown);
    // This handler leaves the position alone, so the part lands on the body again. The shift of
    // 100 from the frame before is not carried over.
    EXPECT_EQ(At(2).x, 325); // back on the body
}

TEST_F(ObjectUpdate, TrailsAndFallingPlanks)
{
    ObjectType star = Kept();
    star.flags = ObjTrail;
    ObjectType plank = Kept(KindFallingPlank);
    // For a falling plank topValue is the number of frames between speed steps: every third frame
    // adds 1, which takes vy from 4 to 6 in six frames.
    plank.topValue = 3;
    ASSERT_TRUE(Spawn(star, 2, 2, 1, 2));
    ASSERT_TRUE(Spawn(plank, 4, 2, 0, 0, 0, 4));
    for (int frame = 1; frame <= 6; ++frame) {
        UpdateObjects();
        const auto due = DueRequests();
        ASSERT_EQ(due.size(), 1u);
        EXPECT_EQ(due[0].kind, RequestSparkles);
        // The sparkles start at the star's own x, 2 * 80 + 1 = 161. The plank leaves no trail, so
        // there is exactly one request a frame.
        EXPECT_EQ(due[0].x, 161);
    }
    EXPECT_EQ(At(2).vy, 6); // frames 3 and 6
}

// A bouncing ball clacks with its place in the stereo picture, but only
// once the level is running: the settling runs at entry stay silent.
TEST_F(ObjectUpdate, BounceSoundsOnlyInALiveLevel)
{
    PutRow(0, 15, 8, Block(15));
    ObjectType ball = Mover();
    ball.bounceY = 64;
    ball.flags = ObjBounceSound;
    ball.soundCue = 77;
    for (bool live : {false, true}) {
        SCOPED_TRACE(live ? "live" : "settling");
        ResetObjects();
        Calls.clear();
        Level.LevelLive = live;
        // The ball starts right above the floor and has no acceleration, so it bounces in the
        // first frame and then only rises. Four frames hold exactly one bounce.
        ASSERT_TRUE(Spawn(ball, 8, 7, 0, 0, 0, 12));
        for (int f = 0; f < 4; ++f)
            UpdateObjects();
        // Without this check the silent round would also pass if the ball never reached the floor.
        ASSERT_LT(At(1).vy, 0) << "it bounced";
        int sounds = 0;
        for (const EngineCall& call : Calls)
            if (call.event == EventSoundCue && call.a == 77) {
                ++sounds;
                // The distance of the ball's centre from the middle of the 320 pixel view, times
                // 125. At column 8 that is (160 + 10 - 160) * 125 = 1250.
                EXPECT_EQ(call.c, ((At(1).x >> 2) + 10 - 160) * 125);
            }
        EXPECT_EQ(sounds, live ? 1 : 0);
    }
    // The flag is shared state, so it is put back for the tests that run afterwards.
    Level.LevelLive = false;
}

} // namespace
