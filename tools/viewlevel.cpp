// Shows the block graphics and the stages as PNG, and paints the pictures of
// the stage-selection page from the stages' own maps.
//
//   viewlevel blocks   GRAPHICS PALETTE OUT.png [SCALE]
//   viewlevel whole    GRAPHICS PALETTE STAGE OUT.png [SCALE]
//   viewlevel view     GRAPHICS PALETTE STAGE X Y OUT.png [SCALE]
//   viewlevel pictures GRAPHICS PALETTE FIRST.bin REACHED.bin SHEET.png STAGE|- ...
//
// GRAPHICS is block_graphics.bin from mkblocks; PALETTE the palette text
// (.pal) or its 768-byte form. STAGE is the path of a compiled stage without
// its extension: STAGE.hdr, STAGE.map and STAGE.blk are the level header, the
// packed map and the packed block table as they go into DATA.DAT.
//
// blocks   every graphic on a numbered sheet; masked ones over a sky colour
// whole    the whole stage with both block passes and a marker for every
//          code the map carries (objects, start, exits, water, ...); the
//          columns left of the first playable one are dimmed
// view     what the camera shows of the blocks with its top-left corner at
//          world pixel (X, Y): 320 x 168 pixels
// pictures the two picture sets of one level set (18 pictures of 44 x 44,
//          row by row, in the order of the stage numbers) for the stages
//          given in that order, optionally after the level set's name;
//          '-' stands for a stage that is not made yet and gets a drawn tile
//          in its world's colours. Each picture shows, at a fifth of
//          its size, the part of the stage with the most different blocks.
//          FIRST holds the look of a stage not reached yet (a dark blue
//          silhouette), REACHED its look in colour; SHEET shows both.
//
// The blocks are drawn as the game draws them at level entry: the stripe
// region is filled and every animated cell shows its first frame. Empty
// cells show a plain sky in place of the backdrop, which the game paints at
// run time.
#include "PaletteText.h"
#include "PngOut.h"
#include "ToolFiles.h"
#include "data/PackedStream.h"
#include "play/codes/CellTags.h"
#include "play/codes/SolidClasses.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

using toolfiles::EndsWith;
using toolfiles::ReadFile;

constexpr int CellW = 20, CellH = 14;
constexpr int MapW = 160, MapH = 112;
constexpr int GraphicCount = 217;

bool ReadPalette(const std::string& path, uint8_t pal[768])
{
    if (EndsWith(path, ".pal")) {
        std::string error;
        if (!wobtools::ReadPaletteText(path, pal, error)) {
            std::cerr << error << "\n";
            return false;
        }
        return true;
    }
    std::vector<uint8_t> raw;
    if (!ReadFile(path, raw) || raw.size() != 768) {
        std::cerr << "cannot read the palette " << path << "\n";
        return false;
    }
    std::memcpy(pal, raw.data(), 768);
    return true;
}

struct Graphics {
    std::vector<uint8_t> opaque;            // per number 1..217
    std::vector<std::vector<uint8_t>> data; // per number 1..217
};

bool ReadGraphics(const std::string& path, Graphics& g)
{
    std::vector<uint8_t> raw;
    if (!ReadFile(path, raw)) {
        std::cerr << "cannot read " << path << "\n";
        return false;
    }
    g.opaque.assign(GraphicCount + 1, 0);
    g.data.assign(GraphicCount + 1, {});
    size_t p = 0;
    for (int n = 1; n <= GraphicCount; ++n) {
        if (p + 3 > raw.size()) {
            std::cerr << path << ": ends before graphic " << n << "\n";
            return false;
        }
        g.opaque[n] = raw[p];
        const size_t len = raw[p + 1] | (raw[p + 2] << 8);
        p += 3;
        if (p + len > raw.size()) {
            std::cerr << path << ": graphic " << n << " is cut short\n";
            return false;
        }
        g.data[n].assign(raw.begin() + p, raw.begin() + p + len);
        p += len;
    }
    return true;
}

// An indexed picture; -1 where nothing was painted.
struct Picture {
    int w = 0, h = 0;
    std::vector<int> px;
    Picture(int w_, int h_) : w(w_), h(h_), px(static_cast<size_t>(w_) * h_, -1) {}
    void Put(int x, int y, int c)
    {
        if (x >= 0 && y >= 0 && x < w && y < h)
            px[static_cast<size_t>(y) * w + x] = c;
    }
};

// Draws graphic word `word` with its shade at (x, y), as the game's block
// routines do: opaque or masked by the word's opaque bit, mirrored,
// flipped, the shade added to every painted pixel.
void DrawGraphic(Picture& pic, const Graphics& g, int x, int y, uint16_t word, uint8_t shade)
{
    const int n = word & 0x0FFF;
    if (n < 1 || n > GraphicCount)
        return;
    const std::vector<uint8_t>& d = g.data[n];
    const bool opaque = (word & 0x1000) != 0, flipped = (word & 0x4000) != 0, mirrored = (word & 0x8000) != 0;
    auto put = [&](int row, int col, uint8_t p, bool always) {
        if (!always && p == 0)
            return;
        const int r = flipped ? CellH - 1 - row : row;
        const int c = mirrored ? CellW - 1 - col : col;
        pic.Put(x + c, y + r, static_cast<uint8_t>(p + shade));
    };
    if (opaque) {
        if (d.size() < CellW * CellH)
            return;
        for (int r = 0; r < CellH; ++r)
            for (int c = 0; c < CellW; ++c)
                put(r, c, d[r * CellW + c], true);
        return;
    }
    if (d.size() < 2)
        return;
    const int top = d[0], rows = d[1] & 31;
    for (int r = 0; r < rows && top + r < CellH; ++r)
        for (int c = 0; c < CellW; ++c) {
            const size_t i = 2 + static_cast<size_t>(r) * CellW + c;
            if (i < d.size())
                put(top + r, c, d[i], false);
        }
}

