/*
 * Stage events arrive as queued spawn requests and are turned into points, counters, sounds, new
 * objects and changes of the duck's mode, while fixed steps around them advance music, percentages
 * and the duck's special scenes. LevelTickHook is the way in: it runs one tick or passes a music
 * command on. The steps share LevelWide, Hero and one flag that silences the star trail, so their
 * order matters. Requests are served last, so a mode set there is acted out by the mode step of a
 * later tick. The scenes count their ticks in Hero.modeValues and hand over to each other by
 * changing Hero.HeroMode.
 */
#include "content/level/LevelTick.h"

#include "audio/Music.h"
#include "audio/Sound.h"
#include "content/boss/Boss.h"
#include "content/level/LevelState.h"
#include "content/level/SoundCues.h"
#include "content/messages/Messages.h"
#include "content/objects/ObjectTypes.h"
#include "content/statusbar/StatusBar.h"
#include "data/Settings.h"
#include "play/Camera.h"
#include "play/Counters.h"
#include "play/Play.h"
#include "play/PlayModes.h"
#include "play/codes/CellTags.h"
#include "play/codes/HeroModes.h"
#include "play/codes/SpawnKinds.h"
#include "play/hero/Hero.h"
#include "play/hero/HeroSprites.h"
#include "play/levels/GameRandom.h"
#include "play/objects/Objects.h"
#include "video/Blocks.h"
#include "video/Screen.h"

#include <algorithm>
#include <cstring>

