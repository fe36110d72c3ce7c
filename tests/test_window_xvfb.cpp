// The real window on a virtual X server: the program started with each
// graphics driver, real key events, and screenshots of what the window
// shows. Also the two drivers switched back and forth on one window, in a
// window and full screen. Skipped when Xvfb, xdotool or xwd is missing.
#include "data/Settings.h"
#include "platform/SdlDisplay.h"
#include "shell/PngWrite.h"
#include "video/Present.h"
#include "video/Screen.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <png.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using namespace wob;

namespace {

constexpr int ScreenW = 1024, ScreenH = 768;

bool OnPath(const std::string& tool)
{
    return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

std::string Output(const std::string& command)
{
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, p))
            out += buffer;
        ::pclose(p);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out;
}

void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    const uint8_t* At(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
    bool Black(int x, int y) const
    {
        const uint8_t* p = At(x, y);
        return p[0] == 0 && p[1] == 0 && p[2] == 0;
    }
    // Share of non-black pixels in rows [top, bottom).
    double Lit(int top, int bottom) const
    {
        long lit = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < width; ++x)
                lit += !Black(x, y);
        return bottom > top ? double(lit) / (double(bottom - top) * width) : 0;
    }
};

uint32_t BigEndian32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

bool ReadXwd(const fs::path& file, Picture& picture);

// A window's contents through xwd. With WOB_WINDOW_SHOTS set to a folder,
// every picture taken is also kept there as a PNG, numbered, for a person to
// look at.
bool CaptureWindow(const std::string& window, Picture& picture, const fs::path& scratch)
{
    const fs::path file = scratch / "shot.xwd";
    if (std::system(("xwd -silent -id " + window + " -out '" + file.string() + "'").c_str()) != 0 ||
        !ReadXwd(file, picture))
        return false;
    if (const char* keep = std::getenv("WOB_WINDOW_SHOTS")) {
        static int number = 0;
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, "_%02d.png", ++number);
        WriteRgbPng((fs::path(keep) / (name + suffix)).string(), picture.rgb.data(), picture.width, picture.height);
    }
    return true;
}

// A 24/32-bit ZPixmap with colour masks, as xwd writes it.
bool ReadXwd(const fs::path& file, Picture& picture)
{
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (d.size() < 100)
        return false;
    uint32_t h[25];
    for (int i = 0; i < 25; ++i)
        h[i] = BigEndian32(&d[4 * i]);
    const uint32_t headerSize = h[0], format = h[2], width = h[4], height = h[5], byteOrder = h[7],
                   bitsPerPixel = h[11], bytesPerLine = h[12], redMask = h[14], greenMask = h[15],
                   blueMask = h[16], colours = h[19];
    const size_t offset = headerSize + static_cast<size_t>(colours) * 12;
    if (format != 2 || bitsPerPixel != 32 || d.size() < offset + static_cast<size_t>(bytesPerLine) * height)
        return false;
    const auto channel = [](uint32_t v, uint32_t mask) {
        if (!mask)
            return uint8_t(0);
        int shift = 0;
        while (!((mask >> shift) & 1))
            ++shift;
        return static_cast<uint8_t>((v & mask) >> shift);
    };
    picture.width = static_cast<int>(width);
    picture.height = static_cast<int>(height);
    picture.rgb.resize(static_cast<size_t>(width) * height * 3);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            const uint8_t* p = &d[offset + static_cast<size_t>(y) * bytesPerLine + 4 * x];
            const uint32_t v = byteOrder == 0 ? (uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0])
                                              : BigEndian32(p);
            uint8_t* out = &picture.rgb[(static_cast<size_t>(y) * width + x) * 3];
            out[0] = channel(v, redMask);
            out[1] = channel(v, greenMask);
            out[2] = channel(v, blueMask);
        }
    return true;
}

bool ReadPng(const fs::path& file, Picture& picture)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str()))
        return false;
    image.format = PNG_FORMAT_RGB;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.rgb.resize(PNG_IMAGE_SIZE(image));
    return png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr) != 0;
}

// Pixels of `shown` that differ from `expected` drawn at `scale` from
// (left, top), compared at the middle of every expected pixel.
long ScaledDifferences(const Picture& shown, const Picture& expected, double scale, int left, int top)
{
    long differing = 0;
    for (int y = 0; y < expected.height; ++y)
        for (int x = 0; x < expected.width; ++x) {
            const int sx = left + static_cast<int>((x + 0.5) * scale);
            const int sy = top + static_cast<int>((y + 0.5) * scale);
            if (sx >= shown.width || sy >= shown.height || std::memcmp(shown.At(sx, sy), expected.At(x, y), 3) != 0)
                ++differing;
        }
    return differing;
}

