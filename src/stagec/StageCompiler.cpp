/*
 * Turns the text source of a stage into the header, packed map and packed block table that the
 * game loads, and can unpack such data again. A Compiler works in two passes: ReadSource collects
 * legend, marks, animations and grid rows, following includes, and Build then looks up the
 * symbols, numbers the distinct blocks, lays out the columns and packs the result. Since block
 * symbols are looked up in the second pass, a legend line may stand below the grid that uses it.
 * The first error ends the run and goes back as one Diagnostic; warnings pile up and reach the
 * caller only with a stage that compiled.
 */
#include "StageCompiler.h"

#include "data/PackedStream.h"
#include "play/codes/CellTags.h"
#include "play/codes/SolidClasses.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <tuple>

namespace wobtools {

namespace {

// Bounds the finished stage, not just the drawn grid: animation, switch and terminator columns
// count toward it too.
constexpr int MaxWidth = 160;
constexpr int MaxHeight = 112;
constexpr int MaxBlocks = 611; // 4,888 bytes of block table
// An animated cell keeps the animation's index in its one-byte tag, so 0..255 is all that fits.
constexpr int MaxAnimations = 256;
constexpr int MaxIncludeDepth = 8;

// Flags in the top four bits of a layer word; the low twelve hold the graphic's number. Graphic 5,
// opaque and mirrored, is 0x1000 + 0x8000 + 5 = 0x9005.
constexpr uint16_t Opaque = 0x1000, Foreground = 0x2000, Flipped = 0x4000, Mirrored = 0x8000;

using namespace wob; // the game's codes: CellTags.h, SolidClasses.h

struct NamedTag {
    const char* name;
    int tag;
};

// Codes of the map that the game reads, by the names the sources use.
const NamedTag TagNames[] = {
    {"coin", TagCoin}, {"coin-falling", TagCoinFalling}, {"diamond", TagDiamond},
    {"diamond-falling", TagDiamondFalling}, {"letter-w", TagLetterW}, {"letter-o", TagLetterO},
    {"letter-b", TagLetterB}, {"letter-b2", TagLetterB2}, {"letter-e", TagLetterE}, {"letter-r", TagLetterR},
    {"letter-t", TagLetterT}, {"jet", TagJet}, {"boss-music", TagBossMusic}, {"hint", TagHint},
    {"easter-egg", TagEasterEgg}, {"easter-block", TagEasterBlock}, {"hidden-block", TagHiddenBlock},
    {"break-block", TagBreakBlock}, {"platform", TagPlatform}, {"bridge", TagBridge},
    {"falling-plank", TagFallingPlank}, {"message", TagMessage}, {"wrap-right", TagWrapRight},
    {"wrap-left", TagWrapLeft}, {"wrap-down", TagWrapDown}, {"wrap-up", TagWrapUp}, {"checkpoint", TagCheckpoint},
    {"barrier", TagBarrier}, {"current-end", TagCurrentEnd}, {"current-right", TagCurrentRight},
    {"current-left", TagCurrentLeft}, {"current-up", TagCurrentUp}, {"current-down", TagCurrentDown},
    {"current-inside", TagCurrentInside}, {"stream-end", TagStreamEnd}, {"stream-right", TagStreamRight},
    {"stream-left", TagStreamLeft}, {"stream-up", TagStreamUp}, {"stream-down", TagStreamDown}, {"crab", TagCrab},
    {"bird", TagBird}, {"flying-fish", TagFlyingFish}, {"snail", TagSnail}, {"worm", TagWorm},
    {"hopper", TagHopper}, {"caterpillar", TagCaterpillar}, {"turtle", TagTurtle}, {"fish", TagFish},
    {"stilt", TagStilt}, {"hedgehog", TagHedgehog}, {"arch", TagArch}, {"bouncer", TagBouncer},
    {"rolling-ball", TagRollingBall}, {"crate-coin", TagCrateCoin}, {"crate-diamond", TagCrateDiamond},
    {"crate-coins", TagCrateCoins}, {"crate-diamonds", TagCrateDiamonds}, {"crate-heart", TagCrateHeart},
    {"crate-star", TagCrateStar}, {"crate-super-heart", TagCrateSuperHeart}, {"crate-life", TagCrateLife},
    {"crate-empty", TagCrateEmpty}, {"hidden-crate-coin", TagHiddenCrateCoin},
    {"hidden-crate-diamond", TagHiddenCrateDiamond}, {"hidden-crate-coins", TagHiddenCrateCoins},
    {"hidden-crate-diamonds", TagHiddenCrateDiamonds}, {"hidden-crate-heart", TagHiddenCrateHeart},
    {"hidden-crate-star", TagHiddenCrateStar}, {"hidden-crate-super-heart", TagHiddenCrateSuperHeart},
    {"hidden-crate-life", TagHiddenCrateLife}, {"hidden-crate-empty", TagHiddenCrateEmpty}, {"spring", TagSpring},
    {"open-exit", TagOpenExit}, {"boss-entrance", TagBossEntrance}, {"boss", TagBoss}, {"deadly", TagDeadly},
    {"door", TagDoor}, {"dive", TagDive}, {"pool", TagPool}, {"dive-target", TagDiveTarget},
    {"pool-below", TagPoolBelow}, {"exit", TagExit}, {"water", TagWater}, {"switch", TagSwitch},
    {"splash-hide", TagSplashHide}, {"lock-outside-current", TagLockOutsideCurrent}, {"lock", TagLock},
    {"start", TagStart},
};

// One record of the block table: two layer words, their shades, the solid class and the code. Two
// cells that agree in all six fields share one record. The meaning of tag shifts with use: a map
// code in a plain cell, the animation's index in an animated one, the hold in an animation frame.
struct Block {
    uint16_t a = 0, b = 0;
    uint8_t shadeA = 0, shadeB = 0, solid = 0, tag = 0;
    // Orders the keys of the index that Intern searches. A field left out here would make blocks
    // that differ only in it count as the same, and the later one would lose its value.
    bool operator<(const Block& o) const
    {
        return std::tie(a, b, shadeA, shadeB, solid, tag) < std::tie(o.a, o.b, o.shadeA, o.shadeB, o.solid, o.tag);
    }
    bool operator==(const Block& o) const = default;
};

// A place in a source for messages. Lines and columns count from 1; a line of 0 means the file as
// a whole.
struct Where {
    std::string file;
    int line = 0, column = 0;
};

// What a block symbol stands for. When anim is not empty, block stays at its defaults and
// ResolveLegend builds the cell from the animation instead.
struct LegendBlock {
    Block block;
    std::string anim; // animated cell: the animation's name
    Where where;
};

// The block's tag holds how long the frame is held, not a map code.
struct Frame {
    Block block;
};

struct Anim {
    std::string name;
    std::vector<Frame> frames;
    Where where;
    // Set by ResolveLegend when something refers to the animation; Build warns about those still
    // unset after the grid is resolved.
    bool used = false;
};

// The two blocks of a switch by their symbols: Build puts a in row 0 of the pair's column and b in
// row 1.
struct SwitchPair {
    int id = 0;
    char a = 0, b = 0;
    Where where;
};

// A grid line exactly as written, blanks included, since each character is a cell.
struct GridRow {
    std::string text;
    Where where;
};

// One word of a line and the column it starts at.
struct Word {
    std::string text;
    int column = 0;
};

// Splits at blanks and tabs. Columns count characters from 1 and a tab counts as one, so in "mark
// x 12" the words start at columns 1, 7 and 9.
std::vector<Word> SplitWords(const std::string& line)
{
    std::vector<Word> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        if (i >= line.size())
            break;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        out.push_back({line.substr(start, i - start), static_cast<int>(start) + 1});
    }
    return out;
}

// Drops the comment: the first word from `from` on that starts with '#'.
void DropComment(std::vector<Word>& words, size_t from)
{
    // Only a '#' that begins a word starts a comment; one inside a word, as in "a#b", stays part
    // of it. The caller picks `from` so that a '#' used as a symbol is not taken for a comment.
    for (size_t i = from; i < words.size(); ++i)
        if (!words[i].text.empty() && words[i].text[0] == '#') {
            words.resize(i);
            return;
        }
}

// Reads a whole decimal number with an optional sign; any other character fails it. v is written
// only on success, so a caller's default survives a failure.
bool ParseInt(const std::string& s, int& v)
{
    // Nine characters, sign included, keep the sum at 999,999,999 or less, which an int holds
    // without overflow. A longer number is refused, not clipped.
    if (s.empty() || s.size() > 9)
        return false;
    size_t i = 0;
    bool neg = false;
    if (s[0] == '-' || s[0] == '+') {
        neg = s[0] == '-';
        i = 1;
    }
    if (i >= s.size())
        return false;
    int r = 0;
    for (; i < s.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(s[i])))
            return false;
        r = r * 10 + (s[i] - '0');
    }
    v = neg ? -r : r;
    return true;
}

