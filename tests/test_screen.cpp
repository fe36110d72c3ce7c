/*
 * Tests the drawing and composing layer against global buffers: the play page, the status strip,
 * the 320 by 200 frame, the side patterns and the palette. The usual path is to fill the buffers
 * with known values, set origin, border, split or flags, make one drawing call or compose, and
 * then compare bytes with a table or a separately computed expectation. Since that state is
 * global, the fixture resets it around the tests, and many loops reset or refill it per case.
 * Order matters for borders: a request takes effect when a frame is composed, and the origin is
 * split according to the border then in force.
 */
#include "video/Palette.h"
#include "video/Screen.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace wob;

namespace {

// Screen state lives in globals, so it is reset both before and after a test: before, to start
// from known values, and after, so that hooks and flags set here do not reach a later test.
class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetScreen();
        ResetPalette();
    }
    void TearDown() override { ResetScreen(); }
};

// Page, strip and frame filled with patterns that tell every row and column
// apart, so a misplaced row or a shifted column shows at once.
uint8_t PagePattern(int offset) { return static_cast<uint8_t>(1 + (offset % PageStride) * 7 + (offset / PageStride) * 3); }
// The sum is cut to a byte, so values wrap: offset 60 gives 260, stored as 4, and offset 321 (row
// 1, column 1) gives 200 + 1 + 11 = 212.
uint8_t StripPattern(int offset) { return static_cast<uint8_t>(200 + (offset % 320) + (offset / 320) * 11); }

// The side patterns use 100 upwards on the left and 150 upwards on the right, so swapping them or
// shifting one by a column changes the result.
void FillPatterns()
{
    for (int i = 0; i < PageSize; ++i)
        PlayPage[i] = PagePattern(i);
    for (int i = 0; i < StatusStripSize; ++i)
        StatusStrip[i] = StripPattern(i);
    for (int i = 0; i < SidePatternWidth; ++i) {
        SideLeft[i] = static_cast<uint8_t>(100 + i);
        SideRight[i] = static_cast<uint8_t>(150 + i);
    }
}

// The size is taken from the array itself, which covers all 200 rows; through a pointer it would
// be the pointer's size instead.
void FillFrame(uint8_t colour) { std::memset(FrameImage.pixels, colour, sizeof FrameImage.pixels); }

// Puts a border in force the way the game does: request it, then compose.
void BorderInForce(int columns, int rows)
{
    // The request alone changes no geometry. The compose that follows applies it but also writes
    // the frame, so a test that inspects the frame must refill it afterwards.
    SetPageBorder(columns, rows);
    ComposeFrame();
}

// Counts over strip and frame together, so an expected total of 1 also proves that nothing was
// written to the other buffer.
int CountInBuffers(uint8_t colour)
{
    int n = 0;
    for (uint8_t b : StatusStrip)
        n += b == colour;
    for (const auto& row : FrameImage.pixels)
        for (uint8_t b : row)
            n += b == colour;
    return n;
}

// Goes through the whole page buffer, including the columns beyond the visible 320 and the spare
// bytes after the last row.
int CountInPage(uint8_t colour)
{
    int n = 0;
    for (uint8_t b : PlayPage)
        n += b == colour;
    return n;
}

} // namespace

