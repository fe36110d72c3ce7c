#pragma once
// The backdrop script compiler: turns the text sources of assets/backdrops
// into the script bytes the game runs and the stamp pictures they name.
// The format is described in assets/backdrops/README.md.
#include <cstdint>
#include <string>
#include <vector>

namespace backdropc {

struct CompiledScript {
    bool extra = false; // an extra script (overlays, stamps, ramps, scatter)
    int number = 0;
    std::string file;
    std::vector<uint8_t> bytes;
};

// Everything compiled so far: scripts, and the pictures by reference
// (pictures[0] is the unused reference 0).
struct Library {
    std::vector<CompiledScript> scripts;
    std::vector<std::vector<uint8_t>> pictures{std::vector<uint8_t>{}};
};

// Compiles one source into the library. On bad input returns false and sets
// error to "FILE:LINE:COLUMN: what is wrong"; the library is then unchanged.
bool CompileBackdrop(const std::string& file, const std::string& text, Library& library, std::string& error);

// A second script with the same kind and number is refused here.
bool CheckNumbers(const Library& library, std::string& error);

// The C++ source that defines GameBackdrops.
std::string LibrarySource(const Library& library);

} // namespace backdropc
