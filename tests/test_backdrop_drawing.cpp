// The backdrop in the play frame: the band layout of the scanline table,
// the overlays' colour threshold, background drawing switched off, the
// parallax of two views a known camera distance apart, the snowfall, and
// every section the stage table names painting a finished picture.
#include "content/Stages.h"
#include "content/backdrops/BackdropDrawing.h"
#include "content/backdrops/BackdropScript.h"
#include "data/Settings.h"
#include "play/BackGr.h"
#include "play/Camera.h"
#include "play/LevelDescriptor.h"
#include "play/PlayLinks.h"
#include "play/PlayModes.h"
#include "play/levels/GameRandom.h"
#include "play/levels/LevelMap.h"
#include "video/Blocks.h"
#include "video/Palette.h"
#include "video/Screen.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

using namespace wob;

namespace {

// A table entry for a plain colour: FF in the high byte, the colour in the low one. It is the same
// number as Row(255, colour), so both kinds are offsets into the 256 by 256 picture.
constexpr uint16_t Plain(int colour) { return static_cast<uint16_t>(0xFF00 | colour); }
// A table entry for a picture row: the row in the high byte and the starting column in the low
// one, so Row(100, 20) is 100 * 256 + 20 = 25620.
constexpr uint16_t Row(int row, int column) { return static_cast<uint16_t>((row << 8) | column); }

// Builds a band from plain ints. The speeds are fractions and default to 0/1, so the column
// doesn't move with the camera unless a test asks for it. xOffset keeps its default; a test that
// needs one sets it afterwards.
BackdropBand Band(int firstRow, int rows, int above, int below, int yOffset, int xNum = 0, int xDen = 1,
                  int yNum = 0, int yDen = 1)
{
    BackdropBand b;
    b.xNum = xNum;
    b.xDen = xDen;
    b.yNum = yNum;
    b.yDen = yDen;
    b.firstRow = static_cast<uint8_t>(firstRow);
    b.rowCount = static_cast<uint8_t>(rows);
    b.colourAbove = static_cast<uint8_t>(above);
    b.colourBelow = static_cast<uint8_t>(below);
    b.yOffset = yOffset;
    return b;
}

class BackdropDrawingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The modules keep their state in globals, so each one is reset before every test.
        // RegisterBackdrops must have run before a test can run a script, and the random generator
        // is restarted so that scattered things land in the same places each time.
        ResetScreen();
        InitScreen();
        ResetBlocks();
        ResetBackdrop();
        ResetLevelMap();
        ResetCamera();
        ResetPlayLinks();
        ResetPalette();
        RegisterBackdrops();
        GameRandomReset();
        saved = GameSettings;
        // Switched on whatever the settings held before, since with it off the frame shows just
        // the fill colour.
        GameSettings.Background = true;
        CurrentLevel = LevelDescriptor{};
        // Zeroed entries are empty cells, so no block hides the backdrop.
        std::memset(ViewBlockCache, 0, sizeof ViewBlockCache);
    }
    void TearDown() override
    {
        GameSettings = saved;
        ResetBackdrop();
        ResetPlayLinks();
        ResetBlocks();
        ResetScreen();
        CurrentLevel = LevelDescriptor{};
    }

    void Bands(std::initializer_list<BackdropBand> bands)
    {
        // Replaces the band list and switches to band mode. The picture and Backdrop.plainRow stay
        // as they are, so a test that depends on them fills them itself.
        Backdrop.mode = BackdropBands;
        Backdrop.bandCount = 0;
        for (const BackdropBand& b : bands)
            Backdrop.bands[Backdrop.bandCount++] = b;
    }

    // Every view cell empty, the camera at (x, y).
    void Frame(int x, int y)
    {
        // The order matters: the page origin and camera cell come from the position just set, the
        // bands are laid into the scanline table before the back layers read it, and the snow goes
        // on last because it looks at the colours already on the page.
        Camera.x = x;
        Camera.y = y;
        SetPageOrigin(x, y);
        UpdateCameraCell();
        ClearPage();
        UpdateBands();
        DrawBackLayers();
        DrawFrontLayers();
        DrawSnowfall();
    }

    // Reads a pixel by its place in the view. The view starts FineScroll() pixels into the page
    // row, so that is added to the column.
    uint8_t Shown(int column, int row) const { return PlayPage[row * PageStride + FineScroll() + column]; }

    Settings saved;
};

} // namespace

// ---------------------------------------------------------------------------
// The band layout

TEST_F(BackdropDrawingTest, ABandBelowTheViewLeavesItsColourAboveOnEveryRow)
{
    // The band starts at row 400 and the view ends at 167, so only the colour above is ever seen.
    Bands({Band(0, 10, 241, 242, 400)});
    SetPageOrigin(0, 0);
    UpdateBands();
    for (int r = 0; r < 168; ++r)
        ASSERT_EQ(ScanlineTable[r].base, Plain(241)) << r;
}

