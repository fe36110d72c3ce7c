// The presenter: the choice of present type, the colour lookups, the three
// conversions (SmoothDouble against a plain reading of its rules), the
// OpenGL frame buffer, and whole presents through the headless display.
#include "data/Settings.h"
#include "platform/NullDisplay.h"
#include "video/Present.h"
#include "video/Screen.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace wob;

namespace {

// ---------------------------------------------------------------------------
// Fixtures

// A frame whose colour table maps index i to a colour that is easy to read
// back: (i, 255 - i, i ^ 0x5A).
std::unique_ptr<FrameImageData> MakeFrame(uint8_t fill = 0)
{
    // The frame goes on the heap; its 320 x 200 pixel bytes alone would be a large local variable.
    auto f = std::make_unique<FrameImageData>();
    std::memset(f->pixels, fill, sizeof f->pixels);
    // All three channels change with i, so two indexes never share a full colour and a wrong index
    // shows up at 32 bits. Index 200, for example, gives (200, 55, 146).
    for (int i = 0; i < 256; ++i)
        f->colours[i] = ColourTableEntry{uint8_t(i), uint8_t(255 - i), uint8_t(i ^ 0x5A), 0};
    f->colourChanges = 0;
    return f;
}

// A frame of few colours so that SmoothDouble's rules fire often.
std::unique_ptr<FrameImageData> RandomFrame(unsigned seed, int colours)
{
    auto f = MakeFrame();
    // The standard fixes the sequence of mt19937 for a given seed, so a failing frame comes out
    // the same on every run.
    std::mt19937 rng(seed);
    // The values run from 1 to colours, so index 0 never occurs. A count above 255 would wrap in
    // the cast to a byte and break that.
    for (auto& row : f->pixels)
        for (uint8_t& p : row)
            p = static_cast<uint8_t>(rng() % colours + 1);
    return f;
}

// An output surface with room to spare on each row, so writes past the
// row's end show up in the padding.
struct Surface {
    Surface(int depth, int width, int height, int padBytes = 12) : depth(depth), height(height)
    {
        // Depths 15 and 16 share two-byte pixels. Any other depth falls into that branch too, so a
        // test for 24 bits has to ask for a 32-bit surface and change the depth in the view.
        const int bytes = depth == 8 ? 1 : depth == 32 ? 4 : 2;
        // The pitch counts bytes, padding included: 640 pixels at 16 bits with the default padding
        // give 640 * 2 + 12 = 1292.
        pitch = width * bytes + padBytes;
        // Every byte starts as 0xCD, the marker PaddingUntouched looks for.
        data.assign(static_cast<size_t>(pitch) * height, 0xCD);
    }
    // The view only borrows the pointer to data, so the Surface has to outlive every use of it.
    PresentSurface View() { return PresentSurface{data.data(), pitch, depth}; }
    uint32_t At(int x, int y) const
    {
        // The row offset is in bytes while x is in pixels, which is why each case below scales x
        // by its own pixel size. The copies through memcpy read the value in the machine's byte
        // order without needing an aligned address.
        const uint8_t* p = data.data() + static_cast<size_t>(y) * pitch;
        switch (depth) {
        case 8: return p[x];
        case 32: {
            uint32_t v;
            std::memcpy(&v, p + 4 * x, 4);
            return v;
        }
        default: {
            uint16_t v;
            std::memcpy(&v, p + 2 * x, 2);
            return v;
        }
        }
    }
    // Checks each row from usedBytes up to the pitch. Passing 0 covers the whole surface, which is
    // how the tests of refused targets prove that nothing at all was written.
    bool PaddingUntouched(int usedBytes) const
    {
        for (int y = 0; y < height; ++y)
            for (int i = usedBytes; i < pitch; ++i)
                if (data[static_cast<size_t>(y) * pitch + i] != 0xCD)
                    return false;
        return true;
    }
    int depth, height, pitch = 0;
    std::vector<uint8_t> data;
};

// With this lookup an 8-bit output holds the source indexes themselves, so results can be compared
// with indexes directly and no colour conversion gets in the way.
uint32_t IdentityLookup[256];
// The constructor of the one global object fills the table during static initialisation, before
// any test body runs.
struct IdentityInit {
    IdentityInit()
    {
        for (int i = 0; i < 256; ++i)
            IdentityLookup[i] = static_cast<uint32_t>(i);
    }
} identityInit;

// SmoothDouble written out plainly from its rules, one source pixel at a
// time, for comparison with the fast version.
void ReferenceSmooth(const FrameImageData& f, uint8_t out[ScaledHeight][ScaledWidth])
{
    // Every source pixel writes its own 2 x 2 block, so the loops fill the whole output and
    // nothing from an earlier call survives in out.
    for (int y = 0; y < FrameHeight; ++y)
        for (int x = 0; x < FrameWidth; ++x) {
            const uint8_t E = f.pixels[y][x];
            uint8_t tl = E, tr = E, bl = E, br = E;
            // Outside this area the pixel stays a plain square. The limits also keep the reads
            // below inside the frame: they reach two pixels left, right and down but only one up,
            // so at y = 197 the lowest row read is 199, the last one.
            if (y >= 2 && y <= 197 && x >= 3 && x <= 316) {
                // B, D, F and H are the neighbours above, left, right and below. B1 and B2 are the
                // upper left and upper right diagonals, and D2, F2 and H2 lie two steps away.
                const uint8_t B = f.pixels[y - 1][x], D = f.pixels[y][x - 1], F = f.pixels[y][x + 1],
                              H = f.pixels[y + 1][x], B1 = f.pixels[y - 1][x - 1], B2 = f.pixels[y - 1][x + 1],
                              D2 = f.pixels[y][x - 2], F2 = f.pixels[y][x + 2], H2 = f.pixels[y + 2][x];
                // Each flag marks one corner where two touching neighbours agree with each other
                // but not with the opposite two, nor with E. c0 excludes c1 and c2, and c3
                // excludes them too; only c0 with c3, or c1 with c2, can hold together.
                const bool c0 = D == B && B != F && D != H && D != E;
                const bool c1 = B == F && B != D && F != H && F != E;
                const bool c2 = D == H && D != B && H != F && D != E;
                const bool c3 = H == F && D != H && B != F && F != E;
                if (c0 || c1 || c2 || c3) {
                    // At most one of the three colour choices can apply, so their order does not
                    // matter. c0 needs D == B, which c1 and c2 forbid, and B1 cannot equal both F
                    // and H because c1 requires those two to differ. The next line works the same
                    // way with B2.
                    tl = (c1 && F2 == F && B1 == F) ? F : (c2 && H2 == H && B1 == H) ? D : c0 ? D : E;
                    tr = (c0 && D2 == D && B2 == D) ? D : (c3 && H2 == H && B2 == H) ? F : c1 ? F : E;
                    // The lower two pixels depend on their own corner alone; slopes are carried
                    // only into the upper two.
                    bl = c2 ? D : E;
                    br = c3 ? F : E;
                }
            }
            out[2 * y][2 * x] = tl;
            out[2 * y][2 * x + 1] = tr;
            out[2 * y + 1][2 * x] = bl;
            out[2 * y + 1][2 * x + 1] = br;
        }
}

// The four output pixels of source pixel (x, y) in an 8-bit 640-wide output.
std::string Quad(const Surface& s, int x, int y)
{
    // The order is top left, top right, bottom left, bottom right, the same as in the quad strings
    // of the cases. The cast to char only makes sense for 8-bit surfaces.
    std::string q;
    for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx)
            q += static_cast<char>(s.At(2 * x + dx, 2 * y + dy));
    return q;
}

} // namespace

