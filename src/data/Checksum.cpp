/*
 * Folds bytes into 16 bits; 1, 2, 3 make it 1, 0, 3.
 */
#include "data/Checksum.h"

namespace wob {

uint16_t EntryChecksum(const uint8_t* data, size_t n)
{
    uint16_t s = 0;
    for (size_t i = 0; i < n; ++i)
        s = static_cast<uint16_t>((s << 1) ^ data[i]);
    return s;
}

} // namespace wob
