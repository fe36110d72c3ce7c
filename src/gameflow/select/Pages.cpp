/*
 * Shows the full-screen pages around play: the grid where a stage is chosen, the result texts and
 * the high-score table. A set-up function draws the page and leaves the hardware palette black;
 * the matching step then runs once a frame, fades the picture, reads the keys and presents the
 * frame, returning true until the page is done. The steps take their timing from
 * Flow.FrameCounter, which they expect to be advanced between calls: it counts up from 0 while a
 * page is open and from -31 back to 0 while it closes. The Pages state and the Flow fields carry
 * the cursor, the leave request and the typed name from one frame to the next. The functions reach
 * the rest of the game through the link tables that RegisterPages hands over.
 */
#include "gameflow/select/Pages.h"

#include "audio/Music.h"
#include "data/Archive.h"
#include "data/Easter.h"
#include "data/Joystick.h"
#include "data/PackedStream.h"
#include "data/Settings.h"
#include "data/Text.h"
#include "gameflow/Completion.h"
#include "gameflow/FlowLinks.h"
#include "gameflow/GameFlow.h"
#include "gameflow/SaveData.h"
#include "gameflow/menus/FramedBox.h"
#include "gameflow/menus/MenuPages.h"
#include "gameflow/menus/Menus.h"
#include "play/Counters.h"
#include "play/Keyboard.h"
#include "play/PlayModes.h"
#include "video/Font.h"
#include "video/GamePalette.h"
#include "video/Palette.h"
#include "video/Screen.h"

#include <algorithm>
#include <initializer_list>
#include <cstdio>
#include <cstring>

