// Wobbert's sprites: turns the ASCII art of assets/hero into the compiled-in
// C++ source of his animation sequences and extra pictures, and draws the
// whole sheet as PNG so the art can be judged.
//
//   mkhero source SHEET OUT.cpp
//   mkhero view   SHEET PALETTE OUT.png [SCALE]
//   mkhero icon   SHEET PALETTE OUT.png SIZE   (the desktop's icon of the game)
//
// The sheet is a text file; '#' starts a comment only at the start of a line
// (the art uses '#' as a pixel):
//
//   legend C N              character C paints colour N (0 = see-through)
//   image NAME              then rows of pixels, all of one width, ended by
//   ...                     a line "end"
//   end
//   sequence NAME           one of the hero's sequences, in their order;
//   frame IMAGE DURATION OFFSET   its frames: image, frames shown, how far
//                           (pixels) the picture sits below the feet
//   extra NAME IMAGE...     a named group of pictures for the level tick
//
// Every character of an image row must be in the legend.
#include "PaletteText.h"
#include "PngOut.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Image {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};

struct Frame {
    int image = 0;
    int duration = 0;
    int offset = 0;
};

struct Sequence {
    std::string name;
    std::vector<Frame> frames;
};

struct Extra {
    std::string name;
    std::vector<int> images;
};

struct Sheet {
    std::vector<Image> images;
    std::vector<Sequence> sequences;
    std::vector<Extra> extras;
};

constexpr int HeroWidth = 20;
constexpr int SequenceCount = 11;

bool Fail(const std::string& file, int line, const std::string& what)
{
    std::cerr << file << ":" << line << ": " << what << "\n";
    return false;
}

bool ReadSheet(const std::string& path, Sheet& sheet)
{
    std::ifstream in(path);
    if (!in)
        return Fail(path, 0, "cannot open");
    int legend[256];
    for (int& c : legend)
        c = -1;
    std::map<std::string, int> byName;
    std::string line;
    int lineNo = 0;
    Image* open = nullptr;
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (open) {
            if (line == "end") {
                if (open->height == 0)
                    return Fail(path, lineNo, "image " + open->name + " has no rows");
                open = nullptr;
                continue;
            }
            if (open->width == 0)
                open->width = static_cast<int>(line.size());
            if (static_cast<int>(line.size()) != open->width || open->width == 0)
                return Fail(path, lineNo, "row of image " + open->name + " is not " +
                                              std::to_string(open->width) + " wide");
            for (unsigned char ch : line) {
                if (legend[ch] < 0)
                    return Fail(path, lineNo, std::string("character '") + char(ch) + "' not in the legend");
                open->pixels.push_back(static_cast<uint8_t>(legend[ch]));
            }
            ++open->height;
            continue;
        }
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream ss(line);
        std::string word;
        ss >> word;
        if (word == "legend") {
            std::string ch;
            int colour = -1;
            if (!(ss >> ch >> colour) || ch.size() != 1 || colour < 0 || colour > 255)
                return Fail(path, lineNo, "legend wants a character and a colour 0..255");
            legend[static_cast<unsigned char>(ch[0])] = colour;
        } else if (word == "image") {
            std::string name;
            if (!(ss >> name) || byName.count(name))
                return Fail(path, lineNo, "image wants a new name");
            byName[name] = static_cast<int>(sheet.images.size());
            sheet.images.push_back(Image{name, 0, 0, {}});
            open = &sheet.images.back();
        } else if (word == "sequence") {
            std::string name;
            if (!(ss >> name))
                return Fail(path, lineNo, "sequence wants a name");
            sheet.sequences.push_back(Sequence{name, {}});
        } else if (word == "frame") {
            std::string name;
            Frame f;
            if (sheet.sequences.empty())
                return Fail(path, lineNo, "frame outside a sequence");
            if (!(ss >> name >> f.duration >> f.offset))
                return Fail(path, lineNo, "frame wants an image, a duration and an offset");
            if (!byName.count(name))
                return Fail(path, lineNo, "no image " + name + " (images come before their use)");
            if (f.duration < 1 || f.duration > 255 || f.offset < -128 || f.offset > 127)
                return Fail(path, lineNo, "duration 1..255 and offset -128..127");
            f.image = byName[name];
            sheet.sequences.back().frames.push_back(f);
        } else if (word == "extra") {
            Extra e;
            std::string name;
            if (!(ss >> e.name))
                return Fail(path, lineNo, "extra wants a name");
            while (ss >> name) {
                if (!byName.count(name))
                    return Fail(path, lineNo, "no image " + name);
                e.images.push_back(byName[name]);
            }
            if (e.images.empty())
                return Fail(path, lineNo, "extra " + e.name + " names no image");
            sheet.extras.push_back(e);
        } else {
            return Fail(path, lineNo, "unknown word '" + word + "'");
        }
    }
    if (open)
        return Fail(path, lineNo, "image " + open->name + " not ended");
    if (static_cast<int>(sheet.sequences.size()) != SequenceCount)
        return Fail(path, lineNo, "the hero has " + std::to_string(SequenceCount) + " sequences");
    for (const Sequence& s : sheet.sequences) {
        if (s.frames.empty())
            return Fail(path, lineNo, "sequence " + s.name + " has no frames");
        for (const Frame& f : s.frames)
            if (sheet.images[f.image].width != HeroWidth)
                return Fail(path, lineNo, "image " + sheet.images[f.image].name + " is not 20 wide");
    }
    return true;
}

