// The object catalogue as tables: one row per type with the columns in the
// order the level designers' catalogue lists them, then the colour-shift
// and layer exceptions, the mirror rules and the slide values, the forms
// objects only turn into, and the animations. The engine's records are
// built from these rows once, on first use.
#include "content/objects/ObjectTypes.h"

#include "content/ObjectPictures.h"

#include <array>
#include <cstddef>

namespace wob {

namespace {

using T = ObjectTypeId;

// The columns of a row.
struct Box {
    uint8_t width, height; // collision box, px
};
// What a row shows: an animation number with flag bits, or a picture fixed in the row. The helpers
// below supply a number or a picture, not both, so Fill can copy the two fields without asking
// which case it has.
struct Image {
    // The low byte is the number, 256 on top marks a one-shot sequence, and the mirror and
    // upside-down bits are combined with that. Loop(26) is 26 and Seq(13) is 269. A static picture
    // has number 0 but can still carry flag bits, as the left jet does.
    uint16_t animation;     // the animation word (0 static)
    // Null for Loop and Seq, whose pictures come from the registered frames, and for Invisible.
    // The pointer carries no size, so the draw column of the row must give the width and height
    // the picture was drawn in.
    const uint8_t* picture; // the static picture
};
// The catalogue's "flip": the left-right mirroring decision inverted.
constexpr uint16_t Mirrored = AnimMirrorInvert;
// The catalogue's "mir": drawn upside down.
constexpr uint16_t UpsideDown = AnimFlipped;
// The number must stay below 256, since the next bit up is what Seq adds. Loops and sequences
// reuse the same numbers: loop 9 is the crate and sequence 9 the sparkle, and that bit alone tells
// them apart.
constexpr Image Loop(int number, uint16_t bits = 0) { return {static_cast<uint16_t>(number | bits), nullptr}; }
constexpr Image Seq(int number, uint16_t bits = 0) { return {static_cast<uint16_t>((256 + number) | bits), nullptr}; }
// Number 0 with optional flags. Both jets use PicJet: the left one adds Mirrored and moves the
// picture from x 1 to x -13, which is the exact reflection of a 20 px picture about the 8 px box.
constexpr Image Static(const uint8_t* picture, uint16_t bits = 0) { return {bits, picture}; }
constexpr Image Invisible{0, nullptr};
// -128 is taken as a marker, so real speeds run from -127 to 127. The shaking blocks and the
// rolling shell use the marker: a shell takes over the speed its ball had.
struct Speed {
    int8_t x, y; // start speed; -128 keeps the speed on a change of form
};
// Gravity is a y step here, and slowing down is an x step against the start speed. {0,1,1} adds 1
// to the y speed every second frame. The right jet starts at x -18 and gains 3 every frame, so it
// is down to 0 after 6 frames.
struct Accel {
    int8_t x, y;          // periodic steps
    uint8_t interval;     // every interval + 1 frames
};
// The two are separate so that a type can collide with the map without following slopes: platforms
// and bridges use {1,0}, walkers and falling coins {1,1}. Coins that hang in place use {0,0}.
struct MapRule {
    uint8_t collide, slopes; // map collision, slope following
};
// Signed because the turtle's row has a y value of -11; an unsigned byte would turn that into 245.
struct Bounce {
    int8_t x, y;
};
struct Keep {
    uint8_t columns, rows; // let go this far outside the view (255, 255: never)
};
// One event for the hero. A row has two of these, one for contact and one for the top, so a crab
// can hurt when touched and be stomped from above.
struct Touch {
    uint8_t kind;  // a HeroEventType (contact kinds ContactBump, ContactSwitch too)
    // Negative values are written as value + 256, since braces do not accept a negative number for
    // an unsigned byte: 250 stands for -6 and 246 for -10. Fill turns them back.
    uint8_t value; // a byte; the engine reads it signed
};
constexpr Touch Nothing{EventNone, 0};
// The stomped column: a form, or a crate break with its request value.
struct Stomp {
    T form = T::none;
    uint8_t crate = 0;
};
constexpr Stomp Form(T form) { return {form, 0}; }
// The value is cut to a byte, so it must lie in 1 to 255; 0 would be the same as NoStomp. Both
// crates pass 1.
constexpr Stomp Crate(int value) { return {T::none, static_cast<uint8_t>(value)}; }
constexpr Stomp NoStomp{};
// The random timer: a bounce waits base + random(range) frames...
constexpr uint32_t Wait(int base, int range) { return (static_cast<uint32_t>(base) << 16) | static_cast<uint32_t>(range); }
// ...and a random wanderer's top speed is its low four bits.
constexpr uint32_t Wander(int topSpeed) { return static_cast<uint32_t>(topSpeed); }
// Places the picture relative to the collision box. A 20 px picture over a 14 px box takes x -3,
// which leaves 3 px on either side. Types that show the same animation must state the same size,
// since they share its frames.
struct Draw {
    // Small effects are centred on the object's position by half their size: the explosion is 32 x
    // 24 at (-16, -12). The arch halves sit at x 0 and x 20, so together they cover the 40 px box
    // of the arch.
    int8_t x, y;           // from the box corner to the picture corner, px
    // For a bridge this is one plank, and the box width sets how many are drawn: 100 / 10 gives 10
    // planks, 140 / 10 gives 14.
    uint8_t width, height; // picture size, px (a bridge's plank width)
};
constexpr uint32_t NoFlags = 0;

// One object type, filled by position. The order of the members is the order of the table columns,
// so a member moved or inserted here shifts the meaning of the rows in both tables. Colour shift,
// layer, mirror rule and slide value are not columns; they come from the lists further down.
struct TypeRow {
    // Decides the slot in the catalogue, so the order of the rows is free. A second row for the
    // same type would replace the first completely, because Fill clears the record before writing
    // it.
    T type;
    uint8_t kind;
    Box box;
    Image image;
    // Upward is negative. A heart starts at y -7, and its gravity of 1 every second frame brings
    // that to 0 after 7 steps, about 14 frames, before it starts to fall.
    Speed start;
    Accel accel;
    MapRule map;
    Bounce bounce;
    // This column is what separates the loose types from their plain twins: coin and coinLoose
    // differ here and in nothing else but their ids.
    Keep keep;
    int16_t cue; // a sound cue when negative
    Touch contact;
    Touch top;
    // The form that follows this one; none lets the object vanish. The hidden block goes round a
    // ring: touched, it becomes hiddenBlockShown, then next leads to hiddenBlockFading, to
    // hiddenBlockBlink and back to hiddenBlock. Enemies name their knocked-out form here, and the
    // rolling ball its shell.
    T next;
    // The form taken when the hero touches the object; pick-ups become the sparkle this way. The
    // fountains, jets, bump block and switch blocks name themselves: that change sets the start
    // speed again, so the fountain leaps at y -10, while -128 in the blocks' rows leaves their
    // speed alone.
    T touched;
    // Kept apart from next because the two can differ: the hopper has a knocked-out form as next,
    // but its top hurts and it has no stomped form.
    Stomp stomped;
    uint32_t flags;
    // How to read it depends on the flags: rows with ObjFloats store a top speed with Wander, rows
    // with ObjWaitsAfterHit a packed pair with Wait. Wait(100,70) is 100 x 65536 + 70 = 6553670,
    // so the range must fit in 16 bits or it would spill into the base. Other rows leave it 0.
    uint32_t timer;
    // The letters run from 17 to 23 in order, so another pick-up must stay clear of that range.
    // The heart has 3 and the super heart 15; besides this number their rows differ only in
    // ObjTrail.
    uint8_t pickup;
    Draw draw;
};

// Walker flags, the most common set.
constexpr uint32_t Walker = ObjPushApart | ObjShotTarget;
// Shared by the platforms and, through CloudFlags, by the clouds. platformQuiet does not use it:
// its row writes out the same bits without ObjReportsEnd, so a bit added here must be added there
// too if the quiet platform is to have it.
constexpr uint32_t PlatformFlags = ObjPushApart | ObjBarrier | ObjFactorSpeed | ObjTwinKeeps | ObjReportsEnd;
// A cloud is a platform with two more bits, so a change to PlatformFlags reaches the clouds as
// well. The puff a cloud turns into does not inherit them; its row has ObjFreesCell alone.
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
    {T::letter1,             KindPlain,       {20,14}, Static(PicLetter1),                {0,0},     {0,1,1},   {1,1}, {64,54},  {8,12},    -18, Nothing,               Nothing,               T::none,          T::collectedFalling,  NoStomp,                NoFlags,                                                     0,           17, {0,-2,20,16}},
    {T::letter2,             KindPlain,       {20,14}, Static(PicLetter2),                {0,0},     {0,1,1},   {1,1}, {64,54},  {8,12},    -18, Nothing,               Nothing,               T::none,          T::collectedFalling,  NoStomp,                NoFlags,                                                     0,           18, {0,-2,20,16}},
    {T::letter3,             KindPlain,       {20,14}, Static(PicLetter3),                {0,0},     {0,1,1},   {1,1}, {64,54},  {8,12},    -18, Nothing,               Nothing,               T::none,          T::collectedFalling,  NoStomp,                NoFlags,                                                     0,           19, {0,-2,20,16}},
    {T::letter4,             KindPlain,       {20,14}, Static(PicLetter4),                {0,0},     {0,1,1},   {1,1}, {64,54},  {8,12},    -18, Nothing,               Nothing,               T::none,          T::collectedFalling,  NoStomp,                NoFlags,                                                     0,           20, {0,-2,20,16}},
    {T::letter5,             KindPlain,       {20,14}, Static(PicLetter5),                {0,0},     {0,1,1},   {1,1}, {64,54},  {8,12},    -18, Nothing,               Nothing,               T::none,          T::collectedFalling,  NoStomp,                NoFlags,                                                     0,           21, {0,-2,20,16}},
    {T::letter6,             KindPlain,       {20,14}, Static(PicLetter6),                {0,0},     {0,1,1},   {1,1}, {64,54},  {8,12},    -18, Nothing,               Nothing,               T::none,          T::collectedFalling,  NoStomp,                NoFlags,                                                     0,           22, {0,-2,20,16}},
    {T::letter7,             KindPlain,       {20,14}, Static(PicLetter7),                {0,0},     {0,1,1},   {1,1}, {64,54},  {8,12},    -18, Nothing,               Nothing,               T::none,          T::collectedFalling,  NoStomp,                NoFlags,                                                     0,           23, {0,-2,20,16}},
    {T::fountain,            KindPlain,       {22,7},  Static(PicFountain),               {0,-10},   {0,2,0},   {1,0}, {0,0},    {4,4},     -9,  {EventLaunch,56},      Nothing,               T::none,          T::fountain,          NoStomp,                ObjStillOffView,                                             0,           0,  {-1,0,24,20}},
    {T::fountainHigh,        KindPlain,       {22,16}, Static(PicFountainHigh,UpsideDown), {0,8}, {0,2,0},   {1,0}, {0,0},    {4,4},     -9,  {ContactBump,56},      Nothing,               T::none,          T::fountainHigh,      NoStomp,                ObjStillOffView,                                             0,           0,  {-1,-14,24,20}},
    {T::jetRight,            KindPlain,       {8,14},  Static(PicJet),                    {-18,0},   {3,0,0},   {1,0}, {0,0},    {4,4},     -9,  {EventBounce,64},      Nothing,               T::none,          T::jetRight,          NoStomp,                NoFlags,                                                     0,           0,  {1,-1,20,16}},
    {T::jetLeft,             KindPlain,       {8,14},  Static(PicJet,Mirrored),           {18,0},    {3,0,0},   {1,0}, {0,0},    {4,4},     -9,  {EventBounce,64},      Nothing,               T::none,          T::jetLeft,           NoStomp,                NoFlags,                                                     0,           0,  {-13,-1,20,16}},
    {T::bumpBlock,           KindShakingBlock,{22,16}, Static(PicBumpBlock),              {-128,-128},{0,0,0},  {1,1}, {64,64},  {12,12},   -9,  {ContactBump,29},      Nothing,               T::none,          T::bumpBlock,         NoStomp,                ObjBarrier | ObjShakes,                                      0,           0,  {1,1,20,14}},
//   type                    kind             box      image                              start      accel      map    bounce    keep       cue  contact                top                    next              touched               stomped                 flags                                                        timer        pickup draw
    {T::platform,            KindPlain,       {40,28}, Static(PicPlatform),               {4,0},     {0,0,0},   {1,0}, {64,64},  {8,8},     0,   Nothing,               {EventPlatform,0},     T::none,          T::none,              NoStomp,                PlatformFlags,                                               0,           0,  {0,0,40,28}},
    {T::platformPaired,      KindPlain,       {40,28}, Static(PicPlatform),               {4,0},     {0,0,0},   {1,0}, {64,64},  {255,255}, 0,   Nothing,               {EventPlatform,0},     T::none,          T::none,              NoStomp,                PlatformFlags,                                               0,           0,  {0,0,40,28}},
    {T::platformTinted,      KindPlain,       {40,28}, Static(PicPlatformTinted),         {4,0},     {0,0,0},   {1,0}, {64,64},  {8,8},     0,   Nothing,               {EventPlatform,0},     T::none,          T::none,              NoStomp,                PlatformFlags,                                               0,           0,  {0,0,40,28}},
    {T::platformQuiet,       KindPlain,       {40,28}, Static(PicPlatform),               {4,0},     {0,0,0},   {1,0}, {64,64},  {255,255}, 0,   Nothing,               {EventPlatform,0},     T::none,          T::none,              NoStomp,                ObjPushApart | ObjBarrier | ObjFactorSpeed | ObjTwinKeeps,  0,           0,  {0,0,40,28}},
    {T::platformRise,        KindPlain,       {40,28}, Static(PicPlatform),               {0,-4},    {0,0,0},   {1,0}, {64,64},  {8,8},     0,   Nothing,               {EventPlatform,0},     T::none,          T::none,              NoStomp,                PlatformFlags,                                               0,           0,  {0,0,40,28}},
    {T::cloud,               KindPlain,       {32,16}, Loop(32),                          {0,0},     {0,0,0},   {1,0}, {64,64},  {8,8},     0,   Nothing,               {EventPlatform,0},     T::cloudPuff,     T::none,              NoStomp,                CloudFlags,                                                  0,           0,  {-4,-8,40,24}},
    {T::cloudTrail,          KindPlain,       {32,16}, Loop(32),                          {0,0},     {0,0,0},   {1,0}, {64,64},  {8,8},     0,   Nothing,               {EventPlatform,0},     T::cloudPuff,     T::none,              Form(T::cloudPuff),     CloudFlags,                                                  0,           0,  {-4,-8,40,24}},
    {T::bridgeShort,         KindBridge,      {100,24},Static(PicBridgePlank),            {0,0},     {0,0,0},   {1,0}, {0,0},    {4,4},     0,   Nothing,               {EventPlatform,0},     T::none,          T::none,              NoStomp,                NoFlags,                                                     0,           0,  {0,0,10,14}},
    {T::bridgeLong,          KindBridge,      {140,48},Static(PicBridgePlank),            {0,0},     {0,0,0},   {1,0}, {0,0},    {4,4},     0,   Nothing,               {EventPlatform,0},     T::none,          T::none,              NoStomp,                NoFlags,                                                     0,           0,  {0,0,10,14}},
    {T::fallingPlank,        KindFallingPlank,{10,14}, Static(PicFallingPlank),           {0,0},     {0,0,0},   {1,0}, {64,0},   {8,8},     0,   Nothing,               {EventPlatform,3},     T::none,          T::none,              NoStomp,                NoFlags,                                                     0,           0,  {0,0,10,14}},
    {T::checkPoint,          KindPlain,       {20,16}, Static(PicCheckPoint),             {0,0},     {0,0,0},   {0,0}, {0,0},    {6,6},     -11, {EventCheckpoint,0},   Nothing,               T::none,          T::checkPointTaken,   NoStomp,                NoFlags,                                                     0,           0,  {0,0,20,14}},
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
    {T::fish,                KindPlain,       {20,14}, Static(PicFish),                   {0,-20},   {0,2,4},   {1,1}, {64,64},  {12,8},    0,   {EventHurt,0},         {EventStomp,248},      T::knockedOutFish, T::none,             Form(T::knockedOutFish), Walker | ObjWaitsAfterHit | ObjFacesHero,                   Wait(100,70), 8, {0,0,20,14}},
    {T::snail,               KindPlain,       {26,14}, Loop(33,Mirrored),                 {0,0},     {0,1,1},   {1,1}, {64,16},  {12,8},    0,   {EventHurt,0},         {EventStomp,0},        T::knockedOutSnail, T::none,            Form(T::knockedOutSnail), Walker,                                                    0,           8,  {0,-2,26,16}},
    {T::turtle,              KindPlain,       {20,15}, Seq(13),                           {0,0},     {0,1,1},   {1,1}, {64,-11}, {12,8},    0,   {EventHurt,0},         {EventStomp,0},        T::knockedOutTurtle, T::none,           Form(T::knockedOutTurtle), Walker | ObjBarrier | ObjBounceRestarts,                  0,           8,  {0,-3,20,18}},
    {T::bouncer,             KindPlain,       {20,16}, Loop(31),                          {0,-14},   {0,1,2},   {1,1}, {64,64},  {12,8},    0,   {EventHurt,0},         {EventHurt,0},         T::knockedOutBouncer, T::none,          NoStomp,                Walker | ObjWaitsAfterHit,                                   Wait(70,140), 8, {0,0,20,16}},
    {T::stilt,               KindPlain,       {14,20}, Loop(34),                          {0,0},     {0,1,8},   {1,1}, {64,64},  {12,8},    0,   {EventHurt,0},         {EventHurt,0},         T::knockedOutStilt, T::none,            NoStomp,                Walker | ObjDiesOnDeadly,                                    0,           8,  {-1,0,16,20}},
    {T::hedgehog,            KindPlain,       {20,14}, Loop(35),                          {0,0},     {0,1,1},   {1,1}, {64,64},  {12,8},    -26, {EventHurt,0},         {EventHurt,0},         T::knockedOutHedgehog, T::none,         NoStomp,                Walker | ObjBounceSound,                                     0,           8,  {0,0,20,14}},
//   type                    kind             box      image                              start      accel      map    bounce    keep       cue  contact                top                    next              touched               stomped                 flags                                                        timer        pickup draw
    {T::easterEgg,           KindPlain,       {14,16}, Static(PicEasterEgg),              {0,-7},    {0,1,1},   {1,1}, {64,58},  {255,255}, -19, Nothing,               Nothing,               T::none,          T::collectedFalling,  NoStomp,                NoFlags,                                                     0,           5,  {-3,0,20,16}},
    {T::easterEgg2,          KindPlain,       {14,16}, Static(PicEasterEgg2),             {0,-7},    {0,1,1},   {1,1}, {64,58},  {255,255}, -19, Nothing,               Nothing,               T::none,          T::collectedFalling,  NoStomp,                NoFlags,                                                     0,           5,  {-3,0,20,16}},
    {T::breakBlock,          KindPlain,       {20,14}, Static(PicBreakBlock),             {0,0},     {0,0,0},   {0,0}, {0,0},    {4,4},     0,   {EventSolid,0},        {EventPlatform,0},     T::none,          T::breakBlockHit,     Form(T::breakBlockHit), ObjRearms | ObjSwitchClears,                                 0,           7,  {0,0,20,14}},
    {T::hiddenBlock,         KindPlain,       {20,14}, Invisible,                         {0,0},     {0,0,0},   {0,0}, {0,0},    {4,4},     0,   {EventSolid,0},        {EventPlatform,0},     T::none,          T::hiddenBlockShown,  Form(T::hiddenBlockShown), NoFlags,                                                  0,           0,  {0,0,20,14}},
    {T::arch,                KindArch,        {40,7},  Static(PicArch,Mirrored),          {0,0},     {0,0,8},   {1,1}, {40,64},  {12,24},   0,   Nothing,               Nothing,               T::archFalling,   T::archFalling,       Form(T::archFalling),   ObjPushApart | ObjBarrier | ObjRearms | ObjFacesHero | ObjReportsEnd, 0, 0, {10,-7,20,6}},
    {T::archHalfLeft,        KindArch,        {40,24}, Seq(32),                           {0,-10},   {0,1,1},   {0,0}, {0,0},    {4,4},     0,   Nothing,               Nothing,               T::none,          T::none,              NoStomp,                NoFlags,                                                     0,           0,  {0,0,20,24}},
    {T::archHalfRight,       KindArch,        {40,24}, Seq(32,Mirrored),                  {0,-10},   {0,1,1},   {0,0}, {0,0},    {4,4},     0,   Nothing,               Nothing,               T::none,          T::none,              NoStomp,                NoFlags,                                                     0,           0,  {20,0,20,24}},
    {T::switchBlock1,        KindShakingBlock,{20,14}, Static(PicSwitchBlock1),           {-128,-128},{0,0,0},  {1,1}, {64,64},  {12,12},   -20, {ContactSwitch,1},     Nothing,               T::none,          T::switchBlock1,      NoStomp,                ObjBarrier | ObjShakes,                                      0,           0,  {0,0,20,14}},
    {T::switchBlock2,        KindShakingBlock,{20,14}, Static(PicSwitchBlock2),           {-128,-128},{0,0,0},  {1,1}, {64,64},  {12,12},   -20, {ContactSwitch,2},     Nothing,               T::none,          T::switchBlock2,      NoStomp,                ObjBarrier | ObjShakes,                                      0,           0,  {0,0,20,14}},
    {T::switchBlock3,        KindShakingBlock,{20,14}, Static(PicSwitchBlock3),           {-128,-128},{0,0,0},  {1,1}, {64,64},  {12,12},   -20, {ContactSwitch,3},     Nothing,               T::none,          T::switchBlock3,      NoStomp,                ObjBarrier | ObjShakes,                                      0,           0,  {0,0,20,14}},
    {T::switchBlock4,        KindShakingBlock,{20,14}, Static(PicSwitchBlock4),           {-128,-128},{0,0,0},  {1,1}, {64,64},  {12,12},   -20, {ContactSwitch,4},     Nothing,               T::none,          T::switchBlock4,      NoStomp,                ObjBarrier | ObjShakes,                                      0,           0,  {0,0,20,14}},
    {T::switchBlock5,        KindShakingBlock,{20,14}, Static(PicSwitchBlock5),           {-128,-128},{0,0,0},  {1,1}, {64,64},  {12,12},   -20, {ContactSwitch,5},     Nothing,               T::none,          T::switchBlock5,      NoStomp,                ObjBarrier | ObjShakes,                                      0,           0,  {0,0,20,14}},
    {T::switchBlock6,        KindShakingBlock,{20,14}, Static(PicSwitchBlock6),           {-128,-128},{0,0,0},  {1,1}, {64,64},  {12,12},   -20, {ContactSwitch,6},     Nothing,               T::none,          T::switchBlock6,      NoStomp,                ObjBarrier | ObjShakes,                                      0,           0,  {0,0,20,14}},
    {T::switchBlock7,        KindShakingBlock,{20,14}, Static(PicSwitchBlock7),           {-128,-128},{0,0,0},  {1,1}, {64,64},  {12,12},   -20, {ContactSwitch,7},     Nothing,               T::none,          T::switchBlock7,      NoStomp,                ObjBarrier | ObjShakes,                                      0,           0,  {0,0,20,14}},
    {T::crate,               KindPlain,       {26,14}, Loop(9),                           {0,0},     {0,0,0},   {0,0}, {0,0},    {4,4},     0,   {EventSolid,0},        {EventLaunch,24},      T::none,          T::none,              Crate(1),               ObjPushApart,                                                0,           0,  {3,0,20,14}},
    {T::hiddenCrate,         KindPlain,       {26,14}, Invisible,                         {0,0},     {0,0,0},   {0,0}, {0,0},    {4,4},     0,   Nothing,               {EventLaunch,24},      T::none,          T::none,              Crate(1),               NoFlags,                                                     0,           0,  {3,0,20,14}},
//   type                    kind             box      image                              start      accel      map    bounce    keep       cue  contact                top                    next              touched               stomped                 flags                                                        timer        pickup draw
    {T::hitStar,             KindPlain,       {24,20}, Seq(3),                            {0,0},     {0,0,1},   {0,0}, {0,0},    {2,2},     0,   Nothing,               Nothing,               T::none,          T::none,              NoStomp,                NoFlags,                                                     0,           0,  {-12,-10,24,20}},
    {T::starTrail,           KindPlain,       {8,8},   Seq(6),                            {0,0},     {0,0,1},   {1,1}, {64,52},  {2,2},     0,   Nothing,               Nothing,               T::none,          T::none,              NoStomp,                NoFlags,                                                     0,           0,  {-4,-4,8,8}},
    {T::sparkle,             KindPlain,       {8,8},   Seq(9),                            {0,0},     {0,0,1},   {1,1}, {64,52},  {2,2},     0,   Nothing,               Nothing,               T::none,          T::none,              NoStomp,                NoFlags,                                                     0,           0,  {-4,-4,8,8}},
    {T::crateDebris,         KindPlain,       {10,9},  Static(PicCrateDebris),            {0,0},     {0,1,3},   {0,0}, {0,0},    {1,1},     0,   Nothing,               Nothing,               T::none,          T::none,              NoStomp,                NoFlags,                                                     0,           0,  {0,0,10,9}},
    {T::shard,               KindPlain,       {10,7},  Static(PicShard),                  {0,0},     {0,1,0},   {0,0}, {0,0},    {1,1},     0,   Nothing,               Nothing,               T::none,          T::none,              NoStomp,                NoFlags,                                                     0,           0,  {0,0,12,7}},
    {T::splashRight,         KindPlain,       {20,12}, Seq(4),                            {1,0},     {0,0,2},   {0,0}, {64,52},  {3,3},     0,   Nothing,               Nothing,               T::none,          T::none,              NoStomp,                NoFlags,                                                     0,           0,  {0,0,20,12}},
    {T::splashLeft,          KindPlain,       {20,12}, Seq(4,Mirrored),                   {-1,0},    {0,0,2},   {0,0}, {64,52},  {3,3},     0,   Nothing,               Nothing,               T::none,          T::none,              NoStomp,                NoFlags,                                                     0,           0,  {0,0,20,12}},
    {T::splash,              KindPlain,       {20,12}, Seq(5),                            {0,0},     {0,0,2},   {0,0}, {64,52},  {3,3},     0,   Nothing,               Nothing,               T::none,          T::none,              NoStomp,                NoFlags,                                                     0,           0,  {0,0,20,12}},
    {T::bubble,              KindPlain,       {4,4},   Seq(31),                           {0,0},     {0,0,0},   {0,0}, {0,0},    {2,2},     0,   Nothing,               Nothing,               T::none,          T::none,              NoStomp,                NoFlags,                                                     0,           0,  {-6,-6,12,8}},
    {T::shot,                KindShot,        {8,7},   Static(PicShot),                   {0,0},     {0,0,0},   {1,1}, {0,0},    {1,1},     0,   Nothing,               Nothing,               T::shotBurst,     T::none,              NoStomp,                NoFlags,                                                     0,           0,  {-4,-3,8,7}},
    {T::explosion,           KindPlain,       {16,12}, Seq(11),                           {0,0},     {0,0,1},   {0,0}, {0,0},    {8,8},     0,   Nothing,               Nothing,               T::none,          T::none,              NoStomp,                NoFlags,                                                     0,           0,  {-16,-12,32,24}},
    {T::bossBallFalling,     KindPlain,       {20,16}, Static(PicBossBallFalling[0]),     {0,-5},    {0,1,4},   {0,0}, {0,0},    {5,5},     0,   Nothing,               Nothing,               T::none,          T::none,              NoStomp,                NoFlags,                                                     0,           0,  {0,0,20,16}},
    {T::bossBall,            KindPlain,       {16,12}, Loop(31),                          {0,-7},    {0,1,4},   {0,0}, {0,0},    {4,4},     0,   {EventHurt,0},         {EventHurt,0},         T::none,          T::none,              NoStomp,                NoFlags,                                                     0,           0,  {-2,-2,20,16}},
    {T::bossBomb,            KindPlain,       {40,28}, Static(PicBossBomb),               {0,-7},    {0,1,6},   {1,0}, {48,16},  {20,20},   0,   {EventHurt,0},         {EventPlatform,0},     T::explosion,     T::none,              NoStomp,                ObjPushApart | ObjBounceHalvesVX | ObjPushApartY | ObjBossMinion, 0,      0,  {0,0,40,28}},
    {T::bossOrbiterLarge,    KindBossPart,    {30,20}, Static(PicBossOrbiterLarge[0]),    {0,0},     {0,0,0},   {0,0}, {0,0},    {16,16},   0,   {EventHurt,0},         {EventHurt,0},         T::none,          T::none,              NoStomp,                NoFlags,                                                     0,           0,  {-1,-2,32,24}},
    {T::bossOrbiter,         KindBossPart,    {20,16}, Static(PicBossOrbiter[0]),         {0,0},     {0,0,0},   {0,0}, {0,0},    {18,18},   0,   {EventHurt,0},         {EventHurt,0},         T::none,          T::none,              NoStomp,                NoFlags,                                                     0,           0,  {0,0,20,16}},
    {T::bossArm,             KindBossPart,    {40,6},  Loop(30),                          {0,0},     {0,0,0},   {0,0}, {0,0},    {16,16},   0,   {EventHurt,0},         {EventHurt,0},         T::none,          T::none,              NoStomp,                NoFlags,                                                     0,           0,  {0,0,40,6}},
    {T::bossBody,            KindBossBody,    {32,32}, Static(PicBossBody),               {0,0},     {0,0,0},   {1,0}, {64,64},  {18,18},   0,   {EventHurt,0},         {EventBossHit,0},      T::bossBodyFalling, T::none,            NoStomp,                ObjBarrier,                                                  0,           9,  {0,4,32,28}},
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
    {T::archFalling,         KindArch,        {40,4},  Static(PicArch,Mirrored),          {0,2},     {0,2,0},   {1,0}, {0,0},    {12,24},   0,   Nothing,               Nothing,               T::none,          T::none,              NoStomp,                ObjPushApart | ObjBarrier | ObjDiesOnDeadly,                 0,           0,  {10,-7,20,6}},
    {T::shotBurst,           KindPlain,       {8,7},   Seq(7),                            {0,0},     {0,0,0},   {0,0}, {0,0},    {1,1},     0,   Nothing,               Nothing,               T::none,          T::none,              NoStomp,                NoFlags,                                                     0,           0,  {-4,-3,8,7}},
    {T::bossBodyFalling,     KindPlain,       {32,32}, Static(PicBossBody),               {0,-7},    {0,1,5},   {0,0}, {0,0},    {18,18},   0,   Nothing,               Nothing,               T::none,          T::none,              NoStomp,                ObjReportsLeaving,                                           0,           0,  {0,4,32,28}},
};
// clang-format on

// The collected forms clear the spawn code, so collected pick-ups do not
// come back when the hero returns.
constexpr T ClearCodeOnChange[] = {T::collected, T::collectedFalling};

// Colour shift and draw layer where they are not 0 and 2. A negative layer
// is layer 4 that may come to the front over foreground colours (-4 always,
// -8 now and then).
struct ColourAndLayer {
    // Must have a row in one of the two tables, since this list patches a record Fill has written.
    // Knocked-out forms do not belong here: FillKnockedOut clears their record later and takes the
    // colour shift from the enemy.
    T type;
    int8_t colourShift;
    int8_t drawLayer;
};
// An entry sets both values, so a type that needs one of them changed repeats the default of the
// other: platformTinted gives layer 2 beside its shift, easterEgg shift 0 beside its layer. If a
// type were listed twice, the last entry would count. Twins such as the two clouds have separate
// entries and must be changed together to stay alike.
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
    // Fill leaves 0 in the record, so rule 0 needs no entry. 255 is a rule of its own, not an
    // amount.
    uint8_t rule;
};
// The rule works together with the mirror bit of the animation word. The crab has rule 1 and no
// bit, so it is mirrored while moving right. The caterpillars and the snail add Mirrored, which
// inverts the outcome: they are mirrored while not moving right. Knocked-out forms get their rule
// in FillKnockedOut and need no entry.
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
    // The type decides what the number means: the rolling ball's 4 is a distance in columns, the
    // arch halves' 3 is a push. 15 is taken as the ledge mark, so it cannot serve as the strength
    // of a push.
    uint8_t value;
};
// A walker left out of this list gets 0 and does not turn back at ledges. Knocked-out forms stay
// out, as they fall through the map. The ball and the shell it becomes have separate entries,
// because the trigger distance of 4 means nothing to a shell, which slides with 2.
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
    // The record copied from. It must be complete before FillKnockedOut runs, and it must not be
    // the same type as form, whose record is cleared before the copying starts.
    T of;
    // Has no row in the tables; FillKnockedOut writes the whole record. The enemy's row has to
    // name it as next, and as its stomped form too if stomping is to knock the enemy out.
    T form;
    // Used in place of the enemy's own layer: the crab walks on layer 2 and is knocked out on -8.
    int8_t drawLayer;
    bool upsideDown;
};
// A new enemy needs two matching entries: its knocked-out form as next in its row, and a line
// here. Without the line, next would lead to a record that holds nothing but default values. The
// rolling ball has no line because it turns into the shell, and the shell has one.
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
    // Indexed by the number of the ObjectTypeId, so the position of a record is its identity.
    // ObjectTypeRecord goes from id to address and ObjectTypeOf from address to id, and neither
    // needs an id stored in the record.
    ObjectType records[ObjectTypeCount];
};

