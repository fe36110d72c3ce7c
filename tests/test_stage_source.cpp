// A stage played straight from its source (--stage): the same trace as the
// stage built into DATA.DAT, F5 reloading it, a source that stops compiling
// keeping the old stage, and bad sources refused with the compiler's or the
// runner's message.
#include "GameProcess.h"
#include "shell/StageSource.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace wob;

namespace {

using wobtest::GameRun;
using wobtest::RunGame;
using wobtest::Slurp;

// A stage source of the test stages, its includes made absolute so that it
// compiles from a copy in a temporary folder.
std::string TestStageText(const char* name)
{
    std::string text = Slurp(fs::path(WOB_SOURCE_DIR) / "tests" / "stages" / name);
    const std::string relative = "../../assets/";
    for (size_t at = text.find(relative); at != std::string::npos; at = text.find(relative, at))
        text.replace(at, relative.size(), std::string(WOB_SOURCE_DIR) + "/assets/");
    return text;
}

// The x of the hero at each tick of a trace.
std::vector<int> HeroXs(const std::string& trace)
{
    std::vector<int> xs;
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
        const size_t hero = line.find("\"hero\":{\"x\":");
        int x = 0;
        xs.push_back(hero != std::string::npos && std::sscanf(line.c_str() + hero, "\"hero\":{\"x\":%d", &x) == 1
                         ? x
                         : -1);
    }
    return xs;
}

class StageSourceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() /
              ("wob_stage_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir / "game");
        fs::copy_file(fs::path(WOB_GAME_DIR) / "DATA.DAT", dir / "game" / "DATA.DAT");
        game = " --headless --date 2024-06-12 --program-dir " + (dir / "game").string();
    }
    void TearDown() override { fs::remove_all(dir); }
    GameRun Game(const std::string& args) { return RunGame(game + " " + args, dir / "err.txt"); }

    fs::path dir;
    std::string game;
};

} // namespace

// The stages of DATA.DAT played from their sources give the trace of the
// built stage, byte for byte.
TEST_F(StageSourceTest, SourceAndBuiltStagePlayTheSameTrace)
{
    std::ofstream(dir / "in.txt") << "60 down Right\n100 down Space\n140 up Space\n260 up Right\n"
                                     "300 down Left\n340 down Space\n360 up Space\n420 up Left\n";
    const struct {
        const char* source;
        const char* place;
    } stages[] = {{"training0.stage", "training:0"}, {"main0.stage", "main:0"}};
    for (const auto& s : stages) {
        const std::string common = "--frames 500 --input " + (dir / "in.txt").string();
        const GameRun built = Game(common + " --start " + s.place + " --trace " + (dir / "built.jsonl").string());
        ASSERT_EQ(built.exitCode, 0) << built.err;
        const fs::path source = fs::path(WOB_SOURCE_DIR) / "assets" / "stages" / s.source;
        const GameRun fromSource = Game(common + " --stage " + source.string() + " --as " + s.place + " --trace " +
                                    (dir / "source.jsonl").string());
        ASSERT_EQ(fromSource.exitCode, 0) << fromSource.err;
        const std::string builtTrace = Slurp(dir / "built.jsonl");
        EXPECT_FALSE(builtTrace.empty());
        EXPECT_TRUE(builtTrace == Slurp(dir / "source.jsonl")) << s.source << " differs from " << s.place;
    }
}

// F5 compiles the source again and puts the hero back at the start; it
// writes into neither the source nor DATA.DAT.
TEST_F(StageSourceTest, F5ReentersTheStageAtTheStart)
{
    const fs::path source = dir / "flat.stage";
    std::ofstream(source) << TestStageText("flat.stage");
    const std::string sourceBefore = Slurp(source);
    const std::string dataBefore = Slurp(dir / "game" / "DATA.DAT");
    std::ofstream(dir / "in.txt") << "60 down Right\n200 up Right\n250 down F5\n251 up F5\n";
    const GameRun r = Game("--frames 400 --stage " + source.string() + " --as training:0 --input " +
                       (dir / "in.txt").string() + " --trace " + (dir / "t.jsonl").string());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err.find("flat.stage"), std::string::npos) << "the reload compiled: " << r.err;
    const std::vector<int> xs = HeroXs(Slurp(dir / "t.jsonl"));
    ASSERT_EQ(xs.size(), 400u);
    EXPECT_GT(xs[240], xs[50]) << "he walked right";
    EXPECT_EQ(xs[399], xs[50]) << "after F5 he stands at the start again";
    EXPECT_EQ(Slurp(source), sourceBefore);
    EXPECT_EQ(Slurp(dir / "game" / "DATA.DAT"), dataBefore);
}

