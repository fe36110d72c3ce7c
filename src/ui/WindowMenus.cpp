/*
 * Holds the menu rows and dialog texts in six languages and turns a chosen row or a shortcut key
 * into changes of settings, check marks, music and dialogs. A shortcut ends in the same Click
 * dispatch as a chosen row; the handler it picks updates GameSettings and the marks, and passes
 * platform work to the MenuHost. Marks are written to all six bars at once, so a change of
 * language only changes which bar is installed. Dialogs share one record, which is wiped when a
 * dialog opens and must be filled after that. The frame timer stops when the first dialog opens
 * and runs again when the dialog is closed.
 */
#include "ui/WindowMenus.h"

#include "audio/Music.h"
#include "data/Archive.h"
#include "data/Settings.h"
#include "data/Text.h"

namespace wob {

namespace {

constexpr uint8_t Bar = NoMenuParent;
// Key 0 marks a row without a shortcut. HandleShortcut turns away key 0 before it searches, so
// these rows can't match.
constexpr MenuShortcut NoKey = {0, 0, nullptr};
constexpr MenuItemKind Menu = MenuItemKind::Menu;
constexpr MenuItemKind Command = MenuItemKind::Command;
constexpr MenuItemKind Separator = MenuItemKind::Separator;
// The letter shortcuts in the table use the upper-case character code as their key, for example
// 'P' for Ctrl+P.
constexpr uint16_t VkEnter = 13, VkF4 = 115;

#define SAME6(s) {s, s, s, s, s, s}
// Separators get empty strings rather than null, because the caption functions read the first
// character without a null test.
#define NONE6 {"", "", "", "", "", ""}

} // namespace

// Each row must stand at the position of its id, since the table and the flags in TMainMenu are
// both indexed by MenuItemId. The array size is fixed, so a forgotten row still compiles: the rows
// after it move up and the last one is zero-filled, with id miGame and null captions. A new
// command also needs a case in Click, or choosing it does nothing.
const MenuItemDef MenuItems[MenuItemCount] = {
    {miGame, Bar, Menu, NoKey, {"&Game", "&Spel", "&Spiel", "&Jeu", "&Gioco", "&Juego"}},
    {miPause, miGame, Command, {'P', ModCtrl, "Ctrl+P"}, {"&Pause", "&Pauze", "&Pause", "&Pause", "&Pausa", "&Pausa"}},
    {miGameSeparator1, miGame, Separator, NoKey, NONE6},
    {miSlowDown, miGame, Command, {'L', ModCtrl, "Ctrl+L"},
     {"&Slow Down", "&Langzaam", "&Langsam", "&Lent", "&Lento", "&Lento"}},
    {miGameSeparator2, miGame, Separator, NoKey, NONE6},
    {miExit, miGame, Command, {VkF4, ModAlt, "Alt+F4"},
     {"E&xit", "&Afsluiten", "&Beenden", "&Fin", "&Fine", "&Terminar"}},

    {miView, Bar, Menu, NoKey, {"&View", "&Beeld", "&Bild", "&Vue", "&Vista", "&Vista"}},
    {miGraphics, miView, Menu, NoKey, SAME6("&Graphics")},
    {miDriverDirectX, miGraphics, Command, NoKey, SAME6("DirectX")},
    {miDriverOpenGL, miGraphics, Command, NoKey, SAME6("OpenGL")},
    {miFullScreen, miView, Command, {VkEnter, ModAlt, "Alt+Enter"},
     {"&Full Screen", "&Volledig Scherm", "&Vollbildschirm", "&Plein Écran", "&Schermo intero",
      "Pantalla &Completa"}},
    {miWindowSize, miView, Menu, NoKey,
     {"Set Window &Size", "&Grootte Venster", "&Fenstergröße", "&Taille de Fenêtre", "&Formato della Finestra",
      "&Tamaño de Ventana"}},
    {miSmall, miWindowSize, Command, NoKey, {"&Small", "&Klein", "&Klein", "&Petit", "&Piccolo", "&Pequeño"}},
    {miNormal, miWindowSize, Command, NoKey, {"&Normal", "&Normaal", "&Normal", "&Normal", "&Normale", "&Normal"}},
    {miMaximized, miWindowSize, Command, NoKey,
     {"&Maximized", "&Maximaal", "&Maximal", "&Maximisé", "&Grande", "&Maximizado"}},
    {miViewSeparator, miView, Separator, NoKey, NONE6},
    {miParallaxBackgrounds, miView, Command, {'B', ModCtrl, "Ctrl+B"},
     {"Parallax &Backgrounds", "&Achtergronden", "Parallaxe &Hintergründe", "Parallaxe &Fond Éteinte",
      "&Immagine dello Sfondo", "&Imagen de Fondo Apagada"}},
    {miHighResolution, miView, Menu, NoKey,
     {"&High Resolution Graphics", "&Hoge Resolutie", "&Höhere Auflösung Graphiken",
      "Graphiques de &Haute Résolution", "Grafici di &Alta Risoluzione", "Gráficos de &Alta Resolución"}},
    {miHighResolutionOn, miHighResolution, Command, NoKey,
     {"&On (Slow)", "&Aan (Langzaam)", "&An (Langsam)", "&On (Lent)", "&Attivo (Lento)", "&Si (Lento)"}},
    {miHighResolutionFullScreenOnly, miHighResolution, Command, NoKey,
     {"Full Screen &Only", "Alleen &Volledig Scherm", "Nur &Vollbild", "&Plein Écran Seulement",
      "Solo a Schermo &Intero", "Sólo Pantalla &Completa"}},
    {miHighResolutionOff, miHighResolution, Command, NoKey,
     {"O&ff", "&Uit", "&Aus", "O&ff", "&Disattivato", "&No"}},
    {miIntegerScaling, miView, Command, NoKey,
     {"&Integer Scaling (Full Screen)", "&Pixelperfect Schalen (Volledig Scherm)",
      "Ganzzahlige &Skalierung (Vollbild)", "Échelle &Entière (Plein Écran)",
      "&Ridimensionamento Intero (Schermo Intero)", "&Escalado Entero (Pantalla Completa)"}},
    {miAspectCorrection, miView, Command, NoKey,
     {"Correct &Aspect Ratio (4:3)", "&Beeldverhouding 4:3", "&Bildformat 4:3", "Format d'&Image 4:3",
      "&Proporzioni 4:3", "&Proporción 4:3"}},

    {miSound, Bar, Menu, NoKey, {"&Sound", "&Geluid", "&Sound", "&Son", "&Suono", "&Sonido"}},
    {miPlayMusic, miSound, Command, {'M', ModCtrl, "Ctrl+M"},
     {"Play &Music", "&Muziek", "&Musik", "&Musique", "&Musica", "&Música"}},
    {miPlaySounds, miSound, Command, {'N', ModCtrl, "Ctrl+N"},
     {"Play &Sounds", "&Geluidseffecten", "&Sound Effekte", "&Effets de Son", "Effetti &Sonori",
      "Efectos &Sonoros"}},

    {miHelp, Bar, Menu, NoKey, {"&Help", "&Help", "&Hilfe", "&Aide", "&Aiuto", "&Ayuda"}},
    {miInformation, miHelp, Command, NoKey,
     {"&Information", "&Informatie", "&Informationen (English)", "&Information (Anglais)",
      "&Informazione (Inglese)", "&Información (Inglés)"}},
    {miQuestions, miHelp, Command, NoKey,
     {"Frequently Asked &Questions", "Veel-gestelde &Vragen", "&Häufig gestellte Fragen (English)",
      "&Questions Fréquemment Posées (Anglais)", "&Domande Più Frequenti (Inglese)",
      "&Preguntas Frecuentes (Inglés)"}},
    {miLicence, miHelp, Command, NoKey,
     {"&License Agreement", "&Licentie", "&Lizenzvereinbarung (English)", "Accord de &Licence (Anglais)",
      "&Accordo di Autorizzazione (Inglese)", "&Acuerdo de Licencia (Inglés)"}},
    {miHelpSeparator1, miHelp, Separator, NoKey, NONE6},
    {miHomePage, miHelp, Command, NoKey,
     {"Wobbert II on the &Web", "Wobbert II op het &Web", "Wobbert II im &Web", "Wobbert II sur le &Web",
      "Wobbert II sul &Web", "Wobbert II en la &Web"}},
    {miHelpSeparator2, miHelp, Separator, NoKey, NONE6},
    {miAbout, miHelp, Command, NoKey, {"&About...", "&Info...", "&Info...", "&Info...", "&Informazioni...", "&Info..."}},
};

#undef SAME6
#undef NONE6

// Gives the text that MenuAccessOffset counts in, so both must treat "&" alike. "E&xit" becomes
// "Exit", "A&&B" becomes "A&B", and a lone "&" at the end is dropped.
std::string MenuCaptionText(const char* caption)
{
    std::string text;
    for (const char* p = caption; *p; ++p) {
        if (*p == '&') {
            if (p[1] != '&')
                continue;
            // Steps onto the second "&", which is then added below as an ordinary character.
            ++p;
        }
        text += *p;
    }
    return text;
}

// Walks the caption and counts the bytes MenuCaptionText would keep, stopping at the first single
// "&" that has a character after it. "O&ff" gives 1. The count is in UTF-8 bytes, not characters:
// in "Échelle &Entière" the É takes two bytes, so the result is 9.
int MenuAccessOffset(const char* caption)
{
    int offset = 0;
    for (const char* p = caption; *p; ++p) {
        if (*p == '&') {
            if (p[1] == '&') {
                // A doubled "&" shows as one character, so the pair adds just one to the offset.
                ++p;
            } else if (p[1]) {
                return offset;
            }
        }
        ++offset;
    }
    return -1;
}

// Only a to z are raised to upper case, and a single byte is returned. The letter after "&" must
// therefore be ASCII: for an accented letter this would give the first byte of its UTF-8 sequence.
char MenuAccessLetter(const char* caption)
{
    const int at = MenuAccessOffset(caption);
    // Without this test, -1 would be used as an index into the text.
    if (at < 0)
        return 0;
    const char c = MenuCaptionText(caption)[at];
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// ---- help documents ----

namespace {

// One help document: a file for Dutch, a file shared by the other languages, and the viewer
// captions in the same language order as MenuItemDef::captions.
struct HelpDocumentDef {
    const char* dutchFile;
    const char* otherFile;
    const char* captions[6];
};

// Indexed by the value of HelpDocument, so the entries must keep the order Information, Questions,
// Licence.
const HelpDocumentDef HelpDocuments[3] = {
    {"leesmij.rtf", "readme.rtf",
     {"Information", "Informatie", "Informationen", "l'Information", "Informazioni", "Información"}},
    {"vragen.rtf", "faq.rtf",
     {"Frequently Asked Questions", "Veel-gestelde vragen", "Häufig gestellte Fragen", "Questions Fréquemment Posées",
      "Domande Più Frequenti", "Preguntas Frecuentes"}},
    {"licentie.rtf", "license.rtf",
     {"License Agreement", "Licentie", "Lizenzvereinbarung", "Accord de licence", "Accordo di Autorizzazione",
      "Acuerdo de Licencia"}},
};

// This and the other six-entry text tables below are read through Pick, so their order must be
// that of the menu captions: English, Dutch, German, French, Italian, Spanish.
const char* const PauseTexts[6] = {
    "Game paused. Click OK to continue.",     "Pauze. Druk op OK om verder te gaan.",
    "Spiel pausierte. O.K. zum fortzufahren.", "Pause. Clic OK à continuer.",
    "Pausa. Clicca su OK per continuare.",    "Juego pausado. Pulse OK para continuar.",
};

const char* const AboutCaptions[6] = {
    "About Wobbert II", "Info over Wobbert II", "Wobbert II Info",
    "Circa Wobbert II", "Wobbert II Info",      "Wobbert II Info",
};

// The space at the end is needed, because About1Click joins the version number straight on:
// "Version " and "3.41" give "Version 3.41".
const char* const VersionWords[6] = {"Version ", "Versie ", "Version ", "Version ", "Versione ", "Versión "};

const char* const AboutNotices[6] = {
    "Free software under the MIT licence.",       "Vrije software onder de MIT-licentie.",
    "Freie Software unter der MIT-Lizenz.",       "Logiciel libre sous licence MIT.",
    "Software libero con licenza MIT.",           "Software libre bajo la licencia MIT.",
};

constexpr char GameVersion[] = "3.41";
constexpr char WindowCaption[] = "Wobbert II";

// Turns the language setting into an index for the bars and texts. A value of 6 or more gives -1,
// which Pick answers with "" and InstallMenuBar takes as no bar.
int LanguageIndex()
{
    return GameSettings.Language < 6 ? GameSettings.Language : -1;
}

// Six texts by the current language; a language outside 0..5 gives "".
const char* Pick(const char* const texts[6])
{
    const int l = LanguageIndex();
    return l < 0 ? "" : texts[l];
}

} // namespace

const char* HelpDocumentFile(HelpDocument doc, int language)
{
    // The document is not range-checked, so it must be one of the three enum values. The language
    // needs no check here, as anything but Dutch takes the shared file.
    const HelpDocumentDef& d = HelpDocuments[static_cast<int>(doc)];
    return language == Dutch ? d.dutchFile : d.otherFile;
}

const char* HelpDocumentCaption(HelpDocument doc, int language)
{
    // ShowHelpDocument passes the setting as it stands, without LanguageIndex, so the range is
    // tested here before the array is read.
    if (language < 0 || language > 5)
        return "";
    return HelpDocuments[static_cast<int>(doc)].captions[language];
}

bool IsWebAddress(const std::string& a)
{
    const bool scheme = a.rfind("http://", 0) == 0 || a.rfind("https://", 0) == 0;
    if (!scheme || a.size() > 2000)
        return false;
    const size_t hostStart = a.find("//") + 2;
    if (hostStart >= a.size() || a[hostStart] == '/')
        return false;
    for (const char c : a) {
        const auto u = static_cast<unsigned char>(c);
        // Refuses control characters, the space, DEL and every byte from 0x80 up, so an accepted
        // address is plain ASCII. An address with accented letters has to be written in its
        // encoded form.
        if (u <= 0x20 || u >= 0x7F || c == '"' || c == '\'' || c == '`' || c == '\\' || c == '<' || c == '>')
            return false;
    }
    return true;
}

// ---- the bars ----

WindowMenus::WindowMenus(MenuHost& host) : host_(host) { ResetMenus(); }

// Writes every flag of every bar, which the constructor relies on because TMainMenu gives its
// arrays no starting values. It calls nothing on the host. dialogSerial_ is left alone, so serial
// numbers go on rising and a dialog opened later is still seen as new.
void WindowMenus::ResetMenus()
{
    for (TMainMenu& bar : bars_) {
        for (int i = 0; i < MenuItemCount; ++i) {
            bar.checked[i] = false;
            bar.enabled[i] = true;
            bar.visible[i] = true;
        }
        bar.checked[miParallaxBackgrounds] = true;
        bar.visible[miHighResolutionFullScreenOnly] = false;
        bar.visible[miDriverDirectX] = false;
        bar.visible[miDriverOpenGL] = false;
    }
    installed_ = -1;
    driverItemsAdded_ = false;
    dialog_ = OpenDialog();
}

void WindowMenus::SetChecked(MenuItemId id, bool checked)
{
    for (TMainMenu& bar : bars_)
        bar.checked[id] = checked;
}

void WindowMenus::SetEnabled(MenuItemId id, bool enabled)
{
    for (TMainMenu& bar : bars_)
        bar.enabled[id] = enabled;
}

// Reads the English bar and writes all six, so the bars can't drift apart. The handlers then copy
// the new mark into their setting.
void WindowMenus::FlipMirrored(MenuItemId id) { SetChecked(id, !Checked(id)); }

void WindowMenus::InstallMenuBar()
{
    // The host must already report the window as no longer full screen when it calls
    // FullScreenChanged(false), or the bar isn't installed again.
    if (host_.IsFullScreen())
        return;
    const int language = LanguageIndex();
    const bool wasShown = installed_ >= 0;
    installed_ = language;
    // The host hears only of a change between a bar and no bar. Going from English (0) to German
    // (2) sends nothing, from -1 to 2 sends true, and from 2 to an unknown language (-1) sends
    // false.
    if (wasShown != (installed_ >= 0))
        host_.MenuBarShown(installed_ >= 0);
    host_.SetCaption(WindowCaption);
}

void WindowMenus::RemoveMenuBar()
{
    // With no bar installed there is nothing to report, so repeated calls don't send
    // MenuBarShown(false) twice.
    if (installed_ < 0)
        return;
    installed_ = -1;
    host_.MenuBarShown(false);
}

void WindowMenus::FullScreenChanged(bool fullScreen)
{
    SetChecked(miFullScreen, fullScreen);
    GameSettings.FullScreen = fullScreen;
    if (fullScreen)
        RemoveMenuBar();
    else
        InstallMenuBar();
}

void WindowMenus::AddGraphicsDriverItems()
{
    // A later call leaves the rows and their marks as they are until ResetMenus clears the flag.
    if (driverItemsAdded_)
        return;
    driverItemsAdded_ = true;
    for (TMainMenu& bar : bars_) {
        bar.visible[miDriverDirectX] = true;
        bar.visible[miDriverOpenGL] = true;
    }
    // A driver setting other than 0 or 1 leaves both rows unchecked.
    SetChecked(miDriverDirectX, GameSettings.Driver == 0);
    SetChecked(miDriverOpenGL, GameSettings.Driver == 1);
}

// Runs the handler without looking at the enabled or visible flags; a caller that cares must test
// them first, as HandleShortcut does.
void WindowMenus::Click(MenuItemId id)
{
    switch (id) {
    case miPause: Pause1Click(); break;
    case miSlowDown: SlowDown1Click(); break;
    case miExit: Exit1Click(); break;
    case miDriverDirectX:
    case miDriverOpenGL: SetGraphicsDriverClick(id); break;
    case miFullScreen: FullScreen1Click(); break;
    case miSmall: Small1Click(); break;
    case miNormal: Normal1Click(); break;
    case miMaximized: Maximized1Click(); break;
    case miParallaxBackgrounds: ParallaxBackgrounds1Click(); break;
    case miHighResolutionOn: On1Click(); break;
    case miHighResolutionFullScreenOnly: FullScreenOnly1Click(); break;
    case miHighResolutionOff: Off1Click(); break;
    case miIntegerScaling: IntegerScaling1Click(); break;
    case miAspectCorrection: AspectCorrection1Click(); break;
    case miPlayMusic: OptionMusicClick(); break;
    case miPlaySounds: OptionSoundClick(); break;
    case miInformation: Readmetxt1Click(); break;
    case miQuestions: FrequentlyAskedQuestions1Click(); break;
    case miLicence: LA1Click(); break;
    case miHomePage: HomePage1Click(); break;
    case miAbout: About1Click(); break;
    default: break; // menus and separators do nothing
    }
}

// Finds the first row with this key and runs it through Click. FullScreenChanged removes the bar
// on entering full screen, and without a bar no key is taken here.
bool WindowMenus::HandleShortcut(uint16_t virtualKey, uint8_t modifiers)
{
    if (installed_ < 0 || virtualKey == 0)
        return false;
    const TMainMenu& bar = bars_[installed_];
    for (const MenuItemDef& item : MenuItems) {
        // The modifiers must match exactly: Ctrl+Shift+P arrives as 1 + 2 = 3 and doesn't match
        // Ctrl+P, which is 1.
        if (item.shortcut.virtualKey != virtualKey || item.shortcut.modifiers != modifiers)
            continue;
        // A disabled or hidden row doesn't use up the key, so the caller may still pass it on to
        // the game.
        if (!bar.enabled[item.id] || !bar.visible[item.id])
            return false;
        Click(item.id);
        return true;
    }
    return false;
}

// ---- handlers ----

void WindowMenus::Pause1Click()
{
    // The game stands still and the music is silent until OK is clicked.
    const bool music = Checked(miPlayMusic);
    // SetMusicOn is called directly, so the Play Music mark and setting keep their values and
    // CloseDialog can tell whether music is still wanted.
    if (music)
        SetMusicOn(false);
    ShowMessage(DialogKind::Information, Pick(PauseTexts));
    // Must follow ShowMessage, because opening a dialog replaces the whole record and carries over
    // the flag of the dialog before it.
    dialog_.resumesMusic = music;
}

void WindowMenus::SlowDown1Click()
{
    // Any value other than 0 means slowed down, so a switch off gives 0 and
    // a switch on gives 1.
    GameSettings.SlowDown = GameSettings.SlowDown != 0 ? 0 : 1;
    SetChecked(miSlowDown, GameSettings.SlowDown != 0);
}

void WindowMenus::Exit1Click() { host_.CloseWindow(); }

void WindowMenus::SetGraphicsDriverClick(MenuItemId driverItem)
{
    // Any id other than miDriverOpenGL counts as DirectX, so exactly one of the two rows ends up
    // checked.
    const uint8_t driver = driverItem == miDriverOpenGL ? 1 : 0;
    GameSettings.Driver = driver;
    SetChecked(miDriverDirectX, driver == 0);
    SetChecked(miDriverOpenGL, driver == 1);
    host_.SetGraphicsDriver(driver);
}

void WindowMenus::SetGraphicsDriver(uint8_t driver)
{
    // Values other than 1 select DirectX.
    SetGraphicsDriverClick(driver == 1 ? miDriverOpenGL : miDriverDirectX);
}

void WindowMenus::FullScreen1Click() { host_.ToggleFullScreen(); }

// The three size commands store the size and pass it to the host; they set no check mark.
void WindowMenus::Small1Click()
{
    GameSettings.Size = 0;
    host_.SetWindowSize(0);
}

void WindowMenus::Normal1Click()
{
    GameSettings.Size = 1;
    host_.SetWindowSize(1);
}

void WindowMenus::Maximized1Click()
{
    GameSettings.Size = 2;
    host_.SetWindowSize(2);
}

void WindowMenus::ParallaxBackgrounds1Click()
{
    FlipMirrored(miParallaxBackgrounds);
    GameSettings.Background = Checked(miParallaxBackgrounds);
}

// Mode 1 checks On as well as Full Screen Only. ResetMenus hides the Full Screen Only row, so On
// is the row that shows the player that high resolution is in use.
void WindowMenus::RefreshHighResolutionChecks()
{
    const uint8_t mode = GameSettings.HighResolution;
    SetChecked(miHighResolutionOn, mode == 1 || mode == 2);
    SetChecked(miHighResolutionFullScreenOnly, mode == 1);
    SetChecked(miHighResolutionOff, mode == 0);
}

void WindowMenus::RefreshDisplayChecks()
{
    SetChecked(miIntegerScaling, GameSettings.IntegerScaling);
    SetChecked(miAspectCorrection, GameSettings.AspectCorrection);
}

void WindowMenus::IntegerScaling1Click()
{
    FlipMirrored(miIntegerScaling);
    // Stored before PictureLayoutChanged, which tells the host that the display settings have
    // already changed.
    GameSettings.IntegerScaling = Checked(miIntegerScaling);
    host_.PictureLayoutChanged();
}

void WindowMenus::AspectCorrection1Click()
{
    FlipMirrored(miAspectCorrection);
    GameSettings.AspectCorrection = Checked(miAspectCorrection);
    host_.PictureLayoutChanged();
}

void WindowMenus::On1Click()
{
    GameSettings.HighResolution = 2;
    host_.SetHighResolution(2);
    RefreshHighResolutionChecks();
}

void WindowMenus::FullScreenOnly1Click()
{
    GameSettings.HighResolution = 1;
    host_.SetHighResolution(1);
    RefreshHighResolutionChecks();
}

void WindowMenus::Off1Click()
{
    GameSettings.HighResolution = 0;
    host_.SetHighResolution(0);
    RefreshHighResolutionChecks();
}

void WindowMenus::ToggleHighResolution()
{
    if (GameSettings.HighResolution == 0)
        On1Click();
    else if (GameSettings.HighResolution == 2)
        Off1Click();
}

void WindowMenus::OptionMusicClick()
{
    // Off only silences the music: the piece keeps streaming, so switching
    // on again picks it up where it is.
    FlipMirrored(miPlayMusic);
    GameSettings.PlayMusic = Checked(miPlayMusic);
    SetMusicOn(GameSettings.PlayMusic);
}

void WindowMenus::OptionSoundClick()
{
    FlipMirrored(miPlaySounds);
    GameSettings.PlaySound = Checked(miPlaySounds);
    if (!GameSettings.PlaySound) {
        host_.StopSoundDevice();
        return;
    }
    // The device is started only when it isn't ready yet. If the start fails, both the mark and
    // the setting go back to off, so they stay equal.
    if (!host_.SoundDeviceReady() && !host_.StartSoundDevice()) {
        // No device: the game goes on without sound effects.
        SetChecked(miPlaySounds, false);
        GameSettings.PlaySound = false;
    }
}

// Applies the setting without changing it. With PlayMusic true the mark is first cleared, then
// OptionMusicClick flips it to true, stores true again and turns the music on.
void WindowMenus::SyncMusicItem()
{
    SetChecked(miPlayMusic, !GameSettings.PlayMusic);
    OptionMusicClick();
}

// Works like SyncMusicItem, except that PlaySound can end up false when the setting was true but
// the sound device fails to start.
void WindowMenus::SyncSoundItem()
{
    SetChecked(miPlaySounds, !GameSettings.PlaySound);
    OptionSoundClick();
}

void WindowMenus::SetBackgroundItem(bool enabled, bool checked)
{
    SetEnabled(miParallaxBackgrounds, enabled);
    SetChecked(miParallaxBackgrounds, checked);
}

void WindowMenus::Readmetxt1Click() { ShowHelpDocument(HelpDocument::Information); }
void WindowMenus::FrequentlyAskedQuestions1Click() { ShowHelpDocument(HelpDocument::Questions); }
void WindowMenus::LA1Click() { ShowHelpDocument(HelpDocument::Licence); }

void WindowMenus::HomePage1Click()
{
    // The address is the player's setting ([Help] HomePage); only a web
    // address ever reaches the desktop.
    if (IsWebAddress(GameSettings.HomePage))
        host_.OpenWebPage(GameSettings.HomePage);
}

void WindowMenus::About1Click()
{
    // Comes first because it clears the record; text set before it would be lost.
    OpenDialogBox(DialogKind::About);
    dialog_.caption = Pick(AboutCaptions);
    dialog_.text = std::string(Pick(VersionWords)) + GameVersion;
    dialog_.notice = Pick(AboutNotices);
}

// ---- dialogs ----

void WindowMenus::OpenDialogBox(DialogKind kind)
{
    // One dialog at a time: a new one replaces the open one, whose timer
    // hold is taken over.
    const bool wasOpen = DialogOpen();
    // Saved before the wipe: if a help document replaces the pause box, closing that document
    // still brings the music back.
    const bool resumesMusic = dialog_.resumesMusic;
    dialog_ = OpenDialog();
    dialog_.kind = kind;
    dialog_.resumesMusic = resumesMusic;
    // Set after the wipe, which puts serial back to 0. The running count is kept outside the
    // record for this reason.
    dialog_.serial = ++dialogSerial_;
    // The timer is already off when another dialog was open, so it is switched off once and
    // CloseDialog switches it on once, however many dialogs replaced each other.
    if (!wasOpen)
        host_.SetFrameTimerEnabled(false);
}

// Any kind but Error is shown as Information. The text must not be the open dialog's own string,
// because OpenDialogBox empties the record before the text is copied.
void WindowMenus::ShowMessage(DialogKind kind, const std::string& text)
{
    OpenDialogBox(kind == DialogKind::Error ? DialogKind::Error : DialogKind::Information);
    dialog_.caption = WindowCaption;
    dialog_.text = text;
}

void WindowMenus::ShowHelpDocument(HelpDocument doc)
{
    const int language = GameSettings.Language;
    const char* file = HelpDocumentFile(doc, language);
    std::string bytes;
    // The file is read before the viewer opens, so a failed read leads straight to the error box.
    // The message is converted from Latin-1 because dialog texts are UTF-8.
    if (!ReadDocumentFile(ProgramDir() + file, bytes)) {
        ShowMessage(DialogKind::Error, Utf8FromLatin1(CannotLoadMessage(file)));
        return;
    }
    OpenDialogBox(DialogKind::TextViewer);
    dialog_.caption = HelpDocumentCaption(doc, language);
    // Fills the document in the new record, so it has to come after OpenDialogBox.
    ReadRichText(bytes, dialog_.document);
}

void WindowMenus::CloseDialog()
{
    if (!DialogOpen())
        return;
    // Read before the record is replaced, which resets the flag to false.
    const bool resumesMusic = dialog_.resumesMusic;
    dialog_ = OpenDialog();
    host_.SetFrameTimerEnabled(true);
    // Looks at the mark again, so music that was switched off while the dialog was open stays
    // silent.
    if (resumesMusic && Checked(miPlayMusic))
        SetMusicOn(true);
}

} // namespace wob
