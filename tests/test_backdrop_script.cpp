// The backdrop painter: picture access in every mode, each part of a
// script in its order, the generator's seeding, stamps and their pictures,
// and scripts that end early or ask for too much.
#include "content/backdrops/BackdropScript.h"
#include "data/PackedStream.h"
#include "play/LevelDescriptor.h"
#include "play/levels/GameRandom.h"
#include "video/Blocks.h"
#include "video/GamePalette.h"
#include "video/Palette.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace wob;

namespace {

// Builds script bytes section by section, in the stream's order.
struct Script {
    std::vector<uint8_t> bytes;
    // The appenders return the script itself, so a chain of calls reads in stream order. The cast
    // keeps the low eight bits, so -1 and 255 give the same byte.
    Script& Byte(int v)
    {
        bytes.push_back(static_cast<uint8_t>(v));
        return *this;
    }
    Script& Bytes(std::initializer_list<int> vs)
    {
        for (int v : vs)
            Byte(v);
        return *this;
    }
    // Low byte first: Word(400) is 0x190 and gives 0x90, 0x01; a -3 cast to 16 bits gives 0xFD,
    // 0xFF.
    Script& Word(int v) { return Byte(v & 0xFF).Byte((v >> 8) & 0xFF); }
    // Low word first, so the four bytes are little-endian. It carries both the seed and the
    // picture numbers.
    Script& Ref(uint32_t v) { return Word(v & 0xFFFF).Word(v >> 16); }
};

// Mode, seed, no overlays, a plain background.
Script Head(int mode, uint32_t seed, int background)
{
    // Seven bytes: one of mode, four of seed, the overlay count and the background. A background
    // of 15 asks for a painted one: the caller must then append a fill colour and a command list
    // ended by 0 before the sections.
    Script s;
    s.Byte(mode).Ref(seed).Byte(0).Byte(background);
    return s;
}

// n empty record lists (the sections after the background).
Script& Empty(Script& s, int n)
{
    // A section starts with its record count, so a single 0 stands for a whole empty section.
    // Tests that fill some sections must still bring the total to AfterBackground.
    for (int i = 0; i < n; ++i)
        s.Byte(0);
    return s;
}

// Sections after the background: dithers, scattered stamps, stamps, bands,
// ramps, smoothing, scatter, conditional stamps, smoothing again.
constexpr int AfterBackground = 9;

// Paints the script, with null and size 0 when there is no extra script. The result is left in the
// globals (Backdrop, BackdropImage, PaletteTable) that the tests then read.
void Paint(const Script& s, const Script* extra = nullptr, int bandOffset = 0)
{
    PaintBackdrop(s.bytes.data(), s.bytes.size(), extra ? extra->bytes.data() : nullptr,
                  extra ? extra->bytes.size() : 0, bandOffset);
}

// Pictures for the stamps: 1 a 2 x 2 picture with a see-through pixel,
// 2 a packed 3 x 2 picture, 3 a picture too small for any stamp.
const uint8_t TwoByTwo[] = {1, 0, 2, 3};
std::vector<uint8_t> PackedThreeByTwo()
{
    // The first two bytes are the width 3 and the height 2, then come the rows 5 5 5 and 6 0 6.
    // The size travels inside the stream, where picture 1 has pixels alone.
    const uint8_t raw[] = {3, 2, 5, 5, 5, 6, 0, 6};
    return EncodePackedStream(raw, sizeof raw);
}
// One byte cannot fill a 2 x 2 stamp, which needs four.
const uint8_t Tiny[] = {9};

// Starts each test from reset globals and a library of four picture entries. The library points
// into the fixture's own arrays, so a test can replace an entry of pictures before it paints and
// the painter sees the new one.
class BackdropScriptTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetBackdrop();
        ResetBlocks();
        ResetPalette();
        GameRandomReset();
        // Must be filled before entry 2 takes its address; changing the vector later could move
        // the bytes and leave the entry pointing at freed memory.
        packed = PackedThreeByTwo();
        pictures[1] = {TwoByTwo, sizeof TwoByTwo};
        pictures[2] = {packed.data(), static_cast<uint32_t>(packed.size())};
        pictures[3] = {Tiny, sizeof Tiny};
        library.pictures = pictures;
        // Entry 0 stays empty and is counted, so the usable numbers are 1 to 3. Number 0 means a
        // plain rectangle, and 9 lies outside the library.
        library.pictureCount = 4;
        UseBackdropLibrary(library);
    }
    void TearDown() override { ResetBackdrop(); }

    std::vector<uint8_t> packed;
    BackdropBytes pictures[4];
    BackdropLibrary library;
};

} // namespace

