// His drawing: which animation shows (his pose, or an override such as the
// turn or the fall start), advancing it, blinking after a hit, and the
// sprite itself.
#include "play/hero/HeroInternal.h"
#include "play/objects/Objects.h"
#include "video/Blocks.h"
#include "video/Screen.h"

namespace wob {

namespace hero {

const HeroSequence* Sequence(int index)
{
    if (index < 0 || index >= HeroSequenceCount)
        return nullptr;
    const HeroSequence* s = HeroParams.sequences[index];
    return s && s->frames && s->count > 0 ? s : nullptr;
}

namespace {

// Restarting shows the first frame for its whole duration.
void RestartSequence(int index)
{
    const HeroSequence* s = Sequence(index);
    if (!s)
        return;
    Hero.sequenceFrame[index] = 0;
    Hero.sequenceCounter[index] = s->frames[0].duration;
}

const HeroFrame NoFrame{0, 20, 28, 0, HeroCollisionWidth, HeroCollisionHeight, 1, 0, nullptr};

// The animation his pose shows: standing on a platform while falling
// onto it, standing when he barely moves, running when fast.
int SequenceForPose()
{
    const HeroState& h = Hero;
    int sequence = h.Pose;
    if (sequence == PoseFalling && h.onPlatform)
        sequence = HeroStanding;
    if (sequence == PoseWalking) {
        if (Abs(h.VX) <= 1)
            sequence = HeroStanding;
        else if (Abs(h.VX) > HeroParams.RunAnimationSpeed)
            sequence = HeroRunning;
    }
    return sequence;
}

// After a hit he shows only on every other frame. False on a frame he is
// not drawn.
bool BlinkShows()
{
    if (Hero.blink <= 0)
        return true;
    const int before = Hero.blink--;
    return (before & 1) != 0;
}

// The star's time runs out, twice as fast while swimming.
void CountDownStar()
{
    HeroState& h = Hero;
    if (h.starTimer > 0) {
        --h.starTimer;
        if (h.Pose == PoseSwimming && h.starTimer > 0)
            --h.starTimer;
    }
}

// Advances the sequence by a frame when its counter runs out; the blink
// frames quack.
void AdvanceSequence(int index, const HeroSequence& sequence)
{
    HeroState& h = Hero;
    if (h.sequenceCounter[index] > 0)
        --h.sequenceCounter[index];
    if (h.sequenceCounter[index] != 0)
        return;
    int frame = h.sequenceFrame[index] + 1;
    if (frame >= sequence.count || sequence.frames[frame].duration == 0)
        frame = 0;
    const uint8_t* image = sequence.frames[frame].image;
    const HeroSequence* blink = Sequence(HeroBlink);
    const HeroSequence* blinkQuack = Sequence(HeroBlinkQuack);
    if ((blink && image == blink->frames[0].image) || (blinkQuack && image == blinkQuack->frames[0].image))
        Request(RequestQuack, 0, 0, h.X, h.Y);
    h.sequenceFrame[index] = static_cast<uint8_t>(frame);
    h.sequenceCounter[index] = sequence.frames[frame].duration;
    h.override = -1;
}

} // namespace

void SetOverride(int index)
{
    Hero.override = index;
    RestartSequence(index);
}

} // namespace hero

using namespace hero;

const HeroFrame& HeroFrameNow()
{
    const HeroSequence* s = Sequence(Hero.shownSequence);
    if (!s)
        return NoFrame;
    const int f = Hero.sequenceFrame[Hero.shownSequence];
    return f < s->count ? s->frames[f] : s->frames[0];
}

void DrawHero()
{
    HeroState& h = Hero;
    if (h.hidden && !h.drawOnce)
        return;
    h.drawOnce = false;

    int shown = SequenceForPose();
    if (!BlinkShows())
        return;
    CountDownStar();
    if (shown == PoseSwimming) {
        if (h.override == HeroStanding)
            h.override = -1;
        if (Abs(h.VX) < 2)
            shown = HeroSwimmingInPlace;
    }
    if (h.override >= 0 && Sequence(h.override))
        shown = h.override;

    const HeroSequence* sequence = Sequence(shown);
    if (!sequence)
        return;
    h.shownSequence = shown;
    AdvanceSequence(shown, *sequence);

    const int frameIndex = h.sequenceFrame[shown] < sequence->count ? h.sequenceFrame[shown] : 0;
    const HeroFrame& frame = sequence->frames[frameIndex];
    if (!frame.image)
        return;
    const int pixelX = (h.X + 2) >> 2, pixelY = (h.Y + 2) >> 2;
    const int x = pixelX + h.drawOffsetX - frame.width / 2;
    const int y = pixelY + frame.offsetY + h.drawOffsetY - frame.height;
    if (h.facing != frame.facing)
        DrawSpriteMirrored(x, y, frame.width, frame.height, frame.image, 0, false);
    else
        DrawSprite(x, y, frame.width, frame.height, frame.image, 0, false);
}

} // namespace wob
