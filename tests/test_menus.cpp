// The game's own menus: the framed boxes, the page tree with its texts and
// initial cursors, the setting actions, the cursor's slide and the keys, the
// save-file items and the scrambled item texts.
#include "GameFlowFixture.h"

#include "data/Text.h"
#include "gameflow/Completion.h"
#include "gameflow/menus/FramedBox.h"
#include "gameflow/menus/MenuPages.h"
#include "gameflow/menus/Menus.h"
#include "gameflow/select/Pages.h"
#include "video/Font.h"

#include <string>
#include <vector>

using namespace wob;
using wobtest::GameFlowTest;

namespace {

// The screen, the menu, the sound queue and the settings are globals, so each test starts from an
// emptied menu with its pages registered and leaves it emptied again. Tests open a page with
// OpenMenu, drive it one frame at a time with MenuStep or Press, and then read the Menu fields,
// the queued sounds or the screen's pixels.
class MenuTest : public GameFlowTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so the menu is only touched while
        // the rest of the game's state stands.
        GameFlowTest::SetUp();
        InitScreen();
        ResetMenus();
        RegisterMenus();
        // Box widths are measured from the item texts, so nothing here can be tested without the
        // font. A failed assertion in SetUp makes the test body be skipped.
        ASSERT_TRUE(LoadFont());
        Flow.LogoInFontBuffer = false;
        // The shadow test reads its expected colour through this same table, with RemapColour.
        BuildRemapTable(-12, -12, -12);
        // Sounds() must list only what the test itself causes.
        ClearSounds();
    }
    void TearDown() override
    {
        ResetMenus();
        GameFlowTest::TearDown();
    }
    // MenuItemText gives one byte per character in the font's coding. The texts are turned into
    // UTF-8 here so that they compare with the accented literals of this source.
    std::vector<std::string> Items() const
    {
        std::vector<std::string> texts;
        for (int i = 0; i < Menu.ItemCount; ++i)
            texts.push_back(Utf8FromLatin1(MenuItemText(i)));
        return texts;
    }
    // The sounds asked for and not yet started: "sample/pitch".
    std::vector<std::string> Sounds() const
    {
        // Sample numbers count from 1 and a queue entry with sample 0 is empty, hence the test for
        // r.sample > 0 before WaveList is read at sample - 1. A request for wavFlute at -105 reads
        // "wavFlute/-105".
        std::vector<std::string> names;
        for (const SoundRequest& r : SoundQueue)
            if (r.sample > 0)
                names.push_back(WaveList[r.sample - 1].name + std::string("/") + std::to_string(r.frequency));
        return names;
    }
    // One menu frame with a key pressed just before it.
    void Press(uint16_t vk)
    {
        // The key goes down before the step and up after it, so exactly one MenuStep sees it held.
        // Tests that need a key held for several frames call KeyEvent themselves.
        KeyEvent(vk, true);
        MenuStep();
        KeyEvent(vk, false);
    }
    // Each page has its own entry in Menu.Cursor, so after a change of page this reads the cursor
    // of the new page, not of the one where the key was pressed.
    int Cursor() const { return Menu.Cursor[Menu.Page]; }
};

TEST_F(MenuTest, FramedBoxColoursEdgesCornersAndFillByStyle)
{
    // The meet colour belongs to the two corners where unlike edges join, bottom left and top
    // right. A fill of 7 is the background showing through: of these styles only the raised and
    // the sunken one paint their inside.
    struct Case {
        uint8_t style;
        uint8_t topLeft, top, bottom, bottomRight, innerTop, innerBottom, meet, fill;
    } cases[] = {
        {BoxRaised, 29, 28, 22, 21, 26, 24, 25, 25},
        {BoxSunken, 24, 23, 27, 26, 21, 29, 25, 16},
        {BoxLight, 63, 62, 60, 59, 61, 61, 61, 7},
        {BoxLightInner, 61, 61, 61, 61, 59, 63, 61, 7},
        {BoxFlat, 16, 16, 16, 16, 16, 16, 16, 7},
    };
    for (const Case& c : cases) {
        // Painted anew for each style, or the fill of the box before would pass for this one's.
        FillScreenRect(0, 0, 320, 200, 7); // a box without fill leaves this
        // The box covers columns 10 to 39 and rows 20 to 35, which is why the far edges are probed
        // at 39 and 35 and the first pixel outside at 40.
        DrawFramedBox(10, 20, 30, 16, c.style);
        SCOPED_TRACE(static_cast<int>(c.style));
        EXPECT_EQ(GetScreenPixel(10, 20), c.topLeft);
        EXPECT_EQ(GetScreenPixel(20, 20), c.top);
        EXPECT_EQ(GetScreenPixel(10, 30), c.top) << "left column as the top row";
        EXPECT_EQ(GetScreenPixel(20, 35), c.bottom);
        EXPECT_EQ(GetScreenPixel(39, 30), c.bottom) << "right column as the bottom row";
        EXPECT_EQ(GetScreenPixel(39, 35), c.bottomRight);
        EXPECT_EQ(GetScreenPixel(20, 21), c.innerTop);
        EXPECT_EQ(GetScreenPixel(20, 34), c.innerBottom);
        EXPECT_EQ(GetScreenPixel(10, 35), c.meet);
        EXPECT_EQ(GetScreenPixel(39, 20), c.meet);
        EXPECT_EQ(GetScreenPixel(20, 28), c.fill);
        EXPECT_EQ(GetScreenPixel(40, 28), 7) << "nothing right of the box";
    }
}

