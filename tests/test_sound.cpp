/*
 * Checks the sound queue, the per-sample volume, pan and rate, the copies playing on a silent
 * device, and the wave file parser. PlaySound puts a request in a slot of SoundQueue;
 * UpdateSounds, called once per frame, counts its delay down and starts it; the trace and the
 * device's sources then show what was started. Queue, sample state, settings and device are
 * global, so the fixture resets them around each of its tests. Device time is moved by hand
 * through Seconds, which lets a test stop just before or after a copy ends.
 */
#include "audio/NullAudioDevice.h"
#include "audio/Sound.h"
#include "audio/WaveFile.h"
#include "data/Settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace wob {
namespace {

// Every sample bound to the silent device as one second of silence at
// 22,050 Hz, so that a copy started at its recorded rate sounds for 1 s.
class SoundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        NullAudio().Reset();
        SetAudioDevice(nullptr);
        ResetSounds();
        GameSettings = SettingsDefaults;
        std::vector<int16_t> second(22050, 0);
        for (int i = 0; i < SampleCount; ++i)
            BindSample(i, second.data(), static_cast<int>(second.size()), 22050);
        BeginSoundTrace();
    }
    void TearDown() override
    {
        ResetSounds();
        NullAudio().Reset();
        GameSettings = SettingsDefaults;
    }

    // Counts the occupied slots. A request stores its sample index plus one, so 0 marks a free
    // slot and sample 0 can still be queued.
    static int Used()
    {
        int n = 0;
        for (const SoundRequest& r : SoundQueue)
            n += r.sample != 0;
        return n;
    }
    // Sources of the device that are sounding now.
    static int Sounding()
    {
        int n = 0;
        // Source numbers start at 1 and include MaxSources. SourceInfo can answer null for a
        // number, hence the check before its state is read.
        for (uint32_t s = 1; s <= NullAudioDevice::MaxSources; ++s)
            if (const auto* info = NullAudio().SourceInfo(s))
                n += info->state == NullAudioDevice::State::Playing;
        return n;
    }
    // Turns seconds into ticks of the audio clock, dropping any fraction of a tick.
    static void Seconds(double s) { NullAudio().Advance(static_cast<int64_t>(s * AudioClockRate)); }
};

// Twelve notes make an octave, so the frequency doubles: note 72 is 3520 Hz and note 108, three
// octaves up, is 8 times that, 28160 Hz. Entries are rounded to whole Hz, which is why note 13 is
// 117 and not twice 58.
TEST(NoteFrequencyTable, SemitonesFrom58Hz)
{
    // There is no fixture here to do this before the table is read.
    ResetSounds();
    const struct { int note; int32_t hz; } cases[] = {
        {1, 58}, {13, 117}, {25, 233}, {72, 3520}, {100, 17740}, {108, 28160}, {144, 225280},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NoteFrequency[c.note], c.hz) << "note " << c.note;
    // Starts at 2 because each note is compared with the one below it.
    for (int n = 2; n <= NoteCount; ++n)
        EXPECT_GT(NoteFrequency[n], NoteFrequency[n - 1]) << "note " << n;
}

TEST_F(SoundTest, QueueHoldsThirtyOneRequestsAndDropsTheRest)
{
    // UpdateSounds is not called in this test, so no request leaves the queue by being started.
    for (int i = 0; i < 31; ++i)
        PlaySound("wavCoin", 0, 0, 0, 10);
    EXPECT_EQ(Used(), 31);
    // The slot at index 31 stays free even when the queue is full: 31 requests are the limit, and
    // a further one is dropped without replacing an older one.
    EXPECT_EQ(SoundQueue[31].sample, 0);
    PlaySound("wavJump", 0, 0, 0, 10);
    EXPECT_EQ(Used(), 31);
    EXPECT_EQ(SoundQueue[31].sample, 0);
    // A freed slot is taken again.
    SoundQueue[7] = SoundRequest{};
    PlaySound("wavJump", -100, 0, 0, 3);
    EXPECT_EQ(SoundQueue[7].sample, FindSample("wavJump") + 1);
    EXPECT_EQ(SoundQueue[7].delay, 3);
}

