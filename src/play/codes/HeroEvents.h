#pragma once
// Hero events: what the objects do to the duck. The object engine writes
// them into the hero's event list while it tests him against the objects
// (an object type's contact and top kinds are these codes); the duck
// carries them out in order in his update. Each event is its type, a signed
// value byte and the further bytes of its type; types the duck does not
// know (those for the level content) take two bytes and are passed over.
#include <cstdint>

namespace wob {

enum HeroEventType : uint8_t {
    EventNone = 0,
    // Thrown up by value, pushed sideways by one more byte.
    EventLaunch = 1,
    // Bounced off sideways at speed value, and a little up.
    EventBounce = 2,
    // A solid object: two more bytes, his speed cut so that he stops at
    // its side.
    EventSolid = 3,
    // Standing on a platform: value is how far his feet are from its top;
    // four more bytes, its move this frame (x, y) and the quarter-pixel
    // rest of its position (x, y), and one byte that turns off his wall
    // test (the bridges).
    EventPlatform = 4,
    // Stomped an object: bounces up by value more than a plain stomp.
    EventStomp = 5,
    // Hurt, unless invincible, blinking or in a current.
    EventHurt = 6,
    // Invincible for value times 100 frames.
    EventStar = 7,
    // Kicked an object (a shell): a plain stomp's bounce.
    EventKick = 8,
    // Touched a check point (for the level content).
    EventCheckpoint = 9,
    // Landed on the boss (for the level content).
    EventBossHit = 10,
    // Contact kinds only, never written into the list: a bump block sends
    // a bounce or a launch, whichever way he came in more; a switch toggles
    // its blocks and then bumps.
    ContactBump = 11,
    ContactSwitch = 12,
};

// The number of bytes an event of the type takes in the list.
constexpr int HeroEventLength(int type)
{
    switch (type) {
    case EventLaunch: return 3;
    case EventSolid: return 4;
    case EventPlatform: return 7;
    default: return 2;
    }
}
constexpr int HeroEventMaxExtra = 5; // further bytes of the longest event

// A length-prefixed byte string of events.
struct HeroEventList {
    uint8_t length = 0;
    uint8_t bytes[255] = {};
};

// Appends an event: its type, its value (clamped to a signed byte) and the
// further bytes its type has (zero where fewer are given). An event that
// does not fit is dropped.
inline void AppendHeroEvent(HeroEventList& list, int type, int value, const int8_t* extra = nullptr, int count = 0)
{
    const int length = HeroEventLength(type);
    if (list.length + length > static_cast<int>(sizeof list.bytes))
        return;
    uint8_t* out = list.bytes + list.length;
    out[0] = static_cast<uint8_t>(type);
    out[1] = static_cast<uint8_t>(static_cast<int8_t>(value < -128 ? -128 : value > 127 ? 127 : value));
    for (int i = 2; i < length; ++i)
        out[i] = static_cast<uint8_t>(i - 2 < count ? extra[i - 2] : 0);
    list.length = static_cast<uint8_t>(list.length + length);
}

// One event as read back from the list.
struct HeroEvent {
    uint8_t type = EventNone;
    int value = 0;                       // signed
    int8_t extra[HeroEventMaxExtra] = {}; // the further bytes, signed
};

// Reads the event at position and moves position past it. False at the end
// of the list, or when the last event is cut short.
inline bool NextHeroEvent(const HeroEventList& list, int& position, HeroEvent& event)
{
    if (position + 1 >= list.length)
        return false;
    const int length = HeroEventLength(list.bytes[position]);
    if (position + length > list.length)
        return false;
    event = HeroEvent{};
    event.type = list.bytes[position];
    event.value = static_cast<int8_t>(list.bytes[position + 1]);
    for (int k = 2; k < length; ++k)
        event.extra[k - 2] = static_cast<int8_t>(list.bytes[position + k]);
    position += length;
    return true;
}

} // namespace wob
