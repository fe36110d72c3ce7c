#pragma once
// What the parts of the hero share: his update's steps live in Hero.cpp,
// the controls in HeroControl.cpp, what the objects do to him in
// HeroContacts.cpp, the tags under his feet in HeroFeet.cpp, the slides in
// HeroSlides.cpp and his drawing in HeroDraw.cpp.
#include "play/hero/Hero.h"

#include <cstdint>

namespace wob::hero {

// The hero's three sound cues, played by the level content.
constexpr int32_t CueJump = 268435457;
constexpr int32_t CueWaterJump = 268435458;
constexpr int32_t CueLanding = 268435459;

inline int Abs(int v) { return v < 0 ? -v : v; }

// A spawn request at once, at (x, y).
void Request(int kind, int value1, int value2, int32_t x, int32_t y);

// On his feet or swimming: the poses that take ground control and jump.
inline bool OnGroundOrSwimming(uint8_t pose)
{
    return pose == PoseStanding || pose == PoseWalking || pose == PoseSwimming;
}

// His box in cells, now and after this frame's move.
struct BoxCells {
    int pixelX, pixelY; // feet centre now, pixels
    int nextPixelX, nextPixelY;
    int left, right, top, bottom; // columns and rows now
    int nextLeft, nextRight, nextTop, nextBottom;
};
BoxCells BoxCellsNow(int width, int height);

// What the box tests of one frame found.
struct BoxTest {
    int width = 0, height = 0; // his collision box, pixels
    BoxCells cells{};
    int moveX = 0;           // his move across this frame, platform included
    bool crossed = false;    // his box enters new columns
    bool blocked = false;    // by a wall
    bool entered = false;    // his feet enter a new row
    bool supported = false;  // by a floor
    bool ceiling = false;    // his head hit one
};

// Controls (HeroControl.cpp): every ControlPeriod frames.
void ApplyControls();

// The events objects sent him (HeroContacts.cpp).
void CarryOutEvents(HeroEventList& list);

// Feet (HeroFeet.cpp).
void ReadFeetCodes(const BoxTest& box);
void CheckLandingCodes(int column, int row);

// Slides (HeroSlides.cpp).
void LeaveSlide();
bool LookForSlide();
void RideSlide(BoxTest& box);
bool OnSteepSlideTowards(int direction);

// Drawing (HeroDraw.cpp).
const HeroSequence* Sequence(int index);
void SetOverride(int index);

} // namespace wob::hero
