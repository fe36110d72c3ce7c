// Paints the pictures of the logo screen and the game-over screen.
//
//   mkscreenart FONT.ttf OUT_DIR
//
// Writes into OUT_DIR:
//   logo_screen.bin   the title card, 223 x 172 colour indices stored column
//                     by column (left column first, each top to bottom)
//   logo_palette.bin  its colours: a count byte (0 = 256), then 6-bit r, g, b
//   gameover.bin      64 rows of 256 values 0..7: the words GAME OVER
//   title_logo.bin    44 rows of 198 values 0..13: the words WOBBERT II,
//                     drawn over the title scene
//
// The title card is painted in full colour at four times the size (shapes
// are tested per sub-pixel, so every edge comes out smooth), scaled down,
// and then given its own palette of at most 256 colours by median cut with
// a few rounds of refinement. Only the upper 155 rows reach the screen (the
// play page ends below them), so the card is laid out inside those rows.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

namespace {

// ---------------------------------------------------------------------------
// Text, rasterised with FreeType

struct Mask {
    int w = 0, h = 0;
    std::vector<float> a; // coverage 0..1
    float At(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= w || y >= h)
            return 0.0f;
        return a[static_cast<size_t>(y) * w + x];
    }
};

class Font {
public:
    bool Open(const std::string& path)
    {
        if (FT_Init_FreeType(&lib_) != 0)
            return false;
        return FT_New_Face(lib_, path.c_str(), 0, &face_) == 0;
    }
    ~Font()
    {
        if (face_)
            FT_Done_Face(face_);
        if (lib_)
            FT_Done_FreeType(lib_);
    }

    // The text's coverage, cut to its ink with `margin` empty pixels around.
    // Letters may be drawn wider or taller than the font's own proportion
    // (pixelWidth, pixelHeight) and spread by `spacing` extra pixels.
    Mask Render(const std::string& text, int pixelWidth, int pixelHeight, int spacing, int margin)
    {
        FT_Set_Pixel_Sizes(face_, pixelWidth, pixelHeight);
        struct Placed { int x, y, w, h; std::vector<uint8_t> bits; };
        std::vector<Placed> glyphs;
        long pen = 0; // 26.6
        FT_UInt prev = 0;
        int minX = 1 << 30, minY = 1 << 30, maxX = -(1 << 30), maxY = -(1 << 30);
        for (unsigned char ch : text) {
            const FT_UInt index = FT_Get_Char_Index(face_, ch);
            if (prev && index && FT_HAS_KERNING(face_)) {
                FT_Vector k;
                FT_Get_Kerning(face_, prev, index, FT_KERNING_DEFAULT, &k);
                pen += k.x;
            }
            if (FT_Load_Glyph(face_, index, FT_LOAD_RENDER | FT_LOAD_NO_HINTING) != 0)
                continue;
            const FT_GlyphSlot g = face_->glyph;
            Placed p;
            p.x = static_cast<int>(pen >> 6) + g->bitmap_left;
            p.y = -g->bitmap_top;
            p.w = static_cast<int>(g->bitmap.width);
            p.h = static_cast<int>(g->bitmap.rows);
            for (int r = 0; r < p.h; ++r)
                for (int c = 0; c < p.w; ++c)
                    p.bits.push_back(g->bitmap.buffer[r * g->bitmap.pitch + c]);
            if (p.w > 0 && p.h > 0) {
                minX = std::min(minX, p.x);
                minY = std::min(minY, p.y);
                maxX = std::max(maxX, p.x + p.w);
                maxY = std::max(maxY, p.y + p.h);
            }
            glyphs.push_back(std::move(p));
            pen += g->advance.x + spacing * 64;
            prev = index;
        }
        Mask m;
        if (maxX <= minX)
            return m;
        m.w = maxX - minX + 2 * margin;
        m.h = maxY - minY + 2 * margin;
        m.a.assign(static_cast<size_t>(m.w) * m.h, 0.0f);
        for (const Placed& p : glyphs)
            for (int r = 0; r < p.h; ++r)
                for (int c = 0; c < p.w; ++c) {
                    float& d = m.a[static_cast<size_t>(p.y - minY + margin + r) * m.w + (p.x - minX + margin + c)];
                    d = std::max(d, p.bits[static_cast<size_t>(r) * p.w + c] / 255.0f);
                }
        return m;
    }

private:
    FT_Library lib_ = nullptr;
    FT_Face face_ = nullptr;
};

// Grows the ink by `radius` pixels (a round pen), keeping coverage soft.
Mask Dilate(const Mask& m, float radius)
{
    Mask out = m;
    const int r = static_cast<int>(std::ceil(radius));
    std::vector<std::pair<int, int>> pen;
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx)
            if (dx * dx + dy * dy <= radius * radius)
                pen.emplace_back(dx, dy);
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x) {
            float best = 0.0f;
            for (auto [dx, dy] : pen) {
                best = std::max(best, m.At(x + dx, y + dy));
                if (best >= 1.0f)
                    break;
            }
            out.a[static_cast<size_t>(y) * m.w + x] = best;
        }
    return out;
}

// ---------------------------------------------------------------------------
// Shapes as signed distances (negative inside), in picture pixels

