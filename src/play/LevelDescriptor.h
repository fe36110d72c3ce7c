#pragma once
// The running level's descriptor: the play step, the hero and the world
// drawing read it; the stage table fills it from a stage's row before the
// level is loaded.
#include <cstdint>

namespace wob {

// The descriptor of a stage. The first part is constant per stage; the
// run-time part is filled when the level is loaded and when a background
// section is entered.
struct LevelDescriptor {
    const uint8_t* palette = nullptr; // 768 bytes, 6-bit components
    uint8_t BackdropDivX = 0;         // 0 fixed on screen, n = 1/n of the camera speed
    uint8_t BackdropDivY = 0;
    uint8_t reserved6[2] = {0, 0};
    uint8_t overlayThreshold = 248;
    int8_t sectionBandOffset[4] = {0, 0, 0, 0};
    uint16_t sectionScript[4] = {0, 0, 0, 0}; // backdrop script number per section, 0 = unused
    uint16_t sectionExtra[4] = {0, 0, 0, 0};  // optional extra script, 0 = none
    uint8_t sectionFill[4] = {0, 0, 0, 0};    // plain colour when backgrounds are off
    uint8_t sectionFlags[4] = {0, 0, 0, 0};   // low 4 bits snowfall, high 4 bits icy ground

    // Run time.
    uint8_t section = 0;
    uint8_t backdropMode = 0;
    uint8_t fillColour = 0;
    uint8_t particles = 0;
    uint8_t icy = 0;
    int32_t firstColumn = 0; // number of animation columns = first playable column
    int32_t reserved62 = 0;
    int32_t levelWidth = 0;  // cells
    int32_t levelHeight = 0; // cells
    int32_t backdropWidth = 256;
    int32_t backdropHeight = 256;
};

// The descriptor of the stage being played.
extern LevelDescriptor CurrentLevel;

} // namespace wob
