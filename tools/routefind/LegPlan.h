#pragma once
// The bookkeeping of a search made leg by leg: from one waypoint to the
// next, the few best arrivals of a leg are the roots of the next one. A leg
// that arrives nowhere is searched again wider; once it is as wide as it
// may be, the search goes back a leg and asks that one for more (and more
// varied) arrivals, since the way on may need one it dropped. The plan only
// says which leg to search next and how wide; the finder keeps the ways.
#include <vector>

namespace wobroute {

class LegPlan {
public:
    // legs: the number of legs (waypoints and the last leg to the exit);
    // maxWiden: the widest a leg is searched again, as a factor of the first
    // width (a leg gone back to gets up to four times wider still);
    // maxBacks: how often the search may go back before giving up.
    LegPlan(int legs, int maxWiden = 4, int maxBacks = 6);

    int Leg() const { return leg_; }
    // The width of the next search of the current leg, as a factor.
    int Widen() const { return widen_[leg_]; }
    bool Finished() const { return finished_; }
    bool GaveUp() const { return gaveUp_; }
    int Backs() const { return backs_; }

    // The current leg was searched and arrived this many times: on to the
    // next leg, again wider, or back a leg.
    void Searched(int arrivals);

private:
    int legs_, maxWiden_, maxBacks_;
    int leg_ = 0, backs_ = 0;
    bool finished_ = false, gaveUp_ = false;
    std::vector<int> widen_;
};

} // namespace wobroute
