// Finds a way through a stage: plays the real game headless from the
// stage's start and searches over segments of held keys, going back to
// copies of the game's state to try the next way, and writes the best route
// that leaves through an exit as an input script the runner plays.
//
// The search goes leg by leg, from one of the designer's hints to the next
// and on to the exit: each leg keeps a small beam of ways scored by the cost
// of the way still to go over the map's open cells, and the few best
// arrivals of a leg are the next leg's roots. A leg that arrives nowhere is
// searched wider, or the leg before it again for other arrivals.
//
//   routefind [--program-dir DIR] (--start SET:N | --stage FILE [--as SET:N])
//             [--difficulty LEVEL] [--hints FILE] [--beam N] [--max-ticks N]
//             [--leg-rounds N] [--budget TICKS] [--seconds S] [--show-open]
//             --out FILE
//   routefind [--program-dir DIR] --prefix SCRIPT --prefix-until TICK
//             [--hints FILE] ... --out FILE
//
// With a prefix the game starts as a player starts it, and the script's
// events up to TICK (the menus, the save slot, the stage chosen on the
// selection) lead into the stage; the search begins once the stage plays,
// and the route written is the prefix's lines followed by the route's.
// Hints name cells of a stage source: the one beside them (same name,
// .stage), or STAGEFILE (--hints-stage).
#include "LegPlan.h"
#include "RouteHints.h"
#include "WayCosts.h"

#include "audio/Music.h"
#include "data/Archive.h"
#include "data/Clock.h"
#include "data/Settings.h"
#include "gameflow/Completion.h"
#include "gameflow/GameFlow.h"
#include "platform/KeyMap.h"
#include "platform/NullDisplay.h"
#include "play/Counters.h"
#include "play/Keyboard.h"
#include "play/Play.h"
#include "routefind/PlaySnapshot.h"
#include "play/PlayTrace.h"
#include "play/codes/CellTags.h"
#include "play/hero/Hero.h"
#include "play/levels/LevelMap.h"
#include "shell/MainForm.h"
#include "shell/Program.h"
#include "shell/InputScript.h"
#include "shell/RunnerOptions.h"
#include "shell/StageSource.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace wob;

class QuietDevice final : public ShellDevice {
public:
    void ShowError(const std::string& text) override { std::fprintf(stderr, "routefind: %s\n", text.c_str()); }
    void Present() override {}
    uint8_t PollJoystick() override { return 0; }
    DisplayController* Display() override { return &display; }
    NullDisplay display;
};

// The form lives with the game's own records, so that a copy of the game's
// state takes its along. The null display keeps a growing list of what it
// was asked to do, which must not go back with the game: it stays on the heap.
std::unique_ptr<QuietDevice> gDevice;
std::optional<TMainForm> gForm;

using wobroute::HoldDown;
using wobroute::HoldLeft;
using wobroute::HoldRight;
using wobroute::HoldRun;
using wobroute::Segment;

// The ways a search tries from every place: walking, running and jumps of
// three heights either way, a duck down, and standing still.
std::vector<Segment> SegmentChoices()
{
    std::vector<Segment> choices;
    const unsigned moves[] = {HoldRight, HoldRight | HoldRun, HoldLeft, HoldLeft | HoldRun, 0};
    for (unsigned move : moves)
        for (int jump : {0, 4, 12, 30})
            for (int length : {10, 24})
                if (jump < length || jump == 30)
                    choices.push_back({move, jump, std::max(length, jump + 2)});
    choices.push_back({HoldDown, 0, 16});
    return choices;
}

struct KeyNames {
    std::string right = "Right", left = "Left", down = "Down", jump = "Space", run = "Left Ctrl";
};

struct Event {
    long tick;
    uint16_t key;
    bool down;
};

// What the search reads of the game after a segment.
struct Reading {
    int x = 0, y = 0, vy = 0, mode = 0, found = 0, lives = 0;
    int advance = 0; // the stages the exit he touched advances
    bool leaving = false, over = false;
    int state = 0;
};

Reading Read()
{
    PlayTraceInfo p;
    ReadPlayTrace(p);
    Reading r;
    r.x = p.heroX;
    r.y = p.heroY;
    r.vy = p.heroVY;
    r.mode = p.heroMode;
    r.found = p.found;
    r.leaving = p.leaving;
    r.over = p.levelOver;
    r.lives = GetCounter(2);
    r.advance = Hero.modeValues[0];
    r.state = Flow.GameState;
    return r;
}

