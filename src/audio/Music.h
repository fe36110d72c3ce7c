#pragma once
// Music: one Ogg Vorbis file per piece in the program folder, streamed in
// blocks of up to 32 KB through four buffers on one source. A piece starts by
// name with a loop start, the raw byte position in its file from which it
// repeats when it reaches its end (-1 plays it once). The main window's 10 ms
// timer services the stream with MusicTick.
#include <cstdint>

namespace wob {

constexpr int MusicNameSize = 64;
constexpr int MusicErrorSize = 256;
constexpr int MusicBufferCount = 4;
constexpr int MusicBlockBytes = 32768;

// From the EnableOpenAL setting: when clear, every operation here does
// nothing and the game has no music.
extern bool MusicEnabled;
// Music switched on (setting and menu); off keeps the stream running silently.
extern bool MusicOn;
extern char MusicName[MusicNameSize];
extern int32_t MusicLoopStart;
extern bool MusicStreaming;
extern bool MusicPaused;
extern float MusicGain;
// The last failure, as text (never shown to the player).
extern char MusicError[MusicErrorSize];

void InitMusic(const char* folder);
void ShutdownMusic();
const char* MusicFolder();
// The file of the current piece: folder + name + ".ogg".
const char* MusicPath();

void SetMusicName(const char* name, int32_t loopStart);
// Plays a piece now; false when it cannot be played (MusicError says why).
bool PlayMusic(const char* name, int32_t loopStart);
// Plays the current piece again with its own loop start.
bool PlayMusic();
// The current piece's variant, name + "_" + letter, played once.
bool PlayMusicVariant(char letter);
void StopMusic();

void SetMusicVolume(float gain);
// One step of a fade: the gain down by 0.01, not below 0.
void FadeMusicStep();
// The music switch: on restores full gain, off silences the running stream.
void SetMusicOn(bool on);

// Keep and restore the current piece's name and loop start (restoring does
// not start it).
void RememberMusic();
void RecallMusic();

// Services the stream: refills finished buffers, loops or ends the piece,
// and restarts a source that ran dry.
void MusicTick();
bool IsMusicPlaying();

// The main window's 10 ms timer: services the stream while the music system
// is enabled, initialised and streaming.
void MusicTimerService();
bool MusicInitialised();

// Headless runs: advances the silent device's clock by `units` (see
// AudioClockRate), calling `service` at every 10 ms boundary crossed.
void AdvanceVirtualAudio(int64_t units, void (*service)() = MusicTimerService);
// One game tick of virtual time with the music timer.
void RunVirtualAudioTick();

// For the headless trace: the current piece, whether it streams, its gain.
struct MusicTraceInfo {
    const char* name;
    bool streaming;
    float gain;
};
MusicTraceInfo MusicTrace();

// Everything back to the start-up state, the stream released.
void ResetMusic();

} // namespace wob
