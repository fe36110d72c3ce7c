// Paints the game's 217 block graphics from their text sources
// (assets/blocks/*.blocks) and writes them in the forms the game uses.
//
//   mkblocks OUT_DIR SOURCE...
//
// Writes into OUT_DIR:
//   BlockGraphics.cpp    the table compiled into the engine
//   block_graphics.bin   the same images for the viewers: per graphic a form
//                        byte (1 opaque, 0 masked), its length (u16 LE) and
//                        the image bytes
//   block_index.txt      "NUMBER NAME opaque|masked", one graphic a line,
//                        for the stage compiler
//
// Source files:
//
//   # comment                     (whole lines only)
//   legend NAME [: BASE]          a named legend, optionally extending BASE;
//     C PAINT [FLAGS]              one line per character, closed by 'end'
//   end
//   graphic N NAME FORM [KEY=VALUE...]
//     C PAINT [FLAGS]              local legend lines (override the legend's)
//   art                           14 rows of exactly 20 characters follow
//   ....................
//   end
//
// FORM is 'opaque' (a full 20 x 14 rectangle; every pixel must be painted)
// or 'masked' (character legend 'clear' is see-through).
//
// PAINT is one of
//   clear          see-through
//   #N             palette colour N, drawn as it is
//   MAT[+K|-K]     a material: its texture, brightened or darkened by K steps
//   MAT@V          a material at the fixed step V (0 darkest .. 15 lightest)
// FLAGS: 'noline' (never outlined), 'nolight' (no edge light or shade).
//
// Keys: legend=NAME; seed=N (texture seed, default the number); closed=SIDES
// (any of t, l, b, r: that side of the cell counts as open air, so the edge
// is outlined; sides not named continue into the next block); like=OTHER
// (take the art of a graphic given earlier instead of rows of its own; the
// 'art' rows are then left out); frames=K (K graphics numbered N.. named
// NAME_0..; each frame k moves the texture by k times tex=DX,DY and the art,
// wrapping around, by k times shift=DX,DY; the steps may be fractions).
//
// Every material pixel is shaded the same way, which keeps the set in one
// style: pixels touching open air get the material's darkest colour (the
// outline), and the first pixels inside are lit on the top and left and
// shaded on the bottom and right, as if the light came from the top left.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int W = 20;
constexpr int H = 14;
constexpr int GraphicCount = 217;

enum class Tex { Falls, Flat, Grass, Earth, Facets, Brick, Planks, Bark, Leaves, Snow, Ice, Water, Noise, Sand, Lava, Crystal, Metal, Cloth, Cobble };

struct Material {
    const char* name;
    int first;  // first palette index of the ramp
    int count;  // entries in the ramp, dark to light
    Tex tex;
    int base;   // the texture's middle step (0..15)
};

// The game palette's ramps (assets/palette/game.pal) as materials.
const Material Materials[] = {
    {"grass", 64, 16, Tex::Grass, 9},    {"meadow", 64, 16, Tex::Noise, 8},
    {"bush", 64, 16, Tex::Leaves, 8},
    {"leaves", 80, 16, Tex::Leaves, 8},  {"moss", 80, 16, Tex::Grass, 9},
    {"forest", 80, 16, Tex::Noise, 7},   {"earth", 96, 16, Tex::Earth, 6},
    {"soil", 96, 16, Tex::Noise, 6},     {"wood", 112, 16, Tex::Planks, 8},
    {"bark", 96, 16, Tex::Bark, 8},     {"timber", 112, 16, Tex::Noise, 8},
    {"rock", 128, 16, Tex::Facets, 7},   {"brick", 128, 16, Tex::Brick, 8},
    {"stone", 128, 16, Tex::Noise, 8},   {"cobble", 128, 16, Tex::Cobble, 7},
    {"ice", 144, 16, Tex::Ice, 10},      {"snow", 144, 16, Tex::Snow, 13},
    {"frost", 144, 16, Tex::Noise, 11},  {"red", 160, 16, Tex::Cloth, 9},
    {"berry", 160, 16, Tex::Noise, 9},   {"violet", 176, 16, Tex::Crystal, 8},
    {"dusk", 176, 16, Tex::Noise, 7},    {"sand", 192, 16, Tex::Sand, 10},
    {"skin", 192, 16, Tex::Noise, 9},    {"water", 208, 16, Tex::Water, 8},
    {"teal", 208, 16, Tex::Noise, 8},    {"deep", 32, 16, Tex::Noise, 6},
    {"blue", 32, 16, Tex::Water, 7},     {"gold", 48, 16, Tex::Metal, 9},
    {"falls", 208, 16, Tex::Falls, 10},  {"lava", 224, 16, Tex::Lava, 9},     {"glow", 224, 16, Tex::Noise, 10},
    {"grey", 16, 12, Tex::Metal, 7},     {"iron", 16, 12, Tex::Noise, 6},
};