// One way of playing the stage so far.
struct Node {
    std::shared_ptr<PlaySnapshot> state;
    std::shared_ptr<const std::vector<Event>> events;
    long tick = 0;
    unsigned held = 0;
    int waypoint = 0; // the hints passed
    Reading at;
    long score = 0;
    bool won = false;
    // Where a way not yet copied came from: the way before and its segment.
    int parent = -1, segment = -1;
};

struct Search {
    std::vector<wobroute::Waypoint> hints;
    int required = 0;
    // Only the secret exits (those that skip a stage) end the search.
    bool secretExit = false;
    int startLives = 0;
    int playingState = 0;
    int beam = 24;
    int gridColumn = 1; // the map column of the source grid's first column
    long maxTicks = 9000;
    int legRounds = 80;        // rounds of segments a leg may take
    double seconds = 0;        // the whole search's time, when it is limited
    long budget = 40000000;    // ticks played by the whole search
    std::chrono::steady_clock::time_point began;
    // The map's open cells and, per leg, the cost of the way from every
    // cell to the leg's goal (the last leg's goal is the exits).
    wobroute::OpenMap open;
    std::vector<std::vector<int32_t>> legCosts;
};

constexpr int CellUnits = 80;  // quarter pixels across a cell
constexpr int CellUnitsY = 56; // quarter pixels down a cell
// The stages an exit advances stand on the cell above it: a secret exit
// skips one.
constexpr int SecretExitAdvance = 2;

// The cell of his body: his feet stand on the top of the cell below it.
int ColumnOf(const Reading& r) { return r.x / CellUnits; }
int RowOf(const Reading& r) { return (r.y - 1) / CellUnitsY - 1; }

// The open cells of the stage as loaded: walls stop him, one-way planks,
// slides and everything without faces let him through.
wobroute::OpenMap OpenCellsOfStage()
{
    wobroute::OpenMap map;
    map.width = LevelWidth;
    map.height = LevelHeight;
    map.cells.assign(static_cast<size_t>(map.width) * map.height, 0);
    for (int y = 0; y < map.height; ++y)
        for (int x = LevelFirstColumn; x < map.width; ++x) {
            const uint8_t solid = GetSolid(x, y);
            if (solid == 0 || solid == SolidTop || solid >= FirstFacelessClass)
                map.cells[static_cast<size_t>(y) * map.width + x] = 1;
        }
    // Deadly cells, and the open cells over deadly ground, cost dear.
    for (int y = 0; y < map.height; ++y)
        for (int x = LevelFirstColumn; x < map.width; ++x) {
            if (GetTag(x, y) != TagDeadly)
                continue;
            for (int yy : {y, y - 1})
                if (yy >= 0 && map.cells[static_cast<size_t>(yy) * map.width + x] != 0)
                    map.cells[static_cast<size_t>(yy) * map.width + x] = 2;
        }
    return map;
}

void PlanWayCosts(Search& s)
{
    s.open = OpenCellsOfStage();
    s.legCosts.clear();
    for (const wobroute::Waypoint& w : s.hints)
        s.legCosts.push_back(wobroute::WayCostsTo(s.open, {{w.column + s.gridColumn, w.row}}));
    std::vector<std::pair<int, int>> exits;
    for (int y = 0; y < s.open.height; ++y)
        for (int x = LevelFirstColumn; x < s.open.width; ++x)
            if ((GetTag(x, y) == TagExit || GetTag(x, y) == TagOpenExit) &&
                (!s.secretExit || (y > 0 && ModifierOf(GetTag(x, y - 1)) == SecretExitAdvance)))
                exits.push_back({x, y});
    s.legCosts.push_back(wobroute::WayCostsTo(s.open, exits));
}

uint16_t KeyOf(unsigned bit)
{
    switch (bit) {
    case HoldRight: return VkRight;
    case HoldLeft: return VkLeft;
    case HoldRun: return VkControl;
    default: return VkDown;
    }
}

// Whether the run modifier is held, as the runner keeps it for the form.
bool gCtrlHeld = false;

void Press(uint16_t key, bool down)
{
    if (key == VkControl)
        gCtrlHeld = down;
    if (down)
        gForm->FormKeyDown(key, gCtrlHeld, false, false);
    else
        gForm->FormKeyUp(key);
}

