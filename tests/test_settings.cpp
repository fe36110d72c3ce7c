// The settings file: its own reading rules (an empty line ends a section,
// later keys win, the key must begin its line), every key's values and
// defaults, the rules after reading, writing, and the command line.
#include "data/Archive.h"
#include "data/Settings.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using namespace wob;

namespace {

// Checks how the settings are read from their file, held to their ranges and written back, plus
// the command line switches. Tests built on this fixture work on a real file in a temporary folder
// that SetUp makes the program folder, so ReadSettings and WriteSettings touch nothing else. They
// share the global GameSettings, which SetUp and TearDown put back to SettingsDefaults. The usual
// path is ReadFrom: text goes to disk, the global is reset, ReadSettings fills it and a copy comes
// back for the checks. The tests of ReadIniValueFrom and ParseCommandLine need no folder and pass
// their input straight in.
class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Process id and test name together keep test processes running side by side out of one
        // another's settings file.
        dir = fs::temp_directory_path() /
              ("wob_settings_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        SetProgramDir(dir.string());
        GameSettings = SettingsDefaults;
    }
    void TearDown() override
    {
        // The program folder is moved back before the temporary one is deleted, so a later test in
        // this process does not start out pointing at a folder that is gone.
        SetProgramDir(WOB_GAME_DIR);
        GameSettings = SettingsDefaults;
        fs::remove_all(dir);
    }
    void Write(const std::string& text)
    {
        // Binary mode keeps line ends exactly as the case spells them. The stream is a temporary
        // and closes at the end of the statement, so the text is on disk before ReadSettings opens
        // it.
        std::ofstream(dir / SettingsFileName, std::ios::binary) << text;
    }
    // Besides returning a copy, this leaves GameSettings holding what was read, so a test can go
    // on to call WriteSettings.
    Settings ReadFrom(const std::string& text)
    {
        Write(text);
        // A key that the file lacks can leave its field as it was, so without this reset one case
        // of a loop would see values from the case before.
        GameSettings = SettingsDefaults;
        ReadSettings();
        return GameSettings;
    }
    fs::path dir;
};

} // namespace

TEST(ReadIniValue, ReadingRules)
{
    // An empty expected value means nothing was found, whether the key, the section or a readable
    // line is lacking. In the CR LF row the bare "\r\n" counts as an empty line, so Acc is already
    // outside [Keys] and gives "" and not 7.
    struct Case {
        const char* what;
        const char* text;
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"plain", "[Options]\nFullScreen=False\n", "Options", "FullScreen", "False"},
        {"case and spaces around the value", "[options]\nfullscreen=  false  \n", "Options", "FullScreen", "false"},
        {"space before the equals sign", "[Options]\nFullScreen = False\n", "Options", "FullScreen", ""},
        {"spaces before the key", "[Options]\n  FullScreen=False\n", "Options", "FullScreen", ""},
        {"empty line ends the section", "[Options]\nA=1\n\nFullScreen=False\n", "Options", "FullScreen", ""},
        {"a header does not end it", "[Options]\nA=1\n[Keys]\nLanguage=Dutch\n", "Options", "Language", "Dutch"},
        {"later key wins", "[Keys]\nJump=57\nJump=72\n", "Keys", "Jump", "72"},
        {"header with trailing text", "[Keys] here\nJump=5\n", "Keys", "Jump", "5"},
        {"header indented", " [Keys]\nJump=5\n", "Keys", "Jump", ""},
        {"no such section", "[Other]\nJump=5\n", "Keys", "Jump", ""},
        {"line ends CR LF", "[Keys]\r\nJump=5\r\n\r\nAcc=7\r\n", "Keys", "Acc", ""},
        {"no line end at all", "[Keys]\nJump=9", "Keys", "Jump", "9"},
        {"empty file", "", "Keys", "Jump", ""},
        {"first matching header only", "[Keys]\n\n[Keys]\nJump=5\n", "Keys", "Jump", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadIniValueFrom(c.text, c.section, c.key), c.value) << c.what;

    // Lines are cut at 255 characters before anything else.
    const std::string longLine = "[Keys]\nJump=" + std::string(300, '7') + "\n";
    // "Jump=" takes 5 of the 255 characters that are kept, so 250 of the 300 sevens are left.
    EXPECT_EQ(ReadIniValueFrom(longLine, "Keys", "Jump").size(), 255u - 5u);
}

