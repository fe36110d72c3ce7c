#pragma once
// The window's two graphics drivers on one SDL window:
//  - "DirectX": a software surface of the chosen depth (8 bits with a
//    palette, 15, 16 or 32 bits), shown through an SDL_Renderer streaming
//    texture;
//  - OpenGL: an SDL OpenGL context, the frame drawn with glDrawPixels from
//    the lower-left corner of the view, zoomed to fill it.
// In a window the picture fills the client area below the menu bar; full
// screen uses the desktop's own resolution and shows the chosen full-screen
// mode scaled up with its aspect ratio kept.
#include "platform/FramePacer.h"
#include "video/DisplayController.h"

#include <memory>
#include <string>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace wob {

class DisplayOverlay;

class SdlDisplay final : public DisplayController {
public:
    SdlDisplay();
    ~SdlDisplay() override;
    SdlDisplay(const SdlDisplay&) = delete;
    SdlDisplay& operator=(const SdlDisplay&) = delete;

    // Creates the window (caption "Wobbert II", a 640 x 400 client area in
    // the middle of the screen); false when SDL cannot.
    bool CreateWindow();
    SDL_Window* Window() const { return window_; }
    void SetOverlay(DisplayOverlay* overlay) { overlay_ = overlay; }

    // The flip at the end of a tick. Skipped for a step that is made up
    // after a late present (only the last of them is shown).
    void Flip();
    void SetFlipWanted(bool wanted) { flipWanted_ = wanted; }
    // Shows the last picture again with the overlay over it (no tick ran).
    void Repaint() override;

    void SetCaption(const char* caption);
    // Mouse cursor: hidden over the picture while the window is active.
    void UpdateCursor(bool active, int mouseY);

    FramePacer& Pacer() { return pacer_; }

    // PresentDisplay
    bool LockSurface(PresentSurface& surface) override;
    void UnlockSurface(int width, int height) override;
    void SetPalette(const ColourTableEntry* colours) override;
    void LoadFrameImage(const FrameImageData& image) override;
    void DrawOpenGLFrame(const uint32_t* pixels, int width, int height) override;
    void ClearSurface() override;

    // DisplayController
    bool PresentedPicture(std::vector<uint8_t>& rgb, int& width, int& height) const override;
    int FrameRate() override { return pacer_.FrameRate(); }
    void SlowDownSleep(int milliseconds) override;

protected:
    bool StartDriver(uint8_t driver) override;
    void ReleaseDriver() override;
    void ShowFullScreen(bool on) override;
    void ApplyWindowSize(uint8_t size) override;
    Rect ViewRect() override;
    Rect ScreenRect() override;
    void ApplyView(const Rect& view) override;
    bool SurfaceCanDraw() override;

private:
    struct Gl;
    bool StartSurfaceDriver();
    bool StartOpenGL();
    int MenuBand() const;
    void ShowSurface();
    void DrawGl(const uint32_t* pixels, int width, int height);
    void SwapGl();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    void* glContext_ = nullptr;
    std::unique_ptr<Gl> gl_;
    DisplayOverlay* overlay_ = nullptr;
    FramePacer pacer_;

    bool surfaceLocked_ = false;
    int shownWidth_ = 0, shownHeight_ = 0; // the picture's part of the surface
    bool flipWanted_ = true;
    // OpenGL: the picture drawn since the last swap, and the last one drawn.
    bool glDrawn_ = false;
    const uint32_t* glPixels_ = nullptr;
    int glWidth_ = 0, glHeight_ = 0;
    Rect glView_;
    uint32_t lastSwapTime_ = 0;
    int swapInterval_ = -1;
    // The window as it was before full screen.
    Rect placement_;
    bool placementMaximized_ = false;
    bool cursorShown_ = true;
    std::string caption_;
};

} // namespace wob
