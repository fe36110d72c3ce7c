// The display as the main window drives it: surface options, driver names,
// window geometry, the OpenGL swap wait, the order of every mode and driver
// switch, and the display keys and requests of the main window's tick.
#include "GameFlowFixture.h"

#include "platform/NullDisplay.h"
#include "shell/MainForm.h"
#include "video/DisplayController.h"
#include "video/Present.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

using namespace wob;

namespace {

SurfaceOptionSet Set(std::initializer_list<SurfaceOption> list) { return SurfaceOptionSet(list); }

// Rectangles are compared as text such as "0,64 1024x640", so that a failing case prints both in
// readable form.
std::string Show(const Rect& r)
{
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height);
}

} // namespace

// ---------------------------------------------------------------------------
// Surface options

TEST(SurfaceOptions, ResetSwitchesOnWhatEveryStartNeeds)
{
    // Resetting adds these options and removes none, so doHardware, doZBuffer and doFullScreen
    // stay as they were before it.
    const SurfaceOptionSet needed =
        Set({doWaitVBlank, doStretch, doCenter, doFlip, doSystemMemory, do3D, doDirectX7Mode, doSelectDriver});
    struct Case {
        const char* what;
        SurfaceOptionSet before, after;
    };
    const Case cases[] = {
        {"as created", FormSurfaceOptions,
         Set({doAllowReboot, doWaitVBlank, doStretch, doCenter, doFlip, doSystemMemory, do3D, doDirectX7Mode,
              doHardware, doSelectDriver, doZBuffer})},
        {"empty", SurfaceOptionSet{}, needed},
        // Options a key switched off come back; others a key changed stay.
        {"keys changed some", Set({doHardware, doZBuffer, doFullScreen}),
         Set({doWaitVBlank, doStretch, doCenter, doFlip, doSystemMemory, do3D, doDirectX7Mode, doSelectDriver,
              doHardware, doZBuffer, doFullScreen})},
    };
    for (const Case& c : cases) {
        SurfaceOptionSet s = c.before;
        ResetSurfaceOptions(s);
        EXPECT_EQ(s.Bits(), c.after.Bits()) << c.what;
    }
    // A new set is empty, and Toggle returns the state after the change: true on the first call,
    // false on the second.
    SurfaceOptionSet s;
    EXPECT_TRUE(s.Toggle(doCenter));
    EXPECT_FALSE(s.Toggle(doCenter));
    EXPECT_FALSE(s.Has(doCenter));
}

TEST(SurfaceOptions, CtrlShiftLetters)
{
    struct Case {
        char key;
        bool known;
        SurfaceOption option;
    };
    // Key codes are capital letters, so 'c' is unknown. 'R' belongs to the frame rate display and
    // names no option.
    const Case cases[] = {
        {'C', true, doCenter},   {'D', true, do3D},          {'F', true, doFlip},
        {'H', true, doHardware}, {'M', true, doSystemMemory}, {'S', true, doStretch},
        {'W', true, doWaitVBlank}, {'X', true, doDirectX7Mode}, {'Z', true, doZBuffer},
        {'R', false, doCenter},  {'A', false, doCenter},     {'c', false, doCenter},
    };
    for (const Case& c : cases) {
        // Starts at a value that is no option, so a known key that fails to write its result is
        // noticed.
        SurfaceOption o = SurfaceOptionCount;
        EXPECT_EQ(SurfaceOptionForKey(static_cast<uint16_t>(c.key), o), c.known) << c.key;
        if (c.known) {
            EXPECT_EQ(o, c.option) << c.key;
        }
    }
}

