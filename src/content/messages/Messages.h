#pragma once
// The texts of the message panel while a stage is played: hints placed in
// the map, the collection report at a closed exit or a hint sign, the call
// to find the exit, the Easter egg and the demonstration's caption, in the
// six languages; and the shaded frame round the title scene.
#include <cstdint>
#include <string_view>

namespace wob {

// How long a message stays once it is written out, in frames.
constexpr int32_t MessageFrames = 120;

// The two lines of (message, variant) in a language (0 English .. 5
// Spanish), as game bytes. A pair the catalogue does not hold gives two
// empty lines.
struct MessageLines {
    std::string_view line1;
    std::string_view line2;
};
MessageLines MessageText(int message, int variant, int language);

// The one-line collection report for found and required percentages, in a
// language, written into `out` (NUL-terminated); returns its length.
constexpr int ReportCapacity = 64;
int CollectionReport(int found, int required, int language, char (&out)[ReportCapacity]);

// Picks the text in the current language, queues its chimes and hands it to
// the message panel.
void ShowMessage(int message, int variant);

// The shaded rings round the title scene's picture, drawn through the
// status strip, and the side patterns of the play rows.
void DrawFramedDecoration();
// The colour of ring k (0 outermost .. 15 innermost).
uint8_t DecorationRingColour(int ring);

} // namespace wob
