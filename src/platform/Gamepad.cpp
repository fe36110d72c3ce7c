/*
 * Opens one SDL device, the first that can be opened, and turns its state into a byte of direction
 * and button bits. Init starts SDL's subsystems, then Init and HandleEvent both find devices
 * through OpenFirst, which leaves a device already held alone. At most one of controller_ and
 * joystick_ is set; Poll reads whichever it is, and instance_ tells whether a removal concerns it.
 */
#include "platform/Gamepad.h"

#include "data/Joystick.h"

#include <SDL.h>

namespace wob {

namespace {
// Stick positions beyond this count as a direction (about half way, like
// the dead zones of the old joystick set-up).
constexpr int16_t StickThreshold = 16000;
} // namespace

Gamepad::~Gamepad()
{
    // The device is closed while its subsystem still runs. SDL counts subsystem starts, so the
    // quit is made only when Init's start succeeded.
    Close();
    if (ready_)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK);
}

bool Gamepad::Init()
{
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK) != 0)
        return false;
    ready_ = true;
    OpenFirst();
    return true;
}

void Gamepad::OpenFirst()
{
    // Keeps the device in use when a second one is plugged in. It also absorbs the second notice
    // when SDL reports one pad both as a joystick and as a controller.
    if (controller_ || joystick_)
        return;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_IsGameController(i)) {
            if (SDL_GameController* c = SDL_GameControllerOpen(i)) {
                controller_ = c;
                // The index i may shift as devices come and go. Removal events carry the instance
                // id, so that is what is kept.
                instance_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
                return;
            }
        } else if (SDL_Joystick* j = SDL_JoystickOpen(i)) {
            joystick_ = j;
            instance_ = SDL_JoystickInstanceID(j);
            return;
        }
    }
}

void Gamepad::Close()
{
    if (controller_)
        SDL_GameControllerClose(static_cast<SDL_GameController*>(controller_));
    if (joystick_)
        SDL_JoystickClose(static_cast<SDL_Joystick*>(joystick_));
    controller_ = joystick_ = nullptr;
    // SDL gives no device the id -1, so with nothing open no removal event matches.
    instance_ = -1;
}

bool Gamepad::Connected() const { return controller_ || joystick_; }

void Gamepad::HandleEvent(const SDL_Event& e)
{
    if (!ready_)
        return;
    switch (e.type) {
    case SDL_JOYDEVICEADDED:
    case SDL_CONTROLLERDEVICEADDED:
        OpenFirst();
        break;
    case SDL_JOYDEVICEREMOVED:
    case SDL_CONTROLLERDEVICEREMOVED:
        // Both removal events keep the id at the same place, so jdevice serves for either. After
        // the first one Close has changed instance_, and a second event for the same pad no longer
        // matches.
        if (e.jdevice.which == instance_) {
            Close();
            OpenFirst(); // another pad may still be plugged in
        }
        break;
    default:
        break;
    }
}

uint8_t Gamepad::Poll()
{
    // Stays 0 with no device. Stick and d-pad are combined, so a stick held left with the d-pad
    // right sets both bits.
    uint8_t bits = 0;
    if (auto* c = static_cast<SDL_GameController*>(controller_)) {
        SDL_GameControllerUpdate();
        const int16_t x = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX);
        const int16_t y = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY);
        auto held = [c](SDL_GameControllerButton b) { return SDL_GameControllerGetButton(c, b) != 0; };
        if (y < -StickThreshold || held(SDL_CONTROLLER_BUTTON_DPAD_UP)) bits |= JoyUp;
        if (y > StickThreshold || held(SDL_CONTROLLER_BUTTON_DPAD_DOWN)) bits |= JoyDown;
        if (x < -StickThreshold || held(SDL_CONTROLLER_BUTTON_DPAD_LEFT)) bits |= JoyLeft;
        if (x > StickThreshold || held(SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) bits |= JoyRight;
        // Buttons 1 and 4 jump (A, Y), 2 and 3 accelerate (B, X).
        if (held(SDL_CONTROLLER_BUTTON_A)) bits |= JoyButton1;
        if (held(SDL_CONTROLLER_BUTTON_B)) bits |= JoyButton2;
        if (held(SDL_CONTROLLER_BUTTON_X)) bits |= JoyButton3;
        if (held(SDL_CONTROLLER_BUTTON_Y)) bits |= JoyButton4;
    } else if (auto* j = static_cast<SDL_Joystick*>(joystick_)) {
        SDL_JoystickUpdate();
        // A missing axis reads as centred, so a device with buttons alone still works.
        const int16_t x = SDL_JoystickNumAxes(j) > 0 ? SDL_JoystickGetAxis(j, 0) : 0;
        const int16_t y = SDL_JoystickNumAxes(j) > 1 ? SDL_JoystickGetAxis(j, 1) : 0;
        uint8_t hat = SDL_JoystickNumHats(j) > 0 ? SDL_JoystickGetHat(j, 0) : SDL_HAT_CENTERED;
        if (y < -StickThreshold || (hat & SDL_HAT_UP)) bits |= JoyUp;
        if (y > StickThreshold || (hat & SDL_HAT_DOWN)) bits |= JoyDown;
        if (x < -StickThreshold || (hat & SDL_HAT_LEFT)) bits |= JoyLeft;
        if (x > StickThreshold || (hat & SDL_HAT_RIGHT)) bits |= JoyRight;
        const uint8_t buttonBits[4] = {JoyButton1, JoyButton2, JoyButton3, JoyButton4};
        for (int b = 0; b < 4 && b < SDL_JoystickNumButtons(j); ++b)
            if (SDL_JoystickGetButton(j, b))
                bits |= buttonBits[b];
    }
    return bits;
}

} // namespace wob
