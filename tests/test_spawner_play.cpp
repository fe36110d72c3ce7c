// The spawner in the play step: entering a stage brings the objects of the
// first view's surroundings to life, and the ring the play step scans as
// the view moves brings the far ones when it gets there.
#include "GameFlowFixture.h"
#include "TestStageLoader.h"

#include "content/Stages.h"
#include "content/objects/ObjectTypes.h"
#include "content/objects/Spawner.h"
#include "play/Camera.h"
#include "play/Play.h"
#include "play/PlayLinks.h"
#include "play/levels/LevelMap.h"
#include "play/objects/Objects.h"

#include <map>

using namespace wob;
using wobtest::GameFlowTest;
using T = ObjectTypeId;

namespace {

int gGrid = 0;
MemoryLevelEntries gObjectsStage; // the stage in place of main 0's entries 22 to 24

class SpawnerPlayTest : public GameFlowTest {
protected:
    void SetUp() override
    {
        GameFlowTest::SetUp();
        ResetPlay();
        ResetPlayLinks();
        ResetLevelMap();
        ResetCamera();
        ResetObjectEngine();
        ASSERT_TRUE(wobtest::TestStageEntries("objects.stage", gGrid, gObjectsStage, 22, 23, 24));
        LevelSource = &gObjectsStage;
        RegisterObjectEngine();
        RegisterSpawner();
        InitScreen();
        CurrentLevel = FindStage(StageSet::Main, 0)->descriptor;
        ResetCounters(0);
    }
    void TearDown() override
    {
        ResetPlay();
        ResetPlayLinks();
        ResetObjectEngine();
        ResetLevelMap();
        GameFlowTest::TearDown();
    }

    // The live objects by their cell of the stage's grid.
    static std::map<std::pair<int, int>, const ObjectSlot*> ByCell()
    {
        std::map<std::pair<int, int>, const ObjectSlot*> cells;
        for (int i = 0; i < ActiveList.length; ++i)
            if (const int slot = ActiveList.entries[i]; slot != 0 && ObjectSlots[slot].type)
                cells[{ObjectSlots[slot].spawnColumn - gGrid, ObjectSlots[slot].spawnRow}] = &ObjectSlots[slot];
        return cells;
    }
};

TEST_F(SpawnerPlayTest, EnteringBringsTheNearObjectsAndMovingTheViewTheFarOnes)
{
    LoadLevel(22, 23, 24);
    ASSERT_TRUE(Level.LevelLive);
    auto cells = ByCell();
    const std::pair<int, int> near[] = {{4, 9}, {6, 9}, {8, 9}, {12, 11}, {10, 6}, {14, 7}};
    const T types[] = {T::coin, T::coin, T::coin, T::crab, T::platform, T::crate};
    ASSERT_EQ(LiveObjectCount(), 6);
    for (int k = 0; k < 6; ++k) {
        ASSERT_TRUE(cells.count(near[k])) << near[k].first << "," << near[k].second;
        EXPECT_EQ(ObjectTypeOf(cells[near[k]]->type), types[k]);
    }
    // The coin under a 3 sits 9 pixels into its cell.
    EXPECT_EQ(cells[std::make_pair(8, 9)]->x, 80 * (gGrid + 8) + 36);
    EXPECT_FALSE(GetCell(gGrid + 44, 9) & CellUsedFlag);

    // The view pans to the far end: the far coin and crab come, the crab
    // heading left toward the middle of the view.
    CameraHero.x = 80 * (gGrid + 46);
    for (int i = 0; i < 400; ++i)
        PlayStep();
    cells = ByCell();
    ASSERT_TRUE(cells.count({44, 9}));
    EXPECT_EQ(ObjectTypeOf(cells[std::make_pair(44, 9)]->type), T::coin);
    ASSERT_TRUE(cells.count({44, 11}));
    EXPECT_EQ(ObjectTypeOf(cells[std::make_pair(44, 11)]->type), T::crab);
    EXPECT_LT(cells[std::make_pair(44, 11)]->vx, 0);
}

} // namespace
