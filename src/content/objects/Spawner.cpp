// The spawn scan: object codes of the map into objects. Every code the
// level designers may place has one entry below; the modifier (the small
// number in the cell above) chooses among the entry's variants.
#include "content/objects/Spawner.h"

#include "content/boss/Boss.h"
#include "content/level/LevelState.h"
#include "content/level/LevelTick.h"
#include "content/level/SoundCues.h"
#include "content/objects/ObjectTypes.h"
#include "data/Easter.h"
#include "play/Camera.h"
#include "play/Play.h"
#include "play/PlayLinks.h"
#include "play/PlayModes.h"
#include "play/PlayTrace.h"
#include "play/codes/CellTags.h"
#include "play/hero/Hero.h"
#include "play/levels/LevelMap.h"
#include "play/objects/Objects.h"

namespace wob {

SpawnerHooks Spawner;

namespace {

using T = ObjectTypeId;

// Where a cell is and what it says.
struct SpawnCell {
    int column;
    int row;
    int code;
    int modifier;
    int toward; // +1 left of the view's centre column, -1 at or right of it
    int mode;   // the scan's mode: the appear delay of pick-ups
};

// One object to create: offset from the cell corner, create speed and
// factors, all in quarter pixels.
struct Make {
    T type;
    int dx = 0, dy = 0;
    int vx = 0, vy = 0;
    int xFactor = 1, yFactor = 1;
    int appearDelay = 0;
};

bool Create(const SpawnCell& cell, const Make& make)
{
    return SpawnObject(make.appearDelay, 0, make.yFactor, make.xFactor, make.vy, make.vx, make.dy, make.dx, cell.code,
                       cell.row, cell.column, ObjectTypeRecord(make.type));
}

// What a code's entry decided about its cell.
enum class CellOutcome {
    Created,    // mark the cell used
    Failed,     // no room: the cell stays armed for the next scan
    Nothing,    // the entry creates nothing here: mark the cell used
    NotUsed,    // not an object code: leave the cell as it is
};

CellOutcome Result(bool created) { return created ? CellOutcome::Created : CellOutcome::Failed; }

// The placement of a pick-up or a letter within its cell, by modifier.
struct Offset {
    int x, y;
};
constexpr Offset PickUpPlacement[16] = {
    {0, 0},    {40, 56}, {0, 28},   {24, 0},  {0, -16}, {-24, 0}, {0, -28}, {0, 16},
    {40, -28}, {24, -28}, {40, 28}, {-40, 28}, {0, 0},  {0, 0},   {0, 0},   {0, 0},
};

constexpr T PickUps[] = {T::coin, T::coinFalling, T::diamond, T::diamondFalling};
constexpr T Letters[] = {T::letter1, T::letter2, T::letter3, T::letter4, T::letter5, T::letter6, T::letter7};
constexpr T SwitchBlocks[] = {T::switchBlock1, T::switchBlock2, T::switchBlock3, T::switchBlock4,
                              T::switchBlock5, T::switchBlock6, T::switchBlock7};

// Coins and diamonds: a little right of the corner, placed by the modifier,
// appearing after the scan's mode.
CellOutcome SpawnPickUp(const SpawnCell& cell)
{
    const Offset at = PickUpPlacement[cell.modifier];
    return Result(Create(cell, {PickUps[cell.code - TagCoin], 12 + at.x, at.y, 0, 0, 0, 1, cell.mode}));
}

CellOutcome SpawnLetter(const SpawnCell& cell)
{
    const Offset at = PickUpPlacement[cell.modifier];
    return Result(Create(cell, {Letters[cell.code - TagLetterW], at.x, at.y, 0, 0, 0, 1, cell.mode}));
}

// Jets, bump blocks and fountains.
CellOutcome SpawnJet(const SpawnCell& cell)
{
    switch (cell.modifier) {
    case 0: return Result(Create(cell, {T::fountain, -4, 0, 0, 0, 0, 1}));
    case 1: return Result(Create(cell, {T::jetRight, 88, -12, 0, 0, 1, 0}));
    case 2: return Result(Create(cell, {T::jetLeft, -40, -12, 0, 0, -1, 0}));
    case 3: return Result(Create(cell, {T::fountain, -44, 0, 0, 0, 0, 1}));
    case 4: return Result(Create(cell, {T::bumpBlock, -4, -4, 0, 0, 0, 0}));
    case 5: return Result(Create(cell, {T::bumpBlock, -4, -4, 4 * cell.toward, 0, 0, 0}));
    case 6: return Result(Create(cell, {T::bumpBlock, -4, -4, 0, -4, 0, 0}));
    case 7: return Result(Create(cell, {T::fountainHigh, -4, 0, 0, 0, 0, -1}));
    default: return CellOutcome::Nothing;
    }
}

// Easter eggs: only on Easter day; on other days the cell is spent all the
// same, as it is when there is no room.
CellOutcome SpawnEasterEgg(const SpawnCell& cell)
{
    if (EasterToday && cell.modifier <= 1)
        Create(cell, {cell.modifier == 0 ? T::easterEgg : T::easterEgg2, 12, -8, 0, 0, 0, 1});
    return CellOutcome::Nothing;
}

CellOutcome SpawnEasterBlock(const SpawnCell& cell)
{
    if (!EasterToday)
        return CellOutcome::Nothing;
    return Result(Create(cell, {T::breakBlock}));
}

// Two platforms side by side that move apart and together: the cell counts
// as done only when both are there.
bool CreatePair(const SpawnCell& cell, int apart, int vy)
{
    const bool left = Create(cell, {T::platformPaired, -apart, 0, 0, vy, -1, 1});
    const bool right = Create(cell, {T::platformPaired, apart, 0, 0, vy, 1, 1});
    return left && right;
}

CellOutcome PlatformOf(const SpawnCell& cell)
{
    switch (cell.modifier) {
    case 0: return Result(Create(cell, {T::platform}));
    case 1: return Result(Create(cell, {T::platformRise}));
    case 2: return Result(CreatePair(cell, 160, 0));
    case 3: return Result(Create(cell, {T::platform, 0, 0, 0, 4}));
    case 4: return Result(CreatePair(cell, 80, 4));
    case 6: return Result(Create(cell, {T::platformTinted, 0, 56, 2, 0}));
    case 7: return Result(Create(cell, {T::platformTinted}));
    case 8: return Result(Create(cell, {T::cloud}));
    case 9: return Result(Create(cell, {T::cloudTrail}));
    case 12: return Result(Create(cell, {T::platformQuiet, 0, 0, 2, 0}));
    case 13: return Result(Create(cell, {T::platform, 0, 0, 0, -4}));
    case 14: return Result(Create(cell, {T::platformRise, 0, 0, 0, 0, 1, -1}));
    case 15: return Result(Create(cell, {T::platform, 0, 0, 0, 0, -1, 1}));
    default: return CellOutcome::Nothing; // 5, 10, 11
    }
}

// Platforms and clouds announce themselves with a chime, except the quiet
// one, and not when there was no room.
CellOutcome SpawnPlatform(const SpawnCell& cell)
{
    const CellOutcome outcome = PlatformOf(cell);
    if (outcome != CellOutcome::Failed && cell.modifier != 12 && Spawner.PlatformChime)
        Spawner.PlatformChime(80 * cell.column, 56 * cell.row);
    return outcome;
}

CellOutcome SpawnBridge(const SpawnCell& cell)
{
    switch (cell.modifier) {
    case 0: return Result(Create(cell, {T::bridgeShort, -160, 0, 0, 0, 0, 2}));
    case 1: return Result(Create(cell, {T::bridgeLong, -240, 0, 0, 0, 0, 3}));
    default: return CellOutcome::Nothing;
    }
}

// Creatures. Walkers set off toward the middle of the view.
CellOutcome SpawnCreature(const SpawnCell& cell)
{
    const int toward = cell.toward;
    const int m = cell.modifier;
    switch (cell.code) {
    case TagCrab: {
        // In the demonstration the crabs stand a pixel further in.
        const int d = IntroPlay ? 1 : 0;
        return Result(Create(cell, {T::crab, -4 * toward * d, 0, 2 * toward, 0}));
    }
    case TagBird:
        if (m == 0)
            return Result(Create(cell, {T::bird, 0, 0, 4 * toward, 0}));
        if (m == 1)
            return Result(Create(cell, {T::birdFast, 0, 0, 6 * toward, 0}));
        if (m == 2)
            return Result(Create(cell, {T::birdGlide, 0, 0, 4 * toward, 0}));
        return CellOutcome::Nothing;
    case TagFlyingFish: return Result(Create(cell, {T::flyingFish, 0, 0, 2 * toward, 0}));
    case TagSnail: return Result(Create(cell, {T::snail, 0, 0, toward, 0}));
    case TagWorm: return Result(Create(cell, {m == 0 ? T::worm : T::bat, 0, 0, 2 * toward, 0}));
    case TagHopper: return Result(Create(cell, {T::hopper}));
    case TagCaterpillar:
        if (m == 0)
            return Result(Create(cell, {T::caterpillar, 0, 0, 2 * toward, 0}));
        if (m == 1)
            return Result(Create(cell, {T::caterpillarFast, 0, 0, 4 * toward, 0}));
        return CellOutcome::Nothing;
    case TagTurtle: return Result(Create(cell, {T::turtle, 0, 0, 4 * toward, 0}));
    case TagFish: return Result(Create(cell, {T::fish}));
    case TagStilt: return Result(Create(cell, {T::stilt, 12, -24, m == 0 ? toward : 0, 0}));
    case TagHedgehog:
        if (m <= 1)
            return Result(Create(cell, {T::hedgehog, 0, 0, m == 1 ? toward : 0, 0, 1, 1, 12}));
        return CellOutcome::Nothing;
    case TagArch: return Result(Create(cell, {T::arch, 12, 88}));
    case TagBouncer: return Result(Create(cell, {T::bouncer}));
    case TagRollingBall:
        if (m == 0)
            return Result(Create(cell, {T::rollingBall, 0, 20}));
        return CellOutcome::Nothing;
    default: return CellOutcome::NotUsed;
    }
}

// Crates sit over the cell's corner; the modifier moves them half a cell
// right (1) or left (15). What is inside is the code's low four bits, which
// the crate carries as its spawn code.
CellOutcome SpawnCrate(const SpawnCell& cell, T type)
{
    const int x = cell.modifier == 1 ? 28 : cell.modifier == 15 ? -52 : -12;
    return Result(Create(cell, {type, x, 0, 0, 0, 0, 0}));
}

// The boss's codes: the cell is spent whatever happens, so a stage without
// room never tries again.
CellOutcome SpawnBoss(const SpawnCell& cell)
{
    SetUpBoss({cell.column, cell.row, cell.code, cell.modifier, cell.toward});
    return CellOutcome::Nothing;
}

CellOutcome SpawnSwitchBlock(const SpawnCell& cell)
{
    if (cell.modifier < 1 || cell.modifier > 7)
        return CellOutcome::Nothing;
    return Result(Create(cell, {SwitchBlocks[cell.modifier - 1], 0, 4}));
}

// The scroll-lock marks steer the camera and stay armed, so they act every
// time they come into reach. The first kind is passed over while a current
// carries the hero.
void ApplyLockMark(const SpawnCell& cell)
{
    if (cell.code == TagLockOutsideCurrent && Hero.CurrentMode)
        return;
    ApplyScrollMarker(cell.column, cell.row);
    // In the expansion set a fading screen hides the pan: the view goes
    // straight to where the locks put it.
    if (Spawner.ExpansionSetPlayed && Spawner.ExpansionSetPlayed() && (Level.FadeIn || Level.FadeOut))
        for (int i = 0; i < 320; ++i)
            UpdateCamera(false);
}

CellOutcome SpawnCode(const SpawnCell& cell)
{
    const int code = cell.code;
    if (code >= TagCoin && code <= TagDiamondFalling)
        return SpawnPickUp(cell);
    if (code >= TagLetterW && code <= TagLetterT)
        return SpawnLetter(cell);
    if (code >= TagCrateCoin && code <= TagCrateLast)
        return SpawnCrate(cell, T::crate);
    if (code >= TagHiddenCrateCoin && code <= TagHiddenCrateLast)
        return SpawnCrate(cell, T::hiddenCrate);
    if (code >= TagCrab && code <= TagRollingBall)
        return SpawnCreature(cell);
    switch (code) {
    case TagJet: return SpawnJet(cell);
    case TagEasterEgg: return SpawnEasterEgg(cell);
    case TagEasterBlock: return SpawnEasterBlock(cell);
    case TagHiddenBlock: return Result(Create(cell, {T::hiddenBlock}));
    case TagBreakBlock: return Result(Create(cell, {T::breakBlock}));
    case TagPlatform: return SpawnPlatform(cell);
    case TagBridge: return SpawnBridge(cell);
    case TagFallingPlank: return cell.modifier == 0 ? Result(Create(cell, {T::fallingPlank})) : CellOutcome::Nothing;
    case TagCheckpoint: return Result(Create(cell, {T::checkPoint}));
    case TagBossEntrance:
    case TagBoss: return SpawnBoss(cell);
    case TagSwitch: return SpawnSwitchBlock(cell);
    case TagLockOutsideCurrent:
    case TagLock: ApplyLockMark(cell); return CellOutcome::NotUsed;
    default: return CellOutcome::NotUsed;
    }
}

// The object code of a cell: nothing once the cell is used.
int ObjectCodeAt(int column, int row)
{
    if (GetCell(column, row) & CellUsedFlag)
        return 0;
    return GetTag(column, row);
}

} // namespace

void SpawnScan(int column, int row, int columnSpan, int rowSpan, int mode)
{
    const int centre = Camera.x / CellWidth + 8 - column;
    for (int i = 0; i <= columnSpan; ++i) {
        const int c = column + i;
        if (c < 0 || c >= MapColumns)
            continue;
        for (int j = 0; j <= rowSpan; ++j) {
            const int r = row + j;
            if (r < 0 || r >= MapRows)
                continue;
            const int code = ObjectCodeAt(c, r);
            if (code <= LastModifier)
                continue;
            const int modifier = r > 0 ? ModifierOf(ObjectCodeAt(c, r - 1)) : 0;
            const SpawnCell cell{c, r, code, modifier, i < centre ? 1 : -1, mode};
            const CellOutcome outcome = SpawnCode(cell);
            if (outcome == CellOutcome::Created || outcome == CellOutcome::Nothing)
                MarkCellUsed(c, r);
        }
    }
}

void LevelHook(int column, int row, int columnSpan, int rowSpan, int mode)
{
    if (mode >= 0)
        SpawnScan(column, row, columnSpan, rowSpan, mode);
    else
        LevelTickHook(mode);
}

namespace {

const LevelContentLinks LevelContentTable{.LevelHook = LevelHook};

} // namespace

void RegisterSpawner()
{
    RegisterObjectAnimations();
    RegisterEngineEvent(LevelEngineEvent);
    LevelTraceSource = [](PlayTraceInfo& info) {
        info.energy = LevelWide.energy;
        info.found = LevelWide.foundPercent;
    };
    Spawner.PlatformChime = [](int x, int y) { PlayPlatformChime(x, y, false); };
    RegisterLinks(LevelContentTable);
}

} // namespace wob
