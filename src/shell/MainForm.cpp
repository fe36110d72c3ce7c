#include "shell/MainForm.h"

#include "audio/Music.h"
#include "audio/Sound.h"
#include "data/Archive.h"
#include "data/Joystick.h"
#include "data/Settings.h"
#include "gameflow/FlowLinks.h"
#include "gameflow/GameFlow.h"
#include "gameflow/menus/Menus.h"
#include "play/Keyboard.h"
#include "play/PlayModes.h"
#include "shell/Screenshots.h"
#include "ui/WindowMenus.h"
#include "video/DisplayController.h"
#include "video/Present.h"
#include "video/Screen.h"

#include <ctime>
#include <cstdio>
#include <string>
#include <vector>

namespace wob {

void TMainForm::FormCreate()
{
    ReadSettings();
    MusicEnabled = GameSettings.EnableOpenAL;
    // A full-screen start is carried out by the first tick.
    if (GameSettings.FullScreen)
        pendingScreen_ = 1;
    if (DisplayController* display = device_.Display())
        display->StartUp();
}

namespace {

// The two-note confirmation of a display key: rising when an option went on,
// falling when it went off.
void PlayConfirmation(bool on)
{
    PlaySound("wavXylofoon", 0, 0, on ? -119 : -112, 0);
    PlaySound("wavXylofoon", 0, 0, on ? -124 : -107, 6);
}

} // namespace

void TMainForm::ToggleFullScreen()
{
    DisplayController* display = device_.Display();
    if (!display)
        return;
    display->ToggleFullScreen();
    // No menu bar in full screen; the language's bar comes back in a window.
    if (menus_)
        menus_->FullScreenChanged(display->IsFullScreen());
}

void TMainForm::SwitchDriver(uint8_t driver)
{
    DisplayController* display = device_.Display();
    if (!display)
        return;
    if (display->IsFullScreen()) {
        ToggleFullScreen();
        display->SetGraphicsDriver(driver);
        ToggleFullScreen();
    } else {
        display->SetGraphicsDriver(driver);
    }
}

bool TMainForm::DXTimerTimer()
{
    if (closed_)
        return false;

    // Joystick: directions, A = button 1 or 4, B = button 2 or 3.
    const uint8_t bits = GameSettings.UseJoystick ? device_.PollJoystick() : 0;
    JoystickInputs.up = bits & JoyUp;
    JoystickInputs.down = bits & JoyDown;
    JoystickInputs.left = bits & JoyLeft;
    JoystickInputs.right = bits & JoyRight;
    JoystickInputs.buttonA = bits & (JoyButton1 | JoyButton4);
    JoystickInputs.buttonB = bits & (JoyButton2 | JoyButton3);

    DisplayController* display = device_.Display();
    if (!shellStarted_) {
        InitScreen();
        AttachPresenter(display);
        InitMusic(ProgramDir().c_str());
        BindWaveList(ProgramDir().c_str());
        InitGame();
        if (!Flow.StartupError.empty()) {
            device_.ShowError(Flow.StartupError);
            exitCode_ = 2;
            shellClosing_ = true;
            closed_ = true;
            return false;
        }
        shellStarted_ = true;
        shellClosing_ = false;
        if (display)
            display->SetShellStarted();
        if (AfterStartUp)
            AfterStartUp();
        GameStep(); // its answer is not looked at on this tick
        if (menus_) {
            // The sound and music items and devices follow the settings.
            menus_->SyncSoundItem();
            menus_->SyncMusicItem();
        }
        // The background item is brought in line on this very tick.
        rememberedBackground_ = !GameSettings.Background;
        rememberedLanguage_ = GameSettings.Language;
        if (menus_)
            menus_->InstallMenuBar();
        device_.SetCaption("Wobbert II");
        // The window size last chosen; Small leaves the window as created,
        // unless the picture is shown at 4:3.
        if (display && (GameSettings.Size != SizeSmall || GameSettings.AspectCorrection))
            display->SetWindowSize(GameSettings.Size);
        if (menus_) {
            menus_->AddGraphicsDriverItems();
            menus_->SlowDown1Click();
            menus_->SlowDown1Click();
            menus_->RefreshHighResolutionChecks();
            menus_->RefreshDisplayChecks();
        }
        SetFilterMode(GameSettings.HighResolution);
    }

    if (menus_) {
        if (GameSettings.Background != rememberedBackground_) {
            menus_->SetBackgroundItem(Flow.InPlay, GameSettings.Background);
            rememberedBackground_ = GameSettings.Background;
        }
        if (GameSettings.Language != rememberedLanguage_) {
            menus_->InstallMenuBar();
            rememberedLanguage_ = GameSettings.Language;
        }
    }

    TakeGameMenuRequests();

    // A graphics driver asked for by the game's own menu.
    if (pendingDriver_ >= 0) {
        if (display && pendingDriver_ != display->Driver())
            SwitchDriver(static_cast<uint8_t>(pendingDriver_));
        pendingDriver_ = -1;
    }
    // Full screen or a window, asked for at start-up or by the game's menu:
    // only a request for the other mode switches.
    if (pendingScreen_ >= 0) {
        if (display && (pendingScreen_ == 1) != display->IsFullScreen())
            ToggleFullScreen();
        pendingScreen_ = -1;
    }

    if ((!display || display->MayDraw()) && !shellClosing_) {
        if (!GameStep()) {
            FormClose();
            return false;
        }
        // Slow Down: a longer tick where the display waits for its flip (or
        // with OpenGL), else play frames are skipped.
        if (GameSettings.SlowDown != 0) {
            if (display && (display->Driver() == DriverOpenGL || display->Options().Has(doFlip)))
                display->SlowDownSleep(GameSettings.SlowDownValue * 5);
            else if (FrameSkip == 0)
                FrameSkip = -(GameSettings.SlowDownValue + 1);
        }
        device_.Present();
        if (screenshotWanted_)
            TakeScreenshot();
        if (showFps_) {
            ShownFrameRate = display ? display->FrameRate() : 0;
            device_.SetCaption("Wobbert II (" + std::to_string(ShownFrameRate) + " fps)");
        }
    }
    return true;
}

void TMainForm::TakeGameMenuRequests()
{
    // Settings the game's own menu changed: the window carries them out and
    // its menu bar shows them, one tick later.
    WindowRequestState& r = WindowRequests;
    if (r.driver >= 0) {
        pendingDriver_ = r.driver;
        GameSettings.Driver = static_cast<uint8_t>(r.driver);
        if (menus_) {
            menus_->SetChecked(miDriverDirectX, r.driver == 0);
            menus_->SetChecked(miDriverOpenGL, r.driver == 1);
        }
    }
    if (r.screenMode >= 0)
        pendingScreen_ = r.screenMode;
    if (r.highResolutionChanged) {
        SetFilterMode(GameSettings.HighResolution);
        if (menus_)
            menus_->RefreshHighResolutionChecks();
    }
    if (r.musicChanged) {
        if (menus_)
            menus_->SyncMusicItem();
        else
            SetMusicOn(GameSettings.PlayMusic);
    }
    if (r.soundsChanged && menus_)
        menus_->SyncSoundItem();
    r = WindowRequestState{};
}

void TMainForm::TimerTimer()
{
    if (shellStarted_ && !closed_)
        MusicTimerService();
}

namespace {
TMainForm* gServicedForm = nullptr;
void ServiceForm()
{
    if (gServicedForm)
        gServicedForm->TimerTimer();
}
} // namespace

void TMainForm::PassTime(int64_t units)
{
    gServicedForm = this;
    AdvanceVirtualAudio(units, ServiceForm);
    gServicedForm = nullptr;
}

namespace {
// W, A, S and D steer like the arrow keys, except while a name is typed.
uint16_t SteeringKey(uint16_t vk)
{
    if (KeyboardTyping)
        return vk;
    switch (vk) {
    case 'W': return VkUp;
    case 'A': return VkLeft;
    case 'S': return VkDown;
    case 'D': return VkRight;
    default: return vk;
    }
}
} // namespace

void TMainForm::TakeScreenshot()
{
    screenshotWanted_ = false;
    DisplayController* display = device_.Display();
    std::vector<uint8_t> rgb;
    int width = 0, height = 0;
    if (!display || !display->PresentedPicture(rgb, width, height)) {
        std::fprintf(stderr, "wobbert2: no picture shown yet for the screenshot\n");
        return;
    }
    // The copy is all the tick pays; encoding and writing are the worker's.
    screenshots_->Take(std::move(rgb), width, height, std::time(nullptr));
}

void TMainForm::FormKeyDown(uint16_t vk, bool ctrl, bool shift, bool alt)
{
    constexpr uint16_t VkF5 = 116;
    if (vk == VkF5 && ReloadStage && shellStarted_) {
        ReloadStage();
        return;
    }
    // The screenshot key never reaches the game: play goes on untouched.
    if (vk == ScreenshotKey && screenshots_) {
        screenshotWanted_ = true;
        return;
    }
    vk = SteeringKey(vk);
    KeyEvent(vk, true);
    // Pause freezes the play step; each further Pause plays one frame; any
    // other key resumes.
    if (vk == VkPause)
        ++FrameSkip;
    else
        FrameSkip = 0;

    // Display keys; they see the key after the W/A/S/D mapping.
    DisplayController* display = device_.Display();
    if (ctrl && shift && shellStarted_) {
        SurfaceOption option;
        if (vk == 'R') {
            showFps_ = !showFps_;
            PlayConfirmation(showFps_);
            device_.SetCaption("Wobbert II");
            ShownFrameRate = 0;
        } else if (display && SurfaceOptionForKey(vk, option)) {
            PlayConfirmation(display->Options().Toggle(option));
        }
    }
    // Ctrl+M music, Ctrl+S sound effects (S is the Down arrow unless a name
    // is typed), Ctrl+H high resolution off or on ("full screen only" is
    // left alone): the same handlers as the window's menu items.
    if (ctrl && shellStarted_ && menus_) {
        if (vk == 'M')
            menus_->OptionMusicClick();
        else if (vk == 'S')
            menus_->OptionSoundClick();
        else if (vk == 'H')
            menus_->ToggleHighResolution();
    } else if (ctrl && vk == 'H' && GameSettings.HighResolution != 1) {
        GameSettings.HighResolution = GameSettings.HighResolution == 0 ? 2 : 0;
        SetFilterMode(GameSettings.HighResolution);
    }
    if (display && (vk == VkF11 || (alt && vk == VkReturn)))
        ToggleFullScreen();
}

void TMainForm::FormKeyUp(uint16_t vk)
{
    if (vk == ScreenshotKey && screenshots_)
        return;
    vk = SteeringKey(vk);
    KeyEvent(vk, false);
}

void TMainForm::FormKeyPress(uint8_t character) { SetTypedChar(character); }

void TMainForm::FormClose()
{
    if (closed_ && shellClosing_)
        return;
    shellClosing_ = true;
    closed_ = true;
    // Files are only written by a game that got past its start-up, so a
    // missing or damaged DATA.DAT never overwrites the player's files.
    if (shellStarted_ && Links.SaveSaveFiles)
        Links.SaveSaveFiles(); // the save files, then the settings
    StopMusic();
    ShutdownMusic();
    ReleaseWaveList();
}

void TMainForm::SetCaption(const std::string& caption) { device_.SetCaption(caption); }

} // namespace wob
