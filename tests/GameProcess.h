#pragma once
// Runs the real program as a separate process, for the tests that drive the
// runner from its command line.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace wobtest {

struct GameRun {
    int exitCode = -1;
    std::string err; // what it printed on standard error
};

// The program with `args`; its standard error goes through errFile.
inline GameRun RunGame(const std::string& args, const std::filesystem::path& errFile)
{
    const std::string cmd = std::string(WOB_PROGRAM) + " " + args + " 2>" + errFile.string() + " >/dev/null";
    const int status = std::system(cmd.c_str());
    GameRun r;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream f(errFile);
    std::stringstream ss;
    ss << f.rdbuf();
    r.err = ss.str();
    return r;
}

// A whole file as bytes.
inline std::string Slurp(const std::filesystem::path& p)
{
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

} // namespace wobtest
