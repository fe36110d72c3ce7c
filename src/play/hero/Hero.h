#pragma once
// Wobbert, the duck the player steers. HeroUpdate runs once per play frame
// right after the object engine: it reads the controls every third frame,
// takes the events the objects sent him, adds gravity, collides his box
// with the map, reacts to the tags under his feet (water, currents, exits,
// wraps, hints, deadly cells), rides slides and moves him. DrawHero picks
// and advances his animation and draws him.
//
// Positions and speeds are in quarter pixels: a pixel is 4 units, a cell
// 80 units wide and 56 high. X is his centre, Y his feet; VY > 0 is down.
#include <cstdint>

#include "play/codes/HeroModes.h"
#include "play/hero/HeroSprites.h"

namespace wob {

// The hero's tuning, copied from a constant at the start of every game.
// The camera reads its first five values (through CameraParams).
struct HeroParamsRecord {
    int16_t CameraMarginX = 160;
    int16_t CameraMarginTop = 45;
    int16_t CameraMarginBottom = 45;
    int16_t LookAhead = 30;
    int16_t CameraDrift = 4;
    int16_t ControlPeriod = 3;       // controls are applied every this many frames
    int16_t GroundAcceleration = 3;  // per control tick
    int16_t GroundFriction = 2;
    int16_t AirAcceleration = 3;
    int16_t AirFriction = 2;
    int16_t SlidePush = 0;
    int16_t Gravity = 1;             // per frame
    int16_t JumpSpeed = 23;
    int16_t JumpBoost = 12;          // per 256 units of horizontal speed
    int16_t WalkSpeed = 8;
    int16_t FallSpeed = 24;
    int16_t RunBonus = 4;
    int16_t RunAnimationSpeed = 14;  // above this |VX| he is drawn running
    int16_t LedgeTolerance = 3;      // pixels
    int16_t StompBounce = 16;
    int16_t BlinkTime = 105;
    int16_t Unused = 0;
    const HeroSequence* sequences[HeroSequenceCount] = {};
};
extern HeroParamsRecord HeroParams;

enum HeroPose : uint8_t {
    PoseStanding = 0,
    PoseWalking = 1,
    PoseTumbling = 2, // thrown out of a current
    PoseJumping = 3,
    PoseFalling = 5,
    PoseSwimming = 6,
};

// The slide he rides: a chain of cells of one slide class, and the line
// his feet follow along it.
struct SlideState {
    int32_t direction = 1;     // +1: the chain runs down to the right, -1: to the left
    int32_t orientation = 0;   // a SlideOrientation
    int32_t columnStep = 1;    // from one cell of the chain to the next: columns across
    int32_t rowStep = 1;       // ... and rows down (2 on a steep slide)
    int32_t linePointX = 0, linePointY = 0; // a point of the line, quarter pixels
    int32_t entryX = 0, entryY = 0;  // its left end: x in pixels, y in quarter pixels
    int32_t exitX = 0, exitY = 0;    // its right end
    uint8_t entryClasses[3] = {};    // the solid classes of the entry column at entry row - 1, 0, +1
    uint8_t exitClasses[3] = {};
};

struct HeroState {
    int32_t X = 0, Y = 0;
    int32_t VX = 0, VY = 0;
    int32_t carry = 0;          // upward speed cut off by the cap, given back next frame
    uint8_t Pose = PoseStanding;
    uint8_t previousPose = PoseStanding;
    uint8_t facing = 1;         // 0 left, 1 right
    uint8_t previousFacing = 1;
    uint8_t lastFrameFacing = 1; // the facing the camera saw last frame
    uint8_t HeroMode = ModeNormal; // a HeroModeCode
    uint16_t modeValues[2] = {0, 0};
    int32_t subMode = 0;        // of a death: a HeroDeathKind
    int32_t countdown = 0;
    bool dieNow = false;
    uint16_t frameCounter = 0;

    // Controls as the last control tick sampled them.
    bool left = false, right = false, up = false, down = false, jump = false, run = false;
    bool previousJump = false, previousRun = false;
    bool jumpPressed = false, runPressed = false;
    bool jumpLatch = false;     // a jump happened and the button is still held
    bool fullJump = false;      // no short hop on releasing jump
    bool leftLock = false, rightLock = false;

    bool inWater = false;
    int32_t waterLine = 0;
    bool onPlatform = false;
    int32_t platformDx = 0, platformDy = 0;
    bool noWallTest = false;

    bool CurrentMode = false;
    int32_t cx = 0, cy = 0;          // pixels per frame
    int32_t previousCx = 0, previousCy = 0;
    uint8_t lastCurrentCode = 0;

    bool SlideRide = false;
    SlideState slide;
    int32_t slidePush = 0;

    bool hidden = false;
    bool drawOnce = false;
    int32_t blink = 0;
    uint16_t starTimer = 0;
    int32_t powerUps = 0;
    bool requirementMet = false;
    bool ExitForcedOpen = false;
    bool ice = false;
    bool signTurn = false;

    int32_t drawOffsetX = 0, drawOffsetY = 0;
    int32_t ledgeNudge = 0;

    // Animation: the override sequence (-1 none) and each sequence's frame
    // and counter.
    int32_t override = -1;
    uint8_t sequenceFrame[HeroSequenceCount] = {};
    uint8_t sequenceCounter[HeroSequenceCount] = {};
    int32_t shownSequence = 0; // the sequence drawn last (its frame gives the box)

    // The backdrop offsets saved at a dive spot marked for it.
    bool diveOffsetSaved = false;
    int32_t diveBackdropX = 0, diveBackdropY = 0;
};
extern HeroState Hero;

// Set by the boss-music mark under his feet: 140 plays the flute run-up
// first, -1 starts the boss music at once; the level tick counts it.
extern int32_t bossMusicDelay;

void HeroUpdate();
void DrawHero();
void PlaceHero(int column, int row, bool centre);
void SetHeroMode(int mode, int a, int b);
void Launch(int up, int side);
void KillHero();

// At the start of every game: the tuning from its constant, every sequence
// at its first frame, facing right, mode 0, the camera's look-ahead.
void ResetPlayer();
// At every entry into the level, before he is placed: nothing left of a
// slide, a current, a platform or a pending death.
void ResetHeroTransient();
// Carries out the events the objects sent him this frame, in order, and
// empties the list (a step of HeroUpdate).
struct HeroEventList;
void ApplyHeroEvents(HeroEventList& list);
// The picture frame whose box counts now.
const HeroFrame& HeroFrameNow();
// Esc may end the level (he is not dying or leaving).
bool HeroMayBeInterrupted();

// Plugs the hero into the play step (and the runner's trace).
void RegisterHero();
// The hero's entries of the game flow's links, which the game flow
// registers: the shield's frames, and whether the exit was forced open.
void HeroSetShieldTimer(int frames);
bool HeroExitForcedOpen();

} // namespace wob
