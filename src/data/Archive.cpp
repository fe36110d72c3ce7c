/*
 * Locates the archive and the player's folders and reads checked entries from the archive by
 * number. InitProgramDir and SetProgramDir set the path that ReadEntry opens afresh on each call;
 * before either has run, that is DATA.DAT in the working directory. Both also point the settings
 * and saves folders at the program's folder, so SetPlayerFolders has to come after them.
 */
#include "data/Archive.h"

#include "data/Checksum.h"
#include "data/Settings.h"
#include "data/Text.h"

#include <cstdio>
#include <cstring>

namespace wob {

namespace {
std::string gProgramDir;
std::string gDataFilePath = "DATA.DAT";
std::string gSettingsFolder;
std::string gSavesFolder;

std::string WithSlash(std::string dir)
{
    // An empty folder stays empty and means the working directory; a slash added here would turn
    // it into the root.
    if (!dir.empty() && dir.back() != '/')
        dir.push_back('/');
    return dir;
}
} // namespace

uint32_t gArchiveGeneration = 0;

const std::string& ProgramDir() { return gProgramDir; }
uint32_t ArchiveGeneration() { return gArchiveGeneration; }
const std::string& DataFilePath() { return gDataFilePath; }

void InitProgramDir(const std::string& programPath)
{
    // "bin/game" gives "bin/", while a bare "game" gives an empty folder.
    const size_t slash = programPath.find_last_of('/');
    gProgramDir = slash == std::string::npos ? std::string() : programPath.substr(0, slash + 1);
    gDataFilePath = gProgramDir + "DATA.DAT";
    gSettingsFolder = gSavesFolder = gProgramDir;
    ++gArchiveGeneration;
}

void SetProgramDir(const std::string& dir)
{
    gProgramDir = WithSlash(dir);
    gDataFilePath = gProgramDir + "DATA.DAT";
    gSettingsFolder = gSavesFolder = gProgramDir;
    ++gArchiveGeneration;
}

const std::string& SettingsFolder() { return gSettingsFolder; }
const std::string& SavesFolder() { return gSavesFolder; }

void SetPlayerFolders(const std::string& settingsFolder, const std::string& savesFolder)
{
    gSettingsFolder = WithSlash(settingsFolder);
    gSavesFolder = WithSlash(savesFolder);
}

bool ReadEntry(int entry, uint8_t* buffer, uint32_t& bytesRead, uint32_t maxSize)
{
    bytesRead = 0;
    // A null buffer is accepted only together with a maxSize of 0.
    if (entry < 0 || entry >= DataEntryCount || (!buffer && maxSize > 0))
        return false;
    const DataEntry& e = DataDirectory[entry];
    const uint32_t count = maxSize < e.size ? maxSize : e.size;

    std::FILE* f = std::fopen(gDataFilePath.c_str(), "rb");
    if (!f)
        return false;
    // Seeking past the end of a file can succeed, so an archive cut short shows up below as got
    // differing from count.
    bool ok = std::fseek(f, static_cast<long>(e.offset), SEEK_SET) == 0;
    size_t got = 0;
    if (ok && count > 0)
        got = std::fread(buffer, 1, count, f);
    std::fclose(f);
    bytesRead = static_cast<uint32_t>(got);
    if (!ok || got != count)
        return false;
    // The sum covers just the count bytes read but is compared with the entry's one stored
    // checksum, so pass a maxSize of at least e.size.
    return EntryChecksum(buffer, count) == e.checksum;
}

bool CheckDataFile()
{
    ++gArchiveGeneration;
    // The 1 taken off is the terminating zero, which leaves 10 bytes to compare.
    const uint32_t n = sizeof(DataSignature) - 1;
    uint8_t buf[sizeof(DataSignature) - 1];
    uint32_t got = 0;
    // Both reads are always made.
    const bool first = ReadEntry(0, buf, got, n) && got == n && std::memcmp(buf, DataSignature, n) == 0;
    const bool last = ReadEntry(DataEntryCount - 1, buf, got, n) && got == n &&
                      std::memcmp(buf, DataSignature, n) == 0;
    return first && last;
}

std::string CannotLoadMessage(const std::string& fileName)
{
    const std::string q = "'" + fileName + "'";
    switch (GameSettings.Language) {
    case English: return "CANNOT LOAD FILE " + q;
    case Dutch:   return "FOUT BIJ INLEZEN VAN BESTAND " + q;
    case German:  return Latin1("KANN ") + q + Latin1(" NICHT ÖFFNEN");
    case French:  return "IMPOSSIBLE D'OUVRIR LE FICHIER " + q;
    case Italian: return Latin1("NON PUÒ APRIRE ") + q;
    case Spanish: return "NO SE PUEDE ABRIR " + q;
    default:      return std::string();
    }
}

} // namespace wob
