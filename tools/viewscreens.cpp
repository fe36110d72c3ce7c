// Shows the palettes and the full-screen pictures of the logo and game-over
// screens as PNG, so they can be looked at without running the game.
//
//   viewscreens palette     PALETTE OUT.png [SCALE]    16 x 16 swatch
//   viewscreens logopalette LOGOPAL OUT.png [SCALE]    swatch of the logo colours
//   viewscreens logo        PICTURE LOGOPAL OUT.png [SCALE]
//   viewscreens gameover    PICTURE OUT.png [SCALE]
//   viewscreens titlelogo   PICTURE PALETTE OUT.png
//
// PALETTE is the palette text (.pal) or its 768-byte form. LOGOPAL is the
// logo palette entry (count byte, 0 = 256, then 6-bit r, g, b). The logo
// picture is 223 x 172 pixels stored column by column; the game-over picture
// is 64 rows of 256 values 0..7, shown at full brightness and as stored
// (the screen mirrors it back while it spins in). SCALE repeats every pixel
// SCALE x SCALE times (default 1).
//
// The title logo is 44 rows of 198 values, 0 see-through, v showing colour
// 224 + v in the game palette with the title scene's own ramps put over it.
// It is shown at 4x, 2x and 1x, once over a meadow green and once over a sky
// blue, so its edges can be judged against what the title scene plays.
#include "PaletteText.h"
#include "PngOut.h"
#include "ToolFiles.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

using toolfiles::EndsWith;
using toolfiles::ReadFile;

// An indexed picture and its 6-bit colours, made into scaled RGB.
bool WriteIndexed(const std::string& path, int w, int h, const std::vector<uint8_t>& idx, const uint8_t* pal6,
                  int colours, int scale)
{
    std::vector<uint8_t> rgb(static_cast<size_t>(w) * scale * h * scale * 3);
    for (int y = 0; y < h * scale; ++y)
        for (int x = 0; x < w * scale; ++x) {
            const int i = idx[static_cast<size_t>(y / scale) * w + x / scale];
            uint8_t* p = &rgb[(static_cast<size_t>(y) * w * scale + x) * 3];
            if (i >= colours) { // outside the palette: magenta, so it stands out
                p[0] = 255, p[1] = 0, p[2] = 255;
                continue;
            }
            for (int c = 0; c < 3; ++c)
                p[c] = wobtools::Expand6(pal6[i * 3 + c]);
        }
    return wobtools::WriteRgbPng(path, w * scale, h * scale, rgb);
}

// 16 x 16 squares of 12 pixels with a 1-pixel grid line, times scale.
bool WriteSwatch(const std::string& path, const uint8_t* pal6, int colours, int scale)
{
    constexpr int cell = 13;
    const int side = 16 * cell + 1;
    // A grey grid separates the squares; indices beyond the palette's count
    // show as a dark hatch.
    std::vector<uint8_t> rgb(static_cast<size_t>(side) * scale * side * scale * 3, 0);
    for (int y = 0; y < side * scale; ++y)
        for (int x = 0; x < side * scale; ++x) {
            const int px = x / scale, py = y / scale;
            uint8_t* p = &rgb[(static_cast<size_t>(y) * side * scale + x) * 3];
            if (px % cell == 0 || py % cell == 0) {
                p[0] = p[1] = p[2] = 96; // grid
                continue;
            }
            const int i = (py / cell) * 16 + px / cell;
            if (i >= colours) {
                p[0] = p[1] = p[2] = ((px + py) & 2) ? 40 : 70;
                continue;
            }
            for (int c = 0; c < 3; ++c)
                p[c] = wobtools::Expand6(pal6[i * 3 + c]);
        }
    return wobtools::WriteRgbPng(path, side * scale, side * scale, rgb);
}

bool ReadGamePalette(const std::string& path, uint8_t pal[768])
{
    if (EndsWith(path, ".pal")) {
        std::string error;
        if (!wobtools::ReadPaletteText(path, pal, error)) {
            std::cerr << error << "\n";
            return false;
        }
        return true;
    }
    std::vector<uint8_t> data;
    if (!ReadFile(path, data) || data.size() != 768) {
        std::cerr << path << ": expected 768 bytes\n";
        return false;
    }
    std::copy(data.begin(), data.end(), pal);
    return true;
}

bool ReadLogoPalette(const std::string& path, std::vector<uint8_t>& pal, int& colours)
{
    std::vector<uint8_t> data;
    if (!ReadFile(path, data) || data.empty()) {
        std::cerr << "cannot read " << path << "\n";
        return false;
    }
    colours = data[0] == 0 ? 256 : data[0];
    if (data.size() < 1 + static_cast<size_t>(colours) * 3) {
        std::cerr << path << ": too short for " << colours << " colours\n";
        return false;
    }
    pal.assign(data.begin() + 1, data.begin() + 1 + colours * 3);
    return true;
}

// The title scene's colours: 225..231 a dark warm grey ramp (225 the
// lightest), then 231..237 from black through brown and orange to a gold
// white, each component clamped to 0..63.
void ApplyTitleColours(uint8_t pal[768])
{
    auto set = [&](int i, int r, int g, int b) {
        pal[i * 3] = static_cast<uint8_t>(std::clamp(r, 0, 63));
        pal[i * 3 + 1] = static_cast<uint8_t>(std::clamp(g, 0, 63));
        pal[i * 3 + 2] = static_cast<uint8_t>(std::clamp(b, 0, 63));
    };
    for (int i = 0; i <= 6; ++i)
        set(231 - i, 15 + i, 10 + i, 10 + i);
    for (int i = 0; i <= 6; ++i)
        set(231 + i, 17 * i, 12 * i + 1, 8 * i - 1);
}

