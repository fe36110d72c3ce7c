#include "shell/Program.h"

#include "data/Archive.h"
#include "data/Clock.h"
#include "data/Settings.h"
#include "gameflow/FlowLinks.h"
#include "gameflow/GameFlow.h"
#include "gameflow/GameLinks.h"
#include "platform/ProgramPath.h"
#include "shell/GameFolders.h"
#include "shell/HeadlessRunner.h"
#include "shell/RunnerOptions.h"
#include "shell/WindowedRunner.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace wob {

namespace {

RunnerOptions gOptions;

CalendarDate SystemToday()
{
    if (gOptions.dateGiven)
        return {gOptions.year, gOptions.month, gOptions.day};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

uint32_t SystemSeed()
{
    const auto t = std::chrono::steady_clock::now().time_since_epoch().count();
    return static_cast<uint32_t>(t ^ (t >> 32)) | 1u;
}

// The game's start-up registers every subsystem; whatever is still missing
// is said at once, so a quiet game is never mistaken for a finished one.
// A game that cannot start says only why.
void RegisterGameAndReport()
{
    RegisterGame();
    if (!Flow.StartupError.empty())
        return;
    for (const EmptyLink& link : EmptyLinks())
        std::fprintf(stderr, "wobbert2: not built yet: %s\n", DescribeEmptyLink(link).c_str());
}

const StartUpLinks StartUpTable{.RegisterContent = RegisterGameAndReport};

// The data folder and the player's folders, for a game kept in one folder
// and for an installed one alike.
void UseGameFolders(const std::string& programDirOption, const char* startedBy)
{
    // The folder of the running program, however it was started (a bare
    // name found on the PATH included); the path it was started by otherwise.
    std::string executableFolder = ExecutableFolder();
    if (executableFolder.empty()) {
        InitProgramDir(startedBy);
        executableFolder = ProgramDir();
    }
    const GameFolders folders = ChooseGameFolders(programDirOption, executableFolder, ReadFolderEnvironment());
    SetProgramDir(folders.data);
    SetPlayerFolders(folders.settings, folders.saves);
    if (!folders.problem.empty())
        std::fprintf(stderr, "wobbert2: %s\n", folders.problem.c_str());
}

} // namespace

void RegisterProgramLinks() { RegisterLinks(StartUpTable); }

int RunProgram(int argc, char** argv)
{
    RunnerOptions& options = gOptions;
    std::string error;
    if (!ParseRunnerOptions(argc, argv, options, error) || !CheckRunnerFiles(options, error)) {
        std::fprintf(stderr, "wobbert2: %s\n", error.c_str());
        return 2;
    }
    if (options.help || options.version) {
        std::fputs((options.help ? UsageText() : VersionText()).c_str(), stdout);
        return 0;
    }
    UseGameFolders(options.programDir, argc > 0 && argv[0] ? argv[0] : "");

    // The game's own switches choose the language before the settings are
    // read; the values of the runner's options are no switches.
    const int language =
        ParseCommandLine(static_cast<int>(options.gameArguments.size()), options.gameArguments.data());
    GameSettings = SettingsDefaults;
    if (language >= 0)
        GameSettings.Language = static_cast<uint8_t>(language);

    RegisterProgramLinks();
    Clock.Today = SystemToday;
    Clock.Seed = SystemSeed;
    return options.headless ? RunHeadless(options) : RunWindowed(options);
}

} // namespace wob
