#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/dsound/sound_backend.h"
#include "platform/win32/hwnd.h"

// The DirectSound calls the game makes, over a SoundBackend. Secondary
// buffers are rings of PCM in memory with a play cursor that the backend's
// pulls move and a write cursor that runs the backend's lead ahead of it. A
// lock hands out a copy of the region, which Unlock writes back, so writers
// never touch memory the mixer is reading. Every call may come from any
// thread; one mutex per DirectSound object guards all its buffers.

constexpr int32_t Make_DS_Result(int32_t code)
{
    return int32_t(0x88780000u | uint32_t(code));
}

constexpr int32_t DS_OK = 0;
constexpr int32_t DSERR_GENERIC = int32_t(0x80004005u);
constexpr int32_t DSERR_UNSUPPORTED = int32_t(0x80004001u);
constexpr int32_t DSERR_INVALIDPARAM = int32_t(0x80070057u);
constexpr int32_t DSERR_OUTOFMEMORY = int32_t(0x8007000Eu);
constexpr int32_t DSERR_NOAGGREGATION = int32_t(0x80040110u);
constexpr int32_t DSERR_ALLOCATED = Make_DS_Result(10);
constexpr int32_t DSERR_CONTROLUNAVAIL = Make_DS_Result(30);
constexpr int32_t DSERR_INVALIDCALL = Make_DS_Result(50);
constexpr int32_t DSERR_BADFORMAT = Make_DS_Result(100);
constexpr int32_t DSERR_NODRIVER = Make_DS_Result(120);
constexpr int32_t DSERR_BUFFERLOST = Make_DS_Result(150);

constexpr uint16_t WAVE_FORMAT_PCM = 1;

constexpr uint32_t DSBCAPS_PRIMARYBUFFER = 0x1;
// Mixed in software: every buffer of the stand-in is.
constexpr uint32_t DSBCAPS_LOCSOFTWARE = 0x8;
constexpr uint32_t DSBCAPS_CTRLFREQUENCY = 0x20;
constexpr uint32_t DSBCAPS_CTRLPAN = 0x40;
constexpr uint32_t DSBCAPS_CTRLVOLUME = 0x80;
constexpr uint32_t DSBCAPS_GETCURRENTPOSITION2 = 0x10000;

constexpr uint32_t DSBPLAY_LOOPING = 0x1;

constexpr uint32_t DSBSTATUS_PLAYING = 0x1;
constexpr uint32_t DSBSTATUS_BUFFERLOST = 0x2;
constexpr uint32_t DSBSTATUS_LOOPING = 0x4;

constexpr uint32_t DSSCL_NORMAL = 1;
constexpr uint32_t DSSCL_PRIORITY = 2;
constexpr uint32_t DSSCL_WRITEPRIMARY = 4;

constexpr uint32_t DSBLOCK_FROMWRITECURSOR = 0x1;
constexpr uint32_t DSBLOCK_ENTIREBUFFER = 0x2;

constexpr uint32_t DSCAPS_PRIMARYMONO = 0x1;
constexpr uint32_t DSCAPS_PRIMARYSTEREO = 0x2;
constexpr uint32_t DSCAPS_PRIMARY16BIT = 0x8;
constexpr uint32_t DSCAPS_CONTINUOUSRATE = 0x10;
constexpr uint32_t DSCAPS_EMULDRIVER = 0x20;
constexpr uint32_t DSCAPS_SECONDARYMONO = 0x100;
constexpr uint32_t DSCAPS_SECONDARYSTEREO = 0x200;
constexpr uint32_t DSCAPS_SECONDARY8BIT = 0x400;
constexpr uint32_t DSCAPS_SECONDARY16BIT = 0x800;

// Volumes are attenuations in hundredths of a decibel.
constexpr int32_t DSBVOLUME_MIN = -10000;
constexpr int32_t DSBVOLUME_MAX = 0;
constexpr int32_t DSBPAN_LEFT = -10000;
constexpr int32_t DSBPAN_CENTER = 0;
constexpr int32_t DSBPAN_RIGHT = 10000;
// SetFrequency's 0: the buffer's own rate.
constexpr uint32_t DSBFREQUENCY_ORIGINAL = 0;
constexpr uint32_t DSBFREQUENCY_MIN = 100;
constexpr uint32_t DSBFREQUENCY_MAX = 100000;
constexpr uint32_t DSBSIZE_MIN = 4;
constexpr uint32_t DSBSIZE_MAX = 0x0FFFFFFF;

