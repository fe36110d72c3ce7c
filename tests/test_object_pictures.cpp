// The objects' compiled-in pictures: every picture the object types and the
// status bar show exists in the size and frame count they are drawn with,
// none is blank, none paints in Wobbert's own colours once its colour shift
// is added, and the painting tool refuses a sheet whose art does not fit.
#include "content/ObjectPictures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

using namespace wob;

namespace {

// One row of the catalogue, compared field by field with the ObjectPictureInfo of the same name.
struct Expected {
    const char* name;
    // Width and height are those of a single frame in pixels, not of all frames together.
    int width;
    int height;
    int frames;
    // Added to each painted pixel when it is shown, wrapping at 256: a stored 168 with shift -128
    // shows colour 40.
    int colourShift;
};

// The sizes come from the object types' draw sizes, the frame counts from
// the animations that show them.
const Expected Catalogue[] = {
    // pick-ups
    {"Coin", 20, 14, 8, 0},
    {"Diamond", 20, 14, 2, 0},
    {"Heart", 20, 14, 2, 0},
    {"ExtraLife", 20, 14, 2, 0},
    {"Star", 20, 14, 4, 0},
    {"Letter1", 20, 16, 1, 0},
    {"Letter2", 20, 16, 1, 0},
    {"Letter3", 20, 16, 1, 0},
    {"Letter4", 20, 16, 1, 0},
    {"Letter5", 20, 16, 1, 0},
    {"Letter6", 20, 16, 1, 0},
    {"Letter7", 20, 16, 1, 0},
    {"EasterEgg", 20, 16, 1, 0},
    {"EasterEgg2", 20, 16, 1, 0},
    {"Collected", 20, 14, 4, -128},
    // platforms, clouds, bridges, planks, check points, crates and blocks
    {"Fountain", 24, 20, 1, 0},
    {"FountainHigh", 24, 20, 1, 0},
    {"Jet", 20, 16, 1, 0},
    {"BumpBlock", 20, 14, 1, 0},
    {"Platform", 40, 28, 1, 0},
    {"PlatformTinted", 40, 28, 1, -104},
    {"Cloud", 40, 24, 2, -128},
    {"CloudPuff", 40, 24, 5, 0},
    {"BridgePlank", 10, 14, 1, 1},
    {"FallingPlank", 10, 14, 1, 0},
    {"CheckPoint", 20, 14, 1, 0},
    {"CheckPointTaken", 20, 14, 26, 0},
    {"Crate", 20, 14, 2, 0},
    {"CrateDebris", 10, 9, 1, 1},
    {"Shard", 12, 7, 1, 0},
    {"SwitchBlock1", 20, 14, 1, 0},
    {"SwitchBlock2", 20, 14, 1, 0},
    {"SwitchBlock3", 20, 14, 1, 0},
    {"SwitchBlock4", 20, 14, 1, 0},
    {"SwitchBlock5", 20, 14, 1, 0},
    {"SwitchBlock6", 20, 14, 1, 0},
    {"SwitchBlock7", 20, 14, 1, 0},
    {"BreakBlock", 20, 14, 1, -64},
    {"BreakBlockHit", 20, 14, 12, 0},
    {"HiddenBlockShown", 20, 14, 12, 0},
    {"HiddenBlockFading", 20, 14, 6, 0},
    // creatures
    {"Crab", 20, 14, 2, 0},
    {"Caterpillar", 32, 18, 2, 1},
    {"CaterpillarFast", 32, 18, 2, 1},
    {"Worm", 20, 14, 2, 0},
    {"Bat", 20, 14, 2, 0},
    {"Bird", 20, 14, 2, 0},
    {"BirdFast", 20, 14, 2, 0},
    {"BirdGlide", 24, 14, 2, 0},
    {"Fish", 20, 14, 1, 0},
    {"FlyingFish", 20, 16, 4, 0},
    {"RollingBall", 20, 16, 1, 0},
    {"RollingShell", 20, 16, 2, 0},
    {"Hopper", 20, 14, 2, 0},
    {"Bouncer", 20, 16, 2, 0},
    {"Snail", 26, 16, 2, 0},
    {"Stilt", 16, 20, 6, 0},
    {"Hedgehog", 20, 14, 2, 0},
    {"Turtle", 20, 18, 6, 0},
    {"Arch", 20, 6, 1, 0},
    {"ArchHalf", 20, 24, 2, 0},
    {"Loop24", 20, 14, 2, 0},
    {"Loop29", 20, 14, 1, 0},
    // effects
    {"HitStar", 24, 20, 4, 0},
    {"SplashSide", 20, 12, 5, 0},
    {"Splash", 20, 12, 5, 0},
    {"StarTrail", 8, 8, 4, 0},
    {"Sparkle", 8, 8, 4, 0},
    {"Shot", 8, 7, 1, 0},
    {"ShotBurst", 8, 7, 3, 0},
    {"Explosion", 32, 24, 6, 4},
    {"Bubble", 12, 8, 5, 0},
    // the boss
    {"BossBody", 32, 28, 1, 0},
    {"BossArm", 40, 6, 4, 0},
    {"BossOrbiter", 20, 16, 1, 0},
    {"BossOrbiterLarge", 32, 24, 1, 0},
    {"BossBallFalling", 20, 16, 1, 0},
    {"BossBomb", 40, 28, 1, 0},
    // the status bar
    {"IconLife", 22, 16, 1, 0},
    {"IconCoin", 16, 16, 1, 0},
    {"IconDiamond", 16, 16, 1, 0},
    {"IconTimes", 8, 16, 1, 0},
    {"HeartFull", 12, 12, 1, 0},
    {"HeartEmpty", 12, 12, 1, 0},
    {"HeartGained", 12, 12, 1, 0},
    {"HeartLost", 12, 12, 1, 0},
};

// Compares the text of the names and returns the first match, or null when the art has no such
// picture.
const ObjectPictureInfo* Find(const std::string& name)
{
    for (const ObjectPictureInfo& p : ObjectPictures)
        if (name == p.name)
            return &p;
    return nullptr;
}

// Both ends belong to the range, so 16 is the first colour above it that a picture may show.
constexpr int FirstDuckColour = 1;
constexpr int LastDuckColour = 15;

} // namespace