struct V2 { float x, y; };
V2 operator-(V2 a, V2 b) { return {a.x - b.x, a.y - b.y}; }
float Len(V2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
float Dot(V2 a, V2 b) { return a.x * b.x + a.y * b.y; }

V2 Rotate(V2 p, V2 centre, float degrees)
{
    const float a = degrees * 3.14159265f / 180.0f;
    const V2 d = p - centre;
    return {centre.x + d.x * std::cos(a) + d.y * std::sin(a), centre.y - d.x * std::sin(a) + d.y * std::cos(a)};
}

float Circle(V2 p, V2 c, float r) { return Len(p - c) - r; }

// A good enough distance for an ellipse: exact on the axes, smooth between.
float Ellipse(V2 p, V2 c, float rx, float ry, float degrees = 0.0f)
{
    const V2 q = degrees == 0.0f ? p : Rotate(p, c, degrees);
    const V2 n = {(q.x - c.x) / rx, (q.y - c.y) / ry};
    return (Len(n) - 1.0f) * std::min(rx, ry);
}

float Capsule(V2 p, V2 a, V2 b, float r)
{
    const V2 pa = p - a, ba = b - a;
    const float h = std::clamp(Dot(pa, ba) / Dot(ba, ba), 0.0f, 1.0f);
    return Len({pa.x - ba.x * h, pa.y - ba.y * h}) - r;
}

float RoundRect(V2 p, float x0, float y0, float x1, float y1, float r)
{
    const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    const float hx = (x1 - x0) / 2 - r, hy = (y1 - y0) / 2 - r;
    const float qx = std::fabs(p.x - cx) - hx, qy = std::fabs(p.y - cy) - hy;
    return Len({std::max(qx, 0.0f), std::max(qy, 0.0f)}) + std::min(std::max(qx, qy), 0.0f) - r;
}

// ---------------------------------------------------------------------------
// A full-colour canvas, painted at Sub x Sub samples per picture pixel

struct Rgb { float r, g, b; };
Rgb Mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
Rgb Scale(Rgb a, float k) { return {a.r * k, a.g * k, a.b * k}; }
float Smooth(float e0, float e1, float x)
{
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

constexpr int Sub = 4;

class Canvas {
public:
    Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w) * Sub * h * Sub, Rgb{0, 0, 0}) {}

    using Shape = std::function<float(V2)>;
    using Paint = std::function<Rgb(V2)>;

    // Paints every sample inside the shape; alpha blends it over what is
    // there.
    void Fill(const Shape& inside, const Paint& paint, float alpha = 1.0f)
    {
        for (int y = 0; y < h_ * Sub; ++y)
            for (int x = 0; x < w_ * Sub; ++x) {
                const V2 p = {(x + 0.5f) / Sub, (y + 0.5f) / Sub};
                if (inside(p) <= 0.0f) {
                    Rgb& d = px_[static_cast<size_t>(y) * w_ * Sub + x];
                    d = Mix(d, paint(p), alpha);
                }
            }
    }

    // Paints a mask (made at Sub x the picture scale) with its top-left at
    // picture pixel (left, top); coverage is the blend.
    void FillMask(const Mask& m, float left, float top, const Paint& paint, float alpha = 1.0f)
    {
        const int ox = static_cast<int>(std::lround(left * Sub)), oy = static_cast<int>(std::lround(top * Sub));
        for (int y = 0; y < m.h; ++y)
            for (int x = 0; x < m.w; ++x) {
                const float c = m.a[static_cast<size_t>(y) * m.w + x] * alpha;
                const int cx = ox + x, cy = oy + y;
                if (c <= 0.0f || cx < 0 || cy < 0 || cx >= w_ * Sub || cy >= h_ * Sub)
                    continue;
                Rgb& d = px_[static_cast<size_t>(cy) * w_ * Sub + cx];
                d = Mix(d, paint({(cx + 0.5f) / Sub, (cy + 0.5f) / Sub}), c);
            }
    }

    // The picture at its real size: the mean of each pixel's samples.
    std::vector<Rgb> Resolve() const
    {
        std::vector<Rgb> out(static_cast<size_t>(w_) * h_);
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                Rgb s = {0, 0, 0};
                for (int sy = 0; sy < Sub; ++sy)
                    for (int sx = 0; sx < Sub; ++sx) {
                        const Rgb& c = px_[static_cast<size_t>(y * Sub + sy) * w_ * Sub + x * Sub + sx];
                        s.r += c.r, s.g += c.g, s.b += c.b;
                    }
                out[static_cast<size_t>(y) * w_ + x] = Scale(s, 1.0f / (Sub * Sub));
            }
        return out;
    }

private:
    int w_, h_;
    std::vector<Rgb> px_;
};

// ---------------------------------------------------------------------------
// The title card

constexpr int LogoWidth = 223, LogoHeight = 172;
constexpr int LogoShown = 155; // rows that land on the play page

// Soft light from the upper left on a rounded body: the ellipse's own
// surface normal decides between shade and light.
Rgb Shaded(V2 p, V2 c, float rx, float ry, Rgb dark, Rgb mid, Rgb light)
{
    const float nx = (p.x - c.x) / rx, ny = (p.y - c.y) / ry;
    const float nz = std::sqrt(std::max(0.0f, 1.0f - nx * nx - ny * ny));
    const float lx = -0.45f, ly = -0.65f, lz = 0.61f;
    const float d = std::clamp(nx * lx + ny * ly + nz * lz, 0.0f, 1.0f);
    const Rgb base = d < 0.5f ? Mix(dark, mid, Smooth(0.05f, 0.5f, d)) : Mix(mid, light, Smooth(0.55f, 0.95f, d));
    return base;
}