// Nothing is written here, so the folder holds no settings file.
TEST_F(SettingsFile, MissingFileKeepsEveryDefault)
{
    // Reading without a file must leave GameSettings alone and not reset it, or a language picked
    // earlier would be lost.
    GameSettings.Language = Dutch; // chosen on the command line
    ReadSettings();
    EXPECT_EQ(GameSettings.Language, Dutch);
    EXPECT_EQ(GameSettings.Difficulty, 1);
    EXPECT_TRUE(GameSettings.FullScreen);
    EXPECT_EQ(GameSettings.HighResolution, 1);
    EXPECT_EQ(GameSettings.JumpKey, 32);
    EXPECT_EQ(ReadIniValue("Options", "Language"), "");
}

TEST_F(SettingsFile, ValuesOfEveryKind)
{
    // The empty lines matter: a header does not end a section, so without them a search in one
    // section would run on into the next. Joystick=True is needed too, or XMin would not be read.
    const Settings s = ReadFrom("[Options]\n"
                                "Language= german \n"
                                "Difficulty=HARD\n"
                                "SmallScreen=yes\n"
                                "Background=no\n"
                                "FullScreen=FALSE\n"
                                "HighResolution=off\n"
                                "Smooth=True\n"
                                "SlowDown=3\n"
                                "SlowDownValue=abc\n"
                                "Joystick=True\n"
                                "Driver=opengl\n"
                                "\n"
                                "[Joystick]\nXMin=-120\nYMax=70000\n\n"
                                "[Window]\nSize=Max\n\n"
                                "[Sound]\nPlayMusic=False\nDOSSoundDevice=OPL2\n\n"
                                "[WinControls]\nJumpKey=38\nAccKey=17\nReverseAcc=TRUE\nSwapButtons=true\n");
    EXPECT_EQ(s.Language, German);
    EXPECT_EQ(s.Difficulty, 2);
    // An unknown word lands on the flag's default, so "yes" gives false here while "no" gives true
    // for Background.
    EXPECT_FALSE(s.SmallScreen) << "true only for True";
    EXPECT_TRUE(s.Background) << "false only for False";
    EXPECT_FALSE(s.FullScreen);
    EXPECT_EQ(s.HighResolution, 0);
    EXPECT_TRUE(s.Smooth);
    EXPECT_EQ(s.SlowDown, 3);
    EXPECT_EQ(s.SlowDownValue, 5) << "not a number keeps the default";
    EXPECT_EQ(s.Driver, 1);
    EXPECT_EQ(s.XMin, -120);
    EXPECT_EQ(s.YMax, 0) << "a number beyond 16 bits is not wrapped round";
    EXPECT_EQ(s.Size, 2);
    EXPECT_TRUE(s.PlaySound);
    EXPECT_FALSE(s.PlayMusic);
    EXPECT_EQ(s.DOSSoundDevice, 1);
    EXPECT_EQ(s.JumpKey, 38);
    EXPECT_EQ(s.AccKey, 17);
    EXPECT_TRUE(s.ReverseAcc);
    EXPECT_TRUE(s.SwapButtons);
}