// ---------------------------------------------------------------------------
// Type choice

TEST(PresentType, FollowsFilterModeAndDisplayMode)
{
    // The output size is not a field of the choice being tested here; it is asked for through
    // PresentWidth and PresentHeight, so each row checks those two functions as well.
    struct Case {
        uint8_t filter;
        bool fullScreen;
        int w, h;
        bool scaled;
        uint8_t type;
        int outW, outH;
    };
    // Filter 0 is off, 1 is auto and 2 is on. The rows 640 x 399 and 639 x 480 sit one pixel below
    // the limit on either side, to pin down that both width and height must reach 640 x 400.
    const Case cases[] = {
        // In a window only "on" doubles, and then smoothly.
        {0, false, 640, 400, false, PresentLoaded, 320, 200},
        {1, false, 640, 400, false, PresentLoaded, 320, 200},
        {2, false, 640, 400, true, PresentSmooth, 640, 400},
        {2, false, 320, 200, true, PresentSmooth, 640, 400}, // the mode only counts in full screen
        // A 640 x 400 mode is always doubled: blockily when high resolution is off.
        {0, true, 640, 400, true, PresentBlocky, 640, 400},
        {1, true, 640, 400, true, PresentSmooth, 640, 400},
        {2, true, 640, 400, true, PresentSmooth, 640, 400},
        // Smaller modes are never doubled; 320 x 200 is copied as it is.
        {2, true, 320, 200, true, PresentDirect, 320, 200},
        {0, true, 320, 200, true, PresentDirect, 320, 200},
        {2, true, 320, 240, false, PresentLoaded, 320, 200},
        {2, true, 640, 399, false, PresentLoaded, 320, 200},
        {2, true, 639, 480, false, PresentLoaded, 320, 200},
        // Larger modes: stretched by the display, or smoothed first.
        {0, true, 640, 480, false, PresentLoaded, 320, 200},
        {1, true, 640, 480, true, PresentSmooth, 640, 400},
        {2, true, 1024, 768, true, PresentSmooth, 640, 400},
        // Nonsense modes from a settings file are simply small.
        {2, true, 0, 0, false, PresentLoaded, 320, 200},
        {2, true, -640, 400, false, PresentLoaded, 320, 200},
    };
    for (const Case& c : cases) {
        const PresentChoice p = ChoosePresentType(c.filter, c.fullScreen, c.w, c.h);
        // The table has many rows and the checks don't stop at a failure, so the message has to
        // name the row it came from.
        const std::string what = "filter " + std::to_string(c.filter) + (c.fullScreen ? " full " : " window ") +
                                 std::to_string(c.w) + "x" + std::to_string(c.h);
        EXPECT_EQ(p.scaled, c.scaled) << what;
        EXPECT_EQ(p.type, c.type) << what;
        EXPECT_EQ(PresentWidth(p), c.outW) << what;
        EXPECT_EQ(PresentHeight(p), c.outH) << what;
    }
}

