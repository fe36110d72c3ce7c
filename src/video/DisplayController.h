#pragma once
// The display as the main window drives it: window or full screen, the two
// graphics drivers ("DirectX": an SDL surface shown through a streaming
// texture; OpenGL: glDrawPixels into a GL context), the window sizes and the
// drawing-surface options. The order of every switch (release the driver,
// change the mode, reset the options, start the driver, re-apply the
// high-resolution choice) lives here, so the real window and its headless
// twin behave alike; they supply the device steps.
//
// No platform header: this part is shared with the headless runner and tests.
#include "video/Present.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace wob {

// The drawing surface's options, kept as a set as the window's surface
// component kept them.
enum SurfaceOption : uint8_t {
    doAllowReboot, doWaitVBlank, doStretch, doCenter, doFlip, doSystemMemory, do3D,
    doDirectX7Mode, doHardware, doSelectDriver, doZBuffer, doFullScreen,
    SurfaceOptionCount
};

class SurfaceOptionSet {
public:
    constexpr SurfaceOptionSet() = default;
    constexpr SurfaceOptionSet(std::initializer_list<SurfaceOption> options)
    {
        for (SurfaceOption o : options)
            bits_ |= Bit(o);
    }
    constexpr bool Has(SurfaceOption o) const { return (bits_ & Bit(o)) != 0; }
    constexpr void Add(SurfaceOption o) { bits_ |= Bit(o); }
    constexpr void Remove(SurfaceOption o) { bits_ &= ~Bit(o); }
    // Flips the option; answers whether it is now on.
    constexpr bool Toggle(SurfaceOption o)
    {
        bits_ ^= Bit(o);
        return Has(o);
    }
    constexpr uint32_t Bits() const { return bits_; }
    constexpr bool operator==(const SurfaceOptionSet&) const = default;

private:
    static constexpr uint32_t Bit(SurfaceOption o) { return uint32_t(1) << o; }
    uint32_t bits_ = 0;
};

// The options the window's surface is created with.
inline constexpr SurfaceOptionSet FormSurfaceOptions{
    doAllowReboot, doWaitVBlank, doStretch, doCenter, doFlip, do3D,
    doDirectX7Mode, doHardware, doSelectDriver, doZBuffer};

// Before every driver start: flipping off, then the options every driver
// start needs switched on.
void ResetSurfaceOptions(SurfaceOptionSet& options);

// The option a Ctrl+Shift letter (virtual-key code 'A'..'Z') toggles; false
// for a letter without one.
bool SurfaceOptionForKey(uint16_t virtualKey, SurfaceOption& option);

enum GraphicsDriver : uint8_t { DriverDirectX = 0, DriverOpenGL = 1, DriverCount = 2 };
extern const char* const DriverNames[DriverCount];
// The driver a menu item's caption names: a leading "&" dropped, compared
// without regard to case. -1 when it names none.
int DriverFromCaption(const std::string& caption);

enum WindowSizeChoice : uint8_t { SizeSmall = 0, SizeNormal = 1, SizeMaximized = 2 };

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
};

// The player's display options (the [Display] settings).
struct PictureLayout {
    // Full screen: the largest whole multiple of the picture that fits,
    // centred on black, so every pixel of the picture is equally large.
    bool integerScaling = false;
    // The picture shown at 4:3, as on the monitors it was drawn for: its
    // height counts six fifths (320 x 200 shows as 320 x 240).
    bool aspectCorrection = false;
};
PictureLayout LayoutFromSettings();

// The height a picture of this height is shown with.
int ShownHeight(int pictureHeight, bool aspectCorrection);

// The client area after choosing Small or Normal: 320 x 200 or 640 x 400
// (320 x 240 or 640 x 480 under aspect correction), moved so that the old
// client area's centre stays where it was. Maximized leaves the rectangle as
// it is (the window manager sizes it).
Rect SizedClientRect(const Rect& oldClient, WindowSizeChoice size, bool aspectCorrection = false);
// Full screen shows the chosen mode as large as the screen allows with its
// aspect ratio kept, centred (bars left and right, or above and below).
Rect FitMode(int screenWidth, int screenHeight, int modeWidth, int modeHeight);
// Where a picture of the given size goes in the view: stretched over the
// whole view with doStretch; else at its own size, centred with doCenter or
// at the top-left corner.
Rect PictureRect(const Rect& view, int pictureWidth, int pictureHeight, const SurfaceOptionSet& options);