// --- A compiled stage ----------------------------------------------------------

struct Block {
    uint16_t a, b;
    uint8_t shadeA, shadeB, solid, tag;
};

struct Stage {
    int width = 0, height = 0;
    std::vector<uint16_t> map; // column-major, 160 x 112
    std::vector<Block> blocks;
    int firstColumn = 0;
    std::vector<std::pair<int, int>> anims;

    uint16_t Cell(int x, int y) const { return map[static_cast<size_t>(x) * MapH + y]; }
    const Block& BlockOf(uint16_t cell) const
    {
        static const Block none{0, 0, 0, 0, 0, 0};
        const size_t i = cell & 0x7FFF;
        return i < blocks.size() ? blocks[i] : none;
    }
    int Tag(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= MapW || y >= MapH)
            return 0;
        const Block& b = BlockOf(Cell(x, y));
        return b.solid == wob::SolidAnimated ? 0 : b.tag;
    }
    int Row0Tag(int x) const { return BlockOf(Cell(x, 0)).tag; }
};

void FindAnimations(Stage& s);

bool ReadStage(const std::string& prefix, Stage& s)
{
    std::vector<uint8_t> hdr, map, blk;
    if (!ReadFile(prefix + ".hdr", hdr) || hdr.size() != 6 || !ReadFile(prefix + ".map", map) ||
        !ReadFile(prefix + ".blk", blk)) {
        std::cerr << "cannot read the stage " << prefix << " (.hdr, .map, .blk)\n";
        return false;
    }
    s.width = hdr[0] | hdr[1] << 8;
    s.height = hdr[2] | hdr[3] << 8;
    const int bytes = hdr[4] | hdr[5] << 8;
    if (s.width < 1 || s.width > MapW || s.height < 1 || s.height > MapH || bytes % 8 != 0 || bytes > 4888) {
        std::cerr << prefix << ": the header is out of the game's limits\n";
        return false;
    }
    s.map.assign(MapW * MapH, 0);
    wob::PackedStreamReader r;
    r.Begin(map.data(), map.size());
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
            const int lo = r.NextByte(), hi = r.NextByte();
            s.map[static_cast<size_t>(x) * MapH + y] = static_cast<uint16_t>(lo | hi << 8);
        }
    if (r.Overrun()) {
        std::cerr << prefix << ": the map stream ends early\n";
        return false;
    }
    std::vector<uint8_t> table(bytes);
    r.Begin(blk.data(), blk.size());
    r.Read(table.data(), table.size());
    if (r.Overrun()) {
        std::cerr << prefix << ": the block stream ends early\n";
        return false;
    }
    for (int i = 0; i < bytes / 8; ++i) {
        const uint8_t* p = &table[i * 8];
        s.blocks.push_back({static_cast<uint16_t>(p[0] | p[1] << 8), static_cast<uint16_t>(p[2] | p[3] << 8), p[4], p[5],
                            p[6], p[7]});
    }
    while (s.firstColumn < MapW && s.Row0Tag(s.firstColumn) == wob::TagStart)
        ++s.firstColumn;
    FindAnimations(s);
    return true;
}

// The stripe region is filled every time the hero enters the stage.
void StripeFill(Stage& s)
{
    int c = s.firstColumn;
    while (c < 159 && s.Row0Tag(c) != 0)
        ++c;
    ++c;
    if (c >= 159 || s.Tag(c, 0) != wob::TagBarrier)
        return;
    ++c;
    while (c < 159 && s.Tag(c, 0) != wob::TagBarrier)
        ++c;
    ++c;
    if (c >= 159)
        return;
    for (; c < 159 && s.Tag(c, 0) != wob::TagBarrier; ++c) {
        const uint16_t a = s.Cell(c, 0), b = s.Cell(c, 1);
        int r = 0;
        while (r < 111 && s.Tag(c, r) != wob::TagBarrier)
            ++r;
        if (r >= 111)
            continue;
        for (int y = r + 1; y < 111 && s.Tag(c, y) != wob::TagBarrier; ++y)
            s.map[static_cast<size_t>(c) * MapH + y] = (y % 2 == 0) ? a : b;
    }
}

// The animations of the columns left of the first playable one, in the
// order the game numbers them: (column, row of the first frame).
void FindAnimations(Stage& s)
{
    auto empty = [&](int x, int y) {
        const Block& b = s.BlockOf(s.Cell(x, y));
        return b.a == 0 && b.b == 0;
    };
    for (int col = 0; col < s.firstColumn; ++col) {
        int k = 0;
        while (k < MapH && s.BlockOf(s.Cell(col, k)).tag == wob::TagStart) {
            s.anims.push_back({col, k + 1});
            int r = k + 2; // the row after the mark is always a frame
            while (r < MapH && !empty(col, r))
                ++r;
            k = r;
        }
    }
}

