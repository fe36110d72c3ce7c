#pragma once
#include "shell/RunnerOptions.h"

namespace wob {

class DisplayOverlay;

// What the window draws over the game (menus, boxes); set before
// RunWindowed, null for none.
void SetDisplayOverlay(DisplayOverlay* overlay);

// Runs the game in a real window until it closes; returns the exit code.
int RunWindowed(const RunnerOptions& options);

} // namespace wob
