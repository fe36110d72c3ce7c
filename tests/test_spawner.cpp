// The spawner: every object code of the map with its modifiers becomes the
// objects it stands for (type, place, speed, factors, appear delay), the
// cell is spent or left armed as the rules say, walkers set off toward the
// middle of the view, Easter objects come only at Easter, the scroll-lock
// marks steer the camera, and nothing breaks when the slots run out.
#include "test_objects_fixture.h"

#include "content/objects/ObjectTypes.h"
#include "content/objects/Spawner.h"
#include "data/Easter.h"
#include "play/PlayModes.h"
#include "play/codes/CellTags.h"
#include "play/hero/Hero.h"

#include <map>
#include <string>
#include <vector>

using namespace wob;
using T = ObjectTypeId;

namespace {

// What one created object must look like: its type, its offset from the
// cell's corner, its speed once the type's start speed is added (and the
// factors applied where the type says so), its factors and appear delay.
struct Expect {
    T type;
    int dx, dy;
    int vx, vy;
    int xFactor, yFactor;
    int appearDelay = 0;
};

struct SpawnCase {
    const char* name;
    int code;
    int modifier;
    std::vector<Expect> objects; // none: the row creates nothing
    bool marked = true;
};

// Every case is scanned at column 5, row 10 with mode 3, the camera at the
// level's top-left: left of the view's centre column, so toward = +1.
constexpr int Column = 5;
constexpr int Row = 10;
constexpr int Mode = 3;

const std::vector<SpawnCase> SpawnCases = {
    // Pick-ups: a little right of the corner, placed by the modifier,
    // appearing after the scan's mode.
    {"coin", TagCoin, 0, {{T::coin, 12, 0, 0, 0, 0, 1, Mode}}},
    {"coin placed right", TagCoin, 3, {{T::coin, 36, 0, 0, 0, 0, 1, Mode}}},
    {"falling coin below right", TagCoinFalling, 1, {{T::coinFalling, 52, 56, 0, 0, 0, 1, Mode}}},
    {"diamond below left", TagDiamond, 11, {{T::diamond, -28, 28, 0, 0, 0, 1, Mode}}},
    {"falling diamond above right", TagDiamondFalling, 8, {{T::diamondFalling, 52, -28, 0, 0, 0, 1, Mode}}},
    {"coin, modifier 12 places nothing", TagCoin, 12, {{T::coin, 12, 0, 0, 0, 0, 1, Mode}}},
    {"coin placed up", TagCoin, 4, {{T::coin, 12, -16, 0, 0, 0, 1, Mode}}},
    {"first letter", TagLetterW, 0, {{T::letter1, 0, 0, 0, 0, 0, 1, Mode}}},
    {"last letter placed up", TagLetterT, 6, {{T::letter7, 0, -28, 0, 0, 0, 1, Mode}}},
    {"letter placed left", TagLetterB2, 5, {{T::letter4, -24, 0, 0, 0, 0, 1, Mode}}},
    {"letter placed up right", TagLetterE, 9, {{T::letter5, 24, -28, 0, 0, 0, 1, Mode}}},
    {"letter placed down", TagLetterR, 7, {{T::letter6, 0, 16, 0, 0, 0, 1, Mode}}},
    {"letter placed half down", TagLetterO, 2, {{T::letter2, 0, 28, 0, 0, 0, 1, Mode}}},
    {"letter placed down right", TagLetterB, 10, {{T::letter3, 40, 28, 0, 0, 0, 1, Mode}}},
    // Jets, bump blocks and fountains.
    {"fountain", TagJet, 0, {{T::fountain, -4, 0, 0, -10, 0, 1}}},
    {"jet right", TagJet, 1, {{T::jetRight, 88, -12, -18, 0, 1, 0}}},
    {"jet left", TagJet, 2, {{T::jetLeft, -40, -12, 18, 0, -1, 0}}},
    {"fountain shifted", TagJet, 3, {{T::fountain, -44, 0, 0, -10, 0, 1}}},
    {"bump block", TagJet, 4, {{T::bumpBlock, -4, -4, 0, 0, 0, 0}}},
    {"bump block moving toward the middle", TagJet, 5, {{T::bumpBlock, -4, -4, 4, 0, 0, 0}}},
    {"bump block rising", TagJet, 6, {{T::bumpBlock, -4, -4, 0, -4, 0, 0}}},
    {"high fountain", TagJet, 7, {{T::fountainHigh, -4, 0, 0, 8, 0, -1}}},
    {"jet, modifier 8", TagJet, 8, {}},
    {"jet, modifier 15", TagJet, 15, {}},
    {"hidden block", TagHiddenBlock, 0, {{T::hiddenBlock, 0, 0, 0, 0, 1, 1}}},
    {"break block", TagBreakBlock, 9, {{T::breakBlock, 0, 0, 0, 0, 1, 1}}},
    // Platforms: their start speed is multiplied by their factors.
    {"platform", TagPlatform, 0, {{T::platform, 0, 0, 4, 0, 1, 1}}},
    {"rising platform", TagPlatform, 1, {{T::platformRise, 0, 0, 0, -4, 1, 1}}},
    {"paired platforms far apart", TagPlatform, 2,
     {{T::platformPaired, -160, 0, -4, 0, -1, 1}, {T::platformPaired, 160, 0, 4, 0, 1, 1}}},
    {"platform going down", TagPlatform, 3, {{T::platform, 0, 0, 4, 4, 1, 1}}},
    {"paired platforms close, going down", TagPlatform, 4,
     {{T::platformPaired, -80, 0, -4, 4, -1, 1}, {T::platformPaired, 80, 0, 4, 4, 1, 1}}},
    {"platform, modifier 5", TagPlatform, 5, {}},
    {"tinted platform a row lower", TagPlatform, 6, {{T::platformTinted, 0, 56, 6, 0, 1, 1}}},
    {"tinted platform", TagPlatform, 7, {{T::platformTinted, 0, 0, 4, 0, 1, 1}}},
    {"cloud", TagPlatform, 8, {{T::cloud, 0, 0, 0, 0, 1, 1}}},
    {"cloud trail", TagPlatform, 9, {{T::cloudTrail, 0, 0, 0, 0, 1, 1}}},
    {"platform, modifier 10", TagPlatform, 10, {}},
    {"platform, modifier 11", TagPlatform, 11, {}},
    {"quiet platform", TagPlatform, 12, {{T::platformQuiet, 0, 0, 6, 0, 1, 1}}},
    {"platform going up", TagPlatform, 13, {{T::platform, 0, 0, 4, -4, 1, 1}}},
    {"rising platform turned down", TagPlatform, 14, {{T::platformRise, 0, 0, 0, 4, 1, -1}}},
    {"platform going left", TagPlatform, 15, {{T::platform, 0, 0, -4, 0, -1, 1}}},
    {"short bridge", TagBridge, 0, {{T::bridgeShort, -160, 0, 0, 0, 0, 2}}},
    {"long bridge", TagBridge, 1, {{T::bridgeLong, -240, 0, 0, 0, 0, 3}}},
    {"bridge, modifier 2", TagBridge, 2, {}},
    {"falling plank", TagFallingPlank, 0, {{T::fallingPlank, 0, 0, 0, 0, 1, 1}}},
    {"falling plank, modifier 1", TagFallingPlank, 1, {}},
    {"check point", TagCheckpoint, 4, {{T::checkPoint, 0, 0, 0, 0, 1, 1}}},
    // Creatures.
    {"crab", TagCrab, 7, {{T::crab, 0, 0, 2, 0, 1, 1}}},
    {"bird", TagBird, 0, {{T::bird, 0, 0, 4, 0, 1, 1}}},
    {"fast bird", TagBird, 1, {{T::birdFast, 0, 0, 6, 0, 1, 1}}},
    {"gliding bird", TagBird, 2, {{T::birdGlide, 0, 0, 4, 0, 1, 1}}},
    {"bird, modifier 3", TagBird, 3, {}},
    {"flying fish", TagFlyingFish, 0, {{T::flyingFish, 0, 0, 2, 0, 1, 1}}},
    {"snail", TagSnail, 0, {{T::snail, 0, 0, 1, 0, 1, 1}}},
    {"worm", TagWorm, 0, {{T::worm, 0, 0, 2, 0, 1, 1}}},
    {"bat", TagWorm, 1, {{T::bat, 0, 0, 2, 0, 1, 1}}},
    {"bat, modifier 15", TagWorm, 15, {{T::bat, 0, 0, 2, 0, 1, 1}}},
    {"hopper", TagHopper, 0, {{T::hopper, 0, 0, 0, -14, 1, 1}}},
    {"caterpillar", TagCaterpillar, 0, {{T::caterpillar, 0, 0, 2, 0, 1, 1}}},
    {"fast caterpillar", TagCaterpillar, 1, {{T::caterpillarFast, 0, 0, 4, 0, 1, 1}}},
    {"caterpillar, modifier 2", TagCaterpillar, 2, {}},
    {"turtle", TagTurtle, 0, {{T::turtle, 0, 0, 4, 0, 1, 1}}},
    {"fish", TagFish, 0, {{T::fish, 0, 0, 0, -20, 1, 1}}},
    {"stilt walker", TagStilt, 0, {{T::stilt, 12, -24, 1, 0, 1, 1}}},
    {"standing stilt walker", TagStilt, 1, {{T::stilt, 12, -24, 0, 0, 1, 1}}},
    {"hedgehog", TagHedgehog, 0, {{T::hedgehog, 0, 0, 0, 0, 1, 1, 12}}},
    {"walking hedgehog", TagHedgehog, 1, {{T::hedgehog, 0, 0, 1, 0, 1, 1, 12}}},
    {"hedgehog, modifier 2", TagHedgehog, 2, {}},
    {"arch", TagArch, 0, {{T::arch, 12, 88, 0, 0, 1, 1}}},
    {"bouncer", TagBouncer, 0, {{T::bouncer, 0, 0, 0, -14, 1, 1}}},
    {"rolling ball", TagRollingBall, 0, {{T::rollingBall, 0, 20, 0, 0, 1, 1}}},
    {"rolling ball, modifier 1", TagRollingBall, 1, {}},
    // Crates.
    {"crate with a coin", TagCrateCoin, 0, {{T::crate, -12, 0, 0, 0, 0, 0}}},
    {"crate with an extra life, half right", TagCrateLife, 1, {{T::crate, 28, 0, 0, 0, 0, 0}}},
    {"crate, last code, half left", TagCrateLast, 15, {{T::crate, -52, 0, 0, 0, 0, 0}}},
    {"hidden crate breaking empty", TagHiddenCrateEmpty, 0, {{T::hiddenCrate, -12, 0, 0, 0, 0, 0}}},
    {"hidden crate, last code, half right", TagHiddenCrateLast, 1, {{T::hiddenCrate, 28, 0, 0, 0, 0, 0}}},
    // The boss's codes make the boss's own part records: see the boss's tests.
    // Switch blocks.
    {"switch block 1", TagSwitch, 1, {{T::switchBlock1, 0, 4, 0, 0, 1, 1}}},
    {"switch block 7", TagSwitch, 7, {{T::switchBlock7, 0, 4, 0, 0, 1, 1}}},
    {"switch, modifier 0", TagSwitch, 0, {}},
    {"switch, modifier 8", TagSwitch, 8, {}},
    // Codes the spawner leaves to others: nothing, cell left alone.
    {"hint sign", TagHint, 0, {}, false},
    {"between the pick-ups and the letters", 20, 0, {}, false},
    {"between the creatures", 141, 0, {}, false},
    {"deadly", TagDeadly, 0, {}, false},
    {"start", TagStart, 0, {}, false},
};

class SpawnerTest : public objtest::ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        RegisterObjectAnimations();
        EasterToday = false;
        IntroPlay = false;
        Hero.CurrentMode = false;
        Spawner = SpawnerHooks{};
        Chimes.clear();
    }
    void TearDown() override
    {
        EasterToday = false;
        IntroPlay = false;
        Hero.CurrentMode = false;
        Level.FadeIn = Level.FadeOut = false;
        Spawner = SpawnerHooks{};
        ObjectsTest::TearDown();
    }

    // The block of a code (one block per code).
    uint16_t BlockFor(int code)
    {
        auto found = blocks_.find(code);
        if (found != blocks_.end())
            return found->second;
        return blocks_[code] = Block(0, static_cast<uint8_t>(code));
    }
    // A code at a cell, its modifier in the cell above.
    void PutCode(int column, int row, int code, int modifier = 0)
    {
        Put(column, row, BlockFor(code));
        if (modifier != 0 && row > 0)
            Put(column, row - 1, BlockFor(modifier));
    }
    static bool Used(int column, int row) { return (GetCell(column, row) & CellUsedFlag) != 0; }
    // Fills every slot but `free` with an object that stays.
    void FillSlots(int free)
    {
        while (FreeList.length > free)
            ASSERT_TRUE(Spawn(kept_, 0, 0));
    }

    static inline std::vector<std::pair<int, int>> Chimes;
    static void RecordChime(int x, int y) { Chimes.push_back({x, y}); }

    std::map<int, uint16_t> blocks_;
    ObjectType kept_ = objtest::Kept();
};

