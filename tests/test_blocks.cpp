#include "video/Blocks.h"
#include "video/Screen.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

using namespace wob;

namespace {

constexpr uint8_t Untouched = 0xEE; // what the page holds before drawing

// An opaque block whose every pixel tells its row and column apart, with
// values over the whole byte range so that the offset's wrap shows.
std::array<uint8_t, OpaqueBlockBytes> MakeOpaque()
{
    std::array<uint8_t, OpaqueBlockBytes> img{};
    for (int r = 0; r < BlockHeight; ++r)
        for (int c = 0; c < BlockWidth; ++c)
            img[r * BlockWidth + c] = static_cast<uint8_t>(r * 19 + c * 7 + 3);
    return img;
}

// A masked block storing rows `top` .. top + rows - 1, with transparent
// pixels in every pattern a group of four can have (all, none, some).
std::vector<uint8_t> MakeMasked(int top, int rows)
{
    std::vector<uint8_t> img(2 + rows * BlockWidth);
    img[0] = static_cast<uint8_t>(top);
    img[1] = static_cast<uint8_t>(rows);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < BlockWidth; ++c) {
            const bool hole = (c / 4 == r % 5) || ((c * 3 + r) % 7 == 0);
            img[2 + r * BlockWidth + c] = hole ? 0 : static_cast<uint8_t>(40 + r * 13 + c * 5);
        }
    return img;
}

std::vector<uint8_t> MakeSprite(int width, int height)
{
    std::vector<uint8_t> img(width * height);
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c)
            img[r * width + c] = (c + r) % 5 == 0 ? 0 : static_cast<uint8_t>(1 + (r * 31 + c * 3) % 250);
    return img;
}

// The page as the drawing rules say it should look, pixel by pixel: page
// row r + k shows stored row k (height - 1 - k flipped), column c + i stored
// column i (width - 1 - i mirrored); clipped to the page.
std::vector<uint8_t> Expected(int c, int r, int width, int height, const uint8_t* src, bool transparent, bool mirror,
                              bool flipped, uint8_t offset)
{
    std::vector<uint8_t> page(PageSize, Untouched);
    for (int k = 0; k < height; ++k)
        for (int i = 0; i < width; ++i) {
            const int pr = r + k, pc = c + i;
            if (pr < 0 || pr >= PageRows || pc < 0 || pc >= PageStride)
                continue;
            const uint8_t p = src[(flipped ? height - 1 - k : k) * width + (mirror ? width - 1 - i : i)];
            if (transparent && p == 0)
                continue;
            page[pr * PageStride + pc] = static_cast<uint8_t>(p + offset);
        }
    return page;
}

// How many page pixels differ from the expected page (0 when all match),
// with the first difference reported.
int Differences(const std::vector<uint8_t>& want)
{
    int n = 0;
    for (int i = 0; i < PageSize; ++i)
        if (PlayPage[i] != want[i]) {
            if (n == 0)
                ADD_FAILURE() << "first difference at page row " << i / PageStride << " column " << i % PageStride
                              << ": " << int(PlayPage[i]) << " instead of " << int(want[i]);
            ++n;
        }
    return n;
}

class BlocksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetScreen();
        ResetBlocks();
        // A world origin away from 0 so that world and page coordinates differ.
        SetPageOrigin(400, 280);
        std::memset(PlayPage, Untouched, PageSize);
    }
    void TearDown() override
    {
        ResetBlocks();
        ResetScreen();
    }
    // World position of page column c, row r.
    static int WX(int c) { return 400 + c; }
    static int WY(int r) { return 280 + r; }
};

using BlockMember = void (*)(int, int, const uint8_t*, uint8_t, bool);

} // namespace

