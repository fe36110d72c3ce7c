/*
 * Tests the level map from block lookup to loading, working on the program's global tables rather
 * than on copies. Most tests add records to BlockTable, write their numbers into LevelMap and call
 * BuildAnimationTable before they read cells through GetBlock, advance animations, fill the view
 * cache or look for the start. The switch, stripe and loading tests compare raw map cells instead,
 * because there the stored block numbers are the result. All of this state outlives a test, so the
 * base fixture resets it before and after each one, and derived fixtures call the base SetUp
 * before placing their own cells.
 */
#include "data/Archive.h"
#include "data/PackedStream.h"
#include "play/Camera.h"
#include "play/levels/LevelMap.h"
#include "video/Blocks.h"
#include "video/Screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

using namespace wob;

namespace {

// Fills the fields the map logic looks at and leaves the second layer and second shade zero.
// ShadeA serves as a label: tests give blocks different shades and later read the shade back to
// see which block a cell resolved to.
BlockRecord Rec(uint16_t a, uint8_t solid, uint8_t tag, uint8_t shade = 0)
{
    return BlockRecord{a, 0, shade, 0, solid, tag};
}

// Comparing raw bytes is valid because the record is eight bytes without padding: two 16-bit
// layers followed by four single bytes.
bool Same(const BlockRecord& a, const BlockRecord& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Small hand-built levels: blocks are added to the table one by one (block
// 0 stays the empty block) and placed on the map.
class LevelMapTest : public ::testing::Test {
protected:
    // The level size is opened up to the full map because the tests place cells as far out as
    // (159, 111).
    void SetUp() override
    {
        ResetScreen();
        ResetCamera();
        ResetLevelMap();
        LevelWidth = MapColumns;
        LevelHeight = MapRows;
    }
    void TearDown() override
    {
        ResetLevelMap();
        ResetCamera();
        ResetScreen();
        ResetBlocks();
    }
    // Returns the block number to store in map cells. Numbering starts again at 1 for each test,
    // since GoogleTest builds a new fixture object every time. There is no bounds check, so a test
    // must not add more blocks than the table holds.
    uint16_t Add(const BlockRecord& b)
    {
        BlockTable[next_] = b;
        return next_++;
    }
    // Cells are stored column by column: with 112 rows, (2, 3) is index 2 * 112 + 3 = 227.
    // Coordinates are not checked, and a row of 112 would land at the top of the next column.
    static void Put(int x, int y, uint16_t cell) { LevelMap[x * MapRows + y] = cell; }
    static uint16_t At(int x, int y) { return LevelMap[x * MapRows + y]; }

    uint16_t next_ = 1;
};

} // namespace

TEST_F(LevelMapTest, TheMapEdgeIsAWallAndTheUsedFlagChangesNothing)
{
    const uint16_t b = Add({0x1001, 0x0002, 3, 4, 9, 7});
    Put(0, 0, b);
    // The last cell carries the used flag, so the lookup has to strip the flag before it indexes
    // the table; the cases below expect the same record as for the plain cell at (0, 0).
    Put(159, 111, b | CellUsedFlag);
    Put(5, 5, 700); // a block number beyond the table
    struct Case {
        int x, y;
        bool wall;
    };
    const Case cases[] = {{-1, 0, true},  {160, 0, true},  {0, -1, true},  {0, 112, true},
                          {-50, 300, true}, {0, 0, false}, {159, 111, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        const BlockRecord r = GetBlock(c.x, c.y);
        if (c.wall) {
            // Outside the map the answer is a made-up record, Solid 15 and Tag 0, so callers can
            // probe beyond the edge without a range check of their own.
            EXPECT_EQ(r.Solid, 15);
            EXPECT_EQ(r.Tag, 0);
        } else {
            EXPECT_TRUE(Same(r, BlockTable[b]));
        }
        // The single-field lookups must agree with GetBlock, both inside the map and beyond its
        // edge.
        EXPECT_EQ(GetSolid(c.x, c.y), r.Solid);
        EXPECT_EQ(GetTag(c.x, c.y), r.Tag);
    }
    // A block number beyond the table reads as an all-zero record, not as a wall.
    EXPECT_TRUE(Same(GetBlock(5, 5), BlockRecord{}));

    MarkCellUsed(0, 0);
    EXPECT_EQ(At(0, 0), b | CellUsedFlag);
    EXPECT_TRUE(Same(GetBlock(0, 0), BlockTable[b]));
    ClearCellUsed(0, 0);
    EXPECT_EQ(At(0, 0), b);
    // The range check has to look at both coordinates separately. By index alone, (0, 112) is 112,
    // which is a real cell: the top of column 1.
    MarkCellUsed(-1, 0); // outside: ignored
    MarkCellUsed(160, 111);
    ClearCellUsed(0, 112);
}

// Column 0: two animations, column 1: one; column 2 is the first playable
// column. ShadeA numbers the frames so the test can tell them apart.
class AnimationTest : public LevelMapTest {
protected:
    void SetUp() override
    {
        LevelMapTest::SetUp();
        // TagStart is 255. At row 0 of a leading column it opens an animation column; the same tag
        // further down a column closes one animation and opens the next.
        const uint16_t marker = Add(Rec(0x0001, 0, TagStart));
        const uint16_t nextMarker = Add(Rec(0, 0, TagStart)); // empty block with Tag 255
        const uint16_t end = Add(Rec(0, 0, 0));
        // The id goes into ShadeA and the hold time into Tag. Each call adds a new block, so no
        // two frames share a record.
        auto frame = [&](int id, uint8_t hold) { return Add(Rec(0x0005, 1, hold, static_cast<uint8_t>(id))); };
        Put(0, 0, marker);
        Put(0, 1, frame(1, 0));
        Put(0, 2, frame(2, 0));
        Put(0, 3, frame(3, 3));
        Put(0, 4, nextMarker);
        Put(0, 5, frame(11, 1));
        Put(0, 6, frame(12, 0));
        Put(0, 7, end);
        Put(1, 0, marker);
        Put(1, 1, frame(21, 2));
        Put(1, 2, end);
        // For a SolidAnimated block the Tag is an index into the animation table, so these three
        // cells show animations 0, 1 and 2.
        for (int a = 0; a < 3; ++a)
            animated[a] = Add(Rec(0, SolidAnimated, static_cast<uint8_t>(a)));
        Put(10, 5, animated[0]);
        Put(11, 5, animated[1]);
        Put(12, 5, animated[2]);
        // Must come after the cells are placed, because the table is built from what the map holds
        // at this moment.
        BuildAnimationTable();
    }
    uint16_t animated[3] = {};
};

TEST_F(AnimationTest, AnimationColumnsAreReadInOrderOfDiscovery)
{
    EXPECT_EQ(CountAnimationColumns(), 2);
    EXPECT_EQ(LevelFirstColumn, 2);
    ASSERT_EQ(AnimationCount, 3);
    struct Want {
        int column, firstRow, length;
    };
    // FirstRow is the row below the marker. In column 0 the markers sit at rows 0 and 4, so the
    // sequences are rows 1 to 3 and rows 5 to 6; the marker and end blocks do not count towards
    // Length.
    const Want want[] = {{0, 1, 3}, {0, 5, 2}, {1, 1, 1}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Animations[i].Column, want[i].column);
        EXPECT_EQ(Animations[i].FirstRow, want[i].firstRow);
        EXPECT_EQ(Animations[i].Length, want[i].length);
        EXPECT_EQ(Animations[i].Frame, 0);
        EXPECT_EQ(Animations[i].Hold, 0);
    }
}

TEST_F(AnimationTest, FramesHoldForTheirTagAndAnimatedCellsReadTagZero)
{
    // The frame each animated cell shows after each AdvanceAnimations: a
    // frame's Tag is the number of extra frames it stays.
    const int frames[][3] = {
        {2, 12, 21}, {3, 11, 21}, {3, 11, 21}, {3, 12, 21}, {3, 11, 21}, {1, 11, 21},
        {2, 12, 21}, {3, 11, 21}, {3, 11, 21}, {3, 12, 21},
    };
    // Before the first advance each animation shows its first frame with Hold 0, so that frame's
    // own hold time does not apply on the first pass. Frame 11 has hold 1, yet it gives way to 12
    // at step 0; after the wrap it stays for steps 1 and 2. Frame 3 with hold 3 fills steps 1 to
    // 4.
    const int before[3] = {1, 11, 21};
    for (int a = 0; a < 3; ++a)
        EXPECT_EQ(GetBlock(10 + a, 5).ShadeA, before[a]);
    for (int step = 0; step < 10; ++step) {
        AdvanceAnimations();
        for (int a = 0; a < 3; ++a) {
            SCOPED_TRACE(testing::Message() << "step " << step << " animation " << a);
            const BlockRecord r = GetBlock(10 + a, 5);
            EXPECT_EQ(r.ShadeA, frames[step][a]);
            EXPECT_EQ(r.Tag, 0); // the frame's own Tag is its hold time
            EXPECT_EQ(r.Solid, 1);
        }
    }
}

TEST_F(LevelMapTest, SkipMarkersAndOverlongColumnsStayInsideTheColumn)
{
    // Frames A, skip, B, skip (last): the skip markers are never shown as
    // pictures; one on the last frame shows the block after the sequence.
    const uint16_t marker = Add(Rec(0x0001, 0, TagStart));
    const uint16_t a = Add(Rec(0x0005, 1, 0, 1));
    // Inside a sequence, SolidAnimated means skip. Shade 99 appears in no expected value, so
    // showing this block would fail the test.
    const uint16_t skip = Add(Rec(0x0006, SolidAnimated, 0, 99));
    const uint16_t b = Add(Rec(0x0005, 1, 1, 2));
    // Ends the sequence but carries shade 50, which makes it visible when the skip on the last
    // frame steps onto it.
    const uint16_t end = Add(Rec(0, 0, 0, 50));
    const uint16_t shown = Add(Rec(0, SolidAnimated, 0));
    Put(0, 0, marker);
    Put(0, 1, a);
    Put(0, 2, skip);
    Put(0, 3, b);
    Put(0, 4, skip);
    Put(0, 5, end);
    // Column 1 has no end: its frames run to the bottom row.
    Put(1, 0, marker);
    // Rows 1 to 111 get shades 1 to 111, so the shade read back is the row being shown.
    for (int y = 1; y < MapRows; ++y)
        Put(1, y, Add(Rec(0x0007, 1, 0, static_cast<uint8_t>(y))));
    const uint16_t shown2 = Add(Rec(0, SolidAnimated, 1));
    Put(5, 5, shown);
    Put(6, 5, shown2);
    BuildAnimationTable();
    ASSERT_EQ(AnimationCount, 2);
    EXPECT_EQ(Animations[0].Length, 4);
    EXPECT_EQ(Animations[1].Length, 111);

    // From frame 1, step 0 passes the skip and lands on 2, which holds through step 1. Step 2
    // passes the last skip and shows the end block, 50, whose Tag 0 adds no hold. Step 3 wraps to
    // frame 1.
    const int want[] = {2, 2, 50, 1, 2, 2, 50, 1};
    for (int step = 0; step < 8; ++step) {
        AdvanceAnimations();
        EXPECT_EQ(GetBlock(5, 5).ShadeA, want[step]) << "step " << step;
    }
    // Both animations have already advanced eight times in the loop above, so the count goes on
    // from there. Running to step 299 takes the long column past its bottom row twice.
    for (int step = 8; step < 300; ++step) {
        AdvanceAnimations();
        const int frame = GetBlock(6, 5).ShadeA;
        // With no hold times the frame moves by one each step: step 109 shows 111 and step 110 is
        // back at 1. Running past the bottom row would read the next column instead.
        ASSERT_EQ(frame, (step + 1) % 111 + 1) << "step " << step;
    }
}

TEST_F(LevelMapTest, WithoutAnimationColumnsScansStartAtColumnZero)
{
    const uint16_t start = Add(Rec(0x0001, 0, TagStart));
    // The marker is at row 3, not at row 0, so column 0 is not an animation column and the start
    // search must include it.
    Put(0, 3, start);
    BuildAnimationTable();
    EXPECT_EQ(CountAnimationColumns(), 0);
    EXPECT_EQ(AnimationCount, 0);
    const MapPosition p = FindStartMarker();
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 3);
}

TEST_F(LevelMapTest, StartMarkerIsTheFirstTag255RightOfTheAnimations)
{
    const uint16_t marker = Add(Rec(0x0001, 0, TagStart));
    const uint16_t frame255 = Add(Rec(0x0002, 1, 255)); // a frame held 255 frames
    const uint16_t end = Add(Rec(0, 0, 0));
    // Shows animation 255, which does not exist: reads the marker block at
    // the top of column 0, with Tag 0.
    const uint16_t animated = Add(Rec(0, SolidAnimated, 255));
    Put(0, 0, marker);
    Put(0, 1, frame255);
    Put(0, 2, end);
    struct Case {
        std::vector<std::pair<int, int>> markers;
        bool animatedFirst; // an animated cell (reads Tag 0) at the top of column 1
        int x, y;
    };
    // The search goes down each column before moving right, so (5, 7) wins over (6, 0) although
    // row 0 is higher up. The animated cell stores Tag 255 itself, so a search using stored tags
    // instead of resolved ones would stop at (1, 0). Without a marker the result is (0, 0).
    const Case cases[] = {
        {{{5, 9}, {5, 7}, {6, 0}}, false, 5, 7},
        {{{159, 111}}, true, 159, 111},
        {{}, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "expect " << c.x << "," << c.y);
        // Column 0 is kept, as it holds the animation that must be passed over, including a frame
        // whose Tag is also 255.
        for (int x = 1; x < MapColumns; ++x)
            for (int y = 0; y < MapRows; ++y)
                Put(x, y, 0);
        for (auto [x, y] : c.markers)
            Put(x, y, marker);
        if (c.animatedFirst)
            Put(1, 0, animated);
        BuildAnimationTable();
        const MapPosition p = FindStartMarker();
        EXPECT_EQ(p.x, c.x);
        EXPECT_EQ(p.y, c.y);
        // The position is both returned and kept in the global, and the two must match.
        EXPECT_EQ(StartMarker.x, c.x);
        EXPECT_EQ(StartMarker.y, c.y);
    }
}

TEST_F(LevelMapTest, ViewCacheResolvesAnimationsAndUsedCells)
{
    // One animation in column 0; every other cell names its own block.
    const uint16_t marker = Add(Rec(0x0001, 0, TagStart));
    const uint16_t frame = Add(Rec(0x0009, 1, 6, 77));
    Put(0, 0, marker);
    Put(0, 1, frame);
    Put(0, 2, 0);
    const uint16_t animated = Add(Rec(0, SolidAnimated, 0));
    const uint16_t tagged = Add(Rec(0x0003, 0, 42, 5));
    BuildAnimationTable();

    struct Case {
        int cellX, cellY, borderColumns;
    };
    // The camera positions cover a view inside the map, one running past the right and bottom
    // edges, one starting left of and above the map, and one with a border column hidden on each
    // side.
    const Case cases[] = {{5, 3, 0}, {150, 105, 0}, {-2, -1, 0}, {20, 20, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "camera cell " << c.cellX << "," << c.cellY << " border "
                                        << c.borderColumns);
        ResetScreen();
        SetPageBorder(c.borderColumns, 0);
        ComposeFrame();
        Camera.cellX = c.cellX;
        Camera.cellY = c.cellY;
        Put(c.cellX + 3 < 0 ? 3 : c.cellX + 3, c.cellY + 2 < 0 ? 2 : c.cellY + 2, animated);
        Put(c.cellX + 4 < 0 ? 4 : c.cellX + 4, c.cellY + 2 < 0 ? 2 : c.cellY + 2, tagged | CellUsedFlag);
        Put(c.cellX + 5 < 0 ? 5 : c.cellX + 5, c.cellY + 2 < 0 ? 2 : c.cellY + 2, tagged);
        // Fills the cache with a value no block here has, so entries that were skipped can be told
        // from entries that were written as empty.
        const BlockRecord sentinel{0xDEAD, 0xBEEF, 1, 2, 3, 4};
        for (auto& row : ViewBlockCache)
            for (auto& r : row)
                r = sentinel;
        BuildViewBlockCache();
        for (int j = 0; j < ViewCacheRows; ++j)
            for (int i = 0; i < ViewCacheColumns; ++i) {
                SCOPED_TRACE(testing::Message() << "cache " << i << "," << j);
                const BlockRecord& got = ViewBlockCache[j][i];
                if (i < c.borderColumns || i > ViewCacheColumns - 1 - c.borderColumns) {
                    EXPECT_TRUE(Same(got, sentinel)); // behind the border: not filled
                    continue;
                }
                const int x = c.cellX + i, y = c.cellY + j;
                // Cells outside the map are expected as empty records here, unlike GetBlock, which
                // answers with a wall for them.
                BlockRecord want{};
                if (x >= 0 && x < MapColumns && y >= 0 && y < MapRows) {
                    want = GetBlock(x, y);
                    // A used cell keeps its picture and solidity and loses only its Tag, so the
                    // same block can be tagged in one cell and not in another.
                    if (LevelMap[x * MapRows + y] & CellUsedFlag)
                        want.Tag = 0;
                }
                EXPECT_TRUE(Same(got, want));
            }
        if (c.cellX >= 0 && c.cellY >= 0) {
            // These checks use fixed numbers, since the loop above takes its expected values from
            // GetBlock itself. The frame's stored Tag is 6, a hold time, and must not reach the
            // cache.
            EXPECT_EQ(ViewBlockCache[2][3].ShadeA, 77); // the animation's frame
            EXPECT_EQ(ViewBlockCache[2][3].Tag, 0);
            EXPECT_EQ(ViewBlockCache[2][4].Tag, 0);  // used
            EXPECT_EQ(ViewBlockCache[2][5].Tag, 42); // not used
        }
    }
}

TEST_F(LevelMapTest, CellPassesDrawTheLayersInTheirOrder)
{
    // Graphic 1 opaque 11, 2 masked left half 22, 3 masked right half 33,
    // 4 opaque 44. The page is read at block column 2 and 15.
    std::vector<uint8_t> g1(OpaqueBlockBytes, 11), g4(OpaqueBlockBytes, 44);
    // A masked graphic has two bytes in front of its pixels. Pixels left at 0 are not drawn, so
    // the page shows through in the other half.
    std::vector<uint8_t> g2(2 + OpaqueBlockBytes, 0), g3(2 + OpaqueBlockBytes, 0);
    g2[1] = g3[1] = 14;
    for (int r = 0; r < 14; ++r)
        for (int c = 0; c < 10; ++c) {
            g2[2 + r * 20 + c] = 22;
            g3[2 + r * 20 + 10 + c] = 33;
        }
    const uint8_t* table[] = {g1.data(), g2.data(), g3.data(), g4.data()};
    // Graphic numbers start at 1: layer value 1 picks table[0], and 0 means no graphic.
    SetBlockGraphics(table, 4);
    constexpr uint16_t Opaque = GraphicOpaque, Front = GraphicForeground;
    constexpr int U = 0xEE;
    struct Case {
        uint16_t a, b;
        int back2, back15, front2, front15;
    };
    const Case cases[] = {
        {2, 0, 22, U, U, U},
        {2, 3, 22, 33, U, U},
        {1 | Opaque, 3, 11, 33, U, U},
        {2, 4 | Opaque, 44, 44, U, U},        // an opaque second layer hides the first
        {2 | Front, 3, U, 33, 22, U},         // a foreground layer waits for the front pass
        {1 | Opaque | Front, 3, U, U, 11, 11}, // ... and an opaque one hides the second layer
        {2 | Front, 4 | Opaque, 44, 44, 22, U},
        {0, 0, U, U, U, U},
    };
    SetPageOrigin(0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.a << " " << c.b);
        const BlockRecord block{c.a, c.b, 0, 0, 0, 0};
        // The block lies wholly inside the page, so clipped and unclipped drawing must give the
        // same pixels.
        for (bool clipped : {false, true}) {
            std::memset(PlayPage, U, PageSize);
            // The block's corner is at (40, 14), so reading x = 42 and x = 55 gives its columns 2
            // and 15, one in each masked half.
            DrawCellBlocks(40, 14, block, clipped);
            EXPECT_EQ(GetPagePixel(42, 20), c.back2);
            EXPECT_EQ(GetPagePixel(55, 20), c.back15);
            // The page is wiped between the passes so that the second one shows only what it draws
            // itself.
            std::memset(PlayPage, U, PageSize);
            DrawCellForeground(40, 14, block, clipped);
            EXPECT_EQ(GetPagePixel(42, 20), c.front2);
            EXPECT_EQ(GetPagePixel(55, 20), c.front15);
        }
    }
}

