// The frame timer's pacing, run against simulated displays: whatever the
// refresh rate, with or without waiting for the vertical blank, the game
// makes 70 steps a second; Slow Down stretches every step; a machine too
// slow for 70 steps slows the game without racing to catch up.
#include "platform/FramePacer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace wob;

namespace {

constexpr uint64_t Rate = 1'000'000; // the simulated clock counts microseconds

struct Display {
    double refreshHz;  // 0: presents never wait
    double stepMs;     // time one game step takes
    double presentMs;  // time a present takes when it does not wait
    double slowDownMs; // Slow Down's sleep per step
};

struct Outcome {
    double stepsPerSecond;
    double presentsPerSecond;
    int largestBurst;
    int measuredRate;
};

// The window's main loop: wait for the next step, run the steps that are
// due, show the last one. Waiting is done in whole milliseconds (at least
// one), as the event wait of the real loop does.
Outcome Simulate(const Display& d, double seconds = 20)
{
    FramePacer pacer(Rate);
    const uint64_t end = static_cast<uint64_t>(seconds * Rate);
    uint64_t t = 0;
    pacer.Restart(t);
    long steps = 0, presents = 0;
    int burst = 0;
    const auto us = [](double ms) { return static_cast<uint64_t>(std::llround(ms * 1000)); };
    while (t < end) {
        const int due = pacer.TakeDue(t);
        if (due == 0) {
            const uint64_t next = pacer.NextDue();
            t += std::max<uint64_t>(1000, (next - t) / 1000 * 1000);
            continue;
        }
        burst = std::max(burst, due);
        for (int i = 0; i < due; ++i) {
            t += us(d.stepMs);
            if (d.slowDownMs > 0) {
                t += us(d.slowDownMs);
                pacer.Delay(us(d.slowDownMs));
            }
            ++steps;
            pacer.CountStep(t);
        }
        if (d.refreshHz > 0) {
            const double period = Rate / d.refreshHz;
            t = static_cast<uint64_t>(std::ceil((t + 1) / period) * period); // the next vertical blank
        } else {
            t += us(d.presentMs);
        }
        ++presents;
    }
    return Outcome{steps / seconds, presents / seconds, burst, pacer.FrameRate()};
}

} // namespace

TEST(FramePacer, SeventyStepsOnAnyDisplay)
{
    struct Case {
        const char* what;
        Display display;
        double maxPresents;
    };
    const Case cases[] = {
        {"60 Hz, vsync", {60, 0.5, 0, 0}, 60.5},
        {"75 Hz, vsync", {75, 0.5, 0, 0}, 70.5},
        {"144 Hz, vsync", {144, 0.5, 0, 0}, 70.5},
        {"50 Hz, vsync", {50, 0.5, 0, 0}, 50.5},
        {"vsync off", {0, 0.5, 0.2, 0}, 70.5},
        {"vsync off, slow present", {0, 2, 9, 0}, 70.5},
        {"60 Hz, heavy steps", {60, 6, 0, 0}, 60.5},
    };
    for (const Case& c : cases) {
        const Outcome o = Simulate(c.display);
        EXPECT_NEAR(o.stepsPerSecond, 70, 0.5) << c.what;
        EXPECT_LE(o.presentsPerSecond, c.maxPresents) << c.what;
        EXPECT_GE(o.presentsPerSecond, std::min(c.maxPresents, 70.0) - 3) << c.what;
        EXPECT_LE(o.largestBurst, 2) << c.what;
        EXPECT_NEAR(o.measuredRate, 70, 1) << c.what;
    }
}

TEST(FramePacer, SlowDownStretchesEveryStep)
{
    for (double sleep : {5.0, 25.0, 50.0}) {
        const Outcome o = Simulate(Display{60, 0.5, 0, sleep});
        const double expected = 1000 / (1000.0 / 70 + sleep);
        EXPECT_NEAR(o.stepsPerSecond, expected, expected * 0.1) << sleep << " ms";
    }
}

TEST(FramePacer, TooSlowAMachineSlowsTheGameDown)
{
    // Each step takes 25 ms: at most 40 steps a second fit. The loop makes
    // up a few steps, then starts the schedule afresh instead of running
    // ever longer bursts.
    const Outcome o = Simulate(Display{0, 25, 1, 0});
    EXPECT_LE(o.largestBurst, FramePacer::MaxCatchUp);
    EXPECT_NEAR(o.stepsPerSecond, 1000 / 26.0, 3);
}

TEST(FramePacer, ScheduleAndRestart)
{
    FramePacer pacer(70'000); // 1000 clock units a step
    pacer.Restart(5000);
    EXPECT_EQ(pacer.TakeDue(4999), 0) << "before the start";
    EXPECT_EQ(pacer.TakeDue(5000), 1);
    EXPECT_EQ(pacer.TakeDue(5999), 0);
    EXPECT_EQ(pacer.NextDue(), 6000u);
    EXPECT_EQ(pacer.TakeDue(8000), 3) << "steps 1, 2 and 3 were due";
    EXPECT_EQ(pacer.NextDue(), 9000u);
    pacer.Delay(500);
    EXPECT_EQ(pacer.NextDue(), 9500u);
    EXPECT_EQ(pacer.TakeDue(9499), 0);
    // A long stall: a single step, and the schedule counts from now.
    EXPECT_EQ(pacer.TakeDue(1'000'000), 1);
    EXPECT_EQ(pacer.NextDue(), 1'001'000u);
    // Coming back after the window was inactive: nothing owed.
    pacer.Restart(2'000'000);
    EXPECT_EQ(pacer.TakeDue(2'000'500), 1);
    EXPECT_EQ(pacer.FrameRate(), 0) << "no full second measured";
}
