#pragma once
// The player's choices, as held in memory for the whole run. Defaults are the
// built-in ones; the command line may choose the language; the settings file
// is read over them at start-up.
#include <cstdint>
#include <string>

namespace wob {

enum LanguageCode : uint8_t { English = 0, Dutch, German, French, Italian, Spanish };

struct Settings {
    // [Options]
    uint8_t Language = English;
    uint8_t Difficulty = 1;        // 0 easy, 1 normal, 2 hard
    bool SmallScreen = false;
    bool Background = true;
    bool FullScreen = true;
    uint8_t HighResolution = 1;    // 0 off, 1 full screen only, 2 always
    bool Smooth = false;
    bool CorrectTime = true;
    int16_t SlowDown = 0;
    int16_t SlowDownValue = 5;
    bool Joystick = true;
    uint8_t Driver = 0;            // 0 DirectX, 1 OpenGL
    // [Keys]
    uint8_t Jump = 57;
    uint8_t Acc = 29;
    // [Joystick] calibration, kept and written back
    int16_t XCenter = 0, YCenter = 0, XMin = 0, YMin = 0, XMax = 0, YMax = 0;
    int16_t XLeft = 0, YUp = 0, XRight = 0, YDown = 0;
    // [FullScreen]
    int16_t FullScreenWidth = 640, FullScreenHeight = 400, FullScreenDepth = 8;
    // [Window]
    uint8_t Size = 1;              // 0 small, 1 normal, 2 max
    // [Sound]
    bool PlaySound = true;
    bool PlayMusic = true;
    bool EnableOpenAL = true;
    uint8_t DOSSoundDevice = 2;
    // [WinControls]
    uint16_t JumpKey = 32;
    uint16_t AccKey = 17;
    bool ReverseAcc = false;
    bool UseJoystick = true;
    bool UseUpForJump = true;
    bool SwapButtons = false;
    // [Help]: the game's home page, opened by the Help menu (http or https).
    std::string HomePage;
};

extern const Settings SettingsDefaults;
extern Settings GameSettings;

// One flag per "?" and "A".."Z", set by "-X" or "/X" arguments.
struct CommandLineFlagSet {
    bool flag[28] = {};
    bool Has(char c) const;
};
extern CommandLineFlagSet CommandLineFlags;

// Reads the game's own switches from the arguments (only the first two
// characters of each count) and returns the language they choose, or -1.
// Arguments starting with "--" belong to the runner and are skipped.
int ParseCommandLine(int argc, const char* const* argv);

// Six texts or values in the order English, Dutch, German, French, Italian,
// Spanish, picked by the current language; a language outside 0..5 gives an
// empty text or 0.
const char* LanguageText(const char* const texts[6]);
int LanguageValue(const int values[6]);

} // namespace wob

namespace wob {

// The settings file's name, in the program's folder.
constexpr char SettingsFileName[] = "WOBBERT2.INI";

// The value of a key in a section of the settings file, or an empty text.
// The file is opened for every key. The section header must begin its line
// ("[Options]", any case); from the next line on, every line that begins with
// key + "=" (any case) sets the value, a later one replacing an earlier one,
// until an empty line or the end of the file (not the next section header).
std::string ReadIniValue(const std::string& section, const std::string& key);
// The same reading rules over a file's text (for tests and tools).
std::string ReadIniValueFrom(const std::string& fileText, const std::string& section, const std::string& key);

// Reads every setting over the values in force and applies the rules after
// reading (full-screen height, key pair).
void ReadSettings();
// Rewrites the settings file whole.
void WriteSettings();
// The settings file's text as WriteSettings writes it.
std::string SettingsText(const Settings& s);

// The key choices for jumping and accelerating: virtual-key codes.
constexpr uint16_t KeyChoiceCodes[7] = {32, 17, 45, 46, 36, 35, 38};
bool IsKeyChoice(uint16_t virtualKey);

} // namespace wob
