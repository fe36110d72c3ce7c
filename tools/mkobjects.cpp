// The pictures of the level's objects (pick-ups, platforms, creatures,
// effects, the boss, the status bar's icons): turns the ASCII art of
// assets/objects into a compiled-in C++ header and source with one named
// constant per picture, and draws each family as a PNG sheet to look at.
//
//   mkobjects source OUT.h OUT.cpp FAMILY...
//   mkobjects view   FAMILY PALETTE OUT.png [SCALE]
//
// A family is a text file; '#' starts a comment only at the start of a line
// (the art uses '#' as a pixel):
//
//   legend C N                   character C paints colour N (0 = see-through);
//                                a later legend line for C replaces it
//   picture NAME W H [shift=S]   one picture of W x H pixels
//   frames NAME W H N [shift=S]  the N pictures of an animation
//   frame                        then H rows of W characters: one picture
//   copy INDEX [mirror] [flip]   a picture that repeats frame INDEX (from 0)
//                                of the same set, mirrored left-right and/or
//                                upside down
//   end                          closes the set
//
// shift=S is the colour shift the game adds to every painted pixel of an
// object type that shows the picture: the legend gives the colours as they
// are meant to be seen, the tool stores them less S, and the sheet shows
// them as the game will. A picture whose size or frame count differs from
// its declaration is refused with the file and line.
#include "PaletteText.h"
#include "PngOut.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct PictureSet {
    std::string name;
    std::string family; // file it came from
    int line = 0;       // where it was declared
    int width = 0;
    int height = 0;
    int count = 0;
    bool array = false; // "frames": always an array, even of one
    int shift = 0;
    std::vector<std::vector<uint8_t>> frames; // stored colours (shift taken off)
};

bool Fail(const std::string& file, int line, const std::string& what)
{
    std::cerr << file << ":" << line << ": " << what << "\n";
    return false;
}