const Material* FindMaterial(const std::string& name)
{
    for (const Material& m : Materials)
        if (name == m.name)
            return &m;
    return nullptr;
}

// --- Texture helpers -------------------------------------------------------

uint32_t Hash(int a, int b, uint32_t seed)
{
    uint32_t h = seed * 0x9E3779B1u ^ static_cast<uint32_t>(a) * 0x85EBCA77u ^ static_cast<uint32_t>(b) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

int Wrap(int v, int n) { return ((v % n) + n) % n; }

// Value noise on the 20 x 14 torus, so that a block repeated beside itself
// joins without a seam. sx must divide 20 and sy 14. Result 0..1.
double Noise(int x, int y, int sx, int sy, uint32_t seed)
{
    const int nx = W / sx, ny = H / sy;
    x = Wrap(x, W);
    y = Wrap(y, H);
    const int gx = x / sx, gy = y / sy;
    double fx = static_cast<double>(x % sx) / sx, fy = static_cast<double>(y % sy) / sy;
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    auto at = [&](int i, int j) { return (Hash(Wrap(i, nx), Wrap(j, ny), seed) & 1023) / 1023.0; };
    const double a = at(gx, gy), b = at(gx + 1, gy), c = at(gx, gy + 1), d = at(gx + 1, gy + 1);
    return (a * (1 - fx) + b * fx) * (1 - fy) + (c * (1 - fx) + d * fx) * fy;
}

// Nearest and second-nearest of a jittered lattice of points on the torus:
// chunky facets for rock, clumps for leaves, cobbles.
struct Cell {
    int id;
    double d1, d2;
    double dx, dy; // from the nearest point to the pixel
};

Cell Voronoi(int x, int y, int sx, int sy, uint32_t seed)
{
    const int nx = W / sx, ny = H / sy;
    Cell best{0, 1e9, 1e9, 0, 0};
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            const uint32_t h = Hash(i, j, seed);
            const double px = i * sx + (h & 255) / 255.0 * (sx - 1);
            const double py = j * sy + ((h >> 8) & 255) / 255.0 * (sy - 1);
            for (int oy = -1; oy <= 1; ++oy)
                for (int ox = -1; ox <= 1; ++ox) {
                    const double dx = x - (px + ox * W), dy = y - (py + oy * H);
                    const double d = std::sqrt(dx * dx + dy * dy * 1.3);
                    if (d < best.d1) {
                        best.d2 = best.d1;
                        best.d1 = d;
                        best.id = static_cast<int>(Hash(i, j, seed + 7) & 0xFFFF);
                        best.dx = dx;
                        best.dy = dy;
                    } else if (d < best.d2) {
                        best.d2 = d;
                    }
                }
        }
    return best;
}

