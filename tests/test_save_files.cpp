// The save files: scrambled parts with their check, the text container,
// the completion counters in the score signs, and damage that empties only
// the damaged part.
#include "GameFlowFixture.h"

#include "data/Clock.h"
#include "gameflow/SaveFiles.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using namespace wob;
using wobtest::GameFlowTest;

namespace {

// Adds a program folder of its own and a predictable source of seeds to the game flow fixture, so
// the save files are written to a temporary place. The base is set up first and torn down last, so
// it is there for as long as this class needs it.
class SaveFilesTest : public GameFlowTest {
protected:
    void SetUp() override
    {
        GameFlowTest::SetUp();
        dir = fs::temp_directory_path() / ("wob_saves_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        SetProgramDir(dir.string());
        // Static, so the lambda can use it without a capture and the sequence runs on from test to
        // test. The step is odd and unsigned addition wraps, so no seed comes back until all
        // 32-bit values have been used.
        static uint32_t seed = 77;
        Clock.Seed = [] { return seed += 0x9E3779B9u; };
    }
    void TearDown() override
    {
        // Puts the default clock back, or later tests in the same program would go on drawing
        // their seeds from here.
        Clock = ClockSource{};
        fs::remove_all(dir);
        GameFlowTest::TearDown();
    }
    std::string Slurp(const char* name)
    {
        // Binary mode keeps the carriage returns that are part of the format. A file that does not
        // exist reads as an empty string.
        std::ifstream f(dir / name, std::ios::binary);
        std::stringstream ss;
        ss << f.rdbuf();
        return ss.str();
    }
    void Put(const char* name, const std::string& text) { std::ofstream(dir / name, std::ios::binary) << text; }
    fs::path dir;
};

// Only the values the tests tell apart are parameters; the coin total and the energy are fixed,
// and the other fields keep their defaults.
StageRecord Record(int coins, int score, uint8_t advance)
{
    StageRecord r;
    r.coins = coins;
    r.coinTotal = 20;
    r.score = score;
    r.advance = advance;
    r.energyFound = 1;
    return r;
}

} // namespace

TEST(SavePart, ScrambleRoundTripAndDamage)
{
    uint8_t part[404] = {};
    // The first 8 bytes are the header, with the seed in bytes 0 to 3, so the contents start at 8.
    // The pattern wraps at 256: byte 20 is 260 - 256 = 4.
    for (int i = 8; i < 404; ++i)
        part[i] = static_cast<uint8_t>(i * 13);
    uint8_t original[404];
    std::memcpy(original, part, sizeof part);
    ScramblePart(part, sizeof part);
    EXPECT_NE(std::memcmp(part + 8, original + 8, 396), 0);
    EXPECT_NE(part[0] | part[1] | part[2] | part[3], 0) << "a seed is never 0";
    uint8_t copy[404];
    std::memcpy(copy, part, sizeof part);
    // A seed other than 0 marks a part as scrambled. Scrambling it a second time would make it
    // unreadable, so the call must leave it untouched.
    ScramblePart(part, sizeof part); // already scrambled: left alone
    EXPECT_EQ(std::memcmp(part, copy, sizeof part), 0);
    EXPECT_TRUE(UnscramblePart(part, sizeof part));
    EXPECT_EQ(std::memcmp(part + 8, original + 8, 396), 0);

    ScramblePart(part, sizeof part);
    // One flipped bit must be enough to fail the check, and then the whole part is cleared, header
    // included, so no half-good data is left for a caller to use.
    part[200] ^= 1;
    EXPECT_FALSE(UnscramblePart(part, sizeof part));
    for (uint8_t b : part)
        ASSERT_EQ(b, 0);
}

TEST(SaveContainer, LinesAndReading)
{
    // 378 bytes are 11 full lines of 32 and a last line of 26, which tests a partly filled line as
    // well.
    uint8_t image[378];
    for (int i = 0; i < 378; ++i)
        image[i] = static_cast<uint8_t>(255 - i);
    const std::string text = SaveFileText(image, sizeof image);
    EXPECT_EQ(text.substr(0, 13), "-- Begin --\r\n");
    EXPECT_EQ(text.substr(13, 8), "FFFEFDFC");
    int lines = 0;
    for (char c : text)
        lines += c == '\n';
    // The begin line, 11 full data lines, the short one and the end line: 14 line ends in all.
    EXPECT_EQ(lines, 1 + 11 + 1 + 1);
    const size_t end = text.find("\r\n-- End --\r\n");
    ASSERT_NE(end, std::string::npos);
    // Finds the start of the last data line by going back from its end to the line feed before it.
    // 26 bytes at two digits each make 52 characters.
    EXPECT_EQ(end - (text.rfind('\n', end - 1) + 1), 52u) << "the last line holds the other 26 bytes";
    uint8_t back[378];
    ReadSaveFileText(text, back, sizeof back);
    EXPECT_EQ(std::memcmp(back, image, sizeof image), 0);

    struct Case {
        const char* what;
        std::string text;
        uint8_t first;
    } cases[] = {
        {"no begin line", "0102\r\n-- End --\r\n", 0},
        {"junk before begin", "hello\n-- Begin --\n0A0B\n-- End --\n", 0x0A},
        {"lower case digits", "-- Begin --\nab\n-- End --\n", 0x00},
        {"odd digit ignored", "-- Begin --\n1F3\n-- End --\n", 0x1F},
    };
    for (const Case& c : cases) {
        // The buffer still holds the bytes of the read before. In the first case back[0] was 0xFF,
        // so the expected 0 also shows that the reader clears what it does not fill.
        ReadSaveFileText(c.text, back, sizeof back);
        EXPECT_EQ(back[0], c.first) << c.what;
    }
}

TEST_F(SaveFilesTest, FreshInstallationStartsEmpty)
{
    LoadSaveFiles();
    // Having no files is a normal first start: loading still counts as done, with empty records.
    EXPECT_TRUE(SaveFilesLoaded());
    for (int s = 0; s < SlotCount; ++s)
        EXPECT_EQ(ReadStageRecord(s, 0, 0).advance, 0);
    for (int i = 0; i < HighScoreCount; ++i) {
        EXPECT_EQ(ReadHighScore(i).score, 0);
        EXPECT_EQ(ReadHighScore(i).name, "");
    }
}

TEST_F(SaveFilesTest, EverythingSurvivesARestart)
{
    LoadSaveFiles();
    WriteStageRecord(0, 0, 0, Record(12, 900, 16));
    WriteStageRecord(5, 2, 5, Record(20, 1500, 32));
    WriteHighScore(0, {"WOBBERT", 5000});
    WriteHighScore(1, {"DUCK", 4000});
    WriteHighScore(2, {"", 0});
    Saves.completions[0] = 3;  // bits on entries 0 and 2 (entry 2 has no score: lost)
    Saves.completions[1] = 40; // more than 31: stored as 31
    SaveSaveFiles();
    EXPECT_FALSE(SaveFilesLoaded());
    // Saving ends the loaded state, and without that state a save writes nothing. A save therefore
    // needs a load before it.
    SaveSaveFiles(); // a second call does nothing
    EXPECT_TRUE(fs::exists(dir / "WOBBERT2.INI")) << "the settings go with the save files";

    // Empties the memory, so that the values checked below can only have come from the files.
    ResetSaveData();
    LoadSaveFiles();
    EXPECT_EQ(ReadStageRecord(0, 0, 0).coins, 12);
    EXPECT_EQ(ReadStageRecord(0, 0, 0).score, 900);
    EXPECT_EQ(ReadStageRecord(5, 2, 5).advance, 32);
    EXPECT_EQ(ReadHighScore(0).name, "WOBBERT");
    EXPECT_EQ(ReadHighScore(0).score, 5000) << "the sign bit is taken off again";
    EXPECT_EQ(ReadHighScore(1).score, 4000);
    // 3 is bits 0 and 1, carried by the signs of entries 0 and 2. Entry 2 has a score of 0 and so
    // no sign to carry, which leaves 1.
    EXPECT_EQ(Saves.completions[0], 1) << "bit 1 fell on a score of 0";
    EXPECT_EQ(Saves.completions[1], 1) << "31 stored, but only entry 1 has a score to carry a bit";
}

TEST_F(SaveFilesTest, ADamagedSlotEmptiesOnlyItself)
{
    LoadSaveFiles();
    // Each slot gets its own coin count, so a slot read from the wrong place would show up too.
    for (int s = 0; s < SlotCount; ++s)
        WriteStageRecord(s, 0, 1, Record(s + 1, 100 * (s + 1), 16));
    SaveSaveFiles();
    std::string text = Slurp("PROGRESS.SAV");
    // Slot 2 starts at byte 808: line 25, pair 8. Change a digit inside it.
    const size_t lineStart = text.find("\n") + 1;
    size_t pos = lineStart;
    // Skips 26 data lines of 32 bytes, up to byte 832. Ten bytes further is byte 842, which is 34
    // bytes into slot 2 and well before its end at 1211.
    for (int l = 0; l < 26; ++l)
        pos = text.find('\n', pos) + 1;
    pos += 2 * 10; // a byte of slot 2's records
    // Puts in another valid digit, so the container still reads well and only the check of the
    // part can find the change.
    text[pos] = text[pos] == '0' ? '1' : '0';
    Put("PROGRESS.SAV", text);
    ResetSaveData();
    LoadSaveFiles();
    for (int s = 0; s < SlotCount; ++s)
        EXPECT_EQ(ReadStageRecord(s, 0, 1).coins, s == 2 ? 0 : s + 1) << "slot " << s;
}

namespace {

// The data lines of a container and the lines around them.
struct ContainerLines {
    // The begin line is at index 0, which is why the methods below add 1 to a data line number.
    std::vector<std::string> lines; // every line, without its line end
    static ContainerLines Of(const std::string& text)
    {
        ContainerLines c;
        std::stringstream ss(text);
        for (std::string line; std::getline(ss, line);) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            c.lines.push_back(line);
        }
        return c;
    }
    std::string Text() const
    {
        std::string t;
        for (const std::string& l : lines)
            t += l + "\r\n";
        return t;
    }
    // Data line d is file line d + 1 (after "-- Begin --").
    void InsertBefore(int dataLine, const std::string& junk) { lines.insert(lines.begin() + dataLine + 1, junk); }
    void Remove(int dataLine) { lines.erase(lines.begin() + dataLine + 1); }
    // Changes only the letters A to F, so the line must contain at least one of them for this to
    // be damage at all.
    void Lower(int dataLine)
    {
        for (char& ch : lines[static_cast<size_t>(dataLine) + 1])
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    }
};

} // namespace

