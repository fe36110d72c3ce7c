/*
 * Runs the game as a state machine, one GameStep per frame: it latches the joystick, lets RunState
 * work the current state and answers false once quitting is due. A change goes through
 * RequestState, which tidies up after the old state and parks the machine in gsSwitch; EnterState
 * sets up the new one on the next frame. A stage runs from BuildStage through PlayFrame to
 * EndMainStage or EndPracticeStage, which settle score, progress and the next screen. Flow holds
 * the state they share, and outside subsystems are reached through Links, with a fallback for
 * empty entries.
 */
#include "gameflow/GameFlow.h"

#include "audio/Music.h"
#include "audio/Sound.h"
#include "content/Stages.h"
#include "data/Archive.h"
#include "data/Joystick.h"
#include "data/Settings.h"
#include "gameflow/Completion.h"
#include "gameflow/FlowLinks.h"
#include "gameflow/SaveData.h"
#include "gameflow/Screens.h"
#include "play/Counters.h"
#include "play/Keyboard.h"
#include "play/PlayModes.h"
#include "video/Palette.h"
#include "video/Screen.h"

#include <utility>

namespace wob {

GameFlowState Flow;

namespace {

// --- The linked subsystems, with what an empty link means ----------------

bool LinkPlayStep() { return Links.PlayStep ? Links.PlayStep() : false; }
// An empty link reports the fade as complete: callers ask again on later frames until they get
// true, so false would keep them waiting for ever.
bool LinkRequestFadeOut() { return Links.RequestFadeOut ? Links.RequestFadeOut() : true; }
bool LinkFadeInFinished() { return Links.FadeInFinished ? Links.FadeInFinished() : true; }
void LinkResetPlayer()
{
    if (Links.ResetPlayer)
        Links.ResetPlayer();
}
// False keeps the minimum percentage in EndMainStage in force; a true answer lets the stage pass
// without that check.
bool LinkExitForcedOpen() { return Links.ExitForcedOpen ? Links.ExitForcedOpen() : false; }
bool LinkSetUpStage(StageSet set, int stage) { return Links.SetUpStage ? Links.SetUpStage(set, stage) : true; }
int LinkCoinsTotal() { return Links.CoinsTotal ? Links.CoinsTotal() : 0; }
int LinkDiamondsTotal() { return Links.DiamondsTotal ? Links.DiamondsTotal() : 0; }
// Page 0 means that no menu is open, so without menus TitleMenuFrame hands its frames to
// TitleIdleFrame.
int LinkMenuPage() { return Links.MenuPage ? Links.MenuPage() : 0; }
int LinkMenuAction() { return Links.MenuAction ? Links.MenuAction() : 0; }
void LinkOpenMenuPage(int page)
{
    if (Links.OpenMenuPage)
        Links.OpenMenuPage(page);
}
void LinkCloseAllMenus()
{
    if (Links.CloseAllMenus)
        Links.CloseAllMenus();
}

// --- Stage tracks ---------------------------------------------------------

constexpr int BossStages[] = {5, 11, 17};

bool IsBossStage(int stage)
{
    for (int s : BossStages)
        if (s == stage)
            return true;
    return false;
}

// --- States ---------------------------------------------------------------

void EnterState()
{
    Flow.GameState = Flow.PendingState;
    // Reset before the switch below, because the gsStageSelect case may request a further state
    // and that request has to survive.
    Flow.PendingState = gsSwitch;
    SeparatorRow = Flow.GameState != gsLogo;

    switch (Flow.GameState) {
    case gsLogo:
        PlayMusic("logo", -1);
        SetUpLogoScreen();
        break;
    case gsTitle:
        Flow.ExpansionSet = false;
        DemoPlay = true;
        LinkResetPlayer();
        // Saved before the title sets its own border. RequestState puts it back on leaving
        // gsTitle, also when the title restarts itself, so the title's border is not saved here as
        // the normal one.
        Flow.SavedBorderColumns = BorderColumns();
        Flow.SavedBorderRows = BorderRows();
        SetPageBorder(1, 0);
        ComposeFrame();
        Flow.BlinkAllowed = true;
        Flow.TitleRestarting = false;
        ResetCounters(0);
        if (Links.StartRecording)
            Links.StartRecording(Recording::Title);
        LinkSetUpStage(StageSet::Title, 0);
        KeyboardTyping = false;
        break;
    case gsIntroPlay: {
        IntroPlay = true;
        LinkResetPlayer();
        ResetCounters(0);
        const uint8_t old = Flow.RecordingToggle;
        // The toggle makes the recordings alternate: 0 plays the long one and leaves 1, 1 plays
        // the short one and leaves 0. RecordingLength has to fit the recording started, since
        // IntroFrame fades out by it.
        Flow.RecordingToggle ^= 1;
        Flow.RecordingLength = old == 0 ? IntroLongFrames : IntroShortFrames;
        if (Links.StartRecording)
            Links.StartRecording(old == 0 ? Recording::IntroLong : Recording::IntroShort);
        // The player's "stage 1": the first stage of the main set.
        LinkSetUpStage(StageSet::Main, 0);
        break;
    }
    case gsStageSelect:
        if (Flow.PracticeMode) {
            // Training has no selection page: straight into the stage.
            LinkResetPlayer();
            ComposeFrame();
            ResetCounters(0);
            Flow.FrameCounter = 0;
            RequestState(gsPlay);
        } else {
            PlaceProgressCursor();
            FreezePalette();
            BlackHardwarePalette();
            if (Links.SetUpStageSelect)
                Links.SetUpStageSelect();
        }
        break;
    case gsPlay:
        Requests.Aborted = false;
        break;
    case gsPauseMenu:
        BuildRemapTable(-12, -12, -12);
        break;
    case gsStageFailed:
        if (Links.SetUpResultPage)
            Links.SetUpResultPage(gsStageFailed);
        PlayMusic("failed", -1);
        break;
    case gsGameCompleted:
    case gsAllPerfect:
        if (Links.SetUpResultPage)
            Links.SetUpResultPage(Flow.GameState);
        break;
    case gsHighScores:
        if (Links.SetUpHighScores)
            Links.SetUpHighScores();
        break;
    case gsGameOver:
        SetUpGameOverScreen();
        PlayMusic("gameover", -1);
        break;
    default:
        break;
    }
    // GameStep still adds one in this frame, so the first working frame of the state sees a count
    // of 1.
    Flow.FrameCounter = 0;
}

// The high-score table entry made for a score, or none; the rank is kept
// for the high-score page's name entry.
bool EnterHighScore(int32_t score)
{
    Flow.NewScoreRank = InsertHighScore(score, true);
    return Flow.NewScoreRank >= 0;
}

void BuildStage()
{
    Requests.QuitRequest = false;
    Flow.Failed = false;
    SetCounter(CntCoins, 0);
    SetCounter(CntDiamonds, 0);
    if (Links.ClearStageTotals)
        Links.ClearStageTotals();
    // The mirror starts level with the score, so that EndMainStage can tell from it what a lost
    // stage had earned.
    Flow.ScoreMirror = GetCounter(CntScore);
    Flow.PendingBonus = 0;

    const int stage = GetCounter(CntStage);
    const int difficulty = GameSettings.Difficulty;
    int32_t maxEnergy;
    if (Flow.PracticeMode) {
        maxEnergy = 4 - difficulty;
    } else {
        // One more for each other stage of the same row whose record has energy found: difficulty
        // 1 with two such stages gives 2 + 2 = 4. The stage's own record is left out, so replaying
        // it does not count its energy twice.
        maxEnergy = 3 - difficulty;
        for (int c = 0; c < 6; ++c)
            if (c != Flow.ProgressColumn &&
                ReadStageRecord(Flow.CurrentSlot, Flow.ProgressRow, c).energyFound != 0)
                ++maxEnergy;
    }
    // EndMainStage measures the advance, the stage's score and any energy gained against this
    // snapshot, and restores the counters from it when the stage is lost.
    Flow.StageStart = {stage, GetCounter(CntLives), GetCounter(CntScore), maxEnergy};
    SetCounter(CntScore, Flow.StageStart.score);
    SetCounter(CntMaxEnergy, maxEnergy);

    StopMusic();
    if (Flow.PracticeMode) {
        SetMusicName("practice", 0);
    } else {
        if (IsBossStage(stage)) {
            // Touch the boss piece once so that it is ready when the boss comes.
            PlayMusic("boss", -1);
            StopMusic();
        }
        const StageTrack track = StageTrackFor(stage);
        SetMusicName(track.name, track.loop);
    }
    RememberMusic();

    if (Flow.PracticeMode) {
        if (stage == 0 || stage == 1)
            LinkSetUpStage(StageSet::Training, stage);
        else
            Requests.Aborted = true;
    } else if (stage >= 0 && stage <= 17) {
        LinkSetUpStage(Flow.ExpansionSet ? StageSet::Expansion : StageSet::Main, stage);
    } else {
        // PlayFrame returns before stepping the level when this is set, and GameStep then turns it
        // into gsQuit.
        Requests.Aborted = true;
    }
    Flow.StageNeedsStart = false;
}

void EndPracticeStage()
{
    Flow.PendingBonus = 0;
    // Training has stages 0 and 1, so a counter of 2 means that both are done. A run cut short
    // without a table entry goes back to the title; the others end on the high-score page.
    if (GetCounter(CntStage) >= 2 || LevelOver) {
        const bool entered = EnterHighScore(GetCounter(CntScore));
        LinkCloseAllMenus();
        if (LevelOver && !entered) {
            RequestState(gsTitle);
            ClearLastKey();
        } else {
            RequestState(gsHighScores);
        }
        SetCounter(CntScore, 0);
    }
    // Otherwise the next training stage is built on the next frame.
}

void EndMainStage()
{
    const int slot = Flow.CurrentSlot;
    // Both answers are taken before the new record is written, so that completing or perfecting
    // the slot is rewarded only when this stage brought it about.
    const bool wasComplete = SlotCompleted(slot);
    const bool wasPerfect = SlotPercent(slot) == 100;

    // How far the stage counter moved during play: from 4 to 5 gives 1, from 4 to 6 gives 2. Below
    // 1, no record is written.
    int advanced = GetCounter(CntStage) - Flow.StageStart.stage;
    if (!LevelOver && !LinkExitForcedOpen() && advanced >= 1) {
        StageRecord found;
        found.coins = GetCounter(CntCoins);
        found.diamonds = GetCounter(CntDiamonds);
        found.coinTotal = LinkCoinsTotal();
        found.diamondTotal = LinkDiamondsTotal();
        if (StagePercent(found) < MinimumPercent(GameSettings.Difficulty)) {
            // Too few coins and diamonds turn the finished stage into a lost one: with no advance
            // and LevelOver set, the restoring branch below runs instead of the recording one.
            // Failed only selects the page shown afterwards.
            Flow.Failed = true;
            LevelOver = true;
            advanced = 0;
        }
    }

    bool completedNow = false;
    if (advanced >= 1) {
        StageRecord rec;
        // The advance is kept in the upper four bits: 1 is stored as 16, 2 as 32. The byte has
        // room for advances up to 15.
        rec.advance = static_cast<uint8_t>(advanced * 16);
        rec.coinTotal = LinkCoinsTotal();
        rec.diamondTotal = LinkDiamondsTotal();
        rec.coins = GetCounter(CntCoins);
        rec.diamonds = GetCounter(CntDiamonds);
        // The maximum at the start excluded this stage's own record, so a higher one now means
        // that energy was gained during this play.
        rec.energyFound = GetCounter(CntMaxEnergy) > Flow.StageStart.maxEnergy ? 1 : 0;
        rec.score = GetCounter(CntScore) - Flow.StageStart.score;
        WriteStageRecord(slot, Flow.ProgressRow, Flow.ProgressColumn, rec);

        // Column 5 plus 1 gives 6, which becomes column 0 of the next row; a longer jump past the
        // end of a row lands there too. Going beyond row 2 finishes the slot and takes cursor and
        // stage counter back to the start.
        Flow.ProgressColumn += advanced;
        if (Flow.ProgressColumn > 5) {
            Flow.ProgressColumn = 0;
            ++Flow.ProgressRow;
        }
        if (Flow.ProgressRow > 2) {
            Flow.ProgressRow = 0;
            SetCounter(CntStage, 0);
            Flow.StartStage = 0;
            completedNow = true;
        }
    } else if (LevelOver) {
        // An abandoned or failed stage: its points only count for the
        // high-score table, and the game goes back to how it was.
        Flow.PendingBonus = Flow.ScoreMirror - Flow.StageStart.score;
        // Starting at 12,000 with the mirror now at 15,500, the bonus is 3,500 and the score
        // returns to 12,000.
        SetCounter(CntScore, Flow.StageStart.score);
        SetCounter(CntMaxEnergy, Flow.StageStart.maxEnergy);
        SetCounter(CntLives, Flow.StageStart.lives);
    }

    if (SlotPercent(slot) == 100 && !wasPerfect) {
        // Eighteen scores near the cap of 999,999,999 would overflow 32 bits, so the sum is 64
        // bits wide and is cut down to the cap before the cast.
        int64_t total = 0;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 6; ++c)
                total += ReadStageRecord(slot, r, c).score;
        // Added only when the same stage both finishes the slot for the first time and makes it
        // perfect.
        if (completedNow && !wasComplete)
            total += 100000;
        if (total > ScoreCap)
            total = ScoreCap;
        int& count = Saves.completions[Flow.ExpansionSet ? 1 : 0];
        if (count < 31)
            ++count;
        EnterHighScore(static_cast<int32_t>(total < 0 ? 0 : total));
        // The slot may only be cleared once its scores have been added up, since they are read
        // from its records.
        ClearSlot(slot);
        LinkCloseAllMenus();
        RequestState(gsAllPerfect);
    } else if (completedNow && !wasComplete) {
        EnterHighScore(GetCounter(CntScore));
        SetCounter(CntScore, 0);
        LinkCloseAllMenus();
        RequestState(gsGameCompleted);
    } else {
        // A slot that was already complete comes here too, so finishing its last stage again
        // brings no second completion page.
        RequestState(Flow.Failed ? gsStageFailed : gsStageSelect);
    }
}

void PlayFrame()
{
    // This must come before BuildStage, which clears the request and would lose it.
    if (Requests.QuitRequest) {
        LinkOpenMenuPage(30);
        RequestState(gsPauseMenu);
        ClearLastKey();
        return;
    }
    if (Flow.StageNeedsStart)
        BuildStage();
    // Tested after the build and before the step: 0 lives still plays, -1 ends the game.
    if (GetCounter(CntLives) < 0) {
        RequestState(gsGameOver);
        return;
    }
    if (Requests.Aborted)
        return;
    if (LinkPlayStep())
        return;
    // The next visit to gsPlay then builds a stage. Coming back from the pause menu finds this
    // still false and carries on with the running level.
    Flow.StageNeedsStart = true;
    if (Flow.PracticeMode)
        EndPracticeStage();
    else
        EndMainStage();
}

void IntroFrame()
{
    if (!LinkPlayStep()) {
        RequestState(gsLogo);
        return;
    }
    // Early keys are dropped, so that one left over from the previous screen does not cut the
    // recording short.
    if (Flow.FrameCounter < 70) {
        ClearLastKey();
        return;
    }
    if (LastKeyCode != 0) {
        // The fade is requested again frame after frame until it is complete. A key leads on to
        // the title, while running out of time below leads back to the logo.
        if (LinkRequestFadeOut()) {
            LinkCloseAllMenus();
            RequestState(gsTitle);
        }
    } else if (Flow.FrameCounter > Flow.RecordingLength) {
        if (LinkRequestFadeOut())
            RequestState(gsLogo);
    }
}

bool InBlinkWindow(int32_t f)
{
    // Three windows of 29 frames, starting 70 frames apart, so the text is off for 41 frames in
    // between.
    return (f >= 631 && f <= 659) || (f >= 701 && f <= 729) || (f >= 771 && f <= 799);
}

// One text per language, in the order LanguageText expects. Two literals are split after the \x
// escape because the next letter, C or E, is a hex digit and would be read as part of the escape.
const char* const PressEnterTexts[6] = {"PRESS [ENTER]",     "DRUK OP [ENTER]", "DR\xDC" "CKE [EINGABE]",
                                        "PRESSE [ENTR\xC9" "E]", "PREMI [INVIO]",   "PRESIONE [ENTRAR]"};

void TitleIdleFrame()
{
    // This is how the pause menu closes: its page is 0 again while QuitRequest is still set.
    // RequestState clears the request on leaving gsPauseMenu, and the level resumes.
    if (Requests.QuitRequest) {
        RequestState(gsPlay);
        return;
    }
    // Logo and text font share one buffer. The title level is stepped with the logo in it, and the
    // font is swapped in only while text is needed.
    LoadLogoBuffer();
    if (!LinkPlayStep()) {
        RequestState(gsIntroPlay);
        return;
    }
    // Paired with ResumePlayback at the end of the function, so no path in between may return.
    PausePlayback();
    const int32_t f = Flow.FrameCounter;
    if (f == 1400) {
        ClearLastKey();
    } else if (f > 1400) {
        // Only a press starts the title over (letting go of the key thrown
        // away on frame 1400 does not); once it has, the fade runs to its
        // end even when the key is let go during it.
        if (KeyPressed())
            Flow.TitleRestarting = true;
        if (Flow.TitleRestarting && LinkRequestFadeOut())
            RequestState(gsTitle);
    } else if (f < 280) {
        // Keys pressed before frame 280 are thrown away, and none is acted on before frame 316 or
        // while the opening fade still runs.
        ClearLastKey();
    } else if (f > 315 && LinkFadeInFinished()) {
        const uint8_t k = LastKeyCode;
        const bool opens = k == KeyEsc || k == KeyEnter || k == KeySpace || (k >= 30 && k <= 44) ||
                           ButtonANewlyPressed();
        if (opens) {
            Flow.BlinkAllowed = false;
            if (Links.PlayConfirmSound)
                Links.PlayConfirmSound();
            LoadFontBuffer();
            LinkOpenMenuPage(k == KeyEsc ? 31 : 1);
            ClearLastKey();
            BuildRemapTable(-12, -12, -12);
        } else if (Flow.BlinkAllowed && InBlinkWindow(f)) {
            LoadFontBuffer();
            GlyphTransparent = true;
            if (Links.DrawTextCentred)
                Links.DrawTextCentred(0, 120, LanguageText(PressEnterTexts));
            GlyphTransparent = false;
            LoadLogoBuffer();
        }
    }
    ResumePlayback();
}

void RunMenuAction(int action)
{
    switch (action) {
    case 1:
    case 2:
    case 3:
    case 4:
        // Actions 1 to 3 pick a slot from the base, so SlotBase 3 with action 2 gives slot 4.
        // Training gets -1 because it keeps no stage records.
        if (action == 4) {
            Flow.PracticeMode = true;
            Flow.CurrentSlot = -1;
            SetCounter(CntStage, 0);
        } else {
            Flow.PracticeMode = false;
            Flow.CurrentSlot = Flow.SlotBase + action - 1;
        }
        // The action runs again on each frame it stays selected, so the title level goes on
        // beneath the closing fade. The game starts when either the level or the fade ends.
        if (!LinkPlayStep())
            StartMainGame();
        if (LinkRequestFadeOut())
            StartMainGame();
        break;
    case 25:
    case 26:
    case 27:
        GameSettings.Difficulty = static_cast<uint8_t>(action - 25);
        break;
    case 52: {
        Flow.NewScoreRank = -1;
        // Both calls are made before the test: written inside the ||, the fade request would be
        // skipped whenever the level had ended.
        const bool ended = !LinkPlayStep();
        const bool faded = LinkRequestFadeOut();
        if (ended || faded) {
            LinkCloseAllMenus();
            LoadFontBuffer();
            RequestState(gsHighScores);
        }
        break;
    }
    case 58: {
        const bool ended = !LinkPlayStep();
        const bool faded = LinkRequestFadeOut();
        if (ended || faded)
            Requests.Aborted = true;
        if (Links.SetShieldTimer)
            Links.SetShieldTimer(0);
        break;
    }
    case 59:
        // Left set for PlayFrame, whose end routines then treat the stage as abandoned. Leaving
        // the pause menu by RequestState also clears the quit request, so the menu does not open
        // again.
        LevelOver = true;
        RequestState(gsPlay);
        StopMusic();
        break;
    default:
        break;
    }
}

void TitleMenuFrame()
{
    if (LinkMenuPage() == 0) {
        TitleIdleFrame();
        return;
    }
    RunMenuAction(LinkMenuAction());

    // Asked again because the action just run may have closed the menu or changed its page.
    const int page = LinkMenuPage();
    if (page == 0 || page == 32)
        return;
    if (Links.MenuNeedsDrawing && Links.MenuNeedsDrawing()) {
        // On the title, one more level frame is stepped with the logo before the box goes on top.
        // In the pause menu QuitRequest is set, and the level must stand still.
        if (!Requests.QuitRequest) {
            LoadLogoBuffer();
            if (!LinkPlayStep())
                RequestState(gsIntroPlay);
            LoadFontBuffer();
        }
        if (Links.DrawMenuBox)
            Links.DrawMenuBox();
    }
    PausePlayback();
    if (Links.MenuStep)
        Links.MenuStep();
    PresentFrame();
    // The chosen action runs on the next frame and may step the title level, which needs the logo
    // back in the buffer.
    if (LinkMenuAction() != 0 && !Requests.QuitRequest)
        LoadLogoBuffer();
    ResumePlayback();
}

void StageSelectFrame()
{
    if (Links.StageSelectStep && Links.StageSelectStep())
        return;
    if (Flow.LeaveRequested) {
        // The points of a stage just lost count here, and only here: a score of 12,000 with a
        // bonus of 3,500 is ranked as 15,500.
        const bool entered = EnterHighScore(GetCounter(CntScore) + Flow.PendingBonus);
        LinkCloseAllMenus();
        if (!entered) {
            RequestState(gsTitle);
            ClearLastKey();
        } else {
            RequestState(gsHighScores);
        }
    } else {
        RequestState(gsPlay);
    }
}

bool ResultPageRunning(bool closingAllowed)
{
    return Links.ResultPageStep && Links.ResultPageStep(closingAllowed);
}

void RunState()
{
    switch (Flow.GameState) {
    case gsSwitch:
        EnterState();
        break;
    // The state InitGame starts with; EnterState has no set-up for it, and it only passes on to
    // the logo.
    case gsLogoStart:
        RequestState(gsLogo);
        break;
    case gsLogo:
        if (LogoStep()) {
            LinkCloseAllMenus();
            RequestState(gsTitle);
        }
        break;
    case gsTitle:
    case gsPauseMenu:
        TitleMenuFrame();
        break;
    case gsIntroPlay:
        IntroFrame();
        break;
    case gsStageSelect:
        StageSelectFrame();
        break;
    case gsPlay:
        PlayFrame();
        break;
    case gsStageFailed:
        // The page may be closed from its 71st frame on. Without a linked page this moves on at
        // once.
        if (!ResultPageRunning(Flow.FrameCounter > 70))
            RequestState(gsStageSelect);
        break;
    case gsGameCompleted:
    case gsAllPerfect:
        if (!ResultPageRunning(Flow.FrameCounter > 70))
            RequestState(gsHighScores);
        break;
    case gsHighScores:
        if (!(Links.HighScoreStep && Links.HighScoreStep()))
            RequestState(gsTitle);
        break;
    case gsGameOver:
        if (GameOverStep()) {
            if (EnterHighScore(GetCounter(CntScore))) {
                LinkCloseAllMenus();
                RequestState(gsHighScores);
            } else {
                RequestState(gsLogo);
            }
        }
        break;
    default:
        break;
    }
}

} // namespace