// No range check is made, so ids used in the tables must lie below ObjectTypeCount.
constexpr int Index(T type) { return static_cast<int>(type); }

// Writes one table row into the record of its type. Because it rewrites the whole record, it has
// to run before the lists of exceptions are applied; run afterwards, it would put their fields
// back to the defaults.
void Fill(Catalogue& catalogue, const TypeRow& row)
{
    // Turns a form id into the address of its slot, or null for none. The slot may still be empty
    // at this point: the crab's row is filled well before knockedOutCrab, but the address of a
    // slot does not depend on its contents.
    auto form = [&catalogue](T type) { return type == T::none ? nullptr : &catalogue.records[Index(type)]; };
    ObjectType& t = catalogue.records[Index(row.type)];
    // Fields without a column, such as mirrorRule, slideValue and clearCodeOnChange, get their
    // defaults here; later passes in BuildCatalogue set them where a list asks for it.
    t = ObjectType{};
    t.kind = row.kind;
    t.width = row.box.width;
    t.height = row.box.height;
    t.animation = row.image.animation;
    // Null for animated types, which take their pictures from the lists RegisterObjectAnimations
    // builds.
    t.sprite = row.image.picture;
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
    // The cast brings back the sign, as for the contact value. The bird's 250 becomes -6, the fast
    // bird's 246 becomes -10 and the fish's 248 becomes -8, while values up to 127, such as the
    // crate's 24, stay as written.
    t.topValue = static_cast<int8_t>(row.top.value);
    t.nextForm = form(row.next);
    t.touchedForm = form(row.touched);
    t.stompedForm = form(row.stomped.form);
    // 0 except for the two crates; their Crate(1) leaves stompedForm null at the same time.
    t.stompedRemove = row.stomped.crate;
    t.flags = row.flags;
    t.randomTimer = row.timer;
    t.pickup = row.pickup;
    t.drawOffsetX = row.draw.x;
    t.drawOffsetY = row.draw.y;
    t.cellWidth = row.draw.width;
    t.cellHeight = row.draw.height;
    // The ordinary shift and layer, used by coins, walkers and plain platforms.
    // ColourAndLayerExceptions overwrites both afterwards for the types it lists.
    t.colourShift = 0;
    t.drawLayer = 2;
}

