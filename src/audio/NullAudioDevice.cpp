/*
 * Keeps the books of an audio device without making a sound: buffers and sources sit in fixed
 * arrays, and a source's position is computed from the clock rather than stored. Callers hold
 * 1-based names, which Src and Buf turn into slots or into a recorded error. Play notes the clock
 * value, PlayedFrames later derives the frames from the time passed, and Refresh stops a source
 * whose queue has run out. Time moves forward only through Advance.
 */
#include "audio/NullAudioDevice.h"

#include <cmath>

namespace wob {

namespace {
NullAudioDevice TheNullDevice;
AudioDevice* CurrentDevice = nullptr;
} // namespace

NullAudioDevice& NullAudio() { return TheNullDevice; }

AudioDevice& Audio() { return CurrentDevice ? *CurrentDevice : TheNullDevice; }

// The pointer is kept but not owned, so the device must outlive its use here; nullptr brings back
// the silent device.
void SetAudioDevice(AudioDevice* device) { CurrentDevice = device; }

// Takes an absolute time and passes on the difference: at clock 500, a time of 800 advances by
// 300, while 400 gives -100, which Advance ignores, so the clock does not run backwards.
void AdvanceAudioClock(int64_t time) { TheNullDevice.Advance(time - TheNullDevice.Now()); }

bool NullAudioDevice::Open()
{
    if (!available_)
        return false;
    ++openCount_;
    return true;
}

void NullAudioDevice::Close()
{
    if (openCount_ > 0)
        --openCount_;
}

int NullAudioDevice::GetError()
{
    const int e = error_;
    error_ = AudioNoError;
    return e;
}

void NullAudioDevice::SetError(int code)
{
    // The first error is kept until GetError reads and clears it; later ones are dropped.
    if (error_ == AudioNoError)
        error_ = code;
}

void NullAudioDevice::Reset()
{
    for (auto& b : buffers_)
        b = Buffer{};
    for (auto& s : sources_)
        s = Source{};
    openCount_ = 0;
    wantsSamples_ = false;
    available_ = true;
    error_ = AudioNoError;
    now_ = 0;
}

NullAudioDevice::Source* NullAudioDevice::Src(uint32_t source)
{
    // Name n is slot n - 1 and 0 is no name. The range is tested first, so the array is not read
    // outside its bounds.
    if (source == 0 || source > MaxSources || !sources_[source - 1].used) {
        SetError(AudioInvalidName);
        return nullptr;
    }
    Source& s = sources_[source - 1];
    // Callers thus work on a state that matches the clock, for example Stopped once the queue has
    // run out.
    Refresh(s);
    return &s;
}

NullAudioDevice::Buffer* NullAudioDevice::Buf(uint32_t buffer)
{
    if (buffer == 0 || buffer > MaxBuffers || !buffers_[buffer - 1].used) {
        SetError(AudioInvalidName);
        return nullptr;
    }
    return &buffers_[buffer - 1];
}

const NullAudioDevice::Source* NullAudioDevice::SourceInfo(uint32_t source) const
{
    if (source == 0 || source > MaxSources || !sources_[source - 1].used)
        return nullptr;
    return &sources_[source - 1];
}

const NullAudioDevice::Buffer* NullAudioDevice::BufferInfo(uint32_t buffer) const
{
    if (buffer == 0 || buffer > MaxBuffers || !buffers_[buffer - 1].used)
        return nullptr;
    return &buffers_[buffer - 1];
}

int NullAudioDevice::LiveSources() const
{
    int n = 0;
    for (const auto& s : sources_)
        n += s.used;
    return n;
}

int NullAudioDevice::LiveBuffers() const
{
    int n = 0;
    for (const auto& b : buffers_)
        n += b.used;
    return n;
}

uint32_t NullAudioDevice::GenBuffer()
{
    for (int i = 0; i < MaxBuffers; ++i)
        if (!buffers_[i].used) {
            buffers_[i] = Buffer{};
            buffers_[i].used = true;
            return static_cast<uint32_t>(i + 1);
        }
    SetError(AudioOutOfMemory);
    return 0;
}

void NullAudioDevice::DeleteBuffer(uint32_t buffer)
{
    if (Buffer* b = Buf(buffer))
        *b = Buffer{};
}

void NullAudioDevice::BufferData(uint32_t buffer, AudioFormat format, const void*, int bytes, int rate)
{
    Buffer* b = Buf(buffer);
    if (!b)
        return;
    // A frame is one 16-bit sample per channel: 400 bytes make 100 stereo or 200 mono frames.
    const int frameBytes = format == AudioFormat::Stereo16 ? 4 : 2;
    if (bytes < 0 || rate <= 0 || bytes % frameBytes != 0) {
        SetError(AudioInvalidValue);
        return;
    }
    b->format = format;
    b->rate = rate;
    b->frames = bytes / frameBytes;
}

uint32_t NullAudioDevice::GenSource()
{
    for (int i = 0; i < MaxSources; ++i)
        if (!sources_[i].used) {
            sources_[i] = Source{};
            sources_[i].used = true;
            return static_cast<uint32_t>(i + 1);
        }
    SetError(AudioOutOfMemory);
    return 0;
}

void NullAudioDevice::DeleteSource(uint32_t source)
{
    if (Source* s = Src(source))
        *s = Source{};
}

void NullAudioDevice::SetSourceBuffer(uint32_t source, uint32_t buffer)
{
    Source* s = Src(source);
    if (!s || !Buf(buffer))
        return;
    s->state = State::Initial;
    s->queue[0] = buffer;
    s->queued = 1;
    s->removedFrames = 0;
}

void NullAudioDevice::QueueBuffer(uint32_t source, uint32_t buffer)
{
    Source* s = Src(source);
    if (!s || !Buf(buffer))
        return;
    if (s->queued >= MaxQueue) {
        SetError(AudioInvalidOperation);
        return;
    }
    s->queue[s->queued++] = buffer;
}

uint32_t NullAudioDevice::UnqueueBuffer(uint32_t source)
{
    Source* s = Src(source);
    if (!s)
        return 0;
    if (ProcessedCount(*s) == 0) {
        SetError(AudioInvalidValue);
        return 0;
    }
    const uint32_t head = s->queue[0];
    // The head's frames must be added before the queue shifts, so that the position counts from
    // the new head: with two buffers of 100 frames and 150 consumed, the played count falls from
    // 150 to 50.
    if (const Buffer* b = BufferInfo(head))
        s->removedFrames += b->frames;
    for (int i = 1; i < s->queued; ++i)
        s->queue[i - 1] = s->queue[i];
    s->queue[--s->queued] = 0;
    return head;
}

int NullAudioDevice::ProcessedBuffers(uint32_t source)
{
    Source* s = Src(source);
    return s ? ProcessedCount(*s) : 0;
}

int NullAudioDevice::QueuedBuffers(uint32_t source)
{
    Source* s = Src(source);
    return s ? s->queued : 0;
}

void NullAudioDevice::Play(uint32_t source)
{
    Source* s = Src(source);
    if (!s)
        return;
    s->state = State::Playing;
    s->playStart = now_;
    s->removedFrames = 0;
    ++s->playCount;
    // An empty queue has played 0 of 0 frames, so it stops here at once.
    Refresh(*s);
}

void NullAudioDevice::Stop(uint32_t source)
{
    if (Source* s = Src(source))
        if (s->state != State::Initial)
            s->state = State::Stopped;
}

bool NullAudioDevice::IsPlaying(uint32_t source)
{
    Source* s = Src(source);
    return s && s->state == State::Playing;
}

void NullAudioDevice::SetGain(uint32_t source, float gain)
{
    if (Source* s = Src(source))
        s->gain = gain;
}

void NullAudioDevice::SetPitch(uint32_t source, float pitch)
{
    Source* s = Src(source);
    if (!s)
        return;
    // Written as a negation so that NaN is refused too.
    if (!(pitch > 0.0f)) {
        SetError(AudioInvalidValue);
        return;
    }
    // A new pitch counts from now on: what was played so far stays played.
    if (s->state == State::Playing && s->queued > 0) {
        // Must be read before the pitch changes, because PlayedFrames uses it.
        const int64_t played = PlayedFrames(*s);
        s->pitch = pitch;
        // Re-anchor the start so that the frames played so far are kept.
        const Buffer* b = BufferInfo(s->queue[0]);
        const double rate = b && b->rate > 0 ? b->rate : 1.0;
        // Removed frames are included because PlayedFrames subtracts them again. With 300 frames
        // at rate 100 and a new pitch of 2, the start moves to 1.5 times AudioClockRate before
        // now. Rounding up keeps the floor in PlayedFrames from losing a frame.
        s->playStart = now_ - static_cast<int64_t>(std::ceil((played + s->removedFrames) * AudioClockRate / (rate * pitch)));
        return;
    }
    s->pitch = pitch;
}

void NullAudioDevice::SetPan(uint32_t source, float pan)
{
    if (Source* s = Src(source))
        s->pan = pan;
}

void NullAudioDevice::SetListenerRelative(uint32_t source)
{
    if (Source* s = Src(source))
        s->relative = true;
}

void NullAudioDevice::Advance(int64_t units)
{
    if (units <= 0)
        return;
    now_ += units;
    for (auto& s : sources_)
        if (s.used)
            Refresh(s);
}

int64_t NullAudioDevice::QueueFrames(const Source& s) const
{
    int64_t total = 0;
    for (int i = 0; i < s.queued; ++i)
        if (const Buffer* b = BufferInfo(s.queue[i]))
            total += b->frames;
    return total;
}

// Frames of the current queue played since Play (frames of buffers already
// removed from the queue do not count).
int64_t NullAudioDevice::PlayedFrames(const Source& s) const
{
    if (s.queued == 0)
        return 0;
    const Buffer* head = BufferInfo(s.queue[0]);
    // The head's rate is applied to the whole time since Play, which relies on the buffers of one
    // queue sharing a rate.
    const int64_t rate = head ? head->rate : 0;
    const int64_t elapsed = now_ - s.playStart;
    int64_t consumed;
    // At normal pitch the sum stays in integers, free of floating-point rounding.
    if (s.pitch == 1.0f)
        consumed = elapsed * rate / AudioClockRate;
    else
        consumed = static_cast<int64_t>(std::floor(static_cast<double>(elapsed) * rate * s.pitch / AudioClockRate));
    return consumed - s.removedFrames;
}

int NullAudioDevice::ProcessedCount(const Source& s) const
{
    if (s.state == State::Initial)
        return 0;
    if (s.state == State::Stopped)
        return s.queued;
    const int64_t played = PlayedFrames(s);
    int64_t cumulative = 0;
    int n = 0;
    // Counts the buffers that lie wholly before the position: with three of 100 frames and 250
    // played, the sums 100 and 200 pass and 300 ends the loop, giving 2. A buffer that ends
    // exactly at the position counts as processed.
    for (int i = 0; i < s.queued; ++i) {
        const Buffer* b = BufferInfo(s.queue[i]);
        cumulative += b ? b->frames : 0;
        if (cumulative > played)
            break;
        ++n;
    }
    return n;
}

void NullAudioDevice::Refresh(Source& s)
{
    // Once stopped, a source stays so even if more buffers are queued; it takes another Play to
    // start it.
    if (s.state == State::Playing && PlayedFrames(s) >= QueueFrames(s))
        s.state = State::Stopped;
}

} // namespace wob
