/*
 * Runs the game's desktop session from SDL start-up to shutdown. RunWindowed builds the menus, the
 * device and the main form in that order, then loops: it drains the SDL events, advances the music
 * clock, and runs the ticks that the pacer says are due. Events pass through HandleEvent, which
 * offers them to the overlay before the form gets keys and text. The form reaches the screen and
 * the gamepad through SdlDevice, so a tick's picture comes back here as Present. The file-wide
 * overlay pointer is shared by the event routing, the loop and the display.
 */
#include "platform/SdlWindow.h"

#include "audio/AudioDevice.h"
#include "data/Text.h"
#include "gameflow/GameFlow.h"
#include "platform/DisplayOverlay.h"
#include "platform/Gamepad.h"
#include "platform/KeyMap.h"
#include "platform/MenuShell.h"
#include "platform/OpenALDevice.h"
#include "platform/SdlDisplay.h"
#include "shell/MainForm.h"

#include <SDL.h>

#include <climits>
#include <cstdio>

namespace wob {

namespace {

// Null means that RunWindowed puts in its own MenuShell. The display receives its copy of the
// pointer once, before the window is created, so a replacement has to be set before RunWindowed is
// called.
DisplayOverlay* Overlay = nullptr;

// The form's way to the window, the gamepad and the error box. RunWindowed declares it before the
// form, so it outlives the form that was built on it.
class SdlDevice final : public ShellDevice {
public:
    void ShowError(const std::string& text) override
    {
        const std::string utf8 = Utf8FromLatin1(text);
        std::fprintf(stderr, "%s\n", utf8.c_str());
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Wobbert II", utf8.c_str(), display.Window());
    }
    void Present() override { display.Flip(); }
    // Reads as no input (0) until RunWindowed has stored a successful Gamepad::Init.
    uint8_t PollJoystick() override { return gamepadReady ? gamepad.Poll() : 0; }
    void SetCaption(const std::string& caption) override { display.SetCaption(caption.c_str()); }
    DisplayController* Display() override { return &display; }

