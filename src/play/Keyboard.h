#pragma once
// The key state the engine sees. The window forwards every key press and
// release (as a Windows virtual-key code) to KeyEvent; the engine reads PC
// scan-code style key codes, the held play buttons and a typed character.
// While the title scene or the demonstration plays, the play buttons come
// from a recording instead of the keyboard.
#include <cstddef>
#include <cstdint>

namespace wob {

// Engine key codes.
enum : uint8_t {
    KeyEsc = 1, KeyBackspace = 14, KeyEnter = 28, KeyCtrl = 29, KeySpace = 57,
    KeyF1 = 59, KeyF2 = 60, KeyUp = 72, KeyLeft = 75, KeyRight = 77, KeyDown = 80,
    KeyMinus = 45, KeyReleased = 0x80,
    // The D key keeps its own letter code while the window is typing (it is
    // not turned into an arrow then), and play reads it as a quit key.
    KeyLetterD = 68
};

// Windows virtual-key codes the key table knows.
enum : uint16_t {
    VkBack = 8, VkTab = 9, VkReturn = 13, VkShift = 16, VkControl = 17, VkMenu = 18,
    VkPause = 19, VkEscape = 27, VkSpace = 32, VkEnd = 35, VkHome = 36, VkLeft = 37,
    VkUp = 38, VkRight = 39, VkDown = 40, VkInsert = 45, VkDelete = 46, VkF1 = 112,
    VkF2 = 113, VkF11 = 122, VkMinus = 189
};

enum PlayButton { BtnUp, BtnDown, BtnLeft, BtnRight, BtnJump, BtnRun, PlayButtonCount };

// The last key code; bit 7 set when that key was released.
extern uint8_t LastKeyCode;
extern uint16_t LastRawKey;
extern bool HeldKeys[PlayButtonCount];

void KeyEvent(uint16_t virtualKey, bool down);
void ClearKeys();
void ClearLastKey();
void SetTypedChar(uint8_t character);
// The character a key stands for in text entry, or 0.
uint8_t CharForKey(uint8_t code);

// True when LastKeyCode is a key press (not a release, not empty).
inline bool KeyPressed() { return LastKeyCode != 0 && (LastKeyCode & KeyReleased) == 0; }

// Recorded input. A recording is a packed stream that decodes to five tables
// of 120 run lengths (down, left, right, jump, run).
void StartPlayback(const uint8_t* stream, size_t size);
void StopPlayback();
bool IsPlaying();
void PausePlayback();
void ResumePlayback();
// Channels 1 up, 2 down, 3 left, 4 right, 5 jump, 6 run.
bool ReadButton(int channel, bool live);
// ReadButton calls so far, by channel (index 1..6): the recording tool
// counts the duck's control ticks with them.
extern uint32_t ButtonReads[7];

} // namespace wob

namespace wob {
// While set (from the high-score page until the title is entered again) the
// window passes W, A, S and D on as letters instead of arrow keys.
extern bool KeyboardTyping;
} // namespace wob
