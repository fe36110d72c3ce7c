#pragma once
// The stage compiler: turns the text source of a stage (assets/stages) into
// the three DATA.DAT entries of its level data: the 6-byte level header, the
// packed map and the packed block table.
//
// A source is read line by line. Outside the two grids a word starting with
// '#' begins a comment (except where a symbol is expected).
//
//   stage TITLE...                 the stage's name (free text)
//   include FILE                   definitions from another file (no grids)
//   no-goal                        a stage nobody finishes (the title
//                                  scene, the engine's test stages): it
//                                  may lack an exit and coins or diamonds
//   fill SYM                       block for the spare cells of the columns
//                                  the compiler adds (default: empty)
//   block SYM [A [B]] [KEY=VALUE]  a block of the map, named by a symbol
//       A, B    the two graphic layers: GRAPHIC[:FLAGS] or '-' for none;
//               FLAGS are f (in front of the hero; layer A only),
//               v (upside down) and h (mirrored)
//       shadeA=N, shadeB=N   colour offset of a layer (-255..255, mod 256)
//       solid=S  empty, top, wall, a number 0..254, or
//                slide:ORIENTATION:DIRECTION with ORIENTATION steep-lower,
//                steep-upper, shallow-lower or shallow-upper and DIRECTION
//                the way the slide goes down (right or left)
//       tag=T    a number 0..255 or a code name (coin, exit, water, ...)
//       anim=NAME  the cell shows an animation (nothing else may be given)
//   mark SYM TAG                   a symbol of the marks grid and its code
//   anim NAME [KEY=VALUE] : FRAME...
//       frames A[+B][/HOLD] or 'none'; keys hold (frames a frame stays,
//       minus one), shadeA, shadeB, solid (for every frame)
//   switch ID SYM_A SYM_B          a switch pair: when switch ID is hit,
//                                  cells of block A become block B and back
//   map ... end                    the grid of block symbols, one row a line
//   marks ... end                  optional: codes placed on single cells
//                                  ('.' and ' ' place nothing)
//
// The compiler puts the animation columns and the switch columns to the left
// of the map and reports what breaks a limit of the game (160 x 112 cells,
// 611 blocks) or of the format with the line and column of the cause. It
// refuses a stage that cannot be played through: no start, no exit, no
// coins or diamonds, an object code inside a wall, or a start that drops
// the duck into a deadly cell.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace wobtools {

// The graphic names the stages may use, with their number and form.
struct GraphicIndex {
    struct Entry {
        int number = 0;
        bool opaque = false;
    };
    std::map<std::string, Entry> byName;

    // Reads block_index.txt ("NUMBER NAME opaque|masked" per line).
    bool Load(const std::string& path, std::string& error);
    bool Parse(const std::string& text, std::string& error);
};

struct Diagnostic {
    std::string file;
    int line = 0;   // 1-based; 0 when the message is about the whole stage
    int column = 0; // 1-based; 0 when it is about a whole line
    std::string message;
    std::string Text() const;
};

struct CompiledStage {
    std::string title;
    int width = 0, height = 0;
    int firstColumn = 0;                  // animation columns
    int switchColumns = 0;
    int gridColumn = 0;                   // map column of the source grid's first column
    std::vector<uint16_t> cells;          // row-major, width x height
    std::vector<uint8_t> table;           // the block table, 8 bytes a block
    std::vector<uint8_t> header;          // entry: Width, Height, BlockBytes
    std::vector<uint8_t> packedMap;       // entry: the cells as a packed stream
    std::vector<uint8_t> packedBlocks;    // entry: the table as a packed stream
    std::vector<Diagnostic> warnings;
    int coins = 0, diamonds = 0;          // as the level tick counts them
};

// Reads the text of an included file; `from` is the including file's name.
// Answers false when the file cannot be read.
using IncludeReader = std::function<bool(const std::string& name, const std::string& from, std::string& text)>;

// Compiles one stage. On failure `error` names the file, line and column.
bool CompileStage(const std::string& source, const std::string& fileName, const GraphicIndex& graphics,
                  const IncludeReader& includes, CompiledStage& out, Diagnostic& error);

// Reads includes from the file system, relative to the including file.
IncludeReader FileIncludes();

// The three entries read back: the inverse of CompileStage's encoding, for
// checks. False when they break the game's limits or the streams end early.
struct DecodedStage {
    int width = 0, height = 0;
    std::vector<uint16_t> cells; // row-major
    std::vector<uint8_t> table;
};
bool DecodeStage(const std::vector<uint8_t>& header, const std::vector<uint8_t>& packedMap,
                 const std::vector<uint8_t>& packedBlocks, DecodedStage& out);

// The code names of the source (for the tag= key and the mark lines).
int TagByName(const std::string& name);

} // namespace wobtools
