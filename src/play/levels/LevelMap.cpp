#include "play/levels/LevelMap.h"

#include "data/Archive.h"
#include "data/PackedStream.h"
#include "play/Camera.h"
#include "video/Blocks.h"
#include "video/Screen.h"

#include <bit>
#include <algorithm>
#include <cstring>
#include <utility>

namespace wob {

MapCell LevelMap[MapColumns * MapRows];
BlockRecord BlockTable[BlockTableRecords];
uint8_t RawStreamBuffer[RawStreamBufferSize];
int32_t LevelWidth = 0;
int32_t LevelHeight = 0;
int32_t LevelFirstColumn = 0;
Animation Animations[MaxAnimations];
int AnimationCount = 0;
BlockRecord ViewBlockCache[ViewCacheRows][ViewCacheColumns];
LevelHookProc SwitchCellHook = nullptr;
MapPosition StartMarker;

namespace {

constexpr BlockRecord EmptyBlock = {0, 0, 0, 0, 0, 0};
constexpr BlockRecord EdgeBlock = {0, 0, 0, 0, SolidWall, 0};

inline bool InMap(int x, int y) { return static_cast<unsigned>(x) < MapColumns && static_cast<unsigned>(y) < MapRows; }

inline MapCell& Cell(int x, int y) { return LevelMap[x * MapRows + y]; }

// The stored record of a block number; numbers beyond the table are empty.
inline const BlockRecord& Block(unsigned number)
{
    return number < BlockTableRecords ? BlockTable[number] : EmptyBlock;
}

// The record a cell of the map stores (used flag ignored, animation not
// resolved). Only for cells inside the map.
inline const BlockRecord& StoredBlock(int x, int y) { return Block(Cell(x, y) & CellBlockMask); }

// The record of a column's row that may lie beyond the column's end (an
// animation that runs off the bottom of its column); those rows are empty.
inline const BlockRecord& ColumnBlock(int column, int row)
{
    return row < MapRows ? StoredBlock(column, row) : EmptyBlock;
}

inline const BlockRecord& CurrentFrame(const Animation& a) { return ColumnBlock(a.Column, a.FirstRow + a.Frame); }

// An animated block shows the current frame of animation Tag; the frame's
// own Tag is its hold time, so the cell reads Tag 0.
inline BlockRecord Resolve(const BlockRecord& stored)
{
    if (stored.Solid != SolidAnimated)
        return stored;
    BlockRecord frame = CurrentFrame(Animations[stored.Tag]);
    frame.Tag = 0;
    return frame;
}

inline bool IsEmptyBlock(const BlockRecord& b) { return b.LayerA == 0 && b.LayerB == 0; }

inline uint16_t Word(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// The level data keeps its words little-endian, as the block table is laid
// out in memory on the machines the game runs on.
void BlockTableToHostOrder()
{
    if constexpr (std::endian::native == std::endian::big) {
        for (BlockRecord& b : BlockTable) {
            b.LayerA = static_cast<uint16_t>(b.LayerA << 8 | b.LayerA >> 8);
            b.LayerB = static_cast<uint16_t>(b.LayerB << 8 | b.LayerB >> 8);
        }
    }
}

// The three steps of a load; each false when its data is not valid level
// data.
bool ApplyHeader(const uint8_t* header, size_t size, LevelHeader& h)
{
    if (size < LevelHeaderBytes)
        return false;
    h.Width = Word(header);
    h.Height = Word(header + 2);
    h.BlockBytes = Word(header + 4);
    return h.Width <= MapColumns && h.Height <= MapRows && h.BlockBytes <= BlockTableBytes;
}

// The map stream is row-major, the map column-major. Cells outside the
// level area are cleared, so nothing of an earlier level lingers there.
bool DecodeMap(const uint8_t* stream, size_t size, const LevelHeader& h)
{
    std::memset(LevelMap, 0, sizeof LevelMap);
    PackedStream.Begin(stream, size);
    uint8_t row[MapColumns * 2];
    for (int y = 0; y < h.Height; ++y) {
        PackedStream.Read(row, static_cast<size_t>(h.Width) * 2);
        for (int x = 0; x < h.Width; ++x)
            Cell(x, y) = Word(row + 2 * x);
    }
    if (PackedStream.Overrun())
        return false;
    LevelWidth = h.Width;
    LevelHeight = h.Height;
    return true;
}

bool DecodeBlockTable(const uint8_t* stream, size_t size, const LevelHeader& h)
{
    std::memset(BlockTable, 0, sizeof BlockTable);
    PackedStream.Begin(stream, size);
    PackedStream.Read(reinterpret_cast<uint8_t*>(BlockTable), h.BlockBytes);
    BlockTableToHostOrder();
    return !PackedStream.Overrun();
}

// Columns s, s + 1, ... up to the first whose row-0 Tag is 0, never past
// column 158: the switch pairs (rows 0 and 1).
int SwitchColumnsEnd(int s)
{
    int c = s;
    while (c <= 158 && GetTag(c, 0) != TagNone)
        ++c;
    return c;
}

} // namespace

// ---------------------------------------------------------------------------
// Loading

bool LoadLevelDataFromBytes(const uint8_t* header, size_t headerSize, const uint8_t* map, size_t mapSize,
                            const uint8_t* blocks, size_t blocksSize)
{
    LevelHeader h;
    if (!ApplyHeader(header, headerSize, h))
        return false;
    if (!DecodeMap(map, mapSize, h))
        return false;
    return DecodeBlockTable(blocks, blocksSize, h);
}

namespace {

class ArchiveEntries final : public LevelEntries {
public:
    bool Read(int entry, uint8_t* buffer, uint32_t& bytesRead, uint32_t maxSize) override
    {
        return ReadEntry(entry, buffer, bytesRead, maxSize);
    }
};

} // namespace

LevelEntries& ArchiveLevelEntries()
{
    static ArchiveEntries archive;
    return archive;
}

void MemoryLevelEntries::Set(int headerEntry, int mapEntry, int blockEntry, std::vector<uint8_t> header,
                             std::vector<uint8_t> map, std::vector<uint8_t> blocks)
{
    numbers_[0] = headerEntry;
    numbers_[1] = mapEntry;
    numbers_[2] = blockEntry;
    data_[0] = std::move(header);
    data_[1] = std::move(map);
    data_[2] = std::move(blocks);
}

bool MemoryLevelEntries::Read(int entry, uint8_t* buffer, uint32_t& bytesRead, uint32_t maxSize)
{
    for (int i = 0; i < 3; ++i) {
        if (numbers_[i] != entry)
            continue;
        // Longer than the reader's buffer: unreadable, as a damaged entry is.
        if (data_[i].size() > maxSize)
            return false;
        std::copy(data_[i].begin(), data_[i].end(), buffer);
        bytesRead = static_cast<uint32_t>(data_[i].size());
        return true;
    }
    return ReadEntry(entry, buffer, bytesRead, maxSize);
}

bool LoadLevelData(LevelEntries& from, int headerEntry, int mapEntry, int blockEntry)
{
    uint8_t header[LevelHeaderBytes];
    uint32_t got = 0;
    LevelHeader h;
    if (!from.Read(headerEntry, header, got, LevelHeaderBytes) || !ApplyHeader(header, got, h))
        return false;
    if (!from.Read(mapEntry, RawStreamBuffer, got, RawStreamBufferSize) || !DecodeMap(RawStreamBuffer, got, h))
        return false;
    if (!from.Read(blockEntry, RawStreamBuffer, got, RawStreamBufferSize))
        return false;
    return DecodeBlockTable(RawStreamBuffer, got, h);
}

bool LoadLevelData(int headerEntry, int mapEntry, int blockEntry)
{
    return LoadLevelData(ArchiveLevelEntries(), headerEntry, mapEntry, blockEntry);
}

// ---------------------------------------------------------------------------
// Lookups

BlockRecord GetBlock(int x, int y)
{
    if (!InMap(x, y))
        return EdgeBlock;
    return Resolve(StoredBlock(x, y));
}

uint8_t GetSolid(int x, int y) { return GetBlock(x, y).Solid; }
uint8_t GetTag(int x, int y) { return GetBlock(x, y).Tag; }

void MarkCellUsed(int x, int y)
{
    if (InMap(x, y))
        Cell(x, y) |= CellUsedFlag;
}

void ClearCellUsed(int x, int y)
{
    if (InMap(x, y))
        Cell(x, y) &= CellBlockMask;
}

MapCell GetCell(int x, int y) { return InMap(x, y) ? Cell(x, y) : 0; }

void SetCell(int x, int y, MapCell value)
{
    if (InMap(x, y))
        Cell(x, y) = value;
}

int CountAnimationColumns()
{
    int n = 0;
    while (n < MapColumns && GetTag(n, 0) == TagStart)
        ++n;
    return n;
}

// ---------------------------------------------------------------------------
// Animations

void BuildAnimationTable()
{
    std::memset(Animations, 0, sizeof Animations);
    AnimationCount = 0;
    const int n = CountAnimationColumns();
    LevelFirstColumn = n;
    for (int j = 0; j < n && AnimationCount < MaxAnimations; ++j) {
        // k: the row just looked at, a marker while it has Tag 255.
        int k = 0;
        while (k + 1 < MapRows && StoredBlock(j, k).Tag == TagStart && AnimationCount < MaxAnimations) {
            Animation& a = Animations[AnimationCount++];
            a.Column = static_cast<uint8_t>(j);
            a.FirstRow = static_cast<uint8_t>(k + 1);
            a.Frame = 0;
            a.Hold = 0;
            // The row after the marker is always a frame; the sequence runs
            // to the next empty block, or to the bottom of the column.
            int row = k + 2;
            while (row < MapRows && !IsEmptyBlock(StoredBlock(j, row)))
                ++row;
            a.Length = static_cast<uint8_t>(row - (k + 1));
            k = row;
        }
    }
}

void AdvanceAnimations()
{
    for (int i = 0; i < AnimationCount; ++i) {
        Animation& a = Animations[i];
        if (a.Hold > 0) {
            --a.Hold;
            continue;
        }
        // A frame index past the end (left by a skip marker on the last
        // frame) starts again at 0 as well.
        ++a.Frame;
        if (a.Frame >= a.Length)
            a.Frame = 0;
        const BlockRecord* frame = &CurrentFrame(a);
        a.Hold = frame->Tag;
        if (frame->Solid == SolidAnimated) {
            ++a.Frame;
            a.Hold = CurrentFrame(a).Tag;
        }
    }
}

// ---------------------------------------------------------------------------
// View cache and cell drawing

void BuildViewBlockCache()
{
    // From the first to the last block column and row that show in the view
    // (a view that is not on the cell grid shows part of one more of each).
    const int i1 = EndBlockColumn(), j1 = EndBlockRow();
    for (int j = FirstBlockRow(); j <= j1; ++j) {
        const int y = Camera.cellY + j;
        for (int i = FirstBlockColumn(); i <= i1; ++i) {
            const int x = Camera.cellX + i;
            BlockRecord& out = ViewBlockCache[j][i];
            if (!InMap(x, y)) {
                out = EmptyBlock;
                continue;
            }
            const MapCell cell = Cell(x, y);
            out = Resolve(Block(cell & CellBlockMask));
            if (cell & CellUsedFlag)
                out.Tag = 0;
        }
    }
}

void DrawCellBlocks(int x, int y, const BlockRecord& block, bool clipped)
{
    const bool aFront = (block.LayerA & GraphicForeground) != 0;
    const bool aOpaque = (block.LayerA & GraphicOpaque) != 0;
    const bool bOpaque = (block.LayerB & GraphicOpaque) != 0;
    if (!aFront && !bOpaque)
        DrawBlockGraphic(x, y, block.LayerA, block.ShadeA, clipped);
    if (!(aFront && aOpaque))
        DrawBlockGraphic(x, y, block.LayerB, block.ShadeB, clipped);
}

void DrawCellForeground(int x, int y, const BlockRecord& block, bool clipped)
{
    if (block.LayerA & GraphicForeground)
        DrawBlockGraphic(x, y, block.LayerA, block.ShadeA, clipped);
}

// ---------------------------------------------------------------------------
// Map changes

void ToggleSwitchBlocks(int id)
{
    const int s = CountAnimationColumns();
    const int end = SwitchColumnsEnd(s);
    for (int c = s; c < end; ++c) {
        if (GetTag(c, 0) != id && GetTag(c, 1) != id)
            continue;
        const MapCell a = Cell(c, 0), b = Cell(c, 1);
        if (a == b)
            continue; // nothing would change
        for (int x = s; x < MapColumns; ++x) {
            const bool switchColumn = x < end;
            for (int y = switchColumn ? 2 : 0; y < MapRows; ++y) {
                MapCell& cell = Cell(x, y);
                if (cell == a)
                    cell = b;
                else if (cell == b)
                    cell = a;
                else
                    continue;
                if (SwitchCellHook && x >= Camera.cellX - 3 && x <= Camera.cellX + 19 &&
                    y >= Camera.cellY - 3 && y <= Camera.cellY + 15)
                    SwitchCellHook(x, y, 0, 0, 0);
            }
        }
    }
}

void StripeFill()
{
    int c = CountAnimationColumns();
    while (c < 159 && GetTag(c, 0) != TagNone)
        ++c;
    ++c;
    if (c >= 159 || GetTag(c, 0) != TagBarrier)
        return;
    ++c;
    while (c < 159 && GetTag(c, 0) != TagBarrier)
        ++c;
    ++c;
    if (c >= 159)
        return;
    for (; c < 159 && GetTag(c, 0) != TagBarrier; ++c) {
        const MapCell a = Cell(c, 0), b = Cell(c, 1);
        int r = 0;
        while (r < 111 && GetTag(c, r) != TagBarrier)
            ++r;
        if (r >= 111)
            continue;
        for (int y = r + 1; y < 111 && GetTag(c, y) != TagBarrier; ++y)
            Cell(c, y) = (y & 1) ? b : a;
    }
}

MapPosition FindStartMarker()
{
    StartMarker = {};
    for (int x = CountAnimationColumns(); x < MapColumns; ++x)
        for (int y = 0; y < MapRows; ++y)
            if (GetTag(x, y) == TagStart) {
                StartMarker = {x, y};
                return StartMarker;
            }
    return StartMarker;
}

void ResetLevelMap()
{
    std::memset(LevelMap, 0, sizeof LevelMap);
    std::memset(BlockTable, 0, sizeof BlockTable);
    std::memset(Animations, 0, sizeof Animations);
    std::memset(ViewBlockCache, 0, sizeof ViewBlockCache);
    AnimationCount = 0;
    LevelWidth = LevelHeight = LevelFirstColumn = 0;
    SwitchCellHook = nullptr;
    StartMarker = {};
}

} // namespace wob
