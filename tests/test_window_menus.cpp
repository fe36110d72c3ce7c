// The window's six menu bars: every caption, access letters and shortcuts,
// check marks mirrored across the languages, and the handlers seen through a
// fake window: pause, slow down, sizes, drivers, music and sound switches,
// help documents, home page and About box.
#include "audio/Music.h"
#include "data/Archive.h"
#include "data/Settings.h"
#include "ui/WindowMenus.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace wob;

namespace {

// Stands in for the real window. Requests are appended to calls as short texts, so a test can
// compare what was asked for and in what order. The two queries answer from plain flags that a
// test sets, and leave no entry in the list.
class FakeHost final : public MenuHost {
public:
    // The comma expression updates the flag and the log together: timerEnabled gives the present
    // state, while the entries in calls show how often the timer was switched.
    void SetFrameTimerEnabled(bool enabled) override { timerEnabled = enabled, calls.push_back(enabled ? "timer on" : "timer off"); }
    void CloseWindow() override { calls.push_back("close"); }
    bool IsFullScreen() const override { return fullScreen; }
    // Only the wish is recorded; fullScreen keeps its value. A test that wants the mode to change
    // sets fullScreen itself and then calls FullScreenChanged.
    void ToggleFullScreen() override { calls.push_back("toggle full screen"); }
    void SetWindowSize(uint8_t size) override { calls.push_back("size " + std::to_string(size)); }
    void SetGraphicsDriver(uint8_t driver) override { calls.push_back("driver " + std::to_string(driver)); }
    void SetHighResolution(uint8_t mode) override { calls.push_back("high resolution " + std::to_string(mode)); }
    void PictureLayoutChanged() override { calls.push_back("picture layout"); }
    bool SoundDeviceReady() const override { return soundReady; }
    // soundWorks decides the outcome and soundReady follows it, so after a failed start
    // SoundDeviceReady still answers false.
    bool StartSoundDevice() override
    {
        calls.push_back("start sound");
        soundReady = soundWorks;
        return soundWorks;
    }
    // After this SoundDeviceReady answers false until a start succeeds, as with a device that has
    // really been closed.
    void StopSoundDevice() override
    {
        calls.push_back("stop sound");
        soundReady = false;
    }
    void OpenWebPage(const std::string& address) override { calls.push_back("open " + address); }
    void MenuBarShown(bool shown) override { calls.push_back(shown ? "bar shown" : "bar removed"); }
    // Kept in a field and not logged, so setting a caption adds nothing to the call lists that
    // tests compare in full.
    void SetCaption(const std::string& caption) override { this->caption = caption; }

    // Grows until a test clears it. A test that counts the calls of one step must clear it just
    // before that step.
    std::vector<std::string> calls;
    bool timerEnabled = true;
    bool fullScreen = false;
    bool soundReady = true;
    // soundReady is the present state of the device; soundWorks is the answer the next
    // StartSoundDevice will give.
    bool soundWorks = true;
    std::string caption;
};

// GoogleTest builds a new fixture object for each test, so host and menus start fresh. The
// settings, the music state and the program directory are globals that outlive it, which is why
// they are put back before or after each test.
class Menus : public ::testing::Test {
protected:
    // The menus member is already constructed when SetUp runs. A test that needs its check marks
    // to agree with settings changed from here on must set or refresh them itself.
    void SetUp() override
    {
        GameSettings = SettingsDefaults;
        ResetMusic();
        // Set after ResetMusic, so a test starts with the music on whatever the reset leaves
        // behind.
        MusicOn = true;
    }
    // Runs even when an ASSERT has ended a test early. HelpDocuments points the program directory
    // at a temporary folder and deletes it, so without the last line later tests in the same
    // process would look for the game's files there.
    void TearDown() override
    {
        GameSettings = SettingsDefaults;
        ResetMusic();
        SetProgramDir(WOB_GAME_DIR);
    }
    // Every row's check mark, enabled and shown state are the same on all six bars.
    void ExpectMirrored(const char* after)
    {
        // Bar 0 is the reference: if bars 1 to 5 each equal it, they also equal one another. The
        // text in after names the step in a failure message.
        for (int i = 0; i < MenuItemCount; ++i)
            for (int l = 1; l < 6; ++l) {
                EXPECT_EQ(menus.Bar(l).checked[i], menus.Bar(0).checked[i]) << after << ": row " << i << ", bar " << l;
                EXPECT_EQ(menus.Bar(l).enabled[i], menus.Bar(0).enabled[i]) << after << ": row " << i << ", bar " << l;
                EXPECT_EQ(menus.Bar(l).visible[i], menus.Bar(0).visible[i]) << after << ": row " << i << ", bar " << l;
            }
    }
    // Must stay above menus. Members are built in the order they are declared and menus is handed
    // this object; they are destroyed in reverse, so the host also outlives its user.
    FakeHost host;
    WindowMenus menus{host};
};

} // namespace