// The state of one compile. The members gather what the source and its includes define and are not
// cleared between runs, so each compile takes a new object.
class Compiler {
public:
    // Keeps references to both arguments, so they must outlive the compiler.
    Compiler(const GraphicIndex& g, const IncludeReader& inc) : graphics_(g), includes_(inc) {}

    // Build starts only after the whole source was read. `error` is written only on failure, and
    // `out` may then be partly filled.
    bool Run(const std::string& source, const std::string& file, CompiledStage& out, Diagnostic& error)
    {
        if (!ReadSource(source, file, 0, true) || !Build(file, out)) {
            error = error_;
            return false;
        }
        return true;
    }

private:
    const GraphicIndex& graphics_;
    const IncludeReader& includes_;
    Diagnostic error_;
    std::vector<Diagnostic> warnings_;

    std::string title_;
    // Keyed by symbol and shared by the stage and its includes, so a symbol defined in one file
    // cannot be defined again in another.
    std::map<char, LegendBlock> blocks_;
    std::map<char, std::pair<int, Where>> marks_;
    // The order of definition matters: an animation's position here is the index its cells carry,
    // and the animation columns are laid out in the same order.
    std::vector<Anim> anims_;
    std::vector<SwitchPair> switches_;
    // 0 means that no fill was given; Build then fills with the empty block.
    char fill_ = 0;
    Where fillWhere_;
    std::vector<GridRow> mapRows_, markRows_;
    Where mapWhere_, marksWhere_;
    bool haveMap_ = false, haveMarks_ = false;
    // A stage nobody finishes (the title scene, the engine's test stages):
    // it may lack an exit and things to find.
    bool noGoal_ = false;

    // Returns false, so that a caller can record the error and leave in one statement. A caller
    // that gets false from a nested call passes it on without calling Fail again, which would
    // replace the message.
    bool Fail(const Where& w, const std::string& message)
    {
        error_ = {w.file, w.line, w.column, message};
        return false;
    }
    bool Fail(const std::string& file, int line, int column, const std::string& message)
    {
        return Fail(Where{file, line, column}, message);
    }
    // A warning does not stop the compile.
    void Warn(const Where& w, const std::string& message) { warnings_.push_back({w.file, w.line, w.column, message}); }

    // --- Reading ---------------------------------------------------------------