// ---------------------------------------------------------------------------
// Colour lookups

TEST(ColourLookup, PixelFormats)
{
    struct Case {
        int depth;
        int index;
        ColourTableEntry colour;
        uint32_t expected;
    };
    // Channels are cut down, not rounded. At 16 bits (4, 4, 4) loses red and blue, as 4 >> 3 is 0,
    // but keeps green as 4 >> 2 = 1, placed at bit 5: 0x0020. At 15 bits (8, 16, 24) becomes 1, 2
    // and 3 in the three fields, 0x0443.
    const Case cases[] = {
        {16, 7, {252, 252, 252, 0}, 0xFFFF},
        {16, 7, {4, 4, 4, 0}, 0x0020},                // green keeps its sixth bit
        {16, 7, {255, 0, 0, 0}, 0xF800},
        {16, 7, {0, 255, 0, 0}, 0x07E0},
        {16, 7, {0, 0, 255, 0}, 0x001F},
        {15, 7, {255, 255, 255, 0}, 0x7FFF},
        {15, 7, {8, 16, 24, 0}, 1 << 10 | 2 << 5 | 3},
        {15, 7, {7, 7, 7, 0}, 0x0000},                // below one step of five bits
        {32, 7, {0x12, 0x34, 0x56, 0x99}, 0x00123456}, // the spare byte is not copied
        {8, 77, {1, 2, 3, 0}, 77},                     // 8 bits: the index itself
        {24, 7, {1, 2, 3, 0}, 0},                      // no such surface
    };
    for (const Case& c : cases) {
        ColourTableEntry table[256] = {};
        table[c.index] = c.colour;
        // The array starts without values, so BuildColourLookup has to write the entry that is
        // read, even for the 24-bit row that expects 0.
        uint32_t lookup[256];
        BuildColourLookup(table, c.depth, lookup);
        EXPECT_EQ(lookup[c.index], c.expected) << "depth " << c.depth << " colour " << int(c.colour.r) << ","
                                               << int(c.colour.g) << "," << int(c.colour.b);
    }
}

// ---------------------------------------------------------------------------
// SmoothDouble

TEST(SmoothDouble, MatchesItsRulesOnEveryPixel)
{
    // Two, three and four colours: from long runs (slopes) to busy noise.
    static uint8_t expected[ScaledHeight][ScaledWidth];
    // The seed moves with the colour count, giving 1236, 1237 and 1238, so the three frames are
    // unrelated patterns.
    for (int colours : {2, 3, 4}) {
        auto f = RandomFrame(1234u + colours, colours);
        ReferenceSmooth(*f, expected);
        Surface out(8, ScaledWidth, ScaledHeight);
        SmoothDouble(*f, IdentityLookup, out.View());
        // Reporting stops after five mismatches per frame; a broken rule could otherwise print a
        // message for thousands of pixels.
        int mismatches = 0;
        for (int y = 0; y < ScaledHeight && mismatches < 5; ++y)
            for (int x = 0; x < ScaledWidth && mismatches < 5; ++x)
                if (out.At(x, y) != expected[y][x]) {
                    ADD_FAILURE() << colours << " colours: output (" << x << "," << y << ") is " << out.At(x, y)
                                  << ", rules give " << int(expected[y][x]);
                    ++mismatches;
                }
        EXPECT_TRUE(out.PaddingUntouched(ScaledWidth));
    }
}

