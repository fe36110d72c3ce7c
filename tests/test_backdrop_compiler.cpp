// The backdrop script compiler: each statement lands in its part of the
// script in the game's reading order, and bad sources are refused with the
// file, line and column of the fault.
#include "backdropc/BackdropCompiler.h"
#include "content/backdrops/BackdropScript.h"
#include "data/PackedStream.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace backdropc;

namespace {

// Compiles a source that is expected to be good and returns the bytes of the newest script in the
// library. A failure is reported with the compiler's own message but doesn't stop the test; the
// result is then an older script's bytes, or nothing if the library holds none.
std::vector<uint8_t> Compile(const std::string& text, Library& lib)
{
    std::string error;
    EXPECT_TRUE(CompileBackdrop("t.backdrop", text, lib, error)) << error;
    return lib.scripts.empty() ? std::vector<uint8_t>{} : lib.scripts.back().bytes;
}

} // namespace

TEST(BackdropCompiler, StatementsAreWrittenInTheGamesReadingOrder)
{
    // Written in an order that reads well, not the game's.
    const std::string text = R"(# a test sky
script 7
smooth-again count=2 column=1 row=2 columns=3 rows=256 min=4 max=5
ramp first=240 count=8 from=1,2,3 to=4,5,6
legend . 0
legend x 1
picture dot 2 1
.x
band speed-x=1/2 speed-y=3/4 first-row=10 rows=20 above=240 below=241 x-offset=-1 y-offset=300
stamps-where dot count=3 min=4 max=5 column=6 row=7 columns=8 rows=9 colour=10 range=11
scatter count=258 column=1 row=2 columns=3 rows=4 colour=5
stamp rect column=1 row=2 columns=3 rows=4 colour=5
stamps dot count=1 column=2 row=3 columns=4 rows=5 colour=6
smooth count=1 column=2 row=3 columns=4 rows=5 min=6 max=7
dither column=1 row=2 columns=3 rows=4 top=5 bottom=6
overlay dot x=3 y=4
paint 9
  hill centre=1 top=2 rows=3 seed=4 width=-5 roughness=-6 left=7 right=8
  hill centre=1 top=2 rows=3 seed=4 width=5 roughness=6 left=7 right=8
  copy-map column=2 row=3
  pyramid centre=1 top=2 rows=3 split=4 step=5 step-rows=6 left=7 right=8
  vein segments=1 across=2 across-range=3 down=4 down-range=5 down-width=6 across-width=7 colour=8 fade=9
  dither column=1 row=2 columns=3 rows=4 top=5 bottom=6
end
mode bands
seed 0x01020304
)";
    Library lib;
    const std::vector<uint8_t> bytes = Compile(text, lib);
    // Values wider than a byte are stored low byte first: the seed 0x01020304 becomes 4, 3, 2, 1,
    // the scatter count 258 becomes 2, 1 and the y-offset 300 becomes 44, 1. Negative values are
    // two's complement, so width -5 is 251 and x-offset -1 is FF FF. A size of 256 doesn't fit a
    // byte and is written as 0. The two hills stand next to each other in the source and share one
    // command, 5, with a count of 2.
    const std::vector<uint8_t> expected = {
        4, 4, 3, 2, 1,                                             // mode, seed
        1, 3, 4, 2, 1, 1, 0, 0, 0,                                 // overlays
        15, 9,                                                     // paint
        5, 2, 1, 2, 3, 4, 251, 250, 7, 8, 1, 2, 3, 4, 5, 6, 7, 8,  // two hills
        2, 2, 3,                                                   // map copy
        3, 1, 1, 2, 3, 4, 5, 6, 7, 8,                              // pyramid
        1, 1, 1, 2, 3, 4, 5, 6, 7, 8, 9,                           // vein
        4, 1, 1, 2, 3, 4, 5, 6,                                    // dither
        0,                                                         // end of commands
        1, 1, 2, 3, 4, 5, 6,                                       // dithers
        1, 1, 0, 2, 3, 4, 5, 2, 1, 1, 0, 0, 0, 6, 0,               // scattered stamps
        1, 1, 2, 3, 4, 0, 0, 0, 0, 5,                              // stamps
        1, 1, 2, 3, 4, 10, 20, 240, 241, 0xFF, 0xFF, 44, 1,        // bands
        1, 240, 8, 1, 2, 3, 4, 5, 6,                               // ramps
        1, 1, 0, 2, 3, 4, 5, 6, 7,                                 // smoothing
        1, 2, 1, 1, 2, 3, 4, 5,                                    // scatter
        1, 3, 0, 4, 5, 6, 7, 8, 9, 2, 1, 1, 0, 0, 0, 10, 11,       // conditional stamps
        1, 2, 0, 1, 2, 3, 0, 4, 5,                                 // smoothing again
    };
    EXPECT_EQ(bytes, expected);
    // Slot 0 is taken before any picture is added, and the stamp of a plain rect refers to it with
    // 0, 0, 0, 0. The first picture of a source therefore gets number 1, as the overlay and the
    // dot stamps show.
    ASSERT_EQ(lib.pictures.size(), 2u);
    // An unpacked picture is kept as the legend's values row by row: '.' is 0 and 'x' is 1. Its
    // size isn't stored here but is written with each use, as 2, 1.
    EXPECT_EQ(lib.pictures[1], (std::vector<uint8_t>{0, 1}));
    EXPECT_EQ(lib.scripts.back().number, 7);
    EXPECT_FALSE(lib.scripts.back().extra);
}

