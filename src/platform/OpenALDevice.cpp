/*
 * Plays the game's sound through one OpenAL device and context that several users share. Open and
 * Close count their users: the first Open creates the device and context, and the last Close
 * destroys them. Calls that need OpenAL check the context first, so while the device is closed
 * they do nothing or answer 0. InstallSystemAudio probes for an output once and, if it finds one,
 * registers the single static device for the rest of the program.
 */
#include "platform/OpenALDevice.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <cmath>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace wob {

namespace {

// The sound libraries below OpenAL print pages of their own when a machine
// has no sound card; the game says that in one line of its own instead.
class QuietStandardError {
public:
    QuietStandardError()
    {
        // Flushed first, so that text the program has already buffered still reaches the real
        // stderr and not /dev/null.
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        // Redirects only when the old descriptor was saved, as it could not be put back otherwise.
        // The redirection holds for the whole process, so other threads' messages are lost
        // meanwhile too.
        if (saved_ >= 0 && null >= 0)
            ::dup2(null, STDERR_FILENO);
        if (null >= 0)
            ::close(null);
    }
    ~QuietStandardError()
    {
        // No saved descriptor means nothing was redirected, so there is nothing to undo.
        if (saved_ < 0)
            return;
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }

private:
    int saved_ = -1;
};

ALCdevice* OpenDefaultOutput()
{
    // Lives until the return value has been computed, so stderr is silent just for the opening of
    // the device.
    QuietStandardError quiet;
    return alcOpenDevice(nullptr); // the system's default output
}

class OpenALDevice final : public AudioDevice {
public:
    bool Open() override
    {
        // Further users share the running device; each successful Open needs its own Close.
        if (openCount_ > 0) {
            ++openCount_;
            return true;
        }
        device_ = OpenDefaultOutput();
        if (!device_)
            return false;
        context_ = alcCreateContext(device_, nullptr);
        // A failure at either step undoes what was made and leaves both pointers null and the
        // count at 0, so Open can be tried again later.
        if (!context_ || !alcMakeContextCurrent(context_)) {
            if (context_)
                alcDestroyContext(context_);
            alcCloseDevice(device_);
            context_ = nullptr;
            device_ = nullptr;
            return false;
        }
        // Clears any error left from the set-up, so that the next GetError reports only what
        // happened after it.
        alGetError();
        openCount_ = 1;
        return true;
    }

    void Close() override
    {
        // A Close without an Open is ignored; otherwise only the call that brings the count to 0
        // goes on. The context is made not current before it is destroyed, and the device is
        // closed last because the context belongs to it.
        if (openCount_ == 0 || --openCount_ > 0)
            return;
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
        context_ = nullptr;
        device_ = nullptr;
    }

    bool IsOpen() const override { return openCount_ > 0; }

    int GetError() override { return context_ ? static_cast<int>(alGetError()) : AudioNoError; }

    uint32_t GenBuffer() override
    {
        // Stays 0 when the device is closed or OpenAL cannot make a buffer; 0 is never the name of
        // a generated buffer.
        ALuint b = 0;
        if (context_)
            alGenBuffers(1, &b);
        return b;
    }
    void DeleteBuffer(uint32_t buffer) override
    {
        const ALuint b = buffer;
        if (context_)
            alDeleteBuffers(1, &b);
    }
    void BufferData(uint32_t buffer, AudioFormat format, const void* data, int bytes, int rate) override
    {
        if (context_)
            alBufferData(buffer, format == AudioFormat::Mono16 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, data, bytes,
                         rate);
    }

    uint32_t GenSource() override
    {
        ALuint s = 0;
        if (context_)
            alGenSources(1, &s);
        return s;
    }
    void DeleteSource(uint32_t source) override
    {
        const ALuint s = source;
        if (context_)
            alDeleteSources(1, &s);
    }
    void SetSourceBuffer(uint32_t source, uint32_t buffer) override
    {
        if (context_)
            alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    }
    void QueueBuffer(uint32_t source, uint32_t buffer) override
    {
        const ALuint b = buffer;
        if (context_)
            alSourceQueueBuffers(source, 1, &b);
    }
    uint32_t UnqueueBuffer(uint32_t source) override
    {
        // OpenAL can unqueue only buffers that have been played, so ProcessedBuffers should be
        // above 0 before this call; on failure the answer stays 0.
        ALuint b = 0;
        if (context_)
            alSourceUnqueueBuffers(source, 1, &b);
        return b;
    }
    int ProcessedBuffers(uint32_t source) override { return Get(source, AL_BUFFERS_PROCESSED); }
    int QueuedBuffers(uint32_t source) override { return Get(source, AL_BUFFERS_QUEUED); }

    void Play(uint32_t source) override
    {
        if (context_)
            alSourcePlay(source);
    }
    void Stop(uint32_t source) override
    {
        if (context_)
            alSourceStop(source);
    }
    bool IsPlaying(uint32_t source) override { return Get(source, AL_SOURCE_STATE) == AL_PLAYING; }

    void SetGain(uint32_t source, float gain) override
    {
        if (context_)
            alSourcef(source, AL_GAIN, gain);
    }
    void SetPitch(uint32_t source, float pitch) override
    {
        if (context_)
            alSourcef(source, AL_PITCH, pitch);
    }
    void SetPan(uint32_t source, float pan) override
    {
        if (!context_)
            return;
        // A point on a unit circle round the listener: -1 hard left, 1 hard
        // right, always at the same distance so only the direction changes.
        const float x = pan < -1.0f ? -1.0f : pan > 1.0f ? 1.0f : pan;
        // The position is relative to the listener and the rolloff is 0, so distance does not
        // change the loudness. A pan of 0.6 gives the point (0.6, 0, -0.8), whose length is 1; the
        // clamp above keeps the square root's argument from going negative.
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
        alSource3f(source, AL_POSITION, x, 0.0f, -std::sqrt(1.0f - x * x));
    }
    void SetListenerRelative(uint32_t source) override
    {
        if (!context_)
            return;
        // Placed on the listener itself, without movement or direction, the source is heard
        // centred; this also undoes an earlier SetPan.
        alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
        alSource3f(source, AL_VELOCITY, 0.0f, 0.0f, 0.0f);
        alSource3f(source, AL_DIRECTION, 0.0f, 0.0f, 0.0f);
        alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    }

private:
    int Get(uint32_t source, ALenum what)
    {
        // The 0 stands when the device is closed, so the queue counts read as empty and IsPlaying
        // is false, since AL_PLAYING is not 0.
        ALint v = 0;
        if (context_)
            alGetSourcei(source, what, &v);
        return v;
    }

    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    int openCount_ = 0;
};

OpenALDevice TheOpenALDevice;

} // namespace

AudioDevice& OpenALAudio() { return TheOpenALDevice; }

bool InstallSystemAudio()
{
    // Opened once here to see whether there is an output at all; the sound
    // effects and the music then hold it open themselves.
    if (!TheOpenALDevice.Open())
        return false;
    // Registers the static object, which outlives its users, then gives back the probe's own count
    // so that the device closes unless somebody else holds it open.
    SetAudioDevice(&TheOpenALDevice);
    TheOpenALDevice.Close();
    return true;
}

} // namespace wob