// The block a cell shows now: an animated cell shows its animation's first
// frame.
Block Resolve(const Stage& s, int x, int y)
{
    const Block b = s.BlockOf(s.Cell(x, y));
    if (b.solid != wob::SolidAnimated)
        return b;
    if (b.tag < s.anims.size() && s.anims[b.tag].second < MapH)
        return s.BlockOf(s.Cell(s.anims[b.tag].first, s.anims[b.tag].second));
    return Block{0, 0, 0, 0, 0, 0};
}

// The sky that stands in for the backdrop: the backdrop ramp, darker above.
int SkyColour(int worldY, int worldH) { return 240 + std::min(7, worldY * 8 / std::max(1, worldH)); }

// Both block passes of the cells in [x0, x1) x [y0, y1) into pic, whose
// top-left is world pixel (ox, oy).
void DrawCells(Picture& pic, const Graphics& g, const Stage& s, int ox, int oy, int x0, int y0, int x1, int y1)
{
    const int worldH = s.height * CellH;
    for (int y = 0; y < pic.h; ++y)
        for (int x = 0; x < pic.w; ++x)
            pic.Put(x, y, SkyColour(oy + y, worldH));
    for (int pass = 0; pass < 2; ++pass)
        for (int cy = y0; cy < y1; ++cy)
            for (int cx = x0; cx < x1; ++cx) {
                if (cx < 0 || cy < 0 || cx >= MapW || cy >= MapH)
                    continue;
                const Block b = Resolve(s, cx, cy);
                const int px = cx * CellW - ox, py = cy * CellH - oy;
                const bool fg = (b.a & 0x2000) != 0;
                const bool aOpaque = (b.a & 0x1000) && (b.a & 0x0FFF);
                const bool bOpaque = (b.b & 0x1000) && (b.b & 0x0FFF);
                if (pass == 0) {
                    if (!fg && !bOpaque)
                        DrawGraphic(pic, g, px, py, b.a, b.shadeA);
                    if (!(fg && aOpaque))
                        DrawGraphic(pic, g, px, py, b.b, b.shadeB);
                } else if (fg) {
                    DrawGraphic(pic, g, px, py, b.a, b.shadeA);
                }
            }
}

// --- RGB output with markers -----------------------------------------------------

struct Rgb {
    int w, h;
    std::vector<uint8_t> px;
    Rgb(int w_, int h_) : w(w_), h(h_), px(static_cast<size_t>(w_) * h_ * 3, 0) {}
    void Put(int x, int y, uint32_t c)
    {
        if (x < 0 || y < 0 || x >= w || y >= h)
            return;
        uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 3];
        p[0] = c >> 16, p[1] = (c >> 8) & 255, p[2] = c & 255;
    }
    void Dim(int x, int y)
    {
        if (x < 0 || y < 0 || x >= w || y >= h)
            return;
        uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 3];
        for (int i = 0; i < 3; ++i)
            p[i] = static_cast<uint8_t>(p[i] / 3 + 20);
    }
};

Rgb ToRgb(const Picture& pic, const uint8_t* pal)
{
    Rgb out(pic.w, pic.h);
    for (int y = 0; y < pic.h; ++y)
        for (int x = 0; x < pic.w; ++x) {
            const int c = pic.px[static_cast<size_t>(y) * pic.w + x];
            if (c < 0)
                continue;
            out.Put(x, y,
                    static_cast<uint32_t>(wobtools::Expand6(pal[c * 3]) << 16 | wobtools::Expand6(pal[c * 3 + 1]) << 8 |
                                          wobtools::Expand6(pal[c * 3 + 2])));
        }
    return out;
}

Rgb Scale(const Rgb& in, int scale)
{
    if (scale <= 1)
        return in;
    Rgb out(in.w * scale, in.h * scale);
    for (int y = 0; y < out.h; ++y)
        for (int x = 0; x < out.w; ++x) {
            const uint8_t* p = &in.px[(static_cast<size_t>(y / scale) * in.w + x / scale) * 3];
            out.Put(x, y, static_cast<uint32_t>(p[0] << 16 | p[1] << 8 | p[2]));
        }
    return out;
}

// A 3 x 5 font for the labels: digits, capitals and a few signs.
const char* Glyph(char ch)
{
    switch (ch) {
    case '0': return "111101101101111";
    case '1': return "010110010010111";
    case '2': return "111001111100111";
    case '3': return "111001111001111";
    case '4': return "101101111001001";
    case '5': return "111100111001111";
    case '6': return "111100111101111";
    case '7': return "111001010010010";
    case '8': return "111101111101111";
    case '9': return "111101111001111";
    case 'A': return "010101111101101";
    case 'B': return "110101110101110";
    case 'C': return "011100100100011";
    case 'D': return "110101101101110";
    case 'E': return "111100110100111";
    case 'F': return "111100110100100";
    case 'G': return "011100101101011";
    case 'H': return "101101111101101";
    case 'I': return "111010010010111";
    case 'J': return "001001001101010";
    case 'K': return "101101110101101";
    case 'L': return "100100100100111";
    case 'M': return "101111111101101";
    case 'N': return "110101101101101";
    case 'O': return "010101101101010";
    case 'P': return "110101110100100";
    case 'Q': return "010101101110011";
    case 'R': return "110101110101101";
    case 'S': return "011100010001110";
    case 'T': return "111010010010010";
    case 'U': return "101101101101111";
    case 'V': return "101101101101010";
    case 'W': return "101101111111101";
    case 'X': return "101101010101101";
    case 'Y': return "101101010010010";
    case 'Z': return "111001010100111";
    case '?': return "111001011000010";
    case '!': return "010010010000010";
    case '>': return "100010001010100";
    case '<': return "001010100010001";
    case '^': return "010111010010010";
    case 'v': return "010010010111010";
    case '~': return "000011110000000";
    case '-': return "000000111000000";
    case '+': return "000010111010000";
    case '#': return "101111101111101";
    default: return "000000000000000";
    }
}