// Column 0 animates; columns 1 and 2 are switch columns (rows 0 and 1 hold
// the pair), column 3 ends them.
class SwitchTest : public LevelMapTest {
protected:
    void SetUp() override
    {
        LevelMapTest::SetUp();
        const uint16_t marker = Add(Rec(0x0001, 0, TagStart));
        Put(0, 0, marker);
        Put(0, 1, Add(Rec(0x0002, 1, 0)));
        // The Tag of the block in row 0 is the identifier that ToggleSwitchBlocks is called with:
        // 5 selects the pair P and Q, 6 the pair R and S.
        P = Add(Rec(0x0010, SolidWall, 5));
        Q = Add(Rec(0x0011, 0, 0));
        R = Add(Rec(0x0012, SolidWall, 6));
        S = Add(Rec(0x0013, 0, 6));
        Put(1, 0, P);
        Put(1, 1, Q);
        Put(2, 0, R);
        Put(2, 1, S);
        Put(0, 5, P);                    // an animation column: never switched
        Put(4, 0, P);                    // row 0 of a playable column: switched
        Put(10, 10, P);
        Put(11, 10, Q);
        Put(12, 10, P | CellUsedFlag);   // used: takes no part
        Put(13, 10, R);
        Put(159, 111, Q);
        BuildAnimationTable();
    }
    uint16_t P = 0, Q = 0, R = 0, S = 0;
};

