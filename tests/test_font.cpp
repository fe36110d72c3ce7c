#include "data/Archive.h"
#include "data/Text.h"
#include "gameflow/FlowLinks.h"
#include "gameflow/GameLinks.h"
#include "video/Font.h"
#include "video/Screen.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

using namespace wob;

namespace {

// ---------------------------------------------------------------------------
// A small hand-made font, so that widths and pixels are known exactly

struct Record {
    uint8_t code, width, height;
    std::vector<uint8_t> pixels;
};

std::vector<uint8_t> Records(const std::vector<Record>& records, bool terminate = true)
{
    std::vector<uint8_t> out;
    for (const Record& r : records) {
        out.push_back(r.code);
        out.push_back(r.width);
        out.push_back(r.height);
        out.insert(out.end(), r.pixels.begin(), r.pixels.end());
    }
    if (terminate)
        out.push_back(0);
    return out;
}

// 'A' 3 x 2 with colour 0 and shadow colours in it; 'B' 2 x 1; 'I' 1 x 1;
// a record for the blank's code 255 that the built-in glyph must hide; 'Z'
// after the end code, which must never be found.
std::vector<uint8_t> FixtureFont()
{
    std::vector<uint8_t> f = Records({{'A', 3, 2, {40, 0, 20, 26, 27, 19}},
                                      {'B', 2, 1, {50, 51}},
                                      {WideBlankCode, 2, 1, {99, 99}},
                                      {'I', 1, 1, {60}}});
    const std::vector<uint8_t> z = Records({{'Z', 1, 1, {70}}});
    f.insert(f.end(), z.begin(), z.end());
    return f;
}

class FontTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetScreen();
        ResetFont();
        SetStatusSplit(0);
        const std::vector<uint8_t> f = FixtureFont();
        SetFontData(f.data(), f.size());
        std::memset(FrameImage.pixels, 1, sizeof FrameImage.pixels);
    }
    void TearDown() override
    {
        GlyphTransparent = false;
        ResetScreen();
        ResetFont();
    }
};

std::string Text(std::initializer_list<int> codes)
{
    std::string s;
    for (int c : codes)
        s.push_back(static_cast<char>(c));
    return s;
}

std::string Repeat(char c, int n) { return std::string(static_cast<size_t>(n), c); }

// ---------------------------------------------------------------------------
// Finding glyphs