// A source edited into one that no longer compiles keeps the stage that
// plays; the message names the file, line and column. Fixed again, it
// replaces the stage.
TEST_F(StageSourceTest, ABrokenEditKeepsTheOldStage)
{
    const fs::path source = dir / "edit.stage";
    const std::string good = TestStageText("flat.stage");
    std::ofstream(source) << good;
    SourceStage stage;
    std::string error;
    ASSERT_TRUE(stage.Open(source.string(), StageSet::Training, 0, error)) << error;
    auto header = [&stage] {
        std::vector<uint8_t> h(6);
        uint32_t got = 0;
        EXPECT_TRUE(stage.Entries().Read(16, h.data(), got, 6)); // training 0's level header
        return h;
    };
    const std::vector<uint8_t> before = header();

    std::ofstream(source) << "stage Broken\nblock Q no_such_graphic\n";
    EXPECT_FALSE(stage.Compile(error));
    EXPECT_NE(error.find(source.string() + ":2:"), std::string::npos) << error;
    EXPECT_EQ(header(), before);

    // One column more on every grid line.
    std::string wider;
    std::istringstream lines(good);
    bool grid = false;
    for (std::string line; std::getline(lines, line);) {
        if (line == "end")
            grid = false;
        wider += line + (grid ? "." : "") + "\n";
        if (line == "map" || line == "marks")
            grid = true;
    }
    std::ofstream(source) << wider;
    ASSERT_TRUE(stage.Compile(error)) << error;
    const std::vector<uint8_t> after = header();
    EXPECT_EQ(after[0], before[0] + 1);
}

// What cannot be played is refused before the game starts, with exit code 2.
TEST_F(StageSourceTest, BadSourcesAreRefusedWithExitCodeTwo)
{
    fs::create_directories(dir / "folder");
    std::mt19937 random(17);
    std::string noise(4096, 0);
    for (char& c : noise)
        c = static_cast<char>(random());
    std::ofstream(dir / "noise.stage", std::ios::binary) << noise;
    std::ofstream(dir / "big.stage") << std::string(3 << 20, '.');
    std::string wide = "stage Too wide\ninclude " + std::string(WOB_SOURCE_DIR) + "/assets/stages/meadow.legend\nmap\n";
    for (int row = 0; row < 4; ++row)
        wide += std::string(170, row == 3 ? 'G' : '.') + "\n";
    std::ofstream(dir / "wide.stage") << wide + "end\n";
    const std::string flat = (fs::path(WOB_SOURCE_DIR) / "tests" / "stages" / "flat.stage").string();

    const struct {
        std::string args;
        std::string says;
    } cases[] = {
        {"--stage " + (dir / "missing.stage").string(), "missing.stage: there is no such file"},
        {"--stage " + (dir / "folder").string(), "is a folder"},
        {"--stage " + (dir / "noise.stage").string(), (dir / "noise.stage").string() + ":"},
        {"--stage " + (dir / "big.stage").string(), "a stage source is at most"},
        {"--stage " + (dir / "wide.stage").string(), (dir / "wide.stage").string() + ":"},
        {"--stage " + flat + " --as main:18", "--as takes training:0..1, main:0..17 or expansion:0..17"},
        {"--stage " + flat + " --as title:0", "--as takes"},
        {"--as main:1", "--as names the stage a --stage source plays as"},
        {"--stage " + flat + " --start main:1", "--stage starts its own stage"},
        {"--stage", "--stage needs a value"},
    };
    for (const auto& c : cases) {
        const GameRun r = Game("--frames 10 " + c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << "\n" << r.err;
        EXPECT_FALSE(fs::exists(dir / "game" / "WOBBERT2.INI")) << c.args << ": no game started";
    }
}