TEST_F(SwitchTest, SwitchPairsSwapAndApplyingTwiceRestores)
{
    std::vector<uint16_t> original(LevelMap, LevelMap + MapColumns * MapRows);
    ToggleSwitchBlocks(5);
    struct Want {
        int x, y;
        uint16_t cell;
    };
    // The switch columns keep their own cells. If (1, 0) and (1, 1) were swapped too, identifier 5
    // would move to row 1 and the second call could not undo the first.
    const Want want[] = {
        {0, 5, P},   {1, 0, P},  {1, 1, Q},   {2, 0, R},   {2, 1, S},  {4, 0, Q},
        {10, 10, Q}, {11, 10, P}, {12, 10, static_cast<uint16_t>(P | CellUsedFlag)}, {13, 10, R}, {159, 111, P},
    };
    for (const Want& w : want)
        EXPECT_EQ(At(w.x, w.y), w.cell) << w.x << "," << w.y;
    ToggleSwitchBlocks(5);
    EXPECT_TRUE(std::equal(original.begin(), original.end(), LevelMap));

    ToggleSwitchBlocks(7); // no such pair
    EXPECT_TRUE(std::equal(original.begin(), original.end(), LevelMap));
    // Only the pair with identifier 6 moves: R becomes S at (13, 10), while P at (10, 10) stays.
    ToggleSwitchBlocks(6);
    EXPECT_EQ(At(13, 10), S);
    EXPECT_EQ(At(10, 10), P);
}

