#pragma once
// The system's audio output through OpenAL Soft (its default device): one
// buffer per sample or music block, one source per voice.
#include "audio/AudioDevice.h"

namespace wob {

// The OpenAL device (one per program).
AudioDevice& OpenALAudio();

// Puts the system's audio output in place of the silent device when there is
// one; false leaves the silent device, whose clock the caller then advances
// with the real time (AdvanceAudioClock) so that music still ends on time.
bool InstallSystemAudio();

} // namespace wob
