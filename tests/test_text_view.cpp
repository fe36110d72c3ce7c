// The help documents' reader (paragraphs, styles, escapes, skipped groups,
// damaged input) and the layout of its runs into lines; the documents that
// ship with the game read without losses.
#include "ui/TextView.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace wob;

namespace {

// The document as "para|para", each run of a style as <BIUL:text>.
std::string Shown(const RichText& doc)
{
    std::string s;
    for (size_t p = 0; p < doc.paragraphs.size(); ++p) {
        // The bar goes before every paragraph but the first, so an empty paragraph in the middle
        // shows as two bars side by side (A||B). A single empty paragraph gives the same empty
        // string as a document without paragraphs.
        if (p)
            s += '|';
        const TextParagraph& para = doc.paragraphs[p];
        // A paragraph owns a stretch of the document's shared run list; with runCount 0 the loop
        // adds nothing.
        for (uint32_t r = para.firstRun; r < para.firstRun + para.runCount; ++r) {
            const TextRun& run = doc.runs[r];
            // A run's start and length count bytes of the UTF-8 text, not characters.
            const std::string text = doc.text.substr(run.start, run.length);
            if (run.style == 0) {
                s += text;
                continue;
            }
            // The letters come in the fixed order B, I, U, L, whichever order the document
            // switched the styles on, so a run has just one spelling in the table.
            s += '<';
            if (run.style & StyleBold)
                s += 'B';
            if (run.style & StyleItalic)
                s += 'I';
            if (run.style & StyleUnderline)
                s += 'U';
            if (run.style & StyleLarge)
                s += 'L';
            s += ':' + text + '>';
        }
    }
    return s;
}

} // namespace

