#pragma once
// How far a place of the map is from a goal, counted over the open cells
// the duck can move through rather than as the crow flies: the way to a
// ledge behind a wall goes round the wall, the way over a pit goes down
// and up again. Climbing a cell costs more than falling one, since only a
// jump or a spring gets him up.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace wobroute {

struct OpenMap {
    int width = 0, height = 0;
    // Per cell, row by row: 0 a wall, 1 open, 2 open but deadly.
    std::vector<uint8_t> cells;
    uint8_t At(int x, int y) const
    {
        return x < 0 || y < 0 || x >= width || y >= height ? 0 : cells[static_cast<std::size_t>(y) * width + x];
    }
};

struct WayCostRules {
    int across = 2, down = 1, up = 6, deadly = 60;
};

constexpr int32_t NoWay = 1 << 29;

// The cost from every cell to the nearest of the goal cells (NoWay where no
// way leads), row by row like the map. A goal inside a wall counts from the
// open cells beside it.
std::vector<int32_t> WayCostsTo(const OpenMap& map, const std::vector<std::pair<int, int>>& goals,
                                const WayCostRules& rules = {});

// The cost at a cell; inside a wall (his feet sink into the ground by a
// fraction) the least of the cells around it.
int32_t WayCostAt(const OpenMap& map, const std::vector<int32_t>& costs, int x, int y);

} // namespace wobroute