// Plays one tick with the events of that tick.
bool Tick(const std::vector<Event>& events, size_t& next, long tick)
{
    for (; next < events.size() && events[next].tick <= tick; ++next)
        Press(events[next].key, events[next].down);
    return gForm->DXTimerTimer();
}

long Score(const Search& s, const Node& n)
{
    const Reading& r = n.at;
    long score = static_cast<long>(n.waypoint) * 1000000;
    // The way still to go to this leg's goal, over the open cells (two
    // units a cell across).
    const int leg = std::min<int>(n.waypoint, static_cast<int>(s.legCosts.size()) - 1);
    const int32_t cost = wobroute::WayCostAt(s.open, s.legCosts[leg], ColumnOf(r), RowOf(r));
    score -= static_cast<long>(std::min<int32_t>(cost, 2000)) * 40;
    // Until the share is found the exit stays shut: finds count far more
    // than the way on.
    score += static_cast<long>(std::min(r.found, s.required)) * (r.found < s.required ? 1500 : 300);
    score -= static_cast<long>(s.startLives - r.lives) * 200000;
    if (HeroModeIsDeath(r.mode))
        score -= 400000;
    // Of two ways to the same place, the quicker.
    score -= n.tick;
    if (n.won)
        score += 100000000 - n.tick;
    return score;
}

// Passes the next hint when he is near it and not flying past it (one at a
// time: every hint is a leg of its own). A way in mid-air over a pit beside
// the hint is no place to start the next leg from.
void ReachWaypoint(const Search& s, Node& n)
{
    if (n.waypoint >= static_cast<int>(s.hints.size()) || std::abs(n.at.vy) > 1)
        return;
    const wobroute::Waypoint& w = s.hints[n.waypoint];
    const int column = ColumnOf(n.at) - s.gridColumn, row = RowOf(n.at);
    const int reachX = w.forced ? 0 : w.collect ? 1 : 2;
    const int reachY = w.forced ? 1 : w.collect ? 2 : 3;
    if (std::abs(column - w.column) <= reachX && std::abs(row - w.row) <= reachY)
        ++n.waypoint;
}

// Plays a segment from the node's state; false when the run ended (the
// game closed, or the stage was left without a win).
bool Expand(const Search& s, const Node& from, const Segment& seg, Node& to, bool keep)
{
    from.state->Restore();
    auto events = std::make_shared<std::vector<Event>>(*from.events);
    const long start = from.tick + 1;
    // Keys that change between segments change at the segment's first tick.
    for (unsigned bit : {HoldRight, HoldLeft, HoldRun, HoldDown}) {
        const bool was = (from.held & bit) != 0, now = (seg.held & bit) != 0;
        if (was != now)
            events->push_back({start, KeyOf(bit), now});
    }
    if (seg.jumpTicks > 0) {
        events->push_back({start, VkSpace, true});
        events->push_back({start + seg.jumpTicks, VkSpace, false});
    }
    size_t next = from.events->size();
    to = from;
    to.held = seg.held;
    for (long t = start; t < start + seg.length; ++t) {
        if (!Tick(*events, next, t))
            return false;
        to.tick = t;
        to.at = Read();
        if (to.at.state != s.playingState || to.at.over)
            break;
        if (to.at.mode == ModeExitTouched || to.at.mode == ModeWalkingOut || to.at.mode == ModeLeaving) {
            to.won = to.at.found >= s.required && to.at.lives > 0 && (!s.secretExit || to.at.advance == SecretExitAdvance);
            break;
        }
        if (to.at.lives < from.at.lives || HeroModeIsDeath(to.at.mode))
            break;
    }
    // A jump still held when the segment ends early is let go there.
    if (seg.jumpTicks > 0 && start + seg.jumpTicks > to.tick + 1) {
        events->back().tick = to.tick + 1;
        Press(VkSpace, false);
    }
    to.events = events;
    ReachWaypoint(s, to);
    // Copying the game is the dear part: only the ways kept are copied.
    to.state.reset();
    if (keep) {
        to.state = std::make_shared<PlaySnapshot>();
        to.state->Take();
    }
    to.score = Score(s, to);
    return true;
}

bool Lost(const Search& s, const Node& from, const Node& n)
{
    return n.at.state != s.playingState || n.at.over || n.at.lives < from.at.lives || HeroModeIsDeath(n.at.mode) ||
           n.tick >= s.maxTicks;
}

