#include "audio/Music.h"

#include "audio/AudioDevice.h"
#include "audio/NullAudioDevice.h"

#include <vorbis/vorbisfile.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace wob {

bool MusicEnabled = true;
bool MusicOn = false;
char MusicName[MusicNameSize] = "";
int32_t MusicLoopStart = -1;
bool MusicStreaming = false;
bool MusicPaused = false;
float MusicGain = 1.0f;
char MusicError[MusicErrorSize] = "";

namespace {

constexpr int PathSize = 4096;

char Folder[PathSize] = "";
char Path[PathSize] = "";
char RememberedName[MusicNameSize] = "";
int32_t RememberedLoopStart = -1;
bool Initialised = false;

// The one open piece: its file, the decoder over it, and its source with
// the four buffers it streams through.
struct MusicStream {
    std::FILE* file = nullptr;
    OggVorbis_File vorbis{};
    bool decoderOpen = false;
    int channels = 0;
    int rate = 0;
    AudioFormat format = AudioFormat::Stereo16;
    uint32_t source = 0;
    uint32_t buffers[MusicBufferCount] = {};
    // The decoder reached the end of the piece and will not loop (played
    // once, or its loop start could not be reached).
    bool ended = false;
    // For a device that only keeps time, the piece is never decoded: its
    // length in frames and the frame the stream has reached.
    bool lengthOnly = false;
    int64_t totalFrames = 0;
    int64_t frame = 0;
};
MusicStream Stream;
char Block[MusicBlockBytes];

// Texts are cut to their fixed buffers.
[[gnu::format(printf, 3, 4)]] void FormatText(char* to, int size, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::vsnprintf(to, static_cast<size_t>(size), format, args);
    va_end(args);
}

void CopyText(char* to, int size, const char* from) { FormatText(to, size, "%s", from ? from : ""); }

// The decoder's file access: a plain read-only file stream.
size_t ReadFile(void* ptr, size_t size, size_t count, void* file)
{
    return std::fread(ptr, size, count, static_cast<std::FILE*>(file));
}
int SeekFile(void* file, ogg_int64_t offset, int whence)
{
    return std::fseek(static_cast<std::FILE*>(file), static_cast<long>(offset), whence);
}
int CloseFile(void* file) { return std::fclose(static_cast<std::FILE*>(file)); }
long TellFile(void* file) { return std::ftell(static_cast<std::FILE*>(file)); }

void SetDecoderErrorText(char* to, int size, long code)
{
    switch (code) {
    case OV_EVERSION: CopyText(to, size, "Error: Vorbis version mismatch"); break;
    case OV_EBADHEADER: CopyText(to, size, "Error: Bad Vorbis header"); break;
    case OV_ENOTVORBIS: CopyText(to, size, "Error: Not Vorbis data"); break;
    case OV_EFAULT: CopyText(to, size, "Error: Internal logic fault"); break;
    case OV_EREAD: CopyText(to, size, "Error: Read from media"); break;
    default: FormatText(to, size, "Error: %ld", code); break;
    }
}

// Reads the device's error state; a set error becomes MusicError and fails
// the step.
bool DeviceOk()
{
    const int e = Audio().GetError();
    switch (e) {
    case AudioNoError: return true;
    case AudioInvalidEnum: CopyText(MusicError, MusicErrorSize, "Error: Invalid enum"); break;
    case AudioInvalidValue: CopyText(MusicError, MusicErrorSize, "Error: Invalid value"); break;
    case AudioOutOfMemory: CopyText(MusicError, MusicErrorSize, "Error: Out of memory"); break;
    default: FormatText(MusicError, MusicErrorSize, "Error: %d", e); break;
    }
    return false;
}

void ApplyGain()
{
    if (Stream.source)
        Audio().SetGain(Stream.source, MusicGain);
}

// Releases the open piece: source, buffers, decoder and file.
void ReleaseStream()
{
    AudioDevice& dev = Audio();
    const bool held = Stream.source != 0 || Stream.buffers[0] != 0;
    if (Stream.source) {
        dev.Stop(Stream.source);
        while (dev.QueuedBuffers(Stream.source) > 0 && dev.UnqueueBuffer(Stream.source) != 0) {
        }
        dev.DeleteSource(Stream.source);
    }
    for (uint32_t& b : Stream.buffers)
        if (b)
            dev.DeleteBuffer(b);
    if (held)
        dev.GetError();
    if (Stream.decoderOpen)
        ov_clear(&Stream.vorbis); // closes the file through the callbacks
    else if (Stream.file)
        std::fclose(Stream.file);
    Stream = MusicStream{};
}

// Decodes up to one block into a buffer. At the end of the piece it goes on
// from the loop start, unless the piece plays once. False when nothing was
// decoded (the buffer is left as it was).
// FillBuffer for a device that only keeps time: the blocks it would decode,
// by their length alone.
bool FillBufferLength(uint32_t buffer)
{
    const int frameBytes = Stream.channels * 2;
    int size = 0;
    bool decodedSinceSeek = true;
    while (size < MusicBlockBytes) {
        const int64_t room = (MusicBlockBytes - size) / frameBytes;
        const int64_t left = Stream.totalFrames - Stream.frame;
        if (left > 0) {
            const int64_t take = left < room ? left : room;
            size += static_cast<int>(take) * frameBytes;
            Stream.frame += take;
            decodedSinceSeek = true;
        } else {
            // The same seek as the decoder's, for the frame it leads to.
            if (MusicLoopStart == -1 || !decodedSinceSeek || ov_raw_seek(&Stream.vorbis, MusicLoopStart) != 0) {
                Stream.ended = true;
                break;
            }
            Stream.frame = ov_pcm_tell(&Stream.vorbis);
            decodedSinceSeek = false;
        }
    }
    if (size == 0)
        return false;
    Audio().BufferData(buffer, Stream.format, Block, size, Stream.rate);
    return DeviceOk();
}

bool FillBuffer(uint32_t buffer)
{
    if (Stream.lengthOnly)
        return FillBufferLength(buffer);
    int size = 0;
    bool decodedSinceSeek = true;
    while (size < MusicBlockBytes) {
        int section = 0;
        const long got = ov_read(&Stream.vorbis, Block + size, MusicBlockBytes - size, 0, 2, 1, &section);
        if (got > 0) {
            size += static_cast<int>(got);
            decodedSinceSeek = true;
        } else if (got < 0) {
            SetDecoderErrorText(MusicError, MusicErrorSize, got);
            MusicStreaming = false;
            break;
        } else {
            // A loop start that leads straight back to the end would spin
            // here for ever: the piece ends instead.
            if (MusicLoopStart == -1 || !decodedSinceSeek || ov_raw_seek(&Stream.vorbis, MusicLoopStart) != 0) {
                Stream.ended = true;
                break;
            }
            decodedSinceSeek = false;
        }
    }
    if (size == 0)
        return false;
    Audio().BufferData(buffer, Stream.format, Block, size, Stream.rate);
    return DeviceOk();
}

// The piece's length, read from the file's page positions without decoding
// it.
void MeasureStream()
{
    const ogg_int64_t total = ov_pcm_total(&Stream.vorbis, -1);
    if (total < 0)
        return; // not seekable: decoded as usual
    Stream.lengthOnly = true;
    Stream.totalFrames = total;
}

bool OpenStream()
{
    // 1. The file must exist.
    std::FILE* probe = std::fopen(Path, "rb");
    if (!probe) {
        FormatText(MusicError, MusicErrorSize, "File not found: %s", Path);
        return false;
    }
    std::fclose(probe);

    // 2. Only one piece at a time.
    ReleaseStream();

    // 3. The decoder over the file.
    Stream.file = std::fopen(Path, "rb");
    if (!Stream.file) {
        FormatText(MusicError, MusicErrorSize, "File not found: %s", Path);
        return false;
    }
    const ov_callbacks callbacks{ReadFile, SeekFile, CloseFile, TellFile};
    const int opened = ov_open_callbacks(Stream.file, &Stream.vorbis, nullptr, 0, callbacks);
    if (opened < 0) {
        // On failure the decoder leaves the file to us.
        std::fclose(Stream.file);
        Stream.file = nullptr;
        char text[MusicErrorSize];
        SetDecoderErrorText(text, MusicErrorSize, opened);
        FormatText(MusicError, MusicErrorSize, "Could not open OggStream (%s)", text);
        return false;
    }
    Stream.decoderOpen = true;

    // 4. Format, buffers and source.
    const vorbis_info* info = ov_info(&Stream.vorbis, -1);
    if (!info || info->channels <= 0 || info->rate <= 0) {
        CopyText(MusicError, MusicErrorSize, "Error: Bad Vorbis header");
        return false;
    }
    Stream.channels = info->channels;
    Stream.rate = static_cast<int>(info->rate);
    Stream.format = info->channels == 1 ? AudioFormat::Mono16 : AudioFormat::Stereo16;
    AudioDevice& dev = Audio();
    if (!dev.NeedsSamples())
        MeasureStream();
    for (uint32_t& b : Stream.buffers) {
        b = dev.GenBuffer();
        if (!DeviceOk())
            return false;
    }
    Stream.source = dev.GenSource();
    if (!DeviceOk())
        return false;

    // 5. Heard at the listener, never attenuated.
    dev.SetPan(Stream.source, 0.0f);
    dev.SetListenerRelative(Stream.source);
    return DeviceOk();
}

bool StartStream()
{
    MusicStreaming = false;
    AudioDevice& dev = Audio();
    // A piece shorter than the four blocks plays from the buffers it fills;
    // only a piece that gives nothing at all fails to start.
    int filled = 0;
    for (uint32_t b : Stream.buffers) {
        if (Stream.ended || !FillBuffer(b))
            break;
        ++filled;
    }
    if (filled == 0)
        return false;
    for (int i = 0; i < filled; ++i)
        dev.QueueBuffer(Stream.source, Stream.buffers[i]);
    dev.Play(Stream.source);
    if (!DeviceOk())
        return false;
    SetMusicVolume(1.0f);
    MusicStreaming = true;
    return true;
}

bool PlayCurrent()
{
    if (!Initialised)
        return false;
    if (!OpenStream())
        return false;
    return StartStream();
}

} // namespace

