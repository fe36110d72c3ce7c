// The stage compiler: a small stage through the three entries and back, the
// columns it adds for animations and switches, every limit and format error
// with the line and column it names, and the stages and block graphics that
// the build put into the game.
#include "content/BlockGraphics.h"
#include "data/Archive.h"
#include "data/PackedStream.h"
#include "play/codes/CellTags.h"
#include "play/codes/SolidClasses.h"
#include "stagec/StageCompiler.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

using namespace wobtools;

namespace {

// Four graphics are enough for the sources below.
GraphicIndex SmallIndex()
{
    GraphicIndex g;
    std::string error;
    EXPECT_TRUE(g.Parse("1 rock opaque\n2 grass masked\n3 wave_0 masked\n4 wave_1 masked\n", error)) << error;
    return g;
}

struct Result {
    bool ok = false;
    CompiledStage stage;
    Diagnostic error;
};

// A stage as the game's sets have them: it must be one a player can finish.
Result CompilePlayable(const std::string& source, const IncludeReader& includes = nullptr)
{
    Result r;
    r.ok = CompileStage(source, "test.stage", SmallIndex(), includes, r.stage, r.error);
    return r;
}

// The small sources below show the format; most have no exit or coins, so
// they are compiled as stages nobody finishes. The line that says so goes
// before the source, and the lines named come back as the source's own.
Result Compile(const std::string& source, const IncludeReader& includes = nullptr)
{
    Result r = CompilePlayable("no-goal\n" + source, includes);
    if (r.error.file == "test.stage" && r.error.line > 0)
        --r.error.line;
    for (Diagnostic& w : r.stage.warnings)
        if (w.file == "test.stage" && w.line > 0)
            --w.line;
    return r;
}

uint16_t Word(const std::vector<uint8_t>& table, int block, int offset)
{
    return static_cast<uint16_t>(table[block * 8 + offset] | table[block * 8 + offset + 1] << 8);
}

// A stage with one animation, one switch pair and marks.
const char* const SmallStage = R"(stage Small one
block . -
block # rock solid=wall
block g grass:hv solid=top shadeA=16
block x rock grass:v solid=slide:steep-upper:right tag=79
block ~ anim=waves
block A rock tag=3
block B grass tag=3
mark S start
mark o coin
mark 1 1
mark X exit
switch 3 A B
anim waves hold=4 solid=top : wave_0 wave_1/9 none
map
......
.A.~..
gg..#x
######
######
end
marks
....1.
S...X.
end
)";

