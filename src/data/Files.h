#pragma once
// Whole-file reads and writes for the player's files (settings, saves).
#include <string>

namespace wob {

// False when the file cannot be opened.
bool ReadWholeFile(const std::string& path, std::string& text);
// Writes a new file beside the old one and renames it over it, so that a
// full disk or a crash halfway never leaves half a file behind. Answers
// false (and leaves the old file as it was) when the write fails.
bool ReplaceFile(const std::string& path, const std::string& text);

} // namespace wob
