#pragma once
// The game's sound cues: what a jump, a landing, a coin, a diamond, a heart
// or a switch sounds like. Objects play their type's cue when they change
// form in view, the duck plays his own three, and the level tick plays the
// runs of the rewards. Each cue is a short figure of notes on the sound
// queue.
#include <cstdint>

namespace wob {

// The duck's own cues (the objects' cues are negative).
constexpr int32_t CueHeroBase = 268435456;
constexpr int32_t CueHeroJump = CueHeroBase + 1;
constexpr int32_t CueHeroWaterJump = CueHeroBase + 2;
constexpr int32_t CueHeroLanding = CueHeroBase + 3;
// Reward runs the level tick plays itself.
constexpr int32_t CueFluteRun = -2;
constexpr int32_t CueXylophoneRun = -3;

// Plays a cue; bouncePan is the pan of an object bouncing on screen (the
// hedgehog's bounce). Cues without notes are silent.
void PlaySoundCue(int32_t cue, int32_t bouncePan = 0);

// The chime of a platform appearing (or, removal set, going) at the cell
// corner (x, y) in quarter pixels, panned and pitched by where it lies from
// the duck; only while the level is live, and not at all on a removal
// during a fade.
void PlayPlatformChime(int x, int y, bool removal);

// The object engine's callback: event 0 moves a boss part, event 1 plays a
// sound cue.
void LevelEngineEvent(uint8_t event, int32_t& a, int32_t& b, int32_t& c, int32_t& d, int32_t& e);

// The random numbers that only shape sounds: random(n), 0..n-1. Replays do
// not depend on them, so they need not come from the game's generator;
// tests put in their own.
extern int (*SoundRandom)(int n);
void ResetSoundRandom();

} // namespace wob
