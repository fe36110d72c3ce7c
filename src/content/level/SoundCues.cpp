#include "content/level/SoundCues.h"

#include "content/boss/Boss.h"

#include "audio/Sound.h"
#include "play/Play.h"
#include "play/codes/EngineEvents.h"
#include "play/hero/Hero.h"

#include <algorithm>

namespace wob {

namespace {

uint32_t gSoundSeed = 12345;

int LocalRandom(int n)
{
    if (n <= 0)
        return 0;
    gSoundSeed = gSoundSeed * 1103515245u + 12345u;
    return static_cast<int>((gSoundSeed >> 16) % static_cast<uint32_t>(n));
}

int Random(int n) { return SoundRandom(n); }
// ±n: random(n) - random(n).
int Spread(int n) { return n > 0 ? Random(n) - Random(n) : 0; }

// How a note is panned.
enum class Pan : uint8_t {
    Fixed,   // panValue
    Jitter,  // ±panValue, drawn for each note
    Shared,  // ±panValue, drawn once for the whole cue
    Bounce,  // the bouncing object's place on screen
};

// One note of a cue. A note with repeat > 1 plays that many times, each step
// adding the steps to volume, delay and pitch; the notes of a cue with
// repeats are interleaved step by step.
struct CueNote {
    int32_t cue;
    const char* sample;
    int volume;
    int volumeSpread = 0;  // ± on the volume
    Pan pan = Pan::Fixed;
    int panValue = 0;
    int delay = 0;
    bool sharedDelay = false; // plus b = random(3), drawn once for the cue
    int pitch = 0;
    int pitchSpread = 0;   // ± on the pitch
    int repeat = 1;
    int volumeStep = 0, delayStep = 0, pitchStep = 0;
};

const CueNote CueNotes[] = {
    // The duck.
    {.cue = CueHeroJump, .sample = "wavJump", .volume = -500, .pan = Pan::Jitter, .panValue = 100},
    {.cue = CueHeroWaterJump, .sample = "wavWaterJump", .volume = -250, .pan = Pan::Jitter, .panValue = 100},
    {.cue = CueHeroWaterJump, .sample = "wavJump", .volume = -750, .pan = Pan::Jitter, .panValue = 100, .delay = 4},
    {.cue = CueHeroLanding, .sample = "wavPlof", .volume = -1500, .pan = Pan::Jitter, .panValue = 100, .pitch = 16000},
    // Extra life, and the flute run of the rewards.
    {.cue = -2, .sample = "wavFlute", .volume = -900, .delay = 0, .pitch = -95},
    {.cue = -2, .sample = "wavFlute", .volume = -600, .delay = 4, .pitch = -100},
    {.cue = -2, .sample = "wavFlute", .volume = -300, .delay = 8, .pitch = -104},
    {.cue = -2, .sample = "wavFlute", .volume = -100, .delay = 12, .pitch = -107},
    {.cue = -2, .sample = "wavFlute", .volume = 0, .delay = 16, .pitch = -112},
    // Heart, and the xylophone run of the rewards.
    {.cue = -3, .sample = "wavXylofoon", .volume = -900, .delay = 0, .pitch = -95},
    {.cue = -3, .sample = "wavXylofoon", .volume = -600, .delay = 4, .pitch = -100},
    {.cue = -3, .sample = "wavXylofoon", .volume = -300, .delay = 8, .pitch = -104},
    {.cue = -3, .sample = "wavXylofoon", .volume = -100, .delay = 12, .pitch = -107},
    {.cue = -3, .sample = "wavXylofoon", .volume = 0, .delay = 16, .pitch = -112},
    // Diamond: the whole chord from one side.
    {.cue = -4, .sample = "wavCoin2", .volume = -2000, .pan = Pan::Shared, .panValue = 32000, .delay = 0, .pitch = -123},
    {.cue = -4, .sample = "wavCoin2", .volume = -1750, .pan = Pan::Shared, .panValue = 32000, .delay = 1, .pitch = -115},
    {.cue = -4, .sample = "wavCoin", .volume = -1000, .pan = Pan::Shared, .panValue = 32000, .delay = 0, .pitch = -72},
    {.cue = -4, .sample = "wavCoin", .volume = -750, .pan = Pan::Shared, .panValue = 32000, .delay = 3, .pitch = -79},
    {.cue = -4, .sample = "wavCoin", .volume = -500, .pan = Pan::Shared, .panValue = 32000, .delay = 6, .pitch = -84},
    // Coin: its bell notes start a little late, by chance.
    {.cue = -5, .sample = "wavCoin2", .volume = -500, .pan = Pan::Shared, .panValue = 32000, .delay = 0, .sharedDelay = true, .pitch = -121},
    {.cue = -5, .sample = "wavCoin", .volume = -1050, .pan = Pan::Shared, .panValue = 32000, .delay = 1, .pitch = -72},
    {.cue = -5, .sample = "wavCoin2", .volume = -2000, .pan = Pan::Shared, .panValue = 32000, .delay = 5, .sharedDelay = true, .pitch = -117},
    {.cue = -5, .sample = "wavCoin2", .volume = -2250, .pan = Pan::Shared, .panValue = 32000, .delay = 8, .sharedDelay = true, .pitch = -126},
    // Fountains, jets, bump blocks.
    {.cue = -9, .sample = "wavWaterJump", .volume = 0, .pan = Pan::Jitter, .panValue = 100, .delay = 0, .pitch = 60000},
    {.cue = -9, .sample = "wavWaterJump", .volume = 0, .pan = Pan::Jitter, .panValue = 100, .delay = 1, .pitch = 70000},
    // Check point.
    {.cue = -11, .sample = "wavCheckPoint", .volume = 0},
    // Star: flute and xylophone climbing together.
    {.cue = -12, .sample = "wavFlute", .volume = -1200, .pitch = -95, .repeat = 12, .volumeStep = 100, .delayStep = 3, .pitchStep = -2},
    {.cue = -12, .sample = "wavXylofoon", .volume = -1200, .pitch = -95, .repeat = 12, .volumeStep = 100, .delayStep = 3, .pitchStep = -2},
    // Letters.
    {.cue = -18, .sample = "wavXylofoon", .volume = -100, .delay = 0, .pitch = -107},
    {.cue = -18, .sample = "wavXylofoon", .volume = -600, .delay = 4, .pitch = -99},
    {.cue = -18, .sample = "wavXylofoon", .volume = -100, .delay = 8, .pitch = -102},
    {.cue = -18, .sample = "wavXylofoon", .volume = -100, .delay = 12, .pitch = -103},
    {.cue = -18, .sample = "wavXylofoon", .volume = -300, .delay = 16, .pitch = -107},
    // Easter eggs.
    {.cue = -19, .sample = "wavFlute", .volume = -100, .delay = 0, .pitch = -107},
    {.cue = -19, .sample = "wavFlute", .volume = -100, .delay = 8, .pitch = -102},
    {.cue = -19, .sample = "wavFlute", .volume = -100, .delay = 12, .pitch = -103},
    // Switch blocks.
    {.cue = -20, .sample = "wavXylofoon", .volume = -100, .pitch = -122},
    // The hedgehog's bounce, from where it bounces.
    {.cue = -26, .sample = "wavPlof", .volume = -700, .volumeSpread = 100, .pan = Pan::Bounce, .pitch = -100, .pitchSpread = 8},
};

} // namespace

int (*SoundRandom)(int n) = LocalRandom;

void ResetSoundRandom()
{
    SoundRandom = LocalRandom;
    gSoundSeed = 12345;
}

void PlaySoundCue(int32_t cue, int32_t bouncePan)
{
    int longest = 0;
    bool panShared = false, startLate = false;
    for (const CueNote& note : CueNotes)
        if (note.cue == cue) {
            longest = std::max(longest, note.repeat);
            panShared = panShared || note.pan == Pan::Shared;
            startLate = startLate || note.sharedDelay;
        }
    // Drawn once for the cue: the side the chord comes from and the late start.
    const int sharedPan = panShared ? Spread(32000) : 0;
    const int lateStart = startLate ? Random(3) : 0;
    for (int step = 0; step < longest; ++step)
        for (const CueNote& note : CueNotes) {
            if (note.cue != cue || step >= note.repeat)
                continue;
            int pan = note.panValue;
            switch (note.pan) {
            case Pan::Fixed: break;
            case Pan::Jitter: pan = Spread(note.panValue); break;
            case Pan::Shared: pan = sharedPan; break;
            case Pan::Bounce: pan = bouncePan; break;
            }
            const int volume = note.volume + step * note.volumeStep + Spread(note.volumeSpread);
            const int delay = note.delay + step * note.delayStep + (note.sharedDelay ? lateStart : 0);
            const int pitch = note.pitch + step * note.pitchStep + Spread(note.pitchSpread);
            PlaySound(note.sample, volume, pan, pitch, delay);
        }
}

void PlayPlatformChime(int x, int y, bool removal)
{
    if (!Level.LevelLive || (removal && (Level.FadeIn || Level.FadeOut)))
        return;
    const int pan = std::clamp(((x >> 2) - (Hero.X >> 2)) * 100, -10000, 10000);
    const int rise = std::clamp(((Hero.Y >> 2) - (y >> 2)) / 32, -12, 12);
    const int first = -rise - 107, second = -rise - 112;
    PlaySound("wavFlute", -600, pan, removal ? second : first, 0);
    PlaySound("wavFlute", -550, pan, removal ? first : second, 8);
}

void LevelEngineEvent(uint8_t event, int32_t& a, int32_t& b, int32_t& c, int32_t& d, int32_t& e)
{
    if (event == EventSoundCue)
        PlaySoundCue(a, c);
    else if (event == EventMoveBossPart)
        EngineEventType = MoveBossPart(EngineEventType, b, c, d, e);
}

} // namespace wob
