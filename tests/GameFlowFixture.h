#pragma once
// A game flow with every linked subsystem replaced by a fake that records
// what the flow asked of it.
#include "audio/Sound.h"
#include "data/Archive.h"
#include "data/Joystick.h"
#include "data/Settings.h"
#include "gameflow/FlowLinks.h"
#include "gameflow/GameFlow.h"
#include "gameflow/SaveData.h"
#include "play/Counters.h"
#include "play/Keyboard.h"
#include "play/PlayModes.h"
#include "video/Palette.h"
#include "video/Screen.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace wobtest {

struct Fakes {
    std::function<bool()> playStep = [] { return true; };
    bool fadeOutDone = true;
    bool fadeInDone = true;
    bool exitForcedOpen = false;
    int coinsTotal = 10;
    int diamondsTotal = 0;
    int menuPage = 0;
    int menuAction = 0;
    bool menuNeedsDrawing = false;
    std::vector<int> openedPages;
    std::vector<wob::Recording> recordings;
    std::vector<std::pair<wob::StageSet, int>> stagesSetUp;
    int stageSelectFrames = 0; // frames the selection page runs before it is finished
    int resultFrames = 0;
    int highScoreFrames = 0;
    int confirmSounds = 0;
};

extern Fakes* gFakes;

class GameFlowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs GameStep n times; answers the last result.
    bool Step(int n = 1);
    // Steps until the flow is in state s (at most limit frames).
    bool StepUntilState(uint8_t s, int limit = 5000);
    // Starts the game and goes straight into a stage of a set.
    void StartIn(wob::StageSet set, int stage);
    void PressKey(uint16_t vk) { wob::KeyEvent(vk, true); }

    Fakes fakes;
};

} // namespace wobtest
