// The frame driver's states and transitions, with every page and the play
// engine replaced by fakes.
#include "GameFlowFixture.h"

#include "gameflow/Completion.h"

using namespace wob;
using wobtest::GameFlowTest;

// A change of state takes a frame of its own: the state goes to gsSwitch with the target in
// PendingState, and the next step enters the target with FrameCounter at 1. Many tests below check
// PendingState right after a step for this reason.
TEST_F(GameFlowTest, StartsWithTheLogo)
{
    InitScreen();
    EXPECT_TRUE(Step());
    EXPECT_EQ(Flow.GameState, gsLogoStart);
    EXPECT_TRUE(Flow.Started);
    EXPECT_TRUE(Step());
    EXPECT_EQ(Flow.GameState, gsSwitch);
    EXPECT_EQ(Flow.PendingState, gsLogo);
    EXPECT_TRUE(Step());
    EXPECT_EQ(Flow.GameState, gsLogo);
    EXPECT_FALSE(SeparatorRow) << "the logo is the one state without the separator row";
    EXPECT_EQ(Flow.FrameCounter, 1);
}

TEST_F(GameFlowTest, AMissingArchiveStopsBeforeTheSaveFilesAndSettings)
{
    SetProgramDir("/nonexistent-folder-for-wobbert");
    bool saveFilesRead = false;
    // The lambda below captures nothing, so it reaches the local variable through a static
    // pointer, which is set anew on each run.
    static bool* flag;
    flag = &saveFilesRead;
    Links.LoadSaveFiles = [] { *flag = true; };
    InitGame();
    EXPECT_EQ(Flow.StartupError, "CANNOT LOAD FILE 'DATA.DAT'");
    EXPECT_FALSE(saveFilesRead);
    EXPECT_FALSE(Flow.Started);
    // The start-up stopped before any state was entered, so the first one is still pending.
    EXPECT_EQ(Flow.PendingState, gsLogoStart);
}

// Walks the title to a chosen frame, presses one key and looks at which page opened. Frames 315
// and 316 pin the limit from both sides; Enter, Space and Home open page 1, Escape opens page 31,
// and a letter opens nothing.
TEST_F(GameFlowTest, TitleOpensTheMenuOnlyAfterFrame315)
{
    // The menu also waits for the attract level's fade-in: the title's runs
    // 450 frames, so with the real level Enter at 316 opens nothing yet.
    struct Case {
        int frame;          // FrameCounter when the key is seen
        uint16_t key;
        bool fadeInDone;
        int expectedPage;   // 0: nothing opens
    } cases[] = {
        {300, VkReturn, true, 0}, {315, VkReturn, true, 0}, {316, VkReturn, true, 1},
        {316, VkEscape, true, 31}, {400, VkSpace, true, 1}, {400, 'X', true, 0}, {400, VkHome, true, 1},
        {316, VkReturn, false, 0}, {449, VkEscape, false, 0},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh fixture. The test framework calls SetUp and TearDown
        // around the whole test too, so both must bear being called twice in a row.
        SetUp();
        fakes.fadeInDone = c.fadeInDone;
        InitScreen();
        ASSERT_TRUE(StepUntilState(gsTitle, 1000)) << "logo is left at once without a logo picture";
        // Stops with the counter at the case's frame but that frame not yet run, so the key
        // pressed next is seen in exactly that frame.
        while (Flow.FrameCounter < c.frame)
            Step();
        PressKey(c.key);
        Step();
        if (c.expectedPage == 0) {
            EXPECT_TRUE(fakes.openedPages.empty()) << "frame " << c.frame << " key " << c.key;
        } else {
            ASSERT_EQ(fakes.openedPages.size(), 1u) << "frame " << c.frame;
            EXPECT_EQ(fakes.openedPages[0], c.expectedPage);
            EXPECT_EQ(LastKeyCode, 0) << "the key is used up";
            EXPECT_EQ(fakes.confirmSounds, 1);
        }
        TearDown();
    }
}

