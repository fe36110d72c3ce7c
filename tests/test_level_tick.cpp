// The level tick: pick-ups move the counters and the score, the stomp chain
// rewards the tenth stomp with a heart or a life, the found percentage
// plays its fanfare a tick late and once, crates release what their code
// says, the stage start counts the totals, and a hurt with no hearts left
// kills the duck; while he dives, comes up and dies the tick draws him.
#include "test_objects_fixture.h"

#include "audio/Sound.h"
#include "content/level/LevelState.h"
#include "content/level/LevelTick.h"
#include "content/level/SoundCues.h"
#include "content/objects/ObjectTypes.h"
#include "content/statusbar/StatusBar.h"
#include "data/Settings.h"
#include "play/Counters.h"
#include "play/PlayModes.h"
#include "play/codes/HeroModes.h"
#include "play/hero/Hero.h"
#include "play/hero/HeroSprites.h"
#include "video/Screen.h"

#include <cctype>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

using namespace wob;

namespace {

// Running total of the points awarded through the AddScore hook. It grows until a test zeroes it,
// so a test that wants the worth of one event sets it to 0 just before that event.
int32_t gScore = 0;
void FakeScore(int32_t points) { gScore += points; }

class LevelTickTest : public objtest::ObjectsTest {
protected:
    // The base fixture is set up first and the level's own state is laid over it. Difficulty 1
    // matters to the numbers below: the tick derives a required percentage of 60 from it.
    void SetUp() override
    {
        ObjectsTest::SetUp();
        ResetLevelWideState();
        ResetCounters(0);
        ClearSounds();
        GameSettings.PlaySound = true;
        GameSettings.Difficulty = 1;
        GameSettings.Language = English;
        ResetStatusBar();
        Hero = HeroState{};
        gScore = 0;
        LevelTickLinks.AddScore = FakeScore;
    }
    void TearDown() override
    {
        // The hooks are put back to their defaults so that FakeScore does not stay installed for
        // tests that run later in the same process. The base fixture goes last, the reverse of
        // SetUp.
        LevelTickLinks = LevelTickHooks{};
        ResetLevelWideState();
        ClearSounds();
        Hero = HeroState{};
        ObjectsTest::TearDown();
    }
    // Queues one request and runs one whole tick, so its effect can be checked on return. The 0
    // before the position makes the request due in that same tick. The rest of the tick runs too,
    // so six calls also move six ticks forward.
    static void Serve(int kind, int value1, int value2 = 0, int x = 400, int y = 400)
    {
        QueueSpawnRequest(kind, value1, value2, 0, x, y);
        LevelTick();
    }
    // Counts the queued requests that name a sample and skips those whose sample is 0. It does not
    // empty the queue, so call ClearSounds first to measure a single tick.
    static int Sounds()
    {
        int n = 0;
        for (const SoundRequest& r : SoundQueue)
            n += r.sample != 0;
        return n;
    }
};

struct PickUpCase {
    const char* name;
    int value;
    int energyBefore;
    int score;
    int lives, coins, diamonds, maxEnergy, energy; // after (start: 3 lives, max energy 2)
};

// A heart scores 500 even when the energy is already full and cannot rise. The super heart raises
// the maximum from 2 to 3 and fills the energy up to it, from 1 to 3 here. An unknown value must
// leave everything as it was.
const std::vector<PickUpCase> PickUpCases = {
    {"coin", 1, 2, 50, 3, 1, 0, 2, 2},
    {"diamond", 2, 2, 100, 3, 0, 1, 2, 2},
    {"heart when hurt", 3, 1, 500, 3, 0, 0, 2, 2},
    {"heart when full", 3, 2, 500, 3, 0, 0, 2, 2},
    {"extra life", 4, 2, 1000, 4, 0, 0, 2, 2},
    {"Easter egg", 5, 2, 2500, 3, 0, 0, 2, 2},
    {"crumbling block", 7, 2, 10, 3, 0, 0, 2, 2},
    {"stomp, chain empty", 8, 2, 100, 3, 0, 0, 2, 2},
    {"boss falling", 9, 2, 250, 3, 0, 0, 2, 2},
    {"super heart", 15, 1, 2500, 3, 0, 0, 3, 3},
    {"letter", 17, 2, 100, 3, 0, 0, 2, 2},
    {"the word asked for", PickUpBonusWord, 2, 0, 3, 0, 0, 2, 2},
    {"unknown", 40, 2, 0, 3, 0, 0, 2, 2},
};

TEST_F(LevelTickTest, PickUps)
{
    for (const PickUpCase& c : PickUpCases) {
        ResetCounters(0);
        gScore = 0;
        // Energy and the stomp chain live in LevelWide, not among the counters, so they are set
        // separately for each row. The empty chain is what makes the stomp row worth exactly 100.
        LevelWide.energy = c.energyBefore;
        LevelWide.chainCount = 0;
        Serve(RequestPickUp, c.value);
        EXPECT_EQ(gScore, c.score) << c.name;
        EXPECT_EQ(GetCounter(CntLives), c.lives) << c.name;
        EXPECT_EQ(GetCounter(CntCoins), c.coins) << c.name;
        EXPECT_EQ(GetCounter(CntDiamonds), c.diamonds) << c.name;
        EXPECT_EQ(GetCounter(CntMaxEnergy), c.maxEnergy) << c.name;
        EXPECT_EQ(LevelWide.energy, c.energy) << c.name;
    }
}

TEST_F(LevelTickTest, LettersInAnyOrderCompleteTheWordOnce)
{
    // The values 17 to 23 stand for the seven places of the word. Serving them out of order shows
    // that a letter goes to its own place and is not appended.
    for (int value : {23, 17, 19, 18, 22, 20, 21})
        Serve(RequestPickUp, value);
    EXPECT_STREQ(LevelWide.bonusWord, "WOBBERT");
    // The status bar turns the full word into stars; the next tick rewards it.
    std::memcpy(LevelWide.bonusWord, "*******", 8);
    // Starting from no energy makes the refill to 2 visible. The reward also puts the letters back
    // in place of the stars, which is why the second tick below finds nothing to reward and the
    // lives stay at 4.
    LevelWide.energy = 0;
    gScore = 0;
    LevelTick();
    EXPECT_EQ(GetCounter(CntLives), 4);
    EXPECT_EQ(gScore, 1000);
    EXPECT_EQ(LevelWide.energy, 2);
    EXPECT_STREQ(LevelWide.bonusWord, "WOBBERT");
    LevelTick();
    EXPECT_EQ(GetCounter(CntLives), 4);
}

TEST_F(LevelTickTest, TenthStompGivesAHeartOrALife)
{
    struct Case {
        const char* name;
        int energy;
        int energyAfter, livesAfter;
    };
    for (const Case& c : {Case{"hearts missing", 1, 2, 3}, Case{"hearts full", 2, 2, 4}}) {
        ResetCounters(0);
        LevelWide.chainCount = 0;
        LevelWide.energy = c.energy;
        // Nine stomps bring the chain to 9 without the reward. The score is zeroed after them, so
        // the next check sees the tenth stomp alone.
        for (int i = 0; i < 9; ++i)
            Serve(RequestPickUp, 8);
        EXPECT_EQ(LevelWide.chainCount, 9) << c.name;
        gScore = 0;
        Serve(RequestPickUp, 8);
        // With nine in the chain the stomp itself is worth 550, against 100 with an empty chain.
        // The heart adds 500, for 1050 in all, or the extra life adds 1000, for 1550.
        EXPECT_EQ(gScore, 550 + (c.livesAfter == 4 ? 1000 : 500)) << c.name;
        // The count stays at 9 after the reward: it neither reaches 10 nor starts over. The
        // landing checks after the loop begin with this chain.
        EXPECT_EQ(LevelWide.chainCount, 9) << c.name;
        EXPECT_EQ(LevelWide.energy, c.energyAfter) << c.name;
        EXPECT_EQ(GetCounter(CntLives), c.livesAfter) << c.name;
    }
    // Landing ends the chain, unless a star runs.
    Hero.starTimer = 10;
    Serve(RequestOnGround, 0);
    EXPECT_EQ(LevelWide.chainCount, 9);
    Hero.starTimer = 0;
    Serve(RequestOnGround, 0);
    EXPECT_EQ(LevelWide.chainCount, 0);
}

TEST_F(LevelTickTest, FanfareOneTickAfterTheRequiredPercent)
{
    LevelWide.coinsTotal = 10;
    LevelWide.requiredPercent = 60; // as the running stage has it
    LevelTick();
    EXPECT_EQ(LevelWide.requiredPercent, 60);
    EXPECT_EQ(MessageState(), -1);
    // With ten coins in the stage, one coin is 10 percent. The tick works out the percentage
    // before it serves the pick-up, so after the sixth call it still shows five of ten.
    for (int i = 0; i < 6; ++i)
        Serve(RequestPickUp, 1);
    EXPECT_EQ(LevelWide.foundPercent, 50); // the sixth coin counts next tick
    ClearSounds();
    LevelTick();
    EXPECT_EQ(LevelWide.foundPercent, 60);
    EXPECT_FALSE(LevelWide.requirementMet);
    EXPECT_EQ(Sounds(), 0);
    // Reaching the percentage and acting on it take two ticks: the tick before set foundPercent to
    // 60, and this one compares it with the requirement, sets both flags and plays the fanfare.
    // The sounds are cleared again afterwards to show that a further tick stays silent.
    LevelTick();
    EXPECT_TRUE(LevelWide.requirementMet);
    EXPECT_TRUE(Hero.requirementMet);
    // The seven notes of the fanfare and the four of the message's chime.
    EXPECT_EQ(Sounds(), 11);
    EXPECT_STREQ(StatusBar.messageLines[0], "FIND THE EXIT!");
    ClearSounds();
    LevelTick();
    EXPECT_EQ(Sounds(), 0);
}

TEST_F(LevelTickTest, RequiredPercentByDifficulty)
{
    // The stage is not reset between the settings, so this also shows that the tick takes the
    // percentage anew from the current difficulty.
    for (auto [difficulty, percent] : {std::pair{0, 45}, {1, 60}, {2, 75}}) {
        GameSettings.Difficulty = static_cast<uint8_t>(difficulty);
        LevelTick();
        EXPECT_EQ(LevelWide.requiredPercent, percent);
    }
    GameSettings.Difficulty = 1;
}

TEST_F(LevelTickTest, CratesReleaseByTheirCode)
{
    struct Case {
        const char* name;
        int how, code;
        int objects;
        int score;
    };
    // The empty crate leaves 6 objects, so the coin crate's 7 are those and one coin, and 11 are
    // those and five coins. Codes 178 and 186 differ in bit 3 alone (178 + 8 = 186), and that bit
    // holds back the five coins. The hidden life, opened with how 2, leaves just itself and scores
    // nothing.
    const Case cases[] = {
        {"coin crate", 1, 176, 7, 10},
        {"five coins", 1, 178, 11, 10},
        {"empty crate (bit 3)", 1, 186, 6, 10},
        {"hidden extra life, no shards", 2, 183, 1, 0},
    };
    for (const Case& c : cases) {
        // Objects released by the case before would otherwise be counted in this one.
        ResetObjects();
        gScore = 0;
        Serve(RequestCrate, c.how, c.code);
        EXPECT_EQ(LiveObjectCount(), c.objects) << c.name;
        EXPECT_EQ(gScore, c.score) << c.name;
    }
}

TEST_F(LevelTickTest, HurtWithNoHeartsKills)
{
    // Energy 0 is still alive. It takes one more hurt to bring it to -1, and that sets dieNow.
    LevelWide.energy = 0;
    Serve(RequestHurt, 0);
    EXPECT_EQ(LevelWide.energy, -1);
    EXPECT_TRUE(Hero.dieNow);
}

TEST_F(LevelTickTest, TwoDueRequestsServedInOneTickInOrder)
{
    // Queued directly and not through Serve, which would run a tick between the two. The score is
    // then 50 for the coin and 100 for the diamond.
    QueueSpawnRequest(RequestPickUp, 1, 0, 0, 0, 0);
    QueueSpawnRequest(RequestPickUp, 2, 0, 0, 0, 0);
    LevelTick();
    EXPECT_EQ(GetCounter(CntCoins), 1);
    EXPECT_EQ(GetCounter(CntDiamonds), 1);
    EXPECT_EQ(gScore, 150);
}

TEST_F(LevelTickTest, StageTotalsLinks)
{
    LevelWide.coinsTotal = 12;
    LevelWide.diamondsTotal = 3;
    EXPECT_EQ(StageCoinsTotal(), 12);
    EXPECT_EQ(StageDiamondsTotal(), 3);
    ClearStageTotals();
    EXPECT_EQ(StageCoinsTotal() + StageDiamondsTotal(), 0);
}

} // namespace

