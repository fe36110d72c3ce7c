// The object catalogue shows the compiled-in object art: every type's static
// picture and every frame of the animation it runs is a picture of the art,
// of the type's draw size and stored for its colour shift, and each type
// shows its own picture set, frame after frame in the art's order.
#include "content/ObjectPictures.h"
#include "content/objects/ObjectTypes.h"
#include "play/objects/ObjectsInternal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace wob;
using T = ObjectTypeId;

namespace {

// The picture set a picture belongs to and its frame there; null when the
// picture is none of the art's or does not start a frame.
struct Placed {
    const ObjectPictureInfo* set = nullptr;
    // Counts from 0. It stays -1 whenever set is null, so a failed lookup can't be taken for frame
    // 0.
    int frame = -1;
};

// Finds the picture by its address, not its pixels, so two sets that look alike are still told
// apart. For a 20 by 14 set a frame is 280 bytes: a pointer 560 bytes in is frame 2, while one 300
// bytes in lies inside the set but starts no frame and gives null.
Placed Place(const uint8_t* picture)
{
    for (const ObjectPictureInfo& set : ObjectPictures) {
        const int size = set.width * set.height;
        // The end is excluded, because a pointer just past the last frame could already be the
        // first pixel of another set.
        if (picture < set.pixels || picture >= set.pixels + set.frames * size)
            continue;
        const auto offset = picture - set.pixels;
        if (offset % size != 0)
            return {};
        return {&set, static_cast<int>(offset / size)};
    }
    return {};
}

// Looks up the row of the animation a type runs. The masked number picks the table as well as the
// row: 24 is loop 24, while 258 is 256 or more and so means one-shot sequence 2. Null means the
// type has no animation row.
const AnimationRow* AnimationOf(const ObjectType* type)
{
    const int number = type->animation & AnimNumberMask;
    // Number 0 stands for no animation, so it must leave before the search.
    if (number == 0)
        return nullptr;
    const bool sequence = number >= 256;
    const AnimationRow* rows = sequence ? OneShotSequences : LoopingAnimations;
    const int count = sequence ? OneShotSequenceCount : LoopingAnimationCount;
    // Rows are matched by their number field, not by index, so the tables may be in any order. The
    // low byte is compared because the 256 only selects the table.
    for (int i = 0; i < count; ++i)
        if (rows[i].number == (number & 0xFF))
            return &rows[i];
    return nullptr;
}

// Every picture a type shows: its static picture, or each frame of its
// animation in order.
std::vector<const uint8_t*> PicturesOf(const ObjectType* type)
{
    const AnimationRow* row = AnimationOf(type);
    // The static picture counts only when there is no animation row. A type with neither gives an
    // empty list, which the tests accept from the invisible types alone.
    if (!row)
        return type->sprite ? std::vector<const uint8_t*>{type->sprite} : std::vector<const uint8_t*>{};
    std::vector<const uint8_t*> pictures;
    // Order and repeats are kept as they stand in the row, since the tests below compare position
    // k with frame k.
    for (int k = 0; k < row->frameCount; ++k)
        pictures.push_back(row->frames[k].picture);
    return pictures;
}

// The types excused from having a picture. Both type tests consult this, so a new type without art
// has to be added here or they fail.
bool Invisible(T type) { return type == T::hiddenBlock || type == T::hiddenCrate; }

} // namespace

TEST(ObjectCataloguePictures, EveryTypeShowsArtOfItsDrawSizeStoredForItsShift)
{
    // Type ids run from 1 to ObjectTypeCount - 1; id 0 is not checked.
    for (int id = 1; id < ObjectTypeCount; ++id) {
        SCOPED_TRACE(testing::Message() << "type " << id);
        const T type = static_cast<T>(id);
        const ObjectType* t = ObjectTypeRecord(type);
        const std::vector<const uint8_t*> pictures = PicturesOf(t);
        if (Invisible(type)) {
            // An invisible type must have neither an animation row with frames nor a static
            // picture.
            EXPECT_TRUE(pictures.empty());
            continue;
        }
        ASSERT_FALSE(pictures.empty());
        for (size_t k = 0; k < pictures.size(); ++k) {
            SCOPED_TRACE(testing::Message() << "frame " << k);
            const Placed placed = Place(pictures[k]);
            // Has to be an ASSERT, because the lines below read through placed.set.
            ASSERT_NE(placed.set, nullptr) << "not a picture of the art";
            SCOPED_TRACE(placed.set->name);
            EXPECT_EQ(placed.set->width, t->cellWidth);
            EXPECT_EQ(placed.set->height, t->cellHeight);
            // The art is stored with the shift already taken off, so a type adding a different
            // shift would show the right shape in the wrong colours.
            EXPECT_EQ(placed.set->colourShift, t->colourShift);
        }
    }
}