void InitMusic(const char* folder)
{
    if (!MusicEnabled)
        return;
    CopyText(Folder, PathSize, folder);
    if (!Initialised && !Audio().Open())
        return; // no audio output: the game goes on without music
    MusicOn = true;
    Initialised = true;
    MusicPaused = false;
    MusicStreaming = false;
}

void ShutdownMusic()
{
    if (!MusicEnabled)
        return;
    MusicStreaming = false;
    MusicPaused = true;
    if (Initialised) {
        ReleaseStream();
        Audio().Close();
        Initialised = false;
    }
}

const char* MusicFolder() { return Folder; }
const char* MusicPath() { return Path; }
bool MusicInitialised() { return Initialised; }

void SetMusicName(const char* name, int32_t loopStart)
{
    if (!MusicEnabled)
        return;
    CopyText(MusicName, MusicNameSize, name);
    MusicLoopStart = loopStart;
    FormatText(Path, PathSize, "%s%s.ogg", Folder, MusicName);
}

bool PlayMusic(const char* name, int32_t loopStart)
{
    if (!MusicEnabled)
        return false;
    SetMusicName(name, loopStart);
    return PlayCurrent();
}

bool PlayMusic()
{
    if (!MusicEnabled)
        return false;
    return PlayCurrent();
}