TEST_F(FontTest, FindsBuiltInGlyphsFirstThenTheFontRecords)
{
    struct Case {
        int code;
        int width, height;
        int firstPixel; // -1: no glyph
    };
    const Case cases[] = {
        {'A', 3, 2, 40},
        {'B', 2, 1, 50},
        {'I', 1, 1, 60},
        {WideBlankCode, 9, 1, 25},  // the built-in, not the font's record
        {DownArrowCode, 10, 14, 25},
        {TextCursorCode, 4, 14, 25},
        {'Z', 0, 0, -1}, // lies after the end code
        {'a', 0, 0, -1}, // no lower-case letters
        {0, 0, 0, -1},   // the end code is no glyph
        {'?', 0, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const Glyph g = FindGlyph(static_cast<uint8_t>(c.code));
        EXPECT_EQ(g.width, c.width);
        EXPECT_EQ(g.height, c.height);
        if (c.firstPixel < 0) {
            EXPECT_EQ(g.pixels, nullptr);
        } else {
            ASSERT_NE(g.pixels, nullptr);
            EXPECT_EQ(g.pixels[0], c.firstPixel);
        }
    }
}

TEST_F(FontTest, DamagedFontDataNeverLeadsOutsideTheBuffer)
{
    // A buffer full of records with no end code, whose last record claims
    // more pixels than are left.
    std::vector<uint8_t> f;
    while (f.size() + 4 <= static_cast<size_t>(FontDataSize) - 10) {
        const std::vector<uint8_t> r = Records({{'A', 1, 1, {40}}}, false);
        f.insert(f.end(), r.begin(), r.end());
    }
    const std::vector<uint8_t> tail = Records({{'Q', 200, 200, {}}}, false);
    f.insert(f.end(), tail.begin(), tail.end());
    f.resize(FontDataSize, 33);
    SetFontData(f.data(), f.size());

    EXPECT_NE(FindGlyph('A').pixels, nullptr);
    EXPECT_EQ(FindGlyph('Q').pixels, nullptr);
    EXPECT_EQ(FindGlyph('W').pixels, nullptr);
    EXPECT_EQ(TextWidth("QW"), 0);
}

TEST_F(FontTest, TitleLogoInTheBufferHidesTheFontButNotTheBuiltIns)
{
    // A logo is just pixels: its bytes must not be read as glyph records.
    SetProgramDir(WOB_GAME_DIR);
    LoadTitleLogo();
    EXPECT_EQ(FontBufferHolds(), FontBufferContents::Logo);
    EXPECT_EQ(TitleLogo(), FontData);
    EXPECT_EQ(FindGlyph('A').pixels, nullptr);
    EXPECT_EQ(DrawText(10, 10, "AB"), 10);
    EXPECT_NE(FindGlyph(DownArrowCode).pixels, nullptr);

    ASSERT_TRUE(LoadFont());
    EXPECT_EQ(FontBufferHolds(), FontBufferContents::Font);
    EXPECT_EQ(TitleLogo(), nullptr);
    EXPECT_NE(FindGlyph('A').pixels, nullptr);
}

TEST_F(FontTest, FontThatCannotBeReadLeavesOnlyTheBuiltIns)
{
    SetProgramDir("/nonexistent-wobbert-folder");
    EXPECT_FALSE(LoadFont());
    EXPECT_EQ(FontBufferHolds(), FontBufferContents::Nothing);
    EXPECT_EQ(FindGlyph('A').pixels, nullptr);
    EXPECT_NE(FindGlyph(TextCursorCode).pixels, nullptr);
    SetProgramDir(WOB_GAME_DIR);
}

TEST_F(FontTest, BigDigitsAreFoundForDigitsOnly)
{
    for (int c = 0; c < 256; ++c) {
        SCOPED_TRACE(c);
        const uint8_t* px = BigDigitGlyph(static_cast<uint8_t>(c));
        EXPECT_EQ(px != nullptr, c >= '0' && c <= '9');
    }
    // The digits lie one after the other in the table, in order.
    for (int d = 0; d < 10; ++d)
        EXPECT_EQ(BigDigitGlyph(static_cast<uint8_t>('0' + d)), BigDigits.data() + 3 + d * 243 + 0);
    EXPECT_EQ(BigDigits[BigDigitsSize - 1], 0);
}

// ---------------------------------------------------------------------------
// Widths and centring

TEST_F(FontTest, WidthsAndCentring)
{
    struct Case {
        std::string text;
        int width;
        int centredX;
    };
    const Case cases[] = {
        {"", 0, 160},
        {"AB", 5, 157},            // 315 / 2 truncates
        {"AaB", 5, 157},           // a missing character counts 0
        {"Z", 0, 160},             // after the end code: missing
        {Text({255, 'I'}), 10, 155}, // the built-in blank is 9 wide
        {Repeat('I', 320), 320, 0},
        {Repeat('I', 321), 321, 0},  // -1 / 2 truncates toward zero
        {Repeat('I', 322), 322, -1},
        {Repeat('I', 325), 325, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 8));
        EXPECT_EQ(TextWidth(c.text), c.width);
        EXPECT_EQ(CentredX(c.text), c.centredX);
    }
}

// ---------------------------------------------------------------------------
// Drawing