TEST(BackdropCompiler, ExtraScriptsAndPackedPictures)
{
    const std::string text = "extra 3\nlegend a 2\npicture big 3 2 packed\naaa\na.a\n"
                             "legend . 0\nstamp big column=1 row=2 colour=3\nramp first=250 count=2 from=0,0,0 to=63,63,63\n";
    // '.' is defined after the picture that uses it: refused.
    Library lib;
    std::string error;
    EXPECT_FALSE(CompileBackdrop("x.backdrop", text, lib, error));
    EXPECT_EQ(error.rfind("x.backdrop:5:2:", 0), 0u) << error;
    EXPECT_TRUE(lib.scripts.empty()) << "a refused source leaves the library as it was";
    // Just slot 0 is left: the picture that was begun before the fault must not stay behind.
    EXPECT_EQ(lib.pictures.size(), 1u);

    const std::string fixed = "extra 3\nlegend a 2\nlegend . 0\npicture big 3 2 packed\naaa\na.a\n"
                              "stamp big column=1 row=2 colour=3\nramp first=250 count=2 from=0,0,0 to=63,63,63\n";
    // Goes into the same library as the refused source, so leftovers from that attempt would shift
    // the picture number in the expected bytes.
    const std::vector<uint8_t> bytes = Compile(fixed, lib);
    // In the stamp, 127, 127 stands where an unpacked picture has its columns and rows. After it
    // come picture number 1 in four bytes and colour 3. The ramp follows as 250, 2 and its two
    // colours.
    EXPECT_EQ(bytes, (std::vector<uint8_t>{0, 1, 1, 2, 127, 127, 1, 0, 0, 0, 3, 1, 250, 2, 0, 0, 0, 63, 63, 63, 0}));
    EXPECT_TRUE(lib.scripts.back().extra);
    wob::PackedStreamReader r;
    r.Begin(lib.pictures[1].data(), lib.pictures[1].size());
    uint8_t decoded[8];
    r.Read(decoded, 8);
    // The packed stream starts with the size, 3 and 2, followed by the six pixels: "aaa" gives 2,
    // 2, 2 and "a.a" gives 2, 0, 2. That is why 8 bytes are read.
    EXPECT_EQ(std::vector<uint8_t>(decoded, decoded + 8), (std::vector<uint8_t>{3, 2, 2, 2, 2, 2, 0, 2}));
}