// Derives a knocked-out form from the finished record of its enemy and not from a table row, so a
// change to the enemy's box or art carries over by itself. Map collision, contact events, flags,
// pick-up number and follow-up forms are not copied and keep the defaults of an empty ObjectType.
void FillKnockedOut(Catalogue& catalogue, const KnockedOut& rule)
{
    const ObjectType& enemy = catalogue.records[Index(rule.of)];
    const bool stilt = rule.of == T::stilt;
    ObjectType& t = catalogue.records[Index(rule.form)];
    t = ObjectType{};
    t.kind = KindPlain;
    t.width = enemy.width;
    t.height = enemy.height;
    // Keeps the enemy's number and mirror bit and adds the upside-down bit. The caterpillar gets
    // 17 with both bits; the fish, which has a static picture, gets the upside-down bit alone. The
    // form therefore needs no pictures of its own.
    t.animation = static_cast<uint16_t>(enemy.animation | (rule.upsideDown ? UpsideDown : 0));
    t.sprite = enemy.sprite;
    // The marker that keeps the speed, so the enemy flies on in the direction it was moving. The y
    // speed below is a real value and replaces the old one.
    t.startSpeedX = -128;
    // With gravity 1 every third frame, -10 is used up after 10 steps, about 30 frames, and then
    // the fall begins. The stilt walker's -5 with a step every fifth frame lasts about 25.
    t.startSpeedY = stilt ? -5 : -10;
    t.accelY = 1;
    t.accelInterval = stilt ? 4 : 2;
    t.keepColumns = stilt ? 4 : 12;
    t.keepRows = stilt ? 4 : 8;
    // The enemies in the list have rule 1 as well. With the x speed and the mirror bit kept, the
    // picture goes on facing the same way after the hit.
    t.mirrorRule = 1;
    // Offset and cell size go with the art, since they describe the same pictures: the
    // caterpillar's 32 x 18 picture still sits at (-2, -6) over its 28 x 12 box.
    t.drawOffsetX = enemy.drawOffsetX;
    t.drawOffsetY = enemy.drawOffsetY;
    t.cellWidth = enemy.cellWidth;
    t.cellHeight = enemy.cellHeight;
    // Read from the finished record. If this ran before the ColourAndLayerExceptions pass, it
    // would copy the 0 that Fill writes, and a knocked-out caterpillar would lose its shift of 1.
    t.colourShift = enemy.colourShift;
    t.drawLayer = rule.drawLayer;
}