// ---------------------------------------------------------------------------
// Picture access

struct AccessCase {
    const char* name;
    int mode;
    int writeRow, writeColumn, value;
    // Read position and value are given apart from the written ones, because wrapping and 4-bit
    // storage make them differ: a 5 written in 4-bit mode comes back as 240 + 5 = 245.
    int readRow, readColumn, expected;
};

TEST_F(BackdropScriptTest, PixelsReadAndWriteByTheModesRules)
{
    const AccessCase cases[] = {
        {"one byte a pixel", BackdropPicture, 3, 4, 200, 3, 4, 200},
        {"rows wrap at 256", BackdropPicture, 256 + 7, 9, 77, 7, 9, 77},
        {"columns wrap, negative too", BackdropPicture, 10, -1, 66, 10, 255, 66},
        {"4-bit: 250 is kept as 10 and reads 250", BackdropNibbles, 5, 5, 250, 5, 5, 250},
        {"4-bit: 5 reads back as 245", BackdropNibbles, 6, 5, 5, 6, 5, 245},
        {"4-bit: an odd row is the high nibble of the same byte", BackdropNibblesB, 301, 2, 0x0C, 301, 2, 252},
        {"4-bit: rows wrap at 512", BackdropNibbles, 512 + 9, 0, 3, 9, 0, 243},
        {"bands: the corner pixel is held apart", BackdropBands, 255, 255, 123, -1, -1, 123},
        {"bands: other pixels as one byte", BackdropBands, 255, 254, 124, 255, 254, 124},
    };
    for (const AccessCase& c : cases) {
        SCOPED_TRACE(c.name);
        ResetBlocks();
        Backdrop.mode = static_cast<uint8_t>(c.mode);
        WriteBackdropPixel(c.writeRow, c.writeColumn, c.value);
        EXPECT_EQ(ReadBackdropPixel(c.readRow, c.readColumn), c.expected);
    }
    // The corner pixel of band mode never reaches the shown picture, and
    // the two nibbles of one byte do not disturb each other.
    EXPECT_EQ(BackdropImage[65535], 0);
    Backdrop.mode = BackdropNibbles;
    // Rows 40 and 41 share the byte at row 20. The even row takes the low nibble (7) and the odd
    // row the high one (9), which makes 0x97; reading adds 240 and gives 247 and 249.
    WriteBackdropPixel(40, 1, 7);
    WriteBackdropPixel(41, 1, 9);
    EXPECT_EQ(ReadBackdropPixel(40, 1), 247);
    EXPECT_EQ(ReadBackdropPixel(41, 1), 249);
    EXPECT_EQ(BackdropImage[20 * 256 + 1], 0x97);
}

// ---------------------------------------------------------------------------
// The background

TEST_F(BackdropScriptTest, APlainBackgroundFillsThePictureAndHasNoCommandList)
{
    // The byte after the background colour is already the dither count.
    Script s = Head(BackdropPicture, 1, 77);
    // Nine zeros and no command list: if the painter expected one here, it would take these counts
    // for commands and run out of bytes.
    Empty(s, AfterBackground);
    Paint(s);
    EXPECT_TRUE(Backdrop.complete);
    for (int i = 0; i < 65536; i += 997)
        ASSERT_EQ(BackdropImage[i], 77) << i;
}

