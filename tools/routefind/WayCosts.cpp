#include "WayCosts.h"

#include <algorithm>
#include <functional>
#include <queue>
#include <tuple>

namespace wobroute {

std::vector<int32_t> WayCostsTo(const OpenMap& map, const std::vector<std::pair<int, int>>& goals,
                                const WayCostRules& rules)
{
    std::vector<int32_t> cost(map.cells.size(), NoWay);
    using Item = std::pair<int32_t, int>; // cost, cell
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    const auto seed = [&](int x, int y) {
        if (map.At(x, y) == 0)
            return;
        const int i = y * map.width + x;
        if (cost[i] > 0) {
            cost[i] = 0;
            open.push({0, i});
        }
    };
    for (const auto& [x, y] : goals) {
        if (map.At(x, y) != 0) {
            seed(x, y);
            continue;
        }
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                seed(x + dx, y + dy);
    }
    // Costs run backwards from the goal: the step from a cell n to the
    // cell c nearer the goal costs what moving from n to c costs.
    while (!open.empty()) {
        const auto [c, i] = open.top();
        open.pop();
        if (c > cost[i])
            continue;
        const int x = i % map.width, y = i / map.width;
        const int steps[4][3] = {{-1, 0, rules.across}, {1, 0, rules.across}, {0, 1, rules.up}, {0, -1, rules.down}};
        for (const auto& [dx, dy, step] : steps) {
            const int nx = x + dx, ny = y + dy;
            const uint8_t kind = map.At(nx, ny);
            if (kind == 0)
                continue;
            // From (nx, ny) to (x, y): a neighbour below climbs up to here.
            const int32_t through = c + step + (kind == 2 ? rules.deadly : 0);
            const int n = ny * map.width + nx;
            if (through < cost[n]) {
                cost[n] = through;
                open.push({through, n});
            }
        }
    }
    return cost;
}

int32_t WayCostAt(const OpenMap& map, const std::vector<int32_t>& costs, int x, int y)
{
    if (map.At(x, y) != 0)
        return costs[static_cast<size_t>(y) * map.width + x];
    int32_t best = NoWay;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (map.At(x + dx, y + dy) != 0)
                best = std::min(best, costs[static_cast<size_t>(y + dy) * map.width + x + dx]);
    return best;
}

} // namespace wobroute