// Assembles the records in passes: the two tables, then the lists of exceptions, and last the
// knocked-out forms, which copy from what the earlier passes left. A list applied ahead of the
// tables would lose its values, because Fill clears the record it writes.
Catalogue BuildCatalogue()
{
    // Starts from empty records, so an id without a row or rule still has defined contents.
    Catalogue catalogue{};
    for (const TypeRow& row : TypeTable)
        Fill(catalogue, row);
    // Forms share the array with the types of the first table, so next, touched and stomped can
    // name either sort in the same way. No type has a row in both tables, so these two loops could
    // change places.
    for (const TypeRow& row : SecondaryFormTable)
        Fill(catalogue, row);
    for (const ColourAndLayer& e : ColourAndLayerExceptions) {
        catalogue.records[Index(e.type)].colourShift = e.colourShift;
        catalogue.records[Index(e.type)].drawLayer = e.drawLayer;
    }
    // The mirror, slide and clear-code passes write separate fields, so their order among
    // themselves is free; they only have to follow the two table loops.
    for (const MirrorRule& m : MirrorRules)
        catalogue.records[Index(m.type)].mirrorRule = m.rule;
    for (const SlideValue& s : SlideValues)
        catalogue.records[Index(s.type)].slideValue = s.value;
    // The flag sits on the sparkle forms and not on the pick-ups, so it comes into play with the
    // change to them: a touched coin becomes collected, a touched letter collectedFalling.
    for (T type : ClearCodeOnChange)
        catalogue.records[Index(type)].clearCodeOnChange = 1;
    // After the exceptions: a knocked-out form keeps its enemy's colour shift.
    for (const KnockedOut& rule : KnockedOutForms)
        FillKnockedOut(catalogue, rule);
    return catalogue;
}

