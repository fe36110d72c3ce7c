/*
 * Plays short generated Ogg pieces on a silent device that runs in virtual time, and checks what
 * was queued, when it ended and what state was left behind. The files are written once to a
 * temporary folder. Before a test, the music state and the silent device are reset, the recorder
 * is installed and music is started on that folder, in this order. A test then starts a piece,
 * advances time, which runs the 10 ms music service, and reads the global flags, the recorder or
 * the silent device's counters. The last test covers the exact sizing the chained file is built
 * with.
 */
#include "audio/Music.h"
#include "audio/NullAudioDevice.h"
#include "audio/OggVorbisWriter.h"

#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace wob {
namespace {

namespace fs = std::filesystem;

// Interleaved 16-bit sine with the same value on all channels of a frame. Tone(330, 0.5, 1, 22050)
// gives 11025 samples; the same call with two channels would give 22050.
std::vector<int16_t> Tone(double hz, double seconds, int channels, int rate)
{
    // The cast drops the fraction, so a product just under a whole number loses a frame: 0.7 *
    // 44100 in double precision falls a hair short of 30870 and yields 30869. Callers with such
    // lengths therefore take the frame count from the vector's size.
    const size_t frames = static_cast<size_t>(seconds * rate);
    std::vector<int16_t> pcm(frames * channels);
    for (size_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            pcm[i * channels + c] = static_cast<int16_t>(8000 * std::sin(2 * M_PI * hz * i / rate));
    return pcm;
}

void WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes)
{
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file can be read back at once.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Everything a file decodes to, link by link.
std::vector<std::vector<int16_t>> DecodeLinks(const fs::path& path)
{
    OggVorbis_File vf;
    std::vector<std::vector<int16_t>> links;
    // An unreadable file gives an empty list, which the callers catch by asserting the number of
    // links first.
    if (ov_fopen(path.c_str(), &vf) != 0)
        return links;
    // A chained file holds several logical streams. Sizing the list up front lets the section
    // index below address it directly.
    links.resize(ov_streams(&vf));
    char block[4096];
    int section = 0;
    long got;
    // ov_read returns bytes, 0 at the end and a negative value on an error, so both of the latter
    // end the loop. The arguments ask for little-endian, 2-byte, signed samples, the form Tone
    // makes.
    while ((got = ov_read(&vf, block, sizeof block, 0, 2, 1, &section)) > 0) {
        const int16_t* s = reinterpret_cast<const int16_t*>(block);
        // The section is the link this block came from, and half the byte count is the number of
        // interleaved samples.
        links[section].insert(links[section].end(), s, s + got / 2);
    }
    ov_clear(&vf);
    return links;
}

// The silent device, also keeping every block of music handed to it, in the
// order the blocks were queued, i.e. the order they are heard, and the
// length of each. It asks for decoded samples unless told not to.
class RecordingDevice final : public AudioDevice {
public:
    // The shared silent device, not a copy, so the tests can ask NullAudio() directly about
    // sources and buffers created through the recorder.
    NullAudioDevice& inner = NullAudio();
    std::vector<int16_t> heard;
    std::vector<int> blockBytes;
    bool needsSamples = true;
    bool NeedsSamples() const override { return needsSamples; }
    bool Open() override { return inner.Open(); }
    void Close() override { inner.Close(); }
    bool IsOpen() const override { return inner.IsOpen(); }
    int GetError() override { return inner.GetError(); }
    uint32_t GenBuffer() override { return inner.GenBuffer(); }
    void DeleteBuffer(uint32_t b) override { inner.DeleteBuffer(b); }
    void BufferData(uint32_t b, AudioFormat f, const void* data, int bytes, int rate) override
    {
        // Block lengths are noted in both modes, because they are what the run with decoding and
        // the run without it have in common.
        blockBytes.push_back(bytes);
        // The pointer is followed only when samples were asked for. The count is in interleaved
        // samples, so a second of 44100 Hz stereo adds 88200.
        const int16_t* s = static_cast<const int16_t*>(data);
        if (needsSamples)
            heard.insert(heard.end(), s, s + bytes / 2);
        inner.BufferData(b, f, data, bytes, rate);
    }
    uint32_t GenSource() override { return inner.GenSource(); }
    void DeleteSource(uint32_t s) override { inner.DeleteSource(s); }
    void SetSourceBuffer(uint32_t s, uint32_t b) override { inner.SetSourceBuffer(s, b); }
    void QueueBuffer(uint32_t s, uint32_t b) override { inner.QueueBuffer(s, b); }
    uint32_t UnqueueBuffer(uint32_t s) override { return inner.UnqueueBuffer(s); }
    int ProcessedBuffers(uint32_t s) override { return inner.ProcessedBuffers(s); }
    int QueuedBuffers(uint32_t s) override { return inner.QueuedBuffers(s); }
    void Play(uint32_t s) override { inner.Play(s); }
    void Stop(uint32_t s) override { inner.Stop(s); }
    bool IsPlaying(uint32_t s) override { return inner.IsPlaying(s); }
    void SetGain(uint32_t s, float g) override { inner.SetGain(s, g); }
    void SetPitch(uint32_t s, float p) override { inner.SetPitch(s, p); }
    void SetPan(uint32_t s, float p) override { inner.SetPan(s, p); }
    void SetListenerRelative(uint32_t s) override { inner.SetListenerRelative(s); }
};

// A byte offset into the file, not a time or a sample number, like the other positive loop starts
// passed to PlayMusic.
constexpr int32_t ChainLoop = 20000; // where the repeated part of "chain" begins

class MusicTest : public ::testing::Test {
protected:
    static inline fs::path dir;

    static void SetUpTestSuite()
    {
        // The process id keeps test programs running side by side out of each other's folder,
        // which is deleted at the end.
        dir = fs::temp_directory_path() / ("wob_music_" + std::to_string(getpid()));
        fs::create_directories(dir);
        tools::VorbisSettings stereo;
        const auto tone = Tone(440, 1.0, 2, 44100);
        WriteFile(dir / "tone.ogg", tools::EncodeOggVorbis(tone.data(), 44100, stereo));
        WriteFile(dir / "l3.ogg", tools::EncodeOggVorbis(tone.data(), 44100, stereo));
        const auto shortTone = Tone(660, 0.4, 2, 44100);
        // The encoder takes frames, while the vector counts interleaved samples, hence the halving
        // for stereo: 35280 samples are 17640 frames. The mono piece below needs no division.
        WriteFile(dir / "l3_S.ogg", tools::EncodeOggVorbis(shortTone.data(), shortTone.size() / 2, stereo));
        tools::VorbisSettings mono;
        mono.channels = 1;
        mono.rate = 22050;
        const auto monoTone = Tone(330, 0.5, 1, 22050);
        WriteFile(dir / "mono.ogg", tools::EncodeOggVorbis(monoTone.data(), monoTone.size(), mono));

        // An opening of 0.3 s as its own stream sized to end at ChainLoop,
        // then the part that repeats.
        tools::EncodedVorbis intro, body;
        const auto a = Tone(523, 0.3, 2, 44100), b = Tone(392, 0.7, 2, 44100);
        tools::EncodeVorbis(a.data(), a.size() / 2, stereo, intro);
        tools::VorbisSettings second = stereo;
        // The streams of an Ogg chain need different serial numbers, or the second could not be
        // told apart as a link of its own.
        second.serial = 2;
        tools::EncodeVorbis(b.data(), b.size() / 2, second, body);
        std::vector<uint8_t> chain;
        // Sizing the first stream to exactly 20000 bytes puts the first byte of the second at
        // offset ChainLoop, which makes that offset a valid place to jump back to.
        ASSERT_TRUE(tools::LayOutVorbisExact(intro, ChainLoop, chain));
        const auto rest = tools::LayOutVorbis(body, 0);
        chain.insert(chain.end(), rest.begin(), rest.end());
        WriteFile(dir / "chain.ogg", chain);

        WriteFile(dir / "text.ogg", std::vector<uint8_t>(4000, 'w'));
        WriteFile(dir / "empty.ogg", {});
        std::vector<uint8_t> whole;
        {
            std::ifstream f(dir / "tone.ogg", std::ios::binary);
            whole.assign(std::istreambuf_iterator<char>(f), {});
        }
        WriteFile(dir / "cut.ogg", std::vector<uint8_t>(whole.begin(), whole.begin() + whole.size() / 3));
        // Relies on tone.ogg being at least 3000 bytes long, since the iterator range would
        // otherwise run past the end. Keep this in mind when shortening the tone or changing the
        // encoder settings.
        WriteFile(dir / "headers.ogg", std::vector<uint8_t>(whole.begin(), whole.begin() + 3000));
    }
    static void TearDownTestSuite() { fs::remove_all(dir); }

    void SetUp() override
    {
        // Several tests call this again for each case, so it has to start from whatever the
        // previous case left. InitMusic comes last because it works on the device installed just
        // before it. The folder needs its trailing slash, as the file name is appended directly.
        ResetMusic();
        NullAudio().Reset();
        recorder.heard.clear();
        SetAudioDevice(&recorder);
        InitMusic((dir.string() + "/").c_str());
    }
    void TearDown() override
    {
        // The music is reset while its device is still installed. The device pointer is then
        // cleared, because the recorder is a member of the fixture and is destroyed with it.
        ResetMusic();
        SetAudioDevice(nullptr);
        NullAudio().Reset();
    }

    // Virtual time with the 10 ms music service.
    static void Seconds(double s) { AdvanceVirtualAudio(static_cast<int64_t>(std::llround(s * AudioClockRate))); }
    static int64_t FileSize(const char* name) { return static_cast<int64_t>(fs::file_size(dir / name)); }

    RecordingDevice recorder;
};

TEST_F(MusicTest, OnceOnlyPiecePlaysForExactlyItsDecodedLength)
{
    // The same end for every loop start that cannot repeat the piece.
    const struct { const char* what; int64_t loop; } cases[] = {
        {"played once", -1},
        {"loop start past the end", FileSize("tone.ogg") + 1000},
        {"loop start at the very end", FileSize("tone.ogg")},
    };
    for (const auto& c : cases) {
        // Starts the case with an empty recording, so the sample count below belongs to this case
        // alone.
        SetUp();
        ASSERT_TRUE(PlayMusic("tone", static_cast<int32_t>(c.loop))) << c.what << ": " << MusicError;
        EXPECT_TRUE(MusicStreaming);
        EXPECT_FLOAT_EQ(MusicGain, 1.0f);
        // One service step before the end of the 1 s piece. The two flags part here: nothing is
        // left to stream, but queued sound is still being heard.
        Seconds(0.99);
        EXPECT_TRUE(IsMusicPlaying()) << c.what;
        EXPECT_FALSE(MusicStreaming) << c.what << ": all of it is queued by now";
        Seconds(0.01);
        EXPECT_FALSE(IsMusicPlaying()) << c.what;
        EXPECT_EQ(recorder.heard.size(), 44100u * 2) << c.what;
        // A further second shows that the piece does not start again.
        Seconds(1.0);
        EXPECT_FALSE(IsMusicPlaying()) << c.what;
        TearDown();
    }
}

// A device that only keeps time gets no decoded music, yet every block it
// is handed is as long as the decoded one, and the piece loops and ends at
// the same moments: the game's own pieces with the loop starts it plays them
// with, and the made-up ones.
TEST_F(MusicTest, LengthsWithoutDecodingMatchTheDecodedPiece)
{
    const std::string game = std::string(WOB_GAME_DIR) + "/";
    const std::string own = dir.string() + "/";
    const struct {
        std::string folder;
        const char* name;
        int32_t loop;
    } cases[] = {
        {game, "logo", -1},    {game, "intro", 0},          {game, "l1", 17242},
        {game, "l7", 79000},   {game, "l6", 308000},        {game, "l1_F", -1},
        {own, "tone", -1},     {own, "tone", 0},            {own, "tone", static_cast<int32_t>(FileSize("tone.ogg"))},
        {own, "chain", ChainLoop}, {own, "mono", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " from " + std::to_string(c.loop));
        OggVorbis_File vf;
        ASSERT_EQ(ov_fopen((c.folder + c.name + ".ogg").c_str(), &vf), 0);
        // Long enough for a looping piece to repeat: the 1 s tone is followed for 2 * 1 + 1 = 3 s,
        // or 300 steps. The cap of 400 s limits the time spent on long pieces.
        const double seconds = std::min(2 * ov_time_total(&vf, -1) + 1, 400.0);
        ov_clear(&vf);

        std::vector<int> blocks[2];
        std::vector<int> moments[2]; // 10 ms steps at which streaming or playing changed
        for (int run = 0; run < 2; ++run) {
            // Does by hand what SetUp does, because the folder differs from case to case and the
            // recorder's mode has to be chosen before the piece starts.
            TearDown();
            NullAudio().Reset();
            recorder.heard.clear();
            recorder.blockBytes.clear();
            recorder.needsSamples = run == 0;
            SetAudioDevice(&recorder);
            InitMusic(c.folder.c_str());
            ASSERT_TRUE(PlayMusic(c.name, c.loop)) << MusicError;
            // Both bits set, the state expected right after a successful start, so the first entry
            // is the first departure from it.
            int state = 3;
            for (int step = 0; step < seconds * 100; ++step) {
                AdvanceVirtualAudio(AudioUnitsPerService);
                const int now = (MusicStreaming ? 1 : 0) + (IsMusicPlaying() ? 2 : 0);
                // Step and state go into one number, which works because the state is at most 3.
                // The tone played once falls silent in step 99 with state 0 and is noted as 99 * 4
                // + 0 = 396.
                if (now != state)
                    moments[run].push_back(step * 4 + now);
                state = now;
            }
            blocks[run] = recorder.blockBytes;
            if (run == 1) {
                EXPECT_TRUE(recorder.heard.empty());
            }
        }
        EXPECT_EQ(blocks[0], blocks[1]);
        EXPECT_EQ(moments[0], moments[1]);
        // Two empty lists would also compare equal, so this makes sure that something was played.
        EXPECT_FALSE(blocks[0].empty());
    }
    recorder.needsSamples = true;
}

TEST_F(MusicTest, LoopStartZeroRepeatsWithoutAGap)
{
    const auto reference = DecodeLinks(dir / "tone.ogg");
    ASSERT_EQ(reference.size(), 1u);
    ASSERT_TRUE(PlayMusic("tone", 0));
    // Three full passes of the 1 s tone and half of a fourth, so the seam is crossed three times.
    Seconds(3.5);
    EXPECT_TRUE(IsMusicPlaying());
    EXPECT_TRUE(MusicStreaming);
    const NullAudioDevice::Source* s = nullptr;
    // Source numbers start at 1; the search takes the first one the silent device has information
    // on.
    for (uint32_t i = 1; i <= NullAudioDevice::MaxSources && !s; ++i)
        s = NullAudio().SourceInfo(i);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->playCount, 1) << "the source never ran dry";
    const std::vector<int16_t>& once = reference[0];
    ASSERT_GE(recorder.heard.size(), 3 * once.size());
    // The modulo wraps the reference at the seam: with 88200 samples in a pass, sample 88200 must
    // equal sample 0 again. A single sample inserted or lost there would shift the rest and fail.
    for (size_t i = 0; i < recorder.heard.size(); ++i)
        ASSERT_EQ(recorder.heard[i], once[i % once.size()]) << "sample " << i;
}

TEST_F(MusicTest, LoopStartAtTheSecondStreamRepeatsOnlyThatPart)
{
    const auto links = DecodeLinks(dir / "chain.ogg");
    ASSERT_EQ(links.size(), 2u);
    ASSERT_TRUE(PlayMusic("chain", ChainLoop));
    Seconds(3.0);
    EXPECT_TRUE(IsMusicPlaying());
    std::vector<int16_t> expected = links[0];
    // Builds the expected sound as the opening once and then the second part as often as needed to
    // cover the recording.
    while (expected.size() < recorder.heard.size())
        expected.insert(expected.end(), links[1].begin(), links[1].end());
    // Opening and two repeats take about 0.3 + 2 * 0.7 = 1.7 s of the 3 s played, so at least one
    // jump back is compared.
    ASSERT_GT(recorder.heard.size(), links[0].size() + 2 * links[1].size());
    for (size_t i = 0; i < recorder.heard.size(); ++i)
        ASSERT_EQ(recorder.heard[i], expected[i]) << "sample " << i;
}

TEST_F(MusicTest, PiecesThatCannotPlay)
{
    const std::string folder = dir.string() + "/";
    const struct { const char* name; std::string error; } cases[] = {
        {"absent", "File not found: " + folder + "absent.ogg"},
        {"text", "Could not open OggStream (Error: Not Vorbis data)"},
        {"empty", "Could not open OggStream (Error: Not Vorbis data)"},
    };
    for (const auto& c : cases) {
        SetUp();
        EXPECT_FALSE(PlayMusic(c.name, 0)) << c.name;
        EXPECT_EQ(std::string(MusicError), c.error) << c.name;
        EXPECT_FALSE(MusicStreaming) << c.name;
        EXPECT_FALSE(IsMusicPlaying()) << c.name;
        EXPECT_STREQ(MusicName, c.name) << "the piece is selected all the same";
        TearDown();
    }
}

TEST_F(MusicTest, MissingPieceLeavesTheRunningOneAlone)
{
    ASSERT_TRUE(PlayMusic("tone", 0));
    // Asks for tone_F.ogg, which the suite does not write. The failure must come before the
    // running piece is touched.
    EXPECT_FALSE(PlayMusicVariant('F'));
    EXPECT_TRUE(IsMusicPlaying());
    EXPECT_TRUE(MusicStreaming);
}

TEST_F(MusicTest, DamagedFilesEndQuietly)
{
    for (const char* name : {"cut", "headers"}) {
        SetUp();
        // The result is ignored on purpose: refusing the file and starting it are both accepted,
        // as long as nothing is playing or streaming after 2 s, even with a loop start of 0.
        PlayMusic(name, 0);
        Seconds(2.0);
        EXPECT_FALSE(IsMusicPlaying()) << name;
        EXPECT_FALSE(MusicStreaming) << name;
        TearDown();
    }
}

TEST_F(MusicTest, DeviceErrorsBecomeTexts)
{
    // Three codes have a wording of their own; the last shows that another code appears as its
    // decimal number.
    const struct { int code; const char* text; } cases[] = {
        {AudioInvalidEnum, "Error: Invalid enum"},
        {AudioInvalidValue, "Error: Invalid value"},
        {AudioOutOfMemory, "Error: Out of memory"},
        {AudioInvalidName, "Error: 40961"},
    };
    for (const auto& c : cases) {
        SetUp();
        // Must follow SetUp, whose reset of the silent device comes before the injected error.
        NullAudio().InjectError(c.code);
        EXPECT_FALSE(PlayMusic("tone", -1));
        EXPECT_STREQ(MusicError, c.text);
        EXPECT_FALSE(MusicStreaming);
        TearDown();
    }
}

TEST_F(MusicTest, MonoPieceStreamsAsMono)
{
    ASSERT_TRUE(PlayMusic("mono", -1));
    Seconds(0.49);
    EXPECT_TRUE(IsMusicPlaying());
    Seconds(0.02);
    EXPECT_FALSE(IsMusicPlaying());
    EXPECT_EQ(recorder.heard.size(), 11025u);
}

TEST_F(MusicTest, DisabledMusicDoesNothing)
{
    // The fixture has already started music, so that is undone before the switch is turned off and
    // InitMusic is tried again. Nothing here turns MusicEnabled back on; the tests that follow
    // count on ResetMusic for it.
    ResetMusic();
    NullAudio().Reset();
    MusicEnabled = false;
    InitMusic((dir.string() + "/").c_str());
    EXPECT_FALSE(NullAudio().IsOpen());
    EXPECT_FALSE(PlayMusic("tone", 0));
    EXPECT_STREQ(MusicName, "");
    EXPECT_STREQ(MusicError, "");
    SetMusicOn(true);
    EXPECT_FALSE(MusicOn);
    EXPECT_EQ(NullAudio().LiveSources(), 0);
}

TEST_F(MusicTest, SwitchingOffSilencesButKeepsThePlace)
{
    ASSERT_TRUE(PlayMusic("tone", 0));
    Seconds(0.3);
    SetMusicOn(false);
    EXPECT_FLOAT_EQ(MusicGain, 0.0f);
    const size_t before = recorder.heard.size();
    Seconds(0.5);
    EXPECT_GT(recorder.heard.size(), before) << "the stream runs on";
    EXPECT_TRUE(IsMusicPlaying());
    // A volume set while music is off is dropped, not kept for later: switching on again gives
    // 1.0, not 0.5.
    SetMusicVolume(0.5f);
    EXPECT_FLOAT_EQ(MusicGain, 0.0f) << "no volume while music is off";
    SetMusicOn(true);
    EXPECT_FLOAT_EQ(MusicGain, 1.0f);
    // A piece started while music is off starts silent.
    SetMusicOn(false);
    ASSERT_TRUE(PlayMusic("tone", -1));
    EXPECT_FLOAT_EQ(MusicGain, 0.0f);
}

TEST_F(MusicTest, FadeStepsDownToSilence)
{
    ASSERT_TRUE(PlayMusic("tone", 0));
    // A step takes off 0.01 and stops at zero, so 0.005 becomes 0 and not -0.005.
    const struct { float from, to; } cases[] = {{1.0f, 0.99f}, {0.5f, 0.49f}, {0.005f, 0.0f}, {0.0f, 0.0f}};
    for (const auto& c : cases) {
        SetMusicVolume(c.from);
        FadeMusicStep();
        EXPECT_NEAR(MusicGain, c.to, 1e-6) << "from " << c.from;
    }
}

TEST_F(MusicTest, VariantThenBackToTheRememberedPiece)
{
    SetMusicName("l3", 0);
    RememberMusic();
    // Without arguments the piece and loop start selected by SetMusicName are played.
    ASSERT_TRUE(PlayMusic());
    ASSERT_TRUE(PlayMusicVariant('S'));
    EXPECT_STREQ(MusicName, "l3_S");
    EXPECT_EQ(MusicLoopStart, -1);
    EXPECT_EQ(std::string(MusicPath()), dir.string() + "/l3_S.ogg");
    Seconds(0.5);
    EXPECT_FALSE(IsMusicPlaying()) << "the variant plays once";
    RecallMusic();
    EXPECT_STREQ(MusicName, "l3");
    EXPECT_EQ(MusicLoopStart, 0);
    EXPECT_FALSE(IsMusicPlaying()) << "recalling does not start it";
    ASSERT_TRUE(PlayMusic());
    // Longer than the 1 s piece, so still playing here proves that the loop start of 0 was
    // recalled along with the name.
    Seconds(2.5);
    EXPECT_TRUE(IsMusicPlaying());
}

TEST_F(MusicTest, LateServiceRestartsTheSourceThatRanDry)
{
    ASSERT_TRUE(PlayMusic("tone", 0));
    // The null argument leaves the service out, so the queued blocks are used up and the source
    // stops although the piece is not finished. The tick below must queue more and also start the
    // source again.
    AdvanceVirtualAudio(static_cast<int64_t>(1.5 * AudioClockRate), nullptr); // no service for 1.5 s
    EXPECT_FALSE(IsMusicPlaying());
    EXPECT_TRUE(MusicStreaming);
    MusicTick();
    EXPECT_TRUE(IsMusicPlaying());
}

TEST_F(MusicTest, StopAndShutdown)
{
    ASSERT_TRUE(PlayMusic("tone", 0));
    StopMusic();
    EXPECT_FALSE(MusicStreaming);
    EXPECT_FALSE(IsMusicPlaying());
    // Stopping keeps the selection, so the tone can be started again without its name.
    ASSERT_TRUE(PlayMusic());
    ShutdownMusic();
    EXPECT_TRUE(MusicPaused);
    EXPECT_FALSE(MusicInitialised());
    EXPECT_FALSE(NullAudio().IsOpen());
    EXPECT_EQ(NullAudio().LiveSources(), 0);
    EXPECT_EQ(NullAudio().LiveBuffers(), 0);
    EXPECT_FALSE(PlayMusic("tone", 0));
}

TEST_F(MusicTest, OnePieceAtATime)
{
    for (const char* name : {"tone", "mono", "chain", "tone"})
        ASSERT_TRUE(PlayMusic(name, 0)) << name;
    EXPECT_EQ(NullAudio().LiveSources(), 1);
    // Earlier pieces must have given back their source and buffers, or the counts would grow with
    // each change.
    EXPECT_EQ(NullAudio().LiveBuffers(), MusicBufferCount);
}

TEST(OggVorbisWriter, ExactSizesAreReached)
{
    const auto pcm = Tone(300, 0.2, 2, 44100);
    tools::EncodedVorbis e;
    ASSERT_TRUE(tools::EncodeVorbis(pcm.data(), pcm.size() / 2, tools::VorbisSettings{}, e));
    const size_t base = tools::LayOutVorbis(e, 0).size();
    // Every size from the bare layout on can be reached, across the points
    // where the comment needs another lacing value.
    for (size_t extra = 0; extra < 1200; ++extra) {
        // The 1200 sizes span more than four lacing steps, since an Ogg lacing value covers at
        // most 255 bytes and 4 * 255 = 1020.
        std::vector<uint8_t> out;
        ASSERT_TRUE(tools::LayOutVorbisExact(e, base + extra, out)) << "extra " << extra;
        ASSERT_EQ(out.size(), base + extra);
    }
    std::vector<uint8_t> out;
    // Padding can only add bytes, so a size below the bare layout has to be refused.
    EXPECT_FALSE(tools::LayOutVorbisExact(e, base - 1, out));
}

} // namespace
} // namespace wob