// Every block member against the pixel rules, across the page edges: inside,
// cut on each side and at the corners, just outside.
TEST_F(BlocksTest, BlockMembersFollowThePixelRulesAndClipAtEveryEdge)
{
    struct Member {
        const char* name;
        BlockMember draw;
        bool masked, mirror, clips;
    };
    const Member members[] = {
        {"DrawBlock", DrawBlock, false, false, false},
        {"DrawBlockClipped", DrawBlockClipped, false, false, true},
        {"DrawBlockMirrored", DrawBlockMirrored, false, true, true},
        {"DrawMaskedBlock", DrawMaskedBlock, true, false, false},
        {"DrawMaskedBlockClipped", DrawMaskedBlockClipped, true, false, true},
        {"DrawMaskedBlockMirrored", DrawMaskedBlockMirrored, true, true, false},
        {"DrawMaskedBlockMirroredClipped", DrawMaskedBlockMirroredClipped, true, true, true},
    };
    struct Place {
        int c, r;
        bool inside; // wholly inside the page
    };
    const Place places[] = {
        {0, 0, true},     {40, 28, true},    {304, 154, true},  {-16, 10, false}, {-4, 10, false},
        {-20, 10, false}, {308, 30, false},  {312, 30, false},  {320, 30, false},  {324, 30, false}, {100, -13, false},
        {100, -5, false}, {100, -14, false}, {100, 155, false}, {100, 160, false}, {100, 167, false}, {100, 168, false},
        {-8, -6, false},  {316, 162, false},
    };
    const auto opaque = MakeOpaque();
    const auto masked = MakeMasked(3, 9);
    for (const Member& m : members)
        for (const Place& p : places) {
            if (!m.clips && !p.inside)
                continue; // the caller keeps these inside the page
            for (bool flipped : {false, true})
                for (uint8_t offset : {0, 16, 200}) {
                    SCOPED_TRACE(testing::Message() << m.name << " at page " << p.c << "," << p.r << " flipped "
                                                    << flipped << " offset " << int(offset));
                    std::memset(PlayPage, Untouched, PageSize);
                    const uint8_t* data = m.masked ? masked.data() : opaque.data();
                    m.draw(WX(p.c), WY(p.r), data, offset, flipped);
                    // A masked block is the band of rows it stores; flipped,
                    // the band comes from the bottom of the block.
                    const int top = m.masked ? (flipped ? BlockHeight - 3 - 9 : 3) : 0;
                    const int rows = m.masked ? 9 : BlockHeight;
                    const uint8_t* src = m.masked ? data + 2 : data;
                    EXPECT_EQ(Differences(Expected(p.c, p.r + top, BlockWidth, rows, src, m.masked, m.mirror, flipped,
                                                   offset)),
                              0);
                }
        }
}

TEST_F(BlocksTest, ClippedBlockKeepsOnlyWhatLiesInsideThePage)
{
    const auto opaque = MakeOpaque();
    // Sixteen columns left of the page: only the rightmost 4 columns show,
    // at page columns 0..3.
    DrawBlockClipped(WX(-16), WY(0), opaque.data(), 0, false);
    for (int r = 0; r < BlockHeight; ++r) {
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(PlayPage[r * PageStride + c], opaque[r * BlockWidth + 16 + c]);
        EXPECT_EQ(PlayPage[r * PageStride + 4], Untouched);
    }
    // Twenty columns left: nothing.
    std::memset(PlayPage, Untouched, PageSize);
    DrawBlockClipped(WX(-20), WY(0), opaque.data(), 0, false);
    DrawMaskedBlockClipped(WX(-20), WY(0), MakeMasked(0, 14).data(), 0, false);
    for (uint8_t b : PlayPage)
        ASSERT_EQ(b, Untouched);
    // Top at page row 160: 8 rows.
    DrawBlockClipped(WX(0), WY(160), opaque.data(), 0, false);
    int rows = 0;
    for (int r = 150; r < PageRows; ++r)
        rows += PlayPage[r * PageStride] != Untouched;
    EXPECT_EQ(rows, 8);
    // Mirrored and cut on the left: the rightmost stored columns are the
    // ones lost (they would have been at the left).
    std::memset(PlayPage, Untouched, PageSize);
    DrawBlockMirrored(WX(-16), WY(0), opaque.data(), 0, false);
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(PlayPage[c], opaque[3 - c]);
}

TEST_F(BlocksTest, UnclippedMembersNeverWriteOutsideThePage)
{
    // Positions a careless caller might pass: they are drawn as far as they
    // lie in the page, never past its buffer.
    const auto opaque = MakeOpaque();
    const auto masked = MakeMasked(0, 14);
    const int places[][2] = {{0, -5}, {0, 160}, {-8, 0}, {320, 167}, {-400, -300}, {0, 900}};
    for (const auto& p : places) {
        SCOPED_TRACE(testing::Message() << p[0] << "," << p[1]);
        std::memset(PlayPage, Untouched, PageSize);
        DrawBlock(WX(p[0]), WY(p[1]), opaque.data(), 0, false);
        EXPECT_EQ(Differences(Expected(p[0], p[1], BlockWidth, BlockHeight, opaque.data(), false, false, false, 0)), 0);
        std::memset(PlayPage, Untouched, PageSize);
        DrawMaskedBlockMirrored(WX(p[0]), WY(p[1]), masked.data(), 0, false);
        EXPECT_EQ(Differences(Expected(p[0], p[1], BlockWidth, BlockHeight, masked.data() + 2, true, true, false, 0)),
                  0);
    }
}