TEST(LevelCompiler, SmallStageRoundTripsThroughTheThreeEntries)
{
    const Result r = Compile(SmallStage);
    ASSERT_TRUE(r.ok) << r.error.Text();
    const CompiledStage& s = r.stage;
    EXPECT_EQ(s.title, "Small one");
    // One animation column, one switch column, the column that ends the
    // switch columns, then the six columns of the grid.
    EXPECT_EQ(s.firstColumn, 1);
    EXPECT_EQ(s.switchColumns, 1);
    EXPECT_EQ(s.gridColumn, 3);
    EXPECT_EQ(s.width, 9);
    EXPECT_EQ(s.height, 5);
    ASSERT_EQ(s.header.size(), 6u);
    EXPECT_EQ(s.header[0] | s.header[1] << 8, 9);
    EXPECT_EQ(s.header[2] | s.header[3] << 8, 5);
    EXPECT_EQ(s.header[4] | s.header[5] << 8, static_cast<int>(s.table.size()));

    DecodedStage d;
    ASSERT_TRUE(DecodeStage(s.header, s.packedMap, s.packedBlocks, d));
    EXPECT_EQ(d.width, 9);
    EXPECT_EQ(d.height, 5);
    EXPECT_EQ(d.cells, s.cells);
    EXPECT_EQ(d.table, s.table);

    auto cell = [&](int x, int y) { return d.cells[static_cast<size_t>(y) * d.width + x]; };
    auto solid = [&](int b) { return d.table[b * 8 + 6]; };
    auto tag = [&](int b) { return d.table[b * 8 + 7]; };
    // Block 0 is the empty block: what the map holds beyond the level.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(d.table[i], 0) << i;

    // The animation column: a mark with code 255, the frames with their
    // hold times, and an empty block with code 0 to end the column.
    EXPECT_EQ(tag(cell(0, 0)), wob::TagStart);
    EXPECT_EQ(Word(d.table, cell(0, 0), 0), 0);
    EXPECT_EQ(Word(d.table, cell(0, 1), 0), 3);      // wave_0, masked
    EXPECT_EQ(tag(cell(0, 1)), 4);                   // default hold
    EXPECT_EQ(Word(d.table, cell(0, 2), 0), 4);      // wave_1
    EXPECT_EQ(tag(cell(0, 2)), 9);                   // its own hold
    EXPECT_EQ(solid(cell(0, 1)), wob::SolidTop);
    EXPECT_EQ(Word(d.table, cell(0, 3), 0), 0);      // 'none' shows nothing...
    EXPECT_NE(Word(d.table, cell(0, 3), 2), 0);      // ...but is not the empty block
    EXPECT_EQ(tag(cell(0, 3)), 4);
    EXPECT_EQ(cell(0, 4), 0);
    // The animated cell of the grid: class 255, code = animation number.
    EXPECT_EQ(solid(cell(3 + 3, 1)), wob::SolidAnimated);
    EXPECT_EQ(tag(cell(3 + 3, 1)), 0);

    // The switch column holds the pair in rows 0 and 1; the next column
    // carries code 0 in row 0.
    EXPECT_EQ(cell(1, 0), cell(3 + 1, 1)); // block A, as the grid uses it
    EXPECT_EQ(tag(cell(1, 0)), 3);
    EXPECT_EQ(Word(d.table, cell(1, 1), 0), 2); // block B
    EXPECT_EQ(tag(cell(2, 0)), 0);

    // Layers: the opaque bit follows the graphic's form, flags as written.
    const int g = cell(3 + 0, 2);
    EXPECT_EQ(Word(d.table, g, 0), 2 | 0x4000 | 0x8000);
    EXPECT_EQ(d.table[g * 8 + 4], 16);
    EXPECT_EQ(solid(g), wob::SolidTop);
    const int x = cell(3 + 5, 2);
    EXPECT_EQ(Word(d.table, x, 0), 1 | 0x1000);
    EXPECT_EQ(Word(d.table, x, 2), 2 | 0x4000);
    EXPECT_EQ(solid(x), wob::SlideClass(wob::SlideSteepUpper, true));
    EXPECT_EQ(tag(x), wob::TagBarrier);
    EXPECT_EQ(tag(cell(3 + 4, 2)), 0);

    // Marks: the start, the exit with its stage count above.
    EXPECT_EQ(tag(cell(3 + 0, 1)), wob::TagStart);
    EXPECT_EQ(tag(cell(3 + 4, 1)), wob::TagExit);
    EXPECT_EQ(tag(cell(3 + 4, 0)), 1);
    EXPECT_EQ(tag(cell(3 + 0, 3)), 0);
}

TEST(LevelCompiler, PackedEntriesDecodeWithTheGamesReader)
{
    const Result r = Compile(SmallStage);
    ASSERT_TRUE(r.ok) << r.error.Text();
    wob::PackedStreamReader reader;
    reader.Begin(r.stage.packedMap.data(), r.stage.packedMap.size());
    for (uint16_t c : r.stage.cells) {
        const uint8_t lo = reader.NextByte(), hi = reader.NextByte();
        ASSERT_EQ(lo | hi << 8, c);
    }
    EXPECT_FALSE(reader.Overrun());
    EXPECT_EQ(reader.Position(), r.stage.packedMap.size());
}