// The one way to the records. Keeping the catalogue inside the function ties its building to the
// first call, so a lookup made while other globals are still being set up does not find empty
// records.
const Catalogue& TheCatalogue()
{
    // Initialised once; C++ makes a second thread that arrives during the building wait until it
    // is done.
    static const Catalogue catalogue = BuildCatalogue();
    return catalogue;
}

} // namespace

// Finds the record of an id. Numbers outside 1 to ObjectTypeCount - 1 give null, so a caller whose
// id comes from stored numbers must test the result. The first call builds the catalogue.
const ObjectType* ObjectTypeRecord(ObjectTypeId id)
{
    // The id is checked as a signed number, so a negative value forced into the enum is turned
    // away before it can be used as an index.
    const int index = static_cast<int>(id);
    if (index <= 0 || index >= ObjectTypeCount)
        return nullptr;
    return &TheCatalogue().records[index];
}

// The reverse of ObjectTypeRecord. It works from the address alone and reads nothing from the
// record, so it suits pointers into the catalogue; a copy of an ObjectType lies elsewhere and has
// no id here.
ObjectTypeId ObjectTypeOf(const ObjectType* record)
{
    const Catalogue& catalogue = TheCatalogue();
    // Starts at slot 1 to match ObjectTypeRecord, which gives out no pointer to slot 0. The upper
    // end is one past the last record, so the last type still counts as inside.
    if (record < catalogue.records + 1 || record >= catalogue.records + ObjectTypeCount)
        return ObjectTypeId::none;
    // Subtracting record pointers counts in records, not bytes, so the result is the slot number:
    // records + 5 gives id 5.
    return static_cast<ObjectTypeId>(record - catalogue.records);
}

