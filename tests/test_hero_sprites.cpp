// Wobbert's compiled-in pictures: the sequence table has the frames, sizes
// and timings the hero's drawing expects, and every picture is painted in
// the duck's own colours with a closed outline.
#include "play/hero/HeroSprites.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace wob;

namespace {

constexpr int OutlineColour = 1;
constexpr int LastDuckColour = 15;

struct Picture {
    std::string what;
    const uint8_t* image;
    int width;
    int height;
};

std::vector<Picture> EveryPicture()
{
    std::vector<Picture> all;
    for (int s = 0; s < HeroSequenceCount; ++s)
        for (int f = 0; f < HeroSprites[s].count; ++f) {
            const HeroFrame& fr = HeroSprites[s].frames[f];
            all.push_back({"sequence " + std::to_string(s) + " frame " + std::to_string(f), fr.image, fr.width,
                           fr.height});
        }
    all.push_back({"hurt", HeroHurt.image, HeroHurt.width, HeroHurt.height});
    for (int i = 0; i < HeroDivePoseCount; ++i)
        all.push_back({"dive pose " + std::to_string(i), HeroDivePoses[i].image, HeroDivePoses[i].width,
                       HeroDivePoses[i].height});
    for (int i = 0; i < HeroDiveStripCount; ++i)
        all.push_back({"dive strip " + std::to_string(i), HeroDiveStrips[i].image, HeroDiveStrips[i].width,
                       HeroDiveStrips[i].height});
    for (int i = 0; i < HeroWaterOverlayCount; ++i)
        all.push_back({"water " + std::to_string(i), HeroWaterOverlay[i].image, HeroWaterOverlay[i].width,
                       HeroWaterOverlay[i].height});
    return all;
}

int Pixel(const uint8_t* image, int width, int height, int x, int y)
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return 0;
    return image[y * width + x];
}

// Pixels of a drawn body part that touch the see-through background
// without an outline between them.
int OpenEdges(const uint8_t* image, int width, int height)
{
    int open = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int c = Pixel(image, width, height, x, y);
            if (c == 0 || c == OutlineColour)
                continue;
            if (Pixel(image, width, height, x - 1, y) == 0 || Pixel(image, width, height, x + 1, y) == 0 ||
                Pixel(image, width, height, x, y - 1) == 0 || Pixel(image, width, height, x, y + 1) == 0)
                ++open;
        }
    return open;
}

bool RowHasPixels(const uint8_t* image, int width, int row)
{
    for (int x = 0; x < width; ++x)
        if (image[row * width + x] != 0)
            return true;
    return false;
}

} // namespace