void PaintTitleCard(Canvas& cv, Font& font)
{
    const Rgb ink = {0.16f, 0.08f, 0.03f};
    const float panelL = 2, panelT = 2, panelR = 221, panelB = 153;
    auto panel = [=](V2 p) { return RoundRect(p, panelL, panelT, panelR, panelB, 13); };

    // Sky with a sunburst behind the duck.
    const V2 sun = {111, 104};
    cv.Fill(panel, [&](V2 p) {
        const float t = std::clamp((p.y - panelT) / (panelB - panelT), 0.0f, 1.0f);
        Rgb sky = Mix({0.09f, 0.20f, 0.52f}, {0.47f, 0.74f, 0.97f}, std::pow(t, 0.8f));
        const float ang = std::atan2(p.y - sun.y, p.x - sun.x);
        const float rays = std::sin(ang * 9.0f);
        const float dist = Len(p - sun);
        if (rays > 0.0f)
            sky = Mix(sky, {0.75f, 0.88f, 1.0f}, 0.16f * Smooth(0.0f, 0.15f, rays) * Smooth(150, 30, dist));
        const float glow = Smooth(75, 0, dist);
        return Mix(sky, {1.0f, 0.96f, 0.78f}, 0.75f * glow * glow);
    });

    // Clouds: puffs of circles, lit from above.
    auto cloud = [&](V2 at, float s) {
        auto shape = [=](V2 p) {
            float d = Ellipse(p, {at.x, at.y + 3 * s}, 17 * s, 5 * s);
            d = std::min(d, Circle(p, {at.x - 8 * s, at.y + 1 * s}, 6 * s));
            d = std::min(d, Circle(p, {at.x + 1 * s, at.y - 3 * s}, 8.5f * s));
            d = std::min(d, Circle(p, {at.x + 10 * s, at.y + 1 * s}, 6 * s));
            return d;
        };
        cv.Fill(shape, [=](V2 p) {
            return Mix({1.0f, 1.0f, 1.0f}, {0.72f, 0.82f, 0.95f}, Smooth(at.y - 6 * s, at.y + 8 * s, p.y));
        });
    };
    cloud({28, 62}, 1.0f);
    cloud({196, 74}, 0.85f);
    cloud({176, 50}, 0.55f);

    // Hills: a far, pale one and the near meadow the duck stands on.
    auto farHills = [=](V2 p) {
        return std::max(panel(p), std::min(Ellipse(p, {40, 160}, 95, 42), Ellipse(p, {196, 158}, 80, 38)));
    };
    cv.Fill(farHills, [](V2 p) { return Mix({0.52f, 0.78f, 0.42f}, {0.36f, 0.62f, 0.32f}, Smooth(118, 150, p.y)); });
    auto meadow = [=](V2 p) { return std::max(panel(p), Ellipse(p, {111, 206}, 180, 66)); };
    cv.Fill(meadow, [](V2 p) {
        return Mix({0.42f, 0.80f, 0.26f}, {0.16f, 0.50f, 0.14f}, Smooth(138, 156, p.y));
    });
    // A lit rim along the meadow's crest.
    cv.Fill([=](V2 p) { return std::max(meadow(p), -Ellipse(p, {111, 207.5f}, 180, 66)); },
            [](V2) { return Rgb{0.66f, 0.92f, 0.42f}; });
    // Little flowers in the grass.
    const V2 flowers[] = {{24, 145}, {44, 149}, {60, 143}, {166, 144}, {184, 149}, {203, 143}, {150, 150}, {78, 150}};
    for (int i = 0; i < 8; ++i) {
        const V2 f = flowers[i];
        const Rgb petal = i % 2 ? Rgb{1.0f, 1.0f, 1.0f} : Rgb{1.0f, 0.55f, 0.7f};
        cv.Fill([=](V2 p) { return Circle(p, f, 2.1f); }, [=](V2) { return petal; });
        cv.Fill([=](V2 p) { return Circle(p, f, 0.9f); }, [](V2) { return Rgb{1.0f, 0.85f, 0.1f}; });
    }

    // Wobbert. His shadow on the grass first.
    cv.Fill([](V2 p) { return Ellipse(p, {108, 142}, 30, 4); }, [](V2) { return Rgb{0.10f, 0.32f, 0.08f}; }, 0.55f);

    const Rgb yDark = {0.86f, 0.50f, 0.06f}, yMid = {1.0f, 0.82f, 0.16f}, yLight = {1.0f, 0.98f, 0.70f};
    const Rgb oDark = {0.78f, 0.26f, 0.02f}, oMid = {1.0f, 0.52f, 0.06f}, oLight = {1.0f, 0.78f, 0.35f};

    const V2 bodyC = {101, 113}, headC = {126, 77};
    auto body = [=](V2 p) { return Ellipse(p, bodyC, 33, 24); };
    auto tail = [=](V2 p) { return Ellipse(p, {71, 101}, 12, 6, -35); };
    auto neck = [=](V2 p) { return Capsule(p, {117, 106}, {124, 84}, 11); };
    auto head = [=](V2 p) { return Circle(p, headC, 19); };
    auto tuft = [=](V2 p) {
        return std::min({Ellipse(p, {119, 55}, 2.4f, 5.5f, 32), Ellipse(p, {125.5f, 53}, 2.5f, 6.5f, 4),
                         Ellipse(p, {132, 55.5f}, 2.4f, 5.0f, -28)});
    };
    auto billTop = [=](V2 p) { return Ellipse(p, {150, 81}, 15, 5.8f, -6); };
    auto billLow = [=](V2 p) { return Ellipse(p, {146, 87.5f}, 11.5f, 4.2f, -4); };
    auto legL = [=](V2 p) { return Capsule(p, {94, 131}, {92, 141}, 2.6f); };
    auto legR = [=](V2 p) { return Capsule(p, {112, 132}, {115, 141}, 2.6f); };
    auto footL = [=](V2 p) { return Ellipse(p, {97, 142}, 8.5f, 3.2f); };
    auto footR = [=](V2 p) { return Ellipse(p, {120, 142}, 8.5f, 3.2f); };
    auto feet = [=](V2 p) { return std::min({legL(p), legR(p), footL(p), footR(p)}); };
    auto silhouette = [=](V2 p) {
        return std::min({body(p), tail(p), neck(p), head(p), tuft(p), billTop(p), billLow(p), feet(p)});
    };

    // One dark outline around the whole duck, then the parts inside it.
    cv.Fill([=](V2 p) { return silhouette(p) - 1.7f; }, [=](V2) { return ink; });
    cv.Fill(feet, [=](V2 p) { return Shaded(p, {106, 138}, 20, 8, oDark, oMid, oLight); });
    cv.Fill([=](V2 p) { return std::fabs(footL(p)) - 0.45f < 0 && p.y < 141 ? -1.0f : 1.0f; },
            [=](V2) { return ink; });
    auto yellow = [=](V2 p) { return std::min({body(p), tail(p), neck(p), head(p), tuft(p)}); };
    cv.Fill(yellow, [=](V2 p) {
        if (head(p) <= 0 || tuft(p) <= 0)
            return Shaded(p, {headC.x, headC.y - 2}, 22, 26, yDark, yMid, yLight);
        if (neck(p) <= 0 && p.y < 98)
            return Shaded(p, {122, 92}, 16, 22, yDark, yMid, yLight);
        return Shaded(p, bodyC, 40, 30, yDark, yMid, yLight);
    });
    // Folded wing with two feather notches.
    auto wing = [=](V2 p) {
        float d = Ellipse(p, {96, 113}, 21, 12.5f, -14);
        d = std::max(d, -Circle(p, {75, 122}, 5.0f));
        d = std::max(d, -Circle(p, {80, 127}, 4.0f));
        return d;
    };
    cv.Fill(wing, [=](V2 p) { return Shaded(p, {100, 108}, 26, 16, yDark, Mix(yMid, yDark, 0.25f), yMid); });
    cv.Fill([=](V2 p) { return std::fabs(wing(p)) - 0.75f; }, [=](V2) { return ink; });
    // A highlight along the wing's upper edge.
    cv.Fill([=](V2 p) {
        return std::max(std::fabs(Ellipse(p, {97, 115}, 18, 10, -14)) - 0.6f, p.y - 108.0f);
    }, [=](V2) { return yLight; }, 0.7f);

    // Bill: upper half over the lower one, a line between them.
    cv.Fill(billLow, [=](V2 p) { return Shaded(p, {146, 85}, 13, 7, oDark, oMid, oLight); });
    cv.Fill([=](V2 p) { return std::fabs(billLow(p)) - 0.5f; }, [=](V2) { return ink; });
    cv.Fill(billTop, [=](V2 p) { return Shaded(p, {148, 79}, 17, 8, oDark, oMid, oLight); });
    cv.Fill([=](V2 p) { return std::max(std::fabs(billTop(p)) - 0.55f, -(p.y - 81.0f)); }, [=](V2) { return ink; });
    cv.Fill([=](V2 p) { return Ellipse(p, {157, 78.5f}, 1.6f, 1.0f); }, [=](V2) { return Mix(oDark, ink, 0.5f); });

    // Cheek, eye and a little shine.
    cv.Fill([=](V2 p) { return Ellipse(p, {133, 87}, 5.5f, 3.2f); }, [](V2) { return Rgb{1.0f, 0.50f, 0.45f}; }, 0.55f);
    auto eye = [=](V2 p) { return Ellipse(p, {133, 70.5f}, 6.3f, 8.0f, -8); };
    cv.Fill([=](V2 p) { return eye(p) - 1.1f; }, [=](V2) { return ink; });
    cv.Fill(eye, [](V2 p) { return Mix({1.0f, 1.0f, 1.0f}, {0.78f, 0.80f, 0.90f}, Smooth(64, 78, p.y)); });
    cv.Fill([](V2 p) { return Ellipse(p, {135.2f, 72}, 3.5f, 4.6f, -8); }, [](V2) { return Rgb{0.05f, 0.05f, 0.12f}; });
    cv.Fill([](V2 p) { return Circle(p, {136.4f, 69.6f}, 1.45f); }, [](V2) { return Rgb{1.0f, 1.0f, 1.0f}; });
    cv.Fill([](V2 p) { return Circle(p, {134.0f, 74.8f}, 0.7f); }, [](V2) { return Rgb{0.8f, 0.85f, 1.0f}; });
    // Brow.
    cv.Fill([](V2 p) { return Capsule(p, {127.5f, 60.5f}, {137, 61.5f}, 1.0f); }, [=](V2) { return ink; });

    // The title, gold with a dark outline, a bevel and a drop shadow.
    const std::string title = "WOBBERT II";
    const int targetWidth = 194 * Sub;
    const float tall = 1.08f; // letters a little taller than the font's own
    Mask probe = font.Render(title, 40 * Sub, static_cast<int>(40 * Sub * tall), Sub, 0);
    const int size = static_cast<int>(40.0 * Sub * targetWidth / std::max(1, probe.w));
    const int margin = 4 * Sub;
    Mask text = font.Render(title, size, static_cast<int>(size * tall), Sub, margin);
    const float left = (LogoWidth - static_cast<float>(text.w) / Sub) / 2.0f;
    const float top = 6.0f;
    const float inkTop = top + static_cast<float>(margin) / Sub;
    const float inkBottom = top + static_cast<float>(text.h - margin) / Sub;
    Mask outline = Dilate(text, 2.3f * Sub);
    cv.FillMask(outline, left + 1.5f, top + 2.5f, [](V2) { return Rgb{0.03f, 0.05f, 0.20f}; }, 0.6f);
    cv.FillMask(outline, left, top, [=](V2) { return ink; });
    // Bevel: compare the ink with itself moved towards and away from the light.
    const int bevel = static_cast<int>(1.4f * Sub);
    Mask lit = text, shade = text;
    for (int y = 0; y < text.h; ++y)
        for (int x = 0; x < text.w; ++x) {
            const float here = text.At(x, y);
            lit.a[static_cast<size_t>(y) * text.w + x] = std::max(0.0f, here - text.At(x - bevel, y - bevel));
            shade.a[static_cast<size_t>(y) * text.w + x] = std::max(0.0f, here - text.At(x + bevel, y + bevel));
        }
    const float mid = inkTop + (inkBottom - inkTop) * 0.52f;
    auto gold = [=](V2 p) {
        const float t = std::clamp((p.y - inkTop) / (inkBottom - inkTop), 0.0f, 1.0f);
        // A glossy band: light above the middle line, deep gold below it.
        if (p.y < mid)
            return Mix({1.0f, 0.98f, 0.72f}, {1.0f, 0.84f, 0.22f}, Smooth(0.0f, 0.52f, t));
        return Mix({0.98f, 0.66f, 0.06f}, {0.86f, 0.36f, 0.02f}, Smooth(0.52f, 1.0f, t));
    };
    cv.FillMask(text, left, top, gold);
    cv.FillMask(lit, left, top, [](V2) { return Rgb{1.0f, 1.0f, 0.92f}; }, 0.85f);
    cv.FillMask(shade, left, top, [](V2) { return Rgb{0.55f, 0.22f, 0.02f}; }, 0.75f);

    // Gold frame round the card.
    cv.Fill([=](V2 p) { return std::fabs(panel(p) + 1.4f) - 1.4f; }, [=](V2 p) {
        return Mix({1.0f, 0.90f, 0.45f}, {0.80f, 0.45f, 0.05f}, Smooth(panelT, panelB, p.y));
    });
    cv.Fill([=](V2 p) { return std::fabs(panel(p) + 3.2f) - 0.5f; }, [=](V2) { return Rgb{0.35f, 0.18f, 0.03f}; });
    // Everything below the shown rows stays black.
    cv.Fill([](V2 p) { return LogoShown - p.y; }, [](V2) { return Rgb{0, 0, 0}; });
}

