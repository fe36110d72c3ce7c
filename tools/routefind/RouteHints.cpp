/*
 * Turns the text of a hints file into Waypoint records, one for each line that is neither blank
 * nor a comment, and stops at the first line it cannot read. The loader reads the file whole and
 * passes it to the line parser, which splits each line into words, checks them from left to right
 * and appends the result to the caller's list. Each word keeps its offset in the line, so that an
 * error can name the column of the part at fault.
 */
#include "RouteHints.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace wobroute {

namespace {

// The words of a line with the column each starts at.
struct Word {
    std::string text;
    size_t at = 0;
};

// A carriage return counts as a blank, so lines ending in CRLF read the same. No word is ever
// empty, which the caller relies on when it looks at a word's first character. "keys 5 3" gives
// the offsets 0, 5 and 7.
std::vector<Word> Words(const std::string& line)
{
    std::vector<Word> words;
    size_t i = 0;
    while (true) {
        i = line.find_first_not_of(" \t\r", i);
        if (i == std::string::npos)
            break;
        size_t end = line.find_first_of(" \t\r", i);
        if (end == std::string::npos)
            end = line.size();
        words.push_back({line.substr(i, end - i), i});
        i = end;
    }
    return words;
}

// Digits only, so a sign fails, and at most six of them, so atoi cannot overflow. On failure value
// keeps what it held.
bool Number(const std::string& text, int& value)
{
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 6)
        return false;
    value = std::atoi(text.c_str());
    return true;
}

// "right+run+jump:12" into a segment; the why when it cannot be read, with
// the offset of the part at fault in the word.
bool ParseKeys(const std::string& text, Segment& seg, std::string& why, size_t& at)
{
    size_t start = 0;
    bool jump = false;
    // The bound takes in the end of the text to catch a trailing '+': for "run+" the second pass
    // starts at 4, finds an empty key and fails.
    while (start <= text.size()) {
        size_t end = text.find('+', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string key = text.substr(start, end - start);
        at = start;
        unsigned bit = 0;
        if (key == "right")
            bit = HoldRight;
        else if (key == "left")
            bit = HoldLeft;
        else if (key == "run")
            bit = HoldRun;
        else if (key == "down")
            bit = HoldDown;
        else if (key == "jump" || key.rfind("jump:", 0) == 0) {
            if (jump) {
                why = "jump is given twice";
                return false;
            }
            jump = true;
            seg.jumpTicks = -1; // the whole stretch
            // The size is tested first because substr(5) would throw on a plain "jump". "jump:"
            // leaves an empty number, which is refused.
            if (key.size() > 4 && (!Number(key.substr(5), seg.jumpTicks) || seg.jumpTicks == 0)) {
                why = "jump:N takes a number of ticks from 1 on, not '" + key.substr(5) + "'";
                return false;
            }
        } else {
            why = "expected right, left, run, down or jump, not '" + key + "'";
            return false;
        }
        // Jump has no bit in held; its repeats are caught by the flag above.
        if (bit != 0 && (seg.held & bit) != 0) {
            why = key + " is given twice";
            return false;
        }
        seg.held |= bit;
        start = end + 1;
    }
    if ((seg.held & HoldRight) && (seg.held & HoldLeft)) {
        at = 0;
        why = "right and left cannot be held together";
        return false;
    }
    return true;
}

} // namespace

// Hints are appended to what the list already holds, and those read before a bad line stay in it
// when this answers false.
bool ParseRouteHints(const std::string& text, const std::string& file, std::vector<Waypoint>& hints,
                     std::string& error)
{
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        const std::vector<Word> words = Words(line);
        if (words.empty() || words[0].text[0] == '#')
            continue;
        auto fail = [&](size_t at, const std::string& why) {
            error = file + ":" + std::to_string(lineNo) + ":" + std::to_string(at + 1) + ": " + why;
            return false;
        };
        const std::string& verb = words[0].text;
        Waypoint w;
        w.line = lineNo;
        if (verb == "waypoint" || verb == "collect")
            w.collect = verb == "collect";
        else if (verb == "keys")
            w.forced = true;
        else
            return fail(words[0].at, "expected 'waypoint', 'collect' or 'keys', not '" + verb + "'");
        if (words.size() < 3 || !Number(words[1].text, w.column) || !Number(words[2].text, w.row))
            return fail(words.size() > 1 ? words[1].at : line.size(),
                        verb + " takes a column and a row, both from 0 on");
        size_t used = 3;
        if (w.forced) {
            if (words.size() < 5)
                return fail(words.size() > 3 ? words[3].at : line.size(),
                            "keys takes the keys held (right+jump, ...) and a number of ticks after the row");
            std::string why;
            size_t at = 0;
            if (!ParseKeys(words[3].text, w.keys, why, at))
                return fail(words[3].at + at, why);
            // The length has to be known before the -1 mark for a whole-stretch jump can be
            // resolved: with 24 ticks "jump" becomes 23, "jump:12" stays 12 and "jump:30" is
            // refused. Without a jump the 0 passes through unchanged.
            if (!Number(words[4].text, w.keys.length) || w.keys.length == 0)
                return fail(words[4].at, "keys holds them for a number of ticks from 1 on, not '" + words[4].text + "'");
            // Held the whole stretch, it is let go on the stretch's last
            // tick, so that a jump right after it is a fresh press.
            if (w.keys.jumpTicks < 0)
                w.keys.jumpTicks = std::max(1, w.keys.length - 1);
            else if (w.keys.jumpTicks > w.keys.length)
                return fail(words[3].at, "jump is held longer than the stretch");
            used = 5;
        }
        if (words.size() > used)
            return fail(words[used].at, "unexpected '" + words[used].text + "' at the end of the line");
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
    // An empty file gives an empty text, which parses as no hints and counts as success.
    std::stringstream ss;
    ss << f.rdbuf();
    return ParseRouteHints(ss.str(), path, hints, error);
}

} // namespace wobroute
