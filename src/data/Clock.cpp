/*
 * Answers date and seed requests through the plugged-in functions, or with fixed fallbacks.
 */
#include "data/Clock.h"

namespace wob {

ClockSource Clock;

CalendarDate Today() { return Clock.Today ? Clock.Today() : CalendarDate{}; }

uint32_t ClockSeed()
{
    const uint32_t s = Clock.Seed ? Clock.Seed() : 0x2545F491u;
    // A plugged-in seed of 0 becomes 1.
    return s != 0 ? s : 1u;
}

} // namespace wob