void Label(Rgb& img, int x, int y, const std::string& text, uint32_t fg, uint32_t bg)
{
    const int w = static_cast<int>(text.size()) * 4 + 1;
    for (int j = 0; j < 7; ++j)
        for (int i = 0; i < w; ++i)
            img.Put(x + i, y + j, bg);
    for (size_t k = 0; k < text.size(); ++k) {
        const char* g = Glyph(text[k]);
        for (int j = 0; j < 5; ++j)
            for (int i = 0; i < 3; ++i)
                if (g[j * 3 + i] == '1')
                    img.Put(x + 1 + static_cast<int>(k) * 4 + i, y + 1 + j, fg);
    }
}

std::string Hex(int v)
{
    const char* d = "0123456789ABCDEF";
    return std::string(1, d[v & 15]);
}

// The marker of one map code: a short label and its colours.
struct Marker {
    std::string text;
    uint32_t fg, bg;
    int shape; // 0 label, 1 coin, 2 diamond, 3 water dot, 4 barrier frame, 5 deadly cross
};

bool MarkerFor(int tag, int above, Marker& m)
{
    const int mod = wob::ModifierOf(above);
    const uint32_t enemy = 0xC02020, white = 0xFFFFFF;
    auto label = [&](const std::string& t, uint32_t bg, uint32_t fg = 0xFFFFFF) {
        m = {t, fg, bg, 0};
        return true;
    };
    switch (tag) {
    case wob::TagCoin: m = {"", 0xFFE040, 0x806000, 1}; return true;
    case wob::TagCoinFalling: m = {"v", 0xFFE040, 0x806000, 1}; return true;
    case wob::TagDiamond: m = {"", 0x60FFFF, 0x106080, 2}; return true;
    case wob::TagDiamondFalling: m = {"v", 0x60FFFF, 0x106080, 2}; return true;
    case wob::TagLetterW: return label("W", 0x8020C0);
    case wob::TagLetterO: return label("O", 0x8020C0);
    case wob::TagLetterB: case wob::TagLetterB2: return label("B", 0x8020C0);
    case wob::TagLetterE: return label("E", 0x8020C0);
    case wob::TagLetterR: return label("R", 0x8020C0);
    case wob::TagLetterT: return label("T", 0x8020C0);
    case wob::TagJet: return label("J" + Hex(mod), 0x2060C0);
    case wob::TagBossMusic: return label("BM", 0x404040);
    case wob::TagHint: return label("?", 0xC0A000, 0);
    case wob::TagEasterEgg: return label("EG", 0xC06080);
    case wob::TagEasterBlock: case wob::TagBreakBlock: return label("BB", 0x806040);
    case wob::TagHiddenBlock: return label("HB", 0x806040);
    case wob::TagPlatform: return label("PL" + Hex(mod), 0x2080A0);
    case wob::TagBridge: return label("BR" + Hex(mod), 0x2080A0);
    case wob::TagFallingPlank: return label("FP", 0x2080A0);
    case wob::TagMessage: return label("M" + std::to_string(mod), 0xC0A000, 0);
    case wob::TagWrapRight: return label("W>", 0x606060);
    case wob::TagWrapLeft: return label("W<", 0x606060);
    case wob::TagWrapDown: return label("Wv", 0x606060);
    case wob::TagWrapUp: return label("W^", 0x606060);
    case wob::TagCheckpoint: return label("CP", 0x20A040);
    case wob::TagBarrier: m = {"", 0xFF8000, 0, 4}; return true;
    case wob::TagCurrentEnd: return label("C-", 0x2040A0);
    case wob::TagCurrentRight: return label("C>", 0x2040A0);
    case wob::TagCurrentLeft: return label("C<", 0x2040A0);
    case wob::TagCurrentUp: return label("C^", 0x2040A0);
    case wob::TagCurrentDown: return label("Cv", 0x2040A0);
    case wob::TagCurrentInside: return label("C#", 0x2040A0);
    case wob::TagStreamEnd: return label("S-", 0x2040A0);
    case wob::TagStreamRight: return label("S>", 0x2040A0);
    case wob::TagStreamLeft: return label("S<", 0x2040A0);
    case wob::TagStreamUp: return label("S^", 0x2040A0);
    case wob::TagStreamDown: return label("Sv", 0x2040A0);
    case wob::TagCrab: return label("CR", enemy);
    case wob::TagBird: return label("BI", enemy);
    case wob::TagFlyingFish: return label("FF", enemy);
    case wob::TagSnail: return label("SN", enemy);
    case wob::TagWorm: return label(mod ? "BA" : "WO", enemy);
    case wob::TagHopper: return label("HO", enemy);
    case wob::TagCaterpillar: return label("CA", enemy);
    case wob::TagTurtle: return label("TU", enemy);
    case wob::TagFish: return label("FI", enemy);
    case wob::TagStilt: return label("ST", enemy);
    case wob::TagHedgehog: return label("HE", enemy);
    case wob::TagArch: return label("AR", enemy);
    case wob::TagBouncer: return label("BO", enemy);
    case wob::TagRollingBall: return label("RB", enemy);
    case wob::TagSpring: return label("SP", 0x20A0A0);
    case wob::TagOpenExit: return label("OE", 0x20A040);
    case wob::TagBossEntrance: case wob::TagBoss: return label("BS", enemy);
    case wob::TagDeadly: m = {"", 0xFF2020, 0, 5}; return true;
    case wob::TagDoor: return label("DR" + Hex(mod), 0x2020A0);
    case wob::TagDive: return label("DV" + Hex(mod), 0x2020A0);
    case wob::TagPool: m = {"", 0x40FFC0, 0, 3}; return true;
    case wob::TagDiveTarget: return label("DT" + Hex(mod), 0x2020A0);
    case wob::TagPoolBelow: m = {"", 0x40FFC0, 0, 3}; return true;
    case wob::TagExit: return label("EX" + std::to_string(mod), 0x00B000);
    case wob::TagWater: m = {"", 0x80C0FF, 0, 3}; return true;
    case wob::TagSwitch: return label("S" + std::to_string(mod), 0xC0A000, 0);
    case wob::TagSplashHide: return label("SH", 0x2060C0);
    case wob::TagLockOutsideCurrent: case wob::TagLock: return label("L" + Hex(mod), 0xA000A0);
    case wob::TagStart: return label("ST", 0x00E000, 0);
    default: break;
    }
    if (tag >= wob::TagCrateCoin && tag <= wob::TagCrateLast)
        return label("K" + Hex(tag - wob::TagCrateCoin), 0x805020);
    if (tag >= wob::TagHiddenCrateCoin && tag <= wob::TagHiddenCrateLast)
        return label("H" + Hex(tag - wob::TagHiddenCrateCoin), 0x805020);
    if (tag > wob::LastModifier)
        return label(std::to_string(tag), 0x404040, white);
    return false;
}

