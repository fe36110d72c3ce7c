#pragma once
// The block graphics that every stage is built from: 217 images of 20 x 14
// pixels in the game palette, painted at build time from assets/blocks and
// compiled into the program. Graphic number n (1-based, as the map's graphic
// words name it) is entry n - 1.
//
// Each entry is stored in the one form in which the stages use it: an
// opaque image (280 bytes, 14 rows of 20) or a masked image (first row, row
// count, then the occupied rows of 20 bytes; pixel 0 is see-through). The
// stage compiler sets a graphic word's opaque bit from BlockGraphicsOpaque,
// so the two always agree.
#include <cstdint>

namespace wob {

constexpr int BlockGraphicsEntries = 217;

extern const uint8_t* const BlockGraphics[BlockGraphicsEntries];
// The length of each entry in bytes (280 for an opaque image, 2 + 20 x rows
// for a masked one), so that readers can stay inside every image.
extern const uint16_t BlockGraphicsSizes[BlockGraphicsEntries];
// True where entry n - 1 is an opaque image, false where it is masked.
extern const bool BlockGraphicsOpaque[BlockGraphicsEntries];
// The name of entry n - 1 as the stage sources use it, so that a stage can
// be compiled by the program itself with the graphics it carries.
extern const char* const BlockGraphicsNames[BlockGraphicsEntries];

} // namespace wob
