/*
 * Turns a text script into input events sorted by tick. Loading reads the whole file and passes
 * its text to the parser, which takes one line at a time and stops at the first bad one. Events
 * are appended to the caller's list, so after a failure those from the lines before the bad one
 * are still in it.
 */
#include "shell/InputScript.h"

#include "data/Text.h"
#include "platform/KeyMap.h"
#include "shell/MainForm.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace wob {

namespace {

// Carriage returns go too, so scripts with Windows line ends can be read. For " a b " the first
// index kept is 1 and the last is 3, which gives a length of 3.
std::string Trim(const std::string& s)
{
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos)
        return std::string();
    return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

// The list is the whole joystick state, not a change to it: "left,b1" releases everything else. An
// empty list gives 0 just as "none" does, while an empty item between two commas is refused.
bool ParseJoy(const std::string& list, uint8_t& bits)
{
    bits = 0;
    if (list == "none")
        return true;
    std::stringstream ss(list);
    std::string item;
    while (std::getline(ss, item, ',')) {
        item = Trim(item);
        if (item == "up") bits |= JoyUp;
        else if (item == "down") bits |= JoyDown;
        else if (item == "left") bits |= JoyLeft;
        else if (item == "right") bits |= JoyRight;
        else if (item == "b1") bits |= JoyButton1;
        else if (item == "b2") bits |= JoyButton2;
        else if (item == "b3") bits |= JoyButton3;
        else if (item == "b4") bits |= JoyButton4;
        else return false;
    }
    return true;
}

} // namespace

bool ParseInputScript(const std::string& text, std::vector<InputEvent>& events, std::string& error)
{
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        const std::string t = Trim(line);
        if (t.empty() || t[0] == '#')
            continue;
        auto fail = [&](const std::string& why) {
            error = "input line " + std::to_string(lineNo) + ": " + why;
            return false;
        };
        std::istringstream ls(t);
        InputEvent e;
        std::string verb;
        if (!(ls >> e.tick) || e.tick < 1)
            return fail("expected a tick number from 1 on");
        if (!(ls >> verb))
            return fail("expected an event");
        std::string arg;
        // Takes the rest of the line, since key names such as Left Ctrl contain a space.
        std::getline(ls, arg);
        arg = Trim(arg);
        if (verb == "down" || verb == "up") {
            e.kind = verb == "down" ? InputEvent::Down : InputEvent::Up;
            e.virtualKey = VirtualKeyFromName(arg);
            if (e.virtualKey == 0)
                return fail("unknown key '" + arg + "'");
        } else if (verb == "char") {
            e.kind = InputEvent::Char;
            // The length is checked after conversion to the 8-bit set. A space cannot be given
            // here, because Trim has already removed it.
            const std::string c = Latin1(arg);
            if (c.size() != 1)
                return fail("char takes one character");
            e.character = static_cast<uint8_t>(c[0]);
        } else if (verb == "joy") {
            e.kind = InputEvent::Joy;
            if (!ParseJoy(arg, e.joyBits))
                return fail("joy takes none or a list of up, down, left, right, b1..b4");
        } else if (verb == "close") {
            e.kind = InputEvent::Close;
        } else {
            return fail("unknown event '" + verb + "'");
        }
        events.push_back(e);
    }
    // Script lines may stand in any order, but the runner only steps forward through the list.
    // Ticks 3, 1, 3 become 1, 3, 3, with the two 3s in their written order.
    std::stable_sort(events.begin(), events.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.tick < b.tick; });
    return true;
}

bool LoadInputScript(const std::string& path, std::vector<InputEvent>& events, std::string& error)
{
    std::ifstream f(path);
    if (!f) {
        error = "cannot read input file " + path;
        return false;
    }
    std::stringstream ss;
    ss << f.rdbuf();
    return ParseInputScript(ss.str(), events, error);
}

} // namespace wob
