#pragma once
// The object catalogue: every object type of the game (the constant records
// the object engine's objects point to), and the looping animations and
// one-shot sequences they show. The spawner turns the object codes of the
// map into objects of these types; the level tick and the boss make the
// others (loose pick-ups, debris, splashes, the boss's parts).
#include <cstdint>

#include "play/objects/Objects.h"

namespace wob {

// Every type, under the name the level designers and the level tick use.
enum class ObjectTypeId : uint8_t {
    none = 0,
    // Made from map codes, or by the level tick and the boss.
    coin, coinFalling, coinLoose, coinFallingLoose,
    diamond, diamondFalling, diamondLoose, diamondFallingLoose,
    heart, superHeart, extraLife, star,
    letter1, letter2, letter3, letter4, letter5, letter6, letter7,
    fountain, fountainHigh, jetRight, jetLeft, bumpBlock,
    platform, platformPaired, platformTinted, platformQuiet, platformRise,
    cloud, cloudTrail, bridgeShort, bridgeLong, fallingPlank, checkPoint,
    crab, caterpillar, caterpillarFast, rollingBall, worm, bat,
    birdGlide, bird, birdFast, flyingFish, hopper, fish, snail, turtle,
    bouncer, stilt, hedgehog,
    easterEgg, easterEgg2, breakBlock, hiddenBlock,
    arch, archHalfLeft, archHalfRight,
    switchBlock1, switchBlock2, switchBlock3, switchBlock4, switchBlock5, switchBlock6, switchBlock7,
    crate, hiddenCrate,
    hitStar, starTrail, sparkle, crateDebris, shard,
    splashRight, splashLeft, splash, bubble, shot, explosion,
    bossBallFalling, bossBall, bossBomb, bossOrbiterLarge, bossOrbiter, bossArm, bossBody,
    // Forms that objects only turn into.
    collected, collectedFalling,
    knockedOutCrab, knockedOutCaterpillar, knockedOutCaterpillarFast, knockedOutWorm, knockedOutBat,
    knockedOutBirdGlide, knockedOutBird, knockedOutBirdFast, knockedOutFlyingFish, knockedOutHopper,
    knockedOutFish, knockedOutSnail, knockedOutTurtle, knockedOutBouncer, knockedOutStilt,
    knockedOutHedgehog, knockedOutShell,
    rollingShell, cloudPuff, checkPointTaken, breakBlockHit,
    hiddenBlockShown, hiddenBlockFading, hiddenBlockBlink,
    archFalling, shotBurst, bossBodyFalling,
    count
};
constexpr int ObjectTypeCount = static_cast<int>(ObjectTypeId::count);

// The record of a type; null for none and for numbers outside the catalogue.
const ObjectType* ObjectTypeRecord(ObjectTypeId id);
// The type a record belongs to (none for a record outside the catalogue).
ObjectTypeId ObjectTypeOf(const ObjectType* record);
// A type's static picture (null when animated or invisible): one of the
// compiled-in object pictures, cellWidth x cellHeight of the type.
const uint8_t* ObjectTypePicture(ObjectTypeId id);

// One frame of an animation as the catalogue writes it: how many ticks it
// shows and which of the compiled-in object pictures (null for a frame no
// picture is drawn for; the object still runs through it, unseen).
struct AnimationFrameRow {
    uint8_t ticks;
    const uint8_t* picture;
};
// An animation of the catalogue: its number (a looping animation's, or a
// sequence's low byte) and its frames.
struct AnimationRow {
    uint8_t number;
    uint8_t frameCount;
    const AnimationFrameRow* frames;
};
extern const AnimationRow LoopingAnimations[];
extern const int LoopingAnimationCount;
extern const AnimationRow OneShotSequences[];
extern const int OneShotSequenceCount;

// Registers the looping animations and the one-shot sequences with the
// object engine.
void RegisterObjectAnimations();

} // namespace wob
