#pragma once
// The game's three recordings of play input, kept in DATA.DAT: the title
// scene's, and the two the demonstration of the first main stage takes in
// turn.
#include <cstdint>

namespace wob {

enum RecordingEntry : int {
    TitleRecordingEntry = 135,
    IntroLongRecordingEntry = 136,  // 1820 frames
    IntroShortRecordingEntry = 137, // 1575 frames
};

// The longest stored recording read: five tables of 120 runs, packed.
constexpr uint32_t RecordingMaxBytes = 4096;

// Starts replaying the recording of an entry. An entry that cannot be read
// starts an empty recording, which hands the buttons back to the keyboard
// at once while the stage still plays the same way every time.
void StartRecordingEntry(int entry);

} // namespace wob
