// The object engine's slots and lists, creation, changes of form, letting
// objects go, the re-arm list, the request queue, the animation registries
// and the links to the play step.
#include "play/PlayLinks.h"
#include "play/objects/ObjectsInternal.h"
#include "test_objects_fixture.h"

using namespace wob;
using namespace objtest;

namespace {

using Objects = ObjectsTest;

TEST_F(Objects, SlotsRunOutAtTheLast255AndComeBackInTheOrderTheyWereFreed)
{
    const ObjectType t = Kept();
    for (int i = 0; i < ObjectSlotCount; ++i)
        ASSERT_TRUE(Spawn(t, 2, 2));
    EXPECT_FALSE(Spawn(t, 2, 2));
    EXPECT_EQ(LiveObjectCount(), ObjectSlotCount);

    // RemoveObject takes a position in the ActiveList, which equals the slot here only because
    // slots were handed out in order from 1. Removal leaves a zero entry instead of closing the
    // gap, so position 3 still means slot 3 afterwards.
    RemoveObject(10, false); // slot 10
    RemoveObject(3, false);  // slot 3
    EXPECT_EQ(LiveObjectCount(), ObjectSlotCount - 2);
    RemoveObject(3, false); // already gone: nothing is freed twice
    EXPECT_EQ(FreeList.length, 2);

    ASSERT_TRUE(Spawn(t, 2, 2));
    ASSERT_TRUE(Spawn(t, 2, 2));
    EXPECT_FALSE(Spawn(t, 2, 2));
    // The full list made room by dropping the removed entries, in order.
    ASSERT_EQ(ActiveList.length, ObjectSlotCount);
    // Dropping entry 3 moves slot 4 up to index 2, and with entry 10 gone too slot 255 lands at
    // index 252. The last two indexes hold the reused slots, 10 before 3: what was freed first is
    // given out first.
    EXPECT_EQ(ActiveList.entries[2], 4);
    EXPECT_EQ(ActiveList.entries[252], 255);
    EXPECT_EQ(ActiveList.entries[253], 10);
    EXPECT_EQ(ActiveList.entries[254], 3);
}

TEST_F(Objects, CreationSpeedPositionAndLinks)
{
    // Both axes get the same speed and factor, so each row checks the x and y code together. With
    // flag 8 the factor applies to the finished sum, (5 + 3) * -2 = -16, while a factor of 0
    // leaves 8 rather than stopping the object.
    struct Case {
        const char* what;
        int8_t start;
        uint32_t flags;
        int vx, xFactor;
        int column; // 40: centre outside the view
        int expected;
    };
    const Case cases[] = {
        {"start speed added", 3, 0, 5, 0, 2, 8},
        {"126 is still added", 126, 0, 5, 0, 2, 131},
        {"127 is not", 127, 0, 5, 0, 2, 5},
        {"-127 is not", -127, 0, 5, 0, 2, 5},
        {"-128 is not", -128, 0, 5, 0, 2, 5},
        {"flag 8 multiplies", 3, ObjFactorSpeed, 5, -2, 2, -16},
        {"flag 8 ignores factor 0", 3, ObjFactorSpeed, 5, 0, 2, 8},
        {"flag 12 in view keeps it", 3, ObjStillOffView, 5, 0, 2, 8},
        {"flag 12 off view stops it", 3, ObjStillOffView, 5, 0, 40, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetObjects();
        ObjectType t = Kept();
        t.startSpeedX = c.start;
        t.startSpeedY = c.start;
        t.flags = c.flags;
        ASSERT_TRUE(Spawn(t, c.column, 3, 7, -5, c.vx, c.vx, c.xFactor, c.xFactor));
        const ObjectSlot& o = At(1);
        EXPECT_EQ(o.vx, c.expected);
        EXPECT_EQ(o.vy, c.expected);
        EXPECT_EQ(o.x, 80 * c.column + 7);
        EXPECT_EQ(o.y, 56 * 3 - 5);
        EXPECT_EQ(o.prevX, o.x);
    }

    // A position that leaves 16 bits, or no type, makes nothing.
    ResetObjects();
    const ObjectType t = Kept();
    // In quarter pixels 80 * 500 = 40000 is above 32767, the largest signed 16-bit value, so the
    // spawn is refused instead of wrapping round to a negative position.
    EXPECT_FALSE(Spawn(t, 500, 0));
    EXPECT_FALSE(SpawnObject(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr));
    EXPECT_EQ(LiveObjectCount(), 0);

    // A boss part follows the last object made of another kind.
    const ObjectType body = Kept(KindBossBody), part = Kept(KindBossPart);
    ASSERT_TRUE(Spawn(t, 1, 1));    // slot 1
    ASSERT_TRUE(Spawn(part, 1, 1)); // slot 2 -> 1
    ASSERT_TRUE(Spawn(body, 1, 1)); // slot 3
    ASSERT_TRUE(Spawn(part, 1, 1)); // slot 4 -> 3
    // Slot 4 is newer than slot 3 but is itself a part, so it is passed over: parts made in a row
    // share one body and do not chain to each other.
    ASSERT_TRUE(Spawn(part, 1, 1)); // slot 5 -> 3
    EXPECT_EQ(At(2).link, 1);
    EXPECT_EQ(At(4).link, 3);
    EXPECT_EQ(At(5).link, 3);
}

// A positive drawLayer is taken as it is; a negative one lets the page decide. For -2, colour 239
// gives layer 2 and colour 240 gives layer 1. The page is read at creation, so the pixel must be
// there before the spawn.
TEST_F(Objects, LayerRuleLooksAtThePictureAboveTheObject)
{
    struct Case {
        int8_t drawLayer;
        uint8_t colour; // of the pixel above the top centre
        int centreX;    // of that pixel
        int expected;
    };
    const Case cases[] = {
        {2, 250, 50, 2},   {-1, 0, 50, 1},    {-2, 0, 50, 2},    {-4, 0, 50, 4},   {-8, 0, 50, 4},
        {-2, 239, 50, 2},  {-2, 240, 50, 1},  {-4, 255, 50, 1},  {-6, 240, 50, 1}, // v div 4 = 1: the first draw is below 33
        {-12, 240, 50, 4}, {-2, 250, 321, 2}, // beyond the view's right edge reads as 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.drawLayer) << " colour " << int(c.colour) << " at " << c.centreX);
        ResetObjects();
        ClearPage();
        GameRandomReset();
        ObjectType t = Kept(KindPlain, 10, 10);
        t.drawLayer = c.drawLayer;
        t.colourShift = -3;
        PutPagePixel(c.centreX, 29, c.colour);
        // The object is 10 pixels wide and starts 5 pixels left of centreX. For 50 it covers
        // pixels 45 to 54 with its top at row 30, so the pixel above its top centre is (50, 29).
        ASSERT_TRUE(SpawnObject(0, 0, 0, 0, 0, 0, 4 * 30, 4 * (c.centreX - 5), 0, 0, 0, &t));
        EXPECT_EQ(At(1).layer, c.expected);
        EXPECT_EQ(At(1).colourShift, -3);
    }
}

TEST_F(Objects, RemovingReportsAndFreesTheCell)
{
    struct Case {
        uint32_t flags;
        uint8_t kind;
        bool despawning;
        bool report;
        bool cellFreed;
    };
    // ObjReportsEnd queues a request, and being let go silences it except for kind 0. ObjFreesCell
    // is separate: it clears the used mark of the home cell without a report.
    const Case cases[] = {
        {0, 0, false, false, false},
        {ObjReportsEnd, 3, false, true, false},
        {ObjReportsEnd, 0, true, true, false}, // let go, but kind 0 still reports
        {ObjReportsEnd, 3, true, false, false},
        {ObjFreesCell, 0, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.flags << " kind " << int(c.kind) << " despawning " << c.despawning);
        ResetObjects();
        ClearSpawnRequests();
        ObjectType t = Kept(c.kind);
        t.flags = c.flags;
        MarkCellUsed(6, 4);
        ASSERT_TRUE(Spawn(t, 6, 4, 0, 0, 0, 0, 0, 0, 0, 0, 33));
        RemoveObject(1, c.despawning);
        EXPECT_EQ(LiveObjectCount(), 0);
        const auto due = DueRequests();
        ASSERT_EQ(due.size(), c.report ? 1u : 0u);
        if (c.report) {
            EXPECT_EQ(due[0].kind, RequestObjectGone);
            EXPECT_EQ(due[0].value1, c.kind);
            EXPECT_EQ(due[0].value2, 33);
            EXPECT_EQ(due[0].x, 480);
            EXPECT_EQ(due[0].y, 224);
        }
        EXPECT_EQ((GetCell(6, 4) & CellUsedFlag) == 0, c.cellFreed);
    }
}

TEST_F(Objects, AChangeOfFormSetsSpeedsReportsAndRearms)
{
    struct Case {
        int8_t startX;
        int expectedVX;
    };
    // Two start speeds of the next form are orders, not speeds: 127 turns the current speed round,
    // 6 to -6, and -128 keeps it. The other rows, 0 included, replace the speed instead of being
    // added as at creation.
    const Case cases[] = {{127, -6}, {-128, 6}, {0, 0}, {-9, -9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.startX));
        ResetObjects();
        ClearSpawnRequests();
        ClearRearmList();
        Calls.clear();
        ObjectType next = Kept(KindPlain, 10, 10);
        next.startSpeedX = c.startX;
        next.startSpeedY = -128;
        next.clearCodeOnChange = 1;
        next.drawLayer = 3;
        ObjectType t = Kept();
        t.flags = ObjReportsEnd | ObjRearms;
        t.pickup = 2;
        t.soundCue = -7;
        ASSERT_TRUE(Spawn(t, 3, 2, 0, 0, 6, -5, 0, 0, 0, 0, 40));
        At(1).sequencePos = 0x0203;
        Level.LevelLive = true;
        MarkCellUsed(3, 2);
        // The new form's clearCodeOnChange wipes the spawn code, yet the report still carries 40,
        // so the report has to be queued before the code is cleared. The pick-up request comes
        // after it; report, pick-up and sound are all taken from the old type.
        TransformObject(1, &next);
        TransformObject(1, nullptr); // nothing

        const ObjectSlot& o = At(1);
        EXPECT_EQ(o.type, &next);
        EXPECT_EQ(o.vx, c.expectedVX);
        EXPECT_EQ(o.vy, -5);
        EXPECT_EQ(o.sequencePos, 0);
        EXPECT_EQ(o.spawnCode, 0);
        EXPECT_EQ(o.layer, 3);
        const auto due = DueRequests();
        ASSERT_EQ(due.size(), 2u);
        EXPECT_EQ(due[0].kind, RequestObjectGone);
        EXPECT_EQ(due[0].value2, 40);
        EXPECT_EQ(due[1].kind, RequestPickUp);
        EXPECT_EQ(due[1].value1, 2);
        ASSERT_EQ(Calls.size(), 1u); // the sound, in view of a live level
        EXPECT_EQ(Calls[0].event, EventSoundCue);
        EXPECT_EQ(Calls[0].a, -7);
        EXPECT_EQ(Calls[0].c, -7);
        // The cell comes back at the next entry now that nothing of it is left.
        RemoveObject(1, false);
        RearmCells();
        EXPECT_EQ(GetCell(3, 2) & CellUsedFlag, 0);
    }
}

TEST_F(Objects, SoundOfAChangeNeedsALiveLevelAndTheObjectInView)
{
    ObjectType next = Kept();
    ObjectType t = Kept();
    t.soundCue = -4;
    struct Case {
        bool live;
        int column;
        size_t sounds;
    };
    // With the camera at 0 the view is 320 pixels wide, or 16 cells of 20: column 15 starts at
    // pixel 300 and is heard, column 17 starts at 340 and is not.
    for (const Case& c : {Case{false, 3, 0}, Case{true, 3, 1}, Case{true, 17, 0}, Case{true, 15, 1}}) {
        SCOPED_TRACE(testing::Message() << c.live << " column " << c.column);
        ResetObjects();
        Calls.clear();
        Level.LevelLive = c.live;
        ASSERT_TRUE(Spawn(t, c.column, 2));
        TransformObject(1, &next);
        EXPECT_EQ(Calls.size(), c.sounds);
    }
}

// With ObjTwinKeeps set, DespawnObject keeps an object whose twin of the same type is still within
// its keep range, and the cell stays marked as used. Otherwise the object goes and the cell is
// freed to make it again. The leaving is reported either way.
TEST_F(Objects, LettingGoReArmsTheCellUnlessATwinStaysInPlay)
{
    ObjectType t = Kept();
    t.keepColumns = 2;
    t.keepRows = 2;
    t.flags = ObjTwinKeeps | ObjReportsLeaving;
    ObjectType forever = t;
    forever.keepColumns = forever.keepRows = 255;
    struct Case {
        const char* what;
        const ObjectType* twinType;
        int twinColumn;
        bool kept;
    };
    const Case cases[] = {
        {"no twin", nullptr, 0, false},
        {"twin in its area", &t, 5, true},
        {"twin out of its area", &t, 40, false},
        {"a twin of another type", &forever, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetObjects();
        ClearSpawnRequests();
        ASSERT_TRUE(Spawn(t, 9, 3, 0, 0, 0, 0, 0, 0, 0, 0, 21));
        if (c.twinType) {
            // The twin shares the home cell (9, 3) and code 21 and is only moved by dx: for column
            // 5 that is 80 * (5 - 9) = -320, so it stands at x = 400.
            ASSERT_TRUE(Spawn(*c.twinType, 9, 3, 80 * (c.twinColumn - 9), 0, 0, 0, 0, 0, 0, 0, 21));
        }
        MarkCellUsed(9, 3);
        DespawnObject(1);
        EXPECT_EQ(ActiveList.entries[0] != 0, c.kept);
        EXPECT_EQ((GetCell(9, 3) & CellUsedFlag) != 0, c.kept);
        const auto due = DueRequests();
        ASSERT_EQ(due.size(), 1u);
        EXPECT_EQ(due[0].kind, RequestLeftView);
    }
}

TEST_F(Objects, RemovalByFlagsFinishingTheBossAndItsTopMinion)
{
    ObjectType plain = Kept(), switchGone = Kept(), bodyFalling = Kept();
    switchGone.flags = ObjSwitchClears;
    ObjectType body = Kept(KindBossBody), part = Kept(KindBossPart);
    body.nextForm = &bodyFalling;
    ObjectType minion = Kept();
    minion.flags = ObjBossMinion;
    EXPECT_EQ(TopFlaggedY(), 0);
    ASSERT_TRUE(Spawn(plain, 1, 1));
    ASSERT_TRUE(Spawn(switchGone, 1, 1));
    ASSERT_TRUE(Spawn(body, 1, 1));
    ASSERT_TRUE(Spawn(part, 1, 1));
    ASSERT_TRUE(Spawn(minion, 1, 5, 0, 3));
    ASSERT_TRUE(Spawn(minion, 1, 4, 0, 9));
    // The minions stand at y = 283 and y = 233; the smaller y is higher on the screen, so 233 is
    // the answer.
    EXPECT_EQ(TopFlaggedY(), 56 * 4 + 9);

    RemoveByFlags(ObjSwitchClears);
    EXPECT_EQ(LiveObjectCount(), 5);
    // The call changes the body into its next form, removes the part and gives the minions a
    // lifetime. With positions 2 and 4 dropped from the list, the body moves from position 3 to 2
    // and the minions to 3 and 4.
    FinishKinds67();
    ASSERT_EQ(ActiveList.length, 4); // the part is gone and the list packed
    EXPECT_EQ(At(1).type, &plain);
    EXPECT_EQ(At(2).type, &bodyFalling);
    EXPECT_EQ(At(3).type, &minion);
    for (int p : {3, 4}) {
        EXPECT_GE(At(p).lifetime, 35);
        EXPECT_LT(At(p).lifetime, 105);
    }
    EXPECT_EQ(At(1).lifetime, 0);
}

TEST_F(Objects, ShiftingTheWorldLeavesTheEverlastingAlone)
{
    ObjectType moving = Kept();
    moving.keepColumns = 3;
    const ObjectType fixed = Kept();
    ASSERT_TRUE(Spawn(moving, 4, 4));
    ASSERT_TRUE(Spawn(fixed, 4, 4));
    ShiftWorld(300, -14);
    ShiftWorld(-20, 0);
    // Shifts are in pixels and add up, 300 - 20 = 280, while positions take four times that: x =
    // 320 + 1120 = 1440. prevY moves along with y, so a shift does not look like movement of the
    // object.
    EXPECT_EQ(At(1).x, 320 + 4 * 280);
    EXPECT_EQ(At(1).prevY, 224 - 56);
    EXPECT_EQ(At(1).worldX, 280);
    EXPECT_EQ(At(1).worldY, -14);
    EXPECT_EQ(At(2).x, 320);
    EXPECT_EQ(At(2).worldX, 0);
    EXPECT_EQ(GetWorldOffset().x, 280);
    EXPECT_EQ(GetWorldOffset().y, -14);
    // A new object remembers the offset it was made at.
    ASSERT_TRUE(Spawn(fixed, 1, 1));
    EXPECT_EQ(At(3).worldX, 280);
    ResetObjects();
    EXPECT_EQ(GetWorldOffset().x, 0);
}

TEST_F(Objects, RearmListKeepsCellsOfLiveObjectsUsed)
{
    ObjectType rearms = Kept();
    rearms.flags = ObjRearms;
    const ObjectType plain = Kept();
    ASSERT_TRUE(Spawn(rearms, 2, 3));
    ASSERT_TRUE(Spawn(plain, 7, 3));
    ASSERT_TRUE(Spawn(rearms, 8, 3));
    AddToRearm(ActiveList.entries[0], &rearms);
    AddToRearm(ActiveList.entries[1], &plain); // no flag 10: not recorded
    AddToRearm(ActiveList.entries[2], &rearms);
    for (int x : {2, 7, 8})
        MarkCellUsed(x, 3);
    RemoveObject(1, false);
    RemoveObject(2, false);
    RearmCells();
    EXPECT_EQ(GetCell(2, 3) & CellUsedFlag, 0);
    EXPECT_NE(GetCell(7, 3) & CellUsedFlag, 0);
    EXPECT_NE(GetCell(8, 3) & CellUsedFlag, 0); // its object is still in play
    // RearmCells empties the list even of cells it left used. Removing the object of column 8
    // afterwards therefore no longer frees its cell; it would have to be recorded again.
    RemoveObject(3, false);
    RearmCells(); // the list was cleared
    EXPECT_NE(GetCell(8, 3) & CellUsedFlag, 0);
}

TEST_F(Objects, RequestsFallDueAfterTheirDelayWhateverElseIsDue)
{
    // Each DueRequests call is one scan and stands for one frame, so a delay of 25 queued before
    // frame 0 comes up in the 26th scan, at frame 25.
    QueueSpawnRequest(7, 1, 2, 25, 1234, -3);
    std::vector<int> dueFrames;
    for (int frame = 0; frame <= 30; ++frame) {
        // Others fall due every frame, some of them straight away.
        QueueSpawnRequest(3, 0, 0, 0, 0, 0);
        // These delays run through 0, 1 and 2, so requests leave the queue unevenly. That must not
        // make the scan skip the waiting request or count it down twice.
        QueueSpawnRequest(4, 0, 0, frame % 3, 0, 0);
        int immediate = 0;
        for (const SpawnRequest& r : DueRequests()) {
            if (r.kind == 7) {
                dueFrames.push_back(frame);
                EXPECT_EQ(r.value1, 1);
                EXPECT_EQ(r.value2, 2);
                EXPECT_EQ(r.x, 1234);
                EXPECT_EQ(r.y, -3);
            }
            immediate += r.kind == 3;
        }
        EXPECT_EQ(immediate, 1); // delay 0: due in the frame it was queued
    }
    EXPECT_EQ(dueFrames, std::vector<int>{25});

    ClearSpawnRequests();
    QueueSpawnRequest(9, 0, 0, 0, 0, 0);
    ASSERT_EQ(DueRequests().size(), 1u);
    EXPECT_TRUE(DueRequests().empty());

    // A full queue drops what comes on top.
    for (int i = 0; i < SpawnRequestCount + 3; ++i)
        QueueSpawnRequest(1 + i, 0, 0, 0, 0, 0);
    const auto due = DueRequests();
    ASSERT_EQ(due.size(), static_cast<size_t>(SpawnRequestCount));
    EXPECT_EQ(due.back().kind, SpawnRequestCount);
}

TEST_F(Objects, LoopingAnimationsAdvanceTogether)
{
    static const uint8_t a[1] = {1}, b[1] = {2}, c[1] = {3};
    static const ObjectFrame frames[] = {{2, a}, {1, b}, {0, nullptr}};
    static const ObjectFrame other[] = {{1, c}, {0, nullptr}};
    static const ObjectFrame empty[] = {{0, nullptr}};
    RegisterAnimation(5, frames);
    RegisterAnimation(6, empty);
    RegisterAnimation(0, other);   // no such number
    RegisterAnimation(256, other); // nor this
    std::vector<int> shown;
    // Registering already shows the first frame, which lasts 2 steps, and each look comes after an
    // advance. The first look therefore sees only the second of those steps, and later rounds show
    // the full 1, 1, 2.
    for (int i = 0; i < 7; ++i) {
        AdvanceObjectAnimations();
        shown.push_back(objects::LoopingFrame(5)->sprite[0]);
    }
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 1, 1, 2, 1, 1}));
    EXPECT_EQ(objects::LoopingFrame(6)->duration, 0);
    EXPECT_EQ(objects::LoopingFrame(0), nullptr);
    EXPECT_EQ(objects::LoopingFrame(7), nullptr);

    // Registering the number again restarts it in its own entry; 63 fit.
    RegisterAnimation(5, other);
    EXPECT_EQ(objects::LoopingFrame(5)->sprite[0], 3);
    // Numbers 5 and 6 already hold two entries, so the 61 numbers from 10 to 70 bring the table to
    // 63 and 71 finds no room.
    for (int n = 10; n < 10 + 61; ++n)
        RegisterAnimation(n, frames);
    EXPECT_NE(objects::LoopingFrame(70), nullptr);
    RegisterAnimation(71, frames);
    EXPECT_EQ(objects::LoopingFrame(71), nullptr);
}

