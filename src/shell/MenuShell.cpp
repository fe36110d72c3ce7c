/*
 * Passes requests from the menus on to the form or the display, and SDL events and driver changes
 * on to the ImGui layer. Attach supplies the form and the display, and a null one is passed over.
 * The layer is used only if its start in the constructor succeeded.
 */
#include "shell/MenuShell.h"

#include "data/Settings.h"
#include "platform/ImGuiLayer.h"
#include "shell/MainForm.h"
#include "video/DisplayController.h"
#include "video/Screen.h"


namespace wob {

MenuShell::MenuShell() : menus_(*this) { imguiReady_ = ImGuiLayerInit(); }

MenuShell::~MenuShell()
{
    if (imguiReady_)
        ImGuiLayerShutdown();
}

void MenuShell::Attach(DisplayController* display, TMainForm* form, bool soundDevice)
{
    display_ = display;
    form_ = form;
    soundDevice_ = soundDevice;
}

// The request is recorded even when there is no form to close.
void MenuShell::CloseWindow()
{
    closeRequested_ = true;
    if (form_)
        form_->FormClose();
}

bool MenuShell::IsFullScreen() const { return display_ && display_->IsFullScreen(); }

void MenuShell::ToggleFullScreen()
{
    if (form_)
        form_->ToggleFullScreen();
}

void MenuShell::SetWindowSize(uint8_t size)
{
    if (display_)
        display_->SetWindowSize(size);
}

// Goes through the form, which in full screen returns to a window for the change and then switches
// back.
void MenuShell::SetGraphicsDriver(uint8_t driver)
{
    if (form_)
        form_->SwitchDriver(driver);
}

void MenuShell::SetHighResolution(uint8_t mode)
{
    GameSettings.HighResolution = mode;
    SetFilterMode(mode);
}

void MenuShell::PictureLayoutChanged()
{
    if (display_)
        display_->PictureLayoutChanged();
}

void MenuShell::OpenWebPage(const std::string& address) { OpenWebPageInBrowser(address); }

void MenuShell::MenuBarShown(bool)
{
    // The picture moves below the bar, or back up.
    if (display_)
        display_->FormResize();
}

void MenuShell::SetCaption(const std::string& caption)
{
    if (form_)
        form_->SetCaption(caption);
}

void MenuShell::DriverStarted(const OverlayTarget& target)
{
    if (!imguiReady_)
        return;
    if (target.openGL)
        ImGuiLayerUseOpenGL(target.window, target.glContext);
    else
        ImGuiLayerUseRenderer(target.window, target.renderer);
}

void MenuShell::DriverReleasing()
{
    if (imguiReady_)
        ImGuiLayerReleaseDriver();
}

bool MenuShell::HandleEvent(const SDL_Event& event) { return imguiReady_ && ImGuiLayerEvent(event, menus_); }

// A negative InstalledBar counts as no bar. In full screen the height is 0 as well, so no room is
// kept for a bar.
int MenuShell::MenuBarHeight() const
{
    return imguiReady_ && menus_.InstalledBar() >= 0 && !IsFullScreen() ? ImGuiLayerMenuBarHeight() : 0;
}

bool MenuShell::Modal() const
{
    return !timerEnabled_ || menus_.DialogOpen() || (imguiReady_ && ImGuiLayerMenuOpen());
}

// Unlike in Modal, a stopped timer alone does not ask for the cursor.
bool MenuShell::WantsCursor() const { return menus_.DialogOpen() || (imguiReady_ && ImGuiLayerMenuOpen()); }

void MenuShell::Draw()
{
    if (imguiReady_)
        ImGuiLayerDraw(menus_);
}

} // namespace wob
