#pragma once
// A script of input events for the headless runner, one per line:
//   T down KEY | T up KEY | T char C | T joy LIST | T close
// applied before tick T (ticks count from 1). KEY is an SDL key name; LIST is
// "none" or a comma list of up, down, left, right, b1..b4. Lines starting
// with # are comments.
#include <cstdint>
#include <string>
#include <vector>

namespace wob {

struct InputEvent {
    enum Kind { Down, Up, Char, Joy, Close } kind = Down;
    long tick = 0;
    uint16_t virtualKey = 0; // Down, Up
    uint8_t character = 0;   // Char, in the game's 8-bit character set
    uint8_t joyBits = 0;     // Joy
};

// Events in the order of their ticks (a stable order within one tick).
// False with a message naming the line when a line cannot be read.
bool ParseInputScript(const std::string& text, std::vector<InputEvent>& events, std::string& error);
bool LoadInputScript(const std::string& path, std::vector<InputEvent>& events, std::string& error);

} // namespace wob
