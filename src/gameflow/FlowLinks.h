#pragma once
// The game flow drives screens and subsystems that plug in from elsewhere:
// the play engine, the hero, the stage table, the menus, the stage selection
// and result pages, the font buffer and the recorded input. Each is reached
// through plain function pointers; every subsystem registers its whole group
// at once, from one constant table (RegisterLinks), so a group is either
// complete or empty. An empty group behaves as a subsystem with nothing to
// show: a page that is finished at once, a level that has already ended.
// The game lists the empty ones at start-up.
#include "content/Stages.h"

namespace wob {

enum class Recording { Title, IntroLong, IntroShort };

// The play engine.
struct PlayEngineLinks {
    // One frame of the running level; false once it has been left.
    bool (*PlayStep)() = nullptr;
    // Starts the closing fade if none runs; true once it is complete.
    bool (*RequestFadeOut)() = nullptr;
    // True once the running level's opening fade has finished.
    bool (*FadeInFinished)() = nullptr;
};

// The hero.
struct PlayerLinks {
    void (*ResetPlayer)() = nullptr;
    void (*SetShieldTimer)(int frames) = nullptr;
    bool (*ExitForcedOpen)() = nullptr;
};

// The stage table: runs the set-up routine of a stage; false when the set
// has no such stage.
struct StageTableLinks {
    bool (*SetUpStage)(StageSet set, int stage) = nullptr;
};

// Level content: the stage's coin and diamond totals.
struct StageTotalsLinks {
    int (*CoinsTotal)() = nullptr;
    int (*DiamondsTotal)() = nullptr;
    void (*ClearStageTotals)() = nullptr;
};

// Recorded input: starts one of the game's recordings.
struct RecordingLinks {
    void (*StartRecording)(Recording which) = nullptr;
};

// The menus.
struct MenuLinks {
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
};

// The font buffer: load the text font or the title logo picture into it.
struct FontBufferLinks {
    void (*LoadFontData)() = nullptr;
    void (*LoadLogoData)() = nullptr;
    // Draws text centred in the frame (the font is loaded when called).
    void (*DrawTextCentred)(int dx, int y, const char* text) = nullptr;
};

// Stage selection, result pages and the high-score page. Each step answers
// true while its page is still running.
struct StageSelectLinks {
    void (*SetUpStageSelect)() = nullptr;
    bool (*StageSelectStep)() = nullptr;
};
struct ResultPageLinks {
    void (*SetUpResultPage)(int state) = nullptr;
    bool (*ResultPageStep)(bool closingAllowed) = nullptr;
};
struct HighScoreLinks {
    void (*SetUpHighScores)() = nullptr;
    bool (*HighScoreStep)() = nullptr;
};

// Start-up: registration of object kinds, animations, sound cues, level
// callbacks and block graphics.
struct StartUpLinks {
    void (*RegisterContent)() = nullptr;
};

// The save files.
struct SaveFileLinks {
    void (*LoadSaveFiles)() = nullptr;
    // Writes the save files and the settings; does nothing the second time.
    void (*SaveSaveFiles)() = nullptr;
};

// Every group in one record, so the game flow calls Links.PlayStep whoever
// provides it.
struct FlowLinks : PlayEngineLinks,
                   PlayerLinks,
                   StageTableLinks,
                   StageTotalsLinks,
                   RecordingLinks,
                   MenuLinks,
                   FontBufferLinks,
                   StageSelectLinks,
                   ResultPageLinks,
                   HighScoreLinks,
                   StartUpLinks,
                   SaveFileLinks {};

extern FlowLinks Links;

// Puts a provider's whole table in (tests put in fakes the same way).
inline void RegisterLinks(const PlayEngineLinks& table) { static_cast<PlayEngineLinks&>(Links) = table; }
inline void RegisterLinks(const PlayerLinks& table) { static_cast<PlayerLinks&>(Links) = table; }
inline void RegisterLinks(const StageTableLinks& table) { static_cast<StageTableLinks&>(Links) = table; }
inline void RegisterLinks(const StageTotalsLinks& table) { static_cast<StageTotalsLinks&>(Links) = table; }
inline void RegisterLinks(const RecordingLinks& table) { static_cast<RecordingLinks&>(Links) = table; }
inline void RegisterLinks(const MenuLinks& table) { static_cast<MenuLinks&>(Links) = table; }
inline void RegisterLinks(const FontBufferLinks& table) { static_cast<FontBufferLinks&>(Links) = table; }
inline void RegisterLinks(const StageSelectLinks& table) { static_cast<StageSelectLinks&>(Links) = table; }
inline void RegisterLinks(const ResultPageLinks& table) { static_cast<ResultPageLinks&>(Links) = table; }
inline void RegisterLinks(const HighScoreLinks& table) { static_cast<HighScoreLinks&>(Links) = table; }
inline void RegisterLinks(const StartUpLinks& table) { static_cast<StartUpLinks&>(Links) = table; }
inline void RegisterLinks(const SaveFileLinks& table) { static_cast<SaveFileLinks&>(Links) = table; }

// Calls visit(groupName, entryName, filled) for every entry of every group,
// in the order of the record.
template <typename Visit>
void VisitFlowLinks(const FlowLinks& links, Visit visit)
{
    const PlayEngineLinks& play = links;
    visit("playEngine", "PlayStep", play.PlayStep != nullptr);
    visit("playEngine", "RequestFadeOut", play.RequestFadeOut != nullptr);
    visit("playEngine", "FadeInFinished", play.FadeInFinished != nullptr);
    const PlayerLinks& player = links;
    visit("player", "ResetPlayer", player.ResetPlayer != nullptr);
    visit("player", "SetShieldTimer", player.SetShieldTimer != nullptr);
    visit("player", "ExitForcedOpen", player.ExitForcedOpen != nullptr);
    const StageTableLinks& stages = links;
    visit("stageTable", "SetUpStage", stages.SetUpStage != nullptr);
    const StageTotalsLinks& totals = links;
    visit("stageTotals", "CoinsTotal", totals.CoinsTotal != nullptr);
    visit("stageTotals", "DiamondsTotal", totals.DiamondsTotal != nullptr);
    visit("stageTotals", "ClearStageTotals", totals.ClearStageTotals != nullptr);
    const RecordingLinks& recording = links;
    visit("recording", "StartRecording", recording.StartRecording != nullptr);
    const MenuLinks& menus = links;
    visit("menus", "MenuPage", menus.MenuPage != nullptr);
    visit("menus", "MenuAction", menus.MenuAction != nullptr);
    visit("menus", "MenuCursor", menus.MenuCursor != nullptr);
    visit("menus", "OpenMenuPage", menus.OpenMenuPage != nullptr);
    visit("menus", "CloseAllMenus", menus.CloseAllMenus != nullptr);
    visit("menus", "MenuNeedsDrawing", menus.MenuNeedsDrawing != nullptr);
    visit("menus", "DrawMenuBox", menus.DrawMenuBox != nullptr);
    visit("menus", "MenuStep", menus.MenuStep != nullptr);
    visit("menus", "PlayConfirmSound", menus.PlayConfirmSound != nullptr);
    const FontBufferLinks& font = links;
    visit("fontBuffer", "LoadFontData", font.LoadFontData != nullptr);
    visit("fontBuffer", "LoadLogoData", font.LoadLogoData != nullptr);
    visit("fontBuffer", "DrawTextCentred", font.DrawTextCentred != nullptr);
    const StageSelectLinks& stageSelect = links;
    visit("stageSelect", "SetUpStageSelect", stageSelect.SetUpStageSelect != nullptr);
    visit("stageSelect", "StageSelectStep", stageSelect.StageSelectStep != nullptr);
    const ResultPageLinks& results = links;
    visit("resultPages", "SetUpResultPage", results.SetUpResultPage != nullptr);
    visit("resultPages", "ResultPageStep", results.ResultPageStep != nullptr);
    const HighScoreLinks& highScores = links;
    visit("highScores", "SetUpHighScores", highScores.SetUpHighScores != nullptr);
    visit("highScores", "HighScoreStep", highScores.HighScoreStep != nullptr);
    const StartUpLinks& startUp = links;
    visit("startUp", "RegisterContent", startUp.RegisterContent != nullptr);
    const SaveFileLinks& saves = links;
    visit("saveFiles", "LoadSaveFiles", saves.LoadSaveFiles != nullptr);
    visit("saveFiles", "SaveSaveFiles", saves.SaveSaveFiles != nullptr);
}

// Every entry is a function pointer: an entry added to a group without a
// line above changes the size and stops the build here.
static_assert(sizeof(FlowLinks) == 32 * sizeof(void (*)()), "VisitFlowLinks must name every entry");

void ResetFlowLinks();

} // namespace wob
