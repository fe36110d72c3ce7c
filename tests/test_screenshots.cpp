// The screenshot key: where the pictures go, what they are called, and that
// F12 in a run saves the very picture shown without changing the game.
#include "shell/Screenshots.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using namespace wob;

TEST(Screenshots, FolderFromTheEnvironmentOrTheDesktopsList)
{
    const std::string userDirs = "# written by xdg-user-dirs-update\n"
                                 "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                 "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    const struct {
        const char* picturesVariable;
        std::string userDirsText;
        const char* expected;
    } cases[] = {
        {"/media/shots", userDirs, "/media/shots/wobbert2/"},         // the variable first
        {"$HOME/Screens", userDirs, "/home/ann/Screens/wobbert2/"},   // $HOME in the variable too
        {"", userDirs, "/home/ann/Bilder/wobbert2/"},                  // the desktop's list
        {"relative/pics", userDirs, "/home/ann/Bilder/wobbert2/"},     // not absolute: passed over
        {"", "XDG_PICTURES_DIR=\"/srv/pics/\"\r\n", "/srv/pics/wobbert2/"}, // absolute, CRLF, slash
        {"", "  XDG_PICTURES_DIR=\"$HOME/A\"\nXDG_PICTURES_DIR=\"$HOME/B\"\n", "/home/ann/B/wobbert2/"},
        {"", "#XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/saves/"},        // a comment names nothing
        {"", "XDG_PICTURES_DIR=\"$HOME/\"\n", "/saves/"},               // the home itself: none
        {"", "XDG_PICTURES_DIR=\"$HOMEWORK/x\"\n", "/saves/"},          // not $HOME
        {"", "XDG_PICTURES_DIR=\"Pictures\"\n", "/saves/"},             // relative
        {"", "", "/saves/"},
    };
    FolderEnvironment env;
    env.home = "/home/ann";
    for (const auto& c : cases) {
        env.picturesDir = c.picturesVariable;
        EXPECT_EQ(ChooseScreenshotFolder(env, c.userDirsText, "/saves"), c.expected)
            << c.picturesVariable << " | " << c.userDirsText;
    }
}

TEST(Screenshots, NamedAfterTheMomentWithACounterForMore)
{
    std::tm when{};
    when.tm_year = 2026 - 1900, when.tm_mon = 11, when.tm_mday = 15;
    when.tm_hour = 11, when.tm_min = 45, when.tm_sec = 2;
    EXPECT_EQ(ScreenshotName(when, 1), "wobbert2-2026-12-15-114502.png");
    EXPECT_EQ(ScreenshotName(when, 2), "wobbert2-2026-12-15-114502-2.png");
}

namespace {

class ScreenshotRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("wob_shots_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "game");
        fs::create_directories(dir / "home");
        fs::copy_file(fs::path(WOB_GAME_DIR) / "DATA.DAT", dir / "game" / "DATA.DAT");
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs the program headless with the player's home in the test folder.
    int Run(const std::string& environment, const std::string& args)
    {
        const std::string cmd = "env -u XDG_PICTURES_DIR -u XDG_CONFIG_HOME HOME=" + (dir / "home").string() + " " +
                                environment + " " + WOB_PROGRAM + " --headless --program-dir " +
                                (dir / "game").string() + " " + args + " >/dev/null 2>" + (dir / "err").string();
        const int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    static std::string Slurp(const fs::path& p)
    {
        std::ifstream f(p, std::ios::binary);
        std::stringstream ss;
        ss << f.rdbuf();
        return ss.str();
    }
    static std::vector<fs::path> Pngs(const fs::path& folder)
    {
        std::vector<fs::path> found;
        if (fs::is_directory(folder))
            for (const auto& entry : fs::directory_iterator(folder))
                found.push_back(entry.path());
        std::sort(found.begin(), found.end());
        return found;
    }
    fs::path dir;
};

} // namespace

// Two presses one tick apart land in one second at most twice: both are
// kept, each the picture shown after its tick, byte for byte the present
// snapshot of that tick; the game's trace does not see the key.
TEST_F(ScreenshotRun, F12SavesThePictureShownAndLeavesTheGameAlone)
{
    std::ofstream(dir / "keys.txt") << "100 down F12\n100 up F12\n101 down F12\n101 up F12\n";
    std::ofstream(dir / "none.txt") << "# no keys\n";
    const fs::path pictures = dir / "pics";
    const std::string common = "--frames 120 --present-snap 100:" + (dir / "snap100.png").string() +
                               " --present-snap 101:" + (dir / "snap101.png").string();
    ASSERT_EQ(Run("XDG_PICTURES_DIR=" + pictures.string(),
                  common + " --input " + (dir / "keys.txt").string() + " --trace " + (dir / "with.jsonl").string()),
              0)
        << Slurp(dir / "err");
    const std::vector<fs::path> shots = Pngs(pictures / "wobbert2");
    ASSERT_EQ(shots.size(), 2u);
    for (const fs::path& shot : shots)
        EXPECT_EQ(shot.filename().string().rfind("wobbert2-20", 0), 0u) << shot;
    const std::string snap100 = Slurp(dir / "snap100.png"), snap101 = Slurp(dir / "snap101.png");
    const std::string first = Slurp(shots[0]), second = Slurp(shots[1]);
    // In name order the counter follows the plain name, whatever the seconds.
    EXPECT_TRUE((first == snap100 && second == snap101) || (first == snap101 && second == snap100));
    ASSERT_GT(first.size(), 24u);
    EXPECT_EQ(first.substr(1, 3), "PNG");
    EXPECT_EQ(first.substr(12, 4), "IHDR");

    ASSERT_EQ(Run("XDG_PICTURES_DIR=" + pictures.string(),
                  common + " --input " + (dir / "none.txt").string() + " --trace " + (dir / "without.jsonl").string()),
              0);
    EXPECT_EQ(Slurp(dir / "with.jsonl"), Slurp(dir / "without.jsonl"));
}

TEST_F(ScreenshotRun, WithoutAPicturesFolderBesideTheSavesAndAFailureIsOneLine)
{
    std::ofstream(dir / "keys.txt") << "50 down F12\n";
    // A relative pictures folder counts for nothing: the player's folder.
    ASSERT_EQ(Run("XDG_PICTURES_DIR=pics", "--frames 60 --input " + (dir / "keys.txt").string()), 0);
    EXPECT_EQ(Pngs(dir / "game" / "wobbert2").size(), 0u);
    size_t inGame = 0;
    for (const fs::path& p : Pngs(dir / "game"))
        inGame += p.extension() == ".png";
    EXPECT_EQ(inGame, 1u);

    // A file where the pictures folder should be: one line, and the game
    // plays to its end.
    std::ofstream(dir / "blocked") << "x";
    ASSERT_EQ(Run("XDG_PICTURES_DIR=" + (dir / "blocked").string(),
                  "--frames 60 --input " + (dir / "keys.txt").string()),
              0);
    const std::string err = Slurp(dir / "err");
    EXPECT_NE(err.find("wobbert2: cannot save the screenshot"), std::string::npos) << err;
    EXPECT_EQ(err.find("screenshot"), err.rfind("screenshot")) << "said once\n" << err;
}
