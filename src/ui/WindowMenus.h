#pragma once
// The main window's menu bars, one per language, with their click handlers,
// and the modal dialogs they open: the pause box, the help documents in the
// text viewer, error boxes and the About box. The window draws them (Dear
// ImGui, platform/ImGuiLayer) and carries out what needs the platform
// through a MenuHost. Captions are UTF-8; "&" marks the access letter.
#include "ui/TextView.h"

#include <cstdint>
#include <string>

namespace wob {

// Every row of the menu bars, in the order they are shown.
enum MenuItemId : uint8_t {
    miGame,
    miPause,
    miGameSeparator1,
    miSlowDown,
    miGameSeparator2,
    miExit,
    miView,
    miGraphics,
    miDriverDirectX, // added to the Graphics submenu at run time
    miDriverOpenGL,
    miFullScreen,
    miWindowSize,
    miSmall,
    miNormal,
    miMaximized,
    miViewSeparator,
    miParallaxBackgrounds,
    miHighResolution,
    miHighResolutionOn,
    miHighResolutionFullScreenOnly, // never shown
    miHighResolutionOff,
    miIntegerScaling,
    miAspectCorrection,
    miSound,
    miPlayMusic,
    miPlaySounds,
    miHelp,
    miInformation,
    miQuestions,
    miLicence,
    miHelpSeparator1,
    miHomePage,
    miHelpSeparator2,
    miAbout,
    MenuItemCount
};
constexpr uint8_t NoMenuParent = 0xFF;

enum class MenuItemKind : uint8_t { Menu, Command, Separator };

enum ShortcutModifier : uint8_t { ModCtrl = 1, ModShift = 2, ModAlt = 4 };

struct MenuShortcut {
    uint16_t virtualKey; // 0: none
    uint8_t modifiers;
    const char* text;    // as shown beside the caption
};

struct MenuItemDef {
    MenuItemId id;
    uint8_t parent;      // a MenuItemId, or NoMenuParent on the bar itself
    MenuItemKind kind;
    MenuShortcut shortcut;
    const char* captions[6]; // English, Dutch, German, French, Italian, Spanish
};

// The rows of every menu bar, indexed by MenuItemId.
extern const MenuItemDef MenuItems[MenuItemCount];

// One language's menu bar: what each row shows now.
struct TMainMenu {
    bool checked[MenuItemCount];
    bool enabled[MenuItemCount];
    bool visible[MenuItemCount];
};

// A caption without its "&" marks ("&&" stays as one "&").
std::string MenuCaptionText(const char* caption);
// The access letter of a caption, upper case, or 0 when it has none.
char MenuAccessLetter(const char* caption);
// Byte offset of the access letter in MenuCaptionText, or -1.
int MenuAccessOffset(const char* caption);

// What the menus need of the window and its devices.
class MenuHost {
public:
    virtual ~MenuHost() = default;
    // The frame timer: off while a dialog is open, so the game stands still.
    virtual void SetFrameTimerEnabled(bool enabled) = 0;
    // Closes the window the usual way (files are saved).
    virtual void CloseWindow() = 0;
    virtual bool IsFullScreen() const = 0;
    // Switches between window and full screen; the window then calls
    // WindowMenus::FullScreenChanged.
    virtual void ToggleFullScreen() = 0;
    // 0 Small, 1 Normal, 2 Maximized.
    virtual void SetWindowSize(uint8_t size) = 0;
    // Releases the running driver and starts the other one (0 DirectX, 1 OpenGL).
    virtual void SetGraphicsDriver(uint8_t driver) = 0;
    // Hands the high-resolution mode (0 off, 1 full screen only, 2 on) to the presentation.
    virtual void SetHighResolution(uint8_t mode) = 0;
    // The display options in the settings changed: the picture takes its new place.
    virtual void PictureLayoutChanged() = 0;
    // The sound-effect device.
    virtual bool SoundDeviceReady() const = 0;
    virtual bool StartSoundDevice() = 0;
    virtual void StopSoundDevice() = 0;
    // Opens a web address in the desktop's browser.
    virtual void OpenWebPage(const std::string& address) = 0;
    // A menu bar was installed (true) or removed; the window keeps room for it.
    virtual void MenuBarShown(bool shown) = 0;
    virtual void SetCaption(const std::string& caption) = 0;
};

enum class DialogKind : uint8_t { Closed, Error, Information, TextViewer, About };

// The modal dialog that is open, if any.
struct OpenDialog {
    DialogKind kind = DialogKind::Closed;
    std::string caption;  // UTF-8
    std::string text;     // a message box's text; the About box's version line
    std::string notice;   // the About box's notice line
    RichText document;    // the text viewer's document
    bool resumesMusic = false; // the pause box: music comes back on closing
    uint32_t serial = 0;       // counts the dialogs opened, so a new one is noticed
};

enum class HelpDocument : uint8_t { Information, Questions, Licence };

// The help document's file name for a language (Dutch has its own).
const char* HelpDocumentFile(HelpDocument doc, int language);
// The text viewer's caption for a language.
const char* HelpDocumentCaption(HelpDocument doc, int language);

// Only web addresses are ever handed to the desktop: http:// or https://
// followed by printable characters without spaces or quotes.
bool IsWebAddress(const std::string& address);

class WindowMenus {
public:
    explicit WindowMenus(MenuHost& host);