TEST_F(MenuTest, PagesShowTheirItemsInEveryLanguage)
{
    // The expected texts are UTF-8, as Items() returns them. A page only has to be listed in one
    // language; the main page is listed in all six.
    struct Case {
        uint8_t language;
        uint8_t page;
        std::vector<std::string> items;
    } cases[] = {
        {English, PageMain, {"START", "SETTINGS", "HIGH SCORES", "EXIT"}},
        {Dutch, PageMain, {"START", "OPTIES", "TOPSCORES", "EINDE"}},
        {German, PageMain, {"START", "EINSTELLUNGEN", "HÖCHSTE PUNKTE", "ENDE"}},
        {French, PageMain, {"COMMENCER", "OPTIONS", "HIGHSCORES", "FIN"}},
        {Italian, PageMain, {"GIOCA", "OPZIONI", "MAXI PUNTEGGIO", "FINE"}},
        {Spanish, PageMain, {"COMENZAR", "OPCIONES", "CUENTAS ALTAS", "TERMINAR"}},
        {French, PageLevelSet, {"ÉTAPES D'ENTRAÎNEMENT", "PRICIPALES ÉTAPES", "PROLONGATION"}},
        {English, PageSettings, {"VIDEO", "SOUND", "CONTROLS", "DIFFICULTY", "LANGUAGE"}},
        {German, PageVideo, {"GRAPHICS", "SCHIRMMODUS", "QUALITÄT"}},
        {Dutch, PageGraphics, {"DIRECTX", "OPENGL"}},
        {Spanish, PageLanguage, {"ENGLISH", "DEUTSCH", "FRANÇAIS", "ITALIANO", "ESPAÑOL", "NEDERLANDS"}},
        {Italian, PageDifficulty, {"FACILE", "NORMALE", "DIFFICILE"}},
        {English, PageControls, {"KEY FOR JUMPING", "KEY FOR ACCELERATION", "GAMEPAD", "GAMEPAD STICK", "SWAP BUTTONS"}},
        {French, PageButtons, {"ORDINAIRE", "BOURGEONS ÉCHANGE"}},
        {Spanish, PageSoundEffects, {"EFECTOS SONOROS ENCENDIDO", "EFECTOS SONOROS APAGADA"}},
        {German, PageInGame, {"FORTFAHREN", "BEENDEN"}},
        {English, PageTitleQuit, {"CONTINUE", "QUIT"}},
        {Dutch, PageErase, {"WIS BESTAND 1:   0%", "WIS BESTAND 2:   0%", "WIS BESTAND 3:   0%", "TERUG"}},
    };
    for (const Case& c : cases) {
        // The language is set before the page is opened, so that the page takes its texts in that
        // language.
        GameSettings.Language = c.language;
        OpenMenu(c.page, ActNone);
        SCOPED_TRACE("page " + std::to_string(c.page) + " language " + std::to_string(c.language));
        // The wide blank is byte 255, which becomes the two bytes C3 BF in UTF-8. Each pair is
        // replaced by one blank, so the plain blank after the colon and two pads give the three
        // blanks in "WIS BESTAND 1:   0%". The search ends because a blank never matches again.
        std::vector<std::string> shown = Items();
        // The save-file lines pad with the font's wide blank: show it as a blank.
        for (std::string& s : shown)
            for (size_t at; (at = s.find("\xC3\xBF")) != std::string::npos;)
                s.replace(at, 2, " ");
        EXPECT_EQ(shown, c.items);
    }
}

