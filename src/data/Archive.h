#pragma once
// DATA.DAT: 177 entries laid end to end with no header. Where each entry
// starts, how long it is and its checksum are compiled into the program
// (DataDirectory, generated at build time from the archive the build made).
#include <cstdint>
#include <string>

namespace wob {

constexpr int DataEntryCount = 177;
constexpr char DataSignature[] = "WOBBERT II"; // entries 0 and 176, 10 bytes

struct DataEntry {
    uint32_t offset;
    uint16_t size;
    uint16_t checksum;
};

extern const DataEntry DataDirectory[DataEntryCount];

// Reads up to maxSize bytes of an entry into buffer. True when the entry was
// read whole as far as count goes and its checksum matches. A missing file,
// a short read or a wrong checksum answer false; bytesRead says how much of
// the buffer was filled.
bool ReadEntry(int entry, uint8_t* buffer, uint32_t& bytesRead, uint32_t maxSize);

// True when both signature entries read correctly.
bool CheckDataFile();

// Goes up whenever the archive may have become another one: a new program
// folder, and every check of the archive (start-up). Whoever keeps a copy
// of an entry reads it again when this has changed.
uint32_t ArchiveGeneration();

// The "cannot load file" text of the current language, in the game's 8-bit
// character set.
std::string CannotLoadMessage(const std::string& fileName);

// The program's folder with a trailing '/', or empty when the program was
// started by a bare name. Files of the game are looked up there.
const std::string& ProgramDir();
const std::string& DataFilePath();
// Computes ProgramDir from the path the program was started by.
void InitProgramDir(const std::string& programPath);
// Uses dir (a trailing '/' is added when missing) instead. The player's
// files go there too until SetPlayerFolders says otherwise.
void SetProgramDir(const std::string& dir);

// Where the player's own files live: the settings file, and the save files.
// Both are ProgramDir for a game kept in one folder; an installed game keeps
// them in the player's home. Each ends in '/'.
const std::string& SettingsFolder();
const std::string& SavesFolder();
void SetPlayerFolders(const std::string& settingsFolder, const std::string& savesFolder);

} // namespace wob