TEST_F(Objects, PlugsIntoThePlayStep)
{
    ResetPlayLinks();
    RegisterObjectEngine();
    ASSERT_TRUE(PlayHooks.UpdateObjects && PlayHooks.PrepareObjects && PlayHooks.QueueRequest &&
                PlayHooks.RearmUsedCells && PlayHooks.AdvanceObjectSequences && PlayHooks.DrawObjectLayer);
    const ObjectType t = Kept();
    ASSERT_TRUE(Spawn(t, 1, 1));
    QueueSpawnRequest(5, 0, 0, 3, 0, 0);
    // Preparing clears the objects and places the hero box from cell (10, 4): x = 80 * 10 + 40 =
    // 840 is the middle of the column and y = 56 * 5 = 280 the bottom of the row.
    PlayHooks.PrepareObjects(10, 4);
    EXPECT_EQ(LiveObjectCount(), 0);
    EXPECT_EQ(FreeList.length, ObjectSlotCount);
    EXPECT_TRUE(DueRequests().empty());
    EXPECT_EQ(HeroBox.left, 840 - 40);
    EXPECT_EQ(HeroBox.top, 280 - 112);
    EXPECT_EQ(HeroBox.right, 840 + 36);
    EXPECT_EQ(HeroBox.bottom, 276);

    PlayHooks.QueueRequest(21, 1, 2, 0, 100, 200);
    const auto due = DueRequests();
    ASSERT_EQ(due.size(), 1u);
    EXPECT_EQ(due[0].x, 100);
    EXPECT_EQ(due[0].y, 200);
    // TearDown does not reset the play links, so the test takes them down itself.
    ResetPlayLinks();
}

