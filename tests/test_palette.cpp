/*
 * Checks the 256-colour palette in its two layers: the stored components in PaletteTable, normally
 * 0 to 63, and the colours on display in FrameImage, which are four times as large. Small helpers
 * read either layer, so a test can tell a colour that was stored from one that was also shown; the
 * two part ways when the palette is frozen, shaded, tinted or blacked out. The colour search and
 * the remap table are compared with a slow, plain search written here. Both layers are global
 * state, so the fixture resets them around each test, and several tests reset the palette again
 * between their cases.
 */
#include "video/Palette.h"
#include "video/Screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

using namespace wob;

namespace {

class PaletteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetScreen();
        ResetPalette();
    }
    void TearDown() override
    {
        ResetPalette();
        ResetScreen();
    }
};

// Holds a colour of either layer, so the scale depends on where it came from: 63 stored is 252
// shown. The components are int so that targets below 0 or above 255 fit as well.
struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

// GoogleTest uses this operator to print both colours when a comparison fails.
std::ostream& operator<<(std::ostream& os, const Rgb& c) { return os << "(" << c.r << "," << c.g << "," << c.b << ")"; }

Rgb Shown(int index)
{
    const ColourTableEntry& e = FrameImage.colours[index];
    return {e.r, e.g, e.b};
}

Rgb Stored(int index) { return {PaletteTable[3 * index], PaletteTable[3 * index + 1], PaletteTable[3 * index + 2]}; }

// Writes past SetColour: nothing is shown, nothing is clamped, and values such as 64 or 255 can be
// stored. The index is not checked and must be 0 to 255.
void StoreRaw(int index, Rgb c)
{
    PaletteTable[3 * index] = static_cast<uint8_t>(c.r);
    PaletteTable[3 * index + 1] = static_cast<uint8_t>(c.g);
    PaletteTable[3 * index + 2] = static_cast<uint8_t>(c.b);
}

// A palette with every entry different: index i = (i mod 64, i / 4, 63 - i mod 64).
void MakeVariedPalette(uint8_t* table)
{
    // Red and blue repeat every 64 entries and green tells the repeats apart: entry 8 is (8, 2,
    // 55) and entry 200 is (8, 50, 55).
    for (int i = 0; i < 256; ++i) {
        table[3 * i] = static_cast<uint8_t>(i % 64);
        table[3 * i + 1] = static_cast<uint8_t>(i / 4);
        table[3 * i + 2] = static_cast<uint8_t>(63 - i % 64);
    }
}

