/*
 * Decides which folder the game reads its data from and where it keeps settings and saves.
 * ReadFolderEnvironment collects the session's variables first; ChooseGameFolders then works from
 * that record, the executable's folder and what it finds on disk. Folders travel as strings ending
 * in a slash, and an empty string stands for no usable folder.
 */
#include "shell/GameFolders.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include <pwd.h>
#include <unistd.h>

namespace wob {

namespace {

namespace fs = std::filesystem;

constexpr char GameFolderName[] = "wobbert2";

std::string Variable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool IsAbsolute(const std::string& path) { return !path.empty() && path.front() == '/'; }

std::string WithSlash(std::string dir)
{
    // An empty string stays empty, since a lone slash would turn "no folder" into the root.
    if (!dir.empty() && dir.back() != '/')
        dir.push_back('/');
    return dir;
}

bool HoldsData(const std::string& folder)
{
    // With the error code, a missing or unreadable folder counts as holding no data instead of
    // throwing.
    std::error_code ec;
    return !folder.empty() && fs::is_regular_file(fs::path(folder) / "DATA.DAT", ec);
}

bool SameFolder(const std::string& a, const std::string& b)
{
    std::error_code ec;
    return fs::equivalent(fs::path(a), fs::path(b), ec) && !ec;
}

bool Writable(const std::string& folder) { return ::access(folder.c_str(), W_OK) == 0; }

// The desktop's folder for one kind of the player's files: the variable when
// it names an absolute path, else its default under the home.
std::string PlayerFolder(const std::string& variable, const std::string& home, const char* underHome)
{
    // A relative value is passed over like an unset one. With home "/home/a" and ".config" the
    // result is "/home/a/.config/wobbert2/"; with neither path absolute it is empty, which the
    // caller must handle.
    if (IsAbsolute(variable))
        return WithSlash(variable) + GameFolderName + "/";
    if (IsAbsolute(home))
        return WithSlash(home) + underHome + "/" + GameFolderName + "/";
    return std::string();
}

// The order is the priority: ChooseGameFolders takes the first candidate that holds the data.
std::vector<std::string> DataCandidates(const std::string& executableFolder, const FolderEnvironment& env)
{
    std::vector<std::string> folders;
    if (!executableFolder.empty()) {
        folders.push_back(WithSlash(executableFolder));
        // bin/../share/wobbert2, said without the "..".
        const fs::path prefix = fs::path(WithSlash(executableFolder)).parent_path().parent_path();
        // The added slash makes the two parent steps come out right: "/usr/bin/" gives "/usr/bin",
        // then "/usr". Without it they would end at "/".
        folders.push_back(WithSlash((prefix / "share" / GameFolderName).string()));
    }
    if (IsAbsolute(env.dataHome))
        folders.push_back(WithSlash(env.dataHome) + GameFolderName + "/");
    else if (IsAbsolute(env.home))
        folders.push_back(WithSlash(env.home) + ".local/share/" + GameFolderName + "/");
    const std::string dirs = env.dataDirs.empty() ? "/usr/local/share/:/usr/share/" : env.dataDirs;
    size_t start = 0;
    // The last entry ends at dirs.size(), so start becomes size + 1 and the loop stops. An empty
    // entry, as in "/a::/b", is not absolute and is skipped.
    while (start <= dirs.size()) {
        size_t colon = dirs.find(':', start);
        if (colon == std::string::npos)
            colon = dirs.size();
        const std::string dir = dirs.substr(start, colon - start);
        if (IsAbsolute(dir))
            folders.push_back(WithSlash(dir) + GameFolderName + "/");
        start = colon + 1;
    }
    return folders;
}

} // namespace

FolderEnvironment ReadFolderEnvironment()
{
    FolderEnvironment env;
    env.home = Variable("HOME");
    if (!IsAbsolute(env.home)) {
        // A home the session did not say: the one the system lists.
        if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir)
            env.home = entry->pw_dir;
    }
    env.configHome = Variable("XDG_CONFIG_HOME");
    env.dataHome = Variable("XDG_DATA_HOME");
    env.dataDirs = Variable("XDG_DATA_DIRS");
    env.picturesDir = Variable("XDG_PICTURES_DIR");
    return env;
}

GameFolders ChooseGameFolders(const std::string& programDirOption, const std::string& executableFolder,
                              const FolderEnvironment& env)
{
    GameFolders folders;
    if (!programDirOption.empty()) {
        // The folder named on the command line is the game's one folder.
        folders.data = folders.settings = folders.saves = WithSlash(programDirOption);
        return folders;
    }
    const std::vector<std::string> candidates = DataCandidates(executableFolder, env);
    // When no candidate holds the data, the first one still stands as the data folder.
    folders.data = candidates.empty() ? std::string() : candidates.front();
    for (const std::string& candidate : candidates)
        if (HoldsData(candidate)) {
            folders.data = candidate;
            break;
        }
    // The text comparison comes first; SameFolder also catches another spelling or a symbolic link
    // to the same folder.
    const bool besideTheProgram =
        !executableFolder.empty() && (folders.data == WithSlash(executableFolder) || SameFolder(folders.data, executableFolder));
    if (!HoldsData(folders.data) || (besideTheProgram && Writable(folders.data))) {
        folders.settings = folders.saves = folders.data;
        return folders;
    }
    folders.portable = false;
    folders.settings = PlayerFolder(env.configHome, env.home, ".config");
    folders.saves = PlayerFolder(env.dataHome, env.home, ".local/share");
    // If either folder is missing, both fall back to the data folder, so settings and saves are
    // not split.
    if (folders.settings.empty() || folders.saves.empty()) {
        folders.problem = "there is no home folder to keep the settings and saves in (HOME is not set); they are "
                          "kept in " + folders.data;
        folders.settings = folders.saves = folders.data;
    }
    return folders;
}

} // namespace wob
