#pragma once
// What the runner's trace shows of the running level. The play engine, the
// hero and the object engine fill it in through PlayTraceSource; without a
// level running every value is at rest.
namespace wob {

struct PlayTraceInfo {
    bool live = false;
    bool fadeIn = false;
    bool fadeOut = false;
    int fadeStep = 0;
    bool leaving = false;
    bool levelOver = false;
    int heroX = 0, heroY = 0, heroVX = 0, heroVY = 0; // quarter pixels
    int heroPose = 0, heroMode = 0, heroFacing = 1;
    int cameraX = 0, cameraY = 0;                     // pixels
    int energy = 0;
    int found = 0;                                    // percentage
    int objects = 0;                                  // live objects
};

extern void (*PlayTraceSource)(PlayTraceInfo& info);
// The hero and the object engine add their values after the play step's.
extern void (*HeroTraceSource)(PlayTraceInfo& info);
// The level content adds the hearts and the found percentage last.
extern void (*LevelTraceSource)(PlayTraceInfo& info);

void ReadPlayTrace(PlayTraceInfo& info);

} // namespace wob
