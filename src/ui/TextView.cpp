/*
 * Turns the bytes of a document into styled text, and that text into placed pieces ready for
 * drawing. ReadRichText cuts the source to the size limit and hands it either to Reader, which
 * interprets rich text with a stack of group states, or to ReadPlainText, which splits it at line
 * ends. Both append UTF-8 to one text buffer and describe it by runs and paragraphs that hold only
 * offsets and indices. LayoutRichText then takes the paragraphs in order, cuts their runs into
 * segments and wraps them by measured width. Placed pieces also hold offsets into the text, so a
 * layout is only usable with the unchanged document it was made from.
 */
#include "ui/TextView.h"

#include <algorithm>
#include <cstdio>

namespace wob {

// ---- characters ----

namespace {

// Windows-1252 bytes 0x80..0x9F; 0 marks the five bytes the code page leaves unused.
constexpr uint16_t CodePage1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Picks the shortest form by the size of cp: the lead byte carries the top bits and each following
// byte six more. For example 0x20AC becomes E2 82 AC. It does not reject surrogates or values past
// 0x10FFFF; callers filter characters with ViewerHasGlyph first.
void AppendUtf8(std::string& s, uint32_t cp)
{
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (cp >> 18));
        s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes one UTF-8 character at s[i]; false (and i unchanged) when the
// bytes there are not well-formed UTF-8.
bool DecodeUtf8(std::string_view s, size_t& i, uint32_t& cp)
{
    // The caller must pass i < s.size(). On failure i keeps its value, but cp may already hold a
    // partial result.
    const uint8_t b0 = static_cast<uint8_t>(s[i]);
    int extra;
    uint32_t min;
    if (b0 < 0x80) {
        cp = b0;
        ++i;
        return true;
    } else if ((b0 & 0xE0) == 0xC0) {
        extra = 1, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3, cp = b0 & 0x07, min = 0x10000;
    } else {
        return false;
    }
    // i + extra is the index of the character's last byte, so a sequence cut off by the end of the
    // text fails here, before any byte past it is read.
    if (i + extra >= s.size())
        return false;
    for (int k = 1; k <= extra; ++k) {
        const uint8_t b = static_cast<uint8_t>(s[i + k]);
        if ((b & 0xC0) != 0x80)
            return false;
        cp = (cp << 6) | (b & 0x3F);
    }
    // Rejects overlong forms, values beyond Unicode and surrogates. C0 80, for example, decodes to
    // 0, which is below the two-byte minimum of 0x80.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return false;
    i += extra + 1;
    return true;
}

} // namespace

// Outside 0x80..0x9F the byte value is already the code point. Inside, it indexes the table: 0x93
// takes entry 19, the opening quote 0x201C.
uint32_t CodePage1252(uint8_t byte)
{
    if (byte >= 0x80 && byte < 0xA0)
        return CodePage1252High[byte - 0x80];
    return byte;
}

// Latin-1 and the printable characters of Windows-1252 beyond it.
const uint16_t ViewerGlyphRanges[] = {
    0x0020, 0x007E, 0x00A0, 0x00FF, 0x0152, 0x0153, 0x0160, 0x0161, 0x0178, 0x0178,
    0x017D, 0x017E, 0x0192, 0x0192, 0x02C6, 0x02C6, 0x02DC, 0x02DC, 0x2013, 0x2014,
    0x2018, 0x201A, 0x201C, 0x201E, 0x2020, 0x2022, 0x2026, 0x2026, 0x2030, 0x2030,
    0x2039, 0x203A, 0x20AC, 0x20AC, 0x2122, 0x2122, 0,
};

// Walks the pairs until a first value of 0, so the closing 0 must stay and no range may begin at
// 0. Tab and line feed lie in no range; the readers let them through or handle them before asking.
bool ViewerHasGlyph(uint32_t cp)
{
    for (const uint16_t* r = ViewerGlyphRanges; r[0]; r += 2)
        if (cp >= r[0] && cp <= r[1])
            return true;
    return false;
}

// ---- reader ----

namespace {

// Level 0 is the state outside any group, so 127 nested groups are kept and deeper ones are only
// counted.
constexpr int MaxGroupDepth = 128;
// Letters past this length are read but not stored. No word the reader knows is this long, so a
// cut word cannot be mistaken for one.
constexpr int MaxWordLength = 32;
constexpr int32_t MaxDistance = 31680; // 22 inches in twips
constexpr int16_t DefaultFontSize = 24; // half-points: 12 pt
constexpr int16_t LargeFontSize = 28;

// The formatting in force in one group. An opening brace copies it and a closing brace drops the
// copy, so changes made inside a group end with it. A nested group inherits skip as well, and no
// control word sets it back to false.
struct GroupState {
    uint8_t style = 0;       // bold, italic, underline
    int16_t fontSize = DefaultFontSize;
    bool skip = false;       // a group whose text is not shown
    uint8_t unicodeSkip = 1; // fallback characters after \uN
    TextAlign align = TextAlign::Left;
    int32_t leftIndent = 0, firstIndent = 0, spaceBefore = 0, spaceAfter = 0;
};

// Groups that hold no text of the document.
constexpr std::string_view SkippedDestinations[] = {
    "fonttbl", "colortbl", "stylesheet", "info", "pict", "object", "header", "headerl", "headerr",
    "headerf", "footer", "footerl", "footerr", "footerf", "footnote", "listtable",
    "listoverridetable", "revtbl", "rsidtbl", "generator", "xmlnstbl", "themedata",
    "colorschememapping", "datastore", "latentstyles", "fldinst", "nonshppict", "filetbl",
    "private", "pgdsctbl", "mmathPr", "annotation", "atnid", "atnauthor", "bkmkstart", "bkmkend",
};

// Words that change nothing the viewer shows.
constexpr std::string_view IgnoredWords[] = {
    "rtf", "ansi", "mac", "pc", "pca", "ansicpg", "deff", "deflang", "deflangfe", "f", "cf", "cb",
    "highlight", "lang", "langfe", "langnp", "viewkind", "nowidctlpar", "widctlpar", "sl", "slmult",
    "ri", "margl", "margr", "margt", "margb", "paperw", "paperh", "deftab", "sectd", "fnil",
    "froman", "fswiss", "fmodern", "fscript", "fdecor", "ftech", "fbidi", "fcharset", "fprq", "red",
    "green", "blue", "field", "fldrslt", "strike", "striked", "scaps", "caps", "outline", "shad",
    "up", "dn", "super", "sub", "nosupersub", "expnd", "expndtw", "kerning", "keep", "keepn",
    "ltrpar", "rtlpar", "ltrch", "rtlch", "loch", "hich", "dbch", "noproof", "itap", "s", "cs",
    "hyphpar", "hyphauto", "cell", "row", "trowd", "intbl", "lastrow", "nestcell",
    "wrapdefault", "faauto", "adjustright", "aspalpha", "aspnum", "rin", "lin", "insrsid",
    "charrsid", "rsid", "pararsid", "sectrsid", "tx", "tqr", "tqc", "tqdec", "jclisttab",
    "outlinelevel", "saauto", "sbauto", "contextualspace", "snext", "sbasedon", "sqformat",
    "spriority", "ssemihidden", "sunhideused", "styrsid", "ilvl", "ls", "pnlvlblt", "pntext",
};

// Makes a single pass over the source and appends to out. pos_ is the one read position, moved on
// by Run, ControlItem, ControlSymbol and ControlWord alike. It keeps a view of the source and a
// reference to out, so both must outlive it.
class Reader {
public:
    Reader(std::string_view source, RichText& out) : src_(source), out_(out) {}