TEST(LevelCompiler, AnimationsFillColumnsInOrderAndNumberedByDiscovery)
{
    // A stage 5 rows high holds a mark, two frames and the end in a column,
    // so the second animation starts a new column.
    const Result r = Compile(R"(block . -
block a anim=one
block b anim=two
mark S start
anim one : wave_0 wave_1
anim two hold=2 : wave_1 wave_0 wave_1
map
ab...
.....
.....
.....
.....
end
marks
..S
end
)");
    ASSERT_TRUE(r.ok) << r.error.Text();
    const CompiledStage& s = r.stage;
    EXPECT_EQ(s.firstColumn, 2);
    auto tag = [&](int x, int y) { return s.table[s.cells[static_cast<size_t>(y) * s.width + x] * 8 + 7]; };
    EXPECT_EQ(tag(0, 0), wob::TagStart);
    EXPECT_EQ(tag(0, 3), 0);
    EXPECT_EQ(tag(1, 0), wob::TagStart);
    EXPECT_EQ(tag(1, 4), 0);
    EXPECT_EQ(tag(s.gridColumn + 0, 0), 0);
    EXPECT_EQ(tag(s.gridColumn + 1, 0), 1);
}

TEST(LevelCompiler, CoinsAndDiamondsAreCountedAsTheLevelTickCountsThem)
{
    const Result r = Compile(R"(block . -
mark S start
mark o coin
mark d diamond-falling
mark k crate-coins
mark m hidden-crate-diamonds
mark c crate-coin
map
........
........
end
marks
........
Sookdmc.
end
)");
    ASSERT_TRUE(r.ok) << r.error.Text();
    EXPECT_EQ(r.stage.coins, 2 + 5 + 1);
    EXPECT_EQ(r.stage.diamonds, 1 + 5);
}

TEST(LevelCompiler, IncludesShareDefinitions)
{
    const IncludeReader files = [](const std::string& name, const std::string&, std::string& text) {
        if (name != "common.legend")
            return false;
        text = "block . -\nmark S start\n";
        return true;
    };
    const Result r = Compile("include common.legend\nmap\n..\nend\nmarks\n.S\nend\n", files);
    EXPECT_TRUE(r.ok) << r.error.Text();
}

TEST(LevelCompiler, StripeRegionIsCheckedTheWayTheGameWalksIt)
{
    // Marks in row 0 at grid columns 0 and 1 open the region; column 2 is a
    // stripe column whose span (rows 2..3) closes at row 4; column 3 ends it.
    const std::string head = "block . -\nblock # rock solid=wall\nmark S start\nmark O barrier\nmap\n"
                             "#.#..\n.....\n.....\n.....\n.....\nend\nmarks\n";
    const Result good = Compile(head + "OO.OS\n..O..\n.....\n.....\n..O..\nend\n");
    ASSERT_TRUE(good.ok) << good.error.Text();
    // The game needs a column with code 0 in row 0 before the region.
    EXPECT_EQ(good.stage.gridColumn, 1);
    EXPECT_EQ(good.stage.table[good.stage.cells[0] * 8 + 7], 0);

    const Result open = Compile(head + "OO.OS\n..O..\n.....\n.....\n.....\nend\n");
    ASSERT_FALSE(open.ok);
    EXPECT_EQ(open.error.line, 7); // the span's first mark, at row 1 of the map
    EXPECT_EQ(open.error.column, 3);
    EXPECT_NE(open.error.message.find("no closing mark"), std::string::npos) << open.error.message;
}

// A map of w x h cells of '.', with the start in the top-left cell.
std::string Grid(int w, int h)
{
    std::string out = "map\n";
    for (int y = 0; y < h; ++y)
        out += std::string(w, '.') + "\n";
    return out + "end\nmarks\n.S\nend\n";
}

struct ErrorCase {
    const char* what;
    std::string source;
    int line, column;
    const char* message; // part of the message
};