// Needs no window, only the static table. The first loop compares captions with texts written out
// here; the second walks the whole table for rules that hold whatever the wording.
TEST(MenuData, EveryCaptionInSixLanguages)
{
    struct Row {
        MenuItemId id;
        const char* captions[6];
    } rows[] = {
        {miGame, {"&Game", "&Spel", "&Spiel", "&Jeu", "&Gioco", "&Juego"}},
        {miPause, {"&Pause", "&Pauze", "&Pause", "&Pause", "&Pausa", "&Pausa"}},
        {miSlowDown, {"&Slow Down", "&Langzaam", "&Langsam", "&Lent", "&Lento", "&Lento"}},
        {miExit, {"E&xit", "&Afsluiten", "&Beenden", "&Fin", "&Fine", "&Terminar"}},
        {miView, {"&View", "&Beeld", "&Bild", "&Vue", "&Vista", "&Vista"}},
        {miGraphics, {"&Graphics", "&Graphics", "&Graphics", "&Graphics", "&Graphics", "&Graphics"}},
        {miFullScreen, {"&Full Screen", "&Volledig Scherm", "&Vollbildschirm", "&Plein Écran", "&Schermo intero", "Pantalla &Completa"}},
        {miWindowSize, {"Set Window &Size", "&Grootte Venster", "&Fenstergröße", "&Taille de Fenêtre", "&Formato della Finestra", "&Tamaño de Ventana"}},
        {miSmall, {"&Small", "&Klein", "&Klein", "&Petit", "&Piccolo", "&Pequeño"}},
        {miNormal, {"&Normal", "&Normaal", "&Normal", "&Normal", "&Normale", "&Normal"}},
        {miMaximized, {"&Maximized", "&Maximaal", "&Maximal", "&Maximisé", "&Grande", "&Maximizado"}},
        {miParallaxBackgrounds, {"Parallax &Backgrounds", "&Achtergronden", "Parallaxe &Hintergründe", "Parallaxe &Fond Éteinte", "&Immagine dello Sfondo", "&Imagen de Fondo Apagada"}},
        {miHighResolution, {"&High Resolution Graphics", "&Hoge Resolutie", "&Höhere Auflösung Graphiken", "Graphiques de &Haute Résolution", "Grafici di &Alta Risoluzione", "Gráficos de &Alta Resolución"}},
        {miHighResolutionOn, {"&On (Slow)", "&Aan (Langzaam)", "&An (Langsam)", "&On (Lent)", "&Attivo (Lento)", "&Si (Lento)"}},
        {miHighResolutionOff, {"O&ff", "&Uit", "&Aus", "O&ff", "&Disattivato", "&No"}},
        {miIntegerScaling, {"&Integer Scaling (Full Screen)", "&Pixelperfect Schalen (Volledig Scherm)", "Ganzzahlige &Skalierung (Vollbild)", "Échelle &Entière (Plein Écran)", "&Ridimensionamento Intero (Schermo Intero)", "&Escalado Entero (Pantalla Completa)"}},
        {miAspectCorrection, {"Correct &Aspect Ratio (4:3)", "&Beeldverhouding 4:3", "&Bildformat 4:3", "Format d'&Image 4:3", "&Proporzioni 4:3", "&Proporción 4:3"}},
        {miSound, {"&Sound", "&Geluid", "&Sound", "&Son", "&Suono", "&Sonido"}},
        {miPlayMusic, {"Play &Music", "&Muziek", "&Musik", "&Musique", "&Musica", "&Música"}},
        {miPlaySounds, {"Play &Sounds", "&Geluidseffecten", "&Sound Effekte", "&Effets de Son", "Effetti &Sonori", "Efectos &Sonoros"}},
        {miHelp, {"&Help", "&Help", "&Hilfe", "&Aide", "&Aiuto", "&Ayuda"}},
        {miInformation, {"&Information", "&Informatie", "&Informationen (English)", "&Information (Anglais)", "&Informazione (Inglese)", "&Información (Inglés)"}},
        {miQuestions, {"Frequently Asked &Questions", "Veel-gestelde &Vragen", "&Häufig gestellte Fragen (English)", "&Questions Fréquemment Posées (Anglais)", "&Domande Più Frequenti (Inglese)", "&Preguntas Frecuentes (Inglés)"}},
        {miLicence, {"&License Agreement", "&Licentie", "&Lizenzvereinbarung (English)", "Accord de &Licence (Anglais)", "&Accordo di Autorizzazione (Inglese)", "&Acuerdo de Licencia (Inglés)"}},
        {miAbout, {"&About...", "&Info...", "&Info...", "&Info...", "&Informazioni...", "&Info..."}},
    };
    // EXPECT_STREQ compares the characters and not the pointers. Accented letters are compared
    // byte by byte, so this file and the one with the table must use the same encoding.
    for (const Row& row : rows)
        for (int l = 0; l < 6; ++l)
            EXPECT_STREQ(MenuItems[row.id].captions[l], row.captions[l]) << "row " << int(row.id) << ", language " << l;

    // The table is indexed by its ids; every item and menu has a caption
    // with an access letter in every language (the driver names excepted).
    for (int i = 0; i < MenuItemCount; ++i) {
        // MenuItems[id] is used as a direct lookup, in the loop above too. A row inserted out of
        // step with the enumeration would silently give another item's caption, and the id check
        // below catches that.
        const MenuItemDef& item = MenuItems[i];
        EXPECT_EQ(item.id, i);
        // Separators have no caption to choose by letter, and the two driver names are shown as
        // they are.
        if (item.kind == MenuItemKind::Separator || item.id == miDriverDirectX || item.id == miDriverOpenGL)
            continue;
        // MenuAccessLetter answers 0 when a caption has no usable letter, so this fails for a
        // translation whose & was forgotten.
        for (int l = 0; l < 6; ++l)
            EXPECT_NE(MenuAccessLetter(item.captions[l]), 0) << "row " << i << ", language " << l;
    }
}