TEST_F(SpawnerTest, EveryCodeRowMakesItsObjects)
{
    for (const SpawnCase& c : SpawnCases) {
        SCOPED_TRACE(c.name);
        ClearMap();
        ResetObjects();
        PutCode(Column, Row, c.code, c.modifier);
        LevelHook(Column, Row, 0, 0, Mode);
        ASSERT_EQ(LiveObjectCount(), static_cast<int>(c.objects.size()));
        for (size_t k = 0; k < c.objects.size(); ++k) {
            const Expect& e = c.objects[k];
            const ObjectSlot& o = At(static_cast<int>(k) + 1);
            EXPECT_EQ(ObjectTypeOf(o.type), e.type) << "object " << k;
            EXPECT_EQ(o.x, 80 * Column + e.dx) << "object " << k;
            EXPECT_EQ(o.y, 56 * Row + e.dy) << "object " << k;
            EXPECT_EQ(o.vx, e.vx) << "object " << k;
            EXPECT_EQ(o.vy, e.vy) << "object " << k;
            EXPECT_EQ(o.xFactor, e.xFactor) << "object " << k;
            EXPECT_EQ(o.yFactor, e.yFactor) << "object " << k;
            EXPECT_EQ(o.appearDelay, e.appearDelay) << "object " << k;
            // The object remembers its cell and code (a crate's contents).
            EXPECT_EQ(o.spawnColumn, Column);
            EXPECT_EQ(o.spawnRow, Row);
            EXPECT_EQ(o.spawnCode, c.code);
        }
        EXPECT_EQ(Used(Column, Row), c.marked);
        // A spent cell makes nothing more; an armed one the same again.
        const int before = LiveObjectCount();
        LevelHook(Column, Row, 0, 0, Mode);
        EXPECT_EQ(LiveObjectCount(), c.marked ? before : before + static_cast<int>(c.objects.size()));
    }
}