// The search stops after so many ticks played, whatever the machine's
// speed, so that the same stage and hints give the same route; a limit in
// seconds is for trying hints out.
bool OutOfTime(const Search& s, long searched)
{
    return searched >= s.budget ||
           (s.seconds > 0 &&
            std::chrono::duration<double>(std::chrono::steady_clock::now() - s.began).count() > s.seconds);
}

bool Better(const Node& a, const Node& b)
{
    return a.score != b.score ? a.score > b.score : a.tick < b.tick;
}

// One leg: from its roots toward the leg's hint (or the exit), a beam of
// ways, until a few of them arrive. Answers the arrivals (copied, best
// first); a win anywhere on the way ends the search at once.
std::vector<Node> SearchLeg(const Search& s, int leg, const std::vector<Node>& roots, int widen,
                            std::optional<Node>& won, long& searched)
{
    // Not a static: the tool's own globals go back with every copy of the
    // game's state.
    const std::vector<Segment> choices = SegmentChoices();
    const int width = s.beam * widen;
    const size_t wanted = static_cast<size_t>(4 * widen);
    std::vector<Node> beam = roots;
    std::map<std::tuple<int, int, int>, Node> arrivals;
    int firstArrival = -1;
    for (int round = 0; round < s.legRounds && !beam.empty() && !OutOfTime(s, searched); ++round) {
        std::map<std::tuple<int, int, int, int>, Node> children;
        std::vector<Node> arrived;
        for (size_t b = 0; b < beam.size(); ++b) {
            const Node& n = beam[b];
            for (size_t c = 0; c < choices.size(); ++c) {
                Node child;
                if (!Expand(s, n, choices[c], child, false))
                    continue;
                child.parent = static_cast<int>(b);
                child.segment = static_cast<int>(c);
                searched += child.tick - n.tick;
                if (child.won) {
                    if (!won || Better(child, *won))
                        won = child;
                    continue;
                }
                if (Lost(s, n, child))
                    continue;
                if (child.waypoint > leg) {
                    arrived.push_back(child);
                    continue;
                }
                // Ways that end in the same place with the same finds are one way.
                const auto key = std::make_tuple(child.at.x / 40, child.at.y / 40, child.at.found, child.at.mode);
                auto it = children.find(key);
                if (it == children.end() || Better(child, it->second))
                    children[key] = child;
            }
        }
        if (won)
            return {};
        for (Node& a : arrived) {
            const auto key = std::make_tuple(a.at.x / 40, a.at.y / 40, a.at.found);
            auto it = arrivals.find(key);
            if (it != arrivals.end() && !Better(a, it->second))
                continue;
            Expand(s, beam[a.parent], choices[a.segment], a, true);
            arrivals[key] = a;
        }
        if (!arrivals.empty() && firstArrival < 0)
            firstArrival = round;
        // Enough arrivals, or a few rounds more for later (richer) ones.
        if (arrivals.size() >= wanted || (firstArrival >= 0 && round >= firstArrival + 2))
            break;
        std::vector<Node> next;
        for (auto& [key, n] : children)
            next.push_back(std::move(n));
        std::stable_sort(next.begin(), next.end(), Better);
        // A few ways per stretch of the stage at most: the best-scored spot
        // is often a pit beside the way on, and the ways that look worse
        // there are the ones that jump over it.
        std::vector<Node> kept;
        std::map<std::pair<int, int>, int> crowd;
        for (Node& n : next) {
            if (static_cast<int>(kept.size()) >= width)
                break;
            int& here = crowd[{n.at.x / (CellUnits * 3), n.at.y / (CellUnitsY * 2)}];
            if (here >= 2 + widen)
                continue;
            ++here;
            kept.push_back(std::move(n));
        }
        for (Node& n : kept)
            Expand(s, beam[n.parent], choices[n.segment], n, true);
        beam = std::move(kept);
    }
    if (arrivals.empty() && !beam.empty())
        std::fprintf(stderr, "routefind: leg %d ends with %zu ways, the best at tick %ld, x %d, y %d, found %d%%\n",
                     leg + 1, beam.size(), beam.front().tick, ColumnOf(beam.front().at) - s.gridColumn,
                     RowOf(beam.front().at), beam.front().at.found);
    std::vector<Node> out;
    for (auto& [key, n] : arrivals)
        out.push_back(std::move(n));
    std::stable_sort(out.begin(), out.end(), Better);
    if (out.size() > wanted)
        out.resize(wanted);
    return out;
}

