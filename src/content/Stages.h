#pragma once
// The stage table: every stage of both level sets, the two training stages
// and the title scene, each with its constant level descriptor and the three
// DATA.DAT entries of its level data (header, packed map, packed blocks).
#include "play/LevelDescriptor.h"

#include <cstdint>

namespace wob {

enum class StageSet { Training, Main, Expansion, Title };

struct StageEntry {
    uint8_t headerEntry, mapEntry, blockEntry;
    LevelDescriptor descriptor;
};

// The stage of a set, or null when the set has no such stage.
const StageEntry* FindStage(StageSet set, int stage);

// Copies the stage's descriptor into CurrentLevel and loads its level (the
// game flow's SetUpStage reloads the text font first). False when the set
// has no such stage.
bool LoadStage(StageSet set, int stage);

} // namespace wob
