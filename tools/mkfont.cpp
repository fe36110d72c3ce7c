// Rasterises the game's text font from a TrueType face (DejaVu Sans Bold).
//
//   mkfont FONT.ttf OUT.bin
//
// OUT.bin is the font entry of DATA.DAT: glyph records one after the other
// (character code, width, height, then width x height colour indices row by
// row), a 0 code after the last one, and zeros up to the size of the game's
// font buffer (28,355 bytes), so the whole buffer is read from the archive.
//
// Every glyph is 14 rows high and drawn in the game's text colours: the
// background in 25 (the fill of menu boxes), a drop shadow one pixel down
// and to the right in 22 with a softer fringe in 24, and the letter body in
// deep blue, lighter at the top of a capital and darker at its foot. Texts are written in
// capitals, so the font has no lower-case letters; accented capitals are
// built from the hinted base letter and accent marks drawn here for this
// size, which keeps the accents inside the three rows above the capitals.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_DRIVER_H
#include FT_MODULE_H

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr int FontBufferSize = 28355;
constexpr int GlyphHeight = 14;
// Rows of the glyph box: accents in rows 0..1, a free row, capitals in rows
// 3..11, the baseline under row 11, then two rows for tails (Q, comma,
// cedilla) and the shadow.
constexpr int CapTop = 3;
constexpr int Baseline = 12;
constexpr int CapHeight = Baseline - CapTop;
// Digits are as wide as the game's fixed-width blank (code 255), so numbers
// padded with that blank line up.
constexpr int DigitWidth = 9;

// Colours of the game palette.
constexpr uint8_t Background = 25;
constexpr uint8_t ShadowNear = 22; // straight below-right of the ink
constexpr uint8_t ShadowSoft = 24; // the softer fringe beside it
// Body ramp, from the top row of a capital to its foot: the dark end of the
// blues the palette keeps for letter ink, so that the letters still read
// when the title screen leaves out their background over its scene.
constexpr uint8_t BodyRamp[CapHeight] = {40, 39, 38, 37, 36, 36, 35, 34, 33};

// ---------------------------------------------------------------------------
// Ink masks

struct Ink {
    int w = 0, h = 0;        // size of the mask
    int left = 0, top = 0;   // position of mask (0, 0) relative to the pen and the baseline (top is negative above)
    int advance = 0;         // hinted advance in pixels
    std::vector<uint8_t> on; // 1 where the letter is
    bool At(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h && on[static_cast<size_t>(y) * w + x]; }
};

class Face {
public:
    bool Open(const std::string& path, int pixelWidth, int pixelHeight)
    {
        if (FT_Init_FreeType(&lib_) != 0)
            return false;
        // The classic TrueType interpreter applies the face's horizontal
        // hints too, which gives even stems in one-bit rendering.
        FT_UInt version = TT_INTERPRETER_VERSION_35;
        FT_Property_Set(lib_, "truetype", "interpreter-version", &version);
        if (FT_New_Face(lib_, path.c_str(), 0, &face_) != 0)
            return false;
        return FT_Set_Pixel_Sizes(face_, pixelWidth, pixelHeight) == 0;
    }
    ~Face()
    {
        if (face_)
            FT_Done_Face(face_);
        if (lib_)
            FT_Done_FreeType(lib_);
    }

