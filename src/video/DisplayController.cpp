/*
 * Works out where a picture lands in a window or on a full screen, and starts and stops the
 * graphics driver that shows it. The free functions are plain rectangle arithmetic and lookups,
 * while the controller methods feed them from GameSettings, options_ and the current view.
 * Switching driver or screen mode follows one order: Release, change the state, reset the options,
 * Start. Start and FormResize both record the view size and pass the view on to a running driver.
 * ShownPictureRect chooses between the full-screen and the window arithmetic.
 */
#include "video/DisplayController.h"

#include "data/Settings.h"
#include "video/Screen.h"

#include <algorithm>
#include <cctype>

namespace wob {

const char* const DriverNames[DriverCount] = {"DirectX", "OpenGL"};

// Works on the set in place: options not named here, such as doHardware and doZBuffer, keep
// whatever state they had.
void ResetSurfaceOptions(SurfaceOptionSet& options)
{
    options.Remove(doFlip);
    for (SurfaceOption o : {doWaitVBlank, doStretch, doCenter, doFlip, doSystemMemory, do3D, doDirectX7Mode,
                            doSelectDriver})
        options.Add(o);
}

// On an unknown key the result is false and option is left untouched, so callers must test the
// result before using it.
bool SurfaceOptionForKey(uint16_t virtualKey, SurfaceOption& option)
{
    switch (virtualKey) {
    case 'C': option = doCenter; return true;
    case 'D': option = do3D; return true;
    case 'F': option = doFlip; return true;
    case 'H': option = doHardware; return true;
    case 'M': option = doSystemMemory; return true;
    case 'S': option = doStretch; return true;
    case 'W': option = doWaitVBlank; return true;
    case 'X': option = doDirectX7Mode; return true;
    case 'Z': option = doZBuffer; return true;
    default: return false;
    }
}

namespace {
std::string Upper(std::string s)
{
    // The cast to unsigned char matters because toupper is undefined for negative values, which a
    // signed char above 127 would give.
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}
} // namespace

// Ignores case and one leading '&', the menu accelerator mark, so "&opengl" gives 1. The result is
// an index into DriverNames, or -1 when nothing matches.
int DriverFromCaption(const std::string& caption)
{
    std::string name = caption;
    if (!name.empty() && name[0] == '&')
        name.erase(0, 1);
    name = Upper(name);
    for (int i = 0; i < DriverCount; ++i)
        if (name == Upper(DriverNames[i]))
            return i;
    return -1;
}

PictureLayout LayoutFromSettings()
{
    return PictureLayout{GameSettings.IntegerScaling, GameSettings.AspectCorrection};
}

int ShownHeight(int pictureHeight, bool aspectCorrection)
{
    // Multiplying before dividing keeps the precision: 200 rows become 240, and 201 become 241
    // with the fraction dropped.
    return aspectCorrection ? pictureHeight * 6 / 5 : pictureHeight;
}

// Resizes around the centre of the old rectangle. With old x 100 and width 320, a new width of 640
// gives x = 100 + 160 - 320 = -60, so the result may start off the screen. Any other size choice
// returns the old rectangle unchanged.
Rect SizedClientRect(const Rect& old, WindowSizeChoice size, bool aspectCorrection)
{
    int width = 0, height = 0;
    switch (size) {
    case SizeSmall: width = FrameWidth, height = FrameHeight; break;
    case SizeNormal: width = ScaledWidth, height = ScaledHeight; break;
    default: return old;
    }
    height = ShownHeight(height, aspectCorrection);
    return Rect{old.x + old.width / 2 - width / 2, old.y + old.height / 2 - height / 2, width, height};
}

// Largest centred rectangle with the mode's proportions. For a 1920 x 1080 screen and a 320 x 240
// mode the height is the tighter side, so the width is 1080 * 320 / 240 = 1440 and x is 240. The
// products are 64-bit so that large sizes cannot overflow.
Rect FitMode(int screenWidth, int screenHeight, int modeWidth, int modeHeight)
{
    if (screenWidth <= 0 || screenHeight <= 0)
        return Rect{0, 0, std::max(screenWidth, 0), std::max(screenHeight, 0)};
    if (modeWidth <= 0 || modeHeight <= 0)
        return Rect{0, 0, screenWidth, screenHeight};
    int width = screenWidth, height = screenHeight;
    // Compare the aspect ratios without rounding: the tighter side decides.
    if (int64_t(screenWidth) * modeHeight <= int64_t(screenHeight) * modeWidth)
        height = static_cast<int>(int64_t(screenWidth) * modeHeight / modeWidth);
    else
        width = static_cast<int>(int64_t(screenHeight) * modeWidth / modeHeight);
    return Rect{(screenWidth - width) / 2, (screenHeight - height) / 2, width, height};
}

// Stretching wins over centring. Without stretching the picture keeps its own size, and one larger
// than the view gets negative margins and sticks out on both sides.
Rect PictureRect(const Rect& view, int pictureWidth, int pictureHeight, const SurfaceOptionSet& options)
{
    if (options.Has(doStretch))
        return view;
    Rect r{view.x, view.y, pictureWidth, pictureHeight};
    if (options.Has(doCenter)) {
        r.x += (view.width - pictureWidth) / 2;
        r.y += (view.height - pictureHeight) / 2;
    }
    return r;
}

int OpenGLSwapWait(uint32_t sinceLastSwap)
{
    // The low six bits give a position of 0 to 63 in a repeating cycle. Position 5 waits 9,
    // positions 14 to 63 do not wait, and 64 wraps to 0 and waits 14.
    const int phase = static_cast<int>(sinceLastSwap & 63);
    return phase < 14 ? 14 - phase : 0;
}

Rect IntegerScaledRect(const Rect& area, int width, int height)
{
    if (width <= 0 || height <= 0)
        return area;
    // The smaller quotient keeps both sides inside the area: 320 x 240 in 1920 x 1080 gives min(6,
    // 4) = 4, hence 1280 x 960 at (320, 60).
    const int times = std::min(area.width / width, area.height / height);
    // The picture is larger than the area, so no whole factor fits and it is shrunk in proportion
    // instead. FitMode works from origin 0, which is why the area's corner is added.
    if (times < 1) {
        const Rect fitted = FitMode(area.width, area.height, width, height);
        return Rect{area.x + fitted.x, area.y + fitted.y, fitted.width, fitted.height};
    }
    return Rect{area.x + (area.width - times * width) / 2, area.y + (area.height - times * height) / 2,
                times * width, times * height};
}

// Integer scaling is tested first, then aspect correction; both ignore the mode size and the
// options. Otherwise the picture is placed within the mode and that placement is scaled to the
// screen.
Rect FullScreenPictureRect(const Rect& screen, int modeWidth, int modeHeight, int pictureWidth, int pictureHeight,
                           const SurfaceOptionSet& options, const PictureLayout& layout)
{
    const int shownHeight = ShownHeight(pictureHeight, layout.aspectCorrection);
    if (layout.integerScaling)
        return IntegerScaledRect(screen, pictureWidth, shownHeight);
    if (layout.aspectCorrection) {
        const Rect fitted = FitMode(screen.width, screen.height, pictureWidth, shownHeight);
        return Rect{screen.x + fitted.x, screen.y + fitted.y, fitted.width, fitted.height};
    }
    // The picture in the chosen mode, and the mode scaled up to the screen.
    if (modeWidth <= 0 || modeHeight <= 0)
        modeWidth = pictureWidth, modeHeight = pictureHeight;
    const Rect fitted = FitMode(screen.width, screen.height, modeWidth, modeHeight);
    const Rect view{screen.x + fitted.x, screen.y + fitted.y, fitted.width, fitted.height};
    // Still true only when the picture size was not positive either; returning here avoids a
    // division by zero below.
    if (modeWidth <= 0 || modeHeight <= 0)
        return view;
    // Example: a 320 x 200 picture centred in a 640 x 480 mode sits at (160, 140). On a 1920 x
    // 1080 screen the view is 1440 x 1080 at x 240, so the picture ends up at (600, 315) with size
    // 720 x 450.
    const Rect inMode = PictureRect(Rect{0, 0, modeWidth, modeHeight}, pictureWidth, pictureHeight, options);
    return Rect{view.x + static_cast<int>(int64_t(inMode.x) * view.width / modeWidth),
                view.y + static_cast<int>(int64_t(inMode.y) * view.height / modeHeight),
                static_cast<int>(int64_t(inMode.width) * view.width / modeWidth),
                static_cast<int>(int64_t(inMode.height) * view.height / modeHeight)};
}

Rect WindowPictureRect(const Rect& view, int pictureWidth, int pictureHeight, const SurfaceOptionSet& options,
                       const PictureLayout& layout)
{
    // With aspect correction the options are not consulted: the picture always grows or shrinks to
    // fit the view.
    if (!layout.aspectCorrection || pictureWidth <= 0 || pictureHeight <= 0)
        return PictureRect(view, pictureWidth, pictureHeight, options);
    const Rect fitted = FitMode(view.width, view.height, pictureWidth, ShownHeight(pictureHeight, true));
    return Rect{view.x + fitted.x, view.y + fitted.y, fitted.width, fitted.height};
}

// Depths other than 8, 15 and 16 become 32, including 24 and 0.
int SurfaceDepthFor(int chosenDepth)
{
    switch (chosenDepth) {
    case 8:
    case 15:
    case 16: return chosenDepth;
    default: return 32;
    }
}

// ---------------------------------------------------------------------------

void DisplayController::Release()
{
    // Only a driver that started is released, so calling this again, or after a failed start, does
    // nothing more.
    if (driverRunning_)
        ReleaseDriver();
    driverRunning_ = false;
    openGLReady_ = false;
}

void DisplayController::Start()
{
    driverRunning_ = StartDriver(driver_);
    openGLReady_ = driverRunning_ && driver_ == DriverOpenGL;
    // The view size is recorded even when the driver failed to start.
    const Rect view = ViewRect();
    glViewWidth_ = view.width;
    glViewHeight_ = view.height;
    if (driverRunning_)
        ApplyView(view);
}

void DisplayController::ReapplyHighResolution() { SetFilterMode(GameSettings.HighResolution); }

void DisplayController::StartUp()
{
    // An out-of-range stored driver falls back to DirectX for this run, without rewriting the
    // setting.
    driver_ = GameSettings.Driver < DriverCount ? GameSettings.Driver : uint8_t(DriverDirectX);
    options_ = FormSurfaceOptions;
    ResetSurfaceOptions(options_);
    Start();
}

void DisplayController::ShutDown() { Release(); }

void DisplayController::ToggleFullScreen()
{
    // The driver is stopped before the window changes and started afterwards, so Start measures
    // the view in its new state.
    Release();
    fullScreen_ = !fullScreen_;
    ShowFullScreen(fullScreen_);
    GameSettings.FullScreen = fullScreen_;
    ResetSurfaceOptions(options_);
    Start();
    if (options_.Has(doSystemMemory))
        ReapplyHighResolution();
}

void DisplayController::SetGraphicsDriver(uint8_t driver)
{
    // Rejected before Release, so a bad number leaves the running driver alone. Choosing the
    // current driver again still restarts it.
    if (driver >= DriverCount)
        return;
    Release();
    driver_ = driver;
    GameSettings.Driver = driver;
    ResetSurfaceOptions(options_);
    Start();
    if (options_.Has(doSystemMemory))
        ReapplyHighResolution();
    FormResize();
}

void DisplayController::SetWindowSize(uint8_t size)
{
    if (size > SizeMaximized)
        return;
    GameSettings.Size = size;
    // In full screen the choice is kept for the window to come back to.
    if (!fullScreen_)
        ApplyWindowSize(size);
}

void DisplayController::FormResize()
{
    if (shellStarted_ && !options_.Has(doFullScreen))
        ReapplyHighResolution();
    const Rect view = ViewRect();
    glViewWidth_ = view.width;
    glViewHeight_ = view.height;
    if (driverRunning_)
        ApplyView(view);
}

void DisplayController::PictureLayoutChanged()
{
    // A full-screen or maximized window keeps its size; otherwise the size is applied first so
    // that FormResize measures the resulting view.
    if (!fullScreen_ && GameSettings.Size != SizeMaximized)
        ApplyWindowSize(GameSettings.Size);
    FormResize();
    Repaint();
}

Rect DisplayController::ShownPictureRect(int pictureWidth, int pictureHeight, bool followOptions)
{
    // Without followOptions only stretching is set, but the layout settings still apply, so the
    // picture may not fill the whole area.
    const SurfaceOptionSet options = followOptions ? options_ : SurfaceOptionSet{doStretch};
    if (fullScreen_)
        return FullScreenPictureRect(ScreenRect(), GameSettings.FullScreenWidth, GameSettings.FullScreenHeight,
                                     pictureWidth, pictureHeight, options, LayoutFromSettings());
    return WindowPictureRect(ViewRect(), pictureWidth, pictureHeight, options, LayoutFromSettings());
}

bool DisplayController::MayDraw() { return driver_ == DriverOpenGL || (driverRunning_ && SurfaceCanDraw()); }

DisplayState DisplayController::PresentState()
{
    DisplayState s;
    s.fullScreen = fullScreen_;
    s.modeWidth = GameSettings.FullScreenWidth;
    s.modeHeight = GameSettings.FullScreenHeight;
    s.openGL = driver_ == DriverOpenGL;
    s.openGLReady = openGLReady_;
    // SurfaceCanDraw is asked last, only once the DirectX driver is known to be running.
    s.canDraw = driver_ == DriverDirectX && driverRunning_ && SurfaceCanDraw();
    return s;
}

} // namespace wob
