// Main stage 0 played through by the real program from an input script
// (tests/fixtures/main0_playthrough.input), on easy: Wobbert picks up the
// first coins, stomps the crab, takes the check point in the valley, climbs
// the ledges by the waterfall, breaks the crate on the high meadow, is worn
// down by the creatures beyond the bridge and starts again at the check
// point, climbs again, rides the platform over the thorns, crosses the hill
// and leaves through the exit. Each moment is checked in the trace; the
// status bar is checked in two snapshots.
#include "GameProcess.h"
#include "IndexedPng.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using wobtest::IntAfter;
using wobtest::ReadIndexedPng;

namespace {

// The part of a trace line this test reads.
struct Tick {
    long t = 0;
    int lives = 0, coins = 0, diamonds = 0, score = 0;
    int heroX = 0, heroY = 0, heroMode = 0;
    int found = 0;
    bool leaving = false, levelOver = false;
    int state = 0;
    std::string sounds; // the sounds array as written
};

bool ParseTick(const std::string& line, Tick& t)
{
    const auto tick = IntAfter(line, "\"t\":");
    const auto state = IntAfter(line, "\"state\":");
    const auto x = IntAfter(line, "\"hero\":{\"x\":");
    const auto y = IntAfter(line, ",\"y\":");
    const auto mode = IntAfter(line, "\"mode\":");
    const auto found = IntAfter(line, "\"found\":");
    const size_t counters = line.find("\"counters\":[");
    const size_t sounds = line.find("\"sounds\":[");
    if (!tick || !state || !x || !y || !mode || !found || counters == std::string::npos || sounds == std::string::npos)
        return false;
    int c[7] = {};
    if (std::sscanf(line.c_str() + counters + 12, "%d,%d,%d,%d,%d,%d,%d", &c[0], &c[1], &c[2], &c[3], &c[4], &c[5],
                    &c[6]) != 7)
        return false;
    t.t = *tick;
    t.state = static_cast<int>(*state);
    t.lives = c[2];
    t.coins = c[3];
    t.diamonds = c[4];
    t.score = c[5];
    t.heroX = static_cast<int>(*x);
    t.heroY = static_cast<int>(*y);
    t.heroMode = static_cast<int>(*mode);
    t.found = static_cast<int>(*found);
    t.leaving = line.find("\"leaving\":true") != std::string::npos;
    t.levelOver = line.find("\"level_over\":true") != std::string::npos;
    const size_t end = line.find("],\"music\"", sounds);
    t.sounds = line.substr(sounds, end == std::string::npos ? std::string::npos : end - sounds);
    return true;
}

bool Hears(const Tick& t, const char* sample) { return t.sounds.find(std::string("\"") + sample + "\"") != std::string::npos; }

// The quarter-pixel x of the middle of a map column (the stage has one
// animation column to the left of its grid).
constexpr int ColumnMiddle(int column) { return 80 * (column + 1) + 40; }

class Main0Playthrough : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir = new fs::path(fs::temp_directory_path() / ("wob_main0_" + std::to_string(::getpid())));
        wobtest::LinkGameFiles(*dir / "game");
        const fs::path input = fs::path(WOB_SOURCE_DIR) / "tests" / "fixtures" / "main0_playthrough.input";
        const std::string args = "--headless --start main:0 --difficulty easy --date 2024-06-12 --frames 4800 "
                                 "--program-dir " + (*dir / "game").string() + "/ --input " + input.string() +
                                 " --trace " + (*dir / "trace.jsonl").string() + " --snap 45:" +
                                 (*dir / "before.png").string() + " --snap 130:" + (*dir / "after.png").string();
        run = new wobtest::GameRun(wobtest::RunGame(args, *dir / "errors.txt"));
        ticks = new std::vector<Tick>;
        std::ifstream f(*dir / "trace.jsonl");
        std::string line;
        while (std::getline(f, line)) {
            Tick t;
            if (ParseTick(line, t))
                ticks->push_back(t);
        }
    }
    static void TearDownTestSuite()
    {
        fs::remove_all(*dir);
        delete dir;
        delete run;
        delete ticks;
    }
    void SetUp() override
    {
        ASSERT_EQ(run->exitCode, 0) << run->err;
        ASSERT_GT(ticks->size(), 1000u) << "the trace is cut short";
    }

    // The first tick from `from` on that `pred` holds, or nullptr.
    template <typename Pred>
    static const Tick* First(Pred pred, long from = 0)
    {
        for (const Tick& t : *ticks)
            if (t.t >= from && pred(t))
                return &t;
        return nullptr;
    }

    static fs::path* dir;
    static wobtest::GameRun* run;
    static std::vector<Tick>* ticks;
};

fs::path* Main0Playthrough::dir = nullptr;
wobtest::GameRun* Main0Playthrough::run = nullptr;
std::vector<Tick>* Main0Playthrough::ticks = nullptr;

