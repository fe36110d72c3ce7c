#pragma once
// HISCORES.SAV and PROGRESS.SAV: the high-score table with the completion
// counters, and the six save slots. Each is written as lines of hexadecimal
// digits between "-- Begin --" and "-- End --", every part scrambled with a
// random key kept in the part itself and protected by a check value, so an
// edited or damaged part reads as empty and the other parts survive.
#include <cstddef>
#include <cstdint>
#include <string>

namespace wob {

// Scrambles a part in place (seed at +0, check at +4, data after it): draws
// a fresh seed from the clock, XORs the data with the generator's bytes and
// stores the final state as the check. A part already scrambled is left.
void ScramblePart(uint8_t* part, size_t size);
// Undoes ScramblePart; a part whose check does not match becomes all zeros.
// Answers false for such a damaged part.
bool UnscramblePart(uint8_t* part, size_t size);

// The text container of one image.
std::string SaveFileText(const uint8_t* image, size_t size);
// Reads a container's text into an image of `size` bytes (zero-filled first).
void ReadSaveFileText(const std::string& text, uint8_t* image, size_t size);
// The same for an image of parts of `partSize` bytes, each with its seed and
// check in front: a part that lines inserted or lost before it have moved
// is found again by its check, so such damage empties only the part it
// falls in.
void ReadSaveFileParts(const std::string& text, uint8_t* image, size_t size, size_t partSize);

// Reads both files from the program's folder (a missing file is an empty
// one) and marks them as loaded.
void LoadSaveFiles();
// Writes both files and the settings, once: it does nothing unless the
// files were loaded in this run, and marks them as saved.
void SaveSaveFiles();
bool SaveFilesLoaded();

} // namespace wob