// ---------------------------------------------------------------------------
// A palette for the card: median cut over the 6-bit colours, refined

using C6 = std::array<int, 3>;

C6 To6(Rgb c)
{
    auto q = [](float v) { return std::clamp(static_cast<int>(std::lround(v * 63.0f)), 0, 63); };
    return {q(c.r), q(c.g), q(c.b)};
}

int Dist(const C6& a, const C6& b)
{
    const int dr = a[0] - b[0], dg = a[1] - b[1], db = a[2] - b[2];
    // Weighted towards green, where the eye sees most difference.
    return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

struct Counted { C6 c; int n; };

// Colour 0 stays black (the screen around the card); up to 255 more.
std::vector<C6> BuildPalette(const std::vector<C6>& pixels)
{
    std::vector<Counted> colours;
    {
        std::vector<int> hist(64 * 64 * 64, 0);
        for (const C6& c : pixels)
            ++hist[(c[0] * 64 + c[1]) * 64 + c[2]];
        for (int i = 1; i < 64 * 64 * 64; ++i)
            if (hist[i])
                colours.push_back({{i / 4096, (i / 64) % 64, i % 64}, hist[i]});
    }
    std::vector<C6> pal{{0, 0, 0}};
    if (colours.size() <= 255) {
        for (const Counted& c : colours)
            pal.push_back(c.c);
        return pal;
    }
    // Median cut: split the box with the widest weighted spread.
    struct Box { size_t a, b; };
    std::vector<Box> boxes{{0, colours.size()}};
    auto spread = [&](const Box& bx, int& axis) {
        long best = -1;
        for (int k = 0; k < 3; ++k) {
            int lo = 63, hi = 0;
            long n = 0;
            for (size_t i = bx.a; i < bx.b; ++i) {
                lo = std::min(lo, colours[i].c[k]);
                hi = std::max(hi, colours[i].c[k]);
                n += colours[i].n;
            }
            const long s = static_cast<long>(hi - lo) * static_cast<long>(std::sqrt(static_cast<double>(n)) + 1);
            if (s > best)
                best = s, axis = k;
        }
        return best;
    };
    while (boxes.size() < 255) {
        int bestBox = -1, bestAxis = 0;
        long bestSpread = 0;
        for (size_t i = 0; i < boxes.size(); ++i) {
            if (boxes[i].b - boxes[i].a < 2)
                continue;
            int axis = 0;
            const long s = spread(boxes[i], axis);
            if (s > bestSpread)
                bestSpread = s, bestBox = static_cast<int>(i), bestAxis = axis;
        }
        if (bestBox < 0)
            break;
        Box bx = boxes[bestBox];
        std::sort(colours.begin() + bx.a, colours.begin() + bx.b,
                  [&](const Counted& x, const Counted& y) { return x.c[bestAxis] < y.c[bestAxis]; });
        long total = 0;
        for (size_t i = bx.a; i < bx.b; ++i)
            total += colours[i].n;
        long run = 0;
        size_t cut = bx.a + 1;
        for (size_t i = bx.a; i < bx.b - 1; ++i) {
            run += colours[i].n;
            cut = i + 1;
            if (run * 2 >= total)
                break;
        }
        boxes[bestBox] = {bx.a, cut};
        boxes.push_back({cut, bx.b});
    }
    std::vector<C6> centres;
    for (const Box& bx : boxes) {
        double s[3] = {}, n = 0;
        for (size_t i = bx.a; i < bx.b; ++i) {
            for (int k = 0; k < 3; ++k)
                s[k] += static_cast<double>(colours[i].c[k]) * colours[i].n;
            n += colours[i].n;
        }
        centres.push_back({static_cast<int>(std::lround(s[0] / n)), static_cast<int>(std::lround(s[1] / n)),
                           static_cast<int>(std::lround(s[2] / n))});
    }
    // A few rounds of moving each colour to the mean of what it stands for.
    for (int round = 0; round < 8; ++round) {
        std::vector<std::array<double, 4>> acc(centres.size(), {0, 0, 0, 0});
        for (const Counted& c : colours) {
            size_t best = 0;
            int bd = 1 << 30;
            for (size_t k = 0; k < centres.size(); ++k) {
                const int d = Dist(c.c, centres[k]);
                if (d < bd)
                    bd = d, best = k;
            }
            for (int k = 0; k < 3; ++k)
                acc[best][k] += static_cast<double>(c.c[k]) * c.n;
            acc[best][3] += c.n;
        }
        for (size_t k = 0; k < centres.size(); ++k)
            if (acc[k][3] > 0)
                for (int ch = 0; ch < 3; ++ch)
                    centres[k][ch] = static_cast<int>(std::lround(acc[k][ch] / acc[k][3]));
    }
    // Darkest first, so the palette reads as ramps in the viewer.
    std::sort(centres.begin(), centres.end(),
              [](const C6& a, const C6& b) { return a[0] * 3 + a[1] * 4 + a[2] * 2 < b[0] * 3 + b[1] * 4 + b[2] * 2; });
    pal.insert(pal.end(), centres.begin(), centres.end());
    return pal;
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& data)
{
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    return static_cast<bool>(f);
}

bool MakeLogo(Font& font, const std::string& dir)
{
    Canvas cv(LogoWidth, LogoHeight);
    PaintTitleCard(cv, font);
    const std::vector<Rgb> rgb = cv.Resolve();
    std::vector<C6> six;
    six.reserve(rgb.size());
    for (const Rgb& c : rgb)
        six.push_back(To6(c));
    const std::vector<C6> pal = BuildPalette(six);

    std::vector<uint8_t> index(six.size());
    for (size_t i = 0; i < six.size(); ++i) {
        if (six[i] == C6{0, 0, 0}) {
            index[i] = 0;
            continue;
        }
        size_t best = 0;
        int bd = 1 << 30;
        for (size_t k = 0; k < pal.size(); ++k) {
            const int d = Dist(six[i], pal[k]);
            if (d < bd)
                bd = d, best = k;
        }
        index[i] = static_cast<uint8_t>(best);
    }

    std::vector<uint8_t> picture;
    picture.reserve(index.size());
    for (int x = 0; x < LogoWidth; ++x) // column by column, each top to bottom
        for (int y = 0; y < LogoHeight; ++y)
            picture.push_back(index[static_cast<size_t>(y) * LogoWidth + x]);

    std::vector<uint8_t> colours{static_cast<uint8_t>(pal.size() == 256 ? 0 : pal.size())};
    for (const C6& c : pal)
        for (int k = 0; k < 3; ++k)
            colours.push_back(static_cast<uint8_t>(c[k]));

    return WriteFile(dir + "/logo_screen.bin", picture) && WriteFile(dir + "/logo_palette.bin", colours);
}

// ---------------------------------------------------------------------------
// GAME OVER: 8 levels of one cool ramp, 0 the black background

constexpr int OverWidth = 256, OverHeight = 64;

// The screen draws the picture's 64 rows over about 51 rows (it steps 1.25
// texture rows per screen row), so the letters are stored 1.25 times taller
// than they should look. Its texture addressing flips the columns twice (once
// when the picture is stored into the texture, once when it is read back),
// so columns are stored in the order they are seen. Stored columns 0 and 1
// never reach the screen; the words keep clear of them.
bool MakeGameOver(Font& font, const std::string& dir)
{
    const std::string words = "GAME OVER";
    const int targetWidth = 228 * Sub;
    Mask probe = font.Render(words, 40 * Sub, 40 * Sub, 0, 0);
    const int size = static_cast<int>(40.0 * Sub * targetWidth / std::max(1, probe.w) * 0.97);
    const int margin = 3 * Sub;
    Mask text = font.Render(words, size, static_cast<int>(size * 1.25), Sub, margin);
    Mask shadow = Dilate(text, 1.2f * Sub);

    // Place the ink centred in the stored picture (sub-pixel units).
    const int ox = (OverWidth * Sub - text.w) / 2 + Sub; // two hidden columns on the left
    const int oy = (OverHeight * Sub - text.h) / 2;
    const float inkTop = static_cast<float>(margin), inkBottom = static_cast<float>(text.h - margin);
    const int bevel = static_cast<int>(1.5f * Sub);
    const int drop = 2 * Sub;

    std::vector<uint8_t> out(static_cast<size_t>(OverWidth) * OverHeight, 0);
    for (int y = 0; y < OverHeight; ++y)
        for (int x = 0; x < OverWidth; ++x) {
            float sum = 0.0f;
            for (int sy = 0; sy < Sub; ++sy)
                for (int sx = 0; sx < Sub; ++sx) {
                    const int mx = x * Sub + sx - ox, my = y * Sub + sy - oy;
                    const float c = text.At(mx, my);
                    const float t = std::clamp((my - inkTop) / (inkBottom - inkTop), 0.0f, 1.0f);
                    float body = 7.2f - 2.6f * t; // light at the top, deeper below
                    if (text.At(mx - bevel, my - bevel) < 0.5f)
                        body += 0.8f;
                    if (text.At(mx + bevel, my + bevel) < 0.5f)
                        body -= 1.6f;
                    const float back = 1.6f * shadow.At(mx - drop, my - drop);
                    sum += c * body + (1.0f - c) * back;
                }
            const int v = static_cast<int>(std::lround(sum / (Sub * Sub)));
            out[static_cast<size_t>(y) * OverWidth + x] = static_cast<uint8_t>(std::clamp(v, 0, 7));
        }
    for (int y = 0; y < OverHeight; ++y) // the hidden columns stay black
        out[static_cast<size_t>(y) * OverWidth] = out[static_cast<size_t>(y) * OverWidth + 1] = 0;
    return WriteFile(dir + "/gameover.bin", out);
}

// ---------------------------------------------------------------------------
// The title logo: WOBBERT II over the title scene

// The title scene draws the logo as a sprite over whatever is playing, with
// colour offset 224 and its own colours in 225..237: values 1..6 a dark warm
// grey (1 the lightest, 6 the darkest), 7 almost black, 8..13 brown through
// orange to a gold-white. 0 lets the scene show through. The two values
// above 13 keep game-palette glow colours that other scenes repaint, so the
// logo does not use them.
constexpr int TitleWidth = 198, TitleHeight = 44;
constexpr int TitleShadowDarkest = 6; // values 1..6: the shadow
constexpr int TitleOutline = 7;       // the outline, and the dark end of the gold
constexpr int TitleGoldBrightest = 13;

// A mask the size of the logo at Sub x Sub samples per pixel.
Mask TitleMask()
{
    Mask m;
    m.w = TitleWidth * Sub;
    m.h = TitleHeight * Sub;
    m.a.assign(static_cast<size_t>(m.w) * m.h, 0.0f);
    return m;
}

// `m` moved by (dx, dy) samples; what moves in from outside is empty.
Mask Shifted(const Mask& m, int dx, int dy)
{
    Mask out = m;
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x)
            out.a[static_cast<size_t>(y) * m.w + x] = m.At(x - dx, y - dy);
    return out;
}

