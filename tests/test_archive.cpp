// The archive: checksums, whole and partial reads, damaged files, the
// signature check and the start-up message.
#include "data/Archive.h"
#include "data/Checksum.h"
#include "data/Settings.h"
#include "data/Text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace fs = std::filesystem;
using namespace wob;

namespace {

std::vector<uint8_t> ReadAll(const fs::path& p)
{
    std::ifstream f(p, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// Replaces the whole file. The stream closes when the function returns, so the bytes are on their
// way to the file before the code under test opens it.
void WriteAll(const fs::path& p, const std::vector<uint8_t>& bytes)
{
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A private copy of the built DATA.DAT that a test may damage.
class ArchiveCopy : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test name together make the folder name, so tests that run at the
        // same time in separate processes don't damage each other's copy.
        dir = fs::temp_directory_path() / ("wob_archive_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        original = ReadAll(fs::path(WOB_GAME_DIR) / "DATA.DAT");
        WriteAll(dir / "DATA.DAT", original);
        // From here on the archive functions look in the copy's folder. This comes after the copy
        // is written, so DATA.DAT is already there for the first read.
        SetProgramDir(dir.string());
    }
    void TearDown() override
    {
        // Points back at the built game before the copy goes away. Tests without this fixture
        // would otherwise look in a deleted folder.
        SetProgramDir(WOB_GAME_DIR);
        fs::remove_all(dir);
    }
    fs::path dir;
    std::vector<uint8_t> original;
};

} // namespace

TEST(EntryChecksum, KnownValues)
{
    // The sums fit a rule of shifting the sum left one bit and XORing in the next byte. For 01 02
    // that is 1, then 2 ^ 2 = 0; for FF 00 it is 0xFF, then 0xFF << 1 = 0x1FE. No bytes give 0.
    struct Case {
        std::vector<uint8_t> bytes;
        uint16_t sum;
    } cases[] = {
        {{}, 0x0000},
        {{0x41}, 0x0041},
        {{0x01, 0x02}, 0x0000},
        {{0xFF, 0x00}, 0x01FE},
        {{0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0x0000}, // shifted out of 16 bits
    };
    for (const Case& c : cases)
        EXPECT_EQ(EntryChecksum(c.bytes.data(), c.bytes.size()), c.sum);
}

TEST(EntryChecksum, OnlyTheLastSixteenBytesCount)
{
    // Sixteen is the exact limit: the first tail byte is 5 and is shifted 15 times, so its lowest
    // bit still reaches bit 15. A byte before it would be shifted 16 times and leave no trace.
    std::vector<uint8_t> tail;
    for (int i = 0; i < 16; ++i)
        tail.push_back(static_cast<uint8_t>(i * 37 + 5));
    const uint16_t sum = EntryChecksum(tail.data(), tail.size());
    std::vector<uint8_t> longer = {9, 8, 7, 6, 5};
    longer.insert(longer.end(), tail.begin(), tail.end());
    EXPECT_EQ(EntryChecksum(longer.data(), longer.size()), sum);
}

TEST(DataDirectory, EntriesFollowEachOtherAndMatchTheFile)
{
    const std::vector<uint8_t> data = ReadAll(fs::path(WOB_GAME_DIR) / "DATA.DAT");
    uint32_t offset = 0;
    for (int i = 0; i < DataEntryCount; ++i) {
        EXPECT_EQ(DataDirectory[i].offset, offset) << "entry " << i;
        // Stops the test here if an entry runs past the end, because the checksum on the next line
        // reads straight from the vector.
        ASSERT_LE(offset + DataDirectory[i].size, data.size());
        EXPECT_EQ(EntryChecksum(data.data() + offset, DataDirectory[i].size), DataDirectory[i].checksum);
        offset += DataDirectory[i].size;
    }
    // After the last entry the running offset must equal the file size, so no bytes are left over
    // behind the entries.
    EXPECT_EQ(offset, data.size());
    EXPECT_EQ(DataDirectory[0].size, 10);
    EXPECT_EQ(DataDirectory[176].size, 10);
    EXPECT_EQ(DataDirectory[176].checksum, DataDirectory[0].checksum);
}

TEST_F(ArchiveCopy, ReadsWholeAndPartialEntries)
{
    uint8_t buf[65535];
    // Starts at a value no read here returns, so a call that doesn't set n is noticed.
    uint32_t n = 99;
    EXPECT_TRUE(ReadEntry(0, buf, n, 10));
    EXPECT_EQ(n, 10u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), 10), "WOBBERT II");
    // Asking for more than the entry holds is no failure: n comes back as the entry's own 10
    // bytes, and the check covers just those.
    EXPECT_TRUE(ReadEntry(176, buf, n, 65535));
    EXPECT_EQ(n, 10u);
    // A part of an entry reads that many bytes, and fails the check unless
    // the tail happens to match: the first 4 bytes of "WOBBERT II" do not.
    EXPECT_FALSE(ReadEntry(0, buf, n, 4));
    EXPECT_EQ(n, 4u);
    // Entry numbers outside the archive.
    EXPECT_FALSE(ReadEntry(-1, buf, n, 10));
    EXPECT_FALSE(ReadEntry(177, buf, n, 10));
    // n held 4 after the partial read, so 0 shows that a refused entry number also resets the
    // count.
    EXPECT_EQ(n, 0u);
}

TEST_F(ArchiveCopy, DamagedFilesFailTheCheck)
{
    // The untouched copy must pass first, otherwise the failures below would prove nothing about
    // the damage.
    EXPECT_TRUE(CheckDataFile());
    struct Damage {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> apply;
    } damages[] = {
        {"first byte of entry 0", [](auto& d) { d[0] ^= 0x20; }},
        {"last byte of entry 0", [](auto& d) { d[9] = '1'; }},
        {"first byte of entry 176", [](auto& d) { d[d.size() - 10] = 'X'; }},
        {"last byte of the file", [](auto& d) { d.back() ^= 1; }},
        {"file one byte short", [](auto& d) { d.pop_back(); }},
        {"file cut in half", [](auto& d) { d.resize(d.size() / 2); }},
        {"empty file", [](auto& d) { d.clear(); }},
    };
    for (const Damage& dmg : damages) {
        // Each damage starts from the original bytes, so the cases don't add up and dmg.what names
        // the one cause.
        std::vector<uint8_t> bytes = original;
        dmg.apply(bytes);
        WriteAll(dir / "DATA.DAT", bytes);
        EXPECT_FALSE(CheckDataFile()) << dmg.what;
    }
    fs::remove(dir / "DATA.DAT");
    EXPECT_FALSE(CheckDataFile()) << "missing file";
    uint8_t buf[16];
    uint32_t n = 7;
    EXPECT_FALSE(ReadEntry(0, buf, n, 10));
    EXPECT_EQ(n, 0u);
}

TEST_F(ArchiveCopy, AShortFileNeverReadsPastWhatIsThere)
{
    std::vector<uint8_t> bytes = original;
    // Entry 176 is the last one and 10 bytes long. With 4 bytes cut off, 6 remain, and n must
    // report those 6 although the read fails.
    bytes.resize(bytes.size() - 4);
    WriteAll(dir / "DATA.DAT", bytes);
    uint8_t buf[10] = {};
    uint32_t n = 0;
    EXPECT_FALSE(ReadEntry(176, buf, n, 10));
    EXPECT_EQ(n, 6u);
}

TEST(ProgramDir, IsTheFolderOfTheProgram)
{
    struct Case {
        const char* path;
        const char* dir;
    } cases[] = {
        {"/usr/games/wobbert2", "/usr/games/"},
        {"build/game/wobbert2", "build/game/"},
        {"wobbert2", ""},
        {"/wobbert2", "/"},
    };
    // The folder is everything up to and including the last slash. A bare program name has none
    // and gives "", which makes the data path relative to the current folder.
    for (const Case& c : cases) {
        InitProgramDir(c.path);
        EXPECT_EQ(ProgramDir(), c.dir);
        EXPECT_EQ(DataFilePath(), std::string(c.dir) + "DATA.DAT");
    }
    // A folder given without a closing slash gets one, so a file name can be appended directly.
    SetProgramDir("some/where");
    EXPECT_EQ(ProgramDir(), "some/where/");
    // There is no fixture here to undo the change, so the test sets the folder back itself.
    SetProgramDir(WOB_GAME_DIR);
}

TEST(CannotLoadMessage, SixLanguages)
{
    const char* expected[6] = {
        "CANNOT LOAD FILE 'DATA.DAT'",   "FOUT BIJ INLEZEN VAN BESTAND 'DATA.DAT'", "KANN 'DATA.DAT' NICHT ÖFFNEN",
        "IMPOSSIBLE D'OUVRIR LE FICHIER 'DATA.DAT'", "NON PUÒ APRIRE 'DATA.DAT'", "NO SE PUEDE ABRIR 'DATA.DAT'",
    };
    const Settings saved = GameSettings;
    for (int l = 0; l < 6; ++l) {
        GameSettings.Language = static_cast<uint8_t>(l);
        const std::string m = CannotLoadMessage("DATA.DAT");
        // The message is in Latin-1 and the expected text in UTF-8, so it is converted before
        // comparing. Ö is the single byte D6 in the message but C3 96 in UTF-8, which is why the
        // loop below looks for C3.
        EXPECT_EQ(Utf8FromLatin1(m), expected[l]);
        for (char c : m) // one byte per character, in the font's character set
            EXPECT_NE(static_cast<unsigned char>(c), 0xC3u) << "UTF-8 leaked into " << expected[l];
    }
    // One past the last language gives an empty message.
    GameSettings.Language = 6;
    EXPECT_EQ(CannotLoadMessage("DATA.DAT"), "");
    GameSettings = saved;
}
