// Wobbert's update on main stage 0: running right with the jump button
// going up and down, so walls, landings, the speed cap and the feet codes
// all take their turn.
#include "content/Register.h"
#include "content/Stages.h"
#include "data/Archive.h"
#include "data/Settings.h"
#include "play/Keyboard.h"
#include "play/Play.h"
#include "play/hero/Hero.h"
#include "play/levels/LevelMap.h"
#include "video/Screen.h"

#include <benchmark/benchmark.h>

namespace {

void BM_HeroUpdate(benchmark::State& state)
{
    wob::SetProgramDir(WOB_GAME_DIR);
    wob::GameSettings = wob::SettingsDefaults;
    wob::InitScreen();
    wob::RegisterGame();
    wob::ResetPlayer();
    wob::SetUpStage(wob::StageSet::Main, 0);
    wob::HeldKeys[wob::BtnRight] = true;
    wob::HeldKeys[wob::BtnRun] = true;
    int frame = 0;
    for (auto _ : state) {
        wob::HeldKeys[wob::BtnJump] = (frame / 40) % 2 == 0;
        wob::HeroUpdate();
        if (++frame % 1500 == 0 || wob::Hero.HeroMode != 0) {
            wob::SetHeroMode(0, 0, 0);
            wob::PlaceHero(wob::Level.StartCell.x, wob::Level.StartCell.y, false);
        }
    }
    wob::ClearKeys();
}
BENCHMARK(BM_HeroUpdate);

} // namespace
