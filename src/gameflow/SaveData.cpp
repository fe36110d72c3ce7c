/*
 * Gives typed access to the save images, which stay in memory as the raw bytes of the files. The
 * read and write functions turn a slot, row and column or a table index into a byte offset in
 * Saves, then convert field by field. Scrambling and file access work on the same bytes elsewhere,
 * so the offsets here are part of the file format.
 */
#include "gameflow/SaveData.h"

#include <cstring>

namespace wob {

SaveImages Saves;

namespace {

int32_t GetI32(const uint8_t* p)
{
    // Widening to unsigned before the shifts keeps a top byte of 128 or more from overflowing a
    // signed int.
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

void PutI32(uint8_t* p, int32_t v)
{
    const uint32_t u = static_cast<uint32_t>(v);
    p[0] = static_cast<uint8_t>(u);
    p[1] = static_cast<uint8_t>(u >> 8);
    p[2] = static_cast<uint8_t>(u >> 16);
    p[3] = static_cast<uint8_t>(u >> 24);
}

uint8_t* RecordAt(int slot, int row, int column)
{
    if (slot < 0 || slot >= SlotCount || row < 0 || row > 2 || column < 0 || column > 5)
        return nullptr;
    // Each slot has 8 bytes in front, then three rows of 6 x 22 = 132 bytes. Slot 5, row 2, column
    // 5 starts at 2020 + 8 + 264 + 110 = 2402 and ends exactly at 2424.
    return Saves.progress + slot * SlotBytes + 8 + row * 132 + column * StageRecordBytes;
}

} // namespace

void ResetSaveData() { Saves = SaveImages{}; }

StageRecord ReadStageRecord(int slot, int row, int column)
{
    StageRecord r;
    const uint8_t* p = RecordAt(slot, row, column);
    if (!p)
        return r;
    r.coins = GetI32(p);
    r.diamonds = GetI32(p + 4);
    r.coinTotal = GetI32(p + 8);
    r.diamondTotal = GetI32(p + 12);
    r.score = GetI32(p + 16);
    r.energyFound = p[20];
    r.advance = p[21];
    return r;
}

void WriteStageRecord(int slot, int row, int column, const StageRecord& r)
{
    uint8_t* p = RecordAt(slot, row, column);
    if (!p)
        return;
    PutI32(p, r.coins);
    PutI32(p + 4, r.diamonds);
    PutI32(p + 8, r.coinTotal);
    PutI32(p + 12, r.diamondTotal);
    PutI32(p + 16, r.score);
    p[20] = r.energyFound;
    p[21] = r.advance;
}

void ClearSlot(int slot)
{
    if (slot < 0 || slot >= SlotCount)
        return;
    std::memset(Saves.progress + slot * SlotBytes, 0, SlotBytes);
}

HighScoreEntry ReadHighScore(int index)
{
    HighScoreEntry e;
    if (index < 0 || index >= HighScoreCount)
        return e;
    const uint8_t* p = Saves.hiscores + 8 + index * HighScoreEntryBytes;
    // A damaged length byte must not carry the name into the score, which starts at byte 33.
    const int len = p[0] > 32 ? 32 : p[0];
    e.name.assign(reinterpret_cast<const char*>(p + 1), static_cast<size_t>(len));
    // The sign is passed on as stored, because the save code keeps the completion counters in it.
    e.score = GetI32(p + 33);
    return e;
}

void WriteHighScore(int index, const HighScoreEntry& e)
{
    if (index < 0 || index >= HighScoreCount)
        return;
    uint8_t* p = Saves.hiscores + 8 + index * HighScoreEntryBytes;
    const size_t len = e.name.size() > 32 ? 32 : e.name.size();
    // Clearing first removes the tail of a longer old name.
    std::memset(p, 0, HighScoreEntryBytes);
    p[0] = static_cast<uint8_t>(len);
    std::memcpy(p + 1, e.name.data(), len);
    PutI32(p + 33, e.score);
}

} // namespace wob
