#include "shell/Program.h"

#include "content/Register.h"
#include "data/Archive.h"
#include "data/Settings.h"
#include "platform/SdlWindow.h"
#include "shell/HeadlessRunner.h"
#include "shell/RunnerOptions.h"
#include "gameflow/FlowLinks.h"

#include <cstdio>

namespace wob {

int RunProgram(int argc, char** argv)
{
    InitProgramDir(argc > 0 && argv[0] ? argv[0] : "");

    RunnerOptions options;
    std::string error;
    if (!ParseRunnerOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "wobbert2: %s\n", error.c_str());
        return 2;
    }
    if (!options.presentSnaps.empty()) {
        std::fprintf(stderr, "wobbert2: --present-snap needs the presenter, which this build lacks\n");
        return 2;
    }
    if (!options.programDir.empty())
        SetProgramDir(options.programDir);

    // The game's own switches choose the language before the settings are read.
    const int language = ParseCommandLine(argc, argv);
    GameSettings = SettingsDefaults;
    if (language >= 0)
        GameSettings.Language = static_cast<uint8_t>(language);

    Links.RegisterContent = RegisterGame;
    return options.headless ? RunHeadless(options) : RunWindowed(options);
}

} // namespace wob