bool WriteSource(const Sheet& sheet, const std::string& path)
{
    std::ostringstream out;
    out << "// Generated by mkhero from the hero's sheet; do not edit.\n"
        << "#include \"play/hero/HeroSprites.h\"\n\nnamespace wob {\nnamespace {\n\n";
    for (size_t i = 0; i < sheet.images.size(); ++i) {
        const Image& img = sheet.images[i];
        out << "// " << img.name << "\nconst uint8_t Image" << i << "[" << img.pixels.size() << "] = {";
        for (size_t p = 0; p < img.pixels.size(); ++p)
            out << (p % img.width == 0 ? "\n    " : "") << int(img.pixels[p]) << ",";
        out << "\n};\n";
    }
    for (size_t s = 0; s < sheet.sequences.size(); ++s) {
        const Sequence& seq = sheet.sequences[s];
        out << "\n// " << seq.name << "\nconst HeroFrame Sequence" << s << "[" << seq.frames.size() + 1 << "] = {\n";
        for (const Frame& f : seq.frames) {
            const Image& img = sheet.images[f.image];
            out << "    {" << f.duration << ", " << img.width << ", " << img.height << ", " << f.offset
                << ", HeroCollisionWidth, HeroCollisionHeight, 1, 0, Image" << f.image << "}, // " << img.name
                << "\n";
        }
        out << "    {0, 0, 0, 0, 0, 0, 0, 0, nullptr},\n};\n";
    }
    out << "\n} // namespace\n\nconst HeroSequence HeroSprites[HeroSequenceCount] = {\n";
    for (size_t s = 0; s < sheet.sequences.size(); ++s)
        out << "    {Sequence" << s << ", " << sheet.sequences[s].frames.size() << "},\n";
    out << "};\n";
    for (const Extra& e : sheet.extras) {
        // A group of one is a single picture, a larger one an array.
        const bool many = e.images.size() > 1;
        out << "\nconst HeroPicture " << e.name;
        if (many)
            out << "[" << e.images.size() << "]";
        out << " = {\n";
        for (int i : e.images) {
            const Image& img = sheet.images[i];
            out << (many ? "    {" : "    ") << "Image" << i << ", " << img.width << ", " << img.height
                << (many ? "}," : "") << " // " << img.name << "\n";
        }
        out << "};\n";
    }
    out << "\n} // namespace wob\n";
    std::ofstream f(path, std::ios::binary);
    f << out.str();
    return static_cast<bool>(f);
}

// The sheet as a picture: one row of cells per sequence (frames in order,
// each standing on a common ground line so the offsets show), then the
// extras, over a sky blue.
bool WriteView(const Sheet& sheet, const uint8_t palette[768], const std::string& path, int scale)
{
    const int cellW = 24, cellH = 40, ground = 32;
    size_t columns = 1;
    for (const Sequence& s : sheet.sequences)
        columns = std::max(columns, s.frames.size());
    for (const Extra& e : sheet.extras)
        columns = std::max(columns, e.images.size());
    const int rows = static_cast<int>(sheet.sequences.size() + sheet.extras.size());
    const int w = static_cast<int>(columns) * cellW, h = rows * cellH;
    std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &rgb[(static_cast<size_t>(y) * w + x) * 3];
            const bool line = (y % cellH) == ground;
            p[0] = line ? 90 : 118;
            p[1] = line ? 150 : 178;
            p[2] = line ? 70 : 236;
        }
    auto draw = [&](const Image& img, int x0, int y0) {
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                const int c = img.pixels[static_cast<size_t>(y) * img.width + x];
                const int px = x0 + x, py = y0 + y;
                if (c == 0 || px < 0 || py < 0 || px >= w || py >= h)
                    continue;
                uint8_t* p = &rgb[(static_cast<size_t>(py) * w + px) * 3];
                for (int k = 0; k < 3; ++k)
                    p[k] = wobtools::Expand6(palette[c * 3 + k]);
            }
    };
    int row = 0;
    for (const Sequence& s : sheet.sequences) {
        for (size_t i = 0; i < s.frames.size(); ++i) {
            const Image& img = sheet.images[s.frames[i].image];
            draw(img, static_cast<int>(i) * cellW + 2, row * cellH + ground + s.frames[i].offset - img.height);
        }
        ++row;
    }
    for (const Extra& e : sheet.extras) {
        for (size_t i = 0; i < e.images.size(); ++i) {
            const Image& img = sheet.images[e.images[i]];
            draw(img, static_cast<int>(i) * cellW + 2, row * cellH + ground - img.height);
        }
        ++row;
    }
    std::vector<uint8_t> big(static_cast<size_t>(w) * scale * h * scale * 3);
    for (int y = 0; y < h * scale; ++y)
        for (int x = 0; x < w * scale; ++x)
            for (int k = 0; k < 3; ++k)
                big[(static_cast<size_t>(y) * w * scale + x) * 3 + k] =
                    rgb[(static_cast<size_t>(y / scale) * w + x / scale) * 3 + k];
    return wobtools::WriteRgbPng(path, w * scale, h * scale, big);
}

