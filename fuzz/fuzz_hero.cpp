// Any small level (cells whose blocks carry any collision class and code),
// a handful of objects of any make, and any keys held frame by frame:
// Wobbert and the objects play it out in the play step's order and never
// read or write outside the map, the slots, the lists, the queue or the
// play page, whatever slides, currents, wraps, exits and contacts the
// bytes make up. The level hook scans the level's cells as the play step
// does (at entry and round the view every frame), so every object code
// with every modifier comes alive from the catalogue, on Easter day or
// not, in the demonstration or not, in the expansion set's fades or not.
// Spawn requests of any kind, values, place and delay are queued frame by
// frame, often more than the queue holds, and the level tick serves them;
// the object table may be filled to its last slot before anything is
// scanned, so that the 256th object, the tick's effects and every spawn
// find no room. The tick's running state stays in its ranges throughout.
#include "content/Stages.h"
#include "content/level/LevelState.h"
#include "content/objects/ObjectTypes.h"
#include "content/objects/Spawner.h"
#include "data/Easter.h"
#include "play/Play.h"
#include "play/Camera.h"
#include "play/Keyboard.h"
#include "play/PlayModes.h"
#include "play/hero/Hero.h"
#include "play/levels/LevelMap.h"
#include "play/objects/Objects.h"
#include "video/Blocks.h"
#include "video/Screen.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int Blocks = 32;
constexpr int Makes = 6;
constexpr int Frames = 240;

struct Reader {
    const uint8_t* data;
    size_t size;
    size_t pos = 0;
    uint8_t Next() { return pos < size ? data[pos++] : 0; }
    int16_t Next16() { return static_cast<int16_t>(Next() | Next() << 8); }
};

// A burst of requests of any kind (those the tick serves and those it
// ignores), with any values, place and delay.
void QueueRequests(Reader& in, int count)
{
    for (int i = 0; i < count; ++i) {
        const int kind = in.Next();
        const int value1 = in.Next(), value2 = in.Next();
        const int delay = static_cast<int8_t>(in.Next());
        const int x = in.Next16(), y = in.Next16();
        wob::QueueSpawnRequest(kind, value1, value2, delay, x, y);
    }
}

// What the tick keeps stays in its ranges whatever it was asked.
void CheckLevelWide()
{
    const wob::LevelWideState& w = wob::LevelWide;
    if (w.chainCount < 0 || w.chainCount > 9 || w.bonusWord[7] != '\0' || std::strlen(w.bonusWord) != 7 ||
        wob::LiveObjectCount() > wob::ObjectSlotCount)
        std::abort();
}

uint8_t gPicture[255 * 255];
// The made-up types animate with numbers of their own, since their sizes
// (up to 255 x 255) fit only this picture, not the catalogue's.
constexpr int HarnessLoop = 255;
constexpr int HarnessSequence = 63;
bool gExpansionSet = false;
wob::ObjectType gMakes[Makes];
wob::ObjectFrame gFrames[3];