TEST_F(SpawnerTest, NoCodeOutsideTheCatalogueMakesAnything)
{
    for (int code = LastModifier + 1; code <= 255; ++code) {
        bool listed = false;
        for (const SpawnCase& c : SpawnCases)
            listed = listed || (c.code == code && c.marked);
        const bool known = listed || (code >= TagCoin && code <= TagDiamondFalling) ||
                           (code >= TagLetterW && code <= TagLetterT) || (code >= TagCrab && code <= TagRollingBall) ||
                           (code >= TagCrateCoin && code <= TagHiddenCrateLast) || code == TagEasterEgg ||
                           code == TagEasterBlock || code == TagBossEntrance || code == TagBoss; // the boss's own tests
        if (known)
            continue;
        SCOPED_TRACE(code);
        ClearMap();
        ResetObjects();
        for (int modifier = 0; modifier <= 15; ++modifier)
            PutCode(Column + modifier, Row, code, modifier);
        LevelHook(Column, Row, 15, 0, 0);
        EXPECT_EQ(LiveObjectCount(), 0);
        for (int modifier = 0; modifier <= 15; ++modifier)
            EXPECT_FALSE(Used(Column + modifier, Row));
    }
}

TEST_F(SpawnerTest, ModifiersAndUsedCells)
{
    // A used cell yields no code.
    PutCode(Column, Row, TagCoin);
    MarkCellUsed(Column, Row);
    LevelHook(Column, Row, 0, 0, 0);
    EXPECT_EQ(LiveObjectCount(), 0);

    // Row 0 has no modifier, even though the cell before it in the map
    // (the last row of the previous column) holds a small number.
    ClearMap();
    PutCode(Column, 0, TagCoin);
    PutCode(Column - 1, MapRows - 1, 3);
    LevelHook(Column, 0, 0, 0, 0);
    ASSERT_EQ(LiveObjectCount(), 1);
    EXPECT_EQ(At(1).x, 80 * Column + 12);

    // A code of 16 or more above is no modifier.
    ClearMap();
    ResetObjects();
    PutCode(Column, Row, TagCoin);
    PutCode(Column, Row - 1, TagHint);
    LevelHook(Column, Row, 0, 0, 0);
    ASSERT_EQ(LiveObjectCount(), 1);
    EXPECT_EQ(At(1).x, 80 * Column + 12);
    EXPECT_EQ(At(1).y, 56 * Row);
}