// The game's icon: Wobbert standing, square, on a see-through ground,
// centred and as large as the square allows (whole pixels of his art
// wherever the size allows, so the outline stays crisp).
bool WriteIcon(const Sheet& sheet, const uint8_t palette[768], const std::string& path, int size)
{
    const Image* hero = nullptr;
    for (const Image& img : sheet.images)
        if (img.name == "stand")
            hero = &img;
    if (!hero || size < 8 || size > 1024)
        return false;
    const int tallest = std::max(hero->width, hero->height) + 2; // a pixel of room all round
    // Source pixels per icon pixel as a fraction size/tallest, nearest pixel.
    std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4, 0);
    const int wholeScale = size / tallest;
    const int drawn = wholeScale >= 1 ? wholeScale * tallest : size;
    const int margin = (size - drawn) / 2;
    for (int y = 0; y < drawn; ++y)
        for (int x = 0; x < drawn; ++x) {
            const int sx = x * tallest / drawn - (tallest - hero->width) / 2;
            const int sy = y * tallest / drawn - (tallest - hero->height) / 2;
            if (sx < 0 || sy < 0 || sx >= hero->width || sy >= hero->height)
                continue;
            const int c = hero->pixels[static_cast<size_t>(sy) * hero->width + sx];
            if (c == 0)
                continue;
            uint8_t* p = &rgba[(static_cast<size_t>(margin + y) * size + margin + x) * 4];
            for (int k = 0; k < 3; ++k)
                p[k] = wobtools::Expand6(palette[c * 3 + k]);
            p[3] = 255;
        }
    return wobtools::WritePixelPng(path, size, size, 4, rgba);
}

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    Sheet sheet;
    if (mode == "source" && argc == 4) {
        if (!ReadSheet(argv[2], sheet))
            return 1;
        if (!WriteSource(sheet, argv[3])) {
            std::cerr << "cannot write " << argv[3] << "\n";
            return 1;
        }
        return 0;
    }
    if (mode == "view" && (argc == 5 || argc == 6)) {
        if (!ReadSheet(argv[2], sheet))
            return 1;
        std::ifstream pin(argv[3]);
        uint8_t palette[768];
        std::string error;
        if (!pin || !wobtools::ParsePaletteText(pin, palette, error)) {
            std::cerr << argv[3] << ": " << (error.empty() ? "cannot open" : error) << "\n";
            return 1;
        }
        const int scale = argc == 6 ? std::atoi(argv[5]) : 1;
        if (scale < 1 || scale > 16 || !WriteView(sheet, palette, argv[4], scale)) {
            std::cerr << "cannot write " << argv[4] << "\n";
            return 1;
        }
        return 0;
    }
    if (mode == "icon" && argc == 6) {
        if (!ReadSheet(argv[2], sheet))
            return 1;
        std::ifstream pin(argv[3]);
        uint8_t palette[768];
        std::string error;
        if (!pin || !wobtools::ParsePaletteText(pin, palette, error)) {
            std::cerr << argv[3] << ": " << (error.empty() ? "cannot open" : error) << "\n";
            return 1;
        }
        if (!WriteIcon(sheet, palette, argv[4], std::atoi(argv[5]))) {
            std::cerr << "cannot write the icon " << argv[4] << "\n";
            return 1;
        }
        return 0;
    }
    std::cerr << "usage: mkhero source SHEET OUT.cpp\n"
                 "       mkhero view SHEET PALETTE OUT.png [SCALE]\n"
                 "       mkhero icon SHEET PALETTE OUT.png SIZE\n";
    return 2;
}