bool PlayMusicVariant(char letter)
{
    if (!MusicEnabled)
        return false;
    char name[MusicNameSize];
    FormatText(name, MusicNameSize, "%s_%c", MusicName, letter);
    return PlayMusic(name, -1);
}

void StopMusic()
{
    if (!MusicEnabled)
        return;
    MusicStreaming = false;
    if (Stream.source && Audio().IsPlaying(Stream.source))
        Audio().Stop(Stream.source);
    Audio().GetError();
}

void SetMusicVolume(float gain)
{
    if (!MusicEnabled)
        return;
    MusicGain = MusicOn ? gain : 0.0f;
    ApplyGain();
    Audio().GetError();
}

void FadeMusicStep()
{
    if (!MusicEnabled)
        return;
    const float g = MusicGain - 0.01f;
    SetMusicVolume(g > 0.0f ? g : 0.0f);
}

void SetMusicOn(bool on)
{
    if (!MusicEnabled)
        return;
    MusicOn = on;
    SetMusicVolume(on ? 1.0f : 0.0f);
}

void RememberMusic()
{
    if (!MusicEnabled)
        return;
    CopyText(RememberedName, MusicNameSize, MusicName);
    RememberedLoopStart = MusicLoopStart;
}

void RecallMusic()
{
    if (!MusicEnabled)
        return;
    SetMusicName(RememberedName, RememberedLoopStart);
}

