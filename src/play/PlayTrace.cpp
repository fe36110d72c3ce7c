/*
 * Builds a trace snapshot by passing one record through the registered sources in turn.
 */
#include "play/PlayTrace.h"

#include "play/PlayModes.h"

namespace wob {

void (*PlayTraceSource)(PlayTraceInfo& info) = nullptr;
void (*HeroTraceSource)(PlayTraceInfo& info) = nullptr;
void (*LevelTraceSource)(PlayTraceInfo& info) = nullptr;

void ReadPlayTrace(PlayTraceInfo& info)
{
    info = PlayTraceInfo{};
    info.levelOver = LevelOver;
    if (PlayTraceSource)
        PlayTraceSource(info);
    if (HeroTraceSource)
        HeroTraceSource(info);
    // live starts false, so an earlier source must set it first.
    if (LevelTraceSource && info.live)
        LevelTraceSource(info);
}

} // namespace wob
