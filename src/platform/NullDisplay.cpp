/*
 * Keeps the display's surface in memory and its window as plain rectangles, so that presenting can
 * run without a screen. Starting a driver fixes the depth and pitch that later locks hand out. The
 * presenter writes between LockSurface and UnlockSurface, and the size given to UnlockSurface
 * marks how much of the surface counts as shown. OpenGL frames are copied into a buffer of their
 * own, and a flag remembers which kind came last, so that SnapshotRgb knows where to read.
 */
#include "platform/NullDisplay.h"

#include "data/Settings.h"

#include <cstring>

namespace wob {

// Sized for the deepest surface, 4 bytes a pixel, so a change of depth alters only the pitch and
// never the allocation.
NullDisplay::NullDisplay() : surface_(static_cast<size_t>(ScaledWidth) * ScaledHeight * 4)
{
    // Created as the window is: a 640 x 400 client area in the middle of the screen.
    client = Rect{(ScreenWidth - ScaledWidth) / 2, (ScreenHeight - ScaledHeight) / 2, ScaledWidth, ScaledHeight};
}

bool NullDisplay::StartDriver(uint8_t driver)
{
    surfaceDepth = SurfaceDepthFor(GameSettings.FullScreenDepth);
    // Depths 15 and 16 both take 2 bytes a pixel, so a row is 640, 1280 or 2560 bytes.
    surfacePitch_ = ScaledWidth * (surfaceDepth == 8 ? 1 : surfaceDepth == 32 ? 4 : 2);
    ++driverStarts;
    starts.push_back(StartRecord{driver, fullScreen_, options_});
    return true;
}

void NullDisplay::ReleaseDriver() { ++driverReleases; }

void NullDisplay::ShowFullScreen(bool on)
{
    // The placement is saved before client is overwritten; leaving full screen puts back exactly
    // these two values.
    if (on) {
        placement_ = client;
        placementMaximized_ = maximized;
        client = Rect{0, 0, ScreenWidth, ScreenHeight};
        maximized = false;
    } else {
        client = placement_;
        maximized = placementMaximized_;
    }
}

void NullDisplay::ApplyWindowSize(uint8_t size)
{
    if (size == SizeMaximized) {
        maximized = true;
        client = Rect{0, 0, ScreenWidth, ScreenHeight};
        return;
    }
    maximized = false;
    client = SizedClientRect(client, static_cast<WindowSizeChoice>(size), GameSettings.AspectCorrection);
}

Rect NullDisplay::ViewRect()
{
    if (fullScreen_)
        return FitMode(ScreenWidth, ScreenHeight, GameSettings.FullScreenWidth, GameSettings.FullScreenHeight);
    return Rect{0, 0, client.width, client.height};
}

bool NullDisplay::LockSurface(PresentSurface& surface)
{
    // A second lock fails until UnlockSurface is called; refuseLock lets a test force the same
    // failure.
    if (refuseLock || surfaceLocked)
        return false;
    surface.pixels = surface_.data();
    surface.pitch = surfacePitch_;
    surface.depth = surfaceDepth;
    surfaceLocked = true;
    return true;
}

void NullDisplay::UnlockSurface(int width, int height)
{
    surfaceLocked = false;
    shownWidth_ = width;
    shownHeight_ = height;
    lastWasOpenGL_ = false;
}

void NullDisplay::SetPalette(const ColourTableEntry* colours) { std::memcpy(palette_, colours, sizeof palette_); }

// Does a whole lock, copy and unlock by itself, so it leaves everything unchanged when the surface
// is already locked.
void NullDisplay::LoadFrameImage(const FrameImageData& image)
{
    PresentSurface s;
    if (!LockSurface(s))
        return;
    uint32_t lookup[256];
    BuildColourLookup(image.colours, s.depth, lookup);
    DirectCopy(image, lookup, s);
    UnlockSurface(FrameWidth, FrameHeight);
    SetPalette(image.colours);
}

void NullDisplay::DrawOpenGLFrame(const uint32_t* pixels, int width, int height)
{
    if (!pixels || width <= 0 || height <= 0)
        return;
    glPicture_.assign(pixels, pixels + static_cast<size_t>(width) * height);
    shownWidth_ = width;
    shownHeight_ = height;
    lastWasOpenGL_ = true;
}

void NullDisplay::ClearSurface() { std::fill(surface_.begin(), surface_.end(), uint8_t(0)); }

bool NullDisplay::SnapshotRgb(std::vector<uint8_t>& rgb, int& width, int& height) const
{
    if (shownWidth_ <= 0 || shownHeight_ <= 0)
        return false;
    width = shownWidth_;
    height = shownHeight_;
    rgb.resize(static_cast<size_t>(width) * height * 3);
    uint8_t* out = rgb.data();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x, out += 3) {
            uint32_t r = 0, g = 0, b = 0;
            if (lastWasOpenGL_) {
                // The OpenGL picture has its bottom row first: for a height of 400, output row 0
                // reads stored row 399.
                const uint32_t p = glPicture_[static_cast<size_t>(height - 1 - y) * width + x];
                r = p >> 24, g = (p >> 16) & 0xFF, b = (p >> 8) & 0xFF;
            } else {
                const uint8_t* row = surface_.data() + static_cast<size_t>(y) * surfacePitch_;
                switch (surfaceDepth) {
                case 8: {
                    const ColourTableEntry& c = palette_[row[x]];
                    r = c.r, g = c.g, b = c.b;
                    break;
                }
                case 15: {
                    uint16_t p;
                    std::memcpy(&p, row + 2 * x, 2);
                    r = (p >> 10) & 31, g = (p >> 5) & 31, b = p & 31;
                    // The top bits are repeated in the low ones so that full intensity stays full:
                    // 31 becomes 248 | 7 = 255, and 0 stays 0.
                    r = r << 3 | r >> 2, g = g << 3 | g >> 2, b = b << 3 | b >> 2;
                    break;
                }
                case 16: {
                    uint16_t p;
                    std::memcpy(&p, row + 2 * x, 2);
                    r = p >> 11, g = (p >> 5) & 63, b = p & 31;
                    // Green has 6 bits here, so it is shifted by 2 and filled with its top 2 bits:
                    // 63 becomes 252 | 3 = 255.
                    r = r << 3 | r >> 2, g = g << 2 | g >> 4, b = b << 3 | b >> 2;
                    break;
                }
                default: {
                    uint32_t p;
                    std::memcpy(&p, row + 4 * x, 4);
                    r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
                    break;
                }
                }
            }
            out[0] = static_cast<uint8_t>(r);
            out[1] = static_cast<uint8_t>(g);
            out[2] = static_cast<uint8_t>(b);
        }
    }
    return true;
}

} // namespace wob