// A boss part that throws objects while the list is full of entries
// removed earlier in the same pass: every object is still moved exactly
// once and the newcomers wait for the next pass.
TEST_F(Objects, AFullListMakesRoomInTheMiddleOfAPass)
{
    ObjectType shortLived = Kept();
    shortLived.mapCollision = 1;
    ObjectType walker = Kept();
    const ObjectType part = Kept(KindBossPart);
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(Spawn(shortLived, 1, 1));
    for (int i = 0; i < 243; ++i)
        ASSERT_TRUE(Spawn(walker, 1, 1, 0, 0, 4));
    ASSERT_TRUE(Spawn(part, 1, 1));
    ASSERT_TRUE(Spawn(walker, 1, 1, 0, 0, 4));
    // A lifetime of 1 runs out in the coming pass, so ten slots are free by the time the part at
    // position 254 is reached, though their entries still fill the list.
    for (int p = 1; p <= 10; ++p)
        At(p).lifetime = 1;
    OnEvent = [](uint8_t event, int32_t&, int32_t&, int32_t&, int32_t& x, int32_t& y) {
        // The thrown objects outlive this call and point at their type, so the type has to be
        // static.
        static const ObjectType thrown = Kept();
        if (event != 0)
            return;
        x = 8;
        y = 8;
        // The first spawn finds the list full and packs it from 255 to 245 entries, moving the
        // part from position 254 to 244 and the last walker to 245. The running pass must follow:
        // going on at 255 would miss that walker, and starting over would move others twice.
        for (int i = 0; i < 6; ++i)
            EXPECT_TRUE(SpawnObject(0, 0, 0, 0, 0, 4, 0, 0, 0, 1, 1, &thrown));
    };
    UpdateObjects();
    ASSERT_EQ(LiveObjectCount(), 255 - 10 + 6);
    ASSERT_EQ(ActiveList.length, 251);
    // One step adds the speed 4 to x = 80, so 84 means moved exactly once; 80 would mean missed
    // and 88 moved twice.
    for (int p = 1; p <= 243; ++p)
        EXPECT_EQ(At(p).x, 84) << p;
    EXPECT_EQ(At(244).x, 8);  // the part
    EXPECT_EQ(At(245).x, 84); // the walker after it
    for (int p = 246; p <= 251; ++p)
        EXPECT_EQ(At(p).x, 80) << p;
}

} // namespace
