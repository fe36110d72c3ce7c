// Any bytes as the font buffer: finding, measuring and drawing every code,
// plainly and scrambled, must stay inside the buffer and the screen.
#include "video/Font.h"
#include "video/Screen.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first two bytes choose where the text goes (also far off screen).
    int x = 0, y = 0;
    if (size >= 2) {
        x = static_cast<int8_t>(data[0]) * 3;
        y = static_cast<int8_t>(data[1]) * 2;
        data += 2;
        size -= 2;
    }
    wob::SetFontData(data, size);
    wob::SetStatusSplit(size & 32);
    wob::GlyphTransparent = (size & 1) != 0;

    std::string all;
    for (int c = 1; c < 256; ++c) {
        const wob::Glyph g = wob::FindGlyph(static_cast<uint8_t>(c));
        if (g.pixels && g.width * g.height > 0) {
            // The whole glyph must lie inside the font buffer or a built-in.
            volatile uint8_t last = g.pixels[g.width * g.height - 1];
            (void)last;
        }
        all.push_back(static_cast<char>(c));
    }
    const int end = wob::DrawText(x, y, all);
    if (end - x != wob::TextWidth(all))
        __builtin_trap();
    wob::DrawTextCentred(x, y, all);
    wob::ScrambleText(all.data(), all.size());
    if (wob::ScrambledTextWidth(all) != end - x)
        __builtin_trap();
    wob::DrawScrambledText(x, y, all);
    wob::GlyphTransparent = false;
    return 0;
}
