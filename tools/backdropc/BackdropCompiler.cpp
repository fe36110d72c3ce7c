#include "backdropc/BackdropCompiler.h"

#include "data/PackedStream.h"

#include <cctype>
#include <map>
#include <set>
#include <sstream>

namespace backdropc {

namespace {

struct Token {
    std::string text;
    int column = 0; // 1-based
};

struct Line {
    int number = 0;
    std::string raw;
    std::vector<Token> tokens;
};

// A refusal carries where it was found.
struct Refusal {
    int line;
    int column;
    std::string what;
};

std::vector<Token> Tokenise(const std::string& raw)
{
    std::vector<Token> out;
    size_t i = 0;
    while (i < raw.size()) {
        if (raw[i] == '#')
            break;
        if (std::isspace(static_cast<unsigned char>(raw[i]))) {
            ++i;
            continue;
        }
        const size_t start = i;
        while (i < raw.size() && !std::isspace(static_cast<unsigned char>(raw[i])) && raw[i] != '#')
            ++i;
        out.push_back({raw.substr(start, i - start), static_cast<int>(start) + 1});
    }
    return out;
}

bool ParseInt(const std::string& s, long& value)
{
    if (s.empty())
        return false;
    size_t pos = 0;
    try {
        value = std::stol(s, &pos, 0);
    } catch (...) {
        return false;
    }
    return pos == s.size();
}

// The script's sections, in the order the game reads them.
enum Section {
    Overlays,
    BackgroundSection,
    Dithers,
    ScatteredStamps,
    Stamps,
    Bands,
    Ramps,
    Smoothing,
    Scatter,
    ConditionalStamps,
    SmoothingAfter,
    SectionCount
};

struct Picture {
    int width = 0, height = 0;
    bool packed = false;
    int reference = 0; // in the library
    int line = 0;
};

// The values of one statement: positional words and key=value pairs.
class Statement {
public:
    Statement(const Line& line) : line_(line)
    {
        for (size_t i = 1; i < line.tokens.size(); ++i) {
            const Token& t = line.tokens[i];
            const size_t eq = t.text.find('=');
            if (eq == std::string::npos)
                words_.push_back(t);
            else
                keys_[t.text.substr(0, eq)] = {t.text.substr(eq + 1), t.column + static_cast<int>(eq) + 1};
        }
    }

    [[noreturn]] void Fail(int column, const std::string& what) const { throw Refusal{line_.number, column, what}; }

