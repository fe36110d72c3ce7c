#pragma once
// Flags of the running level that the game flow sets and the play step reads.
namespace wob {

// The title scene is playing behind the title screen, from its recording.
extern bool DemoPlay;
// The demonstration of stage 1 is playing, from one of its two recordings.
extern bool IntroPlay;
// End the level with the closing fade; the stage does not count.
extern bool LevelOver;

// Owned by the main window, read by the play step: 0 normal, 1 frozen
// (Pause), above 1 play one frame and count down, below 0 skip a frame and
// count up (Slow Down).
extern int FrameSkip;
// The frame rate last written into the window caption; shown in play while
// above 0.
extern int ShownFrameRate;

// What the running game asks of the game flow, which reads and clears the
// flags: give the game up (unreadable level data, or the counters' alarm),
// or open the quit question (Esc in play).
struct GameRequests {
    bool Aborted = false;
    bool QuitRequest = false;
};
extern GameRequests Requests;

void ResetPlayModes();

} // namespace wob