// Slot s holds bytes 404 s .. 404 s + 403: data lines 404 s / 32 to
// (404 s + 403) / 32. Slot 1 alone fills lines 13..24, slot 2 lines 26..36,
// slot 4 lines 51..62; slot 0 lines 0..11.
TEST_F(SaveFilesTest, InsertedOrLostLinesEmptyOnlyThePartTheyFallIn)
{
    // Lambdas without a capture convert to the plain function pointer. The slots listed in emptied
    // must read as empty and all the others must keep their coins, even where the lines after the
    // damage have moved.
    struct Case {
        const char* what;
        void (*damage)(ContainerLines&);
        std::vector<int> emptied;
    } cases[] = {
        {"a junk line inside slot 1", [](ContainerLines& c) { c.InsertBefore(15, "JUNK"); }, {1}},
        {"a line of good digits inside slot 1", [](ContainerLines& c) { c.InsertBefore(15, std::string(64, 'A')); }, {1}},
        {"a line lost inside slot 1", [](ContainerLines& c) { c.Remove(15); }, {1}},
        {"a junk line before the first", [](ContainerLines& c) { c.InsertBefore(0, "hello"); }, {}},
        {"a junk line inside slot 0", [](ContainerLines& c) { c.InsertBefore(3, "hello"); }, {0}},
        {"two lines inside slot 2", [](ContainerLines& c) { c.InsertBefore(30, ""); c.InsertBefore(30, "x"); }, {2}},
        {"a line after the last", [](ContainerLines& c) { c.InsertBefore(76, "00"); }, {}},
        {"lower-case digits in slot 4", [](ContainerLines& c) { c.Lower(55); }, {4}},
        {"junk in slot 1 and a line lost in slot 4",
         [](ContainerLines& c) { c.InsertBefore(15, "JUNK"); c.Remove(56); }, {1, 4}},
        {"the end line lost", [](ContainerLines& c) { c.lines.erase(c.lines.end() - 1); }, {}},
        {"the last line lost", [](ContainerLines& c) { c.Remove(75); }, {5}},
    };
    for (const Case& c : cases) {
        ResetSaveData();
        // Loading is needed because a save without it does nothing. What it reads from the
        // previous case does not matter, as the records checked below are all written anew.
        LoadSaveFiles();
        for (int s = 0; s < SlotCount; ++s)
            WriteStageRecord(s, 2, 5, Record(s + 1, 100 * (s + 1), 16));
        WriteHighScore(0, {"KEPT", 777});
        SaveSaveFiles();
        ContainerLines lines = ContainerLines::Of(Slurp("PROGRESS.SAV"));
        // Six slots of 404 bytes are 2424 bytes, or 76 data lines with the last one partly filled;
        // the begin and end lines make 78. The line numbers in the cases hold only for this
        // layout.
        ASSERT_EQ(lines.lines.size(), 78u);
        c.damage(lines);
        Put("PROGRESS.SAV", lines.Text());
        ResetSaveData();
        LoadSaveFiles();
        for (int s = 0; s < SlotCount; ++s) {
            const bool emptied = std::find(c.emptied.begin(), c.emptied.end(), s) != c.emptied.end();
            EXPECT_EQ(ReadStageRecord(s, 2, 5).coins, emptied ? 0 : s + 1) << c.what << ", slot " << s;
        }
        EXPECT_EQ(ReadHighScore(0).name, "KEPT") << c.what;
    }
}

