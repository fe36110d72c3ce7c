#pragma once
// The game's own menus, drawn into the 320 x 200 frame: a framed box of up
// to seven items, a pointer that slides between them, and a tree of pages
// (main menu, level set, save files, settings and their sub-pages, the
// in-game menu). Confirming an item opens its target page and may carry an
// action: a setting is changed at once, a game-flow action (start a game,
// quit) stays pending for the frame driver.
#include <cstdint>
#include <string>

namespace wob {

constexpr int MenuMaxItems = 7;
constexpr int MenuTextMax = 40;
constexpr int MenuPageCount = 33; // pages 0..32
// Not a page: an item that targets it closes the menu and leaves its
// action pending for the frame driver.
constexpr uint8_t PageClosesWithAction = 32;

enum MenuPageNumber : uint8_t {
    PageNone = 0,
    PageMain = 1,
    PageLevelSet = 3,
    PageSaveFiles = 6,
    PageErase = 7,
    PageSettings = 8,
    PageVideo = 9,
    PageGraphics = 10,
    PageQuality = 11,
    PageLanguage = 12,
    PageDifficulty = 13,
    PageControls = 14,
    PageJumpKey = 16,
    PageAcceleration = 17,
    PageGamepad = 18,
    PageStick = 19,
    PageButtons = 20,
    PageScreenMode = 25,
    PageSound = 26,
    PageMusic = 27,
    PageSoundEffects = 28,
    PageInGame = 30,
    PageTitleQuit = 31,
};

enum MenuActionCode : uint8_t {
    ActNone = 0,
    ActFile1 = 1, ActFile2 = 2, ActFile3 = 3,
    ActTraining = 4,
    ActMainSet = 5, ActExpansionSet = 6,
    ActDriverDirectX = 7, ActDriverOpenGL = 8,
    ActErase1 = 10, ActErase2 = 11, ActErase3 = 12,
    ActEnglish = 13, ActDutch = 14, ActGerman = 15, ActFrench = 16, ActItalian = 17, ActSpanish = 18,
    ActEasy = 25, ActNormal = 26, ActHard = 27,
    ActFullScreen = 28, ActWindowed = 29,
    ActJumpSpace = 30, ActJumpUpArrow = 31,
    ActAccelerateCtrl = 32, ActAccelerateAlways = 33,
    ActGamepadOn = 34, ActGamepadOff = 35,
    ActUpForJumpOn = 36, ActUpForJumpOff = 37,
    ActButtonsNormal = 38, ActButtonsSwapped = 39,
    ActQualityLow = 40, ActQualityHigh = 41,
    ActMusicOn = 44, ActMusicOff = 45,
    ActSoundsOn = 46, ActSoundsOff = 47,
    ActHighScores = 52,
    ActQuitProgram = 58,
    ActQuitStage = 59,
};

struct MenuItem {
    char text[MenuTextMax + 1]; // scrambled, see ScrambleText
    uint8_t length;
    uint8_t page;   // target page
    uint8_t action;
};

struct MenuState {
    uint8_t Page = PageNone;
    uint8_t Action = ActNone;
    uint8_t Parent = PageNone;
    uint8_t Cursor[MenuPageCount] = {}; // remembered per page
    int32_t Slide = 0;                  // -12..12 pixels, 0 at rest
    MenuItem Items[MenuMaxItems] = {};
    int ItemCount = 0;
    int32_t BoxX = 0, BoxY = 0, BoxWidth = 0, BoxHeight = 0;
    bool BoxDrawn = false;
    int32_t PreviousCursor = -1; // pixels from the box top, -1 none
};

extern MenuState Menu;

// Settings the game's menu changed that the window carries out or shows:
// the window takes them on its next tick and clears them.
struct WindowRequestState {
    int driver = -1;     // 0 DirectX, 1 OpenGL
    int screenMode = -1; // 1 full screen, 0 a window
    bool highResolutionChanged = false;
    bool musicChanged = false;
    bool soundsChanged = false;
};
extern WindowRequestState WindowRequests;

// Applies the action, then opens the page (0 closes the menu; 32 closes it
// and keeps the action pending).
void OpenMenu(uint8_t page, uint8_t action);
// One frame: the cursor's slide, the keys, the cursor drawn.
void MenuStep();
// The box, its shadow and the item texts; once after a page opened.
void DrawMenuBox();

// The item's text as shown (unscrambled), for tests and traces.
std::string MenuItemText(int index);
// The percentage item of a save slot: "FILE 1:   0%", with " *" when completed.
std::string SaveSlotItemText(int fileNumber, bool erase);

// The menu's sounds.
void PlayMoveSound();
void PlayConfirmSound();
void PlayBackSound();

// The cursor picture: 12 x 12 colour indices, 25 being the box's own colour.
constexpr int MenuCursorSize = 12;
extern const uint8_t MenuCursorPicture[MenuCursorSize * MenuCursorSize];

// Plugs the menus into the frame driver.
void RegisterMenus();
void ResetMenus();

} // namespace wob