TEST_F(SwitchTest, MatchingColumnsApplyInColumnOrder)
{
    // Column 2 now pairs r6 with Q under the same identifier: a P cell goes
    // to Q with column 1, then on to r6 with column 2.
    const uint16_t r6 = Add(Rec(0x0012, SolidWall, 5));
    // r6 shares its picture with R but is a different block number. Cells are matched by number,
    // which is why R at (13, 10) stays as it is.
    Put(2, 0, r6);
    Put(2, 1, Q);
    Put(20, 20, Q);
    Put(21, 20, r6);
    ToggleSwitchBlocks(5);
    // P becomes Q through column 1 and then r6 through column 2. The cell at (11, 10) goes from Q
    // to P and stops, since column 2 does not pair P. With chained pairs a second call does not
    // restore the map: r6 would go to Q, not back to P.
    EXPECT_EQ(At(10, 10), r6);
    EXPECT_EQ(At(11, 10), P);
    EXPECT_EQ(At(20, 20), P);
    EXPECT_EQ(At(21, 20), Q);
    EXPECT_EQ(At(13, 10), R);
}

TEST_F(SwitchTest, ChangedCellsNearTheViewAreReportedToTheLevel)
{
    // Being static, the list can be used in the hook's lambda without a capture. It also survives
    // between runs of the test, hence the clear.
    static std::vector<std::pair<int, int>> calls;
    calls.clear();
    SwitchCellHook = [](int column, int row, int columnSpan, int rowSpan, int mode) {
        EXPECT_EQ(columnSpan, 0);
        EXPECT_EQ(rowSpan, 0);
        EXPECT_EQ(mode, 0);
        calls.emplace_back(column, row);
    };
    Camera.cellX = 10;
    Camera.cellY = 10;
    // With the camera at (10, 10), cells are reported from 3 columns left to 19 right and from 3
    // rows above to 15 below, so columns 7 to 29 and rows 7 to 25. The far cells each lie one step
    // beyond one of these edges.
    const std::pair<int, int> near[] = {{7, 7}, {29, 25}, {10, 10}};
    const std::pair<int, int> far[] = {{6, 10}, {30, 10}, {10, 6}, {10, 26}};
    for (auto [x, y] : near)
        Put(x, y, P);
    for (auto [x, y] : far)
        Put(x, y, P);
    ToggleSwitchBlocks(5);
    // Column by column, top to bottom; (11, 10) holds Q, (159, 111) is far.
    const std::vector<std::pair<int, int>> want = {{7, 7}, {10, 10}, {11, 10}, {29, 25}};
    EXPECT_EQ(calls, want);

    SwitchCellHook = nullptr;
    ToggleSwitchBlocks(5); // no hook: still switches
    EXPECT_EQ(At(7, 7), P);
}

