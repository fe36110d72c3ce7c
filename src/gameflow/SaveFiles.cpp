#include "gameflow/SaveFiles.h"

#include "audio/Music.h"
#include "data/Archive.h"
#include "data/Clock.h"
#include "data/Files.h"
#include "data/Settings.h"
#include "gameflow/GameFlow.h"
#include "gameflow/SaveData.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>
#include <algorithm>
#include <cstdlib>

namespace wob {

namespace {

constexpr uint32_t ScrambleMultiplier = 1664525u;
constexpr uint32_t ScrambleIncrement = 1013904223u;
constexpr char BeginLine[] = "-- Begin --";
constexpr char EndLine[] = "-- End --";
constexpr char HiscoresName[] = "HISCORES.SAV";
constexpr char ProgressName[] = "PROGRESS.SAV";

bool gLoaded = false;

uint32_t GetU32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }

void PutU32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// XORs the part's data with the generator's bytes; answers the final state.
// Each plain byte is folded into the state after it is used, so that the
// final state (the check) depends on every byte of the data and not only on
// the seed: an edited byte anywhere in the part is caught.
enum class Direction { Scramble, Unscramble };
uint32_t Crypt(uint8_t* data, size_t n, uint32_t state, Direction dir)
{
    for (size_t i = 0; i < n; ++i) {
        state = state * ScrambleMultiplier + ScrambleIncrement;
        const uint8_t key = static_cast<uint8_t>(state >> 24);
        const uint8_t plain = dir == Direction::Scramble ? data[i] : static_cast<uint8_t>(data[i] ^ key);
        data[i] ^= key;
        state += plain;
    }
    return state;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 0; // a wrong digit gives a wrong byte, which the check then rejects
}


// The table's sign bits carry the two completion counters: bit k of the
// main-levels counter on entry 2k, of the expansion counter on entry 2k + 1.
void ExtractCounters()
{
    Saves.completions[0] = Saves.completions[1] = 0;
    for (int i = 0; i < HighScoreCount; ++i) {
        HighScoreEntry e = ReadHighScore(i);
        if (e.score < 0) {
            e.score = e.score == INT32_MIN ? INT32_MAX : -e.score;
            Saves.completions[i % 2] |= 1 << (i / 2);
            WriteHighScore(i, e);
        }
    }
}

void StoreCounters()
{
    for (int set = 0; set < 2; ++set) {
        int count = Saves.completions[set];
        if (count > 31)
            count = 31;
        if (count < 0)
            count = 0;
        for (int k = 0; k < 5; ++k) {
            const int i = 2 * k + set;
            HighScoreEntry e = ReadHighScore(i);
            const int32_t magnitude = e.score < 0 ? -e.score : e.score;
            e.score = (count >> k & 1) ? -magnitude : magnitude;
            WriteHighScore(i, e);
        }
    }
}

// The game writes every part scrambled, so a part read from a file with no
// seed was not written by it: it has no check to prove it whole and reads
// as empty, like any other damaged part.
void UnscrambleReadPart(uint8_t* part, size_t size)
{
    if (GetU32(part) == 0)
        std::memset(part, 0, size);
    else
        UnscramblePart(part, size);
}

} // namespace

void ScramblePart(uint8_t* part, size_t size)
{
    if (size < 8 || GetU32(part) != 0)
        return;
    const uint32_t seed = ClockSeed();
    PutU32(part, seed);
    PutU32(part + 4, Crypt(part + 8, size - 8, seed, Direction::Scramble));
}

bool UnscramblePart(uint8_t* part, size_t size)
{
    if (size < 8)
        return false;
    const uint32_t seed = GetU32(part);
    if (seed == 0)
        return true;
    PutU32(part, 0);
    const uint32_t state = Crypt(part + 8, size - 8, seed, Direction::Unscramble);
    if (state != GetU32(part + 4)) {
        std::memset(part, 0, size);
        return false;
    }
    PutU32(part + 4, 0);
    return true;
}

std::string SaveFileText(const uint8_t* image, size_t size)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string t = std::string(BeginLine) + "\r\n";
    for (size_t i = 0; i < size; ++i) {
        t.push_back(digits[image[i] >> 4]);
        t.push_back(digits[image[i] & 15]);
        if (i % 32 == 31 || i + 1 == size)
            t += "\r\n";
    }
    t += std::string(EndLine) + "\r\n";
    return t;
}

