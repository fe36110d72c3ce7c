// Drawing the objects: layers, which way they face, the shake of a bumped
// block, bridge planks at rest and under the hero, shared looping
// animations and the timing of one-shot sequences.
#include "play/objects/ObjectsInternal.h"
#include "test_objects_fixture.h"

using namespace wob;
using namespace objtest;

namespace {

using ObjectDrawing = ObjectsTest;

// An object whose box corner is the pixel (40, 20).
bool SpawnAt40x20(const ObjectType& t, int vx = 0, int value = 0)
{
    // The offsets are quarter pixels from cell (0, 0), vertical before horizontal: 80 is 20 pixels
    // down and 160 is 40 pixels across.
    return SpawnObject(0, value, 0, 0, 0, vx, 80, 160, 0, 0, 0, &t);
}

TEST_F(ObjectDrawing, OneShotSequencesShowEachFrameForItsDurationPlusOne)
{
    static const uint8_t red[1] = {10}, green[1] = {20}, blue[1] = {30};
    static const ObjectFrame frames[] = {{2, red}, {1, green}, {0, nullptr}};
    RegisterSequence(3, frames);
    ObjectType after = Kept(KindPlain, 1, 1);
    after.sprite = blue;
    after.cellWidth = after.cellHeight = 1;
    for (const ObjectType* next : {static_cast<const ObjectType*>(&after), static_cast<const ObjectType*>(nullptr)}) {
        SCOPED_TRACE(next ? "with a next form" : "without");
        ResetObjects();
        ObjectType t = Kept(KindPlain, 1, 1);
        // Adding 256 selects one-shot sequence 3; a number below that, such as the 5 in the last
        // test, selects a shared looping animation.
        t.animation = 256 + 3;
        t.cellWidth = t.cellHeight = 1;
        t.nextForm = next;
        ASSERT_TRUE(SpawnAt40x20(t));
        std::vector<int> shown;
        for (int i = 0; i < 6; ++i) {
            ClearPage();
            // Nothing calls AdvanceObjectAnimations here: drawing itself steps a one-shot
            // sequence, so how often an object is drawn sets how fast its sequence runs.
            DrawObjects(1);
            shown.push_back(GetPagePixel(40, 20));
            if (i == 4) { // right after the last frame's last drawing
                EXPECT_EQ(At(1).type, next ? next : &t);
            }
        }
        // A duration of 2 gives three drawings of red and a duration of 1 gives two of green. The
        // sixth drawing shows the next form at once, or an empty page when there is none and the
        // object is removed.
        EXPECT_EQ(shown, (std::vector<int>{10, 10, 10, 20, 20, next ? 30 : 0}));
        EXPECT_EQ(LiveObjectCount(), next ? 1 : 0);
    }
}

TEST_F(ObjectDrawing, BridgePlanksSagTowardsTheMiddle)
{
    static const uint8_t plank[4] = {50, 50, 50, 50};
    struct Case {
        int planks, yFactor;
        bool touched;
        std::vector<int> sags;
    };
    const Case cases[] = {
        {6, 0, false, {0, 3, 4, 4, 3, 0}},
        {5, 0, false, {0, 1, 1, 0, 0}}, // the last plank of an odd count rests level
        {6, 1, false, {0, 2, 2, 2, 2, 0}},
        {6, -1, false, {0, 3, 4, 4, 3, 0}}, // a zero divisor counts as one
        {6, 0, true, {0, 4, 7, 6, 4, 0}},   // plus the dip under the hero
        {30, 127, false, std::vector<int>(24, 0)}, // at most 24 planks
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.planks << " planks, y factor " << c.yFactor);
        ResetObjects();
        ClearPage();
        // The engine learns the number of planks only through the width, 4 pixels for each plank,
        // which must match cellWidth below.
        ObjectType bridge = Kept(KindBridge, static_cast<uint8_t>(4 * c.planks), 1);
        bridge.sprite = plank;
        bridge.cellWidth = 4;
        bridge.cellHeight = 1;
        ASSERT_TRUE(SpawnObject(0, 0, c.yFactor, 0, 0, 0, 80, 0, 0, 0, 0, &bridge));
        // LiveSag is engine state shared by bridges and is added plank by plank only when the
        // bridge is touched: 0, 3, 4, 4, 3, 0 plus 0, 1, 3, 2, 1, 0 gives the expected 0, 4, 7, 6,
        // 4, 0.
        const int32_t live[6] = {0, 1, 3, 2, 1, 0};
        std::copy(live, live + 6, objects::LiveSag);
        At(1).touched = c.touched ? 1 : 0;
        DrawObjects(1);
        std::vector<int> sags;
        for (int k = 0; k < c.planks && k * 4 < 320; ++k) {
            // Each plank is looked up in its second pixel column. One that was not drawn leaves
            // row at -1 and adds nothing, so the length of sags also checks how many planks
            // appeared.
            int row = -1;
            for (int y = 0; y < 60 && row < 0; ++y)
                if (GetPagePixel(4 * k + 1, y) == 50)
                    row = y;
            if (row >= 0)
                sags.push_back(row - 20);
        }
        EXPECT_EQ(sags, c.sags);
    }
}