TEST(HeroSprites, SequencesHaveTheirFramesAndTimings)
{
    struct Case {
        int sequence;
        std::vector<int> durations; // empty: any, only the count is fixed
        int count;
    } cases[] = {
        {HeroStanding, {}, 24},
        {HeroWalking, {7, 7}, 2},
        {HeroRunning, {6, 6}, 2},
        {HeroJumping, {10}, 1},
        {HeroFalling, {3, 1, 7, 3}, 4},
        {HeroSwimming, {13, 13}, 2},
        {HeroSwimmingInPlace, std::vector<int>(26, 13), 26},
        {HeroTurning, {5}, 1},
        {HeroBlink, {}, 1},
        {HeroBlinkQuack, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("sequence " + std::to_string(c.sequence));
        const HeroSequence& seq = HeroSprites[c.sequence];
        ASSERT_EQ(seq.count, c.count);
        for (int f = 0; f < seq.count; ++f) {
            EXPECT_GE(seq.frames[f].duration, 1);
            if (!c.durations.empty()) {
                EXPECT_EQ(seq.frames[f].duration, c.durations[f]) << "frame " << f;
            }
        }
    }
    // The drawing walks each sequence to its end marker, so every one must
    // have it right after its frames, and something to show before it.
    for (int s = 0; s < HeroSequenceCount; ++s) {
        ASSERT_GE(HeroSprites[s].count, 1) << "sequence " << s;
        EXPECT_EQ(HeroSprites[s].frames[HeroSprites[s].count].duration, 0) << "sequence " << s;
    }
}

TEST(HeroSprites, FramesHaveTheHeroSizesAndBox)
{
    for (int s = 0; s < HeroSequenceCount; ++s)
        for (int f = 0; f < HeroSprites[s].count; ++f) {
            SCOPED_TRACE("sequence " + std::to_string(s) + " frame " + std::to_string(f));
            const HeroFrame& fr = HeroSprites[s].frames[f];
            ASSERT_NE(fr.image, nullptr);
            EXPECT_EQ(fr.width, 20);
            EXPECT_EQ(fr.collisionWidth, 18);
            EXPECT_EQ(fr.collisionHeight, 26);
            EXPECT_EQ(fr.facing, 1);
            const bool inWater = s == HeroSwimming || s == HeroSwimmingInPlace;
            if (inWater) {
                // Drawn low so that he sits in the water, not on it.
                EXPECT_EQ(fr.height, 29);
                EXPECT_TRUE(fr.offsetY == 4 || fr.offsetY == 5) << int(fr.offsetY);
            } else {
                EXPECT_EQ(fr.height, 28);
                EXPECT_EQ(fr.offsetY, 0);
                // On land his feet touch the bottom row, or he would hover.
                if (s == HeroStanding || s == HeroWalking || s == HeroTurning) {
                    EXPECT_TRUE(RowHasPixels(fr.image, fr.width, fr.height - 1));
                }
            }
        }
}

TEST(HeroSprites, ExtraPicturesHaveTheirSizes)
{
    EXPECT_EQ(HeroHurt.width, 20);
    EXPECT_EQ(HeroHurt.height, 28);
    for (const HeroPicture& p : HeroDivePoses) {
        EXPECT_EQ(p.width, 20);
        EXPECT_EQ(p.height, 28);
    }
    for (const HeroPicture& p : HeroDiveStrips) {
        EXPECT_EQ(p.width, 20);
        EXPECT_EQ(p.height, 14);
    }
    for (const HeroPicture& p : HeroWaterOverlay) {
        EXPECT_EQ(p.width, 20);
        EXPECT_EQ(p.height, 28);
    }
    // The water alternates between its two patterns, so they must differ.
    EXPECT_NE(std::vector<uint8_t>(HeroWaterOverlay[0].image, HeroWaterOverlay[0].image + 20 * 28),
              std::vector<uint8_t>(HeroWaterOverlay[1].image, HeroWaterOverlay[1].image + 20 * 28));
}

TEST(HeroSprites, EveryPixelIsSeeThroughOrADuckColour)
{
    // The hurt flash takes over colours 1..15; a pixel in any other colour
    // would not flash and would show the stage's colours on him.
    for (const Picture& p : EveryPicture()) {
        ASSERT_NE(p.image, nullptr) << p.what;
        int drawn = 0;
        for (int i = 0; i < p.width * p.height; ++i) {
            EXPECT_LE(p.image[i], LastDuckColour) << p.what << " pixel " << i;
            drawn += p.image[i] != 0;
        }
        EXPECT_GT(drawn, 0) << p.what << " is empty";
    }
}

TEST(HeroSprites, DuckPicturesHaveAClosedOutline)
{
    // A clear silhouette against any stage: no body colour meets the
    // background directly. The strips are cut from one picture, so only
    // their left and right edges are outer edges; the water has none.
    for (int s = 0; s < HeroSequenceCount; ++s)
        for (int f = 0; f < HeroSprites[s].count; ++f) {
            const HeroFrame& fr = HeroSprites[s].frames[f];
            EXPECT_EQ(OpenEdges(fr.image, fr.width, fr.height), 0) << "sequence " << s << " frame " << f;
        }
    EXPECT_EQ(OpenEdges(HeroHurt.image, HeroHurt.width, HeroHurt.height), 0);
    for (const HeroPicture& p : HeroDivePoses)
        EXPECT_EQ(OpenEdges(p.image, p.width, p.height), 0);
    std::vector<uint8_t> whole;
    for (const HeroPicture& p : HeroDiveStrips)
        whole.insert(whole.end(), p.image, p.image + p.width * p.height);
    EXPECT_EQ(OpenEdges(whole.data(), 20, 14 * HeroDiveStripCount), 0);
}

TEST(HeroSprites, BlinkPicturesBelongToTheIdleAnimationOnly)
{
    // Showing a blink picture plays his little duck sound, so the idle
    // animation must use them and no moving sequence may.
    const std::set<const uint8_t*> blink = {HeroSprites[HeroBlink].frames[0].image,
                                            HeroSprites[HeroBlinkQuack].frames[0].image};
    EXPECT_EQ(blink.size(), 2u);
    std::set<const uint8_t*> idle;
    for (int f = 0; f < HeroSprites[HeroStanding].count; ++f)
        idle.insert(HeroSprites[HeroStanding].frames[f].image);
    for (const uint8_t* b : blink)
        EXPECT_TRUE(idle.count(b));
    // The idle animation starts and ends on the plain standing picture.
    EXPECT_FALSE(blink.count(HeroSprites[HeroStanding].frames[0].image));
    EXPECT_FALSE(blink.count(HeroSprites[HeroStanding].frames[HeroSprites[HeroStanding].count - 1].image));
    for (int s = HeroWalking; s <= HeroTurning; ++s)
        for (int f = 0; f < HeroSprites[s].count; ++f)
            EXPECT_FALSE(blink.count(HeroSprites[s].frames[f].image)) << "sequence " << s << " frame " << f;
}