// A virtual X server on a display number it picks itself.
class XServer {
public:
    bool Start()
    {
        int fds[2];
        if (::pipe(fds) != 0)
            return false;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            const int devNull = ::open("/dev/null", O_WRONLY);
            ::dup2(devNull, 1);
            ::dup2(devNull, 2);
            const std::string fd = std::to_string(fds[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        char c;
        while (::poll(&p, 1, 15000) > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(fds[0]);
        if (number.empty())
            return false;
        display_ = ":" + number;
        return true;
    }
    ~XServer()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& Display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

// The game, started as a player would start it, in a folder of its own.
class Game {
public:
    Game(const std::string& display, const fs::path& dir) : display_(display), dir_(dir) {}
    bool Start()
    {
        pid_ = ::fork();
        if (pid_ == 0) {
            ::setenv("DISPLAY", display_.c_str(), 1);
            // A real X window, whatever another test chose for SDL.
            ::setenv("SDL_VIDEODRIVER", "x11", 1);
            ::setenv("ALSOFT_DRIVERS", "null", 1); // no sound card needed
            const int log = ::open((dir_ / "game.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(log, 1);
            ::dup2(log, 2);
            ::execl(WOB_PROGRAM, WOB_PROGRAM, "--program-dir", dir_.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        return pid_ > 0;
    }
    // Asks the game to close (the window's close button) and waits; the
    // exit code, or -1 when it had to be killed.
    int Close()
    {
        if (pid_ <= 0)
            return -1;
        ::kill(pid_, SIGTERM);
        int status = 0;
        for (int i = 0; i < 100; ++i) {
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            Sleep(100);
        }
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
        return -1;
    }
    bool Running() { return pid_ > 0 && ::waitpid(pid_, nullptr, WNOHANG) == 0; }
    ~Game() { Close(); }

private:
    std::string display_;
    fs::path dir_;
    pid_t pid_ = -1;
};

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* tool : {"Xvfb", "xdotool", "xwd"})
            if (!OnPath(tool))
                GTEST_SKIP() << tool << " is not installed: the window is not tested (scripts/install-deps.sh installs it)";
        ASSERT_TRUE(server.Start()) << "Xvfb did not start";
        scratch = fs::temp_directory_path() /
                  ("wob_window_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(scratch);
    }
    void TearDown() override
    {
        if (!scratch.empty())
            fs::remove_all(scratch);
    }

    // A program folder with the game's data and a settings file.
    fs::path ProgramFolder(const std::string& name, const std::string& settings)
    {
        const fs::path dir = scratch / name;
        fs::create_directories(dir);
        fs::copy_file(fs::path(WOB_GAME_DIR) / "DATA.DAT", dir / "DATA.DAT");
        std::ofstream(dir / SettingsFileName) << settings;
        return dir;
    }
    std::string X(const std::string& command) { return Output("DISPLAY=" + server.Display() + " " + command); }
    std::string FindWindow()
    {
        return X("timeout 20 xdotool search --sync --onlyvisible --name '^Wobbert II' 2>/dev/null | head -1");
    }
    // Takes pictures of the window until the logo has faded in (it then
    // holds for more than five seconds), at most for ten seconds.
    // A negative top means: the picture sits at the bottom of the window,
    // below the menu bar.
    bool WaitForLogo(const std::string& window, Picture& shown, const Picture& logo, double scale, int top)
    {
        const bool belowBar = top < 0;
        for (int i = 0; i < 40; ++i) {
            Sleep(250);
            if (!Capture(window, shown))
                return false;
            if (belowBar)
                top = shown.height - static_cast<int>(logo.height * scale);
            if (shown.width >= logo.width * scale && ScaledDifferences(shown, logo, scale, 0, top) < 640 * 400 / 100)
                return true;
        }
        return true; // the comparisons that follow tell what is wrong
    }
    void Key(const std::string& window, const std::string& keys) { X("xdotool key --window " + window + " " + keys); }
    bool Capture(const std::string& window, Picture& p)
    {
        const std::string saved = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
        ::setenv("DISPLAY", server.Display().c_str(), 1);
        const bool ok = CaptureWindow(window, p, scratch);
        if (saved.empty())
            ::unsetenv("DISPLAY");
        else
            ::setenv("DISPLAY", saved.c_str(), 1);
        return ok;
    }

    XServer server;
    fs::path scratch;
};

// The picture the presenter makes of the logo in a window, from the
// headless runner: at tick 200 it has faded in and holds still.
bool ReferenceLogo(const fs::path& dir, Picture& logo)
{
    const fs::path png = dir / "logo.png";
    const std::string command = std::string(WOB_PROGRAM) + " --headless --program-dir '" + dir.string() +
                                "' --frames 200 --present-snap 200:'" + png.string() + "' >/dev/null 2>&1";
    return std::system(command.c_str()) == 0 && ReadPng(png, logo);
}

} // namespace

TEST_F(WindowTest, GameShowsItsFrameWithEachDriver)
{
    for (const char* driver : {"DirectX", "OpenGL"}) {
        SCOPED_TRACE(driver);
        const std::string options = std::string("[Options]\nDriver=") + driver + "\nHighResolution=On\n";
        Picture logo;
        ASSERT_TRUE(ReferenceLogo(ProgramFolder(std::string("ref_") + driver, options + "FullScreen=False\n"), logo));
        ASSERT_EQ(logo.width, 640);

        // In a window: the logo, doubled and smoothed, pixel for pixel.
        {
            const fs::path dir = ProgramFolder(std::string("window_") + driver, options + "FullScreen=False\n");
            Game game(server.Display(), dir);
            ASSERT_TRUE(game.Start());
            const std::string window = FindWindow();
            ASSERT_FALSE(window.empty()) << "no window appeared";
            Picture shown;
            ASSERT_TRUE(WaitForLogo(window, shown, logo, 1.0, -1));
            // The client area is the 640 x 400 picture plus the menu bar above it.
            const int bar = shown.height - 400;
            EXPECT_EQ(shown.width, 640);
            EXPECT_GE(bar, 10) << "the window shows its menu bar";
            EXPECT_LE(bar, 40);
            if (shown.width == 640 && bar >= 0) {
                EXPECT_EQ(ScaledDifferences(shown, logo, 1.0, 0, bar), 0);
                EXPECT_GT(shown.Lit(0, bar), 0.05) << "the menu bar is drawn";
            }

            // The frame rate in the caption.
            Key(window, "ctrl+shift+r");
            Sleep(2500);
            const std::string caption = X("xdotool getwindowname " + window);
            int fps = 0;
            EXPECT_EQ(std::sscanf(caption.c_str(), "Wobbert II (%d fps)", &fps), 1) << caption;
            std::printf("[ %s ] caption \"%s\"\n", driver, caption.c_str());
            EXPECT_GT(fps, 35) << caption;
            EXPECT_LT(fps, 105) << caption;

            // Pause, then full screen and back.
            Key(window, "Pause");
            Key(window, "alt+Return");
            Sleep(1500);
            Picture full;
            ASSERT_TRUE(Capture(window, full));
            EXPECT_EQ(full.width, ScreenW);
            EXPECT_EQ(full.height, ScreenH);
            if (full.width == ScreenW && full.height == ScreenH) {
                // 640 x 400 scaled up to 1024 x 640: black bars above and below.
                EXPECT_EQ(full.Lit(0, 64), 0.0);
                EXPECT_EQ(full.Lit(704, 768), 0.0);
                EXPECT_GT(full.Lit(64, 704), 0.05) << "the game's picture between the bars";
            }
            // Back in the window. The Enter of Alt+Enter has reached the game
            // too and left the logo, so the next screen fades in.
            Key(window, "alt+Return");
            Picture back;
            for (int i = 0; i < 20; ++i) {
                Sleep(250);
                ASSERT_TRUE(Capture(window, back));
                if (back.width == 640 && back.Lit(0, back.height) > 0.05)
                    break;
            }
            EXPECT_EQ(back.width, 640);
            EXPECT_EQ(back.height, 400 + bar) << "the menu bar is back";
            EXPECT_GT(back.Lit(0, back.height), 0.05);
            EXPECT_TRUE(game.Running());
            EXPECT_EQ(game.Close(), 0);
            // Closing wrote the settings next to the game, not next to the build.
            std::ifstream settings(dir / SettingsFileName);
            std::stringstream text;
            text << settings.rdbuf();
            EXPECT_NE(text.str().find(std::string("Driver=") + driver), std::string::npos) << text.str();
            EXPECT_NE(text.str().find("FullScreen=FALSE"), std::string::npos) << text.str();
        }

        // Started in full screen: the logo scaled by 1.6 between the bars.
        {
            const fs::path dir = ProgramFolder(std::string("full_") + driver, options + "FullScreen=True\n");
            Game game(server.Display(), dir);
            ASSERT_TRUE(game.Start());
            const std::string window = FindWindow();
            ASSERT_FALSE(window.empty()) << "no window appeared";
            Picture full;
            ASSERT_TRUE(WaitForLogo(window, full, logo, 1.6, 64));
            EXPECT_EQ(full.width, ScreenW);
            EXPECT_EQ(full.height, ScreenH);
            if (full.width == ScreenW && full.height == ScreenH) {
                EXPECT_EQ(full.Lit(0, 64), 0.0);
                EXPECT_EQ(full.Lit(704, 768), 0.0);
                const long differing = ScaledDifferences(full, logo, 1.6, 0, 64);
                EXPECT_LT(differing, 640 * 400 / 100) << "of the logo's pixels differ on the screen";
            }
            EXPECT_EQ(game.Close(), 0);
        }
    }
}

TEST_F(WindowTest, DriversSwitchOnOneWindow)
{
    const std::string saved = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    ::setenv("DISPLAY", server.Display().c_str(), 1);
    const std::string savedDriver = std::getenv("SDL_VIDEODRIVER") ? std::getenv("SDL_VIDEODRIVER") : "";
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();

    GameSettings = SettingsDefaults;
    GameSettings.HighResolution = 2; // every driver start re-applies it
    ResetScreen();
    ResetPresenter();
    // A frame with edges in every direction and a colour per region.
    for (int y = 0; y < FrameHeight; ++y)
        for (int x = 0; x < FrameWidth; ++x)
            FrameImage.pixels[y][x] = static_cast<uint8_t>(1 + (x > y) + 2 * (x + y > 300) + 4 * ((x / 40 + y / 25) % 2));
    for (int i = 0; i < 256; ++i)
        FrameImage.colours[i] = ColourTableEntry{uint8_t(i * 31), uint8_t(255 - i * 17), uint8_t(i * 53), 0};
    Picture expected;
    {
        // The smoothed picture as the presenter computes it.
        std::vector<uint32_t> out(ScaledWidth * ScaledHeight);
        uint32_t lookup[256];
        BuildColourLookup(FrameImage.colours, 32, lookup);
        SmoothDouble(FrameImage, lookup,
                     PresentSurface{reinterpret_cast<uint8_t*>(out.data()), ScaledWidth * 4, 32});
        expected.width = ScaledWidth;
        expected.height = ScaledHeight;
        for (uint32_t v : out) {
            expected.rgb.push_back(static_cast<uint8_t>(v >> 16));
            expected.rgb.push_back(static_cast<uint8_t>(v >> 8));
            expected.rgb.push_back(static_cast<uint8_t>(v));
        }
    }

    {
        SdlDisplay display;
        ASSERT_TRUE(display.CreateWindow()) << SDL_GetError();
        display.SetCaption("Wobbert II driver switch");
        const std::string window = X("timeout 20 xdotool search --sync --name '^Wobbert II driver switch$' | head -1");
        ASSERT_FALSE(window.empty());
        display.StartUp();
        display.SetShellStarted();
        AttachPresenter(&display);
        SetFilterMode(2);

        // Shows the frame a few times, letting the window settle, and takes
        // a picture of it.
        const auto show = [&](Picture& p) {
            for (int i = 0; i < 5; ++i) {
                SDL_Event e;
                while (SDL_PollEvent(&e))
                    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                        display.FormResize();
                PresentFrame();
                display.Flip();
                Sleep(60);
            }
            return CaptureWindow(window, p, scratch);
        };
        struct Step {
            const char* what;
            void (*change)(SdlDisplay&);
            bool fullScreen;
        };
        const Step steps[] = {
            {"DirectX in a window", [](SdlDisplay&) {}, false},
            {"OpenGL in a window", [](SdlDisplay& d) { d.SetGraphicsDriver(DriverOpenGL); }, false},
            {"OpenGL full screen", [](SdlDisplay& d) { d.ToggleFullScreen(); }, true},
            {"DirectX full screen, switched through a window",
             [](SdlDisplay& d) {
                 d.ToggleFullScreen();
                 d.SetGraphicsDriver(DriverDirectX);
                 d.ToggleFullScreen();
             },
             true},
            {"DirectX back in a window", [](SdlDisplay& d) { d.ToggleFullScreen(); }, false},
            {"OpenGL again", [](SdlDisplay& d) { d.SetGraphicsDriver(DriverOpenGL); }, false},
        };
        for (const Step& s : steps) {
            s.change(display);
            EXPECT_EQ(display.IsFullScreen(), s.fullScreen) << s.what;
            Picture shown;
            ASSERT_TRUE(show(shown)) << s.what;
            if (s.fullScreen) {
                ASSERT_EQ(shown.width, ScreenW) << s.what;
                ASSERT_EQ(shown.height, ScreenH) << s.what;
                EXPECT_EQ(shown.Lit(0, 64), 0.0) << s.what;
                EXPECT_LT(ScaledDifferences(shown, expected, 1.6, 0, 64), 640 * 400 / 100) << s.what;
            } else {
                ASSERT_EQ(shown.width, ScaledWidth) << s.what;
                ASSERT_EQ(shown.height, ScaledHeight) << s.what;
                EXPECT_EQ(ScaledDifferences(shown, expected, 1.0, 0, 0), 0) << s.what;
            }
        }
        display.ShutDown();
        AttachPresenter(nullptr);
    }
    SDL_Quit();
    ResetPresenter();
    ResetScreen();
    GameSettings = SettingsDefaults;
    if (saved.empty())
        ::unsetenv("DISPLAY");
    else
        ::setenv("DISPLAY", saved.c_str(), 1);
    if (savedDriver.empty())
        ::unsetenv("SDL_VIDEODRIVER");
    else
        ::setenv("SDL_VIDEODRIVER", savedDriver.c_str(), 1);
}

// Both display options on, with each driver: full screen shows the 640 x 400
// picture once (the largest whole multiple that fits 1024 x 768) at 4:3,
// 640 x 480 in the middle on black; F12 saves the picture as presented; the
// window it comes back to has the corrected size.
TEST_F(WindowTest, IntegerScalingAspectCorrectionAndScreenshotKey)
{
    const fs::path pictures = scratch / "pictures";
    ::setenv("XDG_PICTURES_DIR", pictures.c_str(), 1); // the game inherits it
    for (const char* driver : {"DirectX", "OpenGL"}) {
        SCOPED_TRACE(driver);
        const fs::path dir = ProgramFolder(std::string("options_") + driver,
                                           std::string("[Options]\nDriver=") + driver +
                                               "\nHighResolution=On\nFullScreen=True\n\n"
                                               "[Display]\nIntegerScaling=TRUE\nAspectCorrection=TRUE\n");
        Game game(server.Display(), dir);
        ASSERT_TRUE(game.Start());
        const std::string window = FindWindow();
        ASSERT_FALSE(window.empty()) << "no window appeared";
        Sleep(3000); // the logo has faded in
        Picture full;
        ASSERT_TRUE(Capture(window, full));
        ASSERT_EQ(full.width, ScreenW);
        ASSERT_EQ(full.height, ScreenH);
        const auto litColumns = [&full](int left, int right) {
            long lit = 0;
            for (int y = 0; y < full.height; ++y)
                for (int x = left; x < right; ++x)
                    lit += !full.Black(x, y);
            return double(lit) / (double(right - left) * full.height);
        };
        EXPECT_EQ(full.Lit(0, 144), 0.0) << "black above";
        EXPECT_EQ(full.Lit(624, 768), 0.0) << "black below";
        EXPECT_EQ(litColumns(0, 192), 0.0) << "black left";
        EXPECT_EQ(litColumns(832, 1024), 0.0) << "black right";
        EXPECT_GT(full.Lit(144, 624), 0.05) << "the picture between";

        Key(window, "F12");
        Sleep(1000);
        Key(window, "alt+Return");
        Picture back;
        for (int i = 0; i < 20; ++i) {
            Sleep(250);
            ASSERT_TRUE(Capture(window, back));
            if (back.width == 640 && back.height > 480)
                break;
        }
        EXPECT_EQ(back.width, 640);
        EXPECT_GE(back.height - 480, 10) << "640 x 480 below the menu bar";
        EXPECT_LE(back.height - 480, 40);
        EXPECT_EQ(game.Close(), 0);
    }
    ::unsetenv("XDG_PICTURES_DIR");
    // One picture from each driver, each as presented: 640 x 400.
    int count = 0;
    if (fs::is_directory(pictures / "wobbert2"))
        for (const auto& entry : fs::directory_iterator(pictures / "wobbert2")) {
            Picture shot;
            ASSERT_TRUE(ReadPng(entry.path(), shot)) << entry.path();
            EXPECT_EQ(shot.width, 640);
            EXPECT_EQ(shot.height, 400);
            EXPECT_GT(shot.Lit(0, 400), 0.05);
            ++count;
        }
    EXPECT_EQ(count, 2);
}
