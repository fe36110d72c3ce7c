#pragma once
// The archive's 16-bit entry checksum: every byte shifts the sum one place
// left and is XORed in, so only the last 16 bytes of an entry count.
#include <cstddef>
#include <cstdint>

namespace wob {

uint16_t EntryChecksum(const uint8_t* data, size_t n);

} // namespace wob