    void Run()
    {
        size_t& i = pos_;
        while (i < src_.size()) {
            const char c = src_[i++];
            switch (c) {
            case '{':
                pendingSkip_ = 0;
                if (overflow_ > 0 || depth_ + 1 >= MaxGroupDepth) {
                    // Groups too deep to keep are counted, so that their closing braces do not pop
                    // a kept level. Until they close, they work on the state of the deepest kept
                    // group.
                    ++overflow_;
                } else {
                    stack_[depth_ + 1] = stack_[depth_];
                    ++depth_;
                }
                break;
            case '}':
                pendingSkip_ = 0;
                if (overflow_ > 0) {
                    --overflow_;
                } else if (depth_ > 0) {
                    // The document's own group ends: its last paragraph
                    // keeps the format in force inside it.
                    if (depth_ == 1 && out_.runs.size() > paraFirstRun_)
                        EndParagraph();
                    --depth_;
                } else {
                    // A closing brace with no open group is passed over, and reading goes on at
                    // level 0.
                    out_.damaged = true;
                }
                break;
            case '\\':
                ControlItem();
                break;
            // Line ends in the source only wrap the file; paragraphs come from control words.
            // These bytes do not use up a pending fallback character either.
            case '\r':
            case '\n':
            case '\0':
                break;
            default:
                // Tab is the one control byte kept as text; the others below 0x20 fall through
                // both tests and vanish.
                if (c == '\t')
                    Emit('\t');
                else if (static_cast<uint8_t>(c) >= 0x20)
                    EmitByte(static_cast<uint8_t>(c));
                break;
            }
        }
        if (depth_ > 0 || overflow_ > 0)
            out_.damaged = true;
        // Text after the last paragraph mark still forms a paragraph.
        if (out_.runs.size() > paraFirstRun_)
            EndParagraph();
    }

private:
    GroupState& State() { return stack_[depth_]; }

