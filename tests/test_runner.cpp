// The program as the scriptable runner: options, input scripts, start-up
// errors in every language, and runs that repeat byte for byte.
#include "GameProcess.h"
#include "shell/InputScript.h"
#include "shell/RunnerOptions.h"
#include "shell/MainForm.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;
using namespace wob;

namespace {

using RunResult = wobtest::GameRun;
using wobtest::Slurp;

// The error file is named by process id, so test processes running side by side don't share one.
// Runs within a process follow one another, so the one name is reused, and the file is gone again
// before the result is returned.
RunResult RunProgram(const std::string& args)
{
    const fs::path errFile = fs::temp_directory_path() / ("wob_runner_err_" + std::to_string(::getpid()));
    RunResult r = wobtest::RunGame(args, errFile);
    fs::remove(errFile);
    return r;
}


// Gives a test a folder of its own, named by process id and test name, which serves as program
// folder and holds scripts, traces and pictures. A failed ASSERT leaves just the test body, so
// TearDown still removes the folder with everything in it.
class RunnerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() /
              ("wob_runner_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

} // namespace

TEST(RunnerOptions, ParsesTheContract)
{
    // The count handed to the parser below, 17, is the number of entries here, program name
    // included. Adding or dropping an argument means changing it too.
    const char* argv[] = {"wobbert2", "-D", "--headless", "--frames", "90", "--start", "expansion:17",
                          "--snap", "5:a.png", "--snap", "7:b c.png", "--trace", "t.jsonl", "--input", "in.txt",
                          "--program-dir", "/tmp/x"};
    RunnerOptions o;
    std::string error;
    ASSERT_TRUE(ParseRunnerOptions(17, argv, o, error)) << error;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 90);
    EXPECT_TRUE(o.start);
    EXPECT_EQ(o.startSet, StageSet::Expansion);
    EXPECT_EQ(o.startStage, 17);
    // Repeated --snap options add up in the order given. What stands before the colon is the tick,
    // the rest is the path, blanks included: "7:b c.png" gives tick 7 and "b c.png".
    ASSERT_EQ(o.snaps.size(), 2u);
    EXPECT_EQ(o.snaps[1].tick, 7);
    EXPECT_EQ(o.snaps[1].path, "b c.png");
    EXPECT_EQ(o.traceFile, "t.jsonl");
    EXPECT_EQ(o.inputFile, "in.txt");
    EXPECT_EQ(o.programDir, "/tmp/x");
}

TEST(RunnerOptions, RejectsWhatItCannotRead)
{
    // Where a row tests a value, the rest of it is valid, so the refusal can come from that value
    // alone: "extreme" comes with a good --start. Snap ticks count from 1, so 0 is refused, and
    // 2147483648 is one more than a 32-bit int holds. Snaps are also held against --frames: tick
    // 11 is out of reach in a run of 10.
    const std::vector<std::vector<const char*>> bad = {
        {"--frames"},          {"--frames", "ten"},   {"--frames", "-3"},      {"--start", "main:18"},
        {"--start", "training:2"}, {"--start", "bonus:1"}, {"--start", "main"}, {"--snap", "0:a.png"},
        {"--snap", "a.png"},   {"--snap", "3:"},      {"--fullscreen"},
        {"--strip", "0:a.png"}, {"--strip", "a.png"},
        // More ticks than the tick counter holds.
        {"--frames", "2147483648"}, {"--frames", "99999999999999999999"},
        {"--frames", "10", "--snap", "11:a.png"}, {"--frames", "10", "--present-snap", "11:a.png"},
        {"--difficulty", "extreme", "--start", "main:0"}, {"--start", "main:0", "--difficulty"},
        {"--difficulty", "hard"}, // without a --start there is nothing for it to choose
    };
    for (const auto& args : bad) {
        // The rows hold just the arguments; the parser expects the program name in front of them,
        // as main gets it.
        std::vector<const char*> argv = {"wobbert2"};
        argv.insert(argv.end(), args.begin(), args.end());
        RunnerOptions o;
        std::string error;
        EXPECT_FALSE(ParseRunnerOptions(static_cast<int>(argv.size()), argv.data(), o, error)) << args[0];
        EXPECT_FALSE(error.empty());
    }
}

