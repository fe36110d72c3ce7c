/*
 * Turns the argument vector into a RunnerOptions in one pass from left to right, then checks how
 * the options fit together, and in a separate step looks at the file system for paths that are
 * bound to fail. Parsers in the first half write their results through references and answer false
 * on bad text; the callers put the message for standard error into a shared error string and stop
 * at the first problem. RunProgram calls ParseRunnerOptions first and CheckRunnerFiles only if
 * that succeeded, so the file checks see parsed values.
 */
#include "shell/RunnerOptions.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace wob {

namespace {

// Accepts a whole decimal number or nothing: "70" gives 70, while "70x" and "" are refused. out is
// left untouched on failure, so a default held there survives.
bool ParseLong(const std::string& s, long& out)
{
    // strtol reads an empty text as 0 with end at the terminator, which the test below would take
    // for a good number.
    if (s.empty())
        return false;
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so a stale ERANGE would
    // otherwise refuse a good number.
    errno = 0;
    const long v = std::strtol(s.c_str(), &end, 10);
    if (*end != 0 || errno == ERANGE)
        return false;
    out = v;
    return true;
}

bool ParseTimedFile(const std::string& s, TimedFile& out)
{
    // The split is at the first colon, so the path may hold further ones: "70:out/a:b.png" gives
    // tick 70 and path "out/a:b.png".
    const size_t colon = s.find(':');
    long t = 0;
    // The upper bound fits in an int, which makes the narrowing cast below lossless. Tick 0 is
    // refused here, and that leaves 0 free to mean "no strip" in RunnerOptions.
    if (colon == std::string::npos || !ParseLong(s.substr(0, colon), t) || t < 1 || t > 1000000000L)
        return false;
    out.tick = static_cast<int>(t);
    out.path = s.substr(colon + 1);
    return !out.path.empty();
}

// SET:N, a stage of a level set.
bool ParseStagePlace(const std::string& v, StageSet& set, int& stage)
{
    const size_t colon = v.find(':');
    // Without a colon this takes the whole text; the test below then returns before the name is
    // used.
    const std::string name = v.substr(0, colon);
    long n = -1;
    if (colon == std::string::npos || !ParseLong(v.substr(colon + 1), n))
        return false;
    if (name == "training")
        set = StageSet::Training;
    else if (name == "main")
        set = StageSet::Main;
    else if (name == "expansion")
        set = StageSet::Expansion;
    else
        return false;
    // The limit depends on the set just chosen: "training:1" and "main:17" pass, "training:2" and
    // "main:18" do not. set is already written when this fails, so a caller must not use it after
    // false.
    if (n < 0 || n > (set == StageSet::Training ? 1 : 17))
        return false;
    stage = static_cast<int>(n);
    return true;
}

} // namespace

bool ParseRunnerOptions(int argc, const char* const* argv, RunnerOptions& o, std::string& error)
{
    // Keeps pointers into argv, not copies, so argv must outlive the options. The program's name
    // goes first, as in an ordinary argument vector; with argc 0 the list starts empty.
    o.gameArguments.assign(argv, argv + (argc > 0 ? 1 : 0));
    // These record what was typed, because --start, --as and --stage all set o.start and the
    // checks after the loop need to tell them apart.
    bool difficultyGiven = false, startGiven = false, asGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--", 0) != 0) {
            o.gameArguments.push_back(argv[i]); // a game switch, or an argument the game ignores
            continue;
        }
        // Takes the next argument as the option's value and moves i past it, so the loop neither
        // parses it as an option nor hands it to the game.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--help") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--frames") {
            if (!value(v))
                return false;
            // Tick numbers are counted in 31 bits, as the game's frame counter is.
            if (!ParseLong(v, o.frames) || o.frames < 0 || o.frames > INT_MAX) {
                error = "--frames takes a tick count from 0 to " + std::to_string(INT_MAX) + ", not '" + v + "'";
                return false;
            }
        } else if (a == "--program-dir") {
            if (!value(o.programDir))
                return false;
        } else if (a == "--start" || a == "--as") {
            if (!value(v))
                return false;
            if (!ParseStagePlace(v, o.startSet, o.startStage)) {
                error = a + " takes training:0..1, main:0..17 or expansion:0..17, not '" + v + "'";
                return false;
            }
            o.start = true;
            (a == "--start" ? startGiven : asGiven) = true;
        } else if (a == "--stage") {
            if (!value(o.stageFile))
                return false;
            // Counts as a start, so --difficulty is accepted together with --stage.
            o.start = true;
        } else if (a == "--difficulty") {
            if (!value(v))
                return false;
            // The position in this list is the stored difficulty: "hard" is found at 2.
            const char* const names[3] = {"easy", "normal", "hard"};
            int found = -1;
            for (int d = 0; d < 3; ++d)
                if (v == names[d])
                    found = d;
            if (found < 0) {
                error = "--difficulty takes easy, normal or hard, not '" + v + "'";
                return false;
            }
            o.startDifficulty = static_cast<uint8_t>(found);
            difficultyGiven = true;
        } else if (a == "--input") {
            if (!value(o.inputFile))
                return false;
        } else if (a == "--snap" || a == "--present-snap") {
            if (!value(v))
                return false;
            TimedFile tf;
            if (!ParseTimedFile(v, tf)) {
                error = a + " takes TICK:FILE.png, not '" + v + "'";
                return false;
            }
            (a == "--snap" ? o.snaps : o.presentSnaps).push_back(tf);
        } else if (a == "--strip") {
            if (!value(v))
                return false;
            if (!ParseTimedFile(v, o.strip) || o.strip.tick <= 0) {
                error = "--strip takes EVERY:FILE.png (EVERY ticks, at least 1), not '" + v + "'";
                return false;
            }
        } else if (a == "--date") {
            if (!value(v))
                return false;
            int y = 0, m = 0, d = 0;
            char extra = 0;
            // The extra %c catches trailing text: "2026-12-15" converts three fields,
            // "2026-12-15x" converts four and is refused.
            if (std::sscanf(v.c_str(), "%d-%d-%d%c", &y, &m, &d, &extra) != 3 || y < 1583 || y > 9999 || m < 1 ||
                m > 12 || d < 1 || d > 31) {
                error = "--date takes YYYY-MM-DD, not '" + v + "'";
                return false;
            }
            o.dateGiven = true;
            o.year = y;
            o.month = m;
            o.day = d;
        } else if (a == "--trace") {
            if (!value(o.traceFile))
                return false;
        } else {
            error = "unknown option " + a;
            return false;
        }
    }
    // The combinations are judged only after the loop, so the options may come in any order.
    if (asGiven && o.stageFile.empty()) {
        error = "--as names the stage a --stage source plays as";
        return false;
    }
    if (startGiven && !o.stageFile.empty()) {
        error = "--stage starts its own stage; --as SET:N says which one it plays as";
        return false;
    }
    if (difficultyGiven && !o.start) {
        error = "--difficulty chooses the difficulty of a --start; without one the player chooses it";
        return false;
    }
    // Without --frames the value stays -1 and no tick is too late. With --frames 600, a snapshot
    // at tick 600 passes and one at 700 is refused, since the run would end before taking it.
    if (o.frames >= 0)
        for (const auto* list : {&o.snaps, &o.presentSnaps})
            for (const TimedFile& s : *list)
                if (s.tick > o.frames) {
                    error = (list == &o.snaps ? "--snap " : "--present-snap ") + std::to_string(s.tick) + ":" +
                            s.path + " is after the last tick (--frames " + std::to_string(o.frames) + ")";
                    return false;
                }
    return true;
}