TEST_F(SpawnerTest, TheScanCoversItsRectangleColumnsFirst)
{
    // A rectangle of 3 x 2 cells, partly outside the map.
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 2; ++row)
            PutCode(column, row, TagCoin);
    LevelHook(-1, -1, 3, 2, 0);
    ASSERT_EQ(LiveObjectCount(), 6);
    const int order[6][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}};
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(At(k + 1).spawnColumn, order[k][0]);
        EXPECT_EQ(At(k + 1).spawnRow, order[k][1]);
    }
    // Cells beyond the map's last column and row are never read.
    ClearMap();
    ResetObjects();
    LevelHook(MapColumns - 2, MapRows - 2, 10, 10, 0);
    EXPECT_EQ(LiveObjectCount(), 0);
}

TEST_F(SpawnerTest, NegativeModesSpawnNothing)
{
    PutCode(Column, Row, TagCoin);
    for (int mode = -1; mode >= -6; --mode)
        LevelHook(Column, Row, 0, 0, mode);
    EXPECT_EQ(LiveObjectCount(), 0);
    EXPECT_FALSE(Used(Column, Row));
}

TEST_F(SpawnerTest, WalkersSetOffTowardTheMiddleOfTheView)
{
    struct Case {
        int cameraX;     // view's left edge, px
        int stripColumn; // the scan's first column
        int crabColumn;
        int vx;
    };
    const Case cases[] = {
        {0, 7, 7, 2},      // left of the centre column (8)
        {0, 8, 8, -2},     // on it
        {0, 3, 7, 2},      // within a strip starting further left
        {0, 3, 11, -2},
        {200, 17, 17, 2},  // centre column 18
        {200, 10, 18, -2},
        {210, 10, 18, -2}, // the view's left column is 10 all the same
        {219, 10, 17, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "camera " << c.cameraX << " crab " << c.crabColumn);
        ClearMap();
        ResetObjects();
        Camera.x = c.cameraX;
        PutCode(c.crabColumn, Row, TagCrab);
        LevelHook(c.stripColumn, Row, c.crabColumn - c.stripColumn, 0, 0);
        ASSERT_EQ(LiveObjectCount(), 1);
        EXPECT_EQ(At(1).vx, c.vx);
        EXPECT_EQ(At(1).x, 80 * c.crabColumn);
    }
}