// A refused request must leave no trace in the queue, so the cases can follow each other without
// clearing it.
TEST_F(SoundTest, RequestsThatAreNotQueued)
{
    const struct { const char* what; const char* name; bool soundOn; } cases[] = {
        {"sound effects off", "wavCoin", false},
        {"unknown sample", "wavNothing", true},
        {"no name", nullptr, true},
    };
    for (const auto& c : cases) {
        GameSettings.PlaySound = c.soundOn;
        PlaySound(c.name, 0, 0, 0, 0);
        EXPECT_EQ(Used(), 0) << c.what;
    }
}

// The setting is consulted when a request is made, not when it starts. With delay 1 the first
// update only counts down and the second one starts the sound.
TEST_F(SoundTest, QueuedRequestsStillStartAfterSoundIsSwitchedOff)
{
    PlaySound("wavCoin", 0, 0, 0, 1);
    GameSettings.PlaySound = false;
    UpdateSounds();
    UpdateSounds();
    EXPECT_EQ(SoundTraceCount(), 1);
}

TEST_F(SoundTest, DelayCountsFramesBeforeTheStart)
{
    for (int delay : {0, 1, 2, 5}) {
        ClearSounds();
        // Starts a new trace for each delay, so the counts below begin at 0 again.
        BeginSoundTrace();
        PlaySound("wavCrate", 0, 0, 0, delay);
        for (int call = 1; call <= delay; ++call) {
            UpdateSounds();
            EXPECT_EQ(SoundTraceCount(), 0) << "delay " << delay << " call " << call;
        }
        // A delay of n gives n silent updates and a start on update n + 1; delay 0 starts on the
        // first. Starting also frees the slot.
        UpdateSounds();
        EXPECT_EQ(SoundTraceCount(), 1) << "delay " << delay;
        EXPECT_EQ(Used(), 0) << "delay " << delay;
    }
}

TEST_F(SoundTest, ClearSoundsDropsDelayedRequests)
{
    PlaySound("wavCoin", 0, 0, 0, 2);
    PlaySound("wavJump", 0, 0, 0, 0);
    ClearSounds();
    // Four updates are more than the three that the request with delay 2 would have needed to
    // start.
    for (int i = 0; i < 4; ++i)
        UpdateSounds();
    EXPECT_EQ(SoundTraceCount(), 0);
    EXPECT_EQ(Sounding(), 0);
}

// The steps build on each other, so their order matters. A negative frequency is a note number:
// -105 is note 105, 33 semitones above note 72, or 23680 Hz. Pan has no "keep" value: 0 moves the
// sample back to the centre, as the third step shows.
TEST_F(SoundTest, VolumePanAndRateKeptPerSample)
{
    const int flute = FindSample("wavFlute");
    // Each step: the request, then what the sample holds afterwards.
    const struct { int volume, pan, frequency; int32_t wantVolume, wantPan, wantRate; } steps[] = {
        {-300, 500, -105, -300, 500, 23680},
        {0, -200, 0, -300, -200, 23680},     // volume 0 and rate 0 keep the last ones
        {-1200, 0, 11025, -1200, 0, 11025},  // an explicit rate in Hz
        {0, 0, -1, -1200, 0, 58},
        {0, 0, -200, -1200, 0, 225280},      // beyond the table: its top note
    };
    for (const auto& s : steps) {
        PlaySound("wavFlute", s.volume, s.pan, s.frequency, 0);
        UpdateSounds();
        EXPECT_EQ(SampleState[flute].volume, s.wantVolume);
        EXPECT_EQ(SampleState[flute].pan, s.wantPan);
        EXPECT_EQ(SampleState[flute].rate, s.wantRate);
    }
    // Other samples are untouched.
    EXPECT_EQ(SampleState[FindSample("wavXylofoon")].rate, 22050);
}

