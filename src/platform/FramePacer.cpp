#include "platform/FramePacer.h"

namespace wob {

FramePacer::FramePacer(uint64_t clockRate) : clockRate_(clockRate ? clockRate : 1) {}

void FramePacer::Restart(uint64_t now)
{
    start_ = now;
    steps_ = 0;
}

int FramePacer::TakeDue(uint64_t now)
{
    if (now < start_)
        return 0;
    // Step k (from 0) is due at start_ + k / 70 s.
    const uint64_t reached = (now - start_) * StepsPerSecond / clockRate_ + 1;
    if (reached <= steps_)
        return 0;
    uint64_t due = reached - steps_;
    if (due > MaxCatchUp) {
        Restart(now);
        due = 1;
    }
    steps_ += due;
    return static_cast<int>(due);
}

uint64_t FramePacer::NextDue() const
{
    // The first clock value at which step steps_ is due (rounded up).
    return start_ + (steps_ * clockRate_ + StepsPerSecond - 1) / StepsPerSecond;
}

void FramePacer::Delay(uint64_t clockUnits) { start_ += clockUnits; }

void FramePacer::CountStep(uint64_t now)
{
    if (!measuring_ || now < windowStart_) {
        measuring_ = true;
        windowStart_ = now;
        windowSteps_ = 0;
    }
    ++windowSteps_;
    const uint64_t elapsed = now - windowStart_;
    if (elapsed >= clockRate_) {
        // Steps counted between the window's first and last step: one fewer
        // intervals than steps.
        frameRate_ = static_cast<int>(((windowSteps_ - 1) * clockRate_ + elapsed / 2) / elapsed);
        windowStart_ = now;
        windowSteps_ = 1;
    }
}

} // namespace wob
