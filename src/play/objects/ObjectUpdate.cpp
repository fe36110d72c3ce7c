// One frame of every object: waits, the boss parts, shots, pushing apart,
// the periodic speed steps, wandering, the map (walls, floors, water,
// ceilings, slides, deadly cells, bounces), the move, and letting go of
// objects that are too far from the view.
#include "play/Camera.h"
#include "play/levels/GameRandom.h"
#include "play/levels/LevelMap.h"
#include "play/objects/Objects.h"
#include "play/objects/ObjectsInternal.h"

namespace wob {

using namespace objects;

namespace {

// The boxes the two objects will have after their next move overlap.
bool NextBoxesOverlap(const ObjectSlot& a, const ObjectSlot& b)
{
    // Positions and speeds count quarter pixels while a type's width and height count pixels,
    // hence the factor 4. The compares are strict, so boxes that merely touch do not overlap: with
    // a width of 16 at ax = 0, a box at bx = 64 is still clear and one at 63 is not.
    const int ax = a.x + a.vx, ay = a.y + a.vy;
    const int bx = b.x + b.vx, by = b.y + b.vy;
    return ax < bx + 4 * b.type->width && bx < ax + 4 * a.type->width && ay < by + 4 * b.type->height &&
           by < ay + 4 * a.type->height;
}

// Takes the next form, or goes when there is none. False when removed.
bool NextFormOrRemove(int position)
{
    // The position must still hold a live object, since its type is read without a test. A change
    // of form keeps slot and position, so callers can go on with the same object but have to read
    // its type again.
    const ObjectType* next = ObjectSlots[SlotAt(position)].type->nextForm;
    if (next) {
        TransformObject(position, next);
        return true;
    }
    RemoveObject(position, false);
    return false;
}

// Whether n divides evenly by d, whatever the sign of d. Zero is answered separately because a
// remainder by zero is undefined; it then matches only n = 0.
bool MultipleOf(int n, int d)
{
    if (d == 0)
        return n == 0;
    return n % Abs(d) == 0;
}

// A shot or a shell on the move against everything it runs into.
void Shots(const PassCursor& c, int slot)
{
    // Goes through the whole list rather than just the later entries, because only the moving shot
    // or shell looks for hits. It tests the boxes of the coming step, so it has to run before the
    // move.
    ObjectSlot& o = ObjectSlots[slot];
    for (int i = 1; i <= ActiveList.length; ++i) {
        // An earlier hit in this loop may have taken the object itself out of the list; its entry
        // then no longer holds this slot.
        if (SlotAt(c.pos) != slot)
            return;
        const int other = SlotAt(i);
        if (other == 0 || other == slot || !ObjectSlots[other].type)
            continue;
        ObjectSlot& b = ObjectSlots[other];
        const ObjectType* t = o.type;
        const ObjectType* bt = b.type;
        // Only objects that push apart can be hit, with one exception: a shell also hits bridges.
        if (!(HasFlag(bt, ObjPushApart) || (t->kind == KindShell && bt->kind == KindBridge)) || !NextBoxesOverlap(o, b))
            continue;
        if (t->kind == KindShell && bt->kind == KindShell) {
            // Two rolling shells: the moving one knocks a still one over;
            // two moving ones both go over and roll on slowly.
            if (o.vx != 0) {
                // The quarter speed is set after both changes of form, because TransformObject may
                // replace or turn the speed. A speed of 16 that the new form keeps becomes 4.
                if (b.vx != 0) {
                    TransformObject(c.pos, t->nextForm);
                    TransformObject(i, bt->nextForm);
                    o.vx = static_cast<int16_t>(o.vx / 4);
                    b.vx = static_cast<int16_t>(b.vx / 4);
                } else {
                    TransformObject(i, bt->nextForm);
                }
            } else {
                // UpdateObjects calls this only for a moving object, so a still one here lost its
                // speed to an earlier hit in the same loop.
                TransformObject(c.pos, t->nextForm);
            }
            continue;
        }
        if (HasFlag(bt, ObjShotTarget))
            QueueSpawnRequest(RequestHitStar, 0, 0, 0, b.x, b.y);
        if (bt->kind == KindBridge) {
            // A bridge breaks into its planks.
            QueueSpawnRequest(RequestDebris, PlankCount(bt), 0, 0, b.x, b.y);
            // The debris request above has already copied the plank count and place, so the bridge
            // can go now. Its emptied entry also makes the SlotAt(i) test below fail, which keeps
            // it from being ended twice.
            TransformObject(c.pos, t->nextForm);
            o.vx = static_cast<int16_t>(o.vx / 4);
            RemoveObject(i, false);
        }
        if (t->kind == KindShot) {
            // The shot jumps two steps ahead so that its burst shows inside the target. This comes
            // before the change of form, which may replace vx.
            o.x = Clamp16(o.x + 2 * o.vx);
            TransformObject(c.pos, t->nextForm);
        }
        if (HasFlag(bt, ObjShotTarget) && SlotAt(i) == other)
            NextFormOrRemove(i);
    }
}

// One axis of pushing apart: v and ca are this object's speed and centre,
// bv and cb the other's.
void PushAxis(int16_t& v, int16_t& bv, int ca, int cb, ObjectSlot& b, bool vertical)
{
    // The other one moves at a different speed: this one is sent away from the other's centre.
    // With v = -8, ca = 100 and cb = 60 the other lies to the left, so v becomes 8; with equal
    // centres v just turns round.
    if (bv != 0 && bv != v) {
        if (cb < ca)
            v = static_cast<int16_t>(Abs(v));
        else if (cb > ca)
            v = Clamp16(-Abs(v));
        else
            v = Clamp16(-v);
        // Shots and shells keep their course here; what they do to others is settled in Shots.
        if (b.type->kind == KindShot || b.type->kind == KindShell)
            return;
        if (vertical) {
            // A negative bounce is a fixed speed against the old direction, a positive one a share
            // in 64ths. For bv = 8, a bounce of -12 gives -12 and a bounce of 32 gives -4.
            const int bounce = b.type->bounceY;
            bv = Clamp16(bounce < 0 ? -Sign(bv) * Abs(bounce) : -((bv * bounce) / 64));
            if (HasFlag(b.type, ObjBounceHalvesVX))
                b.vx = static_cast<int16_t>(b.vx / 2);
            // The other object is moved at once, ahead of its own turn, so that the two are
            // already parting.
            b.y = Clamp16(b.y + bv);
        } else {
            // The other one heads away from this one at its own speed.
            if (cb < ca)
                bv = Clamp16(-Abs(bv));
            else if (cb > ca)
                bv = static_cast<int16_t>(Abs(bv));
            else
                bv = Clamp16(v != 0 ? -Sign(v) * Abs(bv) : -bv);
            b.x = Clamp16(b.x + bv);
        }
    } else if (bv != 0) {
        v = Clamp16(-v); // both on the same course: this one turns
    } else if ((v > 0 && cb > ca) || (v < 0 && cb < ca)) {
        // The other one stands still on this axis, so this one turns only if it is heading towards
        // it; when already leaving it keeps its speed.
        v = Clamp16(-v);
    }
}

void PushApart(const PassCursor& c, int slot)
{
    ObjectSlot& o = ObjectSlots[slot];
    // Starting after the own entry means a pair is met once in a walk, from its earlier member.
    // Starting at 1 would turn both speeds twice and undo the push.
    for (int i = c.pos + 1; i <= ActiveList.length; ++i) {
        const int other = SlotAt(i);
        if (other == 0 || other == slot || !ObjectSlots[other].type)
            continue;
        ObjectSlot& b = ObjectSlots[other];
        const ObjectType* t = o.type;
        const ObjectType* bt = b.type;
        if (!HasFlag(bt, ObjPushApart))
            continue;
        // Types with ObjFactorSpeed pass through other types and push apart only among their own.
        if (bt != t && (HasFlag(t, ObjFactorSpeed) || HasFlag(bt, ObjFactorSpeed)))
            continue;
        if (!NextBoxesOverlap(o, b))
            continue;
        PushAxis(o.vx, b.vx, o.x + 2 * t->width, b.x + 2 * bt->width, b, false);
        // The vertical axis is optional and depends on the other object's type; the sideways push
        // above happens in either case.
        if (HasFlag(bt, ObjPushApartY))
            PushAxis(o.vy, b.vy, o.y + 2 * t->height, b.y + 2 * bt->height, b, true);
    }
}

// A random wanderer drifts up and down around the hero's height.
void Wander(ObjectSlot& o)
{
    const int s = static_cast<int>(o.type->randomTimer & 15);
    // Each condition that holds raises the argument of its draw, which strengthens that pull.
    // Despite its name, up is added to vy and so pushes down the screen: an object above the hero
    // that is rising faster than s draws with 4 against 1 and tends to come back down.
    if (GameRandom(15) == 0) {
        const int up = GameRandom(1 + (o.y < HeroBox.top) + (o.vy < 0) + (o.vy < -s));
        const int down = GameRandom(1 + (o.vy > 0) + (HeroBox.bottom < o.y) + (s < o.vy));
        o.vy = Clamp16(o.vy + up - down);
    }
    // Now and then it heads for the hero again: rightwards when left of his box, otherwise
    // leftwards, at unchanged speed.
    if (GameRandom(100) == 0)
        o.vx = o.x < HeroBox.left ? static_cast<int16_t>(Abs(o.vx)) : Clamp16(-Abs(o.vx));
    if (o.vy > 4 * s)
        o.vy = static_cast<int16_t>(s);
    if (o.vy < -4 * s)
        o.vy = static_cast<int16_t>(-4 * s);
}

bool SplashRow(int left, int right, int row)
{
    for (int column = left; column <= right; ++column) {
        const uint8_t tag = GetTag(column, row);
        if (tag == TagPoolBelow || tag == TagSplashHide)
            return true;
    }
    return false;
}

// Pushed along a slide of the given class, or turned back by it.
void SlidePush(ObjectSlot& o, uint8_t slide)
{
    // Values above 6 mean turning round, which includes the 15 that marks walkers in the ledge
    // test. Smaller ones speed the object downhill: vx = 2 with a push of 3 on a slide descending
    // right becomes 5.
    const int push = o.type->slideValue;
    if (push > 6)
        o.vx = Clamp16(-o.vx);
    else
        o.vx = Clamp16(o.vx + (SlideDescendsRight(slide) ? push : -push));
}

// The map against the object's box now and after its move. False when the
// object is gone.
bool CollideWithMap(const PassCursor& c, int slot)
{
    ObjectSlot& o = ObjectSlots[slot];
    const ObjectType* t = o.type;
    const int w = t->width, h = t->height;
    // Quarter pixels are rounded to the nearest pixel, so x = 83 gives 21. The p values are the
    // box now and the q values the box after the move; comparing their cells shows which edges
    // enter a new column or row. The findings are gathered in flags first and acted on at the end.
    const int px = (o.x + 2) >> 2, py = (o.y + 2) >> 2;
    const int qx = (o.x + o.vx + 2) >> 2, qy = (o.y + o.vy + 2) >> 2;
    const int left = px / CellWidth, right = (px + w - 1) / CellWidth;
    const int top = py / CellHeight, bottom = (py + h - 1) / CellHeight;
    const int left2 = qx / CellWidth, right2 = (qx + w - 1) / CellWidth;
    const int top2 = qy / CellHeight, bottom2 = (qy + h - 1) / CellHeight;
    const bool floats = HasFlag(t, ObjFloats);
    const bool barrierStops = HasFlag(t, ObjBarrier);
    bool blocked = false, landed = false, ceiling = false, deadly = false, barrier = false;

    // Splashes going into the water and coming out of it.
    const int below = o.vy < 0 ? 2 : 1;
    // The row looked at lies one below the box, or two below when rising. A splash also needs more
    // than a pixel of vertical speed per frame, so gentle bobbing makes none.
    const bool wetNow = SplashRow(left, right, bottom + below);
    const bool wetAfter = SplashRow(left2, right2, bottom2 + below);
    if (!wetNow && wetAfter && o.vy > 4)
        QueueSpawnRequest(RequestSplash, 0, 1, 0, o.x + 2 * w, o.y + 4 * h);
    else if (wetNow && !wetAfter && o.vy < -4)
        QueueSpawnRequest(RequestSplash, 1, 0, 0, o.x + 2 * w, o.y + 4 * h + 56);

    // Walls, when the box reaches a new column.
    int wallColumn = 0;
    // The face to look for is the one the box runs into: going left it meets the right face of a
    // block. Zero means no new column was reached, and the scan is skipped.
    uint8_t mask = 0;
    if (o.vx < 0 && left2 < left) {
        wallColumn = left2;
        mask = SolidRight;
        blocked = left2 < LevelFirstColumn;
    } else if (o.vx > 0 && right2 > right) {
        wallColumn = right2;
        mask = SolidLeft;
        blocked = right2 >= LevelWidth;
    }
    if (mask != 0) {
        for (int row = top; row <= bottom; ++row) {
            const BlockRecord k = GetBlock(wallColumn, row);
            if (HasAnyFace(k.Solid, mask))
                blocked = true;
            // Barriers stop only types that ask for it. The separate flag is kept because it can
            // also end the object further down.
            if (barrierStops && k.Tag == TagBarrier)
                blocked = barrier = true;
            // Deadly cells are noticed only by this sideways scan, not by the floor or ceiling
            // scans.
            if (k.Tag == TagDeadly)
                deadly = true;
        }
    }

    // Floors, when the bottom reaches a new row.
    if (bottom2 > bottom) {
        // The row below is scanned over the columns the box covers now, not those it is moving
        // into. Support under the first and last column is kept apart for the ledge test.
        bool firstSupports = false, lastSupports = false, slowed = false;
        for (int column = left; column <= right; ++column) {
            const BlockRecord k = GetBlock(column, bottom2);
            bool supports = false;
            // Floating types rest on water as on a floor. Others sink in slowly, and the arch is
            // not affected.
            if (k.Tag == TagWater) {
                if (floats)
                    supports = true;
                else if (t->kind != KindArch)
                    slowed = true;
            }
            if (barrierStops && k.Tag == TagBarrier)
                supports = barrier = true;
            if (HasAnyFace(k.Solid, SolidTop))
                supports = true;
            if (column == left)
                firstSupports = supports;
            if (column == right)
                lastSupports = supports;
            landed = landed || supports;
        }
        // Each new row of water entered halves vx, lengthens the interval between speed steps and
        // holds vy within 1 either way: vx = 12 and vy = 20 become 6 and 1.
        if (slowed) {
            o.vx = static_cast<int16_t>(o.vx / 2);
            ++o.accelPeriod;
            o.vy = static_cast<int16_t>(o.vy < -1 ? -1 : o.vy > 1 ? 1 : o.vy);
        }
        // Walkers turn back rather than step off a ledge.
        if (t->slideValue == 15 && left != right && firstSupports != lastSupports &&
            ((firstSupports && o.vx > 0) || (lastSupports && o.vx < 0)))
            blocked = true;
    }

    // Ceilings, when the top reaches a new row.
    if (top2 < top) {
        for (int column = left; column <= right; ++column) {
            const BlockRecord k = GetBlock(column, top2);
            if (HasAnyFace(k.Solid, SolidBottom))
                ceiling = true;
            if (barrierStops && k.Tag == TagBarrier)
                ceiling = barrier = true;
        }
    }

    // Slides, under the bottom centre after the move.
    if (t->followSlopes && o.vy >= -4) {
        // Slides are judged by a single point, the middle of the bottom edge. An object rising
        // faster than a pixel a frame skips this, or it could not leave the slope.
        const int bx = qx + w / 2, by = qy + h - 1;
        const int column = bx / CellWidth, row = by / CellHeight;
        const uint8_t solid = GetSolid(column, row);
        if (!IsSlideClass(solid)) {
            const uint8_t above = GetSolid(column, row - 1);
            if (IsSlideClass(above)) {
                // Sunk under the slide's surface: climb back a pixel.
                o.slopeSide = static_cast<int8_t>(SlideDescendsRight(above) ? 1 : -1);
                if (floats) {
                    blocked = true;
                } else {
                    landed = true;
                    o.y = Clamp16(o.y - 4);
                    SlidePush(o, above);
                }
            }
        } else {
            const int x = bx - CellWidth * column, y = by - CellHeight * row;
            // The surface height within the cell, in pixels from its top. At x = 10 a slide
            // descending right gives 7 and the other kind 6; the latter runs from 13 at x = 0 to 0
            // at x = 19.
            const int surface = SlideDescendsRight(solid) ? x * 14 / 20 : (266 - 14 * x) / 20;
            // Above the surface the object is still in the air over the slide, and nothing
            // happens.
            if (y >= surface) {
                o.slopeSide = static_cast<int8_t>(SlideDescendsRight(solid) ? 1 : -1);
                landed = true;
                if (!floats)
                    SlidePush(o, solid);
            }
        }
    }

    // UpdateObjects counts the lifetime only for types without map collision, so it still falls by
    // one a frame.
    if (o.lifetime != 0 && --o.lifetime == 0) {
        if (!NextFormOrRemove(c.pos))
            return false;
        // The tests that follow have to go by the new form's flags and bounces.
        t = o.type;
    }
    if (HasFlag(t, ObjDiesOnDeadly) && (deadly || barrier)) {
        if (!NextFormOrRemove(c.pos))
            return false;
        t = o.type;
    }
    if (t->kind == KindShot && t->bounceX == 0 && t->bounceY == 0 && (landed || ceiling || blocked)) {
        // A shot bursts a little ahead of where it hit.
        if (!t->nextForm) {
            RemoveObject(c.pos, false);
            return false;
        }
        // The jump ahead uses the flight speed, so it must come before the new form sets its own.
        o.x = Clamp16(o.x + 3 * o.vx);
        o.y = Clamp16(o.y + 3 * o.vy);
        TransformObject(c.pos, t->nextForm);
        return true;
    }
    if (landed || ceiling) {
        // A negative bounceY is a fixed speed: upwards off a floor, downwards off a ceiling.
        // Otherwise the speed returns in 64ths: vy = 20 with 32 gives -10, and 0 stops it dead.
        if (t->bounceY < 0)
            o.vy = static_cast<int16_t>(landed ? t->bounceY : -t->bounceY);
        else
            o.vy = Clamp16(-((o.vy * t->bounceY) / 64));
        if (HasFlag(t, ObjBounceHalvesVX))
            o.vx = static_cast<int16_t>(o.vx / 2);
        if (HasFlag(t, ObjBounceRestarts))
            o.sequencePos = 0;
        // UpdateObjects adds vy right after this, so taking it off here leaves the object at its
        // present height for this frame instead of inside the block.
        o.y = Clamp16(o.y - o.vy);
        if (HasFlag(t, ObjBounceSound) && t->soundCue != 0)
            BounceSound(o, t);
    }
    if (blocked) {
        // The same rule sideways: vx = 8 turns into -6 with a bounceX of -6, and into -4 with 32.
        if (t->bounceX < 0)
            o.vx = static_cast<int16_t>(Sign(o.vx) * t->bounceX);
        else
            o.vx = Clamp16(-((o.vx * t->bounceX) / 64));
        if (HasFlag(t, ObjBounceRestarts))
            o.sequencePos = 0;
        // Cancels the caller's step on this axis, as for y above.
        o.x = Clamp16(o.x - o.vx);
    }
    // The low half of randomTimer is the argument of the random draw and the high half a fixed
    // part added to it. While the wait runs the object is neither moved, drawn nor touched by the
    // hero.
    if (HasFlag(t, ObjWaitsAfterHit) && (landed || blocked))
        o.wait = static_cast<int16_t>(GameRandom(static_cast<int>(t->randomTimer & 0xFFFF)) +
                                      static_cast<int>(t->randomTimer >> 16));
    return true;
}

} // namespace

// The order within a frame matters: hits and pushes look at the coming step, speed changes follow,
// the map then corrects speed and place, and only then does the object move. Anything that may end
// the object is followed by a test before it is used again.
void UpdateObjects()
{
    ++FrameCount;
    WalkActiveList([&](PassCursor& c, int slot, ObjectSlot& o) {
        if (o.wait != 0) {
            o.wait = static_cast<int16_t>(o.wait - 1);
            return;
        }

        if (o.type->kind == KindBossPart) {
            // A boss part: the level content moves it, starting from the
            // object it follows.
            const ObjectSlot& followed = o.link >= 0 && o.link <= ObjectSlotCount ? ObjectSlots[o.link] : o;
            // The callback gets references, so it works on these copies, and its answers are
            // limited to their fields' ranges below.
            int32_t a = slot, layer = o.layer, value = o.value, x = followed.x, y = followed.y;
            EngineEventType = o.type;
            SendEngineEvent(EventMoveBossPart, a, layer, value, x, y);
            // EngineEventType carries the part's type out and the wanted type back. It is cleared
            // at once so that no later event finds an old one.
            const ObjectType* returned = EngineEventType;
            EngineEventType = nullptr;
            // The level content may have removed the part during the callback.
            if (SlotAt(c.pos) != slot)
                return;
            if (returned && returned != o.type)
                TransformObject(c.pos, returned);
            o.layer = static_cast<uint8_t>(layer < 0 ? 0 : layer > 127 ? 127 : layer);
            o.value = Clamp16(value);
            o.x = Clamp16(x);
            o.y = Clamp16(y);
        }

        if ((o.type->kind == KindShot || o.type->kind == KindShell) && o.vx != 0) {
            Shots(c, slot);
            if (SlotAt(c.pos) != slot)
                return;
        }

        const ObjectType* t = o.type;
        if (HasFlag(t, ObjTrail))
            QueueSpawnRequest(RequestSparkles, 0, 0, 0, o.x, o.y);

        if (HasFlag(t, ObjPushApart))
            PushApart(c, slot);

        if (o.appearDelay == 0) {
            // A period of 0 steps the speed every frame, 2 every third. The factors scale the step
            // and give it its direction, so an xFactor of -1 turns accelX round.
            if (FrameCount % (o.accelPeriod + 1) == 0) {
                o.vy = Clamp16(o.vy + o.yFactor * t->accelY);
                o.vx = Clamp16(o.vx + o.xFactor * t->accelX);
            }
        } else if (o.appearDelay == 255) {
            // 255 is no countdown: the object holds back until its box comes into view.
            if (BoxInView(o))
                o.appearDelay = 0;
        } else {
            --o.appearDelay;
        }

        // Taken before the map's corrections and the move, so that the difference to the new place
        // is what a platform hands on to the hero standing on it.
        o.prevX = o.x;
        o.prevY = o.y;
        // The plank hangs still until the hero's landing gives it a speed; from then on it gains 1
        // at every topValue-th frame.
        if (t->kind == KindFallingPlank && o.vy != 0 && MultipleOf(FrameCount, t->topValue))
            o.vy = Clamp16(o.vy + 1);

        if (HasFlag(t, ObjFloats))
            Wander(o);

        const int px = (o.x + 2) >> 2, py = (o.y + 2) >> 2;
        if (t->mapCollision) {
            if (!CollideWithMap(c, slot))
                return;
        } else if (o.lifetime != 0 && --o.lifetime == 0 && !NextFormOrRemove(c.pos)) {
            // Sparkles, scores and messages that ignore the map still run
            // out when their time is up.
            return;
        }
        t = o.type;

        o.x = Clamp16(o.x + o.vx);
        o.y = Clamp16(o.y + o.vy);

        if (!KeptForever(t)) {
            // The cell comes from the position before this frame's move. With Camera.cellX = 10
            // and keepColumns = 4, columns 6 to 30 are kept.
            const int column = (px + t->width / 2) / CellWidth;
            const int row = (py + t->height / 2) / CellHeight;
            if (column < Camera.cellX - t->keepColumns || column > Camera.cellX + t->keepColumns + 16 ||
                row < Camera.cellY - t->keepRows || row > Camera.cellY + t->keepRows + 12)
                DespawnObject(c.pos);
        }
    });
    // Removed objects left zero entries so that positions held during the walk; now the gaps can
    // be closed.
    PackActiveList();
}

} // namespace wob