// Volume is in hundredths of a decibel, so -2000 is -20 dB, a gain of 0.1. Pan is divided by
// 10000, and pitch is the requested rate over the recorded one, 44100 / 22050 = 2.
TEST_F(SoundTest, CopyGetsGainPanAndPitchOfItsSample)
{
    PlaySound("wavHit", -2000, -5000, 44100, 0);
    UpdateSounds();
    const NullAudioDevice::Source* playing = nullptr;
    for (uint32_t s = 1; s <= NullAudioDevice::MaxSources; ++s)
        if (const auto* info = NullAudio().SourceInfo(s); info && info->state == NullAudioDevice::State::Playing)
            playing = info;
    // Stops the test here if nothing sounds, since the lines below read through the pointer.
    ASSERT_NE(playing, nullptr);
    EXPECT_NEAR(playing->gain, 0.1f, 1e-5);    // -20 dB
    EXPECT_NEAR(playing->pan, -0.5f, 1e-6);
    EXPECT_NEAR(playing->pitch, 2.0f, 1e-6);   // twice the recorded rate
    // Played twice as fast, the one-second sample is over after half a second.
    Seconds(0.49);
    EXPECT_EQ(Sounding(), 1);
    Seconds(0.02);
    EXPECT_EQ(Sounding(), 0);
}

TEST_F(SoundTest, CopiesUpToTheLimitThenTheOldestIsRestarted)
{
    // Each sample has its own copy limit, so each starts from an empty device with its data bound
    // anew.
    for (const SampleSpec& spec : WaveList) {
        NullAudio().Reset();
        ResetSounds();
        std::vector<int16_t> second(22050, 0);
        for (int i = 0; i < SampleCount; ++i)
            BindSample(i, second.data(), static_cast<int>(second.size()), 22050);
        const int limit = spec.maxPlayingCount;
        // One start more than the limit, 10 ms apart, so that the copies have distinct ages and
        // the oldest is well defined.
        for (int i = 0; i < limit + 1; ++i) {
            PlaySound(spec.name, 0, 0, 0, 0);
            UpdateSounds();
            Seconds(0.01);
        }
        EXPECT_EQ(Sounding(), limit) << spec.name;
        // The extra start made no further source.
        EXPECT_EQ(NullAudio().LiveSources(), limit) << spec.name;
        // The first copy was restarted: it sounds on after the others end.
        Seconds(1.0 - 0.015);
        EXPECT_EQ(Sounding(), 1) << spec.name;
    }
}

TEST_F(SoundTest, SilentCopyIsReusedBeforeANewOneIsMade)
{
    PlaySound("wavCoin", 0, 0, 0, 0);
    UpdateSounds();
    // Beyond the one second the sample lasts, so the first copy has ended but its source still
    // exists.
    Seconds(1.5);
    PlaySound("wavCoin", 0, 0, 0, 0);
    UpdateSounds();
    EXPECT_EQ(NullAudio().LiveSources(), 1);
    EXPECT_EQ(Sounding(), 1);
}

// The trace keeps queue order and the values as requested: the frequency stays -105 and is not
// turned into Hz. The xylophone, delayed by one, appears in the next tick's trace.
TEST_F(SoundTest, TraceListsTheStartsOfTheTick)
{
    PlaySound("wavFlute", -300, 0, -105, 0);
    PlaySound("wavXylofoon", -500, 100, -98, 1);
    PlaySound("wavJump", -500, -100, 0, 0);
    UpdateSounds();
    ASSERT_EQ(SoundTraceCount(), 2);
    EXPECT_STREQ(SoundTraceAt(0).name, "wavFlute");
    EXPECT_EQ(SoundTraceAt(0).volume, -300);
    EXPECT_EQ(SoundTraceAt(0).frequency, -105);
    EXPECT_STREQ(SoundTraceAt(1).name, "wavJump");
    EXPECT_EQ(SoundTraceAt(1).pan, -100);
    BeginSoundTrace();
    UpdateSounds();
    ASSERT_EQ(SoundTraceCount(), 1);
    EXPECT_STREQ(SoundTraceAt(0).name, "wavXylofoon");
    EXPECT_EQ(SoundTraceAt(0).pan, 100);
    // An index past the last entry answers an entry with an empty name.
    EXPECT_STREQ(SoundTraceAt(5).name, "");
}

