// What the objects did to him this frame, carried out in the order they
// sent it: launches, bounces, solid objects, platforms, stomps, hurts and
// stars.
#include "play/hero/HeroInternal.h"
#include "play/objects/Objects.h"

namespace wob::hero {

namespace {

// Bounced off sideways, and a little up.
void BounceSideways(int speed)
{
    HeroState& h = Hero;
    h.VX = speed;
    h.VY -= 8;
    if (h.VY > 0)
        h.VY /= 4;
    h.Pose = PoseJumping;
    h.override = -1;
    h.jumpLatch = true;
    LeaveSlide();
    h.onPlatform = false;
    h.facing = h.VX < 0 ? 0 : 1;
}

// Stopped at the side of a solid object.
void StopAtSolidObject(const HeroEvent& event)
{
    Hero.override = -1;
    Hero.VX = event.extra[0];
    Hero.VY = event.extra[1];
}

// Standing on a platform: his feet go onto its top and he moves with it.
void StandOnPlatform(const HeroEvent& event)
{
    HeroState& h = Hero;
    const int moveX = event.extra[0], moveY = event.extra[1];
    const int restX = event.extra[2], restY = event.extra[3];
    h.Y += event.value - 8;
    h.carry = 0;
    h.VY = 4;
    h.Pose = PoseWalking;
    h.onPlatform = true;
    h.platformDx = moveX;
    h.platformDy = moveY;
    if (moveY > 0) {
        h.VY += moveY;
        h.drawOffsetY -= moveY / 4;
    }
    if (moveX % 4 != 0)
        h.X = (h.X & ~3) + restX;
    if (moveY % 4 != 0)
        h.Y = (h.Y & ~3) + restY;
    h.noWallTest = event.extra[4] != 0;
}

// Hurt, unless a star, his blinking or a current protects him.
void GetHurt()
{
    HeroState& h = Hero;
    if (h.starTimer == 0 && h.blink == 0 && !h.CurrentMode) {
        Request(RequestHurt, 0, 0, h.X, h.Y);
        h.blink = (HeroParams.BlinkTime - 1) + (h.blink & 1);
    }
}

// A stomp bounces him up by half his fall and more.
void BounceOffStomp(int extra) { Launch(Abs(Hero.VY / 2) + HeroParams.StompBounce + extra, 0); }

} // namespace

void CarryOutEvents(HeroEventList& list)
{
    bool platformTaken = false;
    int platformMoveX = 0;
    int position = 0;
    HeroEvent event;
    while (NextHeroEvent(list, position, event)) {
        switch (event.type) {
        case EventLaunch:
            Launch(event.value, event.extra[0]);
            break;
        case EventBounce:
            BounceSideways(event.value);
            break;
        case EventSolid:
            StopAtSolidObject(event);
            break;
        case EventPlatform:
            if (platformTaken && event.extra[0] == platformMoveX)
                break; // the same platform's other planks
            platformTaken = true;
            platformMoveX = event.extra[0];
            StandOnPlatform(event);
            break;
        case EventStomp:
            BounceOffStomp(event.value);
            break;
        case EventHurt:
            GetHurt();
            break;
        case EventStar:
            Hero.starTimer = static_cast<uint16_t>(100 * event.value);
            break;
        case EventKick:
            BounceOffStomp(0);
            break;
        default:
            break; // for the level content
        }
    }
    list.length = 0;
}

} // namespace wob::hero
