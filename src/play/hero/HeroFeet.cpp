// The tags under his feet: signs, wraps, currents, springs, exits, deadly
// cells and deep water; and, when he lands, pools and plunges.
#include "play/Camera.h"
#include "play/PlayModes.h"
#include "play/hero/HeroInternal.h"
#include "play/levels/LevelMap.h"
#include "play/objects/Objects.h"
#include "video/Blocks.h"

namespace wob::hero {

namespace {

// Looks along the row (or down the column) from the wrap cell for its
// partner tag: first in direction dir up to the far end, then back the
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

// Carries him, the camera, the backdrop and the objects to the partner of
// the wrap cell; the view looks unchanged.
void WrapAlongRow(int column, int row, int dir)
{
    int steps = 0;
    if (!FindWrapPartner(column, row, true, dir, dir > 0 ? TagWrapLeft : TagWrapRight, steps))
        return;
    const int distance = dir * (20 * steps + 100);
    Camera.x += distance;
    Hero.X += 4 * distance;
    BackdropOffX -= distance;
    ShiftWorld(distance, 0);
}

void WrapAlongColumn(int column, int row, int dir)
{
    int steps = 0;
    if (!FindWrapPartner(column, row, false, dir, dir > 0 ? TagWrapUp : TagWrapDown, steps))
        return;
    const int distance = dir * (14 * steps + 70);
    Camera.y += distance;
    Hero.Y += 4 * distance;
    BackdropOffY -= distance;
    ShiftWorld(0, distance);
}

void EnterCurrent(uint8_t tag)
{
    HeroState& h = Hero;
    if (h.lastCurrentCode != tag) {
        Request(RequestCurrentChime, 0, 0, h.X, h.Y);
        if (h.CurrentMode)
            h.hidden = true; // a junction inside a run of pipe
    }
    h.lastCurrentCode = tag;
    h.CurrentMode = true;
}

// The current lets him go: he tumbles out.
void EndCurrent()
{
    HeroState& h = Hero;
    if (h.CurrentMode) {
        Request(RequestCurrentChime, 0, 0, h.X, h.Y);
        h.frameCounter = 1;
    }
    h.hidden = false;
    h.CurrentMode = false;
    h.cx = h.cy = 0;
    h.lastCurrentCode = 0;
    h.leftLock = h.rightLock = true;
    h.Pose = PoseTumbling;
}

// A hint sign: the bonus word or the way to the exit; jumping at it while
// standing still turns him to read it.
void ReadHintSign()
{
    HeroState& h = Hero;
    Request(RequestMessage, h.requirementMet ? 1 : 0, 1, h.X, h.Y);
    Request(RequestPickUp, PickUpBonusWord, 0, h.X, h.Y);
    if (!h.left && !h.right && h.VY < 0) {
        Request(RequestPickUp, PickUpBonusWord, 0, h.X, h.Y);
        if ((h.requirementMet && h.facing == 0) || (!h.requirementMet && h.facing == 1))
            h.signTurn = true;
    }
}

// The exit: open once the share is found (or forced open, or in the title
// scene); closed, it shows the hint and pushes him back.
void TouchExit(int stagesAdvanced)
{
    HeroState& h = Hero;
    if (h.requirementMet || h.ExitForcedOpen || DemoPlay) {
        h.HeroMode = ModeExitTouched;
        h.modeValues[0] = static_cast<uint16_t>(stagesAdvanced > LastModifier ? 0 : stagesAdvanced);
        h.modeValues[1] = 0;
        h.blink = 0;
    } else {
        Request(RequestMessage, h.requirementMet ? 1 : 0, 1, h.X, h.Y);
        Request(RequestPickUp, PickUpBonusWord, 0, h.X, h.Y);
        h.VX = h.VX - 1 - (h.right ? 1 : 0);
    }
}

// The tag of the cell at his feet in one column of his box; above is the
// tag of the cell above it (its modifier).
void ActOnFeetTag(int column, int leftColumn, int rightColumn, int feetRow)
{
    HeroState& h = Hero;
    const int tag = GetTag(column, feetRow);
    const int above = GetTag(column, feetRow - 1);
    switch (tag) {
    case TagBossMusic:
        bossMusicDelay = above != 0 ? 140 : -1;
        break;
    case TagHint:
        ReadHintSign();
        break;
    case TagMessage:
        Request(RequestMessage, above, GetTag(column, feetRow - 2), h.X, h.Y);
        break;
    case TagWrapRight:
        if (column == rightColumn)
            WrapAlongRow(column, feetRow, 1);
        break;
    case TagWrapLeft:
        if (column == leftColumn)
            WrapAlongRow(column, feetRow, -1);
        break;
    case TagWrapDown:
        if (column == rightColumn)
            WrapAlongColumn(column, feetRow, 1);
        break;
    case TagWrapUp:
        if (column == rightColumn)
            WrapAlongColumn(column, feetRow, -1);
        break;
    case TagCurrentEnd:
        EndCurrent();
        break;
    case TagCurrentRight:
    case TagStreamRight:
        if (h.cx < 0 || h.lastCurrentCode == TagCurrentLeft) {
            if (tag == TagCurrentRight)
                EndCurrent();
        } else {
            EnterCurrent(TagCurrentRight);
            h.cx = above < 4 ? 8 : above;
            h.facing = 1;
            h.jumpLatch = true;
        }
        break;
    case TagCurrentLeft:
    case TagStreamLeft:
        if (h.cx > 0 || h.lastCurrentCode == TagCurrentRight) {
            if (tag == TagCurrentLeft)
                EndCurrent();
        } else {
            EnterCurrent(TagCurrentLeft);
            h.cx = -8;
            h.facing = 0;
            h.jumpLatch = true;
        }
        break;
    case TagCurrentUp:
    case TagStreamUp:
        if (h.cy > 0 || h.lastCurrentCode == TagCurrentDown) {
            if (tag == TagCurrentUp)
                EndCurrent();
        } else {
            EnterCurrent(TagCurrentUp);
            h.cy = -6;
        }
        break;
    case TagCurrentDown:
    case TagStreamDown:
        if (h.cy < 0 || h.lastCurrentCode == TagCurrentUp) {
            if (tag == TagCurrentDown)
                EndCurrent();
        } else {
            EnterCurrent(TagCurrentDown);
            h.cy = above < 4 ? 6 : above;
        }
        break;
    case TagCurrentInside:
        if (h.CurrentMode)
            h.hidden = true;
        break;
    case TagSpring:
        if (h.VY > 0)
            h.VY = -4;
        break;
    case TagOpenExit:
        h.ExitForcedOpen = true;
        break;
    case TagDeadly:
        h.subMode = above == ModifierHurtDeath ? DeathBehindForeground : DeathInFront;
        KillHero();
        break;
    case TagExit:
        TouchExit(above);
        break;
    case TagWater:
        if (above != ModifierWaterEdge) {
            h.inWater = true;
            h.waterLine = 56 * feetRow - 28;
        } else {
            h.inWater = false;
        }
        break;
    default:
        break;
    }
}

// Swimming on a pool he lands on, with a splash when he comes down fast.
void EnterPool(int row)
{
    HeroState& h = Hero;
    if (h.VY > 4 * HeroParams.Gravity)
        Request(RequestSplash, 0, 1, h.X, 56 * row);
    h.override = -1;
    h.Pose = PoseSwimming;
}

} // namespace

void ReadFeetCodes(const BoxTest& box)
{
    HeroState& h = Hero;
    const BoxCells& c = box.cells;
    for (int column = c.left; column <= c.right; ++column) {
        // Rising with his head in a deadly cell kills him too.
        if (h.VY < 0 && GetTag(column, c.top) == TagDeadly) {
            h.subMode = GetTag(column, c.top - 1) == ModifierHurtDeath ? DeathBehindForeground : DeathInFront;
            KillHero();
        }
        ActOnFeetTag(column, c.left, c.right, c.bottom);
    }
    if (!h.CurrentMode && h.Pose != PoseTumbling)
        h.lastCurrentCode = 0;
}

void CheckLandingCodes(int column, int row)
{
    HeroState& h = Hero;
    const int tag = GetTag(column, row);
    if (tag == TagPool || GetTag(column, row + 1) == TagPoolBelow)
        EnterPool(row);
    if (tag == TagSplashHide) {
        Request(RequestPlunge, 0, 0, h.X, 56 * row - 56);
        h.hidden = true;
    }
}

} // namespace wob::hero
