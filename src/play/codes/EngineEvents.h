#pragma once
// The events the object engine sends to the level content through its one
// callback (RegisterEngineEvent), with what the five values carry.
#include <cstdint>

namespace wob {

enum EngineEventCode : uint8_t {
    // A boss part moves: a = its slot, b = its layer, c = its value, d and e
    // = its position. EngineEventType holds the part's form; the content may
    // put another form there, which the part then takes.
    EventMoveBossPart = 0,
    // A sound cue: a = the cue, c = the pan (-10000..10000) when the cue
    // comes from a place on screen (b, d and e repeat the cue).
    EventSoundCue = 1,
};

} // namespace wob