TEST_F(MenuTest, BoxIsSizedByTheWidestItemAndCentredBelowTheMiddle)
{
    for (uint8_t page : {PageMain, PageControls, PageLanguage, PageInGame}) {
        OpenMenu(page, ActNone);
        // The width is worked out again from the plain texts, so it also holds for pages whose
        // widest item is not the first.
        int widest = 0;
        for (int i = 0; i < Menu.ItemCount; ++i)
            widest = std::max(widest, TextWidth(MenuItemText(i)));
        EXPECT_EQ(Menu.BoxWidth, widest + 32) << int(page);
        // Each item takes 13 rows and 13 more are shared by top and bottom. The main page with 4
        // items is 65 rows high, and its top lies at (200 - 65) / 2 + 32 = 99.
        EXPECT_EQ(Menu.BoxHeight, Menu.ItemCount * 13 + 13);
        EXPECT_EQ(Menu.BoxX, (320 - Menu.BoxWidth) / 2);
        EXPECT_EQ(Menu.BoxY, (200 - Menu.BoxHeight) / 2 + 32);
        // Opening a page only lays the box out; it reaches the screen in a later call, such as
        // DrawMenuBox.
        EXPECT_FALSE(Menu.BoxDrawn);
    }
}

TEST_F(MenuTest, ItemTextsAreKeptScrambledAndDrawnPlain)
{
    OpenMenu(PageMain, ActNone);
    // Item 1 of the main page is SETTINGS in English. Its stored bytes are read with their length,
    // as a scrambled text cannot be trusted to end at a zero byte.
    const MenuItem& item = Menu.Items[1];
    EXPECT_NE(std::string(item.text, item.length), "SETTINGS") << "kept scrambled";
    EXPECT_EQ(MenuItemText(1), "SETTINGS");
    // The width of the scrambled bytes must equal that of the plain text, or a box measured from
    // the stored form would not fit what is drawn.
    EXPECT_EQ(ScrambledTextWidth({item.text, item.length}), TextWidth("SETTINGS"));
}

TEST_F(MenuTest, PagesOpenWithTheCursorTheSettingsChoose)
{
    // The set functions are lambdas without captures, so they convert to plain function pointers.
    struct Case {
        const char* what;
        void (*set)();
        uint8_t page;
        int cursor;
    } cases[] = {
        {"OpenGL driver", [] { GameSettings.Driver = 1; }, PageGraphics, 1},
        {"DirectX driver", [] { GameSettings.Driver = 0; }, PageGraphics, 0},
        {"high resolution off", [] { GameSettings.HighResolution = 0; }, PageQuality, 0},
        {"high resolution full screen only", [] { GameSettings.HighResolution = 1; }, PageQuality, 1},
        {"Italian", [] { GameSettings.Language = Italian; }, PageLanguage, 3},
        {"Dutch", [] { GameSettings.Language = Dutch; }, PageLanguage, 5},
        {"hard", [] { GameSettings.Difficulty = 2; }, PageDifficulty, 2},
        {"jump on the Up arrow", [] { GameSettings.JumpKey = VkUp; }, PageJumpKey, 1},
        {"always accelerate", [] { GameSettings.ReverseAcc = true; }, PageAcceleration, 1},
        {"gamepad off", [] { GameSettings.UseJoystick = false; }, PageGamepad, 1},
        {"up for jump", [] { GameSettings.UseUpForJump = true; }, PageStick, 1},
        {"swapped buttons", [] { GameSettings.SwapButtons = true; }, PageButtons, 1},
        {"windowed", [] { GameSettings.FullScreen = false; }, PageScreenMode, 1},
        {"full screen", [] { GameSettings.FullScreen = true; }, PageScreenMode, 0},
        {"music off", [] { GameSettings.PlayMusic = false; }, PageMusic, 1},
        {"sounds off", [] { GameSettings.PlaySound = false; }, PageSoundEffects, 1},
        {"expansion set", [] { Flow.ExpansionSet = true; }, PageLevelSet, 2},
        {"main set", [] { Flow.ExpansionSet = false; }, PageLevelSet, 1},
        {"erase page", [] {}, PageErase, 3},
    };
    for (const Case& c : cases) {
        // Each row starts from the default settings, but Flow is not part of them: ExpansionSet
        // stays true after its row, so the main set's row clears it itself.
        GameSettings = SettingsDefaults;
        c.set();
        // The cursor is chosen while the page opens, so the setting has to be in place before. The
        // erase page starts on item 3, the way back, and not on a file.
        OpenMenu(c.page, ActNone);
        EXPECT_EQ(Cursor(), c.cursor) << c.what;
    }
}

