/*
 * Runs a level from loading to leaving. LoadLevel resets the state and reads the data, EnterLevel
 * places the hero and builds the first picture, and PlayStep then advances one frame per call
 * until it returns false. Level events such as a lost life, a door or a finished stage do not
 * switch the scene themselves: they set Relocate, NextStart and Leaving in Level, and PlayStep
 * acts on them after calling the level hook. Hero, objects and status bar are reached through
 * PlayHooks, where an empty hook is skipped.
 */
#include "play/Play.h"

#include "audio/Music.h"
#include "audio/Sound.h"
#include "data/Archive.h"
#include "data/Easter.h"
#include "data/Settings.h"
#include "play/BackGr.h"
#include "play/Camera.h"
#include "play/Counters.h"
#include "play/Keyboard.h"
#include "play/LevelDescriptor.h"
#include "play/PlayLinks.h"
#include "play/PlayModes.h"
#include "play/PlayTrace.h"
#include "play/levels/GameRandom.h"
#include "play/levels/LevelMap.h"
#include "video/Blocks.h"
#include "video/Font.h"
#include "video/Palette.h"
#include "video/Screen.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace wob {

LevelState Level;
LevelDescriptor CurrentLevel;
PlayLinks PlayHooks;
LevelEntries* LevelSource = &ArchiveLevelEntries();

void ResetPlayLinks() { PlayHooks = PlayLinks{}; }

