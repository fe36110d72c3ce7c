/*
 * Runs the menus: OpenMenu applies a setting action, builds the page's items and places the box,
 * DrawMenuBox paints it, and MenuStep then moves the cursor and handles keys once per frame. All
 * of them work on the shared Menu state. The frame driver reaches them through the table that
 * RegisterMenus hands over, and reads there which action is pending. After a page is opened the
 * box has to be drawn before the next step, because the cursor is painted over it. Changes that
 * concern the window or the sound are left as requests in WindowRequests.
 */
#include "gameflow/menus/Menus.h"

#include "audio/Sound.h"
#include "data/Joystick.h"
#include "data/Settings.h"
#include "data/Text.h"
#include "gameflow/Completion.h"
#include "gameflow/FlowLinks.h"
#include "gameflow/GameFlow.h"
#include "gameflow/SaveData.h"
#include "gameflow/menus/FramedBox.h"
#include "gameflow/menus/MenuPages.h"
#include "play/Keyboard.h"
#include "video/Font.h"
#include "video/Palette.h"
#include "video/Screen.h"

#include <algorithm>
#include <cstring>

namespace wob {

// The cursor of each page lives here and outlasts the page, which is what CursorRule::Remembered
// relies on.
MenuState Menu;
// The setting actions below only raise requests; in this code nothing but ResetMenus takes them
// back.
WindowRequestState WindowRequests;

// The pointer: a light arrow-head with its dark shadow, on the box colour.
const uint8_t MenuCursorPicture[MenuCursorSize * MenuCursorSize] = {
    25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, //
    25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, //
    55, 63, 63, 63, 63, 63, 25, 25, 25, 25, 25, 25, //
    63, 62, 62, 62, 62, 62, 63, 25, 25, 25, 25, 25, //
    63, 62, 62, 62, 62, 62, 62, 63, 25, 25, 25, 25, //
    63, 62, 62, 62, 62, 62, 62, 62, 63, 25, 25, 25, //
    63, 62, 62, 62, 62, 62, 62, 62, 61, 23, 25, 25, //
    63, 62, 62, 62, 62, 62, 62, 61, 21, 21, 23, 25, //
    63, 62, 62, 62, 62, 62, 61, 21, 21, 23, 25, 25, //
    62, 61, 61, 61, 61, 61, 21, 21, 23, 25, 25, 25, //
    25, 23, 21, 21, 21, 21, 21, 23, 25, 25, 25, 25, //
    25, 25, 23, 23, 23, 23, 23, 25, 25, 25, 25, 25, //
};

namespace {

// Must equal SlideFrames: the pointer moves one pixel per frame, and when the slide ends the
// cursor index takes over its offset. With unequal values the pointer would jump.
constexpr int ItemPitch = 13;   // pixels from one item to the next
constexpr int SlideFrames = 13; // the slide ends when it reaches this
constexpr uint8_t BoxColour = 25;

// The conversion to Latin-1 comes before anything is measured, cut or appended, so that one byte
// stands for one character.
std::string InLanguage(const SixTexts& texts) { return Latin1(LanguageText(texts.text)); }

// --- Setting actions: applied when the item is confirmed ------------------

void ChooseLevelSet(bool expansion)
{
    // The slot base must follow the flag: file 2 is slot 1 in the main set and slot 4 in the
    // expansion set.
    Flow.ExpansionSet = expansion;
    Flow.SlotBase = expansion ? 3 : 0;
}

void SetMusic(bool on)
{
    // The comparison has to come before the assignment. Confirming the value already in force
    // raises no request.
    if (GameSettings.PlayMusic != on)
        WindowRequests.musicChanged = true;
    GameSettings.PlayMusic = on;
}

void SetSounds(bool on)
{
    GameSettings.PlaySound = on;
    // Unlike the music, this is raised even when the setting stays the same.
    WindowRequests.soundsChanged = true;
}

void SetHighResolution(uint8_t mode)
{
    GameSettings.HighResolution = mode;
    WindowRequests.highResolutionChanged = true;
}

// True when the action only changes a setting (and is then no longer pending).
bool ApplySettingAction(uint8_t action)
{
    // Runs before the target page is built, so a new language, level set or erased slot already
    // shows in that page's texts. Actions not listed return false and stay pending in Menu.Action.
    switch (action) {
    case ActMainSet: ChooseLevelSet(false); return true;
    case ActExpansionSet: ChooseLevelSet(true); return true;
    case ActDriverDirectX: WindowRequests.driver = 0; return true;
    case ActDriverOpenGL: WindowRequests.driver = 1; return true;
    case ActErase1:
    case ActErase2:
    // With the expansion set (base 3), ActErase2 clears slot 3 + 1 = 4.
    case ActErase3: ClearSlot(Flow.SlotBase + action - ActErase1); return true;
    case ActEnglish:
    case ActDutch:
    case ActGerman:
    case ActFrench:
    case ActItalian:
    // The language actions must be numbered in the order of the language setting, starting at
    // ActEnglish, because the difference is stored as the language.
    case ActSpanish: GameSettings.Language = static_cast<uint8_t>(action - ActEnglish); return true;
    case ActFullScreen: WindowRequests.screenMode = 1; return true;
    case ActWindowed: WindowRequests.screenMode = 0; return true;
    case ActJumpSpace: GameSettings.JumpKey = VkSpace; return true;
    case ActJumpUpArrow: GameSettings.JumpKey = VkUp; return true;
    case ActAccelerateCtrl:
    case ActAccelerateAlways:
        GameSettings.AccKey = VkControl;
        GameSettings.ReverseAcc = action == ActAccelerateAlways;
        return true;
    case ActGamepadOn: GameSettings.UseJoystick = true; return true;
    case ActGamepadOff: GameSettings.UseJoystick = false; return true;
    case ActUpForJumpOn: GameSettings.UseUpForJump = true; return true;
    case ActUpForJumpOff: GameSettings.UseUpForJump = false; return true;
    case ActButtonsNormal: GameSettings.SwapButtons = false; return true;
    case ActButtonsSwapped: GameSettings.SwapButtons = true; return true;
    case ActQualityLow: SetHighResolution(0); return true;
    case ActQualityHigh: SetHighResolution(2); return true;
    case ActMusicOn: SetMusic(true); return true;
    case ActMusicOff: SetMusic(false); return true;
    case ActSoundsOn: SetSounds(true); return true;
    case ActSoundsOff: SetSounds(false); return true;
    default: return false;
    }
}

// --- Building a page --------------------------------------------------------

int InitialCursor(const MenuPageDef& def)
{
    const Settings& s = GameSettings;
    switch (def.cursor) {
    case CursorRule::Remembered: return Menu.Cursor[def.page];
    case CursorRule::LevelSet: return 1 + (Flow.ExpansionSet ? 1 : 0);
    // The index of BACK, behind the three erase lines.
    case CursorRule::BackItem: return 3;
    case CursorRule::Driver: return s.Driver == 1 ? 1 : 0;
    case CursorRule::HighQuality: return s.HighResolution != 0 ? 1 : 0;
    case CursorRule::Language:
        // Searches by action because the page order differs from the language numbers. Italian,
        // for example, is found at index 3 of the page.
        for (int i = 0; i < def.itemCount; ++i)
            if (def.items[i].action - ActEnglish == s.Language)
                return i;
        return 0;
    // A stored value above 2 falls back to index 1, normal.
    case CursorRule::Difficulty: return s.Difficulty <= 2 ? s.Difficulty : 1;
    case CursorRule::JumpOnUpArrow: return s.JumpKey == VkUp ? 1 : 0;
    case CursorRule::AlwaysAccelerate: return s.ReverseAcc ? 1 : 0;
    case CursorRule::GamepadOff: return s.UseJoystick ? 0 : 1;
    case CursorRule::UpForJump: return s.UseUpForJump ? 1 : 0;
    case CursorRule::SwapButtons: return s.SwapButtons ? 1 : 0;
    case CursorRule::Windowed: return s.FullScreen ? 0 : 1;
    case CursorRule::MusicOff: return s.PlayMusic ? 0 : 1;
    case CursorRule::SoundsOff: return s.PlaySound ? 0 : 1;
    }
    return 0;
}

// Stores a text scrambled, as the drawing and measuring functions expect it. Items beyond
// MenuMaxItems are dropped and texts beyond MenuTextMax are cut. The length is kept beside the
// text and marks its end.
void AddItem(const std::string& plain, uint8_t page, uint8_t action)
{
    if (Menu.ItemCount >= MenuMaxItems)
        return;
    MenuItem& item = Menu.Items[Menu.ItemCount++];
    const size_t length = std::min<size_t>(plain.size(), MenuTextMax);
    std::memset(item.text, 0, sizeof item.text);
    std::memcpy(item.text, plain.data(), length);
    ScrambleText(item.text, length);
    item.length = static_cast<uint8_t>(length);
    item.page = page;
    item.action = action;
}

std::string_view ItemView(const MenuItem& item) { return {item.text, item.length}; }

// Expects ItemCount to have been reset by OpenMenu, as AddItem appends to what is there.
void BuildPage(const MenuPageDef& def)
{
    for (int i = 0; i < def.itemCount; ++i) {
        const MenuItemDef& d = def.items[i];
        switch (d.kind) {
        case ItemKind::Text: AddItem(InLanguage(*d.text), d.page, d.action); break;
        case ItemKind::SaveSlot: AddItem(SaveSlotItemText(d.fileNumber, false), d.page, d.action); break;
        case ItemKind::EraseSlot: AddItem(SaveSlotItemText(d.fileNumber, true), d.page, d.action); break;
        }
    }
    Menu.Parent = def.parent;
    if (def.cursor != CursorRule::Remembered)
        Menu.Cursor[def.page] = static_cast<uint8_t>(InitialCursor(def));
    // Guards against a cursor that lies outside the list, so that it starts on the first item.
    if (Menu.Cursor[def.page] >= Menu.ItemCount)
        Menu.Cursor[def.page] = 0;
}

void PlaceBox()
{
    int widest = 0;
    for (int i = 0; i < Menu.ItemCount; ++i)
        widest = std::max(widest, ScrambledTextWidth(ItemView(Menu.Items[i])));
    // The 32 pixels are 24 to the left of the text, where the pointer runs, and 8 to the right.
    Menu.BoxWidth = widest + 32;
    Menu.BoxHeight = Menu.ItemCount * ItemPitch + 13;
    Menu.BoxX = (320 - Menu.BoxWidth) / 2;
    // Centred on the 200 lines, then moved down by 32. Four items give a height of 4 * 13 + 13 =
    // 65, so y is 67 + 32 = 99.
    Menu.BoxY = (200 - Menu.BoxHeight) / 2 + 32;
}

// --- Keys ---------------------------------------------------------------------

bool BackPressed() { return LastKeyCode == KeyEsc || ButtonBNewlyPressed(); }
bool ConfirmPressed() { return LastKeyCode == KeyEnter || ButtonANewlyPressed(); }
bool DownHeld() { return HeldKeys[BtnDown] || LatchedJoystick.down; }
bool UpHeld()
{
    // With the jump key on the Up arrow, the jump button counts as up as well.
    const bool jumpIsUp = GameSettings.JumpKey == VkUp && HeldKeys[BtnJump];
    return HeldKeys[BtnUp] || jumpIsUp || LatchedJoystick.up;
}

// Moves a running slide on by one pixel; 0 means at rest. Moving down starts at 1, and on reaching
// 13 the index rises by one and the slide returns to 0. The pointer then stands exactly where the
// slide left it.
void AdvanceSlide()
{
    uint8_t& cursor = Menu.Cursor[Menu.Page];
    if (Menu.Slide > 0 && ++Menu.Slide >= SlideFrames) {
        ++cursor;
        Menu.Slide = 0;
    } else if (Menu.Slide < 0 && --Menu.Slide <= -SlideFrames) {
        --cursor;
        Menu.Slide = 0;
    }
}

void DrawCursor()
{
    // A position in pixels: index 1 with slide 5 gives 18. PreviousCursor holds the same unit, and
    // -1 means that nothing has been drawn yet.
    const int position = Menu.Cursor[Menu.Page] * ItemPitch + Menu.Slide;
    if (Menu.PreviousCursor >= 0)
        FillScreenRect(Menu.BoxX + 8, Menu.BoxY + Menu.PreviousCursor + 6, MenuCursorSize, MenuCursorSize,
                       BoxColour);
    DrawScreenImage(Menu.BoxX + 8, Menu.BoxY + position + 6, MenuCursorSize, MenuCursorSize, MenuCursorPicture);
    Menu.PreviousCursor = position;
}

// --- The frame driver's view ----------------------------------------------------

int LinkMenuPage() { return Menu.Page; }
int LinkMenuAction() { return Menu.Action; }
// The closing page values have no cursor entry, so the page is checked before it is used as an
// index.
int LinkMenuCursor() { return Menu.Page < MenuPageCount ? Menu.Cursor[Menu.Page] : 0; }
void LinkOpenMenuPage(int page) { OpenMenu(static_cast<uint8_t>(page), ActNone); }
// Opening PageNone with ActNone also discards a pending action.
void LinkCloseAllMenus() { OpenMenu(PageNone, ActNone); }
// The page is tested as well because closing a menu leaves BoxDrawn as it was.
bool LinkMenuNeedsDrawing() { return Menu.Page != PageNone && Menu.Page != PageClosesWithAction && !Menu.BoxDrawn; }

const MenuLinks MenuTable{
    .MenuPage = LinkMenuPage,
    .MenuAction = LinkMenuAction,
    .MenuCursor = LinkMenuCursor,
    .OpenMenuPage = LinkOpenMenuPage,
    .CloseAllMenus = LinkCloseAllMenus,
    .MenuNeedsDrawing = LinkMenuNeedsDrawing,
    .DrawMenuBox = DrawMenuBox,
    .MenuStep = MenuStep,
    .PlayConfirmSound = PlayConfirmSound,
};

} // namespace

// Builds a line such as "FILE 2:   7%" for a file number of 1 to 3, with a star added when the
// slot is completed. The number is appended as a single digit.
std::string SaveSlotItemText(int fileNumber, bool erase)
{
    const int slot = Flow.SlotBase + fileNumber - 1;
    std::string text = InLanguage(erase ? EraseFileWord : FileWord);
    text += static_cast<char>('0' + fileNumber);
    // French puts a blank before the colon.
    if (GameSettings.Language == French)
        text += ' ';
    text += ": ";
    const std::string digits = std::to_string(SlotPercent(slot));
    // Pads the percentage to three places with wide blanks so that the lines of the page align: 7
    // gets two of them, 100 none.
    for (size_t i = digits.size(); i < 3; ++i)
        text += static_cast<char>(WideBlankCode);
    text += digits;
    text += '%';
    if (SlotCompleted(slot))
        text += " *";
    return text;
}

std::string MenuItemText(int index)
{
    if (index < 0 || index >= Menu.ItemCount)
        return {};
    std::string plain(ItemView(Menu.Items[index]));
    // Scrambling a second time restores the plain text.
    ScrambleText(plain.data(), plain.size());
    return plain;
}

// Switches to a page, or closes the menu for PageNone and PageClosesWithAction. The action is
// handled first; one that was applied as a setting is cleared, so the frame driver sees only those
// still waiting. Closing returns early and leaves the old items and box in place.
void OpenMenu(uint8_t page, uint8_t action)
{
    Menu.Action = action;
    if (ApplySettingAction(action))
        Menu.Action = ActNone;
    Menu.Page = page;
    if (page == PageNone || page == PageClosesWithAction)
        return;

    Menu.ItemCount = 0;
    Menu.BoxX = Menu.BoxY = Menu.BoxWidth = Menu.BoxHeight = 0;
    Menu.Slide = 0;
    Menu.PreviousCursor = -1;
    // A number without a row gives an empty page whose parent is PageNone, so going back closes
    // the menu.
    if (const MenuPageDef* def = FindMenuPage(page))
        BuildPage(*def);
    else
        Menu.Parent = PageNone;
    LoadFontBuffer();
    PlaceBox();
    Menu.BoxDrawn = false;
}

// The shadow remaps the pixels already on the screen, so drawing twice over the same picture would
// remap them twice. BoxDrawn, set at the end, lets the driver avoid that.
void DrawMenuBox()
{
    const int x = Menu.BoxX;
    const int y = Menu.BoxY;
    const int w = Menu.BoxWidth;
    const int h = Menu.BoxHeight;
    DrawFramedBox(x, y, w, h, BoxRaised);
    // The shadow: three pixels along the right and the bottom edge.
    for (int sy = y + 3; sy < y + h; ++sy)
        for (int sx = x + w; sx < x + w + 3; ++sx)
            PutScreenPixel(sx, sy, RemapColour(GetScreenPixel(sx, sy)));
    // Starts below the strip on the right, so the two strips share no pixel and the corner is
    // remapped once.
    for (int sy = y + h; sy < y + h + 3; ++sy)
        for (int sx = x + 3; sx < x + 3 + w; ++sx)
            PutScreenPixel(sx, sy, RemapColour(GetScreenPixel(sx, sy)));
    for (int i = 0; i < Menu.ItemCount; ++i)
        DrawScrambledText(x + 24, y + i * ItemPitch + 6, ItemView(Menu.Items[i]));
    Menu.BoxDrawn = true;
}

void MenuStep()
{
    // Without a page there is no cursor entry to work on.
    if (Menu.Page == PageNone || Menu.Page >= PageClosesWithAction)
        return;
    AdvanceSlide();

    bool drawCursor = true;
    // Keys are read only at rest. A slide that ends in this frame can be followed by the next one
    // at once, so a held key moves on without a pause.
    if (Menu.Slide == 0) {
        const uint8_t cursor = Menu.Cursor[Menu.Page];
        if (BackPressed()) {
            OpenMenu(Menu.Parent, ActNone);
            PlayBackSound();
            // Forgets the key, so that the same press does not act on the newly opened page in the
            // next frame.
            ClearLastKey();
            // The new page's box has not been drawn yet, so the pointer waits.
            drawCursor = false;
        } else if (ConfirmPressed()) {
            // A copy, because OpenMenu refills Menu.Items. An index outside the list falls back to
            // the first item.
            const MenuItem chosen = Menu.Items[cursor < Menu.ItemCount ? cursor : 0];
            OpenMenu(chosen.page, chosen.action);
            PlayConfirmSound();
            ClearLastKey();
            drawCursor = false;
        } else if (DownHeld()) {
            // The list does not wrap: at the last item nothing moves and no sound is played.
            if (cursor + 1 < Menu.ItemCount) {
                Menu.Slide = 1;
                PlayMoveSound();
            }
        } else if (UpHeld()) {
            if (cursor > 0) {
                Menu.Slide = -1;
                PlayMoveSound();
            }
        }
    }
    if (drawCursor && Menu.Page != PageNone && Menu.Page != PageClosesWithAction)
        DrawCursor();
}

void PlayMoveSound() { PlaySound("wavXylofoon", -400, 0, -110, 2); }

// Also offered to the frame driver through MenuTable.
void PlayConfirmSound()
{
    PlaySound("wavFlute", -300, 0, -105, 2);
    PlaySound("wavFlute", -200, 0, -110, 4);
}

void PlayBackSound()
{
    PlaySound("wavXylofoon", -500, 0, -98, 2);
    PlaySound("wavXylofoon", -500, 0, -93, 4);
}

// MenuTable has static lifetime, so the registered links stay valid.
void RegisterMenus() { RegisterLinks(MenuTable); }

// Forgets the remembered cursors and open requests, but leaves the settings and the chosen level
// set alone.
void ResetMenus()
{
    Menu = MenuState{};
    WindowRequests = WindowRequestState{};
}

} // namespace wob
