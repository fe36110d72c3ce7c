/*
 * Holds the menu tree as constant data: a block of six-language texts, small builders that turn a
 * text or a file number into an item, and a table with one row per page. FindMenuPage hands out a
 * row; the menu code builds the open page from it and then follows the chosen item's target page
 * and action. Several rows are tied to the cursor rules by position: a rule yields an item index,
 * so reordering the items of such a page means changing its rule as well. Nothing here changes at
 * run time.
 */
#include "gameflow/menus/MenuPages.h"

#include "gameflow/menus/Menus.h"

namespace wob {

namespace {

// --- Item texts: English, Dutch, German, French, Italian, Spanish ---------

const SixTexts TxStart{{"START", "START", "START", "COMMENCER", "GIOCA", "COMENZAR"}};
const SixTexts TxSettings{{"SETTINGS", "OPTIES", "EINSTELLUNGEN", "OPTIONS", "OPZIONI", "OPCIONES"}};
// Accented letters have to exist in Latin-1, because the menu converts the text before storing it.
// The Ö takes two bytes here and one byte after that conversion.
const SixTexts TxHighScores{
    {"HIGH SCORES", "TOPSCORES", "HÖCHSTE PUNKTE", "HIGHSCORES", "MAXI PUNTEGGIO", "CUENTAS ALTAS"}};
// Used on the main page only. The pages that interrupt something offer TxQuit instead.
const SixTexts TxExit{{"EXIT", "EINDE", "ENDE", "FIN", "FINE", "TERMINAR"}};
// Training closes the menu at once with its action, without a visit to the save files. The cursor
// rule of this page yields 1 or 2, so the cursor never starts on this item.
const SixTexts TxTraining{{"TRAINING LEVELS", "TRAININGSLEVELS", "TRAINING-LEVELS", "ÉTAPES D'ENTRAÎNEMENT",
                           "LIVELLI PRATICA", "ETAPAS DE ENTRENAMIENTO"}};
// Choosing this opens the save files with ActMainSet, which is applied before that page is built,
// so its lines show slots 0 to 2.
const SixTexts TxMainLevels{{"MAIN LEVELS", "HOOFDLEVELS", "HAUPTLEVELS", "PRICIPALES ÉTAPES",
                             "LIVELLI PRICIPALI", "NIVELES PRICIPALES"}};
// The counterpart of TxMainLevels: ActExpansionSet moves the slot base to 3, and the same three
// lines then show slots 3 to 5.
const SixTexts TxExpansion{
    {"EXPANSION PACK", "UITBREIDINGSSET", "VERLÄNGERUNG", "PROLONGATION", "L'ESTENSIONE", "EXTENSIÓN"}};
// Leads to the erase page and erases nothing by itself, since its action is ActNone.
const SixTexts TxErase{{"ERASE ...", "WISSEN ...", "LÖSCHEN ...", "EFFACER ...", "CANCELLA ...", "BORRAR ..."}};
// Must stay the fourth item of the erase page: CursorRule::BackItem puts the cursor on index 3, so
// that a hasty confirm goes back instead of erasing a file.
const SixTexts TxBack{{"BACK", "TERUG", "ZURÜCK", "ANNULER", "INDIETRO", "CANCELAR"}};
const SixTexts TxVideo{{"VIDEO", "BEELD", "BILD", "VIDÉO", "VISTA", "VISTA"}};
const SixTexts TxSound{{"SOUND", "GELUID", "SOUND", "SON", "SUONO", "SONIDO"}};
const SixTexts TxControls{{"CONTROLS", "BESTURING", "STEUERUNG", "CONTRÔLES", "CONTROLLO", "CONTROLES"}};
const SixTexts TxDifficulty{
    {"DIFFICULTY", "NIVEAU", "SCHWIERIGKEIT", "DIFFICULTÉ", "DIFFICOLTÀ", "DIFICULTAD"}};
const SixTexts TxLanguage{{"LANGUAGE", "TAAL", "SPRACHE", "LANGUE", "LINGUA", "IDIOMA"}};
const SixTexts TxGraphics{{"GRAPHICS", "GRAPHICS", "GRAPHICS", "GRAPHICS", "GRAPHICS", "GRAPHICS"}};
const SixTexts TxScreenMode{{"SCREEN MODE", "SCHERMMODUS", "SCHIRMMODUS", "MODE ÉCRAN", "MODALITÀ SCHERMO",
                             "MODO DE PANTALLA"}};
const SixTexts TxQuality{{"QUALITY", "KWALITEIT", "QUALITÄT", "QUALITÉ", "QUALITÀ", "CALIDAD"}};
// Low comes before high on its page because CursorRule::HighQuality yields 0 for low and 1 for
// high.
const SixTexts TxLowQuality{{"LOW QUALITY", "LAGE KWALITEIT", "GERINGE QUALITÄT", "FAIBLE QUALITÉ",
                             "BASSA QUALITÀ", "BAJA CALIDAD"}};
const SixTexts TxHighQuality{{"HIGH QUALITY", "HOGE KWALITEIT", "HOHE QUALITÄT", "HAUTE QUALITÉ",
                              "ALTA QUALITÀ", "ALTA CALIDAD"}};
// The three difficulty items stand in the order of the setting's values 0, 1 and 2, which the
// cursor rule uses directly as item indexes.
const SixTexts TxEasy{{"EASY", "BEGINNER", "EINFACH", "FACILE", "FACILE", "FÁCIL"}};
const SixTexts TxNormal{{"NORMAL", "STANDAARD", "NORMAL", "NORMAL", "NORMALE", "NORMAL"}};
const SixTexts TxHard{{"HARD", "GEVORDERDE", "STARK", "DIFFICILE", "DIFFICILE", "DIFÍCIL"}};
const SixTexts TxJumpKey{{"KEY FOR JUMPING", "TOETS VOOR SPRINGEN", "TASTE FÜR SPRINGEN", "TOUCHÉ POUR SAUTER",
                          "TASTO PER SALTARE", "TECLA PARA SALTAR"}};
const SixTexts TxAccelerationKey{{"KEY FOR ACCELERATION", "TOETS VOOR VERSNELLEN", "TASTE FÜR SCHNELLER",
                                  "TOUCHÉ POUR ACCÉLÉRER", "TASTO PER ACCELERARE", "TECLA PARA ACELERAR"}};
const SixTexts TxGamepad{{"GAMEPAD", "GAMEPAD", "GAMEPAD", "GAMEPAD", "GAMEPAD", "GAMEPAD"}};
const SixTexts TxGamepadStick{{"GAMEPAD STICK", "GAMEPAD STICK", "GAMEPAD STICK", "BÂTON DE GAMEPAD",
                               "STICK DEL GAMEPAD", "GAMEPAD STICK"}};
// The item that leads to the button page. TxSwapGamepadButtons is the choice on that page, and the
// two differ only in English and Dutch.
const SixTexts TxSwapButtons{{"SWAP BUTTONS", "KNOPPEN OMWISSELEN", "VERTAUSCHE KNÖPFE", "BOURGEONS ÉCHANGE",
                              "INVERTI I TASTI", "INTERCAMBIE LOS BOTONES"}};
const SixTexts TxSpace{{"SPACE", "SPATIE", "LEERTASTE", "ESPACE", "SPAZIO", "ESPACIADORA"}};
// Index 1 on the jump key page, as CursorRule::JumpOnUpArrow expects. With this choice the menu
// also accepts the jump button as a move up.
const SixTexts TxUpArrow{{"UP ARROW", "PIJL OMHOOG", "NACH OBEN", "HAUT", "FRECCIA SU", "FLECHA ARRIBA"}};
// Both acceleration items set the key to Ctrl. They differ only in the ReverseAcc flag, which is
// on for TxAutomatic.
const SixTexts TxCtrl{{"CTRL", "CTRL", "STRG", "CTRL", "CTRL", "CTRL"}};
const SixTexts TxAutomatic{{"AUTOMATIC", "AUTOMATISCH", "AUTOMATISCH", "AUTOMATIQUE", "AUTOMATICO", "AUTOMÁTICO"}};
// On comes before off here, the reverse of the stick page, so the rule for this page is
// GamepadOff: index 0 when the joystick is in use, 1 when it is not.
const SixTexts TxEnableGamepad{{"ENABLE GAMEPAD", "GAMEPAD INSCHAKELEN", "AKTIVIERE GAMEPAD", "ACTIVER GAMEPAD",
                                "ATTIVA GAMEPAD", "HABILITAR GAMEPAD"}};
const SixTexts TxDisableGamepad{{"DISABLE GAMEPAD", "GAMEPAD UITSCHAKELEN", "DEAKTIERE GAMEPAD",
                                 "DÉSACTIVER GAMEPAD", "DISATTIVA GAMEPAD", "DESACTIVAR GAMEPAD"}};
// Off comes first on this page, so CursorRule::UpForJump yields 1 when Up is used for jumping.
const SixTexts TxIgnoreUp{{"IGNORE UP", "OMHOOG NEGEREN", "NACH OBEN IGNORIEREN", "IGNORER HAUT", "IGNORA SU",
                           "IGNORE ARRIBA"}};
const SixTexts TxUpForJump{{"USE UP FOR JUMP", "OMHOOG VOOR SPRINGEN", "NACH OBEN FÜR SPRINGEN",
                            "HAUT POUR SOUTER", "SU PER SALTARE", "ARRIBA PARA SALTAR"}};
// Kept apart from TxNormal, the difficulty, because the Dutch and French words differ.
const SixTexts TxButtonsNormal{{"NORMAL", "NORMAAL", "NORMAL", "ORDINAIRE", "NORMALE", "NORMAL"}};
// The box grows with its widest text, and the Dutch text here has 26 characters. A longer text
// widens the box, and whatever exceeds MenuTextMax is cut off when the item is stored.
const SixTexts TxSwapGamepadButtons{{"SWAP GAMEPAD BUTTONS", "GAMEPAD KNOPPEN OMWISSELEN", "VERTAUSCHE KNÖPFE",
                                     "BOURGEONS ÉCHANGE", "INVERTI I TASTI", "INTERCAMBIE LOS BOTONES"}};
// Full screen is index 0 and windowed index 1, matching CursorRule::Windowed.
const SixTexts TxFullScreen{{"FULLSCREEN", "VOLLEDIG SCHERM", "VOLLBILD", "PLEIN ÉCRAN", "SCHERMO INTERO",
                             "PANTALLA COMPLETA"}};
const SixTexts TxWindowed{{"WINDOWED", "VENSTER", "FENSTER", "FENÊTRE", "FINESTRA", "VENTANA"}};
const SixTexts TxMusic{{"MUSIC", "MUZIEK", "MUSIK", "MUSIQUE", "MUSICA", "MÚSICA"}};
const SixTexts TxSoundEffects{{"SOUND EFFECTS", "GELUIDSEFFECTEN", "SOUND EFFECTE", "EFFETS DE SON",
                               "EFFETTI SONORI", "EFECTOS SONOROS"}};
// On is index 0 and off index 1, both here and on the sound effects page. The rules MusicOff and
// SoundsOff yield 1 when the setting is off.
const SixTexts TxMusicOn{{"MUSIC ON", "MUZIEK AAN", "MUSIK AN", "MUSIQUE ON", "MUSICA ACCESO", "MÚSICA ENCENDIDO"}};
const SixTexts TxMusicOff{{"MUSIC OFF", "MUZIEK UIT", "MUSIK AUS", "MUSIQUE OFF", "MUSICA SPENTO", "MÚSICA APAGADA"}};
const SixTexts TxSoundsOn{{"SOUND EFFECTS ON", "GELUIDSEFFECTEN AAN", "SOUND EFFECTE AN", "EFFETS DE SON ON",
                           "EFFETTI SONORI ACCESO", "EFECTOS SONOROS ENCENDIDO"}};
const SixTexts TxSoundsOff{{"SOUND EFFECTS OFF", "GELUIDSEFFECTEN UIT", "SOUND EFFECTE AUS", "EFFETS DE SON OFF",
                            "EFFETTI SONORI SPENTO", "EFECTOS SONOROS APAGADA"}};
// Continue targets PageNone with ActNone, so the menu closes and leaves no action pending.
const SixTexts TxContinue{{"CONTINUE", "DOORGAAN", "FORTFAHREN", "CONTINUER", "CONTINUARE", "CONTINUAR"}};
// Shared by two pages with different actions: in the game it quits the stage, on the title page
// the program.
const SixTexts TxQuit{{"QUIT", "STOPPEN", "BEENDEN", "ARRÊTER", "RINUNCIARE", "ABANDONAR"}};

// Shown the same in every language: each names itself.
const SixTexts TxDirectX{{"DIRECTX", "DIRECTX", "DIRECTX", "DIRECTX", "DIRECTX", "DIRECTX"}};
const SixTexts TxOpenGL{{"OPENGL", "OPENGL", "OPENGL", "OPENGL", "OPENGL", "OPENGL"}};
// The language page lists English, German, French, Italian, Spanish, Dutch, which is not the order
// inside a SixTexts. The cursor is therefore found by comparing actions, not by using the language
// number as an index.
const SixTexts TxEnglish{{"ENGLISH", "ENGLISH", "ENGLISH", "ENGLISH", "ENGLISH", "ENGLISH"}};
const SixTexts TxDeutsch{{"DEUTSCH", "DEUTSCH", "DEUTSCH", "DEUTSCH", "DEUTSCH", "DEUTSCH"}};
const SixTexts TxFrancais{{"FRANÇAIS", "FRANÇAIS", "FRANÇAIS", "FRANÇAIS", "FRANÇAIS", "FRANÇAIS"}};
const SixTexts TxItaliano{{"ITALIANO", "ITALIANO", "ITALIANO", "ITALIANO", "ITALIANO", "ITALIANO"}};
const SixTexts TxEspanol{{"ESPAÑOL", "ESPAÑOL", "ESPAÑOL", "ESPAÑOL", "ESPAÑOL", "ESPAÑOL"}};
const SixTexts TxNederlands{{"NEDERLANDS", "NEDERLANDS", "NEDERLANDS", "NEDERLANDS", "NEDERLANDS", "NEDERLANDS"}};

// Builds an ordinary text item. It keeps the address of the text, so the argument has to be an
// object with static lifetime such as the constants above; a temporary would leave a dangling
// pointer.
constexpr MenuItemDef Item(const SixTexts& text, uint8_t page, uint8_t action)
{
    return {ItemKind::Text, &text, page, action, 0};
}
// A save-slot line for file n (1..3). It has no text because the line is composed when the page is
// built. The file number doubles as the action, so no setting action may have the values 1 to 3,
// or confirming a slot would be taken for a setting.
constexpr MenuItemDef Slot(uint8_t n) { return {ItemKind::SaveSlot, nullptr, PageClosesWithAction, n, n}; }
// An erase line for file n (1..3). Its target is the save files page, which is rebuilt after the
// slot has been cleared.
constexpr MenuItemDef EraseSlot(uint8_t n)
{
    // The three erase actions must be consecutive: n = 2 gives ActErase1 + 1. The cast is needed
    // because the sum is an int and braces do not allow it to narrow.
    return {ItemKind::EraseSlot, nullptr, PageSaveFiles, static_cast<uint8_t>(ActErase1 + n - 1), n};
}

// A short name to keep the table rows readable.
constexpr uint8_t Close = PageClosesWithAction;

// --- The pages -------------------------------------------------------------
// page, parent, cursor, number of items, items (text, target page, action)

const MenuPageDef MenuPageTable[] = {
    {PageMain, PageNone, CursorRule::Remembered, 4,
     {Item(TxStart, PageLevelSet, ActNone), Item(TxSettings, PageSettings, ActNone),
      Item(TxHighScores, Close, ActHighScores), Item(TxExit, Close, ActQuitProgram)}},
    {PageLevelSet, PageMain, CursorRule::LevelSet, 3,
     {Item(TxTraining, Close, ActTraining), Item(TxMainLevels, PageSaveFiles, ActMainSet),
      Item(TxExpansion, PageSaveFiles, ActExpansionSet)}},
    {PageSaveFiles, PageLevelSet, CursorRule::Remembered, 4,
     {Slot(1), Slot(2), Slot(3), Item(TxErase, PageErase, ActNone)}},
    {PageErase, PageSaveFiles, CursorRule::BackItem, 4,
     {EraseSlot(1), EraseSlot(2), EraseSlot(3), Item(TxBack, PageSaveFiles, ActNone)}},
    {PageSettings, PageMain, CursorRule::Remembered, 5,
     {Item(TxVideo, PageVideo, ActNone), Item(TxSound, PageSound, ActNone), Item(TxControls, PageControls, ActNone),
      Item(TxDifficulty, PageDifficulty, ActNone), Item(TxLanguage, PageLanguage, ActNone)}},
    {PageVideo, PageSettings, CursorRule::Remembered, 3,
     {Item(TxGraphics, PageGraphics, ActNone), Item(TxScreenMode, PageScreenMode, ActNone),
      Item(TxQuality, PageQuality, ActNone)}},
    {PageGraphics, PageVideo, CursorRule::Driver, 2,
     {Item(TxDirectX, PageVideo, ActDriverDirectX), Item(TxOpenGL, PageVideo, ActDriverOpenGL)}},
    {PageQuality, PageVideo, CursorRule::HighQuality, 2,
     {Item(TxLowQuality, PageVideo, ActQualityLow), Item(TxHighQuality, PageVideo, ActQualityHigh)}},
    {PageLanguage, PageSettings, CursorRule::Language, 6,
     {Item(TxEnglish, PageSettings, ActEnglish), Item(TxDeutsch, PageSettings, ActGerman),
      Item(TxFrancais, PageSettings, ActFrench), Item(TxItaliano, PageSettings, ActItalian),
      Item(TxEspanol, PageSettings, ActSpanish), Item(TxNederlands, PageSettings, ActDutch)}},
    {PageDifficulty, PageSettings, CursorRule::Difficulty, 3,
     {Item(TxEasy, PageSettings, ActEasy), Item(TxNormal, PageSettings, ActNormal),
      Item(TxHard, PageSettings, ActHard)}},
    {PageControls, PageSettings, CursorRule::Remembered, 5,
     {Item(TxJumpKey, PageJumpKey, ActNone), Item(TxAccelerationKey, PageAcceleration, ActNone),
      Item(TxGamepad, PageGamepad, ActNone), Item(TxGamepadStick, PageStick, ActNone),
      Item(TxSwapButtons, PageButtons, ActNone)}},
    {PageJumpKey, PageControls, CursorRule::JumpOnUpArrow, 2,
     {Item(TxSpace, PageControls, ActJumpSpace), Item(TxUpArrow, PageControls, ActJumpUpArrow)}},
    {PageAcceleration, PageControls, CursorRule::AlwaysAccelerate, 2,
     {Item(TxCtrl, PageControls, ActAccelerateCtrl), Item(TxAutomatic, PageControls, ActAccelerateAlways)}},
    {PageGamepad, PageControls, CursorRule::GamepadOff, 2,
     {Item(TxEnableGamepad, PageControls, ActGamepadOn), Item(TxDisableGamepad, PageControls, ActGamepadOff)}},
    {PageStick, PageControls, CursorRule::UpForJump, 2,
     {Item(TxIgnoreUp, PageControls, ActUpForJumpOff), Item(TxUpForJump, PageControls, ActUpForJumpOn)}},
    {PageButtons, PageControls, CursorRule::SwapButtons, 2,
     {Item(TxButtonsNormal, PageControls, ActButtonsNormal),
      Item(TxSwapGamepadButtons, PageControls, ActButtonsSwapped)}},
    // Esc from the screen mode goes back to the settings, though its items
    // go back to the video page.
    {PageScreenMode, PageSettings, CursorRule::Windowed, 2,
     {Item(TxFullScreen, PageVideo, ActFullScreen), Item(TxWindowed, PageVideo, ActWindowed)}},
    {PageSound, PageSettings, CursorRule::Remembered, 2,
     {Item(TxMusic, PageMusic, ActNone), Item(TxSoundEffects, PageSoundEffects, ActNone)}},
    {PageMusic, PageSound, CursorRule::MusicOff, 2,
     {Item(TxMusicOn, PageSound, ActMusicOn), Item(TxMusicOff, PageSound, ActMusicOff)}},
    {PageSoundEffects, PageSound, CursorRule::SoundsOff, 2,
     {Item(TxSoundsOn, PageSound, ActSoundsOn), Item(TxSoundsOff, PageSound, ActSoundsOff)}},
    {PageInGame, PageNone, CursorRule::Remembered, 2,
     {Item(TxContinue, PageNone, ActNone), Item(TxQuit, Close, ActQuitStage)}},
    {PageTitleQuit, PageNone, CursorRule::Remembered, 2,
     {Item(TxContinue, PageNone, ActNone), Item(TxQuit, Close, ActQuitProgram)}},
};

} // namespace

// The trailing space belongs to the text, as the file number is appended directly: "FILE " becomes
// "FILE 2". The extern declaration in the header gives this constant external linkage, which a
// const at namespace scope would otherwise lack.
const SixTexts FileWord{{"FILE ", "BESTAND ", "DATEI ", "FICHIER ", "FILE ", "ARCHIVO "}};
// Takes the place of FileWord on the erase page and likewise ends in a space for the number.
const SixTexts EraseFileWord{
    {"ERASE FILE ", "WIS BESTAND ", "LÖSCHE DATEI ", "EFFACER FICHIER ", "CANCELLA FILE ", "BORRAR ARCHIVO "}};

// Returns a pointer into the constant table, so the row stays valid for the whole run and the
// caller must not free it.
const MenuPageDef* FindMenuPage(uint8_t page)
{
    // Rows are matched by their page field, not by position, so the table may list pages in
    // another order than their numbers.
    for (const MenuPageDef& def : MenuPageTable)
        if (def.page == page)
            return &def;
    // Reached for PageNone and PageClosesWithAction too, as neither has a row.
    return nullptr;
}

} // namespace wob
