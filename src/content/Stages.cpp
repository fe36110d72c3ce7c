#include "content/Stages.h"

#include "play/Play.h"
#include "video/GamePalette.h"

#include <initializer_list>

namespace wob {

namespace {

// The constant part of a descriptor. Every stage shares the game palette;
// the section scripts are numbered by world (four numbers a world, one per
// section, 0 where the stage does not use the section).
LevelDescriptor Descriptor(uint8_t divX, uint8_t divY, std::initializer_list<uint8_t> reserved,
                           std::initializer_list<int8_t> bands, std::initializer_list<uint16_t> scripts,
                           std::initializer_list<uint8_t> fills, std::initializer_list<uint8_t> flags)
{
    LevelDescriptor d;
    d.palette = GamePalette;
    d.BackdropDivX = divX;
    d.BackdropDivY = divY;
    d.overlayThreshold = 248;
    int i = 0;
    for (uint8_t v : reserved)
        d.reserved6[i++] = v;
    i = 0;
    for (int8_t v : bands)
        d.sectionBandOffset[i++] = v;
    i = 0;
    for (uint16_t v : scripts)
        d.sectionScript[i++] = v;
    i = 0;
    for (uint8_t v : fills)
        d.sectionFill[i++] = v;
    i = 0;
    for (uint8_t v : flags)
        d.sectionFlags[i++] = v;
    return d;
}

// Title scene, training 0 and 1, main 0..17, expansion 0..17.
const StageEntry StageTable[] = {
    // title
    {131, 132, 133, Descriptor(3, 3, {4, 4}, {0, 0, 0, 0}, {1, 2, 3, 4}, {252, 0, 38, 98}, {0x00, 0x00, 0x00, 0x00})},
    // training 0
    {16, 17, 18, Descriptor(3, 3, {4, 4}, {0, 0, 0, 0}, {5, 6, 0, 0}, {253, 16, 255, 255}, {0x00, 0x00, 0x00, 0x00})},
    // training 1
    {19, 20, 21, Descriptor(6, 6, {8, 8}, {0, 0, 0, 0}, {9, 10, 11, 12}, {253, 30, 30, 30}, {0x00, 0x00, 0x00, 0x00})},
    // main 0
    {22, 23, 24, Descriptor(3, 3, {4, 4}, {0, 0, 0, 0}, {5, 6, 7, 8}, {253, 16, 255, 255}, {0x00, 0x00, 0x00, 0x00})},
    // main 1
    {25, 26, 27, Descriptor(3, 3, {4, 4}, {0, 0, 0, 0}, {1, 2, 3, 4}, {252, 0, 38, 98}, {0x00, 0x00, 0x00, 0x00})},
    // main 2
    {28, 29, 30, Descriptor(2, 2, {4, 4}, {0, 0, 0, 0}, {13, 14, 15, 16}, {255, 0, 30, 99}, {0x00, 0x00, 0x00, 0x00})},
    // main 3
    {31, 32, 33, Descriptor(6, 6, {8, 8}, {0, 0, 0, 0}, {17, 18, 19, 20}, {90, 141, 255, 255}, {0x00, 0x00, 0x00, 0x00})},
    // main 4
    {34, 35, 36, Descriptor(6, 6, {8, 8}, {0, 0, 0, 0}, {9, 10, 11, 12}, {253, 30, 30, 30}, {0x00, 0x00, 0x00, 0x00})},
    // main 5
    {37, 38, 39, Descriptor(3, 3, {4, 4}, {0, 0, 0, 0}, {21, 22, 23, 24}, {255, 16, 38, 39}, {0x00, 0x00, 0x00, 0x00})},
    // main 6
    {40, 41, 42, Descriptor(2, 2, {4, 4}, {0, 0, 0, 0}, {25, 26, 27, 28}, {255, 16, 250, 39}, {0x11, 0x00, 0x10, 0x00})},
    // main 7
    {43, 44, 45, Descriptor(3, 3, {4, 4}, {0, 0, 0, 0}, {29, 30, 31, 32}, {255, 16, 255, 255}, {0x10, 0x11, 0x00, 0x00})},
    // main 8
    {46, 47, 48, Descriptor(4, 4, {4, 4}, {0, 0, 0, 0}, {33, 34, 35, 36}, {250, 16, 253, 39}, {0x10, 0x00, 0x00, 0x00})},
    // main 9
    {49, 50, 51, Descriptor(3, 3, {4, 4}, {0, 0, 0, 0}, {37, 38, 39, 40}, {255, 16, 247, 247}, {0x00, 0x01, 0x00, 0x00})},
    // main 10
    {52, 53, 54, Descriptor(3, 3, {4, 4}, {0, 0, 0, 0}, {41, 42, 43, 44}, {255, 16, 252, 252}, {0x00, 0x01, 0x00, 0x00})},
    // main 11
    {55, 56, 57, Descriptor(3, 3, {4, 4}, {-40, 114, 0, 0}, {45, 46, 47, 48}, {255, 255, 38, 39}, {0x00, 0x00, 0x00, 0x00})},
    // main 12
    {58, 59, 60, Descriptor(2, 2, {4, 4}, {0, 100, 0, 0}, {49, 50, 51, 52}, {255, 16, 255, 39}, {0x00, 0x00, 0x00, 0x00})},
    // main 13
    {61, 62, 63, Descriptor(2, 2, {4, 4}, {0, 100, 0, 0}, {49, 50, 51, 52}, {255, 16, 255, 39}, {0x00, 0x00, 0x00, 0x00})},
    // main 14
    {64, 65, 66, Descriptor(2, 2, {4, 4}, {0, 100, 0, 0}, {53, 54, 55, 56}, {0, 16, 255, 39}, {0x00, 0x00, 0x00, 0x00})},
    // main 15
    {67, 68, 69, Descriptor(3, 3, {4, 4}, {0, 100, 0, 0}, {57, 58, 59, 60}, {255, 16, 255, 39}, {0x00, 0x00, 0x00, 0x00})},
    // main 16
    {70, 71, 72, Descriptor(3, 3, {4, 4}, {0, 100, 0, 0}, {61, 62, 63, 64}, {255, 16, 255, 30}, {0x00, 0x00, 0x00, 0x00})},
    // main 17
    {73, 74, 75, Descriptor(3, 3, {4, 4}, {42, 0, -60, -10}, {29, 30, 31, 32}, {255, 16, 255, 255}, {0x00, 0x00, 0x11, 0x00})},
    // expansion 0
    {76, 77, 78, Descriptor(3, 3, {4, 4}, {0, 0, 0, 0}, {5, 6, 0, 0}, {253, 16, 255, 255}, {0x00, 0x00, 0x00, 0x00})},
    // expansion 1
    {79, 80, 81, Descriptor(3, 3, {4, 4}, {0, 0, 0, 0}, {1, 2, 0, 4}, {252, 0, 38, 98}, {0x00, 0x00, 0x00, 0x00})},
    // expansion 2
    {82, 83, 84, Descriptor(2, 2, {4, 4}, {0, 0, 0, 0}, {13, 14, 15, 16}, {255, 0, 30, 99}, {0x00, 0x00, 0x00, 0x00})},
    // expansion 3
    {85, 86, 87, Descriptor(6, 6, {8, 8}, {0, 0, 0, 0}, {17, 18, 19, 20}, {90, 141, 255, 255}, {0x00, 0x00, 0x00, 0x00})},
    // expansion 4
    {88, 89, 90, Descriptor(6, 6, {8, 8}, {0, 0, 0, 0}, {9, 10, 11, 12}, {253, 30, 30, 30}, {0x00, 0x00, 0x00, 0x00})},
    // expansion 5
    {91, 92, 93, Descriptor(3, 3, {4, 4}, {0, 0, 0, 0}, {21, 22, 23, 24}, {255, 16, 38, 39}, {0x00, 0x00, 0x00, 0x00})},
    // expansion 6
    {94, 95, 96, Descriptor(2, 2, {4, 4}, {0, 0, 0, 0}, {25, 26, 27, 28}, {255, 16, 250, 39}, {0x11, 0x00, 0x10, 0x00})},
    // expansion 7
    {97, 98, 99, Descriptor(3, 3, {4, 4}, {0, 0, 0, 0}, {29, 30, 31, 32}, {255, 16, 255, 255}, {0x10, 0x11, 0x00, 0x00})},
    // expansion 8
    {100, 101, 102, Descriptor(4, 4, {4, 4}, {0, 0, 0, 0}, {33, 34, 35, 36}, {250, 16, 253, 39}, {0x10, 0x00, 0x00, 0x00})},
    // expansion 9
    {103, 104, 105, Descriptor(3, 3, {4, 4}, {0, 0, 0, 0}, {37, 38, 39, 40}, {255, 16, 247, 247}, {0x00, 0x01, 0x00, 0x00})},
    // expansion 10
    {106, 107, 108, Descriptor(3, 3, {4, 4}, {0, 0, 0, 0}, {41, 42, 43, 44}, {255, 16, 252, 252}, {0x00, 0x01, 0x00, 0x00})},
    // expansion 11
    {109, 110, 111, Descriptor(3, 3, {4, 4}, {-40, 114, 0, 0}, {45, 46, 47, 48}, {255, 255, 38, 39}, {0x00, 0x00, 0x00, 0x00})},
    // expansion 12
    {112, 113, 114, Descriptor(2, 2, {4, 4}, {0, 100, 0, 0}, {49, 50, 51, 52}, {255, 16, 255, 39}, {0x00, 0x00, 0x00, 0x00})},
    // expansion 13
    {115, 116, 117, Descriptor(2, 2, {4, 4}, {0, 100, 0, 0}, {49, 50, 51, 52}, {255, 16, 255, 39}, {0x00, 0x00, 0x00, 0x00})},
    // expansion 14
    {118, 119, 120, Descriptor(2, 2, {4, 4}, {0, 100, 0, 0}, {53, 54, 55, 56}, {0, 16, 255, 39}, {0x00, 0x00, 0x00, 0x00})},
    // expansion 15
    {121, 122, 123, Descriptor(3, 3, {4, 4}, {0, 100, 0, 0}, {57, 58, 59, 60}, {255, 16, 255, 39}, {0x00, 0x00, 0x00, 0x00})},
    // expansion 16
    {124, 125, 126, Descriptor(3, 3, {4, 4}, {0, 100, 0, 0}, {61, 62, 63, 64}, {255, 16, 255, 30}, {0x00, 0x00, 0x00, 0x00})},
    // expansion 17
    {127, 128, 129, Descriptor(3, 3, {4, 4}, {42, 0, -60, -10}, {29, 30, 31, 32}, {255, 16, 255, 255}, {0x00, 0x00, 0x11, 0x00})},
};

constexpr int TitleIndex = 0;
constexpr int TrainingIndex = 1;
constexpr int MainIndex = 3;
constexpr int ExpansionIndex = 21;

} // namespace

const StageEntry* FindStage(StageSet set, int stage)
{
    switch (set) {
    case StageSet::Title:
        return stage == 0 ? &StageTable[TitleIndex] : nullptr;
    case StageSet::Training:
        return stage >= 0 && stage <= 1 ? &StageTable[TrainingIndex + stage] : nullptr;
    case StageSet::Main:
        return stage >= 0 && stage <= 17 ? &StageTable[MainIndex + stage] : nullptr;
    case StageSet::Expansion:
        return stage >= 0 && stage <= 17 ? &StageTable[ExpansionIndex + stage] : nullptr;
    }
    return nullptr;
}

bool LoadStage(StageSet set, int stage)
{
    const StageEntry* e = FindStage(set, stage);
    if (!e)
        return false;
    CurrentLevel = e->descriptor;
    LoadLevel(e->headerEntry, e->mapEntry, e->blockEntry);
    return true;
}

} // namespace wob
