// The object catalogue as tables: one row per type with the columns in the
// order the level designers' catalogue lists them, then the colour-shift
// and layer exceptions, the mirror rules and the slide values, the forms
// objects only turn into, and the animations. The engine's records are
// built from these rows once, on first use.
#include "content/objects/ObjectTypes.h"

#include "content/objects/ObjectSprites.h"

#include <array>
#include <cstddef>

namespace wob {

namespace {

using T = ObjectTypeId;

// The columns of a row.
struct Box {
    uint8_t width, height; // collision box, px
};
struct Image {
    uint16_t animation; // the animation word (0 static)
    uint16_t sprite;    // the static picture (an ObjectSprite)
};
// The catalogue's "flip": the left-right mirroring decision inverted.
constexpr uint16_t Mirrored = AnimMirrorInvert;
// The catalogue's "mir": drawn upside down.
constexpr uint16_t UpsideDown = AnimFlipped;
constexpr Image Loop(int number, uint16_t bits = 0) { return {static_cast<uint16_t>(number | bits), SpriteNone}; }
constexpr Image Seq(int number, uint16_t bits = 0) { return {static_cast<uint16_t>((256 + number) | bits), SpriteNone}; }
constexpr Image Static(ObjectSprite sprite, uint16_t bits = 0) { return {bits, sprite}; }
constexpr Image Invisible{0, SpriteNone};
struct Speed {
    int8_t x, y; // start speed; -128 keeps the speed on a change of form
};
struct Accel {
    int8_t x, y;          // periodic steps
    uint8_t interval;     // every interval + 1 frames
};
struct MapRule {
    uint8_t collide, slopes; // map collision, slope following
};
struct Bounce {
    int8_t x, y;
};
struct Keep {
    uint8_t columns, rows; // let go this far outside the view (255, 255: never)
};
struct Touch {
    uint8_t kind;  // a HeroEventType (contact kinds ContactBump, ContactSwitch too)
    uint8_t value; // a byte; the engine reads it signed
};
constexpr Touch Nothing{EventNone, 0};
// The stomped column: a form, or a crate break with its request value.
struct Stomp {
    T form = T::none;
    uint8_t crate = 0;
};
constexpr Stomp Form(T form) { return {form, 0}; }
constexpr Stomp Crate(int value) { return {T::none, static_cast<uint8_t>(value)}; }
constexpr Stomp NoStomp{};
// The random timer: a bounce waits base + random(range) frames...
constexpr uint32_t Wait(int base, int range) { return (static_cast<uint32_t>(base) << 16) | static_cast<uint32_t>(range); }
// ...and a random wanderer's top speed is its low four bits.
constexpr uint32_t Wander(int topSpeed) { return static_cast<uint32_t>(topSpeed); }
struct Draw {
    int8_t x, y;           // from the box corner to the picture corner, px
    uint8_t width, height; // picture size, px (a bridge's plank width)
};
constexpr uint32_t NoFlags = 0;

struct TypeRow {
    T type;
    uint8_t kind;
    Box box;
    Image image;
    Speed start;
    Accel accel;
    MapRule map;
    Bounce bounce;
    Keep keep;
    int16_t cue; // a sound cue when negative
    Touch contact;
    Touch top;
    T next;
    T touched;
    Stomp stomped;
    uint32_t flags;
    uint32_t timer;
    uint8_t pickup;
    Draw draw;
};

// Walker flags, the most common set.
constexpr uint32_t Walker = ObjPushApart | ObjShotTarget;
constexpr uint32_t PlatformFlags = ObjPushApart | ObjBarrier | ObjFactorSpeed | ObjTwinKeeps | ObjReportsEnd;
constexpr uint32_t CloudFlags = PlatformFlags | ObjDiesOnDeadly | ObjShakes;

// clang-format off
constexpr TypeRow TypeTable[] = {
//   type                    kind             box      image                              start      accel      map    bounce    keep       cue  contact                top                    next              touched               stomped                 flags                                                        timer        pickup draw
    {T::coin,                KindPlain,       {14,14}, Loop(1),                           {0,0},     {0,0,1},   {0,0}, {64,52},  {5,5},     -5,  Nothing,               Nothing,               T::none,          T::collected,         NoStomp,                NoFlags,                                                     0,           1,  {-3,0,20,14}},
    {T::coinFalling,         KindPlain,       {14,14}, Loop(1),                           {0,0},     {0,1,1},   {1,1}, {64,52},  {16,16},   -5,  Nothing,               Nothing,               T::none,          T::collectedFalling,  NoStomp,                NoFlags,                                                     0,           1,  {-3,0,20,14}},
    {T::coinLoose,           KindPlain,       {14,14}, Loop(1),                           {0,0},     {0,0,1},   {0,0}, {64,52},  {255,255}, -5,  Nothing,               Nothing,               T::none,          T::collected,         NoStomp,                NoFlags,                                                     0,           1,  {-3,0,20,14}},
    {T::coinFallingLoose,    KindPlain,       {14,14}, Loop(1),                           {0,0},     {0,1,1},   {1,1}, {64,52},  {255,255}, -5,  Nothing,               Nothing,               T::none,          T::collectedFalling,  NoStomp,                NoFlags,                                                     0,           1,  {-3,0,20,14}},
    {T::diamond,             KindPlain,       {14,14}, Loop(2),                           {0,0},     {0,0,1},   {0,0}, {64,52},  {5,5},     -4,  Nothing,               Nothing,               T::none,          T::collected,         NoStomp,                NoFlags,                                                     0,           2,  {-3,0,20,14}},
    {T::diamondFalling,      KindPlain,       {14,14}, Loop(2),                           {0,0},     {0,1,1},   {1,1}, {64,58},  {16,16},   -4,  Nothing,               Nothing,               T::none,          T::collectedFalling,  NoStomp,                NoFlags,                                                     0,           2,  {-3,0,20,14}},
    {T::diamondLoose,        KindPlain,       {14,14}, Loop(2),                           {0,0},     {0,0,1},   {0,0}, {64,52},  {255,255}, -4,  Nothing,               Nothing,               T::none,          T::collected,         NoStomp,                NoFlags,                                                     0,           2,  {-3,0,20,14}},
    {T::diamondFallingLoose, KindPlain,       {14,14}, Loop(2),                           {0,0},     {0,1,1},   {1,1}, {64,58},  {255,255}, -4,  Nothing,               Nothing,               T::none,          T::collectedFalling,  NoStomp,                NoFlags,                                                     0,           2,  {-3,0,20,14}},
    {T::heart,               KindPlain,       {14,14}, Loop(3),                           {0,-7},    {0,1,1},   {1,1}, {64,58},  {255,255}, -3,  Nothing,               Nothing,               T::none,          T::collectedFalling,  NoStomp,                NoFlags,                                                     0,           3,  {-3,0,20,14}},
    {T::superHeart,          KindPlain,       {14,14}, Loop(3),                           {0,-7},    {0,1,1},   {1,1}, {64,58},  {255,255}, -3,  Nothing,               Nothing,               T::none,          T::collectedFalling,  NoStomp,                ObjTrail,                                                    0,           15, {-3,0,20,14}},
    {T::extraLife,           KindPlain,       {14,14}, Loop(4),                           {0,-7},    {0,1,1},   {1,1}, {64,58},  {255,255}, -2,  Nothing,               Nothing,               T::none,          T::collectedFalling,  NoStomp,                NoFlags,                                                     0,           4,  {-3,0,20,14}},
    {T::star,                KindPlain,       {14,14}, Loop(25),                          {0,-7},    {0,1,1},   {1,1}, {64,58},  {255,255}, -12, {EventStar,10},        Nothing,               T::none,          T::collectedFalling,  NoStomp,                ObjTrail,                                                    0,           0,  {-3,0,20,14}},
//   type                    kind             box      image                              start      accel      map    bounce    keep       cue  contact                top                    next              touched               stomped                 flags                                                        timer        pickup draw
    {T::letter1,             KindPlain,       {20,14}, Static(SpriteLetter1),             {0,0},     {0,1,1},   {1,1}, {64,54},  {8,12},    -18, Nothing,               Nothing,               T::none,          T::collectedFalling,  NoStomp,                NoFlags,                                                     0,           17, {0,-2,20,16}},
    {T::letter2,             KindPlain,       {20,14}, Static(SpriteLetter2),             {0,0},     {0,1,1},   {1,1}, {64,54},  {8,12},    -18, Nothing,               Nothing,               T::none,          T::collectedFalling,  NoStomp,                NoFlags,                                                     0,           18, {0,-2,20,16}},
    {T::letter3,             KindPlain,       {20,14}, Static(SpriteLetter3),             {0,0},     {0,1,1},   {1,1}, {64,54},  {8,12},    -18, Nothing,               Nothing,               T::none,          T::collectedFalling,  NoStomp,                NoFlags,                                                     0,           19, {0,-2,20,16}},
    {T::letter4,             KindPlain,       {20,14}, Static(SpriteLetter4),             {0,0},     {0,1,1},   {1,1}, {64,54},  {8,12},    -18, Nothing,               Nothing,               T::none,          T::collectedFalling,  NoStomp,                NoFlags,                                                     0,           20, {0,-2,20,16}},
    {T::letter5,             KindPlain,       {20,14}, Static(SpriteLetter5),             {0,0},     {0,1,1},   {1,1}, {64,54},  {8,12},    -18, Nothing,               Nothing,               T::none,          T::collectedFalling,  NoStomp,                NoFlags,                                                     0,           21, {0,-2,20,16}},
    {T::letter6,             KindPlain,       {20,14}, Static(SpriteLetter6),             {0,0},     {0,1,1},   {1,1}, {64,54},  {8,12},    -18, Nothing,               Nothing,               T::none,          T::collectedFalling,  NoStomp,                NoFlags,                                                     0,           22, {0,-2,20,16}},
    {T::letter7,             KindPlain,       {20,14}, Static(SpriteLetter7),             {0,0},     {0,1,1},   {1,1}, {64,54},  {8,12},    -18, Nothing,               Nothing,               T::none,          T::collectedFalling,  NoStomp,                NoFlags,                                                     0,           23, {0,-2,20,16}},
    {T::fountain,            KindPlain,       {22,7},  Static(SpriteFountain),            {0,-10},   {0,2,0},   {1,0}, {0,0},    {4,4},     -9,  {EventLaunch,56},      Nothing,               T::none,          T::fountain,          NoStomp,                ObjStillOffView,                                             0,           0,  {-1,0,24,20}},
    {T::fountainHigh,        KindPlain,       {22,16}, Static(SpriteFountainHigh,UpsideDown), {0,8}, {0,2,0},   {1,0}, {0,0},    {4,4},     -9,  {ContactBump,56},      Nothing,               T::none,          T::fountainHigh,      NoStomp,                ObjStillOffView,                                             0,           0,  {-1,-14,24,20}},
    {T::jetRight,            KindPlain,       {8,14},  Static(SpriteJet),                 {-18,0},   {3,0,0},   {1,0}, {0,0},    {4,4},     -9,  {EventBounce,64},      Nothing,               T::none,          T::jetRight,          NoStomp,                NoFlags,                                                     0,           0,  {1,-1,20,16}},
    {T::jetLeft,             KindPlain,       {8,14},  Static(SpriteJet,Mirrored),        {18,0},    {3,0,0},   {1,0}, {0,0},    {4,4},     -9,  {EventBounce,64},      Nothing,               T::none,          T::jetLeft,           NoStomp,                NoFlags,                                                     0,           0,  {-13,-1,20,16}},
    {T::bumpBlock,           KindShakingBlock,{22,16}, Static(SpriteBumpBlock),           {-128,-128},{0,0,0},  {1,1}, {64,64},  {12,12},   -9,  {ContactBump,29},      Nothing,               T::none,          T::bumpBlock,         NoStomp,                ObjBarrier | ObjShakes,                                      0,           0,  {1,1,20,14}},
//   type                    kind             box      image                              start      accel      map    bounce    keep       cue  contact                top                    next              touched               stomped                 flags                                                        timer        pickup draw
    {T::platform,            KindPlain,       {40,28}, Static(SpritePlatform),            {4,0},     {0,0,0},   {1,0}, {64,64},  {8,8},     0,   Nothing,               {EventPlatform,0},     T::none,          T::none,              NoStomp,                PlatformFlags,                                               0,           0,  {0,0,40,28}},
    {T::platformPaired,      KindPlain,       {40,28}, Static(SpritePlatform),            {4,0},     {0,0,0},   {1,0}, {64,64},  {255,255}, 0,   Nothing,               {EventPlatform,0},     T::none,          T::none,              NoStomp,                PlatformFlags,                                               0,           0,  {0,0,40,28}},
    {T::platformTinted,      KindPlain,       {40,28}, Static(SpritePlatform),            {4,0},     {0,0,0},   {1,0}, {64,64},  {8,8},     0,   Nothing,               {EventPlatform,0},     T::none,          T::none,              NoStomp,                PlatformFlags,                                               0,           0,  {0,0,40,28}},
    {T::platformQuiet,       KindPlain,       {40,28}, Static(SpritePlatform),            {4,0},     {0,0,0},   {1,0}, {64,64},  {255,255}, 0,   Nothing,               {EventPlatform,0},     T::none,          T::none,              NoStomp,                ObjPushApart | ObjBarrier | ObjFactorSpeed | ObjTwinKeeps,  0,           0,  {0,0,40,28}},
    {T::platformRise,        KindPlain,       {40,28}, Static(SpritePlatform),            {0,-4},    {0,0,0},   {1,0}, {64,64},  {8,8},     0,   Nothing,               {EventPlatform,0},     T::none,          T::none,              NoStomp,                PlatformFlags,                                               0,           0,  {0,0,40,28}},
    {T::cloud,               KindPlain,       {32,16}, Loop(32),                          {0,0},     {0,0,0},   {1,0}, {64,64},  {8,8},     0,   Nothing,               {EventPlatform,0},     T::cloudPuff,     T::none,              NoStomp,                CloudFlags,                                                  0,           0,  {-4,-8,40,24}},
    {T::cloudTrail,          KindPlain,       {32,16}, Loop(32),                          {0,0},     {0,0,0},   {1,0}, {64,64},  {8,8},     0,   Nothing,               {EventPlatform,0},     T::cloudPuff,     T::none,              Form(T::cloudPuff),     CloudFlags,                                                  0,           0,  {-4,-8,40,24}},
    {T::bridgeShort,         KindBridge,      {100,24},Static(SpriteBridgePlank),         {0,0},     {0,0,0},   {1,0}, {0,0},    {4,4},     0,   Nothing,               {EventPlatform,0},     T::none,          T::none,              NoStomp,                NoFlags,                                                     0,           0,  {0,0,10,14}},
    {T::bridgeLong,          KindBridge,      {140,48},Static(SpriteBridgePlank),         {0,0},     {0,0,0},   {1,0}, {0,0},    {4,4},     0,   Nothing,               {EventPlatform,0},     T::none,          T::none,              NoStomp,                NoFlags,                                                     0,           0,  {0,0,10,14}},
    {T::fallingPlank,        KindFallingPlank,{10,14}, Static(SpriteFallingPlank),        {0,0},     {0,0,0},   {1,0}, {64,0},   {8,8},     0,   Nothing,               {EventPlatform,3},     T::none,          T::none,              NoStomp,                NoFlags,                                                     0,           0,  {0,0,10,14}},
    {T::checkPoint,          KindPlain,       {20,16}, Static(SpriteCheckPoint),          {0,0},     {0,0,0},   {0,0}, {0,0},    {6,6},     -11, {EventCheckpoint,0},   Nothing,               T::none,          T::checkPointTaken,   NoStomp,                NoFlags,                                                     0,           0,  {0,0,20,14}},
//   type                    kind             box      image                              start      accel      map    bounce    keep       cue  contact                top                    next              touched               stomped                 flags                                                        timer        pickup draw
    {T::crab,                KindPlain,       {20,14}, Loop(16),                          {0,0},     {0,1,1},   {1,1}, {64,16},  {12,8},    0,   {EventHurt,0},         {EventStomp,0},        T::knockedOutCrab, T::none,             Form(T::knockedOutCrab), Walker,                                                     0,           8,  {0,0,20,14}},
    {T::caterpillar,         KindPlain,       {28,12}, Loop(17,Mirrored),                 {0,0},     {0,1,1},   {1,1}, {64,16},  {12,8},    0,   {EventHurt,0},         {EventStomp,0},        T::knockedOutCaterpillar, T::none,      Form(T::knockedOutCaterpillar), Walker,                                              0,           8,  {-2,-6,32,18}},
    {T::caterpillarFast,     KindPlain,       {28,12}, Loop(18,Mirrored),                 {0,0},     {0,1,1},   {1,1}, {64,16},  {12,8},    0,   {EventHurt,0},         {EventStomp,0},        T::knockedOutCaterpillarFast, T::none,  Form(T::knockedOutCaterpillarFast), Walker,                                          0,           8,  {-2,-6,32,18}},
    {T::rollingBall,         KindRollingBall, {20,16}, Loop(26),                          {0,0},     {0,0,0},   {1,1}, {64,20},  {4,8},     0,   {EventHurt,0},         {EventStomp,0},        T::rollingShell,  T::none,              NoStomp,                Walker | ObjRearms,                                          0,           0,  {0,0,20,16}},
    {T::worm,                KindPlain,       {20,14}, Loop(19),                          {0,0},     {0,1,1},   {1,1}, {64,16},  {12,8},    0,   {EventHurt,0},         {EventStomp,0},        T::knockedOutWorm, T::none,             Form(T::knockedOutWorm), Walker,                                                     0,           8,  {0,0,20,14}},
    {T::bat,                 KindPlain,       {20,14}, Loop(20),                          {0,0},     {0,1,1},   {1,1}, {64,16},  {12,8},    0,   {EventHurt,0},         {EventStomp,0},        T::knockedOutBat, T::none,              Form(T::knockedOutBat), Walker,                                                      0,           8,  {0,0,20,14}},
    {T::birdGlide,           KindPlain,       {24,14}, Loop(36),                          {0,0},     {0,0,0},   {1,1}, {64,64},  {16,16},   0,   {EventHurt,0},         {EventStomp,250},      T::knockedOutBirdGlide, T::none,        Form(T::knockedOutBirdGlide), Walker | ObjFloats,                                    Wander(3),   8,  {0,0,24,14}},
    {T::bird,                KindPlain,       {20,14}, Loop(21),                          {0,0},     {0,0,0},   {1,1}, {64,64},  {16,16},   0,   {EventHurt,0},         {EventStomp,250},      T::knockedOutBird, T::none,             Form(T::knockedOutBird), Walker | ObjFloats,                                         Wander(3),   8,  {0,0,20,14}},
    {T::birdFast,            KindPlain,       {20,14}, Loop(22),                          {0,0},     {0,0,0},   {1,1}, {64,64},  {16,16},   0,   {EventHurt,0},         {EventStomp,246},      T::knockedOutBirdFast, T::none,         Form(T::knockedOutBirdFast), Walker | ObjFloats,                                     Wander(3),   8,  {0,0,20,14}},
    {T::flyingFish,          KindPlain,       {20,14}, Loop(23),                          {0,0},     {0,0,0},   {1,1}, {64,64},  {16,16},   0,   {EventHurt,0},         {EventStomp,250},      T::knockedOutFlyingFish, T::none,       Form(T::knockedOutFlyingFish), Walker | ObjFloats,                                   Wander(2),   8,  {0,-1,20,16}},
    {T::hopper,              KindPlain,       {20,14}, Loop(28),                          {0,-14},   {0,1,4},   {1,1}, {64,64},  {12,8},    0,   {EventHurt,0},         {EventHurt,0},         T::knockedOutHopper, T::none,           NoStomp,                Walker | ObjWaitsAfterHit | ObjFacesHero,                    Wait(100,70), 8, {0,0,20,14}},
    {T::fish,                KindPlain,       {20,14}, Static(SpriteFish),                {0,-20},   {0,2,4},   {1,1}, {64,64},  {12,8},    0,   {EventHurt,0},         {EventStomp,248},      T::knockedOutFish, T::none,             Form(T::knockedOutFish), Walker | ObjWaitsAfterHit | ObjFacesHero,                   Wait(100,70), 8, {0,0,20,14}},
    {T::snail,               KindPlain,       {26,14}, Loop(33,Mirrored),                 {0,0},     {0,1,1},   {1,1}, {64,16},  {12,8},    0,   {EventHurt,0},         {EventStomp,0},        T::knockedOutSnail, T::none,            Form(T::knockedOutSnail), Walker,                                                    0,           8,  {0,-2,26,16}},
    {T::turtle,              KindPlain,       {20,15}, Seq(13),                           {0,0},     {0,1,1},   {1,1}, {64,-11}, {12,8},    0,   {EventHurt,0},         {EventStomp,0},        T::knockedOutTurtle, T::none,           Form(T::knockedOutTurtle), Walker | ObjBarrier | ObjBounceRestarts,                  0,           8,  {0,-3,20,18}},
    {T::bouncer,             KindPlain,       {20,16}, Loop(31),                          {0,-14},   {0,1,2},   {1,1}, {64,64},  {12,8},    0,   {EventHurt,0},         {EventHurt,0},         T::knockedOutBouncer, T::none,          NoStomp,                Walker | ObjWaitsAfterHit,                                   Wait(70,140), 8, {0,0,20,16}},
    {T::stilt,               KindPlain,       {14,20}, Loop(34),                          {0,0},     {0,1,8},   {1,1}, {64,64},  {12,8},    0,   {EventHurt,0},         {EventHurt,0},         T::knockedOutStilt, T::none,            NoStomp,                Walker | ObjDiesOnDeadly,                                    0,           8,  {-1,0,16,20}},
    {T::hedgehog,            KindPlain,       {20,14}, Loop(35),                          {0,0},     {0,1,1},   {1,1}, {64,64},  {12,8},    -26, {EventHurt,0},         {EventHurt,0},         T::knockedOutHedgehog, T::none,         NoStomp,                Walker | ObjBounceSound,                                     0,           8,  {0,0,20,14}},
//   type                    kind             box      image                              start      accel      map    bounce    keep       cue  contact                top                    next              touched               stomped                 flags                                                        timer        pickup draw
    {T::easterEgg,           KindPlain,       {14,16}, Static(SpriteEasterEgg),           {0,-7},    {0,1,1},   {1,1}, {64,58},  {255,255}, -19, Nothing,               Nothing,               T::none,          T::collectedFalling,  NoStomp,                NoFlags,                                                     0,           5,  {-3,0,20,16}},
    {T::easterEgg2,          KindPlain,       {14,16}, Static(SpriteEasterEgg2),          {0,-7},    {0,1,1},   {1,1}, {64,58},  {255,255}, -19, Nothing,               Nothing,               T::none,          T::collectedFalling,  NoStomp,                NoFlags,                                                     0,           5,  {-3,0,20,16}},
    {T::breakBlock,          KindPlain,       {20,14}, Static(SpriteBreakBlock),          {0,0},     {0,0,0},   {0,0}, {0,0},    {4,4},     0,   {EventSolid,0},        {EventPlatform,0},     T::none,          T::breakBlockHit,     Form(T::breakBlockHit), ObjRearms | ObjSwitchClears,                                 0,           7,  {0,0,20,14}},
    {T::hiddenBlock,         KindPlain,       {20,14}, Invisible,                         {0,0},     {0,0,0},   {0,0}, {0,0},    {4,4},     0,   {EventSolid,0},        {EventPlatform,0},     T::none,          T::hiddenBlockShown,  Form(T::hiddenBlockShown), NoFlags,                                                  0,           0,  {0,0,20,14}},
    {T::arch,                KindArch,        {40,7},  Static(SpriteArch,Mirrored),       {0,0},     {0,0,8},   {1,1}, {40,64},  {12,24},   0,   Nothing,               Nothing,               T::archFalling,   T::archFalling,       Form(T::archFalling),   ObjPushApart | ObjBarrier | ObjRearms | ObjFacesHero | ObjReportsEnd, 0, 0, {10,-7,20,6}},
    {T::archHalfLeft,        KindArch,        {40,24}, Seq(32),                           {0,-10},   {0,1,1},   {0,0}, {0,0},    {4,4},     0,   Nothing,               Nothing,               T::none,          T::none,              NoStomp,                NoFlags,                                                     0,           0,  {0,0,20,24}},
    {T::archHalfRight,       KindArch,        {40,24}, Seq(32,Mirrored),                  {0,-10},   {0,1,1},   {0,0}, {0,0},    {4,4},     0,   Nothing,               Nothing,               T::none,          T::none,              NoStomp,                NoFlags,                                                     0,           0,  {20,0,20,24}},
    {T::switchBlock1,        KindShakingBlock,{20,14}, Static(SpriteSwitchBlock1),        {-128,-128},{0,0,0},  {1,1}, {64,64},  {12,12},   -20, {ContactSwitch,1},     Nothing,               T::none,          T::switchBlock1,      NoStomp,                ObjBarrier | ObjShakes,                                      0,           0,  {0,0,20,14}},
    {T::switchBlock2,        KindShakingBlock,{20,14}, Static(SpriteSwitchBlock2),        {-128,-128},{0,0,0},  {1,1}, {64,64},  {12,12},   -20, {ContactSwitch,2},     Nothing,               T::none,          T::switchBlock2,      NoStomp,                ObjBarrier | ObjShakes,                                      0,           0,  {0,0,20,14}},
    {T::switchBlock3,        KindShakingBlock,{20,14}, Static(SpriteSwitchBlock3),        {-128,-128},{0,0,0},  {1,1}, {64,64},  {12,12},   -20, {ContactSwitch,3},     Nothing,               T::none,          T::switchBlock3,      NoStomp,                ObjBarrier | ObjShakes,                                      0,           0,  {0,0,20,14}},
    {T::switchBlock4,        KindShakingBlock,{20,14}, Static(SpriteSwitchBlock4),        {-128,-128},{0,0,0},  {1,1}, {64,64},  {12,12},   -20, {ContactSwitch,4},     Nothing,               T::none,          T::switchBlock4,      NoStomp,                ObjBarrier | ObjShakes,                                      0,           0,  {0,0,20,14}},
    {T::switchBlock5,        KindShakingBlock,{20,14}, Static(SpriteSwitchBlock5),        {-128,-128},{0,0,0},  {1,1}, {64,64},  {12,12},   -20, {ContactSwitch,5},     Nothing,               T::none,          T::switchBlock5,      NoStomp,                ObjBarrier | ObjShakes,                                      0,           0,  {0,0,20,14}},
    {T::switchBlock6,        KindShakingBlock,{20,14}, Static(SpriteSwitchBlock6),        {-128,-128},{0,0,0},  {1,1}, {64,64},  {12,12},   -20, {ContactSwitch,6},     Nothing,               T::none,          T::switchBlock6,      NoStomp,                ObjBarrier | ObjShakes,                                      0,           0,  {0,0,20,14}},
    {T::switchBlock7,        KindShakingBlock,{20,14}, Static(SpriteSwitchBlock7),        {-128,-128},{0,0,0},  {1,1}, {64,64},  {12,12},   -20, {ContactSwitch,7},     Nothing,               T::none,          T::switchBlock7,      NoStomp,                ObjBarrier | ObjShakes,                                      0,           0,  {0,0,20,14}},
    {T::crate,               KindPlain,       {26,14}, Loop(9),                           {0,0},     {0,0,0},   {0,0}, {0,0},    {4,4},     0,   {EventSolid,0},        {EventLaunch,24},      T::none,          T::none,              Crate(1),               ObjPushApart,                                                0,           0,  {3,0,20,14}},
    {T::hiddenCrate,         KindPlain,       {26,14}, Invisible,                         {0,0},     {0,0,0},   {0,0}, {0,0},    {4,4},     0,   Nothing,               {EventLaunch,24},      T::none,          T::none,              Crate(1),               NoFlags,                                                     0,           0,  {3,0,20,14}},
//   type                    kind             box      image                              start      accel      map    bounce    keep       cue  contact                top                    next              touched               stomped                 flags                                                        timer        pickup draw
    {T::hitStar,             KindPlain,       {24,20}, Seq(3),                            {0,0},     {0,0,1},   {0,0}, {0,0},    {2,2},     0,   Nothing,               Nothing,               T::none,          T::none,              NoStomp,                NoFlags,                                                     0,           0,  {-12,-10,24,20}},
    {T::starTrail,           KindPlain,       {8,8},   Seq(6),                            {0,0},     {0,0,1},   {1,1}, {64,52},  {2,2},     0,   Nothing,               Nothing,               T::none,          T::none,              NoStomp,                NoFlags,                                                     0,           0,  {-4,-4,8,8}},
    {T::sparkle,             KindPlain,       {8,8},   Seq(9),                            {0,0},     {0,0,1},   {1,1}, {64,52},  {2,2},     0,   Nothing,               Nothing,               T::none,          T::none,              NoStomp,                NoFlags,                                                     0,           0,  {-4,-4,8,8}},
    {T::crateDebris,         KindPlain,       {10,9},  Static(SpriteCrateDebris),         {0,0},     {0,1,3},   {0,0}, {0,0},    {1,1},     0,   Nothing,               Nothing,               T::none,          T::none,              NoStomp,                NoFlags,                                                     0,           0,  {0,0,10,9}},
    {T::shard,               KindPlain,       {10,7},  Static(SpriteShard),               {0,0},     {0,1,0},   {0,0}, {0,0},    {1,1},     0,   Nothing,               Nothing,               T::none,          T::none,              NoStomp,                NoFlags,                                                     0,           0,  {0,0,12,7}},
    {T::splashRight,         KindPlain,       {20,12}, Seq(4),                            {1,0},     {0,0,2},   {0,0}, {64,52},  {3,3},     0,   Nothing,               Nothing,               T::none,          T::none,              NoStomp,                NoFlags,                                                     0,           0,  {0,0,20,12}},
    {T::splashLeft,          KindPlain,       {20,12}, Seq(4,Mirrored),                   {-1,0},    {0,0,2},   {0,0}, {64,52},  {3,3},     0,   Nothing,               Nothing,               T::none,          T::none,              NoStomp,                NoFlags,                                                     0,           0,  {0,0,20,12}},
    {T::splash,              KindPlain,       {20,12}, Seq(5),                            {0,0},     {0,0,2},   {0,0}, {64,52},  {3,3},     0,   Nothing,               Nothing,               T::none,          T::none,              NoStomp,                NoFlags,                                                     0,           0,  {0,0,20,12}},
    {T::bubble,              KindPlain,       {4,4},   Seq(31),                           {0,0},     {0,0,0},   {0,0}, {0,0},    {2,2},     0,   Nothing,               Nothing,               T::none,          T::none,              NoStomp,                NoFlags,                                                     0,           0,  {-6,-6,12,8}},
    {T::shot,                KindShot,        {8,7},   Static(SpriteShot),                {0,0},     {0,0,0},   {1,1}, {0,0},    {1,1},     0,   Nothing,               Nothing,               T::shotBurst,     T::none,              NoStomp,                NoFlags,                                                     0,           0,  {-4,-3,8,7}},
    {T::explosion,           KindPlain,       {16,12}, Seq(11),                           {0,0},     {0,0,1},   {0,0}, {0,0},    {8,8},     0,   Nothing,               Nothing,               T::none,          T::none,              NoStomp,                NoFlags,                                                     0,           0,  {-16,-12,32,24}},
    {T::bossBallFalling,     KindPlain,       {20,16}, Static(SpriteBossBallFalling),     {0,-5},    {0,1,4},   {0,0}, {0,0},    {5,5},     0,   Nothing,               Nothing,               T::none,          T::none,              NoStomp,                NoFlags,                                                     0,           0,  {0,0,20,16}},
    {T::bossBall,            KindPlain,       {16,12}, Loop(31),                          {0,-7},    {0,1,4},   {0,0}, {0,0},    {4,4},     0,   {EventHurt,0},         {EventHurt,0},         T::none,          T::none,              NoStomp,                NoFlags,                                                     0,           0,  {-2,-2,20,16}},
    {T::bossBomb,            KindPlain,       {40,28}, Static(SpriteBossBomb),            {0,-7},    {0,1,6},   {1,0}, {48,16},  {20,20},   0,   {EventHurt,0},         {EventPlatform,0},     T::explosion,     T::none,              NoStomp,                ObjPushApart | ObjBounceHalvesVX | ObjPushApartY | ObjBossMinion, 0,      0,  {0,0,40,28}},
    {T::bossOrbiterLarge,    KindBossPart,    {30,20}, Static(SpriteBossOrbiterLarge),    {0,0},     {0,0,0},   {0,0}, {0,0},    {16,16},   0,   {EventHurt,0},         {EventHurt,0},         T::none,          T::none,              NoStomp,                NoFlags,                                                     0,           0,  {-1,-2,32,24}},
    {T::bossOrbiter,         KindBossPart,    {20,16}, Static(SpriteBossOrbiter),         {0,0},     {0,0,0},   {0,0}, {0,0},    {18,18},   0,   {EventHurt,0},         {EventHurt,0},         T::none,          T::none,              NoStomp,                NoFlags,                                                     0,           0,  {0,0,20,16}},
    {T::bossArm,             KindBossPart,    {40,6},  Loop(30),                          {0,0},     {0,0,0},   {0,0}, {0,0},    {16,16},   0,   {EventHurt,0},         {EventHurt,0},         T::none,          T::none,              NoStomp,                NoFlags,                                                     0,           0,  {0,0,40,6}},
    {T::bossBody,            KindBossBody,    {32,32}, Static(SpriteBossBody),            {0,0},     {0,0,0},   {1,0}, {64,64},  {18,18},   0,   {EventHurt,0},         {EventBossHit,0},      T::bossBodyFalling, T::none,            NoStomp,                ObjBarrier,                                                  0,           9,  {0,4,32,28}},
};

// The forms objects only turn into, in the same columns. Their values are
// those the catalogue describes in words (the sparkle of a collected item,
// the shell, the puff of a used cloud, the taken check point, the
// crumbling and the hidden blocks, the falling arch, the shot's burst, the
// boss's fall); where it leaves a column open, the form keeps what its
// original shows (box, picture placement, the keep range).
constexpr TypeRow SecondaryFormTable[] = {
//   type                    kind             box      image                              start      accel      map    bounce    keep       cue  contact                top                    next              touched               stomped                 flags                                                        timer        pickup draw
    {T::collected,           KindPlain,       {14,14}, Seq(1),                            {0,0},     {0,0,0},   {0,0}, {0,0},    {5,5},     0,   Nothing,               Nothing,               T::none,          T::none,              NoStomp,                NoFlags,                                                     0,           0,  {-3,0,20,14}},
    {T::collectedFalling,    KindPlain,       {14,14}, Seq(1),                            {0,0},     {0,1,0},   {1,1}, {64,52},  {16,16},   0,   Nothing,               Nothing,               T::none,          T::none,              NoStomp,                NoFlags,                                                     0,           0,  {-3,0,20,14}},
    {T::rollingShell,        KindShell,       {20,16}, Loop(27),                          {-128,-128},{0,1,1},  {1,1}, {64,16},  {12,8},    0,   {EventKick,8},         {EventKick,8},         T::knockedOutShell, T::none,            NoStomp,                Walker | ObjDiesOnDeadly,                                    0,           0,  {0,0,20,16}},
    {T::cloudPuff,           KindPlain,       {32,16}, Seq(12),                           {0,0},     {0,0,0},   {1,0}, {64,64},  {8,8},     0,   Nothing,               {EventPlatform,0},     T::none,          T::none,              NoStomp,                ObjFreesCell,                                                0,           0,  {-4,-8,40,24}},
    {T::checkPointTaken,     KindPlain,       {20,16}, Loop(10),                          {0,0},     {0,0,0},   {0,0}, {0,0},    {255,255}, 0,   Nothing,               Nothing,               T::none,          T::none,              NoStomp,                NoFlags,                                                     0,           0,  {0,0,20,14}},
    {T::breakBlockHit,       KindPlain,       {20,14}, Seq(8),                            {0,0},     {0,0,0},   {0,0}, {0,0},    {4,4},     0,   Nothing,               Nothing,               T::none,          T::none,              NoStomp,                NoFlags,                                                     0,           0,  {0,0,20,14}},
    {T::hiddenBlockShown,    KindPlain,       {20,14}, Seq(14),                           {0,0},     {0,0,0},   {0,0}, {0,0},    {4,4},     0,   {EventSolid,0},        {EventPlatform,0},     T::hiddenBlockFading, T::none,          NoStomp,                NoFlags,                                                     0,           0,  {0,0,20,14}},
    {T::hiddenBlockFading,   KindPlain,       {20,14}, Seq(15),                           {0,0},     {0,0,0},   {0,0}, {0,0},    {4,4},     0,   {EventSolid,0},        {EventPlatform,0},     T::hiddenBlockBlink, T::none,           NoStomp,                NoFlags,                                                     0,           0,  {0,0,20,14}},
    {T::hiddenBlockBlink,    KindPlain,       {20,14}, Seq(8),                            {0,0},     {0,0,0},   {0,0}, {0,0},    {4,4},     0,   {EventSolid,0},        {EventPlatform,0},     T::hiddenBlock,   T::none,              NoStomp,                NoFlags,                                                     0,           0,  {0,0,20,14}},
    {T::archFalling,         KindArch,        {40,4},  Static(SpriteArch,Mirrored),       {0,2},     {0,2,0},   {1,0}, {0,0},    {12,24},   0,   Nothing,               Nothing,               T::none,          T::none,              NoStomp,                ObjPushApart | ObjBarrier | ObjDiesOnDeadly,                 0,           0,  {10,-7,20,6}},
    {T::shotBurst,           KindPlain,       {8,7},   Seq(7),                            {0,0},     {0,0,0},   {0,0}, {0,0},    {1,1},     0,   Nothing,               Nothing,               T::none,          T::none,              NoStomp,                NoFlags,                                                     0,           0,  {-4,-3,8,7}},
    {T::bossBodyFalling,     KindPlain,       {32,32}, Static(SpriteBossBody),            {0,-7},    {0,1,5},   {0,0}, {0,0},    {18,18},   0,   Nothing,               Nothing,               T::none,          T::none,              NoStomp,                ObjReportsLeaving,                                           0,           0,  {0,4,32,28}},
};
// clang-format on

// The collected forms clear the spawn code, so collected pick-ups do not
// come back when the hero returns.
constexpr T ClearCodeOnChange[] = {T::collected, T::collectedFalling};

// Colour shift and draw layer where they are not 0 and 2. A negative layer
// is layer 4 that may come to the front over foreground colours (-4 always,
// -8 now and then).
struct ColourAndLayer {
    T type;
    int8_t colourShift;
    int8_t drawLayer;
};
constexpr ColourAndLayer ColourAndLayerExceptions[] = {
    {T::platformTinted, -104, 2},
    {T::cloud, -128, 3},         {T::cloudTrail, -128, 3},
    {T::bridgeShort, 1, 2},      {T::bridgeLong, 1, 2}, // each 10 x 14 plank drawn width / cellWidth times
    {T::caterpillar, 1, 2},      {T::caterpillarFast, 1, 2},
    {T::easterEgg, 0, 3},        {T::easterEgg2, 0, 3},
    {T::breakBlock, -64, 2},
    {T::arch, 0, 1},
    {T::archHalfLeft, 0, 3},     {T::archHalfRight, 0, 3},  {T::starTrail, 0, 3},
    {T::hitStar, 0, 4},          {T::sparkle, 0, 4},
    {T::splashRight, 0, 4},      {T::splashLeft, 0, 4},     {T::splash, 0, 4},
    {T::bubble, 0, 4},           {T::bossBall, 0, 4},       {T::bossBallFalling, 0, 4},
    {T::crateDebris, 1, 4},
    {T::explosion, 4, 4},
    {T::shard, 0, -8},
    {T::bossBomb, 0, 1},
    // The forms.
    {T::collected, -128, 4},     {T::collectedFalling, -128, 4},
    {T::bossBodyFalling, 0, 4},
};

// Mirror rule 1 (drawn mirrored while moving right): the walkers, the
// rolling shell and the boss's ball; 255 (never mirrored or upside down):
// the bomb. Everything else 0.
struct MirrorRule {
    T type;
    uint8_t rule;
};
constexpr MirrorRule MirrorRules[] = {
    {T::crab, 1},    {T::caterpillar, 1}, {T::caterpillarFast, 1}, {T::rollingBall, 1}, {T::worm, 1},
    {T::bat, 1},     {T::bird, 1},        {T::birdFast, 1},        {T::birdGlide, 1},   {T::flyingFish, 1},
    {T::hopper, 1},  {T::fish, 1},        {T::snail, 1},           {T::turtle, 1},      {T::bouncer, 1},
    {T::stilt, 1},   {T::hedgehog, 1},    {T::rollingShell, 1},    {T::bossBall, 1},
    {T::bossBomb, 255},
};

// The slide value: 15 turns back at ledges (the walkers), a rolling ball's
// trigger distance in columns, else the push of a slide. Everything else 0.
struct SlideValue {
    T type;
    uint8_t value;
};
constexpr SlideValue SlideValues[] = {
    {T::crab, 15},  {T::caterpillar, 15}, {T::caterpillarFast, 15}, {T::worm, 15},   {T::bat, 15},
    {T::bird, 15},  {T::birdFast, 15},    {T::birdGlide, 15},       {T::flyingFish, 15},
    {T::hopper, 15}, {T::fish, 15},       {T::snail, 15},           {T::turtle, 15}, {T::bouncer, 15},
    {T::stilt, 15}, {T::hedgehog, 15},
    {T::rollingBall, 4},
    {T::archHalfLeft, 3}, {T::archHalfRight, 3},
    {T::diamondFalling, 2}, {T::diamondFallingLoose, 2}, {T::heart, 2}, {T::superHeart, 2}, {T::extraLife, 2},
    {T::star, 2}, {T::easterEgg, 2}, {T::easterEgg2, 2}, {T::arch, 2}, {T::rollingShell, 2}, {T::archFalling, 2},
    {T::coinFalling, 1}, {T::coinFallingLoose, 1},
    {T::letter1, 1}, {T::letter2, 1}, {T::letter3, 1}, {T::letter4, 1}, {T::letter5, 1}, {T::letter6, 1}, {T::letter7, 1},
    {T::hitStar, 1}, {T::starTrail, 1}, {T::sparkle, 1}, {T::explosion, 1}, {T::collected, 1}, {T::collectedFalling, 1},
};

// Knocked out: every enemy and the rolling shell have a form of their own
// that keeps their picture, box and colour shift, drawn upside down, flying
// off with its x speed and y speed -10, falling with gravity 1 every third
// frame through the map, mirror rule 1, let go 12 columns or 8 rows outside
// the view. The stilt walker's goes up more gently (y speed -5, gravity
// every fifth frame) and is let go 4 columns or rows out; its form and the
// shell's stay the right way up.
struct KnockedOut {
    T of;
    T form;
    int8_t drawLayer;
    bool upsideDown;
};
constexpr KnockedOut KnockedOutForms[] = {
    {T::crab, T::knockedOutCrab, -8, true},
    {T::caterpillar, T::knockedOutCaterpillar, -4, true},
    {T::caterpillarFast, T::knockedOutCaterpillarFast, -4, true},
    {T::worm, T::knockedOutWorm, -4, true},
    {T::bat, T::knockedOutBat, -4, true},
    {T::birdGlide, T::knockedOutBirdGlide, -4, true},
    {T::bird, T::knockedOutBird, -4, true},
    {T::birdFast, T::knockedOutBirdFast, -4, true},
    {T::flyingFish, T::knockedOutFlyingFish, -4, true},
    {T::hopper, T::knockedOutHopper, 4, true},
    {T::fish, T::knockedOutFish, 4, true},
    {T::snail, T::knockedOutSnail, -8, true},
    {T::turtle, T::knockedOutTurtle, -8, true},
    {T::bouncer, T::knockedOutBouncer, 4, true},
    {T::stilt, T::knockedOutStilt, -8, false},
    {T::hedgehog, T::knockedOutHedgehog, -8, true},
    {T::rollingShell, T::knockedOutShell, -8, false},
};

// ---------------------------------------------------------------------------
// The records

struct Catalogue {
    ObjectType records[ObjectTypeCount];
    uint16_t sprites[ObjectTypeCount];
};

constexpr int Index(T type) { return static_cast<int>(type); }

void Fill(Catalogue& catalogue, const TypeRow& row)
{
    auto form = [&catalogue](T type) { return type == T::none ? nullptr : &catalogue.records[Index(type)]; };
    ObjectType& t = catalogue.records[Index(row.type)];
    t = ObjectType{};
    t.kind = row.kind;
    t.width = row.box.width;
    t.height = row.box.height;
    t.animation = row.image.animation;
    t.sprite = ObjectSpritePicture(row.image.sprite);
    catalogue.sprites[Index(row.type)] = row.image.sprite;
    t.startSpeedX = row.start.x;
    t.startSpeedY = row.start.y;
    t.accelX = row.accel.x;
    t.accelY = row.accel.y;
    t.accelInterval = row.accel.interval;
    t.mapCollision = row.map.collide;
    t.followSlopes = row.map.slopes;
    t.bounceX = row.bounce.x;
    t.bounceY = row.bounce.y;
    t.keepColumns = row.keep.columns;
    t.keepRows = row.keep.rows;
    t.soundCue = row.cue;
    t.contactKind = row.contact.kind;
    t.contactValue = static_cast<int8_t>(row.contact.value);
    t.topKind = row.top.kind;
    t.topValue = static_cast<int8_t>(row.top.value);
    t.nextForm = form(row.next);
    t.touchedForm = form(row.touched);
    t.stompedForm = form(row.stomped.form);
    t.stompedRemove = row.stomped.crate;
    t.flags = row.flags;
    t.randomTimer = row.timer;
    t.pickup = row.pickup;
    t.drawOffsetX = row.draw.x;
    t.drawOffsetY = row.draw.y;
    t.cellWidth = row.draw.width;
    t.cellHeight = row.draw.height;
    t.colourShift = 0;
    t.drawLayer = 2;
}

void FillKnockedOut(Catalogue& catalogue, const KnockedOut& rule)
{
    const ObjectType& enemy = catalogue.records[Index(rule.of)];
    const bool stilt = rule.of == T::stilt;
    ObjectType& t = catalogue.records[Index(rule.form)];
    t = ObjectType{};
    t.kind = KindPlain;
    t.width = enemy.width;
    t.height = enemy.height;
    t.animation = static_cast<uint16_t>(enemy.animation | (rule.upsideDown ? UpsideDown : 0));
    t.sprite = enemy.sprite;
    catalogue.sprites[Index(rule.form)] = catalogue.sprites[Index(rule.of)];
    t.startSpeedX = -128;
    t.startSpeedY = stilt ? -5 : -10;
    t.accelY = 1;
    t.accelInterval = stilt ? 4 : 2;
    t.keepColumns = stilt ? 4 : 12;
    t.keepRows = stilt ? 4 : 8;
    t.mirrorRule = 1;
    t.drawOffsetX = enemy.drawOffsetX;
    t.drawOffsetY = enemy.drawOffsetY;
    t.cellWidth = enemy.cellWidth;
    t.cellHeight = enemy.cellHeight;
    t.colourShift = enemy.colourShift;
    t.drawLayer = rule.drawLayer;
}

Catalogue BuildCatalogue()
{
    Catalogue catalogue{};
    for (const TypeRow& row : TypeTable)
        Fill(catalogue, row);
    for (const TypeRow& row : SecondaryFormTable)
        Fill(catalogue, row);
    for (const ColourAndLayer& e : ColourAndLayerExceptions) {
        catalogue.records[Index(e.type)].colourShift = e.colourShift;
        catalogue.records[Index(e.type)].drawLayer = e.drawLayer;
    }
    for (const MirrorRule& m : MirrorRules)
        catalogue.records[Index(m.type)].mirrorRule = m.rule;
    for (const SlideValue& s : SlideValues)
        catalogue.records[Index(s.type)].slideValue = s.value;
    for (T type : ClearCodeOnChange)
        catalogue.records[Index(type)].clearCodeOnChange = 1;
    // After the exceptions: a knocked-out form keeps its enemy's colour shift.
    for (const KnockedOut& rule : KnockedOutForms)
        FillKnockedOut(catalogue, rule);
    return catalogue;
}

const Catalogue& TheCatalogue()
{
    static const Catalogue catalogue = BuildCatalogue();
    return catalogue;
}

} // namespace

const ObjectType* ObjectTypeRecord(ObjectTypeId id)
{
    const int index = static_cast<int>(id);
    if (index <= 0 || index >= ObjectTypeCount)
        return nullptr;
    return &TheCatalogue().records[index];
}

ObjectTypeId ObjectTypeOf(const ObjectType* record)
{
    const Catalogue& catalogue = TheCatalogue();
    if (record < catalogue.records + 1 || record >= catalogue.records + ObjectTypeCount)
        return ObjectTypeId::none;
    return static_cast<ObjectTypeId>(record - catalogue.records);
}

ObjectSprite ObjectTypeSprite(ObjectTypeId id)
{
    const int index = static_cast<int>(id);
    if (index <= 0 || index >= ObjectTypeCount)
        return SpriteNone;
    return static_cast<ObjectSprite>(TheCatalogue().sprites[index]);
}

// ---------------------------------------------------------------------------
// Animations

namespace {

// n frames of the same length on consecutive pictures.
template <int N>
constexpr std::array<AnimationFrameRow, N> Frames(int ticks, int firstSprite)
{
    std::array<AnimationFrameRow, N> frames{};
    for (int i = 0; i < N; ++i)
        frames[i] = {static_cast<uint8_t>(ticks), static_cast<uint16_t>(firstSprite + i)};
    return frames;
}
// Frames of the given lengths on consecutive pictures.
template <int N>
constexpr std::array<AnimationFrameRow, N> Timed(const int (&ticks)[N], int firstSprite)
{
    std::array<AnimationFrameRow, N> frames{};
    for (int i = 0; i < N; ++i)
        frames[i] = {static_cast<uint8_t>(ticks[i]), static_cast<uint16_t>(firstSprite + i)};
    return frames;
}

// Looping animations: every object that shows one shows the same frame.
constexpr auto CoinSpin = Timed({7, 5, 7, 5, 7, 5, 7, 5}, SpriteCoinFirst);
constexpr auto DiamondGlint = Frames<2>(28, SpriteDiamondFirst);
constexpr auto HeartBeat = Frames<2>(22, SpriteHeartFirst);
constexpr auto ExtraLifeWink = Frames<2>(9, SpriteExtraLifeFirst);
constexpr auto CrateShine = Frames<2>(20, SpriteCrateFirst);
constexpr auto CheckPointWave = Frames<26>(2, SpriteCheckPointTakenFirst);
constexpr auto CrabWalk = Frames<2>(12, SpriteCrabFirst);
constexpr auto CaterpillarCrawl = Frames<2>(13, SpriteCaterpillarFirst);
constexpr auto CaterpillarFastCrawl = Frames<2>(13, SpriteCaterpillarFastFirst);
constexpr auto WormWriggle = Frames<2>(12, SpriteWormFirst);
constexpr auto BatFlap = Frames<2>(12, SpriteBatFirst);
constexpr auto BirdFlap = Frames<2>(15, SpriteBirdFirst);
constexpr auto BirdFastFlap = Frames<2>(15, SpriteBirdFastFirst);
constexpr auto FlyingFishFlutter = Timed({2, 1, 2, 1}, SpriteFlyingFishFirst);
constexpr auto SpareWalk = Frames<2>(12, SpriteSpareWalkFirst);
constexpr auto StarTwinkle = Frames<4>(8, SpriteStarFirst);
// The single-frame loops: any length shows the same picture.
constexpr auto RollingBallAtRest = Frames<1>(50, SpriteRollingBall);
constexpr auto ShellRoll = Frames<2>(12, SpriteRollingShellFirst);
constexpr auto HopperCrouch = Frames<2>(7, SpriteHopperFirst);
constexpr auto SpareStill = Frames<1>(50, SpriteSpareStill);
constexpr auto BossArmBuzz = Timed({2, 1, 2, 1}, SpriteBossArmFirst);
constexpr auto BouncerSquash = Frames<2>(6, SpriteBouncerFirst);
constexpr auto CloudDrift = Frames<2>(24, SpriteCloudFirst);
constexpr auto SnailCreep = Frames<2>(20, SpriteSnailFirst);
constexpr auto StiltStride = Frames<6>(10, SpriteStiltFirst);
constexpr auto HedgehogTrot = Frames<2>(16, SpriteHedgehogFirst);
constexpr auto BirdGlideFlap = Frames<2>(8, SpriteBirdGlideFirst);

// One-shot sequences: each object runs its own from the start; at the end
// it takes its next form or vanishes. The lengths of the sequences the
// catalogue leaves open (2 to 7, 9, 11, 12, 15, 31, 32) are ours.
constexpr auto CollectSparkle = Timed({13, 12, 11, 10}, SpriteCollectFirst);
constexpr auto Glint = Frames<3>(4, SpriteGlintFirst);
constexpr auto HitStarBurst = Frames<4>(3, SpriteHitStarFirst);
constexpr auto SplashSide = Frames<4>(3, SpriteSplashSideFirst);
constexpr auto SplashUp = Frames<4>(3, SpriteSplashFirst);
constexpr auto StarTrailFade = Frames<3>(4, SpriteStarTrailFirst);
constexpr auto ShotBurst = Frames<3>(3, SpriteShotBurstFirst);
constexpr auto Crumble = Frames<12>(2, SpriteCrumbleFirst);
constexpr auto SparkleFade = Frames<3>(4, SpriteSparkleFirst);
constexpr auto ExplosionBurst = Frames<6>(3, SpriteExplosionFirst);
constexpr auto CloudPuff = Frames<4>(4, SpriteCloudPuffFirst);
constexpr auto TurtleHide = Timed({1, 20, 250, 250, 250, 250}, SpriteTurtleFirst);
constexpr auto HiddenBlockAppear = Frames<12>(1, SpriteHiddenBlockFirst);
constexpr auto HiddenBlockFade = Frames<4>(4, SpriteHiddenFadeFirst);
constexpr auto BubbleRise = Frames<3>(8, SpriteBubbleFirst);
constexpr auto ArchBreak = Frames<3>(6, SpriteArchHalfFirst);

template <std::size_t N>
constexpr AnimationRow Row(int number, const std::array<AnimationFrameRow, N>& frames)
{
    return {static_cast<uint8_t>(number), static_cast<uint8_t>(N), frames.data()};
}

} // namespace

const AnimationRow LoopingAnimations[] = {
    Row(1, CoinSpin),           Row(2, DiamondGlint),    Row(3, HeartBeat),         Row(4, ExtraLifeWink),
    Row(9, CrateShine),         Row(10, CheckPointWave), Row(16, CrabWalk),         Row(17, CaterpillarCrawl),
    Row(18, CaterpillarFastCrawl), Row(19, WormWriggle), Row(20, BatFlap),          Row(21, BirdFlap),
    Row(22, BirdFastFlap),      Row(23, FlyingFishFlutter), Row(24, SpareWalk),     Row(25, StarTwinkle),
    Row(26, RollingBallAtRest), Row(27, ShellRoll),      Row(28, HopperCrouch),     Row(29, SpareStill),
    Row(30, BossArmBuzz),       Row(31, BouncerSquash),  Row(32, CloudDrift),       Row(33, SnailCreep),
    Row(34, StiltStride),       Row(35, HedgehogTrot),   Row(36, BirdGlideFlap),
};
const int LoopingAnimationCount = sizeof LoopingAnimations / sizeof LoopingAnimations[0];

const AnimationRow OneShotSequences[] = {
    Row(1, CollectSparkle),  Row(2, Glint),        Row(3, HitStarBurst),      Row(4, SplashSide),
    Row(5, SplashUp),        Row(6, StarTrailFade), Row(7, ShotBurst),        Row(8, Crumble),
    Row(9, SparkleFade),     Row(11, ExplosionBurst), Row(12, CloudPuff),     Row(13, TurtleHide),
    Row(14, HiddenBlockAppear), Row(15, HiddenBlockFade), Row(31, BubbleRise), Row(32, ArchBreak),
};
const int OneShotSequenceCount = sizeof OneShotSequences / sizeof OneShotSequences[0];

namespace {

// The engine's frame lists, each closed by a frame of length 0.
constexpr int FramePoolSize = 256;
ObjectFrame gFramePool[FramePoolSize];

const ObjectFrame* BuildFrames(const AnimationRow& row, int& used)
{
    if (used + row.frameCount + 1 > FramePoolSize)
        return nullptr;
    ObjectFrame* first = gFramePool + used;
    for (int i = 0; i < row.frameCount; ++i)
        first[i] = {row.frames[i].ticks, ObjectSpritePicture(row.frames[i].sprite)};
    first[row.frameCount] = {0, nullptr};
    used += row.frameCount + 1;
    return first;
}

} // namespace

void RegisterObjectAnimations()
{
    int used = 0;
    for (int i = 0; i < LoopingAnimationCount; ++i)
        RegisterAnimation(LoopingAnimations[i].number, BuildFrames(LoopingAnimations[i], used));
    for (int i = 0; i < OneShotSequenceCount; ++i)
        RegisterSequence(OneShotSequences[i].number, BuildFrames(OneShotSequences[i], used));
}

} // namespace wob
