/*
 * Builds the runner's trace line by reading the globals of the game flow, the counters, the
 * running level and the audio, and appending each part to one string as JSON. TraceLine fixes the
 * order of the keys, Append does the printf-style formatting and AppendJsonString escapes the
 * names. Nothing is changed in the state it reads, so a line shows whatever holds at the moment of
 * the call.
 */
#include "shell/Trace.h"

#include "audio/Music.h"
#include "audio/Sound.h"
#include "data/Settings.h"
#include "gameflow/Completion.h"
#include "gameflow/FlowLinks.h"
#include "gameflow/GameFlow.h"
#include "play/Counters.h"
#include "play/Keyboard.h"
#include "play/PlayModes.h"
#include "play/PlayTrace.h"

#include <cstdarg>

namespace wob {

namespace {

// One call adds at most 511 characters: longer output is cut there, so text of unknown length goes
// through AppendJsonString instead.
void Append(std::string& s, const char* fmt, ...)
{
    char buf[512];
    va_list ap;
    va_start(ap, fmt);
    const int n = std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    if (n > 0)
        s.append(buf, static_cast<size_t>(n < static_cast<int>(sizeof buf) ? n : sizeof buf - 1));
}

const char* Bool(bool b) { return b ? "true" : "false"; }

// A null text is written as an empty string, so the value stays valid JSON.
void AppendJsonString(std::string& s, const char* text)
{
    s.push_back('"');
    for (const char* p = text ? text : ""; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == '"' || c == '\\') {
            s.push_back('\\');
            s.push_back(static_cast<char>(c));
        } else if (c < 0x20) {
            Append(s, "\\u%04x", c);
        } else if (c >= 0x80) {
            // Latin-1 game text as UTF-8.
            s.push_back(static_cast<char>(0xC0 | (c >> 6)));
            // For example 0xE9 gives 0xC3 from its top two bits and 0xA9 from its low six.
            s.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            s.push_back(static_cast<char>(c));
        }
    }
    s.push_back('"');
}

} // namespace

std::string TraceLine(long tick)
{
    std::string s;
    s.reserve(512);
    // The menu's links may be unset; each then counts as 0.
    const int menu = Links.MenuPage ? Links.MenuPage() : 0;
    const int action = Links.MenuAction ? Links.MenuAction() : 0;
    const int cursor = Links.MenuCursor ? Links.MenuCursor() : 0;
    Append(s, "{\"t\":%ld,\"state\":%d,\"pending\":%d,\"fc\":%d,\"menu\":%d,\"cursor\":%d,\"action\":%d,", tick,
           Flow.GameState, Flow.PendingState, Flow.FrameCounter, menu, cursor, action);
    s += "\"counters\":[";
    for (int i = 0; i < CounterCount; ++i)
        Append(s, i ? ",%d" : "%d", GetCounter(i));
    Append(s, "],\"key\":%d,\"frame_skip\":%d,", LastKeyCode, FrameSkip);

    PlayTraceInfo p;
    ReadPlayTrace(p);
    Append(s,
           "\"play\":{\"live\":%s,\"fade_in\":%s,\"fade_out\":%s,\"fade_step\":%d,\"leaving\":%s,\"level_over\":%s},",
           Bool(p.live), Bool(p.fadeIn), Bool(p.fadeOut), p.fadeStep, Bool(p.leaving), Bool(p.levelOver));
    Append(s, "\"hero\":{\"x\":%d,\"y\":%d,\"vx\":%d,\"vy\":%d,\"pose\":%d,\"mode\":%d,\"facing\":%d},", p.heroX,
           p.heroY, p.heroVX, p.heroVY, p.heroPose, p.heroMode, p.heroFacing);
    // "required" comes from the difficulty setting, not from the level, so it has a value even
    // when no level is live.
    Append(s, "\"camera\":[%d,%d],\"energy\":%d,\"found\":%d,\"required\":%d,\"objects\":%d,", p.cameraX, p.cameraY,
           p.energy, p.found, MinimumPercent(GameSettings.Difficulty), p.objects);

    s += "\"sounds\":[";
    for (int i = 0; i < SoundTraceCount(); ++i) {
        const SoundTraceEntry& e = SoundTraceAt(i);
        if (i)
            s.push_back(',');
        s.push_back('[');
        AppendJsonString(s, e.name);
        Append(s, ",%d,%d,%d]", e.volume, e.pan, e.frequency);
    }
    s += "],\"music\":{\"name\":";
    const MusicTraceInfo m = MusicTrace();
    AppendJsonString(s, m.name);
    Append(s, ",\"streaming\":%s,\"gain\":%.3f}}", Bool(m.streaming), static_cast<double>(m.gain));
    return s;
}

} // namespace wob