    // An integer key in low..high.
    int Int(const std::string& key, long low, long high)
    {
        const auto it = keys_.find(key);
        if (it == keys_.end())
            Fail(EndColumn(), "'" + line_.tokens[0].text + "' needs " + key + "=");
        used_.insert(key);
        long v = 0;
        if (!ParseInt(it->second.text, v))
            Fail(it->second.column, key + " is not a number: '" + it->second.text + "'");
        if (v < low || v > high)
            Fail(it->second.column, key + " must lie in " + std::to_string(low) + ".." + std::to_string(high));
        return static_cast<int>(v);
    }
    int IntOr(const std::string& key, long low, long high, int otherwise)
    {
        return keys_.count(key) ? Int(key, low, high) : otherwise;
    }
    // Sizes of 1..256, stored with 256 as 0.
    int Size(const std::string& key) { return Int(key, 1, 256) & 0xFF; }
    // A "N/D" pair.
    std::pair<int, int> Ratio(const std::string& key)
    {
        const auto it = keys_.find(key);
        if (it == keys_.end())
            Fail(EndColumn(), "'" + line_.tokens[0].text + "' needs " + key + "=N/D");
        used_.insert(key);
        const std::string& s = it->second.text;
        const size_t slash = s.find('/');
        long n = 0, d = 0;
        if (slash == std::string::npos || !ParseInt(s.substr(0, slash), n) || !ParseInt(s.substr(slash + 1), d))
            Fail(it->second.column, key + " must be a fraction N/D");
        if (n < 0 || n > 255 || d < 1 || d > 255)
            Fail(it->second.column, key + ": N must lie in 0..255 and D in 1..255");
        return {static_cast<int>(n), static_cast<int>(d)};
    }
    // "R,G,B" with components 0..63 (ramps may end above 63: they clamp).
    void Colour(const std::string& key, int out[3])
    {
        const auto it = keys_.find(key);
        if (it == keys_.end())
            Fail(EndColumn(), "'" + line_.tokens[0].text + "' needs " + key + "=R,G,B");
        used_.insert(key);
        std::stringstream ss(it->second.text);
        std::string part;
        int n = 0;
        while (std::getline(ss, part, ',')) {
            long v = 0;
            if (n >= 3 || !ParseInt(part, v) || v < 0 || v > 255)
                Fail(it->second.column, key + " must be three components R,G,B of 0..255");
            out[n++] = static_cast<int>(v);
        }
        if (n != 3)
            Fail(it->second.column, key + " must be three components R,G,B");
    }
    const Token& Word(size_t i, const std::string& what)
    {
        if (i >= words_.size())
            Fail(EndColumn(), "'" + line_.tokens[0].text + "' needs " + what);
        return words_[i];
    }
    size_t WordCount() const { return words_.size(); }
    int WordInt(size_t i, const std::string& what, long low, long high)
    {
        const Token& t = Word(i, what);
        long v = 0;
        if (!ParseInt(t.text, v))
            Fail(t.column, what + " is not a number: '" + t.text + "'");
        if (v < low || v > high)
            Fail(t.column, what + " must lie in " + std::to_string(low) + ".." + std::to_string(high));
        return static_cast<int>(v);
    }
    bool Has(const std::string& key) const { return keys_.count(key) != 0; }
    // Every key given was used and no stray words are left.
    void Done(size_t wordsUsed)
    {
        if (words_.size() > wordsUsed)
            Fail(words_[wordsUsed].column, "unexpected '" + words_[wordsUsed].text + "'");
        for (const auto& [key, value] : keys_)
            if (!used_.count(key))
                Fail(value.column - static_cast<int>(key.size()) - 1,
                     "'" + line_.tokens[0].text + "' takes no " + key + "=");
    }
    int EndColumn() const { return static_cast<int>(line_.raw.find_last_not_of(" \t\r") + 2); }

private:
    const Line& line_;
    std::vector<Token> words_;
    struct Value {
        std::string text;
        int column;
    };
    std::map<std::string, Value> keys_;
    std::set<std::string> used_;
};

void Put16(std::vector<uint8_t>& out, int v)
{
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}
void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

class Compiler {
public:
    Compiler(const std::string& file, Library& library) : file_(file), library_(library) {}

    void Run(const std::string& text)
    {
        std::istringstream in(text);
        std::string raw;
        int number = 0;
        while (std::getline(in, raw)) {
            ++number;
            if (!raw.empty() && raw.back() == '\r')
                raw.pop_back();
            lines_.push_back({number, raw, Tokenise(raw)});
        }
        for (index_ = 0; index_ < lines_.size(); ++index_) {
            const Line& line = lines_[index_];
            if (line.tokens.empty())
                continue;
            Handle(line);
        }
        Finish();
    }

    CompiledScript script;
    std::vector<std::vector<uint8_t>> newPictures;

private:
    [[noreturn]] void Fail(const Line& line, int column, const std::string& what)
    {
        throw Refusal{line.number, column, what};
    }

    void Handle(const Line& line)
    {
        const std::string& key = line.tokens[0].text;
        class Statement s(line);
        if (!headerSeen_) {
            if (key != "script" && key != "extra")
                Fail(line, line.tokens[0].column, "a backdrop starts with 'script N' or 'extra N'");
            headerSeen_ = true;
            script.extra = key == "extra";
            script.number = s.WordInt(0, "the script number", 1, 65535);
            s.Done(1);
            return;
        }
        if (key == "script" || key == "extra")
            Fail(line, line.tokens[0].column, "one script a file");
        if (key == "legend")
            return Legend(line, s);
        if (key == "picture")
            return PictureArt(line, s);
        if (key == "overlay")
            return Overlay(line, s);
        if (key == "stamp")
            return StampStatement(line, s);
        if (key == "ramp")
            return Ramp(s);
        if (key == "scatter")
            return ScatterStatement(s);
        if (script.extra)
            Fail(line, line.tokens[0].column,
                 "an extra script holds only legend, picture, overlay, stamp, ramp and scatter; not '" + key + "'");
        if (key == "mode")
            return Mode(line, s);
        if (key == "seed") {
            seed_ = static_cast<uint32_t>(s.WordInt(0, "the seed", 0, 0xFFFFFFFFL));
            s.Done(1);
            return;
        }
        if (key == "background")
            return BackgroundStatement(line, s);
        if (key == "paint")
            return Paint(line, s);
        if (key == "dither")
            return Dither(s, Dithers);
        if (key == "stamps")
            return ScatteredStamp(line, s, false);
        if (key == "stamps-where")
            return ScatteredStamp(line, s, true);
        if (key == "band")
            return Band(s);
        if (key == "smooth")
            return Smooth(s, Smoothing);
        if (key == "smooth-again")
            return Smooth(s, SmoothingAfter);
        Fail(line, line.tokens[0].column, "unknown statement '" + key + "'");
    }

