// Any text as a stage source: the compiler either names an error or gives
// entries within the game's limits that read back to what it compiled.
#include "stagec/StageCompiler.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const wobtools::GraphicIndex index = [] {
        wobtools::GraphicIndex g;
        std::string error;
        g.Parse("1 rock opaque\n2 grass masked\n3 wave_0 masked\n4 wave_1 masked\n", error);
        return g;
    }();
    // Includes resolve to a small legend of their own, so that the fuzzer
    // can reach them without touching the file system.
    const wobtools::IncludeReader includes = [](const std::string& name, const std::string&, std::string& text) {
        if (name != "common.legend")
            return false;
        text = "block . -\nblock # rock solid=wall\nmark S start\nmark o coin\n";
        return true;
    };
    const std::string source(reinterpret_cast<const char*>(data), size);
    wobtools::CompiledStage stage;
    wobtools::Diagnostic error;
    if (!wobtools::CompileStage(source, "fuzz.stage", index, includes, stage, error)) {
        if (error.message.empty())
            std::abort();
        return 0;
    }
    if (stage.width < 1 || stage.width > 160 || stage.height < 1 || stage.height > 112 || stage.table.size() > 4888)
        std::abort();
    wobtools::DecodedStage back;
    if (!wobtools::DecodeStage(stage.header, stage.packedMap, stage.packedBlocks, back) || back.cells != stage.cells ||
        back.table != stage.table)
        std::abort();
    for (uint16_t c : back.cells)
        if (static_cast<size_t>(c) * 8 >= back.table.size())
            std::abort();
    return 0;
}