    uint8_t CurrentStyle()
    {
        const GroupState& s = State();
        return static_cast<uint8_t>(s.style | (s.fontSize >= LargeFontSize ? StyleLarge : 0));
    }

    // A fallback character after \uN is dropped; the rest are shown.
    bool Skipping()
    {
        // The call itself uses up one pending character, so it must be made exactly once for each
        // character or paragraph mark. It counts down in skipped groups too, which keeps the count
        // in step with the source.
        if (pendingSkip_ > 0) {
            --pendingSkip_;
            return true;
        }
        return State().skip;
    }

    void EmitByte(uint8_t byte)
    {
        // An unused byte gives 0 here; Put finds no glyph for it, counts it as lost and shows a
        // question mark.
        const uint32_t cp = CodePage1252(byte);
        if (Skipping())
            return;
        Put(cp);
    }

    void Emit(uint32_t cp)
    {
        if (Skipping())
            return;
        Put(cp);
    }

    void Put(uint32_t cp)
    {
        // The replacement happens before anything is appended, so the text holds only drawable
        // characters, tabs and line feeds, in well-formed UTF-8. Layout depends on that when it
        // steps from character to character.
        if (cp != '\t' && cp != '\n' && !ViewerHasGlyph(cp)) {
            ++out_.lostCharacters;
            cp = '?';
        }
        const uint8_t style = CurrentStyle();
        const uint32_t at = static_cast<uint32_t>(out_.text.size());
        AppendUtf8(out_.text, cp);
        const uint32_t added = static_cast<uint32_t>(out_.text.size()) - at;
        // The last run may grow only if it belongs to the current paragraph; otherwise text would
        // be added to a paragraph that is already closed. "ab" in one style gives one run of
        // length 2, and a style change starts another.
        if (out_.runs.size() > paraFirstRun_) {
            TextRun& last = out_.runs.back();
            if (last.style == style && last.start + last.length == at) {
                last.length += added;
                return;
            }
        }
        out_.runs.push_back({at, added, style});
    }

    // Closes the paragraph over the runs added since the previous one. With none added, runCount
    // is 0 and the paragraph is a blank line. Alignment and indents are read here, at the
    // paragraph's end, so the last values set before the mark apply to all of it.
    void EndParagraph()
    {
        const GroupState& s = State();
        TextParagraph p;
        p.firstRun = paraFirstRun_;
        p.runCount = static_cast<uint32_t>(out_.runs.size()) - paraFirstRun_;
        p.align = s.align;
        p.style = CurrentStyle();
        p.leftIndent = s.leftIndent;
        p.firstIndent = s.firstIndent;
        p.spaceBefore = s.spaceBefore;
        p.spaceAfter = s.spaceAfter;
        out_.paragraphs.push_back(p);
        paraFirstRun_ = static_cast<uint32_t>(out_.runs.size());
    }

