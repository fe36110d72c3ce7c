#include "routefind/PlaySnapshot.h"

#include "video/Present.h"

#include <algorithm>
#include <cstring>

// The linker's marks around the program's initialised and zeroed data.
extern "C" char __data_start[];
extern "C" char _end[];

namespace wob {

namespace {

// The pictures the presenter scales for the window are drawn whole from the
// frame for every frame shown and never read back by play: they are left
// out, which makes a copy a third of the size.
struct Span {
    char* from;
    size_t size;
};

// The parts of the data block that are copied, in address order.
std::vector<Span> CopiedSpans()
{
    char* const begin = __data_start;
    char* const end = _end;
    std::vector<Span> skipped = {{reinterpret_cast<char*>(DXScalerDIB), sizeof(DXScalerDIB)},
                                 {reinterpret_cast<char*>(GLFrameBuffer), sizeof(GLFrameBuffer)}};
    std::sort(skipped.begin(), skipped.end(), [](const Span& a, const Span& b) { return a.from < b.from; });
    std::vector<Span> spans;
    char* at = begin;
    for (const Span& s : skipped) {
        if (s.from < at || s.from + s.size > end)
            continue;
        spans.push_back({at, static_cast<size_t>(s.from - at)});
        at = s.from + s.size;
    }
    spans.push_back({at, static_cast<size_t>(end - at)});
    return spans;
}

const std::vector<Span>& Spans()
{
    static const std::vector<Span> spans = CopiedSpans();
    return spans;
}

} // namespace

void PlaySnapshot::Take()
{
    // The spans are worked out before the copy, so the copy holds them
    // already worked out and a restore never undoes that.
    const std::vector<Span>& spans = Spans();
    size_t size = 0;
    for (const Span& s : spans)
        size += s.size;
    bytes_.resize(size);
    size_t at = 0;
    for (const Span& s : spans) {
        std::memcpy(bytes_.data() + at, s.from, s.size);
        at += s.size;
    }
}

void PlaySnapshot::Restore() const
{
    if (bytes_.empty())
        return;
    size_t at = 0;
    for (const Span& s : Spans()) {
        std::memcpy(s.from, bytes_.data() + at, s.size);
        at += s.size;
    }
}

} // namespace wob