TEST_F(BlocksTest, MaskedBlockStoresABandOfRows)
{
    // top 10, rows 4, flipped: block rows 0..3 show stored rows 3, 2, 1, 0.
    std::vector<uint8_t> img(2 + 4 * BlockWidth, 0);
    img[0] = 10;
    img[1] = 4;
    for (int r = 0; r < 4; ++r)
        img[2 + r * BlockWidth + 5] = static_cast<uint8_t>(100 + r);
    DrawMaskedBlock(WX(0), WY(0), img.data(), 0, true);
    for (int r = 0; r < BlockHeight; ++r)
        EXPECT_EQ(PlayPage[r * PageStride + 5], r < 4 ? 103 - r : Untouched) << "row " << r;
    // Not flipped: rows 10..13.
    std::memset(PlayPage, Untouched, PageSize);
    DrawMaskedBlockClipped(WX(0), WY(0), img.data(), 0, false);
    for (int r = 0; r < BlockHeight; ++r)
        EXPECT_EQ(PlayPage[r * PageStride + 5], r >= 10 ? 100 + r - 10 : Untouched) << "row " << r;

    // Offset 16: stored 40 becomes 56, stored 0 leaves the page alone.
    std::vector<uint8_t> one(2 + BlockWidth, 0);
    one[1] = 1;
    one[2 + 7] = 40;
    std::memset(PlayPage, Untouched, PageSize);
    DrawMaskedBlock(WX(0), WY(0), one.data(), 16, false);
    EXPECT_EQ(PlayPage[7], 56);
    EXPECT_EQ(PlayPage[6], Untouched);
    EXPECT_EQ(PlayPage[8], Untouched);

    // No rows (the upper bits of the count are not part of it), or rows
    // beyond the block's bottom: nothing outside the block's 14 rows.
    struct Case {
        uint8_t top, rows;
        int drawnRows;
    };
    const Case cases[] = {{0, 0, 0}, {0, 32, 0}, {0, 33, 1}, {12, 5, 2}, {14, 3, 0}, {200, 1, 0}};
    std::vector<uint8_t> tall(2 + 31 * BlockWidth, 9);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "top " << int(c.top) << " rows " << int(c.rows));
        tall[0] = c.top;
        tall[1] = c.rows;
        for (bool flipped : {false, true}) {
            std::memset(PlayPage, Untouched, PageSize);
            DrawMaskedBlock(WX(0), WY(20), tall.data(), 0, flipped);
            int drawn = 0;
            for (int r = 0; r < PageRows; ++r) {
                const bool set = PlayPage[r * PageStride] != Untouched;
                drawn += set;
                if (set) {
                    EXPECT_GE(r, 20);
                    EXPECT_LT(r, 20 + BlockHeight);
                }
            }
            EXPECT_EQ(drawn, c.drawnRows);
        }
    }
}

TEST_F(BlocksTest, SpritesClipAndShadeEveryColumn)
{
    struct Case {
        int c, r, width, height;
        bool mirror, flipped;
        uint8_t offset;
    };
    const Case cases[] = {
        {10, 10, 198, 20, false, false, 7},  {10, 10, 198, 20, true, true, 250}, {-5, -3, 13, 9, false, true, 1},
        {317, 160, 13, 9, true, false, 0},   {-13, 0, 13, 9, true, false, 3},    {100, -9, 13, 9, false, false, 0},
        {0, 0, 1, 1, false, false, 5},       {300, 50, 31, 3, true, true, 128},  {200, 100, 0, 5, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.c << "," << c.r << " " << c.width << "x" << c.height << " mirror "
                                        << c.mirror << " flipped " << c.flipped);
        const auto img = MakeSprite(c.width, c.height);
        std::memset(PlayPage, Untouched, PageSize);
        (c.mirror ? DrawSpriteMirrored : DrawSprite)(WX(c.c), WY(c.r), c.width, c.height, img.data(), c.offset,
                                                     c.flipped);
        EXPECT_EQ(Differences(Expected(c.c, c.r, c.width, c.height, img.data(), true, c.mirror, c.flipped, c.offset)),
                  0);
    }
    // Width 198 with an offset: the last two columns are shaded as well.
    std::vector<uint8_t> wide(198, 10);
    std::memset(PlayPage, Untouched, PageSize);
    DrawSprite(WX(0), WY(0), 198, 1, wide.data(), 5, false);
    EXPECT_EQ(PlayPage[196], 15);
    EXPECT_EQ(PlayPage[197], 15);
}

