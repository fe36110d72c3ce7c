#pragma once
// The status bar below the play area: lives, coins, diamonds and the score
// in the 320 x 32 status strip, which doubles as the two-line message panel;
// and the two indicators drawn over the top of the play area itself, the row
// of hearts (energy) and the bonus word whose letters fly in and out.
#include <cstdint>
#include <string_view>

namespace wob {

constexpr int BonusWordLength = 7;
constexpr int MessageLineLength = 80;

struct StatusBarState {
    // What the bar shows now: lives, coins and diamonds right-aligned in 3
    // characters, the score in 9 digits. A 0 byte is a forgotten character,
    // redrawn whatever it becomes.
    char shownLives[4] = {};
    char shownCoins[4] = {};
    char shownDiamonds[4] = {};
    char shownScore[10] = {};
    int32_t displayedScore = 0; // counts up to the real score by 3 a frame
    // -1 idle (the counters show); above 0 a message is up (the frames it
    // still stays once fully written); 0 the message has just ended.
    int32_t messageState = -1;
    bool barDrawn = false; // the counters' frame is drawn since the last message
    char messageLines[2][MessageLineLength + 1] = {};
    int32_t messageNext[2] = {}; // next character to write in each line
    int32_t messageX[2] = {};    // where it goes
    int32_t heartBlink = 70;     // frames left of the blink of a changed heart
    int32_t heartsShown = 0;     // the energy when the blink started
    int32_t wordTimer = 160;     // frames left of the bonus word, -1 off
    int32_t wordHighlight = 0;   // the letter just collected, 1..7, 0 none
};

extern StatusBarState StatusBar;

// Where the counters sit: their digit counts move the coin and diamond
// blocks so the three groups stay evenly spread.
struct StatusLayout {
    int livesX;
    int coinsX;
    int diamondsX;
    int scoreX;
};
// Digits of a counter as the bar shows it (capped at 999): 1..3.
int StatusDigitCount(int32_t value);
StatusLayout StatusBarLayout(int32_t lives, int32_t coins, int32_t diamonds);
// The left edge of character place p (1..3) of a counter block at base,
// after `shift` pixels of leading spaces.
constexpr int CounterDigitX(int base, int place, int shift) { return 11 * place + base - shift - 3; }
// The left edge of score digit p (1..9).
constexpr int ScoreDigitX(int place) { return 198 + 11 * place; }
constexpr int StatusDigitY = 5;

// The bar itself: on stage entry (full) and once per frame.
void UpdateStatusBar(bool full);
// The hearts and the bonus word, into the play page, once per frame.
void DrawPlayIndicators();
// Writes a two-line message into the bar, a character a frame, and keeps it
// `duration` frames. Re-posting the same message keeps it up; a different
// one cuts it off.
void ShowStatusMessage(std::string_view line1, std::string_view line2, int32_t duration);
int32_t MessageState();
// A letter of the bonus word was collected (highlight 1..7), or the duck
// asks to see the word (0).
void ShowBonusWord(int32_t highlight);

// Which heart picture heart i shows this frame: 0 full, 1 empty, 2 just
// gained, 3 just lost.
enum class HeartPicture : uint8_t { Full, Empty, Gained, Lost };
HeartPicture HeartShown(int index, int32_t energy, int32_t heartsShown, int32_t heartBlink);
// The play-area top of the word's letters at this timer value.
int BonusWordY(int32_t wordTimer, int32_t maximumEnergy);
// Whether letter `place` (1..7) of the word is drawn at this timer value.
bool BonusLetterVisible(const char* word, int place, int32_t wordTimer, int32_t highlight);

// Puts the status bar's pair of links into the play step.
void RegisterStatusBar();
void ResetStatusBar();

} // namespace wob
