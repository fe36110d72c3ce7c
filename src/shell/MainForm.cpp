#include "shell/MainForm.h"

#include "audio/Music.h"
#include "data/Archive.h"
#include "data/Joystick.h"
#include "data/Settings.h"
#include "gameflow/FlowLinks.h"
#include "gameflow/GameFlow.h"
#include "play/Keyboard.h"
#include "play/PlayModes.h"
#include "video/Screen.h"

namespace wob {

void TMainForm::FormCreate()
{
    ReadSettings();
    MusicEnabled = GameSettings.EnableOpenAL;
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

    if (!shellStarted_) {
        InitScreen();
        InitMusic(ProgramDir().c_str());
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
        if (AfterStartUp)
            AfterStartUp();
        GameStep(); // its answer is not looked at on this tick
        device_.SetCaption("Wobbert II");
    }

    if (!shellClosing_) {
        if (!GameStep()) {
            FormClose();
            return false;
        }
        device_.Present();
    }
    return true;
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

void TMainForm::FormKeyDown(uint16_t vk, bool ctrl, bool shift, bool alt)
{
    // W, A, S and D steer like the arrow keys, except while a name is typed.
    if (!KeyboardTyping) {
        switch (vk) {
        case 'W': vk = VkUp; break;
        case 'A': vk = VkLeft; break;
        case 'S': vk = VkDown; break;
        case 'D': vk = VkRight; break;
        default: break;
        }
    }
    KeyEvent(vk, true);
    // Pause freezes the play step; each further Pause plays one frame; any
    // other key resumes.
    if (vk == VkPause)
        ++FrameSkip;
    else
        FrameSkip = 0;
}

void TMainForm::FormKeyUp(uint16_t vk)
{
    if (!KeyboardTyping) {
        switch (vk) {
        case 'W': vk = VkUp; break;
        case 'A': vk = VkLeft; break;
        case 'S': vk = VkDown; break;
        case 'D': vk = VkRight; break;
        default: break;
        }
    }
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
}

} // namespace wob