// The game's switches are looked for only among the arguments that are not
// the runner's: a value such as /dev/null is no /D.
TEST(RunnerOptions, OptionValuesAreNoGameSwitches)
{
    // Three values here could pass for switches: /dev/null for /d, /nowhere for /n and -E for
    // English. The real ones, -s and /f, stand between the runner's options, so the parser has to
    // skip an option together with its value and carry on. The count passed below is 13.
    const char* argv[] = {"wobbert2", "--trace", "/dev/null", "-s", "--program-dir", "/nowhere", "--difficulty",
                          "easy", "--start", "main:3", "/f", "--input", "-E"};
    RunnerOptions o;
    std::string error;
    ASSERT_TRUE(ParseRunnerOptions(13, argv, o, error)) << error;
    ASSERT_EQ(o.gameArguments.size(), 3u);
    EXPECT_STREQ(o.gameArguments[0], "wobbert2");
    EXPECT_STREQ(o.gameArguments[1], "-s");
    EXPECT_STREQ(o.gameArguments[2], "/f");
    EXPECT_EQ(o.inputFile, "-E");
    // Easy is 0. --difficulty comes before --start on this command line, so whether it has a start
    // to apply to can be judged only when the whole line has been read.
    EXPECT_EQ(o.startDifficulty, 0);
    EXPECT_EQ(o.traceFile, "/dev/null");
}

TEST(InputScript, ReadsEveryEvent)
{
    std::vector<InputEvent> ev;
    std::string error;
    ASSERT_TRUE(ParseInputScript("# a comment\n"
                                 "5 down Return\n"
                                 "3 down Left Ctrl\n"
                                 "6 up Return\n"
                                 "7 char \xC3\xA9\n"
                                 "8 joy left,b1\n"
                                 "9 joy none\n"
                                 "10 close\n",
                                 ev, error))
        << error;
    // Eight lines give seven events, as the comment line yields none.
    ASSERT_EQ(ev.size(), 7u);
    EXPECT_EQ(ev[0].tick, 3); // sorted by tick
    // Key names may contain a blank: "Left Ctrl" is one name. The codes are Windows virtual keys,
    // 17 for Control and 13 for Return.
    EXPECT_EQ(ev[0].virtualKey, 17);
    EXPECT_EQ(ev[1].virtualKey, 13);
    EXPECT_EQ(ev[2].kind, InputEvent::Up);
    // The two UTF-8 bytes C3 A9 make one character: 0x03 shifted left by 6 is 0xC0, and with the
    // low six bits of A9, 0x29, that is 0xE9.
    EXPECT_EQ(ev[3].character, 0xE9);
    // A joystick event carries the whole state, with the comma-separated names joined as bits;
    // "none" is the state with no bit set.
    EXPECT_EQ(ev[4].joyBits, JoyLeft | JoyButton1);
    EXPECT_EQ(ev[5].joyBits, 0);
    EXPECT_EQ(ev[6].kind, InputEvent::Close);

    const char* bad[] = {"x down A", "0 down A", "4 down NoSuchKey", "4 press A", "4 joy sideways", "4 char ab"};
    for (const char* line : bad) {
        ev.clear();
        EXPECT_FALSE(ParseInputScript(line, ev, error)) << line;
        EXPECT_NE(error.find("line 1"), std::string::npos);
    }
}