TEST(BackdropCompiler, BadSourcesAreRefusedWithFileLineAndColumn)
{
    const std::string head = "script 1\nmode picture\nbackground 5\n"; // lines 1..3
    struct Case {
        const char* name;
        std::string text;
        const char* where; // "LINE:COLUMN"
        const char* says;
    };
    std::string seventeen = head;
    for (int i = 0; i < 17; ++i)
        seventeen += "band speed-x=1/1 speed-y=1/1 first-row=0 rows=1 above=0 below=0\n";
    std::string overlays = head + "legend x 1\npicture p 1 1\nx\n";
    for (int i = 0; i < 17; ++i)
        overlays += "overlay p x=1 y=1\n";
    // The column tells which kind of fault it is. A bad value is marked where the value starts: in
    // "scatter count=1 column=300" that is column 24. An unknown key is marked where the key
    // starts, a missing key just behind the end of the line, and a fault of the statement as a
    // whole, such as rows 250 + 10 past 256, at its first word. Something missing from the whole
    // script is reported at the header, 1:1.
    const Case cases[] = {
        {"no header", "mode picture\n", "1:1", "starts with"},
        {"unknown statement", head + "hils 3\n", "4:1", "unknown statement"},
        {"value out of range", head + "scatter count=1 column=300 row=0 columns=1 rows=1 colour=1\n", "4:24", "0..255"},
        {"not a number", head + "scatter count=many column=0 row=0 columns=1 rows=1 colour=1\n", "4:15", "not a number"},
        {"a missing key", head + "scatter count=1 column=0 row=0 columns=1 rows=1\n", "4:48", "colour="},
        {"a key the statement does not take", head + "scatter count=1 colum=0 column=0 row=0 columns=1 rows=1 colour=1\n",
         "4:17", "takes no colum="},
        {"a size of 0", head + "scatter count=1 column=0 row=0 columns=0 rows=1 colour=1\n", "4:40", "1..256"},
        {"a picture that does not exist", head + "stamp cloud column=0 row=0 colour=0\n", "4:7", "no picture 'cloud'"},
        {"a picture row of the wrong width", head + "legend x 1\npicture p 3 2\nxxx\nxx\n", "7:1", "2 wide, not 3"},
        {"a picture that ends early", head + "legend x 1\npicture p 1 3\nx\n", "5:1", "ends after 1"},
        {"a character without legend", head + "legend x 1\npicture p 2 1\nxy\n", "6:2", "no legend for 'y'"},
        {"more than 16 bands", seventeen, "20:1", "at most 16"},
        {"more than 16 overlays", overlays, "23:1", "at most 16"},
        {"a band past the last row", head + "band speed-x=1/1 speed-y=1/1 first-row=250 rows=10 above=0 below=0\n",
         "4:1", "last row"},
        {"a band speed over nothing", head + "band speed-x=1/0 speed-y=1/1 first-row=0 rows=1 above=0 below=0\n",
         "4:14", "D in 1..255"},
        {"an overlay past the play area", head + "legend x 1\npicture p 80 1\n" + std::string(80, 'x') +
                                              "\noverlay p x=250 y=0\n", "7:9", "past the play area"},
        {"paint without end", "script 1\nmode picture\npaint 3\nhill centre=1 top=1 rows=1 seed=1 width=1 "
                              "roughness=1 left=1 right=1\n", "3:1", "no 'end'"},
        {"an unknown painting command", "script 1\nmode picture\npaint 3\n  hils\nend\n", "4:3", "no painting command"},
        {"two backgrounds", head + "background 4\n", "4:1", "twice"},
        {"background 15", "script 1\nmode picture\nbackground 15\n", "3:12", "paint"},
        {"an unknown mode", "script 1\nmode sky\n", "2:6", "unknown mode"},
        {"an extra script with a band", "extra 1\nband speed-x=1/1 speed-y=1/1 first-row=0 rows=1 above=0 below=0\n",
         "2:1", "extra script holds only"},
        {"a ramp past colour 255", head + "ramp first=250 count=8 from=0,0,0 to=1,1,1\n", "4:1", "past colour 255"},
        {"a colour of two components", head + "ramp first=240 count=8 from=0,0 to=1,1,1\n", "4:29", "R,G,B"},
        {"no mode", "script 1\nbackground 3\n", "1:1", "mode"},
        {"no background", "script 1\nmode picture\n", "1:1", "background"},
        {"a stray word", head + "seed 4 5\n", "4:8", "unexpected '5'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new library for each case, so pictures or scripts of one case can't influence the
        // next.
        Library lib;
        std::string error;
        EXPECT_FALSE(CompileBackdrop("bad.backdrop", c.text, lib, error));
        // The colon after the column matters: without it an expected 4:1 would also accept 4:15.
        EXPECT_EQ(error.rfind(std::string("bad.backdrop:") + c.where + ":", 0), 0u) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST(BackdropCompiler, TwoFilesWithOneNumberAreRefused)
{
    Library lib;
    std::string error;
    ASSERT_TRUE(CompileBackdrop("a.backdrop", "script 4\nmode picture\nbackground 1\n", lib, error));
    ASSERT_TRUE(CompileBackdrop("b.backdrop", "extra 4\n", lib, error)) << "extra scripts are numbered apart";
    ASSERT_TRUE(CheckNumbers(lib, error));
    // Compiling a second script 4 succeeds, because a source is compiled without regard to the
    // numbers already taken. The clash is found only by CheckNumbers, which must therefore run
    // after the files are compiled.
    ASSERT_TRUE(CompileBackdrop("c.backdrop", "script 4\nmode bands\nbackground 1\n", lib, error));
    EXPECT_FALSE(CheckNumbers(lib, error));
    // The error is placed at the header of the file added later and names the earlier file in its
    // text.
    EXPECT_EQ(error, "c.backdrop:1:1: script 4 is also written in a.backdrop");
}

TEST(BackdropCompiler, EveryScriptOfTheGameCompilesAndRunsToItsEnd)
{
    const std::filesystem::path folder = std::filesystem::path(WOB_SOURCE_DIR) / "assets" / "backdrops";
    // One library for the whole folder, so that the number check at the end compares every script
    // with every other.
    Library lib;
    std::string error;
    // Counts the compiled files, because a wrong or empty folder would otherwise pass without
    // testing anything.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".backdrop")
            continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        // A failure is recorded and the loop goes on, so one run lists the errors of all bad
        // files. Only the file name is passed, which keeps the folder out of the messages.
        EXPECT_TRUE(CompileBackdrop(entry.path().filename().string(), text.str(), lib, error)) << error;
        ++files;
    }
    EXPECT_GT(files, 0);
    EXPECT_TRUE(CheckNumbers(lib, error)) << error;
}