// Texture step of a material at (x, y), before edge light and outline.
int Texture(const Material& m, int x, int y, uint32_t seed)
{
    const int xw = Wrap(x, W), yw = Wrap(y, H);
    const uint32_t h = Hash(xw, yw, seed);
    const int b = m.base;
    switch (m.tex) {
    case Tex::Flat:
        return b;
    case Tex::Falls: {
        // Falling water: every column streams at its own brightness, with
        // bright dashes that the frames carry downwards.
        const uint32_t col = Hash(xw, 17, seed);
        int v = b + static_cast<int>(col % 4) - 2;
        const int dash = Wrap(yw + static_cast<int>(col >> 8) % 14, 14);
        if (dash < 3)
            v += 3;
        else if (dash > 10)
            v -= 2;
        return v;
    }
    case Tex::Noise:
        return b + static_cast<int>(Noise(x, y, 5, 7, seed) * 3.0) - 1 + ((h % 9) == 0 ? 1 : 0);
    case Tex::Grass: {
        // Upright blades: every column has its own tone, with bright tips
        // and dark gaps scattered through it.
        const int col = static_cast<int>(Hash(xw, 0, seed) % 3) - 1;
        int v = b + col;
        if (h % 6 == 0)
            v += 2;
        else if (h % 7 == 0)
            v -= 2;
        return v;
    }
    case Tex::Earth: {
        int v = b + static_cast<int>(Noise(x, y, 5, 7, seed) * 3.0) - 1;
        // Pebbles: a few two-pixel stones, lit on top, with a shadow under.
        for (int k = 0; k < 3; ++k) {
            const uint32_t p = Hash(k, 99, seed);
            const int px = static_cast<int>(p % W), py = static_cast<int>((p >> 8) % H);
            if ((xw == px || xw == Wrap(px + 1, W)) && yw == py)
                return xw == px ? b + 5 : b + 3;
            if ((xw == px || xw == Wrap(px + 1, W)) && yw == Wrap(py + 1, H))
                return b - 3;
        }
        if (h % 17 == 0)
            v -= 2;
        return v;
    }
    case Tex::Facets: {
        const Cell c = Voronoi(xw, yw, 5, 7, seed);
        if (c.d2 - c.d1 < 0.7)
            return b - 4; // crack between chunks
        int v = b + static_cast<int>(c.id % 4) - 1;
        // Each chunk is lit on its upper left and shaded on its lower right.
        const double s = -(c.dx + c.dy) / 3.0;
        v += static_cast<int>(s > 1 ? 1 : (s < -1 ? -1 : 0));
        return v;
    }
    case Tex::Cobble: {
        const Cell c = Voronoi(xw, yw, 5, 7, seed);
        if (c.d2 - c.d1 < 0.9)
            return b - 5;
        int v = b + static_cast<int>(c.id % 3) - 1;
        const double s = -(c.dx + c.dy) / 2.0;
        v += s > 1.2 ? 2 : (s < -1.2 ? -2 : 0);
        return v;
    }
    case Tex::Brick: {
        const int course = Wrap(y, H) / 7, row = Wrap(y, 7);
        const int off = course % 2 ? 5 : 0;
        const int bx = Wrap(x + off, 10);
        const int id = Wrap(x + off, W) / 10 + course * 2;
        if (row == 6 || bx == 9)
            return b - 6; // mortar
        int v = b + static_cast<int>(Hash(id, course, seed) % 3) - 1;
        if (row == 0)
            v += 3;
        else if (row == 5)
            v -= 2;
        if (bx == 0)
            v += 2;
        else if (bx == 8)
            v -= 2;
        if (h % 11 == 0)
            v -= 1;
        return v;
    }
    case Tex::Planks: {
        const int plank = Wrap(y, H) / 7, row = Wrap(y, 7);
        if (row == 6)
            return b - 6;
        const int joint = static_cast<int>(Hash(plank, 5, seed) % W);
        if (xw == joint)
            return b - 5;
        if (xw == Wrap(joint + 1, W))
            return b + 3;
        int v = b;
        if (row == 0)
            v += 3;
        else if (row == 5)
            v -= 2;
        // Grain: long thin streaks along the plank.
        const int g = static_cast<int>(Hash(plank * 7 + row, 3, seed) % 9);
        if (Wrap(x + g * 3, 9) == 0)
            v -= 2;
        else if (Wrap(x + g * 5, 13) == 0)
            v += 1;
        return v;
    }
    case Tex::Bark: {
        int v = b + static_cast<int>(Hash(xw, 1, seed) % 3) - 1;
        const int ridge = static_cast<int>(Hash(xw / 2, yw / 4, seed) % 5);
        if (ridge == 0)
            v -= 3;
        else if (ridge == 1)
            v += 2;
        return v;
    }
    case Tex::Leaves: {
        // Round clumps of leaves, each lit on its upper left.
        const Cell c = Voronoi(xw, yw, 5, 7, seed + 11);
        if (c.d2 - c.d1 < 0.6)
            return b - 4;
        const double s = -(c.dx + c.dy * 1.2);
        int v = b + static_cast<int>(c.id % 3) - 1;
        if (s > 2.5)
            v += 4;
        else if (s > 0.5)
            v += 2;
        else if (s < -3.0)
            v -= 3;
        else if (s < -1.0)
            v -= 1;
        return v;
    }
    case Tex::Snow: {
        int v = b + static_cast<int>(Noise(x, y, 5, 7, seed) * 2.5) - 1;
        if (h % 29 == 0)
            v = 15;
        return v;
    }
    case Tex::Ice: {
        int v = b + static_cast<int>(Noise(x, y, 10, 7, seed) * 2.0);
        const int d = Wrap(x + y, 11);
        if (d == 0)
            v += 4;
        else if (d == 1)
            v += 2;
        if (h % 31 == 0)
            v = 15;
        return v;
    }
    case Tex::Water: {
        // Horizontal ripples that move when the texture is shifted.
        const int band = Wrap(y * 5 + static_cast<int>(Hash(0, yw, seed) % 7), 20);
        int v = b;
        const int w = Wrap(x + band, 10);
        if (w == 0 || w == 1)
            v += 2;
        else if (w == 5)
            v -= 1;
        if (h % 23 == 0)
            v += 3;
        return v;
    }
    case Tex::Sand: {
        int v = b + static_cast<int>(h % 3) - 1;
        if (h % 13 == 0)
            v -= 3;
        else if (h % 19 == 0)
            v += 3;
        return v;
    }
    case Tex::Lava: {
        const double n = Noise(x, y, 5, 7, seed);
        int v = b + static_cast<int>(n * 6.0) - 2;
        if (h % 17 == 0)
            v += 3;
        return v;
    }
    case Tex::Crystal: {
        const int d = Wrap(x - y, 7);
        int v = b + (d < 3 ? 3 : -1);
        if (h % 19 == 0)
            v = 15;
        return v;
    }
    case Tex::Metal:
        return b + (yw < 4 ? 2 : (yw > 10 ? -1 : 0)) + static_cast<int>(h % 5 == 0);
    case Tex::Cloth: {
        const int f = Wrap(x, 5);
        return b + (f == 0 ? 2 : (f == 3 ? -2 : 0));
    }
    }
    return b;
}