std::optional<Node> FindRoute(Search& s, Node root, long& searched)
{
    const int legs = static_cast<int>(s.hints.size()) + 1;
    wobroute::LegPlan plan(legs, 4, 8);
    std::vector<std::vector<Node>> roots(legs + 1);
    roots[0] = {root};
    std::optional<Node> won;
    while (!plan.Finished() && !plan.GaveUp() && !OutOfTime(s, searched)) {
        const int leg = plan.Leg();
        std::vector<Node> arrivals = SearchLeg(s, leg, roots[leg], plan.Widen(), won, searched);
        if (won)
            return won;
        // A keys line: from where he arrived, the keys it gives.
        if (leg < static_cast<int>(s.hints.size()) && s.hints[leg].forced) {
            std::vector<Node> on;
            for (const Node& a : arrivals) {
                Node n;
                if (!Expand(s, a, s.hints[leg].keys, n, true))
                    continue;
                searched += n.tick - a.tick;
                if (n.won)
                    return n;
                if (!Lost(s, a, n))
                    on.push_back(std::move(n));
            }
            arrivals = std::move(on);
        }
        if (!arrivals.empty()) {
            const Node& lead = arrivals.front();
            std::fprintf(stderr, "routefind: leg %d/%d (line %d): %zu arrivals, first at tick %ld, x %d, y %d, found %d%%\n",
                         leg + 1, legs, leg < legs - 1 ? s.hints[leg].line : 0, arrivals.size(), lead.tick,
                         ColumnOf(lead.at) - s.gridColumn, RowOf(lead.at), lead.at.found);
        } else {
            std::fprintf(stderr, "routefind: leg %d/%d (line %d): no arrival at width %d\n", leg + 1, legs,
                         leg < legs - 1 ? s.hints[leg].line : 0, plan.Widen());
        }
        roots[leg + 1] = std::move(arrivals);
        plan.Searched(static_cast<int>(roots[leg + 1].size()));
    }
    return std::nullopt;
}

std::string KeyName(const KeyNames& names, uint16_t key)
{
    switch (key) {
    case VkRight: return names.right;
    case VkLeft: return names.left;
    case VkDown: return names.down;
    case VkSpace: return names.jump;
    default: return names.run;
    }
}

