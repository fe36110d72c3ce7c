// The sound cues: each cue plays its notes with the sample, volume, pan,
// delay and pitch of its row, the random parts within their bounds, the
// duck's jumps and landings among them; the engine's callback reaches them;
// the platform chime is panned and pitched by where the platform lies.
#include "audio/Sound.h"
#include "content/level/SoundCues.h"
#include "data/Settings.h"
#include "play/Play.h"
#include "play/hero/Hero.h"
#include "play/objects/Objects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace wob;

namespace {

// One queued request in readable form. The pitch is the request's frequency: negative for a note
// number, positive for a rate in Hz. The defaulted comparison covers all fields, so whole lists
// can be compared at once.
struct Note {
    std::string sample;
    int volume, pan, delay, pitch;
    bool operator==(const Note&) const = default;
};

// Lists the occupied slots in slot order, which after ClearSounds is the order in which the notes
// were requested. The sample number is one above its index in WaveList, 0 being a free slot.
std::vector<Note> Queued()
{
    std::vector<Note> notes;
    for (const SoundRequest& r : SoundQueue)
        if (r.sample != 0)
            notes.push_back({WaveList[r.sample - 1].name, r.volume, r.pan, r.delay, r.frequency});
    return notes;
}

// random(n) always answers its highest value: ±n is then 0 and a late
// start is 2.
int Highest(int n) { return n - 1; }
// random(n) answers n - 1 and 0 in turn: ±n is n - 1.
int gTurn = 0;
// A ± part is the difference of two draws: for n = 100 they are 99 and 0, giving 99. The sign
// depends on the first draw falling on an even turn, so gTurn must be 0 before a cue is played.
int Alternating(int n) { return (gTurn++ % 2 == 0) ? n - 1 : 0; }

// Cues read global settings, hero, level and random source, so these are put into a known state
// before each test.
class SoundCues : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearSounds();
        GameSettings.PlaySound = true;
        SoundRandom = Highest;
        gTurn = 0;
        Hero = HeroState{};
        Level = LevelState{};
    }
    void TearDown() override
    {
        ClearSounds();
        // Later tests must not go on drawing from the fixed answers above.
        ResetSoundRandom();
        Hero = HeroState{};
        Level = LevelState{};
        // Drops the callback that a test may have registered.
        RegisterEngineEvent(nullptr);
    }
};

// A cue and the notes it must queue, in order. An empty list means that the cue plays nothing.
struct CueCase {
    const char* name;
    int32_t cue;
    std::vector<Note> notes;
};

// Expected with Highest in place, so each ± part is 0 and the rows show their middle values.
// Delays count updates: the flute run starts a note on every fourth one.
const std::vector<CueCase> CueCases = {
    {"jump", CueHeroJump, {{"wavJump", -500, 0, 0, 0}}},
    {"jump from water", CueHeroWaterJump, {{"wavWaterJump", -250, 0, 0, 0}, {"wavJump", -750, 0, 4, 0}}},
    {"landing", CueHeroLanding, {{"wavPlof", -1500, 0, 0, 16000}}},
    {"flute run", -2,
     {{"wavFlute", -900, 0, 0, -95}, {"wavFlute", -600, 0, 4, -100}, {"wavFlute", -300, 0, 8, -104},
      {"wavFlute", -100, 0, 12, -107}, {"wavFlute", 0, 0, 16, -112}}},
    {"xylophone run", -3,
     {{"wavXylofoon", -900, 0, 0, -95}, {"wavXylofoon", -600, 0, 4, -100}, {"wavXylofoon", -300, 0, 8, -104},
      {"wavXylofoon", -100, 0, 12, -107}, {"wavXylofoon", 0, 0, 16, -112}}},
    {"diamond", -4,
     {{"wavCoin2", -2000, 0, 0, -123}, {"wavCoin2", -1750, 0, 1, -115}, {"wavCoin", -1000, 0, 0, -72},
      {"wavCoin", -750, 0, 3, -79}, {"wavCoin", -500, 0, 6, -84}}},
    {"coin, late by 2", -5,
     {{"wavCoin2", -500, 0, 2, -121}, {"wavCoin", -1050, 0, 1, -72}, {"wavCoin2", -2000, 0, 7, -117},
      {"wavCoin2", -2250, 0, 10, -126}}},
    {"fountain", -9, {{"wavWaterJump", 0, 0, 0, 60000}, {"wavWaterJump", 0, 0, 1, 70000}}},
    {"check point", -11, {{"wavCheckPoint", 0, 0, 0, 0}}},
    {"letter", -18,
     {{"wavXylofoon", -100, 0, 0, -107}, {"wavXylofoon", -600, 0, 4, -99}, {"wavXylofoon", -100, 0, 8, -102},
      {"wavXylofoon", -100, 0, 12, -103}, {"wavXylofoon", -300, 0, 16, -107}}},
    {"Easter egg", -19,
     {{"wavFlute", -100, 0, 0, -107}, {"wavFlute", -100, 0, 8, -102}, {"wavFlute", -100, 0, 12, -103}}},
    {"switch block", -20, {{"wavXylofoon", -100, 0, 0, -122}}},
    {"a cue without notes", -7, {}},
    {"an unknown positive cue", CueHeroBase + 4, {}},
};

TEST_F(SoundCues, EveryCuePlaysItsRow)
{
    for (const CueCase& c : CueCases) {
        // Without this the notes of the previous cue would be listed too.
        ClearSounds();
        PlaySoundCue(c.cue);
        EXPECT_EQ(Queued(), c.notes) << c.name;
    }
}