TEST_F(RunnerTest, StartUpErrorInEveryLanguage)
{
    // An empty folder: no DATA.DAT.
    const struct {
        // A switch may begin with - or /, in either case, and "-english" counts like -E.
        const char* switches;
        const char* message;
    } cases[] = {
        {"", "CANNOT LOAD FILE 'DATA.DAT'"},
        {"-N", "FOUT BIJ INLEZEN VAN BESTAND 'DATA.DAT'"},
        {"/d", "KANN 'DATA.DAT' NICHT ÖFFNEN"},
        {"-F", "IMPOSSIBLE D'OUVRIR LE FICHIER 'DATA.DAT'"},
        {"-I", "NON PUÒ APRIRE 'DATA.DAT'"},
        {"-S", "NO SE PUEDE ABRIR 'DATA.DAT'"},
        {"/s -E", "NO SE PUEDE ABRIR 'DATA.DAT'"}, // Spanish is applied last
        {"-english", "CANNOT LOAD FILE 'DATA.DAT'"},
    };
    for (const auto& c : cases) {
        const RunResult r =
            RunProgram(std::string(c.switches) + " --headless --frames 5 --program-dir " + dir.string());
        EXPECT_EQ(r.exitCode, 2) << c.switches;
        // The whole error output is compared, so any further line from the program would fail this
        // too. The accented letters must match byte for byte.
        EXPECT_EQ(r.err, std::string(c.message) + "\n") << c.switches;
    }
    EXPECT_FALSE(fs::exists(dir / "WOBBERT2.INI")) << "a game that never started writes nothing";
}

TEST_F(RunnerTest, DamagedArchiveIsAStartUpError)
{
    std::string data = Slurp(fs::path(WOB_GAME_DIR) / "DATA.DAT");
    // XOR with a value other than zero changes the byte whatever it was, while the file keeps its
    // name and length. So the refusal has to come from the contents, not from a missing or short
    // file.
    data[data.size() - 3] ^= 0x55;
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the program is started. The scripts in the tests below are written the same way.
    std::ofstream(dir / "DATA.DAT", std::ios::binary) << data;
    const RunResult r = RunProgram("--headless --frames 5 --program-dir " + dir.string());
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err, "CANNOT LOAD FILE 'DATA.DAT'\n");
}

TEST_F(RunnerTest, RunsRepeatByteForByte)
{
    // The program keeps its settings file in the program folder, so the archive is copied here and
    // the run leaves the real game folder alone.
    fs::copy_file(fs::path(WOB_GAME_DIR) / "DATA.DAT", dir / "DATA.DAT");
    std::ofstream(dir / "in.txt") << "40 down Return\n41 up Return\n300 joy b1\n320 joy none\n";
    std::string traces[2], snaps[2], strips[2];
    // Both runs share the folder, so the second finds the settings file saved by the first, and
    // its output must still be the same. The run number in the file names keeps the first run's
    // output for the comparison.
    for (int run = 0; run < 2; ++run) {
        const fs::path trace = dir / ("trace" + std::to_string(run) + ".jsonl");
        const fs::path snap = dir / ("snap" + std::to_string(run) + ".png");
        const fs::path strip = dir / ("strip" + std::to_string(run) + ".png");
        const RunResult r = RunProgram("--headless --frames 400 --program-dir " + dir.string() +
                                       " --input " + (dir / "in.txt").string() + " --trace " + trace.string() +
                                       " --snap 120:" + snap.string() + " --strip 90:" + strip.string());
        ASSERT_EQ(r.exitCode, 0) << r.err;
        traces[run] = Slurp(trace);
        snaps[run] = Slurp(snap);
        strips[run] = Slurp(strip);
    }
    EXPECT_EQ(traces[0], traces[1]);
    EXPECT_EQ(snaps[0], snaps[1]);
    // A PNG file starts with the byte 0x89 and then these three letters, hence the offset of 1.
    EXPECT_EQ(snaps[0].substr(1, 3), "PNG");
    // Ticks 90, 180, 270 and 360: four frames side by side.
    EXPECT_EQ(strips[0], strips[1]);
    // The PNG signature takes 8 bytes, and the length and type of the first chunk 8 more, so the
    // width is at 16 and the height at 20. The height ends at byte 24.
    ASSERT_GT(strips[0].size(), 24u);
    // PNG numbers have their highest byte first: 0, 0, 5, 0 is 5 x 256 = 1280, the width of four
    // frames. The casts matter where char is signed: the height 200 is the byte 0xC8, which would
    // otherwise be read as -56.
    const auto be32 = [&](size_t at) {
        return (static_cast<uint8_t>(strips[0][at]) << 24) | (static_cast<uint8_t>(strips[0][at + 1]) << 16) |
               (static_cast<uint8_t>(strips[0][at + 2]) << 8) | static_cast<uint8_t>(strips[0][at + 3]);
    };
    EXPECT_EQ(be32(16), 4u * 320) << "width";
    EXPECT_EQ(be32(20), 200u) << "height";

    // One line per tick; the first tick enters state 1 and asks for the logo,
    // which the second tick enters.
    std::istringstream lines(traces[0]);
    std::string first, second, line;
    std::getline(lines, first);
    std::getline(lines, second);
    // Starts at 2 for the two lines already taken from the stream.
    int count = 2;
    while (std::getline(lines, line))
        ++count;
    EXPECT_EQ(count, 400);
    // A state asked for in one tick is entered in the next: pending 2 on the first line becomes
    // state 2 on the second, with nothing pending. The comma closing the pattern keeps a number
    // such as 20 from matching.
    EXPECT_NE(first.find("\"t\":1,\"state\":0,\"pending\":2,"), std::string::npos) << first;
    EXPECT_NE(second.find("\"t\":2,\"state\":2,\"pending\":0,"), std::string::npos) << second;
    EXPECT_NE(first.find("\"counters\":[0,0,3,0,0,0,2]"), std::string::npos);
}

