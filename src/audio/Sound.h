#pragma once
// Sound effects: game code queues requests (sample, volume, pan, pitch and a
// delay in frames); once a frame UpdateSounds starts the requests whose delay
// has run out. The delay lets one call site build a short figure of notes;
// the three instrument samples take note numbers instead of rates.
#include <cstdint>

namespace wob {

constexpr int SoundQueueSize = 32;
// PlaySound fills only the first 31 slots.
constexpr int SoundQueueUsable = 31;
constexpr int SampleCount = 16;
constexpr int NoteCount = 144;

struct SoundRequest {
    int32_t sample;    // list position + 1; 0 marks a free slot
    int32_t volume;    // hundredths of a decibel, 0 = full (and: leave unchanged)
    int32_t pan;       // -10000 (left) .. 10000 (right)
    int32_t frequency; // 0 = unchanged, > 0 rate in Hz, -n = NoteFrequency[n]
    int32_t delay;     // frames before the sound starts
};
extern SoundRequest SoundQueue[SoundQueueSize];

// Playback rates in Hz of note numbers 1..144 (index 0 unused): equal-tempered
// semitones from 58 Hz. A sample recorded at rate R sounds at its own pitch
// when played with the note whose rate is R.
extern int32_t NoteFrequency[NoteCount + 1];

struct SampleSpec {
    const char* name;
    int maxPlayingCount; // copies that may sound at the same time
};
// The wave list, in list order.
extern const SampleSpec WaveList[SampleCount];
// List position of a sample name, or -1.
int FindSample(const char* name);

// What each sample plays with next; kept from one play to the next.
struct SampleSettings {
    int32_t volume; // hundredths of a decibel
    int32_t pan;
    int32_t rate;   // Hz
};
extern SampleSettings SampleState[SampleCount];

void PlaySound(const char* name, int volume, int pan, int frequency, int delay);
void UpdateSounds();
void ClearSounds();

// Loads the samples from the folder "sounds" in the program folder (one
// wave file per sample, named after it) and binds them to the current audio
// device. A missing or unreadable sample stays silent.
void BindWaveList(const char* folder);
// Binds one sample from memory (16-bit mono samples at `rate`).
void BindSample(int index, const int16_t* samples, int count, int rate);
// Releases the samples and their copies from the device.
void ReleaseWaveList();
// Recorded rate of a bound sample (0 when it has none).
int SampleRecordedRate(int index);

// Empty queue, NoteFrequency built, every sample back to its recorded rate,
// samples released.
void ResetSounds();

// The samples started during the current tick, for the headless trace.
struct SoundTraceEntry {
    const char* name;
    int32_t volume, pan, frequency; // as requested
};
constexpr int SoundTraceCapacity = 64;
void BeginSoundTrace();
int SoundTraceCount();
const SoundTraceEntry& SoundTraceAt(int i);

} // namespace wob