TEST(ReadRichText, TableOfDocuments)
{
    struct Case {
        const char* what;
        // A std::string, as the deep nesting rows are put together at run time from thousands of
        // braces.
        std::string rtf;
        const char* shown;
        // Characters that came out as '?' because they could not be decoded or drawn. Text cut off
        // by the end of the input is not counted here but reported as damage.
        int lost;
        // Also set for input that is not RTF at all, although its text is still read in full;
        // empty input does not count as damaged.
        bool damaged;
        // Control words the reader does not know. Those inside a skipped starred group are left
        // out: the row with \frobnicate and {\*\other x} expects 1, not 2.
        int unknown;
    } cases[] = {
        {"plain text in a group", "{\\rtf1 Hello}", "Hello", 0, false, 0},
        {"paragraphs", "{\\rtf1 One\\par Two\\par}", "One|Two", 0, false, 0},
        {"an empty paragraph stays", "{\\rtf1 A\\par\\par B}", "A||B", 0, false, 0},
        {"backslash before a line end ends a paragraph", "{\\rtf1 a\\\nb}", "a|b", 0, false, 0},
        {"line ends in the source are not text", "{\\rtf1 a\r\nb}", "ab", 0, false, 0},
        {"bold group and italic switch", "{\\rtf1 a {\\b bold} \\i it\\i0  x}", "a <B:bold> <I:it> x", 0, false, 0},
        {"b0 switches bold off", "{\\rtf1\\b on\\b0 off}", "<B:on>off", 0, false, 0},
        {"plain resets the style", "{\\rtf1\\b\\i x\\plain y}", "<BI:x>y", 0, false, 0},
        {"a group restores the style", "{\\rtf1{\\b a}b}", "<B:a>b", 0, false, 0},
        {"underline on and off", "{\\rtf1\\ul u\\ulnone n}", "<U:u>n", 0, false, 0},
        {"14 pt and more is a heading", "{\\rtf1\\fs32 Big\\fs20 small}", "<L:Big>small", 0, false, 0},
        {"Latin-1 escapes", "{\\rtf1 caf\\'e9 \\'c4rger \\'FC}", "café Ärger ü", 0, false, 0},
        {"Windows-1252 punctuation", "{\\rtf1 \\'93q\\'94 \\'80 \\'85}", "“q” € …", 0, false, 0},
        {"an unused code-page byte", "{\\rtf1 a\\'81b}", "a?b", 1, false, 0},
        {"raw bytes are Windows-1252", "{\\rtf1 caf\xE9 \x96}", "café –", 0, false, 0},
        {"unicode with its fallback skipped", "{\\rtf1 \\u8364?x}", "€x", 0, false, 0},
        {"uc2 skips two fallback characters", "{\\rtf1\\uc2 \\u233\\'e9\\'e9x}", "éx", 0, false, 0},
        {"uc0 skips none", "{\\rtf1\\uc0 \\u233 x}", "éx", 0, false, 0},
        {"fallback skip ends with the group", "{\\rtf1{\\uc3 \\u233}xy}", "éxy", 0, false, 0},
        {"negative unicode counts from 65536", "{\\rtf1 a\\u-3913?b}", "a?b", 1, false, 0},
        {"a character the viewer lacks", "{\\rtf1 \\u1488?}", "?", 1, false, 0},
        {"tables, info and starred groups are skipped",
         "{\\rtf1{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl;\\red0\\green0\\blue0;}{\\info{\\title T}}"
         "{\\*\\generator G;}{\\*\\madeup zz}Text}",
         "Text", 0, false, 0},
        {"a field shows its result", "{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link}}}", "link", 0, false, 0},
        {"escaped braces and backslash", "{\\rtf1 \\{a\\}\\\\}", "{a}\\", 0, false, 0},
        {"symbols", "{\\rtf1 a\\~b\\emdash c\\lquote d\\rquote\\bullet\\-e\\_f}", "a\u00A0b—c‘d’•e-f", 0, false, 0},
        {"tab and line break", "{\\rtf1 a\\tab b\\line c}", "a\tb\nc", 0, false, 0},
        {"unknown words are counted", "{\\rtf1\\frobnicate Hi{\\*\\other x}}", "Hi", 0, false, 1},
        {"binary data is skipped", "{\\rtf1 a\\bin3 {}}b}", "ab", 0, false, 0},
        {"binary length past the end", "{\\rtf1 a\\bin999 xy", "a", 0, true, 0},
        {"huge numbers are clamped", "{\\rtf1\\fs99999999999999999 x\\li-99999999999 y}", "<L:xy>", 0, false, 0},
        {"a group never closed", "{\\rtf1 {\\b text", "<B:text>", 0, true, 0},
        {"text after the document's group", "{\\rtf1 a}}b", "a|b", 0, true, 0},
        {"an escape cut by the end", "{\\rtf1 a\\'4", "a?4", 1, true, 0},
        {"a backslash at the end", "{\\rtf1 a\\", "a", 0, true, 0},
        {"an escape that is not hexadecimal", "{\\rtf1 \\'zz}", "?zz", 1, true, 0},
        {"plain text, one paragraph a line", "Hello\r\nWorld\n", "Hello|World", 0, true, 0},
        {"plain UTF-8 text", "Caf\xC3\xA9", "Café", 0, true, 0},
        {"plain Windows-1252 text", "Caf\xE9", "Café", 0, true, 0},
        {"empty input", "", "", 0, false, 0},
        {"deep nesting", "{\\rtf1" + std::string(1000, '{') + "x" + std::string(1001, '}'), "x", 0, false, 0},
        {"deep nesting never closed", "{\\rtf1" + std::string(5000, '{') + "\\b y", "<B:y>", 0, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RichText doc = ReadRichText(c.rtf);
        // The checks in this loop are EXPECTs, so a failing row still reports its other values and
        // the rows after it run too.
        EXPECT_EQ(Shown(doc), c.shown);
        EXPECT_EQ(doc.lostCharacters, c.lost);
        EXPECT_EQ(doc.damaged, c.damaged);
        EXPECT_EQ(doc.unknownWords, c.unknown);
    }
}

TEST(ReadRichText, ParagraphFormatIsTakenAtTheParagraphMark)
{
    // Four paragraphs: x with every setting, y after \pard has reset them, z closed by a \par
    // inside the \qr group, and w, which has no \par and is closed by the end of the document.
    // Indents and spacing are in twips, 1440 to the inch, and are kept unconverted.
    const RichText doc = ReadRichText("{\\rtf1\\qc\\li720\\fi-360\\sb120\\sa60 x\\par\\pard y\\par{\\qr z\\par}w}");
    // An ASSERT, since the lines below index the paragraphs up to 3.
    ASSERT_EQ(doc.paragraphs.size(), 4u);
    const TextParagraph& a = doc.paragraphs[0];
    EXPECT_EQ(a.align, TextAlign::Centre);
    EXPECT_EQ(a.leftIndent, 720);
    EXPECT_EQ(a.firstIndent, -360);
    EXPECT_EQ(a.spaceBefore, 120);
    EXPECT_EQ(a.spaceAfter, 60);
    const TextParagraph& b = doc.paragraphs[1];
    EXPECT_EQ(b.align, TextAlign::Left);
    EXPECT_EQ(b.leftIndent, 0);
    EXPECT_EQ(b.firstIndent, 0);
    EXPECT_EQ(b.spaceBefore, 0);
    // The \par stands inside the group, where \qr is still in force.
    EXPECT_EQ(doc.paragraphs[2].align, TextAlign::Right);
    // The group's alignment ended with it.
    EXPECT_EQ(doc.paragraphs[3].align, TextAlign::Left);
}

TEST(ReadRichText, GlyphSetAndCodePage)
{
    // Code points here, not code-page bytes: 0x9F is a control character without a glyph, while
    // the byte 0x9F in Windows-1252 is the letter U+0178, as checked below.
    struct Case {
        uint32_t cp;
        bool drawn;
    } cases[] = {{' ', true},     {'~', true},     {0x7F, false},   {0x9F, false}, {0xA0, true},
                 {0xFF, true},    {0x100, false},  {0x20AC, true},  {0x2022, true}, {0x2019, true},
                 {0x2015, false}, {0xF0B7, false}, {0x1F600, false}};
    for (const Case& c : cases)
        EXPECT_EQ(ViewerHasGlyph(c.cp), c.drawn) << std::hex << c.cp;
    EXPECT_EQ(CodePage1252(0x41), 0x41u);
    EXPECT_EQ(CodePage1252(0x80), 0x20ACu);
    EXPECT_EQ(CodePage1252(0x9F), 0x178u);
    // 0 marks a byte to which the code page gives no character; the loop below relies on it to
    // pass over such bytes.
    EXPECT_EQ(CodePage1252(0x81), 0u);
    EXPECT_EQ(CodePage1252(0xE9), 0xE9u);
    // Every printable Windows-1252 character can be drawn.
    for (int b = 0x20; b < 0x100; ++b) {
        // 0x7F is left out by hand: it is a control character, and the table above expects no
        // glyph for it.
        if (b != 0x7F && CodePage1252(static_cast<uint8_t>(b))) {
            EXPECT_TRUE(ViewerHasGlyph(CodePage1252(static_cast<uint8_t>(b)))) << b;
        }
    }
}

// ---- layout ----

namespace {

// Every character 10 pixels wide; lines 20 pixels high, headings 30.
class FixedMeasure final : public TextMeasure {
public:
    // The style is ignored, so bold text or a heading is as wide as plain text and the expected
    // positions can be worked out by counting characters.
    float Width(uint8_t, std::string_view s) const override
    {
        // Counts characters, not bytes: the second and later bytes of a UTF-8 character have 10 as
        // their top bits and are passed over. An é is two bytes but adds 10 pixels once.
        int n = 0;
        for (const char c : s)
            n += (static_cast<uint8_t>(c) & 0xC0) != 0x80;
        return 10.0f * n;
    }
    float LineHeight(uint8_t style) const override { return (style & StyleLarge) ? 30.0f : 20.0f; }
};

// The position is that of the first piece on the line.
struct Line {
    float y;
    float x;
    std::string text;
};

// The laid-out pieces by line (lines told apart by the tops of their pieces).
std::vector<Line> Lines(const RichText& doc, float width, TextLayout& layout)
{
    FixedMeasure m;
    LayoutRichText(doc, width, m, layout);
    std::vector<Line> lines;
    float lastBottom = -1;
    for (const PlacedText& p : layout.pieces) {
        // Pieces on one line share their bottom, not their top: a heading at y 0 and small text at
        // y 10 both end at 30. An empty paragraph has no piece and so gives no Line.
        const float bottom = p.y + m.LineHeight(p.style);
        if (lines.empty() || bottom != lastBottom)
            lines.push_back({p.y, p.x, ""});
        // Tabs are not part of the pieces, so "a", a tab and "b" show as "ab".
        lines.back().text += doc.text.substr(p.start, p.length);
        lastBottom = bottom;
    }
    // Trailing spaces are cut so that the expected texts need not say whether a piece keeps the
    // space at which its line wrapped.
    for (Line& l : lines)
        while (!l.text.empty() && l.text.back() == ' ')
            l.text.pop_back();
    return lines;
}

} // namespace

TEST(LayoutRichText, Lines)
{
    // 15 twips make a pixel: \li300\fi-150 starts the first line at (300 - 150) / 15 = 10 and the
    // rest at 20. Centring leaves out the trailing space: "aa" in 40 pixels starts at (40 - 20) /
    // 2 = 10. Even at width 0 a line takes one character, or the layout would never get on.
    struct Case {
        const char* what;
        const char* rtf;
        float width;
        std::vector<std::string> lines;
        // One start per expected line; the two lists must be equally long, as they are read with
        // the same index.
        std::vector<float> xs;
    } cases[] = {
        {"words wrap", "{\\rtf1 aaa bbb ccc}", 75, {"aaa bbb", "ccc"}, {0, 0}},
        {"a word fits exactly", "{\\rtf1 aaa bbb}", 70, {"aaa bbb"}, {0}},
        {"a long word breaks between characters", "{\\rtf1 abcdefghij}", 35, {"abc", "def", "ghi", "j"}, {0, 0, 0, 0}},
        {"styles inside a word keep it whole", "{\\rtf1 xx {\\b yy}zz ww}", 45, {"xx", "yyzz", "ww"}, {0, 0, 0}},
        {"spaces after a wrap are dropped", "{\\rtf1 a\\tab   b}", 40, {"a", "b"}, {0, 0}},
        {"leading spaces of a paragraph stay", "{\\rtf1   ab}", 100, {"  ab"}, {0}},
        {"a line break", "{\\rtf1 ab\\line cd}", 100, {"ab", "cd"}, {0, 0}},
        {"centred", "{\\rtf1\\qc ab}", 100, {"ab"}, {40}},
        {"right aligned", "{\\rtf1\\qr ab}", 100, {"ab"}, {80}},
        {"centred lines ignore the trailing space", "{\\rtf1\\qc aa bb}", 40, {"aa", "bb"}, {10, 10}},
        {"indents: first line and the rest", "{\\rtf1\\li300\\fi-150 aaaa bbbb}", 70, {"aaaa", "bbbb"}, {10, 20}},
        {"a tab goes to the next stop", "{\\rtf1 a\\tab b}", 200, {"ab"}, {0}},
        {"a narrower width than one character", "{\\rtf1 ab}", 0, {"a", "b"}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TextLayout layout;
        const std::vector<Line> lines = Lines(ReadRichText(c.rtf), c.width, layout);
        // Stops the whole test on a mismatch, as the loop below would read past the end of the
        // shorter list.
        ASSERT_EQ(lines.size(), c.lines.size());
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].text, c.lines[i]);
            EXPECT_EQ(lines[i].x, c.xs[i]);
        }
    }
}