    bool ReadSource(const std::string& text, const std::string& file, int depth, bool top)
    {
        std::vector<std::string> lines;
        {
            std::string l;
            for (char c : text) {
                if (c == '\n') {
                    lines.push_back(l);
                    l.clear();
                } else {
                    l.push_back(c);
                }
            }
            // A last line without a line feed still counts, while a text that ends in one gets no
            // extra empty line.
            if (!l.empty())
                lines.push_back(l);
        }
        // A carriage return left at the end would count as one more cell in every grid row.
        for (std::string& l : lines)
            if (!l.empty() && l.back() == '\r')
                l.pop_back();

        for (size_t i = 0; i < lines.size(); ++i) {
            const int lineNo = static_cast<int>(i) + 1;
            std::vector<Word> w = SplitWords(lines[i]);
            if (w.empty() || w[0].text[0] == '#')
                continue;
            // A reference into w: it stays valid because DropComment only shortens the list and,
            // from index 1 on, never removes the first word.
            const std::string& d = w[0].text;
            const Where at{file, lineNo, w[0].column};
            if (d == "map" || d == "marks") {
                DropComment(w, 1);
                if (w.size() != 1)
                    return Fail(file, lineNo, w[1].column, "nothing may follow '" + d + "' on its line");
                if (!top)
                    return Fail(at, "an included file holds no grid");
                // A reference to the flag of this grid, so that setting `have` below marks the
                // grid as seen.
                bool& have = d == "map" ? haveMap_ : haveMarks_;
                if (have)
                    return Fail(at, "the stage has a second '" + d + "' grid");
                have = true;
                (d == "map" ? mapWhere_ : marksWhere_) = at;
                std::vector<GridRow>& rows = d == "map" ? mapRows_ : markRows_;
                size_t j = i + 1;
                // Rows are taken raw: '#' and blanks are cells here, and empty lines are rows.
                // Only "end" at column 1 with nothing else but blanks after it closes the grid, so
                // " end" is still a row.
                for (; j < lines.size(); ++j) {
                    std::vector<Word> e = SplitWords(lines[j]);
                    if (e.size() == 1 && e[0].text == "end" && e[0].column == 1)
                        break;
                    rows.push_back({lines[j], Where{file, static_cast<int>(j) + 1, 1}});
                }
                if (j >= lines.size())
                    return Fail(at, "the '" + d + "' grid has no 'end' line");
                // Skips to the 'end' line; the loop's own step then moves past it.
                i = j;
                continue;
            }
            if (d == "block") {
                // Block and anim lines drop their own comments, since the words that may hold a
                // '#' stand in different places there.
                if (!ParseBlockLine(w, at))
                    return false;
                continue;
            }
            if (d == "anim") {
                if (!ParseAnimLine(w, at))
                    return false;
                continue;
            }
            // Symbols may be '#': comments start after them.
            DropComment(w, d == "mark" || d == "fill" ? 2 : (d == "switch" ? 4 : 1));
            if (d == "no-goal") {
                if (!top)
                    return Fail(at, "only a stage itself can say it has no goal");
                if (w.size() != 1)
                    return Fail(file, lineNo, w[1].column, "no-goal takes nothing after it");
                noGoal_ = true;
            } else if (d == "stage") {
                if (!top)
                    return Fail(at, "an included file names no stage");
                // A later 'stage' line replaces the title. The words are joined with single
                // blanks, so wider gaps in the source are lost.
                title_.clear();
                for (size_t k = 1; k < w.size(); ++k)
                    title_ += (k > 1 ? " " : "") + w[k].text;
            } else if (d == "include") {
                if (w.size() != 2)
                    return Fail(at, "expected: include FILE");
                // The stage itself has depth 0, so a chain of eight includes is read and the ninth
                // is refused. This also ends a file that includes itself.
                if (depth >= MaxIncludeDepth)
                    return Fail(file, lineNo, w[1].column, "includes nest too deeply");
                std::string inc;
                // An empty reader function means that includes are not available, and calling it
                // would throw.
                if (!includes_ || !includes_(w[1].text, file, inc))
                    return Fail(file, lineNo, w[1].column, "cannot read '" + w[1].text + "'");
                if (!ReadSource(inc, w[1].text, depth + 1, false))
                    return false;
            } else if (d == "fill") {
                if (w.size() != 2 || w[1].text.size() != 1)
                    return Fail(at, "expected: fill SYMBOL");
                // The symbol is only noted here; its block may be defined further down and is
                // looked up in Build. A later fill replaces this one.
                fill_ = w[1].text[0];
                fillWhere_ = Where{file, lineNo, w[1].column};
            } else if (d == "mark") {
                if (w.size() != 3 || w[1].text.size() != 1)
                    return Fail(at, "expected: mark SYMBOL CODE");
                // Build reads '.' in the marks grid as no mark, so a definition for it could never
                // take effect.
                if (w[1].text == "." || w[1].text == " ")
                    return Fail(file, lineNo, w[1].column, "'.' places no mark and cannot be defined");
                int tag = 0;
                if (!ParseTag(w[2], Where{file, lineNo, w[2].column}, tag))
                    return false;
                if (marks_.count(w[1].text[0]))
                    return Fail(file, lineNo, w[1].column, "mark '" + w[1].text + "' is defined twice");
                marks_[w[1].text[0]] = {tag, Where{file, lineNo, w[1].column}};
            } else if (d == "switch") {
                if (w.size() != 4 || w[2].text.size() != 1 || w[3].text.size() != 1)
                    return Fail(at, "expected: switch ID SYMBOL_A SYMBOL_B");
                SwitchPair s;
                // 0 is left out because the game ends the switch columns at a code 0, and 255 is
                // the top of the one-byte code.
                if (!ParseInt(w[1].text, s.id) || s.id < 1 || s.id > 255)
                    return Fail(file, lineNo, w[1].column, "a switch number is 1..255");
                s.a = w[2].text[0];
                s.b = w[3].text[0];
                s.where = at;
                switches_.push_back(s);
            } else {
                return Fail(at, "unknown word '" + d + "'");
            }
        }
        return true;
    }

    // Takes a number or a name from TagNames. The number is tried first, so a text of digits out
    // of range is reported as a bad number, not as an unknown name.
    bool ParseTag(const Word& w, const Where& at, int& tag)
    {
        if (ParseInt(w.text, tag)) {
            if (tag < 0 || tag > 255)
                return Fail(at, "a code is 0..255");
            return true;
        }
        tag = TagByName(w.text);
        if (tag < 0)
            return Fail(at, "unknown code '" + w.text + "'");
        return true;
    }

    // Stores the shade as one byte, negative values in two's complement: -1 becomes 255 and -16
    // becomes 240. Because -255 is allowed too, it ends up as 1, the same byte as the shade 1.
    bool ParseShade(const std::string& value, const Where& at, uint8_t& out)
    {
        int v = 0;
        if (!ParseInt(value, v) || v < -255 || v > 255)
            return Fail(at, "a shade is -255..255");
        out = static_cast<uint8_t>(v & 255);
        return true;
    }

    // Takes a word, a slide or a plain number. SolidAnimated is refused as a number because it
    // marks cells whose tag is an animation index, which only anim= sets up.
    bool ParseSolid(const std::string& value, const Where& at, uint8_t& out)
    {
        int v = 0;
        if (value == "empty")
            out = 0;
        else if (value == "top")
            out = SolidTop;
        else if (value == "wall")
            out = SolidWall;
        else if (value.rfind("slide:", 0) == 0) {
            // The search starts after the six characters of "slide:". In "slide:steep-lower:right"
            // it finds the colon at 17, which leaves "steep-lower" before it and "right" after it.
            const size_t c = value.find(':', 6);
            if (c == std::string::npos)
                return Fail(at, "expected slide:ORIENTATION:DIRECTION");
            const std::string o = value.substr(6, c - 6), d = value.substr(c + 1);
            SlideOrientation orient = SlideSteepLower;
            if (o == "steep-lower")
                orient = SlideSteepLower;
            else if (o == "steep-upper")
                orient = SlideSteepUpper;
            else if (o == "shallow-lower")
                orient = SlideShallowLower;
            else if (o == "shallow-upper")
                orient = SlideShallowUpper;
            else
                return Fail(at, "a slide is steep-lower, steep-upper, shallow-lower or shallow-upper");
            if (d != "right" && d != "left")
                return Fail(at, "a slide goes down to the right or to the left");
            out = SlideClass(orient, d == "right");
        } else if (ParseInt(value, v)) {
            if (v < 0 || v >= SolidAnimated)
                return Fail(at, "solid is 0..254 (255 is for animated cells: use anim=)");
            out = static_cast<uint8_t>(v);
        } else {
            return Fail(at, "solid is empty, top, wall, slide:..., or a number");
        }
        return true;
    }

    // GRAPHIC[:FLAGS] or '-'. The opaque bit follows the graphic's form.
    bool ParseLayer(const std::string& text, const Where& at, bool layerA, uint16_t& out)
    {
        // A word of 0 is an empty layer. Graphic numbers start at 1, so no real graphic gives 0.
        out = 0;
        if (text == "-")
            return true;
        // Without a colon the position is npos, and substr then takes the whole text as the name.
        const size_t colon = text.find(':');
        const std::string name = text.substr(0, colon);
        auto it = graphics_.byName.find(name);
        if (it == graphics_.byName.end())
            return Fail(at, "unknown graphic '" + name + "'");
        out = static_cast<uint16_t>(it->second.number & 0x0FFF);
        if (it->second.opaque)
            out |= Opaque;
        // The flags may come in any order, and repeating one changes nothing. "f" is accepted for
        // layer A only.
        if (colon != std::string::npos) {
            for (size_t k = colon + 1; k < text.size(); ++k) {
                const char f = text[k];
                if (f == 'f' && layerA)
                    out |= Foreground;
                else if (f == 'f')
                    return Fail(at, "only layer A can be drawn in front of the hero (flag f)");
                else if (f == 'v')
                    out |= Flipped;
                else if (f == 'h')
                    out |= Mirrored;
                else
                    return Fail(at, std::string("unknown layer flag '") + f + "' (f, v, h)");
            }
        }
        return true;
    }