void MusicTick()
{
    if (!MusicEnabled || !MusicStreaming || MusicPaused || !Stream.decoderOpen || !Stream.source)
        return;
    AudioDevice& dev = Audio();
    if (!Stream.ended) {
        for (int n = dev.ProcessedBuffers(Stream.source); n > 0; --n) {
            const uint32_t b = dev.UnqueueBuffer(Stream.source);
            if (b == 0)
                break;
            // A buffer that got nothing stays out of the queue: queued again
            // it would repeat its old block.
            if (FillBuffer(b))
                dev.QueueBuffer(Stream.source, b);
            if (!MusicStreaming || Stream.ended)
                break;
        }
    } else {
        // The fill already went back to the loop start wherever it could;
        // a piece that reaches its end here is over.
        MusicStreaming = false;
    }
    // The stream ran dry (the service came late): play on.
    if (MusicStreaming && !dev.IsPlaying(Stream.source) && dev.QueuedBuffers(Stream.source) > 0)
        dev.Play(Stream.source);
    dev.GetError();
}

bool IsMusicPlaying()
{
    if (!MusicEnabled || !Stream.source)
        return false;
    return Audio().IsPlaying(Stream.source);
}

void MusicTimerService()
{
    if (MusicEnabled && Initialised && MusicStreaming)
        MusicTick();
}

void AdvanceVirtualAudio(int64_t units, void (*service)())
{
    NullAudioDevice& dev = NullAudio();
    const int64_t end = dev.Now() + units;
    for (;;) {
        const int64_t next = (dev.Now() / AudioUnitsPerService + 1) * AudioUnitsPerService;
        if (next > end)
            break;
        dev.Advance(next - dev.Now());
        if (service)
            service();
    }
    dev.Advance(end - dev.Now());
}

void RunVirtualAudioTick() { AdvanceVirtualAudio(AudioUnitsPerTick, MusicTimerService); }

MusicTraceInfo MusicTrace() { return MusicTraceInfo{MusicName, MusicStreaming, MusicGain}; }

void ResetMusic()
{
    if (Initialised) {
        ReleaseStream();
        Audio().Close();
    }
    ReleaseStream();
    Initialised = false;
    MusicEnabled = true;
    MusicOn = false;
    MusicName[0] = 0;
    MusicLoopStart = -1;
    MusicStreaming = false;
    MusicPaused = false;
    MusicGain = 1.0f;
    MusicError[0] = 0;
    Folder[0] = 0;
    Path[0] = 0;
    RememberedName[0] = 0;
    RememberedLoopStart = -1;
}

} // namespace wob