    // Back to the bars as designed: no bar installed, no dialog, driver
    // items not yet added, Parallax Backgrounds checked.
    void ResetMenus();

    const TMainMenu& Bar(int language) const { return bars_[language]; }
    // The language of the bar shown, or -1 when the window has none.
    int InstalledBar() const { return installed_; }
    bool DriverItemsAdded() const { return driverItemsAdded_; }

    // The current language's bar (a language outside 0..5 removes it);
    // nothing while the window is full screen. Sets the caption.
    void InstallMenuBar();
    void RemoveMenuBar();
    // The window entered (true) or left full screen: the Full Screen check
    // marks and setting, and the bar removed or installed again.
    void FullScreenChanged(bool fullScreen);

    // Adds "DirectX" and "OpenGL" to every Graphics submenu, the driver of
    // the setting checked (only the first call adds them).
    void AddGraphicsDriverItems();

    // The check mark of a row (the English bar holds the master copy) and
    // setting it on all six bars.
    bool Checked(MenuItemId id) const { return bars_[0].checked[id]; }
    void SetChecked(MenuItemId id, bool checked);
    void SetEnabled(MenuItemId id, bool enabled);

    // A row was chosen (mouse, access letter or shortcut).
    void Click(MenuItemId id);
    // A key with its modifiers (ShortcutModifier bits): runs the item whose
    // shortcut it is, when a bar is shown and the item is enabled. True when
    // the key was a shortcut and must not reach the game.
    bool HandleShortcut(uint16_t virtualKey, uint8_t modifiers);

    // The handlers.
    void Pause1Click();
    void SlowDown1Click();
    void Exit1Click();
    void SetGraphicsDriverClick(MenuItemId driverItem);
    void FullScreen1Click();
    void Small1Click();
    void Normal1Click();
    void Maximized1Click();
    void ParallaxBackgrounds1Click();
    void On1Click();
    void FullScreenOnly1Click();
    void Off1Click();
    void IntegerScaling1Click();
    void AspectCorrection1Click();
    void OptionMusicClick();
    void OptionSoundClick();
    void Readmetxt1Click();
    void FrequentlyAskedQuestions1Click();
    void LA1Click();
    void HomePage1Click();
    void About1Click();

    // For the main window's tick and keys.
    // Sets the Play Music / Play Sounds item to the opposite of its setting
    // and runs its handler, which flips it back and applies it.
    void SyncMusicItem();
    void SyncSoundItem();
    // The On / Off check marks from the HighResolution setting.
    void RefreshHighResolutionChecks();
    // The Integer Scaling and 4:3 check marks from the settings.
    void RefreshDisplayChecks();
    // Ctrl+H: between off (0) and on (2); a mode of 1 is left alone.
    void ToggleHighResolution();
    // The Parallax Backgrounds item, usable only while a stage is played or
    // demonstrated, checked as the setting says.
    void SetBackgroundItem(bool enabled, bool checked);
    // A driver chosen in the game's own menu: as if its item was clicked.
    void SetGraphicsDriver(uint8_t driver);

    // Dialogs.
    const OpenDialog& Dialog() const { return dialog_; }
    bool DialogOpen() const { return dialog_.kind != DialogKind::Closed; }
    // Opens the viewer with a help document; a missing file opens an error
    // box instead.
    void ShowHelpDocument(HelpDocument doc);
    // A modal box with an OK button; the text is UTF-8.
    void ShowMessage(DialogKind kind, const std::string& text);
    // OK, Esc or the close button: the dialog goes and the game goes on.
    void CloseDialog();

private:
    void OpenDialogBox(DialogKind kind);
    void FlipMirrored(MenuItemId id);

    MenuHost& host_;
    TMainMenu bars_[6];
    int installed_ = -1;
    bool driverItemsAdded_ = false;
    OpenDialog dialog_;
    uint32_t dialogSerial_ = 0;
};

} // namespace wob