TEST_F(RunnerTest, BadRunnerInputIsRefusedWithExitCodeTwo)
{
    // The tick is valid and the event word is not, so the line is refused for its event.
    std::ofstream(dir / "bad.txt") << "12 wiggle\n";
    const RunResult bad = RunProgram("--headless --frames 5 --input " + (dir / "bad.txt").string());
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.err.find("line 1"), std::string::npos);
    EXPECT_EQ(RunProgram("--headless --frames 5 --input " + (dir / "missing.txt").string()).exitCode, 2);
    EXPECT_EQ(RunProgram("--headless --bogus").exitCode, 2);
}

TEST_F(RunnerTest, CloseEventEndsTheRunEarly)
{
    fs::copy_file(fs::path(WOB_GAME_DIR) / "DATA.DAT", dir / "DATA.DAT");
    std::ofstream(dir / "in.txt") << "30 close\n";
    const fs::path trace = dir / "t.jsonl";
    const RunResult r =
        RunProgram("--headless --frames 100 --program-dir " + dir.string() + " --input " +
                   (dir / "in.txt").string() + " --trace " + trace.string());
    EXPECT_EQ(r.exitCode, 0);
    std::istringstream lines(Slurp(trace));
    int count = 0;
    for (std::string line; std::getline(lines, line);)
        ++count;
    // Input is applied before its tick is played and traced, so a close at tick 30 leaves lines
    // for ticks 1 to 29.
    EXPECT_EQ(count, 29);
    EXPECT_TRUE(fs::exists(dir / "WOBBERT2.INI")) << "closing saves the settings";
}

namespace {

// The numbers of one trace line. Fields that the scan does not reach keep their 0.
struct HeroLine {
    int t = 0, x = 0, y = 0, vx = 0, vy = 0, pose = 0, mode = 0, facing = 0;
    int cameraX = 0;
};

// The hero and camera of every line of a trace.
std::vector<HeroLine> HeroLines(const std::string& trace)
{
    std::vector<HeroLine> out;
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
        HeroLine h;
        const size_t hero = line.find("\"hero\":{");
        const size_t camera = line.find("\"camera\":[");
        // Lines lacking either object are left out, which would shift the index of those after
        // them. A caller that looks up tick t at index t - 1 must first check that there are as
        // many lines as ticks.
        if (hero == std::string::npos || camera == std::string::npos)
            continue;
        std::sscanf(line.c_str(), "{\"t\":%d", &h.t);
        // sscanf stops at the first mismatch, so the keys must come in this order and without
        // blanks; a renamed or moved key would leave it and the fields after it at 0.
        std::sscanf(line.c_str() + hero, "\"hero\":{\"x\":%d,\"y\":%d,\"vx\":%d,\"vy\":%d,\"pose\":%d,\"mode\":%d,\"facing\":%d",
                    &h.x, &h.y, &h.vx, &h.vy, &h.pose, &h.mode, &h.facing);
        std::sscanf(line.c_str() + camera, "\"camera\":[%d", &h.cameraX);
        out.push_back(h);
    }
    return out;
}

} // namespace

