// The game's recordings: the title scene and the demonstrations replay the
// same way every time through the real program, the recordings in DATA.DAT
// are whole five-channel tables that drive the duck, and a stream that ends
// early or holds junk is played out without reading past it.
#include "GameProcess.h"

#include "content/messages/Recordings.h"
#include "data/Archive.h"
#include "data/PackedStream.h"
#include "content/level/LevelState.h"
#include "content/statusbar/StatusBar.h"
#include "data/Settings.h"
#include "gameflow/GameFlow.h"
#include "gameflow/GameLinks.h"
#include "play/Camera.h"
#include "play/Counters.h"
#include "play/levels/GameRandom.h"
#include "play/objects/Objects.h"
#include "play/PlayModes.h"
#include "play/hero/Hero.h"
#include "video/Screen.h"
#include "play/Keyboard.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace wob;

namespace {

// The logo, then the title scene with its recording.
constexpr int ReplayFrames = 2600;

fs::path TempDir(const std::string& name)
{
    const fs::path dir = fs::temp_directory_path() / ("wob_recordings_" + name + "_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    return dir;
}

// The duck's x (quarter pixels) on every line of the title scene.
std::vector<int> TitleHeroX(const std::string& trace)
{
    std::vector<int> xs;
    std::istringstream in(trace);
    std::string line;
    while (std::getline(in, line)) {
        if (line.find("\"state\":3") == std::string::npos)
            continue;
        const size_t at = line.find("\"hero\":{\"x\":");
        if (at != std::string::npos)
            xs.push_back(std::stoi(line.substr(at + 12, 8)));
    }
    return xs;
}

TEST(Recordings, TitleSceneReplaysTheSameWayEveryTime)
{
    const fs::path dir = TempDir("replay");
    std::string traces[2];
    for (int run = 0; run < 2; ++run) {
        const fs::path trace = dir / ("run" + std::to_string(run) + ".jsonl");
        const wobtest::GameRun r = wobtest::RunGame("--headless --program-dir " + std::string(WOB_GAME_DIR) +
                                                        " --frames " + std::to_string(ReplayFrames) +
                                                        " --trace " + trace.string(),
                                                    dir / "err.txt");
        ASSERT_EQ(r.exitCode, 0) << r.err;
        traces[run] = wobtest::Slurp(trace);
        ASSERT_FALSE(traces[run].empty());
    }
    EXPECT_TRUE(traces[0] == traces[1]) << "two replays of the title scene differ";
    // The recording moves the duck both ways.
    const std::vector<int> xs = TitleHeroX(traces[0]);
    ASSERT_GT(xs.size(), 1000u);
    bool right = false, left = false;
    for (size_t i = 1; i < xs.size(); ++i) {
        right = right || xs[i] > xs[i - 1];
        left = left || xs[i] < xs[i - 1];
    }
    EXPECT_TRUE(right && left);
    fs::remove_all(dir);
}

// Left alone, the game goes round by itself: the title's duck walks out
// through the exit on the high meadow, the demonstration plays until its
// recording runs out, and the logo brings the title back.
TEST(Recordings, LeftAloneTheTitleHandsOverToTheDemonstrationAndBack)
{
    const fs::path dir = TempDir("cycle");
    const fs::path trace = dir / "cycle.jsonl";
    const wobtest::GameRun r = wobtest::RunGame("--headless --program-dir " + std::string(WOB_GAME_DIR) +
                                                    " --frames 6000 --trace " + trace.string(),
                                                dir / "err.txt");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<int> states;
    std::istringstream in(wobtest::Slurp(trace));
    std::string line;
    while (std::getline(in, line)) {
        const size_t at = line.find("\"state\":");
        if (at == std::string::npos)
            continue;
        const int state = std::stoi(line.substr(at + 8, 3));
        // State 0 is the one-frame hand-over between states.
        if (state != 0 && (states.empty() || states.back() != state))
            states.push_back(state);
    }
    const std::vector<int> cycle = {2, 3, 4, 2, 3};
    EXPECT_EQ(states, cycle) << "logo 2, title 3, demonstration 4";
    fs::remove_all(dir);
}

// The demonstration as the game flow enters it, in this process with the
// archive the build made: the duck's place and mode, and the game state,
// every frame.
struct DemoFrame {
    int x, y, mode, state, lives;
    int vx, vy, camX, camY, objects;
    uint32_t seed;
    bool operator==(const DemoFrame&) const = default;
};

std::vector<DemoFrame> PlayDemonstration(uint8_t toggle, int frames, int* captionFrame = nullptr)
{
    SetProgramDir(WOB_GAME_DIR);
    GameSettings = SettingsDefaults;
    ResetGameFlow();
    ResetPlayModes();
    ResetLevelWideState();
    InitScreen();
    ClearKeys();
    RegisterGame();
    Flow.InitDone = true;
    Flow.Started = true;
    Flow.RecordingToggle = toggle;
    RequestState(gsIntroPlay);
    std::vector<DemoFrame> seen;
    for (int t = 0; t < frames; ++t) {
        GameStep();
        if (captionFrame && *captionFrame < 0 && std::string(StatusBar.messageLines[0]) == "DEMONSTRATION" &&
            std::string(StatusBar.messageLines[1]) == "PRESS ANY KEY...")
            *captionFrame = t + 1;
        seen.push_back({Hero.X, Hero.Y, Hero.HeroMode, Flow.GameState, GetCounter(CntLives), Hero.VX, Hero.VY,
                        Camera.x, Camera.y, LiveObjectCount(), GameRandomSeed});
    }
    StopPlayback();
    ResetGameFlow();
    ResetPlayModes();
    return seen;
}

TEST(Recordings, DemonstrationsReplayTheSameWayEveryTime)
{
    struct Case {
        const char* name;
        uint8_t toggle;
        int frames;
    };
    for (const Case& c : {Case{"long", 0, IntroLongFrames}, Case{"short", 1, IntroShortFrames}}) {
        int caption = -1;
        const std::vector<DemoFrame> first = PlayDemonstration(c.toggle, c.frames, &caption);
        // The caption comes up about 25 frames into the demonstration (the
        // step that enters it sets the stage up and queues the request).
        EXPECT_GE(caption, 25) << c.name;
        EXPECT_LE(caption, 27) << c.name;
        const std::vector<DemoFrame> second = PlayDemonstration(c.toggle, c.frames);
        EXPECT_TRUE(first == second) << c.name;
        for (size_t i = 0; i < first.size(); ++i)
            if (!(first[i] == second[i])) {
                ADD_FAILURE() << c.name << ": the replays part at frame " << i;
                break;
            }
        // The whole recording plays in the demonstration, without a life
        // lost, and takes the duck up past the cliff by the pool (about
        // 1200 px in).
        int furthest = 0;
        for (const DemoFrame& f : first) {
            ASSERT_EQ(f.state, gsIntroPlay) << c.name;
            ASSERT_EQ(f.lives, first.front().lives) << c.name;
            furthest = std::max(furthest, f.x / 4 - first.front().x / 4);
        }
        EXPECT_GT(furthest, 1250 - first.front().x / 4) << c.name;
    }
}

// Every recording in the archive decodes to five channels whose runs end
// with a zero before the table does, and presses something.
TEST(Recordings, ArchiveHoldsWholeRecordings)
{
    SetProgramDir(WOB_GAME_DIR);
    for (int entry : {TitleRecordingEntry, IntroLongRecordingEntry, IntroShortRecordingEntry}) {
        std::vector<uint8_t> packed(RecordingMaxBytes);
        uint32_t size = 0;
        ASSERT_TRUE(ReadEntry(entry, packed.data(), size, RecordingMaxBytes)) << "entry " << entry;
        packed.resize(size);
        PackedStream.Begin(packed.data(), packed.size());
        int pressedRuns = 0;
        for (int channel = 0; channel < 5; ++channel) {
            int zero = -1;
            for (int r = 0; r < 120; ++r) {
                const uint8_t lo = PackedStream.NextByte();
                const uint16_t run = static_cast<uint16_t>(lo | (PackedStream.NextByte() << 8));
                if (run == 0 && zero < 0)
                    zero = r;
                if (zero < 0 && r % 2 == 1)
                    ++pressedRuns;
            }
            EXPECT_GT(zero, 0) << "entry " << entry << " channel " << channel;
        }
        EXPECT_FALSE(PackedStream.Overrun()) << "entry " << entry;
        EXPECT_GT(pressedRuns, 2) << "entry " << entry;
    }
}

// Reads every channel until the recording stops; false when it never does.
bool PlaysOut()
{
    for (long call = 0; call < 120L * 65536L; ++call)
        for (int channel = 1; channel <= 6; ++channel) {
            ReadButton(channel, false);
            if (!IsPlaying())
                return true;
        }
    return false;
}

TEST(Recordings, ShortOrJunkStreamsPlayOutSafely)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    std::mt19937 random(11);
    std::vector<uint8_t> junk(1500);
    for (uint8_t& b : junk)
        b = static_cast<uint8_t>(random());
    // A literal command promising more bytes than there are.
    std::vector<uint8_t> promise = {0x00, 0xB0, 0x04, 0x01, 0x00};
    // One long fill of 0x01 bytes: every run 257, no zero anywhere.
    const std::vector<uint8_t> allOnes = {0x40, 0xB0, 0x04, 0x01};
    const std::vector<Case> cases = {
        {"empty", {}},
        {"one byte", {0x07}},
        {"cut after a command byte", {0x00}},
        {"junk", junk},
        {"literal longer than the stream", promise},
        {"no zero run", allOnes},
    };
    for (const Case& c : cases) {
        // Exactly as long as the case, so a read past it is a read past the heap block.
        std::unique_ptr<uint8_t[]> stream(new uint8_t[c.bytes.size() + 1]);
        std::copy(c.bytes.begin(), c.bytes.end(), stream.get());
        StartPlayback(c.bytes.empty() ? nullptr : stream.get(), c.bytes.size());
        EXPECT_TRUE(PlaysOut()) << c.name;
        EXPECT_FALSE(ReadButton(3, false)) << c.name << ": the keyboard again";
        EXPECT_TRUE(ReadButton(3, true)) << c.name << ": the keyboard again";
    }
    StopPlayback();
}

TEST(Recordings, UnreadableEntryHandsTheKeysBack)
{
    SetProgramDir("/nonexistent/wobbert");
    StartRecordingEntry(TitleRecordingEntry);
    EXPECT_TRUE(ReadButton(4, true));
    EXPECT_FALSE(IsPlaying());
    SetProgramDir(WOB_GAME_DIR);
}

} // namespace