namespace wob {

// One state serves the three kinds of page, so a set-up has to reset the fields its step reads
// before the first frame.
PageState Pages;

namespace {

constexpr int GridColumns = 6;
constexpr int GridRows = 3;
constexpr int PictureBytes = StagePictureSide * StagePictureSide;
constexpr int PictureSetBytes = GridColumns * GridRows * PictureBytes;
constexpr int FadeFrames = 32;
constexpr int FadeOutStart = -31;

// One picture set, unpacked.
uint8_t PictureSet[PictureSetBytes];
uint8_t PackedBuffer[65535];

// The text goes through Latin1 because the font is looked up by single byte codes; an "Ö" has to
// be one character for widths and glyphs to come out right.
std::string InLanguage(const char* const texts[6]) { return Latin1(LanguageText(texts)); }
std::string InLanguage(const SixTexts& texts) { return InLanguage(texts.text); }

// A number in decimal, cut to its first four characters.
std::string Short(int value) { return std::to_string(value).substr(0, 4); }

// --- The screen of every page ------------------------------------------------

void ResetPageScreen()
{
    // Split and origin go back to zero before anything is drawn, so a page's coordinates are
    // counted from the top left corner whatever the stage had scrolled to.
    SetStatusSplit(0);
    SetPageOrigin(0, 0);
    ClearPage();
    ClearDisplay();
    ClearStatusStrip();
    SetPageBorder(0, 0);
    ComposeFrame();
}

// Black at FrameCounter 0, the true palette from 32 on; the same backwards
// over the fade-out from -31.
void FadeStep()
{
    // The absolute value lets one formula serve both fades: at 0 the shade is -64, at 16 it is
    // -32, at 32 it is 0. The closing fade starts at -31 with a shade of -2 and darkens from
    // there.
    const int32_t f = Flow.FrameCounter < 0 ? -Flow.FrameCounter : Flow.FrameCounter;
    if (f <= FadeFrames) {
        const int d = 2 * f - 64;
        ShadePalette(0, 256, d, d, d);
    }
}

// Tests the space bar whatever the jump key setting is; the stage page combines it with
// JumpKeyIsUpArrow, the result pages take it as it is.
bool JumpKeyPressed() { return LastKeyCode == KeySpace; }
bool JumpKeyIsUpArrow() { return GameSettings.JumpKey == VkUp; }

// Only records the wish to leave. The step closes the page once its own waiting time is over, so
// an Esc pressed during the fade-in still counts later.
void NoteLeaveKey()
{
    if (LastKeyCode == KeyEsc || ButtonBNewlyPressed()) {
        // The flag keeps the sound to one per page, however often the key is pressed while the
        // page waits.
        if (!Pages.BackSoundPlayed)
            PlayBackSound();
        Pages.BackSoundPlayed = true;
        Flow.LeaveRequested = true;
        ClearLastKey();
    }
}

// Callers check Pages.Closing first; a second call would put the counter back to -31 and start the
// fade-out again.
void StartClosing()
{
    Flow.FrameCounter = FadeOutStart;
    Pages.Closing = true;
    PlayConfirmSound();
    ClearLastKey();
}

// The Closing test is needed because the counter is also 0 when a page opens, and the page would
// otherwise end at once.
bool PageFinished() { return Pages.Closing && Flow.FrameCounter == 0; }

// --- Pictures -----------------------------------------------------------------

bool UnpackPictureSet(int entry)
{
    // Cleared first, so that an entry that cannot be read leaves pictures of colour 0 and not
    // those of the set before. The callers draw on without looking at the result.
    std::memset(PictureSet, 0, sizeof PictureSet);
    uint32_t n = 0;
    if (!ReadEntry(entry, PackedBuffer, n, sizeof PackedBuffer) || n == 0)
        return false;
    // The 18 pictures follow one another row by row through the grid, in the order PictureOf
    // indexes them.
    PackedStream.Begin(PackedBuffer, n);
    for (uint8_t& p : PictureSet)
        p = PackedStream.NextByte();
    return true;
}

// Points into the shared PictureSet, so the picture is valid only until the next UnpackPictureSet.
// Row 1, column 2 is picture 8.
const uint8_t* PictureOf(int row, int column) { return PictureSet + (row * GridColumns + column) * PictureBytes; }

// The reached look of a cell whose stage is not the chosen one: each colour
// becomes the grey of its brightness.
void DrawGreyPicture(int x, int y, const uint8_t* picture)
{
    for (int py = 0; py < StagePictureSide; ++py)
        for (int px = 0; px < StagePictureSide; ++px) {
            const uint8_t c = picture[py * StagePictureSide + px];
            // The greys start at colour 16, one for every 16 steps of brightness: a brightness of
            // 160 gives 16 + 10 = 26.
            PutScreenPixel(x + px, y + py, static_cast<uint8_t>(16 + ColourBrightness(c) / 16));
        }
}

// A number in the big digits, centred on x; their background colours 24 to
// 26 let the picture show through.
void DrawBigNumber(int centreX, int y, int value)
{
    const std::string digits = std::to_string(value);
    // Half the width of the whole number goes left of the centre, so one, two or three digits all
    // sit in the middle of the picture.
    int x = centreX - static_cast<int>(digits.size()) * BigDigitWidth / 2;
    for (char d : digits) {
        const uint8_t* glyph = BigDigitGlyph(static_cast<uint8_t>(d));
        if (glyph)
            for (int gy = 0; gy < BigDigitHeight; ++gy)
                for (int gx = 0; gx < BigDigitWidth; ++gx) {
                    const uint8_t c = glyph[gy * BigDigitWidth + gx];
                    if (c < 24 || c > 26)
                        PutScreenPixel(x + gx, y + gy, c);
                }
        // Advances even when a digit has no glyph, which keeps the remaining digits in their
        // places.
        x += BigDigitWidth;
    }
}

// --- Stage selection ----------------------------------------------------------

// The colours the page's pictures and frames use on top of the game palette.
struct PageColour {
    int index, r, g, b;
};
// Set after GamePalette, since loading the whole palette afterwards would overwrite these entries.
constexpr PageColour StageSelectColours[] = {
    {200, 55, 26, 61}, {201, 38, 26, 61}, {202, 63, 37, 63}, {203, 24, 38, 51}, {204, 49, 59, 20},
    {205, 37, 46, 17}, {206, 48, 24, 52}, {207, 35, 19, 44}, {248, 46, 32, 60}, {249, 45, 47, 22},
    {250, 34, 44, 31}, {251, 28, 16, 36}, {252, 25, 38, 60}, {253, 31, 39, 14}, {254, 57, 63, 29},
};

const SixTexts ScoreLabel{{"TOTAL SCORE:  ", "SCORE:  ", "PUNKTE:  ", "POINTS:  ", "PUNTEGGIO:  ", "PUNTAJE:  "}};

// The progress position doubles as the cursor of the grid: moving the cursor changes the stage
// that will be played.
bool IsCursorCell(int row, int column) { return row == Flow.ProgressRow && column == Flow.ProgressColumn; }
bool Reached(int slot, int row, int column) { return ReadStageRecord(slot, row, column).advance >= 16; }

// Redraws the frames alone when the cursor moves. That is enough, because the cursor moves only in
// a completed slot, where the reached pictures are in full colour already and need no change.
void DrawGridFrames()
{
    for (int r = 0; r < GridRows; ++r)
        for (int c = 0; c < GridColumns; ++c) {
            const bool chosen = IsCursorCell(r, c);
            DrawFramedBox(10 + 50 * c, 25 + 50 * r, 50, 50, chosen ? BoxLight : BoxFlat);
            DrawFramedBox(11 + 50 * c, 26 + 50 * r, 48, 48, chosen ? BoxLightInner : BoxFlat);
        }
}

// Draws over the first picture set, so PictureSet must hold the second one by now. An unreached
// cell keeps its first picture, except the cursor cell, which gets the new one but no percentage.
void DrawReachedPictures(int slot)
{
    const bool completed = SlotCompleted(slot);
    for (int r = 0; r < GridRows; ++r)
        for (int c = 0; c < GridColumns; ++c) {
            const bool reached = Reached(slot, r, c);
            if (!IsCursorCell(r, c) && !reached)
                continue;
            if (IsCursorCell(r, c) || completed)
                DrawScreenImage(GridCellX(c), GridCellY(r), StagePictureSide, StagePictureSide, PictureOf(r, c));
            else
                DrawGreyPicture(GridCellX(c), GridCellY(r), PictureOf(r, c));
            if (reached)
                DrawBigNumber(GridCellX(c) + 22, GridCellY(r) + 12, StagePercent(ReadStageRecord(slot, r, c)));
        }
}

// In a finished slot the player may pick any reached stage: the cursor
// jumps over stages the slot has not reached.
void MoveOverReachedCells()
{
    const bool left = HeldKeys[BtnLeft] || LatchedJoystick.left;
    const bool right = HeldKeys[BtnRight] || LatchedJoystick.right;
    // With the up arrow as jump key, that key arrives as the jump button, so the jump button has
    // to move the cursor up as well.
    const bool up = HeldKeys[BtnUp] || LatchedJoystick.up || (JumpKeyIsUpArrow() && HeldKeys[BtnJump]);
    const bool down = HeldKeys[BtnDown] || LatchedJoystick.down;
    const bool newLeft = left && !Pages.PrevLeft, newRight = right && !Pages.PrevRight;
    const bool newUp = up && !Pages.PrevUp, newDown = down && !Pages.PrevDown;
    // The held state is stored before any return, so one press gives one move and a key must be
    // let go before it counts again.
    Pages.PrevLeft = left, Pages.PrevRight = right, Pages.PrevUp = up, Pages.PrevDown = down;

    const int slot = Flow.CurrentSlot;
    StageRecord here = ReadStageRecord(slot, Flow.ProgressRow, Flow.ProgressColumn);
    // The stage under the cursor is marked as reached, so the cursor can come back to it after
    // moving away.
    if (here.advance == 0) {
        here.advance = 16;
        WriteStageRecord(slot, Flow.ProgressRow, Flow.ProgressColumn, here);
    }
    if (!(newLeft || newRight || newUp || newDown))
        return;

    int row = Flow.ProgressRow, column = Flow.ProgressColumn;
    bool moved = false, found = false;
    // Steps on in the pressed direction until a reached stage turns up. From column 1 with columns
    // 2 and 3 unreached and 4 reached, a press to the right lands on 4. The edge of the grid ends
    // the search through the test on the unchanged position, after five moves at the most, well
    // before the limit of 11.
    for (int i = 0; i < 11 && !found; ++i) {
        const int before = row * GridColumns + column;
        if (newLeft && column > 0) --column;
        if (newRight && column < GridColumns - 1) ++column;
        if (newUp && row > 0) --row;
        if (newDown && row < GridRows - 1) ++row;
        if (row * GridColumns + column == before)
            break;
        moved = true;
        found = Reached(slot, row, column);
    }
    // The sound follows the attempt: it is also heard when stages were passed but none was reached
    // and the cursor stays where it was.
    if (moved)
        PlayMoveSound();
    if (found) {
        Flow.ProgressRow = row;
        Flow.ProgressColumn = column;
        // The stage counter must follow the cursor. It numbers the grid row by row, so row 2,
        // column 3 is stage 15.
        SetCounter(CntStage, row * GridColumns + column);
    }
    Pages.GridRedraw = true;
}

// --- Result pages --------------------------------------------------------------

// Plural endings: none for exactly one.
const SixTexts CoinPlural{{"S", "EN", "N", "S", "", ""}};
// Entries follow the language order of SixTexts. The last two are empty because the Italian and
// Spanish sentences have their plural words written out.
const SixTexts DiamondPlural{{"S", "EN", "EN", "S", "", ""}};

void DrawLines(const int ys[6], const ResultLines& text)
{
    for (int i = 0; i < 6; ++i)
        DrawTextCentred(0, ys[i], text.lines[i]);
}

// Without the base palette the colours of the stage are kept, and the box is drawn in them.
void SetUpResultScreen(bool basePalette)
{
    ResetPageScreen();
    if (basePalette) {
        FreezePalette();
        SetPalette(GamePalette);
    }
}

// Comes after all drawing: the hardware palette goes black last, so the finished page first
// becomes visible through FadeStep. Clearing the flags keeps a leave request of the page before
// from closing this one.
void FinishResultSetUp()
{
    ThawPalette();
    BlackHardwarePalette();
    Flow.LeaveRequested = false;
    Pages.Closing = false;
    Pages.BackSoundPlayed = false;
}

// --- High scores ---------------------------------------------------------------

constexpr int NameX = 36;
constexpr int ScoreRight = 284;
constexpr int RowHeight = 14;
constexpr int TableTop = 38;
constexpr int NameMax = 32;

const SixTexts HighScoreHeading{
    {"HIGH SCORES", "TOPSCORES", "HÖCHSTE PUNKTE", "HIGHSCORES", "MAXI PUNTEGGIO", "MEJORES PUNTAJES"}};

int RowY(int index) { return TableTop + RowHeight * index; }

// Depends on Flow.NewScoreRank: that row gets its score only, since TypeName draws the name, and
// its free width is stored for the typing. With a rank of -1 all rows are drawn in full.
void DrawHighScoreTable()
{
    DrawTextCentred(0, 18, InLanguage(HighScoreHeading));
    for (int i = 0; i < HighScoreCount; ++i) {
        const HighScoreEntry e = ReadHighScore(i);
        const std::string score = std::to_string(e.score).substr(0, 10);
        const int scoreWidth = TextWidth(score);
        DrawText(ScoreRight - scoreWidth, RowY(i), score);
        if (i == Flow.NewScoreRank) {
            // Of the 248 pixels between NameX and ScoreRight, 20 stay free for the cursor and a
            // gap. A score 60 wide allows a name of 168, ending at 204, while the score starts at
            // 224.
            Pages.NameWidthLimit = 228 - scoreWidth;
            continue;
        }
        const std::string name = e.name.empty() ? std::string("-") : e.name;
        const int nameEnd = DrawText(NameX, RowY(i), name);
        int x = nameEnd + 5;
        // Dots start at columns that leave 1 when divided by 5, so they line up from row to row. A
        // name ending at 100 gives 105, moved on to 106; with a score 60 wide the last dot stands
        // at 211.
        while (x % 5 != 1)
            ++x;
        for (; x + 5 <= 279 - scoreWidth; x += 5)
            DrawText(x, RowY(i), ".");
    }
}

void DrawTypedName()
{
    const int y = RowY(Flow.NewScoreRank);
    const int end = DrawText(NameX, y, Pages.TypedName);
    // Bit 3 of the counter changes every 8 frames: the cursor is hidden for 8 and shown for 8. The
    // hidden phase must paint the box colour, or the cursor would stay on the page.
    if (Pages.BlinkCounter & 8)
        DrawChar(end, y, TextCursorCode);
    else
        FillScreenRect(end, y, FindGlyph(TextCursorCode).width, RowHeight, 25);
}

void TypeName()
{
    ++Pages.BlinkCounter;
    const int y = RowY(Flow.NewScoreRank);
    if (LastKeyCode == KeyBackspace) {
        if (!Pages.TypedName.empty()) {
            // Measured before the character is removed: the cleared area starts where the last
            // character begins and covers it together with the cursor behind it.
            const int from = NameX + TextWidth(Pages.TypedName.substr(0, Pages.TypedName.size() - 1));
            const int width = TextWidth(Pages.TypedName) - (from - NameX) + FindGlyph(TextCursorCode).width;
            FillScreenRect(from, y, width, RowHeight, 25);
            Pages.TypedName.pop_back();
        }
        ClearLastKey();
    } else if (LastKeyCode == KeyEnter || ButtonANewlyPressed()) {
        HighScoreEntry e = ReadHighScore(Flow.NewScoreRank);
        e.name = Pages.TypedName.substr(0, NameMax);
        WriteHighScore(Flow.NewScoreRank, e);
        const int rank = Flow.NewScoreRank;
        // Ends the typing. It must precede the redraw, which would otherwise skip this name again;
        // the rank was copied because the row still has to be cleared.
        Flow.NewScoreRank = -1;
        FillScreenRect(NameX, RowY(rank), ScoreRight - NameX - TextWidth(std::to_string(e.score)), RowHeight, 25);
        DrawHighScoreTable();
        // Starts the viewing time. 64 lies above the fade range, so the page stays bright, and the
        // counter must pass 134 before a key can close it.
        Flow.FrameCounter = 64;
        Pages.BlinkCounter = 0;
        ClearLastKey();
        // Returns here because DrawTypedName would take its row from the rank, which is now -1.
        return;
    } else if (LastKeyCode == KeyEsc) {
        ClearLastKey(); // no leaving while a name is typed
    } else if (KeyPressed()) {
        // Letters, length and width are checked in one place; 0 means refused, and the key is then
        // dropped without any effect on the name.
        const uint8_t c = AcceptNameCharacter(Pages.TypedName, CharForKey(LastKeyCode), Pages.NameWidthLimit);
        if (c != 0)
            Pages.TypedName.push_back(static_cast<char>(c));
        ClearLastKey();
    }
    DrawTypedName();
}

// --- Links ---------------------------------------------------------------------

const StageSelectLinks StageSelectTable{
    .SetUpStageSelect = SetUpStageSelect,
    .StageSelectStep = StageSelectStep,
};
const ResultPageLinks ResultPageTable{
    .SetUpResultPage = SetUpResultPage,
    .ResultPageStep = ResultPageStep,
};
const HighScoreLinks HighScoreTable{
    .SetUpHighScores = SetUpHighScores,
    .HighScoreStep = HighScoreStep,
};

} // namespace

// The picture sits 3 pixels inside its 50 pixel cell, whose frame DrawGridFrames starts at 10; the
// rows do the same from 25.
int GridCellX(int column) { return 13 + 50 * column; }
int GridCellY(int row) { return 28 + 50 * row; }

int32_t SlotTotalScore(int slot)
{
    int64_t total = 0;
    for (int r = 0; r < GridRows; ++r)
        for (int c = 0; c < GridColumns; ++c) {
            total += ReadStageRecord(slot, r, c).score;
            // Limited after each addition, so negative scores cannot pull the sum below 0 and
            // large ones stop at ScoreCap, before the result is narrowed to 32 bits.
            total = std::clamp<int64_t>(total, 0, ScoreCap);
        }
    return static_cast<int32_t>(total);
}

// The file number is added to the character '0', so it must be a single digit. The number fields
// have fixed widths: 7 percent becomes "  7" and a score of 1234 becomes "000001234".
std::string StageSelectHeading(int fileNumber, int percent, int64_t totalScore)
{
    char number[16];
    std::snprintf(number, sizeof number, "%3d", percent);
    char score[16];
    std::snprintf(score, sizeof score, "%09lld", static_cast<long long>(totalScore));
    return InLanguage(FileWord) + static_cast<char>('0' + fileNumber) + ":  " + number + "%   " +
           InLanguage(ScoreLabel) + score;
}

void SetUpStageSelect()
{
    ClearLastKey();
    if (Flow.CurrentSlot < 0)
        Flow.CurrentSlot = 0;
    const int slot = Flow.CurrentSlot;
    ResetPageScreen();
    SetPalette(GamePalette);
    for (const PageColour& c : StageSelectColours)
        SetColour(c.index, c.r, c.g, c.b);

    DrawFramedBox(0, 1, 320, 198, BoxRaised);
    DrawFramedBox(6, 21, 308, 158, BoxSunken);

    // The two sets share one buffer, so all the pictures of this one must be on the page before
    // the reached set is unpacked below.
    UnpackPictureSet(Flow.ExpansionSet ? StagePicturesExpansionFirst : StagePicturesMainFirst);
    for (int r = 0; r < GridRows; ++r)
        for (int c = 0; c < GridColumns; ++c)
            DrawScreenImage(GridCellX(c), GridCellY(r), StagePictureSide, StagePictureSide, PictureOf(r, c));

    LoadFontBuffer();
    DrawTextCentred(0, 5, StageSelectHeading(slot - Flow.SlotBase + 1, SlotPercent(slot), SlotTotalScore(slot)));

    UnpackPictureSet(Flow.ExpansionSet ? StagePicturesExpansionReached : StagePicturesMainReached);
    DrawReachedPictures(slot);

    // Leaves the frames to the first step, which draws them for the current cursor cell.
    Pages.GridRedraw = true;
    Pages.Closing = false;
    Pages.BackSoundPlayed = false;
    Flow.LeaveRequested = false;
    Pages.PrevLeft = Pages.PrevRight = Pages.PrevUp = Pages.PrevDown = false;
    ThawPalette();
    BlackHardwarePalette();
    PlayMusic(ChristmasToday ? "select2" : "select1", 0);
}

bool StageSelectStep()
{
    FadeStep();
    if (Pages.GridRedraw) {
        DrawGridFrames();
        Pages.GridRedraw = false;
    }
    NoteLeaveKey();
    // Only a completed slot offers a choice; otherwise the cursor stays on the stage to be played.
    // Once the page closes it may not move any more, so the stage stays as confirmed.
    if (!Pages.Closing && SlotCompleted(Flow.CurrentSlot))
        MoveOverReachedCells();
    PresentFrame();
    // Keys can close the page only after the fade-in and some frames more. Space confirms unless
    // the up arrow is the jump key. Leaving takes the same way out, and Flow.LeaveRequested tells
    // the two apart.
    if (!Pages.Closing && Flow.FrameCounter > 70) {
        const bool jump = JumpKeyPressed() && !JumpKeyIsUpArrow();
        if (LastKeyCode == KeyEnter || jump || ButtonANewlyPressed() || Flow.LeaveRequested)
            StartClosing();
    }
    return !PageFinished();
}

// The numbers are cut to four characters by Short, and the plural ending is dropped for exactly 1:
// "1 COIN" but "0 COINS".
ResultLines StageFailedLines(int percent, int coins, int diamonds, int minimum)
{
    const std::string P = Short(percent), C = Short(coins), D = Short(diamonds), M = Short(minimum);
    const std::string sC = coins == 1 ? "" : InLanguage(CoinPlural);
    const std::string sD = diamonds == 1 ? "" : InLanguage(DiamondPlural);
    ResultLines t;
    // Fills the lines in order without checking a bound, so a language must pass no more than six.
    // The plural endings have been through Latin1 before and pass through it again here, so they
    // have to stay plain ASCII.
    auto set = [&t](std::initializer_list<std::string> lines) {
        int i = 0;
        for (const std::string& l : lines)
            t.lines[i++] = Latin1(l);
    };
    switch (GameSettings.Language) {
    case English:
        set({"YOU HAVE COMPLETED THIS", "STAGE FOR " + P + "% WITH " + C, "COIN" + sC + " AND " + D + " DIAMOND" + sD + ".",
             "BEFORE YOU MAY CONTINUE", "WITH THE NEXT STAGE, YOU", "MUST REACH AT LEAST " + M + "%."});
        break;
    case Dutch:
        set({"JE HEBT MET " + C + " MUNT" + sC + " EN", D + " DIAMANT" + sD + " EEN SCORE", "BEHAALD VAN " + P + "%.",
             "OM DOOR TE GAAN NAAR HET", "VOLGENDE GEBIED, HEB JE", "MINIMAAL " + M + "% NODIG."});
        break;
    case German:
        set({"DU HAST DEN LEVEL MIT " + C, "MÜNZE" + sC + " UND " + D + " DIAMANT" + sD, "AUF " + P + "% GESCHAFFT",
             "DU BRAUCHST MINDESTENS", M + "% FÜR DEN NÄCHSTEN", "LEVEL."});
        break;
    case French:
        set({"TU AS ACCOMPLI CETTE ÉTAPE", "POUR " + P + "% AVEC " + C + " PIÈCE" + sC + " DE",
             "MONNAIE ET " + D + " DIAMANT" + sD, "POUR CONTINUER LA PRO-", "CHAINE ÉTAPE, TU AS BE-",
             "SOIN D'AU MOINS " + M + "%."});
        break;
    case Italian:
        set({"HAI COMPLETATO QUESTA", "LIVELLE PER " + P + "% CON " + C, "MONETE E " + D + " DIAMANTI.",
             "PER CONTINUARE CON IL", "LIVELLO SEGUENTE, DEVI", "RAGGIUNGER E ALMENO " + M + "%."});
        break;
    case Spanish:
        set({"USTED A TERMINADO ESTA", "ETAPA CON EL " + P + "% CON " + C, "MONEDAS Y " + D + " DIAMANTES.",
             "PARA JUGAR EL SIGUIENTE", "NIVEL NECESITARÁ POR LO", "MENOS EL " + M + "%."});
        break;
    default:
        break;
    }
    return t;
}

namespace {

const SixTexts EndingHeading{
    {"CONGRATULATIONS!", "GEFELICITEERD!", "GLÜCKWÜNSCHE!", "FÉLICITATIONS !", "CONGRATULAZIONI!", "¡FELICIDADES!"}};

// Both ending pages: the heading and six lines in the player's language.
template <typename Text>
ResultLines Ending(const Text (&lines)[6][6])
{
    ResultLines t;
    t.heading = InLanguage(EndingHeading);
    // Picks the row of the table, whose order must match the language numbers. A number above 5
    // has no row and leaves the six lines unset.
    const int language = GameSettings.Language;
    if (language > 5)
        return t;
    for (int i = 0; i < 6; ++i)
        t.lines[i] = Latin1(lines[language][i]);
    return t;
}

const char* const CompletedText[6][6] = {
    {"YOU HAVE COMPLETED THE", "ENTIRE WOBBERT II GAME.", "NOW YOU MAY REPLAY ANY", "LEVEL TO INCREASE YOUR",
     "TOTAL SCORE, UNTIL YOU", "REACH 100% EVERYWHERE."},
    {"JE HEBT DE VOLLEDIGE VERSIE", "VAN WOBBERT II UITGESPEELD.", "NU KUN JE NET ZOLANG VERDER",
     "SPELEN, TOT JE OVERAL 100%", "HEBT BEREIKT, OM ZO JE", "TOTAALSCORE TE VERHOGEN."},
    {"DU HAST DAS KOMPLETTE SPIEL", "\"WOBBERT II\" GESCHAFFT.", "VERSUCHE NUN ALLE LEVELS", "ZU WIEDERHOLEN BIS DU",
     "ÜBERALL 100% ERREICHT", "HAST!"},
    {"TU AS ACCOMPLI LE JEU", "\"WOBBERT II\" COMPLET.", "MAINTENANT TU PEUX RE-", "JOUER LES ÉTAPES, JUSQU'À",
     "CE QUE TU ATTEIGNES 100%", "PARTOUT."},
    {"HAI COMPLETATO TUTTO IL", "GIOCO \"WOBBERT II\".", "ORA PUOI RIPETERE TUTTO I", "LIVELLI PER AUMENTARE IL VOS-",
     "TRO PUNTEGGIO, FINO A RAGGI-", "UNGERE IL 100% DAPPERTUTTO."},
    {"USTED HA COMPLETADO EL", "JUEGO \"WOBBERT II\".", "AHORA PODRÁ JUGAR", "CUALQUIER NIVEL HASTA",
     "QUE ALCANCE EL 100%", "EN TODOS."},
};

} // namespace

ResultLines GameCompletedLines() { return Ending(CompletedText); }

// The table is built on each call because the file number is part of the sentences; it is one
// character, so the number must be a single digit.
ResultLines AllPerfectLines(int fileNumber)
{
    const std::string n(1, static_cast<char>('0' + fileNumber));
    const std::string perfect[6][6] = {
        {"YOU HAVE COMPLETED ALL", "THE LEVELS WITH 100%.", "NOW YOUR TOTAL SCORE", "WILL BE ADDED TO THE",
         "HIGH SCORES AND FILE " + n, "WILL BE RESET."},
        {"JE HEBT ALLE GEBIEDEN MET", "100% UITGESPEELD.", "NU MAG JE JE TOTALE SCORE", "(VAN ALLE GEBIEDEN SAMEN)",
         "TOEVOEGEN AAN DE TOPSCORES.", "BESTAND " + n + " WORDT GEWIST."},
        {"DU HAST ALLE LEVELS AUF", "100% GESCHAFFT.", "DEINE GESAMTEN PUNKTE WER-", "DEN IN DIE HIGHSCORELISTE",
         "GESTELLT UND DIE DATEI " + n, "WIRD ZURÜCKGESETZT."},
        {"TU AS ACCOMPLI TOUTES LES", "ÉTAPES AVEC 100%.", "MAINTENANT TES POINTS TO-", "TAUX SERONT AJOUTÉS AU L'",
         "HIGHSCORES ET AU FICHIER", n + " SERA REMIS À ZÉRO."},
        {"HAI COMPLETATO TUTTI I", "LIVELLI CON 100%.", "ORA IL TUO PUNTEGGIO TO-", "TALE SARÀ AGGIUNTO AI MI-",
         "GLIORI MAXI PUNTEGGI E IL", "FILE " + n + " SARÀ RESETTATO."},
        {"HA TERMINADO TODAS LOS", "NIVELES CON 100%.", "AHORA SU PUNTAJE TOTAL", "SERÁ AGREGADA AL HIGH-",
         "SCORE Y AL ARCHIVO " + n, "SERÁ REAJUSTADO."},
    };
    return Ending(perfect);
}

void SetUpResultPage(int state)
{
    if (state == gsStageFailed) {
        // The stage's own palette stays behind the page.
        SetUpResultScreen(false);
        DrawFramedBox(40, 40, 240, 120, BoxRaised);
        LoadFontBuffer();
        // Taken from the running counters, not from the save slot, so the page shows this attempt.
        // A total whose link is not set counts as 0.
        const StageRecord found{GetCounter(CntCoins), GetCounter(CntDiamonds),
                                Links.CoinsTotal ? Links.CoinsTotal() : 0,
                                Links.DiamondsTotal ? Links.DiamondsTotal() : 0};
        // Lines are 14 pixels apart, with 24 after the third, which separates the result from the
        // percentage needed. New texts must keep that break after line three.
        static constexpr int ys[6] = {52, 66, 80, 104, 118, 132};
        DrawLines(ys, StageFailedLines(StagePercent(found), found.coins, found.diamonds,
                                       MinimumPercent(GameSettings.Difficulty)));
    } else {
        SetUpResultScreen(true);
        DrawFramedBox(30, 30, 260, 140, BoxRaised);
        LoadFontBuffer();
        // Every state other than gsStageFailed and gsAllPerfect gets the text for the completed
        // game.
        const ResultLines text =
            state == gsAllPerfect ? AllPerfectLines(Flow.CurrentSlot - Flow.SlotBase + 1) : GameCompletedLines();
        DrawTextCentred(0, 40, text.heading);
        static constexpr int ys[6] = {64, 78, 102, 116, 130, 144};
        DrawLines(ys, text);
        PlayMusic("ending", -1);
    }
    FinishResultSetUp();
}

// The caller decides when closing may start; a leave request made earlier is kept and takes effect
// in the first frame that allows it.
bool ResultPageStep(bool closingAllowed)
{
    FadeStep();
    NoteLeaveKey();
    PresentFrame();
    if (!Pages.Closing && closingAllowed) {
        if (LastKeyCode == KeyEnter || JumpKeyPressed() || ButtonANewlyPressed() || Flow.LeaveRequested)
            StartClosing();
    }
    return !PageFinished();
}

uint8_t AcceptNameCharacter(const std::string& name, uint8_t typed, int widthLimit)
{
    uint8_t c = typed;
    // Small letters become capitals by taking off 0x20, in ASCII and in Latin-1 alike: 0xE9 (é)
    // becomes 0xC9 (É). 0xF7 is the division sign and has no capital.
    if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7))
        c = static_cast<uint8_t>(c - 0x20);
    if (c < 32 || c == 166 || c == 255)
        return 0;
    const Glyph g = FindGlyph(c);
    if (!g.pixels || g.width == 0)
        return 0; // the font cannot show it
    if (name.size() >= static_cast<size_t>(NameMax))
        return 0;
    // Tested with the new glyph included, so a name can fill the limit exactly but not pass it.
    if (TextWidth(name) + g.width > widthLimit)
        return 0;
    return c;
}