void DrawMarker(Rgb& img, int x, int y, const Marker& m)
{
    switch (m.shape) {
    case 1: // coin
        for (int j = -3; j <= 3; ++j)
            for (int i = -3; i <= 3; ++i)
                if (i * i + j * j <= 10)
                    img.Put(x + 10 + i, y + 7 + j, (i * i + j * j >= 7) ? m.bg : m.fg);
        break;
    case 2: // diamond
        for (int j = -4; j <= 4; ++j)
            for (int i = -4; i <= 4; ++i)
                if (std::abs(i) + std::abs(j) <= 4)
                    img.Put(x + 10 + i, y + 7 + j, std::abs(i) + std::abs(j) == 4 ? m.bg : m.fg);
        break;
    case 3: // water
        for (int j = 1; j < CellH; j += 4)
            for (int i = 1 + (j / 4 % 2) * 2; i < CellW; i += 5)
                img.Put(x + i, y + j, m.fg);
        return;
    case 4: // barrier for objects
        for (int i = 0; i < CellW; i += 2) {
            img.Put(x + i, y, m.fg);
            img.Put(x + i, y + CellH - 1, m.fg);
        }
        for (int j = 0; j < CellH; j += 2) {
            img.Put(x, y + j, m.fg);
            img.Put(x + CellW - 1, y + j, m.fg);
        }
        return;
    case 5: // deadly
        for (int i = 2; i < 12; ++i) {
            img.Put(x + 3 + i, y + i, m.fg);
            img.Put(x + 4 + i, y + i, m.fg);
            img.Put(x + 16 - i, y + i, m.fg);
            img.Put(x + 15 - i, y + i, m.fg);
        }
        return;
    default:
        break;
    }
    if (!m.text.empty())
        Label(img, x + 10 - static_cast<int>(m.text.size()) * 2, y + (m.shape ? 0 : 4), m.text, m.fg, m.bg);
}

// --- Modes ---------------------------------------------------------------------

int Blocks(const Graphics& g, const uint8_t* pal, const std::string& out, int scale)
{
    constexpr int perRow = 16, cellW = 26, cellH = 22;
    const int rows = (GraphicCount + perRow - 1) / perRow;
    Picture pic(perRow * cellW + 4, rows * cellH + 4);
    for (int i = 0; i < pic.w * pic.h; ++i)
        pic.px[i] = 18;
    for (int n = 1; n <= GraphicCount; ++n) {
        const int x = 4 + ((n - 1) % perRow) * cellW, y = 4 + ((n - 1) / perRow) * cellH + 7;
        for (int j = 0; j < CellH; ++j)
            for (int i = 0; i < CellW; ++i)
                pic.Put(x + i, y + j, 244 + j / 5);
        DrawGraphic(pic, g, x, y, static_cast<uint16_t>(n | (g.opaque[n] ? 0x1000 : 0)), 0);
    }
    Rgb img = ToRgb(pic, pal);
    for (int n = 1; n <= GraphicCount; ++n) {
        const int x = 4 + ((n - 1) % perRow) * cellW, y = 4 + ((n - 1) / perRow) * cellH;
        Label(img, x, y, std::to_string(n), g.opaque[n] ? 0xFFFFFF : 0xFFE060, 0x303030);
    }
    return wobtools::WriteRgbPng(out, img.w * scale, img.h * scale, Scale(img, scale).px) ? 0 : 1;
}