    // Parses "block SYMBOL ...". Words without '=' are layers, first A and then B; the others are
    // KEY=VALUE in any order, between the layers too. A key given twice takes its last value.
    bool ParseBlockLine(std::vector<Word>& w, const Where& at)
    {
        // From index 2 on, so that '#' itself can be the symbol being defined.
        DropComment(w, 2);
        if (w.size() < 2 || w[1].text.size() != 1)
            return Fail(at, "expected: block SYMBOL [A [B]] [KEY=VALUE...]");
        const char sym = w[1].text[0];
        const Where symAt{at.file, at.line, w[1].column};
        if (blocks_.count(sym))
            return Fail(symAt, std::string("block '") + sym + "' is defined twice");
        LegendBlock lb;
        lb.where = symAt;
        int layers = 0;
        // Noted separately from the values, because solid=empty or tag=0 leaves the same 0 as a
        // key that was not given, yet must still be refused beside anim=.
        bool haveSolid = false, haveTag = false, haveShade = false;
        for (size_t k = 2; k < w.size(); ++k) {
            const Where wAt{at.file, at.line, w[k].column};
            const size_t eq = w[k].text.find('=');
            if (eq == std::string::npos) {
                if (layers >= 2)
                    return Fail(wAt, "a block has two layers at most");
                uint16_t word = 0;
                if (!ParseLayer(w[k].text, wAt, layers == 0, word))
                    return false;
                (layers == 0 ? lb.block.a : lb.block.b) = word;
                ++layers;
                continue;
            }
            const std::string key = w[k].text.substr(0, eq), value = w[k].text.substr(eq + 1);
            // Points at the value, not the key: for "tag=foo" at column 10 the '=' is at offset 3,
            // so the value is at column 14.
            const Where vAt{at.file, at.line, w[k].column + static_cast<int>(eq) + 1};
            if (key == "shadeA" || key == "shadeB") {
                if (!ParseShade(value, vAt, key == "shadeA" ? lb.block.shadeA : lb.block.shadeB))
                    return false;
                haveShade = true;
            } else if (key == "solid") {
                if (!ParseSolid(value, vAt, lb.block.solid))
                    return false;
                haveSolid = true;
            } else if (key == "tag") {
                int t = 0;
                if (!ParseTag(Word{value, vAt.column}, vAt, t))
                    return false;
                lb.block.tag = static_cast<uint8_t>(t);
                haveTag = true;
            } else if (key == "anim") {
                if (value.empty())
                    return Fail(vAt, "anim= needs the name of an animation");
                // Only the name is kept; ResolveLegend looks it up once the source is read, so the
                // anim line may come later.
                lb.anim = value;
            } else {
                return Fail(wAt, "unknown key '" + key + "' (shadeA, shadeB, solid, tag, anim)");
            }
        }
        if (!lb.anim.empty() && (layers || haveSolid || haveTag || haveShade))
            return Fail(symAt, "an animated block takes everything from its frames: give only anim=");
        blocks_[sym] = lb;
        return true;
    }

    // anim NAME [KEY=VALUE...] : FRAME...
    bool ParseAnimLine(std::vector<Word>& w, const Where& at)
    {
        DropComment(w, 1);
        if (w.size() < 2)
            return Fail(at, "expected: anim NAME [KEY=VALUE...] : FRAME...");
        // `common` holds the shades and solid class that every frame starts from; `hold` applies
        // to the frames without a hold of their own.
        Anim a;
        a.name = w[1].text;
        a.where = Where{at.file, at.line, w[1].column};
        for (const Anim& o : anims_)
            if (o.name == a.name)
                return Fail(a.where, "animation '" + a.name + "' is defined twice");
        int hold = 0;
        Block common;
        size_t k = 2;
        // The ':' must stand as a word of its own, with blanks around it. The keys before it apply
        // to the whole animation.
        for (; k < w.size() && w[k].text != ":"; ++k) {
            const Where wAt{at.file, at.line, w[k].column};
            const size_t eq = w[k].text.find('=');
            if (eq == std::string::npos)
                return Fail(wAt, "expected KEY=VALUE or ':' before the frames");
            const std::string key = w[k].text.substr(0, eq), value = w[k].text.substr(eq + 1);
            const Where vAt{at.file, at.line, w[k].column + static_cast<int>(eq) + 1};
            if (key == "hold") {
                if (!ParseInt(value, hold) || hold < 0 || hold > 255)
                    return Fail(vAt, "hold is 0..255");
            } else if (key == "shadeA" || key == "shadeB") {
                if (!ParseShade(value, vAt, key == "shadeA" ? common.shadeA : common.shadeB))
                    return false;
            } else if (key == "solid") {
                if (!ParseSolid(value, vAt, common.solid))
                    return false;
            } else {
                return Fail(wAt, "unknown key '" + key + "' (hold, shadeA, shadeB, solid)");
            }
        }
        if (k >= w.size())
            return Fail(at, "expected ':' and the frames");
        for (++k; k < w.size(); ++k) {
            const Where fAt{at.file, at.line, w[k].column};
            Frame f;
            f.block = common;
            std::string t = w[k].text;
            int h = hold;
            // A frame is A, A+B or none, with /HOLD at the end if it differs. With hold=4,
            // "leaf+stem/9" has layers leaf and stem and hold 9, and "leaf" has hold 4. The hold
            // is cut off first, so that the layer parser sees only graphics.
            const size_t slash = t.find('/');
            if (slash != std::string::npos) {
                if (!ParseInt(t.substr(slash + 1), h) || h < 0 || h > 255)
                    return Fail(Where{at.file, at.line, w[k].column + static_cast<int>(slash) + 1}, "hold is 0..255");
                t = t.substr(0, slash);
            }
            f.block.tag = static_cast<uint8_t>(h);
            if (t == "none") {
                // A frame that shows nothing still needs a word that is not
                // zero, or the column would end there.
                f.block.b = Mirrored;
            } else {
                const size_t plus = t.find('+');
                if (!ParseLayer(t.substr(0, plus), fAt, true, f.block.a))
                    return false;
                if (plus != std::string::npos &&
                    !ParseLayer(t.substr(plus + 1), Where{at.file, at.line, w[k].column + static_cast<int>(plus) + 1},
                                false, f.block.b))
                    return false;
                // A frame written as "-" or "-+-" would leave both words zero and end the column
                // early, just like "none".
                if (f.block.a == 0 && f.block.b == 0)
                    f.block.b = Mirrored;
            }
            a.frames.push_back(f);
        }
        if (a.frames.empty())
            return Fail(at, "animation '" + a.name + "' has no frames");
        anims_.push_back(a);
        return true;
    }

