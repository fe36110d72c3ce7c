// The route finder's own parts: the designer's hints as written beside a
// stage (and the file:line:column of what cannot be read), the cost of the
// way over the map's open cells that steers the search round walls and pits,
// and the bookkeeping of a search made leg by leg (on to the next leg, again
// wider, back a leg, giving up).
#include "routefind/LegPlan.h"
#include "routefind/RouteHints.h"
#include "routefind/WayCosts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace wobroute;

namespace {

TEST(RouteHints, ReadsEveryKindOfLineInOrder)
{
    const std::string text = "# the way over the pool\n"
                             "waypoint 44 11\n"
                             "\n"
                             "  collect 50 9   \n"
                             "keys 57 11 right+run+jump 20\n"
                             "keys 60 11 left+jump:4 12\n"
                             "keys 61 11 down 16\n";
    std::vector<Waypoint> hints;
    std::string error;
    ASSERT_TRUE(ParseRouteHints(text, "t.route-hints", hints, error)) << error;
    ASSERT_EQ(hints.size(), 5u);
    EXPECT_FALSE(hints[0].collect);
    EXPECT_FALSE(hints[0].forced);
    EXPECT_EQ(hints[0].column, 44);
    EXPECT_EQ(hints[0].row, 11);
    EXPECT_EQ(hints[0].line, 2);
    EXPECT_TRUE(hints[1].collect);
    EXPECT_EQ(hints[1].line, 4);
    ASSERT_TRUE(hints[2].forced);
    EXPECT_EQ(hints[2].keys.held, HoldRight | HoldRun);
    EXPECT_EQ(hints[2].keys.length, 20);
    // Held the whole stretch, the jump is let go on its last tick.
    EXPECT_EQ(hints[2].keys.jumpTicks, 19);
    EXPECT_EQ(hints[3].keys.held, HoldLeft);
    EXPECT_EQ(hints[3].keys.jumpTicks, 4);
    EXPECT_EQ(hints[4].keys.held, HoldDown);
    EXPECT_EQ(hints[4].keys.jumpTicks, 0);
}

struct BadHint {
    const char* line;
    const char* where; // file:line:column
    const char* why;   // part of the message
};

class RouteHintsRefused : public ::testing::TestWithParam<BadHint> {};

TEST_P(RouteHintsRefused, SaysWhereAndWhy)
{
    const BadHint& c = GetParam();
    std::vector<Waypoint> hints;
    std::string error;
    ASSERT_FALSE(ParseRouteHints(std::string("# first\n") + c.line + "\n", "s.route-hints", hints, error));
    EXPECT_EQ(error.rfind(std::string("s.route-hints:") + c.where + ": ", 0), 0u) << error;
    EXPECT_NE(error.find(c.why), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, RouteHintsRefused,
    ::testing::Values(BadHint{"  wayponit 4 5", "2:3", "expected 'waypoint', 'collect' or 'keys'"},
                      BadHint{"waypoint 4", "2:10", "a column and a row"},
                      BadHint{"collect -1 5", "2:9", "a column and a row"},
                      BadHint{"waypoint 4 5 6", "2:14", "unexpected '6'"},
                      BadHint{"keys 4 5", "2:9", "the keys held"},
                      BadHint{"keys 4 5 right+jupm 10", "2:16", "not 'jupm'"},
                      BadHint{"keys 4 5 right+left 10", "2:10", "right and left"},
                      BadHint{"keys 4 5 jump+run+jump 10", "2:19", "jump is given twice"},
                      BadHint{"keys 4 5 run+run 10", "2:14", "run is given twice"},
                      BadHint{"keys 4 5 jump:x 10", "2:10", "jump:N takes a number"},
                      BadHint{"keys 4 5 jump:12 10", "2:10", "longer than the stretch"},
                      BadHint{"keys 4 5 right 0", "2:16", "from 1 on, not '0'"},
                      BadHint{"keys 4 5 right 10 more", "2:19", "unexpected 'more'"}));

// A map from rows of text: '#' a wall, '.' open, '^' open but deadly.
OpenMap MapOf(const std::vector<std::string>& rows)
{
    OpenMap m;
    m.height = static_cast<int>(rows.size());
    m.width = static_cast<int>(rows[0].size());
    for (const std::string& r : rows)
        for (char c : r)
            m.cells.push_back(c == '#' ? 0 : c == '^' ? 2 : 1);
    return m;
}

int32_t CostAt(const OpenMap& m, const std::vector<int32_t>& costs, int x, int y) { return costs[y * m.width + x]; }

TEST(WayCosts, GoRoundWallsAndClimbingCostsMoreThanFalling)
{
    // The goal (6, 3) lies behind a wall reaching up to row 1: the way from
    // (2, 3) goes up over it and down again.
    const OpenMap m = MapOf({
        "........",
        "....#...",
        "....#...",
        "....#...",
        "########",
    });
    const WayCostRules rules;
    const std::vector<int32_t> costs = WayCostsTo(m, {{6, 3}}, rules);
    EXPECT_EQ(CostAt(m, costs, 6, 3), 0);
    EXPECT_EQ(CostAt(m, costs, 5, 3), rules.across);
    // From (2, 3): up three rows, four cells across, down three rows.
    EXPECT_EQ(CostAt(m, costs, 2, 3), 3 * rules.up + 4 * rules.across + 3 * rules.down);
    // Falling from above the goal is cheap; climbing to it from below is not
    // possible here (the floor), and from the far side it costs the climb.
    EXPECT_EQ(CostAt(m, costs, 6, 0), 3 * rules.down);
    EXPECT_EQ(CostAt(m, costs, 4, 4), NoWay) << "inside the floor";
}

TEST(WayCosts, DeadlyCellsAreAvoidedWhenAWayRoundExists)
{
    const OpenMap m = MapOf({
        "......",
        "..^^..",
        "######",
    });
    const WayCostRules rules;
    const std::vector<int32_t> costs = WayCostsTo(m, {{5, 1}}, rules);
    // Over the thorns rather than through them: up one, across, down one.
    EXPECT_EQ(CostAt(m, costs, 0, 1), rules.up + 5 * rules.across + rules.down);
}

TEST(WayCosts, AGoalInAWallCountsFromBesideItAndTheFeetInTheGroundReadTheCellsAround)
{
    const OpenMap m = MapOf({
        "....",
        "....",
        "####",
    });
    const std::vector<int32_t> costs = WayCostsTo(m, {{3, 2}});
    EXPECT_EQ(CostAt(m, costs, 3, 1), 0);
    EXPECT_EQ(CostAt(m, costs, 2, 1), 0) << "beside the goal, diagonally";
    EXPECT_EQ(WayCostAt(m, costs, 0, 2), CostAt(m, costs, 1, 1)) << "the cheapest cell around";
    EXPECT_EQ(WayCostAt(m, costs, 0, 1), CostAt(m, costs, 0, 1));
    // No goal at all: no way anywhere.
    const std::vector<int32_t> none = WayCostsTo(m, {});
    EXPECT_EQ(WayCostAt(m, none, 1, 1), NoWay);
}

// What a plan answers to a series of searches: the leg and width searched
// each time, then how it ended.
struct PlanCase {
    const char* name;
    int legs, maxWiden, maxBacks;
    std::vector<int> arrivals;   // each search's arrivals
    std::vector<std::pair<int, int>> searched; // (leg, widen) of each search
    bool finished, gaveUp;
};

class LegPlanSteps : public ::testing::TestWithParam<PlanCase> {};

TEST_P(LegPlanSteps, SearchesTheLegsInTurn)
{
    const PlanCase& c = GetParam();
    LegPlan plan(c.legs, c.maxWiden, c.maxBacks);
    std::vector<std::pair<int, int>> searched;
    for (int a : c.arrivals) {
        ASSERT_FALSE(plan.Finished() || plan.GaveUp()) << "ended before search " << searched.size();
        searched.push_back({plan.Leg(), plan.Widen()});
        plan.Searched(a);
    }
    EXPECT_EQ(searched, c.searched);
    EXPECT_EQ(plan.Finished(), c.finished);
    EXPECT_EQ(plan.GaveUp(), c.gaveUp);
}

INSTANTIATE_TEST_SUITE_P(
    Plans, LegPlanSteps,
    ::testing::Values(
        PlanCase{"straight_through", 3, 4, 6, {2, 1, 5}, {{0, 1}, {1, 1}, {2, 1}}, true, false},
        PlanCase{"wider_until_it_arrives", 2, 4, 6, {3, 0, 0, 1}, {{0, 1}, {1, 1}, {1, 2}, {1, 4}}, true, false},
        // Leg 1 finds nothing even at its widest: leg 0 again, wider, and
        // leg 1 narrow again from the new roots.
        PlanCase{"back_a_leg",
                 2,
                 2,
                 6,
                 {1, 0, 0, 4, 0, 3},
                 {{0, 1}, {1, 1}, {1, 2}, {0, 2}, {1, 1}, {1, 2}},
                 true,
                 false},
        // The first leg has nothing before it.
        PlanCase{"first_leg_gives_up", 2, 2, 6, {0, 0}, {{0, 1}, {0, 2}}, false, true},
        PlanCase{"too_many_backs", 2, 1, 2, {1, 0, 1, 0, 1, 0}, {{0, 1}, {1, 1}, {0, 2}, {1, 1}, {0, 4}, {1, 1}}, false,
                 true},
        // A leg gone back to as wide as a leg goes sends the search back one
        // more.
        PlanCase{"back_past_a_leg_at_its_widest",
                 3,
                 1,
                 9,
                 {1, 1, 0, 1, 0, 1, 0, 1, 1, 0, 1},
                 {{0, 1}, {1, 1}, {2, 1}, {1, 2}, {2, 1}, {1, 4}, {2, 1}, {0, 2}, {1, 1}, {2, 1}, {1, 2}},
                 false,
                 false}),
    [](const ::testing::TestParamInfo<PlanCase>& info) { return std::string(info.param.name); });

} // namespace