// Nearest colour exactly as the rule reads, in 64-bit arithmetic, as the
// yardstick for the fast version.
int NearestByTheRule(int r, int g, int b, const std::string& excluded)
{
    // Stays 0 when every index is excluded or none is near enough, so a result of 0 can also mean
    // that nothing was found.
    int best = 0;
    // The limit of reach. One component 63 away gives (63 * 63 + 1) squared, 15760900, plus 1 for
    // each of the others, which is below it; 64 away gives 4097 squared, 16785409, which is not.
    long long bestDistance = 16777215;
    for (int i = 0; i < 256; ++i) {
        // The string is a set of byte values. Casting the index to char matches codes above 127
        // too, whether char is signed or not.
        if (excluded.find(static_cast<char>(i)) != std::string::npos)
            continue;
        // Needs 64 bits: a target of 400 against a stored 63 differs by 337, and 113570 squared is
        // about 12.9 billion.
        long long distance = 0;
        for (int k = 0; k < 3; ++k) {
            const long long d = static_cast<long long>((k == 0 ? r : k == 1 ? g : b)) - PaletteTable[3 * i + k];
            // Squaring again after adding 1 punishes one large difference more than several small
            // ones: (2, 2, 2) away costs 3 * 25 = 75, while (3, 0, 0) away costs 100 + 1 + 1 =
            // 102.
            const long long e = d * d + 1;
            distance += e * e;
        }
        // Strictly less, so among equal distances the lowest index wins.
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace

TEST_F(PaletteTest, HardwareColourIsFourTimesTheComponentModulo256)
{
    struct Case {
        int component;
        int plain, clamped;
    };
    // The plain call keeps the low byte of four times the component: 64 gives 256 and shows 0, -1
    // gives -4 and shows 252. The clamped call first limits the component to 0 to 63, giving 252
    // and 0.
    const Case cases[] = {{0, 0, 0}, {1, 4, 4}, {63, 252, 252}, {64, 0, 252}, {65, 4, 252}, {-1, 252, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        // The plain call gets red and blue and the clamped one only green, so a mix-up of
        // components would show.
        SetHardwareColour(10, c.component, 0, c.component);
        EXPECT_EQ(Shown(10), (Rgb{c.plain, 0, c.plain}));
        SetHardwareColourClamped(11, 0, c.component, 0);
        EXPECT_EQ(Shown(11), (Rgb{0, c.clamped, 0}));
    }
    EXPECT_EQ(FrameImage.colours[10].reserved, 0);
    EXPECT_EQ(Stored(10), (Rgb{0, 0, 0})); // the stored palette is not touched
}

TEST_F(PaletteTest, ColourTableCountsOnlyRealChanges)
{
    const uint32_t start = FrameImage.colourChanges;
    SetHardwareColour(4, 0, 0, 0); // already black
    BlackHardwarePalette();
    EXPECT_EQ(FrameImage.colourChanges, start);
    SetHardwareColour(4, 1, 2, 3);
    EXPECT_EQ(FrameImage.colourChanges, start + 1);
    SetHardwareColour(4, 1, 2, 3);
    SetHardwareColour(4, 65, 2, 3); // 65 shows as 4, the same as 1
    EXPECT_EQ(FrameImage.colourChanges, start + 1);
}

TEST_F(PaletteTest, IndicesOutsideThePaletteChangeNothing)
{
    uint8_t table[PaletteSize];
    MakeVariedPalette(table);
    SetPalette(table);
    const uint32_t changes = FrameImage.colourChanges;
    // These lie just before the first entry, just past the last and far outside. Entry 256 would
    // start at byte 768, right behind the table's last colour.
    for (int index : {-1, 256, 1000}) {
        SCOPED_TRACE(index);
        SetColour(index, 1, 2, 3);
        SetColourClamped(index, 1, 2, 3);
        SetHardwareColour(index, 1, 2, 3);
        EXPECT_EQ(ColourBrightness(index), 0);
    }
    EXPECT_EQ(std::memcmp(PaletteTable, table, PaletteSize), 0);
    EXPECT_EQ(FrameImage.colourChanges, changes);
}

TEST_F(PaletteTest, SetColourStoresAndShowsUnlessFrozen)
{
    struct Case {
        bool frozen, clamped;
        int component;
        Rgb stored, shown;
    };
    const Case cases[] = {
        {false, false, 30, {30, 30, 30}, {120, 120, 120}},
        {false, false, 64, {64, 64, 64}, {0, 0, 0}},
        {false, true, 64, {63, 63, 63}, {252, 252, 252}},
        {false, true, -3, {0, 0, 0}, {0, 0, 0}},
        {true, false, 30, {30, 30, 30}, {8, 8, 8}},
        {true, true, 70, {63, 63, 63}, {8, 8, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "frozen " << c.frozen << " clamped " << c.clamped << " " << c.component);
        ThawPalette();
        // A known starting colour that shows as 8. The frozen cases must still show it, whatever
        // they store.
        SetHardwareColour(7, 2, 2, 2);
        if (c.frozen)
            FreezePalette();
        if (c.clamped)
            SetColourClamped(7, c.component, c.component, c.component);
        else
            SetColour(7, c.component, c.component, c.component);
        EXPECT_EQ(Stored(7), c.stored);
        EXPECT_EQ(Shown(7), c.shown);
    }
}

TEST_F(PaletteTest, SetPaletteShowsAndClearsTheShadeUnlessFrozen)
{
    uint8_t table[PaletteSize];
    MakeVariedPalette(table);
    for (bool frozen : {false, true}) {
        SCOPED_TRACE(frozen);
        ResetPalette();
        BlackHardwarePalette();
        // Leaves a shade of -30 in force before the freeze, so the check below can tell whether
        // SetPalette cleared it.
        ShadePalette(0, 256, -30, -30, -30);
        if (frozen)
            FreezePalette();
        SetPalette(table);
        EXPECT_EQ(std::memcmp(PaletteTable, table, PaletteSize), 0);
        // Entry 200 is (8, 50, 55) in the varied palette. When frozen it stays black, although the
        // stored table has already changed.
        EXPECT_EQ(Shown(200), frozen ? (Rgb{0, 0, 0}) : (Rgb{8 * 4, 50 * 4, 55 * 4}));
        EXPECT_EQ(PaletteShade(), frozen ? -30 : 0);
    }
}

TEST_F(PaletteTest, HardwareRangeReadsTheWholeTableAbsolutely)
{
    uint8_t table[PaletteSize];
    MakeVariedPalette(table);
    // Entry 10 takes its colour from entry 10 of the table, not from the table's start, which
    // would show (0, 0, 252) here.
    SetHardwareRange(table, 10, 2);
    EXPECT_EQ(Shown(9), (Rgb{0, 0, 0}));
    EXPECT_EQ(Shown(10), (Rgb{10 * 4, 2 * 4, 53 * 4}));
    EXPECT_EQ(Shown(11), (Rgb{11 * 4, 2 * 4, 52 * 4}));
    EXPECT_EQ(Shown(12), (Rgb{0, 0, 0}));
    SetHardwareRange(table, 250, 20); // cut at the last entry
    EXPECT_EQ(Shown(255), (Rgb{63 * 4, 63 * 4, 0}));
    // Covers -2, -1 and 0. Only entry 0 is written, and still with its own colour; the cut does
    // not shift the source.
    SetHardwareRange(table, -2, 3); // cut at the first
    EXPECT_EQ(Shown(0), (Rgb{0, 0, 63 * 4}));
}

TEST_F(PaletteTest, ShadeShowsClampedOffsetsAndKeepsTheStoredPalette)
{
    // The shade reported is the mean of the three offsets, truncated toward zero. In the last case
    // blue is 60 + 4 = 64, held at 63 and shown as 252.
    struct Case {
        int dr, dg, db;
        Rgb shown; // of stored (10, 40, 60)
        int shade;
    };
    const Case cases[] = {
        {0, 0, 0, {40, 160, 240}, 0},
        {-64, -64, -64, {0, 0, 0}, -64},
        {-20, -20, -20, {0, 80, 160}, -20},
        {10, 10, 10, {80, 200, 252}, 10},
        {-1, -1, 0, {36, 156, 240}, 0},   // -2 / 3 truncates toward zero
        {5, 5, -20, {60, 180, 160}, -3},  // -10 / 3
        {12, 8, 4, {88, 192, 252}, 8},
    };
    // The expected values are the same for both rounds: shading reaches the display even when the
    // palette is frozen, which is how a fade can run.
    for (bool frozen : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "frozen " << frozen << " offsets " << c.dr << "," << c.dg << "," << c.db);
            ResetPalette();
            SetColour(5, 10, 40, 60);
            SetColour(6, 10, 40, 60);
            if (frozen)
                FreezePalette();
            ShadePalette(5, 1, c.dr, c.dg, c.db);
            EXPECT_EQ(Shown(5), c.shown);
            EXPECT_EQ(Shown(6), (Rgb{40, 160, 240})); // outside the range
            EXPECT_EQ(Stored(5), (Rgb{10, 40, 60}));
            EXPECT_EQ(PaletteShade(), c.shade);
        }
    }
}

TEST_F(PaletteTest, FrozenPaletteKeepsTheFadeUntilThawed)
{
    uint8_t table[PaletteSize];
    MakeVariedPalette(table);
    FreezePalette();
    SetPalette(table);
    // Entry 100 goes from (36, 25, 27) to (4, 0, 0), each component held at 0, and shows as (16,
    // 0, 0).
    ShadePalette(0, 256, -32, -32, -32);
    const Rgb faded = Shown(100); // stored (36, 25, 27)
    EXPECT_EQ(faded, (Rgb{16, 0, 0}));
    SetColour(100, 63, 63, 63); // an animated colour while the fade runs
    EXPECT_EQ(Shown(100), faded);
    // Shading works from the stored colours, so offsets of 0 bring out the colour stored during
    // the freeze, though the palette has not been thawed yet.
    ShadePalette(0, 256, 0, 0, 0);
    EXPECT_EQ(Shown(100), (Rgb{252, 252, 252}));
    ThawPalette();
    SetColour(100, 1, 1, 1);
    EXPECT_EQ(Shown(100), (Rgb{4, 4, 4}));
}

TEST_F(PaletteTest, SaveAndRestoreRangesRestoreShowsEvenWhileFrozen)
{
    uint8_t table[PaletteSize];
    MakeVariedPalette(table);
    SetPalette(table);
    SavePaletteRange(20, 3);
    // Overwrites the saved entries 20 to 22 and one neighbour on each side; the neighbours must
    // keep the new colour after the restore.
    for (int i = 19; i <= 23; ++i)
        SetColour(i, 1, 1, 1);
    FreezePalette();
    RestorePaletteRange(20, 3);
    EXPECT_EQ(Stored(19), (Rgb{1, 1, 1}));
    for (int i = 20; i <= 22; ++i) {
        EXPECT_EQ(Stored(i), (Rgb{i, 5, 63 - i}));
        EXPECT_EQ(Shown(i), (Rgb{4 * i, 20, 4 * (63 - i)}));
    }
    EXPECT_EQ(Stored(23), (Rgb{1, 1, 1}));
    EXPECT_EQ(PaletteBackup[3 * 19], 0); // only the saved range is in the backup

    SavePaletteRange(250, 100); // cut at the last entry
    EXPECT_EQ(PaletteBackup[3 * 255], 63);
    // Covers -5 to 0, so only entry 0 is restored. It held (0, 0, 63) until now, and black can
    // only have come from the empty backup.
    RestorePaletteRange(-5, 6);
    EXPECT_EQ(Stored(0), (Rgb{0, 0, 0})); // entry 0 was never saved
}

TEST_F(PaletteTest, GradientRunsFromTheFirstColourToOneStepShortOfTheLast)
{
    struct Case {
        const char* what;
        int count, r0, g0, b0, r1, g1, b1;
        std::vector<Rgb> ramp;
    };
    // Step h adds h * (last - first) / count, truncated toward zero, and the result is clamped.
    // From 63 to 0 in 4 steps, step 1 is 63 - 15 = 48 and step 3 is 63 - 47 = 16, so the last
    // colour itself is not reached.
    const Case cases[] = {
        {"rising", 8, 0, 0, 0, 16, 2, 0,
         {{0, 0, 0}, {2, 0, 0}, {4, 0, 0}, {6, 0, 0}, {8, 1, 0}, {10, 1, 0}, {12, 1, 0}, {14, 1, 0}}},
        {"falling truncates toward zero", 4, 63, 0, 10, 0, 0, 0, {{63, 0, 10}, {48, 0, 8}, {32, 0, 5}, {16, 0, 3}}},
        {"end above 63 clamps", 4, 0, 0, 0, 100, 0, 0, {{0, 0, 0}, {25, 0, 0}, {50, 0, 0}, {63, 0, 0}}},
        {"start below 0 clamps", 2, -10, 0, 0, 10, 0, 0, {{0, 0, 0}, {0, 0, 0}}},
        {"single entry", 1, 5, 6, 7, 60, 60, 60, {{5, 6, 7}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetPalette();
        // A marker just behind the ramp, to show that exactly count entries are written.
        SetColour(40 + c.count, 9, 9, 9);
        PaletteGradient(40, c.count, c.r0, c.g0, c.b0, c.r1, c.g1, c.b1);
        for (int h = 0; h < c.count; ++h) {
            EXPECT_EQ(Stored(40 + h), c.ramp[h]) << "step " << h;
            EXPECT_EQ(Shown(40 + h), (Rgb{4 * c.ramp[h].r, 4 * c.ramp[h].g, 4 * c.ramp[h].b})) << "step " << h;
        }
        EXPECT_EQ(Stored(40 + c.count), (Rgb{9, 9, 9}));
    }
    PaletteGradient(10, 0, 0, 0, 0, 63, 63, 63); // nothing, and no division by zero
    PaletteGradient(254, 4, 0, 0, 0, 40, 40, 40); // runs off the end of the palette
    // Entry 255 is step 1 of 4, 40 / 4 = 10: cutting off the steps beyond the palette does not
    // make the remaining ones steeper.
    EXPECT_EQ(Stored(255), (Rgb{10, 10, 10}));
}

TEST_F(PaletteTest, TintShowsAGreyPictureFromTheStoredColours)
{
    struct Case {
        Rgb stored;
        int fr, fg, fb, subtract, gain;
        Rgb shown; // in 6-bit components
    };
    // The subtraction is taken from each component, held at 0, and the brightness is green plus
    // half of red and half of blue. Each shown component is brightness * gain * factor / 126,
    // truncated and held to 0 to 63: 93 * 85 / 126 gives 62, and a factor of 126 with gain 1
    // leaves the brightness as it is.
    const Case cases[] = {
        // The game's cool grey.
        {{63, 63, 63}, 85, 90, 100, 16, 1, {62, 63, 63}},  // lum 23 + 47 + 23 = 93
        {{10, 20, 30}, 85, 90, 100, 16, 1, {7, 7, 8}},     // lum 0 + 4 + 7 = 11
        {{5, 15, 0}, 85, 90, 100, 16, 1, {0, 0, 0}},       // everything below the subtraction
        {{21, 20, 21}, 126, 126, 126, 0, 1, {40, 40, 40}}, // halves truncate: 10 + 20 + 10
        {{21, 20, 21}, 126, 126, 126, 0, 3, {63, 63, 63}},
        {{30, 30, 30}, 63, 0, -50, 0, 1, {30, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stored << " gain " << c.gain);
        ResetPalette();
        SetColour(77, c.stored.r, c.stored.g, c.stored.b);
        TintPalette(c.fr, c.fg, c.fb, c.subtract, c.gain);
        EXPECT_EQ(Shown(77), (Rgb{4 * c.shown.r, 4 * c.shown.g, 4 * c.shown.b}));
        EXPECT_EQ(Stored(77), c.stored);
    }
}

TEST_F(PaletteTest, BrightnessIsTheSumOfTheStoredComponents)
{
    SetColour(3, 10, 20, 33);
    SetColour(4, 63, 63, 63);
    // The third colour is stored without being shown; its brightness must come from the stored
    // table all the same.
    FreezePalette();
    SetColour(5, 1, 2, 3);
    EXPECT_EQ(ColourBrightness(3), 63);
    EXPECT_EQ(ColourBrightness(4), 189);
    EXPECT_EQ(ColourBrightness(5), 6);
}

TEST_F(PaletteTest, NearestColourFollowsTheSquaredPlusOneRule)
{
    struct Case {
        const char* what;
        std::vector<std::pair<int, Rgb>> entries; // the rest stay white (63, 63, 63)
        Rgb target;
        std::string excluded;
        int want;
    };
    // In the case excluded by character code, the two characters are codes 40 and 90, which rules
    // out both exact matches and leaves entry 91, one step off in blue.
    const Case cases[] = {
        {"exact match", {{30, {1, 2, 3}}}, {1, 2, 3}, "", 30},
        {"twice in the palette: lower index", {{90, {5, 5, 5}}, {40, {5, 5, 5}}}, {5, 5, 5}, "", 40},
        {"excluded by character code", {{40, {5, 5, 5}}, {90, {5, 5, 5}}, {91, {5, 5, 6}}}, {5, 5, 5},
         std::string("(Z"), 91},
        {"spread beats one large difference", {{10, {2, 2, 2}}, {11, {3, 0, 0}}}, {0, 0, 0}, "", 10},
        {"one component 63 away still counts", {{9, {63, 0, 0}}}, {0, 0, 0}, "", 9},
        {"64 away never counts", {{9, {64, 0, 0}}}, {0, 0, 0}, "", 0},
        {"nothing near enough gives 0", {}, {0, 0, 0}, std::string("\x01", 1), 0},
        {"target above the range, within reach", {{200, {63, 63, 60}}}, {120, 63, 60}, "", 200},
        {"target above the range, out of reach", {{200, {63, 63, 60}}}, {127, 63, 63}, "", 0},
        {"target below 0, within reach", {{7, {0, 0, 0}}}, {-63, 0, 0}, "", 7},
        {"target below 0, out of reach", {{7, {0, 0, 0}}}, {-64, 0, 0}, "", 0},
        {"target far away", {{7, {255, 0, 0}}}, {400, 0, 0}, "", 0},
        {"every index excluded", {{7, {0, 0, 0}}}, {0, 0, 0}, std::string(256, '\0'), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetPalette();
        // White fills the rest because it is out of reach of black: three components 63 away cost
        // about 47 million, far above the limit, so only the entries named in a case can win
        // there.
        for (int i = 0; i < 256; ++i)
            StoreRaw(i, {63, 63, 63});
        for (const auto& [index, colour] : c.entries)
            StoreRaw(index, colour);
        std::string excluded = c.excluded;
        // A string of 256 characters is a marker in the case table; it is filled here with every
        // byte value once, which excludes the whole palette.
        if (excluded.size() == 256)
            for (int i = 0; i < 256; ++i)
                excluded[i] = static_cast<char>(i);
        EXPECT_EQ(NearestColour(c.target.r, c.target.g, c.target.b, excluded), c.want);
        // The case values were given by hand, so this also checks the yardstick that the next two
        // tests rely on.
        EXPECT_EQ(NearestColour(c.target.r, c.target.g, c.target.b, excluded),
                  NearestByTheRule(c.target.r, c.target.g, c.target.b, excluded));
    }
}

TEST_F(PaletteTest, NearestColourAgreesWithTheRuleOnVariedPalettes)
{
    // A small generator with a fixed seed makes each run try the same palettes and targets, so a
    // failure can be repeated. Unsigned overflow in the multiplication wraps and is well defined.
    uint32_t seed = 12345;
    auto next = [&seed](int range) {
        seed = seed * 1103515245u + 12345u;
        // The lowest bits of such a generator repeat after short periods, so they are shifted out
        // before the remainder is taken.
        return static_cast<int>((seed >> 8) % static_cast<uint32_t>(range));
    };
    for (int palette = 0; palette < 20; ++palette) {
        // The first palette uses full bytes up to 255, beyond the usual 63; the others stay within
        // 0 to 63.
        for (int i = 0; i < PaletteSize; ++i)
            PaletteTable[i] = static_cast<uint8_t>(palette == 0 ? next(256) : next(64));
        for (int probe = 0; probe < 200; ++probe) {
            // Targets run from -40 to 99, so they fall outside the palette's usual range at both
            // ends.
            const int r = next(140) - 40, g = next(140) - 40, b = next(140) - 40;
            std::string excluded;
            if (probe % 3 == 0)
                for (int k = 0; k < 5; ++k)
                    excluded += static_cast<char>(next(256));
            ASSERT_EQ(NearestColour(r, g, b, excluded), NearestByTheRule(r, g, b, excluded))
                << "palette " << palette << " target " << r << "," << g << "," << b;
        }
    }
}

TEST_F(PaletteTest, RemapTableMapsEachColourToItsNearestShiftedColour)
{
    // A grey ramp: entry i is (i / 4) in every component, so four entries
    // share each grey and the darker grey's first entry must win.
    for (int i = 0; i < 256; ++i)
        StoreRaw(i, {i / 4, i / 4, i / 4});
    BuildRemapTable(-12, -12, -12);
    for (int i = 0; i < 256; ++i) {
        const int grey = std::max(i / 4 - 12, 0);
        // Entry 100 is grey 25, darkened to 13, whose first entry is 13 * 4 = 52. Greys below 12
        // are held at 0 and map to entry 0.
        EXPECT_EQ(RemapColour(static_cast<uint8_t>(i)), grey * 4) << "entry " << i;
    }

    uint8_t table[PaletteSize];
    MakeVariedPalette(table);
    std::memcpy(PaletteTable, table, PaletteSize);
    // An offset of -70 takes each green below 0, so clamping makes it 0 throughout: entry 200, (8,
    // 50, 55), is looked up as (13, 0, 58).
    BuildRemapTable(5, -70, 3);
    for (int i = 0; i < 256; ++i) {
        const Rgb c = Stored(i);
        // The shifted colour is clamped before the search. An unclamped target would lie further
        // off and could fall out of reach, giving 0.
        const int want = NearestByTheRule(ClampComponent(c.r + 5), ClampComponent(c.g - 70), ClampComponent(c.b + 3), "");
        EXPECT_EQ(RemapTable[i], want) << "entry " << i;
    }
}

TEST_F(PaletteTest, BlackHardwarePaletteLeavesTheStoredPalette)
{
    uint8_t table[PaletteSize];
    MakeVariedPalette(table);
    // The palette has to be on display first; after the reset alone the colours are black already
    // and the check below would prove nothing.
    SetPalette(table);
    BlackHardwarePalette();
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(Shown(i), (Rgb{0, 0, 0})) << i;
    EXPECT_EQ(std::memcmp(PaletteTable, table, PaletteSize), 0);
}