    // The character's one-bit rendering; false when the face lacks it.
    bool Render(uint32_t codepoint, Ink& ink)
    {
        const FT_UInt index = FT_Get_Char_Index(face_, codepoint);
        if (index == 0)
            return false;
        if (FT_Load_Glyph(face_, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0)
            return false;
        const FT_GlyphSlot g = face_->glyph;
        if (g->bitmap.pixel_mode != FT_PIXEL_MODE_MONO)
            return false;
        ink.w = static_cast<int>(g->bitmap.width);
        ink.h = static_cast<int>(g->bitmap.rows);
        ink.left = g->bitmap_left;
        ink.top = -g->bitmap_top;
        ink.advance = static_cast<int>((g->advance.x + 32) >> 6);
        ink.on.assign(static_cast<size_t>(ink.w) * ink.h, 0);
        for (int y = 0; y < ink.h; ++y)
            for (int x = 0; x < ink.w; ++x)
                ink.on[static_cast<size_t>(y) * ink.w + x] =
                    (g->bitmap.buffer[y * g->bitmap.pitch + x / 8] >> (7 - x % 8)) & 1;
        return true;
    }

private:
    FT_Library lib_ = nullptr;
    FT_Face face_ = nullptr;
};

// ---------------------------------------------------------------------------
// A glyph under construction: an ink mask on the 14-row box

struct Cell {
    int width = 0;
    bool markAbove = false; // an accent sits in the rows above the capital
    std::vector<uint8_t> on; // width x GlyphHeight
    bool At(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < width && y < GlyphHeight && on[static_cast<size_t>(y) * width + x];
    }
    void Set(int x, int y)
    {
        if (x >= 0 && y >= 0 && x < width && y < GlyphHeight)
            on[static_cast<size_t>(y) * width + x] = 1;
    }
    void Resize(int w)
    {
        std::vector<uint8_t> n(static_cast<size_t>(w) * GlyphHeight, 0);
        for (int y = 0; y < GlyphHeight; ++y)
            for (int x = 0; x < std::min(w, width); ++x)
                n[static_cast<size_t>(y) * w + x] = on[static_cast<size_t>(y) * width + x];
        on = std::move(n);
        width = w;
    }
    // First and last inked column, or -1.
    int InkLeft() const
    {
        for (int x = 0; x < width; ++x)
            for (int y = 0; y < GlyphHeight; ++y)
                if (At(x, y))
                    return x;
        return -1;
    }
    int InkRight() const
    {
        for (int x = width - 1; x >= 0; --x)
            for (int y = 0; y < GlyphHeight; ++y)
                if (At(x, y))
                    return x;
        return -1;
    }
    int InkTop() const
    {
        for (int y = 0; y < GlyphHeight; ++y)
            for (int x = 0; x < width; ++x)
                if (At(x, y))
                    return y;
        return -1;
    }
};

// Places a rendered character on the box. The pen starts at column `pen`;
// the glyph is as wide as the hinted advance plus one column for the shadow,
// or wider when the ink needs it. Ink outside the 14 rows is reported.
bool PlaceInk(const Ink& ink, int pen, int extraWidth, Cell& cell, std::string& error)
{
    const int firstCol = pen + ink.left;
    const int shift = firstCol < 0 ? -firstCol : 0;
    int width = ink.advance + extraWidth + shift;
    width = std::max(width, firstCol + shift + ink.w + 1);
    cell.width = 0;
    cell.on.clear();
    cell.Resize(width);
    // Marks that hang far below the baseline (the underscore) are lifted so
    // that they and their shadow stay inside the box.
    int lift = 0;
    for (int y = 0; y < ink.h; ++y)
        for (int x = 0; x < ink.w; ++x)
            if (ink.At(x, y))
                lift = std::max(lift, Baseline + ink.top + y - (GlyphHeight - 2));
    for (int y = 0; y < ink.h; ++y)
        for (int x = 0; x < ink.w; ++x) {
            if (!ink.At(x, y))
                continue;
            const int row = Baseline + ink.top + y - lift;
            if (row < 0 || row >= GlyphHeight) {
                error = "ink outside the 14 rows";
                return false;
            }
            cell.Set(firstCol + shift + x, row);
        }
    return true;
}

// Moves the ink down by `rows`; false when ink would leave the box.
bool MoveDown(Cell& cell, int rows)
{
    Cell moved;
    moved.Resize(cell.width);
    for (int y = 0; y < GlyphHeight; ++y)
        for (int x = 0; x < cell.width; ++x)
            if (cell.At(x, y)) {
                if (y + rows >= GlyphHeight)
                    return false;
                moved.Set(x, y + rows);
            }
    cell = moved;
    return true;
}

// ---------------------------------------------------------------------------
// Accent marks, drawn for capitals of this size. '#' is ink. They sit in
// rows 0..1 (the ring takes rows 0..2), the cedilla in rows 12..13.

struct Mark {
    std::vector<std::string> rows;
    // The mark's column (in half pixels) that sits over the middle of the
    // capital, and which way a half pixel is rounded: an acute leans over
    // to the right of the middle, a grave to the left.
    int anchor2;
    bool roundRight;
    int Width() const { return static_cast<int>(rows[0].size()); }
};

const Mark Acute{{"..##", "##.."}, 1, true};
const Mark Grave{{"##..", "..##"}, 5, false};
const Mark Circumflex{{".##.", "#..#"}, 3, true};
const Mark Diaeresis{{"##.##", "##.##"}, 4, true};
const Mark DiaeresisNarrow{{"#.#", "#.#"}, 2, true};
const Mark Tilde{{".##.#", "#.##."}, 4, true};
const Mark Ring{{".#.", "#.#", ".#."}, 2, true};
const Mark Cedilla{{".#", "##"}, 1, true};

enum class Where { Above, Below };

// Puts a mark over (or under) the middle of the capital's ink, widening the
// glyph when the mark is wider than the letter.
void AddMark(Cell& cell, const Mark& mark, Where where)
{
    int l = cell.InkLeft(), r = cell.InkRight();
    const int mw = mark.Width();
    const int twice = l + r - mark.anchor2 + (mark.roundRight ? 1 : 0);
    int x0 = twice >= 0 ? twice / 2 : -((-twice + 1) / 2);
    if (x0 < 0) {
        // Wider than a narrow capital: make room on both sides.
        const int grow = -x0;
        Cell wider;
        wider.Resize(cell.width + 2 * grow);
        for (int y = 0; y < GlyphHeight; ++y)
            for (int x = 0; x < cell.width; ++x)
                if (cell.At(x, y))
                    wider.Set(x + grow, y);
        cell = wider;
        l += grow;
        r += grow;
        x0 = 0;
    }
    if (x0 + mw + 1 > cell.width)
        cell.Resize(x0 + mw + 1);
    const int y0 = where == Where::Above ? 0 : Baseline;
    if (where == Where::Above)
        cell.markAbove = true;
    for (size_t y = 0; y < mark.rows.size(); ++y)
        for (int x = 0; x < mw; ++x)
            if (mark.rows[y][x] == '#')
                cell.Set(x0 + x, y0 + static_cast<int>(y));
}

// Characters the hinting renders poorly at this size, drawn here instead:
// their ink on the rows of the capitals, one column in from the left like
// the rendered ones.
struct DrawnCharacter {
    uint8_t code;
    const char* rows[CapHeight];
};

const DrawnCharacter DrawnCharacters[] = {
    // Two clear V shapes instead of a solid middle.
    {'W', {"##..##..##", "##..##..##", "##..##..##", ".##.##.##.", ".########.", ".########.", ".###..###.",
           "..##..##..", "..##..##.."}},
    // A straight stroke between two round dots.
    {'%', {"##....##", "##...##.", "##..##..", "....##..", "...##...", "..##....", "..##..##", ".##...##",
           "##....##"}},
};

const DrawnCharacter* FindDrawn(int code)
{
    for (const DrawnCharacter& d : DrawnCharacters)
        if (d.code == code)
            return &d;
    return nullptr;
}

void PlaceDrawn(const DrawnCharacter& d, Cell& cell)
{
    const int w = static_cast<int>(std::strlen(d.rows[0]));
    cell = Cell{};
    cell.Resize(w + 3);
    for (int y = 0; y < CapHeight; ++y)
        for (int x = 0; x < w; ++x)
            if (d.rows[y][x] == '#')
                cell.Set(1 + x, CapTop + y);
}

// ---------------------------------------------------------------------------
// Colouring: body ramp, drop shadow, background

std::vector<uint8_t> Colour(const Cell& cell)
{
    std::vector<uint8_t> px(static_cast<size_t>(cell.width) * GlyphHeight, Background);
    for (int y = 0; y < GlyphHeight; ++y)
        for (int x = 0; x < cell.width; ++x) {
            uint8_t& p = px[static_cast<size_t>(y) * cell.width + x];
            if (cell.At(x, y)) {
                const int k = std::clamp(y - CapTop, 0, CapHeight - 1);
                p = BodyRamp[k];
            } else if (cell.markAbove && y == CapTop - 1) {
                // The free row keeps an accent apart from its capital.
            } else if (cell.At(x - 1, y - 1)) {
                p = ShadowNear;
            } else if (cell.At(x - 1, y) || cell.At(x, y - 1)) {
                p = ShadowSoft;
            }
        }
    return px;
}

// ---------------------------------------------------------------------------
// The character set

struct Composite {
    uint8_t code;
    char base;
    const Mark* mark;
    Where where;
};

// Latin-1 capitals with an accent, and the mark each gets.
const Composite Composites[] = {
    {0xC0, 'A', &Grave, Where::Above},      {0xC1, 'A', &Acute, Where::Above},
    {0xC2, 'A', &Circumflex, Where::Above}, {0xC3, 'A', &Tilde, Where::Above},
    {0xC4, 'A', &Diaeresis, Where::Above},  {0xC5, 'A', &Ring, Where::Above},
    {0xC7, 'C', &Cedilla, Where::Below},    {0xC8, 'E', &Grave, Where::Above},
    {0xC9, 'E', &Acute, Where::Above},      {0xCA, 'E', &Circumflex, Where::Above},
    {0xCB, 'E', &Diaeresis, Where::Above},  {0xCC, 'I', &Grave, Where::Above},
    {0xCD, 'I', &Acute, Where::Above},      {0xCE, 'I', &Circumflex, Where::Above},
    {0xCF, 'I', &DiaeresisNarrow, Where::Above}, {0xD1, 'N', &Tilde, Where::Above},
    {0xD2, 'O', &Grave, Where::Above},      {0xD3, 'O', &Acute, Where::Above},
    {0xD4, 'O', &Circumflex, Where::Above}, {0xD5, 'O', &Tilde, Where::Above},
    {0xD6, 'O', &Diaeresis, Where::Above},  {0xD9, 'U', &Grave, Where::Above},
    {0xDA, 'U', &Acute, Where::Above},      {0xDB, 'U', &Circumflex, Where::Above},
    {0xDC, 'U', &Diaeresis, Where::Above},  {0xDD, 'Y', &Acute, Where::Above},
};

const Composite* FindComposite(int code)
{
    for (const Composite& c : Composites)
        if (c.code == code)
            return &c;
    return nullptr;
}

// Every code the font carries, in the order of the records: the most used
// first, since a glyph is found by walking the records from the start.
std::vector<int> CharacterSet()
{
    std::vector<int> codes;
    codes.push_back(' ');
    for (int c = 'A'; c <= 'Z'; ++c)
        codes.push_back(c);
    for (int c = '0'; c <= '9'; ++c)
        codes.push_back(c);
    for (int c = 33; c <= 126; ++c)
        if (!(c >= 'A' && c <= 'Z') && !(c >= 'a' && c <= 'z') && !(c >= '0' && c <= '9'))
            codes.push_back(c);
    for (int c = 0xC0; c <= 0xDE; ++c)
        codes.push_back(c);
    // Signs of the languages: Spanish opening marks and ordinals, French and
    // Italian quotation marks, and a few common ones.
    for (int c : {0xA1, 0xBF, 0xAB, 0xBB, 0xAA, 0xBA, 0xB0, 0xA9, 0xA3, 0xB7})
        codes.push_back(c);
    return codes;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: mkfont FONT.ttf OUT.bin\n";
        return 2;
    }
    Face face;
    // A little narrower than the face's own proportion, so that the longest
    // lines of the result pages fit their boxes.
    if (!face.Open(argv[1], 10, 12)) {
        std::cerr << "mkfont: cannot open " << argv[1] << "\n";
        return 1;
    }

