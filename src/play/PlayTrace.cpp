#include "play/PlayTrace.h"

#include "play/PlayModes.h"

namespace wob {

void (*PlayTraceSource)(PlayTraceInfo& info) = nullptr;

void ReadPlayTrace(PlayTraceInfo& info)
{
    info = PlayTraceInfo{};
    info.levelOver = LevelOver;
    if (PlayTraceSource)
        PlayTraceSource(info);
}

} // namespace wob