    static bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
    // Returns -1 for anything that is not a hexadecimal digit, which ControlSymbol tests for.
    static int HexValue(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    // After a backslash.
    void ControlItem()
    {
        size_t& i = pos_;
        // A backslash as the very last byte has nothing to escape.
        if (i >= src_.size()) {
            out_.damaged = true;
            return;
        }
        const char c = src_[i];
        // A backslash before a non-letter is a symbol of exactly one character. It is stepped over
        // first, so ControlSymbol finds pos_ on whatever follows.
        if (!IsLetter(c)) {
            ++i;
            ControlSymbol(c);
            return;
        }
        char word[MaxWordLength + 1];
        int length = 0;
        // The position moves on even when the buffer is full, so the tail of an overlong word does
        // not turn up as text.
        while (i < src_.size() && IsLetter(src_[i])) {
            if (length < MaxWordLength)
                word[length++] = src_[i];
            ++i;
        }
        bool hasParam = false;
        int64_t param = 0;
        bool negative = false;
        // A minus sign belongs to the word only when a digit follows. "\li-720" has the parameter
        // -720, while in "\tab-x" the minus stays in the text.
        if (i + 1 < src_.size() && src_[i] == '-' && IsDigit(src_[i + 1])) {
            negative = true;
            ++i;
        }
        while (i < src_.size() && IsDigit(src_[i])) {
            hasParam = true;
            // Further digits are read but no longer added once the value reaches the 32-bit limit.
            // The 64-bit value therefore stays small enough not to overflow, and it is cut to the
            // limit below.
            if (param < 0x7FFFFFFF)
                param = param * 10 + (src_[i] - '0');
            ++i;
        }
        param = std::min<int64_t>(param, 0x7FFFFFFF);
        if (negative)
            param = -param;
        // One space after a control word is its delimiter and not text; a second space is shown.
        if (i < src_.size() && src_[i] == ' ')
            ++i;
        // The view points into the local buffer, so ControlWord must not keep it after returning.
        ControlWord(std::string_view(word, length), hasParam, static_cast<int32_t>(param));
    }

    void ControlSymbol(char c)
    {
        switch (c) {
        case '\'': {
            // A byte in the document's code page, as two hexadecimal digits.
            const int hi = pos_ < src_.size() ? HexValue(src_[pos_]) : -1;
            const int lo = pos_ + 1 < src_.size() ? HexValue(src_[pos_ + 1]) : -1;
            // The two characters are not consumed here, so a bad escape loses only its own mark
            // and reading resumes right after the quote. The question mark still counts as one
            // fallback character if one is pending.
            if (hi < 0 || lo < 0) {
                out_.damaged = true;
                if (!Skipping()) {
                    ++out_.lostCharacters;
                    Put('?');
                }
                return;
            }
            // The digits are passed before the skip test, because an escape that is dropped must
            // be dropped whole.
            pos_ += 2;
            const uint8_t byte = static_cast<uint8_t>(hi * 16 + lo);
            // \'93, for example, gives byte 0x93 and so 0x201C.
            const uint32_t cp = CodePage1252(byte);
            if (Skipping())
                return;
            if (cp == 0) {
                ++out_.lostCharacters;
                Put('?');
            } else {
                Put(cp);
            }
            return;
        }
        case '*':
            // Hides the rest of the current group, whatever control word follows. The state is
            // restored when the group closes.
            State().skip = true;
            return;
        case '\\':
        case '{':
        case '}':
            Emit(static_cast<uint8_t>(c));
            return;
        case '~':
            Emit(0xA0);
            return;
        case '_':
            Emit('-');
            return;
        case '\r':
        case '\n':
            // Counts as \par. For a CR LF pair only the CR is used here, and Run passes over the
            // LF.
            if (!Skipping())
                EndParagraph();
            return;
        default:
            // \- (optional hyphen), \| and the rest show nothing.
            return;
        }
    }

    static int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return std::max(lo, std::min(hi, v)); }