    void Record(Section section, std::vector<uint8_t> bytes, const class Statement& s, int limit = 255)
    {
        if (static_cast<int>(records_[section].size()) >= limit)
            s.Fail(1, "too many records of this kind (at most " + std::to_string(limit) + ")");
        records_[section].push_back(std::move(bytes));
    }

    void Mode(const Line& line, class Statement& s)
    {
        const Token& t = s.Word(0, "picture, nibbles, nibbles-b or bands");
        static const std::map<std::string, int> modes{{"picture", 1}, {"nibbles", 2}, {"nibbles-b", 3}, {"bands", 4}};
        const auto it = modes.find(t.text);
        if (it == modes.end())
            Fail(line, t.column, "unknown mode '" + t.text + "' (picture, nibbles, nibbles-b, bands)");
        mode_ = it->second;
        s.Done(1);
    }

    void Legend(const Line& line, class Statement& s)
    {
        const Token& c = s.Word(0, "a character");
        if (c.text.size() != 1)
            Fail(line, c.column, "a legend names one character");
        legend_[c.text[0]] = s.WordInt(1, "the colour", 0, 255);
        s.Done(2);
    }

    void PictureArt(const Line& line, class Statement& s)
    {
        const Token& name = s.Word(0, "a name");
        if (pictures_.count(name.text))
            Fail(line, name.column, "picture '" + name.text + "' is painted twice");
        Picture p;
        p.width = s.WordInt(1, "the width", 1, 255);
        p.height = s.WordInt(2, "the height", 1, 255);
        size_t used = 3;
        if (s.WordCount() > 3 && s.Word(3, "").text == "packed") {
            p.packed = true;
            used = 4;
        }
        s.Done(used);
        // A stamp of 127 x 127 means "packed": such a picture is always packed.
        if (p.width == 127 && p.height == 127)
            p.packed = true;
        p.line = line.number;
        std::vector<uint8_t> pixels;
        for (int r = 0; r < p.height; ++r) {
            ++index_;
            if (index_ >= lines_.size())
                Fail(line, 1, "picture '" + name.text + "' ends after " + std::to_string(r) + " of its " +
                                  std::to_string(p.height) + " rows");
            const Line& row = lines_[index_];
            const size_t first = row.raw.find_first_not_of(" \t");
            const size_t last = row.raw.find_last_not_of(" \t");
            const std::string art = first == std::string::npos ? "" : row.raw.substr(first, last - first + 1);
            if (static_cast<int>(art.size()) != p.width)
                Fail(row, static_cast<int>(first == std::string::npos ? 1 : first + 1),
                     "picture '" + name.text + "' row is " + std::to_string(art.size()) + " wide, not " +
                         std::to_string(p.width));
            for (size_t i = 0; i < art.size(); ++i) {
                const auto it = legend_.find(art[i]);
                if (it == legend_.end())
                    Fail(row, static_cast<int>(first + i + 1), std::string("no legend for '") + art[i] + "'");
                pixels.push_back(static_cast<uint8_t>(it->second));
            }
        }
        std::vector<uint8_t> stored;
        if (p.packed) {
            std::vector<uint8_t> raw{static_cast<uint8_t>(p.width), static_cast<uint8_t>(p.height)};
            raw.insert(raw.end(), pixels.begin(), pixels.end());
            stored = wob::EncodePackedStream(raw.data(), raw.size());
        } else {
            stored = pixels;
        }
        p.reference = static_cast<int>(library_.pictures.size() + newPictures.size());
        newPictures.push_back(std::move(stored));
        pictures_[name.text] = p;
    }

