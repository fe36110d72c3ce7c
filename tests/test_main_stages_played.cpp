// The stages of the main set after stage 0, each played by the real program
// from an input script in tests/fixtures/ (mainN_playthrough.input): the
// duck must reach an open exit and walk out, with at least the share of
// coins and diamonds that the chosen difficulty asks for, without losing
// the last life. A stage whose jumps were made too wide, whose exit was
// walled in, or whose coins were moved out of the way shows here as the
// tick where the script's duck stopped getting on.
#include "GameProcess.h"

#include <gtest/gtest.h>

#include <unistd.h>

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

struct StageCase {
    const char* name;       // shown in the test's name
    int stage;              // main stage number
    const char* difficulty; // easy or normal
    int required;           // the share the difficulty asks for
    int frames;             // how long the script may take
    int exitColumn;         // the map column of the exit it should leave by
};

std::ostream& operator<<(std::ostream& os, const StageCase& c) { return os << c.name; }

struct Tick {
    long t = 0;
    int lives = 0, found = 0, heroX = 0, heroMode = 0;
    bool leaving = false;
};

class MainStagePlayed : public ::testing::TestWithParam<StageCase> {};

TEST_P(MainStagePlayed, ScriptReachesTheExitWithEnoughFound)
{
    const StageCase& c = GetParam();
    const fs::path dir = fs::temp_directory_path() / ("wob_main" + std::to_string(c.stage) + "_" +
                                                     std::to_string(::getpid()));
    wobtest::LinkGameFiles(dir / "game");
    const fs::path input = fs::path(WOB_SOURCE_DIR) / "tests" / "fixtures" /
                           ("main" + std::to_string(c.stage) + "_playthrough.input");
    ASSERT_TRUE(fs::exists(input)) << input;
    const std::string args = "--headless --start main:" + std::to_string(c.stage) + " --difficulty " +
                             c.difficulty + " --date 2024-06-12 --frames " + std::to_string(c.frames) +
                             " --program-dir " + (dir / "game").string() + "/ --input " + input.string() +
                             " --trace " + (dir / "trace.jsonl").string();
    const wobtest::GameRun run = wobtest::RunGame(args, dir / "errors.txt");
    ASSERT_EQ(run.exitCode, 0) << run.err;

    std::vector<Tick> ticks;
    {
        std::ifstream f(dir / "trace.jsonl");
        std::string line;
        while (std::getline(f, line)) {
            const size_t hero = line.find("\"hero\":{");
            const size_t counters = line.find("\"counters\":[");
            if (hero == std::string::npos || counters == std::string::npos)
                continue;
            Tick t;
            t.t = IntAfter(line, "\"t\":").value_or(0);
            t.heroX = static_cast<int>(IntAfter(line, "\"x\":", hero).value_or(0));
            t.heroMode = static_cast<int>(IntAfter(line, "\"mode\":", hero).value_or(0));
            t.found = static_cast<int>(IntAfter(line, "\"found\":").value_or(0));
            int fields[3] = {};
            size_t at = counters + 12;
            for (int& v : fields) {
                v = static_cast<int>(std::strtol(line.c_str() + at, nullptr, 10));
                at = line.find(',', at) + 1;
            }
            t.lives = fields[2];
            t.leaving = line.find("\"leaving\":true") != std::string::npos;
            ticks.push_back(t);
        }
    }
    fs::remove_all(dir);
    ASSERT_GT(ticks.size(), 100u) << "the trace is cut short";

    // Where the duck got to, for the message when the exit is never reached.
    int farthest = 0;
    const Tick* out = nullptr;
    for (const Tick& t : ticks) {
        farthest = std::max(farthest, t.heroX);
        if (t.heroMode == 10 || t.heroMode == 11 || t.leaving) {
            out = &t;
            break;
        }
    }
    ASSERT_NE(out, nullptr) << "never reached an open exit; farthest column " << farthest / 80 - 1;
    EXPECT_NEAR(out->heroX / 80 - 1, c.exitColumn, 2) << "left by another exit than the scripted one";
    EXPECT_GE(out->found, c.required) << "the exit opened below the difficulty's share";
    EXPECT_GE(out->lives, 1) << "the script spends the last life";

    // The exit walk ends the stage: the trace goes on into the next state.
    bool ended = false;
    for (const Tick& t : ticks)
        ended = ended || (t.t > out->t && t.leaving);
    EXPECT_TRUE(ended || out->leaving) << "the exit walk never finished the stage";
}

const StageCase kStages[] = {
    {"Main1", 1, "easy", 45, 2200, 145},
    {"Main2", 2, "easy", 45, 2400, 144},
    {"Main3", 3, "easy", 45, 3000, 143},
};

INSTANTIATE_TEST_SUITE_P(Stages, MainStagePlayed, ::testing::ValuesIn(kStages),
                         [](const ::testing::TestParamInfo<StageCase>& i) { return std::string(i.param.name); });

} // namespace