TEST(SmoothDouble, Neighbourhoods)
{
    // Each picture is the 5 x 5 neighbourhood around E (the middle), the
    // rest of the frame is '.'; the four letters are TL, TR, BL, BR.
    struct Case {
        const char* name;
        // Rows run from two above E to two below. Characters serve directly as colour indexes,
        // which keeps both the pictures and the resulting quads readable.
        const char* rows[5];
        const char* quad;
    };
    // The inner corner case, traced: E, B and D are 'o' while F and H are '.', so c3 holds and BR
    // becomes '.'. H2 and B2 are '.' as well, which carries the colour to TR. TL and BL keep 'o',
    // giving "o.o.".
    const Case cases[] = {
        {"flat", {".....", ".....", ".....", ".....", "....."}, "...."},
        {"c0 alone: corner up-left", {".....", ".oo..", ".oE..", "..x..", "....."}, "oEEE"},
        {"c1 alone: corner up-right", {".....", "..oo.", "..Eo.", "..x..", "....."}, "EoEE"},
        {"c2 alone: corner down-left", {".....", "..x..", ".oE..", ".oo..", "....."}, "EEoE"},
        {"c3 alone: corner down-right", {".....", "..x..", "..Eo.", "..oo.", "....."}, "EEEo"},
        {"c0 on a shallow slope: D2 and B2 carry it to TR", {".....", "..ooo", "ooE..", "..x..", "....."}, "ooEE"},
        {"c0 with D2 but not B2 stays in TL", {".....", "..o..", "ooE..", "..x..", "....."}, "oEEE"},
        {"c1 on a shallow slope: F2 and B1 carry it to TL", {".....", "ooo..", "..Eoo", "..x..", "....."}, "ooEE"},
        {"c2 on a steep slope: H2 and B1 carry it to TL", {".....", ".ox..", ".oE..", ".oo..", "..o.."}, "oEoE"},
        {"c3 on a steep slope: H2 and B2 carry it to TR", {".....", "..xo.", "..Eo.", "..oo.", "..o.."}, "EoEo"},
        {"inner corner of a block is rounded off", {".....", ".oo..", ".oo..", ".....", "....."}, "o.o."},
        {"between two diagonals (c0 and c3)", {".....", ".aa..", ".aEb.", "..bb.", "....."}, "aEEb"},
        {"lone pixel inside one colour stays", {".....", ".oo..", ".oEo.", "..oo.", "....."}, "EEEE"},
        {"straight edge above: nothing to smooth", {".....", "ooooo", "..E..", ".....", "....."}, "EEEE"},
        {"checkerboard: nothing to smooth", {".o.o.", "o.o.o", ".o.o.", "o.o.o", ".o.o."}, "...."},
    };
    for (const Case& c : cases) {
        auto f = MakeFrame('.');
        // The centre only has to lie well inside the filtered area. Near the border the filter is
        // off and every case would come back as four times E.
        const int cx = 100, cy = 100;
        for (int r = 0; r < 5; ++r)
            for (int k = 0; k < 5; ++k)
                f->pixels[cy - 2 + r][cx - 2 + k] = static_cast<uint8_t>(c.rows[r][k]);
        Surface out(8, ScaledWidth, ScaledHeight);
        SmoothDouble(*f, IdentityLookup, out.View());
        EXPECT_EQ(Quad(out, cx, cy), c.quad) << c.name;
    }
}

// Complements the picture table by running the same corner through a 32-bit surface and a real
// colour lookup instead of bare indexes.
TEST(SmoothDouble, C0AloneSetsOnlyTheTopLeft)
{
    // Left and upper neighbours share a colour that differs from the right
    // and lower ones and from the pixel; two to the left and above-right are
    // other colours.
    auto f = MakeFrame(9);
    const int x = 50, y = 60;
    // Apart from D and B, which must match, the neighbours set here all differ, so a result taken
    // from the wrong neighbour gives a different colour. The background 9 stays in B1, F2 and H2.
    f->pixels[y][x] = 1;          // E
    f->pixels[y][x - 1] = 2;      // D
    f->pixels[y - 1][x] = 2;      // B
    f->pixels[y][x + 1] = 3;      // F
    f->pixels[y + 1][x] = 4;      // H
    // Were D2 and B2 both 2 like D, the corner would count as a shallow slope and the top right
    // pixel would change too.
    f->pixels[y][x - 2] = 5;      // D2
    f->pixels[y - 1][x + 1] = 6;  // B2
    Surface out(32, ScaledWidth, ScaledHeight);
    uint32_t lookup[256];
    BuildColourLookup(f->colours, 32, lookup);
    SmoothDouble(*f, lookup, out.View());
    // lookup[2] is 0x0002FD58, from the frame's colour (2, 253, 88). The other three pixels must
    // keep the colour of E.
    EXPECT_EQ(out.At(2 * x, 2 * y), lookup[2]);
    EXPECT_EQ(out.At(2 * x + 1, 2 * y), lookup[1]);
    EXPECT_EQ(out.At(2 * x, 2 * y + 1), lookup[1]);
    EXPECT_EQ(out.At(2 * x + 1, 2 * y + 1), lookup[1]);
}

