// Shows the palettes and the full-screen pictures of the logo and game-over
// screens as PNG, so they can be looked at without running the game.
//
//   viewscreens palette     PALETTE OUT.png [SCALE]    16 x 16 swatch
//   viewscreens logopalette LOGOPAL OUT.png [SCALE]    swatch of the logo colours
//   viewscreens logo        PICTURE LOGOPAL OUT.png [SCALE]
//   viewscreens gameover    PICTURE OUT.png [SCALE]
//
// PALETTE is the palette text (.pal) or its 768-byte form. LOGOPAL is the
// logo palette entry (count byte, 0 = 256, then 6-bit r, g, b). The logo
// picture is 223 x 172 pixels stored column by column; the game-over picture
// is 64 rows of 256 values 0..7, shown at full brightness and as stored
// (the screen mirrors it back while it spins in). SCALE repeats every pixel
// SCALE x SCALE times (default 1).
#include "PaletteText.h"
#include "PngOut.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

bool ReadFile(const std::string& path, std::vector<uint8_t>& out)
{
    std::ifstream f(path, std::ios::binary);
    if (!f)
        return false;
    out.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    return true;
}

bool EndsWith(const std::string& s, const std::string& tail)
{
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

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

int Usage()
{
    std::cerr << "usage: viewscreens palette PALETTE OUT.png [SCALE]\n"
                 "       viewscreens logopalette LOGOPAL OUT.png [SCALE]\n"
                 "       viewscreens logo PICTURE LOGOPAL OUT.png [SCALE]\n"
                 "       viewscreens gameover PICTURE OUT.png [SCALE]\n";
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
    return Usage();
}