// Null has two meanings here: an id out of range, or a type without a static picture, such as the
// animated coin or the hidden block. A caller that must tell them apart asks ObjectTypeRecord.
const uint8_t* ObjectTypePicture(ObjectTypeId id)
{
    const ObjectType* record = ObjectTypeRecord(id);
    return record ? record->sprite : nullptr;
}

// ---------------------------------------------------------------------------
// Animations

namespace {

// An animation shows the frames of one picture set in order, as many as
// the art draws: the frame count comes from the picture set itself.
// Every frame the same length:
template <std::size_t N, std::size_t Size>
constexpr std::array<AnimationFrameRow, N> Frames(int ticks, const uint8_t (&pictures)[N][Size])
{
    std::array<AnimationFrameRow, N> frames{};
    // Stores pointers to the pictures, not copies. The ticks are cut to a byte: 255 is the longest
    // frame, and 256 would become 0, which is the mark that closes a list in the frame pool.
    for (std::size_t i = 0; i < N; ++i)
        frames[i] = {static_cast<uint8_t>(ticks), pictures[i]};
    return frames;
}
// Frames of the given lengths, one length per picture of the set.
template <std::size_t N, std::size_t Size>
constexpr std::array<AnimationFrameRow, N> Timed(const int (&ticks)[N], const uint8_t (&pictures)[N][Size])
{
    // N is deduced from both arguments, so a list of lengths that does not match the number of
    // pictures fails to compile. When a set gains a picture, its lengths must be extended too.
    std::array<AnimationFrameRow, N> frames{};
    for (std::size_t i = 0; i < N; ++i)
        frames[i] = {static_cast<uint8_t>(ticks[i]), pictures[i]};
    return frames;
}
// Frames with no picture drawn for them: the object runs through them unseen.
template <std::size_t N>
constexpr std::array<AnimationFrameRow, N> Unseen(int ticks)
{
    // With no picture set to deduce N from, the caller states it. The ticks must not be 0: a frame
    // may lack a picture, but a length of 0 closes the list.
    std::array<AnimationFrameRow, N> frames{};
    for (std::size_t i = 0; i < N; ++i)
        frames[i] = {static_cast<uint8_t>(ticks), nullptr};
    return frames;
}

// Looping animations: every object that shows one shows the same frame.
constexpr auto CoinSpin = Timed({7, 5, 7, 5, 7, 5, 7, 5}, PicCoin);
constexpr auto DiamondGlint = Frames(28, PicDiamond);
constexpr auto HeartBeat = Frames(22, PicHeart);
constexpr auto ExtraLifeWink = Frames(9, PicExtraLife);
constexpr auto CrateShine = Frames(20, PicCrate);
// Shown by checkPointTaken, whose keep range of 255, 255 means it is not let go, so a taken check
// point goes on waving after the hero has moved away.
constexpr auto CheckPointWave = Frames(2, PicCheckPointTaken);
constexpr auto CrabWalk = Frames(12, PicCrab);
constexpr auto CaterpillarCrawl = Frames(13, PicCaterpillar);
constexpr auto CaterpillarFastCrawl = Frames(13, PicCaterpillarFast);
constexpr auto WormWriggle = Frames(12, PicWorm);
constexpr auto BatFlap = Frames(12, PicBat);
constexpr auto BirdFlap = Frames(15, PicBird);
constexpr auto BirdFastFlap = Frames(15, PicBirdFast);
constexpr auto FlyingFishFlutter = Timed({2, 1, 2, 1}, PicFlyingFish);
constexpr auto SpareWalk = Frames(12, PicLoop24); // a walk cycle no type shows
constexpr auto StarTwinkle = Frames(8, PicStar);
// The single-frame loops: any length shows the same picture.
constexpr auto RollingBallAtRest = Frames(50, PicRollingBall);
constexpr auto ShellRoll = Frames(12, PicRollingShell);
constexpr auto HopperCrouch = Frames(7, PicHopper);
constexpr auto SpareStill = Frames(50, PicLoop29); // a still picture no type shows
constexpr auto BossArmBuzz = Timed({2, 1, 2, 1}, PicBossArm);
// The boss's ball has a smaller box, 16 x 12, under the same 20 x 16 picture drawn at (-2, -2).
// New pictures must suit both types.
constexpr auto BouncerSquash = Frames(6, PicBouncer); // the bouncer and the boss's ball
constexpr auto CloudDrift = Frames(24, PicCloud);
constexpr auto SnailCreep = Frames(20, PicSnail);
constexpr auto StiltStride = Frames(10, PicStilt);
constexpr auto HedgehogTrot = Frames(16, PicHedgehog);
constexpr auto BirdGlideFlap = Frames(8, PicBirdGlide);

// One-shot sequences: each object runs its own from the start; at the end
// it takes its next form or vanishes. A frame of n ticks shows for n + 1
// frames of play. The sequences whose frames the catalogue leaves open
// (2 to 7, 9, 11, 12, 15, 31, 32) show as many frames as their art draws,
// timed so that each lasts as long as it always has: a splash 16 frames of
// play, the star trail and the sparkle 15, the cloud puff and the hidden
// block's fading 20 (the hero can still stand on both), the bubble 27, the
// arch halves 21.
constexpr auto CollectSparkle = Timed({13, 12, 11, 10}, PicCollected);
constexpr auto Glint = Unseen<3>(4); // no type shows it and no art is drawn for it
constexpr auto HitStarBurst = Frames(3, PicHitStar);
// One tick more than written for each frame gives 4 + 3 + 3 + 3 + 3 = 16 frames of play.
constexpr auto SplashSide = Timed({3, 2, 2, 2, 2}, PicSplashSide); // both ways: splashLeft mirrors it
constexpr auto SplashUp = Timed({3, 2, 2, 2, 2}, PicSplash);
constexpr auto StarTrailFade = Timed({3, 3, 3, 2}, PicStarTrail);
constexpr auto ShotBurst = Frames(3, PicShotBurst);
// Shared by breakBlockHit and hiddenBlockBlink, so a new pace changes both the broken block and
// the last part of the hidden block's ring. A picture stays for 3 frames of play.
constexpr auto Crumble = Frames(2, PicBreakBlockHit); // the hidden block's blink too
constexpr auto SparkleFade = Timed({3, 3, 3, 2}, PicSparkle);
constexpr auto ExplosionBurst = Frames(3, PicExplosion);
// A picture stays for 4 frames of play. Adding one to the set lengthens the time the puff can
// carry the hero, since cloudPuff keeps EventPlatform on its top while the sequence runs.
constexpr auto CloudPuff = Frames(3, PicCloudPuff);
// 2 + 21 + 4 x 251 = 1027 frames of play. 250 is close to the limit of a byte, so a longer hold
// needs more frames, not larger numbers. The turtle's row names knockedOutTurtle as next and
// carries ObjBounceRestarts; both matter when this sequence is changed.
constexpr auto TurtleHide = Timed({1, 20, 250, 250, 250, 250}, PicTurtle);
constexpr auto HiddenBlockAppear = Frames(1, PicHiddenBlockShown);
// 4 + 4 + 3 + 3 + 3 + 3 = 20 frames of play. The cloud puff vanishes at its end, but this sequence
// hands over to hiddenBlockBlink, which still has EventPlatform on top.
constexpr auto HiddenBlockFade = Timed({3, 3, 2, 2, 2, 2}, PicHiddenBlockFading);
constexpr auto BubbleRise = Timed({5, 5, 4, 4, 4}, PicBubble);
// 11 + 10 = 21 frames of play. The halves start at y speed -10 with gravity 1 every second frame,
// so they rise for about 20 frames and vanish as the fall would begin.
constexpr auto ArchBreak = Timed({10, 9}, PicArchHalf); // both halves: the right one mirrors it

// Ties a number to its frames. The row keeps a pointer into the array, so the array must outlive
// it: the constants above have static storage, while a temporary would not do. The count comes
// from the array type and cannot disagree with it, but number and count must both fit in a byte.
template <std::size_t N>
constexpr AnimationRow Row(int number, const std::array<AnimationFrameRow, N>& frames)
{
    return {static_cast<uint8_t>(number), static_cast<uint8_t>(N), frames.data()};
}

} // namespace

