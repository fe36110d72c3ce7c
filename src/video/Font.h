#pragma once
// The game's bitmap text: the proportional font of DATA.DAT entry 7, the big
// digits of the status bar and the stage grid, and three glyphs built into
// the program (the fixed-width blank, the downward arrow of the hints and
// the text cursor). Everything the game writes inside its own screen goes
// through here, in ScreenSpace.
//
// A glyph record is: character code (1..255, 0 ends the list), width,
// height, then width x height colour indices row by row. Widths include the
// spacing between letters. Glyph art uses 20..26 for its background and
// shadow and higher colours for the letter body, so a glyph is normally a
// solid rectangle; GlyphTransparent (Screen.h) lets the picture behind show
// through the background and shadow.
//
// Texts are strings of 8-bit Latin-1 codes in capitals. The font has no
// lower-case letters: a character without a glyph is skipped, neither drawn
// nor counted, so whoever builds a text from typed characters turns them
// into capitals first.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace wob {

// The font buffer. It holds either the font or, on the title screen and
// during the demonstration, the title logo picture.
constexpr int FontDataSize = 28355;
extern uint8_t FontData[FontDataSize];

// The title logo picture: 198 x 44 colour indices, row by row.
constexpr int TitleLogoWidth = 198;
constexpr int TitleLogoHeight = 44;
constexpr int TitleLogoSize = TitleLogoWidth * TitleLogoHeight;

enum class FontBufferContents : uint8_t { Nothing, Font, Logo };
FontBufferContents FontBufferHolds();

// Reads the font (entry 7) into FontData: true when all 28,355 bytes were
// read and checked. On failure the buffer is cleared and only the built-in
// glyphs are found until a font is loaded.
bool LoadFont();
// Reads the title logo (entry 6, at most the whole buffer) into FontData:
// true when the whole picture was read. The font is gone afterwards; a
// picture that could not be read is left blank (colour 0).
bool LoadTitleLogo();
// The logo picture while the buffer holds it, else null.
const uint8_t* TitleLogo();
// Puts glyph records into FontData as if they had been loaded (at most
// FontDataSize bytes; the rest of the buffer is cleared). For the font
// viewer and the tests.
void SetFontData(const uint8_t* records, size_t size);

// Big digits: ten 12 x 20 glyph records for '0'..'9', then a 0 code.
constexpr int BigDigitWidth = 12;
constexpr int BigDigitHeight = 20;
constexpr int BigDigitsSize = 10 * (3 + BigDigitWidth * BigDigitHeight) + 1;
extern const std::array<uint8_t, BigDigitsSize> BigDigits;

// The built-in glyphs, found before the font.
constexpr uint8_t WideBlankCode = 255;  // 9 x 1 of colour 25
constexpr uint8_t DownArrowCode = 25;   // 10 x 14
constexpr uint8_t TextCursorCode = 166; // 4 x 14

struct Glyph {
    const uint8_t* pixels; // null when there is no glyph
    int width;
    int height;
};

// The built-in glyph, or else the first record of the font with this code;
// {null, 0, 0} when there is none.
Glyph FindGlyph(uint8_t code);
// The pixels of the big digit ('0'..'9'), or null.
const uint8_t* BigDigitGlyph(uint8_t code);

// Draws the glyph with its top-left at (x, y) in ScreenSpace and returns
// x + its width; a code without a glyph draws nothing and returns x.
int DrawChar(int x, int y, uint8_t code);
// Draws the characters left to right; returns the x after the last one.
int DrawText(int x, int y, std::string_view text);
// The sum of the glyph widths (characters without a glyph count 0).
int TextWidth(std::string_view text);
// (320 - TextWidth) / 2, truncated toward zero.
int CentredX(std::string_view text);
void DrawTextCentred(int dx, int y, std::string_view text);

// Menu lines are kept scrambled in memory: every character is XORed with a
// value that depends only on its place in the line. ScrambleText turns a
// plain line into that form and a scrambled one back (the XOR undoes
// itself); the two operations below measure and draw a scrambled line as
// the plain text it stands for.
uint8_t ScrambleKey(size_t position);
void ScrambleText(char* text, size_t length);
int DrawScrambledText(int x, int y, std::string_view scrambled);
int ScrambledTextWidth(std::string_view scrambled);

// Empties the font buffer. For tests.
void ResetFont();

} // namespace wob