    SdlDisplay display;
    Gamepad gamepad;
    bool gamepadReady = false;
};

// Routes one window event to the main window's handlers. False when the
// window must close.
bool HandleEvent(const SDL_Event& ev, TMainForm& form, SdlDevice& device, bool& active, int& mouseY)
{
    device.gamepad.HandleEvent(ev);
    if (ev.type == SDL_QUIT) {
        form.FormClose();
        return false;
    }
    if (ev.type == SDL_WINDOWEVENT) {
        switch (ev.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            // FormActivate: ticks resume; none are owed for the time away.
            active = true;
            // Without the restart, the time spent in the background would count as steps to catch
            // up on.
            device.display.Pacer().Restart(SDL_GetPerformanceCounter());
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            active = false; // FormDeactivate
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            device.display.FormResize();
            break;
        case SDL_WINDOWEVENT_LEAVE:
            // INT_MAX stands for a pointer that is not in the window; the next motion event
            // replaces it with a real row.
            mouseY = INT_MAX;
            break;
        default:
            break;
        }
    }
    // Comes after the window cases, so focus and size changes take effect even when the overlay
    // claims the event. A claimed event returns true: it is used up, but the window stays open.
    if (Overlay && Overlay->HandleEvent(ev))
        return true;
    switch (ev.type) {
    case SDL_MOUSEMOTION:
        mouseY = ev.motion.y;
        break;
    case SDL_KEYDOWN: {
        const uint16_t vk = VirtualKeyFromSdlKey(ev.key.keysym.sym);
        const uint16_t mod = ev.key.keysym.mod;
        // A code of 0 means the key has no virtual-key equivalent, and the form is not told of it.
        if (vk)
            form.FormKeyDown(vk, mod & KMOD_CTRL, mod & KMOD_SHIFT, mod & KMOD_ALT);
        break;
    }
    case SDL_KEYUP: {
        const uint16_t vk = VirtualKeyFromSdlKey(ev.key.keysym.sym);
        if (vk)
            form.FormKeyUp(vk);
        break;
    }
    case SDL_TEXTINPUT: {
        const std::string c = Latin1(ev.text.text);
        // The form takes one 8-bit character at a time, so text that converts to none or to
        // several is dropped.
        if (c.size() == 1)
            form.FormKeyPress(static_cast<uint8_t>(c[0]));
        break;
    }
    default:
        break;
    }
    return true;
}

} // namespace

void SetDisplayOverlay(DisplayOverlay* overlay) { Overlay = overlay; }

int RunWindowed(const RunnerOptions& options)
{
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        std::fprintf(stderr, "cannot open a window: %s\n", SDL_GetError());
        return 2;
    }
    int status = 0;
    {
        const bool soundDevice = InstallSystemAudio();
        // The menu bar and dialogs, unless a test put its own overlay in.
        MenuShell menus;
        const bool ownOverlay = Overlay == nullptr;
        if (ownOverlay)
            Overlay = &menus;
        // Clears the pointer on each way out of the block, the early return included, so it never
        // outlasts the local MenuShell. An overlay set from outside is left in place.
        struct ForgetOverlay {
            bool own;
            ~ForgetOverlay()
            {
                if (own)
                    Overlay = nullptr;
            }
        } forget{ownOverlay};
        SdlDevice device;
        device.display.SetOverlay(Overlay);
        if (!device.display.CreateWindow()) {
            std::fprintf(stderr, "cannot open a window: %s\n", SDL_GetError());
            SDL_Quit();
            return 2;
        }
        device.gamepadReady = device.gamepad.Init();
        TMainForm form(device);
        menus.Attach(&device.display, &form, soundDevice);
        if (ownOverlay)
            form.SetMenus(&menus.Menus());
        form.FormCreate();
        if (options.start)
            form.AfterStartUp = [&options] {
                StartStageDirectly(options.startSet, options.startStage, options.startDifficulty);
            };

        FramePacer& pacer = device.display.Pacer();
        const uint64_t freq = SDL_GetPerformanceFrequency();
        const uint64_t audioStart = SDL_GetPerformanceCounter();
        pacer.Restart(audioStart);
        int64_t audioClock = 0;
        bool active = true;
        bool running = true;
        int mouseY = INT_MAX;
        while (running) {
            SDL_Event ev;
            while (running && SDL_PollEvent(&ev))
                running = HandleEvent(ev, form, device, active, mouseY);
            if (!running || form.Closed() || menus.CloseRequested())
                break;

            // The 10 ms music service runs on the real clock, focus or not.
            uint64_t now = SDL_GetPerformanceCounter();
            // The total is worked out from the start each time and only the difference is passed
            // on, so rounding does not add up. With a clock of 1000 and a frequency of 1,000,000,
            // counts of 1,500 and 3,000 give totals of 1 and 3, hence steps of 1 and 2.
            const int64_t audioNow = static_cast<int64_t>((now - audioStart) * AudioClockRate / freq);
            form.PassTime(audioNow - audioClock);
            audioClock = audioNow;

            device.display.UpdateCursor(active, mouseY);
            const bool modal = Overlay && Overlay->Modal();
            if (!active || modal) {
                // No ticks: the game stands still while the window is in the
                // background or a box is open over it.
                if (modal)
                    device.display.Repaint();
                // A null event pointer leaves the event queued for the poll above. Restarting the
                // pacer after each wait keeps steps from piling up during the pause.
                SDL_WaitEventTimeout(nullptr, 10);
                pacer.Restart(SDL_GetPerformanceCounter());
                continue;
            }

            const int due = pacer.TakeDue(now);
            if (due == 0) {
                const uint64_t next = pacer.NextDue();
                const uint64_t wait = next > now ? (next - now) * 1000 / freq : 0;
                // The wait is cut to whole milliseconds: at a frequency of 1,000,000, 7,500 counts
                // give 7 and 400 give 0. The minimum of 1 keeps the loop from spinning through the
                // last fraction.
                SDL_WaitEventTimeout(nullptr, wait > 0 ? static_cast<int>(wait) : 1);
                continue;
            }
            // Steps that fell due while the last picture was being shown run
            // now; only the last of them is shown.
            for (int i = 0; i < due && running; ++i) {
                // With three steps due, the flag is false, false, true.
                device.display.SetFlipWanted(i == due - 1);
                if (!form.DXTimerTimer()) {
                    running = false;
                    // Only a tick that ends the game sets the exit code; closing the window or
                    // leaving through the menus returns 0.
                    status = form.ExitCode();
                }
                pacer.CountStep(SDL_GetPerformanceCounter());
            }
            device.display.SetFlipWanted(true);
        }
    }
    // Comes after the block, so the form, device and menus are already destroyed while SDL was
    // still running.
    SDL_Quit();
    return status;
}

} // namespace wob
