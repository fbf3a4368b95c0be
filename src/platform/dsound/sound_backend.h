#pragma once
#include <cstdint>

// What the DirectSound stand-in asks of the machine's sound output. The
// DirectSound object hands the backend a mixer when it is made; the backend
// pulls stereo signed 16-bit frames at its output rate from it, on whatever
// thread it likes, and every pull moves the play cursors of the buffers that
// are playing. Two implementations: NullSoundBackend (headless, moved by hand
// or by the program's clock) and SdlSoundBackend (SDL's audio callback).

class SoundMixer {
public:
    // Mixes the next frames of every playing buffer into out (stereo,
    // interleaved left then right) and moves their play cursors.
    virtual void Mix(int16_t* out, uint32_t frames) = 0;

protected:
    ~SoundMixer() = default;
};

// Stand-in calls that a backend may be told to fail, so that every failure
// the layers above handle can be reached.
enum class SoundCall : uint32_t {
    Create,
    CreateBuffer,
    Play,
    Lock,
    Restore,
};

class SoundBackend {
public:
    virtual ~SoundBackend() = default;

    // Starts pulling from the mixer; false when the device cannot be had.
    virtual bool Start(SoundMixer& mixer) = 0;
    // Stops pulling; returns only when no pull is running any more.
    virtual void Stop() = 0;
    // Frames per second of the output; fixed between Start and Stop.
    virtual uint32_t Output_Rate() = 0;
    // Output frames beyond the play cursor that the device has taken
    // already: how far the write cursor runs ahead.
    virtual uint32_t Write_Lead() = 0;
    // No hardware driver: the device is emulated in software, with latency.
    virtual bool Emulated() = 0;
    // Changes whenever the device takes buffer memory away: buffers are then
    // lost until restored.
    virtual uint32_t Loss_Count() = 0;
    virtual bool Fails(SoundCall /*call*/) { return false; }
    // Called before a play cursor or status is read, without the mixer's
    // lock held: a backend without its own thread mixes what is due now.
    virtual void Catch_Up() {}
};

// The backend DirectSoundCreate uses; not owned. Null (the start) makes
// DirectSoundCreate fail as on a machine without sound.
void Set_Sound_Backend(SoundBackend* backend);
SoundBackend* Get_Sound_Backend();
