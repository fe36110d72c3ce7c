// The stage table and the date flags.
#include "content/Stages.h"
#include "data/Easter.h"
#include "video/GamePalette.h"

#include <gtest/gtest.h>

using namespace wob;

// Checks a stage table lookup against sample rows, then sweeps the whole table for archive entries
// used twice or left out, and finally tests the holiday rules. The table checks rest on one layout
// rule: a stage takes three consecutive entries, header, map and blocks, so its header number
// fixes the other two. The holiday test calls the date functions directly first, then swaps the
// global clock to see the flags follow it.
TEST(StageTable, EntriesAndDescriptors)
{
    struct Case {
        StageSet set;
        int stage;
        int header;
        int divX;
        uint8_t fill0, fill3;
        int8_t band0;
        uint8_t flags2;
        bool section3;
    } cases[] = {
        {StageSet::Title, 0, 131, 3, 252, 98, 0, 0, true},
        {StageSet::Training, 0, 16, 3, 253, 255, 0, 0, false},
        {StageSet::Training, 1, 19, 6, 253, 30, 0, 0, true},
        {StageSet::Main, 0, 22, 3, 253, 255, 0, 0, true},
        {StageSet::Main, 6, 40, 2, 255, 39, 0, 0x10, true},
        {StageSet::Main, 11, 55, 3, 255, 39, -40, 0, true},
        {StageSet::Main, 17, 73, 3, 255, 255, 42, 0x11, true},
        {StageSet::Expansion, 0, 76, 3, 253, 255, 0, 0, false},
        {StageSet::Expansion, 1, 79, 3, 252, 98, 0, 0, true},
        {StageSet::Expansion, 17, 127, 3, 255, 255, 42, 0x11, true},
    };
    for (const Case& c : cases) {
        const StageEntry* e = FindStage(c.set, c.stage);
        // Stops the test on a missing stage, since the lines below dereference e.
        ASSERT_NE(e, nullptr) << c.header;
        EXPECT_EQ(e->headerEntry, c.header);
        EXPECT_EQ(e->mapEntry, c.header + 1);
        EXPECT_EQ(e->blockEntry, c.header + 2);
        EXPECT_EQ(e->descriptor.BackdropDivX, c.divX);
        EXPECT_EQ(e->descriptor.BackdropDivY, c.divX);
        // Follows the divisor: 8 for the one row with divisor 6 (training 1), 4 for divisors 2 and
        // 3.
        EXPECT_EQ(e->descriptor.reserved6[0], c.divX == 6 ? 8 : 4);
        EXPECT_EQ(e->descriptor.sectionFill[0], c.fill0);
        EXPECT_EQ(e->descriptor.sectionFill[3], c.fill3);
        EXPECT_EQ(e->descriptor.sectionBandOffset[0], c.band0);
        EXPECT_EQ(e->descriptor.sectionFlags[2], c.flags2);
        EXPECT_EQ(e->descriptor.sectionScript[3] != 0, c.section3);
        EXPECT_NE(e->descriptor.sectionScript[0], 0);
        EXPECT_EQ(e->descriptor.overlayThreshold, 248);
        EXPECT_EQ(e->descriptor.palette, GamePalette) << "one palette for every stage";
    }
    // Every level entry is used once: 16..129 and the title's 131..133.
    bool used[177] = {};
    // A second stage claiming an entry fails here, with the entry's number in the message.
    auto mark = [&used](const StageEntry* e) {
        for (int n : {e->headerEntry, e->mapEntry, e->blockEntry}) {
            EXPECT_FALSE(used[n]) << n;
            used[n] = true;
        }
    };
    mark(FindStage(StageSet::Title, 0));
    for (int s = 0; s < 2; ++s)
        mark(FindStage(StageSet::Training, s));
    for (int s = 0; s < 18; ++s) {
        mark(FindStage(StageSet::Main, s));
        mark(FindStage(StageSet::Expansion, s));
    }
    // 2 training, 18 main and 18 expansion stages at 3 entries each make 114, exactly 16 to 129.
    for (int n = 16; n <= 129; ++n)
        EXPECT_TRUE(used[n]) << n;

    // One past the end of each set, or a negative number, gives null rather than a neighbouring
    // set's stage.
    EXPECT_EQ(FindStage(StageSet::Main, 18), nullptr);
    EXPECT_EQ(FindStage(StageSet::Training, 2), nullptr);
    EXPECT_EQ(FindStage(StageSet::Expansion, -1), nullptr);
    EXPECT_EQ(FindStage(StageSet::Title, 1), nullptr);
}

TEST(Holidays, EasterAndChristmas)
{
    // Includes the earliest possible Easter, 22 March (2285), and the latest, 25 April (2038).
    struct Case {
        int year, month, day;
    } easters[] = {{1961, 4, 2}, {2000, 4, 23}, {2008, 3, 23}, {2011, 4, 24}, {2019, 4, 21},
                   {2024, 3, 31}, {2025, 4, 20}, {2026, 4, 5}, {2038, 4, 25}, {2285, 3, 22}};
    for (const Case& c : easters) {
        const CalendarDate e = EasterSunday(c.year);
        EXPECT_EQ(e.month, c.month) << c.year;
        EXPECT_EQ(e.day, c.day) << c.year;
        EXPECT_TRUE(IsEasterDay({c.year, c.month, c.day}));
        // The day before must not count; a row on the 1st would try the 2nd, so the day never
        // becomes 0.
        EXPECT_FALSE(IsEasterDay({c.year, c.month, c.day == 1 ? 2 : c.day - 1}));
    }
    EXPECT_TRUE(IsChristmas({2026, 12, 25}));
    EXPECT_TRUE(IsChristmas({2026, 12, 26}));
    EXPECT_FALSE(IsChristmas({2026, 12, 24}));
    EXPECT_FALSE(IsChristmas({2026, 11, 25}));

    Clock.Today = [] { return CalendarDate{2026, 4, 5}; };
    UpdateDateFlags();
    EXPECT_TRUE(EasterToday);
    EXPECT_FALSE(ChristmasToday);
    // The second update must also clear the Easter flag set by the first.
    Clock.Today = [] { return CalendarDate{2026, 12, 26}; };
    UpdateDateFlags();
    EXPECT_FALSE(EasterToday);
    EXPECT_TRUE(ChristmasToday);
    // The clock is global, so the fixed date would otherwise leak into later tests of this
    // process.
    Clock = ClockSource{};
}