// Which picture set each type shows (the knocked-out forms keep their
// creature's), and the loops no type shows yet.
struct ArtCase {
    // Must match the name in ObjectPictureInfo exactly, including upper and lower case.
    const char* set;
    std::vector<T> types;
};
// Each visible type needs a place here. Types that share art stand in one row; a type entered
// under two sets would fail the name check for one of them.
const ArtCase ArtCases[] = {
    {"Coin", {T::coin, T::coinFalling, T::coinLoose, T::coinFallingLoose}},
    {"Diamond", {T::diamond, T::diamondFalling, T::diamondLoose, T::diamondFallingLoose}},
    {"Heart", {T::heart, T::superHeart}},
    {"ExtraLife", {T::extraLife}},
    {"Star", {T::star}},
    {"Letter1", {T::letter1}},
    {"Letter2", {T::letter2}},
    {"Letter3", {T::letter3}},
    {"Letter4", {T::letter4}},
    {"Letter5", {T::letter5}},
    {"Letter6", {T::letter6}},
    {"Letter7", {T::letter7}},
    {"EasterEgg", {T::easterEgg}},
    {"EasterEgg2", {T::easterEgg2}},
    {"Collected", {T::collected, T::collectedFalling}},
    {"Fountain", {T::fountain}},
    {"FountainHigh", {T::fountainHigh}},
    {"Jet", {T::jetRight, T::jetLeft}},
    {"BumpBlock", {T::bumpBlock}},
    {"Platform", {T::platform, T::platformPaired, T::platformQuiet, T::platformRise}},
    {"PlatformTinted", {T::platformTinted}},
    {"Cloud", {T::cloud, T::cloudTrail}},
    {"CloudPuff", {T::cloudPuff}},
    {"BridgePlank", {T::bridgeShort, T::bridgeLong}},
    {"FallingPlank", {T::fallingPlank}},
    {"CheckPoint", {T::checkPoint}},
    {"CheckPointTaken", {T::checkPointTaken}},
    {"Crate", {T::crate}},
    {"CrateDebris", {T::crateDebris}},
    {"Shard", {T::shard}},
    {"SwitchBlock1", {T::switchBlock1}},
    {"SwitchBlock2", {T::switchBlock2}},
    {"SwitchBlock3", {T::switchBlock3}},
    {"SwitchBlock4", {T::switchBlock4}},
    {"SwitchBlock5", {T::switchBlock5}},
    {"SwitchBlock6", {T::switchBlock6}},
    {"SwitchBlock7", {T::switchBlock7}},
    {"BreakBlock", {T::breakBlock}},
    {"BreakBlockHit", {T::breakBlockHit, T::hiddenBlockBlink}},
    {"HiddenBlockShown", {T::hiddenBlockShown}},
    {"HiddenBlockFading", {T::hiddenBlockFading}},
    {"Crab", {T::crab, T::knockedOutCrab}},
    {"Caterpillar", {T::caterpillar, T::knockedOutCaterpillar}},
    {"CaterpillarFast", {T::caterpillarFast, T::knockedOutCaterpillarFast}},
    {"Worm", {T::worm, T::knockedOutWorm}},
    {"Bat", {T::bat, T::knockedOutBat}},
    {"Bird", {T::bird, T::knockedOutBird}},
    {"BirdFast", {T::birdFast, T::knockedOutBirdFast}},
    {"BirdGlide", {T::birdGlide, T::knockedOutBirdGlide}},
    {"Fish", {T::fish, T::knockedOutFish}},
    {"FlyingFish", {T::flyingFish, T::knockedOutFlyingFish}},
    {"RollingBall", {T::rollingBall}},
    {"RollingShell", {T::rollingShell, T::knockedOutShell}},
    {"Hopper", {T::hopper, T::knockedOutHopper}},
    {"Bouncer", {T::bouncer, T::knockedOutBouncer, T::bossBall}},
    {"Snail", {T::snail, T::knockedOutSnail}},
    {"Stilt", {T::stilt, T::knockedOutStilt}},
    {"Hedgehog", {T::hedgehog, T::knockedOutHedgehog}},
    {"Turtle", {T::turtle, T::knockedOutTurtle}},
    {"Arch", {T::arch, T::archFalling}},
    {"ArchHalf", {T::archHalfLeft, T::archHalfRight}},
    {"HitStar", {T::hitStar}},
    {"SplashSide", {T::splashRight, T::splashLeft}},
    {"Splash", {T::splash}},
    {"StarTrail", {T::starTrail}},
    {"Sparkle", {T::sparkle}},
    {"Shot", {T::shot}},
    {"ShotBurst", {T::shotBurst}},
    {"Explosion", {T::explosion}},
    {"Bubble", {T::bubble}},
    {"BossBody", {T::bossBody, T::bossBodyFalling}},
    {"BossArm", {T::bossArm}},
    {"BossOrbiter", {T::bossOrbiter}},
    {"BossOrbiterLarge", {T::bossOrbiterLarge}},
    {"BossBallFalling", {T::bossBallFalling}},
    {"BossBomb", {T::bossBomb}},
};

