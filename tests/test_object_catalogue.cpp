// The object catalogue: type records hold the catalogue's values (a row or
// two of every kind, checked field by field), the forms refer to each other
// as the catalogue says, the knocked-out and collected forms follow their
// rules, and the looping animations and sequences have their frame counts
// and lengths and reach the object engine.
#include "content/objects/ObjectTypes.h"
#include "play/objects/ObjectsInternal.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using namespace wob;
using T = ObjectTypeId;

namespace {

// One row of the catalogue, in its column order, plus the values the
// exception lists give (colour shift, layer, mirror rule, slide value).
struct RecordCase {
    T type;
    // The animation packs a number with flag bits. A number of 0 means a still picture, 1 to 255 a
    // looping animation, and 256 + n the one-shot sequence n; 0x4000 and 0x8000 are flags above
    // the number. The explosion's 256 + 11 is thus sequence 11.
    int kind, width, height, animation;
    // A start speed of -128 is not a speed but a mark to keep the present one, as the knocked-out
    // forms do with their x speed.
    int startX, startY, accelX, accelY, interval, map, slopes, bounceX, bounceY, keepColumns, keepRows, cue;
    int contactKind, contactValue, topKind, topValue;
    // The timer can hold two 16-bit numbers in one word: the hopper's 100 and 70 make 100 * 65536
    // + 70 = 6553670.
    uint32_t flags, timer;
    int pickup, drawX, drawY, cellWidth, cellHeight;
    int colourShift, layer, mirror, slide;
};

// The rows are filled by position and nearly all columns are plain int, so a value left out or
// swapped would usually still compile and shift the rest. Flags are written as bit positions
// rather than by their names, so renumbering a flag constant fails here instead of passing
// unnoticed.
const RecordCase RecordCases[] = {
    // type               kind width height animation      start    accel     map bounce   keep      cue  contact  top      flags                                      timer                  pickup draw            colour layer mirror slide
    {T::coin,             0, 14, 14, 1,                  0, 0,    0, 0, 1,  0, 0, 64, 52,  5, 5,     -5,  0, 0,    0, 0,    0,                                         0,                     1,  -3, 0, 20, 14,   0, 2, 0, 0},
    {T::diamondFalling,   0, 14, 14, 2,                  0, 0,    0, 1, 1,  1, 1, 64, 58,  16, 16,   -4,  0, 0,    0, 0,    0,                                         0,                     2,  -3, 0, 20, 14,   0, 2, 0, 2},
    {T::superHeart,       0, 14, 14, 3,                  0, -7,   0, 1, 1,  1, 1, 64, 58,  255, 255, -3,  0, 0,    0, 0,    1u << 4,                                   0,                     15, -3, 0, 20, 14,   0, 2, 0, 2},
    {T::star,             0, 14, 14, 25,                 0, -7,   0, 1, 1,  1, 1, 64, 58,  255, 255, -12, 7, 10,   0, 0,    1u << 4,                                   0,                     0,  -3, 0, 20, 14,   0, 2, 0, 2},
    {T::letter3,          0, 20, 14, 0,                  0, 0,    0, 1, 1,  1, 1, 64, 54,  8, 12,    -18, 0, 0,    0, 0,    0,                                         0,                     19, 0, -2, 20, 16,   0, 2, 0, 1},
    {T::fountainHigh,     0, 22, 16, 0x4000,             0, 8,    0, 2, 0,  1, 0, 0, 0,    4, 4,     -9,  11, 56,  0, 0,    1u << 12,                                  0,                     0,  -1, -14, 24, 20, 0, 2, 0, 0},
    {T::jetLeft,          0, 8, 14, 0x8000,              18, 0,   3, 0, 0,  1, 0, 0, 0,    4, 4,     -9,  2, 64,   0, 0,    0,                                         0,                     0,  -13, -1, 20, 16, 0, 2, 0, 0},
    {T::platformTinted,   0, 40, 28, 0,                  4, 0,    0, 0, 0,  1, 0, 64, 64,  8, 8,     0,   0, 0,    4, 0,    1u << 0 | 1u << 2 | 1u << 8 | 1u << 9 | 1u << 20, 0,          0,  0, 0, 40, 28,    -104, 2, 0, 0},
    {T::platformQuiet,    0, 40, 28, 0,                  4, 0,    0, 0, 0,  1, 0, 64, 64,  255, 255, 0,   0, 0,    4, 0,    1u << 0 | 1u << 2 | 1u << 8 | 1u << 9,     0,                     0,  0, 0, 40, 28,    0, 2, 0, 0},
    {T::cloudTrail,       0, 32, 16, 32,                 0, 0,    0, 0, 0,  1, 0, 64, 64,  8, 8,     0,   0, 0,    4, 0,    1u << 0 | 1u << 2 | 1u << 6 | 1u << 8 | 1u << 9 | 1u << 13 | 1u << 20, 0, 0, -4, -8, 40, 24, -128, 3, 0, 0},
    {T::bridgeLong,       1, 140, 48, 0,                 0, 0,    0, 0, 0,  1, 0, 0, 0,    4, 4,     0,   0, 0,    4, 0,    0,                                         0,                     0,  0, 0, 10, 14,    1, 2, 0, 0},
    {T::fallingPlank,     2, 10, 14, 0,                  0, 0,    0, 0, 0,  1, 0, 64, 0,   8, 8,     0,   0, 0,    4, 3,    0,                                         0,                     0,  0, 0, 10, 14,    0, 2, 0, 0},
    {T::checkPoint,       0, 20, 16, 0,                  0, 0,    0, 0, 0,  0, 0, 0, 0,    6, 6,     -11, 9, 0,    0, 0,    0,                                         0,                     0,  0, 0, 20, 14,    0, 2, 0, 0},
    {T::caterpillarFast,  0, 28, 12, 18 | 0x8000,        0, 0,    0, 1, 1,  1, 1, 64, 16,  12, 8,    0,   6, 0,    5, 0,    1u << 0 | 1u << 1,                         0,                     8,  -2, -6, 32, 18,  1, 2, 1, 15},
    {T::birdFast,         0, 20, 14, 22,                 0, 0,    0, 0, 0,  1, 1, 64, 64,  16, 16,   0,   6, 0,    5, -10,  1u << 0 | 1u << 1 | 1u << 3,              3,                     8,  0, 0, 20, 14,    0, 2, 1, 15},
    {T::hopper,           0, 20, 14, 28,                 0, -14,  0, 1, 4,  1, 1, 64, 64,  12, 8,    0,   6, 0,    6, 0,    1u << 0 | 1u << 1 | 1u << 5 | 1u << 16,    100u << 16 | 70,       8,  0, 0, 20, 14,    0, 2, 1, 15},
    {T::turtle,           0, 20, 15, 256 + 13,           0, 0,    0, 1, 1,  1, 1, 64, -11, 12, 8,    0,   6, 0,    5, 0,    1u << 0 | 1u << 1 | 1u << 2 | 1u << 15,    0,                     8,  0, -3, 20, 18,   0, 2, 1, 15},
    {T::bouncer,          0, 20, 16, 31,                 0, -14,  0, 1, 2,  1, 1, 64, 64,  12, 8,    0,   6, 0,    6, 0,    1u << 0 | 1u << 1 | 1u << 5,               70u << 16 | 140,       8,  0, 0, 20, 16,    0, 2, 1, 15},
    {T::hedgehog,         0, 20, 14, 35,                 0, 0,    0, 1, 1,  1, 1, 64, 64,  12, 8,    -26, 6, 0,    6, 0,    1u << 0 | 1u << 1 | 1u << 22,              0,                     8,  0, 0, 20, 14,    0, 2, 1, 15},
    {T::rollingBall,      4, 20, 16, 26,                 0, 0,    0, 0, 0,  1, 1, 64, 20,  4, 8,     0,   6, 0,    5, 0,    1u << 0 | 1u << 1 | 1u << 10,              0,                     0,  0, 0, 20, 16,    0, 2, 1, 4},
    {T::easterEgg2,       0, 14, 16, 0,                  0, -7,   0, 1, 1,  1, 1, 64, 58,  255, 255, -19, 0, 0,    0, 0,    0,                                         0,                     5,  -3, 0, 20, 16,   0, 3, 0, 2},
    {T::breakBlock,       0, 20, 14, 0,                  0, 0,    0, 0, 0,  0, 0, 0, 0,    4, 4,     0,   3, 0,    4, 0,    1u << 10 | 1u << 21,                       0,                     7,  0, 0, 20, 14,    -64, 2, 0, 0},
    {T::arch,             9, 40, 7, 0x8000,              0, 0,    0, 0, 8,  1, 1, 40, 64,  12, 24,   0,   0, 0,    0, 0,    1u << 0 | 1u << 2 | 1u << 10 | 1u << 16 | 1u << 20, 0,          0,  10, -7, 20, 6,   0, 1, 0, 2},
    {T::archHalfRight,    9, 40, 24, (256 + 32) | 0x8000, 0, -10, 0, 1, 1,  0, 0, 0, 0,    4, 4,     0,   0, 0,    0, 0,    0,                                         0,                     0,  20, 0, 20, 24,   0, 3, 0, 3},
    {T::switchBlock5,     8, 20, 14, 0,                  -128, -128, 0, 0, 0, 1, 1, 64, 64, 12, 12,   -20, 12, 5,   0, 0,    1u << 2 | 1u << 13,                        0,                     0,  0, 0, 20, 14,    0, 2, 0, 0},
    {T::bumpBlock,        8, 22, 16, 0,                  -128, -128, 0, 0, 0, 1, 1, 64, 64, 12, 12,   -9,  11, 29,  0, 0,    1u << 2 | 1u << 13,                        0,                     0,  1, 1, 20, 14,    0, 2, 0, 0},
    {T::crate,            0, 26, 14, 9,                  0, 0,    0, 0, 0,  0, 0, 0, 0,    4, 4,     0,   3, 0,    1, 24,   1u << 0,                                   0,                     0,  3, 0, 20, 14,    0, 2, 0, 0},
    {T::shard,            0, 10, 7, 0,                   0, 0,    0, 1, 0,  0, 0, 0, 0,    1, 1,     0,   0, 0,    0, 0,    0,                                         0,                     0,  0, 0, 12, 7,     0, -8, 0, 0},
    {T::splashLeft,       0, 20, 12, (256 + 4) | 0x8000, -1, 0,   0, 0, 2,  0, 0, 64, 52,  3, 3,     0,   0, 0,    0, 0,    0,                                         0,                     0,  0, 0, 20, 12,    0, 4, 0, 0},
    {T::shot,             3, 8, 7, 0,                    0, 0,    0, 0, 0,  1, 1, 0, 0,    1, 1,     0,   0, 0,    0, 0,    0,                                         0,                     0,  -4, -3, 8, 7,    0, 2, 0, 0},
    {T::explosion,        0, 16, 12, 256 + 11,           0, 0,    0, 0, 1,  0, 0, 0, 0,    8, 8,     0,   0, 0,    0, 0,    0,                                         0,                     0,  -16, -12, 32, 24, 4, 4, 0, 1},
    {T::bossBomb,         0, 40, 28, 0,                  0, -7,   0, 1, 6,  1, 0, 48, 16,  20, 20,   0,   6, 0,    4, 0,    1u << 0 | 1u << 17 | 1u << 18 | 1u << 19,  0,                     0,  0, 0, 40, 28,    0, 1, 255, 0},
    {T::bossOrbiterLarge, 7, 30, 20, 0,                  0, 0,    0, 0, 0,  0, 0, 0, 0,    16, 16,   0,   6, 0,    6, 0,    0,                                         0,                     0,  -1, -2, 32, 24,  0, 2, 0, 0},
    {T::bossBall,         0, 16, 12, 31,                 0, -7,   0, 1, 4,  0, 0, 0, 0,    4, 4,     0,   6, 0,    6, 0,    0,                                         0,                     0,  -2, -2, 20, 16,  0, 4, 1, 0},
    {T::bossBody,         6, 32, 32, 0,                  0, 0,    0, 0, 0,  1, 0, 64, 64,  18, 18,   0,   6, 0,    10, 0,   1u << 2,                                   0,                     9,  0, 4, 32, 28,    0, 2, 0, 0},
};

TEST(ObjectCatalogue, RecordsHoldTheCataloguesValues)
{
    for (const RecordCase& c : RecordCases) {
        const ObjectType* t = ObjectTypeRecord(c.type);
        // A missing record stops the whole test, because the checks below would follow a null
        // pointer.
        ASSERT_NE(t, nullptr);
        // Adds the type's number to the failure messages, which otherwise show only the field and
        // not the row it came from.
        SCOPED_TRACE(static_cast<int>(c.type));
        // The field checks do not stop at the first difference, so one run lists all wrong values
        // of all rows.
        EXPECT_EQ(t->kind, c.kind);
        EXPECT_EQ(t->width, c.width);
        EXPECT_EQ(t->height, c.height);
        EXPECT_EQ(t->animation, c.animation);
        EXPECT_EQ(t->startSpeedX, c.startX);
        EXPECT_EQ(t->startSpeedY, c.startY);
        EXPECT_EQ(t->accelX, c.accelX);
        EXPECT_EQ(t->accelY, c.accelY);
        EXPECT_EQ(t->accelInterval, c.interval);
        EXPECT_EQ(t->mapCollision, c.map);
        EXPECT_EQ(t->followSlopes, c.slopes);
        EXPECT_EQ(t->bounceX, c.bounceX);
        EXPECT_EQ(t->bounceY, c.bounceY);
        EXPECT_EQ(t->keepColumns, c.keepColumns);
        EXPECT_EQ(t->keepRows, c.keepRows);
        EXPECT_EQ(t->soundCue, c.cue);
        EXPECT_EQ(t->contactKind, c.contactKind);
        EXPECT_EQ(t->contactValue, c.contactValue);
        EXPECT_EQ(t->topKind, c.topKind);
        EXPECT_EQ(t->topValue, c.topValue);
        EXPECT_EQ(t->flags, c.flags);
        EXPECT_EQ(t->randomTimer, c.timer);
        EXPECT_EQ(t->pickup, c.pickup);
        EXPECT_EQ(t->drawOffsetX, c.drawX);
        EXPECT_EQ(t->drawOffsetY, c.drawY);
        EXPECT_EQ(t->cellWidth, c.cellWidth);
        EXPECT_EQ(t->cellHeight, c.cellHeight);
        EXPECT_EQ(t->colourShift, c.colourShift);
        EXPECT_EQ(t->drawLayer, c.layer);
        EXPECT_EQ(t->mirrorRule, c.mirror);
        EXPECT_EQ(t->slideValue, c.slide);
    }
}

TEST(ObjectCatalogue, FormsReferToEachOther)
{
    // Which form an object turns into by itself, when touched and when stomped on. T::none means
    // that the record holds no such form.
    struct Case {
        T type, next, touched, stomped;
        int crate; // break as a crate with this value
    };
    // Some entries form chains. The rolling ball becomes the rolling shell and then the
    // knocked-out shell. The hidden block goes round in a circle: touched or stomped it is shown,
    // then fades, blinks and is hidden again. The fountain and the switch block name themselves as
    // their touched form, so they stay what they are.
    const Case cases[] = {
        {T::coin, T::none, T::collected, T::none, 0},
        {T::diamondLoose, T::none, T::collected, T::none, 0},
        {T::coinFalling, T::none, T::collectedFalling, T::none, 0},
        {T::letter7, T::none, T::collectedFalling, T::none, 0},
        {T::easterEgg, T::none, T::collectedFalling, T::none, 0},
        {T::fountain, T::none, T::fountain, T::none, 0},
        {T::switchBlock3, T::none, T::switchBlock3, T::none, 0},
        {T::cloud, T::cloudPuff, T::none, T::none, 0},
        {T::cloudTrail, T::cloudPuff, T::none, T::cloudPuff, 0},
        {T::checkPoint, T::none, T::checkPointTaken, T::none, 0},
        {T::crab, T::knockedOutCrab, T::none, T::knockedOutCrab, 0},
        {T::fish, T::knockedOutFish, T::none, T::knockedOutFish, 0},
        {T::hopper, T::knockedOutHopper, T::none, T::none, 0},
        {T::stilt, T::knockedOutStilt, T::none, T::none, 0},
        {T::rollingBall, T::rollingShell, T::none, T::none, 0},
        {T::rollingShell, T::knockedOutShell, T::none, T::none, 0},
        {T::breakBlock, T::none, T::breakBlockHit, T::breakBlockHit, 0},
        {T::hiddenBlock, T::none, T::hiddenBlockShown, T::hiddenBlockShown, 0},
        {T::hiddenBlockShown, T::hiddenBlockFading, T::none, T::none, 0},
        {T::hiddenBlockFading, T::hiddenBlockBlink, T::none, T::none, 0},
        {T::hiddenBlockBlink, T::hiddenBlock, T::none, T::none, 0},
        {T::arch, T::archFalling, T::archFalling, T::archFalling, 0},
        {T::shot, T::shotBurst, T::none, T::none, 0},
        {T::bossBomb, T::explosion, T::none, T::none, 0},
        {T::bossBody, T::bossBodyFalling, T::none, T::none, 0},
        {T::crate, T::none, T::none, T::none, 1},
        {T::hiddenCrate, T::none, T::none, T::none, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        const ObjectType* t = ObjectTypeRecord(c.type);
        // The record stores pointers to other records. Turning them back into type numbers gives
        // readable failures and maps a null pointer to T::none.
        EXPECT_EQ(ObjectTypeOf(t->nextForm), c.next);
        EXPECT_EQ(ObjectTypeOf(t->touchedForm), c.touched);
        EXPECT_EQ(ObjectTypeOf(t->stompedForm), c.stomped);
        EXPECT_EQ(t->stompedRemove, c.crate);
    }
}

TEST(ObjectCatalogue, KnockedOutFormsKeepTheirEnemysLook)
{
    struct Case {
        T enemy, form;
        bool upsideDown;
        int startY, interval, keepColumns, keepRows, layer;
    };
    // The stilt and the shell stay upright. The stilt is also the one that starts upwards at half
    // the speed, -5 instead of -10, with a longer interval and smaller keep distances. The layer
    // differs by enemy and has to be given row by row.
    const Case cases[] = {
        {T::crab, T::knockedOutCrab, true, -10, 2, 12, 8, -8},
        {T::caterpillar, T::knockedOutCaterpillar, true, -10, 2, 12, 8, -4},
        {T::birdGlide, T::knockedOutBirdGlide, true, -10, 2, 12, 8, -4},
        {T::fish, T::knockedOutFish, true, -10, 2, 12, 8, 4},
        {T::turtle, T::knockedOutTurtle, true, -10, 2, 12, 8, -8},
        {T::stilt, T::knockedOutStilt, false, -5, 4, 4, 4, -8},
        {T::rollingShell, T::knockedOutShell, false, -10, 2, 12, 8, -8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.form));
        const ObjectType* enemy = ObjectTypeRecord(c.enemy);
        const ObjectType* t = ObjectTypeRecord(c.form);
        // The form shows the enemy's own animation with the flip bit added, so the turtle keeps
        // sequence 13 and is merely drawn upside down.
        EXPECT_EQ(t->animation, enemy->animation | (c.upsideDown ? AnimFlipped : 0));
        // Size, cell width, vertical offset and tint are compared with the enemy's record instead
        // of with numbers, so changing an enemy without its knocked-out form is noticed.
        EXPECT_EQ(t->width, enemy->width);
        EXPECT_EQ(t->height, enemy->height);
        EXPECT_EQ(t->cellWidth, enemy->cellWidth);
        EXPECT_EQ(t->drawOffsetY, enemy->drawOffsetY);
        EXPECT_EQ(t->colourShift, enemy->colourShift);
        EXPECT_EQ(t->startSpeedX, -128); // keeps its x speed
        EXPECT_EQ(t->startSpeedY, c.startY);
        EXPECT_EQ(t->accelY, 1);
        EXPECT_EQ(t->accelInterval, c.interval);
        // Without map collision the form drops through the ground instead of landing on it.
        EXPECT_EQ(t->mapCollision, 0);
        EXPECT_EQ(t->mirrorRule, 1);
        EXPECT_EQ(t->keepColumns, c.keepColumns);
        EXPECT_EQ(t->keepRows, c.keepRows);
        EXPECT_EQ(t->drawLayer, c.layer);
        // A beaten enemy has no contact event any more, so touching it does nothing to the hero.
        EXPECT_EQ(t->contactKind, EventNone);
    }
    // The caterpillar's tint comes along.
    EXPECT_EQ(ObjectTypeRecord(T::knockedOutCaterpillarFast)->colourShift, 1);
}

TEST(ObjectCatalogue, SecondaryForms)
{
    const ObjectType* collected = ObjectTypeRecord(T::collected);
    const ObjectType* falling = ObjectTypeRecord(T::collectedFalling);
    // What the two collected forms have in common; the difference, whether they go on falling, is
    // checked after the loop.
    for (const ObjectType* t : {collected, falling}) {
        // Sequence 1 has frames of 13, 12, 11 and 10 ticks. As a frame of n ticks shows for n + 1
        // frames of play, the sparkle lasts 14 + 13 + 12 + 11 = 50.
        EXPECT_EQ(t->animation, 256 + 1);
        EXPECT_EQ(t->colourShift, -128);
        EXPECT_EQ(t->drawLayer, 4);
        EXPECT_EQ(t->clearCodeOnChange, 1); // collected pick-ups never come back
        EXPECT_EQ(t->nextForm, nullptr);    // gone at the end of the sparkle
    }
    // A pick-up that hung still sparkles where it was. One that was falling keeps accelerating and
    // still meets the map, so its sparkle does not sink into the ground.
    EXPECT_EQ(collected->accelY, 0);
    EXPECT_EQ(collected->mapCollision, 0);
    EXPECT_EQ(falling->accelY, 1);
    EXPECT_EQ(falling->accelInterval, 0);
    EXPECT_EQ(falling->mapCollision, 1);

    const ObjectType* shell = ObjectTypeRecord(T::rollingShell);
    EXPECT_EQ(shell->kind, KindShell);
    // Touching the shell from the side and from above leads to the same kick with the same value.
    EXPECT_EQ(shell->contactKind, EventKick);
    EXPECT_EQ(shell->contactValue, 8);
    EXPECT_EQ(shell->topKind, EventKick);
    EXPECT_EQ(shell->topValue, 8);
    EXPECT_EQ(shell->flags, ObjPushApart | ObjShotTarget | ObjDiesOnDeadly);
    EXPECT_EQ(shell->followSlopes, 1);

    const ObjectType* puff = ObjectTypeRecord(T::cloudPuff);
    EXPECT_EQ(puff->animation, 256 + 12);
    // The puff still carries the hero while it dissolves, which ties the length of sequence 12 to
    // the play and not just to the look.
    EXPECT_EQ(puff->topKind, EventPlatform);
    EXPECT_EQ(puff->flags, ObjFreesCell);

    EXPECT_EQ(ObjectTypeRecord(T::checkPointTaken)->animation, 10);
    EXPECT_EQ(ObjectTypeRecord(T::checkPointTaken)->keepColumns, 255);
    EXPECT_EQ(ObjectTypeRecord(T::breakBlockHit)->animation, 256 + 8);
    // Shown, fading and blinking use sequences 14, 15 and 8. These last 12 * 2 = 24, 20 and 12 * 3
    // = 36 frames of play, so the block is there for 80 frames before it is hidden again.
    EXPECT_EQ(ObjectTypeRecord(T::hiddenBlockShown)->animation, 256 + 14);
    EXPECT_EQ(ObjectTypeRecord(T::hiddenBlockFading)->animation, 256 + 15);
    EXPECT_EQ(ObjectTypeRecord(T::hiddenBlockBlink)->animation, 256 + 8);
    // All three phases must be solid and bear weight, or the hero would drop through the block
    // while it is still visible.
    for (T form : {T::hiddenBlockShown, T::hiddenBlockFading, T::hiddenBlockBlink}) {
        EXPECT_EQ(ObjectTypeRecord(form)->contactKind, EventSolid);
        EXPECT_EQ(ObjectTypeRecord(form)->topKind, EventPlatform);
    }
    // The falling arch is as wide as the standing one but only 4 high instead of 7, and it starts
    // downwards at once with a speed of 2.
    const ObjectType* arch = ObjectTypeRecord(T::archFalling);
    EXPECT_EQ(arch->kind, KindArch);
    EXPECT_EQ(arch->width, 40);
    EXPECT_EQ(arch->height, 4);
    EXPECT_EQ(arch->startSpeedY, 2);
    EXPECT_EQ(arch->accelY, 2);
    EXPECT_EQ(arch->accelInterval, 0);
    EXPECT_EQ(arch->flags, ObjPushApart | ObjBarrier | ObjDiesOnDeadly);
    EXPECT_EQ(ObjectTypeRecord(T::shotBurst)->animation, 256 + 7);
    const ObjectType* body = ObjectTypeRecord(T::bossBodyFalling);
    EXPECT_EQ(body->startSpeedY, -7);
    EXPECT_EQ(body->accelY, 1);
    EXPECT_EQ(body->accelInterval, 5);
    EXPECT_EQ(body->drawLayer, 4);
    // An exact comparison: the falling body has this one flag and has lost the one the standing
    // body carries.
    EXPECT_EQ(body->flags, ObjReportsLeaving);
}

// Every type is filled in, its references stay inside the catalogue, and
// every animation it shows is one the catalogue registers.
TEST(ObjectCatalogue, EveryTypeIsCompleteAndShowsARegisteredAnimation)
{
    // The registered numbers are gathered first, so that the loop over the types can look up
    // whatever animation a record names.
    std::set<int> loops, sequences;
    for (int i = 0; i < LoopingAnimationCount; ++i)
        loops.insert(LoopingAnimations[i].number);
    for (int i = 0; i < OneShotSequenceCount; ++i)
        sequences.insert(OneShotSequences[i].number);
    // Both ends of the enumeration are markers without a record, which is why the loop below
    // starts at 1 and stops before the count.
    EXPECT_EQ(ObjectTypeRecord(T::none), nullptr);
    EXPECT_EQ(ObjectTypeRecord(T::count), nullptr);
    for (int id = 1; id < ObjectTypeCount; ++id) {
        SCOPED_TRACE(id);
        const T type = static_cast<T>(id);
        const ObjectType* t = ObjectTypeRecord(type);
        ASSERT_NE(t, nullptr);
        // Record and number must lead back to each other; the checks on the forms depend on this
        // way back.
        EXPECT_EQ(ObjectTypeOf(t), type);
        EXPECT_GT(t->width, 0);
        EXPECT_GT(t->height, 0);
        EXPECT_GT(t->cellWidth, 0);
        EXPECT_NE(t->drawLayer, 0);
        // A null pointer is allowed and means no such form. Any other pointer has to lead to a
        // record of the catalogue.
        for (const ObjectType* form : {t->nextForm, t->touchedForm, t->stompedForm})
            if (form)
                EXPECT_NE(ObjectTypeOf(form), T::none);
        // The mask removes the flag bits before the lookup: (256 + 32) | 0x8000 becomes 288, which
        // is at least 256, and its low byte names sequence 32.
        const int number = t->animation & AnimNumberMask;
        if (number >= 256)
            EXPECT_TRUE(sequences.count(number & 0xFF)) << "sequence " << (number & 0xFF);
        else if (number != 0)
            EXPECT_TRUE(loops.count(number)) << "loop " << number;
        // These two types have neither an animation nor a picture, so they are exempt from the
        // check that a still type has something to show.
        const bool invisible = type == T::hiddenBlock || type == T::hiddenCrate;
        // A static type shows its picture; an animated one its frames'.
        if (number == 0 && !invisible)
            EXPECT_NE(ObjectTypePicture(type), nullptr);
        // The counterpart of the check above: together they demand a picture exactly for the
        // visible types without an animation.
        if (invisible || number != 0)
            EXPECT_EQ(ObjectTypePicture(type), nullptr);
    }
}

// There is one entry for each frame, so the length of the list also states the frame count.
struct AnimationCase {
    int number;
    std::vector<int> ticks;
};

// Loops 1, 10, 26 and 29 are not listed here, as AnimationsHaveTheirFramesAndLengths checks them
// separately.
const AnimationCase LoopCases[] = {
    {2, {28, 28}}, {3, {22, 22}}, {4, {9, 9}}, {9, {20, 20}}, {16, {12, 12}}, {17, {13, 13}}, {18, {13, 13}},
    {19, {12, 12}}, {20, {12, 12}}, {21, {15, 15}}, {22, {15, 15}}, {23, {2, 1, 2, 1}}, {24, {12, 12}},
    {25, {8, 8, 8, 8}}, {27, {12, 12}}, {28, {7, 7}}, {30, {2, 1, 2, 1}}, {31, {6, 6}}, {32, {24, 24}},
    {33, {20, 20}}, {34, {10, 10, 10, 10, 10, 10}}, {35, {16, 16}}, {36, {8, 8}},
};
// Round brackets matter in these vectors: (12, 2) is twelve frames of 2 ticks, whereas braces
// would make two frames of 12 and 2. Sequences whose frame count may change with the art are
// checked by total length in OpenSequencesKeepTheirLength.
const AnimationCase SequenceCases[] = {
    {1, {13, 12, 11, 10}},
    {8, std::vector<int>(12, 2)},
    {13, {1, 20, 250, 250, 250, 250}},
    {14, std::vector<int>(12, 1)},
};

// Rows are found by their number and not by their place, because the numbers have gaps. Returns
// null if there is no such row, which ExpectTicks reports.
const AnimationRow* Find(const AnimationRow* rows, int count, int number)
{
    for (int i = 0; i < count; ++i)
        if (rows[i].number == number)
            return &rows[i];
    return nullptr;
}

// A failed assertion leaves only this helper, so the caller goes on with its next animation.
void ExpectTicks(const AnimationRow* row, const std::vector<int>& ticks)
{
    ASSERT_NE(row, nullptr);
    // Has to come before the loop, which would otherwise read past the row's frames if there were
    // fewer than expected.
    ASSERT_EQ(row->frameCount, ticks.size());
    for (size_t k = 0; k < ticks.size(); ++k)
        EXPECT_EQ(row->frames[k].ticks, ticks[k]) << "frame " << k;
}

TEST(ObjectCatalogue, AnimationsHaveTheirFramesAndLengths)
{
    std::set<int> loops, sequences;
    for (int i = 0; i < LoopingAnimationCount; ++i)
        loops.insert(LoopingAnimations[i].number);
    for (int i = 0; i < OneShotSequenceCount; ++i)
        sequences.insert(OneShotSequences[i].number);
    // Six single numbers and the 21 from 16 to 36 make the 27 loops.
    std::set<int> expectedLoops = {1, 2, 3, 4, 9, 10};
    for (int n = 16; n <= 36; ++n)
        expectedLoops.insert(n);
    // The count is checked as well as the set, since a set hides duplicates: 27 rows with 27
    // different numbers leave no room for a number used twice.
    EXPECT_EQ(LoopingAnimationCount, 27);
    EXPECT_EQ(loops, expectedLoops);
    EXPECT_EQ(OneShotSequenceCount, 16);
    EXPECT_EQ(sequences, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 31, 32}));

    for (const AnimationCase& c : LoopCases) {
        SCOPED_TRACE(testing::Message() << "loop " << c.number);
        ExpectTicks(Find(LoopingAnimations, LoopingAnimationCount, c.number), c.ticks);
    }
    for (const AnimationCase& c : SequenceCases) {
        SCOPED_TRACE(testing::Message() << "sequence " << c.number);
        ExpectTicks(Find(OneShotSequences, OneShotSequenceCount, c.number), c.ticks);
    }
    // The coin turns in 8 frames of 7 or 5 ticks; the check point waves in
    // 26 of 2; the ball at rest and loop 29 hold one picture.
    const AnimationRow* coin = Find(LoopingAnimations, LoopingAnimationCount, 1);
    // Asserted first, because the loop below reads eight frames.
    ASSERT_EQ(coin->frameCount, 8);
    for (int k = 0; k < 8; ++k)
        EXPECT_TRUE(coin->frames[k].ticks == 7 || coin->frames[k].ticks == 5);
    ExpectTicks(Find(LoopingAnimations, LoopingAnimationCount, 10), std::vector<int>(26, 2));
    EXPECT_EQ(Find(LoopingAnimations, LoopingAnimationCount, 26)->frameCount, 1);
    EXPECT_EQ(Find(LoopingAnimations, LoopingAnimationCount, 29)->frameCount, 1);
}

