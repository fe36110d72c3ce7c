// Any bytes as a help document: the reader never fails, its runs and
// paragraphs stay inside the text, and the layout of what it read places
// every piece inside the page.
#include "ui/TextView.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

class CharacterMeasure final : public wob::TextMeasure {
public:
    float Width(uint8_t style, std::string_view s) const override
    {
        float w = 0;
        for (const char c : s)
            w += (static_cast<uint8_t>(c) & 0xC0) != 0x80 ? ((style & wob::StyleLarge) ? 11.0f : 7.0f) : 0.0f;
        return w;
    }
    float LineHeight(uint8_t style) const override { return (style & wob::StyleLarge) ? 25.0f : 18.0f; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view source(reinterpret_cast<const char*>(data), size);
    wob::RichText doc;
    wob::ReadRichText(source, doc);
    for (const wob::TextRun& r : doc.runs)
        if (r.length == 0 || r.start + r.length > doc.text.size())
            std::abort();
    uint32_t next = 0;
    for (const wob::TextParagraph& p : doc.paragraphs) {
        if (p.firstRun != next || p.firstRun + p.runCount > doc.runs.size())
            std::abort();
        next = p.firstRun + p.runCount;
    }
    const float width = size > 0 ? 40.0f + data[0] * 3 : 200.0f;
    wob::TextLayout layout;
    CharacterMeasure measure;
    wob::LayoutRichText(doc, width, measure, layout);
    for (const wob::PlacedText& p : layout.pieces)
        if (p.x < 0 || p.y < 0 || p.y > layout.height || p.start + p.length > doc.text.size())
            std::abort();
    return 0;
}
