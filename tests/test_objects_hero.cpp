// The hero against the objects: the events of landing on them and of
// running into them, byte for byte, with the requests and changes of form
// that come with them.
#include "content/objects/ObjectTypes.h"
#include "play/objects/ObjectsInternal.h"
#include "test_objects_fixture.h"

using namespace wob;
using namespace objtest;

namespace {

using HeroContacts = ObjectsTest;
using Bytes = std::vector<int>;

// The bytes are read as signed, so a push to the left compares as -16 and not as 240. Bytes past
// the length, left by an earlier call, do not count.
Bytes EventBytes(const HeroEventList& events)
{
    Bytes b;
    for (int i = 0; i < events.length; ++i)
        b.push_back(static_cast<int8_t>(events.bytes[i]));
    return b;
}

// The hero's collision box in these tests: 18 x 26 pixels.
constexpr int HeroW = 18, HeroH = 26;

// Each row spawns one object in cell (5, 5), so its left edge is at 5 * 80 = 400 and its top at 5
// * 56 = 280, in quarter pixels. The hero comes down on its centre, x 440.
TEST_F(HeroContacts, LandingOnTop)
{
    ObjectType stomped = Kept();
    struct Case {
        const char* what;
        uint8_t topKind;
        int8_t topValue;
        Bytes bytes;
        int request; // a SpawnKind, RequestNone for none
        int requestValue1;
        const ObjectType* stompedForm;
        uint8_t stompedRemove;
    };
    const Case cases[] = {
        {"platform", EventPlatform, 0, {EventPlatform, 2, 2, 2, 1, 2, 0}, RequestNone, 0, nullptr, 0},
        {"stomp", EventStomp, 7, {EventStomp, 7}, RequestHitStar, 7, nullptr, 0},
        {"kick", EventKick, 12, {EventKick, 12}, RequestHitStar, 0, nullptr, 0},
        {"boss hit", EventBossHit, 3, {EventBossHit, 3}, RequestBossHit, 0, nullptr, 0},
        {"launch", EventLaunch, 20, {EventLaunch, 20, 0}, RequestNone, 0, nullptr, 0},
        {"any other", EventHurt, 1, {EventHurt, 1}, RequestNone, 0, nullptr, 0},
        {"no top kind, a stomped form", EventNone, 0, {}, RequestNone, 0, &stomped, 0},
        {"stomp and change", EventStomp, 2, {EventStomp, 2}, RequestHitStar, 2, &stomped, 0},
        {"a crate breaks", EventNone, 0, {}, RequestCrate, 3, nullptr, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetObjects();
        ClearSpawnRequests();
        ObjectType t = Kept();
        t.topKind = c.topKind;
        t.topValue = c.topValue;
        t.stompedForm = c.stompedForm;
        t.stompedRemove = c.stompedRemove;
        ASSERT_TRUE(Spawn(t, 5, 5, 0, 0, 0, 0, 0, 0, 0, 0, 99));
        // It moved up and right by 2 on its last frame and keeps going.
        ObjectSlot& o = At(1);
        // A platform event carries the object's last move and its speeds: 400 - 398 and 280 - 278
        // give the pair 2, 2, and vx and vy the 1, 2 behind it.
        o.prevX = 398;
        o.prevY = 278;
        o.vx = 1;
        o.vy = 2;
        HeroEventList events;
        HeroInteract(440, 280, HeroW, HeroH, false, 0, 8, events);
        EXPECT_EQ(EventBytes(events), c.bytes);
        const auto due = DueRequests();
        ASSERT_EQ(due.size(), c.request ? 1u : 0u);
        if (c.request) {
            EXPECT_EQ(due[0].kind, c.request);
            EXPECT_EQ(due[0].value1, c.requestValue1);
            if (c.request == RequestCrate) {
                EXPECT_EQ(due[0].value2, 99);
            } else {
                EXPECT_EQ(due[0].x, 440); // halfway between the object's centre and the hero
                EXPECT_EQ(due[0].y, 280);
            }
        }
        // A removed object leaves no slot to look at, so the count is checked instead. Without a
        // stomped form the type must still be &t: the event alone does not change it.
        if (c.stompedRemove)
            EXPECT_EQ(LiveObjectCount(), 0);
        else
            EXPECT_EQ(At(1).type, c.stompedForm ? c.stompedForm : &t);
    }
}

// Landing on the centre or left of it sends the object towards +x, right of it towards -x. It
// spans 400 to 480, so 404 and 470 lie in its outer quarters and turn the 12 into 16.
TEST_F(HeroContacts, KicksSendAStillObjectRolling)
{
    struct Case {
        int heroX, vx, slopeSide, expected;
    };
    const Case cases[] = {
        {440, 0, 0, 12},  // the middle
        {404, 0, 0, 16},  // its first quarter: harder
        {470, 0, 0, -16}, // its last quarter: harder, the other way
        {450, 0, 0, -12}, // right of the centre
        {404, 0, -1, -4}, // on a slide: down it
        {440, 6, 0, 0},   // a rolling one stops
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.heroX << " vx " << c.vx);
        ResetObjects();
        ObjectType t = Kept();
        t.topKind = EventKick;
        t.topValue = 12;
        ASSERT_TRUE(Spawn(t, 5, 5, 0, 0, c.vx));
        // Set by hand, because UpdateObjects, which works the side out, is not called here. With
        // -1 the object goes off at -4, although a hero at 404 would otherwise send it the other
        // way at 16.
        At(1).slopeSide = static_cast<int8_t>(c.slopeSide);
        HeroEventList events;
        HeroInteract(c.heroX, 280, HeroW, HeroH, false, 0, 8, events);
        EXPECT_EQ(At(1).vx, c.expected);
    }
}

// A bridge is split into planks of cellWidth pixels, here 60 / 10 = 6. The hero stands 25 pixels
// in, on plank 25 / 10 = 2, where the sag is deepest; it falls off to 0 on both sides.
TEST_F(HeroContacts, BridgesDipUnderTheHeroAndPlanksStartToFall)
{
    ObjectType bridge = Kept(KindBridge, 60, 6);
    bridge.cellWidth = 10;
    bridge.topKind = EventPlatform;
    ASSERT_TRUE(Spawn(bridge, 5, 5));
    HeroEventList events;
    HeroInteract(400 + 4 * 25, 280, HeroW, HeroH, false, 0, 8, events); // over plank 2
    // The second byte is the distance from his bottom pixel row to the surface. That row is at 280
    // - 4 = 276 and the plank at 280 + 28 = 308, which gives 32.
    EXPECT_EQ(EventBytes(events), (Bytes{EventPlatform, 280 + 4 * (4 + 3) - 276, 0, 0, 0, 0, 1}));
    EXPECT_EQ((Bytes{objects::LiveSag, objects::LiveSag + 6}), (Bytes{0, 1, 3, 2, 1, 0}));
    // The bridge ends at 640 and his middle is at 642, so no plank carries him, but his box of 36
    // units to each side still overlaps it. The empty list also shows that a call starts the list
    // afresh.
    HeroInteract(400 + 4 * 60 + 2, 280, HeroW, HeroH, false, 0, 8, events); // beyond its end
    EXPECT_EQ(events.length, 0);
    EXPECT_EQ(At(1).touched, 1);

    ResetObjects();
    ObjectType plank = Kept(KindFallingPlank);
    plank.topKind = EventPlatform;
    ASSERT_TRUE(Spawn(plank, 5, 5));
    HeroInteract(440, 290, HeroW, HeroH, false, 0, 8, events); // already 6 units into it
    EXPECT_EQ(events.length, 0);
    EXPECT_EQ(At(1).vy, 0);
    // Landing gives the plank its first speed of 4. The event still holds 0 for that speed, so it
    // is written with the value from before the landing.
    HeroInteract(440, 280, HeroW, HeroH, false, 0, 8, events);
    EXPECT_EQ(EventBytes(events), (Bytes{EventPlatform, 4, 0, 0, 0, 0, 0}));
    EXPECT_EQ(At(1).vy, 4);
}

TEST_F(HeroContacts, RunningIntoObjects)
{
    ObjectType next = Kept(), touched = Kept();
    struct Case {
        const char* what;
        uint8_t contactKind;
        int8_t value;
        int vx, vy, xFactor;
        bool star;
        Bytes bytes;
        int request;
        const ObjectType* type; // afterwards; null: unchanged
    };
    const Case cases[] = {
        {"hurt", EventHurt, 1, 0, 0, 0, false, {EventHurt, 1}, RequestNone, nullptr},
        {"hurt under the star", EventHurt, 1, 0, 0, 0, true, {}, RequestHitStar, &next},
        {"a moving kick hurts", EventKick, 1, 4, 0, 0, false, {EventHurt, 1}, RequestNone, nullptr},
        {"a still kick does not", EventKick, 1, 0, 0, 0, false, {EventKick, 1}, RequestNone, nullptr},
        {"launch", EventLaunch, 20, 0, 0, 0, false, {EventLaunch, 20, 0}, RequestNone, nullptr},
        {"no launch from a rising object", EventLaunch, 20, 0, -2, 0, false, {}, RequestNone, nullptr},
        {"push, by minus the x factor", EventBounce, 10, 0, 0, -2, false, {EventBounce, 20}, RequestNone, nullptr},
        {"push, by minus a positive x factor", EventBounce, 10, 0, 0, 1, false, {EventBounce, -10}, RequestNone,
         nullptr},
        {"no push from a walker on the move", EventBounce, 10, 3, 0, -1, false, {}, RequestNone, nullptr},
        {"check point", EventCheckpoint, 0, 0, 0, 0, false, {EventCheckpoint, 0}, RequestCheckpoint, nullptr},
        {"solid: stopped at its side", EventSolid, 0, 0, 0, 0, false, {EventSolid, 0, 7, 0}, RequestNone, nullptr},
        {"anything else goes through", EventStar, 5, 0, 0, 0, false, {EventStar, 5}, RequestNone, nullptr},
        {"nothing at all", EventNone, 0, 0, 0, 0, false, {}, RequestNone, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetObjects();
        ClearSpawnRequests();
        ObjectType t = Kept();
        t.contactKind = c.contactKind;
        t.contactValue = c.value;
        t.nextForm = &next;
        ASSERT_TRUE(Spawn(t, 5, 5, 0, 0, c.vx, c.vy, c.xFactor));
        HeroEventList events;
        // From the left, walking into it.
        HeroInteract(360, 320, HeroW, HeroH, c.star, 12, 0, events);
        EXPECT_EQ(EventBytes(events), c.bytes);
        EXPECT_EQ(At(1).touched, 1);
        EXPECT_EQ(At(1).type, c.type ? c.type : &t);
        const auto due = DueRequests();
        ASSERT_EQ(due.size(), c.request ? 1u : 0u);
        if (c.request) {
            EXPECT_EQ(due[0].kind, c.request);
        }
    }

    // A touched form is taken after any side contact.
    ResetObjects();
    ObjectType coin = Kept();
    coin.touchedForm = &touched;
    ASSERT_TRUE(Spawn(coin, 5, 5));
    HeroEventList events;
    HeroInteract(360, 320, HeroW, HeroH, false, 12, 0, events);
    EXPECT_EQ(At(1).type, &touched);
    // Not when the hero passes by.
    HeroInteract(200, 320, HeroW, HeroH, false, 12, 0, events);
    EXPECT_EQ(At(1).touched, 0);
}

// The jets of the catalogue, made as the spawn scan makes them, blowing at
// a duck who stands in their way: the blast flies out, is sent back by his
// touch, and when it stops it throws him back across the jet's mouth, to
// the side its blast came from (a right jet throws him left). Stages use it
// to fling the duck over a pit.
TEST_F(HeroContacts, JetsThrowTheDuckBackAcrossTheirMouth)
{
    struct Case {
        const char* what;
        ObjectTypeId type;
        int column, dx, xFactor; // the jet's cell, its offset and factor
        int heroX, heroVX;       // the duck, walking in from the side it blows to
        int shove;
    };
    const Case cases[] = {
        {"a right jet throws him left", ObjectTypeId::jetRight, 4, 88, 1, 80 * 8, -8, -64},
        {"a left jet throws him right", ObjectTypeId::jetLeft, 9, -40, -1, 80 * 5, 8, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetObjects();
        const ObjectType* jet = ObjectTypeRecord(c.type);
        ASSERT_NE(jet, nullptr);
        ASSERT_TRUE(Spawn(*jet, c.column, 5, c.dx, -12, 0, 0, c.xFactor));
        // Standing on the jet's row: his feet at the bottom of its cell.
        const int heroY = 56 * 6;
        int shove = 0, heroX = c.heroX;
        for (int frame = 0; frame < 60 && shove == 0; ++frame, heroX += c.heroVX) {
            UpdateObjects();
            ASSERT_EQ(LiveObjectCount(), 1);
            HeroEventList events;
            HeroInteract(heroX, heroY, HeroW, HeroH, false, c.heroVX, 0, events);
            const Bytes bytes = EventBytes(events);
            if (!bytes.empty()) {
                ASSERT_EQ(bytes.size(), 2u);
                ASSERT_EQ(bytes[0], EventBounce);
                shove = bytes[1];
            }
        }
        EXPECT_EQ(shove, c.shove);
    }
}

// The push is the block's contactValue of 16, away from the side he came from. The shake is kept
// in value, as 15 for a bump from the side and 15 * 256 = 3840 for one from below.
TEST_F(HeroContacts, BumpsSwitchesAndShakes)
{
    ObjectType block = Kept(KindShakingBlock);
    block.contactKind = ContactBump;
    block.contactValue = 16;
    block.flags = ObjShakes;
    struct Case {
        const char* what;
        int heroX, heroY, vy;
        Bytes bytes;
        int shake;
    };
    const Case cases[] = {
        {"from below: pushed down", 440, 440, -8, {EventLaunch, -16, 0}, 3840},
        {"from below, a little to the right", 452, 440, -8, {EventLaunch, -16, 4}, 3840},
        {"from the left: pushed left", 360, 360, 0, {EventBounce, -16}, 15},
        {"from the right: pushed right", 520, 360, 0, {EventBounce, 16}, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetObjects();
        ASSERT_TRUE(Spawn(block, 5, 5));
        HeroEventList events;
        HeroInteract(c.heroX, c.heroY, HeroW, HeroH, false, c.heroX < 400 ? 12 : c.heroX > 480 ? -12 : 0, c.vy,
                     events);
        EXPECT_EQ(EventBytes(events), c.bytes);
        EXPECT_EQ(At(1).value, c.shake);
    }

    // A switch clears its flagged objects, swaps its blocks and bumps.
    const uint16_t a = Block(0, 1), b = Block(15, 0);
    // The first two cells of column 0 hold the pair to exchange. The same blocks at (7, 9) and (8,
    // 9) prove a true swap: turning a into b and then b into a would leave two alike.
    Put(0, 0, a);
    Put(0, 1, b);
    Put(7, 9, a);
    Put(8, 9, b);
    ResetObjects();
    ObjectType lever = Kept();
    lever.contactKind = ContactSwitch;
    lever.contactValue = 1;
    ObjectType gate = Kept();
    gate.flags = ObjSwitchClears;
    ASSERT_TRUE(Spawn(gate, 2, 2));
    ASSERT_TRUE(Spawn(lever, 5, 5));
    HeroEventList events;
    HeroInteract(360, 360, HeroW, HeroH, false, 12, 0, events);
    // The push is 16 although the lever's contactValue is 1, so a switch does not take it from
    // that field. The gate in cell (2, 2) is out of his reach; the switch removed it.
    EXPECT_EQ(EventBytes(events), (Bytes{EventBounce, -16}));
    EXPECT_EQ(LiveObjectCount(), 1);
    EXPECT_EQ(GetCell(7, 9), b);
    EXPECT_EQ(GetCell(8, 9), a);
}

// The hurting object is spawned first, yet its event comes second, and the two solid ones in the
// same place add a single event between them.
TEST_F(HeroContacts, SolidObjectsComeFirstAndOnlyOnce)
{
    ObjectType hurt = Kept(), solid = Kept();
    hurt.contactKind = EventHurt;
    hurt.contactValue = 1;
    solid.contactKind = EventSolid;
    ASSERT_TRUE(Spawn(hurt, 5, 5));
    ASSERT_TRUE(Spawn(solid, 5, 5));
    ASSERT_TRUE(Spawn(solid, 5, 5));
    HeroEventList events;
    // From above, falling onto it: the fall is cut to the gap.
    HeroInteract(440, 270, HeroW, HeroH, false, 0, 20, events);
    // His bottom row is at 270 - 4 = 266, so 13 of the 20 units he would fall are left.
    EXPECT_EQ(EventBytes(events), (Bytes{EventSolid, 0, 0, 280 - 1 - 266, EventHurt, 1}));
    // From below: he loses his vertical speed only.
    HeroInteract(440, 440, HeroW, HeroH, false, 5, -8, events);
    EXPECT_EQ(EventBytes(events), (Bytes{EventSolid, 0, 5, 0, EventHurt, 1}));
}

// A platform event is 7 bytes long, so 36 of the 40 fill 252 bytes and the rest are dropped whole.
// The walk below must therefore find a kind byte at each step.
TEST_F(HeroContacts, TheEventListNeverRunsOver)
{
    ObjectType platform = Kept();
    platform.topKind = EventPlatform;
    for (int i = 0; i < 40; ++i)
        ASSERT_TRUE(Spawn(platform, 5, 5));
    HeroEventList events;
    HeroInteract(440, 280, HeroW, HeroH, false, 0, 8, events);
    EXPECT_EQ(events.length, 36 * HeroEventLength(EventPlatform));
    for (int i = 0; i < events.length; i += HeroEventLength(EventPlatform))
        EXPECT_EQ(events.bytes[i], EventPlatform);
}

// For a rolling ball slideValue is a distance in columns. The hero is in column 6, so the ball in
// column 8 wakes and the one in column 9 does not, though he is far below both.
TEST_F(HeroContacts, RollingBallsWakeAndArchesSteer)
{
    ObjectType rolling = Kept(), arch = Kept(KindArch);
    ObjectType ball = Kept(KindRollingBall);
    ball.slideValue = 2;
    ball.nextForm = &rolling;
    ASSERT_TRUE(Spawn(ball, 8, 1));
    ASSERT_TRUE(Spawn(ball, 9, 1));
    ASSERT_TRUE(Spawn(arch, 9, 1));
    HeroEventList events;
    HeroInteract(6 * 80 + 40, 600, HeroW, HeroH, false, 0, 0, events);
    EXPECT_EQ(At(1).type, &rolling);
    EXPECT_EQ(At(2).type, &ball);
    EXPECT_EQ(At(3).vx, -15); // -240 halved until below 20
}

} // namespace
