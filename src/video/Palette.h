#pragma once
// The game palette and the colour table of the frame image.
//
// PaletteTable is the palette the game means to show (256 entries of red,
// green, blue, each 0..63). Fades never change it: they write shaded colours
// straight into the frame image's colour table (8-bit components, the 6-bit
// value times 4), so the true palette is always there to fade back to.
//
// While the palette is frozen, palette writes (SetPalette, SetColour) only
// update PaletteTable. A screen freezes, loads its palette, fades it in with
// ShadePalette (which always shows) and thaws when the fade is over, so that
// animated colours set meanwhile cannot undo the shading.
//
// Index arguments outside 0..255 are ignored; ranges are cut to 0..255.
#include <cstdint>
#include <string_view>

namespace wob {

constexpr int PaletteSize = 768; // 256 entries x (r, g, b)

extern uint8_t PaletteTable[PaletteSize];
// Ranges saved by SavePaletteRange.
extern uint8_t PaletteBackup[PaletteSize];
// For every colour index another index (BuildRemapTable).
extern uint8_t RemapTable[256];

bool PaletteFrozen();
// The brightness offset last applied by ShadePalette (0 after SetPalette);
// the main window reads it every frame.
int PaletteShade();

// v below 0 gives 0, above 63 gives 63.
int ClampComponent(int v);

// Colour-table entry index = (4r, 4g, 4b), each modulo 256 (63 gives 252,
// 64 gives 0). The stored palette is not touched.
void SetHardwareColour(int index, int r, int g, int b);
void SetHardwareColourClamped(int index, int r, int g, int b);
// All 256 colour-table entries black; the stored palette is untouched.
void BlackHardwarePalette();
// Shows entries first..first+count-1 of a whole 768-byte palette (indexed
// absolutely, not from `first`).
void SetHardwareRange(const uint8_t* table, int first, int count);

// Stores a whole 768-byte palette; unless frozen also shows it and sets
// PaletteShade to 0.
void SetPalette(const uint8_t* table);
// Stores one entry (components kept as bytes); unless frozen also shows it.
void SetColour(int index, int r, int g, int b);
void SetColourClamped(int index, int r, int g, int b);

// PaletteTable -> PaletteBackup, and back again. The restore shows every
// restored entry, frozen or not.
void SavePaletteRange(int first, int count);
void RestorePaletteRange(int first, int count);

// Shows entries first..first+count-1 with the offsets added to the stored
// components (clamped); PaletteTable stays. PaletteShade becomes
// (dr + dg + db) / 3. Shows even while frozen. Fades run it over (0, 256)
// with v from -64 (black) to 0 (the true palette).
void ShadePalette(int first, int count, int dr, int dg, int db);
// Stores (and, unless frozen, shows) a ramp of count entries from colour 0
// towards colour 1, one step short of colour 1.
void PaletteGradient(int first, int count, int r0, int g0, int b0, int r1, int g1, int b1);
// Shows a tinted grey version of all 256 entries; PaletteTable stays.
void TintPalette(int fr, int fg, int fb, int subtract, int gain);

// r + g + b of the stored entry (0 for an index outside 0..255).
int ColourBrightness(int index);
// Index of the stored entry nearest to (r, g, b), skipping every index whose
// character code occurs in `excluded`. Ties go to the lowest index; 0 when
// no entry is near enough to count.
uint8_t NearestColour(int r, int g, int b, std::string_view excluded = {});
// RemapTable[i] = the entry nearest to stored colour i plus the offsets.
// (-12, -12, -12) maps every colour to its nearest darker one.
void BuildRemapTable(int dr, int dg, int db);
uint8_t RemapColour(uint8_t index);

void FreezePalette();
void ThawPalette();

// Stored palette, backup and remap table zeroed, not frozen, no shade. For
// tests (the colour table belongs to ResetScreen).
void ResetPalette();

} // namespace wob
