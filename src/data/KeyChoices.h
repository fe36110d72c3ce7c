#pragma once
// The keys a player may choose for jumping and for accelerating, with their
// names in the six languages (shown by the options menu).
#include <cstdint>

namespace wob {

struct KeyChoice {
    uint16_t virtualKey;
    const char* names[6]; // English, Dutch, German, French, Italian, Spanish (8-bit text)
};

constexpr int KeyChoiceCount = 7;
extern const KeyChoice KeyChoices[KeyChoiceCount];

// The name of a key choice in the current language, or an empty text.
const char* KeyChoiceName(uint16_t virtualKey);

} // namespace wob