// The sequences whose frames follow the art: however many frames it draws,
// each lasts as many frames of play as it always has (a frame of n ticks
// shows for n + 1), so a cloud puff or a fading hidden block carries the
// hero just as long.
TEST(ObjectCatalogue, OpenSequencesKeepTheirLength)
{
    const struct {
        int number, framesOfPlay;
    } cases[] = {{3, 16}, {4, 16}, {5, 16}, {6, 15}, {7, 12}, {9, 15}, {11, 24}, {12, 20}, {15, 20}, {31, 27}, {32, 21}};
    for (const auto& c : cases) {
        const AnimationRow* row = Find(OneShotSequences, OneShotSequenceCount, c.number);
        ASSERT_NE(row, nullptr) << "sequence " << c.number;
        // The sum is what counts, not how it is divided. Sequence 3 needs 16, which four frames of
        // 3 ticks reach as 4 * (3 + 1) and two frames of 7 ticks as 2 * (7 + 1).
        int length = 0;
        for (int k = 0; k < row->frameCount; ++k)
            length += row->frames[k].ticks + 1;
        EXPECT_EQ(length, c.framesOfPlay) << "sequence " << c.number;
    }
}

TEST(ObjectCatalogue, EveryFrameShowsForATickAtLeast)
{
    // A length of 0 marks the end of a sequence in the engine's frame list, so a frame with 0
    // ticks would cut its sequence short there.
    auto visit = [](const AnimationRow* rows, int count) {
        for (int i = 0; i < count; ++i)
            for (int k = 0; k < rows[i].frameCount; ++k)
                EXPECT_GT(rows[i].frames[k].ticks, 0) << "animation " << int(rows[i].number) << " frame " << k;
    };
    visit(LoopingAnimations, LoopingAnimationCount);
    visit(OneShotSequences, OneShotSequenceCount);
}