TEST(SmoothDouble, BordersArePlainSquares)
{
    // With only two colours, corners are frequent along the border as well, so a filter reaching
    // too far would almost surely be noticed.
    auto f = RandomFrame(77, 2);
    for (int depth : {8, 16, 32}) {
        Surface out(depth, ScaledWidth, ScaledHeight);
        uint32_t lookup[256];
        BuildColourLookup(f->colours, depth, lookup);
        SmoothDouble(*f, lookup, out.View());
        for (int y = 0; y < FrameHeight; ++y)
            for (int x = 0; x < FrameWidth; ++x) {
                // Skips the filtered area. What remains are rows 0, 1, 198 and 199 and columns 0
                // to 2 and 317 to 319.
                if (y >= 2 && y <= 197 && x >= 3 && x <= 316)
                    continue;
                const uint32_t v = lookup[f->pixels[y][x]];
                const bool square = out.At(2 * x, 2 * y) == v && out.At(2 * x + 1, 2 * y) == v &&
                                    out.At(2 * x, 2 * y + 1) == v && out.At(2 * x + 1, 2 * y + 1) == v;
                if (!square) {
                    ADD_FAILURE() << "depth " << depth << ": border pixel (" << x << "," << y << ") was filtered";
                    // One wrong border pixel is enough to fail, so the test ends here instead of
                    // reporting the rest.
                    return;
                }
            }
    }
}

TEST(Doubling, SingleColourFrameStaysSingleColour)
{
    // No corner rule can fire on a flat frame, since each one needs neighbours that differ. Any
    // other value in the output comes from the copying or the colour conversion.
    auto f = MakeFrame(200);
    for (int depth : {8, 15, 16, 32}) {
        uint32_t lookup[256];
        BuildColourLookup(f->colours, depth, lookup);
        for (bool smooth : {true, false}) {
            // A new surface for each run keeps the result of the smooth pass from making the
            // blocky pass look right.
            Surface out(depth, ScaledWidth, ScaledHeight);
            (smooth ? SmoothDouble : BlockyDouble)(*f, lookup, out.View());
            bool same = true;
            for (int y = 0; y < ScaledHeight && same; ++y)
                for (int x = 0; x < ScaledWidth && same; ++x)
                    same = out.At(x, y) == lookup[200];
            EXPECT_TRUE(same) << "depth " << depth << (smooth ? " smooth" : " blocky");
            EXPECT_TRUE(out.PaddingUntouched(ScaledWidth * (depth == 8 ? 1 : depth == 32 ? 4 : 2)));
        }
    }
}

// ---------------------------------------------------------------------------
// Blocky doubling and the direct copy

TEST(Doubling, BlockyAndDirectAtEveryDepth)
{
    // With 250 colours neighbouring pixels nearly always differ, so a pixel shifted by one column
    // or row shows up.
    auto f = RandomFrame(5, 250);
    for (int depth : {8, 15, 16, 32}) {
        uint32_t lookup[256];
        BuildColourLookup(f->colours, depth, lookup);
        const int bytes = depth == 8 ? 1 : depth == 32 ? 4 : 2;
        Surface blocky(depth, ScaledWidth, ScaledHeight);
        Surface direct(depth, FrameWidth, FrameHeight);
        BlockyDouble(*f, lookup, blocky.View());
        DirectCopy(*f, lookup, direct.View());
        // Counts source pixels instead of reporting each. One pixel adds at most one for its
        // doubled square and one for its direct copy.
        int wrong = 0;
        for (int y = 0; y < FrameHeight; ++y)
            for (int x = 0; x < FrameWidth; ++x) {
                const uint32_t v = lookup[f->pixels[y][x]];
                wrong += blocky.At(2 * x, 2 * y) != v || blocky.At(2 * x + 1, 2 * y) != v ||
                         blocky.At(2 * x, 2 * y + 1) != v || blocky.At(2 * x + 1, 2 * y + 1) != v;
                wrong += direct.At(x, y) != v;
            }
        EXPECT_EQ(wrong, 0) << "depth " << depth;
        EXPECT_TRUE(blocky.PaddingUntouched(ScaledWidth * bytes)) << "depth " << depth;
        EXPECT_TRUE(direct.PaddingUntouched(FrameWidth * bytes)) << "depth " << depth;
    }
}

