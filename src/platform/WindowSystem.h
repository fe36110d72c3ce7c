#pragma once
// The desktop's window system as the program's window loop needs it: start
// and stop, its high-resolution clock, waiting, the events of the window in
// the game's own terms, and the error box. The loop itself (what a tick
// does, when the game stands still) belongs to the shell.
#include <cstdint>
#include <string>

namespace wob {

class DisplayOverlay;
class Gamepad;
class SdlDisplay;

// Starts video, events and timers; false when there is no desktop to open a
// window on.
bool StartWindowSystem();
void StopWindowSystem();
// The window system's last complaint.
std::string WindowSystemError();
// False when the window system started only on a stand-in with nothing to
// show on (no X or Wayland display), unless SDL_VIDEODRIVER asked for it.
bool DisplayFound();

// The high-resolution clock and its ticks per second.
uint64_t ClockNow();
uint64_t ClockFrequency();
// Sleeps until an event arrives or `milliseconds` have passed.
void WaitForEvents(int milliseconds);

// What the window reports, with keys as the game's virtual-key codes and
// typed characters in the game's 8-bit character set.
class WindowEvents {
public:
    virtual ~WindowEvents() = default;
    // The close button (no further events are delivered this round).
    virtual void Closed() = 0;
    virtual void FocusGained() = 0;
    virtual void FocusLost() = 0;
    virtual void Resized() = 0;
    virtual void MouseLeft() = 0;
    virtual void MouseMoved(int y) = 0;
    virtual void KeyDown(uint16_t virtualKey, bool ctrl, bool shift, bool alt) = 0;
    virtual void KeyUp(uint16_t virtualKey) = 0;
    virtual void CharTyped(uint8_t character) = 0;
};

// Delivers the waiting events, in order: the gamepad sees each (controllers
// come and go), then the window's own events, then the overlay may take it
// (menus and dialogs), else the keyboard and mouse go to `events`. False
// once the close button was pressed.
bool DeliverWindowEvents(WindowEvents& events, Gamepad& gamepad, DisplayOverlay* overlay);

// A modal error box over the window (also written to standard error); the
// text is in the game's 8-bit character set.
void ShowErrorBox(const std::string& text, SdlDisplay& display);

} // namespace wob
