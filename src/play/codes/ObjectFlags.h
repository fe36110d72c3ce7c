#pragma once
// Object flags: the engine's rules an object type takes part in
// (ObjectType::flags), by bit. The level content's type records set them;
// the object engine applies them.
#include <cstdint>

namespace wob {

enum ObjectFlag : uint32_t {
    ObjPushApart = 1u << 0,       // pushed apart from others with this flag
    ObjShotTarget = 1u << 1,      // hit by shots
    ObjBarrier = 1u << 2,         // the barrier tag is a wall, floor and ceiling to it
    ObjFloats = 1u << 3,          // floats on deep water and wanders at random
    ObjTrail = 1u << 4,           // asks for sparkles every frame
    ObjWaitsAfterHit = 1u << 5,   // waits a while after landing or hitting a wall
    ObjDiesOnDeadly = 1u << 6,    // changes form or goes on a deadly cell or the barrier
    ObjFactorSpeed = 1u << 8,     // its start speed is multiplied by its factors
    ObjTwinKeeps = 1u << 9,       // let go only when no twin is in its area
    ObjRearms = 1u << 10,         // its cell is re-armed at the next entry when it changes form
    ObjReportsLeaving = 1u << 11, // asks the level tick when it leaves its area
    ObjStillOffView = 1u << 12,   // made without speed when its centre is outside the view
    ObjShakes = 1u << 13,         // shaken when bumped
    ObjFreesCell = 1u << 14,      // its removal frees its spawn cell
    ObjBounceRestarts = 1u << 15, // a bounce restarts its sequence
    ObjFacesHero = 1u << 16,      // drawn facing the duck
    ObjBounceHalvesVX = 1u << 17, // a bounce off a floor or ceiling halves its VX
    ObjPushApartY = 1u << 18,     // pushed apart up and down too
    ObjBossMinion = 1u << 19,     // lives a random while once the boss is finished
    ObjReportsEnd = 1u << 20,     // asks the level tick when it changes form or goes
    ObjSwitchClears = 1u << 21,   // let go when a switch is used
    ObjBounceSound = 1u << 22,    // bounces with a sound placed in stereo
};

} // namespace wob