TEST_F(LevelMapTest, StripeFillLaysTwoBlocksAlternatelyBetweenMarkers)
{
    const uint16_t sw = Add(Rec(0x0001, 0, 3));
    const uint16_t o = Add(Rec(0x0002, 0, TagBarrier));
    const uint16_t a = Add(Rec(0x0003, 1, 1));
    const uint16_t b = Add(Rec(0x0004, 1, 2));
    const uint16_t c = Add(Rec(0x0005, 1, 4));
    Put(0, 0, sw); // a switch column
    // Column 1 is empty and ends the switch columns, so column 2 is the first place where a marker
    // in row 0 can open the region.
    Put(2, 0, o);  // the region opens
    Put(3, 0, a);  // left alone: between the first two markers
    Put(3, 1, b);
    Put(3, 4, o);
    // The second marker in row 0: filling starts with the columns after it and goes on until the
    // third one in column 9.
    Put(5, 0, o);
    Put(6, 0, a); // its span: rows 5..8
    Put(6, 1, b);
    Put(6, 4, o);
    Put(6, 9, o);
    Put(7, 0, c); // no closing marker: down to row 110
    Put(7, 1, a);
    Put(7, 100, o);
    Put(8, 0, b); // no marker at all: nothing
    Put(8, 1, c);
    Put(9, 0, o); // the region ends
    Put(10, 0, a);
    Put(10, 1, b);
    Put(10, 4, o);
    std::vector<uint16_t> before(LevelMap, LevelMap + MapColumns * MapRows);
    StripeFill();
    std::vector<uint16_t> want = before;
    auto set = [&](int x, int y, uint16_t v) { want[x * MapRows + y] = v; };
    // The parity of the map row picks the block, not the distance from the marker: even rows take
    // the block from row 0, odd rows the one from row 1. The first filled row, 5, therefore gets
    // b, then 6 gets a.
    for (int y = 5; y <= 8; ++y)
        set(6, y, (y & 1) ? b : a);
    // Without a closing marker the fill stops at row 110, and the bottom row 111 keeps its old
    // content.
    for (int y = 101; y <= 110; ++y)
        set(7, y, (y & 1) ? a : c);
    for (int x = 0; x < MapColumns; ++x)
        for (int y = 0; y < MapRows; ++y)
            ASSERT_EQ(At(x, y), want[x * MapRows + y]) << x << "," << y;

    // Without a marker right after the switch columns there is no region.
    Put(2, 0, 0);
    // The snapshot is taken again because the map now contains the stripes of the first call.
    before.assign(LevelMap, LevelMap + MapColumns * MapRows);
    StripeFill();
    EXPECT_TRUE(std::equal(before.begin(), before.end(), LevelMap));
}