TEST_F(ScreenTest, FrameImagePixelAccessIsBoundsChecked)
{
    struct Case {
        int x, y;
        bool inside;
    };
    // x and y must be checked separately: (320, 0) would otherwise land at the start of row 1,
    // which is still inside the array.
    const Case cases[] = {{0, 0, true},    {319, 199, true}, {-1, 0, false}, {320, 0, false},
                          {0, -1, false},  {0, 200, false},  {319, 0, true}, {100000, 5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        FillFrame(0);
        FrameImage.PutPixel(c.x, c.y, 9);
        EXPECT_EQ(CountInBuffers(9), c.inside ? 1 : 0);
        EXPECT_EQ(FrameImage.GetPixel(c.x, c.y), c.inside ? 9 : 0);
    }
}

TEST_F(ScreenTest, PageOriginKeepsTheFourPixelGrid)
{
    struct Case {
        int borderColumns, x, y;
        int originX, fine, originY;
    };
    // Without a border the origin is rounded down to a multiple of four and the rest becomes fine
    // scroll: 13 gives 12 + 1. Rounding goes towards minus infinity, so -1 gives -4 + 3 and fine
    // scroll stays within 0 to 3. With a border column the origin keeps x itself and fine scroll
    // is 0. y is passed through unrounded.
    const Case cases[] = {
        {0, 13, 0, 12, 1, 0},  {1, 13, 0, 13, 0, 0},   {0, 16, -7, 16, 0, -7},
        {0, -1, 5, -4, 3, 5},  {0, 3199, 1400, 3196, 3, 1400}, {1, -1, 0, -1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "border " << c.borderColumns << " x " << c.x);
        ResetScreen();
        // The border has to be in force before the origin is set, because it decides whether x is
        // split into grid position and fine scroll.
        BorderInForce(c.borderColumns, 0);
        SetPageOrigin(c.x, c.y);
        EXPECT_EQ(PageOriginX(), c.originX);
        EXPECT_EQ(FineScroll(), c.fine);
        EXPECT_EQ(PageOriginY(), c.originY);
        // Whatever the split, the two parts must add up to the x that was asked for.
        EXPECT_EQ(PageOriginX() + FineScroll(), c.x);
    }
}

TEST_F(ScreenTest, BorderRequestsAreClampedAndPendOnlyWhenTheyDiffer)
{
    struct Case {
        int columns, rows;
        int wantColumns, wantRows;
        bool pending;
    };
    // Both values are held within 0 and 1, so (5, -3) becomes (1, 0). Pending is judged after
    // clamping: (-9, -9) becomes (0, 0), which is already in force, and leaves nothing to do.
    const Case cases[] = {
        {5, -3, 1, 0, true}, {-1, 2, 0, 1, true}, {1, 1, 1, 1, true}, {0, 0, 0, 0, false}, {-9, -9, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.columns << "," << c.rows);
        ResetScreen();
        SetPageBorder(c.columns, c.rows);
        EXPECT_EQ(RequestedBorderColumns(), c.wantColumns);
        EXPECT_EQ(RequestedBorderRows(), c.wantRows);
        EXPECT_EQ(GeometryChangePending(), c.pending);
    }
}

TEST_F(ScreenTest, BorderTakesEffectOnlyAtTheEndOfTheNextComposedFrame)
{
    // The cases below are filled by position, so this field order must match both the initialisers
    // and the getter list in the lambda.
    struct Geometry {
        int columns, rows, left, top, width, height, firstColumn, endColumn, firstRow, endRow;
    };
    auto current = [] {
        return Geometry{BorderColumns(),    BorderRows(),     LeftMargin(),     TopMargin(),
                        VisibleWidth(),     VisibleHeight(),  FirstBlockColumn(), EndBlockColumn(),
                        FirstBlockRow(),    EndBlockRow()};
    };
    auto expectGeometry = [](const Geometry& got, const Geometry& want) {
        EXPECT_EQ(got.columns, want.columns);
        EXPECT_EQ(got.rows, want.rows);
        EXPECT_EQ(got.left, want.left);
        EXPECT_EQ(got.top, want.top);
        EXPECT_EQ(got.width, want.width);
        EXPECT_EQ(got.height, want.height);
        EXPECT_EQ(got.firstColumn, want.firstColumn);
        EXPECT_EQ(got.endColumn, want.endColumn);
        EXPECT_EQ(got.firstRow, want.firstRow);
        EXPECT_EQ(got.endRow, want.endRow);
    };
    // A block is 20 by 14 pixels, so 320 by 168 holds 16 columns and 12 rows. One border column
    // takes 20 pixels from both sides: 320 - 40 = 280, leaving columns 1 to 14, with 15 as the
    // exclusive end. One border row likewise gives 168 - 28 = 140 and rows 1 to 10.
    const Geometry none{0, 0, 0, 0, 320, 168, 0, 16, 0, 12};
    const Geometry columnOnly{1, 0, 20, 0, 280, 168, 1, 15, 0, 12};
    const Geometry both{1, 1, 20, 14, 280, 140, 1, 15, 1, 11};

    expectGeometry(current(), none);
    SetPageBorder(1, 0);
    expectGeometry(current(), none);
    SetPageOrigin(13, 0); // no border in force yet: fine scroll still applies
    EXPECT_EQ(FineScroll(), 1);
    ComposeFrame();
    expectGeometry(current(), columnOnly);
    EXPECT_FALSE(GeometryChangePending());

    SetPageBorder(1, 1);
    // A second request while a border is in force must also leave the getters alone until the next
    // compose.
    expectGeometry(current(), columnOnly);
    ComposeFrame();
    expectGeometry(current(), both);

    SetPageBorder(0, 0);
    ComposeFrame();
    expectGeometry(current(), none);
}

TEST_F(ScreenTest, FrameCarryingABorderRequestStillShowsTheOldHeight)
{
    FillPatterns();
    SetPageBorder(0, 1);
    // 0xEE (238) marks bytes that composing did not write. It differs from the patterns probed
    // below: page row 150, column 5 holds 1 + 35 + 450 = 486, which is 230 as a byte.
    FillFrame(0xEE);
    ComposeFrame(); // old geometry: all 168 play rows
    EXPECT_EQ(FrameImage.pixels[150][5], PlayPage[150 * PageStride + 5]);
    EXPECT_EQ(VisibleHeight(), 140);

    FillFrame(0xEE);
    ComposeFrame(); // new geometry: 140 play rows, the rest of the play area untouched
    EXPECT_EQ(FrameImage.pixels[139][5], PlayPage[139 * PageStride + 5]);
    // Rows 140 to 167 are neither drawn nor cleared under the reduced height, and the status rows
    // still start at 168 instead of moving up.
    EXPECT_EQ(FrameImage.pixels[140][5], 0xEE);
    EXPECT_EQ(FrameImage.pixels[167][5], 0xEE);
    EXPECT_EQ(FrameImage.pixels[168][5], StatusStrip[5]);
}

TEST_F(ScreenTest, PagePixelsAreAddressedByWorldOffset)
{
    // 400 is a multiple of four, so the page origin is exactly 400 and world offsets can be read
    // straight off the table.
    SetPageOrigin(400, 100);
    struct Case {
        int x, y;
        int offset; // -1: outside the page buffer
    };
    // The offset is (y - 100) * PageStride + (x - 400), and only that result is checked against
    // the buffer. Hence x = 724 is accepted as the start of the next row, while (399, 100) gives
    // -1 and is dropped.
    const Case cases[] = {
        {400, 100, 0},
        {401, 101, PageStride + 1},
        {400 + 324, 100, PageStride},                 // past the last column runs into the next row
        {400 + 3, 100 + 168, PageSize - 1},           // the spare bytes after row 167
        {400 + 4, 100 + 168, -1},
        {399, 100, -1},
        {400, 99, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        ClearPage();
        PutPagePixel(c.x, c.y, 5);
        EXPECT_EQ(CountInPage(5), c.offset < 0 ? 0 : 1);
        if (c.offset >= 0) {
            EXPECT_EQ(PlayPage[c.offset], 5);
        }
        // Reading outside the page yields 0, the same value as a cleared pixel, so a caller cannot
        // tell the two apart.
        EXPECT_EQ(GetPagePixel(c.x, c.y), c.offset < 0 ? 0 : 5);
    }
}

TEST_F(ScreenTest, FillPageBlockFillsTwentyByFourteenAndStaysInsideThePage)
{
    SetPageOrigin(-40, -28);
    struct Case {
        int column, row; // page position of the block's top-left
    };
    // Column 312 runs 8 bytes into the following row. Row 160 puts rows 160 to 167 in the page
    // plus 4 spare bytes after them. Column -8 loses its first 8 bytes, but its second run starts
    // at offset 316 and so touches the end of row 0. Row 170 starts beyond the buffer and writes
    // nothing.
    const Case cases[] = {{0, 0}, {8, 20}, {312, 3}, {0, 160}, {300, -5}, {-8, 0}, {0, 170}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.column << "," << c.row);
        ClearPage();
        FillPageBlock(-40 + c.column, -28 + c.row, 7);
        // Without column clipping a block is 14 runs of 20 bytes, 324 apart;
        // only bytes outside the buffer are dropped.
        std::vector<uint8_t> want(PageSize, 0);
        for (int r = 0; r < 14; ++r)
            for (int k = 0; k < 20; ++k) {
                const int offset = (c.row + r) * PageStride + c.column + k;
                if (offset >= 0 && offset < PageSize)
                    want[offset] = 7;
            }
        EXPECT_EQ(std::memcmp(PlayPage, want.data(), PageSize), 0);
    }
}

TEST_F(ScreenTest, FillPageBlockClippedClipsAtEachEdge)
{
    SetPageOrigin(200, 70);
    struct Case {
        const char* what;
        int column, row;
        int left, top, right, bottom; // expected filled page area, exclusive ends; empty when left == right
    };
    // Clipping is against the full 324 columns, not the visible 320, so a block at column 320
    // still fills four. At column -16 the last 4 of its 20 columns remain; the corner case keeps
    // 20 - 4 = 16 columns and 14 - 10 = 4 rows.
    const Case cases[] = {
        {"inside", 100, 28, 100, 28, 120, 42},
        {"left edge", -16, 10, 0, 10, 4, 24},
        {"wholly left", -20, 10, 0, 0, 0, 0},
        {"right edge", 312, 10, 312, 10, 324, 24},
        {"last spare column group", 320, 10, 320, 10, 324, 24},
        {"wholly right", 324, 10, 0, 0, 0, 0},
        {"top edge", 40, -13, 40, 0, 60, 1},
        {"wholly above", 40, -14, 0, 0, 0, 0},
        {"bottom edge", 40, 160, 40, 160, 60, 168},
        {"wholly below", 40, 168, 0, 0, 0, 0},
        {"corner", -4, -10, 0, 0, 16, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::memset(PlayPage, 1, PageSize);
        FillPageBlockClipped(200 + c.column, 70 + c.row, 9);
        for (int offset = 0; offset < PageSize; ++offset) {
            const int r = offset / PageStride, k = offset % PageStride;
            // The row test keeps the spare bytes after row 167 out of the expected area: unlike
            // the unclipped fill, this one must leave them at 1.
            const bool inside = r < PageRows && k >= c.left && k < c.right && r >= c.top && r < c.bottom;
            if (PlayPage[offset] != (inside ? 9 : 1)) {
                ADD_FAILURE() << "page row " << r << " column " << k;
                break;
            }
        }
    }
}

TEST_F(ScreenTest, MosaicFillsWholeCellsFromTheirMiddleAndLeavesTheRemainder)
{
    struct Case {
        int width, height;
        int across, down; // cells
    };
    // Cells are counted over 320 by 168, rounding down: 320 / 24 = 13 cells cover 312 columns. A
    // width of 321 fits no cell and a width of 0 counts as none, so in both cases the page stays
    // as it was.
    const Case cases[] = {
        {24, 24, 13, 7}, // columns 312..323 stay, all 168 rows covered
        {20, 20, 16, 8}, // rows 160..167 stay
        {1, 1, 320, 168},
        {3, 1, 106, 168},
        {7, 5, 45, 33},
        {320, 168, 1, 1},
        {321, 10, 0, 16},
        {0, 8, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        FillPatterns();
        std::vector<uint8_t> before(PlayPage, PlayPage + PageSize);
        MosaicPage(c.width, c.height);
        for (int offset = 0; offset < PageSize; ++offset) {
            const int r = offset / PageStride, k = offset % PageStride;
            uint8_t want = before[offset];
            // For width 0 this comparison is already false, which keeps the divisions by the cell
            // width below from running.
            if (k < c.across * c.width && r < c.down * c.height) {
                // The sample is the cell's middle pixel, taken from the page before the call. With
                // 20 by 20 cells, row 25 and column 47 lie in the cell starting at (20, 40), whose
                // middle is row 30, column 50.
                const int sr = r / c.height * c.height + c.height / 2;
                const int sk = k / c.width * c.width + c.width / 2;
                want = before[sr * PageStride + sk];
            }
            if (PlayPage[offset] != want) {
                ADD_FAILURE() << "page row " << r << " column " << k;
                break;
            }
        }
    }
}

TEST_F(ScreenTest, ScreenSpaceSplitsRowsBetweenStripAndFrame)
{
    struct Case {
        int split, x, y;
        int stripOffset;        // -1 when not in the strip
        int frameX, frameRow;   // frameRow -1 when not in the frame
    };
    // Rows above the split address the strip by y * 320 + x, so x = -1 on row 1 reaches offset
    // 319. From the split on, the frame row is y - split and x must lie within the row. Rows from
    // 200 on wrap: 232 becomes 32 and lands in frame row 0, but 210 becomes 10, which is above the
    // split, and is dropped instead of reaching the strip.
    const Case cases[] = {
        {32, 0, 31, 31 * 320, 0, -1},
        {32, 0, 32, -1, 0, 0},
        {32, 7, 199, -1, 7, 167},
        {32, 0, 210, -1, 0, -1},  // 210 mod 200 is 10, above the split: dropped
        {32, 0, 231, -1, 0, -1},
        {32, 0, 232, -1, 0, 0},
        {32, 320, 0, 320, 0, -1}, // the strip is addressed by offset
        {32, -1, 1, 319, 0, -1},
        {32, 0, -1, -1, 0, -1},
        {16, 0, 15, 15 * 320, 0, -1},
        {16, 5, 16, -1, 5, 0},
        {16, 0, 215, -1, 0, -1},
        {0, 0, 0, -1, 0, 0},
        {0, 0, 199, -1, 0, 199},
        {0, 3, 200, -1, 3, 0},
        {0, 0, -1, -1, 0, -1},
        {0, 320, 0, -1, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "split " << c.split << " at " << c.x << "," << c.y);
        // The count below covers both buffers, so the pixel of the previous case must be gone
        // first.
        ResetScreen();
        SetStatusSplit(c.split);
        PutScreenPixel(c.x, c.y, 77);
        const bool lands = c.stripOffset >= 0 || c.frameRow >= 0;
        EXPECT_EQ(CountInBuffers(77), lands ? 1 : 0);
        if (c.stripOffset >= 0) {
            EXPECT_EQ(StatusStrip[c.stripOffset], 77);
        }
        if (c.frameRow >= 0) {
            EXPECT_EQ(FrameImage.pixels[c.frameRow][c.frameX], 77);
        }
        EXPECT_EQ(GetScreenPixel(c.x, c.y), lands ? 77 : 0);
    }
}

TEST_F(ScreenTest, StatusCallsUseThirtyTwoStripRowsWhateverTheSplit)
{
    for (int split : {0, 16, 32}) {
        SCOPED_TRACE(split);
        ResetScreen();
        SetStatusSplit(split);
        PutStatusPixel(4, 31, 61);
        PutStatusPixel(4, 32, 62);
        EXPECT_EQ(StatusStrip[31 * 320 + 4], 61);
        EXPECT_EQ(FrameImage.pixels[0][4], 62);
        EXPECT_EQ(GetStatusPixel(4, 31), 61);
        // Four rows starting at 30 put two in the strip and two in frame rows 0 and 1, which makes
        // 2 * 4 = 8 pixels at all three splits.
        FillStatusRect(10, 30, 2, 4, 63);
        EXPECT_EQ(StatusStrip[30 * 320 + 11], 63);
        EXPECT_EQ(StatusStrip[31 * 320 + 10], 63);
        EXPECT_EQ(FrameImage.pixels[1][11], 63);
        EXPECT_EQ(CountInBuffers(63), 8);
        // Clearing the strip must not reach the frame, even though status coordinates run on into
        // it.
        ClearStatusStrip();
        EXPECT_EQ(StatusStrip[31 * 320 + 4], 0);
        EXPECT_EQ(FrameImage.pixels[0][4], 62);
    }
}

TEST_F(ScreenTest, FillScreenRectSpansTheSplitAndSkipsEmptySizes)
{
    SetStatusSplit(32);
    struct Case {
        int x, y, width, height;
        int written;
    };
    // (0, 30) writes two strip rows and two frame rows of 3, 12 in all. At x = 318 the frame edge
    // leaves 2 of 5 pixels. From y = 190, ten rows fit; the other ten wrap to rows 0 to 9, above
    // the split, and are dropped.
    const Case cases[] = {
        {0, 30, 3, 4, 12}, {0, 0, 0, 5, 0}, {0, 0, 5, -1, 0}, {318, 40, 5, 1, 2}, {0, 190, 1, 20, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.width << "x" << c.height);
        ClearStatusStrip();
        FillFrame(0);
        FillScreenRect(c.x, c.y, c.width, c.height, 44);
        EXPECT_EQ(CountInBuffers(44), c.written);
    }
    ClearStatusStrip();
    FillFrame(0);
    FillScreenRect(5, 31, 2, 2, 44);
    EXPECT_EQ(StatusStrip[31 * 320 + 6], 44);
    EXPECT_EQ(FrameImage.pixels[0][6], 44);
}

TEST_F(ScreenTest, ImagesSkipGlyphBackgroundOnlyWhileGlyphsAreTransparent)
{
    // The values sit around the edges of the glyph background range 20 to 26: 19 and 27 must be
    // drawn in both modes, while 20, 23 and 26 are skipped when glyphs are transparent.
    const uint8_t image[] = {0, 19, 20, 23, 26, 27};
    struct Case {
        bool transparent;
        bool status;
    };
    for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        SCOPED_TRACE(testing::Message() << "transparent " << c.transparent << " status " << c.status);
        ResetScreen();
        std::memset(StatusStrip, 99, StatusStripSize);
        FillFrame(99);
        GlyphTransparent = c.transparent;
        // Both calls aim at the same pixels, so one set of checks serves them: status row 33 is
        // frame row 33 - 32 = 1, and with the split at 0 screen row 1 is frame row 1.
        if (c.status)
            DrawStatusImage(10, 33, 3, 2, image);
        else
            DrawScreenImage(10, 1, 3, 2, image);
        const uint8_t* row0 = FrameImage.pixels[1];
        const uint8_t* row1 = FrameImage.pixels[2];
        EXPECT_EQ(row0[10], 0);
        EXPECT_EQ(row0[11], 19);
        EXPECT_EQ(row0[12], c.transparent ? 99 : 20);
        EXPECT_EQ(row1[10], c.transparent ? 99 : 23);
        EXPECT_EQ(row1[11], c.transparent ? 99 : 26);
        EXPECT_EQ(row1[12], 27);
    }
}

namespace {

// The frame as the layout rules describe it, pixel by pixel.
struct ComposeCase {
    const char* what;
    int originX;
    bool separator, framed;
    int borderColumns;
};

uint8_t ExpectedFramePixel(const ComposeCase& c, int fine, int playRows, int destRow, int x, uint8_t untouched)
{
    int row = destRow;
    // The framed layout moves everything down 16 rows and wraps. Frame row 16 shows play row 0,
    // and frame row 0 becomes (0 - 16 + 200) % 200 = 184, which is status row 16.
    if (c.framed)
        row = (destRow - 16 + 200) % 200;
    if (row >= 168)
        return StatusStrip[(row - 168) * 320 + x];
    // The separator shows the strip's last row in place of play row 167. This has to be tested
    // before the playRows limit, which is 167 here and would report the row as untouched.
    if (c.separator && row == 167)
        return c.framed && x < 20 ? SideLeft[x] : c.framed && x >= 300 ? SideRight[x - 300] : StatusStrip[31 * 320 + x];
    if (row >= playRows)
        return untouched;
    if (c.framed && x < 20)
        return SideLeft[x];
    if (c.framed && x >= 300)
        return SideRight[x - 300];
    // The side patterns cover the page instead of pushing it right: frame column 20 still shows
    // page column 20 plus the fine scroll.
    return PlayPage[row * PageStride + fine + x];
}

} // namespace

TEST_F(ScreenTest, ComposeFrameLaysOutPlayAndStatusRows)
{
    // Origin 7 splits into 4 + 3. Origin 9 in the last case has a border column in force, so its
    // fine scroll is 0.
    const ComposeCase cases[] = {
        {"plain", 0, false, false, 0},
        {"fine scroll 3", 7, false, false, 0},
        {"separator row", 5, true, false, 0},
        {"framed", 0, false, true, 1},
        {"framed with separator", 9, true, true, 1},
    };
    for (const ComposeCase& c : cases) {
        SCOPED_TRACE(c.what);
        ResetScreen();
        BorderInForce(c.borderColumns, 0);
        FillPatterns();
        // Comes after the border, since the border in force decides the fine scroll that the
        // expectation reads back.
        SetPageOrigin(c.originX, 0);
        SeparatorRow = c.separator;
        FramedLayout = c.framed;
        FillFrame(0xEE);
        ComposeFrame();
        const int playRows = VisibleHeight() - (c.separator ? 1 : 0);
        // Ends both loops at the first wrong pixel, so a misplaced row gives one message and not
        // hundreds.
        bool ok = true;
        for (int y = 0; y < 200 && ok; ++y)
            for (int x = 0; x < 320 && ok; ++x) {
                const uint8_t want = ExpectedFramePixel(c, FineScroll(), playRows, y, x, 0xEE);
                if (FrameImage.pixels[y][x] != want) {
                    ADD_FAILURE() << "frame row " << y << " column " << x << ": " << int(FrameImage.pixels[y][x])
                                  << " instead of " << int(want);
                    ok = false;
                }
            }
    }
}

TEST_F(ScreenTest, CopyRowToFrameShiftsFramedRowsAndIgnoresRowsOffTheFrame)
{
    uint8_t source[320];
    for (int i = 0; i < 320; ++i)
        source[i] = static_cast<uint8_t>(i);
    struct Case {
        bool framed;
        int row;
        int destRow; // -1: nothing written
        bool sides;
    };
    // Framed rows go to (row + 16) % 200: 167 lands on 183 and 190 on 206 - 200 = 6. Rows below
    // 168 get the side patterns over their first and last 20 bytes; status rows keep the source
    // bytes there. Rows -1 and 200 are ignored.
    const Case cases[] = {
        {false, 0, 0, false},   {false, 199, 199, false}, {false, 200, -1, false}, {false, -1, -1, false},
        {true, 0, 16, true},    {true, 167, 183, true},   {true, 168, 184, false}, {true, 190, 6, false},
        {true, 199, 15, false},
    };
    // Only the outermost byte of either side is set; the others are still 0 after the reset, which
    // is why column 19 is expected to be 0 when the sides are drawn.
    SideLeft[0] = 201;
    SideRight[19] = 202;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "framed " << c.framed << " row " << c.row);
        FillFrame(0xEE);
        FramedLayout = c.framed;
        CopyRowToFrame(source, c.row);
        int changedRows = 0;
        // Column 100 lies outside both side patterns and its source value is 100, so it differs
        // from 0xEE exactly where a row was copied.
        for (const auto& row : FrameImage.pixels)
            changedRows += row[100] != 0xEE;
        EXPECT_EQ(changedRows, c.destRow < 0 ? 0 : 1);
        if (c.destRow < 0)
            continue;
        const uint8_t* dest = FrameImage.pixels[c.destRow];
        EXPECT_EQ(dest[0], c.sides ? 201 : 0);
        EXPECT_EQ(dest[19], c.sides ? 0 : 19);
        EXPECT_EQ(dest[20], 20);
        EXPECT_EQ(dest[299], 43); // 299 as a byte
        EXPECT_EQ(dest[319], c.sides ? 202 : 63);
    }
}

