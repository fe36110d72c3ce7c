#pragma once
// Spawn-request kinds: what the objects, the object engine, the duck and the
// play step ask the level tick for (SpawnRequest::kind). A request carries
// two byte values and a position; the level content handles it when its
// delay has run out. Kinds not listed are ignored.
#include <cstdint>

namespace wob {

enum SpawnKind : uint8_t {
    // The end of the queue's due requests.
    RequestNone = 0,
    // A hit: the hit sound and a star (stomps, kicks, shots).
    RequestHitStar = 1,
    // A splash into water (value2 1) or out of it (value1 1); plain, both 0.
    RequestSplash = 2,
    // The duck is hurt: a heart less, or his death.
    RequestHurt = 4,
    // The sparkles round a star or a super heart, every frame.
    RequestSparkles = 5,
    // An object broken into value1 pieces.
    RequestDebris = 6,
    // The duck touched a check point.
    RequestCheckpoint = 8,
    // A message: value1 the message, value2 its variant.
    RequestMessage = 9,
    // The duck is on the ground (with a power-up): the stomp chain ends.
    RequestOnGround = 10,
    // The duck landed on the boss.
    RequestBossHit = 12,
    // An object that reports leaving its area has left it.
    RequestLeftView = 13,
    // The chime of a current taking the duck or letting him go.
    RequestCurrentChime = 14,
    // Bubbles: the duck is at the water line.
    RequestBubbles = 15,
    // A puff at the duck's feet: he skids round.
    RequestPuff = 16,
    // An object that reports its end changed form or went: value1 its
    // kind, value2 its spawn code.
    RequestObjectGone = 18,
    // The duck plunged in and is hidden: the splash.
    RequestPlunge = 19,
    // The duck's quack when he blinks.
    RequestQuack = 20,
    // The play step: the level starts, restarts after a lost life, ends.
    RequestLevelStart = 21,
    RequestLevelRestart = 22,
    RequestLevelEnd = 23,
    // A pick-up: value1 what was picked up (below).
    RequestPickUp = 24,
    // A crate broken from below: value1 how, value2 the crate's code.
    RequestCrate = 25,
};

// The pick-up value the duck sends himself: show the bonus word.
constexpr uint8_t PickUpBonusWord = 128;

} // namespace wob