TEST_F(BackdropDrawingTest, ABandLaysItsRowsWithPlainColoursAboveAndBelow)
{
    // Fixed on the screen (y speed 1/1), 20 rows from row 50 of the view.
    Bands({Band(100, 20, 243, 244, 50, 1, 2, 1, 1)});
    // With a y speed of 1/1 the camera's 300 rows cancel out and the band stays at view row 50.
    // With an x speed of 1/2 the camera's 40 gives column 20.
    SetPageOrigin(40, 300);
    UpdateBands();
    EXPECT_EQ(ScanlineTable[49].base, Plain(243));
    EXPECT_EQ(ScanlineTable[0].base, Plain(243));
    EXPECT_EQ(ScanlineTable[50].base, Row(100, 20)) << "column: half the camera's x";
    // The last row of the band: view row 50 + 20 - 1 = 69 shows picture row 100 + 19 = 119. The
    // row after it already has the colour below.
    EXPECT_EQ(ScanlineTable[69].base, Row(119, 20));
    EXPECT_EQ(ScanlineTable[70].base, Plain(244));
    EXPECT_EQ(ScanlineTable[167].base, Plain(244));
}

TEST_F(BackdropDrawingTest, TheBandColumnWrapsAndNegativeSpeedsComeRoundIntoThePicture)
{
    BackdropBand b = Band(0, 168, 0, 0, 0, 1, 1, 1, 1);
    b.xOffset = -300;
    Bands({b});
    SetPageOrigin(0, 0);
    UpdateBands();
    // -300 + 512 = 212. A column is one byte, so a negative one has to wrap into 0..255 and must
    // not borrow from the row in the high byte.
    EXPECT_EQ(ScanlineTable[0].base & 0xFF, (-300 + 512) & 0xFF);
}

TEST_F(BackdropDrawingTest, ASecondBandShowsThroughTheBackdropColoursOfTheFirst)
{
    // Rows 0..9 of the picture hold backdrop colours (see-through), rows
    // 10..19 none (plain).
    std::memset(BackdropImage, 250, 256 * 10);
    std::memset(BackdropImage + 256 * 10, 20, 256 * 10);
    // The first band puts picture rows 200..239 on view rows 0..39, the second puts rows 0..19 on
    // view rows 10..29. They overlap on 10..29, and the checks below look at that stretch and just
    // behind it.
    Bands({Band(200, 40, 240, 240, 0, 0, 1, 1, 1), Band(0, 20, 240, 240, 10, 0, 1, 1, 1)});
    // Set by hand to match the picture filled above, because no script runs in this test.
    for (int r = 0; r < 256; ++r)
        Backdrop.plainRow[r] = r >= 10;
    SetPageOrigin(0, 0);
    UpdateBands();
    EXPECT_EQ(ScanlineTable[10].base, Row(200 + 10, 0)) << "the first band stays the base";
    EXPECT_EQ(ScanlineTable[10].overlay, Row(0, 0)) << "the second shows over it";
    EXPECT_EQ(ScanlineTable[20].base, Row(10, 0)) << "a plain row of the second band hides the first";
    EXPECT_EQ(ScanlineTable[20].overlay, 0);
    // View row 35 lies past the second band, which ends at 29, so the first band shows again with
    // its row 200 + 35.
    EXPECT_EQ(ScanlineTable[35].base, Row(235, 0));
}

TEST_F(BackdropDrawingTest, AColourBelowSixteenUnderABandContinuesThePicture)
{
    // The band shows picture rows 50..59 on view rows 0..9. Below it, every view row gets picture
    // row 60, the one after the band, and keeps the band's column 8 as well.
    Bands({Band(50, 10, 240, 3, 0, 1, 1, 1, 1)});
    SetPageOrigin(8, 0);
    UpdateBands();
    EXPECT_EQ(ScanlineTable[9].base, Row(59, 8));
    EXPECT_EQ(ScanlineTable[10].base, Row(60, 8));
    EXPECT_EQ(ScanlineTable[100].base, Row(60, 8));
}

TEST_F(BackdropDrawingTest, BandsAreLaidOnlyInBandMode)
{
    Bands({Band(0, 10, 241, 242, 0)});
    // Must follow Bands(), which sets band mode. The 1234 is a marker that UpdateBands has to
    // leave alone.
    Backdrop.mode = BackdropPicture;
    ScanlineTable[5].base = 1234;
    UpdateBands();
    EXPECT_EQ(ScanlineTable[5].base, 1234);
}

