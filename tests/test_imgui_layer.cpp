// The window's menus and dialogs drawn for real by Dear ImGui: through the
// SDL_Renderer driver on SDL's offscreen video driver (or the X display when
// there is one), and through OpenGL where a GL context can be had. Each
// picture is read back, checked, and kept as a PNG in the build folder
// (imgui_shots/) for a look.
#include "data/Archive.h"
#include "data/Settings.h"
#include "platform/ImGuiLayer.h"
#include "shell/PngWrite.h"
#include "ui/WindowMenus.h"

#include <SDL.h>
#include <SDL_opengl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace wob;

namespace {

class QuietHost final : public MenuHost {
public:
    void SetFrameTimerEnabled(bool enabled) override { timerEnabled = enabled; }
    void CloseWindow() override { calls.push_back("close"); }
    bool IsFullScreen() const override { return false; }
    void ToggleFullScreen() override { calls.push_back("toggle full screen"); }
    void SetWindowSize(uint8_t size) override { calls.push_back("size " + std::to_string(size)); }
    void SetGraphicsDriver(uint8_t driver) override { calls.push_back("driver " + std::to_string(driver)); }
    void SetHighResolution(uint8_t) override {}
    void PictureLayoutChanged() override {}
    bool SoundDeviceReady() const override { return true; }
    bool StartSoundDevice() override { return true; }
    void StopSoundDevice() override {}
    void OpenWebPage(const std::string&) override {}
    void MenuBarShown(bool) override {}
    void SetCaption(const std::string&) override {}
    bool timerEnabled = true;
    std::vector<std::string> calls;
};

constexpr int Width = 640, Height = 480;

struct Rgb {
    uint8_t r, g, b;
};

// A stand-in for the game's picture: blue sky over green ground.
void DrawGamePicture(SDL_Renderer* r)
{
    SDL_SetRenderDrawColor(r, 40, 60, 160, 255);
    SDL_RenderClear(r);
    SDL_Rect ground{0, 300, Width, Height - 300};
    SDL_SetRenderDrawColor(r, 30, 140, 40, 255);
    SDL_RenderFillRect(r, &ground);
}

const std::string ShotFolder = std::string(WOB_GAME_DIR) + "/../imgui_shots/";

class Picture {
public:
    std::vector<uint8_t> rgb = std::vector<uint8_t>(Width * Height * 3);
    Rgb At(int x, int y) const
    {
        const uint8_t* p = &rgb[(y * Width + x) * 3];
        return {p[0], p[1], p[2]};
    }
    // Pixels of a rectangle that are nearly black (text).
    int DarkPixels(int x0, int y0, int x1, int y1) const
    {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const Rgb c = At(x, y);
                n += c.r < 80 && c.g < 80 && c.b < 80;
            }
        return n;
    }
    std::vector<uint8_t> Region(int x0, int y0, int x1, int y1) const
    {
        std::vector<uint8_t> out;
        for (int y = y0; y < y1; ++y)
            out.insert(out.end(), &rgb[(y * Width + x0) * 3], &rgb[(y * Width + x1) * 3]);
        return out;
    }
    void Save(const std::string& name) const
    {
        fs::create_directories(ShotFolder);
        WriteRgbPng(ShotFolder + name, rgb.data(), Width, Height);
    }
};

bool Near(Rgb c, int r, int g, int b, int tolerance = 12)
{
    return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance && std::abs(c.b - b) <= tolerance;
}

SDL_Event Key(SDL_Keycode sym, uint16_t mod = 0, bool down = true)
{
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
    e.key.keysym.mod = mod;
    return e;
}

class ImGuiLayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (SDL_Init(SDL_INIT_VIDEO) != 0)
            GTEST_SKIP() << "no video: " << SDL_GetError();
        GameSettings = SettingsDefaults;
    }
    void TearDown() override
    {
        ImGuiLayerShutdown();
        if (renderer)
            SDL_DestroyRenderer(renderer);
        if (glContext)
            SDL_GL_DeleteContext(glContext);
        if (window)
            SDL_DestroyWindow(window);
        SDL_Quit();
        GameSettings = SettingsDefaults;
        SetProgramDir(WOB_GAME_DIR);
    }
    // Sends a key press (and its release) through the layer; true when the
    // layer kept the press from the game.
    bool Press(SDL_Keycode sym, uint16_t mod = 0)
    {
        SDL_Event down = Key(sym, mod);
        const bool kept = ImGuiLayerEvent(down, menus);
        SDL_Event up = Key(sym, mod, false);
        EXPECT_FALSE(ImGuiLayerEvent(up, menus)) << "key releases always reach the game";
        return kept;
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            SDL_PumpEvents();
            if (renderer) {
                DrawGamePicture(renderer);
                ImGuiLayerDraw(menus);
                if (i == n - 1)
                    SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB24, shot.rgb.data(), Width * 3);
                SDL_RenderPresent(renderer);
            } else {
                glViewport(0, 0, Width, Height);
                glClearColor(40 / 255.0f, 60 / 255.0f, 160 / 255.0f, 1);
                glClear(GL_COLOR_BUFFER_BIT);
                ImGuiLayerDraw(menus);
                if (i == n - 1) {
                    // GL rows run bottom up.
                    std::vector<uint8_t> flipped(shot.rgb.size());
                    glPixelStorei(GL_PACK_ALIGNMENT, 1);
                    glReadPixels(0, 0, Width, Height, GL_RGB, GL_UNSIGNED_BYTE, flipped.data());
                    for (int y = 0; y < Height; ++y)
                        std::copy_n(&flipped[(Height - 1 - y) * Width * 3], Width * 3, &shot.rgb[y * Width * 3]);
                }
                SDL_GL_SwapWindow(window);
            }
        }
    }
    bool OpenRendererWindow()
    {
        window = SDL_CreateWindow("Wobbert II", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, Width, Height, 0);
        if (!window)
            return false;
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        return renderer && ImGuiLayerInit() && ImGuiLayerUseRenderer(window, renderer);
    }

    QuietHost host;
    WindowMenus menus{host};
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_GLContext glContext = nullptr;
    Picture shot;
};

} // namespace

TEST_F(ImGuiLayerTest, MenuBarAndAccessLetters)
{
    ASSERT_TRUE(OpenRendererWindow()) << SDL_GetError();
    GameSettings.Language = English;
    menus.AddGraphicsDriverItems();
    menus.InstallMenuBar();
    const int bar = ImGuiLayerMenuBarHeight();
    EXPECT_GT(bar, 12);
    EXPECT_LT(bar, 40);

    Frames(3);
    shot.Save("menubar_closed.png");
    EXPECT_TRUE(Near(shot.At(600, bar / 2), 240, 240, 240)) << "the bar spans the window";
    EXPECT_GT(shot.DarkPixels(0, 0, 300, bar), 40) << "captions are written on the bar";
    EXPECT_TRUE(Near(shot.At(320, 150), 40, 60, 160)) << "below the bar the game shows";
    EXPECT_FALSE(ImGuiLayerMenuOpen());

    // Alt+V opens the View menu, S its Set Window Size submenu.
    EXPECT_TRUE(Press(SDLK_v, KMOD_LALT));
    Frames(3);
    EXPECT_TRUE(ImGuiLayerMenuOpen());
    EXPECT_TRUE(Press(SDLK_s));
    Frames(3);
    shot.Save("menu_view_size.png");
    EXPECT_TRUE(ImGuiLayerMenuOpen());
    EXPECT_FALSE(Near(shot.At(80, bar + 40), 40, 60, 160)) << "the dropped-down menu covers the game";
    EXPECT_GT(shot.DarkPixels(0, bar, 400, bar + 200), 300) << "the items are written";

    // N chooses Normal and closes the menus.
    EXPECT_TRUE(Press(SDLK_n));
    Frames(2);
    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_EQ(host.calls[0], "size 1");
    EXPECT_FALSE(ImGuiLayerMenuOpen());

    // Keys of the game pass by; a shortcut does not.
    EXPECT_FALSE(Press(SDLK_LEFT));
    EXPECT_FALSE(Press(SDLK_a));
    EXPECT_TRUE(Press(SDLK_RETURN, KMOD_LALT));
    EXPECT_EQ(host.calls.back(), "toggle full screen");
}

TEST_F(ImGuiLayerTest, DutchBarHasItsOwnCaptions)
{
    ASSERT_TRUE(OpenRendererWindow()) << SDL_GetError();
    GameSettings.Language = Dutch;
    menus.AddGraphicsDriverItems();
    menus.InstallMenuBar();
    // Alt+G opens Geluid; M switches the music.
    const bool music = menus.Checked(miPlayMusic);
    EXPECT_TRUE(Press(SDLK_g, KMOD_LALT));
    Frames(3);
    shot.Save("menu_dutch_sound.png");
    EXPECT_TRUE(ImGuiLayerMenuOpen());
    EXPECT_TRUE(Press(SDLK_m));
    Frames(2);
    EXPECT_NE(menus.Checked(miPlayMusic), music);
    // Alt with a letter no menu of the bar has goes to the game.
    EXPECT_FALSE(Press(SDLK_q, KMOD_LALT));
}

