// Any text as WOBBERT2.INI: every setting stays within its range.
#include "data/Archive.h"
#include "data/Settings.h"

#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string>

// Feeds one input to the settings code twice, first as text in memory for single lookups, then as
// a file for the full reader, and aborts if a resulting setting breaks its limits.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    // The results are dropped, so only a crash or sanitizer report can fail these nine lookups.
    for (const char* section : {"Options", "Keys", "WinControls"})
        for (const char* key : {"Language", "Jump", "JumpKey"})
            wob::ReadIniValueFrom(text, section, key);
    // The whole reader, through a file of its own.
    static const std::string dir = "/tmp/wob_fuzz_settings";
    static bool made = std::system(("mkdir -p " + dir).c_str()) == 0;
    if (!made)
        return 0;
    wob::SetProgramDir(dir);
    if (std::FILE* f = std::fopen((dir + "/WOBBERT2.INI").c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        // Closing flushes the buffered bytes before ReadSettings runs.
        std::fclose(f);
    }
    // GameSettings outlives this call, so without the reset values from the previous input could
    // carry over.
    wob::GameSettings = wob::SettingsDefaults;
    wob::ReadSettings();
    const wob::Settings& s = wob::GameSettings;
    if (s.Language > 5 || s.Difficulty > 2 || s.Size > 2 || s.HighResolution > 2 || s.Driver > 1 ||
        s.DOSSoundDevice > 2 || !wob::IsKeyChoice(s.JumpKey) || !wob::IsKeyChoice(s.AccKey) ||
        s.JumpKey == s.AccKey)
        std::abort();
    return 0;
}
