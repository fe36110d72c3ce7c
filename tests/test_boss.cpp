// The boss: its entrance is a harmless ghost behind the blocks under a dark
// sky that clears after 80 ticks; in the fight the balls circle in front of
// and behind the body and faster after every hit, each hit costs one ball,
// the second boss holds its bombs while one is still up, the arm throws at
// the duck, and the eighth hit drops the body, opens the third boss's arena
// and, once the body has fallen away, wins the stage.
#include "test_objects_fixture.h"

#include "audio/Sound.h"
#include "content/boss/Boss.h"
#include "content/level/LevelState.h"
#include "content/level/LevelTick.h"
#include "content/level/SoundCues.h"
#include "content/objects/ObjectTypes.h"
#include "content/objects/Spawner.h"
#include "data/Settings.h"
#include "play/Counters.h"
#include "play/codes/CellTags.h"
#include "play/hero/Hero.h"
#include "video/Palette.h"

#include <cstring>
#include <string>
#include <vector>

using namespace wob;
using T = ObjectTypeId;

namespace {

int32_t gScore = 0;
void FakeScore(int32_t points) { gScore += points; }

// Near the view at the level's top-left, so that nothing is let go.
constexpr int Column = 20;
constexpr int Row = 12;

class BossTest : public objtest::ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        RegisterObjectAnimations();
        RegisterEngineEvent(LevelEngineEvent);
        ResetBoss();
        ResetLevelWideState();
        ResetCounters(0);
        ResetPalette();
        ClearSounds();
        GameSettings.PlaySound = true;
        Hero = HeroState{};
        gScore = 0;
        LevelTickLinks.AddScore = FakeScore;
    }
    void TearDown() override
    {
        LevelTickLinks = LevelTickHooks{};
        Level.GlowFlash = Level.BlueFlash = -1;
        ResetBoss();
        ResetLevelWideState();
        ResetPalette();
        ClearSounds();
        Hero = HeroState{};
        ObjectsTest::TearDown();
    }

    static bool SetUp(int code, int modifier, int toward = 1)
    {
        return SetUpBoss({Column, Row, code, modifier, toward});
    }
    static std::vector<ObjectSlot*> OfType(const ObjectType* type)
    {
        std::vector<ObjectSlot*> found;
        for (int i = 0; i < ActiveList.length; ++i) {
            const int slot = ActiveList.entries[i];
            if (slot != 0 && ObjectSlots[slot].type == type)
                found.push_back(&ObjectSlots[slot]);
        }
        return found;
    }
    static int Count(const ObjectType* type) { return static_cast<int>(OfType(type).size()); }
    static int Count(T type) { return Count(ObjectTypeRecord(type)); }
    static bool Queued(const char* sample)
    {
        const int wanted = FindSample(sample) + 1;
        for (const SoundRequest& r : SoundQueue)
            if (r.sample == wanted)
                return true;
        return false;
    }
    // One frame of play: the objects, then the level tick.
    static void Frame()
    {
        UpdateObjects();
        LevelTick();
    }
};

// ---------------------------------------------------------------------------
// Set-up

struct SetUpCase {
    const char* name;
    int code;
    int modifier;
    int toward;
    // The body.
    int column, row, dx; // where it is made
    int value, vx, vy, spawnCode;
    int drawLayer, topKind, contactKind, mapCollision;
    // The boss.
    int hits, paletteTimer, swing;
    T orbiter;
};

const std::vector<SetUpCase> SetUpCases = {
    {"entrance, first boss: far left and up, flying in", TagBossEntrance, 0, 1, Column - 23, Row - 5, -7, -1, 32, 12,
     10, 1, EventNone, EventNone, 0, -1, 80, 6, T::bossOrbiter},
    {"entrance, third boss: three rows up", TagBossEntrance, 2, -1, Column - 23, Row - 3, -7, -1, 32, 12, 10, 1,
     EventNone, EventNone, 0, -1, 80, 0, T::bossOrbiterLarge},
    {"fight, first boss, drifting right", TagBoss, 0, 1, Column, Row, 0, 8, 4, 2, TagBoss, 2, EventBossHit, EventHurt,
     1, 0, 0, 6, T::bossOrbiter},
    {"fight, second boss, drifting left", TagBoss, 1, -1, Column, Row, 0, 8, -4, 2, TagBoss, 2, EventBossHit,
     EventHurt, 1, 0, 0, 6, T::bossOrbiter},
    {"fight, third boss: large balls, no swing", TagBoss, 2, 1, Column, Row, 0, 8, 4, 2, TagBoss, 2, EventBossHit,
     EventHurt, 1, 0, 0, 0, T::bossOrbiterLarge},
};