TEST_F(BackdropScriptTest, ThePaintedBackgroundRunsItsCommandsInOrder)
{
    // Fill 30, a pyramid, then a dither over it, then a hill.
    Script s = Head(BackdropPicture, 1, 15);
    // The fill colour, which a background of 15 requires ahead of the commands.
    s.Byte(30);
    // A command is its code, a record count and the records. This one has its centre at column 100
    // and its first row at 10.
    s.Byte(3).Byte(1).Bytes({100, 10, 4, 128, 8, 2, 50, 60});     // pyramid
    // Column 0, row 200, 16 columns by 8 rows, colours 90 and 91.
    s.Byte(4).Byte(1).Bytes({0, 200, 16, 8, 90, 91});            // dither
    // Starts at row 100 and is 20 rows high, so its last row is 119, the one measured below.
    s.Byte(5).Byte(1).Bytes({200, 100, 20, 7, 10, 4, 70, 79});   // hill
    // Ends the command list; the zeros after it are section counts.
    s.Byte(0);
    Empty(s, AfterBackground);
    Paint(s);
    EXPECT_TRUE(Backdrop.complete);
    EXPECT_EQ(ReadBackdropPixel(0, 0), 30);
    // The pyramid's first row spans centre - 4 .. centre + 4.
    EXPECT_EQ(ReadBackdropPixel(10, 95), 30);
    for (int x = 96; x <= 104; ++x) {
        const int p = ReadBackdropPixel(10, x);
        EXPECT_TRUE(p >= 50 && p <= 60) << x << ": " << p;
    }
    // The dither's first row is all its top colour.
    for (int x = 0; x < 16; ++x)
        EXPECT_EQ(ReadBackdropPixel(200, x), 90);
    // The hill is shaded within its two colours, widest at the bottom.
    int bottomWidth = 0, topWidth = 0;
    // Counts the hill's pixels in its first and last row by colour range. The colours 70 to 79 are
    // used by no other part of this script, so the other shapes cannot add to the widths.
    for (int x = 0; x < 256; ++x) {
        const int top = ReadBackdropPixel(100, x), bottom = ReadBackdropPixel(119, x);
        topWidth += top >= 70 && top <= 79;
        bottomWidth += bottom >= 70 && bottom <= 79;
    }
    EXPECT_GT(topWidth, 0);
    EXPECT_GT(bottomWidth, topWidth);
}

TEST_F(BackdropScriptTest, ADitherOfRowsZeroSpansTheWholeHeight)
{
    Script s = Head(BackdropPicture, 1, 0);
    // One dither at column 5, row 0, one column wide, with a row count of 0 that stands for 256.
    // Its colours are 10 and 20.
    s.Byte(1).Bytes({5, 0, 1, 0, 10, 20});
    Empty(s, AfterBackground - 1);
    Paint(s);
    EXPECT_EQ(ReadBackdropPixel(0, 5), 10);
    // Counts the rows that got 20, the second colour. The mix is random, so the test asks for more
    // than 100 of 256 rows and not for an exact pattern.
    int topColour = 0;
    for (int r = 0; r < 256; ++r) {
        const int p = ReadBackdropPixel(r, 5);
        ASSERT_TRUE(p == 10 || p == 20) << r;
        topColour += p == 20;
    }
    EXPECT_GT(topColour, 100); // lower rows turn to the second colour
    // The neighbouring column keeps the background, so the zero row count did not widen the
    // dither.
    EXPECT_EQ(ReadBackdropPixel(0, 6), 0);
}

// ---------------------------------------------------------------------------
// The generator

Script ScatterScript(uint32_t seed)
{
    Script s = Head(BackdropPicture, seed, 0);
    // Six empty sections, one scatter of 50 pixels in colour 99 and two more empty ones make up
    // the nine. With no dithers, nothing draws on the generator before the script's seed is set.
    Empty(s, 6); // dithers .. smoothing
    s.Byte(1).Word(50).Bytes({0, 0, 0, 0, 99});
    Empty(s, 2);
    return s;
}

// A copy, so that a picture can still be compared after the next paint has overwritten the global
// one.
std::vector<uint8_t> Picture() { return std::vector<uint8_t>(BackdropImage, BackdropImage + 65536); }

TEST_F(BackdropScriptTest, TheSeedGovernsEverythingAfterTheDithers)
{
    GameRandomSeed = 1234;
    Paint(ScatterScript(42));
    const std::vector<uint8_t> first = Picture();
    // The generator's state after painting must depend on the script's seed alone, so it is kept
    // to compare with the second run, which begins from 999.
    const uint32_t after = GameRandomSeed;

    // A different generator state before the script changes nothing.
    ResetBlocks();
    GameRandomSeed = 999;
    Paint(ScatterScript(42));
    EXPECT_EQ(Picture(), first);
    EXPECT_EQ(GameRandomSeed, after) << "the generator is left where the script leaves it";

    ResetBlocks();
    Paint(ScatterScript(43));
    EXPECT_NE(Picture(), first);
}

