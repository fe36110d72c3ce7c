#pragma once
// What the window draws over the game: the menu bar, message boxes and
// dialogs. The window calls it at fixed points of its life and of every
// shown frame, with either driver:
//
//   DriverStarted   after a driver has started (also after every switch of
//                   driver or of window / full screen)
//   DriverReleasing before the running driver goes away
//   HandleEvent     every SDL event, before the game sees it
//   Draw            after the game's picture has been drawn and before the
//                   picture is shown (SDL_RenderPresent, or the OpenGL swap)
//
// In a window the overlay may claim a band at the top of the client area for
// its menu bar; the game's picture is then drawn below it and the window
// sizes count without it.
#include <cstdint>

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace wob {

struct OverlayTarget {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr; // the "DirectX" driver
    void* glContext = nullptr;        // the OpenGL driver (SDL_GLContext)
    bool openGL = false;
    bool fullScreen = false;
};

class DisplayOverlay {
public:
    virtual ~DisplayOverlay() = default;
    virtual void DriverStarted(const OverlayTarget& target) {}
    virtual void DriverReleasing() {}
    // True when the overlay took the event (the game does not see it).
    virtual bool HandleEvent(const SDL_Event& event) { return false; }
    // Rows above the picture that the menu bar needs (windowed only).
    virtual int MenuBarHeight() const { return 0; }
    // While a modal box or dialog is open the game does not advance; the
    // window keeps showing the last picture with the overlay over it.
    virtual bool Modal() const { return false; }
    // The mouse cursor stays visible (a menu or dialog is open).
    virtual bool WantsCursor() const { return false; }
    virtual void Draw() {}
};

} // namespace wob