// --- Source ------------------------------------------------------------------

struct LegendEntry {
    enum Kind { Clear, Literal, Mat } kind = Clear;
    int colour = 0;              // Literal
    const Material* mat = nullptr;
    int offset = 0;              // Mat: added to the texture step
    int fixed = -1;              // Mat: fixed step, or -1 for the texture
    bool noline = false, nolight = false;
};

using Legend = std::map<char, LegendEntry>;

struct Graphic {
    int number = 0;
    std::string name;
    bool opaque = false;
    Legend legend;
    uint32_t seed = 0;
    bool closed[4] = {}; // top, left, bottom, right
    std::vector<std::string> art;
    int frame = 0;
    double texDx = 0, texDy = 0, shiftDx = 0, shiftDy = 0;
    std::string where; // file:line, for messages
    std::vector<uint8_t> pixels; // 20 x 14, 0 = see-through
};

struct Parser {
    std::map<std::string, Legend> legends;
    std::map<std::string, std::vector<std::string>> artByName;
    std::vector<Graphic> graphics;
    std::string error;

    bool Fail(const std::string& where, const std::string& what)
    {
        error = where + ": " + what;
        return false;
    }

    bool ParseEntry(const std::string& line, const std::string& where, Legend& into)
    {
        std::istringstream ss(line);
        std::string sym, paint, flag;
        ss >> sym >> paint;
        if (sym.size() != 1 || paint.empty())
            return Fail(where, "expected a legend line: CHARACTER PAINT [noline] [nolight]");
        LegendEntry e;
        if (paint == "clear") {
            e.kind = LegendEntry::Clear;
        } else if (paint[0] == '#') {
            e.kind = LegendEntry::Literal;
            try {
                e.colour = std::stoi(paint.substr(1));
            } catch (...) {
                return Fail(where, "bad colour '" + paint + "'");
            }
            if (e.colour < 1 || e.colour > 255)
                return Fail(where, "colour " + paint + " is not within 1..255");
        } else {
            e.kind = LegendEntry::Mat;
            size_t cut = paint.find_first_of("+-@");
            const std::string name = paint.substr(0, cut);
            e.mat = FindMaterial(name);
            if (!e.mat)
                return Fail(where, "unknown material '" + name + "'");
            if (cut != std::string::npos) {
                int v = 0;
                try {
                    v = std::stoi(paint.substr(cut + 1));
                } catch (...) {
                    return Fail(where, "bad step in '" + paint + "'");
                }
                if (paint[cut] == '@') {
                    if (v < 0 || v > 15)
                        return Fail(where, "fixed step in '" + paint + "' is not within 0..15");
                    e.fixed = v;
                } else {
                    e.offset = paint[cut] == '-' ? -v : v;
                }
            }
        }
        while (ss >> flag) {
            if (flag == "noline")
                e.noline = true;
            else if (flag == "nolight")
                e.nolight = true;
            else
                return Fail(where, "unknown flag '" + flag + "'");
        }
        into[sym[0]] = e;
        return true;
    }

