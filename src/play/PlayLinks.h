#pragma once
// The play step drives the object engine, the hero, the backdrops, the
// status bar and the level content, each reached through plain function
// pointers. Every subsystem that provides some of them registers its whole
// group at once, from one constant table (RegisterLinks), so a group is
// either complete or empty. An empty group is a subsystem with nothing in it
// yet: no objects, no hero, no status bar; the game lists those at start-up.
namespace wob {

// The object engine.
struct ObjectEngineLinks {
    void (*UpdateObjects)() = nullptr;
    // Gives the engine the hero's 20 x 28 box at the start cell, clears the
    // re-arm list, rebuilds the free and active lists and empties the
    // spawn-request queue.
    void (*PrepareObjects)(int startColumn, int startRow) = nullptr;
    void (*QueueRequest)(int kind, int value1, int value2, int delay, int x, int y) = nullptr;
    // Re-arms the used flags of cells whose objects are gone.
    void (*RearmUsedCells)() = nullptr;
    void (*AdvanceObjectSequences)() = nullptr;
    void (*DrawObjectLayer)(int layer) = nullptr;
};

// The hero.
struct HeroLinks {
    void (*HeroUpdate)() = nullptr;
    void (*DrawHero)() = nullptr;
    void (*ResetHeroTransient)() = nullptr;
    void (*ResetHeroSpecialMode)() = nullptr;
    void (*PlaceHero)(int column, int row, bool centre) = nullptr;
    // The hero's special mode and sub-mode (0 = normal play).
    int (*HeroMode)() = nullptr;
    int (*HeroSubMode)() = nullptr;
    void (*SetHeroMode)(int mode, int value1, int value2) = nullptr;
    // Puts back the backdrop offset the hero saved when he dived.
    void (*RestoreDiveBackdropOffset)() = nullptr;
};

// The backdrops.
struct BackdropLinks {
    void (*RunBackdropScript)(int section) = nullptr;
    void (*UpdateBands)() = nullptr;
    // Backdrop fill of one view cell; answers false when the backdrop has
    // nothing to show (the cell then gets the section's plain colour).
    bool (*FillBackdropCell)(int x, int y, bool clipped) = nullptr;
    void (*DrawOverlays)() = nullptr;
    void (*DrawSnowfall)() = nullptr;
};

// The status bar.
struct StatusBarLinks {
    void (*UpdateStatusBar)(bool full) = nullptr;
    void (*DrawPlayIndicators)() = nullptr;
};

// The level content: the level hook (spawn scans, level start, per-frame tick).
struct LevelContentLinks {
    void (*LevelHook)(int column, int row, int columnSpan, int rowSpan, int mode) = nullptr;
};

// The title scene's credit line, drawn once at load into the cleared
// screen with the font (top-left), then captured.
struct CreditLineLinks {
    void (*DrawCreditLine)() = nullptr;
};

// Every group in one record, so the play step calls PlayHooks.HeroUpdate
// whoever provides it.
struct PlayLinks : ObjectEngineLinks,
                   HeroLinks,
                   BackdropLinks,
                   StatusBarLinks,
                   LevelContentLinks,
                   CreditLineLinks {};

extern PlayLinks PlayHooks;

// Puts a provider's whole table in (tests put in fakes the same way).
inline void RegisterLinks(const ObjectEngineLinks& table) { static_cast<ObjectEngineLinks&>(PlayHooks) = table; }
inline void RegisterLinks(const HeroLinks& table) { static_cast<HeroLinks&>(PlayHooks) = table; }
inline void RegisterLinks(const BackdropLinks& table) { static_cast<BackdropLinks&>(PlayHooks) = table; }
inline void RegisterLinks(const StatusBarLinks& table) { static_cast<StatusBarLinks&>(PlayHooks) = table; }
inline void RegisterLinks(const LevelContentLinks& table) { static_cast<LevelContentLinks&>(PlayHooks) = table; }
inline void RegisterLinks(const CreditLineLinks& table) { static_cast<CreditLineLinks&>(PlayHooks) = table; }

// Calls visit(groupName, entryName, filled) for every entry of every group,
// in the order of the record.
template <typename Visit>
void VisitPlayLinks(const PlayLinks& links, Visit visit)
{
    const ObjectEngineLinks& objects = links;
    visit("objects", "UpdateObjects", objects.UpdateObjects != nullptr);
    visit("objects", "PrepareObjects", objects.PrepareObjects != nullptr);
    visit("objects", "QueueRequest", objects.QueueRequest != nullptr);
    visit("objects", "RearmUsedCells", objects.RearmUsedCells != nullptr);
    visit("objects", "AdvanceObjectSequences", objects.AdvanceObjectSequences != nullptr);
    visit("objects", "DrawObjectLayer", objects.DrawObjectLayer != nullptr);
    const HeroLinks& hero = links;
    visit("hero", "HeroUpdate", hero.HeroUpdate != nullptr);
    visit("hero", "DrawHero", hero.DrawHero != nullptr);
    visit("hero", "ResetHeroTransient", hero.ResetHeroTransient != nullptr);
    visit("hero", "ResetHeroSpecialMode", hero.ResetHeroSpecialMode != nullptr);
    visit("hero", "PlaceHero", hero.PlaceHero != nullptr);
    visit("hero", "HeroMode", hero.HeroMode != nullptr);
    visit("hero", "HeroSubMode", hero.HeroSubMode != nullptr);
    visit("hero", "SetHeroMode", hero.SetHeroMode != nullptr);
    visit("hero", "RestoreDiveBackdropOffset", hero.RestoreDiveBackdropOffset != nullptr);
    const BackdropLinks& backdrops = links;
    visit("backdrops", "RunBackdropScript", backdrops.RunBackdropScript != nullptr);
    visit("backdrops", "UpdateBands", backdrops.UpdateBands != nullptr);
    visit("backdrops", "FillBackdropCell", backdrops.FillBackdropCell != nullptr);
    visit("backdrops", "DrawOverlays", backdrops.DrawOverlays != nullptr);
    visit("backdrops", "DrawSnowfall", backdrops.DrawSnowfall != nullptr);
    const StatusBarLinks& statusBar = links;
    visit("statusBar", "UpdateStatusBar", statusBar.UpdateStatusBar != nullptr);
    visit("statusBar", "DrawPlayIndicators", statusBar.DrawPlayIndicators != nullptr);
    const LevelContentLinks& levelContent = links;
    visit("levelContent", "LevelHook", levelContent.LevelHook != nullptr);
    const CreditLineLinks& creditLine = links;
    visit("creditLine", "DrawCreditLine", creditLine.DrawCreditLine != nullptr);
}

// Every entry is a function pointer: an entry added to a group without a
// line above changes the size and stops the build here.
static_assert(sizeof(PlayLinks) == 24 * sizeof(void (*)()), "VisitPlayLinks must name every entry");

void ResetPlayLinks();

} // namespace wob