TEST_F(SettingsFile, RulesAfterReading)
{
    // Every row is checked on all four results, so a row about keys also shows that the height
    // stays 400. A jump key of 65 is refused and becomes 32; when both keys are 17, the jump key
    // gives way and the other stays. At depth 8 a height of 480 becomes 400 and 240 becomes 200,
    // while at depth 16 the 480 is kept.
    struct Case {
        const char* text;
        uint16_t jump, acc;
        int16_t height;
        uint8_t highRes;
    } cases[] = {
        {"[WinControls]\nJumpKey=38\nAccKey=17\n", 38, 17, 400, 1},
        {"[WinControls]\nJumpKey=65\n", 32, 17, 400, 1},
        {"[WinControls]\nJumpKey=17\nAccKey=17\n", 32, 17, 400, 1},
        {"[WinControls]\nJumpKey=32\nAccKey=38\n", 32, 38, 400, 1},
        {"[FullScreen]\nWidth=640\nHeight=480\nDepth=8\n", 32, 17, 400, 1},
        {"[FullScreen]\nWidth=320\nHeight=240\nDepth=8\n", 32, 17, 200, 1},
        {"[FullScreen]\nWidth=640\nHeight=480\nDepth=16\n", 32, 17, 480, 1},
        {"[Options]\nHighResolution=Auto\n", 32, 17, 400, 1},
        {"[Options]\nHighResolution=yes\n", 32, 17, 400, 1},
        {"[Options]\nHighResolution= On\n", 32, 17, 400, 2},
    };
    for (const Case& c : cases) {
        const Settings s = ReadFrom(c.text);
        EXPECT_EQ(s.JumpKey, c.jump) << c.text;
        EXPECT_EQ(s.AccKey, c.acc) << c.text;
        EXPECT_EQ(s.FullScreenHeight, c.height) << c.text;
        EXPECT_EQ(s.HighResolution, c.highRes) << c.text;
    }
}

// A number outside what its use allows is taken as unreadable: it keeps the
// default and is written back as the default, never wrapped round.
TEST_F(SettingsFile, NumbersAreHeldToTheirRange)
{
    // The member pointer lets one loop check a different field in each row. The rows sit on both
    // sides of a limit: SlowDown keeps -32768 but drops -32769 for 0, and SlowDownValue keeps 100
    // but drops 101 for 5. XMax needs the Joystick line before it, as its section is otherwise
    // passed over.
    const struct {
        const char* text;
        int16_t Settings::*field;
        int16_t expected;
    } cases[] = {
        {"[Options]\nSlowDown=99999999999\n", &Settings::SlowDown, 0},
        {"[Options]\nSlowDown=-32769\n", &Settings::SlowDown, 0},
        {"[Options]\nSlowDown=-32768\n", &Settings::SlowDown, -32768},
        {"[Options]\nSlowDownValue=32767\n", &Settings::SlowDownValue, 5},
        {"[Options]\nSlowDownValue=-1\n", &Settings::SlowDownValue, 5},
        {"[Options]\nSlowDownValue=100\n", &Settings::SlowDownValue, 100},
        {"[Options]\nSlowDownValue=101\n", &Settings::SlowDownValue, 5},
        {"[Options]\nJoystick=TRUE\n\n[Joystick]\nXMax=32768\n", &Settings::XMax, 0},
        {"[FullScreen]\nDepth=65544\n", &Settings::FullScreenDepth, 8},
        {"[FullScreen]\nWidth=-640\n", &Settings::FullScreenWidth, 640},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadFrom(c.text).*c.field, c.expected) << c.text;

    // Jump in [Keys] and JumpKey in [WinControls] are separate settings, so a bad value in one
    // must leave the other at its default. Jump is held in 8 bits: 255 is kept, 256 falls back to
    // 57.
    const struct {
        const char* text;
        uint8_t jump;
        uint16_t jumpKey;
    } keys[] = {
        {"[Keys]\nJump=256\n", 57, 32},
        {"[Keys]\nJump=255\n", 255, 32},
        {"[WinControls]\nJumpKey=65574\nAccKey=17\n", 57, 32}, // 65574 would wrap to 38, a key choice
    };
    for (const auto& c : keys) {
        const Settings s = ReadFrom(c.text);
        EXPECT_EQ(s.Jump, c.jump) << c.text;
        EXPECT_EQ(s.JumpKey, c.jumpKey) << c.text;
    }

    // The returned copy is not needed: WriteSettings works from GameSettings, and ReadIniValue
    // then shows the text that replaced the bad numbers in the file.
    ReadFrom("[Options]\nSlowDown=99999999999\nSlowDownValue=32767\n");
    WriteSettings();
    EXPECT_EQ(ReadIniValue("Options", "SlowDown"), "0");
    EXPECT_EQ(ReadIniValue("Options", "SlowDownValue"), "5");
}

