// A stage played from its source: compiling a full-size stage and entering
// it, the turn-around of one F5 (target: under 50 ms).
#include "content/Stages.h"
#include "play/Play.h"
#include "play/levels/LevelMap.h"
#include "shell/StageSource.h"
#include "video/Screen.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

using namespace wob;

namespace {

// A 160 x 112 meadow: rolling ground with earth under it, ledges, coins
// along the way, the start at the left and the exit at the right.
std::string FullSizeStage()
{
    constexpr int W = 160, H = 112;
    std::string map, marks;
    for (int y = 0; y < H; ++y) {
        std::string row(W, '.'), mark(W, '.');
        for (int x = 0; x < W; ++x) {
            // The cast cuts the sine towards zero, so the surface stays within rows 83 to 97:
            // column 14 gives 7.99, cut to 7, hence row 97.
            const int ground = 90 + static_cast<int>(8 * std::sin(x / 9.0));
            if (y == ground)
                row[x] = 'G';
            else if (y > ground)
                row[x] = (x + y) % 7 == 0 ? '%' : '#';
            else if (y == ground - 6 && x % 20 < 6)
                row[x] = '=';
            else if (y == ground - 2 && x % 3 == 0)
                mark[x] = 'o';
        }
        // The start and exit repeat the ground formula for their own column to stand one row above
        // it: column 2 has ground at row 91, so S goes in row 90.
        if (y == 90 + static_cast<int>(8 * std::sin(2 / 9.0)) - 1)
            mark[2] = 'S';
        if (y == 90 + static_cast<int>(8 * std::sin(157 / 9.0)) - 1)
            mark[157] = 'X';
        map += row + "\n";
        marks += mark + "\n";
    }
    const std::string stages = std::string(WOB_SOURCE_DIR) + "/assets/stages/";
    return "stage Full size\nno-goal\ninclude " + stages + "marks.legend\ninclude " + stages + "meadow.legend\nmap\n" + map +
           "end\nmarks\n" + marks + "end\n";
}

void BM_CompileAndEnterFullStage(benchmark::State& state)
{
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "wob_bench_full.stage";
    // The unnamed stream closes at the end of this statement, so the whole text is on disk before
    // Open reads it.
    std::ofstream(path) << FullSizeStage();
    InitScreen();
    SourceStage stage;
    std::string error;
    if (!stage.Open(path.string(), StageSet::Main, 0, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    LevelSource = &stage.Entries();
    const StageEntry* entry = FindStage(StageSet::Main, 0);
    CurrentLevel = entry->descriptor;
    for (auto _ : state) {
        // Writing the file, opening it and finding the entry stay untimed; each pass times one
        // compile and one load. SkipWithError does not leave the loop by itself, hence the breaks.
        if (!stage.Compile(error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        LoadLevel(entry->headerEntry, entry->mapEntry, entry->blockEntry);
        if (!Level.LevelLive) {
            state.SkipWithError("the stage did not load");
            break;
        }
    }
    // These sizes must match W and H in FullSizeStage.
    if (LevelWidth != 160 || LevelHeight != 112)
        state.SkipWithError("the stage is not full size");
    ResetPlay();
    std::filesystem::remove(path);
}
BENCHMARK(BM_CompileAndEnterFullStage)->Unit(benchmark::kMillisecond);

} // namespace