    // --- Building ----------------------------------------------------------------

    std::vector<Block> table_;
    // Finds a block's number in table_; Intern adds to both together, so they must not be changed
    // apart.
    std::map<Block, int> index_;

    // The number of a block record, adding it to the table when new.
    int Intern(const Block& b)
    {
        // Equal blocks get the same number wherever they come from: an animation frame, a switch
        // pair or the grid. Numbers follow the order of first use, and they are what the map's
        // cells store.
        auto it = index_.find(b);
        if (it != index_.end())
            return it->second;
        const int n = static_cast<int>(table_.size());
        table_.push_back(b);
        index_[b] = n;
        return n;
    }

    // Turns the collected source into the finished stage. The order of the steps counts: the empty
    // block is interned first, then the blocks of the extra columns, then those of the grid, and
    // CheckStage runs before anything is packed.
    bool Build(const std::string& file, CompiledStage& out)
    {
        if (!haveMap_)
            return Fail(file, 0, 0, "the stage has no 'map' grid");
        const int gridH = static_cast<int>(mapRows_.size());
        if (gridH == 0)
            return Fail(mapWhere_, "the map grid is empty");
        if (gridH > MaxHeight)
            return Fail(mapRows_[MaxHeight].where, "the map is " + std::to_string(gridH) + " rows high; at most " +
                                                       std::to_string(MaxHeight));
        // The first row sets the width that every other row must match.
        const int gridW = static_cast<int>(mapRows_[0].text.size());
        for (const GridRow& r : mapRows_)
            if (static_cast<int>(r.text.size()) != gridW) {
                Where w = r.where;
                // Points at the first cell that is missing or too many: with a first row of 20, a
                // row of 18 is reported at column 19 and one of 25 at column 21.
                w.column = std::min<int>(static_cast<int>(r.text.size()), gridW) + 1;
                return Fail(w, "this map row is " + std::to_string(r.text.size()) + " cells wide, the first is " +
                                   std::to_string(gridW));
            }
        if (gridW == 0)
            return Fail(mapWhere_, "the map grid is empty");
        // The marks grid may be lower or narrower than the map; the cells it does not cover get no
        // mark.
        if (static_cast<int>(markRows_.size()) > gridH)
            return Fail(markRows_[gridH].where, "the marks grid has more rows than the map");
        for (const GridRow& r : markRows_)
            if (static_cast<int>(r.text.size()) > gridW) {
                Where w = r.where;
                w.column = gridW + 1;
                return Fail(w, "this marks row is wider than the map");
            }

        // The block of every grid cell, with its mark.
        std::vector<Block> grid(static_cast<size_t>(gridW) * gridH);
        // The source place of each cell, kept so that later checks on the finished grid can still
        // point into the text.
        std::vector<Where> gridAt(grid.size());
        for (int y = 0; y < gridH; ++y)
            for (int x = 0; x < gridW; ++x) {
                const char c = mapRows_[y].text[x];
                Where at = mapRows_[y].where;
                at.column = x + 1;
                auto it = blocks_.find(c);
                if (it == blocks_.end())
                    return Fail(at, std::string("no block is defined for '") + c + "'");
                Block b;
                if (!ResolveLegend(it->second, b))
                    return false;
                if (y < static_cast<int>(markRows_.size()) && x < static_cast<int>(markRows_[y].text.size())) {
                    const char m = markRows_[y].text[x];
                    if (m != '.' && m != ' ') {
                        Where mAt = markRows_[y].where;
                        mAt.column = x + 1;
                        auto mt = marks_.find(m);
                        if (mt == marks_.end())
                            return Fail(mAt, std::string("no mark is defined for '") + m + "'");
                        // The tag of an animated cell is the animation's index, and a mark would
                        // overwrite it with a code.
                        if (b.solid == SolidAnimated)
                            return Fail(mAt, std::string("a mark cannot go on the animated block '") + c + "'");
                        // Objects in water are usual: the hero keeps swimming
                        // through their cells, so only other codes are worth
                        // a word.
                        const int code = mt->second.first;
                        const bool inWater = b.tag == TagWater && code > LastModifier && code < TagDeadly;
                        if (b.tag != 0 && b.tag != mt->second.first && !inWater)
                            Warn(mAt, std::string("the mark replaces code ") + std::to_string(b.tag) + " of block '" +
                                          c + "'");
                        // A mark changes the code alone; layers, shades and solid stay. One map
                        // symbol with two different marks therefore takes two records of the
                        // table.
                        b.tag = static_cast<uint8_t>(mt->second.first);
                    }
                }
                grid[static_cast<size_t>(y) * gridW + x] = b;
                gridAt[static_cast<size_t>(y) * gridW + x] = at;
            }
        // Comes after the grid because resolving its cells sets `used`. Fill and switch blocks
        // need no wait: they may not be animated.
        for (const Anim& a : anims_)
            if (!a.used)
                Warn(a.where, "animation '" + a.name + "' is not used by the map");

        // The first block is the empty one: cells beyond the level read as
        // nothing.
        Intern(Block{});

        // Animation columns: a marker (empty block, code 255) above each
        // animation's frames, and an empty block with code 0 after the last.
        std::vector<std::vector<int>> animColumns;
        {
            // Packs the animations one under another. With 10 rows, animations of 3 and 4 frames
            // need 4 and 5 cells and share a column: rows 0..3, rows 4..8 and the closing empty
            // block in row 9.
            int row = gridH; // forces a new column first
            for (Anim& a : anims_) {
                const int need = static_cast<int>(a.frames.size()) + 1; // marker and frames
                // The extra 1 is the empty block that ends a column, so a stage 10 rows high takes
                // at most 8 frames for one animation.
                if (need + 1 > gridH)
                    return Fail(a.where, "animation '" + a.name + "' has " + std::to_string(a.frames.size()) +
                                             " frames; a stage " + std::to_string(gridH) +
                                             " rows high holds at most " + std::to_string(std::max(0, gridH - 2)));
                // `row` is the next free row of the current column; a new column is begun when the
                // animation and the closing block no longer fit below it.
                if (row + need + 1 > gridH) {
                    animColumns.emplace_back();
                    row = 0;
                }
                std::vector<int>& col = animColumns.back();
                Block marker;
                marker.tag = TagStart;
                col.push_back(Intern(marker));
                for (const Frame& f : a.frames)
                    col.push_back(Intern(f.block));
                row += need;
            }
            // The placement above kept a row free for the closing block, so the push never makes a
            // column higher than the stage; resize then fills up the rest with empty blocks.
            for (auto& col : animColumns) {
                col.push_back(Intern(Block{}));
                col.resize(gridH, Intern(Block{}));
            }
        }
        const int animCols = static_cast<int>(animColumns.size());

        // Switch columns: the pair's two blocks in rows 0 and 1.
        Block fill;
        if (fill_) {
            auto it = blocks_.find(fill_);
            if (it == blocks_.end())
                return Fail(fillWhere_, std::string("no block is defined for '") + fill_ + "'");
            if (!ResolveLegend(it->second, fill))
                return false;
            // The fill block also makes up the terminator column, whose code in row 0 must be 0 to
            // end the switch columns.
            if (fill.tag != 0 || fill.solid == SolidAnimated)
                return Fail(fillWhere_, "the fill block must carry no code and no animation");
        }
        std::vector<std::vector<int>> switchColumns;
        for (const SwitchPair& s : switches_) {
            Block a, b;
            // Round 0 resolves s.a into a, round 1 s.b into b.
            for (int k = 0; k < 2; ++k) {
                const char sym = k ? s.b : s.a;
                auto it = blocks_.find(sym);
                if (it == blocks_.end())
                    return Fail(s.where, std::string("no block is defined for '") + sym + "'");
                if (!ResolveLegend(it->second, k ? b : a))
                    return false;
                if ((k ? b : a).solid == SolidAnimated)
                    return Fail(s.where, std::string("block '") + sym + "' is animated and cannot be switched");
            }
            // Compared after the lookup, so two different symbols with the same definition are
            // refused as well.
            if (a == b)
                return Fail(s.where, "the two blocks of a switch pair must differ");
            if (a.tag == 0)
                return Fail(s.where, std::string("block '") + s.a + "' must carry a code (the switch number " +
                                         std::to_string(s.id) + "): the game ends the switch columns at a code 0");
            // One of the two carrying the number is enough; a must have some code in either case,
            // as tested before.
            if (a.tag != s.id && b.tag != s.id)
                return Fail(s.where, std::string("block '") + s.a + "' or '" + s.b + "' must carry the code " +
                                         std::to_string(s.id) + " of its switch");
            if (a.tag == TagStart)
                return Fail(s.where, std::string("block '") + s.a + "' carries code 255 and would be read as an animation column");
            if (fill_ && (fill == a || fill == b))
                return Fail(s.where, "the fill block cannot be one of a switch pair");
            // Below the pair the column is fill. The height test has to come before the write to
            // col[1], since a stage of one row has no such element.
            std::vector<int> col(gridH, Intern(fill));
            col[0] = Intern(a);
            if (gridH < 2)
                return Fail(s.where, "a stage with switches is at least 2 rows high");
            col[1] = Intern(b);
            switchColumns.push_back(col);
        }

        // Where the grid starts, the game looks for the stripe region: a
        // column with code 0 in row 0 must end the switch columns, and one
        // with code 79 must follow it when the grid starts with a stripe
        // region.
        const bool stripes = grid[0].tag == TagBarrier;
        // The column is needed in two cases: to end switch columns, or to put a code 0 before a
        // grid whose first cell is a stripe mark. In all other stages the grid's own first cell
        // does that job, which is why it must then carry no code.
        const bool terminator = !switchColumns.empty() || stripes;
        if (!terminator && grid[0].tag != 0)
            return Fail(gridAt[0], "the top-left cell of the map must carry no code (the game would take its column for a switch column)");
        if (grid[0].tag == TagStart)
            return Fail(gridAt[0], "the top-left cell of the map cannot carry code 255");

        // With 2 animation columns, 1 switch column and the terminator, `extra` is 4 and leaves
        // 156 columns for the grid.
        const int extra = animCols + static_cast<int>(switchColumns.size()) + (terminator ? 1 : 0);
        const int width = extra + gridW;
        if (width > MaxWidth) {
            Where w = mapRows_[0].where;
            // The first grid column that no longer fits: with 4 extra columns it is 157. The lower
            // bound of 1 covers extra columns that already fill the stage by themselves.
            w.column = std::max(1, MaxWidth - extra + 1);
            return Fail(w, "the stage is " + std::to_string(width) + " columns wide with its " + std::to_string(extra) +
                               " animation and switch columns; at most " + std::to_string(MaxWidth));
        }

        // The cells lie row by row, `width` to a row, while the columns below are written from
        // left to right with x as the next free column.
        out.cells.assign(static_cast<size_t>(width) * gridH, 0);
        auto cell = [&](int x, int y) -> uint16_t& { return out.cells[static_cast<size_t>(y) * width + x]; };
        int x = 0;
        for (const auto& col : animColumns) {
            for (int y = 0; y < gridH; ++y)
                cell(x, y) = static_cast<uint16_t>(col[y]);
            ++x;
        }
        for (const auto& col : switchColumns) {
            for (int y = 0; y < gridH; ++y)
                cell(x, y) = static_cast<uint16_t>(col[y]);
            ++x;
        }
        if (terminator) {
            for (int y = 0; y < gridH; ++y)
                cell(x, y) = static_cast<uint16_t>(Intern(fill));
            ++x;
        }
        // The grid begins here in the finished map; the caller gets it as gridColumn to turn a
        // source column into a map column.
        const int gridX = x;
        // Blocks of the grid, in reading order so that a stage that needs too
        // many is told where the first one too many is.
        for (int y = 0; y < gridH; ++y)
            for (int gx = 0; gx < gridW; ++gx) {
                const size_t i = static_cast<size_t>(y) * gridW + gx;
                const int n = Intern(grid[i]);
                // Numbers start at 0, so 610 is the last one allowed and a cell that needs number
                // 611 is told it needs block 612.
                if (n >= MaxBlocks)
                    return Fail(gridAt[i], "this cell needs block " + std::to_string(n + 1) + "; a stage holds at most " +
                                               std::to_string(MaxBlocks) + " different blocks");
                cell(gridX + gx, y) = static_cast<uint16_t>(n);
            }
        // Catches a table that the extra columns filled beyond the limit while the grid's cells
        // all found blocks with low numbers, so that the test in the loop never failed.
        if (static_cast<int>(table_.size()) > MaxBlocks)
            return Fail(file, 0, 0, "the stage needs " + std::to_string(table_.size()) + " blocks; at most " +
                                        std::to_string(MaxBlocks));

        out.title = title_;
        out.width = width;
        out.height = gridH;
        // The first column after the animations, where the switch columns begin if there are any.
        out.firstColumn = animCols;
        out.switchColumns = static_cast<int>(switchColumns.size());
        out.gridColumn = gridX;
        out.table.clear();
        for (const Block& b : table_) {
            // Eight bytes to a record, the layer words low byte first. The order is part of the
            // format: a layer word 0x9005 is written as 0x05, 0x90.
            const uint8_t rec[8] = {static_cast<uint8_t>(b.a & 255), static_cast<uint8_t>(b.a >> 8),
                                    static_cast<uint8_t>(b.b & 255), static_cast<uint8_t>(b.b >> 8),
                                    b.shadeA, b.shadeB, b.solid, b.tag};
            out.table.insert(out.table.end(), rec, rec + 8);
        }

        // Needs the height and fills in the coin and diamond counts, so it comes after the sizes
        // are set.
        if (!CheckStage(out, grid, gridAt, gridW))
            return false;

        const int bytes = static_cast<int>(out.table.size());
        // Width, height and the size of the unpacked table in bytes, each low byte first. A table
        // of 611 records has 4,888 bytes, written as 0x18, 0x13. DecodeStage reads the same
        // layout.
        out.header = {static_cast<uint8_t>(width & 255), static_cast<uint8_t>(width >> 8),
                      static_cast<uint8_t>(gridH & 255), static_cast<uint8_t>(gridH >> 8),
                      static_cast<uint8_t>(bytes & 255), static_cast<uint8_t>(bytes >> 8)};
        std::vector<uint8_t> raw;
        raw.reserve(out.cells.size() * 2);
        // Cells are stored low byte first: block 300 becomes 0x2C, 0x01.
        for (uint16_t c : out.cells) {
            raw.push_back(static_cast<uint8_t>(c & 255));
            raw.push_back(static_cast<uint8_t>(c >> 8));
        }
        out.packedMap = wob::EncodePackedStream(raw.data(), raw.size());
        out.packedBlocks = wob::EncodePackedStream(out.table.data(), out.table.size());
        if (out.packedMap.size() > 65535)
            return Fail(file, 0, 0, "the packed map is larger than an entry may be (65,535 bytes)");
        out.warnings = warnings_;
        return true;
    }

