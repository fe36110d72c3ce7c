// Any file as DATA.DAT: every entry read and the signature check must answer
// without reading or writing outside their buffers.
#include "data/Archive.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string dir = "/tmp/wob_fuzz_archive_" + std::to_string(::getpid());
    static bool made = [] {
        std::string cmd = "mkdir -p " + dir;
        return std::system(cmd.c_str()) == 0;
    }();
    if (!made)
        return 0;
    wob::SetProgramDir(dir);
    std::FILE* f = std::fopen(wob::DataFilePath().c_str(), "wb");
    if (!f)
        return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    // Buffers exactly as large as asked for, so that the sanitizer sees any
    // write past them.
    for (int e = 0; e < wob::DataEntryCount; e += 7) {
        const uint32_t max = size > 0 ? static_cast<uint32_t>(data[e % size]) * 97u : 10u;
        std::vector<uint8_t> buf(max);
        uint32_t n = 0;
        wob::ReadEntry(e, buf.data(), n, max);
        if (n > max)
            std::abort();
    }
    wob::CheckDataFile();
    return 0;
}
