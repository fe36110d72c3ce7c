// mkrecording: plays a recording script through the game's own engine and
// writes the recorded input the title scene or the demonstration replays.
//
//   mkrecording title|intro-long|intro-short STAGEDIR SCRIPT FRAMES OUT [PATH]
//
// STAGEDIR holds the compiled stage entries (title.* for the title scene,
// main0.* for the demonstration). SCRIPT is an input script in the headless
// runner's form ("T down KEY", "T up KEY", "#" comments) with the keys Left,
// Right, Down, Space (jump) and Ctrl (run). The game flow is entered in the
// title or demonstration state exactly as the game enters it, the keys are
// held as the script says, and every time the duck reads a button the tool
// notes what was held. OUT gets the five tables of 120 run lengths (down,
// left, right, jump, run; little-endian), which the archive packs. PATH,
// when given, gets a line a tick: tick, the duck's x and y in pixels, his
// mode and the lives, to see where a script takes him while it is written.
#include "content/messages/Recordings.h"
#include "gameflow/FlowLinks.h"
#include "gameflow/GameFlow.h"
#include "gameflow/GameLinks.h"
#include "play/Counters.h"
#include "play/Keyboard.h"
#include "play/Play.h"
#include "play/hero/Hero.h"
#include "play/levels/GameRandom.h"
#include "play/levels/LevelMap.h"
#include "video/Screen.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

using namespace wob;

namespace {

constexpr int Runs = 120;
// Recorded channels in stored order, as ReadButton numbers them.
constexpr int StoredChannels[5] = {2, 3, 4, 5, 6};

[[noreturn]] void Fail(const std::string& why)
{
    std::fprintf(stderr, "mkrecording: %s\n", why.c_str());
    std::exit(1);
}

std::vector<uint8_t> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        Fail("cannot read " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct KeyChange {
    long tick;
    int button; // PlayButton
    bool down;
};

int ButtonOfKey(const std::string& name)
{
    if (name == "Left") return BtnLeft;
    if (name == "Right") return BtnRight;
    if (name == "Down") return BtnDown;
    if (name == "Space") return BtnJump;
    if (name == "Ctrl" || name == "Left Ctrl" || name == "Right Ctrl") return BtnRun;
    return -1;
}

std::vector<KeyChange> ReadScript(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        Fail("cannot read " + path);
    std::vector<KeyChange> changes;
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        const size_t hash = line.find('#');
        if (hash != std::string::npos)
            line.erase(hash);
        std::istringstream ls(line);
        KeyChange c{};
        std::string verb, key;
        if (!(ls >> c.tick))
            continue;
        const auto where = path + ":" + std::to_string(lineNo) + ": ";
        if (!(ls >> verb) || (verb != "down" && verb != "up"))
            Fail(where + "expected 'down' or 'up'");
        std::getline(ls, key);
        key.erase(0, key.find_first_not_of(" \t"));
        key.erase(key.find_last_not_of(" \t\r") + 1);
        c.button = ButtonOfKey(key);
        if (c.button < 0)
            Fail(where + "a recording holds Left, Right, Down, Space and Ctrl only, not '" + key + "'");
        if (c.tick < 1 || (!changes.empty() && c.tick < changes.back().tick))
            Fail(where + "ticks must start at 1 and never go back");
        c.down = verb == "down";
        changes.push_back(c);
    }
    return changes;
}

// The duck reads every button once a control tick; `held` is what one
// channel returned on each of its reads. Runs alternate released, pressed,
// ...; the read that uses up a run already returns the next state, so a
// change at read c ends a run there. `spare` reads more are covered by the
// last run; the channel with none ends the recording on its next read.
std::vector<uint16_t> RunsOf(const std::vector<bool>& held, int spare, const std::string& channel)
{
    std::vector<uint16_t> runs;
    bool state = false;
    long start = 0; // reads before the current run
    for (size_t c = 0; c < held.size(); ++c)
        if (held[c] != state) {
            runs.push_back(static_cast<uint16_t>(c + 1 - start));
            start = static_cast<long>(c + 1);
            state = held[c];
        }
    const long last = static_cast<long>(held.size()) - start + 1 + spare;
    if (last > 65535)
        Fail(channel + ": a run longer than 65535 reads");
    runs.push_back(static_cast<uint16_t>(last));
    if (runs.size() >= Runs)
        Fail(channel + ": more than " + std::to_string(Runs - 1) + " runs; hold the keys in fewer pieces");
    runs.resize(Runs, 0);
    return runs;
}

void StartCapture(Recording)
{
    // What starting a replay does, without the replay: the keys are the
    // script's.
    for (bool& h : HeldKeys)
        h = false;
    GameRandomReset();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 6 && argc != 7) {
        std::fprintf(stderr, "usage: mkrecording title|intro-long|intro-short STAGEDIR SCRIPT FRAMES OUT [PATH]\n");
        return 2;
    }
    const std::string mode = argv[1], stageDir = argv[2], scriptPath = argv[3], outPath = argv[5];
    const long frames = std::strtol(argv[4], nullptr, 10);
    if (mode != "title" && mode != "intro-long" && mode != "intro-short")
        Fail("unknown recording '" + mode + "'");
    if (frames < 1 || frames > 20000)
        Fail("frames must be 1 to 20000");
    const std::vector<KeyChange> script = ReadScript(scriptPath);

