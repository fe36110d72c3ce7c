#pragma once
// Hero modes: what the duck is doing besides ordinary play (HeroState::
// HeroMode). The hero sets some himself (diving, dying, the exit); the level
// content sets the others with SetHeroMode and runs the animations of the
// special ones in its tick; the play step reads the mode for Esc and for
// the drawing order of a death.
#include <cstdint>

namespace wob {

enum HeroModeCode : uint8_t {
    ModeNormal = 0,
    // Pressed down on a dive spot: he sinks out of view and comes out of the
    // spot's partner.
    ModeDiving = 1,
    // Rising out of the water at the other end of a dive.
    ModeSurfacing = 2,
    // A push from the level content: SetHeroMode launches him.
    ModeLaunched = 5,
    // A death asked for by the level content: at once (second value 0) or
    // when a countdown of that many frames runs out; he stays in normal
    // play meanwhile.
    ModeDoomed = 6,
    ModeDying = 7,
    ModeDead = 8,
    // Walking out of the stage (after the exit, or when the boss falls).
    ModeLeaving = 9,
    // Touched an open exit.
    ModeExitTouched = 10,
    ModeWalkingOut = 11,
};

// Esc may end the level except while he dies or leaves.
constexpr bool HeroModeMayBeInterrupted(int mode) { return mode < ModeDoomed || mode > ModeWalkingOut; }
// A death, coming or under way.
constexpr bool HeroModeIsDeath(int mode) { return mode == ModeDoomed || mode == ModeDying || mode == ModeDead; }
// He moves by his speed only in these modes.
constexpr bool HeroModeMoves(int mode)
{
    return mode == ModeNormal || mode == ModeLeaving || mode == ModeExitTouched || mode == ModeWalkingOut;
}

// The sub-mode of a death: how it is shown.
enum HeroDeathKind : uint8_t {
    // Shown in front of the level's foreground.
    DeathInFront = 0,
    // With a cry of hurt, from further on in the death, behind the level's
    // foreground (a deadly cell with modifier 1 above it, the arch).
    DeathBehindForeground = 1,
};

} // namespace wob
