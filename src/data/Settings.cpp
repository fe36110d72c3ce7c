#include "data/Settings.h"

#include "data/Archive.h"
#include "data/Files.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace wob {

const Settings SettingsDefaults{};
Settings GameSettings{};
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

std::string SettingsPath() { return ProgramDir() + SettingsFileName; }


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

void ReadBoolTrueOnlyForTrue(const char* section, const char* key, bool& v)
{
    v = Upper(TrimSpaces(Value(section, key))) == "TRUE";
}

void ReadBoolFalseOnlyForFalse(const char* section, const char* key, bool& v)
{
    v = Upper(TrimSpaces(Value(section, key))) != "FALSE";
}

template <typename T>
void ReadInteger(const char* section, const char* key, T& v)
{
    long n = 0;
    if (ParseInteger(Value(section, key), n))
        v = static_cast<T>(n); // kept in the setting's own width, as stored
}

// A name from a list; an unknown name keeps the setting as it is.
void ReadName(const char* section, const char* key, const char* const* names, int count, uint8_t& v)
{
    const std::string t = Upper(TrimSpaces(Value(section, key)));
    for (int i = 0; i < count; ++i)
        if (t == Upper(names[i])) {
            v = static_cast<uint8_t>(i);
            return;
        }
}

const char* const LanguageNames[6] = {"English", "Dutch", "German", "French", "Italian", "Spanish"};
const char* const DifficultyNames[3] = {"Easy", "Normal", "Hard"};
const char* const SizeNames[3] = {"Small", "Normal", "Max"};
const char* const DeviceNames[3] = {"Beeper", "OPL2", "MPU401"};

const char* Bool(bool b) { return b ? "TRUE" : "FALSE"; }

} // namespace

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

    ReadName("Options", "Language", LanguageNames, 6, s.Language);
    ReadName("Options", "Difficulty", DifficultyNames, 3, s.Difficulty);
    ReadBoolTrueOnlyForTrue("Options", "SmallScreen", s.SmallScreen);
    ReadBoolFalseOnlyForFalse("Options", "Background", s.Background);
    ReadBoolFalseOnlyForFalse("Options", "FullScreen", s.FullScreen);
    {
        const std::string t = Upper(TrimSpaces(Value("Options", "HighResolution")));
        s.HighResolution = t == "OFF" ? 0 : t == "ON" ? 2 : 1;
    }
    ReadInteger("Keys", "Jump", s.Jump);
    ReadInteger("Keys", "Acc", s.Acc);
    ReadBoolTrueOnlyForTrue("Options", "Smooth", s.Smooth);
    ReadBoolFalseOnlyForFalse("Options", "CorrectTime", s.CorrectTime);
    ReadInteger("Options", "SlowDown", s.SlowDown);
    ReadInteger("Options", "SlowDownValue", s.SlowDownValue);
    ReadBoolTrueOnlyForTrue("Options", "Joystick", s.Joystick);
    s.Driver = Upper(TrimSpaces(Value("Options", "Driver"))) == "OPENGL" ? 1 : 0;
    if (s.Joystick) {
        ReadInteger("Joystick", "XCenter", s.XCenter);
        ReadInteger("Joystick", "YCenter", s.YCenter);
        ReadInteger("Joystick", "XMin", s.XMin);
        ReadInteger("Joystick", "YMin", s.YMin);
        ReadInteger("Joystick", "XMax", s.XMax);
        ReadInteger("Joystick", "YMax", s.YMax);
        ReadInteger("Joystick", "XLeft", s.XLeft);
        ReadInteger("Joystick", "YUp", s.YUp);
        ReadInteger("Joystick", "XRight", s.XRight);
        ReadInteger("Joystick", "YDown", s.YDown);
    }
    ReadName("Window", "Size", SizeNames, 3, s.Size);
    ReadInteger("FullScreen", "Width", s.FullScreenWidth);
    ReadInteger("FullScreen", "Height", s.FullScreenHeight);
    ReadInteger("FullScreen", "Depth", s.FullScreenDepth);
    if (s.FullScreenDepth == 8 && s.FullScreenWidth == 640)
        s.FullScreenHeight = 400;
    if (s.FullScreenDepth == 8 && s.FullScreenWidth == 320)
        s.FullScreenHeight = 200;
    ReadBoolFalseOnlyForFalse("Sound", "PlaySound", s.PlaySound);
    ReadBoolFalseOnlyForFalse("Sound", "PlayMusic", s.PlayMusic);
    ReadBoolFalseOnlyForFalse("Sound", "EnableOpenAL", s.EnableOpenAL);
    ReadName("Sound", "DOSSoundDevice", DeviceNames, 3, s.DOSSoundDevice);
    ReadInteger("WinControls", "JumpKey", s.JumpKey);
    ReadInteger("WinControls", "AccKey", s.AccKey);
    ReadBoolTrueOnlyForTrue("WinControls", "ReverseAcc", s.ReverseAcc);
    ReadBoolFalseOnlyForFalse("WinControls", "UseJoystick", s.UseJoystick);
    ReadBoolFalseOnlyForFalse("WinControls", "UseUpForJump", s.UseUpForJump);
    ReadBoolTrueOnlyForTrue("WinControls", "SwapButtons", s.SwapButtons);
    {
        const std::string page = Value("Help", "HomePage");
        if (!page.empty())
            s.HomePage = page;
    }
    if (!IsKeyChoice(s.JumpKey) || !IsKeyChoice(s.AccKey) || s.JumpKey == s.AccKey) {
        s.JumpKey = 32;
        s.AccKey = 17;
    }
    gSettingsText = nullptr;
}

