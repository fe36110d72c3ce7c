// Nothing is allocated while a stage is played: every buffer of the play
// engine exists from start-up.
#include "content/Stages.h"
#include "data/Archive.h"
#include "data/Settings.h"
#include "gameflow/FlowLinks.h"
#include "gameflow/GameFlow.h"
#include "gameflow/GameLinks.h"
#include "play/Camera.h"
#include "play/Keyboard.h"
#include "play/Play.h"
#include "play/PlayLinks.h"
#include "content/level/LevelState.h"
#include "play/objects/Objects.h"
#include "shell/StageSource.h"
#include "busy_stage.h"
#include "test_objects_mix.h"
#include "video/Screen.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>

namespace {
std::atomic<long> gAllocations{0};
std::atomic<bool> gCounting{false};
} // namespace

// Counting versions of the global allocation functions for this test
// binary. Every form of new takes its memory from malloc and every form of
// delete gives it back with free, so memory from any of them may be freed
// by any delete (the standard library mixes the nothrow and plain forms).
namespace {
void* CountedAlloc(std::size_t n) noexcept
{
    if (gCounting)
        ++gAllocations;
    return std::malloc(n ? n : 1);
}
} // namespace
void* operator new(std::size_t n)
{
    if (void* p = CountedAlloc(n))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n)
{
    if (void* p = CountedAlloc(n))
        return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return CountedAlloc(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return CountedAlloc(n); }
// The compiler cannot see that these deletes belong to the operators new
// above, which take their memory from malloc.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
#pragma GCC diagnostic pop

TEST(PlayStepAllocations, NoneWhilePlaying)
{
    wob::SetProgramDir(WOB_GAME_DIR);
    wob::GameSettings = wob::SettingsDefaults;
    wob::InitScreen();
    wob::RegisterGame();
    ASSERT_TRUE(wob::SetUpStage(wob::StageSet::Main, 0));
    ASSERT_TRUE(wob::Level.LevelLive) << "main stage 0 is in DATA.DAT";
    wob::PlayStep(); // anything lazily built on the first frame
    gAllocations = 0;
    gCounting = true;
    // Wobbert runs right and jumps now and then, so his update and drawing
    // are counted too.
    wob::HeldKeys[wob::BtnRight] = true;
    wob::HeldKeys[wob::BtnRun] = true;
    for (int i = 0; i < 300; ++i) {
        wob::HeldKeys[wob::BtnJump] = (i / 30) % 2 == 1;
        wob::PlayStep();
    }
    gCounting = false;
    wob::ClearKeys();
    EXPECT_EQ(gAllocations.load(), 0);
    wob::ResetPlay();
    wob::ResetPlayLinks();
    wob::ResetFlowLinks();
}

// A full crowd of objects of every kind moving, meeting the hero and being
// drawn on main stage 0, with the level tick's request scan.
TEST(ObjectAllocations, NoneWhileACrowdMovesMeetsTheHeroAndIsDrawn)
{
    wob::SetProgramDir(WOB_GAME_DIR);
    wob::GameSettings = wob::SettingsDefaults;
    wob::InitScreen();
    wob::RegisterGame();
    ASSERT_TRUE(wob::SetUpStage(wob::StageSet::Main, 0));
    wob::ResetObjectEngine();
    wob::ResetObjects();
    static objmix::Mix mix;
    objmix::BuildMix(mix);
    const wob::CellPos start = wob::Level.StartCell;
    ASSERT_EQ(objmix::SpawnCrowd(mix, wob::ObjectSlotCount, start.x, start.y), wob::ObjectSlotCount);
    wob::Level.LevelLive = true;

    gAllocations = 0;
    gCounting = true;
    wob::HeroEventList events;
    long live = 0;
    for (int frame = 0; frame < 300; ++frame) {
        wob::UpdateObjects();
        const int32_t heroX = 80 * start.x + 40 + 4 * (frame % 60) - 120;
        wob::HeroInteract(heroX, 56 * (start.y + 1), 18, 26, frame % 100 < 30, 6, frame % 40 - 20, events);
        wob::AdvanceObjectAnimations();
        for (int layer = 1; layer <= 4; ++layer)
            wob::DrawObjects(layer);
        wob::RestartRequestScan();
        while (wob::NextDueRequest().kind != 0) {
        }
        live += wob::LiveObjectCount();
    }
    gCounting = false;
    EXPECT_EQ(gAllocations.load(), 0);
    EXPECT_GT(live, 0);
    wob::Level.LevelLive = false;
    wob::ResetObjectEngine();
    wob::ResetPlay();
    wob::ResetPlayLinks();
    wob::ResetFlowLinks();
}

// A stage full of catalogue objects played whole: creatures walking on
// every floor, crates, a check point, a platform, a falling plank, letters
// and rows of coins and diamonds, while Wobbert walks to and fro, hops,
// stomps, takes pick-ups and gets hurt; the level tick serves what all of
// that queues and the status bar counts along.
TEST(PlayStepAllocations, NoneOnAStageFullOfObjects)
{
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("wob_alloc_busy_" + std::to_string(::getpid()) + ".stage");
    std::ofstream(path) << wobtest::BusyStageSource(WOB_SOURCE_DIR "/assets/stages/");
    wob::SetProgramDir(WOB_GAME_DIR);
    wob::GameSettings = wob::SettingsDefaults;
    wob::InitScreen();
    wob::RegisterGame();
    wob::SourceStage stage;
    std::string error;
    const bool opened = stage.Open(path.string(), wob::StageSet::Main, 0, error);
    std::filesystem::remove(path);
    ASSERT_TRUE(opened) << error;
    wob::LevelSource = &stage.Entries();
    ASSERT_TRUE(wob::SetUpStage(wob::StageSet::Main, 0));
    ASSERT_TRUE(wob::Level.LevelLive);
    for (int i = 0; i < 40; ++i) // the opening fade brings the crowd in
        wob::PlayStep();
    ASSERT_GE(wob::LiveObjectCount(), 90) << "the pen should be crowded";

    gAllocations = 0;
    gCounting = true;
    long least = wob::ObjectSlotCount;
    for (int frame = 0; frame < 600; ++frame) {
        const int phase = frame % 240;
        wob::HeldKeys[wob::BtnRight] = phase < 120;
        wob::HeldKeys[wob::BtnLeft] = phase >= 120;
        wob::HeldKeys[wob::BtnJump] = phase % 50 < 12;
        wob::HeldKeys[wob::BtnRun] = frame >= 300;
        wob::LevelWide.energy = 2; // hurt often, never killed
        wob::PlayStep();
        least = std::min<long>(least, wob::LiveObjectCount());
    }
    gCounting = false;
    wob::ClearKeys();
    EXPECT_EQ(gAllocations.load(), 0);
    EXPECT_GE(least, 30) << "the crowd thinned out too early to count";
    wob::ResetPlay();
    wob::ResetPlayLinks();
    wob::ResetFlowLinks();
}
