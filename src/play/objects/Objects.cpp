// The object engine's slots and lists, changes of form, the re-arm list,
// the spawn-request queue, the animation registries and the links to the
// level content and the play step.
#include "play/objects/Objects.h"

#include "play/Camera.h"
#include "play/Play.h"
#include "play/PlayLinks.h"
#include "play/PlayModes.h"
#include "play/levels/GameRandom.h"
#include "play/levels/LevelMap.h"
#include "play/objects/ObjectsInternal.h"
#include "video/Screen.h"

#include <cstring>

namespace wob {

// Slot 0 is never handed out, because 0 in a list entry means that the object there is gone. Real
// slots run from 1 to ObjectSlotCount.
ObjectSlot ObjectSlots[ObjectSlotCount + 1];
// Holds slot numbers in order of creation. Positions passed between functions count from 1, so
// position p is entries[p - 1].
SlotList ActiveList;
SlotList FreeList;
// The delay doubles as the state of a cell: above 0 the request is waiting, otherwise the cell is
// free.
SpawnRequest SpawnRequests[SpawnRequestCount];
HeroBoxRect HeroBox;
const ObjectType* EngineEventType = nullptr;

namespace objects {

// One array serves all bridges: the hero pass clears it and fills it for the bridge he lands on,
// and drawing adds it to touched bridges only.
int32_t LiveSag[MaxPlanks];
uint16_t FrameCount = 0;

namespace {

// The sum of all world shifts since the last reset, in pixels; new objects start with it.
WorldPoint gWorldOffset;
// The last slot created of a kind other than a boss part: the object a part
// follows.
int gLastLinkSlot = 0;

constexpr int RearmCapacity = 512;
struct RearmCell {
    uint8_t column, row;
};
RearmCell gRearm[RearmCapacity];
int gRearmCount = 0;

// The place NextDueRequest has reached. It has to be set back with RestartRequestScan before each
// new round.
int gRequestScan = 0;

// Looping animations: shared by every object that shows them, so all of
// them show the same frame.
constexpr int LoopingCapacity = 63;
// A frame list ends with an entry of duration 0. The ticks count how long the current frame has
// been shown.
struct LoopingAnimation {
    uint8_t number;
    const ObjectFrame* first;
    const ObjectFrame* current;
    uint16_t ticks;
};
LoopingAnimation gLooping[LoopingCapacity];
int gLoopingCount = 0;
uint8_t gLoopingIndex[256]; // animation number -> entry + 1, 0 = none

constexpr int SequenceCapacity = 64;
// Only the frame lists are kept here; how far a sequence has run is stored in each object's
// sequencePos, so every object plays its own.
const ObjectFrame* gSequences[SequenceCapacity];

EngineEventProc gEngineEvent = nullptr;

constexpr int MaxPasses = 8;
// The cursors of the walks now running, innermost last. They belong to the walks, so each must
// stay alive until its EndPass.
PassCursor* gPasses[MaxPasses];
int gPassCount = 0;

} // namespace

void BeginPass(PassCursor& cursor)
{
    if (gPassCount < MaxPasses)
        gPasses[gPassCount] = &cursor;
    // Counts beyond the array too, so that every EndPass still matches its BeginPass;
    // PackActiveList limits the count before it uses the array.
    ++gPassCount;
}

// Drops the latest pass without looking at which cursor it is given, so nested walks have to end
// in reverse order.
void EndPass(PassCursor& cursor)
{
    if (gPassCount > 0)
        --gPassCount;
}

void PackActiveList()
{
    // Running walks keep pointing at the same objects: a cursor moves back
    // by the removed entries before it, and past its own entry when that
    // one was removed (so the walk's next step lands on the next object).
    const int passes = gPassCount < MaxPasses ? gPassCount : MaxPasses;
    // The cursors are set right first, while the zero entries still show what was removed.
    for (int p = 0; p < passes; ++p) {
        PassCursor& c = *gPasses[p];
        int before = 0, upToEnd = 0;
        for (int i = 1; i <= ActiveList.length; ++i) {
            if (ActiveList.entries[i - 1] != 0)
                continue;
            if (i < c.pos)
                ++before;
            if (i <= c.end)
                ++upToEnd;
        }
        // With entries 5 0 7 0 9 and a cursor at position 4 of 5, one gap lies before it and its
        // own entry is gone: it moves to 2 and its end to 3. The packed list is 5 7 9, so the next
        // step reaches 9.
        const bool ownGone = c.pos >= 1 && c.pos <= ActiveList.length && ActiveList.entries[c.pos - 1] == 0;
        c.pos -= before + (ownGone ? 1 : 0);
        c.end -= upToEnd;
    }
    int w = 0;
    // The order of the survivors is kept, which drawing and pushing apart follow.
    for (int i = 0; i < ActiveList.length; ++i)
        if (ActiveList.entries[i] != 0)
            ActiveList.entries[w++] = ActiveList.entries[i];
    for (int i = w; i < ActiveList.length; ++i)
        ActiveList.entries[i] = 0;
    ActiveList.length = static_cast<uint8_t>(w);
}

bool BoxInView(const ObjectSlot& o)
{
    // At least one pixel has to be inside; a box that only touches the edge of the view is out.
    const int px = o.x >> 2, py = o.y >> 2;
    return px < Camera.x + FrameWidth && px + o.type->width > Camera.x && py < Camera.y + PageRows &&
           py + o.type->height > Camera.y;
}

int PlayScreenPixel(int x, int y)
{
    // Places outside the view answer 0, which the layer rule takes as not being foreground.
    if (x < Camera.x || x >= Camera.x + FrameWidth || y < Camera.y || y >= Camera.y + PageRows)
        return 0;
    return GetPagePixel(x, y);
}

void ApplyLayerRule(ObjectSlot& o, const ObjectType* t)
{
    // The type is passed separately because TransformObject calls this while the object still has
    // its old one. The object's position must already be set.
    o.colourShift = t->colourShift;
    int layer = t->drawLayer;
    if (layer < 0) {
        // Objects that may pass behind the scenery: in front (layer 1) when
        // the picture just above their top centre is a foreground colour,
        // always (v div 4 = 0) or a third of the time (v div 4 = 1).
        const int v = -layer - 1;
        layer = (v & 3) + 1;
        const int colour = PlayScreenPixel((o.x >> 2) + t->width / 2, (o.y >> 2) - 1);
        if (colour >= 240) {
            if (v / 4 == 0)
                layer = 1;
            else if (v / 4 == 1 && GameRandom(100) < 33)
                layer = 1;
        }
    }
    o.layer = static_cast<uint8_t>(layer);
}

void OnScreenSound(const ObjectSlot& o, const ObjectType* t)
{
    // Only negative cues sound on a change of form, and only in the running level with the object
    // in view.
    if (t->soundCue < 0 && Level.LevelLive && BoxInView(o))
        SendSoundCue(t->soundCue);
}

void BounceSound(const ObjectSlot& o, const ObjectType* t)
{
    // Not during the settling runs at level entry, which would otherwise
    // start the level with a clatter of every bouncing object at once.
    if (!Level.LevelLive)
        return;
    // The callback takes references and may write to them, so each argument needs its own
    // variable.
    int32_t a = t->soundCue, b = a, d = a, e = a;
    // How far the object's centre lies from the middle of the view, to the right being positive,
    // at 125 a pixel. 40 pixels give 5000, and from 80 pixels on it stays at 10000.
    int32_t c = ((o.x >> 2) + t->width / 2 - Camera.x - FrameWidth / 2) * 125;
    c = c < -10000 ? -10000 : c > 10000 ? 10000 : c;
    SendEngineEvent(EventSoundCue, a, b, c, d, e);
}

int PlankCount(const ObjectType* t)
{
    // A type without a cell width has no planks, and this also avoids dividing by zero. The upper
    // limit keeps plank numbers within LiveSag.
    if (t->cellWidth == 0)
        return 0;
    const int n = t->width / t->cellWidth;
    return n > MaxPlanks ? MaxPlanks : n;
}

int RestingSag(int n, int yFactor, int k)
{
    // The middle planks hang lowest: planks m + j and m - 1 - j sag by
    // (m - 1)^2 div (y + 1) - j^2 div (y + 1); the last plank of an odd
    // count rests level.
    const int m = n / 2;
    // j is the distance from the middle. Eight planks with a yFactor of 2 have m = 4 and a divisor
    // of 3, which gives sags of 0 2 3 3 3 3 2 0.
    const int j = k >= m ? k - m : m - 1 - k;
    if (j >= m || k < 0)
        return 0;
    // A yFactor of -1 would divide by zero and is taken as a divisor of 1.
    const int divisor = yFactor + 1 == 0 ? 1 : yFactor + 1;
    return (m - 1) * (m - 1) / divisor - j * j / divisor;
}

const ObjectFrame* LoopingFrame(int number)
{
    // The index stores the entry plus one, so a zeroed table means nothing is registered. The
    // drawing code shows no picture on null.
    if (number < 1 || number > 255 || gLoopingIndex[number] == 0)
        return nullptr;
    return gLooping[gLoopingIndex[number] - 1].current;
}

const ObjectFrame* SequenceFrames(int number)
{
    if (number < 0 || number >= SequenceCapacity)
        return nullptr;
    return gSequences[number];
}

} // namespace objects

using namespace objects;

// ---------------------------------------------------------------------------
// Slots

void ResetObjects()
{
    // The slots themselves keep their old contents; SpawnObject wipes each one when it claims it.
    ActiveList.length = 0;
    std::memset(ActiveList.entries, 0, sizeof ActiveList.entries);
    FreeList.length = ObjectSlotCount;
    for (int i = 0; i < ObjectSlotCount; ++i)
        FreeList.entries[i] = static_cast<uint8_t>(i + 1);
    gWorldOffset = {};
}

bool SpawnObject(int appearDelay, int value, int yFactor, int xFactor, int vy, int vx, int dy, int dx, int code,
                 int row, int column, const ObjectType* type)
{
    // Every refusal comes before a slot is taken, so a failed call uses up nothing.
    if (!type || FreeList.length == 0)
        return false;
    // A cell measures 80 by 56 quarter pixels, and dx and dy are added in the same unit: column 3
    // with dx = 40 gives 280, which is pixel 70.
    const int32_t x = 80 * column + dx;
    const int32_t y = 56 * row + dy;
    // Positions are stored in 16 bits. One that does not fit is refused, since clamping would put
    // the object somewhere else.
    if (x < -32768 || x > 32767 || y < -32768 || y > 32767)
        return false;
    // A full list still holds the entries of objects removed during this
    // frame: pack them away to make room.
    if (ActiveList.length >= ObjectSlotCount)
        PackActiveList();
    if (ActiveList.length >= ObjectSlotCount)
        return false;

    // Slots are taken from the front and given back at the end, so a freed slot rests as long as
    // possible before it is used again.
    const int slot = FreeList.entries[0];
    std::memmove(FreeList.entries, FreeList.entries + 1, FreeList.length - 1u);
    --FreeList.length;
    FreeList.entries[FreeList.length] = 0;

    ObjectSlot& o = ObjectSlots[slot];
    o = ObjectSlot{};
    o.spawnColumn = static_cast<uint8_t>(column);
    o.spawnRow = static_cast<uint8_t>(row);
    o.spawnCode = static_cast<uint8_t>(code);
    // Equal old and new positions keep a platform from handing a false move to the hero in its
    // first frame.
    o.x = o.prevX = static_cast<int16_t>(x);
    o.y = o.prevY = static_cast<int16_t>(y);
    int32_t speedX = vx, speedY = vy;
    // 127 and -128 are orders to TransformObject rather than speeds, so they are not added here.
    if (Abs(type->startSpeedX) < 127)
        speedX += type->startSpeedX;
    if (Abs(type->startSpeedY) < 127)
        speedY += type->startSpeedY;
    // Such a type starts without speed when its centre is outside the view, whatever speed was
    // asked for.
    if (HasFlag(type, ObjStillOffView)) {
        const int cx = (x >> 2) + type->width / 2;
        const int cy = (y >> 2) + type->height / 2;
        if (cx < Camera.x || cx > Camera.x + FrameWidth || cy < Camera.y || cy > Camera.y + PageRows)
            speedX = speedY = 0;
    }
    o.value = static_cast<int16_t>(value);
    // A part is tied to the latest object that is not a part itself, so the body must be created
    // before its parts, with nothing else in between.
    if (type->kind == KindBossPart) {
        o.link = static_cast<int16_t>(gLastLinkSlot);
    } else {
        gLastLinkSlot = slot;
    }
    // The factors multiply the whole speed, the caller's and the type's together: 12 with an
    // xFactor of -1 becomes -12. A factor of 0 leaves it alone.
    if (HasFlag(type, ObjFactorSpeed)) {
        if (xFactor != 0)
            speedX *= xFactor;
        if (yFactor != 0)
            speedY *= yFactor;
    }
    o.vx = Clamp16(speedX);
    o.vy = Clamp16(speedY);
    o.xFactor = static_cast<int8_t>(xFactor);
    o.yFactor = static_cast<int8_t>(yFactor);
    o.accelPeriod = type->accelInterval;
    o.appearDelay = static_cast<uint8_t>(appearDelay);
    o.type = type;
    o.worldX = Clamp16(gWorldOffset.x);
    o.worldY = Clamp16(gWorldOffset.y);
    ActiveList.entries[ActiveList.length++] = static_cast<uint8_t>(slot);
    ApplyLayerRule(o, type);
    return true;
}

// Empties the entry but does not move the others, so positions stay valid until the list is
// packed. The slot's contents also stay readable until a new object claims it.
void RemoveObject(int position, bool despawning)
{
    const int slot = SlotAt(position);
    if (slot == 0)
        return;
    ObjectSlot& o = ObjectSlots[slot];
    const ObjectType* t = o.type;
    if (t) {
        // The cell can create its object again. A spawnCode of 0 means that the object has no
        // claim on a cell.
        if (HasFlag(t, ObjFreesCell) && o.spawnCode != 0)
            ClearCellUsed(o.spawnColumn, o.spawnRow);
        // An object that is only let go reports its end just when it is of the plain kind; a real
        // end is reported for all kinds with the flag.
        if (HasFlag(t, ObjReportsEnd) && !(despawning && t->kind != KindPlain))
            QueueSpawnRequest(RequestObjectGone, t->kind, o.spawnCode, 0, o.x, o.y);
    }
    if (FreeList.length < ObjectSlotCount)
        FreeList.entries[FreeList.length++] = static_cast<uint8_t>(slot);
    ActiveList.entries[position - 1] = 0;
}

// The object keeps its slot, list position, place, lifetime and factors; layer, picture, type and
// perhaps speed change. The old type's reports, pick-up and sound go out first, while o.type still
// names it. A null type does nothing, so callers may pass a missing next form.
void TransformObject(int position, const ObjectType* newType)
{
    const int slot = SlotAt(position);
    if (!newType || slot == 0)
        return;
    ObjectSlot& o = ObjectSlots[slot];
    const ObjectType* old = o.type;
    if (old) {
        if (HasFlag(old, ObjReportsEnd))
            QueueSpawnRequest(RequestObjectGone, old->kind, o.spawnCode, 0, o.x, o.y);
        if (old->pickup != 0)
            QueueSpawnRequest(RequestPickUp, old->pickup, 0, 0, o.x, o.y);
        OnScreenSound(o, old);
    }
    ApplyLayerRule(o, newType);
    if (old && HasFlag(old, ObjRearms))
        AddToRearm(slot, old);
    // The new form's own sequence has to begin at its first frame.
    o.sequencePos = 0;
    // Without a code the object no longer frees its cell when it goes, so the cell stays used.
    if (newType->clearCodeOnChange)
        o.spawnCode = 0;
    o.type = newType;
    // 127 turns the speed round, -128 keeps it, anything else replaces it.
    if (newType->startSpeedX == 127)
        o.vx = Clamp16(-o.vx);
    else if (newType->startSpeedX != -128)
        o.vx = newType->startSpeedX;
    if (newType->startSpeedY == 127)
        o.vy = Clamp16(-o.vy);
    else if (newType->startSpeedY != -128)
        o.vy = newType->startSpeedY;
}

namespace {

// The centre cell of an object lies within its type's margins around the
// view.
bool InActiveArea(const ObjectSlot& o)
{
    // Uses the same margins as the test at the end of UpdateObjects; the two must agree, or a twin
    // could hold on to an object while it is being let go itself.
    const ObjectType* t = o.type;
    const int px = (o.x + 2) >> 2, py = (o.y + 2) >> 2;
    const int column = (px + t->width / 2) / CellWidth;
    const int row = (py + t->height / 2) / CellHeight;
    return !(column < Camera.cellX - t->keepColumns || column > Camera.cellX + t->keepColumns + 16 ||
             row < Camera.cellY - t->keepRows || row > Camera.cellY + t->keepRows + 12);
}

} // namespace

// Lets go of an object that may come back later, unlike RemoveObject alone, which frees the cell
// only for types with ObjFreesCell.
void DespawnObject(int position)
{
    const int slot = SlotAt(position);
    if (slot == 0)
        return;
    ObjectSlot& o = ObjectSlots[slot];
    const ObjectType* t = o.type;
    if (t && HasFlag(t, ObjReportsLeaving))
        QueueSpawnRequest(RequestLeftView, 0, 0, 0, o.x, o.y);
    if (t && HasFlag(t, ObjTwinKeeps)) {
        // A twin made from the same cell that is still in play keeps this
        // one too.
        for (int i = 0; i < ActiveList.length; ++i) {
            const int other = ActiveList.entries[i];
            if (other == 0 || other == slot)
                continue;
            const ObjectSlot& b = ObjectSlots[other];
            if (b.type != t || b.spawnColumn != o.spawnColumn || b.spawnRow != o.spawnRow)
                continue;
            // Returning here leaves the object in play and its cell used, so the cell cannot
            // create a further copy beside the twin.
            if (KeptForever(b.type) || InActiveArea(b))
                return;
        }
    }
    // With the cell free, the object can be created again when the view returns.
    if (o.spawnCode != 0)
        ClearCellUsed(o.spawnColumn, o.spawnRow);
    RemoveObject(position, true);
}

void RemoveByFlags(uint32_t mask)
{
    // One matching bit is enough. The list is not packed here, since a switch calls this in the
    // middle of the hero's own walk.
    WalkActiveList([&](PassCursor& c, int, ObjectSlot& o) {
        if (o.type->flags & mask)
            DespawnObject(c.pos);
    });
}

void FinishKinds67()
{
    WalkActiveList([&](PassCursor& c, int slot, ObjectSlot& o) {
        if (o.type->kind == KindBossBody || o.type->kind == KindBossPart) {
            // A next form is taken where there is one. A removed object must not reach the minion
            // test below, which goes by the new type.
            if (o.type->nextForm) {
                TransformObject(c.pos, o.type->nextForm);
            } else {
                RemoveObject(c.pos, false);
                return;
            }
        }
        // The random part makes the minions run out at different times rather than all at once.
        if (HasFlag(o.type, ObjBossMinion))
            o.lifetime = static_cast<int16_t>(GameRandom(70) + 35);
    });
    PackActiveList();
}

// The smallest y, and so the highest place on the screen, among the minions; 0 when there are
// none.
int TopFlaggedY()
{
    bool found = false;
    int top = 0;
    for (int i = 0; i < ActiveList.length; ++i) {
        const int slot = ActiveList.entries[i];
        if (slot == 0 || !ObjectSlots[slot].type || !HasFlag(ObjectSlots[slot].type, ObjBossMinion))
            continue;
        if (!found || ObjectSlots[slot].y < top)
            top = ObjectSlots[slot].y;
        found = true;
    }
    return top;
}

void ShiftWorld(int dx, int dy)
{
    for (int i = 0; i < ActiveList.length; ++i) {
        const int slot = ActiveList.entries[i];
        if (slot == 0 || !ObjectSlots[slot].type || KeptForever(ObjectSlots[slot].type))
            continue;
        ObjectSlot& o = ObjectSlots[slot];
        // The shift is given in pixels and positions in quarters. The previous position moves
        // along, or the shift would look like a platform's own movement and carry the hero with
        // it.
        o.x = Clamp16(o.x + 4 * dx);
        o.y = Clamp16(o.y + 4 * dy);
        o.prevX = Clamp16(o.prevX + 4 * dx);
        o.prevY = Clamp16(o.prevY + 4 * dy);
        o.worldX = Clamp16(o.worldX + dx);
        o.worldY = Clamp16(o.worldY + dy);
    }
    // Objects created later start with this total, so their offsets agree with those already
    // shifted.
    gWorldOffset.x += dx;
    gWorldOffset.y += dy;
}

WorldPoint GetWorldOffset() { return gWorldOffset; }

int LiveObjectCount()
{
    int n = 0;
    for (int i = 0; i < ActiveList.length; ++i)
        n += ActiveList.entries[i] != 0;
    return n;
}

// ---------------------------------------------------------------------------
// Re-arm list: cells whose objects changed form, made spawnable again at
// the next entry into the level when nothing made from them is left.

void ClearRearmList() { gRearmCount = 0; }

void AddToRearm(int slot, const ObjectType* type)
{
    // When the list is full, further cells are dropped. The same cell may be entered twice, which
    // only repeats its clearing.
    if (!type || !HasFlag(type, ObjRearms) || slot < 1 || slot > ObjectSlotCount || gRearmCount >= RearmCapacity)
        return;
    gRearm[gRearmCount++] = {ObjectSlots[slot].spawnColumn, ObjectSlots[slot].spawnRow};
}

void RearmCells()
{
    // Cells beyond the level or the map arrays are skipped, so no mark outside them is touched.
    const int lastColumn = LevelWidth < MapColumns - 1 ? LevelWidth : MapColumns - 1;
    const int lastRow = LevelHeight < MapRows - 1 ? LevelHeight : MapRows - 1;
    for (int r = 0; r < gRearmCount; ++r) {
        const int column = gRearm[r].column, row = gRearm[r].row;
        if (column > lastColumn || row > lastRow)
            continue;
        // An object from this cell that is still in play, in whatever form, keeps the cell used;
        // otherwise a second one would appear beside it.
        bool inPlay = false;
        for (int i = 0; i < ActiveList.length && !inPlay; ++i) {
            const int slot = ActiveList.entries[i];
            inPlay = slot != 0 && ObjectSlots[slot].spawnColumn == column && ObjectSlots[slot].spawnRow == row;
        }
        if (!inPlay)
            ClearCellUsed(column, row);
    }
    gRearmCount = 0;
}

// ---------------------------------------------------------------------------
// Spawn requests

void QueueSpawnRequest(int kind, int value1, int value2, int delay, int x, int y)
{
    // The first free cell is taken, and when all are waiting the request is dropped without
    // notice. The kind and both values keep only their low 8 bits.
    for (SpawnRequest& r : SpawnRequests) {
        if (r.delay > 0)
            continue;
        r.kind = static_cast<uint8_t>(kind);
        r.value1 = static_cast<uint8_t>(value1);
        r.value2 = static_cast<uint8_t>(value2);
        r.x = Clamp16(x);
        r.y = Clamp16(y);
        // One more than asked, because 0 marks a free cell: a delay of 0 is stored as 1 and is due
        // when the scan reaches it.
        r.delay = Clamp16(delay + 1);
        return;
    }
}

void RestartRequestScan() { gRequestScan = 0; }

// Called again and again within one round until it answers an empty request. A delay of 2 is
// stored as 3, counted down in two rounds and handed out in the third.
SpawnRequest NextDueRequest()
{
    while (gRequestScan < SpawnRequestCount) {
        SpawnRequest& r = SpawnRequests[gRequestScan++];
        if (r.delay > 1) {
            --r.delay;
        } else if (r.delay == 1) {
            // Copied before the cell is freed, since the caller may queue new requests while it
            // handles this one and so fill the cell again.
            const SpawnRequest due = r;
            r.delay = -1;
            return due;
        }
    }
    return SpawnRequest{};
}

void ClearSpawnRequests()
{
    for (SpawnRequest& r : SpawnRequests)
        r = SpawnRequest{};
    gRequestScan = 0;
}

// ---------------------------------------------------------------------------
// Animations

void RegisterAnimation(int number, const ObjectFrame* frames)
{
    // 0 stands for a static sprite and numbers from 256 on for sequences, so neither can be a
    // looping animation.
    if (number < 1 || number > 255 || !frames)
        return;
    // A number registered before keeps its entry and starts over with the new frames, so repeated
    // registering does not fill the table.
    int entry = gLoopingIndex[number] - 1;
    if (entry < 0) {
        if (gLoopingCount >= LoopingCapacity)
            return;
        entry = gLoopingCount++;
        gLoopingIndex[number] = static_cast<uint8_t>(entry + 1);
    }
    gLooping[entry] = {static_cast<uint8_t>(number), frames, frames, 0};
}

void RegisterSequence(int number, const ObjectFrame* frames)
{
    if (number < 0 || number >= SequenceCapacity)
        return;
    // Only the pointer is kept, so the frames must outlive their use. Null takes the sequence away
    // again.
    gSequences[number] = frames;
}

void AdvanceObjectAnimations()
{
    for (int i = 0; i < gLoopingCount; ++i) {
        LoopingAnimation& a = gLooping[i];
        if (a.current->duration == 0) // an empty list never moves
            continue;
        // A frame with a duration of 3 gives way on the third call. Meeting the closing entry of
        // duration 0 leads back to the first frame, so the current one is never the end mark of a
        // list that has frames.
        if (++a.ticks >= a.current->duration) {
            a.current = a.current[1].duration == 0 ? a.first : a.current + 1;
            a.ticks = 0;
        }
    }
}

// ---------------------------------------------------------------------------
// The level content's callback

void RegisterEngineEvent(EngineEventProc callback) { gEngineEvent = callback; }

// The arguments go by reference so that the level content can answer through them. Without a
// callback they stay as they were, so callers should fill them with values that can stand as the
// answer.
void SendEngineEvent(uint8_t event, int32_t& a, int32_t& b, int32_t& c, int32_t& d, int32_t& e)
{
    if (gEngineEvent)
        gEngineEvent(event, a, b, c, d, e);
}

void SendSoundCue(int32_t cue)
{
    int32_t a = cue, b = cue, c = cue, d = cue, e = cue;
    SendEngineEvent(EventSoundCue, a, b, c, d, e);
}

// ---------------------------------------------------------------------------
// The hero's box

void SetHeroBox(int32_t x, int32_t y, int w, int h)
{
    // x is the hero's middle and y the line under his feet, both in quarter pixels, while w and h
    // are pixels. The last pixel is included, hence the 4 taken off: x = 400, y = 560, w = 20, h =
    // 28 gives 360 to 436 across and 448 to 556 down.
    HeroBox.left = x - 2 * w;
    HeroBox.top = y - 4 * h;
    HeroBox.right = x + 2 * w - 4;
    HeroBox.bottom = y - 4;
}

// ---------------------------------------------------------------------------
// The play step's side

namespace {

void PrepareObjects(int startColumn, int startRow)
{
    // The hero stands on the bottom of the start cell, in its middle.
    SetHeroBox(80 * startColumn + 40, 56 * (startRow + 1), 20, 28);
    // Cells still waiting to be re-armed are forgotten here, so RearmCells has to run before this
    // if they are to count.
    ClearRearmList();
    ResetObjects();
    ClearSpawnRequests();
    // Creatures speed up by the object frame counter; a recording plays
    // the same way only if they start counting afresh with it.
    if (DemoPlay || IntroPlay)
        FrameCount = 0;
}

void QueueRequest(int kind, int value1, int value2, int delay, int x, int y)
{
    QueueSpawnRequest(kind, value1, value2, delay, x, y);
}

} // namespace

// The object engine's whole part of the play step's links.
const ObjectEngineLinks ObjectEngineTable{
    .UpdateObjects = UpdateObjects,
    .PrepareObjects = PrepareObjects,
    .QueueRequest = QueueRequest,
    .RearmUsedCells = RearmCells,
    .AdvanceObjectSequences = AdvanceObjectAnimations,
    .DrawObjectLayer = DrawObjects,
};

void RegisterObjectEngine() { RegisterLinks(ObjectEngineTable); }

// Goes further than ResetObjects: the registered animations, sequences and the callback are
// dropped too and must be registered again. It also forgets running walks, so it must not be
// called from inside one.
void ResetObjectEngine()
{
    for (ObjectSlot& o : ObjectSlots)
        o = ObjectSlot{};
    ResetObjects();
    FreeList.length = ObjectSlotCount;
    HeroBox = {};
    EngineEventType = nullptr;
    std::memset(LiveSag, 0, sizeof LiveSag);
    FrameCount = 0;
    gLastLinkSlot = 0;
    gRearmCount = 0;
    ClearSpawnRequests();
    gLoopingCount = 0;
    std::memset(gLoopingIndex, 0, sizeof gLoopingIndex);
    for (const ObjectFrame*& s : gSequences)
        s = nullptr;
    gEngineEvent = nullptr;
    gPassCount = 0;
}

} // namespace wob