    void ControlWord(std::string_view w, bool hasParam, int32_t param)
    {
        // The reference stays valid for the whole call, since groups are opened and closed only in
        // Run.
        GroupState& s = State();
        // A switch word is on without a parameter or with a nonzero one: \b and \b1 turn bold on,
        // \b0 turns it off.
        const bool on = !hasParam || param != 0;
        auto setStyle = [&](uint8_t bit, bool value) {
            s.style = static_cast<uint8_t>(value ? (s.style | bit) : (s.style & ~bit));
        };

        if (w == "par" || w == "page" || w == "sect") {
            // A paragraph mark can itself be a fallback character, or stand in a skipped group,
            // and then it ends nothing.
            if (!Skipping())
                EndParagraph();
        } else if (w == "line") {
            Emit('\n');
        } else if (w == "tab") {
            Emit('\t');
        } else if (w == "u") {
            // A Unicode character (negative values count from 65536),
            // followed by fallback characters for readers without Unicode.
            uint32_t cp = static_cast<uint32_t>(param < 0 ? param + 65536 : param);
            // A missing or too small number gives a plain question mark, which is drawable and so
            // is not counted as lost.
            if (!hasParam || param < -32768)
                cp = '?';
            Emit(cp);
            pendingSkip_ = State().unicodeSkip;
        } else if (w == "uc") {
            s.unicodeSkip = static_cast<uint8_t>(Clamp(hasParam ? param : 1, 0, 16));
        } else if (w == "b") {
            setStyle(StyleBold, on);
        } else if (w == "i") {
            setStyle(StyleItalic, on);
        } else if (w == "ul" || w == "uld" || w == "uldb" || w == "ulw" || w == "uldash") {
            setStyle(StyleUnderline, on);
        } else if (w == "ulnone") {
            setStyle(StyleUnderline, false);
        } else if (w == "plain") {
            // Resets the character format only. \pard below is its counterpart for the paragraph
            // format, and neither touches skip or unicodeSkip.
            s.style = 0;
            s.fontSize = DefaultFontSize;
        } else if (w == "fs") {
            // The value is in half-points, and the upper bound keeps it well inside int16_t.
            s.fontSize = static_cast<int16_t>(hasParam ? Clamp(param, 1, 3276) : DefaultFontSize);
        } else if (w == "pard") {
            s.align = TextAlign::Left;
            s.leftIndent = s.firstIndent = s.spaceBefore = s.spaceAfter = 0;
        } else if (w == "ql" || w == "qj") {
            s.align = TextAlign::Left;
        } else if (w == "qc") {
            s.align = TextAlign::Centre;
        } else if (w == "qr") {
            s.align = TextAlign::Right;
        } else if (w == "li") {
            // Without a parameter param is 0, so a bare \li clears the indent. The bound also
            // keeps the later sum of left and first indent far from overflow.
            s.leftIndent = Clamp(param, -MaxDistance, MaxDistance);
        } else if (w == "fi") {
            s.firstIndent = Clamp(param, -MaxDistance, MaxDistance);
        } else if (w == "sb") {
            s.spaceBefore = Clamp(param, 0, MaxDistance);
        } else if (w == "sa") {
            s.spaceAfter = Clamp(param, 0, MaxDistance);
        } else if (w == "bullet") {
            Emit(0x2022);
        } else if (w == "emdash") {
            Emit(0x2014);
        } else if (w == "endash") {
            Emit(0x2013);
        } else if (w == "lquote") {
            Emit(0x2018);
        } else if (w == "rquote") {
            Emit(0x2019);
        } else if (w == "ldblquote") {
            Emit(0x201C);
        } else if (w == "rdblquote") {
            Emit(0x201D);
        } else if (w == "emspace" || w == "enspace" || w == "qmspace") {
            Emit(' ');
        } else if (w == "bin") {
            // Raw binary data of the given length, never text.
            if (hasParam && param > 0)
                pos_ += std::min<size_t>(static_cast<size_t>(param), src_.size() - pos_);
        } else if (std::find(std::begin(SkippedDestinations), std::end(SkippedDestinations), w) !=
                   std::end(SkippedDestinations)) {
            s.skip = true;
        } else if (std::find(std::begin(IgnoredWords), std::end(IgnoredWords), w) == std::end(IgnoredWords)) {
            // A word in neither list has no effect except on this count; the text after it is
            // still shown.
            if (!s.skip)
                ++out_.unknownWords;
        }
    }