namespace wob {

LevelTickHooks LevelTickLinks;

namespace {

using T = ObjectTypeId;

// Whether the tick's mode step asked to leave the star trail out.
bool gSkipStars = false;

// The link may be null, and then the points are dropped without any other effect.
void Score(int32_t points)
{
    if (LevelTickLinks.AddScore)
        LevelTickLinks.AddScore(points);
}

void AddToCounter(int index, int amount) { SetCounter(index, GetCounter(index) + amount); }

// ±n from the game's generator, for what places or moves objects.
int Spread(int n) { return GameRandom(n) - GameRandom(n); }
// ±n for what only shapes a sound.
int SoundSpread(int n) { return SoundRandom(n) - SoundRandom(n); }

// An object of the catalogue at (x, y), quarter pixels.
void Make(T type, int x, int y, int vx = 0, int vy = 0, int appearDelay = 0)
{
    // SpawnObject takes the vertical value before the horizontal one, for speed and for place
    // alike, the reverse of Make's own order. Swapping them would compile without a word.
    SpawnObject(appearDelay, 0, 1, 1, vy, vx, y, x, 0, 0, 0, ObjectTypeRecord(type));
}

bool InShowPlay() { return DemoPlay || IntroPlay; }


// ---------------------------------------------------------------------------
// Stage start

// The cell codes of a pick-up kind: single ones and the crates holding five.
int CountCodes(std::initializer_list<int> codes)
{
    // One bit for each of 256 codes, so a code must lie in 0..255. Code 178, for example, sets bit
    // 2 of byte 22.
    uint8_t set[32] = {};
    for (int code : codes)
        set[code / 8] |= static_cast<uint8_t>(1u << (code % 8));
    return CountTaggedCells(set);
}

// Runs from the request queue at the end of a tick, so the totals counted here first reach
// FoundPercentStep on the next one. A restart doesn't come through here: it refills the hearts and
// leaves the word and the totals alone.
void StartStage()
{
    // Eight bytes, so that the closing zero is copied too; BonusWordStep compares the word as a
    // string.
    std::memcpy(LevelWide.bonusWord, "wobbert", 8);
    // The factor five must match the five pieces CrateContents throws for these codes, or the
    // found percentage would no longer reach exactly 100. 178 & 7 and 194 & 7 are both 2, its
    // five-coin case.
    LevelWide.coinsTotal = CountCodes({16, 17, 176, 192}) + 5 * CountCodes({178, 194});
    LevelWide.diamondsTotal = CountCodes({18, 19, 177, 193}) + 5 * CountCodes({179, 195});
    LevelWide.requirementMet = false;
    LevelWide.energy = GetCounter(CntMaxEnergy);
}

// ---------------------------------------------------------------------------
// Pick-ups

void StompReward()
{
    // Scored with the chain as it stood before this stomp: 100 for the first, 150 for the second,
    // 500 for the ninth. From the tenth on it is 550, plus a heart and 500, or a life and 1000
    // when the hearts are full. The chain stays at 9 until RequestOnGround clears it, so further
    // stomps in the same chain keep paying the extra.
    Score(50 * LevelWide.chainCount + 100);
    if (LevelWide.chainCount < 9) {
        ++LevelWide.chainCount;
    } else if (LevelWide.energy < GetCounter(CntMaxEnergy)) {
        ++LevelWide.energy;
        Score(500);
        PlaySoundCue(CueXylophoneRun);
    } else {
        AddToCounter(CntLives, 1);
        Score(1000);
        PlaySoundCue(CueFluteRun);
    }
}

void PickUp(int value)
{
    switch (value) {
    case 1: AddToCounter(CntCoins, 1); Score(50); break;
    case 2: AddToCounter(CntDiamonds, 1); Score(100); break;
    // With full hearts the points are still given, but no heart is added above the maximum.
    case 3:
        if (LevelWide.energy < GetCounter(CntMaxEnergy))
            ++LevelWide.energy;
        Score(500);
        break;
    case 4: AddToCounter(CntLives, 1); Score(1000); break;
    case 5: Score(2500); ShowMessage(7, 0); break;
    case 7: Score(10); break;
    case 8: StompReward(); break;
    case 9: Score(250); break;
    case 15:
        // The ceiling goes up first, so the refill below includes the new heart.
        AddToCounter(CntMaxEnergy, 1);
        LevelWide.energy = GetCounter(CntMaxEnergy);
        Score(2500);
        break;
    case PickUpBonusWord: ShowBonusWord(0); break;
    default:
        // Values 17 to 23 stand for the seven places of the word from left to right, so the two
        // b's are separate letters, 19 and 20. A place no longer in lower case is left as it is,
        // but still shows the word and scores.
        if (value >= 17 && value <= 23) {
            const int letter = value - 16;
            char& c = LevelWide.bonusWord[letter - 1];
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
            ShowBonusWord(letter);
            Score(100);
        }
        break;
    }
}

// ---------------------------------------------------------------------------
// Crates

void CrateShards(int x, int y)
{
    const int offsets[3] = {8, 28, 48};
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 3; ++i) {
            // The left column flies left, the right column right and the middle one either way;
            // the upper row gets the stronger upward push.
            const int vx = i == 0 ? -3 - GameRandom(5) : i == 1 ? Spread(5) : 3 + GameRandom(5);
            const int vy = (row == 0 ? -14 : -10) - GameRandom(12);
            Make(T::shard, x + offsets[i], y + 28 * row, vx, vy);
        }
}

// The low three bits choose the contents. The five loose pieces of cases 2 and 3 fan out with
// sideways speeds -2 to 2, one piece for each speed.
void CrateContents(int code, int x, int y)
{
    const int at = x + 24;
    switch (code & 7) {
    case 0: Make(T::coinLoose, at, y); break;
    case 1: Make(T::diamondLoose, at, y); break;
    case 2:
    case 3:
        for (int vx = -2; vx <= 2; ++vx)
            Make((code & 7) == 2 ? T::coinFallingLoose : T::diamondFallingLoose, at, y, vx, -5 - GameRandom(5));
        break;
    case 4: Make(T::heart, at, y); break;
    case 5: Make(T::star, at, y); break;
    case 6: Make(T::superHeart, at, y); break;
    case 7: Make(T::extraLife, at, y); break;
    }
}

void BreakCrate(const SpawnRequest& r)
{
    // Noise, points and shards belong to value1 == 1; with another value the contents still come
    // out, silently. Bit 8 of value2 means there is nothing to throw.
    if (r.value1 == 1) {
        PlaySound("wavCrate", -1250, SoundSpread(100), 12500, SoundRandom(3));
        Score(10);
        CrateShards(r.x, r.y);
    }
    if (!(r.value2 & 8))
        CrateContents(r.value2, r.x, r.y);
}

// ---------------------------------------------------------------------------
// Requests

// trunc(280 sin(angle°)).
int Wave(int angle) { return Sine(angle) / 65536; }

// value1 leaves out the two side splashes and value2 the middle one; with both set just the sound
// remains. If either is set the sound is played at a lower volume.
void Splash(const SpawnRequest& r)
{
    if (r.value1 || r.value2)
        PlaySound("wavSplash", -2000 + SoundSpread(250), SoundSpread(100), 32500 + SoundSpread(2500), 0);
    else
        PlaySound("wavSplash", -1000 + SoundSpread(250), SoundSpread(100), 22500 + SoundSpread(2500), 0);
    if (!r.value1) {
        Make(T::splashRight, r.x + 12, r.y - 72);
        Make(T::splashLeft, r.x - 92, r.y - 72);
    }
    if (!r.value2)
        Make(T::splash, r.x - 40, r.y);
}

void Hurt()
{
    PlaySound("wavAu", 0, SoundSpread(100), 45000, 0);
    PlaySound("wavAu", 0, SoundSpread(100), 35000, 2);
    PlaySound("wavAu", 0, SoundSpread(100), 25000, 4);
    PlaySound("wavDuck2", -100, SoundSpread(100), -114 + SoundSpread(5), 0);
    PlaySound("wavDuck2", 0, SoundSpread(100), -117 + SoundSpread(5), 2);
    // The hit that finds no hearts left is the fatal one: with 3 hearts the fourth hit takes
    // energy to -1. Dying sets it back to 0.
    if (--LevelWide.energy < 0)
        SetHeroMode(ModeDoomed, 0, 0);
}

void Sparkles(const SpawnRequest& r)
{
    if (r.value1)
        return;
    // Two waves of different speed, 30 and 22.5 ticks a turn, move the pair around the point on a
    // path that repeats after 90 ticks. The result is in quarter pixels: s stays within ±46 and t
    // within ±20.
    const int s = Wave(12 * LevelWide.frameCount) / 6;
    const int t = Wave(16 * LevelWide.frameCount) / 14;
    Make(T::sparkle, r.x - s / 2 + 25, r.y + (s + t) / 2 + 20);
    Make(T::sparkle, r.x + s + 25, r.y - (s + t) / 3 + 20);
}

void Debris(const SpawnRequest& r)
{
    // Pieces start 40 quarter pixels, or 10 pixels, apart. A count of zero makes no pieces, but
    // the ten crate sounds below still play.
    for (int i = 1; i <= r.value1; ++i)
        Make(T::crateDebris, r.x + 40 * (i - 1), r.y, Spread(3), GameRandom(3) - GameRandom(8), 1);
    for (int i = 0; i < 10; ++i)
        PlaySound("wavCrate", -1000 - SoundRandom(1000), SoundSpread(5000), 17000 + SoundSpread(7000), SoundRandom(30));
}

void Bubbles(const SpawnRequest& r)
{
    // The draw stands before the flag, so the game's generator advances even while bubbles are
    // held back. Turning the two around would change the random numbers that later objects get.
    if (GameRandom(3) != 0 || gSkipStars)
        return;
    if (GameRandom(100) > 75)
        PlaySound("wavDuck2", -400, SoundSpread(100), -114 + SoundSpread(5), 0);
    Make(T::bubble, r.x + Spread(28), r.y + GameRandom(4) - GameRandom(8));
}

void ObjectGone(const SpawnRequest& r)
{
    // The two values handled here are a platform, which gets its removal chime, and the arch,
    // which breaks into halves and dooms the duck whatever hearts he has. Other objects go
    // quietly.
    if (r.value2 == 64) {
        PlayPlatformChime(r.x, r.y, true);
    } else if (r.value2 == 139) {
        Make(T::archHalfLeft, r.x, r.y);
        Make(T::archHalfRight, r.x, r.y);
        Make(T::splash, r.x + 40, r.y + 28);
        PlaySound("wavSplash", -1000 + SoundSpread(250), SoundSpread(100), 20000, 0);
        PlaySound("wavXylofoon", 0, 0, -107, 14);
        PlaySound("wavXylofoon", 0, 0, -124, 15);
        PlaySound("wavXylofoon", 0, 0, -115, 15);
        SetHeroMode(ModeDoomed, 1, 32);
    }
}

void HandleRequest(const SpawnRequest& r)
{
    switch (r.kind) {
    case RequestHitStar:
        // The pitch argument moves by 3 for each stomp in the chain, from -105 at the start to
        // -132 at 9, so the player can hear the chain grow.
        PlaySound("wavHit", 0, SoundSpread(200), -105 - 3 * LevelWide.chainCount, 0);
        Make(T::hitStar, r.x, r.y);
        break;
    case RequestSplash: Splash(r); break;
    case RequestHurt: Hurt(); break;
    case RequestSparkles: Sparkles(r); break;
    case RequestDebris: Debris(r); break;
    case RequestCheckpoint: {
        const WorldPoint world = GetWorldOffset();
        // Quarter pixels become cells of 80 by 56, that is 20 by 14 pixels, and the check point is
        // set two columns to the left: x = 800 gives column 8.
        SetCheckpoint(r.x / 80 - 2, r.y / 56, world.x, world.y);
        break;
    }
    case RequestMessage: ShowMessage(r.value1, r.value2); break;
    case RequestOnGround:
        // While the star lasts, touching the ground doesn't break the stomp chain.
        if (Hero.starTimer == 0)
            LevelWide.chainCount = 0;
        break;
    case RequestBossHit: BossHit(r.x, r.y); break;
    case RequestLeftView:
        LevelWide.exitAdvance = 1;
        SetHeroMode(ModeLeaving, 0, 0);
        break;
    case RequestCurrentChime:
        PlaySound("wavXylofoon", -100, 0, -109, 0);
        PlaySound("wavXylofoon", -100, 0, -121, 2);
        break;
    case RequestBubbles: Bubbles(r); break;
    case RequestPuff: Make(T::bubble, r.x + Spread(12), r.y + Spread(4)); break;
    case RequestObjectGone: ObjectGone(r); break;
    case RequestPlunge:
        Make(T::splashRight, r.x, r.y - 72);
        Make(T::splashLeft, r.x - 80, r.y - 72);
        break;
    case RequestQuack: PlaySound("wavDuck1", -100, SoundSpread(100), -117 + SoundSpread(4), 0); break;
    case RequestLevelStart: StartStage(); break;
    case RequestLevelRestart: LevelWide.energy = GetCounter(CntMaxEnergy); break;
    case RequestPickUp: PickUp(r.value1); break;
    case RequestCrate: BreakCrate(r); break;
    default: break;
    }
}

// ---------------------------------------------------------------------------
// The tick's steps

void BossMusicStep()
{
    // A reference, so the countdown below changes the shared delay itself. Zero means nothing to
    // do, a positive value plays the flute lead-in, and -1 starts the boss track.
    int32_t& delay = bossMusicDelay;
    if (delay > 0) {
        // The flute swells until the delay is 70 and then fades, while the side changes every tick
        // and the pitch sinks. At 100, d is 30: volume -1050, pan 30000 to one side, pitch 40000.
        // At 70 it is -300, in the middle, at 28000.
        const int d = delay > 70 ? delay - 70 : 70 - delay;
        const int side = (LevelWide.frameCount & 1) ? -1 : 1;
        PlaySound("wavFlute", -25 * d - 300, side * 1000 * d, 400 * delay, 0);
        --delay;
        FadeMusicStep();
    } else if (delay == -1) {
        PlayMusic("boss", 23200);
        LevelWide.bossMusicOn = true;
        delay = 0;
    }
}

// The display was blanked: the title scene puts its frame back.
void DecorationStep()
{
    if (!DisplayCleared)
        return;
    if (DemoPlay)
        DrawFramedDecoration();
    // Cleared whether or not anything was drawn, so one blanking is answered once.
    DisplayCleared = false;
}

void FoundPercentStep()
{
    // Kept from the tick before, so that the chime and message at the end come on the change to
    // met and not on every tick after it.
    LevelWide.requirementMetBefore = LevelWide.requirementMet;
    const int total = LevelWide.coinsTotal + LevelWide.diamondsTotal;
    if (total > 0) {
        // Compares the percentage and the threshold the previous tick stored, so the exit opens
        // one tick after the last needed piece is counted. With 12 of 20 found the percentage is
        // 60, enough at the middle difficulty. The division rounds down: 59.9 counts as 59.
        LevelWide.requirementMet = LevelWide.foundPercent >= LevelWide.requiredPercent;
        LevelWide.foundPercent = (GetCounter(CntCoins) + GetCounter(CntDiamonds)) * 100 / total;
    } else {
        // Without coins or diamonds there is nothing to divide by; the percentage is 0 and
        // requirementMet keeps its value.
        LevelWide.foundPercent = 0;
    }
    LevelWide.requiredPercent = RequiredPercent();
    // The duck opens the exit by it.
    Hero.requirementMet = LevelWide.requirementMet;
    if (LevelWide.requirementMet && !LevelWide.requirementMetBefore) {
        const int pitches[7] = {-100, -95, -100, -102, -104, -105, -107};
        for (int i = 0; i < 7; ++i)
            PlaySound("wavXylofoon", 0, 0, pitches[i], 4 * i);
        ShowMessage(6, 0);
    }
}

void BonusWordStep()
{
    // The reward waits until all seven characters have become stars; the last letter turning upper
    // case in PickUp is not enough.
    if (std::strcmp(LevelWide.bonusWord, "*******") != 0)
        return;
    AddToCounter(CntLives, 1);
    Score(1000);
    PlaySoundCue(CueFluteRun);
    LevelWide.energy = GetCounter(CntMaxEnergy);
    // Putting the capitals back makes the test above fail on the next tick, so the life is given
    // once. PickUp leaves capitals alone, so the word stays complete.
    std::memcpy(LevelWide.bonusWord, "WOBBERT", 8);
}

void StarTrailStep()
{
    if (Hero.starTimer == 0 || gSkipStars)
        return;
    // The waves are worked out in whole pixels and multiplied by 4 for Make. A larger divisor
    // draws the trail closer to the duck, around a point 14 pixels above his feet. The second star
    // falls away once 200 ticks or fewer are left on the timer.
    const int k = BossStarTrailDivisor();
    const int s = Wave(15 * LevelWide.frameCount) / k;
    const int t = Wave(12 * LevelWide.frameCount) / k;
    const int x = Hero.X >> 2, y = Hero.Y >> 2;
    Make(T::starTrail, 4 * (x - s / 2), 4 * (y + (s + t) / 3 - 14));
    if (Hero.starTimer > 200)
        Make(T::starTrail, 4 * (x + s / 2), 4 * (y - t / 2 - 14));
}

void RequestStep()
{
    // The scan has to be rewound before the first request is fetched; RequestNone then ends the
    // loop.
    RestartRequestScan();
    for (SpawnRequest r = NextDueRequest(); r.kind != RequestNone; r = NextDueRequest())
        HandleRequest(r);
}

// --- The duck's special modes

uint16_t& ModeCounter() { return Hero.modeValues[1]; }
// The value the mode was given, read for the door of a dive and for the stages an exit advances.
// The neighbouring slot counts the mode's ticks.
int ModeParam() { return Hero.modeValues[0]; }
int HeroFeetX() { return Hero.X; }
int HeroFeetY() { return Hero.Y; }

void SplashAtFeet() { Make(T::splash, HeroFeetX() - 40, HeroFeetY()); }

// While he dives, comes up and dies the duck's own drawing stays away and
// the tick draws him, from the corner 10 px left of his middle and 27 px
// above his feet, facing the way he faced.
int CornerX() { return (Hero.X >> 2) - 10; }
int CornerY() { return (Hero.Y >> 2) - 27; }

void DrawDuck(const uint8_t* image, int width, int height, int x, int y)
{
    if (!image)
        return;
    if (Hero.facing == 1)
        DrawSprite(x, y, width, height, image, 0, false);
    else
        DrawSpriteMirrored(x, y, width, height, image, 0, false);
}
void DrawDuck(const HeroPicture& p, int x, int y) { DrawDuck(p.image, p.width, p.height, x, y); }

void DrawStanding(int x, int y)
{
    const HeroSequence& standing = HeroSprites[HeroStanding];
    if (standing.frames && standing.count > 0)
        DrawDuck(standing.frames[0].image, standing.frames[0].width, standing.frames[0].height, x, y);
}

// Standing, three tips forward a little lower, then upside down in three
// strips that sink and drift apart under the churning water.
void DrawDiving(int counter)
{
    const int x = CornerX(), y = CornerY();
    if (counter < 6) {
        DrawStanding(x, y);
        return;
    }
    if (counter < 24) {
        DrawDuck(HeroDivePoses[(counter - 6) / 6], x, y + 3);
        return;
    }
    // Each strip moves half of spread further from the one above, and spread stops at 8. At
    // counter 24 the gaps are 1 pixel; from counter 30 on they are 4, and the strips just sink
    // together.
    const int sink = counter - 22, spread = std::min(sink, 8);
    for (int i = 0; i < HeroDiveStripCount; ++i)
        DrawDuck(HeroDiveStrips[i], x, y - 14 + sink + 14 * i + i * spread / 2);
    // The churned water straddles the surface he went in at (his feet).
    DrawDuck(HeroWaterOverlay[LevelWide.frameCount & 1], x, y + 14);
}

void Diving()
{
    uint16_t& counter = ModeCounter();
    if (counter == 0) {
        SplashAtFeet();
        PlaySound("wavSplash", -1000 + SoundSpread(250), SoundSpread(100), 27000, 0);
    }
    DrawDiving(counter);
    // From counter 24 the duck sinks a pixel a tick below his place.
    const int sink = counter >= 24 ? counter - 22 : 0;
    // The top of the dive poses, 3 pixels below the standing corner, plus the same sink DrawDiving
    // uses. The two must agree, or the fade and the door would come out of step with the picture.
    const int drawnTop = (Hero.Y >> 2) - 27 + 3 + sink;
    // The closing fade is started once, on the tick the drawing passes the
    // view bottom. Asking for it again after it has run its course would
    // leave the stage before the door below is looked for.
    if (drawnTop > Camera.y + 168 && drawnTop - 1 <= Camera.y + 168)
        RequestFadeOut();
    // With the camera still this comes 24 ticks after the fade was asked for. The low four bits of
    // the parameter and the part above its low byte name the door; flipping bit 1 of the latter
    // pairs 0 with 2 and 1 with 3, so going through twice leads back.
    if (drawnTop > Camera.y + 192) {
        const int p = ModeParam();
        GoThroughDoor(p & 15, (p / 256) ^ 2, ModeSurfacing);
        return;
    }
    ++counter;
}

void Surfacing()
{
    uint16_t& counter = ModeCounter();
    // How far below his place he is drawn: he starts at the view's lower edge, Camera.y + 168, and
    // rises 4 pixels a tick. If he already stands within 6 pixels of that edge he is out at once.
    const int offset = Camera.y + 168 - (Hero.Y >> 2) - 4 * counter;
    if (offset > 6)
        DrawStanding(CornerX(), CornerY() + offset);
    // The window is four wide, as wide as one tick's rise, so with a still camera the splash is
    // made once.
    if (offset >= 12 && offset <= 15)
        SplashAtFeet();
    if (offset == 10)
        PlaySound("wavSplash", -1000 + SoundSpread(250), SoundSpread(100), 27000, 0);
    if (offset <= 6) {
        SetHeroMode(ModeLaunched, 25, 0);
        // Written after the call, so the mode ends this tick as ModeNormal and Surfacing isn't run
        // again.
        Hero.HeroMode = ModeNormal;
        Make(T::splashRight, HeroFeetX() + 40, HeroFeetY());
        Make(T::splashLeft, HeroFeetX() - 40, HeroFeetY());
        return;
    }
    ++counter;
}

void RequestDeathMusic()
{
    // Dying and Dead ask on every tick; the first request sets specialMusicOn, which keeps the
    // piece from being started over.
    if (!LevelWide.specialMusicOn && !InShowPlay())
        LevelMusicCommand(HookMusicDeath);
}

void Dying()
{
    gSkipStars = true;
    // Hearts may still be left when something other than a hit doomed him, or energy may be at -1
    // after Hurt.
    LevelWide.energy = 0;
    RequestDeathMusic();
    uint16_t& counter = ModeCounter();
    if (counter == 0) {
        PlaySound("wavAu", 0, SoundSpread(100), 20000, 5);
        PlaySound("wavAu", 0, SoundSpread(100), 15000, 6);
        PlaySound("wavDuck2", -200, SoundSpread(100), -118 + SoundSpread(5), 0);
        PlaySound("wavDuck2", -100, SoundSpread(100), -115 + SoundSpread(5), 2);
    }
    // Knocked up about 49 px and falling out of the view, knocked silly and
    // himself again by turns.
    const int n = counter;
    // A parabola in the tick number: 0 at the start, -48 at ticks 39 and 40, back to 2 at tick 80
    // and 260 at tick 139, well below the view.
    const int lift = (40 + (n + 1) * (n - 80) / 2) / 16;
    if ((n / 8) % 2 == 0)
        DrawDuck(HeroHurt, CornerX(), CornerY() + lift);
    else
        DrawStanding(CornerX(), CornerY() + lift);
    if (counter > 139) {
        Hero.HeroMode = ModeDead;
        // The mode is changed directly here, and Dead counts in the same slot, so it must be
        // cleared by hand.
        counter = 0;
        return;
    }
    ++counter;
}

void Dead()
{
    gSkipStars = true;
    RequestDeathMusic();
    uint16_t& counter = ModeCounter();
    // The count stands still at 123 until the death music has ended. The fade is then asked for
    // once, because the count moves on in the same tick, and has 28 ticks to run before the life
    // is taken.
    if (counter == 123) {
        if (IsMusicPlaying())
            return;
        RequestFadeOut();
    }
    if (counter >= 151) {
        LoseLife();
        SetHeroMode(ModeNormal, 0, 0);
        return;
    }
    ++counter;
}

void Leaving()
{
    uint16_t& counter = ModeCounter();
    if (counter == 5)
        Hero.starTimer = 0;
    if (counter == 10) {
        // With the music switched off, six flute notes spaced 6 ticks apart take the place of the
        // finish piece.
        if (!MusicOn) {
            const int pitches[6] = {-103, -105, -100, -103, -105, -108};
            for (int i = 0; i < 6; ++i)
                PlaySound("wavFlute", 0, 0, pitches[i], 6 * i);
        }
        if (!InShowPlay())
            LevelMusicCommand(HookMusicFinish);
    }
    // The walk holds for the finish music. The title scene and the
    // demonstration ask for none and keep their own piece playing, so there
    // nothing is waited for: otherwise the title would never hand over.
    if (counter == 222 && !InShowPlay() && IsMusicPlaying())
        return;
    // The wait is held at 222, one tick earlier, so the fade isn't asked for again while the music
    // plays. It gets 27 ticks before the stage is finished.
    if (counter == 223)
        RequestFadeOut();
    if (counter >= 250) {
        FinishLevel(LevelWide.exitAdvance);
        SetHeroMode(ModeNormal, 0, 0);
        return;
    }
    ++counter;
}

void HeroModeStep()
{
    // Cleared before the mode runs, so the flag holds for ticks in which Dying or Dead sets it.
    // StarTrailStep and Bubbles read it later in the same tick.
    gSkipStars = false;
    switch (Hero.HeroMode) {
    case ModeDiving: Diving(); break;
    case ModeSurfacing: Surfacing(); break;
    case ModeDying: Dying(); break;
    case ModeDead: Dead(); break;
    case ModeLeaving:
    case ModeWalkingOut: Leaving(); break;
    case ModeExitTouched:
        // The number of stages is saved before the walk begins, as Leaving reads it about 250
        // ticks later. The walk itself starts on the next tick with its counter at 0.
        LevelWide.exitAdvance = ModeParam();
        Hero.HeroMode = ModeWalkingOut;
        ModeCounter() = 0;
        break;
    default: break;
    }
}

} // namespace