    const Picture& FindPicture(const Line& line, const Token& name)
    {
        const auto it = pictures_.find(name.text);
        if (it == pictures_.end())
            Fail(line, name.column, "no picture '" + name.text + "' is painted above");
        return it->second;
    }

    // Width and height bytes of a stamp of picture p (127 x 127: packed).
    std::pair<int, int> StampSize(const Picture& p) const
    {
        return p.packed ? std::pair{127, 127} : std::pair{p.width, p.height};
    }

    void Overlay(const Line& line, class Statement& s)
    {
        const Picture& p = FindPicture(line, s.Word(0, "a picture"));
        if (p.packed)
            Fail(line, s.Word(0, "").column, "an overlay picture cannot be packed");
        const int x = s.Int("x", 0, 255), y = s.Int("y", 0, 255);
        if (x + p.width > 324 || y + p.height > 168)
            Fail(line, s.Word(0, "").column, "the overlay reaches past the play area (324 x 168)");
        s.Done(1);
        std::vector<uint8_t> b{static_cast<uint8_t>(x), static_cast<uint8_t>(y), static_cast<uint8_t>(p.width),
                               static_cast<uint8_t>(p.height)};
        Put32(b, static_cast<uint32_t>(p.reference));
        Record(Overlays, b, s, 16);
    }

    // stamp PICTURE column= row= colour=   |   stamp rect column= row= columns= rows= colour=
    void StampStatement(const Line& line, class Statement& s)
    {
        const Token& what = s.Word(0, "a picture or 'rect'");
        std::vector<uint8_t> b;
        const int column = s.Int("column", 0, 255), row = s.Int("row", 0, 255);
        b.push_back(static_cast<uint8_t>(column));
        b.push_back(static_cast<uint8_t>(row));
        if (what.text == "rect") {
            b.push_back(static_cast<uint8_t>(s.Size("columns")));
            b.push_back(static_cast<uint8_t>(s.Size("rows")));
            Put32(b, 0);
        } else {
            const Picture& p = FindPicture(line, what);
            const auto [w, h] = StampSize(p);
            b.push_back(static_cast<uint8_t>(w));
            b.push_back(static_cast<uint8_t>(h));
            Put32(b, static_cast<uint32_t>(p.reference));
        }
        b.push_back(static_cast<uint8_t>(s.Int("colour", 0, 255)));
        s.Done(1);
        Record(Stamps, b, s);
    }

    void Ramp(class Statement& s)
    {
        const int first = s.Int("first", 0, 255);
        const int count = s.Int("count", 1, 255);
        if (first + count > 256)
            s.Fail(1, "the ramp runs past colour 255");
        int from[3], to[3];
        s.Colour("from", from);
        s.Colour("to", to);
        s.Done(0);
        Record(Ramps, {static_cast<uint8_t>(first), static_cast<uint8_t>(count), static_cast<uint8_t>(from[0]),
                       static_cast<uint8_t>(from[1]), static_cast<uint8_t>(from[2]), static_cast<uint8_t>(to[0]),
                       static_cast<uint8_t>(to[1]), static_cast<uint8_t>(to[2])},
               s);
    }

    // Where random positions fall: column, row and the ranges from there.
    void Area(class Statement& s, std::vector<uint8_t>& b)
    {
        b.push_back(static_cast<uint8_t>(s.Int("column", 0, 255)));
        b.push_back(static_cast<uint8_t>(s.Int("row", 0, 255)));
        b.push_back(static_cast<uint8_t>(s.Size("columns")));
        b.push_back(static_cast<uint8_t>(s.Size("rows")));
    }

    void ScatterStatement(class Statement& s)
    {
        std::vector<uint8_t> b;
        Put16(b, s.Int("count", 0, 65535));
        Area(s, b);
        b.push_back(static_cast<uint8_t>(s.Int("colour", 0, 255)));
        s.Done(0);
        Record(Scatter, b, s);
    }

    void Smooth(class Statement& s, Section section)
    {
        std::vector<uint8_t> b;
        Put16(b, s.Int("count", 0, 65535));
        Area(s, b);
        const int low = s.Int("min", 0, 255), high = s.Int("max", 0, 255);
        if (low > high)
            s.Fail(1, "min is above max");
        b.push_back(static_cast<uint8_t>(low));
        b.push_back(static_cast<uint8_t>(high));
        s.Done(0);
        Record(section, b, s);
    }