TEST_F(GameFlowTest, TitleRestartsOnAKeyAfterFrame1400)
{
    InitScreen();
    ASSERT_TRUE(StepUntilState(gsTitle, 1000));
    fakes.fadeInDone = false; // keep the menu shut so only the late rules act
    while (Flow.FrameCounter < 1400)
        Step();
    PressKey(VkReturn);
    Step(); // frame 1400: the key is thrown away
    EXPECT_EQ(Flow.GameState, gsTitle);
    EXPECT_EQ(LastKeyCode, 0);
    PressKey(VkReturn);
    // The key of frame 1400 was used up, so a second one is needed. The title then switches to
    // itself, which shows as FrameCounter going back to 1.
    Step();
    EXPECT_EQ(Flow.GameState, gsSwitch);
    EXPECT_EQ(Flow.PendingState, gsTitle);
    Step();
    EXPECT_EQ(Flow.GameState, gsTitle);
    EXPECT_EQ(Flow.FrameCounter, 1);
}

TEST_F(GameFlowTest, LettingGoOfTheKeyThrownAwayOnFrame1400DoesNotRestartTheTitle)
{
    InitScreen();
    ASSERT_TRUE(StepUntilState(gsTitle, 1000));
    fakes.fadeInDone = false;
    // Holds the closing fade open. Without this a restart would go through in the step that sees
    // the key, and there would be no frames in which to let go of it.
    fakes.fadeOutDone = false;
    while (Flow.FrameCounter < 1400)
        Step();
    PressKey(VkReturn);
    Step(); // frame 1400: thrown away
    Step();
    KeyEvent(VkReturn, false); // the release, two frames on
    // Leaves time for a restart begun by the release to show itself; TitleRestarting would give it
    // away even with the fade unfinished.
    Step(30);
    EXPECT_EQ(Flow.GameState, gsTitle) << "a release is not a press";
    EXPECT_FALSE(Flow.TitleRestarting);

    // A quick tap: pressed and let go while the closing fade runs.
    PressKey(VkReturn);
    Step();
    KeyEvent(VkReturn, false);
    Step(10);
    EXPECT_EQ(Flow.GameState, gsTitle);
    // The restart must be remembered from the press, not read from a key still held when the fade
    // ends.
    fakes.fadeOutDone = true; // the fade completes with the key long let go
    Step();
    EXPECT_EQ(Flow.PendingState, gsTitle);
}

TEST_F(GameFlowTest, DemonstrationAlternatesItsRecordings)
{
    InitScreen();
    ASSERT_TRUE(StepUntilState(gsTitle, 1000));
    // A playStep that returns false ends the running level. It stays in force for the rest of the
    // test, so title and demonstration both end as soon as they are played.
    fakes.playStep = [] { return false; }; // the title level ends by itself
    ASSERT_TRUE(StepUntilState(gsIntroPlay, 5));
    EXPECT_EQ(Flow.RecordingLength, IntroLongFrames);
    EXPECT_TRUE(IntroPlay);
    // The recording runs out: back to the logo, then title, then state 4 again.
    ASSERT_TRUE(StepUntilState(gsLogo, 5));
    EXPECT_FALSE(IntroPlay);
    ASSERT_TRUE(StepUntilState(gsIntroPlay, 5000));
    EXPECT_EQ(Flow.RecordingLength, IntroShortFrames);
    // The title plays its own recording before each demonstration, and the long demonstration
    // comes before the short one.
    const std::vector<Recording> expected = {Recording::Title, Recording::IntroLong, Recording::Title,
                                             Recording::IntroShort};
    EXPECT_EQ(fakes.recordings, expected);
}

TEST_F(GameFlowTest, DemonstrationIgnoresKeysForSeventyFrames)
{
    InitScreen();
    ASSERT_TRUE(StepUntilState(gsTitle, 1000));
    fakes.playStep = [] { return false; };
    ASSERT_TRUE(StepUntilState(gsIntroPlay, 5));
    // Keeps the demonstration running, so that from here on a key is what can end it.
    fakes.playStep = [] { return true; };
    PressKey(VkReturn);
    Step(20);
    EXPECT_EQ(Flow.GameState, gsIntroPlay);
    // The early key had no effect in twenty frames. With the counter at 70 a fresh press is taken
    // and leads to the title.
    while (Flow.FrameCounter < 70)
        Step();
    PressKey(VkReturn);
    Step();
    EXPECT_EQ(Flow.PendingState, gsTitle);
}

// A false return from Step() is what ends the program, and it must come in the very step that sees
// the request.
TEST_F(GameFlowTest, AbortedClosesTheProgramInTheSameFrame)
{
    StartIn(StageSet::Main, 0);
    Requests.Aborted = true;
    EXPECT_FALSE(Step());
    EXPECT_EQ(Flow.PendingState, gsQuit);
}

