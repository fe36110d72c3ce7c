#pragma once
// The pages between the stages: the stage-selection grid of the save slot,
// the page of a stage that missed its minimum, the two ending pages and the
// high-score table with its name entry. Each page is drawn at its set-up and
// then stepped once per frame; a step answers true while its page runs.
#include <cstdint>
#include <string>

namespace wob {

struct PageState {
    bool GridRedraw = false;
    bool Closing = false;     // the fade-out runs; finished when it reaches 0
    bool BackSoundPlayed = false;
    bool PrevLeft = false, PrevRight = false, PrevUp = false, PrevDown = false;
    // The high-score page's name entry.
    std::string TypedName;
    int NameWidthLimit = 0;
    int32_t BlinkCounter = 0;
};
extern PageState Pages;

// Archive entries of the stage-selection pictures: the first look and the
// reached look, for the main and the expansion levels.
constexpr int StagePicturesMainFirst = 8;
constexpr int StagePicturesMainReached = 9;
constexpr int StagePicturesExpansionFirst = 10;
constexpr int StagePicturesExpansionReached = 11;
constexpr int StagePictureSide = 44;

// Drawing the grid, and where its cells are.
int GridCellX(int column); // left of the cell's picture
int GridCellY(int row);

void SetUpStageSelect();
bool StageSelectStep();

// state: 8 stage failed, 11 game completed, 12 all stages at 100 %.
void SetUpResultPage(int state);
bool ResultPageStep(bool closingAllowed);

void SetUpHighScores();
bool HighScoreStep();

// The lines of the result pages in the current language (for the pages and
// their tests).
struct ResultLines {
    std::string heading; // empty for the stage-failed page
    std::string lines[6];
};
ResultLines StageFailedLines(int percent, int coins, int diamonds, int minimum);
ResultLines GameCompletedLines();
ResultLines AllPerfectLines(int fileNumber);

// The heading line of the stage-selection page.
std::string StageSelectHeading(int fileNumber, int percent, int64_t totalScore);
// The slot's total score: its stage scores added, kept within 0..999,999,999.
int32_t SlotTotalScore(int slot);

// The high-score page takes a typed character when the font has it and the
// name stays within its width (the character in capitals; 0 when refused).
uint8_t AcceptNameCharacter(const std::string& name, uint8_t typed, int widthLimit);

// Plugs the stage selection, the result pages and the high-score page into
// the frame driver.
void RegisterPages();
void ResetPages();

} // namespace wob
