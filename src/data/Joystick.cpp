/*
 * Copies the live joystick reading for a game step, so later input leaves that copy alone.
 */
#include "data/Joystick.h"

namespace wob {

JoystickState JoystickInputs;
JoystickState LatchedJoystick;
bool JoystickEnabled = true;

void LatchJoystick() { LatchedJoystick = JoystickInputs; }

void ClearJoystick()
{
    JoystickInputs = {};
    LatchedJoystick = {};
}

} // namespace wob
