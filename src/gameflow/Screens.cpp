// The logo screen and the game-over screen.
#include "gameflow/Screens.h"

#include "audio/Music.h"
#include "data/Archive.h"
#include "data/PackedStream.h"
#include "data/Settings.h"
#include "play/Keyboard.h"
#include "video/Palette.h"
#include "video/Screen.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace wob {

LogoScreenState LogoScreen;
GameOverScreenState GameOverScreen;
bool (*ScreenMusicPlaying)() = IsMusicPlaying;

namespace {

// Where the logo picture lands on the play page: centred across the screen,
// 13 rows down. Its lowest rows fall below the page and are dropped.
constexpr int LogoWidth = 223;
constexpr int LogoHeight = 172;
constexpr int LogoLeft = 48;
constexpr int LogoTop = 13;

constexpr int LogoDarkFrames = 90;   // black before the fade-in starts
constexpr int LogoFadeFrames = 16;
constexpr int LogoHoldFrames = 385;

// The game-over picture: 64 rows of 256 values 0..7, shown in colours
// 128..135. Row i, value j goes to texture index 87 * 256 + 256 i - j, so it
// is stored turned round and lands in texture rows 86 to 150.
constexpr int OverRows = 64;
constexpr int OverColumns = 256;
constexpr int OverTextureBase = 87 * 256;
constexpr int OverColourBase = 128;
constexpr int OverDarkFrames = 70;
constexpr int OverFadeInFrames = 63;
constexpr int OverHoldFrames = 700;
constexpr int OverSkipFrom = 350;     // from here a key cuts the hold short
constexpr int OverRiseFrames = 175;   // the brightness climbs over these
constexpr int OverFadeOutFrames = 31;

// The spin-in: 600 frames in which the angle's speed runs down by pi/96 and
// the zoom speed by 2 each frame, ending upright at zoom 2560.
constexpr int SpinFrames = 600;
constexpr int RestZoom = 2560;
constexpr double SpinStep = std::numbers::pi / 96;
constexpr int CentreU = 8108;  // rotation centre in texture units
constexpr int CentreV = 8140;
constexpr int DrawRows = 164;
constexpr int DrawLeft = 34;   // first page column of the 256 drawn

// Scratch for one archive entry; no entry exceeds 65,535 bytes.
uint8_t EntryBuffer[65535];

// Reads an entry whole; a missing or damaged entry reads as empty, so the
// screen still runs its course, only without a picture.
uint32_t ReadWholeEntry(int entry)
{
    uint32_t n = 0;
    if (!ReadEntry(entry, EntryBuffer, n, sizeof EntryBuffer))
        n = 0;
    return n;
}

bool JumpOrEscPressed()
{
    return LastKeyCode == GameSettings.Jump || LastKeyCode == KeyEsc;
}

void ShowLogoColours(int brightness)
{
    const LogoScreenState& s = LogoScreen;
    for (int i = 0; i < s.colourCount; ++i)
        SetColour(i, s.palette[i * 3] * brightness / 16, s.palette[i * 3 + 1] * brightness / 16,
                  s.palette[i * 3 + 2] * brightness / 16);
}

// Turns and zooms the game-over texture onto page rows 0..163, 256 pixels a
// row from column 34. u and v are texture positions in 16.16 fixed point;
// only texels whose whole-number position lies in 0..255 (modulo 8192) are
// shown, everything else is black.
void DrawGameOverPicture()
{
    GameOverScreenState& s = GameOverScreen;
    const double f = s.zoom / 20.0;
    const double radians = s.angle / 180.0;
    const int64_t sinF = std::llround(std::sin(radians) * f * 65536.0);
    const int64_t cosF = std::llround(std::cos(radians) * f * 65536.0);
    const int64_t du = cosF >> 7, dv = sinF >> 7;  // along a row
    const int64_t rowU = dv + (dv >> 2);           // from one row to the next
    const int64_t rowV = -(du + (du >> 2));
    int64_t u0 = int64_t{CentreU} * 1024 - sinF - cosF;
    int64_t v0 = int64_t{CentreV} * 1024 - sinF + cosF;
    for (int row = 0; row < DrawRows; ++row) {
        uint8_t* out = PlayPage + row * PageStride + DrawLeft;
        int64_t u = u0, v = v0;
        for (int x = 0; x < OverColumns; ++x) {
            const int64_t iu = u >> 16, iv = v >> 16;
            out[x] = ((iu | iv) & 0x1F00) == 0 ? s.texture[(iv & 255) * 256 + (iu & 255)] : 0;
            u += du;
            v += dv;
        }
        u0 += rowU;
        v0 += rowV;
    }
}

} // namespace

// --- Logo screen -------------------------------------------------------------

void SetUpLogoScreen()
{
    LogoScreenState& s = LogoScreen;
    ClearPage();
    ClearStatusStrip();
    SetStatusSplit(0);
    ClearDisplay();
    SetPageOrigin(0, 0);

    PackedStream.Begin(EntryBuffer, ReadWholeEntry(4));
    for (int column = 0; column < LogoWidth; ++column)
        for (int row = 0; row < LogoHeight; ++row)
            PutPagePixel(LogoLeft + column, LogoTop + row, PackedStream.NextByte());

    // The logo's own colours: a count (0 meaning 256), then red, green and
    // blue of each. A short entry gives only the colours it holds.
    const uint32_t n = ReadWholeEntry(5);
    s.colourCount = 0;
    std::memset(s.palette, 0, sizeof s.palette);
    if (n > 0) {
        const int count = EntryBuffer[0] == 0 ? 256 : EntryBuffer[0];
        s.colourCount = std::min<int>(count, static_cast<int>((n - 1) / 3));
        std::memcpy(s.palette, EntryBuffer + 1, static_cast<size_t>(s.colourCount) * 3);
    }

    ThawPalette();
    BlackHardwarePalette();
    ClearLastKey();
    s.counter = -LogoDarkFrames;
    s.phase = 0;
    s.brightness = 0;
}

