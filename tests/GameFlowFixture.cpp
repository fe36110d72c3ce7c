/*
 * Builds a clean game flow for each test and steers it through fakes. SetUp resets the game's
 * global state, then points every hook it fills in Links at a small lambda that reads or records
 * in the fixture's Fakes object through gFakes. A test changes those fields, steps the flow frame
 * by frame and checks the state or the recorded calls.
 */
#include "GameFlowFixture.h"

#include "gameflow/Screens.h"

#include <unistd.h>

#include <filesystem>

namespace wobtest {

Fakes* gFakes = nullptr;

using namespace wob;

namespace {
// A program folder of the tests' own, with the built DATA.DAT and no
// settings or save files, so that nothing a player or another run left
// behind changes what the tests see.
std::string TestProgramDir()
{
    // The folder is made once per process; the process id in its name keeps test programs running
    // side by side apart.
    static const std::string dir = [] {
        const std::filesystem::path d =
            std::filesystem::temp_directory_path() / ("wob_flow_" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        std::filesystem::copy_file(std::filesystem::path(WOB_GAME_DIR) / "DATA.DAT", d / "DATA.DAT",
                                   std::filesystem::copy_options::overwrite_existing);
        return d.string();
    }();
    // Runs on every call, so settings written by one test do not reach the next; a file that is
    // not there is no error.
    std::filesystem::remove(std::filesystem::path(dir) / SettingsFileName);
    return dir;
}
} // namespace

void GameFlowTest::SetUp()
{
    fakes = Fakes{};
    gFakes = &fakes;
    SetProgramDir(TestProgramDir());
    GameSettings = SettingsDefaults;
    ResetGameFlow();
    ResetFlowLinks();
    ResetSaveData();
    ResetPlayModes();
    ResetScreen();
    ResetPalette();
    ResetSounds();
    ClearKeys();
    ClearJoystick();
    KeyboardTyping = false;

    // These lambdas capture nothing, so they reach the current test's values only through gFakes,
    // which must be set while they are installed.
    Links.PlayStep = [] { return gFakes->playStep(); };
    Links.RequestFadeOut = [] { return gFakes->fadeOutDone; };
    Links.FadeInFinished = [] { return gFakes->fadeInDone; };
    Links.ExitForcedOpen = [] { return gFakes->exitForcedOpen; };
    Links.SetUpStage = [](StageSet set, int stage) {
        gFakes->stagesSetUp.push_back({set, stage});
        return true;
    };
    Links.CoinsTotal = [] { return gFakes->coinsTotal; };
    Links.DiamondsTotal = [] { return gFakes->diamondsTotal; };
    Links.StartRecording = [](Recording r) { gFakes->recordings.push_back(r); };
    Links.MenuPage = [] { return gFakes->menuPage; };
    Links.MenuAction = [] { return gFakes->menuAction; };
    Links.OpenMenuPage = [](int p) {
        gFakes->openedPages.push_back(p);
        gFakes->menuPage = p;
    };
    Links.CloseAllMenus = [] {
        gFakes->menuPage = 0;
        gFakes->menuAction = 0;
    };
    Links.MenuNeedsDrawing = [] { return gFakes->menuNeedsDrawing; };
    Links.PlayConfirmSound = [] { ++gFakes->confirmSounds; };
    // Counts down per call: with 2 frames set it answers true, true, then false.
    Links.StageSelectStep = [] { return gFakes->stageSelectFrames-- > 0; };
    // The count only runs while closing; before that the page stays up however often it is
    // stepped.
    Links.ResultPageStep = [](bool closing) { return !closing || gFakes->resultFrames-- > 0; };
    Links.HighScoreStep = [] { return gFakes->highScoreFrames-- > 0; };
}

void GameFlowTest::TearDown()
{
    ResetFlowLinks();
    ResetGameFlow();
    ResetPlayModes();
    // Cleared last, once the links that use it have been reset.
    gFakes = nullptr;
}

bool GameFlowTest::Step(int n)
{
    // Does not stop early when a step answers false, and n = 0 gives true.
    bool r = true;
    for (int i = 0; i < n; ++i)
        r = GameStep();
    return r;
}

bool GameFlowTest::StepUntilState(uint8_t s, int limit)
{
    for (int i = 0; i < limit; ++i) {
        if (Flow.GameState == s)
            return true;
        GameStep();
    }
    // Looks once more, so a state reached by the very last allowed step still counts.
    return Flow.GameState == s;
}

void GameFlowTest::StartIn(StageSet set, int stage)
{
    InitScreen();
    InitGame();
    // A failed ASSERT leaves only this function, not the test that called it.
    ASSERT_TRUE(Flow.StartupError.empty());
    ASSERT_TRUE(StartStageDirectly(set, stage));
    Step();
    ASSERT_EQ(Flow.GameState, gsPlay);
}

} // namespace wobtest