// Two passes of a box of 2 r + 1 samples each way: a soft, roughly round blur.
Mask Blurred(const Mask& m, int r)
{
    Mask cur = m;
    for (int pass = 0; pass < 2; ++pass)
        for (int axis = 0; axis < 2; ++axis) {
            Mask next = cur;
            for (int y = 0; y < m.h; ++y)
                for (int x = 0; x < m.w; ++x) {
                    float sum = 0.0f;
                    for (int k = -r; k <= r; ++k)
                        sum += axis == 0 ? cur.At(x + k, y) : cur.At(x, y + k);
                    next.a[static_cast<size_t>(y) * m.w + x] = sum / static_cast<float>(2 * r + 1);
                }
            cur = std::move(next);
        }
    return cur;
}

bool MakeTitleLogo(Font& font, const std::string& dir)
{
    const std::string title = "WOBBERT II";
    // Room around the letters, in pixels: the outline on every side, and the
    // shadow, thrown down and to the right, with its soft edge.
    const float outline = 1.5f;
    const int dropX = 2, dropY = 2;
    const float soft = 1.0f;
    const float left = outline + 0.5f, top = outline + 0.5f;
    const float right = outline + dropX + soft, bottom = outline + dropY + soft;
    const int roomW = static_cast<int>((TitleWidth - left - right) * Sub);
    const int roomH = static_cast<int>((TitleHeight - top - bottom) * Sub);

    // The letters are drawn taller than the font's own proportion so that
    // the one line fills the strip's height, and a little tighter than usual
    // (the outlines of neighbours may touch).
    const int spacing = -Sub;
    Mask probe = font.Render(title, 40 * Sub, 40 * Sub, spacing, 0);
    if (probe.w <= 0 || probe.h <= 0)
        return false;
    int sizeW = static_cast<int>(40.0 * Sub * roomW / probe.w);
    int sizeH = static_cast<int>(40.0 * Sub * roomH / probe.h);
    Mask text;
    for (;;) { // shrink until the rendered ink fits
        text = font.Render(title, sizeW, sizeH, spacing, 0);
        if (text.w <= roomW && text.h <= roomH)
            break;
        if (text.w > roomW)
            --sizeW;
        if (text.h > roomH)
            --sizeH;
        if (sizeW < Sub || sizeH < Sub)
            return false;
    }

    // Letter faces, centred in the room.
    const int ox = static_cast<int>(left * Sub) + (roomW - text.w) / 2;
    const int oy = static_cast<int>(top * Sub) + (roomH - text.h) / 2;
    Mask face = TitleMask();
    for (int y = 0; y < text.h; ++y)
        for (int x = 0; x < text.w; ++x)
            face.a[static_cast<size_t>(oy + y) * face.w + ox + x] = text.At(x, y);
    const Mask ring = Dilate(face, outline * Sub);
    const Mask shadow = Blurred(Shifted(ring, dropX * Sub, dropY * Sub), static_cast<int>(soft * Sub / 2));

    // A rounded bevel: the faces' heights, softened, tilt each sample
    // towards or away from a light at the upper left. The slope is scaled so
    // that an upright edge comes to about 1 and an edge facing the light
    // squarely to nearly 2; shaded sides then fall further than lit ones
    // rise.
    const Mask height = Blurred(face, Sub / 2 + 1);
    const float inkTop = static_cast<float>(oy), inkBottom = static_cast<float>(oy + text.h);
    auto goldLevel = [&](int x, int y) {
        const float t = std::clamp((y + 0.5f - inkTop) / (inkBottom - inkTop), 0.0f, 1.0f);
        // Polished gold: bright above a horizon a little below the middle,
        // a deeper band under it that lightens again towards the foot.
        float level = t < 0.52f ? 12.9f - 1.6f * Smooth(0.0f, 0.52f, t) : 10.4f + 1.0f * Smooth(0.52f, 1.0f, t);
        const float gx = height.At(x + 1, y) - height.At(x - 1, y);
        const float gy = height.At(x, y + 1) - height.At(x, y - 1);
        const float light = (gx + gy) * 0.7071f * (Sub + 2.0f);
        level += light > 0.0f ? 2.0f * light : 3.2f * light;
        return std::clamp(level, static_cast<float>(TitleOutline + 1), static_cast<float>(TitleGoldBrightest));
    };

    std::vector<uint8_t> out(static_cast<size_t>(TitleWidth) * TitleHeight, 0);
    for (int y = 0; y < TitleHeight; ++y)
        for (int x = 0; x < TitleWidth; ++x) {
            float ringSum = 0.0f, faceSum = 0.0f, levelSum = 0.0f, shadowSum = 0.0f;
            for (int sy = 0; sy < Sub; ++sy)
                for (int sx = 0; sx < Sub; ++sx) {
                    const int mx = x * Sub + sx, my = y * Sub + sy;
                    const float f = face.At(mx, my);
                    ringSum += ring.At(mx, my);
                    faceSum += f;
                    if (f > 0.0f)
                        levelSum += f * goldLevel(mx, my);
                    shadowSum += shadow.At(mx, my);
                }
            const float n = Sub * Sub;
            const float o = ringSum / n, f = faceSum / n, s = shadowSum / n;
            uint8_t v = 0;
            if (o >= 0.5f) {
                // Letter: the face's gold, fading into the outline's black
                // by how much of the pixel the face covers.
                const float gold = faceSum > 0.0f ? levelSum / faceSum : TitleOutline;
                const float level = TitleOutline + std::min(1.0f, f / o) * (gold - TitleOutline);
                v = static_cast<uint8_t>(std::clamp(static_cast<int>(std::lround(level)), TitleOutline, TitleGoldBrightest));
            } else {
                // Shadow, darker where it is denser; an outline's edge over
                // it (or over nothing) darkens it further.
                const float d = std::max(s, o) + o * (1.0f - std::max(s, o));
                if (d >= 0.22f)
                    v = static_cast<uint8_t>(std::clamp(1 + static_cast<int>((d - 0.22f) / 0.78f * TitleShadowDarkest), 1,
                                                        TitleShadowDarkest));
            }
            out[static_cast<size_t>(y) * TitleWidth + x] = v;
        }

    // The outline nearly closes the small counters (the holes of B and R):
    // a few see-through pixels there would flicker with the scene behind, so
    // such pockets are filled with the shadow's darkest grey. Open areas
    // are those the border reaches through see-through pixels.
    std::vector<int> pocket(out.size(), -1); // 0 = open, >0 = pocket number
    std::vector<int> sizes{0};
    std::vector<size_t> stack;
    auto flood = [&](size_t start, int id) {
        int n = 0;
        stack.assign(1, start);
        pocket[start] = id;
        while (!stack.empty()) {
            const size_t i = stack.back();
            stack.pop_back();
            ++n;
            const int x = static_cast<int>(i % TitleWidth), y = static_cast<int>(i / TitleWidth);
            const int nx[4] = {x - 1, x + 1, x, x}, ny[4] = {y, y, y - 1, y + 1};
            for (int k = 0; k < 4; ++k) {
                if (nx[k] < 0 || ny[k] < 0 || nx[k] >= TitleWidth || ny[k] >= TitleHeight)
                    continue;
                const size_t j = static_cast<size_t>(ny[k]) * TitleWidth + nx[k];
                if (out[j] == 0 && pocket[j] < 0) {
                    pocket[j] = id;
                    stack.push_back(j);
                }
            }
        }
        return n;
    };
    for (int y = 0; y < TitleHeight; ++y)
        for (int x = 0; x < TitleWidth; ++x) {
            const size_t i = static_cast<size_t>(y) * TitleWidth + x;
            const bool border = x == 0 || y == 0 || x == TitleWidth - 1 || y == TitleHeight - 1;
            if (border && out[i] == 0 && pocket[i] < 0)
                flood(i, 0);
        }
    for (size_t i = 0; i < out.size(); ++i)
        if (out[i] == 0 && pocket[i] < 0) {
            sizes.push_back(0);
            sizes.back() = flood(i, static_cast<int>(sizes.size() - 1));
        }
    constexpr int SmallPocket = 12; // pixels
    for (size_t i = 0; i < out.size(); ++i)
        if (pocket[i] > 0 && sizes[static_cast<size_t>(pocket[i])] <= SmallPocket)
            out[i] = TitleShadowDarkest;
    return WriteFile(dir + "/title_logo.bin", out);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: mkscreenart FONT.ttf OUT_DIR\n";
        return 2;
    }
    Font font;
    if (!font.Open(argv[1])) {
        std::cerr << "cannot open the font " << argv[1] << "\n";
        return 1;
    }
    if (!MakeLogo(font, argv[2]) || !MakeGameOver(font, argv[2]) || !MakeTitleLogo(font, argv[2])) {
        std::cerr << "cannot write into " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
