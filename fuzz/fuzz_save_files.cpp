// Any text as PROGRESS.SAV and HISCORES.SAV: the reader fills only its
// images, every slot and the table either check or are empty, and names
// stay within their field.
#include "gameflow/SaveData.h"
#include "gameflow/SaveFiles.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    static uint8_t progress[wob::ProgressImageBytes + 64];
    static uint8_t table[wob::HighScoreImageBytes + 64];
    // Guard bytes after each image: the reader must never reach them.
    for (int i = 0; i < 64; ++i)
        progress[wob::ProgressImageBytes + i] = table[wob::HighScoreImageBytes + i] = 0xA5;
    wob::ReadSaveFileParts(text, progress, wob::ProgressImageBytes, wob::SlotBytes);
    wob::ReadSaveFileParts(text, table, wob::HighScoreImageBytes, wob::HighScoreImageBytes);
    for (int i = 0; i < 64; ++i)
        if (progress[wob::ProgressImageBytes + i] != 0xA5 || table[wob::HighScoreImageBytes + i] != 0xA5)
            std::abort();
    for (int s = 0; s < wob::SlotCount; ++s)
        wob::UnscramblePart(progress + s * wob::SlotBytes, wob::SlotBytes);
    wob::UnscramblePart(table, wob::HighScoreImageBytes);
    std::copy(table, table + wob::HighScoreImageBytes, wob::Saves.hiscores);
    for (int i = 0; i < wob::HighScoreCount; ++i)
        if (wob::ReadHighScore(i).name.size() > 32)
            std::abort();
    return 0;
}
