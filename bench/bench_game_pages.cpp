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
        for (int t = 0; t < 4000 && Menu.Page == PageNone; ++t) {
            if (Flow.GameState == gsTitle && Flow.FrameCounter > 460 && !KeyPressed())
                KeyEvent(VkReturn, true);
            form.DXTimerTimer();
            form.PassTime(AudioUnitsPerTick);
        }
        KeyEvent(VkReturn, false);
        ok = Menu.Page == PageMain;
    }
    ~TitleWithMenu() { form.FormClose(); }
};

void BM_MenuFrameOverTitle(benchmark::State& state)
{
    TitleWithMenu title;
    if (!title.ok) {
        state.SkipWithError(("the main menu did not open on the title (state " + std::to_string(Flow.GameState) +
                             ", frame " + std::to_string(Flow.FrameCounter) + ")").c_str());
        return;
    }
    for (auto _ : state) {
        Menu.BoxDrawn = false; // the scene, the box and its items again, then the cursor
        title.form.DXTimerTimer();
    }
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