TEST_F(BackdropScriptTest, TheDithersUseTheGeneratorAsTheyFindIt)
{
    Script s = Head(BackdropPicture, 7, 0);
    // A dither over the whole picture in colours 1 and 2. The script's seed stays 7 in the three
    // paints, so a difference can only come from the state the generator had beforehand.
    s.Byte(1).Bytes({0, 0, 0, 0, 1, 2});
    Empty(s, AfterBackground - 1);
    GameRandomSeed = 1;
    Paint(s);
    const std::vector<uint8_t> first = Picture();
    GameRandomSeed = 1;
    Paint(s);
    EXPECT_EQ(Picture(), first) << "the same state gives the same picture";
    GameRandomSeed = 2;
    Paint(s);
    EXPECT_NE(Picture(), first);
}

// ---------------------------------------------------------------------------
// Stamps

struct StampCase {
    const char* name;
    int width, height;
    uint32_t picture;
    // Added to the picture's pixels that are not 0; for picture 0 it is the rectangle's colour
    // itself.
    int colour;
    // Expected pixels at (row 20 + i, column 30 + j) over a background of 1.
    std::vector<std::vector<int>> expected;
};

TEST_F(BackdropScriptTest, StampsDrawTheirPictureWithTheColourOffset)
{
    // Pixels are picture value plus offset, kept to a byte: with 100, the picture 1 0 / 2 3 gives
    // 101, background, 102, 103; with 255, its 1 becomes 256 and so 0, its 2 becomes 1. The packed
    // picture ignores the record's 127 x 127 and draws 3 x 2. The two unusable pictures leave the
    // background of 1.
    const StampCase cases[] = {
        {"plain picture, 0 see-through", 2, 2, 1, 100, {{101, 1, 1}, {102, 103, 1}}},
        {"packed picture takes its size from the stream", 127, 127, 2, 10, {{15, 15, 15}, {16, 1, 16}, {1, 1, 1}}},
        {"no picture: a filled rectangle", 2, 3, 0, 44, {{44, 44, 1}, {44, 44, 1}, {44, 44, 1}, {1, 1, 1}}},
        {"a picture that does not exist", 2, 2, 9, 5, {{1, 1}, {1, 1}}},
        {"a picture smaller than the stamp", 2, 2, 3, 5, {{1, 1}, {1, 1}}},
        {"the colour offset wraps", 2, 2, 1, 255, {{0, 1}, {1, 2}}},
    };
    for (const StampCase& c : cases) {
        SCOPED_TRACE(c.name);
        Script s = Head(BackdropPicture, 1, 1);
        Empty(s, 2); // dithers, scattered stamps
        // Column before row, then the size, the picture and the colour. Two empty sections, this
        // one and six more make nine.
        s.Byte(1).Bytes({30, 20, c.width, c.height}).Ref(c.picture).Byte(c.colour);
        Empty(s, AfterBackground - 3);
        Paint(s);
        // Holds for the unusable pictures too: such a stamp is skipped and the script goes on.
        EXPECT_TRUE(Backdrop.complete);
        for (size_t i = 0; i < c.expected.size(); ++i)
            for (size_t j = 0; j < c.expected[i].size(); ++j)
                EXPECT_EQ(ReadBackdropPixel(20 + static_cast<int>(i), 30 + static_cast<int>(j)), c.expected[i][j])
                    << i << "," << j;
    }
}

TEST_F(BackdropScriptTest, ConditionalStampsLandOnlyOnTheirColours)
{
    // Left half 50, right half 60; stamps of a rectangle only over 60.
    Script s = Head(BackdropPicture, 3, 50);
    Empty(s, 2);
    // A rectangle from column 128, 128 wide; its height of 0 stands for the full 256 rows.
    s.Byte(1).Bytes({128, 0, 128, 0}).Ref(0).Byte(60); // right half
    Empty(s, 4);
    // 400 tries over the picture with a 2 x 2 rectangle of colour 7. The first two bytes are the
    // range of colours it may land on, here just 60.
    s.Byte(1).Word(400).Bytes({60, 60, 0, 0, 0, 0, 2, 2}).Ref(0).Bytes({7, 0});
    s.Byte(0);
    Paint(s);
    int left = 0, right = 0;
    for (int r = 0; r < 256; ++r)
        for (int c = 0; c < 256; ++c)
            if (ReadBackdropPixel(r, c) == 7)
                (c < 127 ? left : right)++;
    // The count splits at column 127, not 128, so a stamp reaching one column over the edge is not
    // taken for one on the left half.
    EXPECT_EQ(left, 0);
    EXPECT_GT(right, 0);
}

