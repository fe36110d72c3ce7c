#pragma once
// Solid classes: how solid a block is (BlockRecord::Solid), for the duck and
// for the objects.
//
//   0..15     a mask of solid faces (0 empty, SolidTop a one-way platform,
//             SolidWall a wall); every solidity test reads a class of 16 or
//             more as having no faces
//   16..127   not solid
//   128..254  slides: bit 0 the way the slide runs down, bits 1-3 its
//             orientation
//   255       an animated cell: it shows the current frame of animation Tag
//
// Outside the map a cell reads as SolidWall, so the map's edge is a wall.
#include <cstdint>

namespace wob {

// Faces.
constexpr uint8_t SolidTop = 1;    // can be stood on; stops a fall
constexpr uint8_t SolidLeft = 2;   // its left face stops movement to the right
constexpr uint8_t SolidBottom = 4; // stops upward movement
constexpr uint8_t SolidRight = 8;  // its right face stops movement to the left
constexpr uint8_t SolidWall = 15;
// Classes from here on have no faces.
constexpr uint8_t FirstFacelessClass = 16;
constexpr uint8_t SolidAnimated = 255;

// A class that has all the faces of mask.
constexpr bool HasFaces(int solid, int mask) { return solid < FirstFacelessClass && (solid & mask) == mask; }
// A class with any of the faces of mask.
constexpr bool HasAnyFace(int solid, int mask) { return solid < FirstFacelessClass && (solid & mask) != 0; }

// Slides.
constexpr uint8_t SlideClassBit = 128;
constexpr uint8_t SlideRunsDownRight = 1; // bit 0: down towards increasing x
enum SlideOrientation : uint8_t {
    SlideSteepLower = 1,  // two cells high per cell across: the lower cell
    SlideSteepUpper = 2,  // ... the upper cell
    SlideShallowLower = 3, // one cell high per two across: the lower cell
    SlideShallowUpper = 4, // ... the upper cell
};
constexpr bool IsSlideClass(int solid) { return solid >= SlideClassBit && solid < SolidAnimated; }
constexpr bool SlideDescendsRight(int solid) { return (solid & SlideRunsDownRight) != 0; }
constexpr int SlideOrientationOf(int solid) { return (solid >> 1) & 7; }
constexpr uint8_t SlideClass(SlideOrientation orientation, bool descendsRight)
{
    return static_cast<uint8_t>(SlideClassBit | orientation << 1 | (descendsRight ? SlideRunsDownRight : 0));
}

} // namespace wob
