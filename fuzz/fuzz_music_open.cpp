// The music opener and stream service over arbitrary bytes: whatever the
// file holds, the piece plays, stops or fails with a text, and nothing reads
// or writes outside its buffers.
#include "audio/Music.h"
#include "audio/NullAudioDevice.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string folder = "/tmp/wob_fuzz_music_" + std::to_string(getpid()) + "_";
    const std::string path = folder + "piece.ogg";
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        if (size > 0)
            std::fwrite(data, 1, size, f);
        std::fclose(f);
    } else {
        return 0;
    }
    // The first two bytes choose the loop start: once, from the start, or a
    // byte position anywhere (also past the end).
    int32_t loopStart = -1;
    if (size >= 2)
        loopStart = data[0] < 64 ? -1 : data[0] < 128 ? 0 : int32_t(data[1]) * 97;

    using namespace wob;
    ResetMusic();
    NullAudio().Reset();
    InitMusic(folder.c_str());
    if (PlayMusic("piece", loopStart)) {
        // Half a second of virtual time with the 10 ms service.
        for (int i = 0; i < 50 && MusicStreaming; ++i)
            AdvanceVirtualAudio(AudioUnitsPerService);
    }
    PlayMusic(); // the same piece again, over the open one
    StopMusic();
    ShutdownMusic();
    ResetMusic();
    std::remove(path.c_str());
    return 0;
}
