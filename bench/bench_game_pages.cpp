// What the game's own menus and the stage selection cost per frame: a menu
// frame over the title scene (the scene stepped once more, the box, its
// items and the cursor), and the stage-selection page's frame with its grid
// redrawn, besides the page's whole set-up.
#include "audio/AudioDevice.h"
#include "data/Archive.h"
#include "data/Settings.h"
#include "gameflow/GameFlow.h"
#include "gameflow/SaveData.h"
#include "gameflow/menus/Menus.h"
#include "gameflow/select/Pages.h"
#include "play/Keyboard.h"
#include "shell/MainForm.h"
#include "shell/Program.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using namespace wob;

class QuietDevice final : public ShellDevice {
public:
    void ShowError(const std::string&) override {}
    void Present() override {}
};

// A started game on its title screen with the main menu open.
struct TitleWithMenu {
    QuietDevice device;
    TMainForm form{device};
    bool ok = false;
    TitleWithMenu()
    {
        SetProgramDir(WOB_GAME_DIR);
        GameSettings = SettingsDefaults;
        RegisterProgramLinks();
        form.FormCreate();
        for (int t = 0; t < 4000 && !InMenu(); ++t) {
            if (Flow.GameState == gsTitle && Flow.FrameCounter > 460 && !KeyPressed())
                KeyEvent(VkReturn, true);
            form.DXTimerTimer();
            form.PassTime(AudioUnitsPerTick);
        }
        KeyEvent(VkReturn, false);
        ok = InMenu();
    }
    static bool InMenu() { return Flow.GameState == gsTitle && Menu.Page == PageMain; }
};

void BM_MenuFrameOverTitle(benchmark::State& state)
{
    auto title = std::make_unique<TitleWithMenu>();
    if (!title->ok) {
        state.SkipWithError(("the main menu did not open on the title (state " + std::to_string(Flow.GameState) +
                             ", frame " + std::to_string(Flow.FrameCounter) + ")").c_str());
        return;
    }
    int64_t drawn = 0;
    for (auto _ : state) {
        // Every measured frame draws the scene once more, the box and its
        // items, then the cursor; the scene advances a frame each time, so
        // when the attract play has run out the title starts over, unmeasured.
        if (!TitleWithMenu::InMenu()) {
            state.PauseTiming();
            title = std::make_unique<TitleWithMenu>();
            state.ResumeTiming();
        }
        Menu.BoxDrawn = false;
        title->form.DXTimerTimer();
        drawn += Menu.BoxDrawn && TitleWithMenu::InMenu();
    }
    // Near 1 when the measured frames drew the box over the title.
    state.counters["box_drawn"] = static_cast<double>(drawn) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_MenuFrameOverTitle)->Unit(benchmark::kMicrosecond);

void PrepareSlot()
{
    SetProgramDir(WOB_GAME_DIR);
    GameSettings = SettingsDefaults;
    ResetSaveData();
    StageRecord r;
    r.coinTotal = 30;
    r.coins = 21;
    r.diamondTotal = 5;
    r.diamonds = 4;
    r.advance = 16;
    for (int stage = 0; stage < 18; ++stage)
        WriteStageRecord(0, stage / 6, stage % 6, r); // every cell drawn with its percentage
    Flow.CurrentSlot = 0;
    Flow.ProgressRow = 1;
    Flow.ProgressColumn = 2;
}

void BM_StageSelectFrame(benchmark::State& state)
{
    RegisterProgramLinks();
    QuietDevice device;
    TMainForm form(device);
    form.FormCreate();
    form.DXTimerTimer(); // the game has started up
    PrepareSlot();
    SetUpStageSelect();
    Flow.FrameCounter = 10;
    for (auto _ : state) {
        Pages.GridRedraw = true;
        benchmark::DoNotOptimize(StageSelectStep());
    }
    form.FormClose();
}
BENCHMARK(BM_StageSelectFrame)->Unit(benchmark::kMicrosecond);

void BM_StageSelectSetUp(benchmark::State& state)
{
    RegisterProgramLinks();
    QuietDevice device;
    TMainForm form(device);
    form.FormCreate();
    form.DXTimerTimer();
    PrepareSlot();
    for (auto _ : state)
        SetUpStageSelect();
    form.FormClose();
}
BENCHMARK(BM_StageSelectSetUp)->Unit(benchmark::kMicrosecond);

} // namespace