// The second value is the loop position handed to SetMusicName. Boss stages 5, 11 and 17 share the
// track of the third stage in their row. The default matters, because BuildStage asks for a track
// before it checks the stage number.
StageTrack StageTrackFor(int stage)
{
    switch (stage) {
    case 0: case 1: return {"l1", 17242};
    case 2: return {"l2", 0};
    case 3: case 4: return {"l3", 0};
    case 5: return {"l2", 0};
    case 6: case 7: return {"l5", 0};
    case 8: return {"l6", 308000};
    case 9: case 10: return {"l7", 79000};
    case 11: return {"l6", 308000};
    case 12: case 13: return {"l9", 0};
    case 14: return {"la", 0};
    case 15: case 16: return {"lb", 0};
    case 17: return {"la", 0};
    default: return {"l1", 0};
    }
}

// True only in the first frame the button is down: GameStep stores the previous state after
// RunState has finished, with any swap of the buttons already applied.
bool ButtonANewlyPressed() { return LatchedJoystick.buttonA && !Flow.PrevButtonA; }
bool ButtonBNewlyPressed() { return LatchedJoystick.buttonB && !Flow.PrevButtonB; }

void LoadFontBuffer()
{
    // Nothing is loaded when the font is already there, and FrameSkip is reset only after a real
    // swap.
    if (!Flow.LogoInFontBuffer)
        return;
    if (Links.LoadFontData)
        Links.LoadFontData();
    Flow.LogoInFontBuffer = false;
    FrameSkip = 0;
}

