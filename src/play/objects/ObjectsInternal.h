#pragma once
// What the parts of the object engine share among themselves: the pass
// cursors that keep a running walk over the ActiveList right when the list
// is packed under it, number helpers, the view tests, the sounds and the
// bridge planks.
#include "play/objects/Objects.h"

#include <cstdint>

namespace wob::objects {

// A walk over the ActiveList by 1-based position. Passes register their
// cursor so that packing the list (only when a new object finds the list
// full of removed entries) can move them along with the entries.
struct PassCursor {
    int pos = 0; // the position being handled (0 before the first)
    int end = 0; // the last position the walk visits
};
void BeginPass(PassCursor& cursor);
void EndPass(PassCursor& cursor);

// Deletes the zero entries of the ActiveList, keeping the order.
void PackActiveList();

// The slot number at a 1-based position, 0 when the position holds none.
inline int SlotAt(int position)
{
    if (position < 1 || position > ActiveList.length)
        return 0;
    return ActiveList.entries[position - 1];
}

// Visits every live object that is in the list when the walk starts, in
// list order, as visit(cursor, slot, object). A visit may remove objects or
// change their form; objects added meanwhile are not visited, and
// cursor.pos names the visited object's position even when a new object
// packs the list during the visit.
template <class Visit>
void WalkActiveList(Visit&& visit)
{
    PassCursor c;
    c.end = ActiveList.length;
    BeginPass(c);
    for (c.pos = 1; c.pos <= c.end; ++c.pos) {
        const int slot = SlotAt(c.pos);
        if (slot != 0 && ObjectSlots[slot].type)
            visit(c, slot, ObjectSlots[slot]);
    }
    EndPass(c);
}

constexpr int MaxPlanks = 24;

inline int16_t Clamp16(int32_t v)
{
    return static_cast<int16_t>(v < -32768 ? -32768 : v > 32767 ? 32767 : v);
}
inline int8_t Clamp8(int32_t v) { return static_cast<int8_t>(v < -128 ? -128 : v > 127 ? 127 : v); }
inline int Sign(int32_t v) { return (v > 0) - (v < 0); }
inline int Abs(int32_t v) { return v < 0 ? -v : v; }
inline bool HasFlag(const ObjectType* t, uint32_t flag) { return (t->flags & flag) != 0; }
// Margins 255 and 255: never let go, never shifted.
inline bool KeptForever(const ObjectType* t) { return t->keepColumns == 255 && t->keepRows == 255; }

// Whether the object's box (pixels from X >> 2, Y >> 2) overlaps the
// 320 x 168 view.
bool BoxInView(const ObjectSlot& o);
// The play-screen pixel at a world point; 0 outside the view.
int PlayScreenPixel(int x, int y);

// The layer rule: colour shift and drawing layer from the type.
void ApplyLayerRule(ObjectSlot& o, const ObjectType* t);

// The type's own sound when an object changes form in view of a live level.
void OnScreenSound(const ObjectSlot& o, const ObjectType* t);
// The bounce sound placed in stereo by the object's screen position.
void BounceSound(const ObjectSlot& o, const ObjectType* t);

// Planks of a bridge: width div cellWidth, at most 24.
int PlankCount(const ObjectType* t);
// The sag in pixels of plank k of n at rest, for a y factor.
int RestingSag(int n, int yFactor, int k);
// The live sag of the bridge under the hero, per plank.
extern int32_t LiveSag[MaxPlanks];

// The object frame counter (+1 per UpdateObjects).
extern uint16_t FrameCount;

// The first ObjectFrame of a type's looping animation or one-shot
// sequence; null when the number is 0, out of range or unregistered.
const ObjectFrame* LoopingFrame(int number);
const ObjectFrame* SequenceFrames(int number);

} // namespace wob::objects
