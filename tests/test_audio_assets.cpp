// The game's own samples and music as the build lays them out: every piece
// the game names exists, repeats from exactly the byte the game seeks to,
// lasts long enough before it does and runs into its loop start without a
// click; all pieces are equally loud; the finish and lost-life variants are
// set in their piece's key and tempo; every sample is there, levelled, and
// the instruments are tuned to the note numbers.
#include "audio/Loudness.h"
#include "audio/Sound.h"
#include "audio/WaveFile.h"

#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace wob {
namespace {

const std::string GameDir = std::string(WOB_GAME_DIR) + "/";

struct Piece {
    const char* name;
    int32_t loopStart;   // as the game plays it; -1 once
    double leastSeconds; // heard before it repeats: a stage takes minutes
};

// The pieces and the loop starts the game flow, the stage table and the
// level content use; every stage piece, the training piece and the boss
// also have a finish (_S) and a lost-life (_F) variant, played once.
const Piece Pieces[] = {
    {"logo", -1, 0},      {"intro", 0, 60},    {"select1", 0, 60}, {"select2", 0, 60}, {"failed", -1, 0},
    {"ending", -1, 0},    {"gameover", -1, 0}, {"practice", 0, 60}, {"l1", 17242, 90}, {"l2", 0, 90},
    {"l3", 0, 90},        {"l5", 0, 90},       {"l6", 308000, 90}, {"l7", 79000, 90}, {"l9", 0, 90},
    {"la", 0, 90},        {"lb", 0, 90},       {"boss", 23200, 60},
};
const char* const VariantPieces[] = {"l1", "l2", "l3", "l5", "l6", "l7", "l9", "la", "lb", "practice", "boss"};

std::vector<int16_t> Decode(OggVorbis_File& vf, long maxSamples = -1)
{
    std::vector<int16_t> out;
    char block[8192];
    int section = 0;
    long got;
    while ((maxSamples < 0 || long(out.size()) < maxSamples) &&
           (got = ov_read(&vf, block, sizeof block, 0, 2, 1, &section)) > 0) {
        const int16_t* s = reinterpret_cast<const int16_t*>(block);
        out.insert(out.end(), s, s + got / 2);
    }
    if (maxSamples >= 0 && long(out.size()) > maxSamples)
        out.resize(maxSamples);
    return out;
}

// The largest step between neighbouring samples of one channel.
int MaxStep(const std::vector<int16_t>& pcm, size_t from, size_t to)
{
    int step = 0;
    for (size_t i = from + 2; i < to; ++i)
        step = std::max(step, std::abs(pcm[i] - pcm[i - 2]));
    return step;
}

TEST(MusicFiles, EveryPieceOpensAndRepeatsWhereTheGameSeeks)
{
    for (const Piece& p : Pieces) {
        SCOPED_TRACE(p.name);
        const std::string path = GameDir + p.name + ".ogg";
        OggVorbis_File vf;
        ASSERT_EQ(ov_fopen(path.c_str(), &vf), 0);
        const vorbis_info* info = ov_info(&vf, -1);
        EXPECT_EQ(info->channels, 2);
        EXPECT_EQ(info->rate, 44100);
        EXPECT_GT(ov_time_total(&vf, -1), 3.0);
        if (p.loopStart > 0) {
            // The repeated part is a stream of its own that starts at the byte.
            ASSERT_EQ(ov_streams(&vf), 2);
            EXPECT_EQ(vf.offsets[1], p.loopStart);
        } else {
            EXPECT_EQ(ov_streams(&vf), 1);
        }
        if (p.loopStart < 0) {
            ov_clear(&vf);
            continue;
        }
        const std::vector<int16_t> whole = Decode(vf);
        const size_t loopSample = p.loopStart > 0 ? size_t(ov_pcm_total(&vf, 0)) * 2 : 0;
        EXPECT_GE(double(whole.size() - loopSample) / 2 / 44100, p.leastSeconds) << "repeats too soon";
        // After the seek the decoder gives exactly the repeated part again.
        ASSERT_EQ(ov_raw_seek(&vf, p.loopStart), 0);
        const std::vector<int16_t> again = Decode(vf, 44100 * 2);
        ASSERT_EQ(again.size(), size_t(44100 * 2));
        EXPECT_TRUE(std::equal(again.begin(), again.end(), whole.begin() + loopSample));
        // The end runs into the loop start no more sharply than the music
        // moves around it.
        const size_t window = 441 * 2;
        for (int c = 0; c < 2; ++c) {
            const int seam = std::abs(whole[whole.size() - 2 + c] - again[c]);
            const int around = std::max(MaxStep(whole, whole.size() - window + c, whole.size()), MaxStep(again, c, window));
            EXPECT_LE(seam, around + 64) << "channel " << c;
        }
        ov_clear(&vf);
    }
}

TEST(MusicFiles, VariantsPlayOnceAndAreShort)
{
    for (const char* piece : VariantPieces)
        for (const char* letter : {"_S", "_F"}) {
            const std::string name = std::string(piece) + letter;
            SCOPED_TRACE(name);
            OggVorbis_File vf;
            ASSERT_EQ(ov_fopen((GameDir + name + ".ogg").c_str(), &vf), 0);
            EXPECT_EQ(ov_streams(&vf), 1);
            const double seconds = ov_time_total(&vf, -1);
            EXPECT_GT(seconds, 2.0);
            EXPECT_LT(seconds, 8.0);
            ov_clear(&vf);
        }
}

// Integrated loudness of what the player hears over and over: the repeated
// stream of a chained piece, the whole file otherwise.
double PieceLoudness(const std::string& name)
{
    OggVorbis_File vf;
    if (ov_fopen((GameDir + name + ".ogg").c_str(), &vf) != 0)
        return -200;
    const int last = ov_streams(&vf) - 1;
    const size_t skip = last > 0 ? size_t(ov_pcm_total(&vf, 0)) * 2 : 0;
    const std::vector<int16_t> pcm = Decode(vf);
    ov_clear(&vf);
    std::vector<float> f;
    for (size_t i = skip; i < pcm.size(); ++i)
        f.push_back(pcm[i] / 32768.0f);
    return tools::IntegratedLoudness(f.data(), f.size() / 2, 2, 44100);
}

TEST(MusicFiles, AllPiecesAreEquallyLoud)
{
    // A change of piece (stage to boss, a jingle over the stage) must not
    // jump in loudness: all within 2 dB, as the build levels them.
    std::vector<std::string> names;
    for (const Piece& p : Pieces)
        names.push_back(p.name);
    for (const char* piece : VariantPieces)
        for (const char* letter : {"_S", "_F"})
            names.push_back(std::string(piece) + letter);
    std::map<std::string, double> loudness;
    for (const std::string& name : names)
        loudness[name] = PieceLoudness(name);
    const auto [quietest, loudest] = std::minmax_element(
        loudness.begin(), loudness.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    EXPECT_LE(loudest->second - quietest->second, 2.0)
        << quietest->first << " " << quietest->second << " LUFS, " << loudest->first << " " << loudest->second << " LUFS";
    EXPECT_NEAR(loudest->second, tools::MusicLoudness, 2.0);
}

// The first match of `pattern`'s group in a score, or "".
std::string ScoreField(const std::string& path, const std::string& pattern)
{
    std::ifstream in(path);
    const std::regex re(pattern);
    std::string line;
    std::smatch m;
    while (std::getline(in, line))
        if (std::regex_match(line, m, re))
            return m[1];
    return "";
}

TEST(MusicFiles, VariantsAreInTheirPiecesKeyAndTempo)
{
    const std::map<std::string, int> tonic = {{"C", 0}, {"D", 2}, {"E", 4}, {"F", 5}, {"G", 7}, {"A", 9}, {"B", 11}};
    for (const char* piece : VariantPieces) {
        const std::string score = std::string(WOB_SOURCE_DIR) + "/assets/audio/music/" + piece + ".abc";
        const std::string key = ScoreField(score, "K:(.*)"), tempo = ScoreField(score, "Q:1/4=([0-9]+)"),
                          lead = ScoreField(score, "%%MIDI program ([0-9]+)");
        ASSERT_FALSE(key.empty() || tempo.empty() || lead.empty()) << piece;
        int pitch = tonic.at(key.substr(0, 1));
        pitch += key.size() > 1 && key[1] == '#' ? 1 : key.size() > 1 && key[1] == 'b' ? -1 : 0;
        const bool minor = std::regex_search(key.substr(1), std::regex("^[#b]?(m|min|dor|phr|aeo)"));
        for (const char* letter : {"_S", "_F"}) {
            const std::string name = std::string(piece) + letter;
            SCOPED_TRACE(name);
            const std::string variant = GameDir + "../generated/audio/" + name + ".abc";
            EXPECT_EQ(ScoreField(variant, "Q:1/4=([0-9]+)"), tempo);
            EXPECT_EQ(ScoreField(variant, "%%MIDI program ([0-9]+)"), lead);
            const std::string transpose = ScoreField(variant, "%%MIDI transpose (-?[0-9]+)");
            ASSERT_FALSE(transpose.empty());
            EXPECT_EQ(((std::stoi(transpose) - pitch) % 12 + 12) % 12, 0) << "key " << key;
            // The tonic chord of the strings: a minor or a major third.
            const std::string chord = ScoreField(variant, R"(\[C(.)EG\]8\|.*)");
            EXPECT_EQ(chord, minor ? "_" : "=") << "key " << key;
        }
    }
}

TEST(SampleFiles, EverySampleIsThereAndLevelled)
{
    for (const SampleSpec& s : WaveList) {
        SCOPED_TRACE(s.name);
        WaveData w;
        ASSERT_TRUE(LoadWaveFile(GameDir + "sounds/" + s.name + ".wav", w));
        EXPECT_GE(w.samples.size(), size_t(w.rate / 20)) << "at least 50 ms";
        int peak = 0;
        for (int16_t v : w.samples)
            peak = std::max(peak, std::abs(int(v)));
        // Peaks at about -1 dB: full, but never clipped.
        EXPECT_GT(peak, 23000);
        EXPECT_LT(peak, 32000);
    }
}

// The pitch of a stretch of samples: the shortest lag whose autocorrelation
// comes close to the best one (a multiple of the period correlates as well
// as the period itself).
double Fundamental(const WaveData& w, double from, double length)
{
    const size_t a = size_t(from * w.rate), n = size_t(length * w.rate);
    const int shortest = w.rate / 2500, longest = w.rate / 100;
    std::vector<double> c(longest + 1, 0.0);
    double best = 0;
    for (int lag = shortest; lag <= longest; ++lag) {
        for (size_t i = a; i < a + n; ++i)
            c[lag] += double(w.samples[i]) * w.samples[i + lag];
        best = std::max(best, c[lag]);
    }
    for (int lag = shortest + 1; lag < longest; ++lag)
        if (c[lag] >= 0.9 * best && c[lag] >= c[lag - 1] && c[lag] >= c[lag + 1])
            return double(w.rate) / lag;
    return 0;
}

TEST(SampleFiles, InstrumentsSoundTheirNoteNumbers)
{
    // Recorded at the rate of one note number, so note n plays MIDI pitch
    // n - 28 (note 100 = C5).
    const struct { const char* name; int note; } cases[] = {
        {"wavXylofoon", 108}, {"wavFlute", 107}, {"wavClarinet", 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WaveData w;
        ASSERT_TRUE(LoadWaveFile(GameDir + "sounds/" + c.name + ".wav", w));
        EXPECT_EQ(w.rate, NoteFrequency[c.note]);
        const double hz = 440.0 * std::pow(2.0, (c.note - 28 - 69) / 12.0);
        EXPECT_NEAR(Fundamental(w, 0.05, 0.1), hz, hz * 0.02);
    }
}

} // namespace
} // namespace wob