    // The stage comes from its compiled entries; nothing is read from an
    // archive (the one being built will hold this recording).
    const bool title = mode == "title";
    const std::string stem = stageDir + "/" + (title ? "title" : "main0");
    MemoryLevelEntries entries;
    if (title)
        entries.Set(131, 132, 133, ReadFile(stem + ".hdr"), ReadFile(stem + ".map"), ReadFile(stem + ".blk"));
    else
        entries.Set(22, 23, 24, ReadFile(stem + ".hdr"), ReadFile(stem + ".map"), ReadFile(stem + ".blk"));
    LevelSource = &entries;

    RegisterGame();
    RegisterLinks(RecordingLinks{.StartRecording = StartCapture});
    InitScreen();
    ClearKeys();
    ResetCounters(0);
    Flow.InitDone = true;
    Flow.Started = true;
    Flow.RecordingToggle = mode == "intro-short" ? 1 : 0;
    RequestState(title ? gsTitle : gsIntroPlay);

    std::ofstream path;
    if (argc == 7) {
        path.open(argv[6]);
        if (!path)
            Fail(std::string("cannot write ") + argv[6]);
    }
    std::vector<bool> held[7];
    size_t next = 0;
    bool keys[PlayButtonCount] = {};
    for (long t = 1; t <= frames; ++t) {
        for (; next < script.size() && script[next].tick <= t; ++next)
            keys[script[next].button] = script[next].down;
        uint32_t before[7];
        std::copy(std::begin(ButtonReads), std::end(ButtonReads), before);
        std::copy(std::begin(keys), std::end(keys), HeldKeys);
        if (!GameStep())
            Fail("the game ended at tick " + std::to_string(t));
        const int buttonOf[7] = {-1, BtnUp, BtnDown, BtnLeft, BtnRight, BtnJump, BtnRun};
        for (int channel : StoredChannels) {
            const uint32_t reads = ButtonReads[channel] - before[channel];
            held[channel].insert(held[channel].end(), reads, keys[buttonOf[channel]]);
        }
        const uint8_t state = Flow.GameState;
        if (title && state == gsIntroPlay) {
            // Wobbert left the title stage through its exit, and the
            // demonstration follows: the recording ends here.
            if (next < script.size())
                Fail("the title scene ended at tick " + std::to_string(t) + ", before the script did");
            break;
        }
        if (state != (title ? gsTitle : gsIntroPlay))
            Fail("the game left the " + mode + " state at tick " + std::to_string(t));
        if (path)
            path << t << ' ' << Hero.X / 4 << ' ' << Hero.Y / 4 << ' ' << int(Hero.HeroMode) << ' '
                 << GetCounter(CntLives) << '\n';
    }
    if (next < script.size())
        Fail("the script goes on past tick " + std::to_string(frames));

    // The recording ends on the run channel's next read after the last
    // recorded one; the others still hold their state then. Should run be
    // released at the end, its one extra read returns "pressed", which
    // does nothing to a duck that is not moving.
    const char* names[7] = {"", "up", "down", "left", "right", "jump", "run"};
    std::vector<uint8_t> out;
    for (int channel : StoredChannels)
        for (uint16_t run : RunsOf(held[channel], channel == 6 ? 0 : 2, names[channel])) {
            out.push_back(static_cast<uint8_t>(run & 0xFF));
            out.push_back(static_cast<uint8_t>(run >> 8));
        }
    std::ofstream file(outPath, std::ios::binary);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    if (!file)
        Fail("cannot write " + outPath);
    std::printf("mkrecording: %s: %ld frames, %zu control ticks\n", mode.c_str(), frames, held[3].size());
    return 0;
}
