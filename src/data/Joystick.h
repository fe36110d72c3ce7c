#pragma once
// Joystick directions and the two action buttons, as the window read them this
// frame (JoystickInputs) and as the game step took them (LatchedJoystick).
#include <cstdint>

namespace wob {

// The eight state bits a joystick device reports: four directions and
// buttons 1 to 4.
enum JoyBit : uint8_t {
    JoyUp = 1, JoyDown = 2, JoyLeft = 4, JoyRight = 8,
    JoyButton1 = 16, JoyButton2 = 32, JoyButton3 = 64, JoyButton4 = 128
};

struct JoystickState {
    bool up = false, down = false, left = false, right = false;
    bool buttonA = false; // button 1 or 4: jumps
    bool buttonB = false; // button 2 or 3: accelerates
};

extern JoystickState JoystickInputs;
extern JoystickState LatchedJoystick;
// Copied from the UseJoystick setting by each game step.
extern bool JoystickEnabled;

void LatchJoystick();
void ClearJoystick();

} // namespace wob