TEST(LayoutRichText, HeightsTabsAndSpacing)
{
    // The same layout is used for every call below, so the counts also show that a new layout
    // replaces the old pieces.
    TextLayout layout;
    FixedMeasure m;

    // A heading raises its line; the smaller text sits on the same bottom.
    LayoutRichText(ReadRichText("{\\rtf1{\\fs32 A}b\\par c}"), 100, m, layout);
    ASSERT_EQ(layout.pieces.size(), 3u);
    EXPECT_EQ(layout.pieces[0].y, 0);
    // The line is 30 high because of the heading; the 20 high text starts at 30 - 20.
    EXPECT_EQ(layout.pieces[1].y, 10);
    EXPECT_EQ(layout.pieces[2].y, 30);
    // The heading's line of 30 and the plain line of 20.
    EXPECT_EQ(layout.height, 50);

    // An empty paragraph is one empty line; space before and after counts.
    LayoutRichText(ReadRichText("{\\rtf1 a\\par\\par\\sb300\\sa150 b\\par}"), 100, m, layout);
    // The empty paragraph takes up height but places no piece, so piece 1 is the b.
    ASSERT_EQ(layout.pieces.size(), 2u);
    // Two lines of 20, then \sb300, which is 20 pixels.
    EXPECT_EQ(layout.pieces[1].y, 40 + 20);
    // As above, with b's own line of 20 and \sa150, which is 10 pixels.
    EXPECT_EQ(layout.height, 40 + 20 + 20 + 10);

    // The character after a tab starts at the next half inch.
    LayoutRichText(ReadRichText("{\\rtf1 a\\tab b}"), 200, m, layout);
    ASSERT_EQ(layout.pieces.size(), 2u);
    EXPECT_EQ(layout.pieces[1].x, TabStopPixels);

    // Runs of one style on one line are drawn as one piece.
    LayoutRichText(ReadRichText("{\\rtf1 one two three}"), 1000, m, layout);
    // Spaces between words do not split a piece as long as the line does not wrap.
    EXPECT_EQ(layout.pieces.size(), 1u);
}