// ---------------------------------------------------------------------------
// The frame

TEST_F(BackdropDrawingTest, TwoViewsACameraDistanceApartShowTheParallaxAtTheDivisors)
{
    struct Case {
        int divX, divY, dx, dy;
    };
    // The distances are multiples of the divisors, so the backdrop moves by whole pixels: 60 / 3 =
    // 20, 28 / 2 = 14, and 120 / 6 = 20 with 84 / 6 = 14.
    const Case cases[] = {{3, 3, 60, 0}, {2, 2, 0, 28}, {6, 6, 120, 84}};
    // One column further adds 7 and one row further adds 13, modulo 256. A shift that is off by a
    // single pixel therefore gives a different value.
    for (int i = 0; i < 65536; ++i)
        BackdropImage[i] = static_cast<uint8_t>(i * 7 + (i >> 8) * 13);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.divX);
        Backdrop.mode = BackdropPicture;
        BackdropDivX = c.divX;
        BackdropDivY = c.divY;
        CurrentLevel.backdropMode = BackdropPicture;
        Frame(240, 140);
        // Copied because the second frame is drawn into the same page. The fine scroll is kept
        // with it, as it depends on the camera position.
        std::vector<uint8_t> first(PlayPage, PlayPage + PageSize);
        const int firstFine = FineScroll();
        Frame(240 + c.dx, 140 + c.dy);
        // The world slid by the whole camera distance, the backdrop only by
        // 1/div of it.
        const int shiftX = c.dx / c.divX, shiftY = c.dy / c.divY;
        // The sampled area keeps clear of the edges, so the shifted position, at most 20 columns
        // and 14 rows further, is still inside the first view.
        for (int row = 20; row < 100; row += 7)
            for (int column = 10; column < 200; column += 11)
                ASSERT_EQ(Shown(column, row), first[(row + shiftY) * PageStride + firstFine + column + shiftX])
                    << column << "," << row;
    }
}

TEST_F(BackdropDrawingTest, WithBackgroundsOffEveryEmptyCellShowsTheFillColour)
{
    std::memset(BackdropImage, 250, sizeof BackdropImage);
    Backdrop.mode = BackdropPicture;
    CurrentLevel.backdropMode = BackdropPicture;
    CurrentLevel.fillColour = 38;
    GameSettings.Background = false;
    Frame(100, 50);
    for (int row = 0; row < 168; row += 5)
        for (int column = 0; column < 320; column += 9)
            ASSERT_EQ(Shown(column, row), 38) << column << "," << row;
    // The same view with backgrounds on shows the picture's 250, which proves that the setting
    // alone caused the fill colour.
    GameSettings.Background = true;
    Frame(100, 50);
    EXPECT_EQ(Shown(3, 3), 250);
}

TEST_F(BackdropDrawingTest, BandModeFillsTheViewFromTheScanlineTable)
{
    // 5 marks every picture row the band doesn't use, while row 30 holds its own column numbers. A
    // wrong row shows as 5 and a wrong column as a wrong number.
    std::memset(BackdropImage, 5, sizeof BackdropImage);
    for (int c = 0; c < 256; ++c)
        BackdropImage[30 * 256 + c] = static_cast<uint8_t>(c);
    Bands({Band(30, 1, 241, 242, 60, 1, 1, 1, 1)});
    CurrentLevel.backdropMode = BackdropBands;
    Frame(8, 0);
    for (int column = 0; column < 320; column += 13) {
        EXPECT_EQ(Shown(column, 10), 241);
        // The camera's 8 is added to the column. The view is wider than the picture, so from
        // column 248 on the row starts again at 0.
        EXPECT_EQ(Shown(column, 60), (8 + column) & 0xFF) << column;
        EXPECT_EQ(Shown(column, 100), 242);
    }
}

TEST_F(BackdropDrawingTest, OverlaysCoverOnlyPagePixelsAtTheThreshold)
{
    // Static, so the pixels still exist when TearDown resets the Backdrop that refers to them.
    static const uint8_t pixels[4] = {7, 7, 7, 0};
    Backdrop.overlays[0] = {.x = 10, .y = 20, .width = 2, .height = 2, .pixels = pixels};
    Backdrop.overlayCount = 1;
    CurrentLevel.overlayThreshold = 248;
    SetPageOrigin(0, 0);
    ClearPage();
    // 248 is exactly the threshold and gets covered, 247 is one below and stays. The two pixels of
    // 255 are both coverable, so the difference between them comes from the overlay's own 7 and 0.
    PlayPage[20 * PageStride + 10] = 248;
    PlayPage[20 * PageStride + 11] = 247;
    PlayPage[21 * PageStride + 10] = 255;
    PlayPage[21 * PageStride + 11] = 255;
    DrawOverlays();
    EXPECT_EQ(PlayPage[20 * PageStride + 10], 7);
    EXPECT_EQ(PlayPage[20 * PageStride + 11], 247);
    EXPECT_EQ(PlayPage[21 * PageStride + 10], 7);
    EXPECT_EQ(PlayPage[21 * PageStride + 11], 255) << "0 in the overlay is see-through";
}

