/*
 * Computes where the view sits each frame from the hero's position, in a fixed order: dead zones,
 * drift and look-ahead, pan limit, scroll locks, level bounds. Later stages override earlier ones,
 * so the bounds hold whatever the locks ask for. State that outlives a frame sits in Camera.
 * UpdateCamera does not touch the camera cell, so UpdateCameraCell has to follow it.
 */
#include "play/Camera.h"

#include "play/levels/LevelMap.h"
#include "video/Screen.h"

namespace wob {

CameraState Camera;
CameraSubject CameraHero;
CameraParameters CameraParams;

namespace {

constexpr int ViewWidth = 320;
constexpr int ViewHeight = 168;

inline int Sign(int v) { return (v > 0) - (v < 0); }
inline int Abs(int v) { return v < 0 ? -v : v; }

// Where the vertical dead zone, narrowed by `inset` pixels on both sides,
// would put the view.
int DriftTarget(int y, int hy, int inset)
{
    const CameraParameters& p = CameraParams;
    int t = y;
    if (t + p.CameraMarginTop + inset > hy)
        t = hy - p.CameraMarginTop - inset;
    if (t + ViewHeight - p.CameraMarginBottom - inset < hy)
        t = hy - ViewHeight + p.CameraMarginBottom + inset;
    return t;
}

// The level's scroll locks, in the order 1, 5, 2, 6, 3, 7, 4, 8. P, Q: the
// view before this frame's movement; hx, hy: the hero's centre.
void ApplyScrollLocks(int& x, int& y, int P, int Q, int hx, int hy)
{
    // A stop acts only if the view was still on its permitted side before this frame, so a lock
    // set behind the view does not make it jump. A push moves the view one pixel per frame while
    // the hero is past the line and the view is not already moving that way.
    const int32_t* lock = Camera.scrollLocks;
    if (int n = lock[0]; n != -1) { // left stop
        if (P >= 20 * n && x < 20 * n)
            x = 20 * n;
    }
    if (int n = lock[4]; n != -1) { // push right
        if (hx > 20 * n && x < 20 * n && x <= P)
            x = P + 1;
    }
    if (int n = lock[1]; n != -1) { // right stop
        // A marker in column 30 stores 31, so R is 600, the marker column's left edge, and x stops
        // at 280.
        const int R = 20 * (n - 1);
        if (P + ViewWidth <= R && x + ViewWidth > R)
            x = R - ViewWidth;
    }
    if (int n = lock[5]; n != -1) { // push left
        const int R = 20 * (n - 1);
        if (hx < R && x + ViewWidth > R && x >= P)
            x = P - 1;
    }
    if (int n = lock[2]; n != -1) { // top stop
        if (Q >= 14 * n && y < 14 * n)
            y = 14 * n;
    }
    if (int n = lock[6]; n != -1) { // push down
        if (hy > 14 * n && y < 14 * n && y <= Q)
            y = Q + 1;
    }
    if (int n = lock[3]; n != -1) { // bottom stop
        const int B = 14 * n;
        if (Q + ViewHeight <= B && y + ViewHeight > B)
            y = B - ViewHeight;
    }
    if (int n = lock[7]; n != -1) { // push up
        const int B = 14 * (n - 1);
        if (hy < B && y + ViewHeight > B && y >= Q)
            y = Q - 1;
    }
}

} // namespace

void UpdateCamera(bool instant)
{
    const CameraParameters& p = CameraParams;
    const CameraSubject& hero = CameraHero;
    int x = Camera.x, y = Camera.y;

    // Quarter pixels are rounded to the nearest pixel: 401 gives 100, 402 gives 101. The vertical
    // position is then lifted from the feet to the hero's middle.
    const int hx = (hero.x + 2) >> 2;
    const int hy = ((hero.y + 2) >> 2) - hero.height / 2 + hero.offset;
    if (instant) {
        x = hx - 20 * LevelFirstColumn - 160;
        y = hy - hero.height - 90;
    }
    const int P = x, Q = y;

    // Dead zones.
    if (x + p.CameraMarginX > hx)
        x = hx - p.CameraMarginX;
    if (x + ViewWidth - p.CameraMarginX < hx)
        x = hx - ViewWidth + p.CameraMarginX;
    if (y + p.CameraMarginTop > hy)
        y = hy - p.CameraMarginTop;
    if (y + ViewHeight - p.CameraMarginBottom < hy)
        y = hy - ViewHeight + p.CameraMarginBottom;

    // A pixel of drift for each of two narrower zones the hero is outside.
    const int t1 = DriftTarget(y, hy, p.CameraDrift / 2);
    const int t2 = DriftTarget(y, hy, p.CameraDrift);
    // With margins of 45 and a drift of 4, a hero 46 pixels below the view's top is outside both
    // narrower zones (47 and 49) and the step is -2; at 48 he is outside one and it is -1.
    Camera.verticalStep = Sign(t1 - y) + Sign(t2 - y);

    // With CameraMarginX at 160, half the view, the dead zone has no width and sets x to hx - 160
    // each frame, so the look-ahead added here does not pile up.
    x += Camera.lookAhead;
    y += Camera.verticalStep;

    // Changes by one pixel per frame and counts from the next frame on. The frame in which the
    // hero turns leaves it alone; a full swing from -30 to 30 takes 60 frames.
    if (hero.facing == hero.lastFacing) {
        if (hero.facing == 0 && Camera.lookAhead > -p.LookAhead)
            --Camera.lookAhead;
        else if (hero.facing == 1 && Camera.lookAhead < p.LookAhead)
            ++Camera.lookAhead;
    }

    if (Camera.panLimit) {
        const int dX = x - P, dY = y - Q;
        const int maxX = (p.WalkSpeed * 2) >> 2;
        const int maxY = (p.FallSpeed * 2) >> 2;
        bool limited = false;
        if (Abs(dX) > maxX) {
            x = P + Sign(dX) * maxX;
            limited = true;
        }
        if (Abs(dY) > maxY) {
            y = Q + Sign(dY) * maxY;
            limited = true;
        }
        // The limit switches itself off in the first frame that needs no cut on either axis, that
        // is, once the view has caught up. The default speeds allow 4 pixels across and 12 down or
        // up.
        if (!limited)
            Camera.panLimit = false;
    }

    ApplyScrollLocks(x, y, P, Q, hx, hy);

    // The level's bounds. The right bound leaves the level's last column out
    // of view; the right and bottom bounds win over the left and top ones.
    const int border = BorderColumns();
    if (x < 20 * (LevelFirstColumn - border))
        x = 20 * (LevelFirstColumn - border);
    if (y < 0)
        y = 0;
    if (x + ViewWidth > 20 * (LevelWidth + border - 1))
        x = 20 * (LevelWidth + border - 1) - ViewWidth;
    if (y + ViewHeight > 14 * LevelHeight)
        y = 14 * LevelHeight - ViewHeight;

    Camera.x = x;
    Camera.y = y;
}

void UpdateCameraCell()
{
    Camera.cellX = Camera.x / CellWidth;
    Camera.cellY = Camera.y / CellHeight;
}

void StartCameraGame(bool demoPlay)
{
    Camera.lookAhead = demoPlay ? 0 : CameraParams.LookAhead;
    Camera.verticalStep = 0;
}

void SetPanLimit(bool on) { Camera.panLimit = on; }

void SetScrollLock(int lock, int32_t value)
{
    if (lock >= 1 && lock <= 8)
        Camera.scrollLocks[lock - 1] = value;
}

void ClearScrollLocks()
{
    for (int32_t& lock : Camera.scrollLocks)
        lock = -1;
}

void ApplyScrollMarker(int column, int row)
{
    // Tags 9 to 14 match no branch below and change nothing.
    int t = GetTag(column, row - 1);
    if (t > 15)
        t = 0;
    if (t == 0) {
        ClearScrollLocks();
        SetPanLimit(true);
    } else if (t == 1 || t == 2 || t == 5 || t == 6) {
        SetScrollLock(t, column + 1);
    } else if (t == 3 || t == 4 || t == 7 || t == 8) {
        SetScrollLock(t, row + 1);
    } else if (t == 15) {
        ClearScrollLocks();
        SetPanLimit(false);
    }
}

void ResetCamera()
{
    // Also brings back the default LookAhead and CameraDrift that placing the hero set to 0, so
    // StartCameraGame must run after this to pick up 30.
    Camera = CameraState();
    CameraHero = CameraSubject();
    CameraParams = CameraParameters();
}

} // namespace wob
