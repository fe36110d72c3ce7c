#pragma once
// The silent audio device. It plays nothing, but it keeps every source's
// position on the virtual clock: a voice is "sounding" for exactly the time
// its buffer lasts at the chosen pitch, and a music queue runs through its
// buffers at their rate. Headless runs and tests advance the clock; a
// program without a sound card advances it with the real time.
#include "audio/AudioDevice.h"

namespace wob {

class NullAudioDevice final : public AudioDevice {
public:
    static constexpr int MaxBuffers = 512;
    static constexpr int MaxSources = 256;
    static constexpr int MaxQueue = 8;

    struct Buffer {
        bool used = false;
        AudioFormat format = AudioFormat::Mono16;
        int rate = 0;
        int64_t frames = 0;
    };
    enum class State : uint8_t { Initial, Playing, Stopped };
    struct Source {
        bool used = false;
        bool relative = false;
        State state = State::Initial;
        float gain = 1.0f;
        float pitch = 1.0f;
        float pan = 0.0f;
        uint32_t queue[MaxQueue] = {};
        int queued = 0;
        // Frames of the queue's head that had been played when the buffers
        // now removed from the queue were still in it.
        int64_t removedFrames = 0;
        int64_t playStart = 0; // clock units
        int playCount = 0;     // times Play was called (for tests)
    };

    bool Open() override;
    void Close() override;
    bool IsOpen() const override { return openCount_ > 0; }
    int GetError() override;

    uint32_t GenBuffer() override;
    void DeleteBuffer(uint32_t buffer) override;
    void BufferData(uint32_t buffer, AudioFormat format, const void* data, int bytes, int rate) override;

    uint32_t GenSource() override;
    void DeleteSource(uint32_t source) override;
    void SetSourceBuffer(uint32_t source, uint32_t buffer) override;
    void QueueBuffer(uint32_t source, uint32_t buffer) override;
    uint32_t UnqueueBuffer(uint32_t source) override;
    int ProcessedBuffers(uint32_t source) override;
    int QueuedBuffers(uint32_t source) override;

    void Play(uint32_t source) override;
    void Stop(uint32_t source) override;
    bool IsPlaying(uint32_t source) override;

    void SetGain(uint32_t source, float gain) override;
    void SetPitch(uint32_t source, float pitch) override;
    void SetPan(uint32_t source, float pan) override;
    void SetListenerRelative(uint32_t source) override;
    // It hears nothing: the music need not be decoded for it, unless a test
    // or benchmark asks for the samples (until the next Reset).
    bool NeedsSamples() const override { return wantsSamples_; }
    void WantSamples(bool on) { wantsSamples_ = on; }

    // The virtual clock.
    void Advance(int64_t units);
    int64_t Now() const { return now_; }

    // Back to a fresh device: nothing open, no buffers, no sources, clock 0.
    void Reset();
    // With false, Open fails as on a machine without audio output.
    void SetAvailable(bool available) { available_ = available; }
    // The next GetError reports this code (to exercise error handling).
    void InjectError(int code) { error_ = code; }

    const Source* SourceInfo(uint32_t source) const;
    const Buffer* BufferInfo(uint32_t buffer) const;
    int LiveSources() const;
    int LiveBuffers() const;

private:
    Source* Src(uint32_t source);
    Buffer* Buf(uint32_t buffer);
    // Brings a source's state up to the clock: a queue played to its end stops.
    void Refresh(Source& s);
    int64_t PlayedFrames(const Source& s) const;
    int64_t QueueFrames(const Source& s) const;
    int ProcessedCount(const Source& s) const;
    void SetError(int code);

    Buffer buffers_[MaxBuffers];
    Source sources_[MaxSources];
    int openCount_ = 0;
    bool wantsSamples_ = false;
    bool available_ = true;
    int error_ = AudioNoError;
    int64_t now_ = 0;
};

// The built-in silent device (the default of Audio()).
NullAudioDevice& NullAudio();

} // namespace wob