void MakeType(Reader& in, int index)
{
    wob::ObjectType& t = gMakes[index];
    t = wob::ObjectType{};
    t.kind = in.Next() % 10;
    t.width = 1 + in.Next() % 120;
    t.height = 1 + in.Next() % 60;
    t.accelX = static_cast<int8_t>(in.Next());
    t.accelY = static_cast<int8_t>(in.Next());
    t.accelInterval = in.Next();
    t.startSpeedX = static_cast<int8_t>(in.Next());
    t.startSpeedY = static_cast<int8_t>(in.Next());
    const uint8_t anim = in.Next();
    t.animation = static_cast<uint16_t>((anim & 0x80 ? 0x4000 : 0) | (anim & 0x40 ? 0x8000 : 0) |
                                        (anim & 1 ? HarnessLoop : anim & 2 ? 256 + HarnessSequence : 0));
    t.sprite = (anim & 3) == 0 ? gPicture : nullptr;
    t.drawLayer = static_cast<int8_t>(static_cast<int8_t>(in.Next()) % 9);
    t.mapCollision = in.Next() & 1;
    t.followSlopes = in.Next() & 1;
    t.slideValue = in.Next() % 20;
    t.bounceX = static_cast<int8_t>(in.Next());
    t.bounceY = static_cast<int8_t>(in.Next());
    t.drawOffsetX = static_cast<int8_t>(in.Next());
    t.drawOffsetY = static_cast<int8_t>(in.Next());
    t.cellWidth = in.Next();
    t.cellHeight = in.Next();
    t.mirrorRule = in.Next();
    t.keepColumns = in.Next();
    t.keepRows = in.Next();
    t.soundCue = static_cast<int16_t>(static_cast<int8_t>(in.Next()));
    t.nextForm = (in.Next() & 1) ? &gMakes[in.Next() % Makes] : nullptr;
    t.contactKind = in.Next() % 14;
    t.contactValue = static_cast<int8_t>(in.Next());
    t.touchedForm = (in.Next() & 1) ? &gMakes[in.Next() % Makes] : nullptr;
    t.topKind = in.Next() % 12;
    t.topValue = static_cast<int8_t>(in.Next());
    t.stompedForm = (in.Next() & 1) ? &gMakes[in.Next() % Makes] : nullptr;
    t.stompedRemove = in.Next() % 3;
    t.flags = static_cast<uint32_t>(in.Next()) | static_cast<uint32_t>(in.Next()) << 8 |
              static_cast<uint32_t>(in.Next()) << 16;
    t.randomTimer = static_cast<uint32_t>(in.Next()) | static_cast<uint32_t>(in.Next() % 8) << 16;
    t.pickup = in.Next();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace wob;
    Reader in{data, size};

    ResetScreen();
    ResetBlocks();
    ResetLevelMap();
    ResetCamera();
    ResetPlayModes();
    ResetObjectEngine();
    ResetLevelWideState();
    ClearKeys();
    ResetPlayer();
    static bool framesMade = false;
    if (!framesMade) {
        gFrames[0] = {3, gPicture};
        gFrames[1] = {2, gPicture};
        gFrames[2] = {0, nullptr};
        framesMade = true;
    }
    RegisterAnimation(HarnessLoop, gFrames);
    RegisterSequence(HarnessSequence, gFrames);
    RegisterObjectAnimations();
    const uint8_t moods = in.Next();
    EasterToday = moods & 1;
    IntroPlay = moods & 2;
    gExpansionSet = moods & 4;
    Level.FadeIn = moods & 8;
    Spawner = SpawnerHooks{};
    Spawner.ExpansionSetPlayed = [] { return gExpansionSet; };

    // The level: its size, a block table of any classes and codes, and the
    // cells.
    LevelWidth = 2 + in.Next() % 40;
    LevelHeight = 2 + in.Next() % 30;
    LevelFirstColumn = in.Next() % 3;
    CurrentLevel = LevelDescriptor{};
    CurrentLevel.firstColumn = LevelFirstColumn;
    CurrentLevel.levelWidth = LevelWidth;
    CurrentLevel.levelHeight = LevelHeight;
    CurrentLevel.icy = in.Next() & 1;
    for (int b = 1; b <= Blocks; ++b) {
        BlockTable[b].Solid = in.Next();
        BlockTable[b].Tag = in.Next();
    }
    for (int x = 0; x < LevelWidth; ++x)
        for (int y = 0; y < LevelHeight; ++y)
            SetCell(x, y, static_cast<MapCell>(in.Next() % (Blocks + 1)));

    for (int m = 0; m < Makes; ++m)
        MakeType(in, m);
    ResetObjects();
    ClearSpawnRequests();
    const uint8_t crowd = in.Next();
    const int objects = crowd & 0x80 ? ObjectSlotCount + 1 + crowd % 8 : crowd % 24;
    for (int i = 0; i < objects; ++i)
        SpawnObject(in.Next(), static_cast<int8_t>(in.Next()), static_cast<int8_t>(in.Next()),
                    static_cast<int8_t>(in.Next()), static_cast<int8_t>(in.Next()), static_cast<int8_t>(in.Next()),
                    static_cast<int8_t>(in.Next()), static_cast<int8_t>(in.Next()), in.Next(),
                    in.Next() % LevelHeight, in.Next() % LevelWidth, &gMakes[in.Next() % Makes]);

    PlaceHero(in.Next() % LevelWidth, in.Next() % LevelHeight, in.Next() & 1);
    UpdateCamera(true);
    UpdateCameraCell();
    // Entry: strips round the view with their appear delays, and any
    // rectangle the bytes name, any mode included.
    for (int i = 0; i <= 22; ++i)
        LevelHook(Camera.cellX - 3 + i, Camera.cellY - 3, 1, 18, i > 11 ? i - 11 : 11 - i);
    LevelHook(static_cast<int8_t>(in.Next()), static_cast<int8_t>(in.Next()), static_cast<int8_t>(in.Next()),
              static_cast<int8_t>(in.Next()), static_cast<int8_t>(in.Next()));
    for (int f = 0; f < Frames; ++f) {
        const uint8_t keys = in.Next();
        HeldKeys[BtnLeft] = keys & 1;
        HeldKeys[BtnRight] = keys & 2;
        HeldKeys[BtnUp] = keys & 4;
        HeldKeys[BtnDown] = keys & 8;
        HeldKeys[BtnJump] = keys & 16;
        HeldKeys[BtnRun] = keys & 32;
        if (keys == 0xFF)
            SetHeroMode(in.Next() % 12, static_cast<int8_t>(in.Next()), in.Next() % 4);
        if (keys & 0x40)
            QueueRequests(in, 1 + in.Next() % (SpawnRequestCount + 8));
        UpdateObjects();
        HeroUpdate();
        UpdateCamera(false);
        SetPageOrigin(Camera.x, Camera.y);
        const int ox = Camera.cellX, oy = Camera.cellY;
        UpdateCameraCell();
        const int mx = ox < Camera.cellX ? ox : Camera.cellX, my = oy < Camera.cellY ? oy : Camera.cellY;
        const int dx = ox > Camera.cellX ? ox - Camera.cellX : Camera.cellX - ox;
        const int dy = oy > Camera.cellY ? oy - Camera.cellY : Camera.cellY - oy;
        LevelHook(mx - 3, my - 3, dx + 22, dy, 0);
        LevelHook(mx - 3, my - 3, dx, dy + 18, 0);
        LevelHook(mx + 19, my - 3, dx, dy + 18, 0);
        LevelHook(mx - 3, my + 15, dx + 22, dy, 0);
        LevelHook(0, 0, 0, 0, -1);
        CheckLevelWide();
        // Cells re-armed by the engine come back at the next scan.
        RearmCells();
        AdvanceObjectAnimations();
        for (int layer = 1; layer <= 4; ++layer)
            DrawObjects(layer);
        DrawHero();
        RestartRequestScan();
        while (NextDueRequest().kind != 0) {
        }
        if (in.pos >= in.size && f > 30)
            break;
    }
    ClearKeys();
    EasterToday = false;
    IntroPlay = false;
    Level.FadeIn = false;
    return 0;
}