TEST_F(SoundCues, StarClimbsFluteAndXylophoneTogether)
{
    PlaySoundCue(-12);
    const std::vector<Note> notes = Queued();
    // The loop below indexes up to notes[23], so a shorter list must end the test here.
    ASSERT_EQ(notes.size(), 24u);
    for (int i = 0; i < 12; ++i)
        for (const char* sample : {"wavFlute", "wavXylofoon"}) {
            // The two instruments alternate: flute at even positions, xylophone at odd ones.
            const Note& n = notes[2 * i + (std::string(sample) == "wavFlute" ? 0 : 1)];
            // Each step is 100 louder, 3 updates later and 2 semitones higher. The last, i = 11,
            // has volume -100, delay 33 and note 117.
            EXPECT_EQ(n, (Note{sample, 100 * i - 1200, 0, 3 * i, -95 - 2 * i})) << i;
        }
}

TEST_F(SoundCues, RandomPartsReachTheirBounds)
{
    SoundRandom = Alternating;
    // The duck's jump: pan ±100 at its widest.
    PlaySoundCue(CueHeroJump);
    EXPECT_EQ(Queued(), (std::vector<Note>{{"wavJump", -500, 99, 0, 0}}));
    // The coin's pan is one for the whole chord; its late start 0..2.
    ClearSounds();
    // Cues draw different numbers of times, so the turn is set back to make the first draw the
    // high one again.
    gTurn = 0;
    PlaySoundCue(-5);
    // The bound is 32000, so the widest pan is 31999. Finding it on all the notes shows that it
    // was drawn once and shared.
    for (const Note& n : Queued())
        EXPECT_EQ(n.pan, 31999) << n.sample;
    // The hedgehog's bounce keeps the pan it was given.
    ClearSounds();
    gTurn = 0;
    PlaySoundCue(-26, -4000);
    EXPECT_EQ(Queued(), (std::vector<Note>{{"wavPlof", -601, -4000, 0, -93}}));
}

TEST_F(SoundCues, EngineCallbackPlaysEventOneOnly)
{
    RegisterEngineEvent(LevelEngineEvent);
    SendSoundCue(CueHeroLanding);
    EXPECT_EQ(Queued().size(), 1u);
    // -11 is the check point cue, which would add a note if the callback took this event for a
    // sound cue. The count must stay at 1.
    int32_t a = -11, b = -11, c = 0, d = -11, e = -11;
    SendEngineEvent(EventMoveBossPart, a, b, c, d, e);
    EXPECT_EQ(Queued().size(), 1u);
}

TEST_F(SoundCues, NoSoundWithSoundSwitchedOff)
{
    GameSettings.PlaySound = false;
    PlaySoundCue(-2);
    EXPECT_TRUE(Queued().empty());
    // TearDown leaves the settings alone, so the switch is turned back on here.
    GameSettings.PlaySound = true;
}

// Places are given in pixels and scaled when the case is run.
struct ChimeCase {
    const char* name;
    int heroX, heroY; // pixels
    int cellX, cellY; // pixels
    bool removal;
    bool fading;
    std::vector<Note> notes;
};

// Pan is 100 for each pixel to the side: 30 px right gives 3000, and 400 px left is held at
// -10000. Height shifts the pitch: 100 px above the duck raises both notes by 3 semitones, and far
// below they drop by no more than 12, from 107 to 95.
const std::vector<ChimeCase> ChimeCases = {
    {"level with the duck", 100, 200, 100, 200, false, false,
     {{"wavFlute", -600, 0, 0, -107}, {"wavFlute", -550, 0, 8, -112}}},
    {"right and above", 100, 200, 130, 100, false, false,
     {{"wavFlute", -600, 3000, 0, -110}, {"wavFlute", -550, 3000, 8, -115}}},
    {"far left and far below: clamped", 500, 0, 100, 1000, false, false,
     {{"wavFlute", -600, -10000, 0, -95}, {"wavFlute", -550, -10000, 8, -100}}},
    {"removal swaps the pitches", 100, 200, 100, 200, true, false,
     {{"wavFlute", -600, 0, 0, -112}, {"wavFlute", -550, 0, 8, -107}}},
    {"no removal chime during a fade", 100, 200, 100, 200, true, true, {}},
    {"a spawn chime during a fade", 100, 200, 100, 200, false, true,
     {{"wavFlute", -600, 0, 0, -107}, {"wavFlute", -550, 0, 8, -112}}},
};

TEST_F(SoundCues, PlatformChime)
{
    for (const ChimeCase& c : ChimeCases) {
        ClearSounds();
        // Chimes need a live level, as the end of this test shows.
        Level.LevelLive = true;
        Level.FadeOut = c.fading;
        // Positions are held in quarter pixels, hence the factor 4 for hero and cell alike.
        Hero.X = 4 * c.heroX;
        Hero.Y = 4 * c.heroY;
        PlayPlatformChime(4 * c.cellX, 4 * c.cellY, c.removal);
        EXPECT_EQ(Queued(), c.notes) << c.name;
    }
    ClearSounds();
    // FadeOut is still set from the last case, but a spawn chime sounds during a fade, so the
    // silence here comes from LevelLive.
    Level.LevelLive = false;
    PlayPlatformChime(0, 0, false);
    EXPECT_TRUE(Queued().empty());
}

} // namespace
