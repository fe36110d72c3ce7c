/*
 * Storage for the mode flags; the reset leaves Requests to the game flow, which clears it.
 */
#include "play/PlayModes.h"

namespace wob {

bool DemoPlay = false;
bool IntroPlay = false;
bool LevelOver = false;
int FrameSkip = 0;
int ShownFrameRate = 0;
GameRequests Requests;

void ResetPlayModes()
{
    DemoPlay = IntroPlay = LevelOver = false;
    FrameSkip = 0;
    ShownFrameRate = 0;
}

} // namespace wob
