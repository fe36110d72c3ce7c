#pragma once
// The game's link tables: which subsystem fills which group of the play
// step's and the game flow's links, and which groups are still empty.
#include <string>
#include <vector>

namespace wob {

struct PlayLinks;
struct FlowLinks;

// Plugs the game's subsystems into the game flow and the play engine: the
// play step and stage table, the hero, the object engine, the font buffer,
// the level content and the save files. Run once by the game's start-up
// before anything is played.
void RegisterGame();

// The font buffer's group alone (the text font, the title logo, centred text).
void RegisterFont();

// A group of links that no subsystem fills yet, and the open issue that
// will fill it.
struct OpenLinkGroup {
    const char* group; // "PlayLinks.backdrops"
    int issue;
};
extern const std::vector<OpenLinkGroup> OpenLinkGroups;

// The issue that fills a group ("FlowLinks.menus"), 0 when none does.
int OpenIssueFor(const std::string& group);

struct EmptyLink {
    std::string group; // "PlayLinks.backdrops"
    std::string entry; // "UpdateBands"
    int issue;         // 0: no open issue fills it (a subsystem forgot to register)
};

// Every entry still empty, in the order of the link records.
std::vector<EmptyLink> EmptyLinks(const PlayLinks& play, const FlowLinks& flow);
std::vector<EmptyLink> EmptyLinks();

// "PlayLinks.backdrops.UpdateBands (issue #12)", or "... (no open issue)".
std::string DescribeEmptyLink(const EmptyLink& link);

} // namespace wob
