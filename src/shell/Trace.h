#pragma once
// The runner's trace: after every tick one JSON object on one line with the
// state of the game flow, the running level, the sounds started in the tick
// and the music.
#include <cstdio>
#include <string>

namespace wob {

// The trace line of tick t (without the line end).
std::string TraceLine(long tick);

} // namespace wob