int Whole(const Graphics& g, const uint8_t* pal, const Stage& s, const std::string& out, int scale)
{
    Picture pic(s.width * CellW, s.height * CellH);
    DrawCells(pic, g, s, 0, 0, 0, 0, s.width, s.height);
    Rgb img = ToRgb(pic, pal);
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < s.firstColumn * CellW && x < img.w; ++x)
            img.Dim(x, y);
    for (int pass = 0; pass < 2; ++pass)
        for (int cx = s.firstColumn; cx < s.width; ++cx)
            for (int cy = 0; cy < s.height; ++cy) {
                const int tag = s.Tag(cx, cy);
                if (cy == 0 && tag == wob::TagBarrier)
                    continue; // a stripe-region mark, not a barrier
                Marker m;
                if (!MarkerFor(tag, cy > 0 ? s.Tag(cx, cy - 1) : 0, m))
                    continue;
                // Water dots and barrier frames first, labels over them.
                if ((m.shape >= 3) == (pass == 0))
                    DrawMarker(img, cx * CellW, cy * CellH, m);
            }
    return wobtools::WriteRgbPng(out, img.w * scale, img.h * scale, Scale(img, scale).px) ? 0 : 1;
}

int View(const Graphics& g, const uint8_t* pal, const Stage& s, int x, int y, const std::string& out, int scale)
{
    Picture pic(320, 168);
    const int cx = x >= 0 ? x / CellW : -((-x + CellW - 1) / CellW);
    const int cy = y >= 0 ? y / CellH : -((-y + CellH - 1) / CellH);
    DrawCells(pic, g, s, x, y, cx, cy, cx + 17, cy + 13);
    Rgb img = ToRgb(pic, pal);
    return wobtools::WriteRgbPng(out, img.w * scale, img.h * scale, Scale(img, scale).px) ? 0 : 1;
}

// The stage-selection page changes these colours while it shows the
// pictures, and 0..15 are the duck's; pictures use none of them.
bool UsableInPicture(int c) { return c >= 16 && !(c >= 200 && c <= 207) && !(c >= 248 && c <= 254); }

int Nearest(const uint8_t* pal, int r, int g, int b, int first, int last)
{
    int best = -1, bestD = 1 << 30;
    for (int c = first; c <= last; ++c) {
        if (!UsableInPicture(c))
            continue;
        const int dr = pal[c * 3] - r, dg = pal[c * 3 + 1] - g, db = pal[c * 3 + 2] - b;
        const int d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
        if (d < bestD)
            bestD = d, best = c;
    }
    return best;
}

// The window a stage's picture shows: the square of the playable map that
// holds the most different graphics, about a third of it filled, so that
// the picture shows what is typical of the stage.
void PictureWindow(const Stage& s, int spanCellsX, int spanCellsY, int& bestX, int& bestY)
{
    bestX = s.firstColumn;
    bestY = 0;
    long bestScore = -1;
    const int total = spanCellsX * spanCellsY;
    for (int y0 = 0; y0 + spanCellsY <= std::max(spanCellsY, s.height); ++y0)
        for (int x0 = s.firstColumn; x0 + spanCellsX <= std::max(s.firstColumn + spanCellsX, s.width - 1); ++x0) {
            std::vector<bool> seen(GraphicCount + 1, false);
            int distinct = 0, filled = 0;
            for (int y = y0; y < y0 + spanCellsY && y < s.height; ++y)
                for (int x = x0; x < x0 + spanCellsX && x < s.width; ++x) {
                    const Block b = Resolve(s, x, y);
                    bool any = false;
                    for (uint16_t w : {b.a, b.b}) {
                        const int n = w & 0x0FFF;
                        if (n < 1 || n > GraphicCount)
                            continue;
                        any = true;
                        if (!seen[n]) {
                            seen[n] = true;
                            ++distinct;
                        }
                    }
                    filled += any;
                }
            // Distinct graphics count most; the best windows are about a
            // third ground and two thirds air, like the view in play.
            const int fill = filled * 100 / total;
            const long score = distinct * 100L - std::abs(fill - 35) * 8;
            if (score > bestScore) {
                bestScore = score;
                bestX = x0;
                bestY = y0;
            }
        }
}

// A stage's two pictures: its most varied part at a fifth of its size, in
// colour (reached) and as a dark blue silhouette (not reached yet).
void StagePictures(const Graphics& g, const uint8_t* pal, const Stage& s, uint8_t* first, uint8_t* reached)
{
    constexpr int Side = 44, Zoom = 5, Span = Side * Zoom;
    int cx = 0, cy = 0;
    PictureWindow(s, (Span + CellW - 1) / CellW, (Span + CellH - 1) / CellH, cx, cy);
    const int ox = cx * CellW, oy = cy * CellH;
    Picture pic(Span, Span);
    DrawCells(pic, g, s, ox, oy, cx, cy, cx + Span / CellW + 2, cy + Span / CellH + 2);
    for (int y = 0; y < Side; ++y)
        for (int x = 0; x < Side; ++x) {
            int r = 0, gr = 0, b = 0;
            for (int j = 0; j < Zoom; ++j)
                for (int i = 0; i < Zoom; ++i) {
                    int c = pic.px[static_cast<size_t>(y * Zoom + j) * Span + x * Zoom + i];
                    if (c < 0)
                        c = 0;
                    r += pal[c * 3], gr += pal[c * 3 + 1], b += pal[c * 3 + 2];
                }
            r /= Zoom * Zoom, gr /= Zoom * Zoom, b /= Zoom * Zoom;
            reached[y * Side + x] = static_cast<uint8_t>(Nearest(pal, r, gr, b, 16, 255));
            const int lum = (r * 3 + gr * 5 + b * 2) / 10; // 0..63
            first[y * Side + x] = static_cast<uint8_t>(32 + std::min(9, lum * 10 / 64));
        }
}

