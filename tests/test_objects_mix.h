#pragma once
// A crowd of objects of every kind around a map cell, for the allocation
// test and the benchmarks: walkers, floaters, shells, coins that sparkle
// and come back, bridges, falling planks, bouncing shots, bumpable blocks
// and arches.
#include "play/objects/Objects.h"

#include <cstdint>

namespace objmix {

struct Mix {
    static constexpr int TypeCount = 10;
    wob::ObjectType types[TypeCount];
    uint8_t picture[20 * 28];
    wob::ObjectFrame loop[3];
    wob::ObjectFrame burst[3];
};

inline void BuildMix(Mix& m)
{
    for (int i = 0; i < 20 * 28; ++i)
        m.picture[i] = static_cast<uint8_t>(i % 7 == 0 ? 0 : 16 + i % 32);
    m.loop[0] = {3, m.picture};
    m.loop[1] = {3, m.picture + 20};
    m.loop[2] = {0, nullptr};
    m.burst[0] = {2, m.picture};
    m.burst[1] = {2, m.picture + 40};
    m.burst[2] = {0, nullptr};
    wob::RegisterAnimation(7, m.loop);
    wob::RegisterSequence(9, m.burst);

    using namespace wob;
    for (ObjectType& t : m.types) {
        t = ObjectType{};
        t.width = 16;
        t.height = 14;
        t.cellWidth = 16;
        t.cellHeight = 14;
        t.sprite = m.picture;
        t.keepColumns = 40;
        t.keepRows = 40;
    }
    ObjectType* t = m.types;
    // 0 walker
    t[0].mapCollision = 1;
    t[0].accelY = 1;
    t[0].bounceX = 64;
    t[0].slideValue = 15;
    t[0].flags = ObjPushApart;
    t[0].mirrorRule = 1;
    t[0].contactKind = wob::EventHurt;
    t[0].contactValue = 1;
    t[0].topKind = wob::EventStomp;
    // 1 floater behind the scenery
    t[1].mapCollision = 1;
    t[1].flags = ObjFloats | ObjBarrier;
    t[1].randomTimer = 6;
    t[1].bounceX = t[1].bounceY = 64;
    t[1].animation = 7;
    t[1].sprite = nullptr;
    t[1].drawLayer = -2;
    // 2 shell
    t[2].kind = KindShell;
    t[2].mapCollision = 1;
    t[2].accelY = 1;
    t[2].bounceX = 64;
    t[2].flags = ObjPushApart;
    t[2].topKind = wob::EventKick;
    t[2].topValue = 12;
    t[2].nextForm = &t[2];
    t[2].startSpeedX = -128;
    t[2].startSpeedY = -128;
    // 3 coin, sparkling when touched
    t[3].width = 10;
    t[3].height = 12;
    t[3].animation = 7;
    t[3].sprite = nullptr;
    t[3].touchedForm = &t[4];
    // 4 sparkle, back to a coin when it has run
    t[4].animation = 256 + 9;
    t[4].sprite = nullptr;
    t[4].nextForm = &t[3];
    t[4].drawLayer = 3;
    // 5 bridge
    t[5].kind = KindBridge;
    t[5].width = 60;
    t[5].height = 6;
    t[5].cellWidth = 10;
    t[5].cellHeight = 6;
    t[5].topKind = wob::EventPlatform;
    // 6 falling plank
    t[6].kind = KindFallingPlank;
    t[6].height = 6;
    t[6].topKind = wob::EventPlatform;
    t[6].topValue = 4;
    t[6].mapCollision = 1;
    // 7 bouncing shot
    t[7].kind = KindShot;
    t[7].width = t[7].height = 8;
    t[7].mapCollision = 1;
    t[7].accelY = 1;
    t[7].bounceX = 64;
    t[7].bounceY = 32;
    t[7].flags = ObjBounceSound;
    t[7].soundCue = 3;
    t[7].drawLayer = 2;
    // 8 bumpable block
    t[8].kind = KindShakingBlock;
    t[8].flags = ObjShakes;
    t[8].contactKind = wob::ContactBump;
    t[8].contactValue = 16;
    t[8].drawLayer = 4;
    // 9 arch
    t[9].kind = KindArch;
    t[9].contactKind = wob::EventHurt;
    t[9].contactValue = 1;
    t[9].mirrorRule = 3;
    t[9].flags = ObjFacesHero;
}

// Up to count objects spread over the cells around (column, row).
inline int SpawnCrowd(const Mix& m, int count, int column, int row)
{
    int made = 0;
    for (int i = 0; i < count; ++i) {
        const wob::ObjectType& t = m.types[i % Mix::TypeCount];
        const int c = column - 7 + (i * 7) % 15, r = row - 5 + (i * 5) % 9;
        const int vx = ((i % 5) - 2) * 3;
        made += wob::SpawnObject(0, 0, 1, 1, 0, vx, (i * 3) % 40, (i * 13) % 60, 0, r < 0 ? 0 : r, c < 0 ? 0 : c, &t);
    }
    return made;
}

} // namespace objmix