TEST_F(GameFlowTest, AStageWithoutSetUpAborts)
{
    InitScreen();
    InitGame();
    ASSERT_TRUE(StartStageDirectly(StageSet::Training, 1));
    Step();
    // The stages count from 0, so 2 is the first number past the end. StageNeedsStart then makes
    // the next step try to build it.
    SetCounter(CntStage, 2); // training has two stages
    Flow.StageNeedsStart = true;
    EXPECT_FALSE(Step());
}

TEST_F(GameFlowTest, StageTracks)
{
    // The cases take in both sides of the range: 18 and -1 lie outside the main stages 0 to 17 and
    // get "l1" with loop 0, unlike stages 0 and 1, which have the same track with loop 17242.
    struct Case {
        int stage;
        const char* name;
        int loop;
    } cases[] = {{0, "l1", 17242}, {1, "l1", 17242}, {2, "l2", 0},  {5, "l2", 0},      {8, "l6", 308000},
                 {9, "l7", 79000}, {11, "l6", 308000}, {14, "la", 0}, {16, "lb", 0},    {17, "la", 0},
                 {18, "l1", 0},    {-1, "l1", 0}};
    for (const Case& c : cases) {
        EXPECT_STREQ(StageTrackFor(c.stage).name, c.name) << c.stage;
        EXPECT_EQ(StageTrackFor(c.stage).loop, c.loop) << c.stage;
    }
}

// --- The end of a main stage ------------------------------------------------

namespace {

// One way for a stage to end and what must come of it. With 10 coins in the stage, 6 pass on
// normal and 5 do not, while 5 are enough on easy and 7 too few on hard.
struct StageEnd {
    const char* what;
    int startStage;
    int advance;         // stages the exit advanced (0: no exit)
    int coins, diamonds; // found; totals come from the fakes
    bool levelOver;      // the player quit or the percentage failed earlier
    bool forcedOpen;
    int difficulty;
    uint8_t nextState;
    bool booked;
};

} // namespace

TEST_F(GameFlowTest, EndOfAMainStage)
{
    const StageEnd cases[] = {
        {"minimum reached exactly", 0, 1, 6, 0, false, false, 1, gsStageSelect, true},
        {"one below the minimum", 0, 1, 5, 0, false, false, 1, gsStageFailed, false},
        {"below the minimum but forced open", 0, 1, 1, 0, false, true, 1, gsStageSelect, true},
        {"easy minimum 45", 0, 1, 5, 0, false, false, 0, gsStageSelect, true},
        {"hard minimum 75", 0, 1, 7, 0, false, false, 2, gsStageFailed, false},
        {"double exit", 3, 2, 10, 0, false, false, 1, gsStageSelect, true},
        {"quit from the menu", 0, 0, 9, 0, true, false, 1, gsStageSelect, false},
        {"last life lost", 4, 0, 9, 0, false, false, 1, gsStageSelect, false},
    };
    for (const StageEnd& c : cases) {
        SetUp();
        GameSettings.Difficulty = static_cast<uint8_t>(c.difficulty);
        StartIn(StageSet::Main, c.startStage);
        // Set a second time because a direct start plays on the normal difficulty, which would
        // spoil the easy and hard cases.
        GameSettings.Difficulty = static_cast<uint8_t>(c.difficulty);
        static const StageEnd* current;
        current = &c;
        fakes.exitForcedOpen = c.forcedOpen;
        fakes.playStep = [] {
            // The driver learns of an exit from the stage counter: 1 for a normal exit, 2 for a
            // double one. Left unchanged, as after a quit or the last life, it means that nothing
            // is booked.
            SetCounter(CntStage, GetCounter(CntStage) + current->advance);
            SetCounter(CntCoins, current->coins);
            SetCounter(CntDiamonds, current->diamonds);
            AddScore(123); // not a standard award, so the same on every difficulty
            if (current->levelOver)
                LevelOver = true;
            return false;
        };
        Step();
        EXPECT_EQ(Flow.PendingState, c.nextState) << c.what;
        // Records are kept by slot, row and column with six stages to a row, so stage 4 is row 0,
        // column 4. The record belongs to the stage that was started, not to the one the exit
        // leads to.
        const StageRecord rec = ReadStageRecord(0, c.startStage / 6, c.startStage % 6);
        if (c.booked) {
            // The record holds the advance times 16, so the double exit is stored as 32. That case
            // starts at stage 3 and leaves the progress at 3 + 2 = 5, which is row 0, column 5.
            EXPECT_EQ(rec.advance, c.advance * 16) << c.what;
            EXPECT_EQ(rec.coins, c.coins) << c.what;
            EXPECT_EQ(rec.coinTotal, 10) << c.what;
            EXPECT_EQ(rec.score, 123) << c.what;
            EXPECT_EQ(Flow.ProgressRow * 6 + Flow.ProgressColumn, c.startStage + c.advance) << c.what;
        } else {
            EXPECT_EQ(rec.advance, 0) << c.what;
        }
        if (c.levelOver || c.nextState == gsStageFailed) {
            EXPECT_EQ(GetCounter(CntScore), 0) << c.what << ": score back to its start";
            EXPECT_EQ(Flow.PendingBonus, 123) << c.what << ": the points wait for the high-score table";
        }
        TearDown();
    }
}