// The numbers must match those the type tables pass to Loop. The position in the list has no
// meaning, and gaps such as 5 to 8 are allowed. A loop used in a row but absent here would have no
// frames registered by this code.
const AnimationRow LoopingAnimations[] = {
    Row(1, CoinSpin),           Row(2, DiamondGlint),    Row(3, HeartBeat),         Row(4, ExtraLifeWink),
    Row(9, CrateShine),         Row(10, CheckPointWave), Row(16, CrabWalk),         Row(17, CaterpillarCrawl),
    Row(18, CaterpillarFastCrawl), Row(19, WormWriggle), Row(20, BatFlap),          Row(21, BirdFlap),
    Row(22, BirdFastFlap),      Row(23, FlyingFishFlutter), Row(24, SpareWalk),     Row(25, StarTwinkle),
    Row(26, RollingBallAtRest), Row(27, ShellRoll),      Row(28, HopperCrouch),     Row(29, SpareStill),
    Row(30, BossArmBuzz),       Row(31, BouncerSquash),  Row(32, CloudDrift),       Row(33, SnailCreep),
    Row(34, StiltStride),       Row(35, HedgehogTrot),   Row(36, BirdGlideFlap),
};
// Computed from the array, so an added row is registered without a further change.
const int LoopingAnimationCount = sizeof LoopingAnimations / sizeof LoopingAnimations[0];

