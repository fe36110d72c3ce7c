#pragma once
// Joystick directions and the two action buttons, as the window read them this
// frame (JoystickInputs) and as the game step took them (LatchedJoystick).
namespace wob {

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