TEST_F(MenuTest, SettingActionsApplyAtOnceAndAreNotLeftPending)
{
    // Most rows look at GameSettings, but the driver and the screen mode are checked as requests
    // in WindowRequests, where 1 stands for OpenGL or full screen.
    struct Case {
        const char* what;
        uint8_t page, item; // confirmed on this page
        bool (*applied)();
    } cases[] = {
        {"German", PageLanguage, 1, [] { return GameSettings.Language == German; }},
        {"Spanish", PageLanguage, 4, [] { return GameSettings.Language == Spanish; }},
        {"jump on the Up arrow", PageJumpKey, 1, [] { return GameSettings.JumpKey == VkUp; }},
        {"always accelerate", PageAcceleration, 1, [] { return GameSettings.ReverseAcc && GameSettings.AccKey == VkControl; }},
        {"gamepad off", PageGamepad, 1, [] { return !GameSettings.UseJoystick; }},
        {"up for jump", PageStick, 1, [] { return GameSettings.UseUpForJump; }},
        {"swap buttons", PageButtons, 1, [] { return GameSettings.SwapButtons; }},
        {"high quality", PageQuality, 1, [] { return GameSettings.HighResolution == 2 && WindowRequests.highResolutionChanged; }},
        {"low quality", PageQuality, 0, [] { return GameSettings.HighResolution == 0 && WindowRequests.highResolutionChanged; }},
        {"OpenGL", PageGraphics, 1, [] { return WindowRequests.driver == 1; }},
        {"windowed", PageScreenMode, 1, [] { return WindowRequests.screenMode == 0; }},
        {"full screen", PageScreenMode, 0, [] { return WindowRequests.screenMode == 1; }},
        {"music off", PageMusic, 1, [] { return !GameSettings.PlayMusic && WindowRequests.musicChanged; }},
        {"sounds off", PageSoundEffects, 1, [] { return !GameSettings.PlaySound && WindowRequests.soundsChanged; }},
        {"expansion set", PageLevelSet, 2, [] { return Flow.ExpansionSet && Flow.SlotBase == 3; }},
    };
    for (const Case& c : cases) {
        GameSettings = SettingsDefaults;
        // Neither quality item sets 1: low gives 0 and high gives 2. Starting from 1 makes both of
        // them a real change.
        GameSettings.HighResolution = 1;
        ResetMenus();
        // Cleared so that the expansion row has to set the flag itself.
        Flow.ExpansionSet = false;
        OpenMenu(c.page, ActNone);
        // Written after OpenMenu, since opening the page places the cursor by the settings.
        Menu.Cursor[c.page] = c.item;
        Press(VkReturn);
        EXPECT_TRUE(c.applied()) << c.what;
        EXPECT_EQ(Menu.Action, ActNone) << c.what << ": a setting action is not left pending";
        // The page that follows comes from the item's own entry in the page table, which need not
        // be the parent that Esc leads to.
        EXPECT_EQ(Menu.Page, FindMenuPage(c.page)->items[c.item].page) << c.what;
    }
}

TEST_F(MenuTest, MusicIsOnlyReportedWhenItReallyChanges)
{
    // An action handed to OpenMenu is carried out as the page opens. Music is already on, so the
    // first action changes nothing and must not raise the flag; the second one does.
    GameSettings.PlayMusic = true;
    OpenMenu(PageSound, ActMusicOn);
    EXPECT_FALSE(WindowRequests.musicChanged);
    OpenMenu(PageSound, ActMusicOff);
    EXPECT_TRUE(WindowRequests.musicChanged);
}

TEST_F(MenuTest, GameFlowActionsStayPendingOnPage32)
{
    OpenMenu(PageMain, ActNone);
    Menu.Cursor[PageMain] = 2; // HIGH SCORES
    Press(VkReturn);
    // Unlike a setting, this action closes the menu and is kept in Menu.Action for the game flow
    // to pick up.
    EXPECT_EQ(Menu.Page, PageClosesWithAction);
    EXPECT_EQ(Menu.Action, ActHighScores);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"wavFlute/-105", "wavFlute/-110"}));
}