TEST_F(BossTest, EachCodeMakesTheBodyTheArmAndEightBallsOfItsForm)
{
    for (const SetUpCase& c : SetUpCases) {
        SCOPED_TRACE(c.name);
        ResetObjects();
        ResetBoss();
        ASSERT_TRUE(SetUp(c.code, c.modifier, c.toward));
        EXPECT_EQ(Boss.variant, c.modifier + 1);
        EXPECT_EQ(Boss.hits, c.hits);
        EXPECT_EQ(Boss.paletteTimer, c.paletteTimer);
        EXPECT_EQ(Boss.swing, c.swing);

        ASSERT_EQ(LiveObjectCount(), 10);
        const ObjectSlot& body = At(1);
        EXPECT_EQ(body.type, &Boss.bodyType);
        EXPECT_EQ(body.x, 80 * c.column + c.dx);
        EXPECT_EQ(body.y, 56 * c.row);
        EXPECT_EQ(body.value, c.value);
        EXPECT_EQ(body.vx, c.vx);
        EXPECT_EQ(body.vy, c.vy);
        EXPECT_EQ(body.spawnCode, c.spawnCode);
        EXPECT_EQ(Boss.bodyType.drawLayer, c.drawLayer);
        EXPECT_EQ(Boss.bodyType.topKind, c.topKind);
        EXPECT_EQ(Boss.bodyType.contactKind, c.contactKind);
        EXPECT_EQ(Boss.bodyType.mapCollision, c.mapCollision);
        // The body still falls as the catalogue's falling body.
        EXPECT_EQ(Boss.bodyType.nextForm, ObjectTypeRecord(T::bossBodyFalling));

        // The arm and the balls follow the body, made at its cell.
        const ObjectSlot& arm = At(2);
        EXPECT_EQ(arm.type, &Boss.armType);
        EXPECT_EQ(arm.link, ActiveList.entries[0]);
        EXPECT_EQ(arm.vy, 2);
        EXPECT_EQ(Boss.armType.width, ObjectTypeRecord(T::bossArm)->width);
        for (int i = 0; i < 8; ++i) {
            const ObjectSlot& ball = At(3 + i);
            EXPECT_EQ(ball.type, &Boss.orbiterType) << i;
            EXPECT_EQ(ball.value, 45 * i) << i;
            EXPECT_EQ(ball.link, ActiveList.entries[0]) << i;
            EXPECT_EQ(ball.x, 80 * c.column) << i;
            EXPECT_EQ(ball.y, 56 * c.row) << i;
        }
        EXPECT_EQ(Boss.orbiterType.width, ObjectTypeRecord(c.orbiter)->width);
        EXPECT_EQ(Boss.orbiterType.height, ObjectTypeRecord(c.orbiter)->height);
        for (const ObjectType* part : {&Boss.armType, &Boss.orbiterType}) {
            EXPECT_EQ(part->contactKind, c.contactKind);
            EXPECT_EQ(part->topKind, c.contactKind);
        }
        // The catalogue's own records stay as they are.
        EXPECT_EQ(ObjectTypeRecord(T::bossBody)->topKind, EventBossHit);
        EXPECT_EQ(ObjectTypeRecord(T::bossArm)->contactKind, EventHurt);
    }
}

TEST_F(BossTest, TheSpawnScanSpendsTheBossCellWithOrWithoutRoom)
{
    const uint16_t boss = Block(0, TagBoss);
    const uint16_t modifier = Block(0, 3); // the fourth boss does not exist: the third comes
    Put(Column, Row, boss);
    Put(Column, Row - 1, modifier);
    LevelHook(Column, Row, 0, 0, 0);
    EXPECT_EQ(LiveObjectCount(), 10);
    EXPECT_EQ(Boss.variant, 3);
    EXPECT_TRUE(GetCell(Column, Row) & CellUsedFlag);
    LevelHook(Column, Row, 0, 0, 0);
    EXPECT_EQ(LiveObjectCount(), 10);

    // No room for the body: nothing follows a body that is not there.
    ResetObjects();
    ClearMap();
    Put(Column, Row, boss);
    const ObjectType kept = objtest::Kept();
    while (FreeList.length > 0)
        ASSERT_TRUE(Spawn(kept, 0, 0));
    LevelHook(Column, Row, 0, 0, 0);
    EXPECT_EQ(LiveObjectCount(), ObjectSlotCount);
    EXPECT_TRUE(GetCell(Column, Row) & CellUsedFlag);
}

