#pragma once
// The game in a real window: the shell picks the SDL devices (display,
// gamepad, sound) and the menu overlay, then runs the window loop: events to
// the main window, the 10 ms music service on the real clock, and frame
// ticks paced at 70 a second while the window is active and no box is open.
#include "shell/RunnerOptions.h"

namespace wob {

class DisplayOverlay;

// What the window draws over the game (menus, boxes); set before
// RunWindowed, null for none.
void SetDisplayOverlay(DisplayOverlay* overlay);

// Runs the game in a real window until it closes; returns the exit code.
int RunWindowed(const RunnerOptions& options);

} // namespace wob
