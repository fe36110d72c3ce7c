/*
 * Reads a stored recording and starts playback from one static buffer, which the next load
 * overwrites.
 */
#include "content/messages/Recordings.h"

#include "data/Archive.h"
#include "play/Keyboard.h"

namespace wob {

namespace {

uint8_t gRecording[RecordingMaxBytes];

} // namespace

void StartRecordingEntry(int entry)
{
    uint32_t size = 0;
    if (!ReadEntry(entry, gRecording, size, RecordingMaxBytes))
        size = 0;
    StartPlayback(gRecording, size);
}

} // namespace wob