// ---- the documents that ship ----

TEST(HelpDocuments, ReadWithoutLosses)
{
    const char* files[] = {"readme.rtf", "leesmij.rtf", "faq.rtf", "vragen.rtf", "license.rtf", "licentie.rtf"};
    for (const char* file : files) {
        SCOPED_TRACE(file);
        std::string bytes;
        ASSERT_TRUE(ReadDocumentFile(std::string(WOB_SOURCE_DIR) + "/assets/help/" + file, bytes));
        const RichText doc = ReadRichText(bytes);
        EXPECT_FALSE(doc.damaged);
        EXPECT_EQ(doc.lostCharacters, 0);
        EXPECT_EQ(doc.unknownWords, 0);
        // Guards against a reader that drops the text: an empty result would pass the three checks
        // above.
        EXPECT_GT(doc.paragraphs.size(), 10u);
        bool bold = false, large = false;
        for (const TextRun& r : doc.runs) {
            bold |= (r.style & StyleBold) != 0;
            large |= (r.style & StyleLarge) != 0;
        }
        EXPECT_TRUE(bold);
        EXPECT_TRUE(large);
        // The shown text never carries the document's own markup.
        EXPECT_EQ(doc.text.find('\\'), std::string::npos);
        // An escaped brace or backslash reads as plain text, so a help document that shows one on
        // purpose fails here too.
        EXPECT_EQ(doc.text.find('{'), std::string::npos);
    }
}

TEST(HelpDocuments, ReadmeTellsTheMinimumsAndTheKeys)
{
    for (const char* file : {"readme.rtf", "leesmij.rtf"}) {
        SCOPED_TRACE(file);
        std::string bytes;
        ASSERT_TRUE(ReadDocumentFile(std::string(WOB_SOURCE_DIR) + "/assets/help/" + file, bytes));
        const std::string text = ReadRichText(bytes).text;
        // The search is case-sensitive and both languages must hold the same strings, so a renamed
        // key or file has to be changed in both documents.
        for (const char* needle : {"45", "60", "75", "W", "A", "S", "D", "F11", "Ctrl+M", "WOBBERT2.INI",
                                   "PROGRESS.SAV", "HISCORES.SAV"})
            EXPECT_NE(text.find(needle), std::string::npos) << needle;
    }
}

TEST(ReadDocumentFile, MissingFile)
{
    // Filled beforehand to show that a failed read empties the string instead of leaving the old
    // contents.
    std::string bytes = "old";
    EXPECT_FALSE(ReadDocumentFile("/nonexistent/folder/readme.rtf", bytes));
    EXPECT_TRUE(bytes.empty());
}