TEST_F(BlocksTest, PageIconsDrawInsideAndStayInTheBuffer)
{
    const auto img = MakeSprite(252, 3);
    DrawPageIcon(WX(0), WY(100), 252, 3, img.data(), 2, true);
    EXPECT_EQ(Differences(Expected(0, 100, 252, 3, img.data(), true, false, true, 2)), 0);
    std::memset(PlayPage, Untouched, PageSize);
    DrawPageIcon(WX(0), WY(166), 252, 3, img.data(), 0, false);
    EXPECT_EQ(Differences(Expected(0, 166, 252, 3, img.data(), true, false, false, 0)), 0);
}

TEST_F(BlocksTest, DrawBehindPassesBehindForegroundColours)
{
    // The page holds every colour; only pixels of 100 and above are covered.
    for (int i = 0; i < PageSize; ++i)
        PlayPage[i] = static_cast<uint8_t>(i);
    std::vector<uint8_t> img(8 * 6);
    for (size_t i = 0; i < img.size(); ++i)
        img[i] = i % 3 == 0 ? 0 : 77;
    SetPageOrigin(401, 280); // fine scroll 1 moves the image one column right
    ASSERT_EQ(FineScroll(), 1);
    DrawBehind(10 * PageStride + 40, 0x0608, img.data(), 100);
    for (int i = 0; i < PageSize; ++i) {
        const int r = i / PageStride - 10, c = i % PageStride - 41;
        const bool inImage = r >= 0 && r < 6 && c >= 0 && c < 8;
        const uint8_t before = static_cast<uint8_t>(i);
        const bool covered = inImage && img[r * 8 + c] != 0 && before >= 100;
        ASSERT_EQ(PlayPage[i], covered ? 77 : before) << "row " << i / PageStride << " column " << i % PageStride;
    }
    // Offsets off the page: the pixels outside are dropped.
    const std::vector<uint8_t> solid(8 * 6, 77);
    std::memset(PlayPage, 200, PageSize);
    DrawBehind(-3 * PageStride, 0x0608, solid.data(), 0); // with fine scroll 1, row 3 starts at offset 1
    EXPECT_EQ(PlayPage[0], 200);
    EXPECT_EQ(PlayPage[1], 77);
    EXPECT_EQ(PlayPage[8], 77);
    EXPECT_EQ(PlayPage[9], 200);
    DrawBehind(PageSize - 2, 0x0608, solid.data(), 0); // only its first pixel is on the page
    EXPECT_EQ(PlayPage[PageSize - 2], 200);
    EXPECT_EQ(PlayPage[PageSize - 1], 77);
}

TEST_F(BlocksTest, GraphicWordsPickTheImageAndMember)
{
    const auto opaque = MakeOpaque();
    const auto masked = MakeMasked(0, 14);
    const uint8_t* table[] = {opaque.data(), masked.data()};
    SetBlockGraphics(table, 2);
    struct Case {
        uint16_t word;
        const uint8_t* src; // null: nothing drawn
        bool transparent, mirror, flipped;
    };
    const Case cases[] = {
        {0x1001, opaque.data(), false, false, false},
        {0x9001 | 0x4000, opaque.data(), false, true, true},
        {0x0002, masked.data() + 2, true, false, false},
        {0x8002, masked.data() + 2, true, true, false},
        {0x2002 | 0x4000, masked.data() + 2, true, false, true}, // the foreground bit changes nothing here
        {0x0000, nullptr, false, false, false},
        {0x1000, nullptr, false, false, false},
        {0x0003, nullptr, false, false, false},
        {0x0FFF, nullptr, false, false, false},
    };
    for (const Case& c : cases)
        for (bool clipped : {false, true}) {
            SCOPED_TRACE(testing::Message() << std::hex << c.word << " clipped " << clipped);
            std::memset(PlayPage, Untouched, PageSize);
            DrawBlockGraphic(WX(40), WY(14), c.word, 9, clipped);
            if (!c.src) {
                EXPECT_EQ(Differences(std::vector<uint8_t>(PageSize, Untouched)), 0);
                continue;
            }
            EXPECT_EQ(Differences(Expected(40, 14, BlockWidth, BlockHeight, c.src, c.transparent, c.mirror, c.flipped, 9)),
                      0);
        }
    EXPECT_EQ(BlockGraphic(0), nullptr);
    EXPECT_EQ(BlockGraphic(2), masked.data());
    EXPECT_EQ(BlockGraphic(3), nullptr);
    SetBlockGraphics(nullptr, 217);
    EXPECT_EQ(BlockGraphicsLoaded(), 0);
    EXPECT_EQ(BlockGraphic(1), nullptr);
}