TEST_F(SpawnerTest, TheDemonstrationsCrabsStandFurtherIn)
{
    IntroPlay = true;
    PutCode(3, Row, TagCrab);
    PutCode(12, Row, TagCrab);
    LevelHook(3, Row, 9, 0, 0);
    ASSERT_EQ(LiveObjectCount(), 2);
    EXPECT_EQ(At(1).x, 80 * 3 - 4);
    EXPECT_EQ(At(2).x, 80 * 12 + 4);
}

TEST_F(SpawnerTest, EasterObjectsComeOnlyAtEaster)
{
    struct Case {
        bool easter;
        int code;
        int modifier;
        T type; // none: nothing created
    };
    const Case cases[] = {
        {true, TagEasterEgg, 0, T::easterEgg},   {false, TagEasterEgg, 0, T::none},
        {true, TagEasterEgg, 1, T::easterEgg2},  {false, TagEasterEgg, 1, T::none},
        {true, TagEasterEgg, 2, T::none},        {true, TagEasterEgg, 15, T::none},
        {true, TagEasterBlock, 0, T::breakBlock}, {false, TagEasterBlock, 0, T::none},
        {true, TagEasterBlock, 6, T::breakBlock},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "easter " << c.easter << " code " << c.code << " modifier " << c.modifier);
        ClearMap();
        ResetObjects();
        EasterToday = c.easter;
        PutCode(Column, Row, c.code, c.modifier);
        LevelHook(Column, Row, 0, 0, 0);
        ASSERT_EQ(LiveObjectCount(), c.type == T::none ? 0 : 1);
        if (c.type != T::none) {
            EXPECT_EQ(ObjectTypeOf(At(1).type), c.type);
            const bool egg = c.code == TagEasterEgg;
            EXPECT_EQ(At(1).x, 80 * Column + (egg ? 12 : 0));
            EXPECT_EQ(At(1).y, 56 * Row + (egg ? -8 : 0));
            EXPECT_EQ(At(1).xFactor, egg ? 0 : 1);
            EXPECT_EQ(At(1).yFactor, 1);
        }
        EXPECT_TRUE(Used(Column, Row));
    }
}