std::string SettingsText(const Settings& s)
{
    std::string t;
    auto line = [&t](const std::string& l) {
        t += l;
        t += "\r\n";
    };
    auto name = [](const char* const* names, int count, unsigned v) {
        return v < static_cast<unsigned>(count) ? std::string(names[v]) : std::string(names[0]);
    };
    line("[Options]");
    line("Language=" + name(LanguageNames, 6, s.Language));
    line("Difficulty=" + name(DifficultyNames, 3, s.Difficulty));
    line(std::string("SmallScreen=") + Bool(s.SmallScreen));
    line(std::string("Background=") + Bool(s.Background));
    line(std::string("FullScreen=") + Bool(s.FullScreen));
    line(std::string("HighResolution=") + (s.HighResolution == 0 ? "Off" : s.HighResolution == 2 ? "On" : "Auto"));
    line(std::string("Smooth=") + Bool(s.Smooth));
    line(std::string("CorrectTime=") + Bool(s.CorrectTime));
    line("SlowDown=" + std::to_string(s.SlowDown));
    line("SlowDownValue=" + std::to_string(s.SlowDownValue));
    line(std::string("Joystick=") + Bool(s.Joystick));
    line(std::string("Driver=") + (s.Driver == 1 ? "OpenGL" : "DirectX"));
    line("");
    line("[Keys]");
    line("Jump=" + std::to_string(s.Jump));
    line("Acc=" + std::to_string(s.Acc));
    line("");
    line("[Joystick]");
    line("XCenter=" + std::to_string(s.XCenter));
    line("YCenter=" + std::to_string(s.YCenter));
    line("XMin=" + std::to_string(s.XMin));
    line("YMin=" + std::to_string(s.YMin));
    line("XMax=" + std::to_string(s.XMax));
    line("YMax=" + std::to_string(s.YMax));
    line("XLeft=" + std::to_string(s.XLeft));
    line("YUp=" + std::to_string(s.YUp));
    line("XRight=" + std::to_string(s.XRight));
    line("YDown=" + std::to_string(s.YDown));
    line("");
    line("[Window]");
    line("Size=" + name(SizeNames, 3, s.Size));
    line("");
    line("[Sound]");
    line(std::string("PlaySound=") + Bool(s.PlaySound));
    line(std::string("PlayMusic=") + Bool(s.PlayMusic));
    if (!s.EnableOpenAL)
        line("EnableOpenAL=FALSE");
    line("DOSSoundDevice=" + name(DeviceNames, 3, s.DOSSoundDevice));
    line("");
    line("[WinControls]");
    line("JumpKey=" + std::to_string(s.JumpKey));
    line("AccKey=" + std::to_string(s.AccKey));
    line(std::string("ReverseAcc=") + Bool(s.ReverseAcc));
    line(std::string("UseJoystick=") + Bool(s.UseJoystick));
    line(std::string("UseUpForJump=") + Bool(s.UseUpForJump));
    line(std::string("SwapButtons=") + Bool(s.SwapButtons));
    // The home page is kept only when the player set one.
    if (!s.HomePage.empty()) {
        line("");
        line("[Help]");
        line("HomePage=" + s.HomePage);
    }
    return t;
}

void WriteSettings() { ReplaceFile(SettingsPath(), SettingsText(GameSettings)); }

} // namespace wob