namespace {

// The check point a reload of the level tries to enter at.
struct {
    // Set by ReloadLevel for a single load attempt; an ordinary load leaves it false and enters at
    // the start marker.
    bool wanted = false;
    CellPos cell;
} gReentry;

// The title logo (198 x 44) and the credit line under it, shown over the
// title scene.
constexpr int TitleLogoWidth = 198;
constexpr int TitleLogoHeight = 44;
constexpr int TitleLogoBytes = TitleLogoWidth * TitleLogoHeight;
constexpr int CreditHeight = 14;
// 3996 / 14 rounds down to 285 columns, so the stored line takes at most 3990 bytes.
constexpr int CreditMaxWidth = (4000 - 4) / CreditHeight;

struct TitleOverlay {
    uint8_t logo[28355] = {};
    bool logoLoaded = false;
    int creditWidth = 0;
    uint8_t credit[CreditMaxWidth * CreditHeight] = {};
};
TitleOverlay gTitle;

int32_t gSine[360];
bool gSineBuilt = false;

void BuildSine()
{
    // Fixed point with 16 fraction bits and an amplitude of 280: the entry for 90 degrees is 280 *
    // 65536 = 18350080.
    for (int a = 0; a < 360; ++a)
        gSine[a] = static_cast<int32_t>(std::trunc(280.0 * 65536.0 * std::sin(a * M_PI / 180.0)));
    gSineBuilt = true;
}

// Modes of 0 and above come with a rectangle of cells to scan. Negative modes are events with an
// empty rectangle: -1 in each play step, -2 or -4 after loading, -3 after a lost life.
void Hook(int column, int row, int columnSpan, int rowSpan, int mode)
{
    if (PlayHooks.LevelHook)
        PlayHooks.LevelHook(column, row, columnSpan, rowSpan, mode);
}

void Queue(int kind, int v1, int v2, int delay, int x, int y)
{
    if (PlayHooks.QueueRequest)
        PlayHooks.QueueRequest(kind, v1, v2, delay, x, y);
}

bool FadeRunning() { return Level.FadeIn || Level.FadeOut; }

// Shows section s of the backdrop: its script paints the backdrop, or,
// until backdrops are painted, the section's plain colour stands in.
void RunBackdrop(int section)
{
    // Doors pass a map tag as the section, so a value outside 0 to 3 falls back to section 0. The
    // fields are set before the script runs, so that it finds the new section in CurrentLevel. A
    // flags byte of 0x21 gives particles 1 and icy 2.
    if (section < 0 || section > 3)
        section = 0;
    CurrentLevel.section = static_cast<uint8_t>(section);
    CurrentLevel.fillColour = CurrentLevel.sectionFill[section];
    CurrentLevel.particles = CurrentLevel.sectionFlags[section] & 15;
    CurrentLevel.icy = CurrentLevel.sectionFlags[section] >> 4;
    if (PlayHooks.RunBackdropScript)
        PlayHooks.RunBackdropScript(section);
}

void SetCameraCell() { UpdateCameraCell(); }

// Without a hero the camera follows the spot where he would stand.
void PlaceCameraTarget(int column, int row, bool centre)
{
    // In quarter pixels a cell is 80 by 56. Column 10 gives 840, pixel 210, the middle of that
    // cell; centring adds half a cell more, to pixel 220, the seam between two cells. The y is the
    // bottom edge of the row, where the feet stand.
    CameraHero.x = 80 * column + 40 + (centre ? 40 : 0);
    CameraHero.y = 56 * (row + 1);
}

// The credit line under the title logo, drawn once with the font at the
// top-left of the cleared screen and kept with its shading colours made
// transparent.
void CaptureCreditLine()
{
    gTitle.creditWidth = 0;
    if (!PlayHooks.DrawCreditLine)
        return;
    SetStatusSplit(0);
    FillScreenRect(0, 0, 320, CreditHeight, 0);
    PlayHooks.DrawCreditLine();
    // The width is the last column with a non-zero pixel, plus one. If nothing was drawn it stays
    // 0, and the title overlay leaves the line out.
    int width = 0;
    for (int x = 0; x < 320; ++x)
        for (int y = 0; y < CreditHeight; ++y)
            if (FrameImage.pixels[y][x] != 0)
                width = x + 1;
    if (width > CreditMaxWidth)
        width = CreditMaxWidth;
    gTitle.creditWidth = width;
    for (int y = 0; y < CreditHeight; ++y)
        for (int x = 0; x < width; ++x) {
            const uint8_t c = FrameImage.pixels[y][x];
            // Rows are packed at the measured width, not at CreditMaxWidth, because DrawSprite is
            // later given creditWidth as the sprite's width.
            gTitle.credit[y * width + x] = (c >= 20 && c <= 26) ? 0 : c;
        }
}

const char* const RetryTexts[6] = {
    "F1-RETRY, F2-QUIT",
    "F1-OPNIEUW, F2-STOPPEN",
    "F1-NOCHMAL VERSUCHEN, F2-BEENDEN",
    ("F1-ESSAYER ENCORE, F2-ARR\xCA" "TER"),
    "F1-PROVA ANCORA, F2-ESCI",
    "F1-VUELVA A INTENTARLO, F2-ABANDONAR",
};

void ShowRetryPrompt()
{
    // From here on PlayStep only runs RetryPromptStep, until a key settles the prompt.
    Level.RetryPrompt = true;
    SetPalette(CurrentLevel.palette ? CurrentLevel.palette : PaletteTable);
    TintPalette(85, 90, 100, 16, 1);
    SetStatusSplit(0);
    FillScreenRect(0, 0, 320, 200, 25);
    DrawTextCentred(0, 80, CannotLoadMessage("DATA.DAT"));
    DrawTextCentred(0, 100, LanguageText(RetryTexts));
}

// Steps 7 to 15 of loading, once the level data has been read.
void FinishLoad()
{
    Level.RetryPrompt = false;
    Level.FadeIn = Level.FadeOut = false;
    Level.FadeStep = 0;
    // The palette stays frozen and dark while the level is prepared; EnterLevel thaws it when the
    // first picture is ready.
    FreezePalette();
    BlackHardwarePalette();
    CurrentLevel.firstColumn = CountAnimationColumns();
    CurrentLevel.reserved62 = 0;
    CurrentLevel.levelWidth = LevelWidth;
    CurrentLevel.levelHeight = LevelHeight;
    const MapPosition marker = FindStartMarker();
    const CellPos start{marker.x, marker.y};
    Level.StartCell = start;
    if (PlayHooks.PrepareObjects)
        PlayHooks.PrepareObjects(start.x, start.y);
    BuildAnimationTable();
    Queue(RequestLevelStart, 0, 0, 0, 0, 0);
    SetPalette(CurrentLevel.palette ? CurrentLevel.palette : PaletteTable);
    RunBackdrop(0);
    if (PlayHooks.ResetHeroSpecialMode)
        PlayHooks.ResetHeroSpecialMode();
    Level.CentreStart = false;
    Level.Checkpoint = Level.StartCell;
    // A reload keeps the hero's check point if the edited map still has it.
    if (gReentry.wanted && GetTag(gReentry.cell.x, gReentry.cell.y) == TagCheckpoint)
        Level.StartCell = Level.Checkpoint = gReentry.cell;
    gReentry.wanted = false;
    EnterLevel();
    Hook(0, 0, 0, 0, (DemoPlay || IntroPlay) ? -4 : -2);
    if (IntroPlay)
        Queue(RequestMessage, 0, 0, 25, 0, 0);
}

void TryLoadData()
{
    if (LevelSource && LoadLevelData(*LevelSource, Level.LevelEntries[0], Level.LevelEntries[1], Level.LevelEntries[2]))
        FinishLoad();
    else
        ShowRetryPrompt();
}

void LeaveLevel()
{
    Queue(RequestLevelEnd, 0, 0, 0, 0, 0);
    Level.LevelLive = false;
    ClearSounds();
    ClearPage();
    SetStatusSplit(0);
    ClearDisplay();
}

// The waiting retry prompt: F1 tries again, F2 gives up.
bool RetryPromptStep()
{
    if (LastKeyCode != KeyF1 && LastKeyCode != KeyF2)
        return true;
    const bool retry = LastKeyCode == KeyF1;
    // The key is used up here, otherwise a load that fails again would see the same F1 in the next
    // step and retry at once.
    ClearLastKey();
    BlackHardwarePalette();
    if (retry) {
        TryLoadData();
        return true;
    }
    Level.RetryPrompt = false;
    Level.Aborted = true;
    Level.Leaving = true;
    Requests.Aborted = true;
    LeaveLevel();
    return false;
}

void FlashesAndFades()
{
    if (Level.GlowFlash >= 0) {
        // A strength of 12 shades by 12, 8 and 4, then drops by 4 per frame until it is negative,
        // which means off.
        const int s = Level.GlowFlash;
        ShadePalette(224, 16, s, 2 * s / 3, s / 3);
        Level.GlowFlash = s - 4;
    }
    if (!FadeRunning() && Level.BlueFlash >= 0) {
        const int s = Level.BlueFlash;
        ShadePalette(248, 8, s / 3, s / 2, s);
        // The flash holds its strength for a random number of frames, then falls to half minus
        // one: 20, 9, 3, 0, -1. The draw comes from the game's random sequence, so changing how
        // often it happens changes what a recording meets.
        if (GameRandom(2) == 0)
            Level.BlueFlash = s / 2 - 1;
    }
    if (!FadeRunning())
        return;
    // The stage picks the colours being faded. Stage 0 takes the whole palette at once. The title
    // starts at 1 and brings in one range after another; stages 3 to 7 and 9 to 17 shade colour 0
    // alone and so act as pauses. Stage 18 reaches the default, fades the remaining colours 16 to
    // 223 and marks itself as last with -1.
    int first = 16, count = 208;
    switch (Level.FadeStage) {
    case 0: first = 0; count = 256; break;
    case 1: first = 224; count = 16; break;
    case 2: first = 0; count = 16; break;
    case 3: case 4: case 5: case 6: case 7: first = 0; count = 1; break;
    case 8: first = 240; count = 16; break;
    case 9: case 10: case 11: case 12: case 13: case 14: case 15: case 16: case 17: first = 0; count = 1; break;
    default: Level.FadeStage = -1; break;
    }
    // Step 24 gives 64, fully dark; step 12 gives 32, half way.
    const int k = Level.FadeStep * 64 / 24;
    ShadePalette(first, count, -k, -k, -k);
    // Flashes and fades shade the same colours, so a running fade cancels both flashes.
    Level.BlueFlash = Level.GlowFlash = -1;
    if (Level.FadeOut) {
        if (Level.FadeStep < 24) {
            ++Level.FadeStep;
        } else {
            // The fade ends in black and frozen, so nothing shows while the scene changes.
            // PlayStep tests Leaving after this call, so the level is left in the same step.
            Level.FadeOut = false;
            ShadePalette(0, 256, -64, -64, -64);
            FreezePalette();
            if (LevelOver && !DemoPlay)
                Level.Leaving = true;
        }
    } else {
        if (Level.FadeStep >= 1) {
            --Level.FadeStep;
        } else if (Level.FadeStage > 0) {
            // A staged fade-in restarts at 24 for the next range, so each stage lasts 25 steps.
            Level.FadeStep = 24;
            ++Level.FadeStage;
        } else {
            Level.FadeIn = false;
            ShadePalette(first, count, 0, 0, 0);
            Level.FadeStage = 0;
        }
    }
}

void DrawTitleOverlay()
{
    // The camera position is added so that the overlay stands still on the screen while the scene
    // scrolls. The 61 centres the logo: (320 - 198) / 2.
    if (gTitle.logoLoaded)
        DrawSprite(Camera.x + 61, Camera.y + 6, TitleLogoWidth, TitleLogoHeight, gTitle.logo, 224, false);
    if (gTitle.creditWidth > 0)
        DrawSprite(Camera.x + (320 - gTitle.creditWidth) / 2, Camera.y + 150, gTitle.creditWidth, CreditHeight,
                   gTitle.credit, 0, false);
}

bool HeroInterruptible()
{
    const int mode = PlayHooks.HeroMode ? PlayHooks.HeroMode() : 0;
    return HeroModeMayBeInterrupted(mode);
}

void FillPlayTrace(PlayTraceInfo& t)
{
    t.live = Level.LevelLive;
    t.fadeIn = Level.FadeIn;
    t.fadeOut = Level.FadeOut;
    t.fadeStep = Level.FadeStep;
    t.leaving = Level.Leaving;
    t.cameraX = Camera.x;
    t.cameraY = Camera.y;
}

} // namespace