TEST(MenuData, StructureSeparatorsAndShortcuts)
{
    // The items of each menu in order, separators as "-".
    auto items = [](uint8_t parent) {
        // The table is flat and a row names its parent, so the order of rows in the table is the
        // order within a menu. Each entry, the last one too, ends in a semicolon: the Game menu
        // gives "Pause;-;Slow Down;-;Exit;".
        std::string s;
        for (const MenuItemDef& item : MenuItems)
            if (item.parent == parent)
                s += (item.kind == MenuItemKind::Separator ? std::string("-") : MenuCaptionText(item.captions[0])) + ";";
        return s;
    };
    // Rows without a parent are the titles on the bar itself.
    EXPECT_EQ(items(NoMenuParent), "Game;View;Sound;Help;");
    EXPECT_EQ(items(miGame), "Pause;-;Slow Down;-;Exit;");
    EXPECT_EQ(items(miView), "Graphics;Full Screen;Set Window Size;-;Parallax Backgrounds;High Resolution Graphics;"
                             "Integer Scaling (Full Screen);Correct Aspect Ratio (4:3);");
    EXPECT_EQ(items(miGraphics), "DirectX;OpenGL;");
    EXPECT_EQ(items(miWindowSize), "Small;Normal;Maximized;");
    // Full Screen Only is listed although InitialBars finds it hidden: the table holds the rows,
    // while being visible is a state of each bar. The same goes for the two drivers above.
    EXPECT_EQ(items(miHighResolution), "On (Slow);Full Screen Only;Off;");
    EXPECT_EQ(items(miSound), "Play Music;Play Sounds;");
    EXPECT_EQ(items(miHelp),
              "Information;Frequently Asked Questions;License Agreement;-;Wobbert II on the Web;-;About...;");

    // One expected shortcut: the key code, the exact set of modifier bits, and the text that
    // stands for it.
    struct Key {
        MenuItemId id;
        uint16_t vk;
        uint8_t mods;
        const char* text;
    } keys[] = {
        {miPause, 'P', ModCtrl, "Ctrl+P"},        {miSlowDown, 'L', ModCtrl, "Ctrl+L"},
        {miExit, 115, ModAlt, "Alt+F4"},          {miFullScreen, 13, ModAlt, "Alt+Enter"},
        {miParallaxBackgrounds, 'B', ModCtrl, "Ctrl+B"}, {miPlayMusic, 'M', ModCtrl, "Ctrl+M"},
        {miPlaySounds, 'N', ModCtrl, "Ctrl+N"},
    };
    // Counting the rows that have a key guards the other direction. The loop below finds a listed
    // shortcut that is missing or wrong; the count finds one added to the table but not to this
    // list.
    int withShortcut = 0;
    for (const MenuItemDef& item : MenuItems)
        withShortcut += item.shortcut.virtualKey != 0;
    EXPECT_EQ(withShortcut, static_cast<int>(std::size(keys)));
    for (const Key& k : keys) {
        EXPECT_EQ(MenuItems[k.id].shortcut.virtualKey, k.vk);
        EXPECT_EQ(MenuItems[k.id].shortcut.modifiers, k.mods);
        EXPECT_STREQ(MenuItems[k.id].shortcut.text, k.text);
    }
}

// Three helpers read the same caption: one gives the text without its marker, one the letter in
// upper case, one the place of that letter in the stripped text.
TEST(MenuData, AccessLetters)
{
    struct Case {
        const char* caption;
        const char* text;
        char letter;
        // Counted in bytes of the stripped text, not in characters, and -1 when there is no
        // letter. "Pantalla " takes 9 bytes, so its C is at 9; "Gráficos de " has 12 characters
        // but 13 bytes, so its A is at 13.
        int offset;
    } cases[] = {
        {"&Game", "Game", 'G', 0},
        {"E&xit", "Exit", 'X', 1},
        {"Pantalla &Completa", "Pantalla Completa", 'C', 9},
        {"Gráficos de &Alta Resolución", "Gráficos de Alta Resolución", 'A', 13}, // á is two bytes
        {"Fish && &Chips", "Fish & Chips", 'C', 7},
        {"No letter", "No letter", 0, -1},
        {"Trailing &", "Trailing ", 0, -1},
        {"", "", 0, -1},
    };
    // A doubled & stands for one real & and marks no letter: "Fish && &Chips" becomes "Fish &
    // Chips" with C at 7. A single & at the very end is dropped and gives no letter.
    for (const Case& c : cases) {
        EXPECT_EQ(MenuCaptionText(c.caption), c.text) << c.caption;
        EXPECT_EQ(MenuAccessLetter(c.caption), c.letter) << c.caption;
        EXPECT_EQ(MenuAccessOffset(c.caption), c.offset) << c.caption;
    }
}

// Checks the state straight after construction, before any handler has run.
TEST_F(Menus, InitialBars)
{
    // -1 stands for no bar at all; 0 to 5 are the languages.
    EXPECT_EQ(menus.InstalledBar(), -1);
    EXPECT_TRUE(menus.Checked(miParallaxBackgrounds));
    // These rows exist but start hidden; the driver rows appear once AddGraphicsDriverItems is
    // called.
    EXPECT_FALSE(menus.Bar(0).visible[miHighResolutionFullScreenOnly]);
    EXPECT_FALSE(menus.Bar(0).visible[miDriverDirectX]);
    ExpectMirrored("start");
}

