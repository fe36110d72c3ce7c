#pragma once
// The designer's steering for the route finder: places in the stage's grid
// the duck should pass, in order, written beside the stage source.
//
//   # comment
//   waypoint COL ROW         pass near this cell
//   collect COL ROW          go and pick up what lies here (a waypoint the
//                            search may not skip for a quicker way)
//   keys COL ROW KEYS TICKS  once he stands in this cell, hold KEYS for
//                            TICKS ticks whatever the search would try: a
//                            run-up, a leap or a wait it does not find by
//                            itself. KEYS are right, left, run, down and
//                            jump joined by '+'; jump is held the whole
//                            stretch, jump:N only its first N ticks.
//
// Each line is a leg of the search: the finder goes from one to the next.
#include <string>
#include <vector>

namespace wobroute {

// The keys a stretch of play holds.
enum SegmentKey : unsigned { HoldRight = 1, HoldLeft = 2, HoldRun = 4, HoldDown = 8 };

struct Segment {
    unsigned held = 0; // SegmentKey bits
    int jumpTicks = 0; // the jump key is pressed at the start and held this long
    int length = 0;    // ticks
};

struct Waypoint {
    int column = 0, row = 0;
    bool collect = false;
    bool forced = false; // a keys line: keys is played once he is here
    Segment keys;
    int line = 0; // where it was written
};

// False with "FILE:LINE:COLUMN: why" in error when a line cannot be read.
bool ParseRouteHints(const std::string& text, const std::string& file, std::vector<Waypoint>& hints,
                     std::string& error);
bool LoadRouteHints(const std::string& path, std::vector<Waypoint>& hints, std::string& error);

} // namespace wobroute