    // Gives the block a legend entry stands for. A plain entry is copied; an animated one becomes
    // an empty block of class SolidAnimated whose tag is the animation's index. The grid, the fill
    // and the switch pairs all go through here, and the last two then refuse an animated result.
    bool ResolveLegend(const LegendBlock& lb, Block& b)
    {
        if (lb.anim.empty()) {
            b = lb.block;
            return true;
        }
        for (size_t i = 0; i < anims_.size(); ++i)
            if (anims_[i].name == lb.anim) {
                anims_[i].used = true;
                // Tested before the index goes into the one-byte tag, where 256 would wrap to 0
                // and show the first animation. Animations past the limit that no cell uses do not
                // fail here.
                if (i >= MaxAnimations)
                    return Fail(anims_[i].where, "a stage holds at most 256 animations");
                b = Block{};
                b.solid = SolidAnimated;
                b.tag = static_cast<uint8_t>(i);
                return true;
            }
        return Fail(lb.where, "no animation is named '" + lb.anim + "'");
    }

    // What the game reads from the finished map: the start, the exits, the
    // stripe region, and the share of coins and diamonds.
    bool CheckStage(CompiledStage& out, const std::vector<Block>& grid, const std::vector<Where>& gridAt, int gridW)
    {
        const int h = out.height;
        // An animated cell reads as code 0, because its tag is an index: animation 79 must not
        // pass for a stripe mark.
        auto tagAt = [&](int gx, int y) { return grid[static_cast<size_t>(y) * gridW + gx].solid == SolidAnimated ? 0 : grid[static_cast<size_t>(y) * gridW + gx].tag; };
        auto at = [&](int gx, int y) { return gridAt[static_cast<size_t>(y) * gridW + gx]; };

        // The hero starts at the first code 255, column by column.
        int starts = 0, startX = 0, startY = 0;
        Where first;
        // The columns are the outer loop, to find the same first start as the game: one at column
        // 3, row 50 comes before one at column 4, row 2. Further starts only bring a warning.
        for (int gx = 0; gx < gridW; ++gx)
            for (int y = 0; y < h; ++y)
                if (tagAt(gx, y) == TagStart) {
                    if (starts++ == 0) {
                        first = at(gx, y);
                        startX = gx;
                        startY = y;
                    } else
                        Warn(at(gx, y), "a second start: the hero starts at line " + std::to_string(first.line) +
                                            ", column " + std::to_string(first.column));
                }
        if (starts == 0)
            return Fail(mapWhere_, "the stage has no start (code 255, 'start')");
        if (!CheckStartLanding(grid, gridAt, gridW, startX, startY))
            return false;

        int exits = 0;
        for (int gx = 0; gx < gridW; ++gx)
            for (int y = 0; y < h; ++y)
                if (tagAt(gx, y) == TagExit) {
                    ++exits;
                    // The cell above an exit holds the number of stages to advance. An exit in the
                    // top row has none, so it counts as 0 and is warned about.
                    const int above = y > 0 ? tagAt(gx, y - 1) : 0;
                    if (above == 0 || above > LastModifier)
                        Warn(at(gx, y), "this exit has no stage count above it (a code 1..15): it advances no stage");
                }
        if (exits == 0 && !noGoal_)
            return Fail(mapWhere_, "the stage has no exit (code 248, 'exit'): it cannot be finished");

        // A creature, a thing to collect, a crate or the start inside a
        // wall is stuck there: the duck can never reach it.
        for (int y = 0; y < h; ++y)
            for (int gx = 0; gx < gridW; ++gx) {
                const Block& b = grid[static_cast<size_t>(y) * gridW + gx];
                if (b.solid == wob::SolidWall && IsPlacedThing(b.tag))
                    return Fail(at(gx, y), "code " + std::to_string(b.tag) +
                                               " is inside solid ground: nothing there can be reached");
            }

        // The stripe region, walked the way the game walks it at every
        // entry, so that no span runs past the bottom of the stage.
        if (tagAt(0, 0) == TagBarrier) {
            // Three marks in row 0 shape the region: the first at column 0, the second before the
            // span columns and the third after them. With marks at columns 0, 4 and 9, the spans
            // are looked for in columns 5 to 8.
            int c = 1;
            while (c < gridW && tagAt(c, 0) != TagBarrier)
                ++c;
            if (c >= gridW)
                return Fail(at(0, 0), "the stripe region has no second mark (code 79) in row 0");
            ++c;
            for (; c < gridW && tagAt(c, 0) != TagBarrier; ++c) {
                // A span runs from the first mark in the column to the next one below it. Marks in
                // rows 3 and 7 pass; a mark in row 3 alone is an error.
                int r = 0;
                while (r < h && tagAt(c, r) != TagBarrier)
                    ++r;
                if (r >= h)
                    continue; // a column without a span is left as it is
                int e = r + 1;
                while (e < h && tagAt(c, e) != TagBarrier)
                    ++e;
                if (e >= h)
                    return Fail(at(c, r), "this stripe span has no closing mark (code 79) inside the stage");
            }
            // The loop above ended at the right edge without meeting the third mark.
            if (c >= gridW)
                return Fail(at(0, 0), "the stripe region has no closing mark (code 79) in row 0");
        }

        // Counts the cells of the drawn grid only, so codes in the switch columns add nothing.
        auto count = [&](int tag) {
            int n = 0;
            for (int gx = 0; gx < gridW; ++gx)
                for (int y = 0; y < h; ++y)
                    n += tagAt(gx, y) == tag;
            return n;
        };
        // The crates with several coins count five each: 10 loose coins and 2 such crates make 20.
        // Diamonds are counted the same way.
        out.coins = count(TagCoin) + count(TagCoinFalling) + count(TagCrateCoin) + count(TagHiddenCrateCoin) +
                    5 * (count(TagCrateCoins) + count(TagHiddenCrateCoins));
        out.diamonds = count(TagDiamond) + count(TagDiamondFalling) + count(TagCrateDiamond) +
                       count(TagHiddenCrateDiamond) + 5 * (count(TagCrateDiamonds) + count(TagHiddenCrateDiamonds));
        // The found percentage counts coins and diamonds: a stage without
        // any could never open its exit.
        if (out.coins + out.diamonds == 0 && !noGoal_)
            return Fail(mapWhere_, "the stage has no coins or diamonds: nothing counts toward its share to find");
        return true;
    }