bool ValidName(const std::string& name)
{
    if (name.empty() || !std::isupper(static_cast<unsigned char>(name[0])))
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

// Reads "shift=S" when present; the rest of the line must be empty.
bool ReadShift(std::istringstream& ss, int& shift)
{
    shift = 0;
    std::string word;
    if (!(ss >> word))
        return true;
    if (word.rfind("shift=", 0) != 0)
        return false;
    try {
        size_t used = 0;
        shift = std::stoi(word.substr(6), &used);
        if (used != word.size() - 6)
            return false;
    } catch (...) {
        return false;
    }
    return shift >= -255 && shift <= 255 && !(ss >> word);
}

std::vector<uint8_t> Transformed(const std::vector<uint8_t>& src, int w, int h, bool mirror, bool flip)
{
    std::vector<uint8_t> out(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out[static_cast<size_t>(y) * w + x] =
                src[static_cast<size_t>(flip ? h - 1 - y : y) * w + (mirror ? w - 1 - x : x)];
    return out;
}

bool ReadFamily(const std::string& path, std::vector<PictureSet>& sets, std::set<std::string>& names)
{
    std::ifstream in(path);
    if (!in)
        return Fail(path, 0, "cannot open");
    int legend[256];
    std::fill(std::begin(legend), std::end(legend), -1);
    std::string line;
    int lineNo = 0;
    PictureSet* open = nullptr;
    std::vector<uint8_t> rows; // the frame being read
    int rowsRead = -1;         // -1: no frame being read
    auto closeFrame = [&]() -> bool {
        if (rowsRead < 0)
            return true;
        if (rowsRead != open->height)
            return Fail(path, lineNo, open->name + " frame " + std::to_string(open->frames.size()) + " has " +
                                          std::to_string(rowsRead) + " rows, not " + std::to_string(open->height));
        open->frames.push_back(rows);
        rows.clear();
        rowsRead = -1;
        return true;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (open && rowsRead >= 0 && line != "frame" && line != "end" && line.rfind("copy", 0) != 0) {
            if (static_cast<int>(line.size()) != open->width)
                return Fail(path, lineNo, "row of " + open->name + " is " + std::to_string(line.size()) +
                                              " wide, not " + std::to_string(open->width));
            if (rowsRead >= open->height)
                return Fail(path, lineNo, open->name + " frame " + std::to_string(open->frames.size()) +
                                              " has more than " + std::to_string(open->height) + " rows");
            for (unsigned char ch : line) {
                if (legend[ch] < 0)
                    return Fail(path, lineNo, std::string("character '") + char(ch) + "' not in the legend");
                int stored = 0;
                if (legend[ch] != 0) {
                    stored = (legend[ch] - open->shift) & 255;
                    if (stored == 0)
                        return Fail(path, lineNo, "colour " + std::to_string(legend[ch]) +
                                                      " would be stored as see-through under the shift");
                }
                rows.push_back(static_cast<uint8_t>(stored));
            }
            ++rowsRead;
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
        } else if (word == "picture" || word == "frames") {
            if (open)
                return Fail(path, lineNo, open->name + " is not ended");
            PictureSet set;
            set.family = path;
            set.line = lineNo;
            set.array = word == "frames";
            set.count = 1;
            if (!(ss >> set.name >> set.width >> set.height) || (set.array && !(ss >> set.count)))
                return Fail(path, lineNo, word + (set.array ? " wants NAME WIDTH HEIGHT COUNT" : " wants NAME WIDTH HEIGHT"));
            if (!ValidName(set.name))
                return Fail(path, lineNo, "'" + set.name + "' is not a name (a capital, then letters and digits)");
            if (names.count(set.name))
                return Fail(path, lineNo, set.name + " is named twice");
            if (set.width < 1 || set.width > 255 || set.height < 1 || set.height > 255 || set.count < 1 ||
                set.count > 255)
                return Fail(path, lineNo, "sizes and counts are 1..255");
            if (!ReadShift(ss, set.shift))
                return Fail(path, lineNo, "only shift=S (-255..255) may follow");
            names.insert(set.name);
            sets.push_back(set);
            open = &sets.back();
        } else if (!open) {
            return Fail(path, lineNo, "unknown word '" + word + "'");
        } else if (word == "frame") {
            if (!closeFrame())
                return false;
            rowsRead = 0;
        } else if (word == "copy") {
            if (!closeFrame())
                return false;
            int index = -1;
            bool mirror = false, flip = false;
            if (!(ss >> index) || index < 0 || index >= static_cast<int>(open->frames.size()))
                return Fail(path, lineNo, "copy wants the index of an earlier frame of " + open->name);
            while (ss >> word) {
                if (word == "mirror")
                    mirror = true;
                else if (word == "flip")
                    flip = true;
                else
                    return Fail(path, lineNo, "copy takes only 'mirror' and 'flip'");
            }
            open->frames.push_back(Transformed(open->frames[index], open->width, open->height, mirror, flip));
        } else if (word == "end") {
            if (!closeFrame())
                return false;
            if (static_cast<int>(open->frames.size()) != open->count)
                return Fail(path, lineNo, open->name + " has " + std::to_string(open->frames.size()) +
                                              " frames, not " + std::to_string(open->count));
            open = nullptr;
        } else {
            return Fail(path, lineNo, "unknown word '" + word + "' inside " + open->name);
        }
    }
    if (open)
        return Fail(path, lineNo, open->name + " is not ended");
    return true;
}

std::string FamilyName(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = base.find('.');
    return dot == std::string::npos ? base : base.substr(0, dot);
}

std::string Declarator(const PictureSet& s)
{
    std::string d = "Pic" + s.name;
    if (s.array)
        d += "[" + std::to_string(s.count) + "]";
    return d + "[" + std::to_string(s.width) + " * " + std::to_string(s.height) + "]";
}

bool WriteSource(const std::vector<PictureSet>& sets, const std::string& headerPath, const std::string& sourcePath)
{
    std::ostringstream h;
    h << "#pragma once\n"
         "// Generated by mkobjects from assets/objects; do not edit.\n"
         "//\n"
         "// The pictures of the level's objects and of the status bar, compiled into\n"
         "// the program. Each is cellWidth x cellHeight bytes, top row first, one\n"
         "// palette index per pixel, 0 see-through; an animation is an array of its\n"
         "// frames in order. Pictures of object types with a colour shift are stored\n"
         "// less that shift, so they show the colours of their source once drawn.\n"
         "#include <cstdint>\n\nnamespace wob {\n";
    std::string family;
    for (const PictureSet& s : sets) {
        if (s.family != family) {
            family = s.family;
            h << "\n// " << FamilyName(family) << "\n";
        }
        h << "extern const uint8_t " << Declarator(s) << ";";
        if (s.array)
            h << " // " << s.count << " frame" << (s.count > 1 ? "s" : "");
        if (s.shift)
            h << (s.array ? ", " : " // ") << "shown with colour shift " << s.shift;
        h << "\n";
    }
    h << "\n// Every picture set by name, for the viewers and the tests.\n"
         "struct ObjectPictureInfo {\n"
         "    const char* name;      // without the Pic prefix\n"
         "    const uint8_t* pixels; // frame i starts at pixels + i * width * height\n"
         "    uint8_t width;\n"
         "    uint8_t height;\n"
         "    uint8_t frames;\n"
         "    int16_t colourShift;   // the shift the pictures were stored for\n"
         "};\n"
         "constexpr int ObjectPictureCount = "
      << sets.size()
      << ";\n"
         "extern const ObjectPictureInfo ObjectPictures[ObjectPictureCount];\n\n} // namespace wob\n";

    std::ostringstream c;
    c << "// Generated by mkobjects from assets/objects; do not edit.\n"
         "#include \"content/ObjectPictures.h\"\n\nnamespace wob {\n";
    for (const PictureSet& s : sets) {
        c << "\n// " << s.name << " (" << FamilyName(s.family) << ")\nconst uint8_t " << Declarator(s) << " = {";
        for (size_t f = 0; f < s.frames.size(); ++f) {
            if (s.array)
                c << "\n    {";
            for (size_t p = 0; p < s.frames[f].size(); ++p)
                c << (p % s.width == 0 ? "\n        " : "") << int(s.frames[f][p]) << ",";
            if (s.array)
                c << "\n    },";
        }
        c << "\n};\n";
    }
    c << "\nconst ObjectPictureInfo ObjectPictures[ObjectPictureCount] = {\n";
    for (const PictureSet& s : sets)
        c << "    {\"" << s.name << "\", " << (s.array ? "&Pic" + s.name + "[0][0]" : "Pic" + s.name) << ", "
          << s.width << ", " << s.height << ", " << s.count << ", " << s.shift << "},\n";
    c << "};\n\n} // namespace wob\n";

    std::ofstream hf(headerPath, std::ios::binary);
    hf << h.str();
    std::ofstream cf(sourcePath, std::ios::binary);
    cf << c.str();
    return static_cast<bool>(hf) && static_cast<bool>(cf);
}

// A family as a picture: one row per set, its frames left to right, each on
// a cell of a lighter blue so the picture's bounds show, drawn with the
// colour shift the game will apply.
bool WriteView(const std::vector<PictureSet>& sets, const uint8_t palette[768], const std::string& path, int scale)
{
    const int gap = 4;
    int w = gap, h = gap;
    for (const PictureSet& s : sets) {
        w = std::max(w, gap + s.count * (s.width + gap));
        h += s.height + gap;
    }
    std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
    for (size_t i = 0; i < rgb.size(); i += 3) {
        rgb[i] = 70;
        rgb[i + 1] = 110;
        rgb[i + 2] = 160;
    }
    int y0 = gap;
    for (const PictureSet& s : sets) {
        for (int f = 0; f < s.count; ++f) {
            const int x0 = gap + f * (s.width + gap);
            for (int y = 0; y < s.height; ++y)
                for (int x = 0; x < s.width; ++x) {
                    uint8_t* p = &rgb[(static_cast<size_t>(y0 + y) * w + x0 + x) * 3];
                    const int stored = s.frames[f][static_cast<size_t>(y) * s.width + x];
                    if (stored == 0) {
                        p[0] = 118, p[1] = 178, p[2] = 236;
                        continue;
                    }
                    const int c = (stored + s.shift) & 255;
                    for (int k = 0; k < 3; ++k)
                        p[k] = wobtools::Expand6(palette[c * 3 + k]);
                }
        }
        y0 += s.height + gap;
    }
    std::vector<uint8_t> big(static_cast<size_t>(w) * scale * h * scale * 3);
    for (int y = 0; y < h * scale; ++y)
        for (int x = 0; x < w * scale; ++x)
            for (int k = 0; k < 3; ++k)
                big[(static_cast<size_t>(y) * w * scale + x) * 3 + k] =
                    rgb[(static_cast<size_t>(y / scale) * w + x / scale) * 3 + k];
    return wobtools::WriteRgbPng(path, w * scale, h * scale, big);
}

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    std::vector<PictureSet> sets;
    std::set<std::string> names;
    if (mode == "source" && argc >= 5) {
        for (int i = 4; i < argc; ++i)
            if (!ReadFamily(argv[i], sets, names))
                return 1;
        if (!WriteSource(sets, argv[2], argv[3])) {
            std::cerr << "cannot write " << argv[2] << " or " << argv[3] << "\n";
            return 1;
        }
        return 0;
    }
    if (mode == "view" && (argc == 5 || argc == 6)) {
        if (!ReadFamily(argv[2], sets, names))
            return 1;
        uint8_t palette[768];
        std::string error;
        if (!wobtools::ReadPaletteText(argv[3], palette, error)) {
            std::cerr << error << "\n";
            return 1;
        }
        const int scale = argc == 6 ? std::atoi(argv[5]) : 1;
        if (sets.empty() || scale < 1 || scale > 16 || !WriteView(sets, palette, argv[4], scale)) {
            std::cerr << "cannot write " << argv[4] << "\n";
            return 1;
        }
        return 0;
    }
    std::cerr << "usage: mkobjects source OUT.h OUT.cpp FAMILY...\n"
                 "       mkobjects view FAMILY PALETTE OUT.png [SCALE]\n";
    return 2;
}