// ---------------------------------------------------------------------------
// Declarations

TEST_F(BackdropScriptTest, BandsTakeTheSectionsOffsetAndStopAtSixteen)
{
    // Band mode is needed for bands to mean anything to the shown picture; the three empty
    // sections that follow are the dithers and both plain kinds of stamps.
    Script s = Head(BackdropBands, 1, 0);
    Empty(s, 3);
    s.Byte(18);
    // Twelve bytes a record. The record's number goes in as its first row, which shows later which
    // sixteen were kept.
    for (int i = 0; i < 18; ++i)
        s.Bytes({1, 4, 3, 4, i, 10, 240, 241}).Word(5).Word(static_cast<uint16_t>(-3));
    Empty(s, 5);
    Paint(s, nullptr, 100);
    EXPECT_TRUE(Backdrop.complete) << "the records past 16 are read and dropped";
    ASSERT_EQ(Backdrop.bandCount, MaxBackdropBands);
    // The last band kept is record 15, so records 16 and 17 were the ones dropped.
    const BackdropBand& b = Backdrop.bands[15];
    EXPECT_EQ(b.xNum, 1);
    EXPECT_EQ(b.xDen, 4);
    EXPECT_EQ(b.yNum, 3);
    EXPECT_EQ(b.firstRow, 15);
    EXPECT_EQ(b.rowCount, 10);
    EXPECT_EQ(b.colourAbove, 240);
    EXPECT_EQ(b.colourBelow, 241);
    EXPECT_EQ(b.xOffset, 5);
    // The vertical offset is -3 + 100 = 97. The horizontal one stays 5, so the section's offset
    // moves bands up or down and not sideways.
    EXPECT_EQ(b.yOffset, 97);
}

TEST_F(BackdropScriptTest, OverlaysOfScriptAndExtraScriptStopAtSixteen)
{
    Script s = Head(BackdropBands, 1, 0);
    s.bytes.pop_back();
    s.bytes.pop_back(); // take back the empty overlay list and background
    // Ten overlays here and nine in the extra script make 19, three more than fit.
    s.Byte(10);
    for (int i = 0; i < 10; ++i)
        s.Bytes({i, 2 * i, 2, 2}).Ref(1);
    s.Byte(0);
    Empty(s, AfterBackground);
    Script extra;
    extra.Byte(9);
    for (int i = 0; i < 9; ++i)
        extra.Bytes({100 + i, 0, 2, 2}).Ref(1);
    // The extra script has four lists: overlays, stamps, ramps and scatter. These are the last
    // three, empty.
    extra.Bytes({0, 0, 0});
    Paint(s, &extra);
    EXPECT_TRUE(Backdrop.complete);
    ASSERT_EQ(Backdrop.overlayCount, MaxBackdropOverlays);
    EXPECT_EQ(Backdrop.overlays[9].y, 18);
    // The script's own ten come first, so the extra script fills places 10 to 15 with its first
    // six, at x 100 to 105.
    EXPECT_EQ(Backdrop.overlays[10].x, 100);
    EXPECT_EQ(Backdrop.overlays[15].x, 105);
    // Compares addresses: an overlay refers to the library's bytes without copying them, so they
    // must stay alive and in place while the overlay is used.
    EXPECT_EQ(Backdrop.overlays[0].pixels, TwoByTwo);
}

