#include "LegPlan.h"

#include <algorithm>

namespace wobroute {

LegPlan::LegPlan(int legs, int maxWiden, int maxBacks)
    : legs_(std::max(1, legs)), maxWiden_(std::max(1, maxWiden)), maxBacks_(maxBacks), widen_(legs_, 1)
{
}

void LegPlan::Searched(int arrivals)
{
    if (finished_ || gaveUp_)
        return;
    if (arrivals > 0) {
        if (leg_ + 1 >= legs_) {
            finished_ = true;
            return;
        }
        ++leg_;
        return;
    }
    if (widen_[leg_] * 2 <= maxWiden_) {
        widen_[leg_] *= 2;
        return;
    }
    // Back a leg, which is searched wider than before; the leg that failed
    // starts narrow again from its new roots. A leg already searched as
    // wide as a leg goes sends the search back one more; the first leg has
    // nothing before it.
    while (true) {
        if (leg_ == 0 || backs_ >= maxBacks_) {
            gaveUp_ = true;
            return;
        }
        ++backs_;
        widen_[leg_] = 1;
        --leg_;
        if (widen_[leg_] < maxWiden_ * 4) {
            widen_[leg_] *= 2;
            return;
        }
    }
}

} // namespace wobroute
