// The hero against the objects: landing on them (platforms, bridges,
// falling planks, stomps, kicks, boss hits, springs) and running into them
// (hurts, pushes, bumps, solid objects, switches, check points), written
// as events into the hero's event list.
#include "play/levels/GameRandom.h"
#include "play/levels/LevelMap.h"
#include "play/objects/Objects.h"
#include "play/objects/ObjectsInternal.h"

#include <cstring>

namespace wob {

using namespace objects;

namespace {

struct Hero {
    int32_t x, y;
    bool starRunning;
    int32_t vx, vy; // vy as it counts in this pass (a kick turns it round)
    bool solidDone; // one solid object per pass
};

// Landing on a bridge: the planks dip towards the one under the hero.
// Answers false when the hero is beyond its ends.
bool BridgeValue(const ObjectSlot& o, const Hero& hero, int& value)
{
    const ObjectType* t = o.type;
    if (!(o.x <= hero.x && hero.x <= o.x + 4 * t->width))
        return false;
    const int n = PlankCount(t);
    if (n == 0)
        return false;
    int k = ((hero.x - o.x) >> 2) / t->cellWidth;
    if (k > n - 1)
        k = n - 1;
    const int s = RestingSag(n, o.yFactor, k);
    std::memset(LiveSag, 0, sizeof LiveSag);
    for (int i = 0; i < n; ++i) {
        if (i < k)
            LiveSag[i] = i * s / (k + 1);
        else if (i == k)
            LiveSag[i] = 3 * s / 4;
        else
            LiveSag[i] = (n - 1 - i) * s / (n - k);
    }
    value = o.y + 4 * (s + LiveSag[k]) - HeroBox.bottom;
    return true;
}

// Landing on top of an object. False when no event came of it (then the
// stomped form is not taken either).
bool TopContact(int position, ObjectSlot& o, Hero& hero, HeroEventList& events)
{
    const ObjectType* t = o.type;
    const int kind = t->topKind;
    int value = t->topValue;
    // Stomps, kicks and boss hits show their star between the two.
    const int hitX = (o.x + hero.vx + 4 * (t->width / 2) + hero.x) / 2;
    const int hitY = hero.y;
    switch (kind) {
    case EventPlatform: {
        value = o.prevY - HeroBox.bottom;
        if (t->kind == KindBridge && !BridgeValue(o, hero, value))
            return false;
        if (t->kind == KindFallingPlank) {
            if (value < -4)
                return false;
            if (o.vy == 0)
                o.vy = static_cast<int16_t>(o.vy + 4);
        }
        if (HasFlag(t, ObjShakes)) {
            // Something afloat: it dips under the hero and drifts with him.
            if (hero.vy > 8)
                o.vy = 4;
            if (FrameCount % 4 == 0 && o.vy > 0)
                o.vy = static_cast<int16_t>(o.vy - 2);
            if (hero.vx != 0) {
                o.vx = static_cast<int16_t>(4 * Sign(hero.vx));
                if (FrameCount % 8 == 0)
                    o.vy = static_cast<int16_t>(o.vy - 2);
            }
        }
        const int8_t noWallTest = t->kind == KindBridge ? 1 : 0;
        const int8_t more[5] = {Clamp8(o.x - o.prevX), Clamp8(o.y - o.prevY), static_cast<int8_t>((o.x + o.vx) & 3),
                                static_cast<int8_t>((o.y + o.vy) & 3), noWallTest};
        AppendHeroEvent(events, EventPlatform, value, more, 5);
        break;
    }
    case EventStomp:
        QueueSpawnRequest(RequestHitStar, t->topValue, 0, 0, hitX, hitY);
        AppendHeroEvent(events, EventStomp, value);
        break;
    case EventKick:
        QueueSpawnRequest(RequestHitStar, 0, 1, 0, hitX, hitY);
        hero.vy = -hero.vy;
        if (o.vx == 0) {
            int vx = t->topValue;
            if (hero.x > o.x + 2 * t->width)
                vx = -vx;
            if (hero.x < o.x + t->width)
                vx += 4;
            else if (hero.x > o.x + 3 * t->width)
                vx -= 4;
            if (o.slopeSide != 0)
                vx = 4 * o.slopeSide;
            o.vx = Clamp16(vx);
        } else {
            o.vx = 0;
        }
        AppendHeroEvent(events, EventKick, value);
        break;
    case EventBossHit:
        QueueSpawnRequest(RequestBossHit, 0, 1, 0, hitX, hitY);
        AppendHeroEvent(events, EventBossHit, value);
        break;
    case EventNone:
        break;
    default:
        AppendHeroEvent(events, kind, value);
        break;
    }
    if (t->stompedForm) {
        TransformObject(position, t->stompedForm);
    } else if (t->stompedRemove != 0) {
        QueueSpawnRequest(RequestCrate, t->stompedRemove, o.spawnCode, 0, o.x, o.y);
        RemoveObject(position, false);
    }
    return true;
}

// A bump off a block: sideways or up/down, whichever way the hero came in
// more.
void Bump(ObjectSlot& o, const Hero& hero, int value, int heroHeight, HeroEventList& events)
{
    const ObjectType* t = o.type;
    const int dx = hero.x - (o.x + 2 * t->width);
    const int dy = (hero.y - 2 * heroHeight) - (o.y + 2 * t->height);
    const int across = GameRandom(3) + 2 * Abs(dx) - 1;
    const int upDown = GameRandom(3) + 3 * Abs(dy) - 1;
    const int magnitude = Abs(value);
    if (across > upDown) {
        AppendHeroEvent(events, EventBounce, dx >= 0 ? magnitude : -magnitude);
        if (HasFlag(t, ObjShakes))
            o.value = 15;
    } else {
        const int8_t side = static_cast<int8_t>(4 * Sign(dx));
        AppendHeroEvent(events, EventLaunch, dy < 0 ? magnitude : -magnitude, &side, 1);
        if (HasFlag(t, ObjShakes))
            o.value = 3840;
    }
}

// A solid object: the hero's speed is cut so that his box stops at its
// side; from below he only loses his vertical speed.
void Solid(const ObjectSlot& o, const Hero& hero, int value, HeroEventList& events)
{
    const ObjectType* t = o.type;
    const int32_t left = o.x, right = o.x + 4 * t->width - 4;
    const int32_t top = o.y, bottom = o.y + 4 * t->height - 4;
    int32_t vx = hero.vx, vy = hero.vy;
    if (HeroBox.bottom < top)
        vy = top - 1 - HeroBox.bottom;
    else if (HeroBox.top > bottom)
        vy = 0;
    else if (HeroBox.right < left)
        vx = left - 1 - HeroBox.right;
    else if (HeroBox.left > right)
        vx = right + 1 - HeroBox.left;
    const int8_t more[2] = {Clamp8(vx), Clamp8(vy)};
    AppendHeroEvent(events, EventSolid, value, more, 2);
}

void SideContact(int position, ObjectSlot& o, Hero& hero, int heroHeight, HeroEventList& events)
{
    const ObjectType* t = o.type;
    int type = t->contactKind;
    int value = t->contactValue;
    if (type == EventKick && (o.vx != 0 || o.vy != 0))
        type = EventHurt;
    if (type == ContactSwitch) {
        RemoveByFlags(ObjSwitchClears);
        ToggleSwitchBlocks(value);
        type = ContactBump;
        value = 16;
    }
    switch (type) {
    case EventNone:
        break;
    case EventLaunch:
        if (o.vy >= 0) {
            const int8_t side = 0;
            AppendHeroEvent(events, EventLaunch, value, &side, 1);
        }
        break;
    case EventBounce:
        if (!(o.vx != 0 && o.xFactor != 0))
            AppendHeroEvent(events, EventBounce, value * -o.xFactor);
        break;
    case EventCheckpoint:
        QueueSpawnRequest(RequestCheckpoint, 0, 0, 0, o.x, o.y);
        AppendHeroEvent(events, EventCheckpoint, value);
        break;
    case ContactBump:
        Bump(o, hero, value, heroHeight, events);
        break;
    case EventSolid:
        if (!hero.solidDone) {
            hero.solidDone = true;
            Solid(o, hero, value, events);
        }
        break;
    case EventHurt:
    case EventKick:
        if (hero.starRunning) {
            QueueSpawnRequest(RequestHitStar, 0, 1, 0, o.x + 2 * t->width, o.y + 2 * t->height);
            if (t->nextForm)
                TransformObject(position, t->nextForm);
        } else {
            AppendHeroEvent(events, type, value);
        }
        break;
    default:
        AppendHeroEvent(events, type, value);
        break;
    }
    if (t->touchedForm && o.type == t)
        TransformObject(position, t->touchedForm);
}

} // namespace

void HeroInteract(int32_t x, int32_t y, int w, int h, bool starRunning, int32_t vx, int32_t vy,
                  HeroEventList& events)
{
    SetHeroBox(x, y, w, h);
    events.length = 0;
    std::memset(LiveSag, 0, sizeof LiveSag);
    // Solid objects first, so that their cut of the hero's speed comes
    // before everything else he touches.
    for (int pass = 0; pass < 2; ++pass) {
        Hero hero{x, y, starRunning, vx, vy, false};
        WalkActiveList([&](PassCursor& c, int slot, ObjectSlot& o) {
            if (o.wait != 0 || (o.type->contactKind == EventSolid) != (pass == 0))
                return;
            o.touched = 0;
            if (o.type->kind == KindRollingBall && o.type->nextForm) {
                const int heroColumn = x / 80, column = (o.x + 2 * o.type->width) / 80;
                if (Abs(heroColumn - column) <= o.type->slideValue)
                    TransformObject(c.pos, o.type->nextForm);
            }
            const ObjectType* t = o.type;
            if (pass == 1 && t->kind == KindArch) {
                // The arch steers towards the hero, gently.
                int32_t steer = x - (o.x + 2 * t->width);
                while (Abs(steer) >= 20)
                    steer /= 2;
                o.vx = static_cast<int16_t>(steer);
            }
            const int32_t left = HeroBox.left + hero.vx, right = HeroBox.right + hero.vx;
            const int32_t top = HeroBox.top + hero.vy, bottom = HeroBox.bottom + hero.vy;
            if (left > o.x + 4 * t->width - 4 || right < o.x || top > o.y + 4 * t->height - 4 || bottom < o.y)
                return;
            o.touched = 1;
            const bool onTop = o.vy < hero.vy && bottom < o.y + 2 * t->height &&
                               (t->topKind != EventNone || t->stompedForm || t->stompedRemove != 0);
            if (onTop)
                TopContact(c.pos, o, hero, events);
            else
                SideContact(c.pos, o, hero, h, events);
        });
    }
}

} // namespace wob
