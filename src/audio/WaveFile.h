#pragma once
// The sound-effect samples are kept next to the program as plain RIFF wave
// files: 16-bit signed mono PCM at the sample's own recorded rate.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace wob {

struct WaveData {
    int rate = 0;
    std::vector<int16_t> samples;
};

// Parses a wave file held in memory. False (and `out` left empty) for
// anything but 16-bit mono PCM, or when a chunk runs past the end.
bool ParseWave(const uint8_t* data, size_t size, WaveData& out);
bool LoadWaveFile(const std::string& path, WaveData& out);

} // namespace wob
