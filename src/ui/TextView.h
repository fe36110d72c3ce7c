#pragma once
// The help documents: a reader for the rich text they are written in, and
// the layout of its styled runs into lines for the text viewer. The reader
// takes any bytes at all: a damaged document shows what can be read of it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace wob {

enum TextStyleBits : uint8_t {
    StyleBold = 1,
    StyleItalic = 2,
    StyleUnderline = 4,
    StyleLarge = 8, // a heading: font size 14 pt or more
};
constexpr int TextStyleCount = 16;

enum class TextAlign : uint8_t { Left, Centre, Right };

// A stretch of text in one style, inside RichText::text (UTF-8). A tab is
// kept as '\t' and a line break inside a paragraph as '\n'.
struct TextRun {
    uint32_t start;
    uint32_t length;
    uint8_t style;
};

// Distances are in twips (1/20 point), as the document gives them.
struct TextParagraph {
    uint32_t firstRun;
    uint32_t runCount;
    TextAlign align;
    uint8_t style;        // the style in force at its end (sets an empty line's height)
    int32_t leftIndent;
    int32_t firstIndent;  // of the first line, added to leftIndent
    int32_t spaceBefore;
    int32_t spaceAfter;
};

struct RichText {
    std::string text;
    std::vector<TextRun> runs;
    std::vector<TextParagraph> paragraphs;
    // Characters the viewer cannot draw, shown as '?'.
    int lostCharacters = 0;
    // Control words the reader does not know, outside skipped groups.
    int unknownWords = 0;
    // Unbalanced braces, a cut escape, or plain text instead of rich text.
    bool damaged = false;
};

// Reads a document. Text that does not start as rich text is shown as plain
// text, one paragraph per line, in the Windows-1252 character set.
void ReadRichText(std::string_view source, RichText& out);
RichText ReadRichText(std::string_view source);

// The largest document the viewer reads; the rest of a longer file is left.
constexpr size_t MaxDocumentBytes = 4u << 20;
// Reads a file whole (up to MaxDocumentBytes); false when it cannot be opened.
bool ReadDocumentFile(const std::string& path, std::string& bytes);

// The characters the viewer's fonts carry: pairs of first and last code
// point, closed by a 0 (the form Dear ImGui takes glyph ranges in).
extern const uint16_t ViewerGlyphRanges[];
bool ViewerHasGlyph(uint32_t codePoint);

// The Unicode character of a Windows-1252 byte (the code page of the
// documents and of \'xx escapes); 0 for the five unused bytes.
uint32_t CodePage1252(uint8_t byte);

// ---- layout ----

class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    // Width in pixels of UTF-8 text drawn in a style.
    virtual float Width(uint8_t style, std::string_view utf8) const = 0;
    // Height in pixels of a line in a style.
    virtual float LineHeight(uint8_t style) const = 0;
};

// One piece of text to draw: text of one style at a place, relative to the
// top left of the document.
struct PlacedText {
    float x;
    float y;
    uint32_t start;
    uint32_t length;
    uint8_t style;
};

struct TextLayout {
    std::vector<PlacedText> pieces;
    float width = 0;   // the width it was laid out for
    float height = 0;  // the whole document
};

// A distance in twips on a 96-dpi screen (15 twips to the pixel).
constexpr float PixelsFromTwips(int32_t twips) { return twips * 96.0f / 1440.0f; }
// Tab stops every half inch.
constexpr float TabStopPixels = 48.0f;

// Breaks the paragraphs into lines no wider than width (a word longer than
// a line is broken between characters) and places every piece.
void LayoutRichText(const RichText& doc, float width, const TextMeasure& measure, TextLayout& out);

} // namespace wob
