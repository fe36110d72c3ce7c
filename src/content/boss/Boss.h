#pragma once
// The boss: a large body drifting through its arena with an arm that throws
// balls or bombs at the duck and eight balls circling it. Two map codes
// bring it: the entrance, where it crosses the scene behind the blocks
// while the sky darkens, and the fight itself. Eight landings on the body
// beat it; the body then drops out of the view and the stage is won.
//
// The parts are objects of the catalogue, but the body, the arm and the
// orbiting balls point at three writable copies of their types, patched at
// set-up: harmless and behind the blocks for the entrance, hurting (and the
// body a target to land on) for the fight.
#include <cstdint>

#include "play/objects/Objects.h"

namespace wob {

struct BossState {
    int32_t variant = 0;      // 1..3: the boss cell's modifier + 1; 0 before any boss came
    int32_t hits = 0;         // -1 during the entrance, 0..8 in the fight
    int32_t dropTimer = 0;    // orbiter updates until the next ball drops off
    int32_t armX = 0;         // the arm's x in pixels plus 16, refreshed by the arm every tick
    int32_t swing = 0;        // the orbit's sideways shift: 6, or 0 for the third boss
    int32_t sway = 0;         // 0..719, one step at every orbiter update
    int32_t paletteTimer = 0; // ticks left of the entrance's dark sky
    // Set by a boss set-up, cleared by every level tick: at a stage start it
    // tells whether the entry scan of this very stage brought the boss.
    bool setUpSinceTick = false;
    ObjectType bodyType;
    ObjectType armType;
    ObjectType orbiterType;
};

extern BossState Boss;

// Back to a stage without a boss.
void ResetBoss();

// A stage has started (its entry scan done): a boss left over from the
// stage before, say one quit during its entrance, is forgotten, so its
// palette countdown cannot paint the old sky into the new stage.
void ForgetEarlierBoss();

// Where a boss code lies: its cell, the modifier above it, and which way
// the middle of the view is (+1 right of the cell, -1 left).
struct BossCell {
    int column = 0;
    int row = 0;
    int code = 0;
    int modifier = 0;
    int toward = 1;
};
// The spawn scan met a boss code (entrance or fight). False when the body
// found no free slot; the cell is spent either way.
bool SetUpBoss(const BossCell& cell);

// One tick of a boss part (the object engine's boss-part event): `part` is
// its current form (the arm, an orbiting ball, or something else, which is
// left alone); x and y come in as the body's position and go out as the
// part's. Answers the form the part takes next (a dropping ball) or `part`.
const ObjectType* MoveBossPart(const ObjectType* part, int32_t& layer, int32_t& value, int32_t& x, int32_t& y);

// The duck landed on the body at (x, y) in quarter pixels.
void BossHit(int x, int y);

// The level tick's countdown of the entrance's palette: the sky's colours
// come back when it runs out.
void BossPaletteStep();

// The divisor of the star trail's swing: a little wider in the third
// boss's arena.
int BossStarTrailDivisor();

} // namespace wob
