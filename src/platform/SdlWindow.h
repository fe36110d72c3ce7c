#pragma once
#include "shell/RunnerOptions.h"

namespace wob {

// Runs the game in a real window until it closes; returns the exit code.
int RunWindowed(const RunnerOptions& options);

} // namespace wob
