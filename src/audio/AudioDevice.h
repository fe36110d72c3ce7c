#pragma once
// The audio output the sound effects and the music play through. The engine
// talks to it in terms of buffers (blocks of 16-bit samples at a rate) and
// sources (voices that play one buffer, or a queue of them, with a gain, a
// pitch and a left/right position). The program plugs in the system's audio
// device; headless runs and tests use the silent device below, which keeps
// time on the game's virtual clock so that everything above it behaves as if
// it were heard.
#include <cstdint>

namespace wob {

enum class AudioFormat : uint8_t { Mono16, Stereo16 };

// Error codes a device reports after a call; the values are those of the
// usual audio library so that an unknown code can be shown as its number.
enum AudioError : int {
    AudioNoError = 0,
    AudioInvalidName = 0xA001,
    AudioInvalidEnum = 0xA002,
    AudioInvalidValue = 0xA003,
    AudioInvalidOperation = 0xA004,
    AudioOutOfMemory = 0xA005,
};

// The virtual clock: 7000 units a second holds both one game tick (1/70 s =
// 100 units) and the music service interval (10 ms = 70 units) exactly.
constexpr int64_t AudioClockRate = 7000;
constexpr int64_t AudioUnitsPerTick = 100;
constexpr int64_t AudioUnitsPerService = 70;

class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    // Opening is counted: the sound effects and the music each open the
    // device once; the last Close releases it. Open answers false when there
    // is no device to play on.
    virtual bool Open() = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;

    // The error state left by the calls since the last query, then cleared.
    virtual int GetError() = 0;

    // Handles are never 0; 0 means "none".
    virtual uint32_t GenBuffer() = 0;
    virtual void DeleteBuffer(uint32_t buffer) = 0;
    virtual void BufferData(uint32_t buffer, AudioFormat format, const void* data, int bytes, int rate) = 0;

    virtual uint32_t GenSource() = 0;
    virtual void DeleteSource(uint32_t source) = 0;
    // A voice that plays one buffer (sound effects).
    virtual void SetSourceBuffer(uint32_t source, uint32_t buffer) = 0;
    // A voice that plays a queue of buffers in turn (music).
    virtual void QueueBuffer(uint32_t source, uint32_t buffer) = 0;
    // Removes the oldest finished buffer of the queue; 0 when none is finished.
    virtual uint32_t UnqueueBuffer(uint32_t source) = 0;
    virtual int ProcessedBuffers(uint32_t source) = 0;
    virtual int QueuedBuffers(uint32_t source) = 0;

    // Play starts from the beginning of the buffer (or of the queue), also
    // when the source was already playing.
    virtual void Play(uint32_t source) = 0;
    virtual void Stop(uint32_t source) = 0;
    virtual bool IsPlaying(uint32_t source) = 0;

    virtual void SetGain(uint32_t source, float gain) = 0;
    // Playback speed against the buffer's own rate (1 = as recorded).
    virtual void SetPitch(uint32_t source, float pitch) = 0;
    // -1 (left) .. 1 (right); 0 is straight ahead.
    virtual void SetPan(uint32_t source, float pan) = 0;
    // A source that is heard at the listener, never attenuated by distance
    // (the music's source).
    virtual void SetListenerRelative(uint32_t source) = 0;

    // False for a device that only keeps time: it is handed blocks of the
    // right length whose samples were never decoded.
    virtual bool NeedsSamples() const { return true; }
};

// The device in use: the silent one unless the program plugs in another.
AudioDevice& Audio();
void SetAudioDevice(AudioDevice* device);

// Moves the silent device's clock forward to `time` (in clock units since
// start-up); headless runs call it as virtual time passes.
void AdvanceAudioClock(int64_t time);

} // namespace wob
