#pragma once
// The game flow drives screens and subsystems that plug in from elsewhere:
// the play engine, the hero, the stage table, the menus, the stage selection
// and result pages, the font buffer and the recorded input. Each is reached
// through one of these plain function pointers, registered at start-up by
// the subsystem that provides it. An entry left empty behaves as a subsystem
// with nothing to show: a page that is finished at once, a level that has
// already ended.
namespace wob {

enum class StageSet { Training, Main, Expansion, Title };
enum class Recording { Title, IntroLong, IntroShort };

struct FlowLinks {
    // Play engine: one frame of the running level; false once it has been left.
    bool (*PlayStep)() = nullptr;
    // Starts the closing fade if none runs; true once it is complete.
    bool (*RequestFadeOut)() = nullptr;
    // True once the running level's opening fade has finished.
    bool (*FadeInFinished)() = nullptr;

    // Hero.
    void (*ResetPlayer)() = nullptr;
    void (*SetShieldTimer)(int frames) = nullptr;
    bool (*ExitForcedOpen)() = nullptr;

    // Stage table: runs the set-up routine of a stage; false when the set has
    // no such stage.
    bool (*SetUpStage)(StageSet set, int stage) = nullptr;
    // Level content: the stage's coin and diamond totals.
    int (*CoinsTotal)() = nullptr;
    int (*DiamondsTotal)() = nullptr;
    void (*ClearStageTotals)() = nullptr;

    // Recorded input: starts one of the game's recordings.
    void (*StartRecording)(Recording which) = nullptr;

    // Menus.
    int (*MenuPage)() = nullptr;
    int (*MenuAction)() = nullptr;
    int (*MenuCursor)() = nullptr; // the open page's cursor
    void (*OpenMenuPage)(int page) = nullptr;
    void (*CloseAllMenus)() = nullptr;
    // True on the first frame after a page was opened (its box not yet drawn).
    bool (*MenuNeedsDrawing)() = nullptr;
    void (*DrawMenuBox)() = nullptr;
    void (*MenuStep)() = nullptr;
    void (*PlayConfirmSound)() = nullptr;

    // Font buffer: load the text font or the title logo picture into it.
    void (*LoadFontData)() = nullptr;
    void (*LoadLogoData)() = nullptr;
    // Draws text centred in the frame (the font is loaded when called).
    void (*DrawTextCentred)(int dx, int y, const char* text) = nullptr;

    // Stage selection, result pages and the high-score page. Each step
    // answers true while its page is still running.
    void (*SetUpStageSelect)() = nullptr;
    bool (*StageSelectStep)() = nullptr;
    void (*SetUpResultPage)(int state) = nullptr;
    bool (*ResultPageStep)(bool closingAllowed) = nullptr;
    void (*SetUpHighScores)() = nullptr;
    bool (*HighScoreStep)() = nullptr;

    // Start-up: registration of object kinds, animations, sound cues, level
    // callbacks and block graphics; save files.
    void (*RegisterContent)() = nullptr;
    void (*LoadSaveFiles)() = nullptr;
    // Writes the save files and the settings; does nothing the second time.
    void (*SaveSaveFiles)() = nullptr;
};

extern FlowLinks Links;

void ResetFlowLinks();

} // namespace wob
