#pragma once

namespace wob {

// The whole program: parses the command line, then runs the game in its
// window, or headless as the scriptable runner when --headless is given.
int RunProgram(int argc, char** argv);

} // namespace wob