int Usage()
{
    std::fputs("usage: routefind [--program-dir DIR] (--start SET:N | --stage FILE [--as SET:N])\n"
               "                 [--difficulty easy|normal|hard] [--hints FILE [--hints-stage STAGEFILE]]\n"
               "                 [--beam N] [--max-ticks N]\n"
               "                 [--leg-rounds N] [--budget TICKS] [--seconds S]\n"
               "                 [--secret-exit] [--show-open] --out FILE\n"
               "       routefind [--program-dir DIR] --prefix SCRIPT --prefix-until TICK\n"
               "                 [--hints FILE [--hints-stage STAGEFILE]] ... --out FILE\n",
               stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::string out, hintsFile, hintsStage, prefixFile;
    bool showOpen = false;
    long prefixUntil = 0;
    Search search;
    std::vector<const char*> runnerArgs{argv[0], "--headless"};
    std::string described;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--out" && hasValue)
            out = argv[++i];
        else if (a == "--hints" && hasValue)
            hintsFile = argv[++i];
        else if (a == "--beam" && hasValue)
            search.beam = std::max(1, std::atoi(argv[++i]));
        else if (a == "--max-ticks" && hasValue)
            search.maxTicks = std::atol(argv[++i]);
        else if (a == "--leg-rounds" && hasValue)
            search.legRounds = std::max(1, std::atoi(argv[++i]));
        else if (a == "--secret-exit")
            search.secretExit = true;
        else if (a == "--show-open")
            showOpen = true;
        else if (a == "--budget" && hasValue)
            search.budget = std::atol(argv[++i]);
        else if (a == "--seconds" && hasValue)
            search.seconds = std::atof(argv[++i]);
        else if (a == "--hints-stage" && hasValue)
            hintsStage = argv[++i];
        else if (a == "--prefix" && hasValue)
            prefixFile = argv[++i];
        else if (a == "--prefix-until" && hasValue)
            prefixUntil = std::atol(argv[++i]);
        else {
            runnerArgs.push_back(argv[i]);
            if (a != "--program-dir" && (i < 2 || std::string(argv[i - 1]) != "--program-dir"))
                described += (described.empty() ? "" : " ") + a;
        }
    }
    if (out.empty())
        return Usage();
    RunnerOptions options;
    std::string error;
    if (!ParseRunnerOptions(static_cast<int>(runnerArgs.size()), runnerArgs.data(), options, error)) {
        std::fprintf(stderr, "routefind: %s\n", error.c_str());
        return 2;
    }
    if (!options.start && options.stageFile.empty() && prefixFile.empty())
        return Usage();
    if (!prefixFile.empty() && (prefixUntil <= 0 || options.start || !options.stageFile.empty())) {
        std::fputs("routefind: --prefix needs --prefix-until TICK and no --start or --stage\n", stderr);
        return 2;
    }
    std::vector<InputEvent> prefix;
    if (!prefixFile.empty() && !LoadInputScript(prefixFile, prefix, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    if (!options.stageFile.empty() && hintsFile.empty()) {
        // The hints sit beside the stage source when there are any.
        std::filesystem::path beside = options.stageFile;
        beside.replace_extension(".route-hints");
        if (std::filesystem::exists(beside))
            hintsFile = beside.string();
    }
    if (!hintsFile.empty() && !wobroute::LoadRouteHints(hintsFile, search.hints, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }

    // Waypoints are written in the source grid's columns: where that grid
    // starts in the map, the stage's source says.
    if (!search.hints.empty()) {
        std::filesystem::path source = options.stageFile.empty() ? hintsStage : options.stageFile;
        if (source.empty()) {
            source = hintsFile;
            source.replace_extension(".stage");
        }
        SourceStage stage;
        if (!stage.Open(source.string(), options.startSet, options.startStage, error)) {
            std::fprintf(stderr, "routefind: %s\n", error.c_str());
            return 2;
        }
        search.gridColumn = stage.GridColumn();
    }

    // The game as the runner sets it up, with the player's folders in a
    // scratch folder: the search never touches a player's settings or saves.
    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / ("routefind_" + std::to_string(::getpid()));
    std::filesystem::create_directories(scratch);
    SetProgramDir(options.programDir.empty() ? std::filesystem::path(argv[0]).parent_path().string() + "/"
                                             : options.programDir + "/");
    SetPlayerFolders(scratch.string() + "/", scratch.string() + "/");
    GameSettings = SettingsDefaults;
    RegisterProgramLinks();
    // The date the route tests run on.
    Clock.Today = [] { return CalendarDate{2024, 6, 12}; };
    Clock.Seed = [] { return 12345u; };

    gDevice = std::make_unique<QuietDevice>();
    // Nobody looks at the frames: they are not converted for a display.
    gDevice->display.keepsPicture = false;
    gForm.emplace(*gDevice);
    const auto report = [](const std::string& problem) { std::fprintf(stderr, "routefind: %s\n", problem.c_str()); };
    if (!options.stageFile.empty() && !PlayFromSource(options, *gForm, report, error)) {
        std::fprintf(stderr, "routefind: %s\n", error.c_str());
        return 2;
    }
    // The music stream's decoder keeps its buffers on the heap, outside the
    // copied state; the music changes nothing in play, so the search plays
    // without it.
    gForm->FormCreate();
    StopMusic();
    MusicEnabled = false;
    if (prefixFile.empty())
        gForm->AfterStartUp = [&options] {
            StartStageDirectly(options.startSet, options.startStage, options.startDifficulty);
        };

    // The stage's first tick, as the runner's first tick; after a prefix,
    // the first tick the stage plays.
    Node root;
    root.events = std::make_shared<std::vector<Event>>();
    if (!gForm->DXTimerTimer()) {
        std::fprintf(stderr, "routefind: the game closed at once\n");
        return 2;
    }
    root.tick = 1;
    if (!prefixFile.empty()) {
        size_t next = 0;
        bool ctrl = false;
        for (long t = 2;; ++t) {
            for (; next < prefix.size() && prefix[next].tick <= t && prefix[next].tick <= prefixUntil; ++next) {
                const InputEvent& e = prefix[next];
                if (e.kind == InputEvent::Down && e.virtualKey == VkControl)
                    ctrl = true;
                if (e.kind == InputEvent::Up && e.virtualKey == VkControl)
                    ctrl = false;
                if (e.kind == InputEvent::Down)
                    gForm->FormKeyDown(e.virtualKey, ctrl, false, false);
                else if (e.kind == InputEvent::Up)
                    gForm->FormKeyUp(e.virtualKey);
                else if (e.kind == InputEvent::Char)
                    gForm->FormKeyPress(e.character);
            }
            if (!gForm->DXTimerTimer()) {
                std::fprintf(stderr, "routefind: the game closed during the prefix\n");
                return 2;
            }
            root.tick = t;
            if (t >= prefixUntil && Flow.GameState == gsPlay)
                break;
            if (t > prefixUntil + 2000) {
                std::fprintf(stderr, "routefind: no stage plays after the prefix's tick %ld\n", prefixUntil);
                return 2;
            }
        }
    }
    root.at = Read();
    search.required = MinimumPercent(GameSettings.Difficulty);
    search.startLives = root.at.lives;
    search.playingState = root.at.state;
    // A boss stage is won by the boss's fall, not at an exit of the map.
    uint8_t bossCodes[32] = {};
    bossCodes[TagBoss >> 3] |= static_cast<uint8_t>(1u << (TagBoss & 7));
    const bool boss = CountTaggedCells(bossCodes) > 0;
    root.state = std::make_shared<PlaySnapshot>();
    root.state->Take();
    root.score = Score(search, root);

    PlanWayCosts(search);
    if (showOpen) {
        // The map as the search sees it, in the grid's columns: '#' a wall,
        // '^' deadly, '.' open, with the hints' legs as letters.
        for (int y = 0; y < search.open.height; ++y) {
            std::string row;
            for (int x = search.gridColumn; x < search.open.width; ++x) {
                const uint8_t kind = search.open.At(x, y), solid = GetSolid(x, y);
                row += kind == 2 ? '^' : kind == 1 ? '.' : solid == SolidWall ? '#' : "0123456789abcdef"[solid & 15];
            }
            for (size_t h = 0; h < search.hints.size(); ++h)
                if (search.hints[h].row == y && search.hints[h].column < static_cast<int>(row.size()))
                    row[search.hints[h].column] = static_cast<char>('A' + h % 26);
            std::fprintf(stderr, "%3d %s\n", y, row.c_str());
        }
    }
    const auto began = std::chrono::steady_clock::now();
    search.began = began;
    long searched = 0;
    std::optional<Node> route = FindRoute(search, root, searched);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::filesystem::remove_all(scratch);
    if (!route) {
        std::fprintf(stderr, "routefind: no way out of the stage found (%ld ticks played, %.1f s)\n", searched,
                     seconds);
        return 1;
    }

    const KeyNames names;
    std::ofstream f(out);
    f << "# Route for " << (prefixFile.empty() ? described : "the stage after " + prefixFile)
      << ", made by routefind; do not edit by hand.\n";
    f << "# difficulty: " << int{GameSettings.Difficulty} << " (needs " << search.required << " %)\n";
    f << "# found: " << route->at.found << " %\n";
    f << "# lives lost: " << (search.startLives - route->at.lives) << "\n";
    f << "# length: " << route->tick << " ticks\n";
    if (boss)
        f << "# the stage ends by the boss's fall\n";
    if (search.secretExit)
        f << "# through the secret exit\n";
    if (!prefixFile.empty()) {
        // The prefix's own lines up to its last tick used, with the notes
        // that stand before them.
        std::ifstream p(prefixFile);
        f << "# the way into the stage (" << prefixFile << " to tick " << prefixUntil << ")\n";
        std::string notes;
        for (std::string line; std::getline(p, line);) {
            if (line.empty() || line[0] == '#') {
                notes += line + "\n";
                continue;
            }
            if (std::atol(line.c_str()) > prefixUntil)
                break;
            f << notes << line << "\n";
            notes.clear();
        }
        f << "# the stage\n";
    }
    for (const Event& e : *route->events)
        f << e.tick << (e.down ? " down " : " up ") << KeyName(names, e.key) << "\n";
    if (!f) {
        std::fprintf(stderr, "routefind: cannot write %s\n", out.c_str());
        return 2;
    }
    std::fprintf(stderr, "routefind: %s: found %d %%, %d lives lost, %ld ticks; searched %ld ticks in %.1f s\n",
                 out.c_str(), route->at.found, search.startLives - route->at.lives, route->tick, searched, seconds);
    return 0;
}