TEST(ObjectCataloguePictures, EachTypeShowsItsOwnSetFrameByFrame)
{
    // Indexed by type id, so slot 0 exists but is never looked at.
    std::vector<bool> covered(ObjectTypeCount, false);
    for (const ArtCase& c : ArtCases)
        for (T type : c.types) {
            SCOPED_TRACE(testing::Message() << c.set << ", type " << static_cast<int>(type));
            covered[static_cast<int>(type)] = true;
            const std::vector<const uint8_t*> pictures = PicturesOf(ObjectTypeRecord(type));
            ASSERT_FALSE(pictures.empty());
            // The first picture decides which set the type is held to; the loop below then
            // requires the rest to come from the same one.
            const Placed first = Place(pictures[0]);
            ASSERT_NE(first.set, nullptr);
            EXPECT_EQ(std::string(first.set->name), c.set);
            // All of the set's frames, from the first, none twice or left out.
            EXPECT_EQ(static_cast<int>(pictures.size()), first.set->frames);
            // The count alone would let a repeat through: a two-frame set shown as frames 0, 0 has
            // the right size but fails here at k = 1. Together the two checks make the pictures
            // match the set one to one.
            for (size_t k = 0; k < pictures.size(); ++k) {
                const Placed placed = Place(pictures[k]);
                // Comparing pointers is enough, as Place returns the address of the entry in
                // ObjectPictures.
                EXPECT_EQ(placed.set, first.set) << "frame " << k;
                EXPECT_EQ(placed.frame, static_cast<int>(k)) << "frame " << k;
            }
        }
    // Catches a type added to the enumeration but not to ArtCases, which the loop above would
    // never visit.
    for (int id = 1; id < ObjectTypeCount; ++id)
        EXPECT_TRUE(covered[id] || Invisible(static_cast<T>(id))) << "type " << id << " has no case";
}

TEST(ObjectCataloguePictures, EveryAnimationFrameHasItsPictureInTheEngine)
{
    // Loops 24 and 29 show art no type uses yet; the glint (sequence 2) has
    // no art and no type that shows it.
    const struct {
        int loop;
        const char* set;
    } spare[] = {{24, "Loop24"}, {29, "Loop29"}};
    for (const auto& s : spare)
        for (int i = 0; i < LoopingAnimationCount; ++i)
            if (LoopingAnimations[i].number == s.loop)
                for (int k = 0; k < LoopingAnimations[i].frameCount; ++k) {
                    const Placed placed = Place(LoopingAnimations[i].frames[k].picture);
                    ASSERT_NE(placed.set, nullptr) << "loop " << s.loop;
                    EXPECT_EQ(std::string(placed.set->name), s.set);
                    EXPECT_EQ(placed.frame, k);
                }

    ResetObjectEngine();
    // The lookups below ask the engine, not the tables, so the animations must be registered
    // first.
    RegisterObjectAnimations();
    for (int i = 0; i < OneShotSequenceCount; ++i) {
        const AnimationRow& row = OneShotSequences[i];
        SCOPED_TRACE(testing::Message() << "sequence " << int(row.number));
        // Points to the first of the sequence's frames, which are then indexed up to the row's
        // frameCount.
        const ObjectFrame* frames = objects::SequenceFrames(row.number);
        ASSERT_NE(frames, nullptr);
        for (int k = 0; k < row.frameCount; ++k) {
            EXPECT_EQ(frames[k].sprite, row.frames[k].picture) << "frame " << k;
            // Compares two truths, so it works both ways: every frame of sequence 2 must lack a
            // picture, and no frame of another sequence may.
            EXPECT_EQ(frames[k].sprite == nullptr, row.number == 2) << "frame " << k;
        }
    }
    for (int i = 0; i < LoopingAnimationCount; ++i) {
        // No game step has run since registration, so each loop is expected to stand at its first
        // frame.
        const ObjectFrame* frame = objects::LoopingFrame(LoopingAnimations[i].number);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->sprite, LoopingAnimations[i].frames[0].picture) << "loop " << int(LoopingAnimations[i].number);
        // Needed beside the comparison above, which would also pass if both pictures were null.
        EXPECT_NE(frame->sprite, nullptr) << "loop " << int(LoopingAnimations[i].number);
    }
    ResetObjectEngine();
}
