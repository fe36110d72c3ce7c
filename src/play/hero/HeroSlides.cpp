// Slides: finding the slide he comes onto, the line his feet follow along
// its chain of cells, and riding it to one of its ends.
#include "play/hero/HeroInternal.h"
#include "play/levels/LevelMap.h"
#include "play/objects/Objects.h"

namespace wob::hero {

namespace {

// Where the chain of slide cells of the class through the cell begins and
// ends, and the line the hero's feet follow along it.
void StartSlide(int column, int row, int slideClass)
{
    SlideState& slide = Hero.slide;
    const int direction = SlideDescendsRight(slideClass) ? 1 : -1;
    const int orientation = SlideOrientationOf(slideClass);
    const bool steep = orientation == SlideSteepLower || orientation == SlideSteepUpper;
    const bool shallow = orientation == SlideShallowLower || orientation == SlideShallowUpper;
    const int columnStep = shallow ? 2 : 1;
    const int rowStep = steep ? 2 : 1;
    slide.direction = direction;
    slide.orientation = orientation;
    slide.columnStep = columnStep;
    slide.rowStep = rowStep;
    slide.linePointX = 80 * column + 42 +
                       20 * direction * ((orientation == SlideSteepLower) - (orientation == SlideSteepUpper));
    slide.linePointY = 56 * row + 26 + 14 * ((orientation == SlideShallowLower) - (orientation == SlideShallowUpper));
    // descendsRight and its opposite, as numbers for the end formulas.
    const int right = direction == 1 ? 1 : 0, left = 1 - right;
    // The chain is bounded by the map, so these searches end.
    int stepsBack = 0;
    while (GetSolid(column + stepsBack * columnStep, row + direction * rowStep * stepsBack) == slideClass &&
           stepsBack > -MapColumns)
        --stepsBack;
    int stepsOn = 0;
    while (GetSolid(column + stepsOn * columnStep, row + direction * rowStep * stepsOn) == slideClass &&
           stepsOn < MapColumns)
        ++stepsOn;
    slide.entryX = 20 * (column + stepsBack * columnStep + 1) - 10 +
                   20 * (orientation == SlideShallowLower ? left : orientation == SlideShallowUpper ? right : 0);
    slide.entryY = 56 * (row + direction * rowStep * stepsBack + right +
                         (orientation == SlideSteepLower ? -left : orientation == SlideSteepUpper ? right : 0));
    slide.exitX = 20 * (column + stepsOn * columnStep - 1) + 29 -
                  20 * (orientation == SlideShallowLower ? right : orientation == SlideShallowUpper ? left : 0);
    slide.exitY = 56 * (row + (stepsOn * rowStep - 1) * direction + right +
                        (orientation == SlideSteepLower ? -right : orientation == SlideSteepUpper ? left : 0));
    const int entryColumn = slide.entryX / 20, exitColumn = slide.exitX / 20;
    for (int k = 0; k < 3; ++k) {
        slide.entryClasses[k] = GetSolid(entryColumn, slide.entryY / 56 - 1 + k);
        slide.exitClasses[k] = GetSolid(exitColumn, slide.exitY / 56 - 1 + k);
    }
    Hero.SlideRide = true;
    if (Hero.previousPose == PoseStanding || Hero.previousPose == PoseWalking) {
        Hero.override = -1;
        Hero.Pose = PoseWalking;
    }
    if (Hero.previousPose == PoseFalling)
        SendSoundCue(CueLanding);
}

// The height of the slide line under X. The line's slope term is masked to
// 31 bits before it is scaled; in 32-bit arithmetic that mask vanishes
// again in the multiplication by 14, so the line runs straight on both
// sides of its reference point.
int32_t SlideLineY(int32_t X)
{
    const SlideState& slide = Hero.slide;
    const uint32_t across =
        static_cast<uint32_t>(slide.direction * slide.rowStep * (X - slide.linePointX)) & 0x7FFFFFFFu;
    const int32_t scaled = static_cast<int32_t>(across * 14u);
    return scaled / (20 * slide.columnStep) + slide.linePointY;
}

// Feet on the line: he walks down it, pushed along (on ice even standing).
void StandOnLine(int32_t lineY)
{
    HeroState& h = Hero;
    h.Y = lineY;
    h.VY = 0;
    h.carry = 0;
    const int idle = (h.ice && !h.left && !h.right) ? 1 : 0;
    h.slidePush = h.slide.direction * (idle + HeroParams.SlidePush);
    h.Pose = PoseWalking;
}

// At an end of the slide (unless he flies above it): another slide goes
// on from it, solid ground holds him at its height, or he falls off.
// True when he is to look for the next slide.
bool ReachSlideEnd(bool airborne, int32_t lineY, int32_t endY, const uint8_t classes[3])
{
    HeroState& h = Hero;
    if (airborne && h.Y < endY)
        return false;
    const uint8_t cell = classes[1], below = classes[2];
    if (IsSlideClass(cell) || IsSlideClass(below)) {
        LeaveSlide();
        return true;
    }
    h.VY = 0;
    h.carry = 0;
    h.slidePush = 0;
    if (cell != 0 || below != 0) {
        h.Y = endY;
        h.Pose = h.VX != 0 ? PoseWalking : PoseStanding;
    } else {
        h.Y = lineY;
        LeaveSlide();
        h.Pose = PoseFalling;
    }
    return false;
}

// One frame on the slide; true when he is to look for the next slide.
bool FollowSlide(BoxTest& box)
{
    HeroState& h = Hero;
    const SlideState& slide = h.slide;
    const bool inAir = h.Pose == PoseJumping || h.Pose == PoseFalling;
    const int32_t lineY = SlideLineY(h.X);
    const bool airborne = h.Y + h.VY < lineY && inAir;
    if (!airborne)
        StandOnLine(lineY);
    const int pixelX = (h.X + 2) >> 2;
    bool next = false;
    if (pixelX < slide.entryX + 10)
        next = ReachSlideEnd(airborne, lineY, slide.entryY, slide.entryClasses);
    else if (pixelX > slide.exitX - 10)
        next = ReachSlideEnd(airborne, lineY, slide.exitY, slide.exitClasses);
    if (!h.SlideRide)
        return next;
    h.VX += h.slidePush;
    h.X -= h.slidePush;
    const int nextPixelX = (h.X + 2) >> 2;
    if (nextPixelX < slide.entryX || nextPixelX > slide.exitX)
        LeaveSlide();
    // While he rides, the floor and the walls of this frame do not count.
    if (h.SlideRide)
        box.supported = box.blocked = false;
    return false;
}

} // namespace

void LeaveSlide() { Hero.SlideRide = false; }

// The last slide cell in the area the hero moves through this frame.
bool LookForSlide()
{
    const HeroState& h = Hero;
    const int column0 = h.X / 80;
    const int column1 = ((h.X + h.VX + h.platformDx) >> 2) / 20;
    const int row0 = (((h.Y + 2) >> 2) - 1) / 14;
    const int row1 = (((h.Y + h.VY + h.platformDy + 2) >> 2) - 1) / 14;
    const int firstColumn = column0 < column1 ? column0 : column1, lastColumn = column0 < column1 ? column1 : column0;
    const int firstRow = row0 < row1 ? row0 : row1, lastRow = row0 < row1 ? row1 : row0;
    int foundColumn = -1, foundRow = -1, foundClass = 0;
    for (int column = firstColumn; column <= lastColumn; ++column)
        for (int row = firstRow; row <= lastRow; ++row) {
            const int solid = GetSolid(column, row);
            if (IsSlideClass(solid)) {
                foundColumn = column;
                foundRow = row;
                foundClass = solid;
            }
        }
    if (foundColumn < 0)
        return false;
    StartSlide(foundColumn, foundRow, foundClass);
    return true;
}

void RideSlide(BoxTest& box)
{
    if (FollowSlide(box) && LookForSlide())
        FollowSlide(box);
}

// On the middle part of a steep slide (more than 10 pixels from both ends)
// running down towards direction.
bool OnSteepSlideTowards(int direction)
{
    const HeroState& h = Hero;
    if (!h.SlideRide || h.slide.rowStep != 2 || h.slide.direction != direction)
        return false;
    const int pixelX = (h.X + 2) >> 2;
    return pixelX > h.slide.entryX + 10 && pixelX < h.slide.exitX - 10;
}

} // namespace wob::hero