TEST(Doubling, UnusableTargetsAreLeftAlone)
{
    auto f = MakeFrame(3);
    struct Case {
        const char* what;
        int depth;
        int pitchShort; // bytes missing from a row
    };
    const Case cases[] = {{"24-bit surface", 24, 0}, {"pitch one byte short", 32, 1}, {"no depth", 0, 0}};
    for (const Case& c : cases) {
        // The storage is made large enough for the depth being claimed: the 24-bit view lies over
        // 32-bit rows of 2560 bytes, and 640 three-byte pixels need only 1920. The refusal
        // therefore has to come from the depth, not from a lack of room.
        Surface out(c.depth == 24 ? 32 : c.depth == 0 ? 8 : c.depth, ScaledWidth, ScaledHeight, 0);
        PresentSurface view = out.View();
        view.depth = c.depth;
        view.pitch -= c.pitchShort;
        SmoothDouble(*f, IdentityLookup, view);
        BlockyDouble(*f, IdentityLookup, view);
        // DirectCopy writes rows of only 320 pixels, for which 2559 bytes would be plenty. To be
        // one byte short it needs its own pitch, 320 * 4 - 1 = 1279.
        DirectCopy(*f, IdentityLookup, PresentSurface{view.pixels, c.depth == 32 ? FrameWidth * 4 - c.pitchShort : view.pitch, c.depth});
        EXPECT_TRUE(out.PaddingUntouched(0)) << c.what;
    }
    // Pitch and depth are right for 640 pixels at 32 bits, so the null pointer is the only reason
    // to refuse.
    SmoothDouble(*f, IdentityLookup, PresentSurface{nullptr, 2560, 32}); // no pixels: nothing happens
    // Rows that do not start on whole pixels.
    Surface odd(32, ScaledWidth, ScaledHeight, 8);
    // The 8 spare bytes per row matter here. Moved by one byte, or with the pitch cut from 2568 to
    // 2566, the rows still hold 2560 bytes, so only the broken alignment to four bytes can be the
    // reason for refusing.
    BlockyDouble(*f, IdentityLookup, PresentSurface{odd.data.data() + 1, odd.pitch, 32});
    BlockyDouble(*f, IdentityLookup, PresentSurface{odd.data.data(), odd.pitch - 2, 32});
    EXPECT_TRUE(odd.PaddingUntouched(0));
}

// ---------------------------------------------------------------------------
// The OpenGL frame buffer

TEST(GLFrameBuffer, BottomRowFirstRedInTheHighByte)
{
    ResetPresenter();
    auto f = MakeFrame(0);
    // Two opposite corners are marked: a vertical flip alone moves them to the other two corners,
    // while a mirrored or unflipped copy would put them elsewhere.
    f->pixels[0][0] = 10;     // top-left
    f->pixels[199][319] = 20; // bottom-right
    FillGLFrame(*f);
    const ColourTableEntry& c10 = f->colours[10];
    // The top row of the frame lands in row 199 of the buffer. Colour 10 is (10, 245, 80), so the
    // expected value is 0x0AF55000, with the lowest byte zero.
    EXPECT_EQ(GLFrameBuffer[199 * 320 + 0], uint32_t(c10.r) << 24 | uint32_t(c10.g) << 16 | uint32_t(c10.b) << 8);
    const ColourTableEntry& c20 = f->colours[20];
    EXPECT_EQ(GLFrameBuffer[0 * 320 + 319], uint32_t(c20.r) << 24 | uint32_t(c20.g) << 16 | uint32_t(c20.b) << 8);

    // The second form takes a ready picture of 0x00RRGGBB pixels. Its rows are 640 wide, so the
    // buffer is indexed with 640 here and not with 320 as above, and each value moves up by eight
    // bits.
    std::vector<uint32_t> image(640 * 400, 0);
    image[0] = 0x00A1B2C3;
    image[399 * 640 + 5] = 0x00010203;
    FillGLFrame(image.data(), 640, 400);
    EXPECT_EQ(GLFrameBuffer[399 * 640], 0xA1B2C300u);
    EXPECT_EQ(GLFrameBuffer[5], 0x01020300u);
    ResetPresenter();
}

// ---------------------------------------------------------------------------
// Whole presents through the headless display