TEST_F(SaveFilesTest, AMovedHighScoreTableIsFoundByItsCheck)
{
    LoadSaveFiles();
    WriteHighScore(0, {"FIRST", 900});
    Saves.completions[0] = 1;
    SaveSaveFiles();
    ContainerLines lines = ContainerLines::Of(Slurp("HISCORES.SAV"));
    // Goes in right after the begin line and moves the whole table down by one line. The score and
    // the completion bit in its sign must both be found there.
    lines.InsertBefore(0, "-- a note the player typed --");
    Put("HISCORES.SAV", lines.Text());
    ResetSaveData();
    LoadSaveFiles();
    EXPECT_EQ(ReadHighScore(0).name, "FIRST");
    EXPECT_EQ(ReadHighScore(0).score, 900);
    EXPECT_EQ(Saves.completions[0], 1);
}

TEST_F(SaveFilesTest, AnyFileContentLoadsWithoutHarm)
{
    std::string binary(5000, '\0');
    // A fixed formula in place of random bytes, so a failure can be repeated. The multiplication
    // comes before the shift: for i = 1, 7919 >> 3 is 989, and its low byte is 0xDD.
    for (size_t i = 0; i < binary.size(); ++i)
        binary[i] = static_cast<char>(i * 7919 >> 3);
    std::string megabytes = "-- Begin --\r\n";
    // The shift binds tighter than the comparison, so the text grows to at least 4 MiB, far more
    // than either file needs.
    while (megabytes.size() < 4u << 20)
        megabytes += std::string(64, '7') + "\r\n";
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"binary junk", binary},
        {"binary junk after a begin line", "-- Begin --\r\n" + binary},
        {"several megabytes of digits", megabytes},
        {"wrong markers", "-- BEGIN --\r\n00\r\n-- END --\r\n"},
        {"odd digits", "-- Begin --\r\n" + std::string(63, '1') + "\r\n-- End --\r\n"},
        {"only a begin line", "-- Begin --"},
        {"lines of one character", "-- Begin --\r\n1\r\n2\r\n3\r\n"},
        {"parts left plain, without a seed", "-- Begin --\r\n" + std::string(16, '0') + std::string(48, '1') + "\r\n"},
    };
    for (const Case& c : cases) {
        Put("PROGRESS.SAV", c.text);
        Put("HISCORES.SAV", c.text);
        ResetSaveData();
        LoadSaveFiles();
        for (int s = 0; s < SlotCount; ++s)
            EXPECT_EQ(ReadStageRecord(s, 2, 5).advance, 0) << c.what;
        for (int i = 0; i < HighScoreCount; ++i) {
            EXPECT_LE(ReadHighScore(i).name.size(), 32u) << c.what;
            EXPECT_EQ(ReadHighScore(i).score, 0) << c.what;
        }
        // The counter is rebuilt from sign bits, so whatever the file holds it must stay within 0
        // to 31.
        EXPECT_GE(Saves.completions[0], 0);
        EXPECT_LE(Saves.completions[0], 31);
    }
    // Loading wrote nothing: only the two files put there.
    int files = 0;
    for (const auto& entry : fs::directory_iterator(dir))
        files += entry.is_regular_file();
    EXPECT_EQ(files, 2);
}
