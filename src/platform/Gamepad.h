#pragma once
// The joystick or gamepad: an SDL game controller when one is known to SDL,
// else a plain joystick. Controllers may come and go while the game runs.
#include <cstdint>

union SDL_Event;

namespace wob {

class Gamepad {
public:
    Gamepad() = default;
    Gamepad(const Gamepad&) = delete;
    Gamepad& operator=(const Gamepad&) = delete;
    ~Gamepad();

    // Needs SDL's joystick and game-controller subsystems; false without them.
    bool Init();
    // Device added or removed; other events are ignored.
    void HandleEvent(const SDL_Event& event);
    // The eight state bits: up, down, left, right, buttons 1..4 (see JoyBit).
    uint8_t Poll();
    bool Connected() const;

private:
    void OpenFirst();
    void Close();

    bool ready_ = false;
    void* controller_ = nullptr; // SDL_GameController*
    void* joystick_ = nullptr;   // SDL_Joystick* when no mapping is known
    int32_t instance_ = -1;
};

} // namespace wob
