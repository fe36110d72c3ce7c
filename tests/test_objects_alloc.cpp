// Nothing is allocated while a full crowd of objects moves, meets the hero
// and is drawn on a real stage. The counting sits under operator new (this
// binary's own counting operator new ends in malloc), so it sees every
// allocation whatever asks for it.
#include "content/Register.h"
#include "content/Stages.h"
#include "data/Archive.h"
#include "data/Settings.h"
#include "gameflow/FlowLinks.h"
#include "play/Camera.h"
#include "play/Play.h"
#include "play/PlayLinks.h"
#include "play/objects/Objects.h"
#include "test_objects_mix.h"
#include "video/Screen.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer) || __has_feature(thread_sanitizer)
#define WOB_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define WOB_SANITIZED 1
#endif

namespace {
std::atomic<bool> gCountMallocs{false};
std::atomic<long> gMallocs{0};
} // namespace

#if !defined(WOB_SANITIZED) && defined(__GLIBC__)
// glibc's allocator under its own name; the sanitizers bring a malloc of
// their own, so this counting is left out of sanitized builds.
extern "C" void* __libc_malloc(std::size_t size);
extern "C" void* malloc(std::size_t size)
{
    if (gCountMallocs.load(std::memory_order_relaxed))
        gMallocs.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
#define WOB_COUNTS_MALLOC 1
#endif

TEST(ObjectAllocations, NoneWhileACrowdMovesMeetsTheHeroAndIsDrawn)
{
#ifndef WOB_COUNTS_MALLOC
    GTEST_SKIP() << "allocations are not counted in this build";
#else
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

    gMallocs = 0;
    gCountMallocs = true;
    void* volatile probe = std::malloc(32);
    gCountMallocs = false;
    std::free(probe);
    ASSERT_EQ(gMallocs.load(), 1) << "the counting sees allocations";

    gMallocs = 0;
    gCountMallocs = true;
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
    gCountMallocs = false;
    EXPECT_EQ(gMallocs.load(), 0);
    EXPECT_GT(live, 0);
    wob::Level.LevelLive = false;
    wob::ResetObjectEngine();
    wob::ResetPlay();
    wob::ResetPlayLinks();
    wob::ResetFlowLinks();
#endif
}
