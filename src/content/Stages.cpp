/*
 * Holds the fixed table of stages and starts a stage from it. A row pairs three entry numbers with
 * a level descriptor, and the rows of the four stage sets lie one after the other in a single
 * array. FindStage turns a set and a stage number into a row by adding the stage to the set's
 * first index, so the row order and the index constants have to agree. LoadStage looks the row up,
 * puts its descriptor into CurrentLevel and then passes the three entry numbers to LoadLevel.
 */
#include "content/Stages.h"

#include "play/Play.h"
#include "video/GamePalette.h"

namespace wob {

namespace {

// Title scene, training 0 and 1, main 0..17, expansion 0..17. Every stage
// shares the game palette; the section scripts are numbered by world (four
// numbers a world, one per section, 0 where the stage does not use the
// section).
const StageEntry StageTable[] = {
    // title
    {.headerEntry = 131, .mapEntry = 132, .blockEntry = 133,
     .descriptor = {.palette = GamePalette, .BackdropDivX = 3, .BackdropDivY = 3, .reserved6 = {4, 4},
                    .sectionBandOffset = {0, 0, 0, 0}, .sectionScript = {1, 2, 3, 4},
                    .sectionFill = {252, 0, 38, 98}, .sectionFlags = {0x00, 0x00, 0x00, 0x00}}},
    // training 0
    {.headerEntry = 16, .mapEntry = 17, .blockEntry = 18,
     .descriptor = {.palette = GamePalette, .BackdropDivX = 3, .BackdropDivY = 3, .reserved6 = {4, 4},
                    .sectionBandOffset = {0, 0, 0, 0}, .sectionScript = {5, 6, 0, 0},
                    .sectionFill = {253, 16, 255, 255}, .sectionFlags = {0x00, 0x00, 0x00, 0x00}}},
    // training 1
    {.headerEntry = 19, .mapEntry = 20, .blockEntry = 21,
     .descriptor = {.palette = GamePalette, .BackdropDivX = 6, .BackdropDivY = 6, .reserved6 = {8, 8},
                    .sectionBandOffset = {0, 0, 0, 0}, .sectionScript = {9, 10, 11, 12},
                    .sectionFill = {253, 30, 30, 30}, .sectionFlags = {0x00, 0x00, 0x00, 0x00}}},
    // main 0
    {.headerEntry = 22, .mapEntry = 23, .blockEntry = 24,
     .descriptor = {.palette = GamePalette, .BackdropDivX = 3, .BackdropDivY = 3, .reserved6 = {4, 4},
                    .sectionBandOffset = {0, 0, 0, 0}, .sectionScript = {5, 6, 7, 8},
                    .sectionFill = {253, 16, 255, 255}, .sectionFlags = {0x00, 0x00, 0x00, 0x00}}},
    // main 1
    {.headerEntry = 25, .mapEntry = 26, .blockEntry = 27,
     .descriptor = {.palette = GamePalette, .BackdropDivX = 3, .BackdropDivY = 3, .reserved6 = {4, 4},
                    .sectionBandOffset = {0, 0, 0, 0}, .sectionScript = {1, 2, 3, 4},
                    .sectionFill = {252, 0, 38, 98}, .sectionFlags = {0x00, 0x00, 0x00, 0x00}}},
    // main 2
    {.headerEntry = 28, .mapEntry = 29, .blockEntry = 30,
     .descriptor = {.palette = GamePalette, .BackdropDivX = 2, .BackdropDivY = 2, .reserved6 = {4, 4},
                    .sectionBandOffset = {0, 0, 0, 0}, .sectionScript = {13, 14, 15, 16},
                    .sectionFill = {255, 0, 30, 99}, .sectionFlags = {0x00, 0x00, 0x00, 0x00}}},
    // main 3
    {.headerEntry = 31, .mapEntry = 32, .blockEntry = 33,
     .descriptor = {.palette = GamePalette, .BackdropDivX = 6, .BackdropDivY = 6, .reserved6 = {8, 8},
                    .sectionBandOffset = {0, 0, 0, 0}, .sectionScript = {17, 18, 19, 20},
                    .sectionFill = {90, 141, 255, 255}, .sectionFlags = {0x00, 0x00, 0x00, 0x00}}},
    // main 4
    {.headerEntry = 34, .mapEntry = 35, .blockEntry = 36,
     .descriptor = {.palette = GamePalette, .BackdropDivX = 6, .BackdropDivY = 6, .reserved6 = {8, 8},
                    .sectionBandOffset = {0, 0, 0, 0}, .sectionScript = {9, 10, 11, 12},
                    .sectionFill = {253, 30, 30, 30}, .sectionFlags = {0x00, 0x00, 0x00, 0x00}}},
    // main 5
    {.headerEntry = 37, .mapEntry = 38, .blockEntry = 39,
     .descriptor = {.palette = GamePalette, .BackdropDivX = 3, .BackdropDivY = 3, .reserved6 = {4, 4},
                    .sectionBandOffset = {0, 0, 0, 0}, .sectionScript = {21, 22, 23, 24},
                    .sectionFill = {255, 16, 38, 39}, .sectionFlags = {0x00, 0x00, 0x00, 0x00}}},
    // main 6
    {.headerEntry = 40, .mapEntry = 41, .blockEntry = 42,
     .descriptor = {.palette = GamePalette, .BackdropDivX = 2, .BackdropDivY = 2, .reserved6 = {4, 4},
                    .sectionBandOffset = {0, 0, 0, 0}, .sectionScript = {25, 26, 27, 28},
                    .sectionFill = {255, 16, 250, 39}, .sectionFlags = {0x11, 0x00, 0x10, 0x00}}},
    // main 7
    {.headerEntry = 43, .mapEntry = 44, .blockEntry = 45,
     .descriptor = {.palette = GamePalette, .BackdropDivX = 3, .BackdropDivY = 3, .reserved6 = {4, 4},
                    .sectionBandOffset = {0, 0, 0, 0}, .sectionScript = {29, 30, 31, 32},
                    .sectionFill = {255, 16, 255, 255}, .sectionFlags = {0x10, 0x11, 0x00, 0x00}}},
    // main 8
    {.headerEntry = 46, .mapEntry = 47, .blockEntry = 48,
     .descriptor = {.palette = GamePalette, .BackdropDivX = 4, .BackdropDivY = 4, .reserved6 = {4, 4},
                    .sectionBandOffset = {0, 0, 0, 0}, .sectionScript = {33, 34, 35, 36},
                    .sectionFill = {250, 16, 253, 39}, .sectionFlags = {0x10, 0x00, 0x00, 0x00}}},
    // main 9
    {.headerEntry = 49, .mapEntry = 50, .blockEntry = 51,
     .descriptor = {.palette = GamePalette, .BackdropDivX = 3, .BackdropDivY = 3, .reserved6 = {4, 4},
                    .sectionBandOffset = {0, 0, 0, 0}, .sectionScript = {37, 38, 39, 40},
                    .sectionFill = {255, 16, 247, 247}, .sectionFlags = {0x00, 0x01, 0x00, 0x00}}},
    // main 10
    {.headerEntry = 52, .mapEntry = 53, .blockEntry = 54,
     .descriptor = {.palette = GamePalette, .BackdropDivX = 3, .BackdropDivY = 3, .reserved6 = {4, 4},
                    .sectionBandOffset = {0, 0, 0, 0}, .sectionScript = {41, 42, 43, 44},
                    .sectionFill = {255, 16, 252, 252}, .sectionFlags = {0x00, 0x01, 0x00, 0x00}}},
    // main 11
    {.headerEntry = 55, .mapEntry = 56, .blockEntry = 57,
     .descriptor = {.palette = GamePalette, .BackdropDivX = 3, .BackdropDivY = 3, .reserved6 = {4, 4},
                    .sectionBandOffset = {-40, 114, 0, 0}, .sectionScript = {45, 46, 47, 48},
                    .sectionFill = {255, 255, 38, 39}, .sectionFlags = {0x00, 0x00, 0x00, 0x00}}},
    // main 12
    {.headerEntry = 58, .mapEntry = 59, .blockEntry = 60,
     .descriptor = {.palette = GamePalette, .BackdropDivX = 2, .BackdropDivY = 2, .reserved6 = {4, 4},
                    .sectionBandOffset = {0, 100, 0, 0}, .sectionScript = {49, 50, 51, 52},
                    .sectionFill = {255, 16, 255, 39}, .sectionFlags = {0x00, 0x00, 0x00, 0x00}}},
    // main 13
    {.headerEntry = 61, .mapEntry = 62, .blockEntry = 63,
     .descriptor = {.palette = GamePalette, .BackdropDivX = 2, .BackdropDivY = 2, .reserved6 = {4, 4},
                    .sectionBandOffset = {0, 100, 0, 0}, .sectionScript = {49, 50, 51, 52},
                    .sectionFill = {255, 16, 255, 39}, .sectionFlags = {0x00, 0x00, 0x00, 0x00}}},
    // main 14
    {.headerEntry = 64, .mapEntry = 65, .blockEntry = 66,
     .descriptor = {.palette = GamePalette, .BackdropDivX = 2, .BackdropDivY = 2, .reserved6 = {4, 4},
                    .sectionBandOffset = {0, 100, 0, 0}, .sectionScript = {53, 54, 55, 56},
                    .sectionFill = {0, 16, 255, 39}, .sectionFlags = {0x00, 0x00, 0x00, 0x00}}},
    // main 15
    {.headerEntry = 67, .mapEntry = 68, .blockEntry = 69,
     .descriptor = {.palette = GamePalette, .BackdropDivX = 3, .BackdropDivY = 3, .reserved6 = {4, 4},
                    .sectionBandOffset = {0, 100, 0, 0}, .sectionScript = {57, 58, 59, 60},
                    .sectionFill = {255, 16, 255, 39}, .sectionFlags = {0x00, 0x00, 0x00, 0x00}}},
    // main 16
    {.headerEntry = 70, .mapEntry = 71, .blockEntry = 72,
     .descriptor = {.palette = GamePalette, .BackdropDivX = 3, .BackdropDivY = 3, .reserved6 = {4, 4},
                    .sectionBandOffset = {0, 100, 0, 0}, .sectionScript = {61, 62, 63, 64},
                    .sectionFill = {255, 16, 255, 30}, .sectionFlags = {0x00, 0x00, 0x00, 0x00}}},
    // main 17
    {.headerEntry = 73, .mapEntry = 74, .blockEntry = 75,
     .descriptor = {.palette = GamePalette, .BackdropDivX = 3, .BackdropDivY = 3, .reserved6 = {4, 4},
                    .sectionBandOffset = {42, 0, -60, -10}, .sectionScript = {29, 30, 31, 32},
                    .sectionFill = {255, 16, 255, 255}, .sectionFlags = {0x00, 0x00, 0x11, 0x00}}},
    // expansion 0
    {.headerEntry = 76, .mapEntry = 77, .blockEntry = 78,
     .descriptor = {.palette = GamePalette, .BackdropDivX = 3, .BackdropDivY = 3, .reserved6 = {4, 4},
                    .sectionBandOffset = {0, 0, 0, 0}, .sectionScript = {5, 6, 0, 0},
                    .sectionFill = {253, 16, 255, 255}, .sectionFlags = {0x00, 0x00, 0x00, 0x00}}},
    // expansion 1
    {.headerEntry = 79, .mapEntry = 80, .blockEntry = 81,
     .descriptor = {.palette = GamePalette, .BackdropDivX = 3, .BackdropDivY = 3, .reserved6 = {4, 4},
                    .sectionBandOffset = {0, 0, 0, 0}, .sectionScript = {1, 2, 0, 4},
                    .sectionFill = {252, 0, 38, 98}, .sectionFlags = {0x00, 0x00, 0x00, 0x00}}},
    // expansion 2
    {.headerEntry = 82, .mapEntry = 83, .blockEntry = 84,
     .descriptor = {.palette = GamePalette, .BackdropDivX = 2, .BackdropDivY = 2, .reserved6 = {4, 4},
                    .sectionBandOffset = {0, 0, 0, 0}, .sectionScript = {13, 14, 15, 16},
                    .sectionFill = {255, 0, 30, 99}, .sectionFlags = {0x00, 0x00, 0x00, 0x00}}},
    // expansion 3
    {.headerEntry = 85, .mapEntry = 86, .blockEntry = 87,
     .descriptor = {.palette = GamePalette, .BackdropDivX = 6, .BackdropDivY = 6, .reserved6 = {8, 8},
                    .sectionBandOffset = {0, 0, 0, 0}, .sectionScript = {17, 18, 19, 20},
                    .sectionFill = {90, 141, 255, 255}, .sectionFlags = {0x00, 0x00, 0x00, 0x00}}},
    // expansion 4
    {.headerEntry = 88, .mapEntry = 89, .blockEntry = 90,
     .descriptor = {.palette = GamePalette, .BackdropDivX = 6, .BackdropDivY = 6, .reserved6 = {8, 8},
                    .sectionBandOffset = {0, 0, 0, 0}, .sectionScript = {9, 10, 11, 12},
                    .sectionFill = {253, 30, 30, 30}, .sectionFlags = {0x00, 0x00, 0x00, 0x00}}},
    // expansion 5
    {.headerEntry = 91, .mapEntry = 92, .blockEntry = 93,
     .descriptor = {.palette = GamePalette, .BackdropDivX = 3, .BackdropDivY = 3, .reserved6 = {4, 4},
                    .sectionBandOffset = {0, 0, 0, 0}, .sectionScript = {21, 22, 23, 24},
                    .sectionFill = {255, 16, 38, 39}, .sectionFlags = {0x00, 0x00, 0x00, 0x00}}},
    // expansion 6
    {.headerEntry = 94, .mapEntry = 95, .blockEntry = 96,
     .descriptor = {.palette = GamePalette, .BackdropDivX = 2, .BackdropDivY = 2, .reserved6 = {4, 4},
                    .sectionBandOffset = {0, 0, 0, 0}, .sectionScript = {25, 26, 27, 28},
                    .sectionFill = {255, 16, 250, 39}, .sectionFlags = {0x11, 0x00, 0x10, 0x00}}},
    // expansion 7
    {.headerEntry = 97, .mapEntry = 98, .blockEntry = 99,
     .descriptor = {.palette = GamePalette, .BackdropDivX = 3, .BackdropDivY = 3, .reserved6 = {4, 4},
                    .sectionBandOffset = {0, 0, 0, 0}, .sectionScript = {29, 30, 31, 32},
                    .sectionFill = {255, 16, 255, 255}, .sectionFlags = {0x10, 0x11, 0x00, 0x00}}},
    // expansion 8
    {.headerEntry = 100, .mapEntry = 101, .blockEntry = 102,
     .descriptor = {.palette = GamePalette, .BackdropDivX = 4, .BackdropDivY = 4, .reserved6 = {4, 4},
                    .sectionBandOffset = {0, 0, 0, 0}, .sectionScript = {33, 34, 35, 36},
                    .sectionFill = {250, 16, 253, 39}, .sectionFlags = {0x10, 0x00, 0x00, 0x00}}},
    // expansion 9
    {.headerEntry = 103, .mapEntry = 104, .blockEntry = 105,
     .descriptor = {.palette = GamePalette, .BackdropDivX = 3, .BackdropDivY = 3, .reserved6 = {4, 4},
                    .sectionBandOffset = {0, 0, 0, 0}, .sectionScript = {37, 38, 39, 40},
                    .sectionFill = {255, 16, 247, 247}, .sectionFlags = {0x00, 0x01, 0x00, 0x00}}},
    // expansion 10
    {.headerEntry = 106, .mapEntry = 107, .blockEntry = 108,
     .descriptor = {.palette = GamePalette, .BackdropDivX = 3, .BackdropDivY = 3, .reserved6 = {4, 4},
                    .sectionBandOffset = {0, 0, 0, 0}, .sectionScript = {41, 42, 43, 44},
                    .sectionFill = {255, 16, 252, 252}, .sectionFlags = {0x00, 0x01, 0x00, 0x00}}},
    // expansion 11
    {.headerEntry = 109, .mapEntry = 110, .blockEntry = 111,
     .descriptor = {.palette = GamePalette, .BackdropDivX = 3, .BackdropDivY = 3, .reserved6 = {4, 4},
                    .sectionBandOffset = {-40, 114, 0, 0}, .sectionScript = {45, 46, 47, 48},
                    .sectionFill = {255, 255, 38, 39}, .sectionFlags = {0x00, 0x00, 0x00, 0x00}}},
    // expansion 12
    {.headerEntry = 112, .mapEntry = 113, .blockEntry = 114,
     .descriptor = {.palette = GamePalette, .BackdropDivX = 2, .BackdropDivY = 2, .reserved6 = {4, 4},
                    .sectionBandOffset = {0, 100, 0, 0}, .sectionScript = {49, 50, 51, 52},
                    .sectionFill = {255, 16, 255, 39}, .sectionFlags = {0x00, 0x00, 0x00, 0x00}}},
    // expansion 13
    {.headerEntry = 115, .mapEntry = 116, .blockEntry = 117,
     .descriptor = {.palette = GamePalette, .BackdropDivX = 2, .BackdropDivY = 2, .reserved6 = {4, 4},
                    .sectionBandOffset = {0, 100, 0, 0}, .sectionScript = {49, 50, 51, 52},
                    .sectionFill = {255, 16, 255, 39}, .sectionFlags = {0x00, 0x00, 0x00, 0x00}}},
    // expansion 14
    {.headerEntry = 118, .mapEntry = 119, .blockEntry = 120,
     .descriptor = {.palette = GamePalette, .BackdropDivX = 2, .BackdropDivY = 2, .reserved6 = {4, 4},
                    .sectionBandOffset = {0, 100, 0, 0}, .sectionScript = {53, 54, 55, 56},
                    .sectionFill = {0, 16, 255, 39}, .sectionFlags = {0x00, 0x00, 0x00, 0x00}}},
    // expansion 15
    {.headerEntry = 121, .mapEntry = 122, .blockEntry = 123,
     .descriptor = {.palette = GamePalette, .BackdropDivX = 3, .BackdropDivY = 3, .reserved6 = {4, 4},
                    .sectionBandOffset = {0, 100, 0, 0}, .sectionScript = {57, 58, 59, 60},
                    .sectionFill = {255, 16, 255, 39}, .sectionFlags = {0x00, 0x00, 0x00, 0x00}}},
    // expansion 16
    {.headerEntry = 124, .mapEntry = 125, .blockEntry = 126,
     .descriptor = {.palette = GamePalette, .BackdropDivX = 3, .BackdropDivY = 3, .reserved6 = {4, 4},
                    .sectionBandOffset = {0, 100, 0, 0}, .sectionScript = {61, 62, 63, 64},
                    .sectionFill = {255, 16, 255, 30}, .sectionFlags = {0x00, 0x00, 0x00, 0x00}}},
    // expansion 17
    {.headerEntry = 127, .mapEntry = 128, .blockEntry = 129,
     .descriptor = {.palette = GamePalette, .BackdropDivX = 3, .BackdropDivY = 3, .reserved6 = {4, 4},
                    .sectionBandOffset = {42, 0, -60, -10}, .sectionScript = {29, 30, 31, 32},
                    .sectionFill = {255, 16, 255, 255}, .sectionFlags = {0x00, 0x00, 0x11, 0x00}}},
};

// The four constants are the positions of each set's first row and are kept by hand: a row
// inserted or removed in the table shifts the start of every set behind it. The title's row also
// stands apart in its entry numbers, 131 to 133, while the rows after it count up from 16. Its
// descriptor has the same values as that of main 1, so the two have to be edited together if they
// are to keep matching.
constexpr int TitleIndex = 0;
// Follows the single title row. From this row on, the header entry is 13 + 3 x index, with the map
// and block entries in the next two numbers: index 1 gives 16, 17 and 18, and index 2 gives 19, 20
// and 21. The descriptor of training 0 equals that of expansion 0, and the descriptor of training
// 1 equals that of main 4.
constexpr int TrainingIndex = 1;
// One title row and two training rows come first, so main 0 is at 3 and main 17 at 20. For
// example, main 9 is at index 12, whose header entry is 13 + 3 x 12 = 49. Main 17 uses the same
// section scripts as main 7, 29 to 32, but has its own band offsets and section flags.
constexpr int MainIndex = 3;
// Main starts at 3 and has 18 rows, so this set starts at 3 + 18 = 21 and ends at 38, the last row
// of the table. The descriptor of each expansion stage repeats that of the main stage with the
// same number, apart from the section scripts of stages 0 and 1, where some are 0. A change to a
// shared look therefore has to be made in both rows.
constexpr int ExpansionIndex = 21;

} // namespace

// Gives the table row of a stage, or nullptr when the set has no stage of that number. Each case
// checks the number against its own set before forming an address, because the sets share one
// array: an unchecked main stage 18 would land on index 21, which is expansion 0, and not on an
// obvious error. The row lives as long as the program, so callers may keep the pointer and must
// not free it.
const StageEntry* FindStage(StageSet set, int stage)
{
    // There is no default case, so a compiler that warns about unhandled enumerators can point
    // here when a set is added.
    switch (set) {
    case StageSet::Title:
        // This set has a single row, so any number but 0 finds nothing.
        return stage == 0 ? &StageTable[TitleIndex] : nullptr;
    case StageSet::Training:
        // The two training stages are at indexes 1 and 2. A negative number has to be refused as
        // well, since -1 would reach back to the title's row.
        return stage >= 0 && stage <= 1 ? &StageTable[TrainingIndex + stage] : nullptr;
    case StageSet::Main:
        // The upper bound 17 goes with the 18 rows of this set. If main stages are added, this
        // bound and ExpansionIndex have to change together, or the two sets would overlap or leave
        // rows out of reach.
        return stage >= 0 && stage <= 17 ? &StageTable[MainIndex + stage] : nullptr;
    case StageSet::Expansion:
        // Stage 17 is index 38, the end of the table, so a larger number would point outside the
        // array and not just into another set.
        return stage >= 0 && stage <= 17 ? &StageTable[ExpansionIndex + stage] : nullptr;
    }
    // Reached only by a value that none of the cases names, such as a number cast to StageSet; it
    // is treated like an unknown stage.
    return nullptr;
}

// Makes a stage the current level. The result says whether the table has the stage: false means
// that nothing was changed, true that its row was found and handed over. An outcome of LoadLevel
// itself is not reflected in it.
bool LoadStage(StageSet set, int stage)
{
    const StageEntry* e = FindStage(set, stage);
    // Leaves before CurrentLevel is touched, so a request for a stage that does not exist, such as
    // training 2, keeps the descriptor of the level before it.
    if (!e)
        return false;
    // Assigned ahead of the call below, so that LoadLevel already runs with the descriptor of the
    // new stage in place. With the order reversed, it would run while CurrentLevel still described
    // the previous stage.
    CurrentLevel = e->descriptor;
    // The order is header, map, block, as in the table: main 0 passes 22, 23 and 24.
    LoadLevel(e->headerEntry, e->mapEntry, e->blockEntry);
    return true;
}

} // namespace wob
