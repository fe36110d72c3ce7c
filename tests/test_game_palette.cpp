// The game's palette: its text form is read strictly, and the compiled
// palette keeps the colour conventions the screens rely on.
#include "video/GamePalette.h"

#include "../tools/PaletteText.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

using namespace wob;

namespace {

int Brightness(int i) { return GamePalette[i * 3] + GamePalette[i * 3 + 1] + GamePalette[i * 3 + 2]; }


TEST(PaletteText, ReadsSinglesAndRampsAndRejectsMistakes)
{
    struct Case {
        const char* what;
        std::string text;
        const char* error; // part of the message, or nullptr when it reads
    } cases[] = {
        {"one ramp", "0-255 0 0 0  63 63 63\n", nullptr},
        {"singles, ramps and comments", "# head\n0 1 2 3 # black-ish\n1-254 0 0 0 0 0 0\n255 63 63 63\n", nullptr},
        {"a colour missing", "0-254 0 0 0 0 0 0\n", "colour 255 is not given"},
        {"a colour twice", "0-255 0 0 0 0 0 0\n7 1 1 1\n", "colour 7 is given twice"},
        {"a component too large", "0 64 0 0\n1-255 0 0 0 0 0 0\n", "not within 0..63"},
        {"a ramp backwards", "10-5 0 0 0 0 0 0\n", "rising order"},
        {"an index too large", "256 0 0 0\n", "within 0..255"},
        {"a ramp short of its end colour", "0-255 0 0 0 9 9\n", "expected R G B R G B"},
        {"a stray word", "0-255 0 0 0 0 0 0 x\n", "unexpected 'x'"},
        {"not a number", "zero 0 0 0\n", "bad index"},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.text);
        uint8_t pal[768] = {};
        std::string error;
        const bool ok = wobtools::ParsePaletteText(in, pal, error);
        if (!c.error) {
            EXPECT_TRUE(ok) << c.what << ": " << error;
        } else {
            EXPECT_FALSE(ok) << c.what;
            EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
        }
    }
}

TEST(PaletteText, RampsRunEvenlyFromEndToEnd)
{
    std::istringstream in("0-3 0 10 63  9 4 0\n4-255 0 0 0 0 0 0\n");
    uint8_t pal[768] = {};
    std::string error;
    ASSERT_TRUE(wobtools::ParsePaletteText(in, pal, error)) << error;
    const int expected[4][3] = {{0, 10, 63}, {3, 8, 42}, {6, 6, 21}, {9, 4, 0}};
    for (int i = 0; i < 4; ++i)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(pal[i * 3 + c], expected[i][c]) << "colour " << i << ", component " << c;
}

TEST(GamePalette, KeepsTheConventionsOfTheScreens)
{
    EXPECT_EQ(Brightness(0), 0) << "colour 0 is black";
    for (int i = 0; i < 768; ++i)
        ASSERT_LE(GamePalette[i], 63) << "component " << i;

    // Ranges that must brighten step by step: the grey ramp a greyed picture
    // is mapped into, the raised box bevel (21 darkest .. 29 lightest), the
    // golden light frame, and the sky from zenith to horizon.
    struct { const char* what; int first, last; } rising[] = {
        {"greys", 16, 29}, {"light frame", 59, 63}, {"sky", 240, 247}, {"glow", 224, 239},
    };
    for (const auto& r : rising)
        for (int i = r.first; i < r.last; ++i)
            EXPECT_LT(Brightness(i), Brightness(i + 1)) << r.what << ": colour " << i;

    // A picture is greyed by mapping colour c to 16 + brightness(c) / 16; a
    // grey of the ramp must come back as itself, give or take one step.
    for (int i = 16; i <= 27; ++i)
        EXPECT_NEAR(16 + Brightness(i) / 16, i, 1) << "grey " << i;

    // Text on a box: the box fill (25) stands apart from the glyph shadow
    // (22) and from the sunken fill (16).
    EXPECT_GT(Brightness(25) - Brightness(22), 24);
    EXPECT_GT(Brightness(25) - Brightness(16), 100);

    // The glow range is warm: red leads blue throughout.
    for (int i = 224; i <= 239; ++i)
        EXPECT_GT(GamePalette[i * 3], GamePalette[i * 3 + 2]) << "colour " << i;
}

} // namespace
