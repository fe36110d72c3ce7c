/*
 * Keeps a stored palette apart from the colours shown in FrameImage, so a fade or tint can change
 * the picture and still be undone. Plain setters write the stored table and pass the colour on
 * unless the palette is frozen; shading and tinting compute shown colours from the stored ones and
 * leave those alone. Everything shown goes through SetHardwareColour, which counts real changes.
 * Colour matching and the remap table read the stored table, so shading does not affect them.
 */
#include "video/Palette.h"

#include "video/Screen.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace wob {

uint8_t PaletteTable[PaletteSize];
uint8_t PaletteBackup[PaletteSize];
uint8_t RemapTable[256];

namespace {

// While set, SetPalette and SetColour only store. Restoring, shading, tinting and the direct
// hardware setters still reach the shown colours.
bool Frozen = false;
int Shade = 0;

// Cuts first..first+count-1 to the 256 colour indices.
struct IndexRange {
    int from, to; // to exclusive
};

// The end is summed in 64 bits so a huge count cannot overflow. First -5 with count 10 gives 0..5,
// first 250 with count 10 gives 250..256, and a negative count gives an empty range.
IndexRange CutRange(int first, int count)
{
    const long long end = static_cast<long long>(first) + std::max(count, 0);
    return {std::clamp(first, 0, 256), static_cast<int>(std::clamp<long long>(end, 0, 256))};
}

void ShowStored(int index)
{
    const uint8_t* e = PaletteTable + 3 * index;
    SetHardwareColour(index, e[0], e[1], e[2]);
}

// Closeness of one component for NearestColour: (d * d + 1) squared. Entries
// that differ by more than 63 in any component can never beat the starting
// bound of 16,777,215 (64 * 64 + 1 squared is already above it), so they get
// the bound itself and drop out without a branch.
constexpr int NearestBound = 16777215;
constexpr int CostReach = 318; // target -63..318 against stored 0..255

constexpr std::array<int, 2 * CostReach + 1> MakeComponentCost()
{
    std::array<int, 2 * CostReach + 1> t{};
    for (int d = -CostReach; d <= CostReach; ++d) {
        const long long e = static_cast<long long>(d) * d + 1;
        // At d = 318 the cost is over ten thousand million, too large for a 32-bit int, hence the
        // wide type before the cut to the bound.
        const long long cost = e * e;
        t[d + CostReach] = cost < NearestBound ? static_cast<int>(cost) : NearestBound;
    }
    return t;
}

constexpr std::array<int, 2 * CostReach + 1> ComponentCost = MakeComponentCost();

// Guards the table lookups in NearestColour: a target outside -63..318 would index beyond
// ComponentCost.
bool TargetInReach(int v) { return v >= -63 && v <= 255 + 63; }

} // namespace

bool PaletteFrozen() { return Frozen; }
int PaletteShade() { return Shade; }

int ClampComponent(int v) { return v < 0 ? 0 : (v > 63 ? 63 : v); }

void SetHardwareColour(int index, int r, int g, int b)
{
    if (index < 0 || index > 255)
        return;
    // Components 0..63 widen to 0..252. The cast keeps only the low byte, so an unclamped 64 would
    // wrap to 0; callers with computed values use the clamped form.
    const ColourTableEntry e{static_cast<uint8_t>(r * 4), static_cast<uint8_t>(g * 4),
                             static_cast<uint8_t>(b * 4), 0};
    ColourTableEntry& slot = FrameImage.colours[index];
    // An unchanged colour must not raise the counter, so setting the same palette again counts as
    // no change.
    if (slot.r == e.r && slot.g == e.g && slot.b == e.b && slot.reserved == 0)
        return;
    slot = e;
    ++FrameImage.colourChanges;
}

void SetHardwareColourClamped(int index, int r, int g, int b)
{
    SetHardwareColour(index, ClampComponent(r), ClampComponent(g), ClampComponent(b));
}

void BlackHardwarePalette()
{
    for (int i = 0; i < 256; ++i)
        SetHardwareColour(i, 0, 0, 0);
}

void SetHardwareRange(const uint8_t* table, int first, int count)
{
    if (!table)
        return;
    // The table is indexed by colour number, not from the start of the range: first 16 reads from
    // byte 48.
    const IndexRange range = CutRange(first, count);
    for (int i = range.from; i < range.to; ++i)
        SetHardwareColour(i, table[3 * i], table[3 * i + 1], table[3 * i + 2]);
}

void SetPalette(const uint8_t* table)
{
    if (!table)
        return;
    std::memcpy(PaletteTable, table, PaletteSize);
    if (Frozen)
        return;
    SetHardwareRange(PaletteTable, 0, 256);
    // Reached only when the new palette is really shown; under a freeze the old shade value stays.
    Shade = 0;
}

void SetColour(int index, int r, int g, int b)
{
    if (index < 0 || index > 255)
        return;
    uint8_t* e = PaletteTable + 3 * index;
    e[0] = static_cast<uint8_t>(r);
    e[1] = static_cast<uint8_t>(g);
    e[2] = static_cast<uint8_t>(b);
    if (!Frozen)
        ShowStored(index);
}

void SetColourClamped(int index, int r, int g, int b)
{
    SetColour(index, ClampComponent(r), ClampComponent(g), ClampComponent(b));
}

