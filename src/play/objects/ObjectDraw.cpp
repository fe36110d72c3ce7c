// Drawing the objects of one layer: which way they face, the shake of a
// bumped block, the sagging planks of a bridge, and the pictures of static
// sprites, shared looping animations and each object's own one-shot
// sequence (which ends the object or changes its form when it runs out).
#include "play/objects/Objects.h"
#include "play/objects/ObjectsInternal.h"
#include "video/Blocks.h"

namespace wob {

using namespace objects;

namespace {

// One shake offset from its countdown byte: it swings to and fro as it
// runs down.
int ShakeOffset(int& count)
{
    if (count <= 0)
        return 0;
    int offset = 0;
    if (count % 4 == 0)
        offset = -(count / 4);
    else if (count % 4 == 2)
        offset = count / 4;
    --count;
    return offset;
}

} // namespace

void DrawObjects(int layer)
{
    WalkActiveList([&](PassCursor& c, int slot, ObjectSlot& o) {
        if (o.appearDelay != 0 || o.wait != 0 || o.layer != layer)
            return;
        const ObjectType* t = o.type;

        bool flip = (t->animation & AnimFlipped) != 0;
        bool mirror = (t->animation & AnimMirrorInvert) != 0;
        mirror ^= (t->mirrorRule & 1) && o.vx > 0;
        mirror ^= t->mirrorRule >= 2 && o.vx < 0;
        if (HasFlag(t, ObjFacesHero)) {
            // Within a pixel of the hero it keeps the way it faced.
            const int32_t hero = (HeroBox.left + HeroBox.right) / 2;
            const int32_t centre = o.x + 4 * (t->width / 2);
            if (Abs(centre - hero) < 4) {
                mirror ^= (o.value & 1) != 0;
            } else {
                mirror ^= hero > centre;
                o.value = hero > centre ? 1 : 0;
            }
        } else if (t->mirrorRule == 255) {
            mirror = flip = false;
        }

        int sx = 0, sy = 0;
        if (t->kind == KindShakingBlock && HasFlag(t, ObjShakes)) {
            int across = o.value & 0xFF, upDown = (o.value >> 8) & 0xFF;
            sx = ShakeOffset(across);
            sy = ShakeOffset(upDown);
            o.value = static_cast<int16_t>(256 * upDown + across);
        }

        const int number = t->animation & AnimNumberMask;
        const uint8_t* picture = t->sprite;
        const ObjectFrame* sequence = nullptr;
        const ObjectFrame* frame = nullptr;
        if (number >= 256) {
            sequence = SequenceFrames(number & 0xFF);
            if (!sequence)
                return;
            frame = sequence + (o.sequencePos >> 8);
            if (frame->duration == 0) {
                RemoveObject(c.pos, false);
                return;
            }
            picture = frame->sprite;
        } else if (number != 0) {
            const ObjectFrame* current = LoopingFrame(number);
            picture = current && current->duration != 0 ? current->sprite : nullptr;
        }

        if (picture) {
            const int planks = t->kind == KindBridge ? PlankCount(t) : 1;
            const int x0 = ((o.x + 2) >> 2) + t->drawOffsetX + sx;
            const int y0 = ((o.y + 2) >> 2) + t->drawOffsetY + sy;
            const auto draw = mirror ? DrawSpriteMirrored : DrawSprite;
            for (int k = 0; k < planks; ++k) {
                int sag = 0;
                if (t->kind == KindBridge) {
                    sag = RestingSag(planks, o.yFactor, k);
                    if (o.touched)
                        sag += LiveSag[k];
                }
                draw(x0 + k * t->cellWidth, y0 + sag, t->cellWidth, t->cellHeight, picture,
                     static_cast<uint8_t>(o.colourShift), flip);
            }
        }

        if (sequence) {
            int index = o.sequencePos >> 8, ticks = o.sequencePos & 0xFF;
            if (ticks < frame->duration) {
                ++ticks;
            } else {
                ++index;
                ticks = 0;
            }
            o.sequencePos = static_cast<uint16_t>(((index & 0xFF) << 8) | ticks);
            if (sequence[index & 0xFF].duration == 0 && t->nextForm)
                TransformObject(c.pos, t->nextForm);
        }
    });
    PackActiveList();
}

} // namespace wob