// --- Tiles of the stages not built yet ---------------------------------------
// Until a stage exists its cell shows a drawn tile: the world's sky and
// hills in the colours of its row, the stage's number in the corner, and a
// tower on the hill for the last stage of a row, where the boss waits.

struct Rgb6 {
    int r, g, b;
};

struct WorldColours {
    Rgb6 skyTop, skyLow, far, near, number;
};

// Rows 0..2 of the main levels, then of the expansion levels.
constexpr WorldColours Worlds[2][3] = {
    {
        {{30, 46, 63}, {52, 60, 63}, {22, 44, 20}, {10, 32, 8}, {63, 63, 50}},  // green meadows
        {{14, 16, 34}, {30, 36, 54}, {22, 28, 42}, {10, 14, 26}, {50, 60, 63}}, // blue caverns
        {{46, 22, 12}, {63, 46, 24}, {36, 16, 10}, {20, 8, 6}, {63, 58, 30}},   // fire mountains
    },
    {
        {{48, 40, 22}, {63, 56, 36}, {46, 34, 14}, {30, 20, 8}, {63, 62, 44}},  // sand dunes
        {{4, 10, 26}, {14, 30, 46}, {6, 26, 34}, {2, 14, 20}, {40, 63, 60}},    // deep sea
        {{36, 44, 60}, {56, 60, 63}, {50, 54, 60}, {40, 44, 54}, {16, 22, 44}}, // snowfields
    },
};

// Digits of three by five, for the stage number.
constexpr const char* SmallDigits[10][5] = {
    {"###", "#.#", "#.#", "#.#", "###"}, {".#.", "##.", ".#.", ".#.", "###"}, {"###", "..#", "###", "#..", "###"},
    {"###", "..#", ".##", "..#", "###"}, {"#.#", "#.#", "###", "..#", "..#"}, {"###", "#..", "###", "..#", "###"},
    {"###", "#..", "###", "#.#", "###"}, {"###", "..#", ".#.", ".#.", ".#."}, {"###", "#.#", "###", "#.#", "###"},
    {"###", "#.#", "###", "..#", "###"},
};

Rgb6 Mix(Rgb6 a, Rgb6 b, int num, int den)
{
    return {a.r + (b.r - a.r) * num / den, a.g + (b.g - a.g) * num / den, a.b + (b.b - a.b) * num / den};
}

// The tile in 6-bit colours, row by row.
std::vector<Rgb6> StageTile(int set, int stage)
{
    constexpr int Side = 44;
    const WorldColours& w = Worlds[set][stage / 6];
    std::vector<Rgb6> px(Side * Side);
    auto put = [&px](int x, int y, Rgb6 c) {
        if (x >= 0 && y >= 0 && x < Side && y < Side)
            px[static_cast<size_t>(y) * Side + x] = c;
    };
    const int column = stage % 6;
    for (int y = 0; y < Side; ++y)
        for (int x = 0; x < Side; ++x)
            put(x, y, Mix(w.skyTop, w.skyLow, y, Side - 1));
    // Two rows of hills; their shape shifts with the stage so no two tiles match.
    for (int x = 0; x < Side; ++x) {
        const double t = (x + column * 7 + stage * 3) / 44.0 * 6.2832;
        const int farTop = 26 + static_cast<int>(4 * std::sin(t * 1.3) + 2 * std::sin(t * 2.9));
        const int nearTop = 34 + static_cast<int>(3 * std::sin(t * 0.8 + 1.7) + 1.5 * std::sin(t * 3.1));
        for (int y = farTop; y < Side; ++y)
            put(x, y, Mix(w.far, w.near, y - farTop, 24));
        for (int y = nearTop; y < Side; ++y)
            put(x, y, Mix(w.near, Rgb6{0, 0, 0}, y - nearTop, 30));
    }
    if (column == 5) {
        // The boss's tower, with battlements and a lit window.
        const Rgb6 stone = Mix(w.near, Rgb6{0, 0, 0}, 1, 3);
        for (int y = 14; y < 36; ++y)
            for (int x = 28; x < 37; ++x)
                put(x, y, stone);
        for (int x = 27; x < 38; x += 2)
            for (int y = 11; y < 14; ++y)
                put(x, y, stone);
        for (int y = 19; y < 23; ++y)
            for (int x = 31; x < 34; ++x)
                put(x, y, Rgb6{63, 54, 20});
    }
    // The stage's number, as players count, in the top-left corner with a
    // dark edge so it reads on any sky.
    const std::string number = std::to_string(stage + 1);
    const Rgb6 edge = Mix(w.skyTop, Rgb6{0, 0, 0}, 3, 4);
    for (int pass = 0; pass < 2; ++pass)
        for (size_t d = 0; d < number.size(); ++d)
            for (int row = 0; row < 5; ++row)
                for (int col = 0; col < 3; ++col) {
                    if (SmallDigits[number[d] - '0'][row][col] != '#')
                        continue;
                    const int x0 = 4 + static_cast<int>(d) * 8 + col * 2, y0 = 4 + row * 2;
                    for (int j = 0; j < 2; ++j)
                        for (int i = 0; i < 2; ++i) {
                            if (pass == 0) {
                                for (int dy = -1; dy <= 1; ++dy)
                                    for (int dx = -1; dx <= 1; ++dx)
                                        put(x0 + i + dx, y0 + j + dy, edge);
                            } else {
                                put(x0 + i, y0 + j, w.number);
                            }
                        }
                }
    // A frame of the sky's darkest shade.
    for (int i = 0; i < Side; ++i) {
        put(i, 0, edge), put(i, Side - 1, edge), put(0, i, edge), put(Side - 1, i, edge);
    }
    return px;
}

