// Keys and joystick as the engine sees them: the key table, held buttons,
// recorded input, the window's routing of W/A/S/D and Pause, and the
// joystick's bits becoming buttons A and B.
#include "GameFlowFixture.h"

#include "data/KeyChoices.h"
#include "data/PackedStream.h"
#include "gameflow/menus/Menus.h"
#include "play/levels/GameRandom.h"
#include "shell/MainForm.h"
#include "ui/WindowMenus.h"

using namespace wob;
using wobtest::GameFlowTest;

// Each row starts from ClearKeys, so nothing held by the row before can leak in. The press must
// hold exactly the named button: held is -1 for keys that hold none, and since b starts at 0, -1
// never matches. Q and Home come through under their own virtual key numbers, 'Q' and 36.
TEST(KeyEvent, KeyTable)
{
    GameSettings = SettingsDefaults;
    struct Case {
        uint16_t vk;
        uint8_t code;
        int held; // PlayButton held while down, or -1
    } cases[] = {
        {VkSpace, KeySpace, BtnJump}, {VkControl, KeyCtrl, BtnRun}, {VkBack, KeyBackspace, -1},
        {VkReturn, KeyEnter, -1},     {VkEscape, KeyEsc, -1},       {VkLeft, KeyLeft, BtnLeft},
        {VkUp, KeyUp, BtnUp},         {VkRight, KeyRight, BtnRight}, {VkDown, KeyDown, BtnDown},
        {VkMinus, KeyMinus, -1},      {VkF1, KeyF1, -1},            {VkF2, KeyF2, -1},
        {'Q', 'Q', -1},               {VkHome, 36, -1},
    };
    for (const Case& c : cases) {
        ClearKeys();
        KeyEvent(c.vk, true);
        EXPECT_EQ(LastKeyCode, c.code) << c.vk;
        EXPECT_EQ(LastRawKey, c.vk);
        for (int b = 0; b < PlayButtonCount; ++b)
            EXPECT_EQ(HeldKeys[b], b == c.held) << c.vk << " button " << b;
        KeyEvent(c.vk, false);
        // A release is reported too: the same code with the KeyReleased bit added, so the last key
        // stays known after it goes up.
        EXPECT_EQ(LastKeyCode, c.code | KeyReleased);
        for (bool h : HeldKeys)
            EXPECT_FALSE(h);
    }
    // Shift, Alt and Tab leave everything alone.
    KeyEvent(VkReturn, true);
    // Enter was pressed just before so that both variables hold a known value; a modifier that
    // overwrote either one would show here.
    for (uint16_t vk : {VkShift, VkMenu, VkTab}) {
        KeyEvent(vk, true);
        EXPECT_EQ(LastKeyCode, KeyEnter);
        EXPECT_EQ(LastRawKey, VkReturn);
    }
}

// An assigned key is looked up before the fixed table. With jump on Up, the press gives the code
// of Space and holds only jump; were the table asked first, BtnUp would be held instead.
TEST(KeyEvent, AssignedKeysComeFirst)
{
    GameSettings = SettingsDefaults;
    GameSettings.JumpKey = VkUp; // jump with the Up arrow
    GameSettings.AccKey = VkInsert;
    ClearKeys();
    KeyEvent(VkUp, true);
    EXPECT_EQ(LastKeyCode, KeySpace);
    EXPECT_TRUE(HeldKeys[BtnJump]);
    EXPECT_FALSE(HeldKeys[BtnUp]);
    KeyEvent(VkInsert, true);
    EXPECT_EQ(LastKeyCode, KeyCtrl);
    EXPECT_TRUE(HeldKeys[BtnRun]);
    // Nothing is cleared between these presses, so holds add up, and opposite directions do not
    // cancel each other.
    KeyEvent(VkLeft, true);
    KeyEvent(VkRight, true);
    EXPECT_TRUE(HeldKeys[BtnLeft] && HeldKeys[BtnRight]);
    // A plain TEST has no TearDown to restore the global settings, so the changed keys are put
    // back by hand for the tests that follow.
    GameSettings = SettingsDefaults;
}