std::string UsageText()
{
    return "Usage: wobbert2 [-E|-N|-D|-F|-I|-S] [OPTION]...\n"
           "Wobbert II, a platform game: help the duck through three sets of stages.\n"
           "\n"
           "The game's switches choose the language of its texts:\n"
           "  -E English   -N Dutch   -D German   -F French   -I Italian   -S Spanish\n"
           "\n"
           "Options:\n"
           "  --help                   print this help and exit\n"
           "  --version                print the version and exit\n"
           "  --program-dir DIR        play with the data in DIR and keep the player's files there\n"
           "  --headless               run without a window or sound (for tests and replays)\n"
           "  --frames N               close after tick N (70 ticks a second)\n"
           "  --start SET:N            go straight into stage N of training, main or expansion\n"
           "  --difficulty LEVEL       easy, normal or hard, for a --start\n"
           "  --input FILE             apply the timed key presses of FILE\n"
           "  --snap T:FILE.png        save the picture after tick T (palette colours)\n"
           "  --present-snap T:FILE.png  save the picture as shown after tick T\n"
           "  --strip N:FILE.png       save a frame every N ticks, side by side in one picture\n"
           "  --trace FILE             write one line of the game's state per tick\n"
           "  --date YYYY-MM-DD        the date the game believes it is\n"
           "\n"
           "Keys: arrows move, Space jumps, Ctrl runs, Esc opens the menu,\n"
           "F12 saves a screenshot in the pictures folder (wobbert2 in $XDG_PICTURES_DIR).\n"
           "Exit status: 0 when the game closed, 2 when it could not start.\n";
}

std::string VersionText()
{
    // The std::string on the left makes + join text; two plain literals cannot be added.
    return std::string("wobbert2 ") + WOB_VERSION + "\n";
}

namespace {

// The folder a file is to be written in must be there.
bool CanWriteIn(const std::string& path, const char* what, std::string& error)
{
    namespace fs = std::filesystem;
    // With an error_code is_directory returns false instead of throwing, so a path that cannot be
    // examined becomes a message rather than an exception.
    std::error_code ec;
    const fs::path file(path);
    if (fs::is_directory(file, ec)) {
        error = std::string(what) + " " + path + " is a folder, not a file";
        return false;
    }
    // A bare name such as "trace.txt" has an empty parent, which is not a directory to the file
    // system; "." stands for the working folder instead.
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    if (!fs::is_directory(folder, ec)) {
        error = std::string(what) + " " + path + ": there is no folder " + folder.string();
        return false;
    }
    return true;
}

} // namespace

// Creates and opens nothing. An input path that does not exist passes, because only a folder is
// refused here.
bool CheckRunnerFiles(const RunnerOptions& o, std::string& error)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!o.inputFile.empty() && fs::is_directory(o.inputFile, ec)) {
        error = "input file " + o.inputFile + " is a folder";
        return false;
    }
    if (!o.traceFile.empty() && !CanWriteIn(o.traceFile, "trace file", error))
        return false;
    for (const TimedFile& s : o.snaps)
        if (!CanWriteIn(s.path, "--snap", error))
            return false;
    for (const TimedFile& s : o.presentSnaps)
        if (!CanWriteIn(s.path, "--present-snap", error))
            return false;
    // Tick 0 means no --strip was given, and its path is then empty.
    if (o.strip.tick > 0 && !CanWriteIn(o.strip.path, "--strip", error))
        return false;
    return true;
}

} // namespace wob