    std::vector<uint8_t> DitherRecord(class Statement& s)
    {
        std::vector<uint8_t> b;
        b.push_back(static_cast<uint8_t>(s.Int("column", 0, 255)));
        b.push_back(static_cast<uint8_t>(s.Int("row", 0, 255)));
        b.push_back(static_cast<uint8_t>(s.Size("columns")));
        b.push_back(static_cast<uint8_t>(s.Size("rows")));
        b.push_back(static_cast<uint8_t>(s.Int("top", 0, 255)));
        b.push_back(static_cast<uint8_t>(s.Int("bottom", 0, 255)));
        s.Done(0);
        return b;
    }

    void Dither(class Statement& s, Section section) { Record(section, DitherRecord(s), s); }

    // stamps PICTURE count= column= row= columns= rows= colour= range=
    // stamps-where PICTURE ... over=MIN..MAX: only where the picture under
    // the stamp's middle holds a colour of MIN..MAX
    void ScatteredStamp(const Line& line, class Statement& s, bool conditional)
    {
        const Token& what = s.Word(0, "a picture or 'rect'");
        std::vector<uint8_t> b;
        Put16(b, s.Int("count", 0, 65535));
        if (conditional) {
            const int low = s.Int("min", 0, 255), high = s.Int("max", 0, 255);
            if (low > high)
                s.Fail(1, "min is above max");
            b.push_back(static_cast<uint8_t>(low));
            b.push_back(static_cast<uint8_t>(high));
        }
        Area(s, b);
        if (what.text == "rect") {
            b.push_back(static_cast<uint8_t>(s.Size("width")));
            b.push_back(static_cast<uint8_t>(s.Size("height")));
            Put32(b, 0);
        } else {
            const Picture& p = FindPicture(line, what);
            const auto [w, h] = StampSize(p);
            b.push_back(static_cast<uint8_t>(w));
            b.push_back(static_cast<uint8_t>(h));
            Put32(b, static_cast<uint32_t>(p.reference));
        }
        b.push_back(static_cast<uint8_t>(s.Int("colour", 0, 255)));
        b.push_back(static_cast<uint8_t>(s.IntOr("range", 0, 255, 0)));
        s.Done(1);
        Record(conditional ? ConditionalStamps : ScatteredStamps, b, s);
    }

    void Band(class Statement& s)
    {
        const auto [xn, xd] = s.Ratio("speed-x");
        const auto [yn, yd] = s.Ratio("speed-y");
        const int first = s.Int("first-row", 0, 255);
        const int rows = s.Int("rows", 1, 255);
        if (first + rows > 256)
            s.Fail(1, "the band reaches past the picture's last row");
        std::vector<uint8_t> b{static_cast<uint8_t>(xn), static_cast<uint8_t>(xd), static_cast<uint8_t>(yn),
                               static_cast<uint8_t>(yd), static_cast<uint8_t>(first), static_cast<uint8_t>(rows),
                               static_cast<uint8_t>(s.Int("above", 0, 255)),
                               static_cast<uint8_t>(s.Int("below", 0, 255))};
        Put16(b, s.IntOr("x-offset", -32768, 32767, 0));
        Put16(b, s.IntOr("y-offset", -32768, 32767, 0));
        s.Done(0);
        Record(Bands, b, s, 16);
    }

    void BackgroundStatement(const Line& line, class Statement& s)
    {
        if (backgroundSeen_)
            Fail(line, line.tokens[0].column, "the background is given twice");
        backgroundSeen_ = true;
        const int colour = s.WordInt(0, "the colour", 0, 255);
        if (colour == 15)
            Fail(line, s.Word(0, "").column, "colour 15 means 'paint': write 'paint 15 ... end' for it");
        s.Done(1);
        background_ = {static_cast<uint8_t>(colour)};
    }