void LoadLevel(uint8_t headerEntry, uint8_t mapEntry, uint8_t blockEntry)
{
    Level.LevelLive = false;
    BlackHardwarePalette();
    ClearPage();
    ClearDisplay();
    Level.FrameCounter = 0;
    LevelOver = false;
    if (DemoPlay) {
        // The capture draws on the screen itself, so it runs while the palette is black, and page
        // and display are cleared again afterwards.
        CaptureCreditLine();
        ClearPage();
        ClearDisplay();
        Level.FadeStage = 1;
    } else {
        Level.FadeStage = 0;
    }
    SetStatusSplit(0);
    Camera.x = Camera.y = 0;
    SetPageOrigin(0, 0);
    PresentPage();
    Level.Relocate = Level.CentreStart = Level.Leaving = Level.Aborted = false;
    Level.BlueFlash = Level.GlowFlash = -1;
    UpdateDateFlags();
    // Stored before the load is tried, because both the retry prompt and ReloadLevel load from
    // these fields.
    Level.LevelEntries[0] = headerEntry;
    Level.LevelEntries[1] = mapEntry;
    Level.LevelEntries[2] = blockEntry;
    TryLoadData();
}

void ReloadLevel()
{
    // The check point is copied first, since FinishLoad overwrites Level.Checkpoint with the start
    // cell.
    gReentry.wanted = true;
    gReentry.cell = Level.Checkpoint;
    LoadLevel(Level.LevelEntries[0], Level.LevelEntries[1], Level.LevelEntries[2]);
    gReentry.wanted = false;
}