// Loads the font whatever the flag says, unlike LoadFontBuffer, and leaves FrameSkip alone.
void ReloadFontBuffer()
{
    if (Links.LoadFontData)
        Links.LoadFontData();
    Flow.LogoInFontBuffer = false;
}

bool SetUpStage(StageSet set, int stage)
{
    // Checked first, so that an unknown stage leaves the buffer and its flag as they were.
    if (!FindStage(set, stage))
        return false;
    ReloadFontBuffer();
    return LoadStage(set, stage);
}

void LoadLogoBuffer()
{
    if (Flow.LogoInFontBuffer)
        return;
    if (Links.LoadLogoData)
        Links.LoadLogoData();
    Flow.LogoInFontBuffer = true;
    FrameSkip = 0;
}

// The clean-up depends on the state being left. A second call in the same frame finds gsSwitch,
// skips the clean-up and merely replaces the target; that is how a quit in GameStep overrides any
// earlier request.
void RequestState(uint8_t s)
{
    Flow.InPlay = s == gsIntroPlay || s == gsPlay;
    switch (Flow.GameState) {
    case gsTitle:
        SetPageBorder(Flow.SavedBorderColumns, Flow.SavedBorderRows);
        ComposeFrame();
        StopPlayback();
        DemoPlay = false;
        FramedLayout = false;
        break;
    case gsIntroPlay:
        StopMusic();
        if (s == gsTitle)
            PlayMusic("intro", 0);
        StopPlayback();
        IntroPlay = false;
        break;
    case gsPauseMenu:
        Requests.QuitRequest = false;
        break;
    case gsLogo:
    case gsStageSelect:
    case gsPlay:
    case gsStageFailed:
    case gsGameCompleted:
    case gsAllPerfect:
    case gsHighScores:
    case gsGameOver:
        if (s == gsTitle)
            PlayMusic("intro", 0);
        break;
    default:
        break;
    }
    ClearSounds();
    Flow.GameState = gsSwitch;
    Flow.PendingState = s;
}

