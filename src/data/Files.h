#pragma once
// Whole-file reads and writes for the player's files (settings, saves).
#include <string>

namespace wob {

// False when the file cannot be opened.
bool ReadWholeFile(const std::string& path, std::string& text);

// Writes a new file beside the old one, flushes it to the disk, renames it
// over the old one and flushes the folder, so that a full disk, a crash or a
// power cut never leaves half a file behind. A missing folder is made first
// (only the owner may enter it). Answers false, with the reason in error,
// when the write fails: the old file is then as it was and no new file is
// left beside it.
bool ReplaceFile(const std::string& path, const std::string& text, std::string& error);

// ReplaceFile for the player's files: a failure is said on standard error,
// once, with what is kept. The game plays on either way.
bool ReplacePlayerFile(const std::string& path, const std::string& text);

// Makes a folder and any missing folder above it, each open only to its
// owner. True when the folder is there afterwards.
bool MakePlayerFolder(const std::string& folder, std::string& error);

} // namespace wob