    // paint COLOUR, then hills, pyramids, veins, dithers and map copies in
    // the order given, up to 'end'.
    void Paint(const Line& line, class Statement& s)
    {
        if (backgroundSeen_)
            Fail(line, line.tokens[0].column, "the background is given twice");
        backgroundSeen_ = true;
        const int colour = s.WordInt(0, "the colour", 0, 255);
        s.Done(1);
        background_ = {15, static_cast<uint8_t>(colour)};
        // Consecutive commands of one kind share a record list.
        int lastCommand = -1;
        size_t countAt = 0;
        auto add = [&](int command, const std::vector<uint8_t>& record, class Statement& st) {
            if (command == 2) {
                background_.push_back(2);
                background_.insert(background_.end(), record.begin(), record.end());
                lastCommand = -1;
                return;
            }
            if (command != lastCommand || background_[countAt] == 255) {
                background_.push_back(static_cast<uint8_t>(command));
                countAt = background_.size();
                background_.push_back(0);
                lastCommand = command;
            }
            ++background_[countAt];
            background_.insert(background_.end(), record.begin(), record.end());
            (void)st;
        };
        for (++index_; index_ < lines_.size(); ++index_) {
            const Line& l = lines_[index_];
            if (l.tokens.empty())
                continue;
            const std::string& key = l.tokens[0].text;
            class Statement st(l);
            if (key == "end") {
                st.Done(0);
                background_.push_back(0);
                return;
            }
            if (key == "hill") {
                std::vector<uint8_t> b{static_cast<uint8_t>(st.Int("centre", 0, 255)),
                                       static_cast<uint8_t>(st.Int("top", 0, 255)),
                                       static_cast<uint8_t>(st.Int("rows", 0, 255)),
                                       static_cast<uint8_t>(st.Int("seed", 0, 255)),
                                       static_cast<uint8_t>(st.Int("width", -128, 127)),
                                       static_cast<uint8_t>(st.Int("roughness", -128, 127))};
                const int left = st.Int("left", 0, 255), right = st.Int("right", 0, 255);
                b.push_back(static_cast<uint8_t>(left));
                b.push_back(static_cast<uint8_t>(right));
                st.Done(0);
                add(5, b, st);
            } else if (key == "pyramid") {
                std::vector<uint8_t> b{static_cast<uint8_t>(st.Int("centre", 0, 255)),
                                       static_cast<uint8_t>(st.Int("top", 0, 255)),
                                       static_cast<uint8_t>(st.Int("rows", 0, 255)),
                                       static_cast<uint8_t>(st.Int("split", 0, 255)),
                                       static_cast<uint8_t>(st.Int("step", 0, 255)),
                                       static_cast<uint8_t>(st.Int("step-rows", 1, 255)),
                                       static_cast<uint8_t>(st.Int("left", 0, 255)),
                                       static_cast<uint8_t>(st.Int("right", 0, 255))};
                st.Done(0);
                add(3, b, st);
            } else if (key == "vein") {
                std::vector<uint8_t> b{static_cast<uint8_t>(st.Int("segments", 0, 255)),
                                       static_cast<uint8_t>(st.Int("across", 0, 255)),
                                       static_cast<uint8_t>(st.Int("across-range", 0, 255)),
                                       static_cast<uint8_t>(st.Int("down", 0, 255)),
                                       static_cast<uint8_t>(st.Int("down-range", 0, 255)),
                                       static_cast<uint8_t>(st.Int("down-width", 0, 255)),
                                       static_cast<uint8_t>(st.Int("across-width", 0, 255)),
                                       static_cast<uint8_t>(st.Int("colour", 0, 255)),
                                       static_cast<uint8_t>(st.Int("fade", 0, 255))};
                st.Done(0);
                add(1, b, st);
            } else if (key == "dither") {
                add(4, DitherRecord(st), st);
            } else if (key == "copy-map") {
                std::vector<uint8_t> b{static_cast<uint8_t>(st.Int("column", 0, 255)),
                                       static_cast<uint8_t>(st.Int("row", 0, 255))};
                st.Done(0);
                add(2, b, st);
            } else {
                Fail(l, l.tokens[0].column, "'" + key + "' is no painting command (hill, pyramid, vein, dither, copy-map, end)");
            }
        }
        Fail(line, line.tokens[0].column, "'paint' has no 'end'");
    }

    void Finish()
    {
        if (!headerSeen_)
            throw Refusal{1, 1, "a backdrop starts with 'script N' or 'extra N'"};
        std::vector<uint8_t>& out = script.bytes;
        auto list = [&](Section section) {
            out.push_back(static_cast<uint8_t>(records_[section].size()));
            for (const auto& r : records_[section])
                out.insert(out.end(), r.begin(), r.end());
        };
        if (script.extra) {
            list(Overlays);
            list(Stamps);
            list(Ramps);
            list(Scatter);
            return;
        }
        if (mode_ == 0)
            throw Refusal{1, 1, "a section script needs its 'mode'"};
        if (background_.empty())
            throw Refusal{1, 1, "a section script needs its 'background' or 'paint'"};
        out.push_back(static_cast<uint8_t>(mode_));
        Put32(out, seed_);
        list(Overlays);
        out.insert(out.end(), background_.begin(), background_.end());
        for (int section = Dithers; section < SectionCount; ++section)
            list(static_cast<Section>(section));
    }

