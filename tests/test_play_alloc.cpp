// Nothing is allocated while a stage is played: every buffer of the play
// engine exists from start-up.
#include "content/Register.h"
#include "content/Stages.h"
#include "data/Archive.h"
#include "data/Settings.h"
#include "gameflow/FlowLinks.h"
#include "play/Keyboard.h"
#include "play/Play.h"
#include "play/PlayLinks.h"
#include "video/Screen.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> gAllocations{0};
std::atomic<bool> gCounting{false};
} // namespace

// Counting versions of the global allocation functions for this test binary.
void* operator new(std::size_t n)
{
    if (gCounting)
        ++gAllocations;
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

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
