/*
 * Turns window key events into the last key code and the held play buttons, and can replace the
 * buttons with a recording. KeyEvent writes the live state; ReadButton takes the caller's live
 * value and returns either that or the recorded one. StartPlayback unpacks the run lengths, and
 * ReadButton counts them down in place, so playing a recording again means starting it again.
 */
#include "play/Keyboard.h"

#include "data/PackedStream.h"
#include "data/Settings.h"
#include "play/levels/GameRandom.h"

namespace wob {

uint8_t LastKeyCode = 0;
uint16_t LastRawKey = 0;
bool HeldKeys[PlayButtonCount] = {};
bool KeyboardTyping = false;

namespace {

constexpr int RecordChannels = 5;
constexpr int RecordRuns = 120;

struct Playback {
    bool on = false;
    bool saved = false;
    uint16_t runs[RecordChannels][RecordRuns] = {};
    uint16_t position[RecordChannels] = {};
};

Playback gPlayback;
uint8_t gTypedChar = 0;

} // namespace

void KeyEvent(uint16_t vk, bool down)
{
    if (vk == VkShift || vk == VkMenu || vk == VkTab)
        return;
    LastRawKey = vk;

    uint8_t code;
    // The configured keys are tested before the table, so an arrow key chosen for jumping jumps
    // and no longer steers. Space and Ctrl keep working beside them.
    if (vk == GameSettings.JumpKey) {
        code = KeySpace;
        HeldKeys[BtnJump] = down;
    } else if (vk == GameSettings.AccKey) {
        code = KeyCtrl;
        HeldKeys[BtnRun] = down;
    } else {
        switch (vk) {
        case VkBack: code = KeyBackspace; break;
        case VkReturn: code = KeyEnter; break;
        case VkControl: code = KeyCtrl; HeldKeys[BtnRun] = down; break;
        case VkEscape: code = KeyEsc; break;
        case VkSpace: code = KeySpace; HeldKeys[BtnJump] = down; break;
        case VkLeft: code = KeyLeft; HeldKeys[BtnLeft] = down; break;
        case VkUp: code = KeyUp; HeldKeys[BtnUp] = down; break;
        case VkRight: code = KeyRight; HeldKeys[BtnRight] = down; break;
        case VkDown: code = KeyDown; HeldKeys[BtnDown] = down; break;
        case VkMinus: code = KeyMinus; break;
        case VkF1: code = KeyF1; break;
        case VkF2: code = KeyF2; break;
        // Other keys pass their virtual-key code on: D arrives as 68, which is KeyLetterD.
        default: code = static_cast<uint8_t>(vk); break;
        }
    }
    if (down) {
        LastKeyCode = code;
    } else {
        LastKeyCode = static_cast<uint8_t>(code | KeyReleased);
        gTypedChar = 0;
    }
}

void ClearKeys()
{
    LastKeyCode = 0;
    gPlayback.on = false;
    for (bool& h : HeldKeys)
        h = false;
}

void ClearLastKey() { LastKeyCode = 0; }

void SetTypedChar(uint8_t character) { gTypedChar = character; }

uint8_t CharForKey(uint8_t code)
{
    if (gTypedChar != 0) {
        const uint8_t c = gTypedChar;
        // A control character is handed out once; a printable one stays until a key is released,
        // so holding the key returns it again.
        if (c < 32)
            gTypedChar = 0;
        return c;
    }
    static const char row1[] = "1234567890-=";  // codes 2..13
    static const char row2[] = "QWERTYUIOP[]";  // 16..27
    static const char row3[] = "ASDFGHJKL;'";   // 30..40
    static const char row4[] = "ZXCVBNM,.";     // 44..52
    if (code >= 2 && code <= 13) return static_cast<uint8_t>(row1[code - 2]);
    if (code >= 16 && code <= 27) return static_cast<uint8_t>(row2[code - 16]);
    if (code >= 30 && code <= 40) return static_cast<uint8_t>(row3[code - 30]);
    if (code >= 44 && code <= 52) return static_cast<uint8_t>(row4[code - 44]);
    if (code == KeySpace) return ' ';
    if (code == 74) return '-';
    if (code == 78) return '+';
    return 0;
}

void StartPlayback(const uint8_t* stream, size_t size)
{
    gPlayback.on = true;
    gTypedChar = 0;
    PackedStream.Begin(stream, size);
    for (int ch = 0; ch < RecordChannels; ++ch) {
        gPlayback.position[ch] = 0;
        for (int r = 0; r < RecordRuns; ++r) {
            // Low byte first: 0x2C then 0x01 gives a run of 300. The two reads must stay separate
            // statements to keep that order.
            const uint8_t lo = PackedStream.NextByte();
            const uint8_t hi = PackedStream.NextByte();
            gPlayback.runs[ch][r] = static_cast<uint16_t>(lo | (hi << 8));
        }
    }
    for (bool& h : HeldKeys)
        h = false;
    // A recording replays the same way only if the random numbers start from the same point too.
    GameRandomReset();
}

void StopPlayback() { gPlayback.on = false; }
bool IsPlaying() { return gPlayback.on; }

void PausePlayback()
{
    // One level of pausing only: a second pause before the resume would store "off".
    gPlayback.saved = gPlayback.on;
    gPlayback.on = false;
}

void ResumePlayback() { gPlayback.on = gPlayback.saved; }

uint32_t ButtonReads[7] = {};

bool ReadButton(int channel, bool live)
{
    if (channel >= 1 && channel <= 6)
        ++ButtonReads[channel];
    // Up is not recorded, so channel 1 stays live even during playback.
    if (channel <= 1 || channel > 6 || !gPlayback.on)
        return live;
    const int ch = channel - 2; // down is the first recorded channel
    uint16_t& pos = gPlayback.position[ch];
    if (pos >= RecordRuns) {
        // A recording that never ends its runs with a zero stops here.
        gPlayback.on = false;
        return live;
    }
    uint16_t& run = gPlayback.runs[ch][pos];
    // A zero run in one channel ends the playback for all five.
    if (run == 0) {
        gPlayback.on = false;
        return live;
    }
    --run;
    if (run == 0)
        ++pos;
    // Even runs are released, odd runs held, and the read that uses up a run already reports the
    // next one. Runs 3, 2, 0 give up, up, held, held, up, and the sixth read ends the playback.
    // Runs count reads, not frames, so each channel must be read once per control tick.
    return (pos & 1) != 0;
}

} // namespace wob
