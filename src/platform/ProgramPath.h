#pragma once
// Where the running program's file lies, as the platform knows it.
#include <string>

namespace wob {

// The folder of the running executable, ending in a path separator (a bare
// name found on the PATH included); empty when the platform cannot tell.
std::string ExecutableFolder();

} // namespace wob
