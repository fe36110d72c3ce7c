// The title logo in the built archive: the title scene draws it as a
// 198 x 44 sprite with colour offset 224 and repaints only 225..237 for it,
// so the picture must have exactly that size, keep to those colours, and
// leave its surroundings see-through.
#include "data/Archive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace wob;

namespace {

constexpr int Width = 198, Height = 44;

std::vector<uint8_t> TitleLogo()
{
    SetProgramDir(WOB_GAME_DIR);
    static uint8_t raw[65535];
    uint32_t got = 0;
    EXPECT_TRUE(ReadEntry(6, raw, got, sizeof raw));
    return std::vector<uint8_t>(raw, raw + got);
}

TEST(TitleLogo, IsOneBytePerPixelInTheTitleColours)
{
    const std::vector<uint8_t> logo = TitleLogo();
    ASSERT_EQ(logo.size(), static_cast<size_t>(Width * Height));
    // 14 and 15 would show glow colours other scenes repaint.
    EXPECT_LE(*std::max_element(logo.begin(), logo.end()), 13);
}

TEST(TitleLogo, FillsItsStripAndLeavesTheCornersSeeThrough)
{
    const std::vector<uint8_t> logo = TitleLogo();
    ASSERT_EQ(logo.size(), static_cast<size_t>(Width * Height));
    int left = Width, right = -1, top = Height, bottom = -1;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            if (logo[static_cast<size_t>(y) * Width + x] != 0) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    EXPECT_LE(left, 4);
    EXPECT_GE(right, Width - 5);
    EXPECT_LE(top, 4);
    EXPECT_GE(bottom, Height - 5);
    for (const int corner : {0, Width - 1, (Height - 1) * Width, Height * Width - 1})
        EXPECT_EQ(logo[static_cast<size_t>(corner)], 0) << "pixel " << corner;
}

} // namespace
