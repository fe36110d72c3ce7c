#pragma once
// A busy stage for the allocation test and the benchmarks: a meadow pen the
// size of a little more than one view, walled on both sides, with two tiers
// of ledges; creatures of most kinds walk on every floor, crates, a check
// point, a platform and a falling plank stand between them, and rows of
// coins, diamonds and letters fill the air. Entered, it holds about a
// hundred live objects. Also the spawn requests of every kind the level
// tick serves, for filling its queue.
#include <string>

namespace wobtest {

// The stage source; `stages` is the folder of the shared legends (with its
// trailing slash).
inline std::string BusyStageSource(const std::string& stages)
{
    static const char* const map[] = {
        "#..................#", //
        "#..................#", //
        "#..................#", //
        "#..................#", //
        "#..................#", //
        "#..................#", //
        "#.<=======>..<====>#", //
        "#..................#", //
        "#..................#", //
        "#..................#", //
        "#....<=========>...#", //
        "#..................#", //
        "#..................#", //
        "#..................#", //
        "#GGGGGGGGGGGGGGGGGG#", //
        "####################", //
    };
    static const char* const marks[] = {
        "....................", //
        ".oooooooooooooooooo.", //
        ".dododododododododo.", //
        ".oooooooooooooooooo.", //
        "...a.....a.....a....", //
        "...c.n.w.k....t.g...", //
        "....................", //
        "..o.o.o.o.o.o.o.o.o.", //
        "...d...d...d...d._..", //
        "......p.h.K.m.c.....", //
        "....................", //
        ".o.o.o.o.o.o.o.o.o..", //
        "..d.P.W...Q...B..d..", //
        "...S.c.n.k.w.e.H.g..", //
        "....................", //
        "....................", //
    };
    std::string text = "stage Busy pen\nno-goal\ninclude " + stages + "marks.legend\ninclude " + stages +
                       "meadow.legend\nmap\n";
    for (const char* row : map)
        text += std::string(row) + "\n";
    text += "end\nmarks\n";
    for (const char* row : marks)
        text += std::string(row) + "\n";
    return text + "end\n";
}

// One spawn request as queued by its sender (kind, value1, value2).
struct BusyRequest {
    int kind, value1, value2;
};

// Every kind the tick handles, with the pick-ups and crate contents it
// tells apart, and a kind it ignores.
inline constexpr BusyRequest BusyRequests[] = {
    {1, 0, 0},    {2, 0, 0},    {2, 1, 0},    {2, 0, 1},   {4, 0, 0},   {5, 0, 0},    {6, 4, 0},
    {8, 0, 0},    {9, 4, 0},    {10, 0, 0},   {14, 0, 0},  {15, 0, 0},  {16, 0, 0},   {18, 0, 64},
    {19, 0, 0},   {20, 0, 0},   {22, 0, 0},   {24, 1, 0},  {24, 2, 0},  {24, 3, 0},   {24, 8, 0},
    {24, 15, 0},  {24, 17, 0},  {24, 128, 0}, {25, 1, 176}, {25, 1, 178}, {25, 1, 181}, {25, 1, 186},
    {24, 4, 0},   {24, 7, 0},   {23, 0, 0},   {25, 1, 183},
};
inline constexpr int BusyRequestCount = static_cast<int>(sizeof BusyRequests / sizeof BusyRequests[0]);

} // namespace wobtest