// ---------------------------------------------------------------------------
// Loading

namespace {

// The three parts the loader takes: a plain header of three words, and the map and block table as
// packed streams.
struct LevelBytes {
    std::vector<uint8_t> header, map, blocks;
};

// A level of the given size whose cell (x, y) names block x + 3y, with a
// block table of `blockBytes` counting bytes.
LevelBytes MakeLevel(int width, int height, int blockBytes)
{
    LevelBytes l;
    // Writes the low byte first, so 4888 becomes 0x18, 0x13.
    auto word = [](std::vector<uint8_t>& v, int w) {
        v.push_back(static_cast<uint8_t>(w));
        v.push_back(static_cast<uint8_t>(w >> 8));
    };
    word(l.header, width);
    word(l.header, height);
    word(l.header, blockBytes);
    // The stream runs row by row while LevelMap is stored by column, so the loader has to
    // rearrange it. In a 3 by 2 level the raw words are 0 to 5, and the fifth, value 4, belongs at
    // (1, 1). The sum x + 3y changes when x and y are swapped, unless they are equal.
    std::vector<uint8_t> raw;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            word(raw, x + 3 * y);
    l.map = EncodePackedStream(raw.data(), raw.size());
    std::vector<uint8_t> table(blockBytes);
    for (int i = 0; i < blockBytes; ++i)
        table[i] = static_cast<uint8_t>(i * 7 + 1);
    l.blocks = EncodePackedStream(table.data(), table.size());
    return l;
}

bool Load(const LevelBytes& l)
{
    return LoadLevelDataFromBytes(l.header.data(), l.header.size(), l.map.data(), l.map.size(), l.blocks.data(),
                                  l.blocks.size());
}

} // namespace