void InitGame()
{
    Flow.InitDone = true;
    if (!CheckDataFile())
        Flow.StartupError = CannotLoadMessage("DATA.DAT");

    ClearKeys();
    ClearDisplay();
    ClearPage();
    ComposeFrame();
    ResetCounters(0);

    if (Links.RegisterContent)
        Links.RegisterContent();
    // The text font is what the buffer holds to begin with.
    if (Links.LoadFontData)
        Links.LoadFontData();
    // Has to agree with the load just made, or LoadFontBuffer and LoadLogoBuffer would skip a load
    // that is needed.
    Flow.LogoInFontBuffer = false;

    Flow.GameState = gsSwitch;
    Flow.PendingState = gsLogoStart;
    // After a start-up error neither saves nor settings are read, and Started is not set.
    if (!Flow.StartupError.empty())
        return;

    if (Links.LoadSaveFiles)
        Links.LoadSaveFiles();
    ReadSettings();
    if (GameSettings.HighResolution == 1)
        GameSettings.HighResolution = 2;

    Flow.Started = true;
    Flow.FrameCounter = 0;
}

// Expects PracticeMode and CurrentSlot to be chosen already. Training goes through gsStageSelect
// as well, where EnterState sends it straight on to play.
void StartMainGame()
{
    LinkResetPlayer();
    ResetCounters(0);
    Flow.StageNeedsStart = true;
    SetCounter(CntScore, 0);
    Flow.ScoreMirror = 0;
    Flow.StageStart.score = Flow.PracticeMode ? 0 : GetCounter(CntScore);
    Flow.PendingBonus = 0;
    Flow.StartStage = GetCounter(CntStage);
    RequestState(gsStageSelect);
}