// Works from the catalogue to the art, so a new picture needs a row in Catalogue before its size,
// frame count and shift are checked here.
TEST(ObjectPictures, EveryCataloguedPictureHasItsSizeAndFrames)
{
    for (const Expected& e : Catalogue) {
        SCOPED_TRACE(e.name);
        const ObjectPictureInfo* p = Find(e.name);
        // Stops the test on a missing picture, as p is read straight after.
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->width, e.width);
        EXPECT_EQ(p->height, e.height);
        EXPECT_EQ(p->frames, e.frames);
        EXPECT_EQ(p->colourShift, e.colourShift);
    }
}

TEST(ObjectPictures, NoFrameIsBlankAndNoneWearsTheDucksColours)
{
    // Walks the art itself, so pictures without a catalogue row are covered too.
    for (const ObjectPictureInfo& p : ObjectPictures) {
        const int size = p.width * p.height;
        for (int f = 0; f < p.frames; ++f) {
            SCOPED_TRACE(std::string(p.name) + " frame " + std::to_string(f));
            // Frames lie one after another, each width times height bytes, stored row by row.
            const uint8_t* pixels = p.pixels + f * size;
            int painted = 0;
            for (int i = 0; i < size; ++i) {
                // A stored 0 is an unpainted pixel. It must be skipped before the shift is added,
                // or empty areas would count as painted and be judged by a colour they don't have.
                if (pixels[i] == 0)
                    continue;
                ++painted;
                // The mask wraps sums below 0 or above 255: 100 with shift -104 gives -4, shown as
                // 252. A stored 131 with shift -128 shows 3 and fails, though 131 itself lies
                // outside the duck's range.
                const int shown = (pixels[i] + p.colourShift) & 255;
                // The message turns the index back into column and row: in a picture 20 wide,
                // index 45 is pixel 5,2.
                EXPECT_FALSE(shown >= FirstDuckColour && shown <= LastDuckColour)
                    << "pixel " << i % p.width << "," << i / p.width << " shows colour " << shown;
            }
            EXPECT_GT(painted, 0);
        }
    }
}