    std::vector<uint8_t> out;
    for (int code : CharacterSet()) {
        Cell cell;
        std::string error;
        const Composite* comp = FindComposite(code);
        const uint32_t source = comp ? static_cast<uint8_t>(comp->base) : static_cast<uint32_t>(code);
        bool flip = false;
        uint32_t cp = source;
        // The Spanish opening marks stand on the baseline in capital texts:
        // they are their closing marks turned upside down.
        if (code == 0xA1)
            cp = '!', flip = true;
        if (code == 0xBF)
            cp = '?', flip = true;
        Ink ink;
        if (const DrawnCharacter* drawn = FindDrawn(static_cast<int>(cp))) {
            PlaceDrawn(*drawn, cell);
        } else if (!face.Render(cp, ink)) {
            std::cerr << "mkfont: the face has no character " << code << "\n";
            return 1;
        } else if (!PlaceInk(ink, 0, 1, cell, error)) {
            std::cerr << "mkfont: character " << code << ": " << error << "\n";
            return 1;
        }
        // The hinting sets a few capitals with tails (Q, J) one row high;
        // every capital starts on the same row.
        if (cp >= 'A' && cp <= 'Z' && cell.InkTop() < CapTop && !MoveDown(cell, CapTop - cell.InkTop())) {
            std::cerr << "mkfont: character " << code << " does not fit the rows of the capitals\n";
            return 1;
        }
        if (flip) {
            // Turn the ink half a turn within the capital rows.
            const int l = cell.InkLeft(), r = cell.InkRight();
            Cell turned;
            turned.Resize(cell.width);
            for (int y = CapTop; y < Baseline; ++y)
                for (int x = l; x <= r; ++x)
                    if (cell.At(x, y))
                        turned.Set(l + r - x, CapTop + Baseline - 1 - y);
            cell = turned;
        }
        if (comp)
            AddMark(cell, *comp->mark, comp->where);
        if (code >= '0' && code <= '9') {
            // Centre the digit's ink in the fixed width.
            const int l = cell.InkLeft(), r = cell.InkRight();
            const int inkW = r - l + 1;
            const int x0 = (DigitWidth - 1 - inkW + 1) / 2;
            Cell fixed;
            fixed.Resize(DigitWidth);
            for (int y = 0; y < GlyphHeight; ++y)
                for (int x = l; x <= r; ++x)
                    if (cell.At(x, y))
                        fixed.Set(x - l + x0, y);
            cell = fixed;
        }
        if (cell.width > 255) {
            std::cerr << "mkfont: character " << code << " is too wide\n";
            return 1;
        }
        const std::vector<uint8_t> px = Colour(cell);
        out.push_back(static_cast<uint8_t>(code));
        out.push_back(static_cast<uint8_t>(cell.width));
        out.push_back(GlyphHeight);
        out.insert(out.end(), px.begin(), px.end());
    }
    out.push_back(0);
    if (out.size() > static_cast<size_t>(FontBufferSize)) {
        std::cerr << "mkfont: the font takes " << out.size() << " bytes, more than the " << FontBufferSize
                  << " of the font buffer\n";
        return 1;
    }
    out.resize(FontBufferSize, 0);
    std::ofstream f(argv[2], std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    if (!f) {
        std::cerr << "mkfont: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
