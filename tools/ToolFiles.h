#pragma once
// Small file helpers shared by the build-time tools.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace toolfiles {

// The whole file as bytes; false when it cannot be opened.
inline bool ReadFile(const std::string& path, std::vector<uint8_t>& out)
{
    std::ifstream f(path, std::ios::binary);
    if (!f)
        return false;
    out.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    return true;
}

inline bool EndsWith(const std::string& s, const std::string& tail)
{
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

} // namespace toolfiles