namespace {

// FrameImage, GameSettings and the presenter are global, so SetUp and TearDown both put them back.
// The table tests also call the two by hand for every row, to give each case the state of a new
// test.
class PresentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetScreen();
        ResetPresenter();
        GameSettings = SettingsDefaults;
        // A frame with a diagonal edge so that smoothing shows.
        for (int y = 0; y < FrameHeight; ++y)
            for (int x = 0; x < FrameWidth; ++x)
                FrameImage.pixels[y][x] = x > y + 60 ? 2 : 1;
        // The two colours are far apart in every channel, so the sides of the edge can be told
        // apart even after 15- or 16-bit rounding.
        FrameImage.colours[1] = ColourTableEntry{10, 20, 30, 0};
        FrameImage.colours[2] = ColourTableEntry{200, 150, 100, 0};
    }
    void TearDown() override
    {
        // The presenter has been given a pointer to display. It is reset here, while the fixture
        // and its display still exist.
        ResetPresenter();
        ResetScreen();
        GameSettings = SettingsDefaults;
    }

    // Starts the twin with a driver, mode and depth, attached to the presenter.
    void Start(uint8_t driver, bool fullScreen, int modeW, int modeH, int depth, uint8_t filter)
    {
        // StartUp takes no arguments, so driver, mode and depth can reach the display only through
        // GameSettings and have to be filled in first.
        GameSettings.Driver = driver;
        GameSettings.FullScreenWidth = static_cast<int16_t>(modeW);
        GameSettings.FullScreenHeight = static_cast<int16_t>(modeH);
        GameSettings.FullScreenDepth = static_cast<int16_t>(depth);
        display.StartUp();
        // There is only a toggle, no way to ask for a given mode, so it is used just when the
        // display did not start in the wanted one.
        if (display.IsFullScreen() != fullScreen)
            display.ToggleFullScreen();
        AttachPresenter(&display);
        SetFilterMode(filter);
    }

    NullDisplay display;
};

} // namespace

// The headless runner without a present snapshot: nobody looks at the
// picture, so the presenter makes none, on either driver.
TEST_F(PresentTest, NoPictureForADisplayNobodyLooksAt)
{
    for (uint8_t driver : {DriverDirectX, DriverOpenGL}) {
        // The framework has already called SetUp once; calling it again gives the second driver
        // the same starting point, with no presents counted.
        SetUp();
        NullDisplay unseen;
        unseen.keepsPicture = false;
        GameSettings.Driver = driver;
        unseen.StartUp();
        AttachPresenter(&unseen);
        SetFilterMode(2);
        PresentFrame();
        std::vector<uint8_t> rgb;
        int width = 0, height = 0;
        EXPECT_FALSE(unseen.SnapshotRgb(rgb, width, height)) << int{driver};
        EXPECT_EQ(LastPresent().count, 0u) << int{driver};
        // Display, driver and filter stay as they were and only this flag changes, so the flag
        // alone explains the missing picture above.
        unseen.keepsPicture = true;
        PresentFrame();
        EXPECT_TRUE(unseen.SnapshotRgb(rgb, width, height)) << int{driver};
        // The presenter still points at unseen, which is destroyed at the end of this round.
        ResetPresenter();
    }
}

TEST_F(PresentTest, EachPathProducesItsPicture)
{
    struct Case {
        const char* what;
        uint8_t driver;
        bool fullScreen;
        int modeW, modeH, depth;
        uint8_t filter;
        uint8_t type;
        int w, h;
    };
    // In the last row ChoosePresentType gives PresentDirect for the same filter and mode, but the
    // present through OpenGL is expected to be recorded as PresentLoaded. The type is therefore
    // checked on what was shown, not on the bare choice.
    const Case cases[] = {
        {"DirectX window, off: frame as it is", DriverDirectX, false, 640, 400, 32, 0, PresentLoaded, 320, 200},
        {"DirectX window, on: smoothed", DriverDirectX, false, 640, 400, 8, 2, PresentSmooth, 640, 400},
        {"DirectX 640x400, off: blocky", DriverDirectX, true, 640, 400, 16, 0, PresentBlocky, 640, 400},
        {"DirectX 320x200: direct copy", DriverDirectX, true, 320, 200, 15, 2, PresentDirect, 320, 200},
        {"DirectX 800x600, auto: smoothed", DriverDirectX, true, 800, 600, 32, 1, PresentSmooth, 640, 400},
        {"OpenGL window, on: smoothed", DriverOpenGL, false, 640, 400, 8, 2, PresentSmooth, 640, 400},
        {"OpenGL 640x400, off: blocky", DriverOpenGL, true, 640, 400, 8, 0, PresentBlocky, 640, 400},
        {"OpenGL window, off: frame as it is", DriverOpenGL, false, 640, 400, 8, 0, PresentLoaded, 320, 200},
        {"OpenGL 320x200: the frame, not a quarter", DriverOpenGL, true, 320, 200, 8, 2, PresentLoaded, 320, 200},
    };
    for (const Case& c : cases) {
        SetUp();
        Start(c.driver, c.fullScreen, c.modeW, c.modeH, c.depth, c.filter);
        PresentFrame();
        const PresentRecord& r = LastPresent();
        // Exactly one present since the SetUp of this row; a count carried over from the row
        // before would fail here.
        EXPECT_EQ(r.count, 1u) << c.what;
        EXPECT_EQ(r.choice.type, c.type) << c.what;
        EXPECT_EQ(r.openGL, c.driver == DriverOpenGL) << c.what;

        std::vector<uint8_t> rgb;
        int w = 0, h = 0;
        ASSERT_TRUE(display.SnapshotRgb(rgb, w, h)) << c.what;
        EXPECT_EQ(w, c.w) << c.what;
        EXPECT_EQ(h, c.h) << c.what;
        // Far from the edge, the picture shows the frame's colours (within
        // the rounding of 15- and 16-bit surfaces).
        const int k = w / FrameWidth;
        // Five bits per channel can lose up to 7: blue 30 comes back as 24. A difference of 8
        // allows for that and is still far from the other colour.
        const auto near = [](int a, int b) { return a - b <= 8 && b - a <= 8; };
        // The samples are frame pixels (10, 150) and (300, 10), scaled by k. 10 is not above 150 +
        // 60, so the first has colour 1; 300 is above 10 + 60, so the second has colour 2.
        const uint8_t* left = &rgb[(static_cast<size_t>(150 * k) * w + 10 * k) * 3];
        const uint8_t* right = &rgb[(static_cast<size_t>(10 * k) * w + 300 * k) * 3];
        EXPECT_TRUE(near(left[0], 10) && near(left[1], 20) && near(left[2], 30)) << c.what;
        EXPECT_TRUE(near(right[0], 200) && near(right[1], 150) && near(right[2], 100)) << c.what;
        display.ShutDown();
        TearDown();
    }
}