// The steps run one after another on the same object, so each starts from what the earlier ones
// left. Comparing the bars after each step names the first handler that forgot one of them.
TEST_F(Menus, HandlersKeepTheBarsMirrored)
{
    // Called first so that the driver rows are shown and take part in the comparisons that follow.
    menus.AddGraphicsDriverItems();
    struct Step {
        const char* what;
        // A pointer to a member function without arguments, so one loop can run them all. The
        // calls that take arguments come after the loop.
        void (WindowMenus::*handler)();
    } steps[] = {
        {"slow down", &WindowMenus::SlowDown1Click},
        {"parallax", &WindowMenus::ParallaxBackgrounds1Click},
        {"on", &WindowMenus::On1Click},
        {"off", &WindowMenus::Off1Click},
        {"music", &WindowMenus::OptionMusicClick},
        {"sound", &WindowMenus::OptionSoundClick},
        {"sound again", &WindowMenus::OptionSoundClick},
        {"full screen only", &WindowMenus::FullScreenOnly1Click},
        {"sync music", &WindowMenus::SyncMusicItem},
        {"toggle high resolution", &WindowMenus::ToggleHighResolution},
    };
    for (const Step& s : steps) {
        (menus.*s.handler)();
        ExpectMirrored(s.what);
    }
    menus.SetGraphicsDriverClick(miDriverOpenGL);
    ExpectMirrored("driver");
    menus.SetBackgroundItem(false, false);
    ExpectMirrored("background item");
    menus.FullScreenChanged(true);
    ExpectMirrored("full screen");
}