    // Codes the spawner turns into something that must be reached.
    static bool IsPlacedThing(int tag)
    {
        // Ranges over the numeric order of the codes in CellTags.h. A code added or moved there
        // can fall into or out of a range without any change here.
        return (tag >= TagCoin && tag <= TagLetterT) || (tag >= TagCrab && tag <= TagRollingBall) ||
               (tag >= TagCrateCoin && tag <= TagHiddenCrateLast) || tag == TagStart;
    }

    // The duck drops from the start onto whatever he can stand on below it;
    // a deadly cell on the way kills him before the player has pressed a key.
    bool CheckStartLanding(const std::vector<Block>& grid, const std::vector<Where>& gridAt, int gridW, int sx,
                           int sy)
    {
        const Where start = gridAt[static_cast<size_t>(sy) * gridW + sx];
        // Walks down the start's column, one row at a time. The deadly test comes before the
        // landing test, so a deadly cell that could also be stood on still fails. Animated cells
        // are passed over, as their tag is an index.
        for (int y = sy; y < static_cast<int>(grid.size()) / gridW; ++y) {
            const Block& b = grid[static_cast<size_t>(y) * gridW + sx];
            if (b.solid != SolidAnimated && b.tag == TagDeadly)
                return Fail(start, "the duck falls from the start into a deadly cell (line " +
                                       std::to_string(gridAt[static_cast<size_t>(y) * gridW + sx].line) + ")");
            const bool standable = b.solid != SolidAnimated && (wob::HasFaces(b.solid, wob::SolidTop) ||
                                                                b.solid >= wob::FirstFacelessClass);
            // The start's own cell does not count as a landing, even if it is standable; the
            // search goes on below it.
            if (y > sy && standable)
                return true;
        }
        // Nothing to land on down to the bottom edge is not treated as an error.
        return true;
    }
};

} // namespace

