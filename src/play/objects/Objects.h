#pragma once
// The object engine: everything that moves in a level apart from Wobbert
// himself (enemies, platforms, items, shots, splashes, dust, messages) lives
// in one of 255 fixed slots. The engine moves the objects, collides them
// with the map, with each other and with the hero, lets them go when they
// wander too far from the view, and draws them in four layers. What an
// object is comes from its ObjectType, a constant record of the level
// content; what it does beyond the engine's generic rules goes through the
// EngineEvent callback and the spawn-request queue that the level tick
// serves.
//
// Positions and speeds are in quarter pixels; X and Y are the top-left
// corner of an object's box.
#include <cstdint>

#include "play/codes/EngineEvents.h"
#include "play/codes/HeroEvents.h"
#include "play/codes/ObjectFlags.h"
#include "play/codes/ObjectKinds.h"
#include "play/codes/SpawnKinds.h"

namespace wob {

constexpr int ObjectSlotCount = 255;

// One frame of an object animation: shown for `duration` frames (0 ends the
// list), picture `sprite` (cellWidth x cellHeight bytes of the type that
// shows it).
struct ObjectFrame {
    uint8_t duration;
    const uint8_t* sprite;
};

// Bits of ObjectType::animation.
constexpr uint16_t AnimNumberMask = 0x0FFF; // 0 static, 1..255 looping, 256+ one-shot (low byte)
constexpr uint16_t AnimFlipped = 0x4000;    // drawn upside down
constexpr uint16_t AnimMirrorInvert = 0x8000;

// What an object is: a constant record of the level content.
struct ObjectType {
    uint8_t kind = 0;          // an ObjectKind
    uint8_t width = 0;         // box, pixels
    uint8_t height = 0;
    int8_t accelX = 0;         // periodic speed steps, times the slot's factors
    int8_t accelY = 0;
    uint8_t accelInterval = 0; // the step comes every (value + 1) frames
    int8_t startSpeedX = 0;    // see SpawnObject and TransformObject
    int8_t startSpeedY = 0;
    uint16_t animation = 0;
    const uint8_t* sprite = nullptr; // static picture (null when animated)
    int8_t colourShift = 0;
    int8_t drawLayer = 1;      // 1..4, or negative for the layer rule
    uint8_t mapCollision = 0;
    uint8_t followSlopes = 0;
    uint8_t slideValue = 0;    // 15 = turns back at ledges; a rolling ball: trigger distance in columns
    int8_t bounceX = 0;
    int8_t bounceY = 0;
    int8_t drawOffsetX = 0;
    int8_t drawOffsetY = 0;
    uint8_t cellWidth = 0;     // picture size; for a bridge the plank width
    uint8_t cellHeight = 0;
    uint8_t mirrorRule = 0;
    uint8_t keepColumns = 0;   // 255 and 255: never let go, never shifted
    uint8_t keepRows = 0;
    uint8_t clearCodeOnChange = 0;
    int16_t soundCue = 0;
    const ObjectType* nextForm = nullptr;
    uint8_t contactKind = 0;   // side contact: a HeroEventType (ContactBump, ContactSwitch too)
    int8_t contactValue = 0;
    const ObjectType* touchedForm = nullptr;
    uint8_t topKind = 0;       // top contact: a HeroEventType
    int8_t topValue = 0;
    // After a top contact: a form to take, or (when stompedForm is null and
    // stompedRemove is 1..255) removal with a RequestCrate (n, spawn code).
    const ObjectType* stompedForm = nullptr;
    uint8_t stompedRemove = 0;
    uint32_t flags = 0;        // ObjectFlag bits
    uint32_t randomTimer = 0;  // wait = GameRandom(low 16 bits) + high 16 bits; low 4 bits: wander speed
    uint8_t pickup = 0;        // a change of form queues a RequestPickUp with it
};

struct ObjectSlot {
    uint8_t spawnColumn = 0;
    uint8_t spawnRow = 0;
    uint8_t spawnCode = 0;     // 0 = not made from a cell
    uint16_t sequencePos = 0;  // high byte frame index, low byte ticks shown
    int16_t x = 0, y = 0;
    int16_t prevX = 0, prevY = 0;
    int16_t vx = 0, vy = 0;
    int16_t worldX = 0, worldY = 0; // WorldOffset at creation
    uint8_t appearDelay = 0;   // 0 active, 255 until in view, n counts down
    uint8_t accelPeriod = 0;
    int8_t colourShift = 0;
    uint8_t layer = 1;
    int8_t xFactor = 0;
    int8_t yFactor = 0;
    int8_t slopeSide = 0;      // 1 or -1 of the slide cell last touched
    uint8_t touched = 0;       // touched by the hero this frame
    int16_t wait = 0;          // skipped and not drawn while non-zero
    int16_t link = 0;          // a boss part: slot followed
    int16_t value = 0;         // free value of the level content
    int16_t lifetime = 0;
    const ObjectType* type = nullptr;
};

// Slots 1..255 (index 0 unused).
extern ObjectSlot ObjectSlots[ObjectSlotCount + 1];

// A length-prefixed list of slot numbers.
struct SlotList {
    uint8_t length = 0;
    uint8_t entries[ObjectSlotCount] = {};
};
extern SlotList ActiveList;
extern SlotList FreeList;

// ---------------------------------------------------------------------------
// Slots

void ResetObjects();
bool SpawnObject(int appearDelay, int value, int yFactor, int xFactor, int vy, int vx, int dy, int dx, int code,
                 int row, int column, const ObjectType* type);
// position: 1-based position in ActiveList.
void RemoveObject(int position, bool despawning);
void TransformObject(int position, const ObjectType* newType);
void DespawnObject(int position);
void RemoveByFlags(uint32_t mask);
void FinishKinds67();
int TopFlaggedY();
void ShiftWorld(int dx, int dy);
struct WorldPoint {
    int32_t x = 0;
    int32_t y = 0;
};
WorldPoint GetWorldOffset();
// Objects in the ActiveList (removed entries not yet packed away excluded).
int LiveObjectCount();

// Re-arm list
void ClearRearmList();
void AddToRearm(int slot, const ObjectType* type);
void RearmCells();

// ---------------------------------------------------------------------------
// Spawn requests for the level tick

struct SpawnRequest {
    uint8_t kind = 0;
    uint8_t value1 = 0;
    uint8_t value2 = 0;
    int16_t x = 0;
    int16_t y = 0;
    int16_t delay = 0; // 0 or less free, 1 due
};
constexpr int SpawnRequestCount = 32;
extern SpawnRequest SpawnRequests[SpawnRequestCount];

void QueueSpawnRequest(int kind, int value1, int value2, int delay, int x, int y);
// The level tick resets the scan once per frame before its loop.
void RestartRequestScan();
// The next due request, or one of kind 0 at the end of the queue.
SpawnRequest NextDueRequest();
void ClearSpawnRequests();

// ---------------------------------------------------------------------------
// Animations: looping ones shared by all objects, one-shot sequences with a
// position per object.

void RegisterAnimation(int number, const ObjectFrame* frames);
void RegisterSequence(int number, const ObjectFrame* frames);
void AdvanceObjectAnimations();

// ---------------------------------------------------------------------------
// The level content's callback (codes in play/codes/EngineEvents.h): a boss
// part moves, or a sound cue plays.

// EventMoveBossPart carries the object's slot number in a (a type reference does
// not fit in 32 bits): the callback reads the object's type from
// EngineEventType and may put another type there, which the object then
// takes as its new form; b is the layer, c the free value, d and e the
// position (the followed object's on the way in).
using EngineEventProc = void (*)(uint8_t event, int32_t& a, int32_t& b, int32_t& c, int32_t& d, int32_t& e);
extern const ObjectType* EngineEventType;
void RegisterEngineEvent(EngineEventProc callback);
void SendEngineEvent(uint8_t event, int32_t& a, int32_t& b, int32_t& c, int32_t& d, int32_t& e);
// A sound cue with all five values set to it (the hero's sounds).
void SendSoundCue(int32_t cue);

// ---------------------------------------------------------------------------
// The hero's side

// The events for the hero (HeroEventList) are in play/codes/HeroEvents.h.

// The hero at (x, y) (centre, feet) with collision width w and height h in
// pixels.
void SetHeroBox(int32_t x, int32_t y, int w, int h);
struct HeroBoxRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};
extern HeroBoxRect HeroBox;
void HeroInteract(int32_t x, int32_t y, int w, int h, bool starRunning, int32_t vx, int32_t vy,
                  HeroEventList& events);

// ---------------------------------------------------------------------------
// Per frame

void UpdateObjects();
void DrawObjects(int layer);

// Plugs the engine into the play step.
void RegisterObjectEngine();
// Everything back to program start, registries and callback included.
void ResetObjectEngine();

} // namespace wob
