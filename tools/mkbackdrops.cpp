// The backdrop script compiler: reads every script source of
// assets/backdrops and writes the C++ source that holds their bytes and
// their stamp pictures for the engine.
//
//   mkbackdrops OUT.cpp SCRIPT...
//
// Bad input is refused with FILE:LINE:COLUMN and the reason; nothing is
// written then.
#include "backdropc/BackdropCompiler.h"

#include <fstream>
#include <iostream>
#include <sstream>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::cerr << "usage: mkbackdrops OUT.cpp SCRIPT...\n";
        return 2;
    }
    backdropc::Library library;
    std::string error;
    for (int i = 2; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        if (!in) {
            std::cerr << argv[i] << ": cannot read\n";
            return 1;
        }
        std::stringstream text;
        text << in.rdbuf();
        if (!backdropc::CompileBackdrop(argv[i], text.str(), library, error)) {
            std::cerr << error << "\n";
            return 1;
        }
    }
    if (!backdropc::CheckNumbers(library, error)) {
        std::cerr << error << "\n";
        return 1;
    }
    const std::string source = backdropc::LibrarySource(library);
    std::ofstream out(argv[1], std::ios::binary);
    out << source;
    return out ? 0 : 1;
}