// Each row puts one setting to a starting value, runs one handler, and then checks the setting,
// one check mark and what the window was asked to do. Rows are independent, as the loop resets the
// state before each.
TEST_F(Menus, SettingSwitches)
{
    struct Case {
        const char* what;
        void (WindowMenus::*handler)();
        // Plain int, so that one table can serve settings stored as int16_t, uint8_t and bool.
        int before;
        int after;
        MenuItemId item;      // its check mark afterwards
        // The size rows expect false: choosing a size leaves no check mark on its row. High
        // resolution has the values 0, 1 and 2, and 1 (full screen only) marks the On row.
        bool checked;
        // Null means the window must not be asked for anything, as when Ctrl+H finds the value 1
        // and leaves it there.
        const char* call;     // what the window was asked to do, if anything
    } cases[] = {
        {"slow down on", &WindowMenus::SlowDown1Click, 0, 1, miSlowDown, true, nullptr},
        {"slow down off", &WindowMenus::SlowDown1Click, 1, 0, miSlowDown, false, nullptr},
        {"slow down of another value goes off", &WindowMenus::SlowDown1Click, 5, 0, miSlowDown, false, nullptr},
        {"parallax off", &WindowMenus::ParallaxBackgrounds1Click, 1, 0, miParallaxBackgrounds, false, nullptr},
        {"high resolution on", &WindowMenus::On1Click, 0, 2, miHighResolutionOn, true, "high resolution 2"},
        {"high resolution off", &WindowMenus::Off1Click, 2, 0, miHighResolutionOff, true, "high resolution 0"},
        {"full screen only shows On checked", &WindowMenus::FullScreenOnly1Click, 0, 1, miHighResolutionOn, true,
         "high resolution 1"},
        {"Ctrl+H from off", &WindowMenus::ToggleHighResolution, 0, 2, miHighResolutionOn, true, "high resolution 2"},
        {"Ctrl+H from on", &WindowMenus::ToggleHighResolution, 2, 0, miHighResolutionOff, true, "high resolution 0"},
        {"Ctrl+H leaves full screen only alone", &WindowMenus::ToggleHighResolution, 1, 1, miHighResolutionOff, false,
         nullptr},
        {"small", &WindowMenus::Small1Click, 1, 0, miSmall, false, "size 0"},
        {"normal", &WindowMenus::Normal1Click, 0, 1, miNormal, false, "size 1"},
        {"maximized", &WindowMenus::Maximized1Click, 1, 2, miMaximized, false, "size 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Settings, bars and call list all go back to a known state, so the order of the rows in
        // the table doesn't matter.
        GameSettings = SettingsDefaults;
        menus.ResetMenus();
        host.calls.clear();
        // Each case reads and writes the one setting its handler is about.
        int16_t* value16 = nullptr;
        // The settings differ in type, so there is one pointer for each type. Exactly one of the
        // three ends up set, and that one is used to write the value before and read it after.
        uint8_t* value8 = nullptr;
        bool* flag = nullptr;
        // The row's item decides which setting is meant. Whatever is not slow down, parallax or a
        // size falls through to HighResolution, so a new row about some other setting needs a
        // branch of its own.
        if (c.item == miSlowDown)
            value16 = &GameSettings.SlowDown;
        else if (c.item == miParallaxBackgrounds)
            flag = &GameSettings.Background;
        else if (c.item == miSmall || c.item == miNormal || c.item == miMaximized)
            value8 = &GameSettings.Size;
        else
            value8 = &GameSettings.HighResolution;
        if (value16)
            *value16 = static_cast<int16_t>(c.before);
        if (value8)
            *value8 = static_cast<uint8_t>(c.before);
        // The mark is set along with the setting, so the click starts from a bar that agrees with
        // it.
        if (flag) {
            *flag = c.before != 0;
            menus.SetChecked(miParallaxBackgrounds, *flag);
        }
        (menus.*c.handler)();
        // Reads back through the pointer that was set; a bool becomes 0 or 1 and so compares with
        // the table.
        const int after = value16 ? *value16 : value8 ? *value8 : *flag;
        EXPECT_EQ(after, c.after);
        EXPECT_EQ(menus.Checked(c.item), c.checked);
        if (c.call) {
            // An ASSERT, because the next line would index an empty list if the window had not
            // been called. Exactly one call is allowed: going from 0 to 2 must give "high
            // resolution 2" and nothing else.
            ASSERT_EQ(host.calls.size(), 1u);
            EXPECT_EQ(host.calls[0], c.call);
        } else {
            EXPECT_TRUE(host.calls.empty());
        }
    }
}

// The display options: their letters are free in the View menu of every
// language, a click flips the setting and the check mark on all six bars
// and has the picture placed anew; the marks follow the settings read.
TEST_F(Menus, DisplayOptionsInTheViewMenu)
{
    // Two rows of one open menu sharing a letter would make that letter ambiguous, so both options
    // are compared with their neighbours in each language. As both are in the View menu, they are
    // compared with each other too.
    for (MenuItemId id : {miIntegerScaling, miAspectCorrection})
        for (int l = 0; l < 6; ++l)
            for (const MenuItemDef& other : MenuItems)
                if (other.parent == miView && other.id != id && other.kind != MenuItemKind::Separator)
                    EXPECT_NE(MenuAccessLetter(other.captions[l]), MenuAccessLetter(MenuItems[id].captions[l]))
                        << MenuItems[id].captions[l] << " / " << other.captions[l];

    const struct {
        MenuItemId item;
        void (WindowMenus::*handler)();
        // A pointer to a data member: GameSettings.*c.setting picks the field, so the same loop
        // body serves both options.
        bool Settings::*setting;
    } cases[] = {
        {miIntegerScaling, &WindowMenus::IntegerScaling1Click, &Settings::IntegerScaling},
        {miAspectCorrection, &WindowMenus::AspectCorrection1Click, &Settings::AspectCorrection},
    };
    for (const auto& c : cases) {
        GameSettings = SettingsDefaults;
        menus.ResetMenus();
        // Carries the settings over to the check marks. It is needed after settings are written
        // directly, since only a handler changes both.
        menus.RefreshDisplayChecks();
        EXPECT_FALSE(menus.Checked(c.item));
        // Two clicks, the first switching the option on and the second switching it off again.
        for (bool expected : {true, false}) {
            host.calls.clear();
            (menus.*c.handler)();
            EXPECT_EQ(GameSettings.*c.setting, expected);
            for (int l = 0; l < 6; ++l)
                EXPECT_EQ(menus.Bar(l).checked[c.item], expected) << "language " << l;
            // The whole list is compared, so a click must ask for the new layout once and for
            // nothing else.
            EXPECT_EQ(host.calls, std::vector<std::string>{"picture layout"});
        }
        EXPECT_FALSE(GameSettings.IntegerScaling || GameSettings.AspectCorrection) << "the other one is left alone";
        // The setting is written behind the menu's back, as when settings are read from disk.
        // After the refresh the mark shows it, and a click by item id then switches it off.
        GameSettings.*c.setting = true;
        menus.RefreshDisplayChecks();
        EXPECT_TRUE(menus.Checked(c.item));
        menus.Click(c.item);
        EXPECT_FALSE(GameSettings.*c.setting);
    }
}

// Two clicks bring the mark in line with the setting and leave the setting as it was: 0 goes to 1
// and back without a mark, 1 goes to 0 and back with one. This holds for 0 and 1 only; 5 would go
// to 0 and then to 1.
TEST_F(Menus, SlowDownTwiceAtStartUpShowsTheSetting)
{
    for (int16_t value : {0, 1}) {
        GameSettings.SlowDown = value;
        menus.SlowDown1Click();
        menus.SlowDown1Click();
        EXPECT_EQ(GameSettings.SlowDown, value);
        EXPECT_EQ(menus.Checked(miSlowDown), value == 1);
    }
}

// The setting, MusicOn and the gain must move together on each click, off and then on again.
TEST_F(Menus, MusicSwitch)
{
    GameSettings.PlayMusic = true;
    menus.SyncMusicItem(); // as on the first tick: item and device follow the setting
    EXPECT_TRUE(menus.Checked(miPlayMusic));
    EXPECT_TRUE(MusicOn);
    menus.OptionMusicClick();
    EXPECT_FALSE(GameSettings.PlayMusic);
    EXPECT_FALSE(MusicOn);
    // An exact comparison is fine, since 0 and 1 are stored exactly in a float.
    EXPECT_EQ(MusicGain, 0.0f);
    menus.OptionMusicClick();
    EXPECT_TRUE(GameSettings.PlayMusic);
    EXPECT_TRUE(MusicOn);
    EXPECT_EQ(MusicGain, 1.0f);
}

// Switching on asks first whether the device is ready and starts it only if not. If the start
// fails, the setting and the marks stay off, so the menu never shows sound that cannot play.
TEST_F(Menus, SoundSwitch)
{
    struct Case {
        const char* what;
        bool checkedBefore;
        bool ready;
        bool works;
        bool playSound;
        std::vector<std::string> calls;
    } cases[] = {
        {"off stops the device", true, true, true, false, {"stop sound"}},
        {"on with the device running", false, true, true, true, {}},
        {"on starts the device", false, false, true, true, {"start sound"}},
        {"on without a device stays off", false, false, false, false, {"start sound"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Mark and setting start out equal, so the outcome doesn't depend on which of them the
        // handler looks at.
        menus.SetChecked(miPlaySounds, c.checkedBefore);
        GameSettings.PlaySound = c.checkedBefore;
        host.soundReady = c.ready;
        host.soundWorks = c.works;
        host.calls.clear();
        menus.OptionSoundClick();
        EXPECT_EQ(GameSettings.PlaySound, c.playSound);
        for (int l = 0; l < 6; ++l)
            EXPECT_EQ(menus.Bar(l).checked[miPlaySounds], c.playSound);
        // The empty list in the second case matters: a device that already runs must not be
        // started again.
        EXPECT_EQ(host.calls, c.calls);
    }
}

TEST_F(Menus, PauseFreezesTheGameAndSilencesTheMusic)
{
    // Run with the music on and off, because closing the box must bring back the earlier state and
    // not simply switch the music on.
    for (bool music : {true, false}) {
        SCOPED_TRACE(music);
        // The check mark and the music itself are both set, so the menu and the player agree when
        // the pause begins.
        menus.SetChecked(miPlayMusic, music);
        SetMusicOn(music);
        GameSettings.Language = Spanish;
        menus.Pause1Click();
        EXPECT_FALSE(host.timerEnabled);
        EXPECT_FALSE(MusicOn);
        EXPECT_EQ(menus.Dialog().kind, DialogKind::Information);
        EXPECT_EQ(menus.Dialog().text, "Juego pausado. Pulse OK para continuar.");
        menus.CloseDialog();
        // Closing the box is what ends the pause: the timer runs again and the music is as it was
        // before.
        EXPECT_TRUE(host.timerEnabled);
        EXPECT_EQ(MusicOn, music);
        EXPECT_FALSE(menus.DialogOpen());
    }
}

TEST_F(Menus, PauseTextsByLanguage)
{
    const char* texts[6] = {
        "Game paused. Click OK to continue.",     "Pauze. Druk op OK om verder te gaan.",
        "Spiel pausierte. O.K. zum fortzufahren.", "Pause. Clic OK à continuer.",
        "Pausa. Clicca su OK per continuare.",    "Juego pausado. Pulse OK para continuar.",
    };
    // The language number is the index into the texts, in the order English, Dutch, German,
    // French, Italian, Spanish. The box is closed each time so that the next language starts
    // without one.
    for (uint8_t l = 0; l < 6; ++l) {
        GameSettings.Language = l;
        menus.Pause1Click();
        EXPECT_EQ(menus.Dialog().text, texts[l]);
        menus.CloseDialog();
    }
}

TEST_F(Menus, MenuBarFollowsLanguageAndFullScreen)
{
    GameSettings.Language = Dutch;
    menus.InstallMenuBar();
    // The number of the installed bar is the language number itself.
    EXPECT_EQ(menus.InstalledBar(), Dutch);
    EXPECT_EQ(host.caption, "Wobbert II");
    GameSettings.Language = Italian;
    menus.InstallMenuBar();
    EXPECT_EQ(menus.InstalledBar(), Italian);

    // Full screen has no bar; leaving it brings back the current language's.
    host.fullScreen = true;
    // The fake's flag is set by hand before the notice, so that IsFullScreen and FullScreenChanged
    // tell the menus the same thing.
    menus.FullScreenChanged(true);
    EXPECT_EQ(menus.InstalledBar(), -1);
    EXPECT_TRUE(menus.Checked(miFullScreen));
    EXPECT_TRUE(GameSettings.FullScreen);
    // A language chosen in full screen must not bring up a bar, but it must be the one used on
    // return, hence German and not Italian below.
    GameSettings.Language = German;
    menus.InstallMenuBar();
    EXPECT_EQ(menus.InstalledBar(), -1);
    host.fullScreen = false;
    menus.FullScreenChanged(false);
    EXPECT_EQ(menus.InstalledBar(), German);
    EXPECT_FALSE(menus.Checked(miFullScreen));
    EXPECT_FALSE(GameSettings.FullScreen);

    // A language outside 0..5 removes the bar.
    GameSettings.Language = 9;
    menus.InstallMenuBar();
    EXPECT_EQ(menus.InstalledBar(), -1);
    // The host hears of a bar coming or going, not of its language: Dutch to Italian adds no
    // entry, and neither does installing German in full screen. That leaves shown, removed on
    // entering full screen, shown on leaving it, and removed for language 9.
    const std::vector<std::string> shown = {"bar shown", "bar removed", "bar shown", "bar removed"};
    EXPECT_EQ(host.calls, shown);
}

TEST_F(Menus, Shortcuts)
{
    struct Case {
        const char* what;
        uint16_t vk;
        uint8_t mods;
        bool handled;
        const char* call; // the window's last call, if any
    } cases[] = {
        {"Ctrl+P pauses", 'P', ModCtrl, true, "timer off"},
        {"Alt+Enter toggles full screen", 13, ModAlt, true, "toggle full screen"},
        {"Alt+F4 closes", 115, ModAlt, true, "close"},
        {"Ctrl+Shift+M is not Ctrl+M", 'M', ModCtrl | ModShift, false, nullptr},
        {"P alone is a game key", 'P', 0, false, nullptr},
        {"Ctrl+B while the item is disabled", 'B', ModCtrl, false, nullptr},
    };
    GameSettings.Language = French;
    // Without an installed bar HandleShortcut refuses every key tried at the end of this test, so
    // the cases need one.
    menus.InstallMenuBar();
    // With false as its first argument the parallax row is disabled and Ctrl+B goes unhandled; the
    // later call with true makes the same key work.
    menus.SetBackgroundItem(false, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.calls.clear();
        // The modifiers must match exactly. Ctrl+Shift+M is not taken for Ctrl+M, and P without
        // Ctrl is left to the game.
        EXPECT_EQ(menus.HandleShortcut(c.vk, c.mods), c.handled);
        if (c.call) {
            ASSERT_FALSE(host.calls.empty());
            // Only the last call is compared, so a handler may ask for other things before it.
            EXPECT_EQ(host.calls.back(), c.call);
        } else {
            EXPECT_TRUE(host.calls.empty());
        }
        // Ctrl+P has opened the pause box, which holds the timer; it is closed before the next
        // key. After the other cases no box is open and this does nothing.
        menus.CloseDialog();
    }

    // Ctrl+M, Ctrl+N and Ctrl+L act through their items.
    const bool music = menus.Checked(miPlayMusic);
    EXPECT_TRUE(menus.HandleShortcut('M', ModCtrl));
    // A result of true only says the key was taken; the changed mark shows that the item's handler
    // really ran.
    EXPECT_NE(menus.Checked(miPlayMusic), music);
    EXPECT_TRUE(menus.HandleShortcut('L', ModCtrl));
    EXPECT_TRUE(menus.Checked(miSlowDown));
    menus.SetBackgroundItem(true, true);
    EXPECT_TRUE(menus.HandleShortcut('B', ModCtrl));
    EXPECT_FALSE(GameSettings.Background);

    // Without a bar (full screen) no key is a menu shortcut.
    menus.RemoveMenuBar();
    // Cleared after the bar is removed, because the removal itself is logged and would spoil the
    // check for an empty list.
    host.calls.clear();
    EXPECT_FALSE(menus.HandleShortcut('P', ModCtrl));
    EXPECT_FALSE(menus.HandleShortcut(13, ModAlt));
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(Menus, GraphicsDriverItems)
{
    // Set before the rows are added, as the first mark is taken from it: 0 is DirectX and 1 is
    // OpenGL.
    GameSettings.Driver = 1;
    menus.AddGraphicsDriverItems();
    EXPECT_TRUE(menus.Bar(Dutch).visible[miDriverDirectX]);
    EXPECT_TRUE(menus.Checked(miDriverOpenGL));
    EXPECT_FALSE(menus.Checked(miDriverDirectX));
    // Added once only; a later call changes nothing.
    GameSettings.Driver = 0;
    // The setting now says 0, yet the mark stays on OpenGL, which shows that the second call did
    // not read it again.
    menus.AddGraphicsDriverItems();
    EXPECT_TRUE(menus.Checked(miDriverOpenGL));

    // The setting is already 0, but the click still moves the mark and passes the choice to the
    // window.
    menus.Click(miDriverDirectX);
    EXPECT_EQ(GameSettings.Driver, 0);
    EXPECT_TRUE(menus.Checked(miDriverDirectX));
    EXPECT_FALSE(menus.Checked(miDriverOpenGL));
    ASSERT_FALSE(host.calls.empty());
    EXPECT_EQ(host.calls.back(), "driver 0");
    // The game's own menu asks for a driver by number.
    menus.SetGraphicsDriver(1);
    EXPECT_EQ(GameSettings.Driver, 1);
    // Looks at another language's bar, to see that choosing by number marks more than the first
    // one.
    EXPECT_TRUE(menus.Bar(Spanish).checked[miDriverOpenGL]);
    EXPECT_EQ(host.calls.back(), "driver 1");
}

// The fake only notes the wish to close, so the test can go on clicking after Exit. The menu title
// and the separator must add nothing to the two calls.
TEST_F(Menus, OtherItems)
{
    menus.Click(miExit);
    menus.Click(miFullScreen);
    menus.Click(miGame);  // a menu row does nothing itself
    menus.Click(miHelpSeparator1);
    const std::vector<std::string> calls = {"close", "toggle full screen"};
    EXPECT_EQ(host.calls, calls);
}

TEST_F(Menus, AboutBoxInSixLanguages)
{
    struct Case {
        const char* caption;
        const char* version;
    } cases[6] = {
        {"About Wobbert II", "Version 3.41"},   {"Info over Wobbert II", "Versie 3.41"},
        {"Wobbert II Info", "Version 3.41"},    {"Circa Wobbert II", "Version 3.41"},
        {"Wobbert II Info", "Versione 3.41"},   {"Wobbert II Info", "Versión 3.41"},
    };
    // The box holds the timer while it is open and lets go on closing, which is checked anew for
    // each language.
    for (uint8_t l = 0; l < 6; ++l) {
        GameSettings.Language = l;
        menus.Click(miAbout);
        EXPECT_EQ(menus.Dialog().kind, DialogKind::About);
        EXPECT_EQ(menus.Dialog().caption, cases[l].caption);
        EXPECT_EQ(menus.Dialog().text, cases[l].version);
        // Only that there is a notice is checked; its wording is free to change.
        EXPECT_FALSE(menus.Dialog().notice.empty());
        EXPECT_FALSE(host.timerEnabled);
        menus.CloseDialog();
        EXPECT_TRUE(host.timerEnabled);
    }
}

TEST_F(Menus, HelpDocuments)
{
    // The process number keeps test runs that go on at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("wob_help_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // Only these four exist, so the cases that ask for vragen.rtf and license.rtf must end in an
    // error box. Each stream is a temporary and closes at the end of its statement, so the file is
    // complete before it is read.
    for (const char* name : {"readme.rtf", "leesmij.rtf", "faq.rtf", "licentie.rtf"})
        std::ofstream(dir / name) << "{\\rtf1 " << name << "\\par}";
    SetProgramDir(dir.string());

    struct Case {
        uint8_t language;
        MenuItemId item;
        DialogKind kind;
        const char* caption;
        // Each file contains its own name as its text, so the text on show tells which file was
        // opened. The RTF control words around it must be gone.
        const char* shown; // the document's text, or the error box's
    } cases[] = {
        {English, miInformation, DialogKind::TextViewer, "Information", "readme.rtf"},
        {Dutch, miInformation, DialogKind::TextViewer, "Informatie", "leesmij.rtf"},
        {German, miInformation, DialogKind::TextViewer, "Informationen", "readme.rtf"},
        {French, miQuestions, DialogKind::TextViewer, "Questions Fréquemment Posées", "faq.rtf"},
        {Dutch, miLicence, DialogKind::TextViewer, "Licentie", "licentie.rtf"},
        {Dutch, miQuestions, DialogKind::Error, "Wobbert II", "FOUT BIJ INLEZEN VAN BESTAND 'vragen.rtf'"},
        {Spanish, miLicence, DialogKind::Error, "Wobbert II", "NO SE PUEDE ABRIR 'license.rtf'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        GameSettings.Language = c.language;
        menus.Click(c.item);
        EXPECT_EQ(menus.Dialog().kind, c.kind);
        EXPECT_EQ(menus.Dialog().caption, c.caption);
        // An error box carries its message in text, while the viewer keeps what it read in
        // document.text.
        const std::string shown = c.kind == DialogKind::Error ? menus.Dialog().text : menus.Dialog().document.text;
        EXPECT_EQ(shown, c.shown);
        EXPECT_FALSE(host.timerEnabled);
        menus.CloseDialog();
        EXPECT_TRUE(host.timerEnabled);
    }
    // The program directory still names this folder until TearDown sets it back, so nothing after
    // this may read game files.
    fs::remove_all(dir);

    const char* captions[3][6] = {
        {"Information", "Informatie", "Informationen", "l'Information", "Informazioni", "Información"},
        {"Frequently Asked Questions", "Veel-gestelde vragen", "Häufig gestellte Fragen", "Questions Fréquemment Posées",
         "Domande Più Frequenti", "Preguntas Frecuentes"},
        {"License Agreement", "Licentie", "Lizenzvereinbarung", "Accord de licence", "Accordo di Autorizzazione",
         "Acuerdo de Licencia"},
    };
    // The rows above must follow the order of the HelpDocument values, as the index is cast
    // straight to one. These are the captions of the viewer, which can differ from those of the
    // menu.
    for (int d = 0; d < 3; ++d)
        for (int l = 0; l < 6; ++l)
            EXPECT_STREQ(HelpDocumentCaption(static_cast<HelpDocument>(d), l), captions[d][l]);
}

TEST_F(Menus, DialogsReplaceOneAnother)
{
    // A second box while one is open takes over its hold on the timer.
    menus.SetChecked(miPlayMusic, true);
    menus.Pause1Click();
    EXPECT_FALSE(MusicOn);
    // Replaces the pause box without a close in between.
    menus.ShowMessage(DialogKind::Error, "broken");
    // The serial tells one box from the next, even where their contents might look alike.
    const uint32_t serial = menus.Dialog().serial;
    EXPECT_EQ(menus.Dialog().kind, DialogKind::Error);
    menus.About1Click();
    EXPECT_NE(menus.Dialog().serial, serial);
    const std::vector<std::string> held = {"timer off"};
    // Three boxes have been opened, but the timer was stopped once: the hold passes from box to
    // box and is not counted.
    EXPECT_EQ(host.calls, held);
    // One close is therefore enough to start the timer again, however many boxes came before it.
    menus.CloseDialog();
    menus.CloseDialog(); // a second close changes nothing
    const std::vector<std::string> released = {"timer off", "timer on"};
    EXPECT_EQ(host.calls, released);
    // The pause remembered the music, and that memory survived two other boxes until the close.
    EXPECT_TRUE(MusicOn); // the pause's music came back
}

TEST_F(Menus, HomePage)
{
    struct Case {
        const char* address;
        // An address needs the scheme in lower case and a host after the slashes, so a bare scheme
        // or a path alone is refused. A query and a fragment are allowed; a space, a quote or a
        // line break is not.
        bool opened;
    } cases[] = {
        {"https://wobbert.example.org/", true},
        {"http://example.org/a?b=c&d=e#f", true},
        {"https://", false},
        {"https:///path", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://a b", false},
        {"https://x.org/\"; rm -rf ~", false},
        {"https://x.org/$(reboot)`", false},
        {"https://x.org/\n", false},
        {"", false},
        {"HTTPS://upper.case/", false},
    };
    const std::string kept = GameSettings.HomePage;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        // The check and the click are tested side by side, so that the menu item cannot come to
        // accept something IsWebAddress refuses.
        EXPECT_EQ(IsWebAddress(c.address), c.opened);
        GameSettings.HomePage = c.address;
        host.calls.clear();
        menus.Click(miHomePage);
        // A refused address makes no call of any kind; an accepted one makes a single call.
        EXPECT_EQ(host.calls.size(), c.opened ? 1u : 0u);
        if (c.opened) {
            // The address must reach the window unchanged, with nothing added or escaped.
            EXPECT_EQ(host.calls[0], std::string("open ") + c.address);
        }
    }
    GameSettings.HomePage = kept;
}
