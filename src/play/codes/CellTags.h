#pragma once
// Cell tags: the marker byte of a block (BlockRecord::Tag). One byte carries
// everything a level designer puts on a cell: the start, the animation
// columns, the stripe region, object codes for the spawner, the marks the
// duck reacts to when his feet are on them, the marks the objects react to,
// and the small numbers (modifiers) the cell above an object, exit, sign or
// dive spot carries. The names are those of the stage sources' marks
// (assets/stages/marks.legend), so a code reads the same in a stage, in the
// engine and in the tools.
//
// An animated cell reads as tag 0; a cell whose used flag is set yields no
// object code to the spawner.
#include <cstdint>

namespace wob {

enum CellTag : uint8_t {
    // 0..15 never spawn anything: they are modifiers of the cell below.
    // TagNone also ends the switch columns in row 0.
    TagNone = 0,
    // Above a deadly cell: the death with a cry of hurt, behind the
    // foreground.
    ModifierHurtDeath = 1,
    // Above deep water: the water's edge, where he leaves the water.
    ModifierWaterEdge = 1,
    // Beside a dive spot or a door (one cell left and right of the cell
    // above it): the backdrop keeps its offset through the dive.
    ModifierKeepBackdrop = 7,
    LastModifier = 15,

    // Things to collect (modifier: placement within the cell).
    TagCoin = 16,
    TagCoinFalling = 17,
    TagDiamond = 18,
    TagDiamondFalling = 19,
    TagLetterW = 25, // the seven letters of the bonus word, in order
    TagLetterO = 26,
    TagLetterB = 27,
    TagLetterB2 = 28,
    TagLetterE = 29,
    TagLetterR = 30,
    TagLetterT = 31,
    // Jets, bump blocks and fountains, by modifier.
    TagJet = 32,

    // Duck, feet: the boss music starts (modifier 0 at once, else after the
    // flute run-up).
    TagBossMusic = 58,
    // Duck, feet: a hint sign (shows the bonus word, or the way to the
    // exit once the stage's share is found).
    TagHint = 59,
    TagEasterEgg = 60,   // only on Easter day
    TagEasterBlock = 61, // a break block, only on Easter day
    TagHiddenBlock = 62,
    TagBreakBlock = 63,
    TagPlatform = 64,    // moving platforms and clouds, by modifier
    TagBridge = 66,
    TagFallingPlank = 68,
    // Duck, feet: a message sign; the modifier above is the message, the
    // cell above that its variant.
    TagMessage = 72,
    // Duck, feet: wrap cells. Walking onto one carries him, the camera,
    // the backdrop and the objects to its partner along the row (right and
    // left) or the column (down and up); the view looks unchanged.
    TagWrapRight = 74,
    TagWrapLeft = 75,
    TagWrapDown = 76,
    TagWrapUp = 77,
    TagCheckpoint = 78,
    // Two roles: in row 0 and inside the columns of the stripe region it
    // marks the spans the game fills with the striped blocks (a waterfall)
    // at every entry into the level; anywhere, objects with the barrier
    // flag take it for a wall, a floor and a ceiling (the stage sources'
    // '|' mark).
    TagBarrier = 79,
    // Duck, feet: currents. A current carries him along (hidden inside a
    // pipe) until its end cell; one entered against its direction ends.
    TagCurrentEnd = 80,
    TagCurrentRight = 81, // modifier above: speed in pixels per frame (4 or more)
    TagCurrentLeft = 82,
    TagCurrentUp = 83,
    TagCurrentDown = 84,  // modifier above: speed in pixels per frame (4 or more)
    TagCurrentInside = 85, // hides him while a current carries him
    // Streams: currents that a duck entering against them ignores instead
    // of stopping; each is its current's code + 16.
    TagStreamEnd = 96,
    TagStreamRight = 97,
    TagStreamLeft = 98,
    TagStreamUp = 99,
    TagStreamDown = 100,

    // Creatures; walkers start towards the middle of the view.
    TagCrab = 128,
    TagBird = 129,
    TagFlyingFish = 130,
    TagSnail = 131,
    TagWorm = 132, // a bat with a modifier
    TagHopper = 133,
    TagCaterpillar = 134,
    TagTurtle = 135,
    TagFish = 136,
    TagStilt = 137,
    TagHedgehog = 138,
    TagArch = 139,
    TagBouncer = 140,
    TagRollingBall = 143,

    // Crates, 176..191: the low four bits choose the contents; bit 3 set
    // breaks empty.
    TagCrateCoin = 176,
    TagCrateDiamond = 177,
    TagCrateCoins = 178,
    TagCrateDiamonds = 179,
    TagCrateHeart = 180,
    TagCrateStar = 181,
    TagCrateSuperHeart = 182,
    TagCrateLife = 183,
    TagCrateEmpty = 184,
    TagCrateLast = 191,
    // Hidden crates, 192..207: the same contents, invisible until hit
    // from below.
    TagHiddenCrateCoin = 192,
    TagHiddenCrateDiamond = 193,
    TagHiddenCrateCoins = 194,
    TagHiddenCrateDiamonds = 195,
    TagHiddenCrateHeart = 196,
    TagHiddenCrateStar = 197,
    TagHiddenCrateSuperHeart = 198,
    TagHiddenCrateLife = 199,
    TagHiddenCrateEmpty = 200,
    TagHiddenCrateLast = 207,

    // Duck, feet: a spring pad throws a falling duck up.
    TagSpring = 236,
    // Duck, feet: the exit opens whatever share has been found.
    TagOpenExit = 237,
    TagBossEntrance = 238,
    TagBoss = 239,
    // Deadly: the duck dies with his feet on it, or with his head in it
    // while rising (modifier 1: the death that shows him hurt); objects
    // with the deadly flag change form or vanish on it.
    TagDeadly = 240,
    // A door: where a dive of the same door number may come out.
    TagDoor = 242,
    // Dive spots, on the cell of the duck's upper body: pressing down dives.
    // The door number is above the spot and the backdrop section above
    // that; a dive from one comes out at the other of the pair (or a door).
    TagDive = 244,
    // Duck, landing: the row his feet enter is a pool: he swims on it.
    TagPool = 245,
    TagDiveTarget = 246,
    // Under a pool's surface: the duck landing on the row above swims;
    // objects splash entering or leaving the row above it.
    TagPoolBelow = 247,
    // Duck, feet: the exit; the modifier above is the number of stages it
    // advances. Closed until the stage's share is found.
    TagExit = 248,
    // Deep water: the duck swims slowly and sinks slowly under it
    // (modifier 1 takes him out of the water); objects are slowed in it
    // and floating objects land on it.
    TagWater = 250,
    TagSwitch = 251,
    // Duck, landing: he plunges in and is hidden, with a splash; objects
    // splash entering or leaving the row above it.
    TagSplashHide = 252,
    // Scroll-lock marks of the camera: the first only while no current
    // carries the duck.
    TagLockOutsideCurrent = 253,
    TagLock = 254,
    // The hero's start: the first such cell right of the animation
    // columns. Also the animation columns' marks: in row 0 of a column at
    // the left edge it makes the column an animation column, and on an
    // empty block inside it it starts the column's next animation.
    TagStart = 255,
};

// The modifier of a cell: the tag of the cell above when it is one.
constexpr int ModifierOf(int tagAbove) { return tagAbove <= LastModifier ? tagAbove : 0; }

} // namespace wob
