#include "shell/RunnerOptions.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace wob {

namespace {

bool ParseLong(const std::string& s, long& out)
{
    if (s.empty())
        return false;
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 10);
    if (*end != 0)
        return false;
    out = v;
    return true;
}

bool ParseTimedFile(const std::string& s, TimedFile& out)
{
    const size_t colon = s.find(':');
    long t = 0;
    if (colon == std::string::npos || !ParseLong(s.substr(0, colon), t) || t < 1 || t > 1000000000L)
        return false;
    out.tick = static_cast<int>(t);
    out.path = s.substr(colon + 1);
    return !out.path.empty();
}

} // namespace

bool ParseRunnerOptions(int argc, const char* const* argv, RunnerOptions& o, std::string& error)
{
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--", 0) != 0)
            continue; // a game switch, or an argument the game ignores
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--frames") {
            if (!value(v))
                return false;
            if (!ParseLong(v, o.frames) || o.frames < 0) {
                error = "--frames takes a tick count, not '" + v + "'";
                return false;
            }
        } else if (a == "--program-dir") {
            if (!value(o.programDir))
                return false;
        } else if (a == "--start") {
            if (!value(v))
                return false;
            const size_t colon = v.find(':');
            const std::string set = v.substr(0, colon);
            long n = -1;
            const bool numberOk = colon != std::string::npos && ParseLong(v.substr(colon + 1), n);
            if (set == "training")
                o.startSet = StageSet::Training;
            else if (set == "main")
                o.startSet = StageSet::Main;
            else if (set == "expansion")
                o.startSet = StageSet::Expansion;
            else
                n = -1;
            const long last = o.startSet == StageSet::Training ? 1 : 17;
            if (!numberOk || n < 0 || n > last) {
                error = "--start takes training:0..1, main:0..17 or expansion:0..17, not '" + v + "'";
                return false;
            }
            o.start = true;
            o.startStage = static_cast<int>(n);
        } else if (a == "--input") {
            if (!value(o.inputFile))
                return false;
        } else if (a == "--snap" || a == "--present-snap") {
            if (!value(v))
                return false;
            TimedFile tf;
            if (!ParseTimedFile(v, tf)) {
                error = a + " takes TICK:FILE.png, not '" + v + "'";
                return false;
            }
            (a == "--snap" ? o.snaps : o.presentSnaps).push_back(tf);
        } else if (a == "--date") {
            if (!value(v))
                return false;
            int y = 0, m = 0, d = 0;
            char extra = 0;
            if (std::sscanf(v.c_str(), "%d-%d-%d%c", &y, &m, &d, &extra) != 3 || y < 1583 || y > 9999 || m < 1 ||
                m > 12 || d < 1 || d > 31) {
                error = "--date takes YYYY-MM-DD, not '" + v + "'";
                return false;
            }
            o.dateGiven = true;
            o.year = y;
            o.month = m;
            o.day = d;
        } else if (a == "--trace") {
            if (!value(o.traceFile))
                return false;
        } else {
            error = "unknown option " + a;
            return false;
        }
    }
    return true;
}

} // namespace wob
