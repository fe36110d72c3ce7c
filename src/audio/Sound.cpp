/*
 * Turns queued sound requests into playing sources on the current audio device. PlaySound only
 * fills a slot; UpdateSounds counts the delays down, merges a due request into the sample's
 * lasting settings and hands it to StartSample, which picks a copy and plays it. BindSample must
 * have given a sample its buffer before it can be heard. Bound holds names that belong to one
 * device, so ReleaseWaveList has to run before another device is set.
 */
#include "audio/Sound.h"

#include "audio/AudioDevice.h"
#include "audio/WaveFile.h"
#include "data/Settings.h"

#include <cmath>
#include <cstring>
#include <string>

namespace wob {

SoundRequest SoundQueue[SoundQueueSize];
int32_t NoteFrequency[NoteCount + 1];
SampleSettings SampleState[SampleCount];

// A position in this list also indexes SampleState and Bound. The copy limits must not exceed
// MaxCopies, because ChooseCopy checks only the limit given here before it writes to the arrays.
const SampleSpec WaveList[SampleCount] = {
    {"wavJump", 2},       {"wavCoin", 16},    {"wavXylofoon", 16}, {"wavWaterJump", 3},
    {"wavSplash", 5},     {"wavPlof", 2},     {"wavCrate", 10},    {"wavAu", 6},
    {"wavFlute", 16},     {"wavClarinet", 16}, {"wavHit", 5},      {"wavCheckPoint", 1},
    {"wavDiamond", 4},    {"wavCoin2", 6},    {"wavDuck1", 2},     {"wavDuck2", 3},
};

namespace {

constexpr int MaxCopies = 16;

// One sample as bound to the device, with the copies made of it so far.
struct BoundSample {
    // 0 means that the sample is not bound, and StartSample then does nothing.
    uint32_t buffer = 0;
    int recordedRate = 0;
    int copyCount = 0;
    uint32_t copy[MaxCopies] = {};
    uint64_t startedAt[MaxCopies] = {}; // start order, for reusing the oldest
};

BoundSample Bound[SampleCount];
uint64_t StartSerial = 0;
// Pairs one Open with one Close, however many samples are bound.
bool DeviceOpened = false;

SoundTraceEntry Trace[SoundTraceCapacity];
int TraceCount = 0;

void BuildNoteFrequency()
{
    NoteFrequency[0] = 0;
    double x = 58.27047017;
    NoteFrequency[1] = static_cast<int32_t>(std::lround(x));
    for (int n = 2; n <= NoteCount; ++n) {
        // The unrounded value is carried on, so rounding errors do not add up: note 2 is 61.74,
        // stored as 62, and note 13 is 116.54, stored as 117, twice the first note before
        // rounding.
        x = x * 1.059463094;
        NoteFrequency[n] = static_cast<int32_t>(std::lround(x));
    }
}

// The note table exists from start-up on.
const bool NoteTableBuilt = (BuildNoteFrequency(), true);

// Hundredths of a decibel to a linear gain; 0 is full, -10000 silence.
float VolumeGain(int32_t volume)
{
    if (volume >= 0)
        return 1.0f;
    if (volume <= -10000)
        return 0.0f;
    // The volume divided by 100 is in decibels, and a gain is 10 to the power of decibels / 20,
    // hence 2000: -2000 gives 0.1.
    return static_cast<float>(std::pow(10.0, volume / 2000.0));
}

float PanPosition(int32_t pan)
{
    if (pan < -10000)
        pan = -10000;
    if (pan > 10000)
        pan = 10000;
    return static_cast<float>(pan) / 10000.0f;
}

// A copy to play: a silent one, else a new one while the limit allows, else
// the one started longest ago (stopped first).
int ChooseCopy(int index)
{
    AudioDevice& dev = Audio();
    BoundSample& b = Bound[index];
    for (int i = 0; i < b.copyCount; ++i)
        if (!dev.IsPlaying(b.copy[i]))
            return i;
    if (b.copyCount < WaveList[index].maxPlayingCount) {
        const uint32_t source = dev.GenSource();
        // An error pending from an earlier call would count as a failure here, which is why
        // StartSample clears the error when it ends.
        if (source != 0 && dev.GetError() == AudioNoError) {
            dev.SetSourceBuffer(source, b.buffer);
            b.copy[b.copyCount] = source;
            return b.copyCount++;
        }
        // Without any copy there is nothing to fall back on; otherwise a failed creation leads on
        // to reusing the oldest.
        if (b.copyCount == 0)
            return -1;
    }
    int oldest = 0;
    for (int i = 1; i < b.copyCount; ++i)
        if (b.startedAt[i] < b.startedAt[oldest])
            oldest = i;
    dev.Stop(b.copy[oldest]);
    return oldest;
}

void StartSample(int index)
{
    BoundSample& b = Bound[index];
    if (b.buffer == 0 || b.recordedRate <= 0)
        return;
    const int c = ChooseCopy(index);
    if (c < 0)
        return;
    AudioDevice& dev = Audio();
    const uint32_t source = b.copy[c];
    const SampleSettings& s = SampleState[index];
    dev.SetGain(source, VolumeGain(s.volume));
    dev.SetPan(source, PanPosition(s.pan));
    // Pitch is the ratio of the wanted rate to the recorded one: 44100 for a sample recorded at
    // 22050 gives 2.
    dev.SetPitch(source, static_cast<float>(s.rate) / static_cast<float>(b.recordedRate));
    dev.Play(source);
    b.startedAt[c] = ++StartSerial;
    dev.GetError();
}

} // namespace

int FindSample(const char* name)
{
    if (!name)
        return -1;
    for (int i = 0; i < SampleCount; ++i)
        if (std::strcmp(WaveList[i].name, name) == 0)
            return i;
    return -1;
}

void PlaySound(const char* name, int volume, int pan, int frequency, int delay)
{
    if (!GameSettings.PlaySound)
        return;
    const int index = FindSample(name);
    if (index < 0)
        return;
    // Takes the first free slot; when all usable slots are taken, the request is dropped.
    for (int i = 0; i < SoundQueueUsable; ++i)
        if (SoundQueue[i].sample == 0) {
            SoundQueue[i] = SoundRequest{index + 1, volume, pan, frequency, delay};
            return;
        }
}

void UpdateSounds()
{
    for (SoundRequest& r : SoundQueue) {
        if (r.sample == 0)
            continue;
        // A delay of 2 is lowered by two calls and the sound starts in the third; a delay of 0
        // starts in the next call.
        if (r.delay > 0) {
            --r.delay;
            continue;
        }
        const int index = r.sample - 1;
        if (index >= 0 && index < SampleCount) {
            SampleSettings& s = SampleState[index];
            // A volume of 0 keeps the sample's last volume, whereas the pan is replaced each time.
            if (r.volume != 0)
                s.volume = r.volume;
            s.pan = r.pan;
            if (r.frequency > 0) {
                s.rate = r.frequency;
            } else if (r.frequency < 0) {
                // Note numbers beyond the table play its nearest end.
                int n = r.frequency < -NoteCount ? NoteCount : -r.frequency;
                // A frequency of -13 gives note 13, 117 Hz. The limit above also keeps the
                // smallest integer from being negated.
                s.rate = NoteFrequency[n];
            }
            StartSample(index);
            // Records the request even if the sample has no buffer and nothing was played; entries
            // beyond the capacity are dropped.
            if (TraceCount < SoundTraceCapacity)
                Trace[TraceCount++] = SoundTraceEntry{WaveList[index].name, r.volume, r.pan, r.frequency};
        }
        r = SoundRequest{};
    }
}

void ClearSounds()
{
    for (SoundRequest& r : SoundQueue)
        r = SoundRequest{};
}

void BindSample(int index, const int16_t* samples, int count, int rate)
{
    if (index < 0 || index >= SampleCount || rate <= 0 || count < 0)
        return;
    AudioDevice& dev = Audio();
    // If opening fails, the flag stays false and the next call tries again.
    if (!DeviceOpened)
        DeviceOpened = dev.Open();
    if (!DeviceOpened)
        return;
    BoundSample& b = Bound[index];
    // The old copies go before the buffer they play from.
    for (int i = 0; i < b.copyCount; ++i) {
        dev.Stop(b.copy[i]);
        dev.DeleteSource(b.copy[i]);
    }
    if (b.buffer)
        dev.DeleteBuffer(b.buffer);
    b = BoundSample{};
    const uint32_t buffer = dev.GenBuffer();
    if (buffer == 0 || dev.GetError() != AudioNoError)
        return;
    dev.BufferData(buffer, AudioFormat::Mono16, samples, count * 2, rate);
    // On failure the new buffer is given back and the sample stays unbound, since its old binding
    // is already gone.
    if (dev.GetError() != AudioNoError) {
        dev.DeleteBuffer(buffer);
        dev.GetError();
        return;
    }
    b.buffer = buffer;
    b.recordedRate = rate;
    // A request with frequency 0 then plays at the recorded pitch.
    SampleState[index].rate = rate;
}

void BindWaveList(const char* folder)
{
    // The folder must end with a separator, because "sounds/" is appended directly; null means a
    // path relative to the working directory.
    const std::string dir = folder ? folder : "";
    for (int i = 0; i < SampleCount; ++i) {
        WaveData wave;
        if (LoadWaveFile(dir + "sounds/" + WaveList[i].name + ".wav", wave))
            BindSample(i, wave.samples.data(), static_cast<int>(wave.samples.size()), wave.rate);
    }
}

void ReleaseWaveList()
{
    AudioDevice& dev = Audio();
    for (BoundSample& b : Bound) {
        for (int i = 0; i < b.copyCount; ++i) {
            dev.Stop(b.copy[i]);
            dev.DeleteSource(b.copy[i]);
        }
        if (b.buffer)
            dev.DeleteBuffer(b.buffer);
        b = BoundSample{};
    }
    if (DeviceOpened)
        dev.Close();
    DeviceOpened = false;
    dev.GetError();
}

int SampleRecordedRate(int index)
{
    return index >= 0 && index < SampleCount ? Bound[index].recordedRate : 0;
}

void ResetSounds()
{
    ReleaseWaveList();
    ClearSounds();
    BuildNoteFrequency();
    // The rate stays 0 until BindSample stores the recorded one.
    for (SampleSettings& s : SampleState)
        s = SampleSettings{0, 0, 0};
    StartSerial = 0;
    TraceCount = 0;
}

void BeginSoundTrace() { TraceCount = 0; }

int SoundTraceCount() { return TraceCount; }

const SoundTraceEntry& SoundTraceAt(int i)
{
    // Gives callers a valid reference for an index out of range.
    static const SoundTraceEntry none{"", 0, 0, 0};
    return i >= 0 && i < TraceCount ? Trace[i] : none;
}

} // namespace wob