TEST_F(LevelMapTest, LoadingFillsTheLevelAreaColumnByColumn)
{
    for (auto& cell : LevelMap)
        cell = 0x1234; // what an earlier level left
    struct Case {
        int width, height, blockBytes;
    };
    // Sizes shrink after the full map, so anything not cleared from the larger level would show
    // up. The 13 block bytes end in the middle of the second record; the rest of that record must
    // be zero.
    const Case cases[] = {{3, 2, 24}, {160, 112, 4888}, {0, 0, 0}, {1, 112, 8}, {160, 1, 13}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " blocks " << c.blockBytes);
        ASSERT_TRUE(Load(MakeLevel(c.width, c.height, c.blockBytes)));
        EXPECT_EQ(LevelWidth, c.width);
        EXPECT_EQ(LevelHeight, c.height);
        for (int x = 0; x < MapColumns; ++x)
            for (int y = 0; y < MapRows; ++y) {
                const bool level = x < c.width && y < c.height;
                ASSERT_EQ(At(x, y), level ? x + 3 * y : 0) << x << "," << y;
            }
        const uint8_t* table = reinterpret_cast<const uint8_t*>(BlockTable);
        for (int i = 0; i < BlockTableBytes; ++i)
            ASSERT_EQ(table[i], i < c.blockBytes ? static_cast<uint8_t>(i * 7 + 1) : 0) << "byte " << i;
    }
    // The block words are little-endian.
    ASSERT_TRUE(Load(MakeLevel(1, 1, 8)));
    // The first two table bytes are 1 and 8, giving 1 + 8 * 256 = 2049. Tag is the eighth byte of
    // the record, 7 * 7 + 1 = 50.
    EXPECT_EQ(BlockTable[0].LayerA, 1 | (8 << 8));
    EXPECT_EQ(BlockTable[0].Tag, static_cast<uint8_t>(7 * 7 + 1));
}

