/*
 * Turns route hint text into waypoints line by line, stopping at the first line it cannot read;
 * the loader reads the whole file into memory and hands it to the parser.
 */
#include "RouteHints.h"

#include <fstream>
#include <sstream>

namespace wobroute {

// Waypoints are appended to what hints already holds, and those from lines before a bad one stay
// there on a false return.
bool ParseRouteHints(const std::string& text, const std::string& file, std::vector<Waypoint>& hints,
                     std::string& error)
{
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        // Counting \r as blank lets an empty line with a Windows line ending be skipped instead of
        // failing as an unknown verb.
        const size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#')
            continue;
        auto fail = [&](size_t at, const std::string& why) {
            error = file + ":" + std::to_string(lineNo) + ":" + std::to_string(at + 1) + ": " + why;
            return false;
        };
        std::istringstream words(line);
        std::string verb;
        words >> verb;
        if (verb != "waypoint" && verb != "collect")
            return fail(first, "expected 'waypoint' or 'collect', not '" + verb + "'");
        Waypoint w;
        w.collect = verb == "collect";
        w.line = lineNo;
        std::string rest;
        // The error points just past the verb even when the row is at fault: "waypoint 5 x"
        // reports column 10.
        if (!(words >> w.column >> w.row) || w.column < 0 || w.row < 0)
            return fail(first + verb.size() + 1, verb + " takes a column and a row, both from 0 on");
        if (words >> rest)
            return fail(line.find(rest, first + verb.size()), "unexpected '" + rest + "' after the row");
        hints.push_back(w);
    }
    return true;
}

bool LoadRouteHints(const std::string& path, std::vector<Waypoint>& hints, std::string& error)
{
    std::ifstream f(path);
    if (!f) {
        error = path + ": cannot read the route hints";
        return false;
    }
    std::stringstream ss;
    ss << f.rdbuf();
    return ParseRouteHints(ss.str(), path, hints, error);
}

} // namespace wobroute
