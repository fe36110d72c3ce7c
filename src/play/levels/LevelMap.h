#pragma once
// The running level's map: a grid of 160 x 112 cells, each naming a block of
// the level's block table, with the block animations, the switchable block
// pairs, the stripe fill and the start marker. There is exactly one map;
// everything here is global state of the level being played.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "play/codes/CellTags.h"
#include "play/codes/SolidClasses.h"

namespace wob {

constexpr int MapColumns = 160;
constexpr int MapRows = 112;
constexpr int CellWidth = 20;  // pixels
constexpr int CellHeight = 14;

// A map cell: bits 0-14 the block number, bit 15 the used flag (an object
// has been spawned from the cell's Tag; it never changes what is drawn).
using MapCell = uint16_t;
constexpr MapCell CellBlockMask = 0x7FFF;
constexpr MapCell CellUsedFlag = 0x8000;

// Column-major: the cell of column x, row y is LevelMap[x * MapRows + y].
extern MapCell LevelMap[MapColumns * MapRows];

// One block, byte for byte as the level data stores it.
struct BlockRecord {
    uint16_t LayerA; // graphic word (see video/Blocks.h)
    uint16_t LayerB;
    uint8_t ShadeA;  // colour offset of layer A
    uint8_t ShadeB;
    uint8_t Solid;   // collision class (SolidClasses.h)
    uint8_t Tag;     // marker byte (CellTags.h)
};
static_assert(sizeof(BlockRecord) == 8);

constexpr int BlockTableBytes = 4888;
constexpr int BlockTableRecords = BlockTableBytes / 8; // 611
extern BlockRecord BlockTable[BlockTableRecords];

// The buffer every packed level entry is read into before decoding.
constexpr int RawStreamBufferSize = 65535;
extern uint8_t RawStreamBuffer[RawStreamBufferSize];

// The 6-byte header entry of a level.
struct LevelHeader {
    uint16_t Width;      // columns, at most 160
    uint16_t Height;     // rows, at most 112
    uint16_t BlockBytes; // decoded block table length, at most 4888
};
constexpr int LevelHeaderBytes = 6;

// Size of the level being played, in cells, and its first playable column
// (the number of animation columns), read by the camera, the hero and the
// objects. LoadLevelData sets the size, BuildAnimationTable the first column.
extern int32_t LevelWidth;
extern int32_t LevelHeight;
extern int32_t LevelFirstColumn;

// Where a level's three entries come from: DATA.DAT, or a stage compiled in
// memory from its source standing in for the entries of one stage.
class LevelEntries {
public:
    virtual ~LevelEntries() = default;
    // Copies the entry into buffer (at most maxSize bytes, its length in
    // bytesRead); false when it cannot be read whole.
    virtual bool Read(int entry, uint8_t* buffer, uint32_t& bytesRead, uint32_t maxSize) = 0;
};

// The entries as DATA.DAT holds them.
LevelEntries& ArchiveLevelEntries();

// Three entries held in memory in place of those numbered header, map and
// blocks; every other entry is read from DATA.DAT.
class MemoryLevelEntries final : public LevelEntries {
public:
    void Set(int headerEntry, int mapEntry, int blockEntry, std::vector<uint8_t> header, std::vector<uint8_t> map,
             std::vector<uint8_t> blocks);
    bool Read(int entry, uint8_t* buffer, uint32_t& bytesRead, uint32_t maxSize) override;

private:
    int numbers_[3] = {-1, -1, -1};
    std::vector<uint8_t> data_[3];
};

// Reads the level's three entries. False when an entry cannot be
// read, or when the data is not valid level data (size above 160 x 112,
// block table above 4888 bytes, a header or a stream that ends early); the
// map is never written outside its level area. What was stored before the
// failure stays.
bool LoadLevelData(LevelEntries& from, int headerEntry, int mapEntry, int blockEntry);
// The same from DATA.DAT.
bool LoadLevelData(int headerEntry, int mapEntry, int blockEntry);
// The same over three entries already in memory (tools, tests, fuzzing).
bool LoadLevelDataFromBytes(const uint8_t* header, size_t headerSize, const uint8_t* map, size_t mapSize,
                            const uint8_t* blocks, size_t blocksSize);

// The block record of a cell (bit 15 ignored). An animated block reads as
// the animation's current frame with Tag 0. Outside the map: Solid 15 and
// Tag 0, so the map edge is a wall. A block number beyond the table reads as
// an empty block.
BlockRecord GetBlock(int x, int y);
uint8_t GetSolid(int x, int y);
uint8_t GetTag(int x, int y);
// Set or clear bit 15 of a cell of the level area. Cells outside the map are
// ignored.
void MarkCellUsed(int x, int y);
void ClearCellUsed(int x, int y);
// The raw 16 bits of a cell; 0 outside the map.
MapCell GetCell(int x, int y);
void SetCell(int x, int y, MapCell value);

// The number of leftmost columns whose row-0 block has Tag 255 (0..160).
// Everything that scans the playable map starts at this column.
int CountAnimationColumns();

// ---------------------------------------------------------------------------
// Block animations

constexpr int MaxAnimations = 256;
struct Animation {
    uint8_t Column;
    uint8_t FirstRow; // the row of frame 0
    uint8_t Frame;    // current frame
    uint8_t Length;   // frames
    uint8_t Hold;     // frames left before the next change
};
extern Animation Animations[MaxAnimations];
extern int AnimationCount;

// At level load: reads the animation columns (and sets LevelFirstColumn).
void BuildAnimationTable();
// Once per play frame.
void AdvanceAnimations();

// ---------------------------------------------------------------------------
// The blocks of the view, resolved once per frame for drawing

constexpr int ViewCacheColumns = 17;
constexpr int ViewCacheRows = 13;
// ViewBlockCache[j][i] is the cell camera column + i, camera row + j.
extern BlockRecord ViewBlockCache[ViewCacheRows][ViewCacheColumns];
// Once per play frame after the camera has moved: fills the visible cells
// (all 17 x 13 without a border) from the camera cell.
void BuildViewBlockCache();

// The two passes of one cell at world (x, y): the block pass (layer A unless
// it is a foreground layer or layer B is opaque; then layer B unless layer
// A is a foreground opaque layer) and the foreground pass (layer A when it
// is a foreground layer).
void DrawCellBlocks(int x, int y, const BlockRecord& block, bool clipped);
void DrawCellForeground(int x, int y, const BlockRecord& block, bool clipped);

// ---------------------------------------------------------------------------
// Map changes

// The level content's entry point: (column, row, column span, row span,
// mode). ToggleSwitchBlocks calls it for every changed cell near the view as
// a one-cell spawn scan (x, y, 0, 0, 0). May be null.
using LevelHookProc = void (*)(int column, int row, int columnSpan, int rowSpan, int mode);
extern LevelHookProc SwitchCellHook;

// Swaps the two blocks of every switch pair whose identifier is id, all over
// the playable map.
void ToggleSwitchBlocks(int id);
// Lays the striped blocks of the stripe region (every entry into the level).
void StripeFill();

struct MapPosition {
    int32_t x = 0;
    int32_t y = 0;
};
// The first cell right of the animation columns whose Tag is 255, scanning
// each column from the top; (0, 0) when there is none. Also kept in
// StartMarker.
MapPosition FindStartMarker();
extern MapPosition StartMarker;

// Everything cleared: map, block table, animations, cache, size (for tests).
void ResetLevelMap();

} // namespace wob
