#include "video/DisplayController.h"

#include "data/Settings.h"
#include "video/Screen.h"

#include <algorithm>
#include <cctype>

namespace wob {

const char* const DriverNames[DriverCount] = {"DirectX", "OpenGL"};

void ResetSurfaceOptions(SurfaceOptionSet& options)
{
    options.Remove(doFlip);
    for (SurfaceOption o : {doWaitVBlank, doStretch, doCenter, doFlip, doSystemMemory, do3D, doDirectX7Mode,
                            doSelectDriver})
        options.Add(o);
}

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
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}
} // namespace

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

Rect SizedClientRect(const Rect& old, WindowSizeChoice size)
{
    switch (size) {
    case SizeSmall:
        return Rect{old.x + old.width / 2 - FrameWidth / 2, old.y + old.height / 2 - FrameHeight / 2, FrameWidth,
                    FrameHeight};
    case SizeNormal:
        return Rect{old.x + old.width / 2 - ScaledWidth / 2, old.y + old.height / 2 - ScaledHeight / 2, ScaledWidth,
                    ScaledHeight};
    default:
        return old;
    }
}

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
    const int phase = static_cast<int>(sinceLastSwap & 63);
    return phase < 14 ? 14 - phase : 0;
}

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
    if (driverRunning_)
        ReleaseDriver();
    driverRunning_ = false;
    openGLReady_ = false;
}

void DisplayController::Start()
{
    driverRunning_ = StartDriver(driver_);
    openGLReady_ = driverRunning_ && driver_ == DriverOpenGL;
    const Rect view = ViewRect();
    glViewWidth_ = view.width;
    glViewHeight_ = view.height;
    if (driverRunning_)
        ApplyView(view);
}

void DisplayController::ReapplyHighResolution() { SetFilterMode(GameSettings.HighResolution); }

void DisplayController::StartUp()
{
    driver_ = GameSettings.Driver < DriverCount ? GameSettings.Driver : uint8_t(DriverDirectX);
    options_ = FormSurfaceOptions;
    ResetSurfaceOptions(options_);
    Start();
}

void DisplayController::ShutDown() { Release(); }

void DisplayController::ToggleFullScreen()
{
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

bool DisplayController::MayDraw() { return driver_ == DriverOpenGL || (driverRunning_ && SurfaceCanDraw()); }

DisplayState DisplayController::PresentState()
{
    DisplayState s;
    s.fullScreen = fullScreen_;
    s.modeWidth = GameSettings.FullScreenWidth;
    s.modeHeight = GameSettings.FullScreenHeight;
    s.openGL = driver_ == DriverOpenGL;
    s.openGLReady = openGLReady_;
    s.canDraw = driver_ == DriverDirectX && driverRunning_ && SurfaceCanDraw();
    return s;
}

} // namespace wob
