#include "data/Settings.h"

#include "data/Archive.h"
#include "data/Files.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <variant>

namespace wob {

CommandLineFlagSet CommandLineFlags;

namespace {
int FlagIndex(char c)
{
    if (c == '?')
        return 0;
    const char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (u >= 'A' && u <= 'Z')
        return 1 + (u - 'A');
    return -1;
}
} // namespace

bool CommandLineFlagSet::Has(char c) const
{
    const int i = FlagIndex(c);
    return i >= 0 && flag[i];
}

int ParseCommandLine(int argc, const char* const* argv)
{
    CommandLineFlags = {};
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (!a || (a[0] != '-' && a[0] != '/') || a[1] == 0)
            continue;
        if (a[0] == '-' && a[1] == '-')
            continue;
        const int f = FlagIndex(a[1]);
        if (f >= 0 && (a[1] == '?' || std::isalpha(static_cast<unsigned char>(a[1]))))
            CommandLineFlags.flag[f] = true;
    }
    // A later switch in this order wins.
    int language = -1;
    const char order[6] = {'E', 'N', 'D', 'F', 'I', 'S'};
    const int code[6] = {English, Dutch, German, French, Italian, Spanish};
    for (int k = 0; k < 6; ++k)
        if (CommandLineFlags.Has(order[k]))
            language = code[k];
    return language;
}

const char* LanguageText(const char* const texts[6])
{
    const unsigned l = GameSettings.Language;
    return l < 6 ? texts[l] : "";
}

int LanguageValue(const int values[6])
{
    const unsigned l = GameSettings.Language;
    return l < 6 ? values[l] : 0;
}


// ---------------------------------------------------------------------------
// The settings file

