#include "play/hero/Hero.h"

#include "data/Joystick.h"
#include "data/Settings.h"
#include "play/Camera.h"
#include "play/Keyboard.h"
#include "play/LevelDescriptor.h"
#include "play/PlayLinks.h"
#include "play/PlayModes.h"
#include "play/PlayTrace.h"
#include "play/hero/HeroInternal.h"
#include "play/levels/LevelMap.h"
#include "play/objects/Objects.h"
#include "video/Blocks.h"
#include "video/Screen.h"

#include <cstdlib>

namespace wob {

HeroParamsRecord HeroParams;
HeroState Hero;
int32_t bossMusicDelay = 0;

namespace hero {

void Request(int kind, int value1, int value2, int32_t x, int32_t y)
{
    QueueSpawnRequest(kind, value1, value2, 0, x, y);
}

BoxCells BoxCellsNow(int width, int height)
{
    const HeroState& s = Hero;
    BoxCells c;
    c.pixelX = (s.X + 2) >> 2;
    c.pixelY = (s.Y + 2) >> 2;
    c.nextPixelX = (s.X + s.VX + s.platformDx + 2) >> 2;
    c.nextPixelY = (s.Y + s.VY + s.platformDy + 2) >> 2;
    c.left = (c.pixelX - width / 2) / 20;
    c.right = (c.pixelX + width / 2 - 1) / 20;
    c.top = (c.pixelY - height) / 14;
    c.bottom = (c.pixelY - 1) / 14;
    c.nextLeft = (c.nextPixelX - width / 2) / 20;
    c.nextRight = (c.nextPixelX + width / 2 - 1) / 20;
    c.nextTop = (c.nextPixelY - height) / 14;
    c.nextBottom = (c.nextPixelY - 1) / 14;
    return c;
}

} // namespace hero

namespace {

using namespace hero;

HeroParamsRecord DefaultParams()
{
    HeroParamsRecord p;
    for (int i = 0; i < HeroSequenceCount; ++i)
        p.sequences[i] = &HeroSprites[i];
    return p;
}

void FillCameraSubject()
{
    const HeroFrame& f = HeroFrameNow();
    CameraHero.x = Hero.X;
    CameraHero.y = Hero.Y;
    CameraHero.lastFacing = Hero.lastFrameFacing;
    CameraHero.facing = Hero.facing;
    CameraHero.height = f.height;
    CameraHero.offset = f.offsetY;
    Hero.lastFrameFacing = Hero.facing;
}

// ---------------------------------------------------------------------------
// The steps of his update, in their order

// Every frame: count it, see whether he is on ice (an icy level, or a steep
// slide, but not a platform), forget last frame's nudges, and release a
// lock once he no longer moves that way.
void StartFrame()
{
    HeroState& h = Hero;
    ++h.frameCounter;
    h.ice = (CurrentLevel.icy != 0 || (h.SlideRide && h.slide.rowStep == 2)) && !h.onPlatform;
    h.drawOffsetX = h.drawOffsetY = 0;
    h.ledgeNudge = 0;
    if (h.VX >= 0)
        h.leftLock = false;
    if (h.VX <= 0)
        h.rightLock = false;
}

bool IsControlTick()
{
    const int period = HeroParams.ControlPeriod > 0 ? HeroParams.ControlPeriod : 1;
    return Hero.frameCounter % period == 0;
}

// The objects test him (in normal play) and send him their events; a death
// the level content asked for comes now; then the events are carried out.
void MeetObjects(const BoxTest& box)
{
    HeroState& h = Hero;
    h.onPlatform = false;
    h.noWallTest = false;
    h.platformDx = h.platformDy = 0;
    static HeroEventList events;
    events.length = 0;
    if (h.HeroMode == ModeNormal)
        HeroInteract(h.X, h.Y, box.width, box.height, h.starTimer > 0, h.VX, h.VY, events);
    if (h.countdown > 0 && --h.countdown == 0)
        h.dieNow = true;
    if (h.dieNow) {
        h.dieNow = false;
        KillHero();
    }
    CarryOutEvents(events);
}

// Speed carried over from a launch comes back; a current sets his speed;
// then the cap: the fall speed, or slow in water, where he floats up. Only
// an upward launch is carried on; speed cut off a fall or a sink is gone,
// so a swim stroke deep in the water still lifts him.
void CapSpeed()
{
    HeroState& h = Hero;
    h.VY += h.carry;
    const int32_t uncappedVY = h.VY;
    h.previousPose = h.Pose;
    if (h.CurrentMode) {
        h.VX = 4 * h.cx;
        h.VY = 4 * h.cy;
    }
    int cap = HeroParams.FallSpeed;
    if (h.inWater) {
        cap = 8;
        if (h.VY > 0) {
            cap = 1;
            h.VY -= 1;
        }
    }
    if (h.VY < -cap)
        h.VY = -cap;
    if (h.VY > cap)
        h.VY = cap;
    h.carry = uncappedVY - h.VY < 0 ? uncappedVY - h.VY : 0;
}

// Rising above the water line takes him out of the water; near it he
// makes bubbles.
void FollowWaterLine(const BoxTest& box)
{
    HeroState& h = Hero;
    if (!h.inWater)
        return;
    if (h.Y + h.VY < h.waterLine)
        h.inWater = false;
    else if (h.Y + h.VY <= h.waterLine + 4 * box.height)
        Request(RequestBubbles, 0, 0, h.X, h.waterLine);
}

// Gravity, unless a platform or a current holds him. A jump turns into a
// fall at its top; letting go of jump while rising makes a short hop.
void ApplyGravity()
{
    HeroState& h = Hero;
    const HeroParamsRecord& p = HeroParams;
    if (h.onPlatform || h.CurrentMode)
        return;
    if (h.VY > 0) {
        if (h.VY > p.Gravity)
            h.override = -1;
        if (h.Pose == PoseJumping) {
            // Jumping at a hint sign turns him to read it.
            if (h.VX == 0 && h.signTurn)
                h.facing ^= 1;
            SetOverride(HeroFallStart);
        }
        h.Pose = PoseFalling;
        h.signTurn = false;
    }
    h.VY += p.Gravity;
    if (h.Pose == PoseJumping && !h.jump && !h.fullJump)
        h.VY += 1;
}

// His box against the walls of the columns it moves into; a wall puts him
// right beside it.
void HitWalls(BoxTest& box)
{
    HeroState& h = Hero;
    const int halfWidth = box.width / 2;
    box.cells = BoxCellsNow(box.width, box.height);
    const BoxCells& c = box.cells;
    box.moveX = h.VX + h.platformDx;
    if (h.noWallTest || (c.nextLeft == c.left && c.nextRight == c.right))
        return;
    box.crossed = true;
    const int column = box.moveX >= 0 ? c.nextRight : c.nextLeft;
    const int face = box.moveX >= 0 ? SolidLeft : SolidRight;
    for (int row = c.top; row <= c.bottom; ++row)
        if (HasFaces(GetSolid(column, row), face))
            box.blocked = true;
    if (!box.blocked)
        return;
    if (box.moveX < 0 && c.nextLeft < c.left)
        h.X = 80 * c.nextLeft + 80 + 4 * halfWidth;
    else if (box.moveX >= 0 && c.nextRight > c.right)
        h.X = 80 * c.nextRight - 4 * halfWidth;
    box.cells = BoxCellsNow(box.width, box.height);
}

// Landing on the row his feet enter: pools and plunges there, the floor
// holds him; standing on a ledge's very edge he drops off it.
void LandOnGround(BoxTest& box)
{
    HeroState& h = Hero;
    const BoxCells& c = box.cells;
    if (c.nextBottom <= c.bottom)
        return;
    box.entered = true;
    bool leftSupports = false, rightSupports = false;
    for (int column = c.left; column <= c.right; ++column) {
        CheckLandingCodes(column, c.nextBottom);
        if (HasAnyFace(GetSolid(column, c.nextBottom), SolidTop)) {
            box.supported = true;
            if (column == c.left)
                leftSupports = true;
            if (column == c.right)
                rightSupports = true;
        }
    }
    if (!box.supported)
        return;
    h.Y = 56 * c.nextBottom;
    if (!box.blocked && c.left != c.right) {
        const int tolerance = HeroParams.LedgeTolerance;
        if (rightSupports && !leftSupports && (c.pixelX + box.width / 2 - 1) % 20 <= tolerance)
            h.ledgeNudge = -2;
        if (leftSupports && !rightSupports && (c.pixelX - box.width / 2) % 20 >= 19 - tolerance)
            h.ledgeNudge = 2;
    }
    if (h.previousPose == PoseFalling)
        SendSoundCue(CueLanding);
}

// A corner cell he moves into diagonally can stop him or hold him.
void CatchCorner(BoxTest& box)
{
    if (!(box.crossed && !box.blocked && box.entered && !box.supported))
        return;
    const BoxCells& c = box.cells;
    const int column = box.moveX >= 0 ? c.nextRight : c.nextLeft;
    const int row = Hero.VY >= 0 ? c.nextBottom : c.nextTop;
    const int solid = GetSolid(column, row);
    if (HasFaces(solid, box.moveX >= 0 ? SolidLeft : SolidRight))
        box.blocked = true;
    if (HasAnyFace(solid, SolidTop))
        box.supported = true;
}

// His head against a ceiling in the row it enters.
void HitCeiling(BoxTest& box)
{
    HeroState& h = Hero;
    const BoxCells& c = box.cells;
    if (c.nextTop >= c.top)
        return;
    const int from = box.blocked ? c.left : c.nextLeft, to = box.blocked ? c.right : c.nextRight;
    for (int column = from; column <= to; ++column)
        if (HasAnyFace(GetSolid(column, c.nextTop), SolidBottom))
            box.ceiling = true;
    if (box.ceiling) {
        h.Y = 4 * box.height + 56 * c.nextTop + 56;
        h.VY = 0;
        h.carry = 0;
    }
}

// A current stops where it is blocked; it ends when it has stopped.
void StopCurrentWhereBlocked(const BoxTest& box)
{
    HeroState& h = Hero;
    if (h.CurrentMode) {
        if (box.blocked)
            h.cx = 0;
        if (box.supported || box.ceiling)
            h.cy = 0;
        if (h.cx == 0 && h.cy == 0 && h.previousCx == 0 && h.previousCy == 0) {
            h.CurrentMode = false;
            h.hidden = false;
        }
    }
    h.previousCx = h.cx;
    h.previousCy = h.cy;
}

// Onto a slide (not while still rising fast), and along it.
void RideSlides(BoxTest& box)
{
    if (!Hero.SlideRide && Hero.VY >= -(HeroParams.JumpSpeed / 2))
        LookForSlide();
    if (Hero.SlideRide)
        RideSlide(box);
}

// What the box tests decided: a floor stops his fall (he stands or walks,
// unless swimming), a ceiling his rise, a wall his move across.
void StopAtFloorCeilingAndWall(const BoxTest& box)
{
    HeroState& h = Hero;
    if (box.supported) {
        h.VY = 0;
        h.carry = 0;
        if (h.Pose != PoseSwimming)
            h.Pose = h.VX != 0 ? PoseWalking : PoseStanding;
    }
    if (box.ceiling) {
        h.VY = 0;
        h.carry = 0;
    }
    if (box.blocked) {
        h.VX = 0;
        h.X -= h.platformDx;
    }
}

// The level's sides: the view's black border on the left, the level's
// width on the right.
void KeepWithinLevelSides(const BoxTest& box)
{
    HeroState& h = Hero;
    const int borderColumns = BorderColumns();
    if ((h.X >> 2) < 20 * borderColumns + box.width / 2) {
        h.X = 4 * (box.width / 2) + 80 * borderColumns;
        h.VX = 0;
    }
    const int width = CurrentLevel.levelWidth > 0 ? CurrentLevel.levelWidth : LevelWidth;
    if ((h.X >> 2) > 20 * width - 4) {
        h.X = 80 * width - 16;
        h.VX = 0;
    }
}

// He moves by his speed and his platform's (not while diving, dying or
// pushed by the level); a ledge nudge pushes him off its edge next frame.
void Move()
{
    HeroState& h = Hero;
    if (HeroModeMoves(h.HeroMode)) {
        h.X += h.VX + h.platformDx;
        h.Y += h.VY + h.platformDy;
    }
    h.VX += h.ledgeNudge;
}

// Never left of the first playable column, never above the map.
void KeepInsideMap()
{
    HeroState& h = Hero;
    const HeroFrame& now = HeroFrameNow();
    const int firstX = 20 * CurrentLevel.firstColumn + now.collisionWidth / 2;
    if ((h.X >> 2) < firstX) {
        h.X = 4 * firstX;
        h.VX = 0;
    }
    if (h.Y < 4 * now.collisionHeight) {
        h.Y = 4 * now.collisionHeight;
        h.VY = 0;
        h.carry = 0;
        h.override = -1;
        h.Pose = PoseFalling;
    }
}

} // namespace

void ApplyHeroEvents(HeroEventList& list) { CarryOutEvents(list); }

bool HeroMayBeInterrupted() { return HeroModeMayBeInterrupted(Hero.HeroMode); }

void Launch(int up, int side)
{
    HeroState& h = Hero;
    h.VY = -up;
    h.VX += side;
    LeaveSlide();
    h.Pose = PoseJumping;
    h.override = -1;
    h.jumpLatch = true;
    h.fullJump = true;
    h.carry = 0;
    h.onPlatform = false;
}

void KillHero()
{
    HeroState& h = Hero;
    if (h.HeroMode == ModeDying || h.HeroMode == ModeDead)
        return;
    h.HeroMode = ModeDying;
    h.drawOnce = !h.hidden;
    h.hidden = true;
    h.modeValues[0] = h.modeValues[1] = 0;
    h.VX = h.VY = 0;
    h.starTimer = 0;
    h.blink = 0;
    LeaveSlide();
    if (h.subMode == DeathBehindForeground) {
        h.drawOnce = false;
        Request(RequestHurt, 0, 0, h.X, h.Y);
        h.modeValues[0] = h.modeValues[1] = 100;
    }
}

void SetHeroMode(int mode, int a, int b)
{
    HeroState& h = Hero;
    if (mode == ModeDoomed && b == 0) {
        h.subMode = a;
        h.dieNow = true;
        return;
    }
    if (mode == ModeLaunched) {
        Launch(a, b);
        h.HeroMode = ModeLaunched;
    } else if (mode == ModeDoomed) {
        h.subMode = a;
        h.countdown = b;
        h.HeroMode = ModeNormal;
    } else {
        h.HeroMode = static_cast<uint8_t>(mode);
    }
    h.modeValues[0] = static_cast<uint16_t>(a);
    h.modeValues[1] = static_cast<uint16_t>(b);
    if (mode == ModeNormal)
        h.hidden = false;
}

void PlaceHero(int column, int row, bool centre)
{
    HeroState& h = Hero;
    h.X = 80 * column + 40 + (centre ? 40 : 0);
    h.Y = 56 * (row + 1);
    h.VX = h.VY = h.carry = 0;
    h.Pose = h.previousPose = PoseStanding;
    h.facing = h.previousFacing = h.lastFrameFacing = 1;
    h.frameCounter = 0;
    h.jumpPressed = h.runPressed = false;
    h.subMode = 0;
    h.onPlatform = false;
    h.platformDx = h.platformDy = 0;
    h.inWater = false;
    h.CurrentMode = false;
    h.cx = h.cy = h.previousCx = h.previousCy = 0;
    h.lastCurrentCode = 0;
    h.SlideRide = false;
    h.blink = 0;
    h.leftLock = h.rightLock = false;
    h.signTurn = false;
    if (h.starTimer == 0)
        h.powerUps = 0;
    h.ice = CurrentLevel.icy != 0;
    HeroParams.LookAhead = HeroParams.CameraDrift = 0;
    CameraParams.LookAhead = CameraParams.CameraDrift = 0;
    ClearScrollLocks();
    h.ExitForcedOpen = false;
    h.requirementMet = false;
    bossMusicDelay = 0;
    FillCameraSubject();
}

void ResetHeroTransient()
{
    HeroState& h = Hero;
    h.hidden = false;
    h.drawOnce = false;
    h.override = -1;
    h.SlideRide = false;
    h.CurrentMode = false;
    h.onPlatform = false;
    h.noWallTest = false;
    h.countdown = 0;
    h.dieNow = false;
    h.drawOffsetX = h.drawOffsetY = 0;
    h.ledgeNudge = 0;
}

void ResetPlayer()
{
    Hero = HeroState();
    HeroParams = DefaultParams();
    for (int i = 0; i < HeroSequenceCount; ++i) {
        Hero.sequenceFrame[i] = 0;
        Hero.sequenceCounter[i] = 1;
    }
    CameraParams.CameraMarginX = HeroParams.CameraMarginX;
    CameraParams.CameraMarginTop = HeroParams.CameraMarginTop;
    CameraParams.CameraMarginBottom = HeroParams.CameraMarginBottom;
    CameraParams.LookAhead = HeroParams.LookAhead;
    CameraParams.CameraDrift = HeroParams.CameraDrift;
    CameraParams.WalkSpeed = HeroParams.WalkSpeed;
    CameraParams.FallSpeed = HeroParams.FallSpeed;
    StartCameraGame(DemoPlay);
    bossMusicDelay = 0;
}

void HeroUpdate()
{
    StartFrame();
    if (IsControlTick())
        ApplyControls();
    BoxTest box;
    const HeroFrame& frame = HeroFrameNow();
    box.width = frame.collisionWidth;
    box.height = frame.collisionHeight;
    MeetObjects(box);
    CapSpeed();
    FollowWaterLine(box);
    ApplyGravity();
    HitWalls(box);
    ReadFeetCodes(box);
    box.cells = BoxCellsNow(box.width, box.height); // a wrap may have moved him
    LandOnGround(box);
    CatchCorner(box);
    HitCeiling(box);
    StopCurrentWhereBlocked(box);
    RideSlides(box);
    StopAtFloorCeilingAndWall(box);
    KeepWithinLevelSides(box);
    Move();
    KeepInsideMap();
    FillCameraSubject();
}

namespace {

int LinkHeroMode() { return Hero.HeroMode; }
int LinkHeroSubMode() { return Hero.subMode; }
void LinkResetSpecialMode() { SetHeroMode(ModeNormal, 0, 0); }
void LinkRestoreDiveOffset()
{
    if (!Hero.diveOffsetSaved)
        return;
    BackdropOffX = Hero.diveBackdropX;
    BackdropOffY = Hero.diveBackdropY;
}
void LinkSetShieldTimer(int frames) { Hero.starTimer = static_cast<uint16_t>(frames < 0 ? 0 : frames); }
bool LinkExitForcedOpen() { return Hero.ExitForcedOpen; }

void FillHeroTrace(PlayTraceInfo& info)
{
    info.heroX = Hero.X;
    info.heroY = Hero.Y;
    info.heroVX = Hero.VX;
    info.heroVY = Hero.VY;
    info.heroPose = Hero.Pose;
    info.heroMode = Hero.HeroMode;
    info.heroFacing = Hero.facing;
    info.objects = LiveObjectCount();
}

} // namespace

// The hero's whole part of the play step's links.
const HeroLinks HeroTable{
    .HeroUpdate = HeroUpdate,
    .DrawHero = DrawHero,
    .ResetHeroTransient = ResetHeroTransient,
    .ResetHeroSpecialMode = LinkResetSpecialMode,
    .PlaceHero = PlaceHero,
    .HeroMode = LinkHeroMode,
    .HeroSubMode = LinkHeroSubMode,
    .SetHeroMode = SetHeroMode,
    .RestoreDiveBackdropOffset = LinkRestoreDiveOffset,
};

void RegisterHero()
{
    RegisterLinks(HeroTable);
    HeroTraceSource = FillHeroTrace;
}

void HeroSetShieldTimer(int frames) { LinkSetShieldTimer(frames); }
bool HeroExitForcedOpen() { return LinkExitForcedOpen(); }

} // namespace wob