// Runs after loading and again for each relocation within the level. The order matters: placing
// the hero feeds the camera, the camera sets page origin and cell, and the block cache needs that
// cell before anything is drawn.
void EnterLevel()
{
    ClearPage();
    ClearDisplay();
    if (PlayHooks.ResetHeroTransient)
        PlayHooks.ResetHeroTransient();
    if (PlayHooks.RearmUsedCells)
        PlayHooks.RearmUsedCells();
    StripeFill();
    if (DemoPlay) {
        uint32_t n = 0;
        // An entry shorter than the 8712 bytes of the logo counts as not loaded, and the title
        // then appears without it.
        gTitle.logoLoaded = ReadEntry(6, gTitle.logo, n, sizeof gTitle.logo) && n >= TitleLogoBytes;
        for (int i = 0; i <= 6; ++i)
            SetColourClamped(231 - i, 15 + i, 10 + i, 10 + i);
        // Two ramps spread out from colour 231. Both loops write it and this one wins, with 0, 1,
        // -1, which is why the clamping call is needed.
        for (int i = 0; i <= 6; ++i)
            SetColourClamped(231 + i, 17 * i, 12 * i + 1, 8 * i - 1);
    }
    SetStatusSplit(DemoPlay ? 16 : 32);
    // The title scene is shown in its frame.
    FramedLayout = DemoPlay;
    Level.BlueFlash = Level.GlowFlash = -1;
    Level.FadeIn = true;
    Level.FadeStep = 24;
    if (PlayHooks.PlaceHero)
        PlayHooks.PlaceHero(Level.StartCell.x, Level.StartCell.y, Level.CentreStart);
    else
        PlaceCameraTarget(Level.StartCell.x, Level.StartCell.y, Level.CentreStart);
    UpdateCamera(true);
    SetPageOrigin(Camera.x, Camera.y);
    SetCameraCell();
    BuildViewBlockCache();
    DrawBackLayers();
    if (PlayHooks.DrawHero)
        PlayHooks.DrawHero();
    DrawFrontLayers();
    if (PlayHooks.DrawSnowfall)
        PlayHooks.DrawSnowfall();
    if (PlayHooks.UpdateStatusBar)
        PlayHooks.UpdateStatusBar(true);
    // Scans the view and three cells around it, one column at a time: 23 columns of 18 rows. The
    // mode is the distance from the middle column, running from 11 down to 0 and back up to 11.
    for (int i = 0; i <= 22; ++i)
        Hook(Camera.cellX - 3 + i, Camera.cellY - 3, 1, 18, i > 11 ? i - 11 : 11 - i);
    // The objects get 64 updates before play starts, while hero and camera stand still. The status
    // bar is then redrawn in case they changed what it shows.
    if (PlayHooks.UpdateObjects)
        for (int i = 0; i < 64; ++i)
            PlayHooks.UpdateObjects();
    if (PlayHooks.UpdateStatusBar)
        PlayHooks.UpdateStatusBar(true);
    ClearLastKey();
    // Reset after those updates, so that play begins at the same point of the random sequence
    // however many numbers they drew.
    GameRandomReset();
    ThawPalette();
    Level.LevelLive = true;
}

