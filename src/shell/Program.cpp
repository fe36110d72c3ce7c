#include "shell/Program.h"

#include "data/Archive.h"

#include <cstdio>

namespace wob {

int RunProgram(int argc, char** argv)
{
    InitProgramDir(argc > 0 ? argv[0] : "");
    return 0;
}

} // namespace wob