namespace {
// The hooks are plain functions without arguments, so they report through these counters.
int PresentCalls = 0;
int ClearCalls = 0;
int RepaintCalls = 0;
int ModeSeenByRepaint = -1;
void CountPresent() { ++PresentCalls; }
void CountClear() { ++ClearCalls; }
// Reads the filter mode from inside the hook, which reveals whether the repaint runs before or
// after the mode is switched.
void CountRepaint()
{
    ++RepaintCalls;
    ModeSeenByRepaint = FilterMode();
}
} // namespace

TEST_F(ScreenTest, DisplayCallsReachTheirHooksAndSurviveWithoutThem)
{
    // No hook is installed at this point; the calls must still work and keep their own state, such
    // as DisplayCleared and the filter mode.
    PresentFrame();
    PresentPage();
    ClearDisplay();
    EXPECT_TRUE(DisplayCleared);
    SetFilterMode(2);
    EXPECT_EQ(FilterMode(), 2);

    // The counters are not part of the screen state, so the fixture does not reset them and the
    // test has to.
    PresentCalls = ClearCalls = RepaintCalls = 0;
    SetPresenterHook(CountPresent);
    SetDisplayClearHook(CountClear);
    SetDisplayRepaintHook(CountRepaint);
    PresentFrame();
    PresentPage();
    EXPECT_EQ(PresentCalls, 2);
    // Set back to false so that the check below proves this call raised it, not the earlier one.
    DisplayCleared = false;
    ClearDisplay();
    EXPECT_EQ(ClearCalls, 1);
    EXPECT_TRUE(DisplayCleared);
    SetFilterMode(0);
    EXPECT_EQ(RepaintCalls, 1);
    EXPECT_EQ(ModeSeenByRepaint, 2); // the old picture is put back before the mode changes
    EXPECT_EQ(FilterMode(), 0);

    // Resetting also removes the hooks, so the count stays at 2 after another present.
    ResetScreen();
    PresentFrame();
    EXPECT_EQ(PresentCalls, 2);
}

