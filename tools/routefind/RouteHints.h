#pragma once
// The designer's steering for the route finder: places in the stage's grid
// the duck should pass, in order, written beside the stage source.
//
//   # comment
//   waypoint COL ROW    pass near this cell
//   collect COL ROW     go and pick up what lies here (a waypoint the
//                       search may not skip for a quicker way)
#include <string>
#include <vector>

namespace wobroute {

struct Waypoint {
    int column = 0, row = 0;
    bool collect = false;
    int line = 0; // where it was written
};

// False with "FILE:LINE:COLUMN: why" in error when a line cannot be read.
bool ParseRouteHints(const std::string& text, const std::string& file, std::vector<Waypoint>& hints,
                     std::string& error);
bool LoadRouteHints(const std::string& path, std::vector<Waypoint>& hints, std::string& error);

} // namespace wobroute
