#pragma once
// The game's one shared palette: 256 colours of red, green and blue, each
// 0..63. Made at build time from assets/palette/game.pal, where every range
// is named (duck 1..15, greys and boxes 16..31, glow 224..239, backdrop
// 240..255, ...).
#include <cstdint>

namespace wob {

extern const uint8_t GamePalette[768];

} // namespace wob
