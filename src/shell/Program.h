#pragma once

namespace wob {

// The whole program: parses the command line, then runs the game in its
// window, or headless as the scriptable runner when --headless is given.
int RunProgram(int argc, char** argv);

// The program's own link: the game's start-up entry, which registers every
// subsystem (RegisterGame) and then lists on standard error each link still
// empty, one line each.
void RegisterProgramLinks();

} // namespace wob