namespace {

// The tick draws the duck himself in his special modes: from the corner
// 10 px left of his middle and 27 px above his feet, in the picture of the
// moment, at its height.
struct ModePictureCase {
    const char* name;
    int mode, counter;
    const HeroPicture* picture; // nullptr: the standing picture
    int dy;                     // below the corner
    bool overlay = false;       // the churning water, pattern by the tick's parity
};

// The dying rows add up a speed that starts at -40 and grows by one a step, in sixteenths of a
// pixel: for counter n that is (40 + (n + 1) * (n - 80) / 2) / 16. Counter 0 gives 0, counter 16
// gives -504 / 16 = -31 and counter 40 gives -780 / 16 = -48, as integer division drops the
// fraction. The surfacing row comes to 28 px below the corner.
const ModePictureCase ModePictureCases[] = {
    {"diving: still standing", ModeDiving, 2, nullptr, 0},
    {"diving: second tip, 3 px lower", ModeDiving, 14, &HeroDivePoses[1], 3},
    {"diving: last tip", ModeDiving, 23, &HeroDivePoses[2], 3},
    {"diving: under the churning water at the surface", ModeDiving, 30, nullptr, 14, true},
    {"surfacing: rising from the view bottom", ModeSurfacing, 10, nullptr, 168 - 100 - 40},
    {"dying: knocked silly where he stood", ModeDying, 0, &HeroHurt, 0},
    {"dying: knocked silly on the way up", ModeDying, 16, &HeroHurt, (40 + 17 * (16 - 80) / 2) / 16},
    {"dying: himself near the top", ModeDying, 40, nullptr, (40 + 41 * (40 - 80) / 2) / 16},
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ModePictureCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds the parameter without bringing in a second ::testing::Test base, which
// LevelTickTest already has. SetUp and TearDown therefore run around each case.
class ModePictures : public LevelTickTest, public ::testing::WithParamInterface<ModePictureCase> {};

TEST_P(ModePictures, DrawnAtTheCornerInThePictureOfTheMoment)
{
    const ModePictureCase& c = GetParam();
    // Positions are in quarter pixels, so 400 is pixel 100. The corner is then at 100 - 10 = 90
    // and 100 - 27 = 73, the offsets used in the pixel check below.
    Hero.X = 4 * 100;
    Hero.Y = 4 * 100;
    Hero.facing = 1;
    Hero.hidden = true;
    Hero.HeroMode = static_cast<uint8_t>(c.mode);
    Hero.modeValues[1] = static_cast<uint16_t>(c.counter);
    // The page is blanked so that no pixel left from an earlier drawing can pass for the duck.
    std::memset(PlayPage, 0, PageSize);
    LevelTick();
    const HeroFrame& stand = HeroSprites[HeroStanding].frames[0];
    const HeroPicture standing{stand.image, stand.width, stand.height};
    // The overlay takes precedence over the picture, and the standing picture is the fallback. The
    // parity is read after the tick, so it has to be the value the tick drew with.
    const HeroPicture& p = c.overlay ? HeroWaterOverlay[LevelWide.frameCount & 1] : c.picture ? *c.picture : standing;
    ASSERT_NE(p.image, nullptr);
    int seen = 0, wrong = 0;
    for (int j = 0; j < p.height; ++j)
        for (int i = 0; i < p.width; ++i) {
            const uint8_t want = p.image[j * p.width + i];
            // Colour 0 is transparent: the page keeps its background there, so such pixels are not
            // compared.
            if (want == 0)
                continue;
            // Without this count a wholly transparent picture would pass with no wrong pixels.
            ++seen;
            wrong += GetPagePixel(90 + i, 73 + c.dy + j) != want;
        }
    EXPECT_GT(seen, 0);
    EXPECT_EQ(wrong, 0) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Modes, ModePictures, ::testing::ValuesIn(ModePictureCases),
                         [](const ::testing::TestParamInfo<ModePictureCase>& info) {
                             // Test names may hold only letters, digits and underscores, so other
                             // characters become underscores. The index keeps names distinct:
                             // "diving: last tip" becomes diving__last_tip_2. The cast is needed
                             // because isalnum is undefined for negative char values.
                             std::string n;
                             for (const char* q = info.param.name; *q; ++q)
                                 n += std::isalnum(static_cast<unsigned char>(*q)) ? *q : '_';
                             return n + "_" + std::to_string(info.index);
                         });

} // namespace

TEST_F(LevelTickTest, ClearedDisplayGetsTheFrameOnlyInTheTitleScene)
{
    for (bool title : {true, false}) {
        DemoPlay = title;
        // The 7 is a marker: it survives if the frame is not drawn and becomes 181 if it is.
        SideLeft[5] = 7;
        DisplayCleared = true;
        LevelTick();
        EXPECT_FALSE(DisplayCleared) << "the tick lowers the flag in any mode";
        EXPECT_EQ(SideLeft[5], title ? 181 : 7) << (title ? "title scene" : "play");
        // Not drawn again until the display is cleared again.
        SideLeft[5] = 7;
        LevelTick();
        EXPECT_EQ(SideLeft[5], 7);
    }
    // DemoPlay is not among the settings that this fixture's SetUp and TearDown put back, so the
    // test does it itself.
    DemoPlay = false;
}

TEST_F(LevelTickTest, MessageRequestsAndEasterEggReachThePanel)
{
    struct Case {
        const char* name;
        int kind, value1, value2;
        const char* line1;
        const char* line2;
    };
    const Case cases[] = {
        {"hint", RequestMessage, 8, 0, "SOMETIMES THERE ARE HIDDEN", "PASSAGES THROUGH WALLS"},
        {"Easter egg", RequestPickUp, 5, 0, "YOU HAVE FOUND AN", "EASTER EGG!"},
        {"report", RequestMessage, 1, 1, "FOUND: 0%, REQUIRED: 60%", ""},
    };
    for (const Case& c : cases) {
        // The panel is emptied for each case, so lines written by the case before cannot satisfy
        // the checks. This matters most for the report, whose second line must be empty.
        ResetStatusBar();
        LevelWide.requiredPercent = 60;
        Serve(c.kind, c.value1, c.value2);
        EXPECT_STREQ(StatusBar.messageLines[0], c.line1) << c.name;
        EXPECT_STREQ(StatusBar.messageLines[1], c.line2) << c.name;
    }
    ResetStatusBar();
}