TEST_F(FontTest, DrawTextPlacesGlyphsSideBySideAndSkipsMissingOnes)
{
    EXPECT_EQ(DrawText(7, 9, ""), 7);
    EXPECT_EQ(DrawChar(7, 9, 'a'), 7);
    EXPECT_EQ(FrameImage.pixels[9][7], 1);

    EXPECT_EQ(DrawText(10, 20, "AxB"), 15);
    // 'A' at 10..12, rows 20..21, colour 0 and shadow colours included.
    const uint8_t a[2][3] = {{40, 0, 20}, {26, 27, 19}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(FrameImage.pixels[20 + r][10 + c], a[r][c]) << r << "," << c;
    // 'x' has no glyph, so 'B' follows 'A' directly.
    EXPECT_EQ(FrameImage.pixels[20][13], 50);
    EXPECT_EQ(FrameImage.pixels[20][14], 51);
    EXPECT_EQ(FrameImage.pixels[20][15], 1);
    EXPECT_EQ(FrameImage.pixels[21][13], 1);
}

TEST_F(FontTest, DrawTextCentredAddsTheOffsetToTheCentredStart)
{
    DrawTextCentred(-4, 50, "AB"); // 157 - 4
    EXPECT_EQ(FrameImage.pixels[50][152], 1);
    EXPECT_EQ(FrameImage.pixels[50][153], 40);
    EXPECT_EQ(FrameImage.pixels[50][156], 50);
}

TEST_F(FontTest, GlyphsAreClippedThroughScreenSpace)
{
    // Half off the left edge: the visible columns are drawn, the end x still
    // counts the whole width.
    EXPECT_EQ(DrawText(-2, 0, "A"), 1);
    EXPECT_EQ(FrameImage.pixels[0][0], 20);
    EXPECT_EQ(FrameImage.pixels[1][0], 19);
    EXPECT_EQ(FrameImage.pixels[0][1], 1);

    // Off the right and the bottom edge.
    EXPECT_EQ(DrawText(318, 199, "A"), 321);
    EXPECT_EQ(FrameImage.pixels[199][318], 40);
    EXPECT_EQ(FrameImage.pixels[199][319], 0);

    // With the status split of play, rows 0..31 are the status strip and the
    // frame starts at row 32: a glyph on row 31 spans both.
    SetStatusSplit(32);
    std::memset(StatusStrip, 1, sizeof StatusStrip);
    DrawText(100, 31, "A");
    EXPECT_EQ(StatusStrip[31 * 320 + 100], 40);
    EXPECT_EQ(FrameImage.pixels[0][100], 26);
    EXPECT_EQ(FrameImage.pixels[0][102], 19);
}

TEST_F(FontTest, GlyphTransparentLeavesOutBackgroundAndShadow)
{
    GlyphTransparent = true;
    DrawText(10, 20, "A");
    const uint8_t a[2][3] = {{40, 0, 1}, {1, 27, 19}}; // 20 and 26 skipped
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(FrameImage.pixels[20 + r][10 + c], a[r][c]) << r << "," << c;

    // The wide blank is all background: it draws nothing but still advances.
    EXPECT_EQ(DrawChar(30, 30, WideBlankCode), 39);
    for (int c = 30; c < 39; ++c)
        EXPECT_EQ(FrameImage.pixels[30][c], 1);
}

TEST_F(FontTest, ScrambledLinesDrawAndMeasureAsTheirPlainText)
{
    SetProgramDir(WOB_GAME_DIR);
    ASSERT_TRUE(LoadFont());
    for (const char* utf8 : {"SETTINGS", "ÉTAPES D'ENTRAÎNEMENT", "GAMEPAD KNOPPEN OMWISSELEN", "A"}) {
        SCOPED_TRACE(utf8);
        const std::string plain = Latin1(utf8);
        std::string line = plain;
        ScrambleText(line.data(), line.size());
        EXPECT_NE(line, plain);
        EXPECT_EQ(ScrambledTextWidth(line), TextWidth(plain));

        std::memset(FrameImage.pixels, 1, sizeof FrameImage.pixels);
        const int plainEnd = DrawText(20, 40, plain);
        std::vector<uint8_t> expected(&FrameImage.pixels[0][0], &FrameImage.pixels[0][0] + sizeof FrameImage.pixels);
        std::memset(FrameImage.pixels, 1, sizeof FrameImage.pixels);
        EXPECT_EQ(DrawScrambledText(20, 40, line), plainEnd);
        EXPECT_EQ(std::memcmp(expected.data(), FrameImage.pixels, expected.size()), 0);

        ScrambleText(line.data(), line.size());
        EXPECT_EQ(line, plain);
    }
}

TEST_F(FontTest, RegisteredLinksSwapTheBufferAndDrawCentred)
{
    ResetFlowLinks();
    RegisterFont();
    ASSERT_NE(Links.LoadFontData, nullptr);
    ASSERT_NE(Links.LoadLogoData, nullptr);
    ASSERT_NE(Links.DrawTextCentred, nullptr);
    SetProgramDir(WOB_GAME_DIR);
    Links.LoadLogoData();
    EXPECT_EQ(FontBufferHolds(), FontBufferContents::Logo);
    Links.LoadFontData();
    EXPECT_EQ(FontBufferHolds(), FontBufferContents::Font);

    const std::string text = "PRESS [ENTER]";
    Links.DrawTextCentred(0, 120, text.c_str());
    EXPECT_EQ(FrameImage.pixels[120][CentredX(text) - 1], 1);
    EXPECT_NE(FrameImage.pixels[120][CentredX(text)], 1);
    EXPECT_NE(FrameImage.pixels[120][CentredX(text) + TextWidth(text) - 1], 1);
    EXPECT_EQ(FrameImage.pixels[120][CentredX(text) + TextWidth(text)], 1);
    ResetFlowLinks();
}

// ---------------------------------------------------------------------------
// The game's own font and built-in glyphs

class GameFontTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetFont();
        SetProgramDir(WOB_GAME_DIR);
        ASSERT_TRUE(LoadFont());
    }
    void TearDown() override { ResetFont(); }
};

std::vector<std::string> GameTexts()
{
    std::ifstream in(std::string(WOB_SOURCE_DIR) + "/tests/game_texts.txt");
    std::vector<std::string> texts;
    std::string line;
    while (std::getline(in, line))
        if (!line.empty() && line[0] != '#')
            texts.push_back(Latin1(line));
    return texts;
}

TEST_F(GameFontTest, EveryCharacterOfTheGamesTextsHasAGlyph)
{
    const std::vector<std::string> texts = GameTexts();
    ASSERT_FALSE(texts.empty());
    for (const std::string& t : texts)
        for (const char c : t)
            EXPECT_NE(FindGlyph(static_cast<uint8_t>(c)).pixels, nullptr)
                << "'" << Utf8FromLatin1(std::string(1, c)) << "' in " << Utf8FromLatin1(t);
}

