#pragma once
// The menu tree: every page with its items, their targets and actions, the
// page that Esc returns to and where the cursor starts; and every item text
// in the six languages.
#include <cstdint>

namespace wob {

// Texts in English, Dutch, German, French, Italian, Spanish (UTF-8 here;
// the menu turns them into the font's Latin-1 codes).
struct SixTexts {
    const char* text[6];
};

// Where a page puts its cursor when it opens.
enum class CursorRule : uint8_t {
    Remembered,     // the item last used on this page
    LevelSet,       // 1 + the expansion set flag
    BackItem,       // the erase page's BACK
    Driver,         // the current graphics driver
    HighQuality,    // 1 unless high resolution is off
    Language,       // the item of the current language
    Difficulty,
    JumpOnUpArrow,  // 1 when the jump key is the Up arrow
    AlwaysAccelerate,
    GamepadOff,     // 1 when the joystick is not enabled
    UpForJump,
    SwapButtons,
    Windowed,       // 1 when not full screen
    MusicOff,
    SoundsOff,
};

// An item: its text, or a save-slot line built at run time.
enum class ItemKind : uint8_t { Text, SaveSlot, EraseSlot };

struct MenuItemDef {
    ItemKind kind;
    const SixTexts* text; // for ItemKind::Text
    uint8_t page;
    uint8_t action;
    uint8_t fileNumber; // 1..3 for the save-slot kinds
};

struct MenuPageDef {
    uint8_t page;
    uint8_t parent;
    CursorRule cursor;
    uint8_t itemCount;
    MenuItemDef items[7];
};

// The page's row of the table, or null for a number that is no page.
const MenuPageDef* FindMenuPage(uint8_t page);

// The word for "file" and for "erase file", in the six languages.
extern const SixTexts FileWord;
extern const SixTexts EraseFileWord;

} // namespace wob