TEST_F(BackdropScriptTest, RampsSetThePaletteAndRowsWithBackdropColoursAreNotPlain)
{
    Script s = Head(BackdropBands, 1, 100);
    Empty(s, 2);
    s.Byte(1).Bytes({0, 7, 1, 1}).Ref(0).Byte(240); // one backdrop pixel in row 7
    s.Byte(0);
    // Eight colours from 240 on, from black towards red 16 and green 2.
    s.Byte(1).Bytes({240, 8, 0, 0, 0, 16, 2, 0});
    Empty(s, 4);
    Paint(s);
    // The palette has three bytes a colour, red first. Red rises by 16 / 8 = 2 a colour, so 241
    // has 2 and 247 has 7 x 2 = 14; the end value itself is not reached.
    EXPECT_EQ(PaletteTable[3 * 241], 2);
    EXPECT_EQ(PaletteTable[3 * 247], 14);
    EXPECT_TRUE(Backdrop.plainRow[6]);
    EXPECT_FALSE(Backdrop.plainRow[7]);
}

TEST_F(BackdropScriptTest, TheExtraScriptAddsStampsRampsAndScatter)
{
    Script s = Head(BackdropPicture, 5, 0);
    Empty(s, AfterBackground);
    Script extra;
    extra.Byte(0);
    extra.Byte(1).Bytes({10, 10, 1, 1}).Ref(0).Byte(33);
    // Both ends of the ramp are red 63, so its two colours come out alike.
    extra.Byte(1).Bytes({250, 2, 63, 0, 0, 63, 0, 0});
    // 30 pixels of colour 44, kept to the single row 100 that is counted below.
    extra.Byte(1).Word(30).Bytes({0, 100, 0, 1, 44});
    Paint(s, &extra);
    EXPECT_TRUE(Backdrop.complete);
    EXPECT_EQ(ReadBackdropPixel(10, 10), 33);
    EXPECT_EQ(PaletteTable[3 * 250], 63);
    int scattered = 0;
    for (int c = 0; c < 256; ++c)
        scattered += ReadBackdropPixel(100, c) == 44;
    EXPECT_GT(scattered, 0);
}

TEST_F(BackdropScriptTest, SmoothingAveragesOnlyItsOwnColours)
{
    // A 16 x 16 checkerboard of 10 and 20 with a pixel of 200 in it, on a
    // background of 30; smoothed within 10..20 over the board.
    std::vector<uint8_t> board(256);
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 16; ++c)
            board[r * 16 + c] = static_cast<uint8_t>((r + c) % 2 ? 10 : 20);
    // Lies outside the range 10 to 20, so it must neither change nor pull its neighbours' averages
    // up.
    board[8 * 16 + 8] = 200;
    // Takes the place of the one-byte picture. The vector outlives the Paint call, as the entry
    // only points at it.
    pictures[3] = {board.data(), static_cast<uint32_t>(board.size())};
    Script s = Head(BackdropPicture, 9, 30);
    Empty(s, 2);
    s.Byte(1).Bytes({0, 0, 16, 16}).Ref(3).Byte(0);
    Empty(s, 2);
    // 3000 tries over 256 pixels, nearly 12 for each on average, enough to bring most of the board
    // close to 15.
    s.Byte(1).Word(3000).Bytes({0, 0, 16, 16, 10, 20});
    Empty(s, 3);
    Paint(s);
    EXPECT_EQ(ReadBackdropPixel(8, 8), 200);
    int fifteens = 0;
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 16; ++c) {
            const int p = ReadBackdropPixel(r, c);
            if (r == 8 && c == 8)
                continue;
            // An average that took in the 200, or the 30s beyond the board's edge, could come out
            // above 20.
            ASSERT_TRUE(p >= 10 && p <= 20) << r << "," << c << ": " << p;
            fifteens += p >= 14 && p <= 16;
        }
    EXPECT_GT(fifteens, 150);
    EXPECT_EQ(ReadBackdropPixel(20, 20), 30);
    EXPECT_EQ(ReadBackdropPixel(255, 255), 30) << "the background round the board is not part of the average";
}