    bool ParseFile(const std::string& path)
    {
        std::ifstream in(path);
        if (!in)
            return Fail(path, "cannot open");
        std::vector<std::string> lines;
        for (std::string l; std::getline(in, l);) {
            if (!l.empty() && l.back() == '\r')
                l.pop_back();
            lines.push_back(l);
        }
        size_t i = 0;
        auto where = [&](size_t n) { return path + ":" + std::to_string(n + 1); };
        while (i < lines.size()) {
            const std::string& l = lines[i];
            std::istringstream ss(l);
            std::string word;
            if (!(ss >> word) || word[0] == '#') {
                ++i;
                continue;
            }
            if (word == "legend") {
                std::string name, colon, base;
                ss >> name >> colon >> base;
                if (name.empty())
                    return Fail(where(i), "legend needs a name");
                Legend lg;
                if (colon == ":") {
                    if (!legends.count(base))
                        return Fail(where(i), "unknown legend '" + base + "'");
                    lg = legends[base];
                } else if (!colon.empty()) {
                    return Fail(where(i), "expected ': BASE' after the legend name");
                }
                ++i;
                for (;; ++i) {
                    if (i >= lines.size())
                        return Fail(where(i - 1), "legend '" + name + "' has no 'end'");
                    std::istringstream ls(lines[i]);
                    std::string w;
                    if (!(ls >> w) || (w[0] == '#' && w.size() > 1))
                        continue;
                    if (w == "end")
                        break;
                    if (!ParseEntry(lines[i], where(i), lg))
                        return false;
                }
                legends[name] = lg;
                ++i;
                continue;
            }
            if (word != "graphic")
                return Fail(where(i), "expected 'legend' or 'graphic', found '" + word + "'");
            Graphic g;
            std::string form;
            ss >> g.number >> g.name >> form;
            if (g.number < 1 || g.number > GraphicCount || g.name.empty())
                return Fail(where(i), "expected: graphic NUMBER(1..217) NAME opaque|masked");
            if (form != "opaque" && form != "masked")
                return Fail(where(i), "form must be 'opaque' or 'masked'");
            g.opaque = form == "opaque";
            g.seed = static_cast<uint32_t>(g.number);
            g.where = where(i);
            int frames = 1;
            std::string like;
            for (std::string kv; ss >> kv;) {
                const size_t eq = kv.find('=');
                if (eq == std::string::npos)
                    return Fail(where(i), "expected KEY=VALUE, found '" + kv + "'");
                const std::string k = kv.substr(0, eq), v = kv.substr(eq + 1);
                auto pair = [&](double& a, double& b) {
                    return std::sscanf(v.c_str(), "%lf,%lf", &a, &b) == 2;
                };
                if (k == "legend") {
                    if (!legends.count(v))
                        return Fail(where(i), "unknown legend '" + v + "'");
                    for (auto& [c, e] : legends[v])
                        g.legend[c] = e;
                } else if (k == "seed") {
                    g.seed = static_cast<uint32_t>(std::atoi(v.c_str()));
                } else if (k == "closed") {
                    for (char c : v) {
                        const std::string sides = "tlbr";
                        const size_t s = sides.find(c);
                        if (s == std::string::npos)
                            return Fail(where(i), "closed sides are t, l, b and r");
                        g.closed[s] = true;
                    }
                } else if (k == "like") {
                    like = v;
                } else if (k == "frames") {
                    frames = std::atoi(v.c_str());
                    if (frames < 1 || frames > 16)
                        return Fail(where(i), "frames must be 1..16");
                } else if (k == "tex") {
                    if (!pair(g.texDx, g.texDy))
                        return Fail(where(i), "tex=DX,DY");
                } else if (k == "shift") {
                    if (!pair(g.shiftDx, g.shiftDy))
                        return Fail(where(i), "shift=DX,DY");
                } else {
                    return Fail(where(i), "unknown key '" + k + "'");
                }
            }
            ++i;
            // Local legend lines, then the art (or 'end' when like= is given).
            bool haveArt = false;
            for (;; ++i) {
                if (i >= lines.size())
                    return Fail(g.where, "graphic '" + g.name + "' has no 'end'");
                std::istringstream ls(lines[i]);
                std::string w;
                if (!(ls >> w))
                    continue;
                if (w == "end")
                    break;
                if (w == "art") {
                    if (!like.empty())
                        return Fail(where(i), "a graphic with like= has no art of its own");
                    for (int r = 0; r < H; ++r) {
                        ++i;
                        if (i >= lines.size())
                            return Fail(where(i - 1), "the art needs 14 rows");
                        if (lines[i].size() != W)
                            return Fail(where(i), "art rows are 20 characters wide, this one is " +
                                                      std::to_string(lines[i].size()));
                        g.art.push_back(lines[i]);
                    }
                    haveArt = true;
                    continue;
                }
                if (haveArt)
                    return Fail(where(i), "expected 'end' after the 14 art rows");
                if (w[0] == '#' && w.size() > 1 && w[1] != ' ' && !std::isdigit(static_cast<unsigned char>(w[1])))
                    continue;
                if (!ParseEntry(lines[i], where(i), g.legend))
                    return false;
            }
            ++i;
            if (!like.empty()) {
                if (!artByName.count(like))
                    return Fail(g.where, "like=" + like + ": no such graphic given earlier");
                g.art = artByName[like];
            } else if (!haveArt) {
                return Fail(g.where, "graphic '" + g.name + "' has no art");
            }
            const std::string base = g.name;
            for (int f = 0; f < frames; ++f) {
                Graphic gf = g;
                gf.number = g.number + f;
                gf.frame = f;
                if (frames > 1)
                    gf.name = base + "_" + std::to_string(f);
                if (gf.number > GraphicCount)
                    return Fail(g.where, "frame " + std::to_string(f) + " is beyond graphic 217");
                artByName[gf.name] = g.art;
                graphics.push_back(std::move(gf));
            }
            artByName[base] = g.art;
        }
        return true;
    }
};