TEST_F(GameFlowTest, QuitRestoresLivesEnergyAndScore)
{
    StartIn(StageSet::Main, 2);
    fakes.playStep = [] { return true; };
    Step(); // builds the stage
    // The snapshot is taken when the stage is built, so it can be read just after the first step.
    const StageSnapshot start = Flow.StageStart;
    // Each value is moved off its start, lives down and energy and score up, so that one left
    // unrestored shows.
    SetCounter(CntLives, start.lives - 1);
    SetCounter(CntMaxEnergy, start.maxEnergy + 1);
    AddScore(750);
    Requests.QuitRequest = true; // Esc in play
    Step();
    EXPECT_EQ(fakes.openedPages, std::vector<int>{30});
    ASSERT_TRUE(StepUntilState(gsPauseMenu, 3));
    fakes.menuAction = 59; // QUIT
    // The level ends once LevelOver is set. QUIT does not leave the stage by itself: it sets the
    // flag, play is entered again, and the next step there ends the stage.
    fakes.playStep = [] { return !LevelOver; };
    Step();
    EXPECT_TRUE(LevelOver);
    ASSERT_TRUE(StepUntilState(gsPlay, 3));
    Step();
    EXPECT_EQ(Flow.PendingState, gsStageSelect);
    EXPECT_EQ(GetCounter(CntLives), start.lives);
    EXPECT_EQ(GetCounter(CntMaxEnergy), start.maxEnergy);
    EXPECT_EQ(GetCounter(CntScore), start.score);
    EXPECT_EQ(Flow.PendingBonus, 750);
}

// Lives at -1 do not end the game at once. The stage ends in the selection as usual, and game over
// comes when the next chosen stage is about to be played.
TEST_F(GameFlowTest, LosingTheLastLifeLeadsToGameOverAtTheNextStage)
{
    StartIn(StageSet::Main, 0);
    fakes.playStep = [] {
        SetCounter(CntLives, -1);
        return false;
    };
    Step();
    EXPECT_EQ(Flow.PendingState, gsStageSelect);
    ASSERT_TRUE(StepUntilState(gsStageSelect, 3));
    Step(); // the selection page is finished at once: the stage is chosen
    ASSERT_TRUE(StepUntilState(gsPlay, 3));
    Step();
    EXPECT_EQ(Flow.PendingState, gsGameOver);
}

TEST_F(GameFlowTest, FinishingTheLastStageForTheFirstTime)
{
    StartIn(StageSet::Main, 17);
    fakes.playStep = [] {
        // One past the last stage, 17. With 8 of 10 coins the stage passes the normal minimum but
        // falls short of 100 %, so the game counts as completed and not as perfect.
        SetCounter(CntStage, 18);
        SetCounter(CntCoins, 8);
        return false;
    };
    Step();
    EXPECT_EQ(Flow.PendingState, gsGameCompleted);
    EXPECT_TRUE(SlotCompleted(0));
    EXPECT_EQ(Flow.ProgressRow, 0);
    EXPECT_EQ(Flow.ProgressColumn, 0);
    EXPECT_EQ(GetCounter(CntStage), 0);
    EXPECT_EQ(GetCounter(CntScore), 0);
    EXPECT_EQ(Flow.NewScoreRank, -1) << "no points were earned";
}

