// The link tables: every subsystem fills its whole group, and whatever stays
// empty after the game's start-up is listed with the issue that fills it.
#include "gameflow/FlowLinks.h"
#include "gameflow/GameFlow.h"
#include "gameflow/GameLinks.h"
#include "play/PlayLinks.h"
#include "shell/Program.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace wob;

namespace {

class LinksTest : public ::testing::Test {
protected:
    void SetUp() override { ResetBoth(); }
    void TearDown() override { ResetBoth(); }
    static void ResetBoth()
    {
        ResetPlayLinks();
        ResetFlowLinks();
        ResetGameFlow(); // no start-up error left behind
    }
};

// Entries filled and empty per group, across both records.
struct GroupFill {
    int filled = 0;
    int empty = 0;
};
std::map<std::string, GroupFill> FillByGroup()
{
    std::map<std::string, GroupFill> groups;
    auto count = [&groups](const char* record) {
        return [&groups, record](const char* group, const char*, bool filled) {
            GroupFill& g = groups[std::string(record) + "." + group];
            ++(filled ? g.filled : g.empty);
        };
    };
    VisitPlayLinks(PlayHooks, count("PlayLinks"));
    VisitFlowLinks(Links, count("FlowLinks"));
    return groups;
}

// What the program runs at start-up: its own start-up entry, which the game
// flow calls on the first frame.
std::string StartUpAsTheProgramDoes()
{
    RegisterProgramLinks();
    EXPECT_NE(Links.RegisterContent, nullptr);
    ::testing::internal::CaptureStderr();
    Links.RegisterContent();
    return ::testing::internal::GetCapturedStderr();
}

TEST_F(LinksTest, AfterStartUpOnlyGroupsOfOpenIssuesAreEmpty)
{
    StartUpAsTheProgramDoes();
    const auto groups = FillByGroup();
    for (const auto& [name, fill] : groups) {
        EXPECT_TRUE(fill.filled == 0 || fill.empty == 0) << name << " is filled in part: " << fill.filled
                                                          << " entries filled, " << fill.empty << " empty";
        if (fill.empty > 0) {
            EXPECT_NE(OpenIssueFor(name), 0) << name << " is empty, and no open issue fills it";
        }
    }
    for (const OpenLinkGroup& open : OpenLinkGroups) {
        const auto g = groups.find(open.group);
        ASSERT_NE(g, groups.end()) << open.group << " names no group of the links";
        EXPECT_EQ(g->second.filled, 0) << open.group << " is filled now: strike it from the open issues";
    }
    for (const EmptyLink& link : EmptyLinks())
        EXPECT_NE(link.issue, 0) << link.group << "." << link.entry;
}

TEST_F(LinksTest, StartUpSaysEveryEmptyEntryOnItsOwnLine)
{
    const std::string said = StartUpAsTheProgramDoes();
    std::string expected;
    for (const EmptyLink& link : EmptyLinks())
        expected += "wobbert2: not built yet: " + DescribeEmptyLink(link) + "\n";
    EXPECT_EQ(said, expected);
    // Every group is provided: the start-up says nothing.
    EXPECT_EQ(said, "");
}

TEST_F(LinksTest, ATableFillsItsWholeGroupAndAnEntryWithoutIssueIsNamedSo)
{
    const StatusBarLinks fake{
        .UpdateStatusBar = [](bool) {},
        .DrawPlayIndicators = [] {},
    };
    RegisterLinks(fake);
    EXPECT_NE(PlayHooks.UpdateStatusBar, nullptr);
    EXPECT_NE(PlayHooks.DrawPlayIndicators, nullptr);
    for (const EmptyLink& link : EmptyLinks())
        EXPECT_NE(link.group, "PlayLinks.statusBar");

    // A table registered again replaces the whole group, entries left out
    // included; neither the status bar nor the object engine has an open
    // issue any more, so their gaps show as such.
    RegisterLinks(StatusBarLinks{});
    RegisterLinks(ObjectEngineLinks{.UpdateObjects = [] {}});
    bool namedTheGap = false;
    for (const EmptyLink& link : EmptyLinks()) {
        if (link.group == "PlayLinks.statusBar") {
            EXPECT_EQ(link.issue, 0);
        }
        if (link.group == "PlayLinks.objects" && link.entry == "DrawObjectLayer") {
            namedTheGap = true;
            EXPECT_EQ(link.issue, 0);
            EXPECT_EQ(DescribeEmptyLink(link), "PlayLinks.objects.DrawObjectLayer (no open issue)");
        }
    }
    EXPECT_TRUE(namedTheGap);
}

} // namespace
