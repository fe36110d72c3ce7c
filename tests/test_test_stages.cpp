// The small stages in tests/stages that the duck's tests play on: each one
// compiles cleanly with the real block graphics, loads into the level map,
// has its start on ground, and holds the cells its tests rely on (slide
// classes, water and pool codes, currents, wrap pairs, the dive pair, the
// spring).
#include "TestStageLoader.h"
#include "play/codes/CellTags.h"
#include "play/levels/LevelMap.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using namespace wob;
using wobtest::LoadTestStage;

// The slide classes, by the way each runs down.
constexpr int SteepLowerLeft = SlideClass(SlideSteepLower, false), SteepLowerRight = SlideClass(SlideSteepLower, true);
constexpr int SteepUpperLeft = SlideClass(SlideSteepUpper, false), SteepUpperRight = SlideClass(SlideSteepUpper, true);
constexpr int ShallowLowerLeft = SlideClass(SlideShallowLower, false),
              ShallowLowerRight = SlideClass(SlideShallowLower, true);
constexpr int ShallowUpperLeft = SlideClass(SlideShallowUpper, false),
              ShallowUpperRight = SlideClass(SlideShallowUpper, true);

// A cell of the stage's grid and what it must hold (-1: not checked).
struct Cell {
    int column, row;
    int solid;
    int tag;
};

struct StageCase {
    const char* file;
    int startColumn, startRow; // in the stage's grid
    std::vector<Cell> cells;
    std::set<int> classes; // Solid classes that must occur somewhere
    std::set<int> codes;   // Tags that must occur somewhere
};

const StageCase Stages[] = {
    {"flat.stage", 2, 11, {{2, 12, SolidWall, 0}, {20, 11, 0, 0}}, {}, {}},
    // The plateau's right edge (column 8) with air beside it, the one-way
    // ledge and the single ledge.
    {"ledges.stage", 4, 8, {{8, 9, SolidWall, -1}, {9, 9, 0, 0}, {15, 7, SolidTop, 0}, {17, 5, SolidTop, 0}}, {}, {}},
    {"walls.stage", 4, 11,
     {{1, 5, SolidWall, -1}, {24, 5, SolidWall, -1}, {11, 10, SolidWall, -1}, {11, 9, 0, -1}, {19, 11, SolidWall, -1}},
     {}, {}},
    {"ceiling.stage", 2, 11,
     {{6, 6, SolidWall, -1}, {11, 6, SolidWall, -1}, {17, 6, SolidWall, -1}, {11, 7, 0, 0}, {5, 6, 0, 0}}, {}, {}},
    // Steep upper and lower, shallow upper and lower, each going down to the
    // right (odd) and to the left (even).
    {"slides.stage", 1, 4,
     {{26, 5, SteepUpperRight, -1}, {26, 6, SteepLowerRight, -1}, {35, 5, SteepUpperLeft, -1},
      {35, 6, SteepLowerLeft, -1}, {3, 5, ShallowUpperRight, -1}, {4, 5, ShallowLowerRight, -1},
      {20, 5, ShallowUpperLeft, -1}, {19, 5, ShallowLowerLeft, -1}},
     {SteepLowerLeft, SteepLowerRight, SteepUpperLeft, SteepUpperRight, ShallowLowerLeft, ShallowLowerRight,
      ShallowUpperLeft, ShallowUpperRight},
     {}},
    // The basin's water under its waves, the pool's surface (an animation
    // that reads as code 0 but can be stood on) and the pool code under it.
    {"water.stage", 2, 7, {{10, 10, 0, TagWater}, {10, 9, 0, 0}, {21, 8, SolidTop, 0}, {21, 9, -1, TagPoolBelow}}, {},
     {TagWater, TagPoolBelow}},
    {"currents.stage", 1, 13,
     {{3, 13, 0, TagCurrentRight}, {8, 13, 0, TagCurrentEnd}, {16, 13, 0, TagCurrentLeft},
      {20, 13, 0, TagCurrentUp}, {20, 5, 0, TagCurrentEnd}, {24, 5, 0, TagCurrentDown},
      {28, 13, 0, TagCurrentRight}, {28, 12, 0, 9}, {36, 13, 0, TagStreamRight}, {47, 13, 0, TagStreamLeft},
      {51, 13, 0, TagStreamUp}, {55, 5, 0, TagStreamDown}},
     {},
     {TagCurrentEnd, TagCurrentRight, TagCurrentLeft, TagCurrentUp, TagCurrentDown, TagCurrentInside, TagStreamEnd,
      TagStreamRight, TagStreamLeft, TagStreamUp, TagStreamDown}},
    // Ten cells (300 pixels) between the first pair; the second right wrap
    // has no left wrap after it.
    {"wraps.stage", 2, 11,
     {{4, 11, 0, TagWrapRight}, {14, 11, 0, TagWrapLeft}, {36, 11, 0, TagWrapRight}, {24, 11, 0, TagWrapLeft},
      {40, 10, 0, TagWrapDown}, {40, 17, 0, TagWrapUp}},
     {}, {TagWrapRight, TagWrapLeft, TagWrapDown, TagWrapUp}},
    // Dive spot with door 3 and section 2 above it, the destination with the
    // same door, each over a pool.
    {"dive.stage", 1, 9,
     {{6, 8, 0, TagDive}, {6, 7, 0, 3}, {6, 6, 0, 2}, {20, 8, 0, TagDiveTarget}, {20, 7, 0, 3}, {20, 6, 0, 2},
      {6, 10, SolidTop, 0}, {6, 11, -1, TagPoolBelow}, {20, 11, -1, TagPoolBelow}},
     {}, {TagDive, TagDiveTarget, TagPoolBelow}},
    {"spring.stage", 3, 11, {{10, 11, 0, TagSpring}, {10, 12, SolidWall, 0}}, {}, {TagSpring}},
    // The boss's pit: a lid solid from below only over three free rows, the
    // fight's code inside, and the entrance's on the way there.
    {"boss.stage", 2, 13,
     {{60, 14, SolidBottom, 0}, {61, 14, SolidBottom, 0}, {60, 15, 0, TagBoss}, {61, 17, 0, 0},
      {60, 18, SolidWall, 0}, {28, 10, 0, TagBossEntrance}, {48, 13, 0, TagBossMusic}},
     {}, {TagBoss, TagBossEntrance, TagBossMusic}},
};