TEST_F(MenuTest, CursorSlidesTwelveFramesPerItemAndStopsSilentlyAtTheEnd)
{
    OpenMenu(PageMain, ActNone);
    DrawMenuBox();
    // Down is held through all 40 frames and the extra one below; it is let go at the end of the
    // test.
    KeyEvent(VkDown, true);
    std::vector<int> cursorAfterFrame;
    for (int frame = 0; frame < 40; ++frame) {
        MenuStep();
        cursorAfterFrame.push_back(Cursor());
    }
    // Frame 0 starts the slide; it arrives on frame 12, the next starts at once.
    EXPECT_EQ(cursorAfterFrame[11], 0);
    // Arrivals lie 13 frames apart, the starting frame and the twelve of the slide: frames 12, 25
    // and 38 for items 1, 2 and 3.
    EXPECT_EQ(cursorAfterFrame[12], 1);
    EXPECT_EQ(cursorAfterFrame[25], 2);
    EXPECT_EQ(cursorAfterFrame[38], 3);
    // The queue is not emptied during the run, so it still holds the note of every move and the
    // three can be counted together.
    const std::vector<std::string> asked = Sounds();
    const int moves = static_cast<int>(std::count(asked.begin(), asked.end(), "wavXylofoon/-110"));
    // Emptied so that any sound found below comes from the one extra frame.
    ClearSounds();
    MenuStep(); // on the last item: held Down does nothing
    EXPECT_EQ(Cursor(), 3);
    EXPECT_EQ(Menu.Slide, 0);
    EXPECT_TRUE(Sounds().empty());
    EXPECT_EQ(moves, 3);
    KeyEvent(VkDown, false);
}

TEST_F(MenuTest, UpComesFromTheJumpKeyWhenItIsTheUpArrow)
{
    // With Space as the jump key the arrow is a key of its own; with the arrow as the jump key the
    // same press arrives as a jump. Both must move the cursor up.
    for (uint16_t jumpKey : {uint16_t(VkSpace), uint16_t(VkUp)}) {
        GameSettings.JumpKey = jumpKey;
        // Drops key state left from the round before, which used another jump key.
        ClearKeys();
        OpenMenu(PageMain, ActNone);
        // Starts on item 2 so that there is an item above to slide to; a slide of -1 is upwards
        // and 0 is at rest.
        Menu.Cursor[PageMain] = 2;
        KeyEvent(VkUp, true);
        MenuStep();
        EXPECT_EQ(Menu.Slide, -1) << "jump key " << jumpKey;
        KeyEvent(VkUp, false);
    }
}

TEST_F(MenuTest, EscReturnsToTheParentWithTheBackSound)
{
    struct Case {
        uint8_t page, parent;
    } cases[] = {
        {PageScreenMode, PageSettings}, // not the video page its items go back to
        {PageGraphics, PageVideo},
        {PageErase, PageSaveFiles},
        {PageSettings, PageMain},
        {PageMain, PageNone},
        {PageInGame, PageNone},
    };
    for (const Case& c : cases) {
        OpenMenu(c.page, ActNone);
        // Leaves only the two notes of going back, not those of the previous row.
        ClearSounds();
        Press(VkEscape);
        EXPECT_EQ(Menu.Page, c.parent) << int(c.page);
        EXPECT_EQ(LastKeyCode, KeyEsc | KeyReleased) << "the key was used up before its release";
        EXPECT_EQ(Sounds(), (std::vector<std::string>{"wavXylofoon/-98", "wavXylofoon/-93"}));
    }
}

TEST_F(MenuTest, CursorIsDrawnAtItsItemAndTheOldOneErased)
{
    OpenMenu(PageMain, ActNone);
    DrawMenuBox();
    MenuStep();
    // The cursor picture starts 8 columns and 6 rows inside the box at item 0, and 13 rows lower
    // for each further item.
    const int x = Menu.BoxX + 8, y = Menu.BoxY + 6;
    for (int row = 0; row < MenuCursorSize; ++row)
        for (int col = 0; col < MenuCursorSize; ++col)
            ASSERT_EQ(GetScreenPixel(x + col, y + row), MenuCursorPicture[row * MenuCursorSize + col]);
    // Set directly, without a slide, so one step has to erase at item 0 and draw at item 2, 26
    // rows lower. The probe is the picture's first column in its third row: 25 is the fill of a
    // raised box, 55 the cursor.
    Menu.Cursor[PageMain] = 2;
    MenuStep();
    EXPECT_EQ(GetScreenPixel(x, y + 2), 25) << "the old cursor is gone";
    EXPECT_EQ(GetScreenPixel(x, y + 26 + 2), 55);
}

