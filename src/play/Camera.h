#pragma once
// The camera: the level pixel at the top-left of the 320 x 168 play view.
// It follows the hero with a dead zone, a slowly changing look-ahead and a
// one-pixel vertical drift, can limit its own speed for smooth pans, obeys
// the scroll locks the level places, and stays inside the level.
#include <cstdint>

namespace wob {

struct CameraState {
    int32_t x = 0; // top-left of the view, level pixels
    int32_t y = 0;
    // (x / 20, y / 14), recomputed by the play step after UpdateCamera
    // (UpdateCameraCell).
    int32_t cellX = 0;
    int32_t cellY = 0;
    int32_t lookAhead = 0;    // horizontal offset added every frame
    int32_t verticalStep = 0; // -2..2, the drift added this frame
    bool panLimit = false;    // limit the per-frame movement
    // Locks 1..8 at index 0..7: a column or row number, -1 = off.
    int32_t scrollLocks[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
};
extern CameraState Camera;

// What the camera needs of the hero each frame; filled by the hero before
// UpdateCamera.
struct CameraSubject {
    int32_t x = 0;            // quarter pixels
    int32_t y = 0;            // quarter pixels, at the feet
    uint8_t facing = 1;       // 0 left, 1 right
    uint8_t lastFacing = 1;   // the facing of the previous frame
    uint8_t height = 0;       // height of the current state record
    int8_t offset = 0;        // vertical offset of the current state record
};
extern CameraSubject CameraHero;

// The camera's share of the hero's parameter record. Placing the hero sets
// LookAhead and CameraDrift to 0 for the rest of the game.
struct CameraParameters {
    int32_t CameraMarginX = 160;
    int32_t CameraMarginTop = 45;
    int32_t CameraMarginBottom = 45;
    int32_t LookAhead = 30;
    int32_t CameraDrift = 4;
    int32_t WalkSpeed = 8;
    int32_t FallSpeed = 24;
};
extern CameraParameters CameraParams;

// instant: the hero has just been (re)placed; false in the play step. Reads
// the level size and first column from the level map and the border columns
// from the screen.
void UpdateCamera(bool instant);
// Camera cell from the camera position.
void UpdateCameraCell();

// At game start: the look-ahead starts at LookAhead (0 in the title scene's
// demonstration); the vertical step at 0. The look-ahead is kept from level
// to level.
void StartCameraGame(bool demoPlay);

// Pan control for the level content, and for every entry into the level
// (ClearScrollLocks and SetPanLimit(false)).
void SetPanLimit(bool on);
// Lock 1..8 to value (a column or row number); other lock numbers are
// ignored.
void SetScrollLock(int lock, int32_t value);
void ClearScrollLocks();
// A lock marker at cell (column, row): the Tag t of the cell above (0 when
// above 15) selects the action: 0 clears all locks and turns the pan limit
// on; 1..8 set lock t (locks 1, 2, 5, 6 to column + 1, locks 3, 4, 7, 8 to
// row + 1); 15 clears all locks and turns the pan limit off.
void ApplyScrollMarker(int column, int row);

void ResetCamera();

} // namespace wob
