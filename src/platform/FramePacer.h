#pragma once
// The frame timer of the window: the game runs at its nominal 70 steps a
// second whatever the display does. Steps are due on a fixed schedule counted
// from a start time, so a display that shows 60, 75 or 144 pictures a second
// (vsync on) or as many as it can (vsync off) changes how often a picture is
// shown, never how fast the game goes: when a present waited past the time
// of the next step, the steps that are due run back to back and only the
// last one is shown.
//
// No platform header: the clock is passed in, in units of `clockRate` a
// second, so the pacing can be checked on a simulated clock.
#include <cstdint>

namespace wob {

class FramePacer {
public:
    static constexpr int StepsPerSecond = 70;
    // After a stall (the machine was busy, a window was dragged) at most this
    // many steps are made up; the schedule then starts afresh, so the game
    // slows down instead of racing.
    static constexpr int MaxCatchUp = 4;

    explicit FramePacer(uint64_t clockRate);

    // The schedule starts at `now` (start-up, and the window becoming active
    // again: no steps are owed for the time it was inactive).
    void Restart(uint64_t now);
    // Steps due at `now`, taken off the schedule. 0: wait until NextDue().
    int TakeDue(uint64_t now);
    // When the next step is due.
    uint64_t NextDue() const;
    // Pushes the schedule back (Slow Down sleeps inside a step).
    void Delay(uint64_t clockUnits);

    // Counts one step run at `now`; the rate is measured over about a second.
    void CountStep(uint64_t now);
    // Steps per second over the last full measuring window (0 before one).
    int FrameRate() const { return frameRate_; }

    uint64_t ClockRate() const { return clockRate_; }

private:
    uint64_t clockRate_;
    uint64_t start_ = 0;
    uint64_t steps_ = 0;       // steps taken since start_
    uint64_t windowStart_ = 0;
    int windowSteps_ = 0;
    int frameRate_ = 0;
    bool measuring_ = false;
};

} // namespace wob
