#pragma once
// Reads the text form of a palette (assets/palette/*.pal): 256 colours of
// 6-bit components, given one by one or as ramps. Shared by the palette
// generator and the picture viewer.
//
//   N        R G B            one colour
//   N-M      R G B  R G B     a ramp from colour N to colour M, both ends
//                             included, the ones between spread evenly
//   # ...                     comment (also after an entry)
//
// Every index 0..255 must be given exactly once.
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

namespace wobtools {

// On failure returns false and puts "line N: what is wrong" into error.
inline bool ParsePaletteText(std::istream& in, uint8_t out[768], std::string& error)
{
    bool given[256] = {};
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        const size_t hash = line.find('#');
        if (hash != std::string::npos)
            line.erase(hash);
        std::istringstream ss(line);
        std::string range;
        if (!(ss >> range))
            continue;
        auto fail = [&](const std::string& what) {
            error = "line " + std::to_string(lineNo) + ": " + what;
            return false;
        };
        int first = -1, last = -1;
        const size_t dash = range.find('-');
        try {
            size_t used = 0;
            if (dash == std::string::npos) {
                first = last = std::stoi(range, &used);
                if (used != range.size())
                    return fail("bad index '" + range + "'");
            } else {
                first = std::stoi(range.substr(0, dash), &used);
                if (used != dash)
                    return fail("bad range '" + range + "'");
                const std::string tail = range.substr(dash + 1);
                last = std::stoi(tail, &used);
                if (used != tail.size())
                    return fail("bad range '" + range + "'");
            }
        } catch (...) {
            return fail("bad index '" + range + "'");
        }
        if (first < 0 || last > 255 || first > last)
            return fail("index range '" + range + "' is not within 0..255 in rising order");
        const int want = first == last ? 3 : 6;
        int c[6] = {};
        for (int k = 0; k < want; ++k)
            if (!(ss >> c[k]))
                return fail(first == last ? "expected R G B" : "expected R G B R G B");
        std::string extra;
        if (ss >> extra)
            return fail("unexpected '" + extra + "'");
        for (int k = 0; k < want; ++k)
            if (c[k] < 0 || c[k] > 63)
                return fail("component " + std::to_string(c[k]) + " is not within 0..63");
        for (int i = first; i <= last; ++i) {
            if (given[i])
                return fail("colour " + std::to_string(i) + " is given twice");
            given[i] = true;
            const int n = last - first;
            const int t = i - first;
            for (int ch = 0; ch < 3; ++ch) {
                int v = c[ch];
                if (n > 0) {
                    const int a = c[ch], b = c[3 + ch];
                    // Round to nearest, halves away from the first colour.
                    const int num = (b - a) * t * 2 + (b >= a ? n : -n);
                    v = a + num / (2 * n);
                }
                out[i * 3 + ch] = static_cast<uint8_t>(v);
            }
        }
    }
    for (int i = 0; i < 256; ++i)
        if (!given[i]) {
            error = "colour " + std::to_string(i) + " is not given";
            return false;
        }
    return true;
}

inline bool ReadPaletteText(const std::string& path, uint8_t out[768], std::string& error)
{
    std::ifstream in(path);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    if (!ParsePaletteText(in, out, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

} // namespace wobtools
