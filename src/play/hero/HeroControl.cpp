// The controls: read every ControlPeriod frames, they speed him up and slow
// him down on the ground and in the air, turn him, raise dust when he skids,
// dive at a dive spot and jump.
#include "data/Joystick.h"
#include "data/Settings.h"
#include "play/Keyboard.h"
#include "play/PlayModes.h"
#include "play/hero/HeroInternal.h"
#include "play/levels/LevelMap.h"
#include "play/objects/Objects.h"
#include "video/Blocks.h"

namespace wob::hero {

namespace {

void ReadControls()
{
    HeroState& h = Hero;
    h.previousJump = h.jump;
    h.previousRun = h.run;
    const bool joy = JoystickEnabled && !IsPlaying();
    const JoystickState& js = LatchedJoystick;
    h.left = ReadButton(3, HeldKeys[BtnLeft]) || (joy && js.left);
    h.right = ReadButton(4, HeldKeys[BtnRight]) || (joy && js.right);
    h.up = ReadButton(1, HeldKeys[BtnUp]) || (joy && js.up);
    h.down = ReadButton(2, HeldKeys[BtnDown]) || (joy && js.down);
    h.jump = ReadButton(5, HeldKeys[BtnJump]) || (joy && js.buttonA);
    h.run = ReadButton(6, HeldKeys[BtnRun]) || (joy && js.buttonB);
    if (!DemoPlay && !IntroPlay) {
        if (GameSettings.UseUpForJump && joy && js.up)
            h.jump = true;
        if (GameSettings.ReverseAcc)
            h.run = !h.run;
    }
}

// Outside normal play he does not steer: the exit walk holds right, other
// modes let go of jump and run too.
void IgnoreControlsInSpecialModes()
{
    HeroState& h = Hero;
    if (h.HeroMode == ModeNormal)
        return;
    h.left = h.right = h.up = h.down = false;
    if (h.HeroMode == ModeExitTouched || h.HeroMode == ModeWalkingOut)
        h.right = true;
    else
        h.jump = h.run = false;
}

// The top speed: a walk, a run, a third of it in water.
int TopSpeed(bool swimmingRule)
{
    const HeroState& h = Hero;
    const int run = h.run ? 1 : 0;
    int top = HeroParams.WalkSpeed + HeroParams.RunBonus * run;
    if (swimmingRule && h.Pose == PoseSwimming)
        top = (top - run + 1) / 3;
    if (h.inWater)
        top /= 3;
    return top < 1 ? 1 : top;
}

// Friction for the direction he moves in; it only bites while he is not
// pushing that way, so a walk reaches its top speed in three control ticks
// and a stop from it takes four. Moving lockFactor times faster than the
// top speed locks the acceleration that way.
void ApplyFriction(int topSpeed, int friction, int lockFactor, bool onGround)
{
    HeroState& h = Hero;
    const bool pushRight = h.right && !h.left, pushLeft = h.left && !h.right;
    if (h.VX > 0) {
        if (h.VX >= lockFactor * topSpeed)
            h.rightLock = true;
        else if (h.VX < topSpeed / 2)
            h.rightLock = false;
        if (!pushRight) {
            h.VX -= friction;
            if (h.VX < 0)
                h.VX = 0;
        }
        if (onGround) {
            if (h.VX == 0 && h.Pose == PoseWalking)
                h.Pose = PoseStanding;
            if (h.ice && !h.right)
                h.override = HeroStanding;
        }
    } else if (h.VX < 0) {
        if (-h.VX >= lockFactor * topSpeed)
            h.leftLock = true;
        else if (-h.VX < topSpeed / 2)
            h.leftLock = false;
        if (!pushLeft) {
            h.VX += friction;
            if (h.VX > 0)
                h.VX = 0;
        }
        if (onGround) {
            if (h.VX == 0 && h.Pose == PoseWalking)
                h.Pose = PoseStanding;
            if (h.ice && !h.left)
                h.override = HeroStanding;
        }
    }
}

// Left or right on the ground; a steep slide running down the other way
// takes back most of the push.
void WalkOnGround(int topSpeed)
{
    HeroState& h = Hero;
    const int acceleration = HeroParams.GroundAcceleration;
    if (h.left && !h.right) {
        h.facing = 0;
        if (!h.leftLock) {
            h.VX = h.VX - acceleration + (OnSteepSlideTowards(1) ? 3 : 0);
            if (h.VX < -topSpeed)
                h.VX = -topSpeed;
        }
    } else if (h.right && !h.left) {
        h.facing = 1;
        if (!h.rightLock) {
            h.VX = h.VX + acceleration - (OnSteepSlideTowards(-1) ? 3 : 0);
            if (h.VX > topSpeed)
                h.VX = topSpeed;
        }
    } else {
        return;
    }
    if (h.Pose == PoseStanding) {
        h.Pose = PoseWalking;
        h.override = -1;
    }
}

// Skidding round raises a puff of dust at his feet.
void RaiseDustWhenSkidding()
{
    const HeroState& h = Hero;
    const bool skidding = (h.right && h.facing == 1 && h.VX < 0) || (h.left && h.facing == 0 && h.VX > 0);
    if (h.Pose != PoseWalking || !skidding)
        return;
    if (!h.SlideRide)
        Request(RequestPuff, 1, 0, h.X + 4 * h.VX, h.Y);
    else
        Request(RequestPuff, 1, 0, h.X + 8 * h.VX / 6, h.Y + 4 * h.VX / 6);
}

// Down on a dive spot (the cell of his upper body): he dives. The dive code
// holds the spot, the backdrop section two cells above it and the door
// number above it; marks beside the door number keep the backdrop's offset.
void DiveAtDiveSpot()
{
    HeroState& h = Hero;
    if (!h.down)
        return;
    const int column = (h.X + 2) / 80, row = h.Y / 56 - 2;
    const int tag = GetTag(column, row);
    if (tag != TagDive && tag != TagDiveTarget)
        return;
    h.HeroMode = ModeDiving;
    h.hidden = true;
    h.modeValues[0] =
        static_cast<uint16_t>((256 * tag + 16 * GetTag(column, row - 2) + GetTag(column, row - 1)) & 0xFFFF);
    h.modeValues[1] = 0;
    if (GetTag(column + 1, row - 1) == ModifierKeepBackdrop && GetTag(column - 1, row - 1) == ModifierKeepBackdrop) {
        h.diveOffsetSaved = true;
        h.diveBackdropX = BackdropOffX;
        h.diveBackdropY = BackdropOffY;
    }
    h.VY = 0;
    h.jump = false;
}

void ApplyGroundControl()
{
    HeroState& h = Hero;
    const HeroParamsRecord& p = HeroParams;
    h.fullJump = Abs(h.VX) >= 4 || h.run;
    const int topSpeed = TopSpeed(true);
    const bool icy = h.ice && (h.Pose == PoseStanding || h.Pose == PoseWalking);
    ApplyFriction(topSpeed, icy ? p.GroundFriction / 2 : p.GroundFriction, 3, true);
    WalkOnGround(topSpeed);
    RaiseDustWhenSkidding();
    DiveAtDiveSpot();
}

void ApplyAirControl()
{
    HeroState& h = Hero;
    const HeroParamsRecord& p = HeroParams;
    const int topSpeed = TopSpeed(false);
    ApplyFriction(topSpeed, p.AirFriction, 8, false);
    if (h.left && !h.right) {
        h.facing = 0;
        if (!h.leftLock) {
            h.VX -= p.AirAcceleration;
            if (h.VX < -topSpeed)
                h.VX = -topSpeed;
        }
    } else if (h.right && !h.left) {
        h.facing = 1;
        if (!h.rightLock) {
            h.VX += p.AirAcceleration;
            if (h.VX > topSpeed)
                h.VX = topSpeed;
        }
    }
}

// A turn shows the turning animation (not while swimming).
void TurnRound()
{
    if (Hero.facing != Hero.previousFacing && Hero.Pose != PoseSwimming)
        SetOverride(HeroTurning);
}

// With a power-up he tells the level tick he is on the ground.
void ReportGroundWithPowerUp()
{
    const HeroState& h = Hero;
    if (h.powerUps >= 1 && OnGroundOrSwimming(h.Pose))
        Request(RequestOnGround, 0, 0, h.X, h.Y);
}

// Jump: from the ground, swimming or in water, once per press. Faster
// runs jump higher, a slide throws him along it, water damps the jump.
void StartJump()
{
    HeroState& h = Hero;
    const HeroParamsRecord& p = HeroParams;
    if (!h.jump) {
        h.jumpLatch = false;
        return;
    }
    if (!(OnGroundOrSwimming(h.Pose) || h.inWater) || h.jumpLatch)
        return;
    const bool swimming = h.Pose == PoseSwimming;
    h.override = -1;
    SendSoundCue(swimming ? CueWaterJump : CueJump);
    h.VY = -(p.JumpSpeed + Abs(p.JumpBoost * h.VX) / 256);
    if (swimming)
        Request(RequestSplash, 1, 0, h.X, h.Y);
    if (h.SlideRide) {
        const int alongSlide = h.VX * h.slide.direction;
        h.VY += alongSlide / 7;
        if (h.VX > 0)
            h.VX += alongSlide / 8;
        else if (h.VX < 0)
            h.VX -= alongSlide / 8;
    }
    if (h.inWater) {
        h.VY = h.VY * 4 / 5;
        h.fullJump = false;
    }
    LeaveSlide();
    h.Pose = PoseJumping;
    h.jumpLatch = true;
    h.onPlatform = false;
}

} // namespace

void ApplyControls()
{
    HeroState& h = Hero;
    ReadControls();
    IgnoreControlsInSpecialModes();
    h.jumpPressed = h.jump && !h.previousJump;
    h.runPressed = h.run && !h.previousRun;
    h.previousFacing = h.facing;
    if (OnGroundOrSwimming(h.Pose))
        ApplyGroundControl();
    else
        ApplyAirControl();
    TurnRound();
    ReportGroundWithPowerUp();
    StartJump();
}

} // namespace wob::hero
