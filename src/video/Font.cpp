#include "video/Font.h"

#include "data/Archive.h"
#include "video/Screen.h"

#include <array>
#include <cstring>

namespace wob {

uint8_t FontData[FontDataSize];

namespace {

constexpr int FontEntry = 7;
constexpr int TitleLogoEntry = 6;

FontBufferContents Holds = FontBufferContents::Nothing;

// The font and the title logo trade places in the buffer on every frame that
// draws a menu over the title scene. Each is read from the archive once and
// kept until the archive may have become another one.
struct KeptEntry {
    uint32_t generation = 0;
    uint32_t got = 0;
    bool valid = false;
    uint8_t bytes[FontDataSize] = {};
};
KeptEntry KeptFont, KeptLogo;

bool ReadKeptEntry(KeptEntry& kept, int entry, uint8_t* buffer, uint32_t& got)
{
    if (kept.valid && kept.generation == ArchiveGeneration()) {
        std::memcpy(buffer, kept.bytes, kept.got);
        got = kept.got;
        return true;
    }
    kept.valid = false;
    if (!ReadEntry(entry, buffer, got, FontDataSize))
        return false;
    kept.generation = ArchiveGeneration();
    kept.got = got;
    std::memcpy(kept.bytes, buffer, got);
    kept.valid = true;
    return true;
}

// ---------------------------------------------------------------------------
// Pictures drawn as text, one string per row. Each character stands for a
// colour of the game palette:
//   '.'        25, the background of text (the fill of menu boxes)
//   '0'..'9'   22..31, the greys of the interface (0 darkest shadow)
//   'A'..'G'   217..223, the teal of the text cursor (G lightest)

constexpr uint8_t ArtColour(char c)
{
    if (c >= '0' && c <= '9')
        return static_cast<uint8_t>(22 + (c - '0'));
    if (c >= 'A' && c <= 'G')
        return static_cast<uint8_t>(217 + (c - 'A'));
    return 25;
}

template <int W, int H>
constexpr std::array<uint8_t, W * H> FromArt(const char* const (&rows)[H])
{
    std::array<uint8_t, W * H> px{};
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            px[static_cast<size_t>(y * W + x)] = ArtColour(rows[y][x]);
    return px;
}

// The fixed-width blank: one row of background, as wide as a digit of the
// font, so numbers padded with it line up.
constexpr std::array<uint8_t, 9> WideBlank = {25, 25, 25, 25, 25, 25, 25, 25, 25};

// The downward arrow of the diving hint: white, outlined and shaded like a
// key cap, with the drop shadow of the letters.
constexpr const char* DownArrowArt[14] = {
    "..........",
    "..........",
    "..000002..",
    "..077501..",
    "..077501..",
    "..077501..",
    "..077501..",
    "0007750002",
    ".077655011",
    ".20765011.",
    "..206011..",
    "...2011...",
    "....21....",
    "..........",
};
constexpr std::array<uint8_t, 10 * 14> DownArrow = FromArt<10, 14>(DownArrowArt);

// The text cursor of the name entry: a teal bar, lighter on its left edge
// and toward the top, with the letters' shadow.
constexpr const char* TextCursorArt[14] = {
    "....",
    "GE..",
    "GE0.",
    "FD0.",
    "FD0.",
    "FD0.",
    "EC0.",
    "EC0.",
    "EC0.",
    "DB0.",
    "DB0.",
    "DB0.",
    "CA0.",
    ".00.",
};
constexpr std::array<uint8_t, 4 * 14> TextCursor = FromArt<4, 14>(TextCursorArt);

// ---------------------------------------------------------------------------
// The big digits: 9 x 17 shapes in the weight of the font, placed in the
// 12 x 20 box one column and one row in; the body runs from light to deep
// blue like the letters and casts the same shadow. Column 11 stays
// background, since the status bar sets its digits 11 pixels apart.

constexpr int DigitInkWidth = 9;
constexpr int DigitInkHeight = 17;

constexpr const char* DigitSheet[DigitInkHeight] = {
    "..#####.. ..####... .######.. .######.. ....####. ######### ....####. ######### ..#####.. ..#####..",
    ".#######. ######... ########. ########. ...#####. ######### ...###### ######### .#######. .#######.",
    "######### ######... ######### ######### ...#####. ######### ..####### ######### ######### #########",
    "###...### #..###... #....#### #....#### ..##.###. ###...... .####...# .....#### ###...### ###...###",
    "###...### ...###... ......### ......### ..##.###. ###...... ####..... .....###. ###...### ###...###",
    "###...### ...###... ......### ......### .##..###. ###...... ###...... .....###. ###...### ###...###",
    "###...### ...###... .....#### .....#### .##..###. #######.. ###.###.. ....####. ####.#### ###...###",
    "###...### ...###... .....###. .#######. ##...###. ########. ########. ....###.. .#######. ####.####",
    "###...### ...###... ....####. .######.. ##...###. ######### ######### ....###.. ..#####.. #########",
    "###...### ...###... ...####.. .#######. ##...###. #....#### ####.#### ...####.. .#######. .########",
    "###...### ...###... ..####... .....#### ######### ......### ###...### ...###... ####.#### ..###.###",
    "###...### ...###... .####.... ......### ######### ......### ###...### ...###... ###...### ......###",
    "###...### ...###... ####..... ......### ######### ......### ###...### ..####... ###...### .....####",
    "###...### ...###... ###...... #....#### .....###. #....#### ###...### ..###.... ###...### #...####.",
    "######### ######### ######### ######### .....###. ######### ######### ..###.... ######### #######..",
    ".#######. ######### ######### ########. .....###. ########. .#######. ..###.... .#######. ######...",
    "..#####.. ######### ######### .######.. .....###. .######.. ..#####.. ..###.... ..#####.. .####....",
};

// Body colours from the top row of a digit to its foot.
constexpr uint8_t DigitRamp[DigitInkHeight] = {41, 41, 40, 40, 39, 39, 38, 38, 37,
                                               37, 36, 36, 35, 35, 34, 34, 33};

constexpr bool DigitInk(int d, int x, int y)
{
    // (x, y) in the 12 x 20 box; the shape starts at (1, 1).
    const int ix = x - 1, iy = y - 1;
    return ix >= 0 && iy >= 0 && ix < DigitInkWidth && iy < DigitInkHeight &&
           DigitSheet[iy][d * (DigitInkWidth + 1) + ix] == '#';
}

constexpr std::array<uint8_t, BigDigitsSize> MakeBigDigits()
{
    std::array<uint8_t, BigDigitsSize> out{};
    size_t at = 0;
    for (int d = 0; d < 10; ++d) {
        out[at++] = static_cast<uint8_t>('0' + d);
        out[at++] = BigDigitWidth;
        out[at++] = BigDigitHeight;
        for (int y = 0; y < BigDigitHeight; ++y)
            for (int x = 0; x < BigDigitWidth; ++x) {
                uint8_t c = 25;
                if (DigitInk(d, x, y))
                    c = DigitRamp[y - 1];
                else if (DigitInk(d, x - 1, y - 1))
                    c = 22;
                else if (DigitInk(d, x - 1, y) || DigitInk(d, x, y - 1))
                    c = 24;
                out[at++] = c;
            }
    }
    out[at] = 0;
    return out;
}

// Walks glyph records from the start of `records` (at most `size` bytes);
// a record that would run past the end counts as the end of the list.
Glyph WalkRecords(const uint8_t* records, size_t size, uint8_t code)
{
    size_t at = 0;
    while (at + 3 <= size) {
        const uint8_t c = records[at];
        if (c == 0)
            break;
        const size_t w = records[at + 1], h = records[at + 2];
        if (at + 3 + w * h > size)
            break;
        if (c == code)
            return {records + at + 3, static_cast<int>(w), static_cast<int>(h)};
        at += 3 + w * h;
    }
    return {nullptr, 0, 0};
}

} // namespace

constexpr std::array<uint8_t, BigDigitsSize> BigDigits = MakeBigDigits();

FontBufferContents FontBufferHolds() { return Holds; }

bool LoadFont()
{
    uint32_t got = 0;
    const bool ok = ReadKeptEntry(KeptFont, FontEntry, FontData, got) && got == FontDataSize;
    if (!ok) {
        std::memset(FontData, 0, sizeof FontData);
        Holds = FontBufferContents::Nothing;
        return false;
    }
    Holds = FontBufferContents::Font;
    return true;
}

bool LoadTitleLogo()
{
    uint32_t got = 0;
    const bool ok = ReadKeptEntry(KeptLogo, TitleLogoEntry, FontData, got) && got >= TitleLogoSize;
    if (!ok)
        std::memset(FontData, 0, TitleLogoSize);
    Holds = FontBufferContents::Logo;
    return ok;
}

const uint8_t* TitleLogo() { return Holds == FontBufferContents::Logo ? FontData : nullptr; }

void SetFontData(const uint8_t* records, size_t size)
{
    if (size > sizeof FontData)
        size = sizeof FontData;
    std::memset(FontData, 0, sizeof FontData);
    if (size > 0)
        std::memcpy(FontData, records, size);
    Holds = FontBufferContents::Font;
}

Glyph FindGlyph(uint8_t code)
{
    switch (code) {
    case WideBlankCode: return {WideBlank.data(), 9, 1};
    case DownArrowCode: return {DownArrow.data(), 10, 14};
    case TextCursorCode: return {TextCursor.data(), 4, 14};
    default: break;
    }
    // While the buffer holds the logo its bytes are no glyph records.
    if (Holds != FontBufferContents::Font)
        return {nullptr, 0, 0};
    return WalkRecords(FontData, sizeof FontData, code);
}

const uint8_t* BigDigitGlyph(uint8_t code) { return WalkRecords(BigDigits.data(), BigDigitsSize, code).pixels; }

int DrawChar(int x, int y, uint8_t code)
{
    const Glyph g = FindGlyph(code);
    if (!g.pixels)
        return x;
    DrawScreenImage(x, y, g.width, g.height, g.pixels);
    return x + g.width;
}

int DrawText(int x, int y, std::string_view text)
{
    for (const char c : text)
        x = DrawChar(x, y, static_cast<uint8_t>(c));
    return x;
}

int TextWidth(std::string_view text)
{
    int w = 0;
    for (const char c : text)
        w += FindGlyph(static_cast<uint8_t>(c)).width;
    return w;
}

int CentredX(std::string_view text) { return (FrameWidth - TextWidth(text)) / 2; }

void DrawTextCentred(int dx, int y, std::string_view text) { DrawText(dx + CentredX(text), y, text); }

uint8_t ScrambleKey(size_t position)
{
    // An odd step gives each of 256 places in a row its own key.
    return static_cast<uint8_t>(0xA7 + 0x3D * position);
}

void ScrambleText(char* text, size_t length)
{
    for (size_t i = 0; i < length; ++i)
        text[i] = static_cast<char>(static_cast<uint8_t>(text[i]) ^ ScrambleKey(i));
}

int DrawScrambledText(int x, int y, std::string_view scrambled)
{
    for (size_t i = 0; i < scrambled.size(); ++i)
        x = DrawChar(x, y, static_cast<uint8_t>(scrambled[i]) ^ ScrambleKey(i));
    return x;
}

int ScrambledTextWidth(std::string_view scrambled)
{
    int w = 0;
    for (size_t i = 0; i < scrambled.size(); ++i)
        w += FindGlyph(static_cast<uint8_t>(scrambled[i]) ^ ScrambleKey(i)).width;
    return w;
}

void ResetFont()
{
    std::memset(FontData, 0, sizeof FontData);
    Holds = FontBufferContents::Nothing;
}

} // namespace wob
