#include "play/hero/Hero.h"

#include "data/Joystick.h"
#include "data/Settings.h"
#include "play/Camera.h"
#include "play/Keyboard.h"
#include "play/LevelDescriptor.h"
#include "play/PlayLinks.h"
#include "play/PlayModes.h"
#include "play/PlayTrace.h"
#include "play/levels/LevelMap.h"
#include "play/objects/Objects.h"
#include "video/Blocks.h"
#include "video/Screen.h"

#include <cstdlib>

namespace wob {

HeroParamsRecord HeroParams;
HeroState Hero;
int32_t bossMusicDelay = 0;

namespace {

// The hero's three sound cues, played by the level content.
constexpr int32_t CueJump = 268435457;
constexpr int32_t CueWaterJump = 268435458;
constexpr int32_t CueLanding = 268435459;

// Spawn-request kinds the hero asks the level tick for.
enum : int {
    ReqSplash = 2,
    ReqHurt = 4,
    ReqMessage = 9,
    ReqPowerUp = 10,
    ReqCurrentSound = 14,
    ReqRipples = 15,
    ReqDust = 16,
    ReqDrain = 19,
    ReqBlinkSound = 20,
    ReqHintSound = 24,
};

// Feet codes.
enum : uint8_t {
    TagBossMusic = 58,
    TagHint = 59,
    TagMessageSign = 72,
    TagWrapRight = 74,
    TagWrapLeft = 75,
    TagWrapDown = 76,
    TagWrapUp = 77,
    TagCurrentEnd = 80,
    TagCurrentRight = 81,
    TagCurrentLeft = 82,
    TagCurrentUp = 83,
    TagCurrentDown = 84,
    TagInsideCurrent = 85,
    TagCurrentIgnored = 96,
    TagSpring = 236,
    TagForceExit = 237,
    TagDeadly = 240,
    TagDiveA = 244,
    TagPool = 245,
    TagDiveB = 246,
    TagPoolBelow = 247,
    TagExit = 248,
    TagDeepWater = 250,
    TagDrain = 252,
};

HeroParamsRecord DefaultParams()
{
    HeroParamsRecord p;
    for (int i = 0; i < HeroSequenceCount; ++i)
        p.sequences[i] = &HeroSprites[i];
    return p;
}

int Abs(int v) { return v < 0 ? -v : v; }

void Queue(int kind, int v1, int v2, int32_t x, int32_t y) { QueueSpawnRequest(kind, v1, v2, 0, y, x); }

const HeroSequence* Sequence(int index)
{
    if (index < 0 || index >= HeroSequenceCount)
        return nullptr;
    const HeroSequence* s = HeroParams.sequences[index];
    return s && s->frames && s->count > 0 ? s : nullptr;
}

// Restarting shows the first frame for its whole duration.
void RestartSequence(int index)
{
    const HeroSequence* s = Sequence(index);
    if (!s)
        return;
    Hero.sequenceFrame[index] = 0;
    Hero.sequenceCounter[index] = s->frames[0].duration;
}

void SetOverride(int index)
{
    Hero.override = index;
    RestartSequence(index);
}

void LeaveSlide() { Hero.SlideRide = false; }

bool IsSlideClass(int solid) { return solid >= 128 && solid <= 254; }

// Where the chain of slide cells of class r through (s, p) begins and ends,
// and the line the hero's feet follow along it.
void StartSlide(int s, int p, int r)
{
    SlideState& sl = Hero.slide;
    const int d = (r & 1) ? 1 : -1;
    const int o = (r >> 1) & 7;
    const int H = (o == 3 || o == 4) ? 2 : 1;
    const int V = (o == 1 || o == 2) ? 2 : 1;
    sl.d = d;
    sl.o = o;
    sl.H = H;
    sl.V = V;
    sl.refX = 80 * s + 42 + 20 * d * ((o == 1) - (o == 2));
    sl.refY = 56 * p + 26 + 14 * ((o == 3) - (o == 4));
    const int F = d == 1 ? 1 : 0, G = 1 - F;
    // The chain is bounded by the map, so these searches end.
    int kMinus = 0;
    while (GetSolid(s + kMinus * H, p + d * V * kMinus) == r && kMinus > -MapColumns)
        --kMinus;
    int kPlus = 0;
    while (GetSolid(s + kPlus * H, p + d * V * kPlus) == r && kPlus < MapColumns)
        ++kPlus;
    sl.entryX = 20 * (s + kMinus * H + 1) - 10 + 20 * (o == 3 ? G : o == 4 ? F : 0);
    sl.entryY = 56 * (p + d * V * kMinus + F + (o == 1 ? -G : o == 2 ? F : 0));
    sl.exitX = 20 * (s + kPlus * H - 1) + 29 - 20 * (o == 3 ? F : o == 4 ? G : 0);
    sl.exitY = 56 * (p + (kPlus * V - 1) * d + F + (o == 1 ? -F : o == 2 ? G : 0));
    const int entryColumn = sl.entryX / 20, exitColumn = sl.exitX / 20;
    for (int k = 0; k < 3; ++k) {
        sl.entryClasses[k] = GetSolid(entryColumn, sl.entryY / 56 - 1 + k);
        sl.exitClasses[k] = GetSolid(exitColumn, sl.exitY / 56 - 1 + k);
    }
    Hero.SlideRide = true;
    if (Hero.previousPose == PoseStanding || Hero.previousPose == PoseWalking) {
        Hero.override = -1;
        Hero.Pose = PoseWalking;
    }
    if (Hero.previousPose == PoseFalling)
        SendSoundCue(CueLanding);
}

// The last slide cell in the area the hero moves through this frame.
bool DetectSlide()
{
    const int32_t X = Hero.X, Y = Hero.Y;
    const int c0 = X / 80;
    const int c1 = ((X + Hero.VX + Hero.platformDx) >> 2) / 20;
    const int r0 = (((Y + 2) >> 2) - 1) / 14;
    const int r1 = (((Y + Hero.VY + Hero.platformDy + 2) >> 2) - 1) / 14;
    int s = -1, p = -1, r = 0;
    for (int c = c0 < c1 ? c0 : c1; c <= (c0 < c1 ? c1 : c0); ++c)
        for (int row = r0 < r1 ? r0 : r1; row <= (r0 < r1 ? r1 : r0); ++row) {
            const int solid = GetSolid(c, row);
            if (IsSlideClass(solid)) {
                s = c;
                p = row;
                r = solid;
            }
        }
    if (s < 0)
        return false;
    StartSlide(s, p, r);
    return true;
}

// The height of the slide line under X. The line's slope term is masked to
// 31 bits before it is scaled; in 32-bit arithmetic that mask vanishes
// again in the multiplication by 14, so the line runs straight on both
// sides of its reference point.
int32_t SlideLineY(int32_t X)
{
    const SlideState& sl = Hero.slide;
    const uint32_t t = static_cast<uint32_t>(sl.d * sl.V * (X - sl.refX)) & 0x7FFFFFFFu;
    const int32_t scaled = static_cast<int32_t>(t * 14u);
    return scaled / (20 * sl.H) + sl.refY;
}

struct BoxResult {
    bool supported = false;
    bool blocked = false;
};

// Riding the slide this frame; false when it sent him to look for another.
bool RideSlide(BoxResult& box, bool& redetect)
{
    SlideState& sl = Hero.slide;
    const bool inAir = Hero.Pose == PoseJumping || Hero.Pose == PoseFalling;
    const int32_t lineY = SlideLineY(Hero.X);
    bool airborne = false;
    if (Hero.Y + Hero.VY < lineY && inAir) {
        airborne = true;
    } else {
        Hero.Y = lineY;
        Hero.VY = 0;
        Hero.carry = 0;
        const int idle = (Hero.ice && !Hero.left && !Hero.right) ? 1 : 0;
        Hero.slidePush = sl.d * (idle + HeroParams.SlidePush);
        Hero.Pose = PoseWalking;
    }
    const int px = (Hero.X + 2) >> 2;
    auto endOfSlide = [&](int32_t endY, const uint8_t classes[3]) {
        if (airborne && Hero.Y < endY)
            return;
        const uint8_t cell = classes[1], below = classes[2];
        if (IsSlideClass(cell) || IsSlideClass(below)) {
            LeaveSlide();
            redetect = true;
        } else if (cell != 0 || below != 0) {
            Hero.Y = endY;
            Hero.VY = 0;
            Hero.carry = 0;
            Hero.slidePush = 0;
            Hero.Pose = Hero.VX != 0 ? PoseWalking : PoseStanding;
        } else {
            Hero.Y = lineY;
            Hero.VY = 0;
            Hero.carry = 0;
            Hero.slidePush = 0;
            LeaveSlide();
            Hero.Pose = PoseFalling;
        }
    };
    if (px < sl.entryX + 10)
        endOfSlide(sl.entryY, sl.entryClasses);
    else if (px > sl.exitX - 10)
        endOfSlide(sl.exitY, sl.exitClasses);
    if (!Hero.SlideRide)
        return !redetect;
    Hero.VX += Hero.slidePush;
    Hero.X -= Hero.slidePush;
    const int nx = (Hero.X + 2) >> 2;
    if (nx < sl.entryX || nx > sl.exitX)
        LeaveSlide();
    if (Hero.SlideRide)
        box.supported = box.blocked = false;
    return true;
}

// On the middle part of a steep slide (more than 10 pixels from both ends)
// running down towards dir.
bool OnSteepSlideTowards(int dir)
{
    if (!Hero.SlideRide || Hero.slide.V != 2 || Hero.slide.d != dir)
        return false;
    const int px = (Hero.X + 2) >> 2;
    return px > Hero.slide.entryX + 10 && px < Hero.slide.exitX - 10;
}

void SampleControls()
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

// Friction for the direction he moves in; it only bites while he is not
// pushing that way, so a walk reaches its top speed in three control ticks
// and a stop from it takes four.
void ApplyFriction(int T, int friction, int lockFactor, bool ground)
{
    HeroState& h = Hero;
    const bool pushRight = h.right && !h.left, pushLeft = h.left && !h.right;
    if (h.VX > 0) {
        if (h.VX >= lockFactor * T)
            h.rightLock = true;
        else if (h.VX < T / 2)
            h.rightLock = false;
        if (!pushRight) {
            h.VX -= friction;
            if (h.VX < 0)
                h.VX = 0;
        }
        if (ground) {
            if (h.VX == 0 && h.Pose == PoseWalking)
                h.Pose = PoseStanding;
            if (h.ice && !h.right)
                h.override = HeroStanding;
        }
    } else if (h.VX < 0) {
        if (-h.VX >= lockFactor * T)
            h.leftLock = true;
        else if (-h.VX < T / 2)
            h.leftLock = false;
        if (!pushLeft) {
            h.VX += friction;
            if (h.VX > 0)
                h.VX = 0;
        }
        if (ground) {
            if (h.VX == 0 && h.Pose == PoseWalking)
                h.Pose = PoseStanding;
            if (h.ice && !h.left)
                h.override = HeroStanding;
        }
    }
}

void GroundControl()
{
    HeroState& h = Hero;
    const HeroParamsRecord& p = HeroParams;
    const int run = h.run ? 1 : 0;
    int T = p.WalkSpeed + p.RunBonus * run;
    h.fullJump = Abs(h.VX) >= 4 || h.run;
    if (h.Pose == PoseSwimming)
        T = (T - run + 1) / 3;
    if (h.inWater)
        T /= 3;
    if (T < 1)
        T = 1;
    const bool icy = h.ice && (h.Pose == PoseStanding || h.Pose == PoseWalking);
    ApplyFriction(T, icy ? p.GroundFriction / 2 : p.GroundFriction, 3, true);

    if (h.left && !h.right) {
        h.facing = 0;
        if (!h.leftLock) {
            h.VX = h.VX - p.GroundAcceleration + (OnSteepSlideTowards(1) ? 3 : 0);
            if (h.VX < -T)
                h.VX = -T;
        }
        if (h.Pose == PoseStanding) {
            h.Pose = PoseWalking;
            h.override = -1;
        }
    } else if (h.right && !h.left) {
        h.facing = 1;
        if (!h.rightLock) {
            h.VX = h.VX + p.GroundAcceleration - (OnSteepSlideTowards(-1) ? 3 : 0);
            if (h.VX > T)
                h.VX = T;
        }
        if (h.Pose == PoseStanding) {
            h.Pose = PoseWalking;
            h.override = -1;
        }
    }

    // Skidding round raises a puff of dust at his feet.
    if (h.Pose == PoseWalking && ((h.right && h.facing == 1 && h.VX < 0) || (h.left && h.facing == 0 && h.VX > 0))) {
        if (!h.SlideRide)
            Queue(ReqDust, 1, 0, h.X + 4 * h.VX, h.Y);
        else
            Queue(ReqDust, 1, 0, h.X + 8 * h.VX / 6, h.Y + 4 * h.VX / 6);
    }

    // Down on a dive spot: the cell of his upper body.
    if (h.down) {
        const int c = (h.X + 2) / 80, r = h.Y / 56 - 2;
        const int tag = GetTag(c, r);
        if (tag == TagDiveA || tag == TagDiveB) {
            h.HeroMode = ModeDiving;
            h.hidden = true;
            h.modeValues[0] = static_cast<uint16_t>((256 * tag + 16 * GetTag(c, r - 2) + GetTag(c, r - 1)) & 0xFFFF);
            h.modeValues[1] = 0;
            if (GetTag(c + 1, r - 1) == 7 && GetTag(c - 1, r - 1) == 7) {
                h.diveOffsetSaved = true;
                h.diveBackdropX = BackdropOffX;
                h.diveBackdropY = BackdropOffY;
            }
            h.VY = 0;
            h.jump = false;
        }
    }
}

void AirControl()
{
    HeroState& h = Hero;
    const HeroParamsRecord& p = HeroParams;
    int T = p.WalkSpeed + p.RunBonus * (h.run ? 1 : 0);
    if (h.inWater)
        T /= 3;
    if (T < 1)
        T = 1;
    ApplyFriction(T, p.AirFriction, 8, false);
    if (h.left && !h.right) {
        h.facing = 0;
        if (!h.leftLock) {
            h.VX -= p.AirAcceleration;
            if (h.VX < -T)
                h.VX = -T;
        }
    } else if (h.right && !h.left) {
        h.facing = 1;
        if (!h.rightLock) {
            h.VX += p.AirAcceleration;
            if (h.VX > T)
                h.VX = T;
        }
    }
}

void Jump()
{
    HeroState& h = Hero;
    const HeroParamsRecord& p = HeroParams;
    if (!h.jump) {
        h.jumpLatch = false;
        return;
    }
    const bool grounded = h.Pose == PoseStanding || h.Pose == PoseWalking || h.Pose == PoseSwimming;
    if (!(grounded || h.inWater) || h.jumpLatch)
        return;
    const bool swimming = h.Pose == PoseSwimming;
    h.override = -1;
    SendSoundCue(swimming ? CueWaterJump : CueJump);
    h.VY = -(p.JumpSpeed + Abs(p.JumpBoost * h.VX) / 256);
    if (swimming)
        Queue(ReqSplash, 1, 0, h.X, h.Y);
    if (h.SlideRide) {
        const int s = h.VX * h.slide.d;
        h.VY += s / 7;
        if (h.VX > 0)
            h.VX += s / 8;
        else if (h.VX < 0)
            h.VX -= s / 8;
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

void ControlTick()
{
    HeroState& h = Hero;
    SampleControls();
    if (h.HeroMode != ModeNormal) {
        h.left = h.right = h.up = h.down = false;
        if (h.HeroMode == ModeExitTouched || h.HeroMode == ModeWalkingOut)
            h.right = true;
        else
            h.jump = h.run = false;
    }
    h.jumpPressed = h.jump && !h.previousJump;
    h.runPressed = h.run && !h.previousRun;
    h.previousFacing = h.facing;

    if (h.Pose == PoseStanding || h.Pose == PoseWalking || h.Pose == PoseSwimming)
        GroundControl();
    else
        AirControl();

    if (h.facing != h.previousFacing && h.Pose != PoseSwimming)
        SetOverride(HeroTurning);
    if (h.powerUps >= 1 &&
        (h.Pose == PoseStanding || h.Pose == PoseWalking || h.Pose == PoseSwimming))
        Queue(ReqPowerUp, 0, 0, h.X, h.Y);
    Jump();
}

int EventLength(uint8_t type)
{
    switch (type) {
    case 1: return 3;
    case 3: return 4;
    case 4: return 7;
    default: return 2;
    }
}

void HandleEvents(HeroEventList& list)
{
    HeroState& h = Hero;
    const HeroParamsRecord& p = HeroParams;
    bool platformTaken = false;
    int platformDx = 0;
    int i = 0;
    while (i + 1 < list.length) {
        const uint8_t type = list.bytes[i];
        const int len = EventLength(type);
        if (i + len > list.length)
            break;
        const int value = static_cast<int8_t>(list.bytes[i + 1]);
        auto sbyte = [&](int k) { return static_cast<int>(static_cast<int8_t>(list.bytes[i + k])); };
        switch (type) {
        case 1:
            Launch(value, sbyte(2));
            break;
        case 2:
            h.VX = value;
            h.VY -= 8;
            if (h.VY > 0)
                h.VY /= 4;
            h.Pose = PoseJumping;
            h.override = -1;
            h.jumpLatch = true;
            LeaveSlide();
            h.onPlatform = false;
            h.facing = h.VX < 0 ? 0 : 1;
            break;
        case 3:
            h.override = -1;
            h.VX = sbyte(2);
            h.VY = sbyte(3);
            break;
        case 4: {
            const int dx = sbyte(2), dy = sbyte(3), sx = sbyte(4), sy = sbyte(5);
            if (platformTaken && dx == platformDx)
                break; // the same platform's other planks
            platformTaken = true;
            platformDx = dx;
            h.Y += value - 8;
            h.carry = 0;
            h.VY = 4;
            h.Pose = PoseWalking;
            h.onPlatform = true;
            h.platformDx = dx;
            h.platformDy = dy;
            if (dy > 0) {
                h.VY += dy;
                h.drawOffsetY -= dy / 4;
            }
            if (dx % 4 != 0)
                h.X = (h.X & ~3) + sx;
            if (dy % 4 != 0)
                h.Y = (h.Y & ~3) + sy;
            h.noWallTest = list.bytes[i + 6] != 0;
            break;
        }
        case 5:
            Launch(Abs(h.VY / 2) + p.StompBounce + value, 0);
            break;
        case 6:
            if (h.starTimer == 0 && h.blink == 0 && !h.CurrentMode) {
                Queue(ReqHurt, 0, 0, h.X, h.Y);
                h.blink = (p.BlinkTime - 1) + (h.blink & 1);
            }
            break;
        case 7:
            h.starTimer = static_cast<uint16_t>(100 * value);
            break;
        case 8:
            Launch(Abs(h.VY / 2) + p.StompBounce, 0);
            break;
        default:
            break; // for the level content
        }
        i += len;
    }
    list.length = 0;
}

// Looks along the row (or down the column) from the wrap cell for its
// partner code: first in direction dir up to the far end, then back the
// other way from there. The signed number of steps, or false when the
// level has no partner (the wrap then does nothing).
bool FindWrapPartner(int column, int row, bool horizontal, int dir, uint8_t partner, int& steps)
{
    const int start = horizontal ? column : row;
    const int low = horizontal ? LevelFirstColumn : 1;
    const int high = horizontal ? MapColumns - 1 : MapRows - 1;
    auto tagAt = [&](int k) { return horizontal ? GetTag(start + k, row) : GetTag(column, start + k); };
    int k = 0;
    while (start + k + dir >= low && start + k + dir <= high) {
        k += dir;
        if (tagAt(k) == partner) {
            steps = k * dir;
            return true;
        }
    }
    while (start + k - dir >= low && start + k - dir <= high) {
        k -= dir;
        if (tagAt(k) == partner) {
            steps = k * dir;
            return true;
        }
    }
    return false;
}

void WrapHorizontally(int column, int row, int dir)
{
    int n = 0;
    if (!FindWrapPartner(column, row, true, dir, dir > 0 ? TagWrapLeft : TagWrapRight, n))
        return;
    const int d = dir * (20 * n + 100);
    Camera.x += d;
    Hero.X += 4 * d;
    BackdropOffX -= d;
    ShiftWorld(d, 0);
}

void WrapVertically(int column, int row, int dir)
{
    int n = 0;
    if (!FindWrapPartner(column, row, false, dir, dir > 0 ? TagWrapUp : TagWrapDown, n))
        return;
    const int d = dir * (14 * n + 70);
    Camera.y += d;
    Hero.Y += 4 * d;
    BackdropOffY -= d;
    ShiftWorld(0, d);
}

void EnterCurrent(uint8_t code)
{
    HeroState& h = Hero;
    if (h.lastCurrentCode != code) {
        Queue(ReqCurrentSound, 0, 0, h.X, h.Y);
        if (h.CurrentMode)
            h.hidden = true; // a junction inside a run of pipe
    }
    h.lastCurrentCode = code;
    h.CurrentMode = true;
}

void EndCurrent()
{
    HeroState& h = Hero;
    if (h.CurrentMode) {
        Queue(ReqCurrentSound, 0, 0, h.X, h.Y);
        h.frameCounter = 1;
    }
    h.hidden = false;
    h.CurrentMode = false;
    h.cx = h.cy = 0;
    h.lastCurrentCode = 0;
    h.leftLock = h.rightLock = true;
    h.Pose = PoseTumbling;
}

void FeetCode(int i, int L, int R, int bottom)
{
    HeroState& h = Hero;
    int t = GetTag(i, bottom);
    const int u = GetTag(i, bottom - 1);
    switch (t) {
    case TagBossMusic:
        bossMusicDelay = u != 0 ? 140 : -1;
        break;
    case TagHint:
        Queue(ReqMessage, h.requirementMet ? 1 : 0, 1, h.X, h.Y);
        Queue(ReqHintSound, 128, 0, h.X, h.Y);
        if (!h.left && !h.right && h.VY < 0) {
            Queue(ReqHintSound, 128, 0, h.X, h.Y);
            if ((h.requirementMet && h.facing == 0) || (!h.requirementMet && h.facing == 1))
                h.signTurn = true;
        }
        break;
    case TagMessageSign:
        Queue(ReqMessage, u, GetTag(i, bottom - 2), h.X, h.Y);
        break;
    case TagWrapRight:
        if (i == R)
            WrapHorizontally(i, bottom, 1);
        break;
    case TagWrapLeft:
        if (i == L)
            WrapHorizontally(i, bottom, -1);
        break;
    case TagWrapDown:
        if (i == R)
            WrapVertically(i, bottom, 1);
        break;
    case TagWrapUp:
        if (i == R)
            WrapVertically(i, bottom, -1);
        break;
    case TagCurrentEnd:
        EndCurrent();
        break;
    case TagCurrentRight:
    case TagCurrentRight + 16:
        if (h.cx < 0 || h.lastCurrentCode == TagCurrentLeft) {
            if (t == TagCurrentRight)
                EndCurrent();
        } else {
            EnterCurrent(TagCurrentRight);
            h.cx = u < 4 ? 8 : u;
            h.facing = 1;
            h.jumpLatch = true;
        }
        break;
    case TagCurrentLeft:
    case TagCurrentLeft + 16:
        if (h.cx > 0 || h.lastCurrentCode == TagCurrentRight) {
            if (t == TagCurrentLeft)
                EndCurrent();
        } else {
            EnterCurrent(TagCurrentLeft);
            h.cx = -8;
            h.facing = 0;
            h.jumpLatch = true;
        }
        break;
    case TagCurrentUp:
    case TagCurrentUp + 16:
        if (h.cy > 0 || h.lastCurrentCode == TagCurrentDown) {
            if (t == TagCurrentUp)
                EndCurrent();
        } else {
            EnterCurrent(TagCurrentUp);
            h.cy = -6;
        }
        break;
    case TagCurrentDown:
    case TagCurrentDown + 16:
        if (h.cy < 0 || h.lastCurrentCode == TagCurrentUp) {
            if (t == TagCurrentDown)
                EndCurrent();
        } else {
            EnterCurrent(TagCurrentDown);
            h.cy = u < 4 ? 6 : u;
        }
        break;
    case TagInsideCurrent:
        if (h.CurrentMode)
            h.hidden = true;
        break;
    case TagSpring:
        if (h.VY > 0)
            h.VY = -4;
        break;
    case TagForceExit:
        h.ExitForcedOpen = true;
        break;
    case TagDeadly:
        h.subMode = u == 1 ? 1 : 0;
        KillHero();
        break;
    case TagExit:
        if (h.requirementMet || h.ExitForcedOpen || DemoPlay) {
            h.HeroMode = ModeExitTouched;
            h.modeValues[0] = static_cast<uint16_t>(u > 15 ? 0 : u);
            h.modeValues[1] = 0;
            h.blink = 0;
        } else {
            Queue(ReqMessage, h.requirementMet ? 1 : 0, 1, h.X, h.Y);
            Queue(ReqHintSound, 128, 0, h.X, h.Y);
            h.VX = h.VX - 1 - (h.right ? 1 : 0);
        }
        break;
    case TagDeepWater:
        if (u != 1) {
            h.inWater = true;
            h.waterLine = 56 * bottom - 28;
        } else {
            h.inWater = false;
        }
        break;
    default:
        break;
    }
}

void EnterPool(int bottomRow)
{
    HeroState& h = Hero;
    if (h.VY > 4 * HeroParams.Gravity)
        Queue(ReqSplash, 0, 1, h.X, 56 * bottomRow);
    h.override = -1;
    h.Pose = PoseSwimming;
}

struct Columns {
    int px, py, qx, qy;
    int L, R, top, bottom;
    int L2, R2, top2, bottom2;
};

Columns BoxColumns(int w, int h)
{
    const HeroState& s = Hero;
    Columns c;
    c.px = (s.X + 2) >> 2;
    c.py = (s.Y + 2) >> 2;
    c.qx = (s.X + s.VX + s.platformDx + 2) >> 2;
    c.qy = (s.Y + s.VY + s.platformDy + 2) >> 2;
    c.L = (c.px - w / 2) / 20;
    c.R = (c.px + w / 2 - 1) / 20;
    c.top = (c.py - h) / 14;
    c.bottom = (c.py - 1) / 14;
    c.L2 = (c.qx - w / 2) / 20;
    c.R2 = (c.qx + w / 2 - 1) / 20;
    c.top2 = (c.qy - h) / 14;
    c.bottom2 = (c.qy - 1) / 14;
    return c;
}

bool BlocksWith(int solid, int mask) { return solid < 16 && (solid & mask) == mask; }
bool Supports(int solid) { return solid < 16 && (solid & SolidTop) != 0; }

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

const HeroFrame NoFrame{0, 20, 28, 0, HeroCollisionWidth, HeroCollisionHeight, 1, 0, nullptr};

} // namespace

const HeroFrame& HeroFrameNow()
{
    const HeroSequence* s = Sequence(Hero.shownSequence);
    if (!s)
        return NoFrame;
    const int f = Hero.sequenceFrame[Hero.shownSequence];
    return f < s->count ? s->frames[f] : s->frames[0];
}

void ApplyHeroEvents(HeroEventList& list) { HandleEvents(list); }

bool HeroMayBeInterrupted() { return Hero.HeroMode < 6 || Hero.HeroMode > 11; }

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
    if (h.subMode == 1) {
        h.drawOnce = false;
        Queue(ReqHurt, 0, 0, h.X, h.Y);
        h.modeValues[0] = h.modeValues[1] = 100;
    }
}

void SetHeroMode(int mode, int a, int b)
{
    HeroState& h = Hero;
    if (mode == 6 && b == 0) {
        h.subMode = a;
        h.dieNow = true;
        return;
    }
    if (mode == 5) {
        Launch(a, b);
        h.HeroMode = ModeLaunched;
    } else if (mode == 6) {
        h.subMode = a;
        h.countdown = b;
        h.HeroMode = ModeNormal;
    } else {
        h.HeroMode = static_cast<uint8_t>(mode);
    }
    h.modeValues[0] = static_cast<uint16_t>(a);
    h.modeValues[1] = static_cast<uint16_t>(b);
    if (mode == 0)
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
    HeroState& h = Hero;
    const HeroParamsRecord& p = HeroParams;

    // 1. Per frame.
    ++h.frameCounter;
    h.ice = (CurrentLevel.icy != 0 || (h.SlideRide && h.slide.V == 2)) && !h.onPlatform;
    h.drawOffsetX = h.drawOffsetY = 0;
    h.ledgeNudge = 0;
    if (h.VX >= 0)
        h.leftLock = false;
    if (h.VX <= 0)
        h.rightLock = false;

    // 2. Controls, every ControlPeriod frames.
    const int period = p.ControlPeriod > 0 ? p.ControlPeriod : 1;
    if (h.frameCounter % period == 0)
        ControlTick();

    // 3-6. What the objects did to him.
    h.onPlatform = false;
    h.noWallTest = false;
    h.platformDx = h.platformDy = 0;
    static HeroEventList events;
    events.length = 0;
    const HeroFrame& frame = HeroFrameNow();
    const int w = frame.collisionWidth, hgt = frame.collisionHeight;
    if (h.HeroMode == ModeNormal)
        HeroInteract(h.X, h.Y, w, hgt, h.starTimer > 0, h.VX, h.VY, events);
    if (h.countdown > 0 && --h.countdown == 0)
        h.dieNow = true;
    if (h.dieNow) {
        h.dieNow = false;
        KillHero();
    }
    HandleEvents(events);

    // 7-9. Carried speed, currents and the speed cap.
    h.VY += h.carry;
    const int32_t uncappedVY = h.VY;
    h.previousPose = h.Pose;
    if (h.CurrentMode) {
        h.VX = 4 * h.cx;
        h.VY = 4 * h.cy;
    }
    int C = p.FallSpeed;
    if (h.inWater) {
        C = 8;
        if (h.VY > 0) {
            C = 1;
            h.VY -= 1;
        }
    }
    if (h.VY < -C)
        h.VY = -C;
    if (h.VY > C)
        h.VY = C;
    // Only an upward launch is carried on; speed cut off a fall or a sink
    // is gone, so a swim stroke deep in the water still lifts him.
    h.carry = uncappedVY - h.VY < 0 ? uncappedVY - h.VY : 0;

    // 10. The water line.
    if (h.inWater) {
        if (h.Y + h.VY < h.waterLine)
            h.inWater = false;
        else if (h.Y + h.VY <= h.waterLine + 4 * hgt)
            Queue(ReqRipples, 0, 0, h.X, h.waterLine);
    }

    // 11. Gravity; letting go of jump while rising makes a short hop.
    if (!h.onPlatform && !h.CurrentMode) {
        if (h.VY > 0) {
            if (h.VY > p.Gravity)
                h.override = -1;
            if (h.Pose == PoseJumping) {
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

    // 12-13. His box against the walls.
    Columns c = BoxColumns(w, hgt);
    BoxResult box;
    bool crossed = false;
    const int moveX = h.VX + h.platformDx;
    if (!h.noWallTest && !(c.L2 == c.L && c.R2 == c.R)) {
        crossed = true;
        const int column = moveX >= 0 ? c.R2 : c.L2;
        const int mask = moveX >= 0 ? SolidLeft : SolidRight;
        for (int row = c.top; row <= c.bottom; ++row)
            if (BlocksWith(GetSolid(column, row), mask))
                box.blocked = true;
        if (box.blocked) {
            if (moveX < 0 && c.L2 < c.L)
                h.X = 80 * c.L2 + 80 + 4 * (w / 2);
            else if (moveX >= 0 && c.R2 > c.R)
                h.X = 80 * c.R2 - 4 * (w / 2);
            c = BoxColumns(w, hgt);
        }
    }

    // 14. The cells under his feet.
    for (int i = c.L; i <= c.R; ++i) {
        if (h.VY < 0 && GetTag(i, c.top) == TagDeadly) {
            h.subMode = GetTag(i, c.top - 1) == 1 ? 1 : 0;
            KillHero();
        }
        FeetCode(i, c.L, c.R, c.bottom);
    }
    if (!h.CurrentMode && h.Pose != PoseTumbling)
        h.lastCurrentCode = 0;
    c = BoxColumns(w, hgt); // a wrap may have moved him

    // 15. Landing on the row his feet enter.
    bool entered = false;
    if (c.bottom2 > c.bottom) {
        entered = true;
        bool leftSupports = false, rightSupports = false;
        for (int i = c.L; i <= c.R; ++i) {
            const int solid = GetSolid(i, c.bottom2);
            const int code = GetTag(i, c.bottom2);
            if (code == TagPool || GetTag(i, c.bottom2 + 1) == TagPoolBelow)
                EnterPool(c.bottom2);
            if (code == TagDrain) {
                Queue(ReqDrain, 0, 0, h.X, 56 * c.bottom2 - 56);
                h.hidden = true;
            }
            if (Supports(solid)) {
                box.supported = true;
                if (i == c.L)
                    leftSupports = true;
                if (i == c.R)
                    rightSupports = true;
            }
        }
        if (box.supported) {
            h.Y = 56 * c.bottom2;
            if (!box.blocked && c.L != c.R) {
                const int tolerance = p.LedgeTolerance;
                if (rightSupports && !leftSupports && (c.px + w / 2 - 1) % 20 <= tolerance)
                    h.ledgeNudge = -2;
                if (leftSupports && !rightSupports && (c.px - w / 2) % 20 >= 19 - tolerance)
                    h.ledgeNudge = 2;
            }
            if (h.previousPose == PoseFalling)
                SendSoundCue(CueLanding);
        }
    }

    // 16. A corner cell he moves into diagonally.
    if (crossed && !box.blocked && entered && !box.supported) {
        const int column = moveX >= 0 ? c.R2 : c.L2;
        const int row = h.VY >= 0 ? c.bottom2 : c.top2;
        const int solid = GetSolid(column, row);
        if (BlocksWith(solid, moveX >= 0 ? SolidLeft : SolidRight))
            box.blocked = true;
        if (Supports(solid))
            box.supported = true;
    }

    // 17. The ceiling.
    bool ceiling = false;
    if (c.top2 < c.top) {
        const int from = box.blocked ? c.L : c.L2, to = box.blocked ? c.R : c.R2;
        for (int i = from; i <= to; ++i) {
            const int solid = GetSolid(i, c.top2);
            if (solid < 16 && (solid & SolidBottom))
                ceiling = true;
        }
        if (ceiling) {
            h.Y = 4 * hgt + 56 * c.top2 + 56;
            h.VY = 0;
            h.carry = 0;
        }
    }

    // 18. A current stops where it is blocked; it ends when it has stopped.
    if (h.CurrentMode) {
        if (box.blocked)
            h.cx = 0;
        if (box.supported || ceiling)
            h.cy = 0;
        if (h.cx == 0 && h.cy == 0 && h.previousCx == 0 && h.previousCy == 0) {
            h.CurrentMode = false;
            h.hidden = false;
        }
    }
    h.previousCx = h.cx;
    h.previousCy = h.cy;

    // 19. Slides.
    if (!h.SlideRide && h.VY >= -(p.JumpSpeed / 2))
        DetectSlide();
    if (h.SlideRide) {
        bool redetect = false;
        RideSlide(box, redetect);
        if (redetect && DetectSlide()) {
            bool again = false;
            RideSlide(box, again);
        }
    }

    // 20. What the box tests decided.
    if (box.supported) {
        h.VY = 0;
        h.carry = 0;
        if (h.Pose != PoseSwimming)
            h.Pose = h.VX != 0 ? PoseWalking : PoseStanding;
    }
    if (ceiling) {
        h.VY = 0;
        h.carry = 0;
    }
    if (box.blocked) {
        h.VX = 0;
        h.X -= h.platformDx;
    }

    // 21. The level's sides.
    const int X0 = BorderColumns();
    if ((h.X >> 2) < 20 * X0 + w / 2) {
        h.X = 4 * (w / 2) + 80 * X0;
        h.VX = 0;
    }
    const int W = CurrentLevel.levelWidth > 0 ? CurrentLevel.levelWidth : LevelWidth;
    if ((h.X >> 2) > 20 * W - 4) {
        h.X = 80 * W - 16;
        h.VX = 0;
    }

    // 22-23. Move.
    if (h.HeroMode == ModeNormal || h.HeroMode == ModeLeaving || h.HeroMode == ModeExitTouched ||
        h.HeroMode == ModeWalkingOut) {
        h.X += h.VX + h.platformDx;
        h.Y += h.VY + h.platformDy;
    }
    h.VX += h.ledgeNudge;

    // 24. Never left of the first playable column, never above the map.
    const HeroFrame& now = HeroFrameNow();
    const int wNow = now.collisionWidth, hNow = now.collisionHeight;
    const int firstX = 20 * CurrentLevel.firstColumn + wNow / 2;
    if ((h.X >> 2) < firstX) {
        h.X = 4 * firstX;
        h.VX = 0;
    }
    if (h.Y < 4 * hNow) {
        h.Y = 4 * hNow;
        h.VY = 0;
        h.carry = 0;
        h.override = -1;
        h.Pose = PoseFalling;
    }
    FillCameraSubject();
}

void DrawHero()
{
    HeroState& h = Hero;
    if (h.hidden && !h.drawOnce)
        return;
    h.drawOnce = false;

    int a = h.Pose;
    if (a == PoseFalling && h.onPlatform)
        a = HeroStanding;
    if (a == PoseWalking) {
        if (Abs(h.VX) <= 1)
            a = HeroStanding;
        else if (Abs(h.VX) > HeroParams.RunAnimationSpeed)
            a = HeroRunning;
    }

    if (h.blink > 0) {
        const int before = h.blink--;
        if ((before & 1) == 0)
            return;
    }
    if (h.starTimer > 0) {
        --h.starTimer;
        if (h.Pose == PoseSwimming && h.starTimer > 0)
            --h.starTimer;
    }
    if (a == PoseSwimming) {
        if (h.override == HeroStanding)
            h.override = -1;
        if (Abs(h.VX) < 2)
            a = HeroSwimmingInPlace;
    }
    if (h.override >= 0 && Sequence(h.override))
        a = h.override;

    const HeroSequence* seq = Sequence(a);
    if (!seq)
        return;
    h.shownSequence = a;
    if (h.sequenceCounter[a] > 0)
        --h.sequenceCounter[a];
    if (h.sequenceCounter[a] == 0) {
        int f = h.sequenceFrame[a] + 1;
        if (f >= seq->count || seq->frames[f].duration == 0)
            f = 0;
        const uint8_t* image = seq->frames[f].image;
        const HeroSequence* b1 = Sequence(HeroBlink);
        const HeroSequence* b2 = Sequence(HeroBlinkQuack);
        if ((b1 && image == b1->frames[0].image) || (b2 && image == b2->frames[0].image))
            Queue(ReqBlinkSound, 0, 0, h.X, h.Y);
        h.sequenceFrame[a] = static_cast<uint8_t>(f);
        h.sequenceCounter[a] = seq->frames[f].duration;
        h.override = -1;
    }

    const HeroFrame& fr = seq->frames[h.sequenceFrame[a] < seq->count ? h.sequenceFrame[a] : 0];
    if (!fr.image)
        return;
    const int px = (h.X + 2) >> 2, py = (h.Y + 2) >> 2;
    const int x = px + h.drawOffsetX - fr.width / 2;
    const int y = py + fr.offsetY + h.drawOffsetY - fr.height;
    if (h.facing != fr.facing)
        DrawSpriteMirrored(x, y, fr.width, fr.height, fr.image, 0, false);
    else
        DrawSprite(x, y, fr.width, fr.height, fr.image, 0, false);
}

namespace {

int LinkHeroMode() { return Hero.HeroMode; }
int LinkHeroSubMode() { return Hero.subMode; }
void LinkResetSpecialMode() { SetHeroMode(0, 0, 0); }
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