// A walk and a jump on the first training stage, as the trace shows them:
// the walk speeds up 3, 6, 8 at the control ticks, the jump starts at -22
// after its first frame of gravity and slows by 1 a frame while jump is
// held, he falls, lands and walks on; the camera follows.
TEST_F(RunnerTest, TraceShowsTheHeroWalkAndJump)
{
    fs::copy_file(fs::path(WOB_GAME_DIR) / "DATA.DAT", dir / "DATA.DAT");
    // Right is never released, so he walks on to the end of the run. Space is held from tick 100
    // to 139, longer than the rise lasts.
    std::ofstream(dir / "in.txt") << "60 down Right\n100 down Space\n140 up Space\n";
    const fs::path trace = dir / "t.jsonl";
    const RunResult r = RunProgram("--headless --frames 200 --start training:0 --program-dir " + dir.string() +
                                   " --input " + (dir / "in.txt").string() + " --trace " + trace.string());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<HeroLine> lines = HeroLines(Slurp(trace));
    ASSERT_EQ(lines.size(), 200u);

    std::vector<int> speeds;
    int jumpTick = -1;
    for (const HeroLine& h : lines) {
        if (h.t < 60) {
            EXPECT_EQ(h.vx, 0) << h.t;
            continue;
        }
        // Notes a speed only when it changes: 3, 3, 6, 6, 8 becomes 3, 6, 8. As tick 60 is the
        // first one looked at, a first entry of 3 also means that the key works in the very tick
        // of its event.
        if (speeds.empty() || speeds.back() != h.vx)
            speeds.push_back(h.vx);
        // Upward speed is negative, so the first value below 0 marks the start of the jump.
        if (jumpTick < 0 && h.vy < 0)
            jumpTick = h.t;
    }
    ASSERT_GE(speeds.size(), 3u);
    EXPECT_EQ(speeds[0], 3);
    EXPECT_EQ(speeds[1], 6);
    EXPECT_EQ(speeds[2], 8);

    ASSERT_GE(jumpTick, 100);
    const HeroLine& jump = lines[jumpTick - 1];
    EXPECT_EQ(jump.vy, -22);
    EXPECT_EQ(jump.pose, 3);
    int vy = jump.vy;
    bool fell = false, landed = false;
    for (int t = jumpTick + 1; t <= 200 && !landed; ++t) {
        const HeroLine& h = lines[t - 1];
        // While he rises, the speed must grow by exactly 1 a tick: from -22 it reaches 0 after 22
        // ticks. The first tick with a positive speed ends that check, and the fall itself is not
        // measured.
        if (h.vy > 0 && !fell) {
            fell = true;
        } else if (!fell) {
            EXPECT_EQ(h.vy - vy, 1) << "tick " << t;
        }
        // The speed is also 0 at the top of the jump, so a landing counts only after a fall, and
        // with pose 1 instead of the jump's 3.
        if (fell && h.vy == 0 && h.pose == 1)
            landed = true;
        vy = h.vy;
    }
    EXPECT_TRUE(fell);
    EXPECT_TRUE(landed);
    // Index 59 is tick 60, when the walk begins.
    EXPECT_GT(lines.back().cameraX, lines[59].cameraX);
}

namespace {

// Returns the first line for the key, key included, or an empty string if there is none. The "="
// keeps a key from matching a longer one that begins with it. The file's lines end in CR LF and
// getline takes off just the LF, so the CR is removed here.
std::string SettingsLine(const fs::path& ini, const std::string& key)
{
    std::istringstream lines(Slurp(ini));
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(key + "=", 0) == 0) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            return line;
        }
    return "";
}

