#pragma once
#include "shell/RunnerOptions.h"

namespace wob {

// Runs the game without a window or audio device on the virtual clock, as
// the options say. Returns the program's exit code.
int RunHeadless(const RunnerOptions& options);

} // namespace wob
