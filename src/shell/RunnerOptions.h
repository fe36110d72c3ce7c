#pragma once
// The program's command line: the game's own switches (-E, /N, ...) and the
// runner's long options.
#include "gameflow/FlowLinks.h"

#include <string>
#include <vector>

namespace wob {

struct TimedFile {
    int tick = 0;
    std::string path;
};

struct RunnerOptions {
    bool help = false;    // --help: print the usage, run nothing
    bool version = false; // --version: print the version, run nothing
    bool headless = false;
    long frames = -1;             // close after this tick; -1: run until the game closes
    std::string programDir;       // empty: the program's own folder
    bool start = false;
    StageSet startSet = StageSet::Main;
    int startStage = 0;
    // The difficulty of a direct start, for this run only: 0 easy, 1 normal, 2 hard.
    uint8_t startDifficulty = 1;
    // --stage: the stage source played, as stage startStage of startSet
    // (--as; main:0 when absent). It starts like --start.
    std::string stageFile;
    std::string inputFile;
    std::vector<TimedFile> snaps;
    std::vector<TimedFile> presentSnaps;
    // --strip N:FILE.png: a frame every N ticks, side by side in one sheet,
    // to look along a whole route at once. tick 0: none.
    TimedFile strip;
    std::string traceFile;
    // The date the game believes it is (holidays); empty: today.
    bool dateGiven = false;
    int year = 0, month = 0, day = 0;
    // The program's name and the arguments that are not the runner's: the
    // game's own switches look only at these, never at an option's value.
    std::vector<const char*> gameArguments;
};

// Parses the long options; the game's switches are left to the game. False
// with a message in error when an option is unknown or malformed, or when
// options do not fit together.
bool ParseRunnerOptions(int argc, const char* const* argv, RunnerOptions& options, std::string& error);

// The usage --help prints: the runner's options and the game's switches.
std::string UsageText();
// The line --version prints.
std::string VersionText();

// What can be known to fail before the run starts: an input script that is
// not a file, a trace or snapshot that cannot be written where it should go.
// False with a message in error.
bool CheckRunnerFiles(const RunnerOptions& options, std::string& error);

} // namespace wob