int RequiredPercent(const std::string& trace)
{
    // The search runs from the end, so the value is that of the last tick that has one. The
    // pattern is 11 characters long, which puts atoi on the first digit. -1 stands for none found
    // and equals no expected percentage.
    const size_t at = trace.rfind("\"required\":");
    return at == std::string::npos ? -1 : std::atoi(trace.c_str() + at + 11);
}

} // namespace

// A direct start plays on the difficulty --difficulty names (normal without
// it), for this run only: the player's saved choice stays in the file.
TEST_F(RunnerTest, DirectStartDifficultyHoldsForThatRunOnly)
{
    fs::copy_file(fs::path(WOB_GAME_DIR) / "DATA.DAT", dir / "DATA.DAT");
    const struct {
        const char* saved;      // Difficulty in the settings file before the run
        const char* option;     // the run's --difficulty, if any
        int required;           // the stage's percentage on that difficulty
    } cases[] = {
        {"Hard", "", 60},
        {"Hard", "--difficulty easy", 45},
        {"Easy", "--difficulty hard", 75},
        {"Normal", "--difficulty normal", 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.saved) + " " + c.option);
        // Written afresh for each case, as the run before has saved its own settings over it.
        std::ofstream(dir / "WOBBERT2.INI", std::ios::binary)
            << "[Options]\r\nLanguage=Dutch\r\nDifficulty=" << c.saved << "\r\n";
        const fs::path trace = dir / "t.jsonl";
        const RunResult r = RunProgram("--headless --frames 30 --start main:0 " + std::string(c.option) +
                                       " --program-dir " + dir.string() + " --trace " + trace.string());
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(RequiredPercent(Slurp(trace)), c.required);
        EXPECT_EQ(SettingsLine(dir / "WOBBERT2.INI", "Difficulty"), std::string("Difficulty=") + c.saved);
        EXPECT_EQ(SettingsLine(dir / "WOBBERT2.INI", "Language"), "Language=Dutch");
    }
}