bool LogoStep()
{
    LogoScreenState& s = LogoScreen;
    switch (s.phase) {
    case 0: // fade in
        if (s.counter < LogoFadeFrames) {
            s.brightness = s.counter;
        } else {
            s.phase = 1;
            s.counter = 0;
            s.brightness = 16;
        }
        break;
    case 1: // hold
        s.brightness = 16;
        if (s.counter > LogoHoldFrames) {
            s.phase = 2;
            s.counter = 0;
        }
        break;
    case 2: // fade out
        if (s.counter < LogoFadeFrames) {
            s.brightness = 16 - s.counter;
        } else {
            s.phase = 3;
            s.brightness = 0;
        }
        break;
    default:
        s.brightness = 0;
        break;
    }
    if (s.counter >= 0)
        ShowLogoColours(s.brightness);

    PresentFrame();
    ComposeFrame();
    ++s.counter;
    // The fade-out waits for the logo music to end, unless the player is
    // impatient.
    if (s.phase == 2 && ScreenMusicPlaying() && !JumpOrEscPressed())
        --s.counter;

    if (s.phase == 3)
        StopMusic();
    return s.phase == 3;
}

// --- Game-over screen --------------------------------------------------------

void SetUpGameOverScreen()
{
    GameOverScreenState& s = GameOverScreen;
    std::memset(s.texture, OverColourBase, sizeof s.texture);
    PackedStream.Begin(EntryBuffer, ReadWholeEntry(134));
    for (int i = 0; i < OverRows; ++i)
        for (int j = 0; j < OverColumns; ++j)
            s.texture[OverTextureBase + 256 * i - j] = static_cast<uint8_t>(PackedStream.NextByte() | 0x80);

    ClearPage();
    // The status bar of the stage just lost must not show below the picture.
    ClearStatusStrip();
    SetStatusSplit(0);
    SetPageOrigin(0, 0);
    ComposeFrame();
    SetColour(OverColourBase, 0, 0, 0);
    ThawPalette();

    // Run the spin-in backwards from its resting state, so that playing it
    // forwards ends exactly upright.
    s.zoom = RestZoom;
    s.zoomSpeed = 0;
    s.angle = 180.0 * std::numbers::pi;
    s.spin = 0;
    for (int k = 0; k < SpinFrames; ++k) {
        s.zoom -= s.zoomSpeed;
        s.zoomSpeed -= 2;
        s.angle -= s.spin;
        s.spin += SpinStep;
    }
    s.spinFrames = SpinFrames;

    s.counter = -OverDarkFrames;
    s.phase = 0;
    s.level = 0;
    s.brightness = 0;
}

bool GameOverStep()
{
    GameOverScreenState& s = GameOverScreen;
    switch (s.phase) {
    case 0: // fade in
        if (s.counter > OverFadeInFrames) {
            s.phase = 1;
            s.counter = 0;
            s.level = 32;
        } else {
            s.level = s.counter > 0 ? s.counter / 2 : 0;
        }
        break;
    case 1: // hold
        s.level = 32;
        if (s.counter >= OverHoldFrames + 1) {
            s.phase = 2;
            s.counter = 0;
        } else if (s.counter >= OverSkipFrom && JumpOrEscPressed()) {
            s.counter = OverHoldFrames;
        }
        break;
    case 2: // fade out
        if (s.counter <= OverFadeOutFrames) {
            s.level = OverFadeOutFrames - s.counter;
        } else {
            s.phase = 3;
            s.level = 0;
        }
        break;
    default:
        s.level = 0;
        break;
    }
    if (s.phase >= 2)
        s.brightness = s.level;
    else
        s.brightness = s.counter <= OverRiseFrames - 1 ? s.level * s.counter / OverRiseFrames : s.level;

    // A cool blue-grey ramp; the brightest levels are held at full strength
    // rather than let a component run past 63.
    const int b = s.brightness;
    for (int i = 0; i < 8; ++i)
        SetColourClamped(OverColourBase + i, b * i * 10 / 32, b * i * 10 / 32, b * i * 14 / 32);

    if (s.spinFrames > 0) {
        --s.spinFrames;
        s.spin -= SpinStep;
        s.angle += s.spin;
        s.zoomSpeed += 2;
        s.zoom += s.zoomSpeed;
    }
    DrawGameOverPicture();
    ComposeFrame();
    PresentFrame();

    ++s.counter;
    if (s.phase == 2 && ScreenMusicPlaying() && LastKeyCode != KeyEsc)
        --s.counter;

    if (s.phase == 3)
        StopMusic();
    return s.phase == 3;
}

void ResetScreens()
{
    LogoScreen = LogoScreenState();
    GameOverScreen = GameOverScreenState();
    ScreenMusicPlaying = IsMusicPlaying;
}

} // namespace wob