TEST_F(GameFlowTest, ReachingAHundredPercentClearsTheSlot)
{
    // Every stage but the last at 100 %, the last finished now at 100 %.
    for (int s = 0; s < 17; ++s) {
        StageRecord r;
        r.coins = r.coinTotal = 10;
        r.score = 1000;
        // 16 is an advance of one stage, which marks the stage as finished.
        r.advance = 16;
        WriteStageRecord(0, s / 6, s % 6, r);
    }
    StartIn(StageSet::Main, 17);
    fakes.playStep = [] {
        SetCounter(CntStage, 18);
        SetCounter(CntCoins, 10);
        SetCounter(CntScore, GetCounter(CntScore) + 2000);
        return false;
    };
    Step();
    EXPECT_EQ(Flow.PendingState, gsAllPerfect);
    // The slot's records are wiped, so the number of completions and the high score are what
    // remains of the run.
    EXPECT_EQ(SlotPercent(0), 0) << "the slot starts over";
    EXPECT_EQ(Saves.completions[0], 1);
    EXPECT_EQ(Flow.NewScoreRank, 0);
    // 17,000 points from the records, 2,000 from the stage just played and 100,000 on top make
    // 119,000.
    EXPECT_EQ(ReadHighScore(0).score, 17 * 1000 + 2000 + 100000);
}

TEST_F(GameFlowTest, MaximumEnergyGrowsWithTheEnergyFoundInTheRow)
{
    for (int c = 0; c < 6; ++c) {
        StageRecord r;
        r.energyFound = 1;
        // Energy is recorded in all six columns, but just the first three stages are finished, and
        // the others must not count.
        r.advance = c < 3 ? 16 : 0;
        WriteStageRecord(0, 1, c, r);
    }
    StartIn(StageSet::Main, 7); // row 1, column 1: its own record does not count
    Step();
    // Three finished stages less the one being played leave 2, and with the 5 to begin with that
    // makes 7.
    EXPECT_EQ(GetCounter(CntMaxEnergy), 3 - 1 + 5);
    EXPECT_EQ(Flow.StageStart.maxEnergy, 7);

    SetUp();
    GameSettings.Difficulty = 2;
    StartIn(StageSet::Training, 0);
    Step();
    EXPECT_EQ(GetCounter(CntMaxEnergy), 4 - 1) << "--start plays on the normal difficulty";
}

TEST_F(GameFlowTest, TrainingEndsInTheHighScoresAfterItsSecondStage)
{
    StartIn(StageSet::Training, 0);
    fakes.playStep = [] {
        SetCounter(CntStage, GetCounter(CntStage) + 1);
        SetCounter(CntScore, GetCounter(CntScore) + 300);
        return false;
    };
    Step();
    // Between training stages there is no selection page: the state stays gsPlay and
    // StageNeedsStart has the next step build the following stage.
    EXPECT_EQ(Flow.GameState, gsPlay) << "the second training stage follows";
    EXPECT_TRUE(Flow.StageNeedsStart);
    // This one step builds the second stage, plays it and ends it, which brings the stage counter
    // to 2, past the last training stage.
    Step();
    EXPECT_EQ(Flow.PendingState, gsHighScores);
    EXPECT_EQ(Flow.NewScoreRank, 0);
    EXPECT_EQ(GetCounter(CntScore), 0);
    const std::vector<std::pair<StageSet, int>> expected = {{StageSet::Training, 0}, {StageSet::Training, 1}};
    EXPECT_EQ(fakes.stagesSetUp, expected);
}

TEST_F(GameFlowTest, SwapButtonsExchangesTheLatchedButtons)
{
    InitScreen();
    GameSettings.SwapButtons = true;
    // Just B is held down, so after the exchange A must be down and B up.
    JoystickInputs.buttonB = true;
    Step();
    EXPECT_TRUE(LatchedJoystick.buttonA);
    EXPECT_FALSE(LatchedJoystick.buttonB);
    // The previous state is kept from the exchanged buttons. By the end of the step it already
    // holds the press, so the button no longer counts as new.
    EXPECT_TRUE(Flow.PrevButtonA);
    EXPECT_FALSE(ButtonANewlyPressed()) << "held since the previous frame";
}