// Sequences have a number range of their own: sequence 1 is the collecting sparkle, loop 1 the
// coin. The numbers stand here without the 256 that Seq adds in the animation word, because they
// are registered by a separate call.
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
// Static storage, because the engine is handed pointers into it. An animation takes as many slots
// as it has frames, plus one for the closing frame.
ObjectFrame gFramePool[FramePoolSize];

// Copies one animation into the pool and returns its first frame. used counts the slots taken so
// far and is moved on for the next call: the coin takes slots 0 to 7 and closes in slot 8, used
// becomes 9, and the diamond starts there.
const ObjectFrame* BuildFrames(const AnimationRow& row, int& used)
{
    // The closing frame is counted too: with 247 slots used, a list of 8 needs 9 and just fits. A
    // list that does not fit gives null and leaves used alone, so a shorter one after it can still
    // be placed. Added art can bring this about, since the frame counts follow the picture sets.
    if (used + row.frameCount + 1 > FramePoolSize)
        return nullptr;
    ObjectFrame* first = gFramePool + used;
    for (int i = 0; i < row.frameCount; ++i)
        first[i] = {row.frames[i].ticks, row.frames[i].picture};
    // The end is marked by the length 0, not by the null picture: the glint's frames have null
    // pictures too, but a length of 4.
    first[row.frameCount] = {0, nullptr};
    // Steps over the closing frame as well; otherwise the next list would overwrite it, and this
    // one would run on into the frames of the next.
    used += row.frameCount + 1;
    return first;
}

} // namespace

// Builds the frame lists and gives them to the engine under their numbers. A further call fills
// the pool from slot 0 again with the same contents at the same addresses, since the tables do not
// change. The catalogue is not needed for this, as its records name animations by number.
void RegisterObjectAnimations()
{
    // Shared by both loops, so the sequences are placed behind the looping lists. Going back to 0
    // for the sequences would overwrite frames already handed out.
    int used = 0;
    for (int i = 0; i < LoopingAnimationCount; ++i)
        RegisterAnimation(LoopingAnimations[i].number, BuildFrames(LoopingAnimations[i], used));
    for (int i = 0; i < OneShotSequenceCount; ++i)
        RegisterSequence(OneShotSequences[i].number, BuildFrames(OneShotSequences[i], used));
}

} // namespace wob