TEST_F(SpawnerTest, ACellWithoutRoomStaysArmedExceptEggsAndTheBoss)
{
    struct Case {
        const char* name;
        int code;
        int modifier;
        bool easter;
        bool marked;
    };
    const Case cases[] = {
        {"coin", TagCoin, 0, false, false},
        {"crab", TagCrab, 0, false, false},
        {"crate", TagCrateStar, 0, false, false},
        {"platform", TagPlatform, 0, false, false},
        {"Easter block at Easter", TagEasterBlock, 0, true, false},
        {"Easter block on another day", TagEasterBlock, 0, false, true},
        {"Easter egg at Easter", TagEasterEgg, 0, true, true},
        {"boss entrance", TagBossEntrance, 1, false, true},
        {"boss", TagBoss, 0, false, true},
        {"a row that makes nothing", TagJet, 9, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearMap();
        ResetObjects();
        EasterToday = c.easter;
        FillSlots(0);
        PutCode(Column, Row, c.code, c.modifier);
        LevelHook(Column, Row, 0, 0, 0);
        EXPECT_EQ(LiveObjectCount(), ObjectSlotCount);
        EXPECT_EQ(Used(Column, Row), c.marked);
    }
    // Once a slot is free the armed cell makes its object.
    ClearMap();
    ResetObjects();
    FillSlots(0);
    PutCode(Column, Row, TagCoin);
    LevelHook(Column, Row, 0, 0, 0);
    RemoveObject(1, false);
    LevelHook(Column, Row, 0, 0, 0);
    EXPECT_EQ(ObjectTypeOf(ObjectSlots[ActiveList.entries[ActiveList.length - 1]].type), T::coin);
    EXPECT_TRUE(Used(Column, Row));
}

TEST_F(SpawnerTest, APairWithRoomForOneStaysArmed)
{
    Spawner.PlatformChime = RecordChime;
    FillSlots(1);
    PutCode(Column, Row, TagPlatform, 2);
    LevelHook(Column, Row, 0, 0, 0);
    EXPECT_EQ(LiveObjectCount(), ObjectSlotCount);
    EXPECT_FALSE(Used(Column, Row));
    EXPECT_TRUE(Chimes.empty());
    // The next scan with room makes the pair again beside the survivor.
    for (int position = 1; position <= 2; ++position)
        RemoveObject(position, false);
    LevelHook(Column, Row, 0, 0, 0);
    EXPECT_TRUE(Used(Column, Row));
    int paired = 0;
    for (int i = 0; i < ActiveList.length; ++i)
        if (ActiveList.entries[i] && ObjectTypeOf(ObjectSlots[ActiveList.entries[i]].type) == T::platformPaired)
            ++paired;
    EXPECT_EQ(paired, 3);
    EXPECT_EQ(Chimes.size(), 1u);
}

TEST_F(SpawnerTest, PlatformCellsChime)
{
    Spawner.PlatformChime = RecordChime;
    struct Case {
        int modifier;
        bool chimes;
    };
    const Case cases[] = {{0, true}, {2, true}, {8, true}, {12, false}, {5, true}, {10, true}, {11, true}, {15, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.modifier);
        ClearMap();
        ResetObjects();
        Chimes.clear();
        PutCode(Column, Row, TagPlatform, c.modifier);
        LevelHook(Column, Row, 0, 0, 0);
        ASSERT_EQ(Chimes.size(), c.chimes ? 1u : 0u);
        if (c.chimes) {
            EXPECT_EQ(Chimes[0].first, 80 * Column);
            EXPECT_EQ(Chimes[0].second, 56 * Row);
        }
    }
    // Other codes never chime; nor does a platform without room.
    ClearMap();
    ResetObjects();
    Chimes.clear();
    PutCode(Column, Row, TagBridge);
    LevelHook(Column, Row, 0, 0, 0);
    FillSlots(0);
    PutCode(Column + 1, Row, TagPlatform);
    LevelHook(Column + 1, Row, 0, 0, 0);
    EXPECT_TRUE(Chimes.empty());
}

TEST_F(SpawnerTest, TheFullSlotsNeverBreakTheScan)
{
    // 16 x 16 coins: the first 255 are made, the last cell waits.
    for (int column = 0; column < 16; ++column)
        for (int row = 1; row <= 16; ++row)
            PutCode(column, row, TagCoin);
    LevelHook(0, 1, 15, 15, 0);
    EXPECT_EQ(LiveObjectCount(), ObjectSlotCount);
    EXPECT_EQ(FreeList.length, 0);
    EXPECT_FALSE(Used(15, 16));
    EXPECT_TRUE(Used(15, 15));
    // Everything again, and every code, with no slot free.
    for (int code = 16; code <= 255; ++code)
        PutCode(20 + code % 100, 30 + code / 100, code, code % 16);
    LevelHook(0, 0, MapColumns, MapRows, 0);
    EXPECT_EQ(LiveObjectCount(), ObjectSlotCount);
}

TEST_F(SpawnerTest, ScrollLockMarksSteerTheCameraAndStayArmed)
{
    struct Case {
        int code;
        int modifier;
        bool inCurrent;
        int lock;      // index set, -1 none
        int value;     // its value
        int panLimit;  // -1 unchanged
    };
    const Case cases[] = {
        {TagLock, 1, false, 0, Column + 1, -1},
        {TagLock, 3, false, 2, Row + 1, -1},
        {TagLock, 6, false, 5, Column + 1, -1},
        {TagLock, 8, false, 7, Row + 1, -1},
        {TagLock, 0, false, -1, 0, 1},
        {TagLock, 15, false, -1, 0, 0},
        {TagLock, 12, false, -1, 0, -1},
        {TagLock, 2, true, 1, Column + 1, -1},               // always applied
        {TagLockOutsideCurrent, 2, false, 1, Column + 1, -1},
        {TagLockOutsideCurrent, 2, true, -1, 0, -1},         // not in a current
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << " modifier " << c.modifier << " current "
                                        << c.inCurrent);
        ClearMap();
        ResetCamera();
        Camera.scrollLocks[3] = 77; // cleared by 0 and 15 only
        Camera.panLimit = c.panLimit == 0;
        const bool panBefore = Camera.panLimit;
        Hero.CurrentMode = c.inCurrent;
        PutCode(Column, Row, c.code, c.modifier);
        LevelHook(Column, Row, 0, 0, 0);
        for (int lock = 0; lock < 8; ++lock) {
            int expected = lock == c.lock ? c.value : lock == 3 ? 77 : -1;
            if (c.code == TagLock && (c.modifier == 0 || c.modifier == 15))
                expected = -1;
            EXPECT_EQ(Camera.scrollLocks[lock], expected) << "lock " << lock;
        }
        EXPECT_EQ(Camera.panLimit, c.panLimit < 0 ? panBefore : c.panLimit == 1);
        EXPECT_FALSE(Used(Column, Row));
        EXPECT_EQ(LiveObjectCount(), 0);
    }
}

TEST_F(SpawnerTest, InTheExpansionSetALockMarkSettlesTheViewWhileTheScreenFades)
{
    struct Case {
        bool expansion;
        bool fading;
        bool settles;
    };
    const Case cases[] = {{true, true, true}, {true, false, false}, {false, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "expansion " << c.expansion << " fading " << c.fading);
        ClearMap();
        ResetCamera();
        static bool expansion;
        expansion = c.expansion;
        Spawner.ExpansionSetPlayed = [] { return expansion; };
        Level.FadeIn = c.fading;
        // The hero far to the right: a settled view has caught up with him.
        CameraHero.x = 80 * 60;
        CameraHero.y = 56 * 10;
        // A mark that turns the pan limit on: settling takes many steps.
        PutCode(Column, Row, TagLock, 0);
        LevelHook(Column, Row, 0, 0, 0);
        if (c.settles)
            EXPECT_GT(Camera.x, 20 * 40);
        else
            EXPECT_EQ(Camera.x, 0);
    }
}

} // namespace