TEST_F(BackdropScriptTest, SmoothingLooksRoundTheWrappedCornerInEveryByteMode)
{
    // A pixel of 250 stamped in the picture's last corner, on a background
    // of 0, and the pixel at the first corner softened over 0..255: its
    // look round wraps to the corner's pixel, which band mode keeps apart
    // from the picture.
    const uint8_t corner[] = {250};
    for (const int mode : {BackdropBands, BackdropPicture}) {
        SCOPED_TRACE(mode);
        pictures[3] = {corner, sizeof corner};
        Script s = Head(mode, 9, 0);
        Empty(s, 2);
        s.Byte(1).Bytes({255, 255, 1, 1}).Ref(3).Byte(0);
        Empty(s, 2);
        // A single try on an area of one pixel, so the generator has no choice of place. The range
        // 0 to 255 lets every neighbour count, and the sum 250 over 25 pixels gives 10.
        s.Byte(1).Word(1).Bytes({0, 0, 1, 1, 0, 255});
        Empty(s, 3);
        Paint(s);
        EXPECT_EQ(ReadBackdropPixel(255, 255), 250);
        EXPECT_EQ(ReadBackdropPixel(0, 0), 10) << "(250 + 24 x 0) / 25, rounded";
    }
}

// ---------------------------------------------------------------------------
// Bad scripts

TEST_F(BackdropScriptTest, AScriptCutAnywhereStopsWhereItEnds)
{
    Script s = Head(BackdropBands, 77, 15);
    s.Byte(30);
    s.Byte(5).Byte(1).Bytes({128, 10, 30, 3, 20, -4 & 0xFF, 64, 70});
    // Two different commands with a record each, so cuts also fall inside the command list. The -4
    // above is masked to its byte, 252.
    s.Byte(1).Byte(1).Bytes({20, 4, 8, 4, 8, 5, 5, 243, 3});
    s.Byte(0);
    // From here the nine sections follow in stream order with one record each, so that cuts reach
    // the reading of each kind.
    s.Byte(1).Bytes({0, 0, 0, 50, 240, 247});
    s.Byte(1).Word(20).Bytes({0, 0, 0, 0, 0, 0}).Ref(2).Bytes({4, 4});
    s.Byte(1).Bytes({0, 0, 2, 2}).Ref(1).Byte(1);
    s.Byte(1).Bytes({1, 8, 1, 1, 0, 100, 240, 66}).Word(0).Word(0);
    s.Byte(1).Bytes({240, 8, 0, 0, 0, 20, 20, 60});
    s.Byte(1).Word(100).Bytes({0, 0, 0, 0, 240, 250});
    s.Byte(1).Word(100).Bytes({0, 0, 0, 0, 250});
    s.Byte(1).Word(5).Bytes({60, 80, 0, 0, 0, 0, 2, 2}).Ref(1).Bytes({1, 1});
    s.Byte(1).Word(100).Bytes({0, 0, 0, 0, 240, 250});
    Paint(s);
    // The uncut script must run to its end; otherwise the shorter ones would stop for some other
    // reason and prove nothing.
    ASSERT_TRUE(Backdrop.complete);
    for (size_t cut = 0; cut < s.bytes.size(); ++cut) {
        SCOPED_TRACE(cut);
        Script part;
        part.bytes.assign(s.bytes.begin(), s.bytes.begin() + static_cast<long>(cut));
        // Copied to a buffer of exactly that size, so a read past it is a
        // fault the address sanitizer sees.
        std::vector<uint8_t> exact(part.bytes);
        PaintBackdrop(exact.data(), exact.size(), nullptr, 0, 0);
        // Even the script that lacks just its last byte counts as incomplete.
        EXPECT_FALSE(Backdrop.complete);
        // The script declares one band, so a higher count would mean that bands pile up from one
        // paint to the next.
        EXPECT_LE(Backdrop.bandCount, 1);
    }
}

TEST_F(BackdropScriptTest, AScriptAskingForEndlessPaintingStopsInsteadOfHangingTheFade)
{
    // 65535 rectangles of the whole picture: billions of writes.
    Script s = Head(BackdropPicture, 1, 0);
    Empty(s, 1);
    // 65535 stamps of 65536 pixels are about 4.3 billion writes.
    s.Byte(1).Word(65535).Bytes({0, 0, 0, 0, 0, 0}).Ref(0).Bytes({5, 0});
    Empty(s, 7);
    Paint(s);
    EXPECT_FALSE(Backdrop.complete);
    EXPECT_EQ(ReadBackdropPixel(0, 0), 5) << "it painted until the work ran out";
    // The next script starts with its full allowance.
    Script plain = Head(BackdropPicture, 1, 9);
    Empty(plain, AfterBackground);
    Paint(plain);
    EXPECT_TRUE(Backdrop.complete);
    EXPECT_EQ(ReadBackdropPixel(200, 200), 9);
}