// InitGame must have run before this, or the first GameStep would call it and overwrite the
// requested state. Wrong arguments are refused before anything is changed. Going directly to
// gsPlay bypasses PlaceProgressCursor, so the cursor set here stays.
bool StartStageDirectly(StageSet set, int stage, uint8_t difficulty)
{
    const int last = set == StageSet::Training ? 1 : 17;
    if (set == StageSet::Title || stage < 0 || stage > last || difficulty > 2)
        return false;
    HoldDifficultyForThisRun(difficulty);
    Flow.PracticeMode = set == StageSet::Training;
    Flow.ExpansionSet = set == StageSet::Expansion;
    Flow.SlotBase = Flow.ExpansionSet ? 3 : 0;
    Flow.CurrentSlot = Flow.PracticeMode ? -1 : Flow.SlotBase;
    // Stage 8 gives row 1, column 2 on the grid of six columns.
    Flow.ProgressRow = Flow.PracticeMode ? 0 : stage / 6;
    Flow.ProgressColumn = Flow.PracticeMode ? 0 : stage % 6;
    LinkResetPlayer();
    ResetCounters(stage);
    SetCounter(CntScore, 0);
    Flow.ScoreMirror = 0;
    Flow.StageStart = {};
    Flow.PendingBonus = 0;
    Flow.StartStage = stage;
    Flow.StageNeedsStart = true;
    RequestState(gsPlay);
    return true;
}

bool GameStep()
{
    if (!Flow.InitDone)
        InitGame();

    JoystickEnabled = GameSettings.UseJoystick;
    LatchJoystick();
    // Swapped before RunState, so that the states and the stored previous buttons agree on which
    // is which.
    if (GameSettings.SwapButtons)
        std::swap(LatchedJoystick.buttonA, LatchedJoystick.buttonB);

    RunState();

    ++Flow.FrameCounter;
    UpdateSounds();
    // Checked after RunState, so that an abort raised in this frame takes effect at once and wins
    // over any state requested meanwhile.
    if (Requests.Aborted)
        RequestState(gsQuit);
    const bool goOn = Flow.PendingState != gsQuit;
    Flow.PrevButtonA = LatchedJoystick.buttonA;
    Flow.PrevButtonB = LatchedJoystick.buttonB;
    return goOn;
}

// Links stay registered; ResetFlowLinks empties those.
void ResetGameFlow()
{
    Flow = GameFlowState{};
    Requests = GameRequests{};
}

} // namespace wob