bool WriteTitleLogo(const std::string& path, const std::vector<uint8_t>& logo, const uint8_t pal[768])
{
    constexpr int w = 198, h = 44, pad = 8;
    constexpr uint8_t backs[2][3] = {{72, 150, 64}, {120, 180, 240}}; // meadow green, sky blue
    const int width = 4 * w + 2 * pad;
    const int panel = pad + 4 * h + pad + 2 * h + pad;
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * panel * 2 * 3);
    for (int b = 0; b < 2; ++b) {
        const int y0 = b * panel;
        for (int y = 0; y < panel; ++y)
            for (int x = 0; x < width; ++x)
                std::copy(backs[b], backs[b] + 3, &rgb[(static_cast<size_t>(y0 + y) * width + x) * 3]);
        auto draw = [&](int left, int top, int scale) {
            for (int y = 0; y < h * scale; ++y)
                for (int x = 0; x < w * scale; ++x) {
                    const int v = logo[static_cast<size_t>(y / scale) * w + x / scale];
                    if (v == 0)
                        continue;
                    uint8_t* p = &rgb[(static_cast<size_t>(y0 + top + y) * width + left + x) * 3];
                    for (int c = 0; c < 3; ++c)
                        p[c] = wobtools::Expand6(pal[(224 + v) * 3 + c]);
                }
        };
        draw(pad, pad, 4);
        draw(pad, 2 * pad + 4 * h, 2);
        draw(2 * pad + 2 * w, 2 * pad + 4 * h, 1);
    }
    return wobtools::WriteRgbPng(path, width, 2 * panel, rgb);
}

int Usage()
{
    std::cerr << "usage: viewscreens palette PALETTE OUT.png [SCALE]\n"
                 "       viewscreens logopalette LOGOPAL OUT.png [SCALE]\n"
                 "       viewscreens logo PICTURE LOGOPAL OUT.png [SCALE]\n"
                 "       viewscreens gameover PICTURE OUT.png [SCALE]\n"
                 "       viewscreens titlelogo PICTURE PALETTE OUT.png\n";
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4)
        return Usage();
    const std::string what = argv[1];
    auto scaleArg = [&](int at) {
        const int s = argc > at ? std::atoi(argv[at]) : 1;
        return s < 1 ? 1 : (s > 16 ? 16 : s);
    };

    if (what == "palette") {
        uint8_t pal[768];
        if (!ReadGamePalette(argv[2], pal))
            return 1;
        return WriteSwatch(argv[3], pal, 256, scaleArg(4)) ? 0 : 1;
    }
    if (what == "logopalette") {
        std::vector<uint8_t> pal;
        int colours = 0;
        if (!ReadLogoPalette(argv[2], pal, colours))
            return 1;
        return WriteSwatch(argv[3], pal.data(), colours, scaleArg(4)) ? 0 : 1;
    }
    if (what == "logo") {
        if (argc < 5)
            return Usage();
        constexpr int w = 223, h = 172;
        std::vector<uint8_t> data, pal;
        int colours = 0;
        if (!ReadFile(argv[2], data) || data.size() != static_cast<size_t>(w) * h) {
            std::cerr << argv[2] << ": expected " << w * h << " bytes\n";
            return 1;
        }
        if (!ReadLogoPalette(argv[3], pal, colours))
            return 1;
        std::vector<uint8_t> rows(data.size());
        for (int x = 0; x < w; ++x) // stored column by column
            for (int y = 0; y < h; ++y)
                rows[static_cast<size_t>(y) * w + x] = data[static_cast<size_t>(x) * h + y];
        return WriteIndexed(argv[4], w, h, rows, pal.data(), colours, scaleArg(5)) ? 0 : 1;
    }
    if (what == "gameover") {
        constexpr int w = 256, h = 64;
        std::vector<uint8_t> data;
        if (!ReadFile(argv[2], data) || data.size() != static_cast<size_t>(w) * h) {
            std::cerr << argv[2] << ": expected " << w * h << " bytes\n";
            return 1;
        }
        // The screen's ramp at full brightness: value i is red = green =
        // 32 i 10 / 32, blue = 32 i 14 / 32, each at most 63.
        uint8_t pal[8 * 3];
        for (int i = 0; i < 8; ++i) {
            pal[i * 3] = pal[i * 3 + 1] = static_cast<uint8_t>(std::min(63, i * 10));
            pal[i * 3 + 2] = static_cast<uint8_t>(std::min(63, i * 14));
        }
        return WriteIndexed(argv[3], w, h, data, pal, 8, scaleArg(4)) ? 0 : 1;
    }
    if (what == "titlelogo") {
        if (argc < 5)
            return Usage();
        constexpr size_t bytes = 198 * 44;
        std::vector<uint8_t> data;
        if (!ReadFile(argv[2], data) || data.size() != bytes) {
            std::cerr << argv[2] << ": expected " << bytes << " bytes\n";
            return 1;
        }
        if (const auto high = std::max_element(data.begin(), data.end()); *high > 15) {
            std::cerr << argv[2] << ": value " << int(*high) << " is beyond the logo's 16 colours\n";
            return 1;
        }
        uint8_t pal[768];
        if (!ReadGamePalette(argv[3], pal))
            return 1;
        ApplyTitleColours(pal);
        return WriteTitleLogo(argv[4], data, pal) ? 0 : 1;
    }
    return Usage();
}