    std::string_view src_;
    RichText& out_;
    size_t pos_ = 0;
    GroupState stack_[MaxGroupDepth];
    int depth_ = 0;
    int overflow_ = 0;   // groups opened beyond the depth kept
    int pendingSkip_ = 0;
    uint32_t paraFirstRun_ = 0;
};

bool StartsAsRichText(std::string_view s)
{
    // i never passes the size, so substr cannot throw, even on an empty source.
    size_t i = 0;
    if (s.substr(0, 3) == "\xEF\xBB\xBF")
        i = 3;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r' || s[i] == '\n'))
        ++i;
    return s.substr(i, 5) == "{\\rtf";
}

// One malformed sequence anywhere makes the answer false, and the text is then read as
// Windows-1252. Pure ASCII and empty text pass, and both readings agree on them.
bool IsUtf8(std::string_view s)
{
    for (size_t i = 0; i < s.size();) {
        uint32_t cp;
        if (!DecodeUtf8(s, i, cp))
            return false;
    }
    return true;
}

// Plain text: one paragraph per line.
void ReadPlainText(std::string_view s, RichText& out)
{
    // Any plain text is marked as damaged, because rich text was expected. An empty source is not.
    out.damaged = !s.empty();
    const bool utf8 = IsUtf8(s);
    size_t i = 0;
    if (s.substr(0, 3) == "\xEF\xBB\xBF")
        i = 3;
    uint32_t first = 0;
    auto endParagraph = [&] {
        // Value initialisation leaves style, alignment and distances at zero. An empty line
        // becomes a paragraph without runs, so it still takes up height in the layout.
        TextParagraph p{};
        p.firstRun = first;
        p.runCount = static_cast<uint32_t>(out.runs.size()) - first;
        out.paragraphs.push_back(p);
        first = static_cast<uint32_t>(out.runs.size());
    };
    while (i < s.size()) {
        uint32_t cp;
        if (utf8) {
            // The result needs no check: IsUtf8 has already decoded the same bytes, and i always
            // stands at the start of a character.
            DecodeUtf8(s, i, cp);
        } else {
            cp = CodePage1252(static_cast<uint8_t>(s[i++]));
        }
        if (cp == '\r' || cp == '\n') {
            // CR LF counts as one line end, while a lone CR or a lone LF also ends the line.
            if (cp == '\r' && i < s.size() && s[i] == '\n')
                ++i;
            endParagraph();
            continue;
        }
        if (cp < 0x20 && cp != '\t')
            continue;
        if (cp != '\t' && !ViewerHasGlyph(cp)) {
            ++out.lostCharacters;
            cp = '?';
        }
        const uint32_t at = static_cast<uint32_t>(out.text.size());
        AppendUtf8(out.text, cp);
        const uint32_t added = static_cast<uint32_t>(out.text.size()) - at;
        // Everything has style 0 and the text only grows at its end, so one run per line is
        // enough.
        if (out.runs.size() > first)
            out.runs.back().length += added;
        else
            out.runs.push_back({at, added, 0});
    }
    // Adds the last line when no line end closes it. A text that ends in a line end gets no extra
    // blank paragraph.
    if (out.runs.size() > first)
        endParagraph();
}

} // namespace

void ReadRichText(std::string_view source, RichText& out)
{
    // Results of an earlier read are discarded first, so source must not point into out.text.
    out = RichText();
    if (source.size() > MaxDocumentBytes)
        source = source.substr(0, MaxDocumentBytes);
    if (!StartsAsRichText(source)) {
        ReadPlainText(source, out);
        return;
    }
    Reader(source, out).Run();
}

RichText ReadRichText(std::string_view source)
{
    RichText doc;
    ReadRichText(source, doc);
    return doc;
}

bool ReadDocumentFile(const std::string& path, std::string& bytes)
{
    bytes.clear();
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    char buffer[65536];
    while (bytes.size() < MaxDocumentBytes) {
        // Never asks for more than the limit leaves, and the loop condition keeps the request
        // above zero. A file at the limit takes 64 full buffers.
        const size_t want = std::min(sizeof buffer, MaxDocumentBytes - bytes.size());
        const size_t got = std::fread(buffer, 1, want, f);
        bytes.append(buffer, got);
        if (got < want)
            break;
    }
    std::fclose(f);
    return true;
}

// ---- layout ----

namespace {

enum class SegmentKind : uint8_t { Word, Space, Tab, Break };

struct Segment {
    uint32_t start;
    uint32_t length;
    uint8_t style;
    SegmentKind kind;
};

// Testing single bytes is enough, because no byte of a longer UTF-8 character equals a space, tab
// or line feed. A no-break space counts as part of a word, so lines do not break at it.
SegmentKind KindOf(char c)
{
    switch (c) {
    case ' ': return SegmentKind::Space;
    case '\t': return SegmentKind::Tab;
    case '\n': return SegmentKind::Break;
    default: return SegmentKind::Word;
    }
}

// Length of the UTF-8 character that starts with byte b.
uint32_t CharLength(uint8_t b)
{
    // b must be a lead byte; a continuation byte would be taken for a two-byte or shorter
    // character.
    if (b >= 0xF0)
        return 4;
    if (b >= 0xE0)
        return 3;
    if (b >= 0xC0)
        return 2;
    return 1;
}

// Lays out one paragraph per call to Paragraph. Within a line, x_ and the pieces are relative to
// the line's left edge; FinishLine moves them to their final place once the line's width and
// height are known. The segment and width buffers are kept between paragraphs to save allocations.
class LineBuilder {
public:
    LineBuilder(const RichText& doc, const TextMeasure& m, TextLayout& out, float width)
        : doc_(doc), m_(m), out_(out), width_(width)
    {
    }