    std::string file_;
    Library& library_;
    std::vector<Line> lines_;
    size_t index_ = 0;
    bool headerSeen_ = false;
    bool backgroundSeen_ = false;
    int mode_ = 0;
    uint32_t seed_ = 0;
    std::map<char, int> legend_;
    std::map<std::string, Picture> pictures_;
    std::vector<uint8_t> background_;
    std::vector<std::vector<uint8_t>> records_[SectionCount];
};

} // namespace

bool CompileBackdrop(const std::string& file, const std::string& text, Library& library, std::string& error)
{
    Compiler c(file, library);
    c.script.file = file;
    try {
        c.Run(text);
    } catch (const Refusal& r) {
        error = file + ":" + std::to_string(r.line) + ":" + std::to_string(r.column) + ": " + r.what;
        return false;
    }
    for (auto& p : c.newPictures)
        library.pictures.push_back(std::move(p));
    library.scripts.push_back(std::move(c.script));
    return true;
}

bool CheckNumbers(const Library& library, std::string& error)
{
    std::map<std::pair<bool, int>, std::string> seen;
    for (const CompiledScript& s : library.scripts) {
        const auto key = std::pair{s.extra, s.number};
        if (seen.count(key)) {
            error = s.file + ":1:1: " + (s.extra ? "extra " : "script ") + std::to_string(s.number) +
                    " is also written in " + seen[key];
            return false;
        }
        seen[key] = s.file;
    }
    return true;
}

std::string LibrarySource(const Library& library)
{
    std::ostringstream o;
    o << "// Generated by mkbackdrops from assets/backdrops; do not edit.\n"
         "#include \"content/backdrops/BackdropScript.h\"\n\nnamespace wob {\n\nnamespace {\n\n";
    auto array = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
        o << "const uint8_t " << name << "[] = {";
        for (size_t i = 0; i < bytes.size(); ++i)
            o << (i % 24 == 0 ? "\n    " : "") << static_cast<int>(bytes[i]) << ",";
        o << "\n};\n";
    };
    int sections = 1, extras = 1;
    for (const CompiledScript& s : library.scripts) {
        array(std::string(s.extra ? "Extra" : "Section") + std::to_string(s.number), s.bytes);
        (s.extra ? extras : sections) = std::max(s.extra ? extras : sections, s.number + 1);
    }
    for (size_t i = 1; i < library.pictures.size(); ++i)
        array("Picture" + std::to_string(i), library.pictures[i]);
    auto table = [&](const std::string& name, bool extra, int count) {
        o << "\nconst BackdropBytes " << name << "[" << count << "] = {\n";
        std::map<int, const CompiledScript*> byNumber;
        for (const CompiledScript& s : library.scripts)
            if (s.extra == extra)
                byNumber[s.number] = &s;
        for (int i = 0; i < count; ++i) {
            if (byNumber.count(i)) {
                const std::string n = std::string(extra ? "Extra" : "Section") + std::to_string(i);
                o << "    {" << n << ", sizeof " << n << "}, // " << byNumber[i]->file << "\n";
            } else {
                o << "    {},\n";
            }
        }
        o << "};\n";
    };
    table("Sections", false, sections);
    table("Extras", true, extras);
    o << "\nconst BackdropBytes Pictures[" << library.pictures.size() << "] = {\n    {},\n";
    for (size_t i = 1; i < library.pictures.size(); ++i)
        o << "    {Picture" << i << ", sizeof Picture" << i << "},\n";
    o << "};\n\n} // namespace\n\nconst BackdropLibrary GameBackdrops{\n"
      << "    .sections = Sections, .sectionCount = " << sections << ",\n"
      << "    .extras = Extras, .extraCount = " << extras << ",\n"
      << "    .pictures = Pictures, .pictureCount = " << library.pictures.size() << ",\n};\n\n} // namespace wob\n";
    return o.str();
}

} // namespace backdropc
