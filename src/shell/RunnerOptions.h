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
    bool headless = false;
    long frames = -1;             // close after this tick; -1: run until the game closes
    std::string programDir;       // empty: the program's own folder
    bool start = false;
    StageSet startSet = StageSet::Main;
    int startStage = 0;
    std::string inputFile;
    std::vector<TimedFile> snaps;
    std::vector<TimedFile> presentSnaps;
    std::string traceFile;
    // The date the game believes it is (holidays); empty: today.
    bool dateGiven = false;
    int year = 0, month = 0, day = 0;
};

// Parses the long options; the game's switches are left to the game. False
// with a message in error when an option is unknown or malformed.
bool ParseRunnerOptions(int argc, const char* const* argv, RunnerOptions& options, std::string& error);

} // namespace wob