TEST(GraphicsDriver, NamedByMenuCaption)
{
    struct Case {
        const char* caption;
        int driver;
    };
    // One leading '&' is dropped and case is ignored; the rest must match in full. A second '&',
    // an inner space or a trailing one gives -1, as does an empty name.
    const Case cases[] = {
        {"DirectX", DriverDirectX}, {"&OpenGL", DriverOpenGL}, {"opengl", DriverOpenGL}, {"&directx", DriverDirectX},
        {"&&OpenGL", -1},           {"Open GL", -1},            {"OpenGL ", -1},          {"", -1},
        {"&", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DriverFromCaption(c.caption), c.driver) << '"' << c.caption << '"';
}

// ---------------------------------------------------------------------------
// Geometry

TEST(WindowGeometry, SizesKeepTheCentre)
{
    struct Case {
        Rect old;
        WindowSizeChoice size;
        Rect expected;
    };
    // The new corner is the old one plus half the old size minus half the new: 192 + 320 - 160 =
    // 352 and 184 + 200 - 100 = 284. For a width of 641 the half is 320, so x stays 10. Nothing
    // clamps the result: 50 - 320 gives -270.
    const Case cases[] = {
        {{192, 184, 640, 400}, SizeSmall, {352, 284, 320, 200}},
        {{352, 284, 320, 200}, SizeNormal, {192, 184, 640, 400}},
        {{0, 0, 1024, 768}, SizeSmall, {352, 284, 320, 200}},   // from a maximised window
        {{10, 20, 641, 401}, SizeNormal, {10, 20, 640, 400}},   // odd sizes: the half rounds down
        {{0, 0, 100, 50}, SizeNormal, {-270, -175, 640, 400}},  // may move off the screen's edge
        {{5, 6, 700, 500}, SizeMaximized, {5, 6, 700, 500}},    // left to the window manager
    };
    for (const Case& c : cases)
        EXPECT_EQ(Show(SizedClientRect(c.old, c.size)), Show(c.expected)) << Show(c.old) << " size " << int(c.size);
}

TEST(WindowGeometry, FullScreenKeepsTheModesAspect)
{
    struct Case {
        int sw, sh, mw, mh;
        Rect expected;
    };
    // The side that runs out first sets the scale. On 1024 x 768 the width does: 1024 * 400 / 640
    // = 640 rows, with (768 - 640) / 2 = 64 above. On 1920 x 1080 the height does: 1080 * 640 /
    // 400 = 1728 columns, with 96 on each side.
    const Case cases[] = {
        {1024, 768, 640, 400, {0, 64, 1024, 640}},    // bars above and below
        {1920, 1080, 640, 400, {96, 0, 1728, 1080}},  // bars left and right
        {1280, 800, 320, 200, {0, 0, 1280, 800}},     // same shape: no bars
        {1280, 1024, 800, 600, {0, 32, 1280, 960}},
        {1024, 768, 0, 400, {0, 0, 1024, 768}},       // no mode: the whole screen
        {0, 0, 640, 400, {0, 0, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Show(FitMode(c.sw, c.sh, c.mw, c.mh)), Show(c.expected))
            << c.sw << "x" << c.sh << " mode " << c.mw << "x" << c.mh;
}

TEST(WindowGeometry, PicturePlacementFollowsStretchAndCenter)
{
    const Rect view{0, 20, 800, 500};
    struct Case {
        SurfaceOptionSet options;
        Rect expected;
    };
    // Stretching fills the view, and centring then has no effect. Unstretched, the picture sits at
    // the view's corner, or centred at (800 - 320) / 2 = 240 and 20 + (500 - 200) / 2 = 170.
    const Case cases[] = {
        {Set({doStretch}), {0, 20, 800, 500}},
        {Set({doStretch, doCenter}), {0, 20, 800, 500}},
        {Set({doCenter}), {240, 170, 320, 200}},
        {SurfaceOptionSet{}, {0, 20, 320, 200}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Show(PictureRect(view, 320, 200, c.options)), Show(c.expected)) << c.options.Bits();
}

// The display options on a table of screens, for both pictures the
// presenter makes. Without them the picture is placed as it always was.
TEST(WindowGeometry, IntegerScalingAndAspectCorrectionInFullScreen)
{
    // The first flag is integer scaling, the second the 4:3 correction.
    const PictureLayout none{}, whole{true, false}, aspect{false, true}, both{true, true};
    struct Case {
        int sw, sh, pw, ph;
        PictureLayout layout;
        Rect expected;
    };
    // Whole multiples take the smaller of the two quotients: 1024 / 320 and 768 / 200 both give 3,
    // hence 960 x 600. With the correction 200 rows count as 240, so 1920 x 1080 holds 320 x 240
    // four times, limited by the height. When not even one multiple fits, the picture is scaled
    // down to fit: 640 x 400 on 600 x 300 becomes 480 x 300.
    const Case cases[] = {
        {1024, 768, 640, 400, none, {0, 64, 1024, 640}},      // as before: the mode fitted
        {1024, 768, 320, 200, none, {0, 64, 1024, 640}},
        {1024, 768, 320, 200, whole, {32, 84, 960, 600}},     // three times
        {1024, 768, 640, 400, whole, {192, 184, 640, 400}},   // once
        {1920, 1080, 320, 200, whole, {160, 40, 1600, 1000}}, // five times
        {1920, 1080, 640, 400, whole, {320, 140, 1280, 800}},
        {3840, 2160, 640, 400, whole, {320, 80, 3200, 2000}},
        {1024, 768, 320, 200, aspect, {0, 0, 1024, 768}},      // 4:3 on a 4:3 screen fills it
        {1920, 1080, 640, 400, aspect, {240, 0, 1440, 1080}},  // bars left and right
        {1280, 1024, 320, 200, aspect, {0, 32, 1280, 960}},    // 5:4: bars above and below
        {1920, 1080, 320, 200, both, {320, 60, 1280, 960}},    // 320 x 240 four times
        {1024, 768, 640, 400, both, {192, 144, 640, 480}},
        {1280, 720, 320, 200, both, {160, 0, 960, 720}},       // the height decides: three times
        {600, 300, 640, 400, whole, {60, 0, 480, 300}},        // too small for once: fitted
        {600, 300, 640, 400, both, {100, 0, 400, 300}},
    };
    // The mode passed is 640 x 400 for both picture sizes, which is why both fill the same
    // rectangle when no option is on.
    for (const Case& c : cases)
        EXPECT_EQ(Show(FullScreenPictureRect(Rect{0, 0, c.sw, c.sh}, 640, 400, c.pw, c.ph, Set({doStretch}),
                                             c.layout)),
                  Show(c.expected))
            << c.sw << "x" << c.sh << " picture " << c.pw << "x" << c.ph << " whole " << c.layout.integerScaling
            << " 4:3 " << c.layout.aspectCorrection;

    // In a window: whole multiples are for full screen only; 4:3 fits the
    // picture into the view below the menu bar.
    const Rect view{0, 20, 800, 500};
    EXPECT_EQ(Show(WindowPictureRect(view, 320, 200, Set({doStretch}), whole)), Show(view));
    // The height of 500 allows 500 * 4 / 3 = 666 columns, fraction dropped, which leaves (800 -
    // 666) / 2 = 67 on the left.
    EXPECT_EQ(Show(WindowPictureRect(view, 320, 200, Set({doStretch}), both)), Show(Rect{67, 20, 666, 500}));
    EXPECT_EQ(Show(WindowPictureRect(Rect{0, 20, 640, 480}, 640, 400, Set({doStretch}), aspect)),
              Show(Rect{0, 20, 640, 480}));
}

// The window takes the corrected size at once, and full screen shows the
// picture where the options say; both off brings today's picture back.
TEST(WindowGeometry, DisplayOptionsApplyAtOnce)
{
    GameSettings = SettingsDefaults;
    NullDisplay display;
    display.StartUp();
    const Rect created = display.client;
    GameSettings.Size = SizeNormal;
    GameSettings.AspectCorrection = true;
    // The options are read from GameSettings, so they are set first and this call then applies
    // them.
    display.PictureLayoutChanged();
    // The height grows from 400 to 480 around the same centre, so the top rises by 40.
    EXPECT_EQ(Show(display.client), Show(Rect{created.x, created.y - 40, 640, 480}));
    EXPECT_EQ(Show(display.ShownPictureRect(640, 400, true)), Show(Rect{0, 0, 640, 480}));
    GameSettings.Size = SizeSmall;
    display.PictureLayoutChanged();
    // Still centred: 320 columns fewer move x by 160, and 240 rows fewer move y from -40 to +80
    // relative to the first window.
    EXPECT_EQ(Show(display.client), Show(Rect{created.x + 160, created.y + 80, 320, 240}));

    display.ToggleFullScreen();
    GameSettings.IntegerScaling = true;
    display.PictureLayoutChanged();
    // Corrected, the picture is 320 x 240 and fits 1024 x 768 three times: 960 x 720, with 32 and
    // 24 left at the sides.
    EXPECT_EQ(Show(display.ShownPictureRect(320, 200, true)), Show(Rect{32, 24, 960, 720}));
    GameSettings.IntegerScaling = GameSettings.AspectCorrection = false;
    display.PictureLayoutChanged();
    EXPECT_EQ(Show(display.ShownPictureRect(320, 200, true)), Show(Rect{0, 64, 1024, 640}));
    GameSettings = SettingsDefaults;
}

TEST(OpenGLPacing, WaitUntil14MillisecondsModulo64)
{
    struct Case {
        uint32_t since;
        int wait;
    };
    // The time is taken modulo 64; below 14 the wait is the remainder up to 14, otherwise none. 70
    // ms leaves 6, so 8 more are waited. The largest 32-bit value leaves 63 and must not turn into
    // a negative or huge wait.
    const Case cases[] = {{0, 14}, {13, 1}, {14, 0}, {50, 0}, {63, 0},   {64, 14},
                          {70, 8}, {77, 1}, {78, 0}, {127, 0}, {128, 14}, {0xFFFFFFFFu, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(OpenGLSwapWait(c.since), c.wait) << c.since << " ms since the last swap";
}

TEST(SurfaceDepth, ChosenDepths)
{
    // Depths 8, 15, 16 and 32 are used as they are; the others here, 24, zero and a negative one
    // among them, become 32.
    const int cases[][2] = {{8, 8}, {15, 15}, {16, 16}, {24, 32}, {32, 32}, {0, 32}, {-8, 32}, {4, 32}};
    for (const auto& c : cases)
        EXPECT_EQ(SurfaceDepthFor(c[0]), c[1]) << c[0];
}

// ---------------------------------------------------------------------------
// Switching modes and drivers (on the headless display)

namespace {

// Gives each test a new headless display in a window that has already started once. That start is
// starts[0], so the first restart a test causes is starts[1]. Settings, screen and presenter are
// global and are reset on both sides of the test.
class DisplaySwitchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GameSettings = SettingsDefaults;
        ResetScreen();
        ResetPresenter();
        display.StartUp();
        display.SetShellStarted();
    }
    void TearDown() override
    {
        ResetPresenter();
        ResetScreen();
        GameSettings = SettingsDefaults;
    }
    NullDisplay display;
};

} // namespace

TEST_F(DisplaySwitchTest, FullScreenTwiceReturnsToTheWindow)
{
    display.SetWindowSize(SizeSmall);
    const Rect before = display.client;
    // Setting and filter mode disagree on purpose, and an option is taken away, so that the
    // restart has something visible to put right.
    GameSettings.HighResolution = 0;
    SetFilterMode(2);
    display.Options().Remove(doStretch);

    display.ToggleFullScreen();
    EXPECT_TRUE(display.IsFullScreen());
    EXPECT_TRUE(GameSettings.FullScreen);
    EXPECT_EQ(Show(display.client), Show(Rect{0, 0, NullDisplay::ScreenWidth, NullDisplay::ScreenHeight}));
    // The driver was restarted with its options reset, and the
    // high-resolution setting is in force again.
    EXPECT_EQ(display.driverReleases, 1);
    // A switch of screen mode releases the driver once and starts it once.
    ASSERT_EQ(display.starts.size(), 2u);
    EXPECT_TRUE(display.starts[1].fullScreen);
    EXPECT_TRUE(display.starts[1].options.Has(doStretch));
    EXPECT_EQ(FilterMode(), 0);
    // The OpenGL view of a 640 x 400 mode on a 1024 x 768 screen.
    EXPECT_EQ(display.GLViewWidth(), 1024);
    EXPECT_EQ(display.GLViewHeight(), 640);

    display.ToggleFullScreen();
    EXPECT_FALSE(display.IsFullScreen());
    EXPECT_FALSE(GameSettings.FullScreen);
    EXPECT_EQ(Show(display.client), Show(before));
    EXPECT_EQ(display.driverReleases, 2);
    // Back in the small window the OpenGL view follows the client size again instead of keeping
    // the full-screen width.
    EXPECT_EQ(display.GLViewWidth(), 320);
}

TEST_F(DisplaySwitchTest, MaximizedWindowComesBackMaximized)
{
    display.SetWindowSize(SizeMaximized);
    EXPECT_TRUE(display.maximized);
    EXPECT_EQ(GameSettings.Size, SizeMaximized);
    display.ToggleFullScreen();
    // Sizes chosen in full screen are kept for later, the screen is left alone.
    display.SetWindowSize(SizeSmall);
    EXPECT_EQ(GameSettings.Size, SizeSmall);
    EXPECT_EQ(display.client.width, NullDisplay::ScreenWidth);
    // The window returns as it was before full screen, although the size setting has been changed
    // to small in between.
    display.ToggleFullScreen();
    EXPECT_TRUE(display.maximized);
}

TEST_F(DisplaySwitchTest, DriverSwitchRestartsAndResizes)
{
    // Taken away so that the start below can show that a driver switch resets the options too.
    display.Options().Remove(doFlip);
    display.SetGraphicsDriver(DriverOpenGL);
    EXPECT_EQ(display.Driver(), DriverOpenGL);
    EXPECT_EQ(GameSettings.Driver, DriverOpenGL);
    EXPECT_TRUE(display.OpenGLReady());
    EXPECT_TRUE(display.MayDraw());
    ASSERT_EQ(display.starts.size(), 2u);
    EXPECT_EQ(display.starts[1].driver, DriverOpenGL);
    EXPECT_TRUE(display.starts[1].options.Has(doFlip));
    EXPECT_EQ(display.GLViewWidth(), 640);
    EXPECT_EQ(display.GLViewHeight(), 400);
    EXPECT_TRUE(display.PresentState().openGL);
    EXPECT_FALSE(display.PresentState().canDraw) << "the surface path is not used with OpenGL";

    // The rejected number must neither change the driver nor cause another start, so the count
    // stays at 2.
    display.SetGraphicsDriver(7); // no such driver: nothing happens
    EXPECT_EQ(display.Driver(), DriverOpenGL);
    EXPECT_EQ(display.starts.size(), 2u);

    display.SetGraphicsDriver(DriverDirectX);
    EXPECT_FALSE(display.OpenGLReady());
    EXPECT_TRUE(display.PresentState().canDraw);
}

// The lock concerns the surface path alone: it blocks drawing with DirectX, while the same locked
// display may draw after the change to OpenGL.
TEST_F(DisplaySwitchTest, NoDrawingWhileTheSurfaceIsBusy)
{
    display.surfaceLocked = true;
    EXPECT_FALSE(display.MayDraw());
    display.SetGraphicsDriver(DriverOpenGL);
    EXPECT_TRUE(display.MayDraw()) << "OpenGL always may";
}

// ---------------------------------------------------------------------------
// The main window's display keys and requests

namespace {

// Stands in for the real window under TMainForm: it counts the frames presented, keeps the last
// caption and hands out a headless display that the tests inspect. Error messages are dropped.
class DisplayDevice final : public ShellDevice {
public:
    void ShowError(const std::string&) override {}
    void Present() override { ++presents; }
    void SetCaption(const std::string& c) override { caption = c; }
    DisplayController* Display() override { return &display; }

    NullDisplay display;
    std::string caption;
    int presents = 0;
};

class MainFormDisplayTest : public wobtest::GameFlowTest {
protected:
    void TearDown() override
    {
        // Removes the settings file, which would otherwise be read by the next test that creates a
        // form.
        std::filesystem::remove(ProgramDir() + SettingsFileName);
        ResetPresenter();
        wobtest::GameFlowTest::TearDown();
    }
    // A settings file for FormCreate and the start-up to read.
    void WriteSettingsFile(const std::string& text)
    {
        // The stream is a temporary and closes at the end of the statement, so the text is on disk
        // before FormCreate reads it.
        std::ofstream(ProgramDir() + SettingsFileName) << text;
    }
    // The confirmation sounds queued: the pitches of the xylophone notes.
    std::vector<int> QueuedNotes()
    {
        std::vector<int> notes;
        // Sound requests number samples from 1, hence the + 1. Other sounds in the queue are
        // passed over, so the tests compare the confirmation notes alone.
        const int xylophone = FindSample("wavXylofoon") + 1;
        for (const SoundRequest& r : SoundQueue)
            if (r.sample == xylophone)
                notes.push_back(r.frequency);
        return notes;
    }

    DisplayDevice device;
};

} // namespace

TEST_F(MainFormDisplayTest, FirstTickAppliesScreenSizeAndHighResolution)
{
    struct Case {
        const char* settings;
        bool fullScreen;
        bool maximized;
        int clientWidth;
        uint8_t filter;
    };
    // HighResolution=Auto and a missing entry both lead to filter mode 2, Off to 0. Full screen
    // and a maximised window both take the screen's width of 1024.
    const Case cases[] = {
        {"[Options]\nFullScreen=True\nHighResolution=Auto\n", true, false, 1024, 2},
        {"[Options]\nFullScreen=False\nHighResolution=Off\n\n[Window]\nSize=Small\n", false, false, 640, 0},
        {"[Options]\nFullScreen=False\n\n[Window]\nSize=Max\n", false, true, 1024, 2},
    };
    for (const Case& c : cases) {
        // Fixture steps are called by hand so that each case starts from fresh game state and its
        // own settings file; the test framework's own calls still run around the whole test.
        SetUp();
        WriteSettingsFile(c.settings);
        // Declared before the form, so it is destroyed after it; the form is given a reference to
        // it.
        DisplayDevice d;
        TMainForm form(d);
        form.FormCreate();
        EXPECT_FALSE(d.display.IsFullScreen()) << "full screen waits for the first tick";
        // The first tick applies the stored screen mode and size and presents one frame.
        form.DXTimerTimer();
        EXPECT_EQ(d.display.IsFullScreen(), c.fullScreen) << c.settings;
        EXPECT_EQ(d.display.maximized, c.maximized) << c.settings;
        EXPECT_EQ(d.display.client.width, c.clientWidth) << c.settings;
        EXPECT_EQ(FilterMode(), c.filter) << c.settings;
        EXPECT_EQ(d.presents, 1);
        d.display.ShutDown();
        TearDown();
    }
}

TEST_F(MainFormDisplayTest, CtrlShiftLettersToggleOptionsWithConfirmation)
{
    TMainForm form(device);
    form.FormCreate();
    form.FormKeyDown('C', true, true, false);
    EXPECT_TRUE(device.display.Options().Has(doCenter)) << "nothing before the first tick";
    EXPECT_TRUE(QueuedNotes().empty());
    form.DXTimerTimer();
    // Empties the queue, so that sounds from the start-up are not taken for confirmations.
    ClearSounds();

    struct Case {
        char key;
        bool typing;
        SurfaceOption option;
        bool on; // after the key
    };
    // The cases share one display and run in order: the first C switches centring off, the second
    // on again. S, W and D are sent while typing, because otherwise they are arrow keys.
    const Case cases[] = {
        {'C', false, doCenter, false},     {'C', false, doCenter, true},    {'Z', false, doZBuffer, false},
        {'X', false, doDirectX7Mode, false}, {'F', false, doFlip, false},  {'M', false, doSystemMemory, false},
        {'H', false, doHardware, false},   {'S', true, doStretch, false},   {'W', true, doWaitVBlank, false},
        {'D', true, do3D, false},
    };
    for (const Case& c : cases) {
        KeyboardTyping = c.typing;
        form.FormKeyDown(static_cast<uint16_t>(c.key), true, true, false);
        EXPECT_EQ(device.display.Options().Has(c.option), c.on) << c.key;
        // The pair of notes tells the new state: -119 and -124 for on, -112 and -107 for off.
        const std::vector<int> expected = c.on ? std::vector<int>{-119, -124} : std::vector<int>{-112, -107};
        EXPECT_EQ(QueuedNotes(), expected) << c.key;
        ClearSounds();
    }
    // Outside name entry S, D and W are arrow keys and reach no option.
    KeyboardTyping = false;
    // All bits are compared, so a key that changed some other option would be noticed as well.
    const SurfaceOptionSet before = device.display.Options();
    for (char key : {'S', 'D', 'W'})
        form.FormKeyDown(static_cast<uint16_t>(key), true, true, false);
    EXPECT_EQ(device.display.Options().Bits(), before.Bits());
    EXPECT_TRUE(QueuedNotes().empty());
    // Ctrl or Shift alone is not enough.
    form.FormKeyDown('C', true, false, false);
    form.FormKeyDown('C', false, true, false);
    EXPECT_EQ(device.display.Options().Bits(), before.Bits());
}

TEST_F(MainFormDisplayTest, FrameRateInTheCaption)
{
    TMainForm form(device);
    form.FormCreate();
    form.DXTimerTimer();
    ClearSounds();
    EXPECT_EQ(device.caption, "Wobbert II");

    form.FormKeyDown('R', true, true, false);
    EXPECT_TRUE(form.ShowFps());
    EXPECT_EQ(QueuedNotes(), (std::vector<int>{-119, -124}));
    // The key only switches the display on; the rate is filled in by the next tick.
    EXPECT_EQ(ShownFrameRate, 0);
    form.DXTimerTimer();
    EXPECT_EQ(device.caption, "Wobbert II (70 fps)");
    EXPECT_EQ(ShownFrameRate, 70);

    ClearSounds();
    form.FormKeyDown('R', true, true, false);
    EXPECT_FALSE(form.ShowFps());
    EXPECT_EQ(QueuedNotes(), (std::vector<int>{-112, -107}));
    // Switching off restores the plain caption and clears the rate at once, without waiting for a
    // tick. The tick further down must not bring the rate back.
    EXPECT_EQ(device.caption, "Wobbert II");
    EXPECT_EQ(ShownFrameRate, 0);
    form.DXTimerTimer();
    EXPECT_EQ(device.caption, "Wobbert II");
}

TEST_F(MainFormDisplayTest, CtrlHTogglesHighResolution)
{
    struct Case {
        uint8_t before;
        bool shift;
        uint8_t after;
    };
    // Ctrl+H swaps 0 and 2 and leaves 1 alone. With Shift held the same swap takes place, and the
    // key also toggles the surface option.
    const Case cases[] = {{0, false, 2}, {2, false, 0}, {1, false, 1}, {0, true, 2}};
    TMainForm form(device);
    form.FormCreate();
    form.DXTimerTimer();
    for (const Case& c : cases) {
        GameSettings.HighResolution = c.before;
        // Setting and filter start out equal, so that the check below sees a key that changes only
        // one of them.
        SetFilterMode(c.before);
        const bool hardware = device.display.Options().Has(doHardware);
        form.FormKeyDown('H', true, c.shift, false);
        EXPECT_EQ(GameSettings.HighResolution, c.after) << int(c.before);
        EXPECT_EQ(FilterMode(), c.after) << int(c.before);
        // Holds when the option flipped exactly in the cases with Shift.
        EXPECT_EQ(device.display.Options().Has(doHardware), hardware != c.shift) << "Ctrl+Shift+H: doHardware too";
    }
}

TEST_F(MainFormDisplayTest, F11AndAltEnterToggleFullScreen)
{
    WriteSettingsFile("[Options]\nFullScreen=False\n");
    TMainForm form(device);
    form.FormCreate();
    form.DXTimerTimer();
    ASSERT_FALSE(device.display.IsFullScreen());
    struct Case {
        uint16_t key;
        bool alt;
        bool toggles;
    };
    // F11 works with or without Alt, Return only with it. The switch takes place in the key
    // handler itself, so no tick is run in between.
    const Case cases[] = {{VkF11, false, true}, {VkReturn, true, true}, {VkReturn, false, false},
                          {VkF11, true, true},  {'F', true, false}};
    bool full = false;
    for (const Case& c : cases) {
        form.FormKeyDown(c.key, false, false, c.alt);
        // The expected state carries over from case to case, as the display's does: a key that
        // toggles flips it, another leaves it.
        full ^= c.toggles;
        EXPECT_EQ(device.display.IsFullScreen(), full) << c.key << (c.alt ? " with Alt" : "");
    }
}

TEST_F(MainFormDisplayTest, RequestsFromTheGamesMenu)
{
    WriteSettingsFile("[Options]\nFullScreen=False\n");
    TMainForm form(device);
    form.FormCreate();
    form.DXTimerTimer();
    // The number of driver starts shows whether a request did any work. Requests are carried out
    // by the next tick, hence a tick after each one.
    const size_t startsBefore = device.display.starts.size();

    // A request for the mode already in force changes nothing.
    form.RequestScreenMode(false);
    form.DXTimerTimer();
    EXPECT_EQ(device.display.starts.size(), startsBefore);
    form.RequestScreenMode(true);
    form.DXTimerTimer();
    EXPECT_TRUE(device.display.IsFullScreen());

    // Another driver in full screen: through a window and back.
    device.display.starts.clear();
    form.RequestDriver(DriverOpenGL);
    form.DXTimerTimer();
    // Each step is a start of its own: the old driver in a window, the new one in that window,
    // then the new one in full screen.
    ASSERT_EQ(device.display.starts.size(), 3u);
    EXPECT_EQ(device.display.starts[0].driver, DriverDirectX);
    EXPECT_FALSE(device.display.starts[0].fullScreen);
    EXPECT_EQ(device.display.starts[1].driver, DriverOpenGL);
    EXPECT_FALSE(device.display.starts[1].fullScreen);
    EXPECT_EQ(device.display.starts[2].driver, DriverOpenGL);
    EXPECT_TRUE(device.display.starts[2].fullScreen);
    EXPECT_TRUE(device.display.PresentState().openGL);

    // The driver in use already: nothing.
    device.display.starts.clear();
    // Asks for what the request before has already brought about, so the list of starts must stay
    // empty.
    form.RequestDriver(DriverOpenGL);
    form.DXTimerTimer();
    EXPECT_TRUE(device.display.starts.empty());
}

TEST_F(MainFormDisplayTest, SlowDownSleepsOrSkipsFrames)
{
    struct Case {
        const char* what;
        uint8_t driver;
        bool flip;
        int frameSkipBefore;
        long slept;
        int frameSkipAfter;
    };
    // A slow-down value of 3 means 15 ms of sleep per tick, or a FrameSkip of -4 with DirectX when
    // flipping is off. A FrameSkip of 1 set beforehand is left as it is.
    const Case cases[] = {
        {"OpenGL sleeps", DriverOpenGL, false, 0, 15, 0},
        {"DirectX with flipping sleeps", DriverDirectX, true, 0, 15, 0},
        {"DirectX without flipping skips frames", DriverDirectX, false, 0, 0, -4},
        {"a pause is not overridden", DriverDirectX, false, 1, 0, 1},
    };
    for (const Case& c : cases) {
        SetUp();
        DisplayDevice d;
        TMainForm form(d);
        form.FormCreate();
        form.DXTimerTimer();
        // Set after the first tick, so the start-up runs at normal speed and only the tick
        // measured below is slowed.
        GameSettings.SlowDown = 1;
        GameSettings.SlowDownValue = 3;
        if (c.driver != d.display.Driver())
            form.SwitchDriver(c.driver);
        // Has to follow the driver switch: a switch resets the options and would bring doFlip
        // back.
        if (!c.flip)
            d.display.Options().Remove(doFlip);
        // Clears what earlier ticks may have slept, so that the count covers the one tick below.
        d.display.sleptMilliseconds = 0;
        FrameSkip = c.frameSkipBefore;
        form.DXTimerTimer();
        EXPECT_EQ(d.display.sleptMilliseconds, c.slept) << c.what;
        EXPECT_EQ(FrameSkip, c.frameSkipAfter) << c.what;
        d.display.ShutDown();
        TearDown();
    }
}

// A tick with a locked surface presents nothing, and the lost frame is not made up for: after the
// lock is gone one tick gives one frame.
TEST_F(MainFormDisplayTest, NoStepWhileTheSurfaceCannotDraw)
{
    TMainForm form(device);
    form.FormCreate();
    form.DXTimerTimer();
    const int presents = device.presents;
    device.display.surfaceLocked = true;
    form.DXTimerTimer();
    EXPECT_EQ(device.presents, presents);
    device.display.surfaceLocked = false;
    form.DXTimerTimer();
    EXPECT_EQ(device.presents, presents + 1);
}
