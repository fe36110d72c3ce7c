// Where the game finds its data and keeps the player's files, kept in one
// folder or installed; and how the player's files are replaced safely.
#include "data/Files.h"
#include "shell/GameFolders.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using namespace wob;

namespace {

// Gives each test its own folder under the system's temporary folder, named after the process and
// the test so that parallel runs do not meet. The helpers build what a test needs below root;
// Data() and Folder() return the path with a closing slash, the form in which ChooseGameFolders()
// hands back its folders, so results can be compared as plain strings.
class FoldersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Spaces and letters beyond ASCII in every path.
        root = fs::temp_directory_path() / ("wob folders ä " + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was cut off may have left a folder of the same name, and its files would
        // change what the lookup finds.
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override
    {
        // A test may have taken write permission from root, without which its entries cannot be
        // removed. The error code keeps a failure to change the permissions from throwing.
        std::error_code ec;
        fs::permissions(root, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(root);
    }
    // Makes a folder count as holding the game's data. A DATA.DAT of one letter will do, as these
    // tests look at where the file is and not at what is in it.
    std::string Data(const fs::path& folder)
    {
        fs::create_directories(folder);
        std::ofstream(folder / "DATA.DAT") << "x";
        return folder.string() + "/";
    }
    // The counterpart of Data(): the folder exists but holds no DATA.DAT, so the lookup has to go
    // on past it.
    std::string Folder(const fs::path& folder)
    {
        fs::create_directories(folder);
        return folder.string() + "/";
    }
    // A file that is missing or cannot be opened reads as an empty string, so a comparison with
    // the expected text fails instead of throwing.
    static std::string Slurp(const fs::path& path)
    {
        std::ifstream f(path, std::ios::binary);
        std::ostringstream ss;
        ss << f.rdbuf();
        return ss.str();
    }
    // Runs a check as a player meets permissions: as root (who may write
    // anywhere) in a child process that has become the user nobody, with
    // the test's folder handed to it; else right here. Skips only where not
    // even that can be done.
    void AsPlayer(const std::function<bool()>& check)
    {
        if (::geteuid() != 0) {
            EXPECT_TRUE(check());
            return;
        }
        constexpr uid_t Nobody = 65534;
        constexpr gid_t NoGroup = 65534;
        std::error_code ec;
        ::chown(root.c_str(), Nobody, NoGroup);
        // lchown changes a symbolic link itself and not what it points to, so nothing outside root
        // can change hands.
        for (const auto& entry : fs::recursive_directory_iterator(root, ec))
            ::lchown(entry.path().c_str(), Nobody, NoGroup);
        // The child works on a copy of the memory. What the check assigns, and the expectations
        // that fail in it, do not reach the parent; just the exit status does. A check must
        // therefore return its verdict as well as use EXPECT.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The order matters: once the user id is given up, the process may no longer change
            // its groups. Real, effective and saved ids are set together so that nothing of root
            // remains.
            if (::setgroups(0, nullptr) != 0 || ::setresgid(NoGroup, NoGroup, NoGroup) != 0 ||
                ::setresuid(Nobody, Nobody, Nobody) != 0)
                ::_exit(77);
            ::_exit(check() ? 0 : 1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        // A check ends the child with 0 or 1, so 77 can stand for the failed change of user.
        if (WIFEXITED(status) && WEXITSTATUS(status) == 77)
            GTEST_SKIP() << "cannot become the user nobody";
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the check failed as the user nobody";
    }
    fs::path root;
};

} // namespace

TEST_F(FoldersTest, DataIsLookedUpInOrderAndPlayerFilesFollow)
{
    const std::string r = root.string() + "/";
    // The home folder is not made beforehand; the cases compare the paths that would be used under
    // it.
    const FolderEnvironment home{.home = r + "home"};
    // The folders are made while this table is filled in, before the first case runs. Later rows
    // lean on earlier ones: sys/wobbert2 gets its DATA.DAT in the fourth row and serves the fifth,
    // sixth and seventh. In the second row the given folder holds no data while game2 does, so the
    // option wins even then.
    const struct Case {
        const char* what;
        std::string option, executable;
        FolderEnvironment env;
        std::string data, settings, saves;
        bool portable;
    } cases[] = {
        {"a game kept in one folder", "", Data(root / "game"), home, r + "game/", r + "game/", r + "game/", true},
        {"the folder given wins", Folder(root / "given"), Data(root / "game2"), home, r + "given/", r + "given/",
         r + "given/", true},
        {"installed under a prefix", "", Folder(root / "usr/bin"), home, Data(root / "usr/share/wobbert2"),
         r + "home/.config/wobbert2/", r + "home/.local/share/wobbert2/", false},
        {"the desktop's data folders", "", Folder(root / "bin"),
         {.home = r + "home", .dataDirs = "relative/share:" + r + "none:" + r + "sys"}, Data(root / "sys/wobbert2"),
         r + "home/.config/wobbert2/", r + "home/.local/share/wobbert2/", false},
        {"the player's own data folder", "", Folder(root / "bin3"),
         {.home = r + "home", .dataHome = r + "mydata", .dataDirs = r + "sys"}, Data(root / "mydata/wobbert2"),
         r + "home/.config/wobbert2/", r + "mydata/wobbert2/", false},
        {"the player's folders as set", "", Folder(root / "bin4"),
         {.home = r + "home", .configHome = r + "cfg", .dataHome = r + "dat", .dataDirs = r + "sys"},
         r + "sys/wobbert2/", r + "cfg/wobbert2/", r + "dat/wobbert2/", false},
        {"relative folders are passed over", "", Folder(root / "bin5"),
         {.home = r + "home", .configHome = "cfg", .dataHome = "dat", .dataDirs = r + "sys"}, r + "sys/wobbert2/",
         r + "home/.config/wobbert2/", r + "home/.local/share/wobbert2/", false},
        {"no data anywhere: the program's folder is named", "", Folder(root / "empty"),
         {.home = r + "home", .dataDirs = r + "nothing"}, r + "empty/", r + "empty/", r + "empty/", true},
    };
    // Where portable is expected, data, settings and saves are one and the same folder; otherwise
    // settings and saves go to separate places. Even the last case, with no data found, reports no
    // problem.
    for (const Case& c : cases) {
        const GameFolders f = ChooseGameFolders(c.option, c.executable, c.env);
        EXPECT_EQ(f.data, c.data) << c.what;
        EXPECT_EQ(f.settings, c.settings) << c.what;
        EXPECT_EQ(f.saves, c.saves) << c.what;
        EXPECT_EQ(f.portable, c.portable) << c.what;
        EXPECT_EQ(f.problem, "") << c.what;
    }
}

TEST_F(FoldersTest, FoldersReachedThroughLinksAndHomelessPlayers)
{
    // A program folder named through a symbolic link is still the program's folder.
    Data(root / "real");
    fs::create_directory_symlink(root / "real", root / "link");
    // The home folder does not exist, so taking the game for an installed one would show in the
    // settings path. The path keeps the link's name and is not resolved to "real".
    GameFolders f = ChooseGameFolders("", (root / "link").string(), {.home = "/nonexistent"});
    EXPECT_TRUE(f.portable);
    EXPECT_EQ(f.settings, (root / "link").string() + "/");

    // An installed game with no home to write in says so and names where
    // the files go instead.
    Folder(root / "bin");
    Data(root / "share/wobbert2");
    // The data is found beside bin, in share/wobbert2, so the empty home is the one thing amiss.
    f = ChooseGameFolders("", (root / "bin").string(), {.home = "", .dataDirs = "/nonexistent"});
    EXPECT_FALSE(f.portable);
    EXPECT_NE(f.problem.find("no home folder"), std::string::npos) << f.problem;
    EXPECT_EQ(f.settings, f.data);
}

TEST_F(FoldersTest, AReadOnlyProgramFolderSendsThePlayerFilesHome)
{
    const std::string game = Data(root / "game");
    AsPlayer([&] {
        // Done inside the check, when the folder already belongs to the user running it. Read and
        // execute still let DATA.DAT be found, but no file can be created beside it.
        fs::permissions(root / "game", fs::perms::owner_read | fs::perms::owner_exec);
        const GameFolders f = ChooseGameFolders("", game, {.home = root.string() + "/home"});
        EXPECT_EQ(f.data, game);
        EXPECT_FALSE(f.portable);
        EXPECT_EQ(f.settings, root.string() + "/home/.config/wobbert2/");
        // Repeats the expectations as a result, since those that fail in a child process are lost
        // to the parent.
        return f.data == game && !f.portable && f.settings == root.string() + "/home/.config/wobbert2/";
    });
}

TEST_F(FoldersTest, ReplacingAFileIsAllOrNothing)
{
    // A new file in a folder not made yet: the folders appear, open only to their owner.
    const fs::path deep = root / "home dir" / "wöbbert" / "WOBBERT2.INI";
    std::string error;
    ASSERT_TRUE(ReplaceFile(deep.string(), "first", error)) << error;
    EXPECT_EQ(Slurp(deep), "first");
    // The mask drops special bits such as set-group-id, which a new folder may inherit from its
    // parent.
    EXPECT_EQ(fs::status(deep.parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);
    ASSERT_TRUE(ReplaceFile(deep.string(), "second", error)) << error;
    EXPECT_EQ(Slurp(deep), "second");
    // The new text goes through a neighbour with ".new" added to the name, which must be gone once
    // it has taken the file's place.
    EXPECT_FALSE(fs::exists(deep.string() + ".new"));

    // A leftover new file from a run that was cut off is simply written over.
    std::ofstream(deep.string() + ".new") << "half a fi";
    ASSERT_TRUE(ReplaceFile(deep.string(), "third", error)) << error;
    EXPECT_EQ(Slurp(deep), "third");

    const struct {
        const char* what;
        fs::path path;
        const char* says;
    } failures[] = {
        {"a folder in place of the file", root / "HISCORES.SAV", "cannot put the new file in place"},
        {"a file in place of the folder", root / "plain" / "PROGRESS.SAV", "is not a folder"},
        {"a folder in place of the new file", root / "WOBBERT2.INI", "cannot write"},
    };
    // Each failure needs its own obstacle: a folder that is not empty under the file's name, a
    // plain file where a folder is needed, and a folder under the ".new" name.
    fs::create_directories(root / "HISCORES.SAV" / "inside");
    std::ofstream(root / "plain") << "a file";
    std::ofstream(root / "WOBBERT2.INI") << "kept";
    fs::create_directories(root / "WOBBERT2.INI.new");
    for (const auto& c : failures) {
        // Otherwise the message of the case before could pass for this one's.
        error.clear();
        EXPECT_FALSE(ReplaceFile(c.path.string(), "new", error)) << c.what;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
        // Asks for a regular file and not for mere existence, because in the third case the ".new"
        // folder made above is still there.
        EXPECT_EQ(fs::is_regular_file(c.path.string() + ".new"), false) << c.what << ": nothing stray left";
    }
    EXPECT_TRUE(fs::is_directory(root / "HISCORES.SAV" / "inside")) << "the folder is left as it was";
    EXPECT_EQ(Slurp(root / "WOBBERT2.INI"), "kept");
}

TEST_F(FoldersTest, AFullOrReadOnlyDiskKeepsThePreviousFile)
{
    std::ofstream(root / "PROGRESS.SAV") << "old";
    AsPlayer([&] {
        // The old file itself stays writable; the folder just takes no new entries. Writing
        // straight into PROGRESS.SAV would succeed here and be caught by the comparison with
        // "old".
        fs::permissions(root, fs::perms::owner_read | fs::perms::owner_exec);
        std::string error;
        const bool replaced = ReplaceFile((root / "PROGRESS.SAV").string(), "new", error);
        EXPECT_FALSE(replaced);
        EXPECT_NE(error.find("Permission denied"), std::string::npos) << error;
        fs::permissions(root, fs::perms::owner_all, fs::perm_options::add);
        const std::string kept = Slurp(root / "PROGRESS.SAV");
        EXPECT_EQ(kept, "old");
        if (replaced || error.find("Permission denied") == std::string::npos || kept != "old") {
            // stderr is not buffered, so the text gets out even though the child ends with _exit.
            std::fprintf(stderr, "replaced %d, error \"%s\", kept \"%s\"\n", replaced, error.c_str(), kept.c_str());
            return false;
        }
        return true;
    });
}