// ---------------------------------------------------------------------------
// The entrance

TEST_F(BossTest, TheEntranceFliesBehindTheBlocksAndThroughWalls)
{
    // A wall across the body's path, three columns ahead of it.
    const uint16_t wall = Block(1);
    for (int row = 0; row < 40; ++row)
        Put(Column - 20, row, wall);
    ASSERT_TRUE(SetUp(TagBossEntrance, 0));
    const int startX = At(1).x;
    for (int tick = 0; tick < 40; ++tick) {
        UpdateObjects();
        for (ObjectSlot* part : OfType(&Boss.armType))
            EXPECT_EQ(part->layer, 1) << tick;
        for (ObjectSlot* part : OfType(&Boss.orbiterType))
            EXPECT_EQ(part->layer, 1) << tick;
        for (ObjectSlot* part : OfType(&Boss.bodyType))
            EXPECT_EQ(part->layer, 1) << tick;
    }
    const std::vector<ObjectSlot*> body = OfType(&Boss.bodyType);
    ASSERT_EQ(body.size(), 1u);
    // 40 ticks at 8 pixels: well past the wall three cells in.
    EXPECT_EQ(body[0]->x, startX + 40 * 32);
    // The balls circle one degree a tick while the boss is on its way.
    const std::vector<ObjectSlot*> balls = OfType(&Boss.orbiterType);
    ASSERT_EQ(balls.size(), 8u);
    EXPECT_EQ(balls[0]->value, 40);
}

TEST_F(BossTest, TheEntranceSkyClearsEightyTicksLaterAndTheFightsStays)
{
    for (int i = 224; i < 240; ++i)
        SetColour(i, 1, 2, 3);
    ASSERT_TRUE(SetUp(TagBossEntrance, 0));
    // Ramp from black to (16, 2, 0): red 0, 2, 4, ...
    EXPECT_EQ(PaletteTable[3 * 225], 2);
    EXPECT_EQ(PaletteTable[3 * 231], 14);
    for (int tick = 1; tick < 80; ++tick)
        LevelTick();
    EXPECT_EQ(PaletteTable[3 * 225], 2);
    LevelTick();
    for (int i = 224; i < 240; ++i) {
        EXPECT_EQ(PaletteTable[3 * i], 1) << i;
        EXPECT_EQ(PaletteTable[3 * i + 2], 3) << i;
    }

    ResetObjects();
    ASSERT_TRUE(SetUp(TagBoss, 0));
    const uint8_t fightRed = PaletteTable[3 * 225];
    EXPECT_NE(fightRed, 1);
    for (int tick = 0; tick < 200; ++tick)
        LevelTick();
    EXPECT_EQ(PaletteTable[3 * 225], fightRed);
}

// A stage quit during the entrance must not paint its dark sky's backup
// into the next stage, while a boss brought by the new stage's own entry
// scan stays.
TEST_F(BossTest, ANewStageForgetsTheBossOfTheStageBefore)
{
    for (int i = 224; i < 240; ++i)
        SetColour(i, 1, 2, 3);
    ASSERT_TRUE(SetUp(TagBossEntrance, 0));
    LevelTickHook(HookTick);

    // The next stage: fresh colours, no boss in its entry scan.
    ResetObjects();
    for (int i = 224; i < 240; ++i)
        SetColour(i, 7, 8, 9);
    LevelTickHook(HookMusicLevelStart);
    EXPECT_EQ(Boss.paletteTimer, 0);
    for (int tick = 0; tick < 100; ++tick)
        LevelTickHook(HookTick);
    EXPECT_EQ(PaletteTable[3 * 225], 7);

    // A stage whose entry scan meets the entrance keeps it.
    ASSERT_TRUE(SetUp(TagBossEntrance, 0));
    LevelTickHook(HookMusicQuiet);
    EXPECT_EQ(Boss.paletteTimer, 80);
    EXPECT_EQ(Boss.hits, -1);
}

// ---------------------------------------------------------------------------
// The balls

