#pragma once
// Wobbert's pictures, painted at build time from assets/hero and compiled
// into the program: his eleven animation sequences and the extra pictures
// that the level tick draws while he is hurt, dies or dives.
//
// Every picture is a sprite image: width x height bytes, top row first,
// pixel 0 see-through, in the duck's own colours 1..15 of the game palette.
// All of them face right.
#include <cstdint>

namespace wob {

// The hero's box, the same for every frame: centred on his X, its bottom at
// his feet.
constexpr uint8_t HeroCollisionWidth = 18;
constexpr uint8_t HeroCollisionHeight = 26;

// One frame of a sequence (12 bytes of data plus the picture). A sequence
// is an array of these ended by a frame of duration 0.
struct HeroFrame {
    uint8_t duration;        // frames shown; 0 ends the sequence
    uint8_t width;           // 20
    uint8_t height;          // 28, or 29 in the water
    int8_t offsetY;          // pixels the picture is drawn below the feet
    uint8_t collisionWidth;  // HeroCollisionWidth
    uint8_t collisionHeight; // HeroCollisionHeight
    uint8_t facing;          // 1 = the picture faces right
    uint8_t reserved;
    const uint8_t* image;
};

struct HeroSequence {
    const HeroFrame* frames; // ended by a frame of duration 0
    int count;               // frames before that end
};

// In order: standing (with its idle animation), walking, running, jumping,
// start of a fall, falling, swimming, swimming in place, turning, and the
// two blink pictures (shut eyes; shut eyes with a quack) that the idle
// animation borrows.
constexpr int HeroSequenceCount = 11;
enum HeroSequenceIndex {
    HeroStanding = 0,
    HeroWalking,
    HeroRunning,
    HeroJumping,
    HeroFallStart,
    HeroFalling,
    HeroSwimming,
    HeroSwimmingInPlace,
    HeroTurning,
    HeroBlink,
    HeroBlinkQuack,
};
extern const HeroSequence HeroSprites[HeroSequenceCount];

struct HeroPicture {
    const uint8_t* image;
    uint8_t width;
    uint8_t height;
};

// Knocked silly: alternates with the standing picture while he dies.
extern const HeroPicture HeroHurt;
// Tipping over at a dive spot, 20 x 28, drawn 3 pixels lower than standing.
constexpr int HeroDivePoseCount = 3;
extern const HeroPicture HeroDivePoses[HeroDivePoseCount];
// The upside-down duck going under, cut into three 20 x 14 strips from top
// (the kicking feet) to bottom (the head), drawn apart as he sinks.
constexpr int HeroDiveStripCount = 3;
extern const HeroPicture HeroDiveStrips[HeroDiveStripCount];
// The churned water over the sinking duck, 20 x 28, two patterns shown in
// turn every tick.
constexpr int HeroWaterOverlayCount = 2;
extern const HeroPicture HeroWaterOverlay[HeroWaterOverlayCount];

} // namespace wob
