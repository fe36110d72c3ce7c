#pragma once
// A clean object engine on a tiny hand-made level: an empty 160 x 112 map
// whose blocks the test adds one by one, the camera at the top-left, the
// play page's origin on the camera, and a recorder for the engine's events.
#include "play/Camera.h"
#include "play/Play.h"
#include "play/levels/GameRandom.h"
#include "play/levels/LevelMap.h"
#include "play/objects/Objects.h"
#include "video/Screen.h"

#include <gtest/gtest.h>

#include <vector>

namespace objtest {

struct EngineCall {
    int event;
    int32_t a, b, c, d, e;
};

// Filled by the recorder; a test may put a handler of its own in front.
inline std::vector<EngineCall> Calls;
inline void (*OnEvent)(uint8_t, int32_t&, int32_t&, int32_t&, int32_t&, int32_t&) = nullptr;

inline void Recorder(uint8_t event, int32_t& a, int32_t& b, int32_t& c, int32_t& d, int32_t& e)
{
    if (OnEvent)
        OnEvent(event, a, b, c, d, e);
    Calls.push_back({event, a, b, c, d, e});
}

class ObjectsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        wob::ResetObjectEngine();
        wob::ResetLevelMap();
        wob::ResetCamera();
        wob::ResetScreen();
        wob::GameRandomReset();
        wob::LevelWidth = wob::MapColumns;
        wob::LevelHeight = wob::MapRows;
        wob::LevelFirstColumn = 0;
        wob::Level.LevelLive = false;
        wob::SetPageOrigin(0, 0);
        wob::ResetObjects();
        Calls.clear();
        OnEvent = nullptr;
        wob::RegisterEngineEvent(Recorder);
    }
    void TearDown() override
    {
        wob::ResetObjectEngine();
        wob::ResetLevelMap();
        wob::ResetCamera();
        wob::ResetScreen();
        wob::Level.LevelLive = false;
        Calls.clear();
        OnEvent = nullptr;
    }

    // Adds a block to the table (block 0 stays empty) and answers its number.
    uint16_t Block(uint8_t solid, uint8_t tag = 0)
    {
        wob::BlockTable[next_] = wob::BlockRecord{0, 0, 0, 0, solid, tag};
        return next_++;
    }
    // Every cell back to the empty block 0; the blocks added stay.
    static void ClearMap()
    {
        for (wob::MapCell& cell : wob::LevelMap)
            cell = 0;
    }
    static void Put(int column, int row, uint16_t block) { wob::LevelMap[column * wob::MapRows + row] = block; }
    static void PutRow(int fromColumn, int toColumn, int row, uint16_t block)
    {
        for (int x = fromColumn; x <= toColumn; ++x)
            Put(x, row, block);
    }

    // An object at cell (column, row) plus (dx, dy) quarter pixels.
    static bool Spawn(const wob::ObjectType& type, int column, int row, int dx = 0, int dy = 0, int vx = 0,
                      int vy = 0, int xFactor = 0, int yFactor = 0, int appearDelay = 0, int value = 0, int code = 0)
    {
        return wob::SpawnObject(appearDelay, value, yFactor, xFactor, vy, vx, dy, dx, code, row, column, &type);
    }
    // The object at a 1-based position of the ActiveList.
    static wob::ObjectSlot& At(int position) { return wob::ObjectSlots[wob::ActiveList.entries[position - 1]]; }

    // Every request due now.
    static std::vector<wob::SpawnRequest> DueRequests()
    {
        std::vector<wob::SpawnRequest> due;
        wob::RestartRequestScan();
        for (wob::SpawnRequest r = wob::NextDueRequest(); r.kind != 0; r = wob::NextDueRequest())
            due.push_back(r);
        return due;
    }

    uint16_t next_ = 1;
};

// A type that stays put and is never let go.
inline wob::ObjectType Kept(uint8_t kind = 0, uint8_t width = 20, uint8_t height = 14)
{
    wob::ObjectType t;
    t.kind = kind;
    t.width = width;
    t.height = height;
    t.keepColumns = 255;
    t.keepRows = 255;
    return t;
}

} // namespace objtest