TEST_F(BlocksTest, KnownEntrySizesKeepGraphicWordsInsideTheirEntries)
{
    // A masked entry that claims 14 rows but holds 3, and a word that asks
    // for it as an opaque image: neither reads past the entry.
    std::vector<uint8_t> shortMasked(2 + 3 * BlockWidth, 9);
    shortMasked[0] = 0;
    shortMasked[1] = 14;
    const auto opaque = MakeOpaque();
    const uint8_t* table[] = {shortMasked.data(), opaque.data()};
    const uint16_t sizes[] = {static_cast<uint16_t>(shortMasked.size()), OpaqueBlockBytes};
    SetBlockGraphics(table, 2, sizes);
    struct Case {
        uint16_t word;
        int rows; // rows drawn at page column 5
    };
    const Case cases[] = {{0x0001, 3}, {0x4001, 3}, {0x8001, 3}, {0x1001, 0}, {0x9001, 0}, {0x1002, 14}};
    for (const Case& c : cases)
        for (bool clipped : {false, true}) {
            SCOPED_TRACE(testing::Message() << std::hex << c.word << " clipped " << clipped);
            std::memset(PlayPage, Untouched, PageSize);
            DrawBlockGraphic(WX(0), WY(20), c.word, 0, clipped);
            int rows = 0;
            for (int r = 0; r < PageRows; ++r)
                rows += PlayPage[r * PageStride + 5] != Untouched;
            EXPECT_EQ(rows, c.rows);
        }
}

TEST_F(BlocksTest, BackdropCellsFollowTheCameraByTheirDivisor)
{
    for (int r = 0; r < BackdropSize; ++r)
        for (int c = 0; c < BackdropSize; ++c)
            BackdropImage[r * BackdropSize + c] = static_cast<uint8_t>(c ^ (r * 7));
    auto backdrop = [](int column, int row) { return BackdropImage[(row & 255) * BackdropSize + (column & 255)]; };
    struct Case {
        int divX, divY, offX, offY;
        int camX, camY;
        int cellC, cellR; // page position of the cell
    };
    const Case cases[] = {
        {2, 2, 0, 0, 400, 280, 20, 14},  {2, 2, 0, 0, 402, 280, 20, 14}, {0, 0, 0, 0, 1000, 700, 40, 28},
        {1, 3, 7, -5, 523, 91, 60, 0},   {3, 1, 0, 0, -37, -20, 0, 0},   {6, 6, 30, 30, 1203, 999, 300, 154},
        {2, 0, 0, 0, 401, 280, -16, -5}, {1, 1, 0, 0, 403, 280, 316, 160},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "div " << c.divX << "/" << c.divY << " camera " << c.camX << "," << c.camY
                                        << " cell " << c.cellC << "," << c.cellR);
        BackdropDivX = c.divX;
        BackdropDivY = c.divY;
        BackdropOffX = c.offX;
        BackdropOffY = c.offY;
        SetPageOrigin(c.camX, c.camY);
        std::memset(PlayPage, Untouched, PageSize);
        const int x = PageOriginX() + c.cellC, y = PageOriginY() + c.cellR;
        const bool inside = c.cellC >= 0 && c.cellC + 20 <= PageStride && c.cellR >= 0 && c.cellR + 14 <= PageRows;
        if (inside)
            FillBackdropCell(x, y);
        else
            FillBackdropCellClipped(x, y);
        // Camera x and y, each as the backdrop sees it.
        const int colStart = c.divX ? (c.camX + c.offX) / c.divX + (x - c.camX) : x - c.camX;
        const int rowStart = c.divY ? (c.camY + c.offY) / c.divY + (y - c.camY) : y - c.camY;
        std::vector<uint8_t> want(PageSize, Untouched);
        for (int j = 0; j < 14; ++j)
            for (int i = 0; i < 20; ++i) {
                const int pr = c.cellR + j, pc = c.cellC + i;
                if (pr >= 0 && pr < PageRows && pc >= 0 && pc < PageStride)
                    want[pr * PageStride + pc] = backdrop(colStart + i, rowStart + j);
            }
        EXPECT_EQ(Differences(want), 0);
    }

    // Divisor 2: two pixels of camera movement move the picture by one.
    BackdropDivX = 2;
    BackdropDivY = 0;
    BackdropOffX = BackdropOffY = 0;
    uint8_t seen[3];
    for (int step = 0; step < 3; ++step) {
        SetPageOrigin(400 + 2 * step, 0);
        FillBackdropCell(PageOriginX() + FineScroll() + 40, 0); // the cell at screen column 40
        seen[step] = PlayPage[FineScroll() + 40];
    }
    EXPECT_EQ(seen[0], backdrop(240, 0));
    EXPECT_EQ(seen[1], backdrop(241, 0));
    EXPECT_EQ(seen[2], backdrop(242, 0));
}