TEST_F(SettingsFile, JoystickSectionOnlyWhenTheJoystickIsOn)
{
    // A file without the Joystick key counts as joystick off, so the 9 is never taken up.
    EXPECT_EQ(ReadFrom("[Joystick]\nXMin=9\n").XMin, 0) << "Joystick is true only for True";
    EXPECT_EQ(ReadFrom("[Options]\nJoystick=true\n\n[Joystick]\nXMin=9\n").XMin, 9);
}

TEST_F(SettingsFile, WritesTheLinesInOrderAndReadsThemBack)
{
    GameSettings.Language = Italian;
    GameSettings.Difficulty = 0;
    GameSettings.HighResolution = 2;
    GameSettings.Driver = 1;
    GameSettings.FullScreen = false;
    GameSettings.EnableOpenAL = false;
    GameSettings.JumpKey = 38;
    GameSettings.Size = 0;
    // Reading back must therefore give the default 640 and not 800.
    GameSettings.FullScreenWidth = 800; // never written
    GameSettings.HomePage = "https://example.org/wobbert";
    WriteSettings();
    std::ifstream f(dir / SettingsFileName, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    const std::string text = ss.str();
    // Keys not set above show their defaults here, such as SlowDownValue=5. The comparison stops
    // at the [Joystick] header, so the lines below it are not pinned down by this text.
    const std::string expectedStart = "[Options]\r\nLanguage=Italian\r\nDifficulty=Easy\r\nSmallScreen=FALSE\r\n"
                                      "Background=TRUE\r\nFullScreen=FALSE\r\nHighResolution=On\r\nSmooth=FALSE\r\n"
                                      "CorrectTime=TRUE\r\nSlowDown=0\r\nSlowDownValue=5\r\nJoystick=TRUE\r\n"
                                      "Driver=OpenGL\r\n\r\n[Keys]\r\nJump=57\r\nAcc=29\r\n\r\n[Joystick]\r\n";
    EXPECT_EQ(text.substr(0, expectedStart.size()), expectedStart);
    // The search text starts with an empty line because the reader needs one to end the section
    // before [Window].
    EXPECT_NE(text.find("\r\n\r\n[Window]\r\nSize=Small\r\n\r\n[Sound]\r\nPlaySound=TRUE\r\nPlayMusic=TRUE\r\n"
                        "EnableOpenAL=FALSE\r\nDOSSoundDevice=MPU401\r\n\r\n[WinControls]\r\nJumpKey=38\r\n"),
              std::string::npos);
    // The closing bracket makes this match a section header and not the FullScreen= line under
    // [Options].
    EXPECT_EQ(text.find("FullScreen]"), std::string::npos);
    // No file with the ".new" ending may stay behind once writing is done.
    EXPECT_FALSE(fs::exists(dir / (std::string(SettingsFileName) + ".new")));

    // The copy is taken before the reset; the reset then makes sure that the values compared below
    // come from the file.
    const Settings written = GameSettings;
    GameSettings = SettingsDefaults;
    ReadSettings();
    EXPECT_EQ(GameSettings.Language, written.Language);
    EXPECT_EQ(GameSettings.Difficulty, written.Difficulty);
    EXPECT_EQ(GameSettings.HighResolution, 2);
    EXPECT_EQ(GameSettings.Driver, 1);
    EXPECT_FALSE(GameSettings.FullScreen);
    EXPECT_FALSE(GameSettings.EnableOpenAL);
    EXPECT_EQ(GameSettings.JumpKey, 38);
    EXPECT_EQ(GameSettings.Size, 0);
    EXPECT_EQ(GameSettings.FullScreenWidth, 640);
    EXPECT_EQ(GameSettings.HomePage, "https://example.org/wobbert");
}

// The display options live in a section of their own after all the others:
// a file from before them reads as it did (both off), anything but True is
// off, and what is written reads back.
TEST_F(SettingsFile, DisplaySectionComesLastAndReadsBack)
{
    const struct {
        const char* text;
        bool integerScaling, aspectCorrection;
    } cases[] = {
        {"[Options]\nLanguage=Dutch\n", false, false},
        {"[Display]\nIntegerScaling=True\nAspectCorrection=true\n", true, true},
        {"[Display]\nIntegerScaling=1\nAspectCorrection=yes\n", false, false},
        {"[Display]\nIntegerScaling=TRUE\n\nAspectCorrection=TRUE\n", true, false}, // an empty line ends it
    };
    for (const auto& c : cases) {
        const Settings s = ReadFrom(c.text);
        EXPECT_EQ(s.IntegerScaling, c.integerScaling) << c.text;
        EXPECT_EQ(s.AspectCorrection, c.aspectCorrection) << c.text;
    }

    // The two flags are set opposite in both passes, so mixing up their keys in writing or reading
    // would show.
    for (bool on : {false, true}) {
        GameSettings = SettingsDefaults;
        GameSettings.HomePage = "https://example.org/";
        GameSettings.IntegerScaling = on;
        GameSettings.AspectCorrection = !on;
        WriteSettings();
        std::ifstream f(dir / SettingsFileName, std::ios::binary);
        std::stringstream ss;
        ss << f.rdbuf();
        const std::string expectedEnd = std::string("\r\n\r\n[Display]\r\nIntegerScaling=") +
                                        (on ? "TRUE" : "FALSE") + "\r\nAspectCorrection=" + (on ? "FALSE" : "TRUE") +
                                        "\r\n";
        const std::string text = ss.str();
        // Without this check a text that is too short would make the unsigned subtraction below
        // wrap round, and substr would throw.
        ASSERT_GE(text.size(), expectedEnd.size());
        // Comparing the very end of the file also proves that nothing follows the [Display]
        // section.
        EXPECT_EQ(text.substr(text.size() - expectedEnd.size()), expectedEnd);
        GameSettings = SettingsDefaults;
        ReadSettings();
        EXPECT_EQ(GameSettings.IntegerScaling, on);
        EXPECT_EQ(GameSettings.AspectCorrection, !on);
    }
}

TEST_F(SettingsFile, JunkIsReadWithoutHarm)
{
    std::string junk;
    // 7919 is odd, so any 256 steps in a row give every byte value once, zero bytes and line ends
    // included.
    for (int i = 0; i < 20000; ++i)
        junk.push_back(static_cast<char>((i * 7919) % 256));
    // The leading line end puts the header at the start of a line, where it has to be to count.
    // The long run of Z tests the cut at 255 characters, and the number is larger than a signed
    // 64-bit integer holds.
    junk += "\n[Options]\nDifficulty=" + std::string(10000, 'Z') + "\nSlowDown=99999999999999999999\n";
    const Settings s = ReadFrom(junk);
    EXPECT_EQ(s.Difficulty, 1);
    EXPECT_EQ(s.SlowDown, 0) << "an integer out of range keeps the default";
    // What the junk gives here is left open; the value just has to stay within the upper bound.
    EXPECT_LE(s.Language, 5);
    EXPECT_LE(s.Size, 2);
}

TEST(CommandLine, SwitchesAndLanguages)
{
    // A result of -1 means that no language was chosen. Position does not decide between two
    // languages: /s wins over -E from the first place, -I over -F from the second. Case does not
    // matter, but the leading dash or slash does, so a bare "S" is passed over.
    struct Case {
        std::vector<const char*> args;
        int language;
    } cases[] = {
        {{}, -1},
        {{"/s", "-E"}, Spanish},
        {{"-english"}, English},
        {{"-N"}, Dutch},
        {{"/d", "-N"}, German},
        {{"-F", "-I"}, Italian},
        {{"-x", "--headless", "-"}, -1},
        {{"S"}, -1},
    };
    for (const Case& c : cases) {
        // The program name takes the first place, as in a real call. No null pointer closes the
        // list, so the count passed along has to be right.
        std::vector<const char*> argv = {"wobbert2"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        EXPECT_EQ(ParseCommandLine(static_cast<int>(argv.size()), argv.data()), c.language);
    }
    const char* argv[] = {"wobbert2", "/?", "-q"};
    ParseCommandLine(3, argv);
    EXPECT_TRUE(CommandLineFlags.Has('?'));
    EXPECT_TRUE(CommandLineFlags.Has('Q'));
    // Earlier rows passed -E, so this also shows that a new call starts with the flags cleared.
    EXPECT_FALSE(CommandLineFlags.Has('E'));
}