// The match is exact, upper and lower case included. -1 stands for an unknown name, which cannot
// be mixed up with a code, as those are 0..255.
int TagByName(const std::string& name)
{
    for (const NamedTag& t : TagNames)
        if (name == t.name)
            return t.tag;
    return -1;
}

// Gives "stage.txt:12:5: message". A line of 0 leaves out both numbers, and a column of 0 leaves
// out the column.
std::string Diagnostic::Text() const
{
    std::string s = file;
    if (line > 0) {
        s += ":" + std::to_string(line);
        if (column > 0)
            s += ":" + std::to_string(column);
    }
    return s + ": " + message;
}

// Adds to byName without clearing it, so several lists can be read one after another and a
// repeated name takes its last entry. Entries read before a faulty line stay in the index.
bool GraphicIndex::Parse(const std::string& text, std::string& error)
{
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        std::istringstream ls(line);
        int n = 0;
        std::string name, form;
        // A line that does not begin with a number is skipped, which lets empty lines and remarks
        // through.
        if (!(ls >> n))
            continue;
        // The number must fit the twelve bits of a layer word, hence 4095, and 0 is kept for the
        // empty layer. Words after the form are ignored.
        if (!(ls >> name >> form) || (form != "opaque" && form != "masked") || n < 1 || n > 4095) {
            error = "line " + std::to_string(lineNo) + ": expected NUMBER NAME opaque|masked";
            return false;
        }
        byName[name] = Entry{n, form == "opaque"};
    }
    return true;
}

bool GraphicIndex::Load(const std::string& path, std::string& error)
{
    std::ifstream f(path);
    if (!f) {
        error = "cannot read " + path;
        return false;
    }
    std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // Parse knows only the line number, so the path is put in front of its message here.
    if (!Parse(text, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

bool CompileStage(const std::string& source, const std::string& fileName, const GraphicIndex& graphics,
                  const IncludeReader& includes, CompiledStage& out, Diagnostic& error)
{
    // The compiler holds references to the arguments and lives only for this call.
    Compiler c(graphics, includes);
    // Emptied first, so that nothing of an earlier stage in the same object shows through.
    out = CompiledStage{};
    return c.Run(source, fileName, out, error);
}

// Reads includes from disk. A relative name is taken from the folder of the file that names it:
// "common.txt" named in "stages/one.txt" is read as "stages/common.txt". A name that starts with
// '/' is used as it is, as is any name when `from` has no folder.
IncludeReader FileIncludes()
{
    return [](const std::string& name, const std::string& from, std::string& text) {
        std::string path = name;
        const size_t slash = from.find_last_of('/');
        if (!name.empty() && name[0] != '/' && slash != std::string::npos)
            path = from.substr(0, slash + 1) + name;
        std::ifstream f(path, std::ios::binary);
        if (!f)
            return false;
        text.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
        return true;
    };
}

// The reverse of the packing in Build: gives back the cells and the raw table. When it returns
// false, `out` may already hold sizes or cells and must not be used.
bool DecodeStage(const std::vector<uint8_t>& header, const std::vector<uint8_t>& packedMap,
                 const std::vector<uint8_t>& packedBlocks, DecodedStage& out)
{
    if (header.size() != 6)
        return false;
    out.width = header[0] | header[1] << 8;
    out.height = header[2] | header[3] << 8;
    const int bytes = header[4] | header[5] << 8;
    // The sizes are checked before any memory is taken for them; the table must be whole records
    // of eight bytes.
    if (out.width < 1 || out.width > MaxWidth || out.height < 1 || out.height > MaxHeight || bytes > MaxBlocks * 8 ||
        bytes % 8 != 0)
        return false;
    wob::PackedStreamReader r;
    r.Begin(packedMap.data(), packedMap.size());
    out.cells.resize(static_cast<size_t>(out.width) * out.height);
    for (uint16_t& c : out.cells) {
        // Two declarators of one declaration are evaluated in order, so the low byte is read
        // first. Both calls in a single expression would leave that order open.
        const uint8_t lo = r.NextByte(), hi = r.NextByte();
        c = static_cast<uint16_t>(lo | hi << 8);
    }
    // Asked once after the loop: packed data that ended too early fails the whole stage here.
    if (r.Overrun())
        return false;
    out.table.resize(bytes);
    // The same reader is started again on the second stream, so the map's overrun has to be
    // checked before this.
    r.Begin(packedBlocks.data(), packedBlocks.size());
    r.Read(out.table.data(), out.table.size());
    return !r.Overrun();
}

} // namespace wobtools