TEST_F(BlocksTest, ScanlineRowsShowTheirColourOrPictureWithOverlay)
{
    for (int r = 0; r < BackdropSize; ++r)
        for (int c = 0; c < BackdropSize; ++c)
            BackdropImage[r * BackdropSize + c] = static_cast<uint8_t>(c % 3 == 0 ? 0xF0 + r % 16 : c);
    SetPageOrigin(401, 280); // camera x 401, fine scroll 1
    for (int r = 0; r < PageRows; ++r) {
        if (r % 3 == 0)
            ScanlineTable[r] = {static_cast<uint16_t>(0xFF00 | 5), 0};
        else
            ScanlineTable[r] = {static_cast<uint16_t>((r << 8) | 250),
                                static_cast<uint16_t>(r % 3 == 2 ? ((r + 1) << 8 | 17) : 0)};
    }
    auto expectedRow = [](int row, int screenColumn) {
        const ScanlineRecord& rec = ScanlineTable[row];
        uint8_t p = (rec.base >> 8) == 0xFF ? rec.base & 0xFF
                                            : BackdropImage[(rec.base >> 8) * 256 + (((rec.base & 0xFF) + screenColumn) & 255)];
        if (rec.overlay) {
            const uint8_t o = BackdropImage[(rec.overlay >> 8) * 256 + (((rec.overlay & 0xFF) + screenColumn) & 255)];
            if (o < 0xF0)
                p = o;
        }
        return p;
    };
    struct Case {
        int c, r, n;
        bool clipped;
    };
    const Case cases[] = {{4, 14, 3, false}, {304, 154, 1, false}, {0, 0, 16, false}, {-16, 14, 1, true},
                          {316, 160, 1, true}, {100, -5, 1, true}, {-8, 0, 2, false}, {4, 160, 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.c << "," << c.r << " n " << c.n);
        std::memset(PlayPage, Untouched, PageSize);
        const int x = PageOriginX() + c.c, y = PageOriginY() + c.r;
        if (c.clipped)
            FillScanlineCellClipped(x, y);
        else
            FillScanlineRun(x, y, c.n);
        std::vector<uint8_t> want(PageSize, Untouched);
        for (int j = 0; j < 14; ++j)
            for (int i = 0; i < 20 * c.n; ++i) {
                const int pr = c.r + j, pc = c.c + i;
                if (pr >= 0 && pr < PageRows && pc >= 0 && pc < PageStride)
                    want[pr * PageStride + pc] = expectedRow(pr, pc - FineScroll());
            }
        EXPECT_EQ(Differences(want), 0);
    }
    // A plain-colour row: colour 5 across the run.
    EXPECT_EQ(ScanlineTable[0].base, 0xFF05);
    std::memset(PlayPage, Untouched, PageSize);
    FillScanlineRun(PageOriginX(), PageOriginY(), 16);
    for (int c = 0; c < 320; ++c)
        ASSERT_EQ(PlayPage[c], 5);
}