int RequiredPercent()
{
    switch (GameSettings.Difficulty) {
    case 0: return 45;
    case 2: return 75;
    default: return 60;
    }
}

int StageCoinsTotal() { return LevelWide.coinsTotal; }
int StageDiamondsTotal() { return LevelWide.diamondsTotal; }
// With both totals at zero FoundPercentStep shows 0 percent and stops judging the requirement.
void ClearStageTotals()
{
    LevelWide.coinsTotal = 0;
    LevelWide.diamondsTotal = 0;
}

void LevelTick()
{
    ++LevelWide.frameCount;
    BossPaletteStep();
    BossMusicStep();
    DecorationStep();
    FoundPercentStep();
    // Must come before the star trail and the requests, which depend on the flag it sets.
    HeroModeStep();
    BonusWordStep();
    StarTrailStep();
    RequestStep();
}

void LevelMusicCommand(int mode)
{
    switch (mode) {
    case HookMusicLevelStart:
    case HookMusicRestart:
        // With the lives below zero the game is over, and no stage music is started.
        if (GetCounter(CntLives) < 0)
            return;
        // A restart during the boss track goes back to the remembered stage piece.
        if (mode == HookMusicRestart && LevelWide.bossMusicOn) {
            RecallMusic();
            LevelWide.bossMusicOn = false;
        }
        if (mode == HookMusicLevelStart)
            RememberMusic();
        if (std::strchr(MusicName, '_'))
            RecallMusic();
        PlayMusic();
        // Lets the next death ask for its music again.
        LevelWide.specialMusicOn = false;
        break;
    case HookMusicQuiet:
        LevelWide.specialMusicOn = false;
        LevelWide.bossMusicOn = false;
        break;
    case HookMusicDeath:
        PlayMusicVariant('F');
        LevelWide.specialMusicOn = true;
        break;
    case HookMusicFinish:
        PlayMusicVariant('S');
        LevelWide.specialMusicOn = true;
        break;
    default: break;
    }
}

void LevelTickHook(int mode)
{
    if (mode == HookTick) {
        LevelTick();
        // Cleared after the tick, so a boss set up by a scan between this tick and a level start
        // is still marked as new when ForgetEarlierBoss looks.
        Boss.setUpSinceTick = false;
    } else {
        if (mode == HookMusicLevelStart || mode == HookMusicQuiet)
            ForgetEarlierBoss();
        LevelMusicCommand(mode);
    }
}

} // namespace wob