TEST_F(ImGuiLayerTest, TextViewerShowsTheDocumentAndEscCloses)
{
    ASSERT_TRUE(OpenRendererWindow()) << SDL_GetError();
    SetProgramDir(std::string(WOB_SOURCE_DIR) + "/assets/help");
    GameSettings.Language = Dutch;
    menus.InstallMenuBar();
    menus.Readmetxt1Click();
    ASSERT_EQ(menus.Dialog().kind, DialogKind::TextViewer);
    EXPECT_FALSE(host.timerEnabled);
    Frames(4);
    shot.Save("viewer_leesmij.png");
    // A white page with text in the middle of the window; the game dimmed around it.
    EXPECT_TRUE(Near(shot.At(Width / 2 + 250, Height / 2 + 120), 255, 255, 255)) << "the page is white";
    EXPECT_GT(shot.DarkPixels(40, 80, 600, 400), 2000) << "the document is written on it";
    const Rgb dimmed = shot.At(10, Height - 10);
    EXPECT_LT(dimmed.g, 140) << "the game behind the dialog is dimmed";

    // Keys go to the viewer, not the game: they scroll the page. Esc closes
    // it and the game goes on.
    const std::vector<uint8_t> top = shot.Region(40, 100, 580, 380);
    EXPECT_TRUE(Press(SDLK_DOWN));
    EXPECT_TRUE(Press(SDLK_PAGEDOWN));
    EXPECT_TRUE(Press(SDLK_PAGEDOWN));
    Frames(2);
    shot.Save("viewer_leesmij_scrolled.png");
    EXPECT_NE(shot.Region(40, 100, 580, 380), top) << "the page scrolled";
    EXPECT_TRUE(Press(SDLK_ESCAPE));
    Frames(2);
    EXPECT_FALSE(menus.DialogOpen());
    EXPECT_TRUE(host.timerEnabled);
    Frames(2);
    EXPECT_TRUE(Near(shot.At(320, 150), 40, 60, 160)) << "the game shows again";
}

TEST_F(ImGuiLayerTest, AboutBoxPauseBoxAndErrorBox)
{
    ASSERT_TRUE(OpenRendererWindow()) << SDL_GetError();
    GameSettings.Language = Spanish;
    menus.InstallMenuBar();
    menus.About1Click();
    Frames(4);
    shot.Save("about_spanish.png");
    // The box is 328 wide, centred; its title is drawn large.
    EXPECT_GT(shot.DarkPixels(Width / 2 - 150, Height / 2 - 110, Width / 2 + 150, Height / 2 - 40), 400);
    EXPECT_TRUE(Press(SDLK_RETURN));
    Frames(2);
    EXPECT_FALSE(menus.DialogOpen());

    menus.Pause1Click();
    Frames(4);
    shot.Save("pause_spanish.png");
    EXPECT_GT(shot.DarkPixels(Width / 2 - 200, Height / 2 - 50, Width / 2 + 200, Height / 2 + 50), 300);
    EXPECT_TRUE(Press(SDLK_ESCAPE));
    Frames(2);
    EXPECT_FALSE(menus.DialogOpen());

    // A help document that is missing: an error box, and the game goes on after OK.
    SetProgramDir("/nonexistent/folder");
    menus.LA1Click();
    EXPECT_EQ(menus.Dialog().kind, DialogKind::Error);
    Frames(4);
    shot.Save("error_missing_document.png");
    EXPECT_TRUE(Press(SDLK_RETURN));
    Frames(2);
    EXPECT_FALSE(menus.DialogOpen());
    EXPECT_TRUE(host.timerEnabled);
}

TEST_F(ImGuiLayerTest, OpenGLDriver)
{
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    window = SDL_CreateWindow("Wobbert II", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, Width, Height,
                              SDL_WINDOW_OPENGL);
    if (window)
        glContext = SDL_GL_CreateContext(window);
    if (!glContext)
        GTEST_SKIP() << "no OpenGL here: " << SDL_GetError();
    ASSERT_TRUE(ImGuiLayerInit());
    ASSERT_TRUE(ImGuiLayerUseOpenGL(window, glContext));
    GameSettings.Language = German;
    menus.InstallMenuBar();
    menus.About1Click();
    Frames(4);
    shot.Save("opengl_about_german.png");
    const int bar = ImGuiLayerMenuBarHeight();
    EXPECT_GT(shot.DarkPixels(0, 0, 300, bar), 40);
    EXPECT_GT(shot.DarkPixels(Width / 2 - 150, Height / 2 - 110, Width / 2 + 150, Height / 2 - 40), 400);

    // Switching drivers at run time: the same layer on a renderer.
    ImGuiLayerReleaseDriver();
    SDL_GL_DeleteContext(glContext);
    glContext = nullptr;
    SDL_DestroyWindow(window);
    window = nullptr;
    ASSERT_TRUE(OpenRendererWindow());
    Frames(4);
    EXPECT_GT(shot.DarkPixels(Width / 2 - 150, Height / 2 - 110, Width / 2 + 150, Height / 2 - 40), 400);
}