TEST(ObjectCatalogue, RegisteringHandsTheAnimationsToTheEngine)
{
    // Starts from an empty engine, so what is found below was registered by this call and not by
    // an earlier test.
    ResetObjectEngine();
    RegisterObjectAnimations();
    for (int i = 0; i < LoopingAnimationCount; ++i) {
        const ObjectFrame* frame = objects::LoopingFrame(LoopingAnimations[i].number);
        ASSERT_NE(frame, nullptr) << "loop " << int(LoopingAnimations[i].number);
        // No time has passed since registering, so each loop must still be at its first frame.
        EXPECT_EQ(frame->duration, LoopingAnimations[i].frames[0].ticks);
    }
    for (int i = 0; i < OneShotSequenceCount; ++i) {
        const AnimationRow& row = OneShotSequences[i];
        const ObjectFrame* frames = objects::SequenceFrames(row.number);
        ASSERT_NE(frames, nullptr) << "sequence " << int(row.number);
        // All frames are compared here, as the engine hands out a sequence as a whole list,
        // whereas a loop gives just its current frame.
        for (int k = 0; k < row.frameCount; ++k)
            EXPECT_EQ(frames[k].duration, row.frames[k].ticks);
        // The engine's list is one entry longer than the row. Sequence 1 is held as 13, 12, 11,
        // 10, 0, and the closing 0 is how its end is recognised.
        EXPECT_EQ(frames[row.frameCount].duration, 0); // the end of the list
    }
    // Leaves no registered animations behind for tests that run later in the same process.
    ResetObjectEngine();
}

} // namespace