TEST(LevelCompiler, ErrorsNameTheLineAndColumn)
{
    const std::string dot = "block . -\nmark S start\n";
    const std::vector<ErrorCase> cases = {
        {"unknown word", dot + "paint it\n" + Grid(2, 1), 3, 1, "unknown word 'paint'"},
        {"unknown graphic", "block x rock nosuch\n" + dot + Grid(2, 1), 1, 14, "unknown graphic 'nosuch'"},
        {"unknown flag", "block x rock:q\n" + dot + Grid(2, 1), 1, 9, "unknown layer flag 'q'"},
        {"foreground on layer B", "block x rock grass:f\n" + dot + Grid(2, 1), 1, 14, "only layer A"},
        {"block twice", dot + "block . rock\n" + Grid(2, 1), 3, 7, "defined twice"},
        {"bad solid", "block x rock solid=300\n" + dot + Grid(2, 1), 1, 20, "solid is 0..254"},
        {"bad slide", "block x rock solid=slide:steep:right\n" + dot + Grid(2, 1), 1, 20, "a slide is"},
        {"bad shade", "block x rock shadeA=999\n" + dot + Grid(2, 1), 1, 21, "a shade is"},
        {"unknown code", "block x rock tag=treasure\n" + dot + Grid(2, 1), 1, 18, "unknown code 'treasure'"},
        {"animation with layers", "block x rock anim=w\n" + dot + Grid(2, 1), 1, 7, "give only anim="},
        {"unknown animation", "block x anim=w\n" + dot + "map\nx.\nend\nmarks\n.S\nend\n", 1, 7,
         "no animation is named 'w'"},
        {"animation too long", dot + "anim w : wave_0 wave_1 wave_0\n" + Grid(2, 3), 3, 6, "holds at most 1"},
        {"unknown map symbol", dot + "map\n..\n.?\nend\nmarks\nS\nend\n", 5, 2, "no block is defined for '?'"},
        {"unknown mark", dot + "map\n..\nend\nmarks\n.Q\nend\n", 7, 2, "no mark is defined for 'Q'"},
        {"mark on an animated cell", dot + "block w anim=w\nanim w : wave_0\nmap\nw.\nend\nmarks\nSS\nend\n", 9, 1,
         "cannot go on the animated block"},
        {"ragged rows", dot + "map\n...\n..\nend\n", 5, 3, "2 cells wide, the first is 3"},
        {"grid without end", dot + "map\n..\n", 3, 1, "no 'end'"},
        {"too wide", dot + Grid(161, 1), 4, 161, "161 columns wide"},
        {"too wide with its columns", dot + "block w anim=w\nanim w : wave_0\n" + Grid(160, 3), 6, 160,
         "161 columns wide with its 1"},
        {"too high", dot + Grid(2, 113), 116, 1, "113 rows high; at most 112"},
        {"no start", "block . -\n" + std::string("map\n..\nend\n"), 2, 1, "no start"},
        {"switch without its code", dot + "block a rock\nblock b grass\nswitch 2 a b\n" + Grid(2, 2), 5, 1,
         "must carry a code"},
        {"switch of one block", dot + "block a rock tag=2\nswitch 2 a a\n" + Grid(2, 2), 4, 1, "must differ"},
        {"code in the top-left cell", dot + "mark o coin\nmap\n..\nend\nmarks\noS\nend\n", 5, 1,
         "top-left cell"},
        {"include not found", "include missing.legend\n" + dot + Grid(2, 1), 1, 9, "cannot read 'missing.legend'"},
    };
    for (const ErrorCase& c : cases) {
        const Result r = Compile(c.source);
        ASSERT_FALSE(r.ok) << c.what;
        EXPECT_EQ(r.error.file, "test.stage") << c.what;
        EXPECT_EQ(r.error.line, c.line) << c.what << ": " << r.error.Text();
        EXPECT_EQ(r.error.column, c.column) << c.what << ": " << r.error.Text();
        EXPECT_NE(r.error.message.find(c.message), std::string::npos) << c.what << ": " << r.error.Text();
    }
}