TEST_F(PresentTest, SmoothedPictureDiffersFromBlockyOnlyAtEdges)
{
    // In this mode both filter settings give a 640 x 400 picture, smooth for 2 and blocky for 0,
    // so the two can be compared pixel by pixel.
    Start(DriverDirectX, true, 640, 400, 32, 2);
    PresentFrame();
    std::vector<uint8_t> smooth, blocky;
    int w, h;
    ASSERT_TRUE(display.SnapshotRgb(smooth, w, h));
    SetFilterMode(0);
    PresentFrame();
    ASSERT_TRUE(display.SnapshotRgb(blocky, w, h));
    ASSERT_EQ(LastPresent().choice.type, PresentBlocky);
    // Only pixels on the staircase of the diagonal (x = y + 60) change, and
    // every row of it inside the filtered area has some.
    int differing = 0, farFromEdge = 0;
    for (int Y = 0; Y < h; ++Y)
        for (int X = 0; X < w; ++X) {
            const size_t i = (static_cast<size_t>(Y) * w + X) * 3;
            // Red alone is enough to compare, being 10 on one side of the edge and 200 on the
            // other.
            if (smooth[i] == blocky[i])
                continue;
            ++differing;
            // Halving goes back to source pixels. Distance 0 is the last pixel of colour 1 in its
            // row and 1 the first of colour 2, the two that touch the edge.
            const int distance = X / 2 - (Y / 2 + 60);
            farFromEdge += distance < -1 || distance > 1;
        }
    EXPECT_EQ(farFromEdge, 0);
    // 196 is the number of filtered rows, 2 to 197. By the rules in ReferenceSmooth each of them
    // changes two output pixels, the top right one at distance 0 and the bottom left one at
    // distance 1, so the bound leaves room.
    EXPECT_GE(differing, 196);
}

TEST_F(PresentTest, SkippedWhenTheDisplayCannotTakeIt)
{
    struct Case {
        const char* what;
        uint8_t driver;
        bool refuseLock;
        bool glNotReady;
    };
    // The middle row sets neither flag; that combination is what selects the locked surface below.
    const Case cases[] = {
        {"surface lock refused", DriverDirectX, true, false},
        {"surface busy", DriverDirectX, false, false},
        {"OpenGL not ready", DriverOpenGL, false, true},
    };
    for (const Case& c : cases) {
        SetUp();
        Start(c.driver, false, 640, 400, 32, 2);
        display.refuseLock = c.refuseLock;
        if (!c.refuseLock && !c.glNotReady)
            display.surfaceLocked = true; // cannot draw now
        // Start has to succeed first, so that the presenter is attached to a display that then
        // stops being ready.
        if (c.glNotReady)
            display.ShutDown();
        PresentFrame();
        // A skipped present must not be counted, and the display must have no picture to hand out.
        EXPECT_EQ(LastPresent().count, 0u) << c.what;
        std::vector<uint8_t> rgb;
        int w, h;
        EXPECT_FALSE(display.SnapshotRgb(rgb, w, h)) << c.what;
        display.ShutDown();
        TearDown();
    }
}

TEST_F(PresentTest, DetachedPresenterShowsNothing)
{
    // The same settings produce a smoothed picture while attached, so the count of 0 below is due
    // to the detaching alone.
    Start(DriverDirectX, false, 640, 400, 32, 2);
    AttachPresenter(nullptr);
    PresentFrame();
    EXPECT_EQ(LastPresent().count, 0u);
}
