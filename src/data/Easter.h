#pragma once
// The two holidays the game knows: Easter Sunday (eggs appear in the stages)
// and Christmas (the stage selection plays its Christmas tune).
#include "data/Clock.h"

namespace wob {

// Easter Sunday of a Gregorian year (Oudin's algorithm).
CalendarDate EasterSunday(int year);
bool IsEasterDay(const CalendarDate& d);
// 25 or 26 December.
bool IsChristmas(const CalendarDate& d);

// The flags as last computed (at program start and at every level load).
extern bool EasterToday;
extern bool ChristmasToday;
void UpdateDateFlags();

} // namespace wob
