#pragma once
// PNG files of frames: the 8-bit frame with its colour table as palette, or
// an RGB picture of what was shown.
#include <cstdint>
#include <string>

namespace wob {

struct ColourTableEntry;

bool WritePalettePng(const std::string& path, const uint8_t* pixels, int width, int height,
                     const ColourTableEntry* colours);
// rgb: width x height x 3 bytes.
bool WriteRgbPng(const std::string& path, const uint8_t* rgb, int width, int height);

} // namespace wob
