#pragma once
// The object sprite bank: one number per picture the object catalogue shows,
// either as a type's static picture or as a frame of an animation. Pictures
// of an animation are numbered one after another from its first picture.
//
// The bank holds no art yet: every entry is empty, and the object engine
// draws nothing for an object whose picture is empty (it still moves,
// collides and runs its animations and sequences). The art arrives as
// constant picture data in ObjectSpriteBank, number by number.
#include <cstdint>

namespace wob {

enum ObjectSprite : uint16_t {
    SpriteNone = 0, // no picture (invisible types)

    // Static pictures.
    SpriteLetter1,  // the seven letters of the bonus word, in order
    SpriteLetter2,
    SpriteLetter3,
    SpriteLetter4,
    SpriteLetter5,
    SpriteLetter6,
    SpriteLetter7,
    SpriteFountain,
    SpriteFountainHigh,
    SpriteJet,      // points right; the left jet shows it mirrored
    SpriteBumpBlock,
    SpritePlatform,
    SpriteBridgePlank,
    SpriteFallingPlank,
    SpriteCheckPoint,
    SpriteFish,
    SpriteEasterEgg,
    SpriteEasterEgg2,
    SpriteBreakBlock,
    SpriteArch,
    SpriteSwitchBlock1,
    SpriteSwitchBlock2,
    SpriteSwitchBlock3,
    SpriteSwitchBlock4,
    SpriteSwitchBlock5,
    SpriteSwitchBlock6,
    SpriteSwitchBlock7,
    SpriteCrateDebris,
    SpriteShard,
    SpriteShot,
    SpriteBossBallFalling,
    SpriteBossBomb,
    SpriteBossOrbiterLarge,
    SpriteBossOrbiter,
    SpriteBossBody,

    // Looping animations: the first picture of each, and as many after it
    // as the animation has frames.
    SpriteCoinFirst,                                   // loop 1, 8 pictures
    SpriteDiamondFirst = SpriteCoinFirst + 8,          // loop 2, 2
    SpriteHeartFirst = SpriteDiamondFirst + 2,         // loop 3, 2
    SpriteExtraLifeFirst = SpriteHeartFirst + 2,       // loop 4, 2
    SpriteCrateFirst = SpriteExtraLifeFirst + 2,       // loop 9, 2
    SpriteCheckPointTakenFirst = SpriteCrateFirst + 2, // loop 10, 26
    SpriteCrabFirst = SpriteCheckPointTakenFirst + 26, // loop 16, 2
    SpriteCaterpillarFirst = SpriteCrabFirst + 2,      // loop 17, 2
    SpriteCaterpillarFastFirst = SpriteCaterpillarFirst + 2, // loop 18, 2
    SpriteWormFirst = SpriteCaterpillarFastFirst + 2,  // loop 19, 2
    SpriteBatFirst = SpriteWormFirst + 2,              // loop 20, 2
    SpriteBirdFirst = SpriteBatFirst + 2,              // loop 21, 2
    SpriteBirdFastFirst = SpriteBirdFirst + 2,         // loop 22, 2
    SpriteFlyingFishFirst = SpriteBirdFastFirst + 2,   // loop 23, 4
    SpriteSpareWalkFirst = SpriteFlyingFishFirst + 4,  // loop 24, 2: a walk cycle no type shows yet
    SpriteStarFirst = SpriteSpareWalkFirst + 2,        // loop 25, 4
    SpriteRollingBall = SpriteStarFirst + 4,           // loop 26, 1 (the ball at rest)
    SpriteRollingShellFirst = SpriteRollingBall + 1,   // loop 27, 2
    SpriteHopperFirst = SpriteRollingShellFirst + 2,   // loop 28, 2
    SpriteSpareStill = SpriteHopperFirst + 2,          // loop 29, 1: a still picture no type shows yet
    SpriteBossArmFirst = SpriteSpareStill + 1,         // loop 30, 4
    SpriteBouncerFirst = SpriteBossArmFirst + 4,       // loop 31, 2 (the boss ball and the bouncer)
    SpriteCloudFirst = SpriteBouncerFirst + 2,         // loop 32, 2
    SpriteSnailFirst = SpriteCloudFirst + 2,           // loop 33, 2
    SpriteStiltFirst = SpriteSnailFirst + 2,           // loop 34, 6
    SpriteHedgehogFirst = SpriteStiltFirst + 6,        // loop 35, 2
    SpriteBirdGlideFirst = SpriteHedgehogFirst + 2,    // loop 36, 2

    // One-shot sequences.
    SpriteCollectFirst = SpriteBirdGlideFirst + 2,     // sequence 1, 4
    SpriteGlintFirst = SpriteCollectFirst + 4,         // sequence 2, 3
    SpriteHitStarFirst = SpriteGlintFirst + 3,         // sequence 3, 4
    SpriteSplashSideFirst = SpriteHitStarFirst + 4,    // sequence 4, 4
    SpriteSplashFirst = SpriteSplashSideFirst + 4,     // sequence 5, 4
    SpriteStarTrailFirst = SpriteSplashFirst + 4,      // sequence 6, 3
    SpriteShotBurstFirst = SpriteStarTrailFirst + 3,   // sequence 7, 3
    SpriteCrumbleFirst = SpriteShotBurstFirst + 3,     // sequence 8, 12
    SpriteSparkleFirst = SpriteCrumbleFirst + 12,      // sequence 9, 3
    SpriteExplosionFirst = SpriteSparkleFirst + 3,     // sequence 11, 6
    SpriteCloudPuffFirst = SpriteExplosionFirst + 6,   // sequence 12, 4
    SpriteTurtleFirst = SpriteCloudPuffFirst + 4,      // sequence 13, 6
    SpriteHiddenBlockFirst = SpriteTurtleFirst + 6,    // sequence 14, 12
    SpriteHiddenFadeFirst = SpriteHiddenBlockFirst + 12, // sequence 15, 4
    SpriteBubbleFirst = SpriteHiddenFadeFirst + 4,     // sequence 31, 3
    SpriteArchHalfFirst = SpriteBubbleFirst + 3,       // sequence 32, 3

    ObjectSpriteCount = SpriteArchHalfFirst + 3,
};

// The picture of every number, cellWidth x cellHeight palette indices of
// the type that shows it (0 transparent); null while the picture is not
// drawn yet.
extern const uint8_t* const ObjectSpriteBank[ObjectSpriteCount];

inline const uint8_t* ObjectSpritePicture(int number)
{
    return number > SpriteNone && number < ObjectSpriteCount ? ObjectSpriteBank[number] : nullptr;
}

} // namespace wob