TEST_F(BossTest, BallsPassInFrontOfTheBodyBelowAndBehindItAbove)
{
    struct Case {
        int angle;
        int layer;
    };
    const Case cases[] = {
        {0, 1},   {70, 1},  {71, 2},  {110, 2}, {111, 3}, {180, 3},
        {249, 3}, {250, 2}, {289, 2}, {290, 1}, {359, 1},
    };
    ASSERT_TRUE(SetUp(TagBoss, 0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        int32_t layer = 0, value = c.angle - 2, x = 1000, y = 2000;
        EXPECT_EQ(MoveBossPart(&Boss.orbiterType, layer, value, x, y), &Boss.orbiterType);
        EXPECT_EQ(value, c.angle);
        EXPECT_EQ(layer, c.layer);
    }
}

TEST_F(BossTest, ABallCirclesTheBodyAndSwaysUpAndDown)
{
    struct Case {
        const char* name;
        int variant, angle, sway;
        int dx, dy; // from the body
    };
    // 280 sin 90° = 280: x 280 * 65536 / 75536 = 242; y 280 / 16 + 36.
    const Case cases[] = {
        {"right of the body", 1, 90, 0, 242 + 24, 17 + 36},
        {"left of the body", 1, 270, 0, -242 + 24, -17 + 36},
        {"top, third boss without swing", 3, 0, 0, 0, 36},
        {"the sway lifts the top ball", 1, 0, 180, 24, 17 + 36},
        {"half a sway step", 1, 0, 181, 24, 17 + 36},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetObjects();
        ASSERT_TRUE(SetUp(TagBoss, c.variant - 1));
        Boss.sway = c.sway;
        int32_t layer = 0, value = c.angle - 2, x = 1000, y = 2000;
        MoveBossPart(&Boss.orbiterType, layer, value, x, y);
        EXPECT_EQ(x, 1000 + c.dx);
        EXPECT_EQ(y, 2000 + c.dy);
        EXPECT_EQ(Boss.sway, (c.sway + 1) % 720);
    }
    Boss.sway = 719;
    int32_t layer = 0, value = 0, x = 0, y = 0;
    MoveBossPart(&Boss.orbiterType, layer, value, x, y);
    EXPECT_EQ(Boss.sway, 0);
}

TEST_F(BossTest, BallsCircleFasterAfterEveryHit)
{
    struct Case {
        int hits, before, after;
    };
    const Case cases[] = {{-1, 10, 11}, {0, 10, 12}, {1, 10, 13}, {4, 100, 106}, {7, 10, 19}, {7, 355, 4}};
    ASSERT_TRUE(SetUp(TagBoss, 0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hits);
        Boss.hits = c.hits;
        int32_t layer = 0, value = c.before, x = 0, y = 0;
        MoveBossPart(&Boss.orbiterType, layer, value, x, y);
        EXPECT_EQ(value, c.after);
    }
    // Through the engine: every tick, every ball.
    ResetObjects();
    ASSERT_TRUE(SetUp(TagBoss, 0));
    Boss.hits = 3;
    UpdateObjects();
    const std::vector<ObjectSlot*> balls = OfType(&Boss.orbiterType);
    ASSERT_EQ(balls.size(), 8u);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(balls[i]->value, 45 * i + 5);
}

TEST_F(BossTest, EachHitCostsTheBossOneBallInTheFrameAfter)
{
    ASSERT_TRUE(SetUp(TagBoss, 0));
    UpdateObjects();
    for (int hit = 1; hit <= 7; ++hit) {
        SCOPED_TRACE(hit);
        const std::vector<ObjectSlot*> balls = OfType(&Boss.orbiterType);
        BossHit(At(1).x, At(1).y);
        EXPECT_EQ(Boss.hits, hit);
        EXPECT_GE(Boss.dropTimer, 1);
        EXPECT_LE(Boss.dropTimer, 8 - hit);
        UpdateObjects();
        EXPECT_EQ(Boss.dropTimer, 0);
        // Exactly one of the balls that were circling now falls.
        int dropped = 0;
        for (const ObjectSlot* ball : balls)
            dropped += ball->type == ObjectTypeRecord(T::bossBallFalling) ? 1 : 0;
        EXPECT_EQ(dropped, 1);
        EXPECT_EQ(Count(&Boss.orbiterType), static_cast<int>(balls.size()) - 1);
        // No more drop off until the next hit.
        UpdateObjects();
        EXPECT_EQ(Count(&Boss.orbiterType), static_cast<int>(balls.size()) - 1);
    }
    EXPECT_EQ(Count(&Boss.orbiterType), 1);
}

// ---------------------------------------------------------------------------
// The arm

TEST_F(BossTest, TheArmHangsUnderTheBodyAndThrowsAtTheDuck)
{
    struct Case {
        const char* name;
        int variant;
        int hits;
        int value;        // before the tick
        int heroX;        // pixels
        T missile;        // none: nothing thrown
        int missileDx;    // pixels from the arm's x plus 16
        int missileVx;
        int waitMin, waitMax; // the value after
    };
    // The body at x 4000 (1000 px): the arm's x plus 16 is 1016.
    const Case cases[] = {
        {"first boss waits", 1, 0, 10, 900, T::none, 0, 0, 9, 9},
        {"first boss throws a ball", 1, 0, 1, 900, T::bossBall, -8, (900 - 1016 - 2) / 22, 128, 383},
        {"third boss throws sooner again", 3, 2, 1, 1200, T::bossBall, -8, (1200 - 1016 - 2) / 22, 64, 127},
        {"second boss drops a bomb", 2, 0, 0, 700, T::bossBomb, -16, (700 - 1016 + 6) / 40, 100, 299},
        {"nothing during the entrance", 1, -1, 1, 900, T::none, 0, 0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetObjects();
        ASSERT_TRUE(SetUp(TagBoss, c.variant - 1));
        Boss.hits = c.hits;
        Hero.X = 4 * c.heroX;
        Hero.HeroMode = ModeDying; // no blue flash draw
        const int before = LiveObjectCount();
        int32_t layer = 2, value = c.value, x = 4000, y = 3000;
        EXPECT_EQ(MoveBossPart(&Boss.armType, layer, value, x, y), &Boss.armType);
        EXPECT_EQ(Boss.armX, 1016);
        EXPECT_EQ(x, 4000 - 16);
        EXPECT_EQ(y, 3000 + 120);
        EXPECT_EQ(layer, c.hits < 0 ? 1 : 2);
        EXPECT_GE(value, c.waitMin);
        EXPECT_LE(value, c.waitMax);
        if (c.missile == T::none) {
            EXPECT_EQ(LiveObjectCount(), before);
            continue;
        }
        ASSERT_EQ(LiveObjectCount(), before + 1);
        const ObjectSlot& thrown = At(before + 1);
        EXPECT_EQ(ObjectTypeOf(thrown.type), c.missile);
        EXPECT_EQ(thrown.x, 4 * (1016 + c.missileDx));
        EXPECT_EQ(thrown.y, 3000);
        EXPECT_EQ(thrown.vx, c.missileVx + ObjectTypeRecord(c.missile)->startSpeedX);
    }
}

TEST_F(BossTest, TheSecondBossHoldsItsBombWhileOneIsStillUp)
{
    struct Case {
        const char* name;
        int bombY; // 0: no bomb out
        bool drops;
    };
    const int bodyY = 3000;
    const Case cases[] = {
        {"no bomb out", 0, true},
        {"a bomb above the body", bodyY - 200, false},
        {"a bomb level with the body", bodyY, false},
        {"a bomb below the body", bodyY + 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetObjects();
        ASSERT_TRUE(SetUp(TagBoss, 1));
        if (c.bombY != 0) {
            ASSERT_TRUE(SpawnObject(0, 0, 1, 1, 0, 0, c.bombY, 2000, 0, 0, 0, ObjectTypeRecord(T::bossBomb)));
        }
        Hero.HeroMode = ModeDying;
        const int bombs = Count(T::bossBomb);
        int32_t layer = 2, value = 1, x = 4000, y = bodyY;
        MoveBossPart(&Boss.armType, layer, value, x, y);
        EXPECT_EQ(Count(T::bossBomb), bombs + (c.drops ? 1 : 0));
        if (c.drops) {
            EXPECT_GE(value, 100);
        } else {
            EXPECT_EQ(value, 5);
        }
    }
}

// ---------------------------------------------------------------------------
// Hits

TEST_F(BossTest, AHitPushesTheDuckAwayWithExplosionsFlashAndSound)
{
    struct Case {
        const char* name;
        int dx; // the hit's x from 4 x the arm's x plus 16
        int pushMin, pushMax;
    };
    const Case cases[] = {
        {"right of the body: pushed right, at most 64", 300, 64, 64},
        {"a little left", -30, -30, -30},
        {"dead centre: a random push", 0, -11, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetObjects();
        ClearSounds();
        Hero = HeroState{};
        Level.GlowFlash = -1;
        ASSERT_TRUE(SetUp(TagBoss, 0));
        Boss.armX = 500;
        const int before = LiveObjectCount();
        BossHit(2000 + c.dx, 1000);
        EXPECT_EQ(Hero.HeroMode, ModeNormal);
        EXPECT_EQ(Hero.VY, -24);
        EXPECT_GE(Hero.VX, c.pushMin);
        EXPECT_LE(Hero.VX, c.pushMax);
        // Two explosions, one after the other, and a star where he landed.
        EXPECT_EQ(LiveObjectCount(), before + 3);
        EXPECT_EQ(ObjectTypeOf(At(before + 1).type), T::explosion);
        EXPECT_EQ(At(before + 1).appearDelay, 5);
        EXPECT_EQ(At(before + 2).appearDelay, 10);
        EXPECT_EQ(ObjectTypeOf(At(before + 3).type), T::hitStar);
        EXPECT_EQ(At(before + 3).x, 2000 + c.dx);
        EXPECT_TRUE(Queued("wavCrate"));
        EXPECT_TRUE(Queued("wavHit"));
        EXPECT_EQ(Boss.hits, 1);
        EXPECT_EQ(Level.GlowFlash, 2 * 1 + 80);
    }
}

TEST_F(BossTest, TheEighthHitDropsTheBodyAndItsFallWinsTheStage)
{
    ASSERT_TRUE(SetUp(TagBoss, 1));
    // A bomb out: it bursts a while after the boss is beaten.
    ASSERT_TRUE(SpawnObject(0, 0, 1, 1, 0, 0, 400, 2000, 0, 0, 0, ObjectTypeRecord(T::bossBomb)));
    Frame();
    Boss.hits = 7;
    QueueSpawnRequest(RequestBossHit, 0, 1, 0, At(1).x, At(1).y);
    Frame();
    EXPECT_EQ(Boss.hits, 8);
    EXPECT_EQ(Count(&Boss.bodyType), 0);
    EXPECT_EQ(Count(&Boss.armType), 0);
    EXPECT_EQ(Count(&Boss.orbiterType), 0);
    EXPECT_EQ(Count(T::bossBodyFalling), 1);
    EXPECT_EQ(Count(T::explosion), 32);
    const std::vector<ObjectSlot*> bombs = OfType(ObjectTypeRecord(T::bossBomb));
    ASSERT_EQ(bombs.size(), 1u);
    EXPECT_GE(bombs[0]->lifetime, 35);
    EXPECT_LT(bombs[0]->lifetime, 105);
    // The falling body scores and leaves the view; the duck walks out.
    int tick = 0;
    while (Hero.HeroMode != ModeLeaving && tick < 2000) {
        Frame();
        ++tick;
    }
    EXPECT_EQ(Hero.HeroMode, ModeLeaving);
    EXPECT_EQ(LevelWide.exitAdvance, 1);
    EXPECT_EQ(gScore, 250);
    EXPECT_EQ(Count(T::bossBodyFalling), 0);
}

TEST_F(BossTest, BeatingTheThirdBossOpensItsArena)
{
    struct Case {
        const char* name;
        int modifier;
        bool opens;
    };
    const Case cases[] = {{"first boss", 0, false}, {"third boss", 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetObjects();
        ClearMap();
        // Switch pair 1 in the first column; a closed gate in the arena.
        const uint16_t closed = Block(1, 1);
        const uint16_t open = Block(0, 0);
        Put(0, 0, closed);
        Put(0, 1, open);
        Put(10, 10, closed);
        ASSERT_TRUE(SetUp(TagBoss, c.modifier));
        ObjectType rearming = objtest::Kept();
        rearming.flags = ObjRearms;
        ASSERT_TRUE(Spawn(rearming, 2, 2));
        Boss.hits = 7;
        BossHit(At(1).x, At(1).y);
        EXPECT_EQ(LevelMap[10 * MapRows + 10], c.opens ? open : closed);
        EXPECT_EQ(Count(&rearming), c.opens ? 0 : 1);
    }
}

TEST_F(BossTest, TheThirdBossWidensTheStarTrail)
{
    EXPECT_EQ(BossStarTrailDivisor(), 14);
    ASSERT_TRUE(SetUp(TagBoss, 2));
    EXPECT_EQ(BossStarTrailDivisor(), 13);
}

} // namespace
