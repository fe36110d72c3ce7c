#pragma once
// Runs the real program as a separate process, for the tests that drive the
// runner from its command line.
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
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

// The game's files in `dir` (made anew), linked, without the program and
// the player's own files (saves, settings, half-written files), so that what
// a run writes lands in the test's folder and never in the build's.
inline void LinkGameFiles(const std::filesystem::path& dir)
{
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    for (const std::filesystem::directory_entry& e : std::filesystem::directory_iterator(WOB_GAME_DIR)) {
        const std::string name = e.path().filename().string();
        if (name == "wobbert2" || name.ends_with(".SAV") || name.ends_with(".INI") || name.ends_with(".new"))
            continue;
        std::filesystem::create_symlink(e.path(), dir / name);
    }
}

// The number after `key` in a trace line, looking from `from` on.
inline std::optional<long> IntAfter(const std::string& line, const char* key, size_t from = 0)
{
    const size_t at = line.find(key, from);
    if (at == std::string::npos)
        return std::nullopt;
    return std::strtol(line.c_str() + at + std::strlen(key), nullptr, 10);
}

} // namespace wobtest