struct WAVEFORMATEX {
    uint16_t wFormatTag = 0;
    uint16_t nChannels = 0;
    uint32_t nSamplesPerSec = 0;
    uint32_t nAvgBytesPerSec = 0;
    uint16_t nBlockAlign = 0;
    uint16_t wBitsPerSample = 0;
    uint16_t cbSize = 0;
};

// dwSize must be this record's own size.
struct DSBUFFERDESC {
    uint32_t dwSize = sizeof(DSBUFFERDESC);
    uint32_t dwFlags = 0;
    uint32_t dwBufferBytes = 0;
    uint32_t dwReserved = 0;
    const WAVEFORMATEX* lpwfxFormat = nullptr;
};

// 96 bytes; dwSize must be 96.
struct DSCAPS {
    uint32_t dwSize = sizeof(DSCAPS);
    uint32_t dwFlags = 0;
    uint32_t dwMinSecondarySampleRate = 0;
    uint32_t dwMaxSecondarySampleRate = 0;
    uint32_t dwPrimaryBuffers = 0;
    uint32_t dwMaxHwMixingAllBuffers = 0;
    uint32_t dwMaxHwMixingStaticBuffers = 0;
    uint32_t dwMaxHwMixingStreamingBuffers = 0;
    uint32_t dwFreeHwMixingAllBuffers = 0;
    uint32_t dwFreeHwMixingStaticBuffers = 0;
    uint32_t dwFreeHwMixingStreamingBuffers = 0;
    uint32_t dwMaxHw3DAllBuffers = 0;
    uint32_t dwMaxHw3DStaticBuffers = 0;
    uint32_t dwMaxHw3DStreamingBuffers = 0;
    uint32_t dwFreeHw3DAllBuffers = 0;
    uint32_t dwFreeHw3DStaticBuffers = 0;
    uint32_t dwFreeHw3DStreamingBuffers = 0;
    uint32_t dwTotalHwMemBytes = 0;
    uint32_t dwFreeHwMemBytes = 0;
    uint32_t dwMaxContigFreeHwMemBytes = 0;
    uint32_t dwUnlockTransferRateHwBuffers = 0;
    uint32_t dwPlayCpuOverheadSwBuffers = 0;
    uint32_t dwReserved1 = 0;
    uint32_t dwReserved2 = 0;
};
static_assert(sizeof(DSCAPS) == 96);

// Objects count references; the last Release deletes them.
class DirectSoundObjectBase {
public:
    DirectSoundObjectBase() = default;
    DirectSoundObjectBase(const DirectSoundObjectBase&) = delete;
    DirectSoundObjectBase& operator=(const DirectSoundObjectBase&) = delete;
    uint32_t AddRef() { return ++References; }
    uint32_t Release();

protected:
    virtual ~DirectSoundObjectBase() = default;

private:
    std::atomic<uint32_t> References{1};
};

class IDirectSound;

