#pragma once
// The play step drives the object engine, the hero, the backdrops, the
// status bar and the level content, each reached through one of these plain
// function pointers, registered at start-up by the subsystem that provides
// it. An empty entry is a subsystem with nothing in it yet: no objects, no
// hero, no status bar.
namespace wob {

struct PlayLinks {
    // Object engine.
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

    // Hero.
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

    // Backdrops.
    void (*RunBackdropScript)(int section) = nullptr;
    void (*UpdateBands)() = nullptr;
    // Backdrop fill of one view cell; answers false when the backdrop has
    // nothing to show (the cell then gets the section's plain colour).
    bool (*FillBackdropCell)(int x, int y, bool clipped) = nullptr;
    void (*DrawOverlays)() = nullptr;
    void (*DrawSnowfall)() = nullptr;

    // Status bar.
    void (*UpdateStatusBar)(bool full) = nullptr;
    void (*DrawPlayIndicators)() = nullptr;

    // Level content: the level hook (spawn scans, level start, per-frame tick).
    void (*LevelHook)(int column, int row, int columnSpan, int rowSpan, int mode) = nullptr;

    // The title scene's credit line, drawn once at load into the cleared
    // screen with the font (top-left), then captured.
    void (*DrawCreditLine)() = nullptr;
};

extern PlayLinks PlayHooks;

void ResetPlayLinks();

} // namespace wob
