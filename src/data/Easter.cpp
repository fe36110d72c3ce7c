/*
 * Computes Easter Sunday in whole numbers and keeps two holiday flags, which hold the day of the
 * last UpdateDateFlags call rather than following the clock.
 */
#include "data/Easter.h"

namespace wob {

bool EasterToday = false;
bool ChristmasToday = false;

CalendarDate EasterSunday(int year)
{
    // Each division must drop its remainder. For 2024, c is 20, n is 10, i ends as 4, j as 1 and l
    // is 3, which gives 31 March.
    const int c = year / 100;
    const int n = year - 19 * (year / 19);
    const int k = (c - 17) / 25;
    int i = c - c / 4 - (c - k) / 3 + 19 * n + 15;
    i = i - 30 * (i / 30);
    i = i - (i / 28) * (1 - (i / 28) * (29 / (i + 1)) * ((21 - n) / 11));
    int j = year + year / 4 + i + 2 - c + c / 4;
    j = j - 7 * (j / 7);
    const int l = i - j;
    const int month = 3 + (l + 40) / 44;
    // month / 4 is 1 only in April, when March's 31 days come off.
    const int day = l + 28 - 31 * (month / 4);
    return {year, month, day};
}

bool IsEasterDay(const CalendarDate& d)
{
    const CalendarDate e = EasterSunday(d.year);
    return e.month == d.month && e.day == d.day;
}

bool IsChristmas(const CalendarDate& d) { return d.month == 12 && (d.day == 25 || d.day == 26); }

void UpdateDateFlags()
{
    const CalendarDate d = Today();
    EasterToday = IsEasterDay(d);
    ChristmasToday = IsChristmas(d);
}

} // namespace wob