TEST_F(SoundTest, NoDeviceMeansSilenceButTheQueueRunsOn)
{
    NullAudio().Reset();
    ResetSounds();
    // Set before the sample is bound, so binding already meets a missing device.
    NullAudio().SetAvailable(false);
    std::vector<int16_t> second(22050, 0);
    BindSample(FindSample("wavCoin"), second.data(), 22050, 22050);
    PlaySound("wavCoin", 0, 0, -72, 0);
    UpdateSounds();
    EXPECT_EQ(SoundTraceCount(), 1);
    EXPECT_EQ(NullAudio().LiveSources(), 0);
    // The sample's rate is still worked out and kept: note 72 is 3520 Hz.
    EXPECT_EQ(SampleState[FindSample("wavCoin")].rate, 3520);
}

// A wave file image: RIFF header, a format chunk and a data chunk.
std::vector<uint8_t> WaveImage(uint16_t tag, uint16_t channels, uint16_t bits, uint32_t rate,
                               const std::vector<int16_t>& samples, uint32_t claimedDataBytes = 0)
{
    // The header values are written as given, even when they don't match the samples; this is how
    // the refused images are made. Numbers go out lowest byte first, as RIFF requires.
    std::vector<uint8_t> out;
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i))); };
    auto u16 = [&](uint16_t v) { out.push_back(static_cast<uint8_t>(v)); out.push_back(static_cast<uint8_t>(v >> 8)); };
    auto tag4 = [&](const char* t) { out.insert(out.end(), t, t + 4); };
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    tag4("RIFF");
    u32(36 + dataBytes);
    tag4("WAVE");
    tag4("fmt ");
    u32(16);
    u16(tag);
    u16(channels);
    u32(rate);
    u32(rate * channels * bits / 8);
    u16(static_cast<uint16_t>(channels * bits / 8));
    u16(bits);
    tag4("LIST"); // a chunk the reader must step over
    // An odd size on purpose: RIFF pads chunks to an even length, so the reader must step over 4
    // bytes, not 3, to find the data chunk.
    u32(3);
    out.insert(out.end(), {'a', 'b', 'c', 0});
    tag4("data");
    // 0 stands for the true size; another value lets the header promise more data than follows,
    // such as 4000 bytes where there are 10.
    u32(claimedDataBytes ? claimedDataBytes : dataBytes);
    for (int16_t s : samples)
        u16(static_cast<uint16_t>(s));
    return out;
}

TEST(WaveFile, ReadsSixteenBitMonoOnly)
{
    // Includes both ends of the 16-bit range, so a sign or byte order slip would show.
    const std::vector<int16_t> samples = {0, 1000, -1000, 32767, -32768};
    const struct { const char* what; std::vector<uint8_t> image; bool ok; } cases[] = {
        {"16-bit mono", WaveImage(1, 1, 16, 22050, samples), true},
        {"stereo", WaveImage(1, 2, 16, 22050, samples), false},
        {"8-bit", WaveImage(1, 1, 8, 22050, samples), false},
        {"compressed", WaveImage(2, 1, 16, 22050, samples), false},
        {"rate 0", WaveImage(1, 1, 16, 0, samples), false},
        {"data past the end", WaveImage(1, 1, 16, 22050, samples, 4000), false},
        {"no RIFF", std::vector<uint8_t>(40, 'x'), false},
        {"empty", {}, false},
    };
    for (const auto& c : cases) {
        WaveData w;
        EXPECT_EQ(ParseWave(c.image.data(), c.image.size(), w), c.ok) << c.what;
        if (c.ok) {
            EXPECT_EQ(w.rate, 22050);
            EXPECT_EQ(w.samples, samples);
        } else {
            // A refused image must not leave samples behind in the result.
            EXPECT_TRUE(w.samples.empty()) << c.what;
        }
    }
}

} // namespace
} // namespace wob
