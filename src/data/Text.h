#pragma once
// Texts of the game are 8-bit strings in the Latin-1 character set (the
// font's). Sources write them in UTF-8; Latin1 turns them into game bytes.
#include <string>
#include <string_view>

namespace wob {

// Converts UTF-8 to Latin-1; characters outside Latin-1 become '?'.
std::string Latin1(std::string_view utf8);
// Converts game bytes back to UTF-8 (for the terminal and window captions).
std::string Utf8FromLatin1(std::string_view latin1);

} // namespace wob
