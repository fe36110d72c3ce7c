#include "shell/WindowedRunner.h"

#include "audio/AudioDevice.h"
#include "gameflow/GameFlow.h"
#include "platform/DisplayOverlay.h"
#include "platform/Gamepad.h"
#include "platform/OpenALDevice.h"
#include "platform/SdlDisplay.h"
#include "platform/WindowSystem.h"
#include "shell/MainForm.h"
#include "shell/MenuShell.h"
#include "shell/Screenshots.h"
#include "data/Archive.h"
#include "shell/StageSource.h"

#include <climits>
#include <cstdio>
#include <string>

namespace wob {

namespace {

DisplayOverlay* Overlay = nullptr;

class SdlDevice final : public ShellDevice {
public:
    void ShowError(const std::string& text) override { ShowErrorBox(text, display); }
    void Present() override { display.Flip(); }
    uint8_t PollJoystick() override { return gamepadReady ? gamepad.Poll() : 0; }
    void SetCaption(const std::string& caption) override { display.SetCaption(caption.c_str()); }
    DisplayController* Display() override { return &display; }

    SdlDisplay display;
    Gamepad gamepad;
    bool gamepadReady = false;
};

// The window's events, routed to the main window's handlers.
class FormEvents final : public WindowEvents {
public:
    FormEvents(TMainForm& form, SdlDevice& device) : form_(form), device_(device) {}

    void Closed() override { form_.FormClose(); }
    void FocusGained() override
    {
        // FormActivate: ticks resume; none are owed for the time away.
        active = true;
        device_.display.Pacer().Restart(ClockNow());
    }
    void FocusLost() override { active = false; } // FormDeactivate
    void Resized() override { device_.display.FormResize(); }
    void MouseLeft() override { mouseY = INT_MAX; }
    void MouseMoved(int y) override { mouseY = y; }
    void KeyDown(uint16_t virtualKey, bool ctrl, bool shift, bool alt) override
    {
        form_.FormKeyDown(virtualKey, ctrl, shift, alt);
    }
    void KeyUp(uint16_t virtualKey) override { form_.FormKeyUp(virtualKey); }
    void CharTyped(uint8_t character) override { form_.FormKeyPress(character); }

    bool active = true;
    int mouseY = INT_MAX;

private:
    TMainForm& form_;
    SdlDevice& device_;
};

} // namespace

void SetDisplayOverlay(DisplayOverlay* overlay) { Overlay = overlay; }

int RunWindowed(const RunnerOptions& options)
{
    if (!StartWindowSystem()) {
        std::fprintf(stderr, "wobbert2: cannot open a window: %s\n", WindowSystemError().c_str());
        return 2;
    }
    if (!DisplayFound()) {
        // Running on unseen would only look like a hang.
        StopWindowSystem();
        std::fprintf(stderr, "wobbert2: found no display to open the window on (DISPLAY and WAYLAND_DISPLAY are "
                             "not set); use --headless to run without one\n");
        return 2;
    }
    int status = 0;
    {
        const bool soundDevice = InstallSystemAudio();
        if (!soundDevice)
            std::fprintf(stderr, "wobbert2: no sound device found; the game plays without sound\n");
        // The menu bar and dialogs, unless a test put its own overlay in.
        MenuShell menus;
        const bool ownOverlay = Overlay == nullptr;
        if (ownOverlay)
            Overlay = &menus;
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
            std::fprintf(stderr, "cannot open a window: %s\n", WindowSystemError().c_str());
            StopWindowSystem();
            return 2;
        }
        device.gamepadReady = device.gamepad.Init();
        // F12's pictures; the worker finishes its last one before the window goes.
        ScreenshotWriter screenshots(ChooseScreenshotFolder(ReadFolderEnvironment(), SavesFolder()));
        TMainForm form(device);
        form.SetScreenshots(&screenshots);
        // A stage source that cannot be played says why in a box; the
        // window then closes without starting the game.
        // A reload that fails shows why in a box over the old stage.
        const auto report = [&device, &menus, ownOverlay](const std::string& problem) {
            std::fprintf(stderr, "wobbert2: %s\n", problem.c_str());
            if (ownOverlay)
                menus.Menus().ShowMessage(DialogKind::Error, problem);
        };
        std::string sourceError;
        const bool playable = options.stageFile.empty() || PlayFromSource(options, form, report, sourceError);
        if (!playable) {
            device.ShowError("wobbert2: " + sourceError); // on standard error too
            status = 2;
        }
        menus.Attach(&device.display, &form, soundDevice);
        if (ownOverlay)
            form.SetMenus(&menus.Menus());
        if (playable)
            form.FormCreate();
        if (options.start)
            form.AfterStartUp = [&options] {
                StartStageDirectly(options.startSet, options.startStage, options.startDifficulty);
            };

        FramePacer& pacer = device.display.Pacer();
        const uint64_t freq = ClockFrequency();
        const uint64_t audioStart = ClockNow();
        pacer.Restart(audioStart);
        int64_t audioClock = 0;
        FormEvents events(form, device);
        bool running = playable;
        while (running) {
            running = DeliverWindowEvents(events, device.gamepad, Overlay);
            if (!running || form.Closed() || menus.CloseRequested())
                break;

            // The 10 ms music service runs on the real clock, focus or not.
            uint64_t now = ClockNow();
            const int64_t audioNow = static_cast<int64_t>((now - audioStart) * AudioClockRate / freq);
            form.PassTime(audioNow - audioClock);
            audioClock = audioNow;

            device.display.UpdateCursor(events.active, events.mouseY);
            const bool modal = Overlay && Overlay->Modal();
            if (!events.active || modal) {
                // No ticks: the game stands still while the window is in the
                // background or a box is open over it.
                if (modal)
                    device.display.Repaint();
                WaitForEvents(10);
                pacer.Restart(ClockNow());
                continue;
            }

            const int due = pacer.TakeDue(now);
            if (due == 0) {
                const uint64_t next = pacer.NextDue();
                const uint64_t wait = next > now ? (next - now) * 1000 / freq : 0;
                WaitForEvents(wait > 0 ? static_cast<int>(wait) : 1);
                continue;
            }
            // Steps that fell due while the last picture was being shown run
            // now; only the last of them is shown.
            for (int i = 0; i < due && running; ++i) {
                device.display.SetFlipWanted(i == due - 1);
                if (!form.DXTimerTimer()) {
                    running = false;
                    status = form.ExitCode();
                }
                pacer.CountStep(ClockNow());
            }
            device.display.SetFlipWanted(true);
        }
    }
    StopWindowSystem();
    return status;
}

} // namespace wob