TEST_F(BackdropDrawingTest, SnowfallDrawsItsNearGroupsInTheirColoursAndFalls)
{
    CurrentLevel.particles = 1;
    Backdrop.mode = BackdropPicture;
    // Places the flakes, so it has to come before the first draw.
    ScatterSnow();
    SetPageOrigin(0, 0);
    // Over the far sky every group shows; over a blocks' colour only 5 to 7.
    std::memset(PlayPage, 250, PageSize);
    DrawSnowfall();
    std::set<int> overSky;
    for (int i = 0; i < PageSize; ++i)
        if (PlayPage[i] != 250)
            overSky.insert(PlayPage[i]);
    EXPECT_EQ(overSky, (std::set<int>{243, 244, 245, 246, 247}));
    // Wiping the page removes the snow of the first draw, so the second set holds only what was
    // drawn over colour 100.
    std::memset(PlayPage, 100, PageSize);
    DrawSnowfall();
    std::set<int> overBlocks;
    for (int i = 0; i < PageSize; ++i)
        if (PlayPage[i] != 100)
            overBlocks.insert(PlayPage[i]);
    EXPECT_EQ(overBlocks, (std::set<int>{245, 246, 247}));
    EXPECT_EQ(Backdrop.snowFrame, 2);
    // The nearest group falls a row every frame.
    const uint16_t before = Backdrop.snow[255];
    DrawSnowfall();
    // A flake's place is a 16-bit offset into the page, and one row down adds PageStride. The cast
    // keeps the difference right even if the offset wraps past 65535.
    EXPECT_EQ(static_cast<uint16_t>(Backdrop.snow[255] - before), PageStride);
    // Without snowfall in the section nothing is drawn.
    CurrentLevel.particles = 0;
    std::memset(PlayPage, 100, PageSize);
    DrawSnowfall();
    for (int i = 0; i < PageSize; i += 101)
        ASSERT_EQ(PlayPage[i], 100);
}

// ---------------------------------------------------------------------------
// The game's own scripts

TEST_F(BackdropDrawingTest, EverySectionTheStageTableNamesPaintsAFinishedPicture)
{
    for (StageSet set : {StageSet::Title, StageSet::Training, StageSet::Main, StageSet::Expansion})
        for (int number = 0; number < 18; ++number) {
            // FindStage gives null for numbers a set doesn't use, and script number 0 marks a
            // section without a backdrop; both are skipped.
            const StageEntry* entry = FindStage(set, number);
            if (!entry)
                continue;
            for (int section = 0; section < 4; ++section) {
                if (entry->descriptor.sectionScript[section] == 0)
                    continue;
                SCOPED_TRACE(::testing::Message() << "stage " << static_cast<int>(set) << ":" << number << " section "
                                                  << section << " script " << entry->descriptor.sectionScript[section]);
                CurrentLevel = entry->descriptor;
                // Clears what the previous section painted, so any pixel this script misses reads
                // as 0 and is counted below.
                std::memset(BackdropImage, 0, sizeof BackdropImage);
                SetPalette(CurrentLevel.palette); // as the play step does before a section
                RunBackdropScript(section);
                ASSERT_TRUE(Backdrop.mode == BackdropPicture || Backdrop.mode == BackdropBands);
                EXPECT_TRUE(Backdrop.complete) << "the script is read to its end";
                // A painted picture: many colours, none of them the empty 0.
                std::set<int> colours;
                int empty = 0;
                // Looks at a third of the pixels. The starting column moves with the row, so every
                // column is still visited and a thin unpainted stripe can't slip through.
                for (int r = 0; r < 256; ++r)
                    for (int c = r % 3; c < 256; c += 3) {
                        const int p = ReadBackdropPixel(r, c);
                        colours.insert(p);
                        empty += p == 0;
                    }
                EXPECT_GT(colours.size(), 8u);
                EXPECT_EQ(empty, 0);
                if (Backdrop.mode == BackdropBands)
                    EXPECT_GT(Backdrop.bandCount, 0);
                // Snow is drawn in 243..247: where it falls those must be
                // pale enough to read as snow.
                if (CurrentLevel.particles)
                    for (int colour = 243; colour <= 247; ++colour)
                        EXPECT_GE(ColourBrightness(colour), 150) << colour;
            }
        }
}