namespace {

constexpr size_t MaxLineLength = 255;

bool StartsWithNoCase(const std::string& line, const std::string& prefix)
{
    if (line.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(line[i])) != std::toupper(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

std::string TrimSpaces(const std::string& s)
{
    const size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos)
        return std::string();
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

std::string Upper(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Lines as a text file reader gives them: split at line feeds (a carriage
// return before it is dropped), each cut to 255 characters.
class LineReader {
public:
    explicit LineReader(const std::string& text) : text_(text) {}
    bool Next(std::string& line)
    {
        if (pos_ >= text_.size())
            return false;
        size_t end = text_.find('\n', pos_);
        if (end == std::string::npos)
            end = text_.size();
        line.assign(text_, pos_, end - pos_);
        pos_ = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() > MaxLineLength)
            line.resize(MaxLineLength);
        return true;
    }

private:
    const std::string& text_;
    size_t pos_ = 0;
};

std::string SettingsPath() { return SettingsFolder() + SettingsFileName; }


// A signed decimal integer, or false; the text must be nothing but the number.
bool ParseInteger(const std::string& text, long& out)
{
    const std::string t = TrimSpaces(text);
    if (t.empty())
        return false;
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(t.c_str(), &end, 10);
    if (*end != 0 || errno == ERANGE)
        return false;
    out = v;
    return true;
}

// The file is opened anew for every key, as the game always did; the text
// is kept for one ReadSettings so that the file is read from disk once.
const std::string* gSettingsText = nullptr;

std::string Value(const char* section, const char* key)
{
    if (gSettingsText)
        return ReadIniValueFrom(*gSettingsText, section, key);
    return ReadIniValue(section, key);
}

const char* const LanguageNames[] = {"English", "Dutch", "German", "French", "Italian", "Spanish", nullptr};
const char* const DifficultyNames[] = {"Easy", "Normal", "Hard", nullptr};
const char* const HighResolutionNames[] = {"Off", "Auto", "On", nullptr};
const char* const DriverNames[] = {"DirectX", "OpenGL", nullptr};
const char* const SizeNames[] = {"Small", "Normal", "Max", nullptr};
const char* const DeviceNames[] = {"Beeper", "OPL2", "MPU401", nullptr};

// How a key's value is read from the file and written to it.
enum class SettingType : uint8_t {
    TrueOnlyForTrue,   // TRUE or FALSE; read true exactly for "True", so a missing key gives false
    FalseOnlyForFalse, // TRUE or FALSE; read false exactly for "False", so a missing key gives true
    Integer,           // decimal, kept in the field's width; a missing key or not a number keeps the value
    Name,              // one of `names`, stored as its place in the list; see `otherName`
    Text,              // as it stands; a missing key keeps the value
};

// Whether the writer writes the key.
enum class Written : uint8_t {
    Always,
    Never,         // read only: a hand-made value is lost at the next save
    WhenFalse,     // only to switch the thing off
    WhenNotEmpty,  // only when the player set one
};

using SettingField = std::variant<bool Settings::*, uint8_t Settings::*, int16_t Settings::*, uint16_t Settings::*,
                                  std::string Settings::*>;

struct SettingKey {
    const char* section;
    const char* key;
    SettingType type;
    long defaultValue; // booleans 0 or 1, names their place in the list; texts start empty
    SettingField field;
    const char* const* names = nullptr; // Name: the list, ending with nullptr
    // Name: the place a name not in the list reads as (and an unknown place
    // is written as); -1: an unknown name keeps the value, and an unknown
    // place is written as the first name.
    int otherName = -1;
    Written written = Written::Always;
    // Read only while this setting is on (nullptr: always read).
    bool Settings::*readOnlyWhen = nullptr;
    // Integer: the numbers its use allows. A number outside them is taken
    // as one that cannot be read (the value stays), so a slip of the pen
    // never wraps round into something else.
    long least = INT16_MIN;
    long most = INT16_MAX;
};

// The settings file, key by key, in the order the file is written; the
// sections appear in the order of their first key, and a section with no key
// to write is left out.
const SettingKey SettingKeys[] = {
    {.section = "Options", .key = "Language", .type = SettingType::Name, .defaultValue = English,
     .field = &Settings::Language, .names = LanguageNames},
    {.section = "Options", .key = "Difficulty", .type = SettingType::Name, .defaultValue = 1,
     .field = &Settings::Difficulty, .names = DifficultyNames},
    {.section = "Options", .key = "SmallScreen", .type = SettingType::TrueOnlyForTrue, .defaultValue = false,
     .field = &Settings::SmallScreen},
    {.section = "Options", .key = "Background", .type = SettingType::FalseOnlyForFalse, .defaultValue = true,
     .field = &Settings::Background},
    {.section = "Options", .key = "FullScreen", .type = SettingType::FalseOnlyForFalse, .defaultValue = true,
     .field = &Settings::FullScreen},
    {.section = "Options", .key = "HighResolution", .type = SettingType::Name, .defaultValue = 1,
     .field = &Settings::HighResolution, .names = HighResolutionNames, .otherName = 1},
    {.section = "Options", .key = "Smooth", .type = SettingType::TrueOnlyForTrue, .defaultValue = false,
     .field = &Settings::Smooth},
    {.section = "Options", .key = "CorrectTime", .type = SettingType::FalseOnlyForFalse, .defaultValue = true,
     .field = &Settings::CorrectTime},
    {.section = "Options", .key = "SlowDown", .type = SettingType::Integer, .defaultValue = 0,
     .field = &Settings::SlowDown},
    {.section = "Options", .key = "SlowDownValue", .type = SettingType::Integer, .defaultValue = 5,
     .field = &Settings::SlowDownValue, .least = 0, .most = 100},
    {.section = "Options", .key = "Joystick", .type = SettingType::TrueOnlyForTrue, .defaultValue = true,
     .field = &Settings::Joystick},
    {.section = "Options", .key = "Driver", .type = SettingType::Name, .defaultValue = 0,
     .field = &Settings::Driver, .names = DriverNames, .otherName = 0},

    {.section = "Keys", .key = "Jump", .type = SettingType::Integer, .defaultValue = 57, .field = &Settings::Jump,
     .least = 0, .most = 255},
    {.section = "Keys", .key = "Acc", .type = SettingType::Integer, .defaultValue = 29, .field = &Settings::Acc,
     .least = 0, .most = 255},

    {.section = "Joystick", .key = "XCenter", .type = SettingType::Integer, .defaultValue = 0,
     .field = &Settings::XCenter, .readOnlyWhen = &Settings::Joystick},
    {.section = "Joystick", .key = "YCenter", .type = SettingType::Integer, .defaultValue = 0,
     .field = &Settings::YCenter, .readOnlyWhen = &Settings::Joystick},
    {.section = "Joystick", .key = "XMin", .type = SettingType::Integer, .defaultValue = 0,
     .field = &Settings::XMin, .readOnlyWhen = &Settings::Joystick},
    {.section = "Joystick", .key = "YMin", .type = SettingType::Integer, .defaultValue = 0,
     .field = &Settings::YMin, .readOnlyWhen = &Settings::Joystick},
    {.section = "Joystick", .key = "XMax", .type = SettingType::Integer, .defaultValue = 0,
     .field = &Settings::XMax, .readOnlyWhen = &Settings::Joystick},
    {.section = "Joystick", .key = "YMax", .type = SettingType::Integer, .defaultValue = 0,
     .field = &Settings::YMax, .readOnlyWhen = &Settings::Joystick},
    {.section = "Joystick", .key = "XLeft", .type = SettingType::Integer, .defaultValue = 0,
     .field = &Settings::XLeft, .readOnlyWhen = &Settings::Joystick},
    {.section = "Joystick", .key = "YUp", .type = SettingType::Integer, .defaultValue = 0,
     .field = &Settings::YUp, .readOnlyWhen = &Settings::Joystick},
    {.section = "Joystick", .key = "XRight", .type = SettingType::Integer, .defaultValue = 0,
     .field = &Settings::XRight, .readOnlyWhen = &Settings::Joystick},
    {.section = "Joystick", .key = "YDown", .type = SettingType::Integer, .defaultValue = 0,
     .field = &Settings::YDown, .readOnlyWhen = &Settings::Joystick},

    {.section = "Window", .key = "Size", .type = SettingType::Name, .defaultValue = 1, .field = &Settings::Size,
     .names = SizeNames},

    {.section = "FullScreen", .key = "Width", .type = SettingType::Integer, .defaultValue = 640,
     .field = &Settings::FullScreenWidth, .written = Written::Never, .least = 0, .most = 16384},
    {.section = "FullScreen", .key = "Height", .type = SettingType::Integer, .defaultValue = 400,
     .field = &Settings::FullScreenHeight, .written = Written::Never, .least = 0, .most = 16384},
    {.section = "FullScreen", .key = "Depth", .type = SettingType::Integer, .defaultValue = 8,
     .field = &Settings::FullScreenDepth, .written = Written::Never, .least = 0, .most = 32},

    {.section = "Sound", .key = "PlaySound", .type = SettingType::FalseOnlyForFalse, .defaultValue = true,
     .field = &Settings::PlaySound},
    {.section = "Sound", .key = "PlayMusic", .type = SettingType::FalseOnlyForFalse, .defaultValue = true,
     .field = &Settings::PlayMusic},
    {.section = "Sound", .key = "EnableOpenAL", .type = SettingType::FalseOnlyForFalse, .defaultValue = true,
     .field = &Settings::EnableOpenAL, .written = Written::WhenFalse},
    {.section = "Sound", .key = "DOSSoundDevice", .type = SettingType::Name, .defaultValue = 2,
     .field = &Settings::DOSSoundDevice, .names = DeviceNames},

    {.section = "WinControls", .key = "JumpKey", .type = SettingType::Integer, .defaultValue = 32,
     .field = &Settings::JumpKey, .least = 0, .most = 255},
    {.section = "WinControls", .key = "AccKey", .type = SettingType::Integer, .defaultValue = 17,
     .field = &Settings::AccKey, .least = 0, .most = 255},
    {.section = "WinControls", .key = "ReverseAcc", .type = SettingType::TrueOnlyForTrue, .defaultValue = false,
     .field = &Settings::ReverseAcc},
    {.section = "WinControls", .key = "UseJoystick", .type = SettingType::FalseOnlyForFalse, .defaultValue = true,
     .field = &Settings::UseJoystick},
    {.section = "WinControls", .key = "UseUpForJump", .type = SettingType::FalseOnlyForFalse,
     .defaultValue = true, .field = &Settings::UseUpForJump},
    {.section = "WinControls", .key = "SwapButtons", .type = SettingType::TrueOnlyForTrue, .defaultValue = false,
     .field = &Settings::SwapButtons},

    {.section = "Help", .key = "HomePage", .type = SettingType::Text, .defaultValue = 0,
     .field = &Settings::HomePage, .written = Written::WhenNotEmpty},

    // Last, so that a file written before these existed reads as it did.
    {.section = "Display", .key = "IntegerScaling", .type = SettingType::TrueOnlyForTrue, .defaultValue = false,
     .field = &Settings::IntegerScaling},
    {.section = "Display", .key = "AspectCorrection", .type = SettingType::TrueOnlyForTrue, .defaultValue = false,
     .field = &Settings::AspectCorrection},
};

// A number field's value (booleans as 0 or 1); texts as 0.
long NumberOf(const Settings& s, const SettingField& field)
{
    return std::visit(
        [&s](auto member) -> long {
            if constexpr (std::is_same_v<decltype(member), std::string Settings::*>)
                return 0;
            else
                return static_cast<long>(s.*member);
        },
        field);
}

// Stores a number in the field's own width, as the game always stored it.
void SetNumber(Settings& s, const SettingField& field, long value)
{
    std::visit(
        [&s, value](auto member) {
            using Member = std::remove_reference_t<decltype(s.*member)>;
            if constexpr (std::is_same_v<Member, bool>)
                s.*member = value != 0;
            else if constexpr (std::is_same_v<Member, std::string>)
                (void)value;
            else
                s.*member = static_cast<Member>(value);
        },
        field);
}

int NameCount(const char* const* names)
{
    int n = 0;
    while (names[n])
        ++n;
    return n;
}

void ReadKey(const SettingKey& k, Settings& s)
{
    const std::string value = Value(k.section, k.key);
    const std::string name = Upper(TrimSpaces(value));
    switch (k.type) {
    case SettingType::TrueOnlyForTrue:
        SetNumber(s, k.field, name == "TRUE");
        break;
    case SettingType::FalseOnlyForFalse:
        SetNumber(s, k.field, name != "FALSE");
        break;
    case SettingType::Integer: {
        long n = 0;
        if (ParseInteger(value, n) && n >= k.least && n <= k.most)
            SetNumber(s, k.field, n);
        break;
    }
    case SettingType::Name: {
        const int count = NameCount(k.names);
        int place = k.otherName;
        for (int i = 0; i < count; ++i)
            if (name == Upper(k.names[i]))
                place = i;
        if (place >= 0)
            SetNumber(s, k.field, place);
        break;
    }
    case SettingType::Text:
        if (!value.empty())
            s.*std::get<std::string Settings::*>(k.field) = value;
        break;
    }
}

bool IsWritten(const SettingKey& k, const Settings& s)
{
    switch (k.written) {
    case Written::Always: return true;
    case Written::Never: return false;
    case Written::WhenFalse: return NumberOf(s, k.field) == 0;
    case Written::WhenNotEmpty: return !(s.*std::get<std::string Settings::*>(k.field)).empty();
    }
    return false;
}

std::string WrittenValue(const SettingKey& k, const Settings& s)
{
    const long n = NumberOf(s, k.field);
    switch (k.type) {
    case SettingType::TrueOnlyForTrue:
    case SettingType::FalseOnlyForFalse:
        return n ? "TRUE" : "FALSE";
    case SettingType::Integer:
        return std::to_string(n);
    case SettingType::Name:
        if (n >= 0 && n < NameCount(k.names))
            return k.names[n];
        return k.names[k.otherName >= 0 ? k.otherName : 0];
    case SettingType::Text:
        return s.*std::get<std::string Settings::*>(k.field);
    }
    return std::string();
}

Settings TableDefaults()
{
    Settings s{};
    for (const SettingKey& k : SettingKeys)
        SetNumber(s, k.field, k.defaultValue);
    return s;
}

} // namespace

const Settings SettingsDefaults = TableDefaults();
Settings GameSettings = SettingsDefaults;

std::string ReadIniValueFrom(const std::string& text, const std::string& section, const std::string& key)
{
    LineReader lines(text);
    std::string line;
    const std::string header = "[" + section + "]";
    bool found = false;
    while (lines.Next(line))
        if (StartsWithNoCase(line, header)) {
            found = true;
            break;
        }
    if (!found)
        return std::string();
    std::string result;
    const std::string prefix = key + "=";
    while (lines.Next(line) && !line.empty())
        if (StartsWithNoCase(line, prefix))
            result = TrimSpaces(line.substr(prefix.size()));
    return result;
}

std::string ReadIniValue(const std::string& section, const std::string& key)
{
    std::string text;
    if (!ReadWholeFile(SettingsPath(), text))
        return std::string();
    return ReadIniValueFrom(text, section, key);
}

bool IsKeyChoice(uint16_t vk)
{
    for (uint16_t c : KeyChoiceCodes)
        if (c == vk)
            return true;
    return false;
}

void ReadSettings()
{
    std::string text;
    if (!ReadWholeFile(SettingsPath(), text))
        return; // every setting keeps its value
    gSettingsText = &text;
    Settings& s = GameSettings;
    for (const SettingKey& k : SettingKeys)
        if (!k.readOnlyWhen || s.*k.readOnlyWhen)
            ReadKey(k, s);
    gSettingsText = nullptr;

    // A palette mode of 640 or 320 wide has its own height.
    if (s.FullScreenDepth == 8 && s.FullScreenWidth == 640)
        s.FullScreenHeight = 400;
    if (s.FullScreenDepth == 8 && s.FullScreenWidth == 320)
        s.FullScreenHeight = 200;
    // Jump and accelerate must be two different keys of the choice.
    if (!IsKeyChoice(s.JumpKey) || !IsKeyChoice(s.AccKey) || s.JumpKey == s.AccKey) {
        s.JumpKey = 32;
        s.AccKey = 17;
    }
}

// An empty line ends a section for the reader, so one stands between the
// sections and none inside them.
std::string SettingsText(const Settings& s)
{
    std::string t;
    const char* section = nullptr;
    for (const SettingKey& k : SettingKeys) {
        if (!IsWritten(k, s))
            continue;
        if (!section || std::strcmp(section, k.section) != 0) {
            if (section)
                t += "\r\n";
            section = k.section;
            t += std::string("[") + section + "]\r\n";
        }
        t += std::string(k.key) + "=" + WrittenValue(k, s) + "\r\n";
    }
    return t;
}

namespace {
struct HeldDifficulty {
    bool held = false;
    uint8_t forThisRun = 1;
    uint8_t players = 1;
};
HeldDifficulty gHeldDifficulty;
} // namespace

void HoldDifficultyForThisRun(uint8_t difficulty)
{
    if (!gHeldDifficulty.held)
        gHeldDifficulty.players = GameSettings.Difficulty;
    gHeldDifficulty.held = true;
    gHeldDifficulty.forThisRun = difficulty;
    GameSettings.Difficulty = difficulty;
}

void ResetRunOnlyChoices() { gHeldDifficulty = HeldDifficulty{}; }

void WriteSettings()
{
    Settings written = GameSettings;
    if (gHeldDifficulty.held && written.Difficulty == gHeldDifficulty.forThisRun)
        written.Difficulty = gHeldDifficulty.players;
    ReplacePlayerFile(SettingsPath(), SettingsText(written));
}

} // namespace wob
