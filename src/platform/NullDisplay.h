#pragma once
// The display without a window: the headless runner's and the tests' twin of
// the SDL drivers. It keeps a surface of the chosen depth in memory (or the
// OpenGL picture), follows every mode and size switch on a virtual screen,
// and can hand back what the presenter produced as RGB.
#include "video/DisplayController.h"

#include <cstdint>
#include <vector>

namespace wob {

class NullDisplay final : public DisplayController {
public:
    // The virtual desktop the window lives on.
    static constexpr int ScreenWidth = 1024;
    static constexpr int ScreenHeight = 768;

    NullDisplay();

    // PresentDisplay
    bool LockSurface(PresentSurface& surface) override;
    void UnlockSurface(int width, int height) override;
    void SetPalette(const ColourTableEntry* colours) override;
    void LoadFrameImage(const FrameImageData& image) override;
    void DrawOpenGLFrame(const uint32_t* pixels, int width, int height) override;
    void ClearSurface() override;
    bool WantsPicture() override { return keepsPicture; }

    // DisplayController: virtual time, one tick is 1/70 s.
    int FrameRate() override { return 70; }
    void SlowDownSleep(int milliseconds) override { sleptMilliseconds += milliseconds; }

    // The picture last produced, as rows of RGB bytes; false when nothing
    // has been presented yet.
    bool SnapshotRgb(std::vector<uint8_t>& rgb, int& width, int& height) const;
    bool PresentedPicture(std::vector<uint8_t>& rgb, int& width, int& height) const override
    {
        return SnapshotRgb(rgb, width, height);
    }

    // False: frames are not converted at all (nobody will look at them).
    bool keepsPicture = true;

    // What the twin saw, for tests.
    int surfaceDepth = 32;
    bool surfaceLocked = false;
    bool refuseLock = false;
    Rect client;              // the window's client area on the virtual screen
    bool maximized = false;
    int driverStarts = 0, driverReleases = 0;
    long sleptMilliseconds = 0;
    // The mode and options each driver start saw, in order.
    struct StartRecord {
        uint8_t driver;
        bool fullScreen;
        SurfaceOptionSet options;
    };
    std::vector<StartRecord> starts;

protected:
    bool StartDriver(uint8_t driver) override;
    void ReleaseDriver() override;
    void ShowFullScreen(bool on) override;
    void ApplyWindowSize(uint8_t size) override;
    Rect ViewRect() override;
    Rect ScreenRect() override { return Rect{0, 0, ScreenWidth, ScreenHeight}; }
    bool SurfaceCanDraw() override { return !surfaceLocked; }

private:
    std::vector<uint8_t> surface_;   // 640 x 400 at up to 4 bytes a pixel
    int surfacePitch_ = 0;
    ColourTableEntry palette_[256] = {};
    std::vector<uint32_t> glPicture_; // as drawn: bottom row first
    bool lastWasOpenGL_ = false;
    int shownWidth_ = 0, shownHeight_ = 0;
    Rect placement_;                  // the window before full screen
    bool placementMaximized_ = false;
};

} // namespace wob
