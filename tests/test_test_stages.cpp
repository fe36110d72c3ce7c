// The small stages in tests/stages that the duck's tests play on: each one
// compiles cleanly with the real block graphics, loads into the level map,
// has its start on ground, and holds the cells its tests rely on (slide
// classes, water and pool codes, currents, wrap pairs, the dive pair, the
// spring).
#include "TestStageLoader.h"
#include "play/levels/LevelMap.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using wobtest::LoadTestStage;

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
    {"flat.stage", 2, 11, {{2, 12, 15, 0}, {20, 11, 0, 0}}, {}, {}},
    // The plateau's right edge (column 8) with air beside it, the one-way
    // ledge and the single ledge.
    {"ledges.stage", 4, 8, {{8, 9, 15, -1}, {9, 9, 0, 0}, {15, 7, 1, 0}, {17, 5, 1, 0}}, {}, {}},
    {"walls.stage", 4, 11, {{1, 5, 15, -1}, {24, 5, 15, -1}, {11, 10, 15, -1}, {11, 9, 0, -1}, {19, 11, 15, -1}}, {}, {}},
    {"ceiling.stage", 2, 11, {{6, 6, 15, -1}, {11, 6, 15, -1}, {17, 6, 15, -1}, {11, 7, 0, 0}, {5, 6, 0, 0}}, {}, {}},
    // Steep upper and lower, shallow upper and lower, each going down to the
    // right (odd) and to the left (even).
    {"slides.stage", 1, 4,
     {{26, 5, 133, -1}, {26, 6, 131, -1}, {35, 5, 132, -1}, {35, 6, 130, -1},
      {3, 5, 137, -1}, {4, 5, 135, -1}, {20, 5, 136, -1}, {19, 5, 134, -1}},
     {130, 131, 132, 133, 134, 135, 136, 137}, {}},
    // The basin's water under its waves, the pool's surface (an animation
    // that reads as code 0 but can be stood on) and the pool code under it.
    {"water.stage", 2, 7, {{10, 10, 0, 250}, {10, 9, 0, 0}, {21, 8, 1, 0}, {21, 9, -1, 247}}, {}, {250, 247}},
    {"currents.stage", 1, 13,
     {{3, 13, 0, 81}, {8, 13, 0, 80}, {16, 13, 0, 82}, {20, 13, 0, 83}, {20, 5, 0, 80}, {24, 5, 0, 84},
      {28, 13, 0, 81}, {28, 12, 0, 9}, {36, 13, 0, 97}, {47, 13, 0, 98}, {51, 13, 0, 99}, {55, 5, 0, 100}},
     {}, {80, 81, 82, 83, 84, 85, 96, 97, 98, 99, 100}},
    // Ten cells (300 pixels) between the first pair; the second right wrap
    // has no left wrap after it.
    {"wraps.stage", 2, 11, {{4, 11, 0, 74}, {14, 11, 0, 75}, {36, 11, 0, 74}, {24, 11, 0, 75}, {40, 10, 0, 76}, {40, 17, 0, 77}},
     {}, {74, 75, 76, 77}},
    // Dive spot with door 3 and section 2 above it, the destination with the
    // same door, each over a pool.
    {"dive.stage", 1, 9,
     {{6, 8, 0, 244}, {6, 7, 0, 3}, {6, 6, 0, 2}, {20, 8, 0, 246}, {20, 7, 0, 3}, {20, 6, 0, 2},
      {6, 10, 1, 0}, {6, 11, -1, 247}, {20, 11, -1, 247}},
     {}, {244, 246, 247}},
    {"spring.stage", 3, 11, {{10, 11, 0, 236}, {10, 12, 15, 0}}, {}, {236}},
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
        EXPECT_NE(int{wob::GetTag(x, 11)}, 75) << x;
    for (int x = grid + 37; x < wob::LevelWidth; ++x)
        EXPECT_NE(int{wob::GetTag(x, 11)}, 75) << "the second right wrap must find its partner behind it";
    for (int y = 11; y < 17; ++y)
        EXPECT_NE(int{wob::GetTag(grid + 40, y)}, 77) << y;
    wob::ResetLevelMap();
}

} // namespace
