#pragma once
// The main window's logic: start-up, the frame tick in its fixed order,
// keyboard routing and shut-down. The window itself (or its headless twin)
// is a ShellDevice; this class is the same for both.
#include "data/Joystick.h"

#include <cstdint>
#include <functional>
#include <string>

namespace wob {

class DisplayController;
class ScreenshotWriter;
class WindowMenus;

// What the main window needs of the platform.
class ShellDevice {
public:
    virtual ~ShellDevice() = default;
    // A modal error box with an OK button; the text is in the game's 8-bit
    // character set.
    virtual void ShowError(const std::string& text) = 0;
    // Shows the finished frame.
    virtual void Present() = 0;
    // The joystick's eight state bits: up, down, left, right, buttons 1..4.
    virtual uint8_t PollJoystick() { return 0; }
    virtual void SetCaption(const std::string& caption) {}
    // The display: drivers, window or full screen, sizes, surface options,
    // the frame timer's rate. Null when there is none.
    virtual DisplayController* Display() { return nullptr; }
};

class TMainForm {
public:
    explicit TMainForm(ShellDevice& device) : device_(device) {}

    void FormCreate();
    // One frame tick; false once the window has closed.
    bool DXTimerTimer();
    // The 10 ms music service.
    void TimerTimer();
    void FormKeyDown(uint16_t virtualKey, bool ctrl, bool shift, bool alt);
    void FormKeyUp(uint16_t virtualKey);
    void FormKeyPress(uint8_t character);
    // The window closes: files are saved once.
    void FormClose();

    bool Closed() const { return closed_; }
    // 2 when the program closed because of a start-up error, else 0.
    int ExitCode() const { return exitCode_; }
    bool ShellStarted() const { return shellStarted_; }

    // Advances the audio clock by `units` of AudioClockRate, with the 10 ms
    // music service at every boundary crossed.
    void PassTime(int64_t units);

    // Requests from the game's own menus, carried out by the next tick: full
    // screen (true) or a window (false); another graphics driver.
    void RequestScreenMode(bool fullScreen) { pendingScreen_ = fullScreen ? 1 : 0; }
    void RequestDriver(uint8_t driver) { pendingDriver_ = driver; }
    // Switches the graphics driver; in full screen by way of a window.
    void SwitchDriver(uint8_t driver);
    // Full screen or back into the window, with the menu bar following.
    void ToggleFullScreen();
    // The caption shows the frame rate (Ctrl+Shift+R).
    bool ShowFps() const { return showFps_; }
    // The window's menu bar and dialogs, when the window has them.
    void SetMenus(WindowMenus* menus) { menus_ = menus; }
    void SetCaption(const std::string& caption);
    // Where F12 sends its pictures (none: F12 does nothing).
    void SetScreenshots(ScreenshotWriter* screenshots) { screenshots_ = screenshots; }

    // Run once on the first tick, right after the game has started up
    // (the runner uses it to go straight into a stage).
    std::function<void()> AfterStartUp;
    // F5 while a stage is played from its source: compile it again and
    // re-enter it (empty otherwise, and F5 is an ordinary key).
    std::function<void()> ReloadStage;

private:
    // Carries out the settings the game's own menu changed.
    void TakeGameMenuRequests();
    // Copies the picture just shown and hands it to the screenshot worker.
    void TakeScreenshot();

    ShellDevice& device_;
    bool shellStarted_ = false;
    bool shellClosing_ = false;
    bool closed_ = false;
    int exitCode_ = 0;
    bool showFps_ = false;
    int pendingScreen_ = -1; // 1 full screen, 0 window, -1 none
    int pendingDriver_ = -1;
    WindowMenus* menus_ = nullptr;
    ScreenshotWriter* screenshots_ = nullptr;
    bool screenshotWanted_ = false; // F12 was pressed: the next shown picture is saved
    bool rememberedBackground_ = false;
    int rememberedLanguage_ = -1;
};

} // namespace wob