namespace {

// The data lines of a container: those after "-- Begin --" up to "-- End --"
// or the end of the text; none when the file has no begin line.
std::vector<std::string_view> DataLines(const std::string& text)
{
    std::vector<std::string_view> lines;
    size_t pos = 0;
    auto nextLine = [&text, &pos](std::string_view& line) {
        if (pos >= text.size())
            return false;
        size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        line = std::string_view(text).substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        return true;
    };
    std::string_view line;
    bool begun = false;
    while (nextLine(line))
        if (line == BeginLine) {
            begun = true;
            break;
        }
    if (!begun)
        return lines;
    while (nextLine(line) && line != EndLine)
        lines.push_back(line);
    return lines;
}

// Lays lines out as the container does: line L holds the bytes from
// L x 32 on, a line longer than 64 digits spilling into the next line's
// places (which that line then overwrites). Lines from `firstLine` on go to
// the bytes from `firstLine + shift` lines on. Only the image bytes
// [from, to) are wanted; they go to out[0 .. to - from).
void PlaceLines(const std::vector<std::string_view>& lines, uint8_t* out, size_t from, size_t to, long shift)
{
    const long firstLine = static_cast<long>(from / 32) + shift;
    const long lastLine = static_cast<long>((to + 31) / 32) + shift;
    for (long L = std::max(0L, firstLine - 4); L < lastLine && L < static_cast<long>(lines.size()); ++L) {
        const std::string_view line = lines[static_cast<size_t>(L)];
        const long base = (L - shift) * 32;
        for (size_t k = 0; k + 1 < line.size(); k += 2) {
            const long at = base + static_cast<long>(k / 2);
            if (at >= static_cast<long>(to))
                break;
            if (at >= static_cast<long>(from))
                out[at - static_cast<long>(from)] =
                    static_cast<uint8_t>(HexValue(line[k]) * 16 + HexValue(line[k + 1]));
        }
    }
}

bool PartChecks(const uint8_t* part, size_t size)
{
    std::vector<uint8_t> copy(part, part + size);
    return GetU32(copy.data()) != 0 && UnscramblePart(copy.data(), size);
}

} // namespace

void ReadSaveFileText(const std::string& text, uint8_t* image, size_t size)
{
    std::memset(image, 0, size);
    const std::vector<std::string_view> lines = DataLines(text);
    // Only as many lines as the image needs are read, the last one included.
    std::vector<std::string_view> used(lines.begin(),
                                       lines.begin() + static_cast<long>(std::min(lines.size(), (size + 31) / 32)));
    PlaceLines(used, image, 0, size, 0);
}

void ReadSaveFileParts(const std::string& text, uint8_t* image, size_t size, size_t partSize)
{
    ReadSaveFileText(text, image, size);
    if (partSize < 8)
        return;
    const std::vector<std::string_view> lines = DataLines(text);
    const long expectedLines = static_cast<long>((size + 31) / 32);
    const long extra = static_cast<long>(lines.size()) - expectedLines;
    // A part that does not check where it belongs may have been moved by
    // lines inserted or lost before it: look for it a few lines either way.
    // Its check value tells the true place; a part with damage inside stays
    // damaged and the parts after it are found all the same.
    const long reach = std::min(64L, std::abs(extra) + 2);
    for (size_t start = 0; start + partSize <= size; start += partSize) {
        uint8_t* part = image + start;
        if (PartChecks(part, partSize))
            continue;
        std::vector<uint8_t> candidate(partSize);
        for (long shift = -reach; shift <= reach; ++shift) {
            if (shift == 0)
                continue;
            std::fill(candidate.begin(), candidate.end(), 0);
            PlaceLines(lines, candidate.data(), start, start + partSize, shift);
            if (PartChecks(candidate.data(), partSize)) {
                std::memcpy(part, candidate.data(), partSize);
                break;
            }
        }
    }
}

void LoadSaveFiles()
{
    std::string text;
    if (ReadWholeFile(SavesFolder() + ProgressName, text)) {
        ReadSaveFileParts(text, Saves.progress, ProgressImageBytes, SlotBytes);
        for (int s = 0; s < SlotCount; ++s)
            UnscrambleReadPart(Saves.progress + s * SlotBytes, SlotBytes);
    } else {
        std::memset(Saves.progress, 0, ProgressImageBytes);
    }
    if (ReadWholeFile(SavesFolder() + HiscoresName, text)) {
        ReadSaveFileParts(text, Saves.hiscores, HighScoreImageBytes, HighScoreImageBytes);
        UnscrambleReadPart(Saves.hiscores, HighScoreImageBytes);
        ExtractCounters();
    } else {
        std::memset(Saves.hiscores, 0, HighScoreImageBytes);
        Saves.completions[0] = Saves.completions[1] = 0;
    }
    Flow.CurrentSlot = 0;
    gLoaded = true;
}

void SaveSaveFiles()
{
    if (!gLoaded)
        return;
    StopMusic();
    ShutdownMusic();

    uint8_t table[HighScoreImageBytes];
    std::memcpy(table, Saves.hiscores, sizeof table);
    StoreCounters();
    ScramblePart(Saves.hiscores, HighScoreImageBytes);
    ReplacePlayerFile(SavesFolder() + HiscoresName, SaveFileText(Saves.hiscores, HighScoreImageBytes));
    std::memcpy(Saves.hiscores, table, sizeof table);

    uint8_t slots[ProgressImageBytes];
    std::memcpy(slots, Saves.progress, sizeof slots);
    for (int s = 0; s < SlotCount; ++s)
        ScramblePart(slots + s * SlotBytes, SlotBytes);
    ReplacePlayerFile(SavesFolder() + ProgressName, SaveFileText(slots, ProgressImageBytes));

    WriteSettings();
    gLoaded = false;
}

bool SaveFilesLoaded() { return gLoaded; }

} // namespace wob