// Bad runner input, as a user would type it: refused with exit code 2 and
// a message that names the problem, before the run starts or at the write
// that failed; never read as a game switch, never ignored.
TEST_F(RunnerTest, BadCommandLinesAreRefusedClearly)
{
    // The "game" folder is complete, so a refusal comes from the option under test. "folder" is
    // there to be given where a file is wanted, while "missing" is never created.
    fs::create_directories(dir / "game");
    fs::copy_file(fs::path(WOB_GAME_DIR) / "DATA.DAT", dir / "game" / "DATA.DAT");
    fs::create_directories(dir / "folder");
    const std::string game = " --headless --program-dir " + (dir / "game").string();
    const struct {
        std::string args;
        const char* says;
        // Rows that leave this out get true. /dev/full can be opened but refuses what is written
        // to it, so that row alone fails with the game already started.
        bool beforeTheRun = true; // else at the write that fails
    } cases[] = {
        {game + " --frames 99999999999999999999", "--frames takes a tick count from 0 to 2147483647"},
        {game + " --frames 2147483648", "--frames takes a tick count"},
        {game + " --frames 10 --input " + (dir / "folder").string(), "is a folder"},
        {game + " --frames 10 --trace /dev/full", "cannot write trace file /dev/full", false},
        {game + " --frames 10 --trace " + (dir / "folder").string(), "is a folder, not a file"},
        {game + " --frames 10 --snap 11:" + (dir / "a.png").string(), "is after the last tick (--frames 10)"},
        {game + " --frames 10 --present-snap 12:" + (dir / "a.png").string(), "is after the last tick"},
        {game + " --frames 10 --snap 5:" + (dir / "missing" / "a.png").string(), "there is no folder"},
        {game + " --frames 10 --present-snap 5:" + (dir / "missing" / "a.png").string(), "there is no folder"},
        {game + " --frames 10 --difficulty hard", "--difficulty chooses the difficulty of a --start"},
        {game + " --frames 10 --start main:0 --difficulty insane", "--difficulty takes easy, normal or hard"},
    };
    for (const auto& c : cases) {
        const RunResult r = RunProgram(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << "\n" << r.err;
        // The runner's own messages carry the program's name, unlike the game's start-up errors,
        // which are compared without it further down.
        EXPECT_NE(r.err.find("wobbert2: "), std::string::npos) << c.args << "\n" << r.err;
        EXPECT_EQ(fs::exists(dir / "game" / "WOBBERT2.INI"), !c.beforeTheRun)
            << c.args << ": a refused command line starts no game; a run that stops saves as it closes";
        // The next case judges by this file whether a game ran, so none may be left over. Removing
        // a file that isn't there is no error.
        fs::remove(dir / "game" / "WOBBERT2.INI");
    }

    // Values of the runner's options that look like switches choose no
    // language: an empty folder answers in English, and a game that ran
    // saves English.
    fs::create_directories(dir / "empty");
    // Read as switches, /dev/null would answer in German and /nonexistent/folder in Dutch. The
    // second entry is spelled out as a std::string because all entries of a braced list in a
    // range-for must have the same type.
    for (const std::string& args : {" --headless --frames 5 --program-dir " + (dir / "empty").string() +
                                         " --trace /dev/null",
                                     std::string(" --headless --frames 5 --program-dir /nonexistent/folder")}) {
        const RunResult r = RunProgram(args);
        EXPECT_EQ(r.exitCode, 2) << args;
        EXPECT_EQ(r.err, "CANNOT LOAD FILE 'DATA.DAT'\n") << args;
    }
    // /dev/null reads as an empty script, so that run simply gets no events.
    for (const char* option : {" --trace /dev/null", " --input /dev/null"}) {
        const RunResult r = RunProgram(game + " --frames 5" + option);
        ASSERT_EQ(r.exitCode, 0) << option << "\n" << r.err;
        EXPECT_EQ(SettingsLine(dir / "game" / "WOBBERT2.INI", "Language"), "Language=English") << option;
        fs::remove(dir / "game" / "WOBBERT2.INI");
    }
}

// The conventions of a Linux program: --help and --version answer on
// standard output and exit 0; a window with no display to show on is
// refused with a message instead of running unseen.
TEST_F(RunnerTest, HelpVersionAndNoDisplay)
{
    const struct {
        const char* args;
        std::vector<const char*> says;
    } cases[] = {
        {"--help", {"Usage: wobbert2", "--headless", "--program-dir DIR", "-N Dutch"}},
        {"-N --help", {"Usage: wobbert2"}},
        {"--version", {"wobbert2 " WOB_VERSION_TEXT}},
    };
    for (const auto& c : cases) {
        // popen passes on standard output only; the redirection adds the error output, so `out`
        // holds both.
        const std::string cmd = std::string(WOB_PROGRAM) + " " + c.args + " 2>&1";
        std::FILE* pipe = ::popen(cmd.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string out;
        char buffer[512];
        // Reads until the program closes its end, and only then is the pipe closed. The buffer has
        // no closing zero, so the length is passed along.
        while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
            out.append(buffer, n);
        const int status = ::pclose(pipe);
        // The status is in wait() form, not the plain exit code: an exit with 2 arrives as 512 on
        // Linux. WIFEXITED also rules out an end by a signal.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.args;
        for (const char* text : c.says)
            EXPECT_NE(out.find(text), std::string::npos) << c.args << " says no " << text << "\n" << out;
    }

    fs::copy_file(fs::path(WOB_GAME_DIR) / "DATA.DAT", dir / "DATA.DAT");
    // Without --headless the program needs a window, and env takes the display variables away from
    // this one child. The archive is in place, so a missing file can't be the cause; exit code 2
    // would be the same for both, which is why the message is checked as well.
    const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + std::string(WOB_PROGRAM) +
                            " --frames 5 --program-dir " + dir.string() + " >/dev/null 2>" + (dir / "err").string();
    const int status = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2);
    EXPECT_NE(Slurp(dir / "err").find("wobbert2: found no display"), std::string::npos) << Slurp(dir / "err");
    EXPECT_FALSE(fs::exists(dir / "WOBBERT2.INI")) << "a game that never started writes nothing";
}
