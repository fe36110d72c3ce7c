// Compiles a stage source (assets/stages/*.stage) into the three DATA.DAT
// entries of its level data.
//
//   mklevel [--report] BLOCK_INDEX STAGE.stage OUT
//
// BLOCK_INDEX is block_index.txt from mkblocks. Writes OUT.hdr (level
// header), OUT.map (packed map) and OUT.blk (packed block table). Warnings
// go to standard error; --report also prints the stage's size, blocks and
// the coins and diamonds each difficulty needs. Exit code 1 on an error,
// which names the file, line and column.
#include "stagec/StageCompiler.h"

#include <fstream>
#include <iostream>
#include <string>

namespace {

bool Write(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(f);
}

} // namespace

int main(int argc, char** argv)
{
    int a = 1;
    bool report = false;
    if (a < argc && std::string(argv[a]) == "--report") {
        report = true;
        ++a;
    }
    if (argc - a != 3) {
        std::cerr << "usage: mklevel [--report] BLOCK_INDEX STAGE.stage OUT\n";
        return 2;
    }
    const std::string indexPath = argv[a], sourcePath = argv[a + 1], out = argv[a + 2];
    wobtools::GraphicIndex index;
    std::string error;
    if (!index.Load(indexPath, error)) {
        std::cerr << error << "\n";
        return 1;
    }
    std::ifstream in(sourcePath, std::ios::binary);
    if (!in) {
        std::cerr << "cannot read " << sourcePath << "\n";
        return 1;
    }
    const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    wobtools::CompiledStage stage;
    wobtools::Diagnostic diag;
    if (!wobtools::CompileStage(source, sourcePath, index, wobtools::FileIncludes(), stage, diag)) {
        std::cerr << diag.Text() << "\n";
        return 1;
    }
    for (const wobtools::Diagnostic& w : stage.warnings)
        std::cerr << w.Text() << " (warning)\n";
    if (!Write(out + ".hdr", stage.header) || !Write(out + ".map", stage.packedMap) ||
        !Write(out + ".blk", stage.packedBlocks)) {
        std::cerr << "cannot write " << out << ".hdr/.map/.blk\n";
        return 1;
    }
    if (report) {
        const int total = stage.coins + stage.diamonds;
        std::cout << sourcePath << ": \"" << stage.title << "\" " << stage.width << " x " << stage.height
                  << " cells (" << stage.firstColumn << " animation, " << stage.switchColumns
                  << " switch columns), " << stage.table.size() / 8 << " blocks, map " << stage.packedMap.size()
                  << " bytes packed\n  " << stage.coins << " coins and " << stage.diamonds << " diamonds;";
        for (int pct : {45, 60, 75})
            std::cout << " " << pct << "%: " << (total * pct + 99) / 100;
        std::cout << "\n";
    }
    return 0;
}