TEST_F(ObjectDrawing, MirrorAndFlipRules)
{
    // Top-left pixel: 1 plain, 2 mirrored, 3 upside down, 4 both.
    static const uint8_t picture[4] = {1, 2, 3, 4};
    struct Case {
        const char* what;
        uint16_t bits;
        uint8_t rule;
        int vx;
        bool facesHero;
        int heroOffset; // hero centre minus object centre, quarter pixels
        // For an object that faces the hero, value remembers the way it looks, 1 being mirrored.
        // That is why an offset of 3 with value 1 stays mirrored: so close to the hero the old
        // value is kept.
        int value;
        int shown, valueAfter;
    };
    const Case cases[] = {
        {"plain", 0, 0, 5, false, 0, 0, 1, 0},
        {"rule 1 mirrors while moving right", 0, 1, 5, false, 0, 0, 2, 0},
        {"but not while moving left", 0, 1, -5, false, 0, 0, 1, 0},
        {"rule 2 mirrors while moving left", 0, 2, -5, false, 0, 0, 2, 0},
        {"rule 3 both ways", 0, 3, 5, false, 0, 0, 2, 0},
        {"rule 3 both ways, left", 0, 3, -5, false, 0, 0, 2, 0},
        {"bit 15 inverts", AnimMirrorInvert, 1, 5, false, 0, 0, 1, 0},
        {"bit 14 flips", AnimFlipped, 0, 0, false, 0, 0, 3, 0},
        {"rule 255: neither", AnimFlipped | AnimMirrorInvert, 255, 5, false, 0, 0, 1, 0},
        {"facing a hero to the right", 0, 0, 0, true, 100, 0, 2, 1},
        {"facing a hero to the left", 0, 0, 0, true, -100, 1, 1, 0},
        {"close to the hero it keeps its way", 0, 0, 0, true, 3, 1, 2, 1},
        {"close, the other way", 0, 0, 0, true, -3, 0, 1, 0},
        {"facing the hero ignores rule 255", AnimFlipped, 255, 0, true, 100, 0, 4, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetObjects();
        ClearPage();
        ObjectType t = Kept(KindPlain, 2, 2);
        t.sprite = picture;
        t.cellWidth = t.cellHeight = 2;
        // Only the two high bits are ever set here, so no animation is chosen and the type's own
        // sprite is drawn.
        t.animation = c.bits;
        t.mirrorRule = c.rule;
        t.flags = c.facesHero ? uint32_t{ObjFacesHero} : 0u;
        ASSERT_TRUE(SpawnAt40x20(t, c.vx, c.value));
        // The object's centre is 164; the hero box's centre is x - 2.
        SetHeroBox(164 + c.heroOffset + 2, 400, 18, 26);
        DrawObjects(1);
        EXPECT_EQ(GetPagePixel(40, 20), c.shown);
        EXPECT_EQ(At(1).value, c.valueAfter);
    }
}

TEST_F(ObjectDrawing, ABumpedBlockShakesAndSettles)
{
    static const uint8_t dot[1] = {9};
    ObjectType block = Kept(KindShakingBlock, 1, 1);
    block.sprite = dot;
    block.cellWidth = block.cellHeight = 1;
    block.flags = ObjShakes;
    struct Case {
        int value;
        bool horizontal;
    };
    // The two bytes of value are separate counters: 15 in the low byte shakes sideways, and 3840 =
    // 15 * 256 puts the same count in the high byte and shakes up and down.
    for (const Case& c : {Case{15, true}, Case{3840, false}}) {
        SCOPED_TRACE(c.value);
        ResetObjects();
        ASSERT_TRUE(SpawnAt40x20(block, 0, c.value));
        std::vector<int> offsets;
        for (int i = 0; i < 16; ++i) {
            ClearPage();
            DrawObjects(1);
            // Each drawing should add one offset. A dot further than 4 pixels away would add none
            // and make the list too short, so a wrong distance cannot pass unnoticed.
            for (int d = -4; d <= 4; ++d)
                if (GetPagePixel(40 + (c.horizontal ? d : 0), 20 + (c.horizontal ? 0 : d)) == 9)
                    offsets.push_back(d);
        }
        EXPECT_EQ(offsets, (std::vector<int>{0, 3, 0, -3, 0, 2, 0, -2, 0, 1, 0, -1, 0, 0, 0, 0}));
        EXPECT_EQ(At(1).value, 0);
    }
}

TEST_F(ObjectDrawing, LayersWaitsDelaysOffsetsColoursAndSharedAnimations)
{
    static const uint8_t a[1] = {10}, b[1] = {20};
    static const ObjectFrame frames[] = {{1, a}, {1, b}, {0, nullptr}};
    RegisterAnimation(5, frames);
    ObjectType t = Kept(KindPlain, 1, 1);
    t.animation = 5;
    t.cellWidth = t.cellHeight = 1;
    t.drawLayer = 2;
    t.colourShift = 3;
    t.drawOffsetX = -2;
    t.drawOffsetY = 1;
    ASSERT_TRUE(SpawnObject(0, 0, 0, 0, 0, 0, 80, 160, 0, 0, 0, &t));       // at (38, 21)
    ASSERT_TRUE(SpawnObject(0, 0, 0, 0, 0, 0, 80, 240, 0, 0, 0, &t));       // at (58, 21)
    ASSERT_TRUE(SpawnObject(0, 0, 0, 0, 0, 0, 80, 320, 0, 0, 0, &t));       // waiting
    ASSERT_TRUE(SpawnObject(255, 0, 0, 0, 0, 0, 80, 400, 0, 0, 0, &t));     // not yet in play
    At(3).wait = 5;
    DrawObjects(1);
    EXPECT_EQ(GetPagePixel(38, 21), 0);
    DrawObjects(2);
    EXPECT_EQ(GetPagePixel(38, 21), 13);
    EXPECT_EQ(GetPagePixel(58, 21), 13);
    EXPECT_EQ(GetPagePixel(78, 21), 0);
    EXPECT_EQ(GetPagePixel(98, 21), 0);
    AdvanceObjectAnimations();
    // The page is not cleared, so the new picture has to cover the old one: 10 + 3 = 13 becomes 20
    // + 3 = 23. Both objects change on a single advance because the frame belongs to the
    // animation, not to the object.
    DrawObjects(2);
    EXPECT_EQ(GetPagePixel(38, 21), 23);
    EXPECT_EQ(GetPagePixel(58, 21), 23);
}

} // namespace