// With no typed character waiting, the scan code is looked up, and codes without a character, such
// as 53 and 1, give 0. A typed character wins over the code: 30 means 'A', yet gives 'w' until the
// key is released.
TEST(CharForKey, TypedCharacterThenScanCodes)
{
    ClearKeys();
    struct Case {
        uint8_t code;
        uint8_t ch;
    } cases[] = {{2, '1'}, {11, '0'}, {13, '='}, {16, 'Q'}, {27, ']'}, {30, 'A'}, {40, '\''},
                 {44, 'Z'}, {52, '.'}, {57, ' '},  {74, '-'}, {78, '+'}, {53, 0},   {1, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(CharForKey(c.code), c.ch) << int(c.code);
    SetTypedChar('w');
    EXPECT_EQ(CharForKey(30), 'w');
    EXPECT_EQ(CharForKey(30), 'w') << "a printable typed character stays until the key is released";
    KeyEvent('W', false);
    EXPECT_EQ(CharForKey(30), 'A');
    // Backspace, 8, is a control character: the first call hands it out and clears it. Asking with
    // code 0, which has no character of its own, makes the second call show that nothing is left.
    SetTypedChar(8);
    EXPECT_EQ(CharForKey(0), 8);
    EXPECT_EQ(CharForKey(0), 0) << "a control character is taken once";
}

TEST(RecordedInput, RunsAlternateFromReleased)
{
    // Down channel: runs of 3 and 4, then the end: a run of n gives n - 1
    // calls of its own state, and its last call already gives the next one.
    // Jump: a run of 1, so pressed on the very first call.
    uint8_t plain[1200] = {};
    // The plain recording is five channels of 240 bytes, each with room for 120 run lengths of 16
    // bits, low byte first. put(3, 0, 1) writes 1 at byte 720 and 0 at byte 721. Slots not written
    // stay 0, and a run of 0 ends the recording.
    auto put = [&plain](int channel, int run, uint16_t v) {
        plain[channel * 240 + run * 2] = static_cast<uint8_t>(v);
        plain[channel * 240 + run * 2 + 1] = static_cast<uint8_t>(v >> 8);
    };
    put(0, 0, 3);
    put(0, 1, 4);
    put(3, 0, 1);
    put(3, 1, 50);
    // These channels are not read below; a long first run keeps the end mark 0 out of their first
    // slot.
    for (int ch : {1, 2, 4})
        put(ch, 0, 60000);
    const std::vector<uint8_t> packed = EncodePackedStream(plain, sizeof plain);
    // Any value but 0 will do: it proves that StartPlayback itself resets the seed.
    GameRandomSeed = 1234;
    StartPlayback(packed.data(), packed.size());
    EXPECT_EQ(GameRandomSeed, 0u) << "recorded play repeats the same random numbers";
    EXPECT_TRUE(IsPlaying());
    EXPECT_TRUE(ReadButton(5, false)) << "jump pressed on the first control tick";
    // Traced for runs 3 and 4: calls 1 and 2 are released, call 3 ends the first run and already
    // gives pressed, calls 4 to 6 are pressed, and call 7 ends the second run and gives released.
    // Call 8 then meets the run of 0.
    const bool down[] = {false, false, true, true, true, true, false};
    for (bool d : down)
        EXPECT_EQ(ReadButton(2, true), d);
    EXPECT_TRUE(ReadButton(1, true)) << "up is never recorded";
    EXPECT_TRUE(IsPlaying());
    EXPECT_TRUE(ReadButton(2, true)) << "the recording is over: live again";
    EXPECT_FALSE(IsPlaying());
    // Jump's recorded run of 50 has barely begun and would still say pressed, so false here proves
    // that the end of one channel ends playback for the others too.
    EXPECT_FALSE(ReadButton(5, false));

    StartPlayback(packed.data(), packed.size());
    PausePlayback();
    EXPECT_TRUE(ReadButton(5, true)) << "paused: live";
    ResumePlayback();
    EXPECT_TRUE(IsPlaying());
    StopPlayback();
    EXPECT_FALSE(IsPlaying());
}

namespace {
// The test sets bits and the form reads them through PollJoystick on its next tick. Declare the
// pad before the form, so that it outlives the form that was built on it.
class PadDevice final : public ShellDevice {
public:
    void ShowError(const std::string&) override {}
    void Present() override {}
    uint8_t PollJoystick() override { return bits; }
    uint8_t bits = 0;
};
} // namespace

// Buttons 1 and 4 feed A, 2 and 3 feed B, and SwapButtons exchanges the two results, so pressing 1
// and 2 together looks the same either way.
TEST_F(GameFlowTest, JoystickBitsBecomeButtonsAAndB)
{
    struct Case {
        uint8_t bits;
        bool swap;
        bool a, b, left;
    } cases[] = {
        {JoyButton1, false, true, false, false},
        {JoyButton4, false, true, false, false},
        {JoyButton2, false, false, true, false},
        {JoyButton3, false, false, true, false},
        {JoyButton1 | JoyButton2, false, true, true, false},
        {JoyButton1 | JoyButton2, true, true, true, false},
        {JoyButton2, true, true, false, false},
        {JoyLeft, false, false, false, true},
    };
    for (const Case& c : cases) {
        // The framework has already run SetUp once and will run TearDown once more after the loop,
        // so both must bear being repeated.
        SetUp();
        PadDevice pad;
        TMainForm form(pad);
        GameSettings.SwapButtons = c.swap;
        pad.bits = c.bits;
        form.DXTimerTimer();
        EXPECT_EQ(LatchedJoystick.buttonA, c.a) << int(c.bits) << " swap " << c.swap;
        EXPECT_EQ(LatchedJoystick.buttonB, c.b) << int(c.bits) << " swap " << c.swap;
        EXPECT_EQ(LatchedJoystick.left, c.left);
        // The pad still reports the same bits, so this second tick must clear the latched buttons
        // because of the setting alone.
        GameSettings.UseJoystick = false;
        form.DXTimerTimer();
        EXPECT_FALSE(LatchedJoystick.buttonA || LatchedJoystick.buttonB) << "joystick switched off";
        TearDown();
    }
}

TEST_F(GameFlowTest, WindowRoutesWasdAndPause)
{
    PadDevice pad;
    TMainForm form(pad);
    form.FormKeyDown('W', false, false, false);
    EXPECT_EQ(LastKeyCode, KeyUp);
    EXPECT_TRUE(HeldKeys[BtnUp]);
    // The release has to be routed to Up just like the press; otherwise the button would stay
    // held.
    form.FormKeyUp('W');
    EXPECT_FALSE(HeldKeys[BtnUp]);
    KeyboardTyping = true; // a name is being typed: D is a letter, and quits play
    form.FormKeyDown('D', false, false, false);
    // 68 is the letter D itself, not the code of an arrow key.
    EXPECT_EQ(LastKeyCode, 68);

    // Pause counts up instead of toggling: the second press brings FrameSkip to 2, and the next
    // other key sets it back to 0.
    form.FormKeyDown(VkPause, false, false, false);
    form.FormKeyDown(VkPause, false, false, false);
    EXPECT_EQ(FrameSkip, 2);
    form.FormKeyDown('Q', false, false, false);
    EXPECT_EQ(FrameSkip, 0);
}

TEST(KeyChoices, NamesByLanguage)
{
    GameSettings = SettingsDefaults;
    EXPECT_STREQ(KeyChoiceName(32), "Space");
    GameSettings.Language = German;
    EXPECT_STREQ(KeyChoiceName(17), "Strg");
    GameSettings.Language = Spanish;
    EXPECT_STREQ(KeyChoiceName(38), "Flecha arriba");
    // 65, the letter A, is not among the choices. Its name is an empty string and not null, which
    // this comparison would tell apart.
    EXPECT_STREQ(KeyChoiceName(65), "");
    for (const KeyChoice& k : KeyChoices)
        EXPECT_TRUE(IsKeyChoice(k.virtualKey));
    GameSettings = SettingsDefaults;
}

namespace {
// The unnamed namespace is needed: the ImGui layer tests define a different class with this same
// name, and the two must not clash when linked together.
class QuietHost final : public MenuHost {
public:
    void SetFrameTimerEnabled(bool) override {}
    void CloseWindow() override {}
    bool IsFullScreen() const override { return false; }
    void ToggleFullScreen() override {}
    void SetWindowSize(uint8_t) override {}
    void SetGraphicsDriver(uint8_t) override {}
    // The one override that stores anything, because the Ctrl+H cases read the setting back.
    void SetHighResolution(uint8_t mode) override { GameSettings.HighResolution = mode; }
    void PictureLayoutChanged() override {}
    bool SoundDeviceReady() const override { return true; }
    bool StartSoundDevice() override { return true; }
    void StopSoundDevice() override {}
    void OpenWebPage(const std::string&) override {}
    void MenuBarShown(bool) override {}
    void SetCaption(const std::string&) override {}
};
} // namespace

TEST_F(GameFlowTest, CtrlKeysUseTheMenuHandlers)
{
    PadDevice pad;
    TMainForm form(pad);
    QuietHost host;
    WindowMenus menus(host);
    form.SetMenus(&menus);
    form.DXTimerTimer(); // the first tick brings the items in line with the settings
    ASSERT_TRUE(form.ShellStarted());
    // The values are taken after the first tick, and the checks compare against them, so the test
    // does not depend on the defaults.
    const bool music = GameSettings.PlayMusic;
    const bool sound = GameSettings.PlaySound;

    form.FormKeyDown('M', true, false, false);
    EXPECT_NE(GameSettings.PlayMusic, music);
    EXPECT_EQ(menus.Checked(miPlayMusic), GameSettings.PlayMusic);
    // S is the Down arrow outside name entry, so Ctrl+S does nothing there.
    form.FormKeyDown('S', true, false, false);
    EXPECT_EQ(GameSettings.PlaySound, sound);
    KeyboardTyping = true;
    form.FormKeyDown('S', true, false, false);
    EXPECT_NE(GameSettings.PlaySound, sound);
    KeyboardTyping = false;

    // Ctrl+H switches between 0 and 2 and leaves 1 as it is.
    struct Case {
        uint8_t before, after;
    } cases[] = {{0, 2}, {2, 0}, {1, 1}};
    for (const Case& c : cases) {
        GameSettings.HighResolution = c.before;
        form.FormKeyDown('H', true, false, false);
        EXPECT_EQ(GameSettings.HighResolution, c.after) << int(c.before);
    }
    const int16_t slowDown = GameSettings.SlowDown;
    form.FormKeyDown('H', true, false, false);
    EXPECT_EQ(GameSettings.SlowDown, slowDown) << "a key touches only its own setting";
}

TEST_F(GameFlowTest, GameMenuSettingsReachTheWindowOnTheNextTick)
{
    PadDevice pad;
    TMainForm form(pad);
    QuietHost host;
    WindowMenus menus(host);
    form.SetMenus(&menus);
    form.DXTimerTimer();
    ASSERT_TRUE(form.ShellStarted());
    menus.AddGraphicsDriverItems();

    // The rows share one form and run in order. Music goes off and then on, so at least one of the
    // two rows must bring a real change, whatever the setting was at the start.
    struct Case {
        const char* what;
        uint8_t page, action;
        bool (*mirrored)(const WindowMenus&);
    } cases[] = {
        {"music off", PageSound, ActMusicOff, [](const WindowMenus& m) { return !m.Checked(miPlayMusic); }},
        {"music on", PageSound, ActMusicOn, [](const WindowMenus& m) { return m.Checked(miPlayMusic); }},
        {"sounds off", PageSound, ActSoundsOff, [](const WindowMenus& m) { return !m.Checked(miPlaySounds); }},
        {"OpenGL", PageVideo, ActDriverOpenGL,
         [](const WindowMenus& m) { return m.Checked(miDriverOpenGL) && !m.Checked(miDriverDirectX); }},
        {"high quality", PageVideo, ActQualityHigh, [](const WindowMenus& m) { return m.Checked(miHighResolutionOn); }},
        {"low quality", PageVideo, ActQualityLow, [](const WindowMenus& m) { return m.Checked(miHighResolutionOff); }},
        {"Dutch", PageSettings, ActDutch, [](const WindowMenus& m) { return m.InstalledBar() == Dutch; }},
    };
    for (const Case& c : cases) {
        OpenMenu(c.page, c.action);
        form.DXTimerTimer();
        EXPECT_TRUE(c.mirrored(menus)) << c.what;
        // -1 means that no driver request is waiting: the tick that carried out the choice has
        // also used up its request, so it cannot be applied again on the next one.
        EXPECT_EQ(WindowRequests.driver, -1) << "taken: " << c.what;
    }
    ResetMenus();
}