// A stage a player cannot finish is refused at the cell or grid that shows why.
TEST(LevelCompiler, RefusesStagesThatCannotBePlayedThrough)
{
    const std::string legend = "block . -\nblock # rock solid=wall\nblock x rock tag=deadly\n"
                               "mark S start\nmark X exit\nmark o coin\nmark d diamond\nmark c crab\nmark 1 1\n";
    // Line 10 starts the map.
    auto stage = [&](const std::string& map, const std::string& marks) {
        return legend + "map\n" + map + "end\nmarks\n" + marks + "end\n";
    };
    const std::string floor = "....\n....\n####\n";
    // The cells are named where the map has them.
    const std::vector<ErrorCase> cases = {
        {"no exit", stage(floor, "....\n.So.\n....\n"), 10, 1, "no exit"},
        {"no coins or diamonds", stage(floor, "...1\n.S.X\n....\n"), 10, 1, "no coins or diamonds"},
        {"coin inside a wall", stage(floor, "...1\n.S.X\n..o.\n"), 13, 3, "inside solid ground"},
        {"creature inside a wall", stage(floor, "...1\n.SoX\n.c..\n"), 13, 2, "inside solid ground"},
        {"start above a deadly cell", stage("....\n....\n.x##\n", "...1\n.SoX\n....\n"), 12, 2,
         "falls from the start into a deadly cell"},
        {"deadly cell two rows down", stage("....\n....\n....\n#x##\n", ".S.1\n.o.X\n....\n....\n"), 11,
         2, "deadly cell"},
    };
    for (const ErrorCase& c : cases) {
        const Result r = CompilePlayable(c.source);
        ASSERT_FALSE(r.ok) << c.what;
        EXPECT_EQ(r.error.line, c.line) << c.what << ": " << r.error.Text();
        EXPECT_EQ(r.error.column, c.column) << c.what << ": " << r.error.Text();
        EXPECT_NE(r.error.message.find(c.message), std::string::npos) << c.what << ": " << r.error.Text();
    }

    // What these checks must let through: a diamond alone is enough to find,
    // ground under the start that is deadly further down is no fall into
    // it, and a stage that says it has no goal needs neither exit nor coins.
    const std::vector<std::pair<const char*, std::string>> good = {
        {"a diamond only", stage(floor, "...1\n.SdX\n....\n")},
        {"deadly below the ground", stage("....\n....\n####\n#x##\n", ".S.1\n.o.X\n....\n....\n")},
        {"no goal", "no-goal\n" + stage(floor, "....\n.S..\n....\n")},
    };
    for (const auto& [what, source] : good) {
        const Result r = CompilePlayable(source);
        EXPECT_TRUE(r.ok) << what << ": " << r.error.Text();
    }
}

TEST(LevelCompiler, RejectsTheSixHundredAndTwelfthBlockAtItsCell)
{
    // Up to 25 blocks (shades of one graphic) times 27 codes (none and
    // 1..26): each row of the map brings 27 new block records.
    auto source = [](int rows) {
        std::string src;
        for (int b = 0; b < rows; ++b)
            src += std::string("block ") + static_cast<char>('A' + b) + " rock shadeA=" + std::to_string(b) + "\n";
        for (int m = 0; m < 26; ++m)
            src += std::string("mark ") + static_cast<char>('a' + m) + " " + std::to_string(m + 1) + "\n";
        src += "mark S start\nblock . -\nmap\n";
        std::string marks = "marks\n";
        for (int b = 0; b < rows; ++b) {
            src += std::string(27, static_cast<char>('A' + b)) + "\n";
            marks += ".abcdefghijklmnopqrstuvwxyz\n";
        }
        return src + std::string(27, '.') + "\nend\n" + marks + "S\nend\n";
    };
    // With the empty block first, record 612 is needed at row 22, cell 16.
    const Result r = Compile(source(25));
    ASSERT_FALSE(r.ok);
    const int firstRowLine = 25 + 26 + 3 + 1;
    EXPECT_EQ(r.error.line, firstRowLine + 22) << r.error.Text();
    EXPECT_EQ(r.error.column, 17) << r.error.Text();
    EXPECT_NE(r.error.message.find("at most 611"), std::string::npos) << r.error.Text();

    // 22 rows need 1 + 22 x 27 + 1 (the start) = 596 blocks: they fit.
    const Result fits = Compile(source(22));
    ASSERT_TRUE(fits.ok) << fits.error.Text();
    EXPECT_EQ(fits.stage.table.size(), 596u * 8);
}

