#pragma once
// Joins the window menus and dialogs (drawn with Dear ImGui) to the real
// window: the menus' host is the window and its display, and the ImGui layer
// is the overlay the display draws over the game's picture.
#include "platform/DisplayOverlay.h"
#include "ui/WindowMenus.h"

#include <functional>

namespace wob {

class DisplayController;
class TMainForm;

class MenuShell final : public MenuHost, public DisplayOverlay {
public:
    MenuShell();
    ~MenuShell() override;

    // The window's parts, once they exist.
    void Attach(DisplayController* display, TMainForm* form, bool soundDevice);

    WindowMenus& Menus() { return menus_; }
    bool TimerEnabled() const { return timerEnabled_; }
    bool CloseRequested() const { return closeRequested_; }

    // MenuHost
    void SetFrameTimerEnabled(bool enabled) override { timerEnabled_ = enabled; }
    void CloseWindow() override;
    bool IsFullScreen() const override;
    void ToggleFullScreen() override;
    void SetWindowSize(uint8_t size) override;
    void SetGraphicsDriver(uint8_t driver) override;
    void SetHighResolution(uint8_t mode) override;
    void PictureLayoutChanged() override;
    bool SoundDeviceReady() const override { return soundDevice_; }
    bool StartSoundDevice() override { return soundDevice_; }
    void StopSoundDevice() override {}
    void OpenWebPage(const std::string& address) override;
    void MenuBarShown(bool shown) override;
    void SetCaption(const std::string& caption) override;

    // DisplayOverlay
    void DriverStarted(const OverlayTarget& target) override;
    void DriverReleasing() override;
    bool HandleEvent(const SDL_Event& event) override;
    int MenuBarHeight() const override;
    bool Modal() const override;
    bool WantsCursor() const override;
    void Draw() override;

private:
    WindowMenus menus_;
    DisplayController* display_ = nullptr;
    TMainForm* form_ = nullptr;
    bool imguiReady_ = false;
    bool timerEnabled_ = true;
    bool closeRequested_ = false;
    bool soundDevice_ = false;
};

} // namespace wob
