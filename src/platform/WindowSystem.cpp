/*
 * Wraps SDL's start-up, clock, waiting, event queue and message box in plain functions, so that a
 * window loop can work without SDL types. DeliverWindowEvents empties the queue through
 * DeliverEvent, which turns SDL events into WindowEvents calls with the game's key codes and
 * characters. StartWindowSystem has to succeed before the display check or the event functions are
 * of use.
 */
#include "platform/WindowSystem.h"

#include "data/Text.h"
#include "platform/DisplayOverlay.h"
#include "platform/Gamepad.h"
#include "platform/KeyMap.h"
#include "platform/SdlDisplay.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace wob {

namespace {

// Routes one event; false on the close button.
bool DeliverEvent(const SDL_Event& ev, WindowEvents& events, Gamepad& gamepad, DisplayOverlay* overlay)
{
    gamepad.HandleEvent(ev);
    if (ev.type == SDL_QUIT) {
        events.Closed();
        return false;
    }
    if (ev.type == SDL_WINDOWEVENT) {
        switch (ev.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: events.FocusGained(); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: events.FocusLost(); break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: events.Resized(); break;
        case SDL_WINDOWEVENT_LEAVE: events.MouseLeft(); break;
        default: break;
        }
    }
    // Window events have already been reported by now, so the overlay can hold back only what
    // follows: mouse movement, keys and text.
    if (overlay && overlay->HandleEvent(ev))
        return true;
    switch (ev.type) {
    case SDL_MOUSEMOTION:
        events.MouseMoved(ev.motion.y);
        break;
    case SDL_KEYDOWN: {
        const uint16_t vk = VirtualKeyFromSdlKey(ev.key.keysym.sym);
        const uint16_t mod = ev.key.keysym.mod;
        if (vk)
            events.KeyDown(vk, mod & KMOD_CTRL, mod & KMOD_SHIFT, mod & KMOD_ALT);
        break;
    }
    case SDL_KEYUP: {
        const uint16_t vk = VirtualKeyFromSdlKey(ev.key.keysym.sym);
        if (vk)
            events.KeyUp(vk);
        break;
    }
    case SDL_TEXTINPUT: {
        const std::string c = Latin1(ev.text.text);
        // CharTyped carries a single 8-bit character; text that converts to any other length is
        // not passed on.
        if (c.size() == 1)
            events.CharTyped(static_cast<uint8_t>(c[0]));
        break;
    }
    default:
        break;
    }
    return true;
}

} // namespace

bool StartWindowSystem() { return SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) == 0; }
void StopWindowSystem() { SDL_Quit(); }
std::string WindowSystemError() { return SDL_GetError(); }

// SDL reports no driver name until video has started, which gives false here. A "dummy" driver
// counts only if SDL_VIDEODRIVER is also "dummy"; with the variable unset the result is false,
// while a name such as "x11" passes without looking at it.
bool DisplayFound()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver)
        return false;
    const std::string name = driver;
    if (name != "offscreen" && name != "dummy")
        return true;
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    return asked && name == asked;
}

uint64_t ClockNow() { return SDL_GetPerformanceCounter(); }
uint64_t ClockFrequency() { return SDL_GetPerformanceFrequency(); }
// The null pointer leaves the event that ended the wait in the queue, where DeliverWindowEvents
// picks it up.
void WaitForEvents(int milliseconds) { SDL_WaitEventTimeout(nullptr, milliseconds); }

bool DeliverWindowEvents(WindowEvents& events, Gamepad& gamepad, DisplayOverlay* overlay)
{
    SDL_Event ev;
    while (SDL_PollEvent(&ev))
        if (!DeliverEvent(ev, events, gamepad, overlay))
            return false;
    return true;
}

void ShowErrorBox(const std::string& text, SdlDisplay& display)
{
    // SDL expects UTF-8. The text goes to standard error first, so it is on record before the box
    // holds up the caller.
    const std::string utf8 = Utf8FromLatin1(text);
    std::fprintf(stderr, "%s\n", utf8.c_str());
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Wobbert II", utf8.c_str(), display.Window());
}

} // namespace wob
