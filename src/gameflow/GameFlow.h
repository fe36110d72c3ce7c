#pragma once
// The frame driver: the game-flow state machine that the main window steps
// once per frame. Every long activity (logo, title, demonstration, stage
// selection, a stage, menus, result pages, high scores, game over) is a state
// that advances one step per call; nothing waits.
#include "gameflow/FlowLinks.h"

#include <cstdint>
#include <string>

namespace wob {

enum GameStateCode : uint8_t {
    gsSwitch = 0,
    gsLogoStart = 1,
    gsLogo = 2,
    gsTitle = 3,
    gsIntroPlay = 4,
    gsStageSelect = 5,
    gsPlay = 6,
    gsPauseMenu = 7,
    gsStageFailed = 8,
    gsGameCompleted = 11,
    gsAllPerfect = 12,
    gsHighScores = 13,
    gsGameOver = 14,
    gsQuit = 15
};

struct StageSnapshot {
    int32_t stage = 0;
    int32_t lives = 0;
    int32_t score = 0;
    int32_t maxEnergy = 0;
};

struct GameFlowState {
    bool InitDone = false;   // InitGame has run
    bool Started = false;    // InitGame got past the data check
    uint8_t GameState = gsSwitch;
    uint8_t PendingState = gsSwitch;
    int32_t FrameCounter = 0;
    bool LeaveRequested = false;
    bool StageNeedsStart = true;
    bool PracticeMode = false;
    bool ExpansionSet = false;
    int SlotBase = 0;
    int32_t CurrentSlot = 0;
    int ProgressRow = 0;
    int ProgressColumn = 0;
    int32_t NewScoreRank = -1;
    int32_t PendingBonus = 0;
    int32_t StartStage = 0;
    StageSnapshot StageStart;
    int32_t ScoreMirror = 0;
    bool Failed = false;        // the stage just ended missed the minimum
    bool PrevButtonA = false;
    bool PrevButtonB = false;
    uint8_t RecordingToggle = 0;
    int32_t RecordingLength = 0; // frames of the demonstration's running recording
    bool InPlay = false;         // last requested state was 4 or 6
    bool BlinkAllowed = false;   // the title's PRESS [ENTER] may blink
    bool TitleRestarting = false; // a key after frame 1400 started the title's closing fade
    bool LogoInFontBuffer = false;
    int SavedBorderColumns = 0;
    int SavedBorderRows = 0;
    std::string StartupError;    // in the game's 8-bit character set
};

extern GameFlowState Flow;

// Lengths of the demonstration's two recordings, in frames.
constexpr int32_t IntroLongFrames = 1820;
constexpr int32_t IntroShortFrames = 1575;

// One frame of the game; false when the program must close now.
bool GameStep();
void RequestState(uint8_t state);
void InitGame();
void StartMainGame();

// The font buffer holds the text font or the title logo picture; these swap
// it, each only when the other one is loaded.
void LoadFontBuffer();
void LoadLogoBuffer();
// Loads the text font whatever the buffer holds (a stage's set-up does).
void ReloadFontBuffer();

// A stage's set-up routine: reloads the text font, copies the stage's
// descriptor into CurrentLevel and loads its level. False when the set has
// no such stage.
bool SetUpStage(StageSet set, int stage);

// The stage track of a stage number: file name without ".ogg", and the byte
// position in the stream where it loops.
struct StageTrack {
    const char* name;
    int32_t loop;
};
StageTrack StageTrackFor(int stage);

// True when button A or B is held now and was not in the previous frame.
bool ButtonANewlyPressed();
bool ButtonBNewlyPressed();

// Starts a new game straight in a stage, skipping logo, title and menus, on
// the given difficulty (for this run only: the settings file keeps the
// player's own), booked as in file 1 of the set (training books nothing).
// Used by the runner's --start.
bool StartStageDirectly(StageSet set, int stage, uint8_t difficulty = 1);

// Back to the state of a program that has just started (for tests).
void ResetGameFlow();

} // namespace wob