// --- Painting ------------------------------------------------------------------

bool Paint(Graphic& g, std::string& error)
{
    // The frame's art, moved around the cell.
    // Fractional steps are rounded per frame, so four frames of 3.5 rows
    // move by 4, 3, 4 and 3 and come round to the start after 14.
    const int sx = static_cast<int>(std::lround(g.shiftDx * g.frame));
    const int sy = static_cast<int>(std::lround(g.shiftDy * g.frame));
    const int tx = static_cast<int>(std::lround(g.texDx * g.frame));
    const int ty = static_cast<int>(std::lround(g.texDy * g.frame));
    char art[H][W];
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            art[y][x] = g.art[Wrap(y - sy, H)][Wrap(x - sx, W)];
    const LegendEntry clear;
    auto entry = [&](int x, int y) -> const LegendEntry& {
        auto it = g.legend.find(art[y][x]);
        return it == g.legend.end() ? clear : it->second;
    };
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (!g.legend.count(art[y][x])) {
                error = g.where + ": art character '" + std::string(1, art[y][x]) + "' at row " + std::to_string(y + 1) +
                        ", column " + std::to_string(x + 1) + " is not in the legend";
                return false;
            }
    // Open air: see-through pixels, and beyond the cell on its closed sides.
    // Beyond an open side the block continues as its edge pixel does.
    auto air = [&](int x, int y) {
        if (y < 0) {
            if (g.closed[0])
                return true;
            y = 0;
        }
        if (x < 0) {
            if (g.closed[1])
                return true;
            x = 0;
        }
        if (y >= H) {
            if (g.closed[2])
                return true;
            y = H - 1;
        }
        if (x >= W) {
            if (g.closed[3])
                return true;
            x = W - 1;
        }
        return entry(x, y).kind == LegendEntry::Clear;
    };
    g.pixels.assign(W * H, 0);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const LegendEntry& e = entry(x, y);
            uint8_t& out = g.pixels[y * W + x];
            if (e.kind == LegendEntry::Clear)
                continue;
            if (e.kind == LegendEntry::Literal) {
                out = static_cast<uint8_t>(e.colour);
                continue;
            }
            const Material& m = *e.mat;
            int v = e.fixed >= 0 ? e.fixed
                                 : Texture(m, x + tx, y + ty, g.seed) + e.offset;
            const bool edge = air(x - 1, y) || air(x + 1, y) || air(x, y - 1) || air(x, y + 1);
            if (edge && !e.noline) {
                v = 0;
            } else {
                if (!e.nolight) {
                    if (air(x, y - 2) || (e.noline && air(x, y - 1)))
                        v += 3;
                    else if (air(x, y - 3))
                        v += 1;
                    if (air(x - 2, y))
                        v += 2;
                    if (air(x + 2, y))
                        v -= 2;
                    if (air(x, y + 2))
                        v -= 2;
                }
                v = v < 1 ? 1 : (v > 15 ? 15 : v);
            }
            out = static_cast<uint8_t>(m.first + (v * (m.count - 1) + 7) / 15);
        }
    if (g.opaque)
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if (g.pixels[y * W + x] == 0) {
                    error = g.where + ": opaque graphic '" + g.name + "' has a see-through pixel at row " +
                            std::to_string(y + 1) + ", column " + std::to_string(x + 1);
                    return false;
                }
    return true;
}

