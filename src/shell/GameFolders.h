#pragma once
// Where the game finds its data and keeps the player's files. A game kept in
// one folder (the program with DATA.DAT beside it, as the build leaves it)
// keeps the player's files beside the program; an installed game keeps its
// data under share/wobbert2 and the player's files in the player's home, in
// the folders the desktop names for settings and for saved data.
#include <string>

namespace wob {

// The variables that name the player's folders, as the program found them
// (empty when unset).
struct FolderEnvironment {
    std::string home = {};       // $HOME, else the home the system lists for the player
    std::string configHome = {}; // $XDG_CONFIG_HOME
    std::string dataHome = {};   // $XDG_DATA_HOME
    std::string dataDirs = {};   // $XDG_DATA_DIRS
    std::string picturesDir = {}; // $XDG_PICTURES_DIR (screenshots)
};
FolderEnvironment ReadFolderEnvironment();

struct GameFolders {
    std::string data;     // DATA.DAT, music, samples, help documents
    std::string settings; // WOBBERT2.INI
    std::string saves;    // HISCORES.SAV, PROGRESS.SAV
    bool portable = true; // the player's files lie beside the data
    std::string problem;  // not empty: why the player's files cannot go where they belong
};

// The data folder is the first of these that holds DATA.DAT: the folder
// given on the command line (alone, when given), the program's own folder,
// ../share/wobbert2 beside it, then wobbert2 in each of the desktop's data
// folders. When none holds it, the first is named, and the game says that it
// cannot load DATA.DAT. The player's files stay with a data folder that is
// the program's own (or the one given) and writable; otherwise they go to
// the player's folders. Variables that are unset or not absolute are passed
// over, as the desktop's rules say.
GameFolders ChooseGameFolders(const std::string& programDirOption, const std::string& executableFolder,
                              const FolderEnvironment& environment);

} // namespace wob
