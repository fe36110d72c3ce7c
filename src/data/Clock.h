#pragma once
// The one way the engine learns the date or gets a seed from outside: the
// program plugs in the system clock; tests and the headless runner plug in
// what they need, so that the same input gives the same game.
#include <cstdint>

namespace wob {

struct CalendarDate {
    int year = 2000;
    int month = 1; // 1..12
    int day = 1;   // 1..31
};

struct ClockSource {
    CalendarDate (*Today)() = nullptr;
    uint32_t (*Seed)() = nullptr; // a fresh seed, never 0
};

extern ClockSource Clock;

// Today's date through the plugged-in clock (1 January 2000 without one).
CalendarDate Today();
// A seed through the plugged-in clock (a fixed non-zero value without one).
uint32_t ClockSeed();

} // namespace wob
