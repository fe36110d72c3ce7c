#pragma once
// One level, from loading its data until it is left: the play step in its
// fixed order, the opening and closing fades, the flashes, relocations after
// a lost life or a dive, the retry prompt for unreadable level data, and the
// services the level content calls.
#include <cstdint>

#include "play/codes/HeroModes.h"
#include "play/codes/SpawnKinds.h"

namespace wob {

class LevelEntries;

struct CellPos {
    int32_t x = 0;
    int32_t y = 0;
};

struct LevelState {
    bool Leaving = false;     // the level is being left; PlayStep answers false at the end of the frame
    bool Relocate = false;    // re-enter at NextStart at the end of this frame
    bool CentreStart = false; // place the hero half a cell further right on the next entry
    bool Aborted = false;     // given up (unreadable data, or the counters' alarm)
    bool LevelLive = false;   // entered and running
    CellPos StartCell;
    CellPos NextStart;
    CellPos Checkpoint;
    CellPos CheckpointOffset; // the object-world offset given with the checkpoint (kept, not applied)
    bool FadeIn = false;
    bool FadeOut = false;
    int32_t FadeStep = 0;     // 0..24
    int32_t FadeStage = 0;    // palette range of the opening fade
    int32_t BlueFlash = -1;   // strength, -1 off
    int32_t GlowFlash = -1;
    int32_t FrameCounter = 0; // every PlayStep call, skipped or not
    bool RetryPrompt = false; // the level data could not be read: waiting for F1 or F2
    uint8_t LevelEntries[3] = {0, 0, 0};
};

extern LevelState Level;

// Loads the level from its three DATA.DAT entries (the descriptor is already
// in CurrentLevel), enters it and draws its first frame. When the data
// cannot be read the retry prompt shows and the following PlaySteps wait
// for F1 (try again) or F2 (give up).
void LoadLevel(uint8_t headerEntry, uint8_t mapEntry, uint8_t blockEntry);
// One frame of the level; false on the frame it has been left.
bool PlayStep();
// Starts the closing fade if none runs; true once it is complete.
bool RequestFadeOut();
// True once the opening fade has finished.
bool FadeInFinished();
void EnterLevel();

// Services for the level content.
void SetCheckpoint(int x, int y, int offsetX, int offsetY);
void FinishLevel(int stages);
void LoseLife();
// The door or dive spot destTag under doorId; he comes out in heroMode (a
// HeroModeCode).
void GoThroughDoor(int doorId, int destTag, int heroMode);
// Cells of the playable map whose Tag is in the 256-bit set (32 bytes).
int CountTaggedCells(const uint8_t set[32]);
void StartBlueFlash(int strength);
void StartGlowFlash(int strength);
// trunc(280 * 65536 * sin(angle degrees)), for any integer angle.
int32_t Sine(int angle);

// Where the level data of the three entries is read: DATA.DAT unless a
// stage played from its source (or a test) serves them from memory.
extern LevelEntries* LevelSource;

// Loads the running level's entries again (its source was edited) and
// enters it anew: at the last check point when the new map still has a
// check point there, at the start marker otherwise.
void ReloadLevel();

// Back to the state of a program that has just started (for tests).
void ResetPlay();
// Gives the runner's trace the play step's flags. (The game flow's links to
// the play step are registered by the game flow.)
void RegisterPlay();

} // namespace wob
