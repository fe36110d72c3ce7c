// Every stored route (assets/stages/routes/*.input, one per stage, named
// after its stage: training0, main0, ...) played through the real program
// on hard: the duck leaves the stage through an exit with at least the hard
// share found and the stage counter moved on by one stage, never losing his
// last life; a route marked as a boss stage's ends by the boss's fall. A
// stage with a secret exit has a second route to it (main4-secret, ...),
// which must skip a stage. A new route file is picked up by the next build
// of the tests.
//
// The share is read from the trace at the exit, never from what the game
// books: a training stage books nothing and moves on whatever was found (the
// counter goes from 0 to 1, or from 1 to 2 before the high scores), so the
// counter alone says only that the stage was left through an exit.
#include "GameProcess.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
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

namespace {

constexpr int ModeLeaving = 9, ModeExitTouched = 10, ModeWalkingOut = 11;

struct Route {
    std::string name;   // the file's stem: training0, main0, ...
    fs::path file;
    std::string start;  // SET:N
    long length = 0;    // ticks, from the header
    bool boss = false;  // the header says the stage ends by the boss's fall
    bool secret = false; // the way out through the stage's secret exit
};

void PrintTo(const Route& r, std::ostream* os) { *os << r.name; }

std::vector<Route> StoredRoutes()
{
    std::vector<Route> routes;
    const fs::path folder = fs::path(WOB_SOURCE_DIR) / "assets" / "stages" / "routes";
    if (!fs::is_directory(folder))
        return routes;
    for (const fs::directory_entry& e : fs::directory_iterator(folder)) {
        if (e.path().extension() != ".input")
            continue;
        Route r;
        r.file = e.path();
        r.name = e.path().stem().string();
        const size_t digits = r.name.find_first_of("0123456789");
        const size_t after = r.name.find_first_not_of("0123456789", digits);
        r.secret = digits != std::string::npos && r.name.substr(after == std::string::npos ? r.name.size() : after) == "-secret";
        if (digits != std::string::npos && (after == std::string::npos || r.secret))
            r.start = r.name.substr(0, digits) + ":" + r.name.substr(digits, after - digits);
        std::ifstream f(r.file);
        std::string line;
        while (std::getline(f, line) && !line.empty() && line[0] == '#') {
            if (line.rfind("# length: ", 0) == 0)
                r.length = std::atol(line.c_str() + 10);
            if (line.find("ends by the boss's fall") != std::string::npos)
                r.boss = true;
        }
        routes.push_back(r);
    }
    std::sort(routes.begin(), routes.end(), [](const Route& a, const Route& b) { return a.name < b.name; });
    return routes;
}

// The part of a trace line the check reads.
struct Tick {
    long t = 0;
    int stage = 0, lives = 0, mode = 0, found = 0, required = 0;
};

bool ParseTick(const std::string& line, Tick& t)
{
    const auto tick = IntAfter(line, "\"t\":");
    const auto mode = IntAfter(line, "\"mode\":");
    const auto found = IntAfter(line, "\"found\":");
    const auto required = IntAfter(line, "\"required\":");
    const size_t counters = line.find("\"counters\":[");
    if (!tick || !mode || !found || !required || counters == std::string::npos)
        return false;
    int c[3] = {};
    if (std::sscanf(line.c_str() + counters + 12, "%d,%d,%d", &c[0], &c[1], &c[2]) != 3)
        return false;
    t = {*tick, c[0], c[2], static_cast<int>(*mode), static_cast<int>(*found), static_cast<int>(*required)};
    return true;
}

class StoredRoute : public ::testing::TestWithParam<Route> {};

TEST_P(StoredRoute, FinishesTheStageOnHard)
{
    const Route& r = GetParam();
    ASSERT_FALSE(r.start.empty()) << r.file << ": the name says no stage";
    ASSERT_GT(r.length, 0) << r.file << ": the header gives no length";

    const fs::path dir = fs::temp_directory_path() / ("wob_route_" + r.name + "_" + std::to_string(::getpid()));
    wobtest::LinkGameFiles(dir / "game");
    // The stage ends some way after the exit is touched: the walk out, which
    // waits for the finishing tune, and the closing fade.
    const std::string args = "--headless --start " + r.start + " --difficulty hard --date 2024-06-12 --frames " +
                             std::to_string(r.length + 900) + " --program-dir " + (dir / "game").string() +
                             "/ --input " + r.file.string() + " --trace " + (dir / "trace.jsonl").string();
    const wobtest::GameRun run = wobtest::RunGame(args, dir / "errors.txt");
    std::vector<Tick> ticks;
    {
        std::ifstream f(dir / "trace.jsonl");
        std::string line;
        while (std::getline(f, line)) {
            Tick t;
            if (ParseTick(line, t))
                ticks.push_back(t);
        }
    }
    fs::remove_all(dir);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_FALSE(ticks.empty());

    const int stage = ticks.front().stage;
    const auto advanced = std::find_if(ticks.begin(), ticks.end(), [&](const Tick& t) { return t.stage > stage; });
    ASSERT_NE(advanced, ticks.end()) << "the stage was never won";
    if (r.secret)
        EXPECT_EQ(advanced->stage, stage + 2) << "the secret exit skips a stage";
    else
        EXPECT_EQ(advanced->stage, stage + 1) << "the stage's own exit leads to the next";
    // The last tick of the stage itself: how he left it, with what found.
    const auto out = std::find_if(ticks.begin(), advanced, [](const Tick& t) {
        return t.mode == ModeLeaving || t.mode == ModeExitTouched || t.mode == ModeWalkingOut;
    });
    ASSERT_NE(out, advanced) << "the stage was left without an exit";
    EXPECT_EQ(out->required, 75) << "the hard minimum";
    EXPECT_GE(out->found, out->required) << "tick " << out->t;
    if (r.boss) {
        EXPECT_EQ(out->mode, ModeLeaving) << "a boss stage ends by the boss's fall";
    }
    for (auto t = ticks.begin(); t != advanced; ++t)
        ASSERT_GE(t->lives, 0) << "the last life was lost at tick " << t->t;
}

INSTANTIATE_TEST_SUITE_P(Stages, StoredRoute, ::testing::ValuesIn(StoredRoutes()),
                         [](const ::testing::TestParamInfo<Route>& info) {
                             std::string name = info.param.name; // a test's name has no '-'
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });
// The suite may be empty in a tree that has no routes yet.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(StoredRoute);

} // namespace
