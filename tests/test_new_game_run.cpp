// A new player's way through the real program, driven by the input scripts
// in tests/scripts: logo, title, the menus (difficulty, START, MAIN LEVELS,
// FILE 1), the stage selection, main stage 0 played to its exit (the way
// made by scripts/make_new_game_script.sh), the selection with the stage
// booked, main stage 1 left through the in-game menu's QUIT, and the
// high-score table with a typed name; then a second start that finds the
// name, the chosen difficulty and the booked stage again.
#include "GameProcess.h"
#include "data/Archive.h"
#include "gameflow/Completion.h"
#include "gameflow/SaveData.h"
#include "gameflow/SaveFiles.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace wob;

namespace {

// The game folder's files in a folder of the test's own, so the save files
// and settings the runs write land there.
fs::path GameFolderCopy(const std::string& name)
{
    const fs::path dir = fs::temp_directory_path() / (name + "_" + std::to_string(::getpid()));
    wobtest::LinkGameFiles(dir);
    return dir;
}

// The trace's lines carry only what changed; this follows the game state
// and the menu page through them and lists each change.
struct FlowStep {
    int tick, state, menu;
    bool operator==(const FlowStep&) const = default;
};
std::vector<FlowStep> FlowSteps(const std::string& trace)
{
    static const std::regex tick("\"t\":(\\d+)"), state("\"state\":(\\d+)"), menu("\"menu\":(\\d+)");
    std::vector<FlowStep> steps;
    int s = -1, m = -1;
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
        std::smatch hit;
        int t = 0;
        if (std::regex_search(line, hit, tick))
            t = std::stoi(hit[1]);
        int ns = s, nm = m;
        if (std::regex_search(line, hit, state))
            ns = std::stoi(hit[1]);
        if (std::regex_search(line, hit, menu))
            nm = std::stoi(hit[1]);
        if (ns != s || nm != m) {
            s = ns, m = nm;
            if (s != 0) // the switching frame in between
                steps.push_back({t, s, m});
        }
    }
    return steps;
}

// The (state, menu) pairs in order, ticks left out.
std::vector<std::pair<int, int>> Path(const std::vector<FlowStep>& steps)
{
    std::vector<std::pair<int, int>> path;
    for (const FlowStep& f : steps)
        if (path.empty() || path.back() != std::make_pair(f.state, f.menu))
            path.push_back({f.state, f.menu});
    return path;
}

// FILE 1 with every main stage but the last finished, and an empty
// high-score table, as the save files in `dir` keep them.
void BookAllButTheLastStage(const fs::path& dir)
{
    fs::remove(dir / "PROGRESS.SAV");
    fs::remove(dir / "HISCORES.SAV");
    SetProgramDir(dir.string());
    ResetSaveData();
    LoadSaveFiles();
    for (int stage = 0; stage < 17; ++stage)
        WriteStageRecord(0, stage / 6, stage % 6, StageRecord{8, 1, 10, 2, 1500, 0, 16});
    SaveSaveFiles();
    ResetSaveData();
    SetProgramDir(WOB_GAME_DIR);
}

std::string Script(const char* name) { return std::string(WOB_SOURCE_DIR) + "/tests/scripts/" + name; }

} // namespace

TEST(NewGameRun, FromStartUpIntoAStageAndOutThroughTheHighScores)
{
    const fs::path dir = GameFolderCopy("wob_new_game");
    const fs::path errFile = dir / "err.txt";
    const fs::path trace = dir / "first.jsonl";
    const wobtest::GameRun first =
        wobtest::RunGame("--headless --frames 3800 --date 2024-06-12 --program-dir " + dir.string() + " --input " +
                             Script("new_game.input") + " --trace " + trace.string(),
                         errFile);
    ASSERT_EQ(first.exitCode, 0) << first.err;

    // state, menu page: logo; title; main menu, settings, difficulty,
    // settings, main menu, level set, save files, FILE 1 chosen; the
    // selection; main stage 0 played out; the selection; main stage 1;
    // the in-game menu and its QUIT; the stage ends; the selection; the
    // high-score table; the title again.
    const std::string firstTrace = wobtest::Slurp(trace);
    const std::vector<std::pair<int, int>> expected = {
        {2, 0}, {3, 0},  {3, 1},  {3, 8},  {3, 13}, {3, 8},  {3, 1},  {3, 3},  {3, 6},  {3, 32}, {5, 32},
        {6, 32}, {5, 32}, {6, 32}, {7, 30}, {7, 32}, {6, 32}, {5, 32}, {13, 0}, {3, 0},
    };
    EXPECT_EQ(Path(FlowSteps(firstTrace)), expected);
    // Main stage 0 was left through its exit with the easy share found.
    std::smatch won;
    EXPECT_TRUE(std::regex_search(firstTrace, won, std::regex("\"counters\":\\[1,")))
        << "the stage counter never moved on";

    const std::string settings = wobtest::Slurp(dir / "WOBBERT2.INI");
    EXPECT_NE(settings.find("Difficulty=Easy"), std::string::npos) << "chosen in the game's own menu";

    // The name typed on the table, written when the window closed.
    SetProgramDir(dir.string());
    ResetSaveData();
    LoadSaveFiles();
    EXPECT_EQ(ReadHighScore(0).name, "ANNA");
    EXPECT_GT(ReadHighScore(0).score, 0) << "the stages' points";
    const int32_t score = ReadHighScore(0).score;
    // FILE 1: main stage 0 booked by the completion rules, main stage 1
    // (quit) not.
    const StageRecord booked = ReadStageRecord(0, 0, 0);
    EXPECT_EQ(booked.advance, 16);
    EXPECT_GE(StagePercent(booked), 45) << "the easy minimum";
    EXPECT_GT(booked.coinTotal, 0);
    EXPECT_EQ(ReadStageRecord(0, 0, 1).advance, 0);
    const int slotPercent = SlotPercent(0);
    EXPECT_EQ(slotPercent, StagePercent(booked) / 18);
    ResetSaveData();

    // A second start: HIGH SCORES shows the table (no new entry), then START,
    // MAIN LEVELS and FILE 1 reach the selection with the stage booked.
    const fs::path second = dir / "second.jsonl";
    const wobtest::GameRun again = wobtest::RunGame("--headless --frames 2200 --date 2024-06-12 --program-dir " + dir.string() +
                                                        " --input " + Script("second_run.input") + " --trace " +
                                                        second.string(),
                                                    errFile);
    ASSERT_EQ(again.exitCode, 0) << again.err;
    const std::vector<std::pair<int, int>> expectedAgain = {
        {2, 0}, {3, 0}, {3, 1}, {3, 32}, {13, 0}, {3, 0}, {3, 1}, {3, 3}, {3, 6}, {3, 32}, {5, 32},
    };
    EXPECT_EQ(Path(FlowSteps(wobtest::Slurp(second))), expectedAgain);
    LoadSaveFiles();
    EXPECT_EQ(ReadHighScore(0).name, "ANNA");
    EXPECT_EQ(ReadHighScore(0).score, score);
    EXPECT_EQ(ReadStageRecord(0, 0, 0).advance, 16);
    EXPECT_EQ(SlotPercent(0), slotPercent);
    ResetSaveData();
    SetProgramDir(WOB_GAME_DIR);
    fs::remove_all(dir);
}