TEST_F(LevelMapTest, DataBeyondTheLimitsIsRejectedWithoutWritingOutsideTheMap)
{
    struct Case {
        const char* what;
        LevelBytes bytes;
        bool mapTouched; // the map was decoded before the fault showed
    };
    auto shortHeader = MakeLevel(3, 2, 24);
    shortHeader.header.pop_back();
    auto shortMap = MakeLevel(10, 10, 24);
    shortMap.map.resize(shortMap.map.size() / 2);
    auto shortBlocks = MakeLevel(3, 2, 800);
    shortBlocks.blocks.resize(shortBlocks.blocks.size() - 1);
    auto noBlocks = MakeLevel(3, 2, 8);
    noBlocks.blocks.clear();
    // Sizes are checked from the header before anything is written, so those cases must leave the
    // map and LevelWidth alone. A stream that ends early shows only while decoding, and there the
    // test asks just for a false result. Width 65535 would pass an upper limit check if it were
    // read as signed, since it would become -1.
    const Case cases[] = {
        {"width 161", MakeLevel(161, 2, 24), false},
        {"height 113", MakeLevel(2, 113, 24), false},
        {"width 65535", MakeLevel(65535, 1, 24), false},
        {"4889 block bytes", MakeLevel(2, 2, 4889), false},
        {"header of 5 bytes", shortHeader, false},
        {"map stream ends early", shortMap, true},
        {"block stream ends early", shortBlocks, true},
        {"no block stream", noBlocks, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (auto& cell : LevelMap)
            cell = 0x1234;
        // No case uses a width of 77, so finding it afterwards shows that the header was not taken
        // over.
        LevelWidth = 77;
        EXPECT_FALSE(Load(c.bytes));
        if (!c.mapTouched) {
            for (uint16_t cell : LevelMap)
                ASSERT_EQ(cell, 0x1234);
            EXPECT_EQ(LevelWidth, 77);
        }
    }
}

TEST_F(LevelMapTest, UnreadableEntriesAnswerFalse)
{
    // The program directory is shared by the whole test process, so it is saved here and put back
    // before the temporary directory is deleted.
    const std::string saved = ProgramDir();
    const auto dir = std::filesystem::temp_directory_path() / "wob_level_map_missing";
    std::filesystem::create_directories(dir);
    // An earlier run may have left an archive in this directory, and the test needs it to be
    // absent.
    std::filesystem::remove(dir / "DATA.DAT");
    SetProgramDir(dir.string());
    EXPECT_FALSE(LoadLevelData(16, 17, 18));
    EXPECT_FALSE(LoadLevelData(-1, 17, 18));
    SetProgramDir(saved);
    std::filesystem::remove_all(dir);
}