    void Paragraph(const TextParagraph& p, float& y)
    {
        y_ = y + std::max(0.0f, PixelsFromTwips(p.spaceBefore));
        baseStyle_ = p.style;
        align_ = p.align;
        leftIndent_ = std::clamp(PixelsFromTwips(p.leftIndent), 0.0f, std::max(0.0f, width_ - 1.0f));
        // A negative first indent gives a hanging line: left 720 and first -360 twips start the
        // first line at 24 pixels and the others at 48. The clamp leaves at least one pixel of
        // line.
        const float first = std::clamp(PixelsFromTwips(p.leftIndent + p.firstIndent), 0.0f,
                                       std::max(0.0f, width_ - 1.0f));
        StartLine(first, false);

        Segments(p);
        for (size_t k = 0; k < segments_.size();) {
            const Segment& s = segments_[k];
            switch (s.kind) {
            case SegmentKind::Space:
                // Spaces at the start of a wrapped line are not shown.
                if (hasContent_ || !wrapped_) {
                    // Spaces never cause a wrap. They may run past the edge, and the next word
                    // then moves to a new line.
                    Place(s, m_.Width(s.style, Text(s)));
                    hasContent_ = true;
                }
                ++k;
                break;
            case SegmentKind::Tab: {
                const float at = lineLeft_ + x_;
                // Stops are counted from the left edge of the document, not of the line. With
                // lineLeft_ 24 and x_ 30 the place is 54, the next stop 96, and x_ becomes 72. A
                // position exactly on a stop moves to the next one.
                x_ = (static_cast<int>(at / TabStopPixels) + 1) * TabStopPixels - lineLeft_;
                hasContent_ = true;
                if (x_ > avail_)
                    NewLine(true);
                ++k;
                break;
            }
            case SegmentKind::Break:
                NewLine(false);
                ++k;
                break;
            case SegmentKind::Word: {
                size_t end = k;
                float w = 0;
                // Word segments that touch, as when the style changes inside a word, are measured
                // together so that no line breaks between them.
                while (end < segments_.size() && segments_[end].kind == SegmentKind::Word) {
                    widths_[end - k] = m_.Width(segments_[end].style, Text(segments_[end]));
                    w += widths_[end - k];
                    ++end;
                }
                Word(k, end, w);
                k = end;
                break;
            }
            }
        }
        FinishLine();
        y = y_ + std::max(0.0f, PixelsFromTwips(p.spaceAfter));
    }

private:
    std::string_view Text(const Segment& s) const { return std::string_view(doc_.text).substr(s.start, s.length); }

    // Cuts the paragraph's runs into words, spaces, tabs and line breaks.
    void Segments(const TextParagraph& p)
    {
        segments_.clear();
        // The ends of runs and text bound the loops, so a count that is too large reads nothing
        // outside the document.
        const uint32_t lastRun = std::min<uint32_t>(p.firstRun + p.runCount, static_cast<uint32_t>(doc_.runs.size()));
        for (uint32_t r = p.firstRun; r < lastRun; ++r) {
            const TextRun& run = doc_.runs[r];
            uint32_t i = run.start;
            const uint32_t end = std::min<uint32_t>(run.start + run.length, static_cast<uint32_t>(doc_.text.size()));
            while (i < end) {
                const SegmentKind kind = KindOf(doc_.text[i]);
                uint32_t j = i + 1;
                if (kind == SegmentKind::Word || kind == SegmentKind::Space)
                    while (j < end && KindOf(doc_.text[j]) == kind)
                        ++j;
                segments_.push_back({i, j - i, run.style, kind});
                i = j;
            }
        }
        // Paragraph stores the widths of a word from index 0, so one entry per segment is always
        // enough.
        if (widths_.size() < segments_.size())
            widths_.resize(segments_.size());
    }