TEST_F(ScreenTest, InitScreenBlacksTheColourTableAndChoosesFilterModeOne)
{
    SetColour(3, 10, 20, 30);
    FrameImage.pixels[5][5] = 8;
    // Taken after SetColour, so that a difference below can only come from InitScreen.
    const uint32_t changes = FrameImage.colourChanges;
    InitScreen();
    EXPECT_EQ(FilterMode(), 1);
    EXPECT_EQ(FrameImage.colours[3].g, 0);
    EXPECT_EQ(FrameImage.pixels[5][5], 0);
    EXPECT_NE(FrameImage.colourChanges, changes);
    EXPECT_EQ(PaletteTable[3 * 3 + 1], 20); // the stored palette is not the colour table
}

namespace {
// Both buffers ScreenSpace writes to, for comparing two ways of drawing.
std::vector<uint8_t> ScreenBuffers()
{
    std::vector<uint8_t> all(StatusStripSize + sizeof FrameImage.pixels);
    std::memcpy(all.data(), StatusStrip, StatusStripSize);
    std::memcpy(all.data() + StatusStripSize, FrameImage.pixels, sizeof FrameImage.pixels);
    return all;
}
} // namespace

// Rectangles and pictures are drawn a row at a time; every pixel must land
// where PutScreenPixel would put it: status rows running on into the next,
// frame rows cut at the edges, rows below the frame wrapping round.
TEST_F(ScreenTest, RectanglesAndPicturesLandWherePixelsWould)
{
    struct Case {
        const char* what;
        int split, x, y, width, height;
    } cases[] = {
        {"inside the frame", 0, 10, 20, 30, 16},
        {"past the left and right edges", 0, -7, 5, 340, 3},
        {"above the top", 0, 4, -6, 10, 9},
        {"below the bottom, wrapping", 0, 4, 195, 10, 12},
        {"across the status split", 32, 300, 28, 40, 8},
        {"status rows running on", 32, 310, 3, 25, 2},
        {"before the status strip", 32, -20, 0, 30, 2},
        {"split of 16", 16, 0, 10, 320, 10},
    };
    // The picture is read with the case's own width as row length, so it needs at least width *
    // height bytes; the largest case takes 320 * 10 = 3200 of these 8000.
    std::vector<uint8_t> picture(400 * 20);
    // The steps of 37 scatter glyph background values through the picture: index 21 gives 777 %
    // 251 = 24. The smallest case draws 50 pixels, so transparency is exercised in them all.
    for (size_t i = 0; i < picture.size(); ++i)
        picture[i] = static_cast<uint8_t>(i * 37 % 251);
    for (const Case& c : cases) {
        for (bool transparent : {false, true}) {
            SetStatusSplit(c.split);
            GlyphTransparent = transparent;
            std::memset(StatusStrip, 1, StatusStripSize);
            std::memset(FrameImage.pixels, 1, sizeof FrameImage.pixels);
            // The reference is drawn pixel by pixel, first the rectangle and then the picture
            // shifted by (3, 1). The two overlap, so a skipped glyph pixel must show the
            // rectangle's 9 and not the background 1.
            for (int y = 0; y < c.height; ++y)
                for (int x = 0; x < c.width; ++x)
                    PutScreenPixel(c.x + x, c.y + y, 9);
            for (int y = 0; y < c.height; ++y)
                for (int x = 0; x < c.width; ++x) {
                    const uint8_t p = picture[static_cast<size_t>(y) * c.width + x];
                    if (!(transparent && p >= 20 && p <= 26))
                        PutScreenPixel(c.x + x + 3, c.y + y + 1, p);
                }
            const std::vector<uint8_t> byPixel = ScreenBuffers();
            // Both buffers go back to the same background, so that leftovers of the reference
            // cannot hide pixels the row-wise calls fail to draw.
            std::memset(StatusStrip, 1, StatusStripSize);
            std::memset(FrameImage.pixels, 1, sizeof FrameImage.pixels);
            FillScreenRect(c.x, c.y, c.width, c.height, 9);
            DrawScreenImage(c.x + 3, c.y + 1, c.width, c.height, picture.data());
            EXPECT_TRUE(ScreenBuffers() == byPixel) << c.what << (transparent ? ", glyph colours transparent" : "");
        }
    }
    // The last pass leaves this global set, so it is put back for whatever draws next.
    GlyphTransparent = false;
}
