/*
 * Draws the strip of lives, coins, diamonds and score, the timed messages that take its place, and
 * the hearts and bonus word that lie over the play page. RegisterStatusBar hands UpdateStatusBar
 * and DrawPlayIndicators to the play links; both do nothing during demo play. They share
 * StatusBar, whose timers step once per call, so the calling rate sets the speed of blinking,
 * message writing and score counting. messageState says what the strip shows: -1 the counters, a
 * positive value a message, 0 a finished message whose empty panel the next update replaces with a
 * fresh bar.
 */
#include "content/statusbar/StatusBar.h"

#include <algorithm>
#include <cstring>

#include "content/ObjectPictures.h"
#include "content/level/LevelState.h"
#include "play/Counters.h"
#include "play/PlayLinks.h"
#include "play/PlayModes.h"
#include "video/Blocks.h"
#include "video/Font.h"
#include "video/FrameRings.h"
#include "video/Screen.h"

namespace wob {

StatusBarState StatusBar;

namespace {

constexpr int CounterCap = 999;
constexpr int LivesX = 34;
constexpr int ScoreX = 209;
constexpr int IconY = 8;
constexpr int HeartBlinkFrames = 70;
constexpr int WordFrames = 160;
constexpr int WordStarFrame = 80;   // a completed word turns into stars here
constexpr int WordBlinkUntil = 106; // the new letter blinks while the timer is above
constexpr int LetterWidth = 20;
constexpr int LetterHeight = 16;
constexpr int LetterPitch = 24;
// The last letter has no gap after it, hence the 4 taken off: seven letters are 7 * 24 - 4 = 164
// wide, which puts the word at x 78.
constexpr int WordLeft = (320 - (BonusWordLength * LetterPitch - 4)) / 2;
constexpr int HeartSize = 12;
// Same colour as the inside of RaisedFrame, so clearing the panel leaves the frame looking
// untouched.
constexpr int PanelColour = 25;

const uint8_t* const LetterPictures[BonusWordLength] = {PicLetter1, PicLetter2, PicLetter3, PicLetter4,
                                                        PicLetter5, PicLetter6, PicLetter7};
// DrawHearts indexes this by the value of HeartPicture, so the order must match that enum.
const uint8_t* const HeartPictures[4] = {PicHeartFull, PicHeartEmpty, PicHeartGained, PicHeartLost};

// The raised frame the menus use, in the bar's own strip: t0..t8 colour the
// rings and corners, t9 fills the inside.
constexpr uint8_t RaisedFrame[10] = {21, 22, 23, 24, 25, 26, 27, 28, 29, 25};

void DrawRaisedFrame(int x, int y, int width, int height)
{
    DrawFrameRings(
        x, y, width, height, RaisedFrame, [](int px, int py, uint8_t colour) { PutStatusPixel(px, py, colour); },
        [](int rx, int ry, int w, int h, uint8_t colour) { FillStatusRect(rx, ry, w, h, colour); });
}

// Icons lie on the bar's face: colour 0 lets it show through.
void DrawStatusIcon(int x, int y, int width, int height, const uint8_t* picture)
{
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            if (const uint8_t colour = picture[row * width + column])
                PutStatusPixel(x + column, y + row, colour);
}

void DrawBigDigit(int x, char digit)
{
    if (const uint8_t* pixels = BigDigitGlyph(static_cast<uint8_t>(digit)))
        DrawStatusImage(x, StatusDigitY, BigDigitWidth, BigDigitHeight, pixels);
}

int32_t CappedCounter(int index) { return std::clamp<int32_t>(GetCounter(index), 0, CounterCap); }

// Right-aligned in three characters.
void FormatCounter(int32_t value, char out[4])
{
    // Needs a value from 0 to 999, which CappedCounter ensures. 7 becomes two spaces and "7"; 105
    // keeps its middle zero because the tens test looks at the whole value.
    out[0] = value >= 100 ? static_cast<char>('0' + value / 100) : ' ';
    out[1] = value >= 10 ? static_cast<char>('0' + value / 10 % 10) : ' ';
    out[2] = static_cast<char>('0' + value % 10);
    out[3] = 0;
}

int DigitsIn(const char shown[4])
{
    int digits = 0;
    for (int p = 0; p < 3; ++p)
        digits += shown[p] >= '0' && shown[p] <= '9';
    return digits;
}

void ForgetShownCounters()
{
    // A zero byte is not a digit, so DigitsIn gives 0, which matches no real digit count, and each
    // later comparison with new text differs.
    std::memset(StatusBar.shownLives, 0, sizeof StatusBar.shownLives);
    std::memset(StatusBar.shownCoins, 0, sizeof StatusBar.shownCoins);
    std::memset(StatusBar.shownDiamonds, 0, sizeof StatusBar.shownDiamonds);
    std::memset(StatusBar.shownScore, 0, sizeof StatusBar.shownScore);
}

void DrawBarFrame(const StatusLayout& layout)
{
    ForgetShownCounters();
    DrawRaisedFrame(0, 0, StatusStripWidth, StatusStripRows);
    DrawStatusIcon(10, IconY, 22, 16, PicIconLife);
    DrawStatusIcon(32, IconY, 8, 16, PicIconTimes);
    DrawStatusIcon(layout.coinsX - 18, IconY, 16, 16, PicIconCoin);
    DrawStatusIcon(layout.coinsX - 2, IconY, 8, 16, PicIconTimes);
    DrawStatusIcon(layout.diamondsX - 18, IconY, 16, 16, PicIconDiamond);
    DrawStatusIcon(layout.diamondsX - 2, IconY, 8, 16, PicIconTimes);
    // A fresh bar shows the true score at once; only gains made after this are counted up.
    StatusBar.displayedScore = GetCounter(CntScore);
    // This also drops a message still running when a full update draws the bar.
    StatusBar.messageState = -1;
    StatusBar.barDrawn = true;
}

// Leading spaces pull the digits left, so a short number sits against its
// multiplication sign.
void DrawCounterDigits(int base, const char text[4], char shown[4], bool everyDigit)
{
    // A blank is recorded but not drawn, so it erases nothing. That works because a changed digit
    // count makes UpdateStatusBar repaint the whole bar first.
    int shift = 0;
    for (int p = 1; p <= 3; ++p) {
        const char c = text[p - 1];
        if (c == ' ') {
            shift += 10;
            shown[p - 1] = c;
            continue;
        }
        if (everyDigit || shown[p - 1] != c) {
            DrawBigDigit(CounterDigitX(base, p, shift), c);
            shown[p - 1] = c;
        }
    }
}

void CountUpScore(bool everyDigit)
{
    const int32_t score = GetCounter(CntScore);
    // Climbs by at most 3 per call and stops exactly on the score: from 100 to 104 it shows 103,
    // then 104. A score that falls is not followed down until the bar is redrawn.
    if (StatusBar.displayedScore < score)
        StatusBar.displayedScore = std::min(StatusBar.displayedScore + 3, score);
    int32_t value = std::clamp<int32_t>(StatusBar.displayedScore, 0, ScoreCap);
    char text[9];
    // Filled from the last digit backwards, so the nine places carry leading zeros.
    for (int p = 8; p >= 0; --p, value /= 10)
        text[p] = static_cast<char>('0' + value % 10);
    for (int p = 1; p <= 9; ++p)
        if (everyDigit || StatusBar.shownScore[p - 1] != text[p - 1]) {
            DrawBigDigit(ScoreDigitX(p), text[p - 1]);
            StatusBar.shownScore[p - 1] = text[p - 1];
        }
}

void ClearPanel() { FillStatusRect(2, 2, 316, 28, PanelColour); }

// The message panel writes one character a frame, line 1 then line 2; a
// single line sits in the middle of the panel.
void WriteMessageCharacter()
{
    StatusBarState& bar = StatusBar;
    const bool secondEmpty = bar.messageLines[1][0] == 0;
    for (int line = 0; line < 2; ++line) {
        const char c = bar.messageLines[line][bar.messageNext[line]];
        if (c == 0)
            continue;
        const int y = line == 0 ? (secondEmpty ? 9 : 2) : 16;
        const Glyph glyph = FindGlyph(static_cast<uint8_t>(c));
        if (glyph.pixels)
            DrawStatusImage(bar.messageX[line], y, glyph.width, glyph.height, glyph.pixels);
        // The position moves on even for a character without a picture, so it cannot hold up the
        // text.
        bar.messageX[line] += glyph.width;
        ++bar.messageNext[line];
        return;
    }
    // Reached only once both lines are written, so the duration counts from the last character.
    // Ten characters with duration 60 take 10 calls to write and 60 to wait; the call after that
    // brings the bar back.
    if (--bar.messageState == 0)
        ClearPanel();
}

// The star counts as collected, so a word already turned to stars still passes WordComplete and
// stays visible.
bool Collected(char c) { return (c >= 'A' && c <= 'Z') || c == '*'; }

bool WordComplete(const char* word)
{
    for (int j = 0; j < BonusWordLength; ++j)
        if (!Collected(word[j]))
            return false;
    return true;
}

void DrawBonusWord()
{
    char* word = LevelWide.bonusWord;
    // Needs a non-zero highlight, so a word merely being looked at is not converted. The timer
    // must pass through exactly this value, which ShowBonusWord can hold off.
    if (StatusBar.wordTimer == WordStarFrame && StatusBar.wordHighlight != 0 && WordComplete(word))
        for (int j = 0; j < BonusWordLength; ++j)
            word[j] = '*';
    const int y = PageOriginY() + BonusWordY(StatusBar.wordTimer, GetCounter(CntMaxEnergy));
    const int left = PageOriginX() + FineScroll() + WordLeft;
    for (int j = 0; j < BonusWordLength; ++j)
        if (BonusLetterVisible(word, j + 1, StatusBar.wordTimer, StatusBar.wordHighlight))
            DrawSprite(left + LetterPitch * j, y, LetterWidth, LetterHeight, LetterPictures[j], 0, false);
}

void DrawHearts()
{
    StatusBarState& bar = StatusBar;
    const int32_t energy = LevelWide.energy;
    // heartsShown keeps the old energy while the blink runs, so HeartShown can tell a gain from a
    // loss. A change during a running blink does not restart it.
    if (bar.heartBlink <= 0 && energy != bar.heartsShown)
        bar.heartBlink = HeartBlinkFrames;
    if (bar.heartBlink > 0 && --bar.heartBlink == 0)
        bar.heartsShown = energy;
    const int left = PageOriginX() + FineScroll() + 8 + 20 * BorderColumns();
    const int top = PageOriginY() + 5 + 14 * BorderRows();
    // However many hearts the duck has, the row stops at the page's edge.
    const int fit = (PageStride - FineScroll() - 8 - 20 * BorderColumns() - HeartSize) / 13 + 1;
    const int hearts = std::min(GetCounter(CntMaxEnergy), fit);
    for (int i = 0; i < hearts; ++i) {
        const HeartPicture picture = HeartShown(i, energy, bar.heartsShown, bar.heartBlink);
        DrawPageIcon(left + 13 * i, top, HeartSize, HeartSize, HeartPictures[static_cast<int>(picture)], 0, false);
    }
}

const StatusBarLinks StatusBarTable{
    .UpdateStatusBar = UpdateStatusBar,
    .DrawPlayIndicators = DrawPlayIndicators,
};

} // namespace

int StatusDigitCount(int32_t value)
{
    value = std::clamp(value, 0, CounterCap);
    return value >= 100 ? 3 : value >= 10 ? 2 : 1;
}

StatusLayout StatusBarLayout(int32_t lives, int32_t coins, int32_t diamonds)
{
    const int ld = StatusDigitCount(lives), cd = StatusDigitCount(coins), dd = StatusDigitCount(diamonds);
    // The shifts share out the room as digits come and go. With one digit each, coins start at 97
    // and diamonds at 159; a second digit in lives moves them to 103 and 162.
    return {LivesX, 97 + 6 * ld - 3 * cd - 3 * dd, 159 + 3 * ld + 3 * cd - 6 * dd, ScoreX};
}

HeartPicture HeartShown(int index, int32_t energy, int32_t heartsShown, int32_t heartBlink)
{
    // True for two frames in eight, when heartBlink leaves 4 or 5 after division by 8. The first
    // blink frame, 69, is one of them, so a change shows at once.
    if (heartBlink / 2 % 4 == 2) {
        if (energy > heartsShown && index == energy - 1)
            return HeartPicture::Gained;
        // Only a loss of exactly one heart is marked: going from 3 to 2 flashes index 2. After a
        // bigger loss the hearts simply show empty. A gain marks just the topmost full heart.
        if (energy == heartsShown - 1 && index == energy)
            return HeartPicture::Lost;
    }
    return index < energy ? HeartPicture::Full : HeartPicture::Empty;
}

int BonusWordY(int32_t wordTimer, int32_t maximumEnergy)
{
    // Without borders, six hearts reach x 85, past the word's left edge at 78, so the word then
    // rests below their row. With rest height 8 it enters at -48 on timer 160, settles at 141, and
    // starts to leave at 18.
    int rest = maximumEnergy < 6 ? 8 : 20;
    // Dropping in from above: the rest height is not reached yet.
    rest = std::min(rest, 480 - 3 * wordTimer - 48);
    // Flying up out of the view at the end.
    return std::min(3 * wordTimer - 48, rest);
}

bool BonusLetterVisible(const char* word, int place, int32_t wordTimer, int32_t highlight)
{
    if (!Collected(word[place - 1]))
        return false;
    // place and highlight count from 1; highlight 0 matches no letter.
    if (place == highlight && wordTimer > WordBlinkUntil && wordTimer % 16 < 8)
        return false;
    // A finished word flickers letter by letter before it turns to stars.
    if (highlight != 0 && WordComplete(word)) {
        // Each letter vanishes for seven frames, from left to right as the timer falls: the first
        // at 111 to 105, the seventh at 87 to 81, just before the stars.
        const int sinceStars = wordTimer - WordStarFrame;
        if ((7 - place) * 4 < sinceStars && sinceStars < (9 - place) * 4)
            return false;
    }
    return true;
}

void UpdateStatusBar(bool full)
{
    if (DemoPlay)
        return;
    StatusBarState& bar = StatusBar;
    if (full) {
        bar.wordTimer = -1;
        // The next DrawHearts brings this to 0 and adopts the energy of that moment, so a fresh
        // start does not blink.
        bar.heartBlink = 1;
        bar.heartsShown = LevelWide.energy;
        bar.barDrawn = false;
    }
    const int32_t lives = CappedCounter(CntLives), coins = CappedCounter(CntCoins),
                  diamonds = CappedCounter(CntDiamonds);
    char livesText[4], coinsText[4], diamondsText[4];
    FormatCounter(lives, livesText);
    FormatCounter(coins, coinsText);
    FormatCounter(diamonds, diamondsText);
    const StatusLayout layout = StatusBarLayout(lives, coins, diamonds);

    // A new digit count moves the counters, so the old digits and icons have to be painted over.
    // The last test catches a message that was cut short, which sets -1 with barDrawn still false.
    const bool redraw = full || DigitsIn(bar.shownLives) != StatusDigitCount(lives) ||
                        DigitsIn(bar.shownCoins) != StatusDigitCount(coins) ||
                        DigitsIn(bar.shownDiamonds) != StatusDigitCount(diamonds) || bar.messageState == 0 ||
                        (bar.messageState == -1 && !bar.barDrawn);
    if (redraw)
        DrawBarFrame(layout);
    // Tested after the redraw, which sets messageState to -1, so a freshly drawn bar gets its
    // digits in the same call.
    if (bar.messageState > 0) {
        WriteMessageCharacter();
        return;
    }
    DrawCounterDigits(layout.livesX, livesText, bar.shownLives, redraw);
    DrawCounterDigits(layout.coinsX, coinsText, bar.shownCoins, redraw);
    DrawCounterDigits(layout.diamondsX, diamondsText, bar.shownDiamonds, redraw);
    CountUpScore(redraw);
}

void DrawPlayIndicators()
{
    if (DemoPlay)
        return;
    if (StatusBar.wordTimer >= 0) {
        DrawBonusWord();
        --StatusBar.wordTimer;
    }
    DrawHearts();
}

void ShowStatusMessage(std::string_view line1, std::string_view line2, int32_t duration)
{
    StatusBarState& bar = StatusBar;
    // Cut before anything else, so that the stored text fits with its closing zero and a repeated
    // long line still compares equal below.
    line1 = line1.substr(0, std::min<size_t>(line1.size(), MessageLineLength));
    line2 = line2.substr(0, std::min<size_t>(line2.size(), MessageLineLength));
    if (bar.messageState == -1) {
        const std::string_view lines[2] = {line1, line2};
        for (int line = 0; line < 2; ++line) {
            std::memcpy(bar.messageLines[line], lines[line].data(), lines[line].size());
            bar.messageLines[line][lines[line].size()] = 0;
            bar.messageNext[line] = 0;
            bar.messageX[line] = CentredX(lines[line]);
        }
        ClearPanel();
        bar.barDrawn = false;
        bar.messageState = duration;
    } else if (bar.messageState > 0) {
        // Repeating the running message only renews its time, without writing it again. A
        // different text ends the message but is not kept: it appears only if the caller asks
        // again. In state 0 a request is ignored until the bar is back.
        if (line1 == bar.messageLines[0] && line2 == bar.messageLines[1])
            bar.messageState = duration;
        else
            bar.messageState = -1;
    }
}

int32_t MessageState() { return StatusBar.messageState; }

void ShowBonusWord(int32_t highlight)
{
    // Asking with 0 leaves a word already on screen alone, its highlight included. Stepping the
    // timer back from 80 to 81 holds the word at rest for as long as the request comes each frame;
    // once it stops, the timer runs on through the star frame and the exit.
    if (highlight == 0 && StatusBar.wordTimer >= 0) {
        if (StatusBar.wordTimer == WordStarFrame)
            StatusBar.wordTimer = WordStarFrame + 1;
        return;
    }
    StatusBar.wordHighlight = highlight;
    StatusBar.wordTimer = WordFrames;
}

void RegisterStatusBar() { RegisterLinks(StatusBarTable); }

void ResetStatusBar() { StatusBar = StatusBarState{}; }

} // namespace wob