TEST_F(BackdropScriptTest, UnknownModesAndCommandsStopThePainting)
{
    Script noMode = Head(0, 1, 5);
    Paint(noMode);
    EXPECT_EQ(Backdrop.mode, BackdropNone);
    Script five = Head(5, 1, 5);
    Paint(five);
    EXPECT_EQ(Backdrop.mode, BackdropNone);
    Script badCommand = Head(BackdropPicture, 1, 15);
    // 3 is the fill colour and 9 the unknown command. The mode was accepted before that point, so
    // it stays set while complete does not.
    badCommand.Bytes({3, 9, 0});
    Empty(badCommand, AfterBackground);
    Paint(badCommand);
    EXPECT_EQ(Backdrop.mode, BackdropPicture);
    EXPECT_FALSE(Backdrop.complete);
}

// ---------------------------------------------------------------------------
// The section of the running stage

TEST_F(BackdropScriptTest, RunningASectionSetsTheDescriptorAndTheSnowfall)
{
    Script picture = Head(BackdropPicture, 1, 9);
    Empty(picture, AfterBackground);
    Script nibbles = Head(BackdropNibbles, 1, 9);
    Empty(nibbles, AfterBackground);
    // Script number 0 is empty and means that a section has no script, so the real ones start at
    // 1.
    const BackdropBytes sections[3] = {{}, {picture.bytes.data(), static_cast<uint32_t>(picture.bytes.size())},
                                       {nibbles.bytes.data(), static_cast<uint32_t>(nibbles.bytes.size())}};
    library.sections = sections;
    library.sectionCount = 3;
    UseBackdropLibrary(library);

    // Clears the whole descriptor, so section 1 keeps script 0, fill 0 and no flags for the last
    // case.
    CurrentLevel = LevelDescriptor{};
    CurrentLevel.BackdropDivX = 3;
    CurrentLevel.BackdropDivY = 6;
    CurrentLevel.sectionScript[0] = 1;
    CurrentLevel.sectionScript[2] = 2;
    CurrentLevel.sectionFill[0] = 250;
    CurrentLevel.sectionFill[2] = 38;
    // Turns on both the snowfall and the ice of section 0; section 2 has no flags and expects
    // neither.
    CurrentLevel.sectionFlags[0] = 0x11;
    // Any value but 0 will do: it shows that running a section puts the scroll offset back.
    BackdropOffX = 40;

    struct Case {
        int asked, section, mode, fill, particles, icy, height;
    };
    // The 4-bit mode keeps two rows in a byte, so its picture is 512 rows high and not 256. The
    // section without a script runs right after it and must return the mode and the height to
    // their plain values.
    const Case cases[] = {
        {0, 0, BackdropPicture, 250, 1, 1, 256},
        {5, 0, BackdropPicture, 250, 1, 1, 256},  // above 3 means 0
        {-1, 0, BackdropPicture, 250, 1, 1, 256},
        {2, 2, BackdropNibbles, 38, 0, 0, 512},
        {1, 1, BackdropNone, 0, 0, 0, 256},       // no script: the fill shows
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        RunBackdropScript(c.asked);
        EXPECT_EQ(CurrentLevel.section, c.section);
        EXPECT_EQ(CurrentLevel.backdropMode, c.mode);
        EXPECT_EQ(CurrentLevel.fillColour, c.fill);
        EXPECT_EQ(CurrentLevel.particles, c.particles);
        EXPECT_EQ(CurrentLevel.icy, c.icy);
        EXPECT_EQ(CurrentLevel.backdropHeight, c.height);
        EXPECT_EQ(CurrentLevel.backdropWidth, 256);
        EXPECT_EQ(BackdropOffX, 0);
        EXPECT_EQ(BackdropDivX, 3);
        EXPECT_EQ(BackdropDivY, 6);
    }
    // Snowfall: flakes spread over the page from the generator.
    RunBackdropScript(0);
    // Compares the flakes with the first one: had they been left at one value, the count would be
    // 0.
    int distinct = 0;
    for (int i = 1; i < SnowParticles; ++i)
        distinct += Backdrop.snow[i] != Backdrop.snow[0];
    EXPECT_GT(distinct, 200);
    EXPECT_EQ(Backdrop.snowFrame, 0);
}
