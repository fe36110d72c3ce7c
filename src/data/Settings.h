#pragma once
// The player's choices, as held in memory for the whole run. Defaults are the
// built-in ones; the command line may choose the language; the settings file
// is read over them at start-up.
#include <cstdint>
#include <string>

namespace wob {

enum LanguageCode : uint8_t { English = 0, Dutch, German, French, Italian, Spanish };

// Every field is a key of the settings file; its section, default and how
// its value is read and written are in the settings table (Settings.cpp).
struct Settings {
    // [Options]
    uint8_t Language;              // LanguageCode
    uint8_t Difficulty;            // 0 easy, 1 normal, 2 hard
    bool SmallScreen;
    bool Background;
    bool FullScreen;
    uint8_t HighResolution;        // 0 off, 1 full screen only, 2 always
    bool Smooth;
    bool CorrectTime;
    int16_t SlowDown;
    int16_t SlowDownValue;
    bool Joystick;
    uint8_t Driver;                // 0 DirectX, 1 OpenGL
    // [Keys]
    uint8_t Jump;
    uint8_t Acc;
    // [Joystick] calibration, kept and written back
    int16_t XCenter, YCenter, XMin, YMin, XMax, YMax;
    int16_t XLeft, YUp, XRight, YDown;
    // [FullScreen]
    int16_t FullScreenWidth, FullScreenHeight, FullScreenDepth;
    // [Window]
    uint8_t Size;                  // 0 small, 1 normal, 2 max
    // [Sound]
    bool PlaySound;
    bool PlayMusic;
    bool EnableOpenAL;
    uint8_t DOSSoundDevice;
    // [WinControls]
    uint16_t JumpKey;
    uint16_t AccKey;
    bool ReverseAcc;
    bool UseJoystick;
    bool UseUpForJump;
    bool SwapButtons;
    // [Help]: the game's home page, opened by the Help menu (http or https).
    std::string HomePage;
    // [Display]: how the picture fills the screen. Both off keep the
    // picture as the game always showed it.
    bool IntegerScaling;   // full screen: the largest whole multiple of the picture
    bool AspectCorrection; // the 320 x 200 picture at 4:3, as on the monitors it was drawn for
};

// The defaults of the settings table.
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

// A difficulty for this run only (a direct start's): the settings file keeps
// the player's own choice, unless the player chooses another in the game.
void HoldDifficultyForThisRun(uint8_t difficulty);
// Forgets the held difficulty (a new start, and tests).
void ResetRunOnlyChoices();

// The key choices for jumping and accelerating: virtual-key codes.
constexpr uint16_t KeyChoiceCodes[7] = {32, 17, 45, 46, 36, 35, 38};
bool IsKeyChoice(uint16_t virtualKey);

} // namespace wob
