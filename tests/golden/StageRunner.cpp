// The headless runner playing one of the small stages in tests/stages: the
// program exactly as wobbert2 runs it, except that the level data of the
// stage it starts comes from the compiled test stage instead of DATA.DAT.
// The golden traces of the test stages are recorded through it.
//
//   wob_stage_runner --test-stage FILE.stage --block-index block_index.txt [runner options]
#include "play/Play.h"
#include "play/levels/LevelMap.h"
#include "shell/Program.h"
#include "stagec/StageCompiler.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

wobtools::CompiledStage TestStage;

bool LoadTestStage(int, int, int)
{
    return wob::LoadLevelDataFromBytes(TestStage.header.data(), TestStage.header.size(), TestStage.packedMap.data(),
                                       TestStage.packedMap.size(), TestStage.packedBlocks.data(),
                                       TestStage.packedBlocks.size());
}

bool CompileTestStage(const std::string& path, const std::string& blockIndex)
{
    wobtools::GraphicIndex graphics;
    std::string error;
    if (!graphics.Load(blockIndex, error)) {
        std::fprintf(stderr, "wob_stage_runner: %s\n", error.c_str());
        return false;
    }
    std::string source;
    if (!wobtools::FileIncludes()(path, "", source)) {
        std::fprintf(stderr, "wob_stage_runner: cannot read %s\n", path.c_str());
        return false;
    }
    wobtools::Diagnostic problem;
    if (!wobtools::CompileStage(source, path, graphics, wobtools::FileIncludes(), TestStage, problem)) {
        std::fprintf(stderr, "wob_stage_runner: %s\n", problem.Text().c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    std::string stage, blockIndex;
    std::vector<char*> runnerArgs = {argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--test-stage") == 0 && i + 1 < argc)
            stage = argv[++i];
        else if (std::strcmp(argv[i], "--block-index") == 0 && i + 1 < argc)
            blockIndex = argv[++i];
        else
            runnerArgs.push_back(argv[i]);
    }
    if (stage.empty() || blockIndex.empty()) {
        std::fprintf(stderr, "wob_stage_runner: --test-stage FILE and --block-index FILE are needed\n");
        return 2;
    }
    if (!CompileTestStage(stage, blockIndex))
        return 2;
    wob::LevelDataLoader = LoadTestStage;
    runnerArgs.push_back(nullptr);
    return wob::RunProgram(static_cast<int>(runnerArgs.size()) - 1, runnerArgs.data());
}