// The two looks of a picture from its colours: the palette's nearest colour,
// and the dark blue silhouette of a stage not reached yet.
void MapPicture(const uint8_t* pal, const std::vector<Rgb6>& rgb, uint8_t* first, uint8_t* reached)
{
    for (size_t i = 0; i < rgb.size(); ++i) {
        const Rgb6 c = rgb[i];
        reached[i] = static_cast<uint8_t>(Nearest(pal, c.r, c.g, c.b, 16, 255));
        const int lum = (c.r * 3 + c.g * 5 + c.b * 2) / 10;
        first[i] = static_cast<uint8_t>(32 + std::min(9, lum * 10 / 64));
    }
}

int Pictures(const Graphics& g, const uint8_t* pal, const std::string& firstOut, const std::string& reachedOut,
             const std::string& sheetOut, std::vector<std::string> stages)
{
    constexpr int Side = 44, Count = 18;
    // An optional level-set name first chooses the colours of the drawn tiles.
    int set = 0;
    if (!stages.empty() && (stages.front() == "main" || stages.front() == "expansion")) {
        set = stages.front() == "expansion" ? 1 : 0;
        stages.erase(stages.begin());
    }
    if (stages.size() != Count) {
        std::cerr << "pictures: give 18 stages ('-' for a stage not made yet)\n";
        return 2;
    }
    std::vector<uint8_t> first(Count * Side * Side, 0), reached(Count * Side * Side, 0);
    for (int i = 0; i < Count; ++i) {
        if (stages[i] == "-") {
            MapPicture(pal, StageTile(set, i), &first[i * Side * Side], &reached[i * Side * Side]);
            continue;
        }
        Stage s;
        if (!ReadStage(stages[i], s))
            return 1;
        StripeFill(s);
        StagePictures(g, pal, s, &first[i * Side * Side], &reached[i * Side * Side]);
    }
    std::ofstream f(firstOut, std::ios::binary | std::ios::trunc), r(reachedOut, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(first.data()), static_cast<std::streamsize>(first.size()));
    r.write(reinterpret_cast<const char*>(reached.data()), static_cast<std::streamsize>(reached.size()));
    if (!f || !r) {
        std::cerr << "cannot write the pictures\n";
        return 1;
    }
    // The sheet: both sets side by side, each in the page's grid of 3 x 6.
    Picture sheet(2 * (6 * 50 + 10), 3 * 50 + 10);
    for (int i = 0; i < sheet.w * sheet.h; ++i)
        sheet.px[i] = 20;
    for (int set = 0; set < 2; ++set)
        for (int i = 0; i < Count; ++i) {
            const uint8_t* p = set == 0 ? &first[i * Side * Side] : &reached[i * Side * Side];
            const int x0 = set * (6 * 50 + 10) + 8 + (i % 6) * 50, y0 = 8 + (i / 6) * 50;
            for (int y = 0; y < Side; ++y)
                for (int x = 0; x < Side; ++x)
                    sheet.Put(x0 + x, y0 + y, p[y * Side + x]);
        }
    Rgb img = ToRgb(sheet, pal);
    return wobtools::WriteRgbPng(sheetOut, img.w * 2, img.h * 2, Scale(img, 2).px) ? 0 : 1;
}

int Usage()
{
    std::cerr << "usage: viewlevel blocks   GRAPHICS PALETTE OUT.png [SCALE]\n"
                 "       viewlevel whole    GRAPHICS PALETTE STAGE OUT.png [SCALE]\n"
                 "       viewlevel view     GRAPHICS PALETTE STAGE X Y OUT.png [SCALE]\n"
                 "       viewlevel pictures GRAPHICS PALETTE FIRST.bin REACHED.bin SHEET.png [main|expansion] STAGE|- (18 of them)\n";
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 5)
        return Usage();
    const std::string mode = argv[1];
    Graphics g;
    uint8_t pal[768];
    if (!ReadGraphics(argv[2], g) || !ReadPalette(argv[3], pal))
        return 1;
    auto scaleArg = [&](int i) { return i < argc ? std::max(1, std::atoi(argv[i])) : 1; };
    if (mode == "blocks")
        return Blocks(g, pal, argv[4], scaleArg(5));
    if (mode == "pictures") {
        if (argc < 7)
            return Usage();
        return Pictures(g, pal, argv[4], argv[5], argv[6], std::vector<std::string>(argv + 7, argv + argc));
    }
    Stage s;
    if (!ReadStage(argv[4], s))
        return 1;
    StripeFill(s);
    if (mode == "whole" && argc >= 6)
        return Whole(g, pal, s, argv[5], scaleArg(6));
    if (mode == "view" && argc >= 8)
        return View(g, pal, s, std::atoi(argv[5]), std::atoi(argv[6]), argv[7], scaleArg(8));
    return Usage();
}