bool PlayStep()
{
    bool result = true;
    ++Level.FrameCounter;
    if (Level.RetryPrompt)
        return RetryPromptStep();

    // A FrameSkip of 1 holds the game. Larger values count down to it, so 3 runs two more frames
    // and then holds. Negative values delay: -3 skips two calls and runs the third. FrameCounter
    // counts the held calls as well.
    if (FrameSkip == 1 || FrameSkip < 0) {
        if (FrameSkip < 0)
            ++FrameSkip;
        if (FrameSkip != 0)
            return true;
    } else if (FrameSkip > 1) {
        --FrameSkip;
    }

    if (PlayHooks.UpdateObjects)
        PlayHooks.UpdateObjects();
    if (PlayHooks.HeroUpdate)
        PlayHooks.HeroUpdate();
    // Objects move first, then the hero, then the camera, which reads the position the hero has
    // just reported.
    UpdateCamera(false);
    SetPageOrigin(Camera.x, Camera.y);
    if (PlayHooks.UpdateBands)
        PlayHooks.UpdateBands();

    // Spawn scans: a ring three cells outside the view, widened by however
    // far the camera moved.
    const int ox = Camera.cellX, oy = Camera.cellY;
    SetCameraCell();
    const int nx = Camera.cellX, ny = Camera.cellY;
    const int mx = ox < nx ? ox : nx, my = oy < ny ? oy : ny;
    const int dx = ox > nx ? ox - nx : nx - ox, dy = oy > ny ? oy - ny : ny - oy;
    // The old cell has to be read before SetCameraCell replaces it. Moving from column 10 to 11
    // gives mx 10 and dx 1: the scans cover column 7, just left behind, and column 29, just
    // reached, while the two row scans have no height. A camera that stays in its cell scans
    // nothing.
    Hook(mx - 3, my - 3, dx + 22, dy, 0);
    Hook(mx - 3, my - 3, dx, dy + 18, 0);
    Hook(mx + 19, my - 3, dx, dy + 18, 0);
    Hook(mx - 3, my + 15, dx + 22, dy, 0);

    BuildViewBlockCache();
    AdvanceAnimations();
    if (PlayHooks.AdvanceObjectSequences)
        PlayHooks.AdvanceObjectSequences();

    DrawBackLayers();
    if (PlayHooks.DrawHero)
        PlayHooks.DrawHero();

    // Cleared right before the level hook, so PlayStep acts only on a relocation requested from
    // here on.
    Level.Relocate = false;
    const int mode = PlayHooks.HeroMode ? PlayHooks.HeroMode() : 0;
    const int subMode = PlayHooks.HeroSubMode ? PlayHooks.HeroSubMode() : 0;
    // For these death modes the foreground is drawn before the level hook instead of after it, so
    // anything the hook draws lies in front of it. The later call is then skipped, or the
    // foreground would be drawn twice.
    const bool frontEarly = HeroModeIsDeath(mode) && subMode != DeathBehindForeground;
    if (frontEarly)
        DrawFrontLayers();

    Hook(0, 0, 0, 0, -1);

    // The half-drawn page is given up: EnterLevel builds a new first picture. If the level is also
    // being left, nothing is entered, and Leaving stays set for the check at the end of a
    // following step.
    if (Level.Relocate) {
        Level.StartCell = Level.NextStart;
        if (!Level.Leaving)
            EnterLevel();
        else
            ThawPalette();
        return result;
    }

    if (!frontEarly)
        DrawFrontLayers();
    if (PlayHooks.DrawSnowfall)
        PlayHooks.DrawSnowfall();

    if (FadeRunning()) {
        Level.BlueFlash = Level.GlowFlash = -1;
        if (Level.FadeOut) {
            // The mosaic and the volume use the fade step before FlashesAndFades changes it. At
            // step 6 the volume is 18 / 24, or 0.75.
            if (Level.FadeStep < 24 && !DemoPlay)
                MosaicPage(Level.FadeStep, Level.FadeStep);
            if (!DemoPlay && !IntroPlay && std::strcmp(MusicName, "intro") == 0)
                SetMusicVolume(static_cast<float>(24 - Level.FadeStep) / 24.0f);
        } else if (Level.FadeStep >= 1 && !DemoPlay) {
            MosaicPage(Level.FadeStep, Level.FadeStep);
        }
    }

    if (DemoPlay)
        DrawTitleOverlay();

    if (ShownFrameRate > 0) {
        char text[24];
        std::snprintf(text, sizeof text, "%d fps", ShownFrameRate);
        DrawTextCentred(0, 37, text);
    }

    PresentPage();
    // Shading comes between presenting the page and composing the frame, so the composed picture
    // already has this step's colours.
    FlashesAndFades();
    if (PlayHooks.DrawPlayIndicators)
        PlayHooks.DrawPlayIndicators();
    ComposeFrame();
    if (PlayHooks.UpdateStatusBar)
        PlayHooks.UpdateStatusBar(false);

    if ((LastKeyCode == KeyEsc || LastKeyCode == KeyLetterD) && !DemoPlay && !IntroPlay && !FadeRunning() &&
        HeroInterruptible())
        Requests.QuitRequest = true;

    // Starts the final fade-out; about 24 steps later FlashesAndFades sets Leaving.
    if (LevelOver && !FadeRunning()) {
        Level.FadeOut = true;
        Level.FadeStep = 1;
    }
    // Counters changed other than through SetCounter end the level as aborted.
    if (!CountersIntact()) {
        Level.Aborted = true;
        Level.Leaving = true;
        Requests.Aborted = true;
    }
    if (Level.Leaving) {
        LeaveLevel();
        result = false;
    }
    return result;
}