class IDirectSoundBuffer : public DirectSoundObjectBase {
public:
    // Hands out the region of bytes from offset (or the write cursor, or
    // the whole buffer), split in two where it wraps; the second part may
    // only be left out when no wrap is needed. One lock at a time.
    int32_t Lock(uint32_t offset, uint32_t bytes, void** part1, uint32_t* bytes1, void** part2, uint32_t* bytes2,
                 uint32_t flags);
    // Writes back what the lock handed out, as far as the counts given.
    int32_t Unlock(void* part1, uint32_t bytes1, void* part2, uint32_t bytes2);
    // Plays from the play cursor, to the end or round and round. A lost
    // buffer does not play.
    int32_t Play(uint32_t reserved, uint32_t priority, uint32_t flags);
    // Keeps the cursor where it is.
    int32_t Stop();
    // DSBSTATUS_* bits. A lost buffer keeps its playing bits and is silent
    // with its cursor held until restored.
    int32_t GetStatus(uint32_t* status);
    // DSERR_BUFFERLOST while lost.
    int32_t GetCurrentPosition(uint32_t* play, uint32_t* write);
    // Rounded down to a whole sample frame.
    int32_t SetCurrentPosition(uint32_t position);
    // Needs DSBCAPS_CTRLVOLUME; DSBVOLUME_MIN (silence) to DSBVOLUME_MAX.
    int32_t SetVolume(int32_t volume);
    int32_t GetVolume(int32_t* volume);
    // Needs DSBCAPS_CTRLPAN; DSBPAN_LEFT to DSBPAN_RIGHT. A pan toward the
    // left attenuates the right channel by that much, and the other way
    // round, with SetVolume's gain law.
    int32_t SetPan(int32_t pan);
    int32_t GetPan(int32_t* pan);
    // Needs DSBCAPS_CTRLFREQUENCY; DSBFREQUENCY_MIN to DSBFREQUENCY_MAX
    // samples per second, or DSBFREQUENCY_ORIGINAL. The mixer steps through
    // the buffer at that rate.
    int32_t SetFrequency(uint32_t frequency);
    int32_t GetFrequency(uint32_t* frequency);
    // The primary buffer only: records the output format asked for (the
    // mixer goes on producing the backend's own rate).
    int32_t SetFormat(const WAVEFORMATEX* format);
    int32_t GetFormat(WAVEFORMATEX* format, uint32_t bytes, uint32_t* written);
    // Brings the memory back as silence (the sound is not); fails while the
    // device still withholds it.
    int32_t Restore();

protected:
    ~IDirectSoundBuffer() override;

private:
    friend class IDirectSound;
    IDirectSoundBuffer(IDirectSound& owner, uint32_t flags, const WAVEFORMATEX& format, uint32_t bytes);
    bool Is_Primary() const { return (Flags & DSBCAPS_PRIMARYBUFFER) != 0; }
    // With the owner's lock held.
    bool Check_Lost();
    uint32_t Write_Cursor() const;
    void Mix_Into(int32_t* accumulator, uint32_t frames, uint32_t output_rate);

    IDirectSound& Owner;
    uint32_t Flags;
    WAVEFORMATEX Format;
    uint32_t Align;
    std::vector<uint8_t> Memory;
    uint32_t PlayCursor = 0;
    // Fraction of a sample frame the cursor has moved past PlayCursor, in
    // 1/65536.
    uint32_t Phase = 0;
    bool Playing = false;
    bool Looping = false;
    bool Lost = false;
    uint32_t LossSeen;
    int32_t Volume = DSBVOLUME_MAX;
    // Amplitude factor of the volume, 65536 for full.
    int32_t Gain = 65536;
    int32_t Pan = DSBPAN_CENTER;
    // Amplitude factors of the pan for each side, 65536 for full.
    int32_t LeftGain = 65536;
    int32_t RightGain = 65536;
    // Samples per second the mixer steps at.
    uint32_t Frequency;
    bool Locked = false;
    uint32_t LockOffset = 0;
    uint32_t LockBytes1 = 0;
    uint32_t LockBytes2 = 0;
    std::vector<uint8_t> Staging;
};

class IDirectSound : public DirectSoundObjectBase, private SoundMixer {
public:
    // Secondary buffers of 8- or 16-bit PCM, mono or stereo, and the primary
    // buffer (DSBCAPS_PRIMARYBUFFER, with neither size nor format): it
    // carries the output format, plays and stops, and is lost with the
    // others, but holds no memory and mixes nothing.
    int32_t CreateSoundBuffer(const DSBUFFERDESC* desc, IDirectSoundBuffer** buffer, void* outer);
    // Accepted at any level, with or without a window: nothing else uses
    // the device.
    int32_t SetCooperativeLevel(HWND window, uint32_t level);
    // DSCAPS_EMULDRIVER when the backend is a software emulation.
    int32_t GetCaps(DSCAPS* caps);

protected:
    ~IDirectSound() override;

private:
    friend int32_t DirectSoundCreate(const void* guid, IDirectSound** object, void* outer);
    friend class IDirectSoundBuffer;
    explicit IDirectSound(SoundBackend& backend);
    void Mix(int16_t* out, uint32_t frames) override;

    SoundBackend& Backend;
    std::mutex Guard;
    std::vector<IDirectSoundBuffer*> Buffers;
    std::vector<int32_t> Accumulator;
};

// guid must be null (the default device). A backend serves one object at a
// time.
int32_t DirectSoundCreate(const void* guid, IDirectSound** object, void* outer);