// Flow.NewScoreRank must be set before this call: it decides whether the page asks for a name, and
// DrawHighScoreTable takes the width limit for it from that row.
void SetUpHighScores()
{
    DemoPlay = false;
    ClearLastKey();
    Pages.TypedName.clear();
    Pages.BlinkCounter = 0;
    ResetPageScreen();
    FreezePalette();
    SetPalette(GamePalette);
    DrawFramedBox(20, 10, 280, 180, BoxRaised);
    LoadFontBuffer();
    DrawHighScoreTable();
    FinishResultSetUp();
    KeyboardTyping = true;
}

bool HighScoreStep()
{
    // Stays false while a name is typed, and in the frame that confirms it, so the same Enter
    // cannot close the page too.
    bool closingAllowed = false;
    if (Flow.NewScoreRank < 0) {
        closingAllowed = Flow.FrameCounter > 134;
    } else {
        TypeName();
    }
    return ResultPageStep(closingAllowed);
}

// Has to run before a page is opened through the links.
void RegisterPages()
{
    RegisterLinks(StageSelectTable);
    RegisterLinks(ResultPageTable);
    RegisterLinks(HighScoreTable);
}

// Puts the page fields back to their defaults; the progress, slot and score rank in Flow are left
// as they are.
void ResetPages() { Pages = PageState{}; }

} // namespace wob