// The stages the build put into DATA.DAT, read back from the file.
std::vector<uint8_t> ReadGameEntry(int entry)
{
    std::ifstream f(std::string(WOB_GAME_DIR) + "/DATA.DAT", std::ios::binary);
    const wob::DataEntry& e = wob::DataDirectory[entry];
    std::vector<uint8_t> out(e.size);
    f.seekg(e.offset);
    f.read(reinterpret_cast<char*>(out.data()), e.size);
    return f ? out : std::vector<uint8_t>();
}

struct GameStage {
    const char* name;
    int header;
};

TEST(GameStages, BlocksNameGraphicsOfTheFormTheirOpaqueBitExpects)
{
    const GameStage stages[] = {{"title scene", 131}, {"training 0", 16}, {"training 1", 19}, {"main 0", 22}};
    for (const GameStage& st : stages) {
        DecodedStage d;
        ASSERT_TRUE(DecodeStage(ReadGameEntry(st.header), ReadGameEntry(st.header + 1), ReadGameEntry(st.header + 2), d))
            << st.name;
        const int blocks = static_cast<int>(d.table.size() / 8);
        for (int b = 0; b < blocks; ++b)
            for (int layer = 0; layer < 2; ++layer) {
                const uint16_t w = Word(d.table, b, layer * 2);
                const int n = w & 0x0FFF;
                if (n == 0)
                    continue;
                ASSERT_LE(n, wob::BlockGraphicsEntries) << st.name << " block " << b;
                EXPECT_EQ((w & 0x1000) != 0, wob::BlockGraphicsOpaque[n - 1])
                    << st.name << ": block " << b << " layer " << layer << " names graphic " << n;
            }
        // Every cell names a block of the table, and the hero has a start.
        int starts = 0;
        for (uint16_t c : d.cells) {
            ASSERT_LT(c & 0x7FFF, blocks) << st.name;
            starts += d.table[(c & 0x7FFF) * 8 + 7] == wob::TagStart && d.table[(c & 0x7FFF) * 8 + 6] != wob::SolidAnimated;
        }
        EXPECT_GE(starts, 1) << st.name;
    }
}

TEST(GameStages, BlockGraphicsAreWellFormed)
{
    for (int n = 1; n <= wob::BlockGraphicsEntries; ++n) {
        const uint8_t* g = wob::BlockGraphics[n - 1];
        ASSERT_NE(g, nullptr) << n;
        if (wob::BlockGraphicsOpaque[n - 1]) {
            EXPECT_EQ(wob::BlockGraphicsSizes[n - 1], 280) << n;
            // Colour 0 would show as a black hole in an opaque block.
            for (int i = 0; i < 280; ++i)
                ASSERT_NE(g[i], 0) << "graphic " << n << " pixel " << i;
        } else {
            EXPECT_LT(g[0], 14) << n;
            EXPECT_EQ(g[1] & 0xE0, 0) << n;
            EXPECT_LE(g[0] + g[1], 14) << n;
            EXPECT_EQ(wob::BlockGraphicsSizes[n - 1], 2 + 20 * g[1]) << n;
        }
    }
}

} // namespace