// Meant to be called again in each step: the first call starts the fade, and the result stays
// false until the fade reaches step 24, when the level is also marked for leaving.
bool RequestFadeOut()
{
    if (!FadeRunning()) {
        Level.FadeOut = true;
        Level.FadeStep = 1;
        return false;
    }
    if (Level.FadeStep > 23) {
        Level.Leaving = true;
        return true;
    }
    return false;
}

bool FadeInFinished() { return !Level.FadeIn; }

void SetCheckpoint(int x, int y, int offsetX, int offsetY)
{
    Level.Checkpoint = {x, y};
    Level.CheckpointOffset = {offsetX, offsetY};
}

void FinishLevel(int stages)
{
    ClearPage();
    ClearDisplay();
    // Relocate makes PlayStep drop the rest of the frame, and Leaving keeps it from entering the
    // level again.
    Level.Relocate = true;
    SetCounter(CntStage, GetCounter(CntStage) + stages);
    Level.Leaving = true;
}

void LoseLife()
{
    ClearSounds();
    ClearPage();
    ClearDisplay();
    SetPalette(CurrentLevel.palette ? CurrentLevel.palette : PaletteTable);
    RunBackdrop(0);
    Queue(RequestLevelRestart, 0, 0, 0, 0, 0);
    Level.NextStart = Level.Checkpoint;
    Level.CentreStart = false;
    Level.Relocate = true;
    SetCounter(CntLives, GetCounter(CntLives) - 1);
    // The last life is number 0, so a player starting with 3 can be hurt three times and is out at
    // the fourth loss.
    if (GetCounter(CntLives) < 0)
        Level.Leaving = true;
    if (!DemoPlay && !IntroPlay)
        Hook(0, 0, 0, 0, -3);
}