    void Word(size_t first, size_t end, float w)
    {
        // Moves the word to a fresh line first; it is broken up only if it does not fit there
        // either. On a line without content a new line would only leave an empty one behind.
        if (hasContent_ && x_ + w > avail_)
            NewLine(true);
        if (x_ + w <= avail_) {
            for (size_t k = first; k < end; ++k)
                Place(segments_[k], widths_[k - first]);
            hasContent_ = true;
            return;
        }
        // Longer than a whole line: break it between characters, at least
        // one character on each line.
        for (size_t k = first; k < end; ++k) {
            const Segment& s = segments_[k];
            uint32_t i = s.start;
            const uint32_t stop = s.start + s.length;
            while (i < stop) {
                const uint32_t n = std::min(CharLength(static_cast<uint8_t>(doc_.text[i])), stop - i);
                const float cw = m_.Width(s.style, std::string_view(doc_.text).substr(i, n));
                // The first character of a line is placed even if it is too wide, otherwise the
                // loop would never advance. With 100 pixels available, 25 characters of 10 pixels
                // make lines of 10, 10 and 5.
                if (hasContent_ && x_ + cw > avail_)
                    NewLine(true);
                Place({i, n, s.style, SegmentKind::Word}, cw);
                hasContent_ = true;
                i += n;
            }
        }
    }

    void Place(const Segment& s, float w)
    {
        if (out_.pieces.size() > lineFirstPiece_) {
            PlacedText& last = out_.pieces.back();
            // Joins text that directly follows in the same style, so a line in one style is
            // usually a single piece. A tab is never placed, so its byte leaves a gap in the
            // offsets and the text after it starts a new piece at the stop.
            if (last.style == s.style && last.start + last.length == s.start) {
                last.length += s.length;
                x_ += w;
                // Only words move the right edge, which keeps trailing spaces out of centring and
                // right alignment.
                if (s.kind == SegmentKind::Word)
                    contentRight_ = x_;
                return;
            }
        }
        out_.pieces.push_back({x_, 0, s.start, s.length, s.style});
        x_ += w;
        if (s.kind == SegmentKind::Word)
            contentRight_ = x_;
    }

    void StartLine(float left, bool wrapped)
    {
        lineLeft_ = left;
        avail_ = std::max(1.0f, width_ - left);
        x_ = 0;
        contentRight_ = 0;
        hasContent_ = false;
        wrapped_ = wrapped;
        lineFirstPiece_ = out_.pieces.size();
    }

    // Uses the line's state and moves y_ down, so it must run before StartLine resets that state.
    // The height is the largest of the paragraph's own style and the pieces, which gives an empty
    // line a height too. With 200 pixels available and 120 used, centring shifts by 40 and right
    // alignment by 80.
    void FinishLine()
    {
        float height = m_.LineHeight(baseStyle_);
        for (size_t k = lineFirstPiece_; k < out_.pieces.size(); ++k)
            height = std::max(height, m_.LineHeight(out_.pieces[k].style));
        float shift = lineLeft_;
        if (align_ == TextAlign::Centre)
            shift += std::max(0.0f, (avail_ - contentRight_) / 2);
        else if (align_ == TextAlign::Right)
            shift += std::max(0.0f, avail_ - contentRight_);
        for (size_t k = lineFirstPiece_; k < out_.pieces.size(); ++k) {
            PlacedText& p = out_.pieces[k];
            p.x += shift;
            // Bottoms line up, so a larger word sits on the same base line.
            p.y = y_ + height - m_.LineHeight(p.style);
        }
        y_ += height;
    }

    void NewLine(bool wrapped)
    {
        // Lines after the first start at leftIndent_, whether they come from a wrap or from a line
        // break; the flag only decides whether leading spaces are kept.
        FinishLine();
        StartLine(leftIndent_, wrapped);
    }

    const RichText& doc_;
    const TextMeasure& m_;
    TextLayout& out_;
    float width_;
    std::vector<Segment> segments_;
    std::vector<float> widths_;
    uint8_t baseStyle_ = 0;
    TextAlign align_ = TextAlign::Left;
    float leftIndent_ = 0;
    float lineLeft_ = 0;
    float avail_ = 0;
    float x_ = 0;
    float contentRight_ = 0;
    float y_ = 0;
    bool hasContent_ = false;
    bool wrapped_ = false;
    size_t lineFirstPiece_ = 0;
};

} // namespace

void LayoutRichText(const RichText& doc, float width, const TextMeasure& measure, TextLayout& out)
{
    out.pieces.clear();
    // Records the width asked for, while the lines themselves are built for at least one pixel.
    out.width = width;
    float y = 0;
    LineBuilder lines(doc, measure, out, std::max(1.0f, width));
    // y runs on through the paragraphs, each adding its own spacing, and ends as the height of the
    // document.
    for (const TextParagraph& p : doc.paragraphs)
        lines.Paragraph(p, y);
    out.height = y;
}

} // namespace wob