// The stored form: 280 bytes, or top row, row count and the occupied rows.
std::vector<uint8_t> Encode(const Graphic& g)
{
    if (g.opaque)
        return g.pixels;
    int top = -1, bottom = -1;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (g.pixels[y * W + x]) {
                if (top < 0)
                    top = y;
                bottom = y;
            }
    std::vector<uint8_t> out;
    if (top < 0)
        return {0, 0};
    out.push_back(static_cast<uint8_t>(top));
    out.push_back(static_cast<uint8_t>(bottom - top + 1));
    out.insert(out.end(), g.pixels.begin() + top * W, g.pixels.begin() + (bottom + 1) * W);
    return out;
}

bool WriteIfChanged(const std::string& path, const std::string& text)
{
    std::ifstream old(path, std::ios::binary);
    if (old) {
        std::string have((std::istreambuf_iterator<char>(old)), std::istreambuf_iterator<char>());
        if (have == text)
            return true;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::cerr << "usage: mkblocks OUT_DIR SOURCE...\n";
        return 2;
    }
    Parser p;
    for (int a = 2; a < argc; ++a)
        if (!p.ParseFile(argv[a])) {
            std::cerr << p.error << "\n";
            return 1;
        }
    std::vector<Graphic*> byNumber(GraphicCount + 1, nullptr);
    std::map<std::string, Graphic*> byName;
    for (Graphic& g : p.graphics) {
        if (byNumber[g.number]) {
            std::cerr << g.where << ": graphic " << g.number << " is also given at " << byNumber[g.number]->where
                      << "\n";
            return 1;
        }
        if (byName.count(g.name)) {
            std::cerr << g.where << ": the name '" << g.name << "' is also used at " << byName[g.name]->where << "\n";
            return 1;
        }
        byNumber[g.number] = &g;
        byName[g.name] = &g;
        std::string error;
        if (!Paint(g, error)) {
            std::cerr << error << "\n";
            return 1;
        }
    }
    for (int n = 1; n <= GraphicCount; ++n)
        if (!byNumber[n]) {
            std::cerr << "graphic " << n << " is not given\n";
            return 1;
        }

    const std::string dir = argv[1];
    std::ostringstream cpp, index;
    std::string bin;
    cpp << "// Generated by mkblocks from assets/blocks. Do not edit.\n"
        << "#include \"content/BlockGraphics.h\"\n\nnamespace wob {\nnamespace {\n\n";
    for (int n = 1; n <= GraphicCount; ++n) {
        const Graphic& g = *byNumber[n];
        const std::vector<uint8_t> data = Encode(g);
        cpp << "// " << n << " " << g.name << (g.opaque ? " (opaque)" : " (masked)") << "\n";
        cpp << "const uint8_t G" << n << "[" << data.size() << "] = {";
        for (size_t i = 0; i < data.size(); ++i)
            cpp << (i % 20 == 0 ? "\n    " : " ") << static_cast<int>(data[i]) << ",";
        cpp << "\n};\n";
        index << n << " " << g.name << " " << (g.opaque ? "opaque" : "masked") << "\n";
        bin.push_back(static_cast<char>(g.opaque ? 1 : 0));
        bin.push_back(static_cast<char>(data.size() & 0xFF));
        bin.push_back(static_cast<char>(data.size() >> 8));
        bin.append(reinterpret_cast<const char*>(data.data()), data.size());
    }
    cpp << "\n} // namespace\n\nconst uint8_t* const BlockGraphics[BlockGraphicsEntries] = {";
    for (int n = 1; n <= GraphicCount; ++n)
        cpp << (n % 10 == 1 ? "\n    " : " ") << "G" << n << ",";
    cpp << "\n};\n\nconst uint16_t BlockGraphicsSizes[BlockGraphicsEntries] = {";
    for (int n = 1; n <= GraphicCount; ++n)
        cpp << (n % 10 == 1 ? "\n    " : " ") << Encode(*byNumber[n]).size() << ",";
    cpp << "\n};\n\nconst bool BlockGraphicsOpaque[BlockGraphicsEntries] = {";
    for (int n = 1; n <= GraphicCount; ++n)
        cpp << (n % 10 == 1 ? "\n    " : " ") << (byNumber[n]->opaque ? "true" : "false") << ",";
    cpp << "\n};\n\nconst char* const BlockGraphicsNames[BlockGraphicsEntries] = {";
    for (int n = 1; n <= GraphicCount; ++n)
        cpp << "\n    \"" << byNumber[n]->name << "\",";
    cpp << "\n};\n\n} // namespace wob\n";

    if (!WriteIfChanged(dir + "/BlockGraphics.cpp", cpp.str()) || !WriteIfChanged(dir + "/block_index.txt", index.str()) ||
        !WriteIfChanged(dir + "/block_graphics.bin", bin)) {
        std::cerr << "cannot write into " << dir << "\n";
        return 1;
    }
    return 0;
}
