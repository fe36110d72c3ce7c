// Wobbert's update on main stage 0: running right with the jump button
// going up and down, so walls, landings, the speed cap and the feet codes
// all take their turn; alone, and among a crowd of 255 objects of every
// kind that he meets (his contacts with them are part of his update).
#include "content/Stages.h"
#include "data/Archive.h"
#include "data/Settings.h"
#include "gameflow/GameFlow.h"
#include "gameflow/GameLinks.h"
#include "play/Keyboard.h"
#include "play/Play.h"
#include "play/hero/Hero.h"
#include "play/levels/LevelMap.h"
#include "play/objects/Objects.h"
#include "video/Screen.h"

#include "../tests/test_objects_mix.h"

#include <benchmark/benchmark.h>

namespace {

objmix::Mix gMix;

void BM_HeroUpdate(benchmark::State& state)
{
    const int crowd = static_cast<int>(state.range(0));
    wob::SetProgramDir(WOB_GAME_DIR);
    wob::GameSettings = wob::SettingsDefaults;
    wob::InitScreen();
    wob::RegisterGame();
    wob::ResetPlayer();
    wob::SetUpStage(wob::StageSet::Main, 0);
    wob::ResetObjectEngine();
    wob::ResetObjects();
    if (crowd > 0) {
        objmix::BuildMix(gMix);
        objmix::SpawnCrowd(gMix, crowd, wob::Level.StartCell.x, wob::Level.StartCell.y);
    }
    wob::HeldKeys[wob::BtnRight] = true;
    wob::HeldKeys[wob::BtnRun] = true;
    int frame = 0;
    for (auto _ : state) {
        wob::HeldKeys[wob::BtnJump] = (frame / 40) % 2 == 0;
        wob::HeroUpdate();
        if (++frame % 1500 == 0 || wob::Hero.HeroMode != wob::ModeNormal) {
            wob::SetHeroMode(wob::ModeNormal, 0, 0);
            wob::PlaceHero(wob::Level.StartCell.x, wob::Level.StartCell.y, false);
        }
    }
    state.counters["objects"] = wob::LiveObjectCount();
    wob::ClearKeys();
    wob::ResetObjectEngine();
}
BENCHMARK(BM_HeroUpdate)->Arg(0)->Arg(255);

} // namespace
