// A copy of the game's state taken in the middle of a stage: going back to
// it after the duck went another way, and playing the same keys again, gives
// the very same game, byte for byte, as the first time.
#include "GameFlowFixture.h"
#include "TestStageLoader.h"
#include "content/Stages.h"
#include "content/objects/Spawner.h"
#include "play/Camera.h"
#include "play/Counters.h"
#include "play/Keyboard.h"
#include "play/Play.h"
#include "play/PlayLinks.h"
#include "routefind/PlaySnapshot.h"
#include "play/levels/LevelMap.h"
#include "play/objects/Objects.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace wob;

namespace {

MemoryLevelEntries gStage;

// Keys held for a stretch of ticks.
struct Stretch {
    int ticks;
    bool right, left, jump;
};

class PlaySnapshotTest : public wobtest::GameFlowTest {
protected:
    void SetUp() override
    {
        GameFlowTest::SetUp();
        ResetPlay();
        ResetPlayLinks();
        ResetLevelMap();
        ResetCamera();
        ResetObjectEngine();
        int grid = 0;
        ASSERT_TRUE(wobtest::TestStageEntries("objects.stage", grid, gStage, 22, 23, 24));
        LevelSource = &gStage;
        RegisterObjectEngine();
        RegisterSpawner();
        InitScreen();
        CurrentLevel = FindStage(StageSet::Main, 0)->descriptor;
        ResetCounters(0);
        LoadLevel(22, 23, 24);
        ASSERT_TRUE(Level.LevelLive);
    }
    void TearDown() override
    {
        ClearKeys();
        ResetPlay();
        ResetPlayLinks();
        ResetObjectEngine();
        ResetLevelMap();
        GameFlowTest::TearDown();
    }

    // A fingerprint of the whole copied state after every tick of the keys.
    static std::vector<uint64_t> Play(const std::vector<Stretch>& keys)
    {
        std::vector<uint64_t> states;
        for (const Stretch& s : keys)
            for (int t = 0; t < s.ticks; ++t) {
                HeldKeys[BtnRight] = s.right;
                HeldKeys[BtnLeft] = s.left;
                HeldKeys[BtnJump] = s.jump;
                PlayStep();
                PlaySnapshot now;
                now.Take();
                states.push_back(Fingerprint(now.Bytes()));
            }
        return states;
    }
    static uint64_t Fingerprint(const std::vector<uint8_t>& bytes)
    {
        // Eight bytes at a time: the block is a few megabytes.
        uint64_t h = 1469598103934665603ull;
        size_t i = 0;
        for (; i + 8 <= bytes.size(); i += 8) {
            uint64_t word;
            std::memcpy(&word, bytes.data() + i, 8);
            h = (h ^ word) * 1099511628211ull;
        }
        for (; i < bytes.size(); ++i)
            h = (h ^ bytes[i]) * 1099511628211ull;
        return h;
    }
};

TEST_F(PlaySnapshotTest, RestoredStateReplaysLikeTheFirstRun)
{
    // Past the fade into the stage, walking toward the crab.
    Play({{40, true, false, false}});
    PlaySnapshot fork;
    fork.Take();
    ASSERT_FALSE(fork.Empty());

    const std::vector<Stretch> keys = {{20, true, false, false}, {12, true, false, true}, {30, true, false, false},
                                       {10, false, false, true}, {40, true, false, false}};
    const std::vector<Stretch> otherWay = {{60, false, true, false}, {20, false, true, true}, {32, false, false, false}};
    const auto first = Play(keys);
    fork.Restore();
    const auto other = Play(otherWay);
    fork.Restore();
    const auto again = Play(keys);

    ASSERT_EQ(first.size(), again.size());
    ASSERT_EQ(first.size(), other.size());
    EXPECT_NE(first.back(), other.back()) << "the other way must lead somewhere else, or the test proves nothing";
    for (size_t t = 0; t < first.size(); ++t)
        ASSERT_EQ(first[t], again[t]) << "the replay differs " << t + 1 << " ticks after the copy";
}

} // namespace
