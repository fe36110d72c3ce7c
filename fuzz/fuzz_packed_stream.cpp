// Any bytes as a packed stream: the reader must stay inside its source, and
// whatever it decodes, encoding that again must give it back.
#include "data/PackedStream.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    wob::PackedStreamReader r;
    r.Begin(data, size);
    std::vector<uint8_t> out(4096);
    r.Read(out.data(), out.size());
    if (r.Position() > size)
        std::abort();

    const std::vector<uint8_t> packed = wob::EncodePackedStream(out.data(), out.size());
    r.Begin(packed.data(), packed.size());
    for (uint8_t b : out)
        if (r.NextByte() != b)
            std::abort();
    return 0;
}
