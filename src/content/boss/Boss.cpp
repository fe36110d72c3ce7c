#include "content/boss/Boss.h"

#include "audio/Sound.h"
#include "content/level/LevelState.h"
#include "content/level/SoundCues.h"
#include "content/objects/ObjectTypes.h"
#include "play/Play.h"
#include "play/codes/CellTags.h"
#include "play/codes/HeroEvents.h"
#include "play/codes/HeroModes.h"
#include "play/hero/Hero.h"
#include "play/levels/GameRandom.h"
#include "play/levels/LevelMap.h"
#include "video/Palette.h"

#include <algorithm>

namespace wob {

BossState Boss;

namespace {

using T = ObjectTypeId;

constexpr int BossPaletteFirst = 224;
constexpr int BossPaletteCount = 16;
constexpr int EntrancePaletteTicks = 80;
constexpr int FinalHit = 8;
constexpr int OrbiterCount = 8;

// ±n from the game's generator (what places or moves objects), the first
// draw taken first.
int Spread(int n)
{
    const int plus = GameRandom(n);
    return plus - GameRandom(n);
}
// ±n for what only shapes a sound.
int SoundSpread(int n)
{
    const int plus = SoundRandom(n);
    return plus - SoundRandom(n);
}

int HeroPixelX() { return Hero.X >> 2; }

// An object at (x, y) in quarter pixels, not made from a cell.
void Make(T type, int x, int y, int vx = 0, int vy = 0, int appearDelay = 0)
{
    SpawnObject(appearDelay, 0, 1, 1, vy, vx, y, x, 0, 0, 0, ObjectTypeRecord(type));
}

// --- Set-up

// The entrance darkens the sky behind the scene for a while.
void DarkenSkyForEntrance(int variant)
{
    SavePaletteRange(BossPaletteFirst, BossPaletteCount);
    if (variant == 1) {
        PaletteGradient(224, 8, 0, 0, 0, 16, 2, 0);
        PaletteGradient(232, 8, 0, 0, 0, 12, 12, 12);
    } else {
        PaletteGradient(224, 8, 10, 8, 5, 16, 15, 10);
        PaletteGradient(232, 8, 8, 5, 5, 12, 12, 15);
    }
}

// The fight glows in the colours of its boss.
void LightArena(int variant)
{
    switch (variant) {
    case 1: PaletteGradient(224, 8, 12, 4, 4, 80, 32, 15); break;
    case 2: PaletteGradient(224, 8, 16, 8, 4, 80, 62, 10); break;
    default: PaletteGradient(224, 8, 16, 6, 4, 80, 52, 12); break;
    }
    PaletteGradient(232, 8, 8, 6, 4, 58, 58, 58);
}

bool CreateEntranceBody(BossCell& cell)
{
    // It starts well left of and above the code and flies in across the
    // scene, behind the blocks and through the walls.
    cell.column -= 23;
    cell.row -= Boss.variant == 3 ? 3 : 5;
    Boss.bodyType = *ObjectTypeRecord(T::bossBody);
    Boss.bodyType.topKind = EventNone;
    Boss.bodyType.drawLayer = 1;
    cell.code = 10;
    return SpawnObject(0, -1, 1, 1, 12, 32, 0, -7, cell.code, cell.row, cell.column, &Boss.bodyType);
}

bool CreateFightBody(const BossCell& cell)
{
    Boss.bodyType = *ObjectTypeRecord(T::bossBody);
    Boss.bodyType.topKind = EventBossHit;
    Boss.bodyType.drawLayer = 2;
    return SpawnObject(0, FinalHit, 1, 1, 2, 4 * cell.toward, 0, 0, cell.code, cell.row, cell.column,
                       &Boss.bodyType);
}

// The arm and the orbiting balls follow the body, the last object made
// before them.
void CreateArmAndOrbiters(const BossCell& cell)
{
    Boss.armType = *ObjectTypeRecord(T::bossArm);
    Boss.orbiterType = *ObjectTypeRecord(Boss.variant == 3 ? T::bossOrbiterLarge : T::bossOrbiter);
    SpawnObject(0, 0, 1, 1, 2, 0, 0, 0, cell.code, cell.row, cell.column, &Boss.armType);
    for (int i = 0; i < OrbiterCount; ++i)
        SpawnObject(0, 45 * i, 1, 1, 2, 0, 0, 0, cell.code, cell.row, cell.column, &Boss.orbiterType);
}

// Harmless ghosts during the entrance, hurting parts in the fight.
void ArmParts(bool fight)
{
    const uint8_t hurt = fight ? EventHurt : EventNone;
    Boss.bodyType.contactKind = hurt;
    Boss.armType.contactKind = hurt;
    Boss.orbiterType.contactKind = hurt;
    Boss.armType.topKind = hurt;
    Boss.orbiterType.topKind = hurt;
    Boss.bodyType.mapCollision = fight ? 1 : 0;
}

// --- The arm

void FireBall(int32_t& value, int y, int waitBase, int waitRange)
{
    Make(T::bossBall, 4 * (Boss.armX - 8), y, (HeroPixelX() - Boss.armX - 2) / 22);
    value = waitBase + GameRandom(waitRange);
}

// The second boss drops bombs, but never a new one while the last is still
// up at the body's height.
void DropBomb(int32_t& value, int y)
{
    const int topBomb = TopFlaggedY();
    if (topBomb != 0 && topBomb <= y) {
        value = 5;
        return;
    }
    Make(T::bossBomb, 4 * (Boss.armX - 16), y, (HeroPixelX() - Boss.armX + 6) / 40);
    value = 100 + GameRandom(200);
}

void MoveArm(int32_t& layer, int32_t& value, int32_t& x, int32_t& y)
{
    Boss.armX = x / 4 + 16;
    if (Boss.hits < 0) {
        layer = 1;
    } else if (--value < 1) {
        switch (Boss.variant) {
        case 1: FireBall(value, y, 128, 256); break;
        case 2: DropBomb(value, y); break;
        default: FireBall(value, y, 64, 64); break;
        }
    }
    // Hung under the body's left corner.
    x -= 16;
    y += 120;
    if (Hero.HeroMode == ModeNormal && GameRandom(100) == 0)
        StartBlueFlash(15 + GameRandom(30));
}

// --- The orbiting balls

// The layer of a ball at an angle of its orbit: in front of the body on the
// lower half, behind it on the upper half.
int OrbitLayer(int angle)
{
    if (Boss.hits < 0)
        return 1;
    return 1 + (angle >= 71 && angle <= 289 ? 1 : 0) + (angle >= 111 && angle <= 249 ? 1 : 0);
}

// trunc(280 sin(angle°)).
int Wave(int angle) { return Sine(angle) / 65536; }

const ObjectType* MoveOrbiter(const ObjectType* part, int32_t& layer, int32_t& value, int32_t& x, int32_t& y)
{
    // Every hit makes the balls circle faster.
    const int angle = ((value + Boss.hits + 2) % 360 + 360) % 360;
    value = angle;
    layer = OrbitLayer(angle);
    x += Sine(angle) / 75536 + 4 * Boss.swing;
    y += Wave((angle + Boss.sway / 2) % 360) / 16 + 36;
    Boss.sway = (Boss.sway + 1) % 720;
    if (Boss.dropTimer > 0 && --Boss.dropTimer == 0)
        return ObjectTypeRecord(T::bossBallFalling);
    return part;
}

// --- A hit

void Explosions(int count, int y)
{
    for (int i = 1; i <= count; ++i) {
        const int x = 4 * Boss.armX + Spread(200);
        const int down = GameRandom(80);
        const int up = GameRandom(40);
        Make(T::explosion, x, y + 24 * i - 120 + down - up, 0, 0, 5 * i);
    }
}

void PushHeroAway(int x)
{
    int push = x - 4 * Boss.armX;
    if (push == 0)
        push = Spread(12);
    push = std::clamp(push, -64, 64);
    SetHeroMode(ModeLaunched, 24, push);
    Hero.HeroMode = ModeNormal;
}

// The eighth hit: the body drops, the arm and the balls go, the bombs
// burst one by one; the third boss also opens its arena.
void FinishBoss(int y)
{
    Explosions(32, y);
    FinishKinds67();
    if (Boss.variant == 3) {
        RemoveByFlags(ObjRearms);
        ToggleSwitchBlocks(1);
    }
}

} // namespace

void ResetBoss() { Boss = BossState{}; }

void ForgetEarlierBoss()
{
    if (!Boss.setUpSinceTick)
        ResetBoss();
}

bool SetUpBoss(const BossCell& at)
{
    BossCell cell = at;
    // Modifiers past the third boss's bring the third boss.
    Boss.variant = std::clamp(cell.modifier + 1, 1, 3);
    Boss.swing = Boss.variant == 3 ? 0 : 6;
    Boss.setUpSinceTick = true;
    const bool fight = cell.code != TagBossEntrance;
    bool created = false;
    if (!fight) {
        DarkenSkyForEntrance(Boss.variant);
        Boss.paletteTimer = EntrancePaletteTicks;
        Boss.hits = -1;
        StartGlowFlash(1);
        created = CreateEntranceBody(cell);
    } else {
        Boss.hits = 0;
        LightArena(Boss.variant);
        StartGlowFlash(1);
        created = CreateFightBody(cell);
    }
    if (created)
        CreateArmAndOrbiters(cell);
    ArmParts(fight);
    return created;
}

const ObjectType* MoveBossPart(const ObjectType* part, int32_t& layer, int32_t& value, int32_t& x, int32_t& y)
{
    if (part == nullptr)
        return part;
    if (part == &Boss.armType) {
        MoveArm(layer, value, x, y);
        return part;
    }
    if (part == &Boss.orbiterType)
        return MoveOrbiter(part, layer, value, x, y);
    return part;
}

void BossHit(int x, int y)
{
    const int before = Boss.hits;
    ++Boss.hits;
    Boss.dropTimer = GameRandom(std::max(0, 7 - before)) + 1;
    PushHeroAway(x);
    if (Boss.hits == FinalHit)
        FinishBoss(y);
    else
        Explosions(2, y);
    StartGlowFlash(2 * Boss.hits + 80);
    PlaySound("wavCrate", -750, SoundSpread(100), 22500, SoundRandom(3));
    PlaySound("wavHit", 0, SoundSpread(200), -108 - 2 * LevelWide.chainCount, 0);
    Make(T::hitStar, x, y);
}

void BossPaletteStep()
{
    if (Boss.paletteTimer > 0 && --Boss.paletteTimer == 0)
        RestorePaletteRange(BossPaletteFirst, BossPaletteCount);
}

int BossStarTrailDivisor() { return Boss.variant == 3 ? 13 : 14; }

} // namespace wob