void GoThroughDoor(int doorId, int destTag, int heroMode)
{
    // The level is not live during the change. EnterLevel sets it live again after a match;
    // without one the last line of this method does.
    Level.LevelLive = false;
    for (int x = CountAnimationColumns(); x <= 159; ++x)
        for (int y = 3; y <= 111; ++y) {
            const int tag = GetTag(x, y);
            // A door is a cell with the wanted tag and the door number in the cell above. The
            // search goes column by column, so the leftmost match wins, then the topmost. For a
            // door at (40, 20) the number is at (40, 19), the backdrop section at (40, 18), and
            // the hero starts at (40, 21).
            if ((tag == destTag || tag == TagDoor) && GetTag(x, y - 1) == doorId) {
                ClearSounds();
                ClearPage();
                ClearDisplay();
                SetPalette(CurrentLevel.palette ? CurrentLevel.palette : PaletteTable);
                RunBackdrop(GetTag(x, y - 2));
                if (GetTag(x + 1, y - 1) == ModifierKeepBackdrop && GetTag(x - 1, y - 1) == ModifierKeepBackdrop &&
                    PlayHooks.RestoreDiveBackdropOffset)
                    PlayHooks.RestoreDiveBackdropOffset();
                Level.NextStart = {x, y + 1};
                // The same tag in the next cell means a door two cells wide, and the hero is
                // placed at its middle.
                Level.CentreStart = GetTag(x + 1, y) == GetTag(x, y);
                if (PlayHooks.SetHeroMode)
                    PlayHooks.SetHeroMode(heroMode, 0, 0);
                Level.Relocate = true;
                return;
            }
        }
    Level.LevelLive = true;
}

int CountTaggedCells(const uint8_t set[32])
{
    int count = 0;
    for (int x = CountAnimationColumns(); x <= 159; ++x)
        for (int y = 0; y <= 111; ++y) {
            const int v = GetTag(x, y);
            // The set holds one bit per tag value: tag 77 is bit 5 of byte 9.
            if (set[v >> 3] & (1u << (v & 7)))
                ++count;
        }
    return count;
}

void StartBlueFlash(int strength)
{
    // Ignored during a fade, which would cancel the flash in the same step anyway.
    if (!FadeRunning())
        Level.BlueFlash = strength;
}

void StartGlowFlash(int strength)
{
    if (!FadeRunning())
        Level.GlowFlash = strength;
}

int32_t Sine(int angle)
{
    if (!gSineBuilt)
        BuildSine();
    // Angles are whole degrees and wrap in both directions: -30 reads entry 330.
    while (angle < 0)
        angle += 360;
    while (angle >= 360)
        angle -= 360;
    return gSine[angle];
}

void ResetPlay()
{
    // PlayHooks stays connected; ResetPlayLinks is the call that drops it.
    Level = LevelState{};
    LevelSource = &ArchiveLevelEntries();
    gTitle.logoLoaded = false;
    gTitle.creditWidth = 0;
}

void RegisterPlay()
{
    PlayTraceSource = FillPlayTrace;
    if (!gSineBuilt)
        BuildSine();
}

} // namespace wob
