/*
 * Hands the command line to RunProgram and returns its exit code.
 */
#include "shell/Program.h"

int main(int argc, char** argv)
{
    return wob::RunProgram(argc, argv);
}