TEST(TestStages, CompileLoadAndHoldTheirCells)
{
    for (const StageCase& c : Stages) {
        SCOPED_TRACE(c.file);
        int grid = 0;
        if (!LoadTestStage(c.file, grid))
            continue;

        const wob::MapPosition start = wob::FindStartMarker();
        EXPECT_EQ(start.x, grid + c.startColumn);
        EXPECT_EQ(start.y, c.startRow);
        // The duck starts on something he can stand on.
        EXPECT_NE(wob::GetSolid(start.x, start.y + 1) & wob::SolidTop, 0);

        for (const Cell& cell : c.cells) {
            SCOPED_TRACE(testing::Message() << "cell " << cell.column << "," << cell.row);
            if (cell.solid >= 0) {
                EXPECT_EQ(int{wob::GetSolid(grid + cell.column, cell.row)}, cell.solid);
            }
            if (cell.tag >= 0) {
                EXPECT_EQ(int{wob::GetTag(grid + cell.column, cell.row)}, cell.tag);
            }
        }

        std::set<int> classes, codes;
        for (int x = wob::LevelFirstColumn; x < wob::LevelWidth; ++x)
            for (int y = 0; y < wob::LevelHeight; ++y) {
                classes.insert(wob::GetSolid(x, y));
                codes.insert(wob::GetTag(x, y));
            }
        for (int k : c.classes)
            EXPECT_TRUE(classes.count(k)) << "no cell of class " << k;
        for (int k : c.codes)
            EXPECT_TRUE(codes.count(k)) << "no cell with code " << k;
    }
    wob::ResetLevelMap();
}

// The wraps are found by searching along a row or column for the partner
// code; a stray partner between a pair would shorten the jump.
TEST(TestStages, WrapPairsHaveNothingBetweenThem)
{
    int grid = 0;
    ASSERT_TRUE(LoadTestStage("wraps.stage", grid));
    for (int x = grid + 5; x < grid + 14; ++x)
        EXPECT_NE(int{wob::GetTag(x, 11)}, wob::TagWrapLeft) << x;
    for (int x = grid + 37; x < wob::LevelWidth; ++x)
        EXPECT_NE(int{wob::GetTag(x, 11)}, wob::TagWrapLeft) << "the second right wrap must find its partner behind it";
    for (int y = 11; y < 17; ++y)
        EXPECT_NE(int{wob::GetTag(grid + 40, y)}, wob::TagWrapUp) << y;
    wob::ResetLevelMap();
}

} // namespace