TEST_F(MenuTest, SaveFileItemsShowPercentageAndCompletionStar)
{
    // Half the coins and an advance of 16 are written to all 18 stages of slot 1, so its share is
    // 50 % and its last stage counts as finished, which earns the star.
    StageRecord half;
    half.coinTotal = 10;
    half.coins = 5;
    half.advance = 16;
    for (int c = 0; c < 6; ++c)
        for (int r = 0; r < 3; ++r)
            WriteStageRecord(1, r, c, half); // slot 1: 50 % everywhere, last stage finished
    // Only the first stage of slot 2 is written. The percentage is cut, not rounded (5.55 gives
    // 5), and there is no star.
    StageRecord full = half;
    full.coins = 10;
    WriteStageRecord(2, 0, 0, full); // slot 2: 100 / 18 = 5 %

    // Files count from 1, so file 2 is slot 1. Pads of byte 255 fill the number to three places.
    // The literals are split after \xFF because a hex escape would swallow the digits that follow.
    struct Case {
        uint8_t language;
        int file;
        bool erase;
        const char* text;
    } cases[] = {
        {English, 1, false, "FILE 1: \xFF\xFF" "0%"},
        {English, 2, false, "FILE 2: \xFF" "50% *"},
        {English, 3, false, "FILE 3: \xFF\xFF" "5%"},
        {French, 2, false, "FICHIER 2 : \xFF" "50% *"},
        {German, 3, true, "L\xD6SCHE DATEI 3: \xFF\xFF" "5%"},
    };
    for (const Case& c : cases) {
        GameSettings.Language = c.language;
        EXPECT_EQ(SaveSlotItemText(c.file, c.erase), c.text);
    }
}

TEST_F(MenuTest, ErasingClearsTheSlotAtOnceAndTheListReadsZero)
{
    // The expansion set's files start at slot 3, so item 1, file 2, is slot 4. Slot 0 gets the
    // same record to show that the other set is left alone.
    Flow.SlotBase = 3;
    StageRecord r;
    r.coinTotal = 4;
    r.coins = 4;
    r.advance = 16;
    WriteStageRecord(4, 0, 0, r);
    WriteStageRecord(0, 0, 0, r);
    OpenMenu(PageErase, ActNone);
    Menu.Cursor[PageErase] = 1;
    // One key press erases and goes back to the file list, whose text must already be built from
    // the emptied slot.
    Press(VkReturn);
    EXPECT_EQ(Menu.Page, PageSaveFiles);
    EXPECT_EQ(SlotPercent(4), 0);
    EXPECT_EQ(ReadStageRecord(0, 0, 0).advance, 16) << "the other level set's slot stays";
    EXPECT_EQ(Utf8FromLatin1(MenuItemText(1)), "FILE 2: ÿÿ0%");
}

TEST_F(MenuTest, BoxCastsADarkenedShadow)
{
    // The shadow darkens what lies under it instead of painting a fixed colour, so a plain
    // background of 40 makes the expected result RemapColour(40).
    FillScreenRect(0, 0, 320, 200, 40);
    OpenMenu(PageInGame, ActNone);
    DrawMenuBox();
    // These are the first column and row outside the box. The shadow is found at right + 1 and
    // bottom + 2, and is over by right + 3.
    const int right = Menu.BoxX + Menu.BoxWidth, bottom = Menu.BoxY + Menu.BoxHeight;
    EXPECT_EQ(GetScreenPixel(right + 1, Menu.BoxY + 10), RemapColour(40));
    EXPECT_EQ(GetScreenPixel(right + 1, Menu.BoxY + 1), 40) << "the shadow starts 3 rows down";
    EXPECT_EQ(GetScreenPixel(Menu.BoxX + 10, bottom + 2), RemapColour(40));
    EXPECT_EQ(GetScreenPixel(right + 3, Menu.BoxY + 10), 40);
    EXPECT_TRUE(Menu.BoxDrawn);
}

} // namespace