// The end of the game as a player reaches it: FILE 1 has every stage but
// the last booked, and main stage 17 is played on hard to the boss's fall
// by its stored route. The slot completes: the congratulations page, then
// the high-score table, where the game's score waits for a name; the slot
// is marked complete and the name is kept after the window closes.
TEST(NewGameRun, TheLastStageWonCompletesTheGame)
{
    const fs::path dir = GameFolderCopy("wob_game_end");
    BookAllButTheLastStage(dir);

    const fs::path route = fs::path(WOB_SOURCE_DIR) / "assets" / "stages" / "routes" / "main17.input";
    const fs::path errFile = dir / "err.txt";
    const auto play = [&](const fs::path& input, const fs::path& trace, long frames) {
        return wobtest::RunGame("--headless --start main:17 --difficulty hard --date 2024-06-12 --frames " +
                                    std::to_string(frames) + " --program-dir " + dir.string() + " --input " +
                                    input.string() + " --trace " + trace.string(),
                                errFile);
    };
    // First the route alone, to see when the congratulations page opens.
    const fs::path firstTrace = dir / "route.jsonl";
    const wobtest::GameRun first = play(route, firstTrace, 4000);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const std::vector<FlowStep> steps = FlowSteps(wobtest::Slurp(firstTrace));
    const auto completed = std::find_if(steps.begin(), steps.end(), [](const FlowStep& f) { return f.state == 11; });
    ASSERT_NE(completed, steps.end()) << "the game-completed page never opened";

    // Then the same with the page closed and a name typed on the table.
    const long page = completed->tick;
    fs::copy_file(route, dir / "end.input");
    {
        std::ofstream more(dir / "end.input", std::ios::app);
        more << page + 80 << " down Return\n" << page + 81 << " up Return\n";
        long t = page + 200;
        for (const char c : std::string("WOB")) {
            more << t << " down " << c << "\n" << t << " char " << c << "\n" << t + 2 << " up " << c << "\n";
            t += 10;
        }
        more << t << " down Return\n" << t + 1 << " up Return\n";
    }
    BookAllButTheLastStage(dir); // the first run's close booked the last stage and its score
    const fs::path endTrace = dir / "end.jsonl";
    const wobtest::GameRun end = play(dir / "end.input", endTrace, page + 400);
    ASSERT_EQ(end.exitCode, 0) << end.err;
    std::vector<int> states;
    for (const FlowStep& f : FlowSteps(wobtest::Slurp(endTrace)))
        if (states.empty() || states.back() != f.state)
            states.push_back(f.state);
    const std::vector<int> expected = {6, 11, 13};
    EXPECT_EQ(states, expected) << "the stage, the congratulations page, the high-score table";
    EXPECT_NE(wobtest::Slurp(endTrace).find("\"name\":\"ending\""), std::string::npos) << "the ending music";

    SetProgramDir(dir.string());
    LoadSaveFiles();
    EXPECT_EQ(ReadStageRecord(0, 2, 5).advance, 16) << "the last stage booked";
    EXPECT_TRUE(SlotCompleted(0));
    EXPECT_EQ(ReadHighScore(0).name, "WOB");
    EXPECT_GT(ReadHighScore(0).score, 0) << "the game's score";
    ResetSaveData();
    SetProgramDir(WOB_GAME_DIR);
    if (!HasFailure())
        fs::remove_all(dir);
}