TEST_F(Main0Playthrough, CoinsRaiseTheFoundPercentageAndTheBarShowsThem)
{
    const Tick* coin = First([](const Tick& t) { return t.coins > 0; });
    ASSERT_NE(coin, nullptr);
    EXPECT_LT(coin->t, 130) << "the coins beside the start";
    EXPECT_TRUE(Hears(*coin, "wavCoin2")) << "tick " << coin->t;
    const Tick* found = First([](const Tick& t) { return t.found > 0; });
    ASSERT_NE(found, nullptr);
    EXPECT_LE(found->t, coin->t + 1) << "the percentage follows the count at the next tick";
    // Found never falls while the stage is played, and by the exit it has
    // risen well past the first coins.
    int before = 0;
    for (const Tick& t : *ticks) {
        if (t.heroMode == 11)
            break;
        ASSERT_GE(t.found, before) << "tick " << t.t;
        before = t.found;
    }
    EXPECT_GE(before, 45) << "easy asks for 45 % before the exit opens";

    // The coin count in the bar: the strip below the view differs once
    // coins are counted (the digits change, nothing else in it moves).
    std::vector<uint8_t> a, b;
    int w = 0, h = 0;
    ASSERT_TRUE(ReadIndexedPng(*dir / "before.png", a, w, h));
    ASSERT_TRUE(ReadIndexedPng(*dir / "after.png", b, w, h));
    ASSERT_EQ(h, 200);
    const Tick* at130 = First([](const Tick& t) { return t.t == 130; });
    ASSERT_NE(at130, nullptr);
    ASSERT_GT(at130->coins, 0);
    int differing = 0;
    for (int y = 168; y < 200; ++y)
        for (int x = 0; x < w; ++x)
            differing += a[y * w + x] != b[y * w + x];
    EXPECT_GT(differing, 0) << "the status bar still shows no coins";
}

TEST_F(Main0Playthrough, StompsTheCrabBreaksACrateAndTakesTheCheckPoint)
{
    // Each moment: its sound cue, heard once the duck is in play.
    struct Moment {
        const char* what;
        const char* sample;
        int column; // where the duck is then, give or take a few columns
    };
    const Moment moments[] = {
        {"the crab stomped beside the start", "wavHit", 9},
        {"the check point in the valley", "wavCheckPoint", 43},
        {"the crate on the high meadow", "wavCrate", 67},
    };
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.what);
        const Tick* t = First([&](const Tick& k) { return Hears(k, m.sample); });
        ASSERT_NE(t, nullptr);
        EXPECT_NEAR(t->heroX / 80 - 1, m.column, 3);
        EXPECT_EQ(t->heroMode, 0);
    }
    // The stomp scores: the score rises in the tick of the hit.
    const Tick* hit = First([](const Tick& t) { return Hears(t, "wavHit"); });
    ASSERT_NE(hit, nullptr);
    const Tick& before = (*ticks)[static_cast<size_t>(&*hit - ticks->data()) - 1];
    EXPECT_GT(hit->score, before.score);
    EXPECT_EQ(hit->lives, 3) << "stomping does not hurt";
}

TEST_F(Main0Playthrough, LosesALifeAndStartsAgainAtTheCheckPoint)
{
    const Tick* dying = First([](const Tick& t) { return t.heroMode == 7; });
    ASSERT_NE(dying, nullptr);
    const Tick* check = First([](const Tick& t) { return Hears(t, "wavCheckPoint"); });
    ASSERT_NE(check, nullptr);
    EXPECT_GT(dying->t, check->t) << "the life is lost after the check point is taken";
    EXPECT_EQ(dying->lives, 3);
    const Tick* again = First([](const Tick& t) { return t.lives == 2; }, dying->t);
    ASSERT_NE(again, nullptr);
    // Back in the valley by the check point, not at the start by the tree.
    EXPECT_EQ(again->heroMode, 0);
    EXPECT_NEAR(again->heroX, ColumnMiddle(42), 120);
    EXPECT_EQ(again->heroY, 56 * 20) << "standing on the valley floor";
    EXPECT_GT(again->found, 0) << "what was found before stays found";
}

TEST_F(Main0Playthrough, LeavesThroughTheExit)
{
    const Tick* leaving = First([](const Tick& t) { return t.heroMode == 11 || t.leaving; });
    ASSERT_NE(leaving, nullptr) << "the duck never reached the exit";
    EXPECT_NEAR(leaving->heroX / 80 - 1, 146, 2) << "the door at the end of the stage";
    EXPECT_GE(leaving->found, 45);
    EXPECT_EQ(leaving->lives, 2);
    const int playing = leaving->state;
    const Tick* over = First([&](const Tick& t) { return t.levelOver || t.state != playing; }, leaving->t);
    ASSERT_NE(over, nullptr) << "the stage never ended";
}

// The hint sign beside the start: touching it with little found writes the
// collection report with its chime and the three falling flute notes.
TEST_F(Main0Playthrough, TheHintSignGivesTheCollectionReport)
{
    const Tick* chime = First([](const Tick& t) { return t.sounds.find("[\"wavXylofoon\",0,0,-101]") != std::string::npos; });
    ASSERT_NE(chime, nullptr) << "no message chime";
    const char* falling[] = {"[\"wavFlute\",0,0,-93]", "[\"wavFlute\",0,0,-90]"};
    for (const char* note : falling) {
        const Tick* t =
            First([&](const Tick& k) { return k.sounds.find(note) != std::string::npos; }, chime->t);
        ASSERT_NE(t, nullptr) << note;
        EXPECT_LT(t->t, chime->t + 30) << note;
    }
    EXPECT_EQ(First([](const Tick& k) { return k.sounds.find("[\"wavFlute\",0,0,-112]") != std::string::npos; }),
              nullptr)
        << "the rising notes are for a stage whose minimum is met";
}

} // namespace
