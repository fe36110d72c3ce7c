/*
 * Turns a stage source from the tests folder into level data, either loaded at once as the running
 * level or stored as numbered entries for a later load. Both ways share one compile step and one
 * graphics index, and each failure is reported to the running test as well as returned as false.
 */
#include "TestStageLoader.h"

#include "play/levels/LevelMap.h"
#include "stagec/StageCompiler.h"

#include <gtest/gtest.h>

#include <string>

namespace wobtest {
namespace {

// The build writes its generated files beside the game folder.
const wobtools::GraphicIndex& Graphics()
{
    static wobtools::GraphicIndex index;
    // Set only by a successful load, so a failed one is tried again, and reported again, at the
    // next call.
    static bool loaded = false;
    if (!loaded) {
        std::string error;
        loaded = index.Load(std::string(WOB_GAME_DIR) + "/../generated/block_index.txt", error);
        EXPECT_TRUE(loaded) << error;
    }
    return index;
}

bool CompileTestStage(const char* name, wobtools::CompiledStage& stage)
{
    const std::string path = std::string(WOB_SOURCE_DIR) + "/tests/stages/" + name;
    std::string source;
    if (!wobtools::FileIncludes()(path, "", source)) {
        ADD_FAILURE() << "cannot read " << path;
        return false;
    }
    wobtools::Diagnostic error;
    if (!wobtools::CompileStage(source, path, Graphics(), wobtools::FileIncludes(), stage, error)) {
        ADD_FAILURE() << error.Text();
        return false;
    }
    // A warning fails the test, yet the stage still counts as compiled and the caller goes on with
    // it.
    for (const wobtools::Diagnostic& w : stage.warnings)
        ADD_FAILURE() << "warning: " << w.Text();
    return true;
}

} // namespace

bool TestStageEntries(const char* name, int& gridColumn, wob::MemoryLevelEntries& entries, int headerEntry,
                      int mapEntry, int blockEntry)
{
    wobtools::CompiledStage stage;
    if (!CompileTestStage(name, stage))
        return false;
    entries.Set(headerEntry, mapEntry, blockEntry, stage.header, stage.packedMap, stage.packedBlocks);
    // Written only on success; after a failure the caller's value is unchanged.
    gridColumn = stage.gridColumn;
    return true;
}

bool LoadTestStage(const char* name, int& gridColumn)
{
    wobtools::CompiledStage stage;
    if (!CompileTestStage(name, stage))
        return false;
    // The old map is reset only after the compile succeeded, so a stage with errors leaves the
    // running level alone.
    wob::ResetLevelMap();
    if (!wob::LoadLevelDataFromBytes(stage.header.data(), stage.header.size(), stage.packedMap.data(),
                                     stage.packedMap.size(), stage.packedBlocks.data(), stage.packedBlocks.size())) {
        ADD_FAILURE() << name << " does not load";
        return false;
    }
    wob::BuildAnimationTable();
    gridColumn = stage.gridColumn;
    return true;
}

} // namespace wobtest
