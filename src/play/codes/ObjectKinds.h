#pragma once
// Object kinds: the engine class of an object type (ObjectType::kind), the
// rules the object engine gives it beyond moving, colliding and drawing.
#include <cstdint>

namespace wob {

enum ObjectKind : uint8_t {
    KindPlain = 0,
    // A bridge of planks that sag under the duck (width / cellWidth planks).
    KindBridge = 1,
    // A plank that starts to fall when the duck stands on it and falls
    // faster every topValue frames.
    KindFallingPlank = 2,
    // A shot: hits what it runs into, bursts on the map.
    KindShot = 3,
    // Waits until the duck comes within slideValue columns, then takes its
    // next form (the rolling ball).
    KindRollingBall = 4,
    // Hits other objects while it moves (the rolling shell).
    KindShell = 5,
    // The boss's body, and its parts that the level content moves.
    KindBossBody = 6,
    KindBossPart = 7,
    // Shaken when bumped.
    KindShakingBlock = 8,
    // Steers towards the duck and is not slowed by water (the arch).
    KindArch = 9,
};

} // namespace wob
