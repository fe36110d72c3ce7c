#pragma once
// The two full-screen pictures outside the menus: the logo screen shown
// after start-up (and after the demonstration, or after a game over that
// made no high-score entry), and the game-over screen that spins and zooms
// in from a dot when the last life is lost. Each has a set-up, run once when
// its state is entered, and a step, run once per frame, that answers true
// when the screen is finished. Both fade their own colours, wait for their
// music at the end unless the player presses a key, draw into the play page
// and present the frame themselves.
#include <cstdint>

namespace wob {

// The logo screen: the 223 x 172 picture of archive entry 4 in the colours
// of entry 5, held black for 90 frames, faded in over 16, held, and faded
// out over 16 once its music has ended (or the jump key or Esc is pressed).
struct LogoScreenState {
    int counter = 0;      // -90 at set-up; frames within the phase
    int phase = 3;        // 0 fade in, 1 hold, 2 fade out, 3 finished
    int brightness = 0;   // 0..16, applied to the logo colours
    int colourCount = 0;  // colours in the logo palette (0..256)
    uint8_t palette[768] = {};
};

// The game-over screen: the words of archive entry 134 on a 256 x 256
// texture, spun and zoomed in over 600 frames until they stand upright at
// one texel per pixel, brightened, held, and faded out.
struct GameOverScreenState {
    int counter = 0;     // -70 at set-up; frames within the phase
    int phase = 3;       // 0 fade in, 1 hold, 2 fade out, 3 finished
    int level = 0;       // 0..32
    int brightness = 0;  // 0..32, applied to colours 128..135
    int zoom = 2560;     // z: 2560 shows one texel per pixel, more is smaller
    int zoomSpeed = 0;   // dz
    double angle = 0;    // a; the picture is turned by a / 180 radians
    double spin = 0;     // w
    int spinFrames = 0;  // countdown of the spin-in
    uint8_t texture[65536] = {};
};

extern LogoScreenState LogoScreen;
extern GameOverScreenState GameOverScreen;

// Where the screens ask whether their music is still playing: the music
// player, unless a test stands in for it.
extern bool (*ScreenMusicPlaying)();

void SetUpLogoScreen();
// One frame of the logo screen; true once it has faded out.
bool LogoStep();

void SetUpGameOverScreen();
// One frame of the game-over screen; true once it has faded out.
bool GameOverStep();

// Both screens back to their start-up state (finished, nothing loaded), and
// the music query back to the music player. For tests.
void ResetScreens();

} // namespace wob