// The painting tool on small sheets: what it accepts, and that every fault
// is refused naming the sheet's line.
class ObjectSheetTool : public ::testing::Test {
protected:
    // One folder per test: CTest runs the cases side by side.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("wob_mkobjects_test_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Runs the tool on the sheet; returns its exit status and what it said.
    int Run(const std::string& sheet, std::string& said)
    {
        const auto src = dir / "test.objects";
        // The temporary stream closes at the end of this statement, so the sheet is fully written
        // before the tool opens it. Opening also empties the file, so a test may call Run
        // repeatedly without remains of an earlier sheet.
        std::ofstream(src) << sheet;
        const auto err = dir / "err.txt";
        // The header and source to write come before the sheet to read. The tool's error output
        // goes to a file, since std::system returns only a status.
        const std::string cmd = std::string(WOB_MKOBJECTS) + " source " + (dir / "out.h").string() + " " +
                                (dir / "out.cpp").string() + " " + src.string() + " 2>" + err.string();
        // The raw result of std::system, whose encoding differs between platforms; callers should
        // only compare it with 0.
        const int status = std::system(cmd.c_str());
        std::ifstream in(err);
        said.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return status;
    }
};

TEST_F(ObjectSheetTool, AcceptsFramesCopiesAndShifts)
{
    std::string said;
    // A 3 by 2 picture of two frames: the first is drawn, the second is its mirror image.
    ASSERT_EQ(Run("legend . 0\nlegend a 40\nframes Blink 3 2 2 shift=-128\nframe\na..\n.a.\ncopy 0 mirror\nend\n", said), 0)
        << said;
    std::ifstream in(dir / "out.cpp");
    // The extra parentheses keep this from being read as a function declaration.
    const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Stored less the shift (40 + 128), the copy mirrored.
    EXPECT_NE(source.find("168,0,0,\n        0,168,0,"), std::string::npos) << source;
    // Mirroring turns a.. into ..a and leaves .a. as it is, so only the first row differs from
    // frame 0. The search text includes the line break and indent, so a change to the layout the
    // tool writes also fails here.
    EXPECT_NE(source.find("0,0,168,\n        0,168,0,"), std::string::npos) << source;
}

TEST_F(ObjectSheetTool, RefusesArtThatDoesNotFitItsDeclaration)
{
    const struct {
        const char* fault;
        const char* sheet;
        const char* where;
    } cases[] = {
        {"row too wide", "legend . 0\npicture A 2 2\nframe\n..\n...\nend\n", ":5:"},
        {"too few rows", "legend . 0\npicture A 2 2\nframe\n..\nend\n", ":5:"},
        {"too many rows", "legend . 0\npicture A 2 1\nframe\n..\n..\nend\n", ":5:"},
        {"frame count", "legend . 0\nframes A 1 1 3\nframe\n.\ncopy 0\nend\n", ":6:"},
        {"unknown character", "legend . 0\npicture A 2 1\nframe\n.x\nend\n", ":4:"},
        {"copy of a later frame", "legend . 0\nframes A 1 1 2\ncopy 1\nframe\n.\nend\n", ":3:"},
        {"name twice", "legend . 0\npicture A 1 1\nframe\n.\nend\npicture A 1 1\nframe\n.\nend\n", ":6:"},
        {"not ended", "legend . 0\npicture A 1 1\nframe\n.\n", ":4:"},
        {"colour lost to the shift", "legend a 5\npicture A 1 1 shift=5\nframe\na\nend\n", ":4:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        std::string said;
        EXPECT_NE(Run(c.sheet, said), 0);
        // The colons on both sides keep :5: from matching a number such as 15.
        EXPECT_NE(said.find(c.where), std::string::npos) << said;
    }
}