// The OpenGL driver keeps at least 14 ms (counted modulo 64) between buffer
// swaps: the milliseconds still to wait when `sinceLastSwap` have passed.
int OpenGLSwapWait(uint32_t sinceLastSwap);

// The largest whole multiple of width x height that fits the area, centred;
// a picture larger than the area is fitted to it instead.
Rect IntegerScaledRect(const Rect& area, int width, int height);
// Where a picture of the given size goes on the screen in full screen.
// Without display options: the chosen mode fitted to the screen, the
// picture placed in the mode as PictureRect says and scaled with it. With
// them the picture is centred: at whole multiples, and at 4:3.
Rect FullScreenPictureRect(const Rect& screen, int modeWidth, int modeHeight, int pictureWidth, int pictureHeight,
                           const SurfaceOptionSet& options, const PictureLayout& layout);
// Where it goes in the window's view: as PictureRect says, or fitted at 4:3
// under aspect correction (whole multiples are for full screen only).
Rect WindowPictureRect(const Rect& view, int pictureWidth, int pictureHeight, const SurfaceOptionSet& options,
                       const PictureLayout& layout);
// Depth of the surface for the chosen full-screen depth: 8, 15, 16 or 32.
int SurfaceDepthFor(int chosenDepth);

class DisplayController : public PresentDisplay {
public:
    bool IsFullScreen() const { return fullScreen_; }
    uint8_t Driver() const { return driver_; }
    SurfaceOptionSet& Options() { return options_; }
    const SurfaceOptionSet& Options() const { return options_; }
    bool OpenGLReady() const { return openGLReady_; }
    // The OpenGL view the frame is zoomed to.
    int GLViewWidth() const { return glViewWidth_; }
    int GLViewHeight() const { return glViewHeight_; }

    // Window creation: the options are set and the driver of the Driver
    // setting is started.
    void StartUp();
    // Window destruction: the running driver is released.
    void ShutDown();
    // Called once the main window's first tick has run; before that a
    // resize does not touch the presentation.
    void SetShellStarted() { shellStarted_ = true; }

    void ToggleFullScreen();
    // A driver chosen from a Graphics submenu. In full screen the caller goes
    // through a window (see TMainForm).
    void SetGraphicsDriver(uint8_t driver);
    void SetWindowSize(uint8_t size);
    // The client area changed.
    void FormResize();
    // The frame may be drawn: always with OpenGL, else when the surface can.
    bool MayDraw();
    // The display options changed: the window takes the corrected size and
    // the picture is shown again in its new place.
    void PictureLayoutChanged();
    // Where a picture of this size is shown (window coordinates). The
    // surface driver follows the stretch and centre options; the OpenGL
    // driver always fills the view.
    Rect ShownPictureRect(int pictureWidth, int pictureHeight, bool followOptions);

    // The frame timer's measured rate, ticks per second.
    virtual int FrameRate() = 0;
    // Slow Down on the sleeping path: the tick takes this much longer.
    virtual void SlowDownSleep(int milliseconds) = 0;

    DisplayState PresentState() override;

    // The picture last presented, as the presenter produced it (640 x 400 or
    // 320 x 200), in rows of RGB bytes: what a screenshot saves. False when
    // nothing has been shown yet.
    virtual bool PresentedPicture(std::vector<uint8_t>& rgb, int& width, int& height) const { return false; }

protected:
    // Device steps. StartDriver answers whether the driver runs.
    virtual bool StartDriver(uint8_t driver) = 0;
    virtual void ReleaseDriver() = 0;
    // Window <-> full screen (no driver is running during the change).
    virtual void ShowFullScreen(bool on) = 0;
    virtual void ApplyWindowSize(uint8_t size) = 0;
    // The size of the view the picture goes into (the client area below the
    // menu bar, or the screen in full screen).
    virtual Rect ViewRect() = 0;
    // The whole screen in full screen (window coordinates).
    virtual Rect ScreenRect() = 0;
    // The device side of a resize (the OpenGL viewport).
    virtual void ApplyView(const Rect& view) {}
    virtual bool SurfaceCanDraw() = 0;

    bool fullScreen_ = false;
    uint8_t driver_ = DriverDirectX;
    bool driverRunning_ = false;
    bool openGLReady_ = false;
    bool shellStarted_ = false;
    SurfaceOptionSet options_ = FormSurfaceOptions;
    int glViewWidth_ = 0, glViewHeight_ = 0;

private:
    void Release();
    void Start();
    void ReapplyHighResolution();
};

} // namespace wob
