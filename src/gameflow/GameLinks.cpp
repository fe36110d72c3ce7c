/*
 * Joins the subsystems to the game flow and the play engine by filling the link tables that those
 * two call through. RegisterGame runs the subsystems' own registration functions and hands over
 * the small tables built here, whose entries point straight at a subsystem's function or pass
 * through a thin adapter. The rest checks the result: EmptyLinks walks both link records and
 * collects the entries left unfilled, each with the issue OpenIssueFor finds for its group, and
 * DescribeEmptyLink turns one of them into text.
 */
#include "gameflow/GameLinks.h"

#include "content/Register.h"
#include "content/Stages.h"
#include "content/level/LevelTick.h"
#include "content/messages/Recordings.h"
#include "content/objects/Spawner.h"
#include "gameflow/Completion.h"
#include "gameflow/FlowLinks.h"
#include "gameflow/GameFlow.h"
#include "gameflow/SaveFiles.h"
#include "gameflow/menus/Menus.h"
#include "gameflow/select/Pages.h"
#include "play/Play.h"
#include "play/PlayLinks.h"
#include "play/hero/Hero.h"
#include "play/objects/Objects.h"
#include "video/Font.h"

namespace wob {

// What no subsystem provides yet, by the issue that brings it. Nothing else
// may stay empty once the game has registered (a test holds the game to it).
// Every group is provided now; one that a new issue leaves empty is listed
// here with that issue, as {"FlowLinks.menus", 13}.
const std::vector<OpenLinkGroup> OpenLinkGroups = {};

namespace {

// The play engine's part of the game flow's links.
const PlayEngineLinks PlayEngineTable{
    .PlayStep = PlayStep,
    .RequestFadeOut = RequestFadeOut,
    .FadeInFinished = FadeInFinished,
};

// The hero's part of the game flow's links.
const PlayerLinks PlayerTable{
    .ResetPlayer = ResetPlayer,
    .SetShieldTimer = HeroSetShieldTimer,
    .ExitForcedOpen = HeroExitForcedOpen,
};

const StageTableLinks StageTable{.SetUpStage = SetUpStage};

// There is no default case, so a value outside these three starts nothing and reports nothing.
void StartRecording(Recording which)
{
    switch (which) {
    case Recording::Title: StartRecordingEntry(TitleRecordingEntry); break;
    case Recording::IntroLong: StartRecordingEntry(IntroLongRecordingEntry); break;
    case Recording::IntroShort: StartRecordingEntry(IntroShortRecordingEntry); break;
    }
}

const RecordingLinks RecordingTable{.StartRecording = StartRecording};

const StageTotalsLinks StageTotalsTable{
    .CoinsTotal = StageCoinsTotal,
    .DiamondsTotal = StageDiamondsTotal,
    .ClearStageTotals = ClearStageTotals,
};

// A null text is drawn as an empty string, so DrawTextCentred is not handed a null pointer.
void DrawTextCentredLink(int dx, int y, const char* text) { DrawTextCentred(dx, y, text ? text : ""); }
void LoadFontLink() { LoadFont(); }
void LoadTitleLogoLink() { LoadTitleLogo(); }

const FontBufferLinks FontBufferTable{
    .LoadFontData = LoadFontLink,
    .LoadLogoData = LoadTitleLogoLink,
    .DrawTextCentred = DrawTextCentredLink,
};

const SaveFileLinks SaveFileTable{
    .LoadSaveFiles = LoadSaveFiles,
    .SaveSaveFiles = SaveSaveFiles,
};

// Reads the flag at each call, so a change of Flow.ExpansionSet takes effect without registering
// again.
bool ExpansionSetPlayed() { return Flow.ExpansionSet; }

} // namespace

void RegisterFont() { RegisterLinks(FontBufferTable); }

void RegisterGame()
{
    RegisterFont();
    RegisterLevelContent();
    Spawner.ExpansionSetPlayed = ExpansionSetPlayed;
    LevelTickLinks.AddScore = AddScore;
    RegisterLinks(StageTotalsTable);
    RegisterPlay();
    RegisterLinks(PlayEngineTable);
    RegisterLinks(StageTable);
    RegisterObjectEngine();
    RegisterHero();
    RegisterLinks(PlayerTable);
    RegisterLinks(SaveFileTable);
    RegisterLinks(RecordingTable);
    RegisterMenus();
    RegisterPages();
}

int OpenIssueFor(const std::string& group)
{
    // The parameter is a std::string, so this compares characters and not the address held in the
    // table.
    for (const OpenLinkGroup& open : OpenLinkGroups)
        if (group == open.group)
            return open.issue;
    // While OpenLinkGroups is empty every lookup ends here.
    return 0;
}

std::vector<EmptyLink> EmptyLinks(const PlayLinks& play, const FlowLinks& flow)
{
    std::vector<EmptyLink> empty;
    // Makes the visitor for one record. The inner lambda outlives this call, so it copies the
    // record pointer; the list can be held by reference because it lives until both visits are
    // done.
    auto collect = [&empty](const char* record) {
        return [&empty, record](const char* group, const char* entry, bool filled) {
            if (filled)
                return;
            // "FlowLinks" and "menus" give "FlowLinks.menus", the form in which OpenLinkGroups
            // must spell a group for the lookup to match.
            const std::string name = std::string(record) + "." + group;
            empty.push_back({name, entry, OpenIssueFor(name)});
        };
    };
    VisitPlayLinks(play, collect("PlayLinks"));
    VisitFlowLinks(flow, collect("FlowLinks"));
    return empty;
}

// Looks at the live tables, so a call before RegisterGame also lists what is still to be plugged
// in.
std::vector<EmptyLink> EmptyLinks() { return EmptyLinks(PlayHooks, Links); }

std::string DescribeEmptyLink(const EmptyLink& link)
{
    const std::string issue = link.issue ? "issue #" + std::to_string(link.issue) : std::string("no open issue");
    return link.group + "." + link.entry + " (" + issue + ")";
}

} // namespace wob