TEST_F(GameFontTest, RecordsFollowTheGlyphConventions)
{
    std::set<int> codes;
    size_t at = 0;
    while (FontData[at] != 0) {
        const int code = FontData[at], w = FontData[at + 1], h = FontData[at + 2];
        SCOPED_TRACE(code);
        EXPECT_TRUE(codes.insert(code).second) << "a second record for the same code";
        EXPECT_EQ(h, 14);
        EXPECT_GT(w, 0);
        ASSERT_LE(at + 3 + static_cast<size_t>(w) * h, static_cast<size_t>(FontDataSize));
        // Background and shadow in 20..26, the body above; nothing below 20
        // (those colours would show through GlyphTransparent as black or
        // in the duck's colours).
        bool body = false;
        for (int i = 0; i < w * h; ++i) {
            const uint8_t p = FontData[at + 3 + i];
            EXPECT_GE(p, 20);
            body = body || p > 26;
        }
        EXPECT_EQ(body, code != ' ');
        // Every glyph ends in a column of background or shadow, so letters
        // side by side never touch.
        for (int y = 0; y < h; ++y)
            EXPECT_LE(FontData[at + 3 + y * w + w - 1], 26) << "row " << y;
        at += 3 + static_cast<size_t>(w) * h;
    }
    // Lower-case letters are not in the font; texts are written in capitals.
    for (int c = 'a'; c <= 'z'; ++c)
        EXPECT_EQ(codes.count(c), 0u) << char(c);
    // Digits are exactly as wide as the fixed-width blank, so numbers padded
    // with it line up.
    for (int c = '0'; c <= '9'; ++c)
        EXPECT_EQ(FindGlyph(static_cast<uint8_t>(c)).width, FindGlyph(WideBlankCode).width) << char(c);
}

TEST(BuiltInGlyphs, KeepToTheirSizesAndColours)
{
    struct Case {
        int code;
        int width, height;
        std::set<int> colours; // every pixel is one of these or in [lo, hi]
        int lo, hi;
    };
    const Case cases[] = {
        {WideBlankCode, 9, 1, {25}, 0, -1},
        {DownArrowCode, 10, 14, {}, 22, 31},
        {TextCursorCode, 4, 14, {22, 25}, 217, 223},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const Glyph g = FindGlyph(static_cast<uint8_t>(c.code));
        ASSERT_NE(g.pixels, nullptr);
        EXPECT_EQ(g.width, c.width);
        EXPECT_EQ(g.height, c.height);
        for (int i = 0; i < g.width * g.height; ++i) {
            const int p = g.pixels[i];
            EXPECT_TRUE(c.colours.count(p) || (p >= c.lo && p <= c.hi)) << "pixel " << i << ": " << p;
        }
        EXPECT_EQ(g.pixels[0], 25); // the top-left corner is background
    }
    // The status bar sets its big digits 11 pixels apart, so the twelfth
    // column of each is covered by the next digit: it holds no body.
    for (int d = 0; d < 10; ++d) {
        const uint8_t* px = BigDigitGlyph(static_cast<uint8_t>('0' + d));
        for (int y = 0; y < BigDigitHeight; ++y)
            EXPECT_EQ(px[y * BigDigitWidth + BigDigitWidth - 1], 25) << d << " row " << y;
        int body = 0;
        for (int i = 0; i < BigDigitWidth * BigDigitHeight; ++i)
            body += px[i] > 26;
        EXPECT_GT(body, 40) << d;
    }
}

} // namespace

// The font is kept after its first reading; an archive that may have become
// another one since (a new program folder, a new check of the archive) is
// read anew.
TEST_F(FontTest, AChangedArchiveIsReadAgain)
{
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("wob_font_kept_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::copy_file(fs::path(WOB_GAME_DIR) / "DATA.DAT", dir / "DATA.DAT", fs::copy_options::overwrite_existing);
    SetProgramDir(dir.string());
    ASSERT_TRUE(LoadFont());
    ASSERT_TRUE(LoadFont()) << "kept";

    // The archive cut short before the font: a reading fails, a kept copy
    // would not.
    fs::resize_file(dir / "DATA.DAT", 30000);
    EXPECT_TRUE(LoadFont()) << "the kept copy, until the archive is checked again";
    EXPECT_FALSE(CheckDataFile());
    EXPECT_FALSE(LoadFont()) << "the checked archive is read, not the kept copy";
    SetProgramDir(WOB_GAME_DIR);
    EXPECT_TRUE(LoadFont()) << "another folder's archive is read";
    SetProgramDir(dir.string());
    EXPECT_FALSE(LoadFont());
    SetProgramDir(WOB_GAME_DIR);
    fs::remove_all(dir);
}