void SavePaletteRange(int first, int count)
{
    // Entries keep their own positions in the backup, so any part of a saved range can be restored
    // alone, and a later save overwrites only the colours it covers.
    const IndexRange range = CutRange(first, count);
    if (range.from < range.to)
        std::memcpy(PaletteBackup + 3 * range.from, PaletteTable + 3 * range.from,
                    static_cast<size_t>(3 * (range.to - range.from)));
}

void RestorePaletteRange(int first, int count)
{
    const IndexRange range = CutRange(first, count);
    for (int i = range.from; i < range.to; ++i) {
        std::memcpy(PaletteTable + 3 * i, PaletteBackup + 3 * i, 3);
        ShowStored(i);
    }
}

void ShadePalette(int first, int count, int dr, int dg, int db)
{
    const IndexRange range = CutRange(first, count);
    for (int i = range.from; i < range.to; ++i) {
        const uint8_t* e = PaletteTable + 3 * i;
        SetHardwareColourClamped(i, e[0] + dr, e[1] + dg, e[2] + db);
    }
    // The mean of the requested offsets, before clamping and whatever the range: (-10, -10, -20)
    // gives -13.
    Shade = (dr + dg + db) / 3;
}

void PaletteGradient(int first, int count, int r0, int g0, int b0, int r1, int g1, int b1)
{
    // Dividing by count means the end colour itself is not reached: 0 to 40 over four entries
    // gives 0, 10, 20, 30. With a count of zero or less the loop never runs, so nothing is divided
    // by zero.
    for (int h = 0; h < count; ++h)
        SetColourClamped(first + h, r0 + h * (r1 - r0) / count, g0 + h * (g1 - g0) / count,
                         b0 + h * (b1 - b0) / count);
}

void TintPalette(int fr, int fg, int fb, int subtract, int gain)
{
    for (int i = 0; i < 256; ++i) {
        const uint8_t* e = PaletteTable + 3 * i;
        const int r = ClampComponent(e[0] - subtract);
        const int g = ClampComponent(e[1] - subtract);
        const int b = ClampComponent(e[2] - subtract);
        // Green weighs twice as much as red or blue. With gain 2, a stored 63, 63, 63 and no
        // subtraction give 252, so a tint component of 32 becomes 64 and is clamped to 63.
        const int lum = r * gain / 2 + g * gain + b * gain / 2;
        SetHardwareColourClamped(i, fr * lum / 126, fg * lum / 126, fb * lum / 126);
    }
}

int ColourBrightness(int index)
{
    if (index < 0 || index > 255)
        return 0;
    const uint8_t* e = PaletteTable + 3 * index;
    return e[0] + e[1] + e[2];
}

uint8_t NearestColour(int r, int g, int b, std::string_view excluded)
{
    // A target that no stored byte comes within 63 of can match nothing.
    if (!TargetInReach(r) || !TargetInReach(g) || !TargetInReach(b))
        return 0;
    // Each pointer sits at the target's own place in the table, so indexing by minus the stored
    // byte yields the cost of target minus stored without a subtraction per component.
    const int* costR = ComponentCost.data() + CostReach + r;
    const int* costG = ComponentCost.data() + CostReach + g;
    const int* costB = ComponentCost.data() + CostReach + b;

    int best = 0;
    int bestDistance = NearestBound;
    const uint8_t* e = PaletteTable;
    if (excluded.empty()) {
        for (int i = 0; i < 256; ++i, e += 3) {
            const int distance = costR[-e[0]] + costG[-e[1]] + costB[-e[2]];
            // Strictly less, so the lowest index wins a tie, and 0 is returned when nothing beats
            // the bound. Squaring twice favours several small misses over one larger: (2, 2, 2)
            // costs 75, (3, 0, 0) costs 102.
            if (distance < bestDistance) {
                bestDistance = distance;
                best = i;
            }
        }
        return static_cast<uint8_t>(best);
    }

    bool skip[256] = {};
    // Each character is a colour index; the unsigned cast keeps indices above 127 from becoming
    // negative.
    for (const char c : excluded)
        skip[static_cast<uint8_t>(c)] = true;
    for (int i = 0; i < 256; ++i, e += 3) {
        if (skip[i])
            continue;
        const int distance = costR[-e[0]] + costG[-e[1]] + costB[-e[2]];
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return static_cast<uint8_t>(best);
}

void BuildRemapTable(int dr, int dg, int db)
{
    for (int i = 0; i < 256; ++i) {
        const uint8_t* e = PaletteTable + 3 * i;
        // The table is a snapshot and must be rebuilt after the stored palette changes. Even with
        // zero offsets, duplicate colours map to the lowest index holding them.
        RemapTable[i] = NearestColour(ClampComponent(e[0] + dr), ClampComponent(e[1] + dg),
                                      ClampComponent(e[2] + db));
    }
}

uint8_t RemapColour(uint8_t index) { return RemapTable[index]; }

void FreezePalette() { Frozen = true; }
// Thawing shows nothing by itself; colours stored during the freeze appear only when something
// next sends them to the frame.
void ThawPalette() { Frozen = false; }

void ResetPalette()
{
    // Clears the stored state only; the colours in FrameImage stay as they were.
    std::memset(PaletteTable, 0, sizeof PaletteTable);
    std::memset(PaletteBackup, 0, sizeof PaletteBackup);
    std::memset(RemapTable, 0, sizeof RemapTable);
    Frozen = false;
    Shade = 0;
}

} // namespace wob
