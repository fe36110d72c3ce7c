// The boss played for real: the test stage with both boss codes and its
// route, run through the program. The entrance flies past, the fight boss
// takes eight landings, the body falls with its 250 points, the duck walks
// out and the stage is won, without the duck ever dying.
#include "GameProcess.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using wobtest::GameRun;
using wobtest::RunGame;
using wobtest::Slurp;

namespace {

// What the test reads of one trace line.
struct Tick {
    int t = 0;
    int objects = 0;
    int mode = 0;
    int score = 0;
    bool leaving = false;
    int bossHitSounds = 0; // the crash that only a boss hit makes
};

std::vector<Tick> ReadTicks(const std::string& trace)
{
    std::vector<Tick> ticks;
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
        Tick tick;
        tick.t = static_cast<int>(wobtest::IntAfter(line, "\"t\":").value_or(0));
        tick.objects = static_cast<int>(wobtest::IntAfter(line, "\"objects\":").value_or(0));
        tick.mode = static_cast<int>(wobtest::IntAfter(line, "\"mode\":").value_or(0));
        const size_t counters = line.find("\"counters\":[");
        if (counters != std::string::npos) {
            int c[7] = {};
            std::sscanf(line.c_str() + counters, "\"counters\":[%d,%d,%d,%d,%d,%d,%d", &c[0], &c[1], &c[2], &c[3], &c[4],
                        &c[5], &c[6]);
            tick.score = c[5];
        }
        tick.leaving = line.find("\"leaving\":true") != std::string::npos;
        for (size_t at = line.find("[\"wavCrate\",-750,"); at != std::string::npos;
             at = line.find("[\"wavCrate\",-750,", at + 1))
            ++tick.bossHitSounds;
        ticks.push_back(tick);
    }
    return ticks;
}

TEST(BossStage, TheRouteBeatsTheBossAndWinsTheStage)
{
    const fs::path dir = fs::temp_directory_path() / ("wob_boss_stage_" + std::to_string(::getpid()));
    fs::create_directories(dir / "game");
    fs::copy_file(fs::path(WOB_GAME_DIR) / "DATA.DAT", dir / "game" / "DATA.DAT", fs::copy_options::overwrite_existing);
    const fs::path stages = fs::path(WOB_SOURCE_DIR) / "tests" / "stages";
    const fs::path trace = dir / "boss.jsonl";
    const GameRun run = RunGame("--headless --date 2024-06-12 --frames 1600 --program-dir " + (dir / "game").string() +
                                    " --stage " + (stages / "boss.stage").string() + " --as training:0 --input " +
                                    (stages / "boss.input").string() + " --trace " + trace.string(),
                                dir / "err.txt");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<Tick> ticks = ReadTicks(Slurp(trace));
    fs::remove_all(dir);
    ASSERT_EQ(ticks.size(), 1600u);

    std::vector<int> hits;
    int won = 0, leavingFrom = 0, scoreBefore = 0, scoreAfter = 0;
    for (const Tick& tick : ticks) {
        EXPECT_NE(tick.mode, 7) << "the duck died at tick " << tick.t;
        for (int k = 0; k < tick.bossHitSounds; ++k)
            hits.push_back(tick.t);
        if (hits.size() < 8)
            scoreBefore = tick.score;
        if (tick.mode == 9 && leavingFrom == 0)
            leavingFrom = tick.t;
        if (tick.leaving && won == 0) {
            won = tick.t;
            scoreAfter = tick.score;
        }
    }
    ASSERT_EQ(hits.size(), 8u);
    // Before the first hit the boss came twice, ten parts each time: first
    // the entrance, then the fight.
    std::vector<int> arrivals;
    for (size_t i = 1; i < ticks.size() && ticks[i].t < hits.front(); ++i)
        if (ticks[i].objects - ticks[i - 1].objects >= 10)
            arrivals.push_back(ticks[i].t);
    EXPECT_EQ(arrivals.size(), 2u);
    // The falling body scores and, once it has left the view, the duck walks
    // out of the stage.
    EXPECT_EQ(scoreAfter - scoreBefore, 250);
    ASSERT_GT(leavingFrom, hits.back());
    EXPECT_GT(won, leavingFrom);
}

} // namespace
