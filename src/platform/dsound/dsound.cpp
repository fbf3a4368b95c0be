/*
 * Mixes DirectSound buffers in software and hands the result to a sound backend as 16-bit stereo.
 * DirectSoundCreate claims a backend and starts it with the new object; Mix then adds up the
 * playing buffers in that object's list and clamps the sums. Callers write sound through Lock and
 * Unlock, which work on a staging copy, while the mixer reads the buffer's memory and moves its
 * play cursor. The object's Guard protects the buffer list and the changing state of its buffers.
 * Each buffer holds a reference on its object, so the object outlives them.
 */
#include "platform/dsound/dsound.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

// Read only when an object is created. An object keeps its own reference to its backend, so a
// later change here does not move it.
SoundBackend* Backend = nullptr;

// Backends that serve a DirectSound object now.
std::mutex BusyGuard;
std::vector<SoundBackend*> BusyBackends;

uint8_t Silence_Of(const WAVEFORMATEX& format)
{
    // 8-bit PCM is unsigned with its middle at 0x80, while 16-bit PCM is signed around 0.
    return format.wBitsPerSample == 8 ? 0x80 : 0x00;
}

bool Format_Ok(const WAVEFORMATEX& format)
{
    if (format.wFormatTag != WAVE_FORMAT_PCM || (format.nChannels != 1 && format.nChannels != 2) ||
        (format.wBitsPerSample != 8 && format.wBitsPerSample != 16)) {
        return false;
    }
    if (format.nSamplesPerSec < DSBFREQUENCY_MIN || format.nSamplesPerSec > DSBFREQUENCY_MAX) {
        return false;
    }
    // The derived fields must agree with the basic ones, since the mixer steps by nBlockAlign.
    // 16-bit stereo at 22,050 Hz needs an align of 2 * 16 / 8 = 4 and 88,200 bytes a second.
    const uint32_t align = uint32_t(format.nChannels) * format.wBitsPerSample / 8;
    return format.nBlockAlign == align && format.nAvgBytesPerSec == format.nSamplesPerSec * align;
}

// Hundredths of a decibel of amplitude (2000 of them make a factor of 10)
// as a factor in 1/65536.
int32_t Gain_Of(int32_t attenuation)
{
    // 0 gives 65536 (unchanged), -600 gives 32846 (about half) and -2000 gives 6554 (a tenth). The
    // minimum is made exactly 0, so it is true silence and not a very small factor.
    return attenuation <= DSBVOLUME_MIN ? 0 : int32_t(std::lround(65536.0 * std::pow(10.0, attenuation / 2000.0)));
}

// What the primary buffer carries until SetFormat: 22,050 Hz 16-bit stereo.
WAVEFORMATEX Primary_Default_Format()
{
    WAVEFORMATEX format;
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 2;
    format.nSamplesPerSec = 22050;
    format.wBitsPerSample = 16;
    format.nBlockAlign = 4;
    format.nAvgBytesPerSec = 22050 * 4;
    return format;
}

int16_t Clamp_Sample(int32_t value)
{
    return int16_t(std::clamp(value, -32768, 32767));
}

}  // namespace

void Set_Sound_Backend(SoundBackend* backend)
{
    Backend = backend;
}

SoundBackend* Get_Sound_Backend()
{
    return Backend;
}

uint32_t DirectSoundObjectBase::Release()
{
    const uint32_t left = --References;
    if (left == 0) {
        delete this;
    }
    return left;
}

// ---------------------------------------------------------------------------
// Buffers

IDirectSoundBuffer::IDirectSoundBuffer(IDirectSound& owner, uint32_t flags, const WAVEFORMATEX& format,
                                       uint32_t bytes)
    : Owner(owner),
      Flags(flags),
      Format(format),
      Align(format.nBlockAlign),
      Memory(bytes, Silence_Of(format)),
      LossSeen(owner.Backend.Loss_Count()),
      Frequency(format.nSamplesPerSec)
{
    // Paired with the Release in the destructor; it keeps Owner valid for as long as the buffer
    // exists.
    Owner.AddRef();
}

IDirectSoundBuffer::~IDirectSoundBuffer()
{
    {
        // The inner block lets go of the guard before Owner.Release, which may delete the owner
        // and the mutex with it. Taking the buffer off the list under the guard keeps Mix from
        // reaching it while it is destroyed.
        std::lock_guard<std::mutex> lock(Owner.Guard);
        auto& list = Owner.Buffers;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    Owner.Release();
}

// Compares the backend's loss count with the one last seen. Once set, Lost stays until Restore
// clears it. The caller must hold the guard.
bool IDirectSoundBuffer::Check_Lost()
{
    if (!Lost && Owner.Backend.Loss_Count() != LossSeen) {
        Lost = true;
    }
    return Lost;
}

uint32_t IDirectSoundBuffer::Write_Cursor() const
{
    const uint32_t size = uint32_t(Memory.size());
    const uint32_t output_rate = Owner.Backend.Output_Rate();
    // A stopped buffer has no lead: both cursors are the same.
    if (!Playing || output_rate == 0) {
        return PlayCursor;
    }
    // The device has taken its lead already: in buffer frames, rounded up.
    const uint64_t frames =
        (uint64_t(Owner.Backend.Write_Lead()) * Format.nSamplesPerSec + output_rate - 1) / output_rate;
    // The lead stops one frame short of a full turn, so the write cursor cannot come round onto
    // the play cursor and look like no lead at all.
    const uint64_t lead = std::min<uint64_t>(frames * Align, size - Align);
    return uint32_t((PlayCursor + lead) % size);
}

// Adds to the accumulator, which Mix has cleared, and advances the play cursor as it goes. Runs
// with the guard held. Resampling picks the frame at the cursor, with no interpolation between
// neighbours.
void IDirectSoundBuffer::Mix_Into(int32_t* accumulator, uint32_t frames, uint32_t output_rate)
{
    if (!Playing || Lost || output_rate == 0) {
        return;
    }
    const uint32_t size = uint32_t(Memory.size());
    // Buffer frames per output frame in 16.16 fixed point. 22,050 Hz into 44,100 gives 32768, a
    // half, so each frame is heard twice. The shift needs 64 bits because rates from 65,536 Hz up
    // would overflow 32.
    const uint32_t step = uint32_t((uint64_t(Frequency) << 16) / output_rate);
    // Both factors are in 1/65536, so the product is shifted back once: 65536 * 65536 >> 16 is
    // 65536 again. That product is already too big for 32 bits.
    const int64_t left_gain = (int64_t(Gain) * LeftGain) >> 16;
    const int64_t right_gain = (int64_t(Gain) * RightGain) >> 16;
    const bool wide = Format.wBitsPerSample == 16;
    const bool stereo = Format.nChannels == 2;
    for (uint32_t i = 0; i < frames; ++i) {
        const uint8_t* sample = Memory.data() + PlayCursor;
        int32_t left;
        int32_t right;
        if (wide) {
            // Samples are stored low byte first. The cast to int16_t brings back the sign: bytes
            // 0x00 0x80 become -32768.
            left = int16_t(uint16_t(sample[0] | sample[1] << 8));
            right = stereo ? int16_t(uint16_t(sample[2] | sample[3] << 8)) : left;
        } else {
            // Moves unsigned 8-bit samples to the 16-bit range: 0 becomes -32768, 128 becomes 0
            // and 255 becomes 32512.
            left = (int32_t(sample[0]) - 128) * 256;
            right = stereo ? (int32_t(sample[1]) - 128) * 256 : left;
        }
        accumulator[2 * i] += int32_t((left * left_gain) >> 16);
        accumulator[2 * i + 1] += int32_t((right * right_gain) >> 16);

        Phase += step;
        const uint64_t cursor = PlayCursor + uint64_t(Phase >> 16) * Align;
        // Only the fraction is kept, as the whole frames have just gone into the cursor. It
        // carries over to the next call, so the pitch does not jump between blocks.
        Phase &= 0xFFFF;
        if (cursor < size) {
            PlayCursor = uint32_t(cursor);
        } else if (Looping) {
            // The remainder keeps the overshoot, so a loop stays in time. It also stays on a frame
            // boundary, because a mixed buffer's size is a multiple of Align.
            PlayCursor = uint32_t(cursor % size);
        } else {
            // At its end a one-shot buffer rewinds, so the next Play starts from the beginning.
            // The rest of the block gets nothing from it.
            PlayCursor = 0;
            Phase = 0;
            Playing = false;
            return;
        }
    }
}

int32_t IDirectSoundBuffer::Lock(uint32_t offset, uint32_t bytes, void** part1, uint32_t* bytes1, void** part2,
                                 uint32_t* bytes2, uint32_t flags)
{
    if (part1 == nullptr || bytes1 == nullptr) {
        return DSERR_INVALIDPARAM;
    }
    *part1 = nullptr;
    *bytes1 = 0;
    if (part2 != nullptr) {
        *part2 = nullptr;
    }
    if (bytes2 != nullptr) {
        *bytes2 = 0;
    }
    if ((flags & DSBLOCK_FROMWRITECURSOR) != 0) {
        // Done before taking the guard: Mix locks the same mutex, so a backend that mixes during
        // this call would otherwise deadlock.
        Owner.Backend.Catch_Up();
    }
    std::lock_guard<std::mutex> lock(Owner.Guard);
    if (Check_Lost()) {
        return DSERR_BUFFERLOST;
    }
    if (Locked) {
        return DSERR_INVALIDCALL;
    }
    if (Owner.Backend.Fails(SoundCall::Lock)) {
        return DSERR_GENERIC;
    }
    const uint32_t size = uint32_t(Memory.size());
    if ((flags & DSBLOCK_ENTIREBUFFER) != 0) {
        // Only the length is replaced. The offset still counts, so locking everything from the
        // middle gives two parts.
        bytes = size;
    }
    if ((flags & DSBLOCK_FROMWRITECURSOR) != 0) {
        offset = Write_Cursor();
    }
    if (offset >= size || bytes == 0 || bytes > size) {
        return DSERR_INVALIDPARAM;
    }
    // A range that passes the end wraps to the start. In a buffer of 1000 bytes, 300 bytes from
    // 900 split into 100 at the end and 200 at the beginning.
    const uint32_t first = std::min(bytes, size - offset);
    const uint32_t second = bytes - first;
    // Refused before anything is locked, so the caller can try again at once with room for the
    // second part.
    if (second != 0 && (part2 == nullptr || bytes2 == nullptr)) {
        return DSERR_INVALIDPARAM;
    }
    // The staging copy starts with the present contents, so bytes the caller leaves alone come
    // back unchanged at Unlock. It also lets the mixer go on reading Memory while the caller
    // writes without the guard.
    Staging.assign(Memory.begin() + offset, Memory.begin() + offset + first);
    Staging.insert(Staging.end(), Memory.begin(), Memory.begin() + second);
    Locked = true;
    LockOffset = offset;
    LockBytes1 = first;
    LockBytes2 = second;
    *part1 = Staging.data();
    *bytes1 = first;
    if (second != 0) {
        *part2 = Staging.data() + first;
        *bytes2 = second;
    }
    return DS_OK;
}

int32_t IDirectSoundBuffer::Unlock(void* part1, uint32_t bytes1, void* part2, uint32_t bytes2)
{
    std::lock_guard<std::mutex> lock(Owner.Guard);
    if (!Locked) {
        return DSERR_INVALIDCALL;
    }
    // The pointers must be the ones Lock returned. On a mismatch the buffer stays locked, and a
    // correct Unlock can still follow.
    if (part1 != Staging.data() || (part2 != nullptr && part2 != Staging.data() + LockBytes1)) {
        return DSERR_INVALIDPARAM;
    }
    // Cleared before the loss check, so a buffer lost while locked can be locked again after
    // Restore.
    Locked = false;
    // Memory taken away meanwhile keeps nothing of what was written.
    if (Check_Lost()) {
        return DS_OK;
    }
    // The caller may report fewer bytes than it locked, and only those are copied. More than was
    // locked is cut to the locked length.
    const uint32_t first = std::min(bytes1, LockBytes1);
    std::copy_n(Staging.begin(), first, Memory.begin() + LockOffset);
    if (part2 != nullptr) {
        std::copy_n(Staging.begin() + LockBytes1, std::min(bytes2, LockBytes2), Memory.begin());
    }
    return DS_OK;
}

int32_t IDirectSoundBuffer::Play(uint32_t /*reserved*/, uint32_t /*priority*/, uint32_t flags)
{
    std::lock_guard<std::mutex> lock(Owner.Guard);
    if (Check_Lost()) {
        return DSERR_BUFFERLOST;
    }
    if (Owner.Backend.Fails(SoundCall::Play)) {
        return DSERR_GENERIC;
    }
    // The cursor is left alone, so playing goes on from where Stop left it. On a buffer that is
    // already playing, only the looping choice can change.
    Playing = true;
    Looping = (flags & DSBPLAY_LOOPING) != 0;
    return DS_OK;
}

int32_t IDirectSoundBuffer::Stop()
{
    std::lock_guard<std::mutex> lock(Owner.Guard);
    Playing = false;
    return DS_OK;
}

int32_t IDirectSoundBuffer::GetStatus(uint32_t* status)
{
    if (status == nullptr) {
        return DSERR_INVALIDPARAM;
    }
    // The backend is called first, outside the guard, so that a buffer which ends during the call
    // is reported as stopped.
    Owner.Backend.Catch_Up();
    std::lock_guard<std::mutex> lock(Owner.Guard);
    *status = 0;
    if (Playing) {
        *status |= DSBSTATUS_PLAYING | (Looping ? DSBSTATUS_LOOPING : 0);
    }
    if (Check_Lost()) {
        *status |= DSBSTATUS_BUFFERLOST;
    }
    return DS_OK;
}

int32_t IDirectSoundBuffer::GetCurrentPosition(uint32_t* play, uint32_t* write)
{
    Owner.Backend.Catch_Up();
    std::lock_guard<std::mutex> lock(Owner.Guard);
    if (Check_Lost()) {
        return DSERR_BUFFERLOST;
    }
    if (play != nullptr) {
        *play = PlayCursor;
    }
    if (write != nullptr) {
        *write = Write_Cursor();
    }
    return DS_OK;
}

int32_t IDirectSoundBuffer::SetCurrentPosition(uint32_t position)
{
    std::lock_guard<std::mutex> lock(Owner.Guard);
    if (position >= Memory.size()) {
        return DSERR_INVALIDPARAM;
    }
    // Rounds down to a whole frame, as the mixer reads a frame from the cursor: 1003 with an align
    // of 4 becomes 1000.
    PlayCursor = position - position % Align;
    Phase = 0;
    return DS_OK;
}

int32_t IDirectSoundBuffer::SetVolume(int32_t volume)
{
    if ((Flags & DSBCAPS_CTRLVOLUME) == 0) {
        return DSERR_CONTROLUNAVAIL;
    }
    if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX) {
        return DSERR_INVALIDPARAM;
    }
    // Worked out before the guard is taken, so the mixer does not wait for the power function.
    const int32_t gain = Gain_Of(volume);
    std::lock_guard<std::mutex> lock(Owner.Guard);
    Volume = volume;
    Gain = gain;
    return DS_OK;
}

int32_t IDirectSoundBuffer::GetVolume(int32_t* volume)
{
    if ((Flags & DSBCAPS_CTRLVOLUME) == 0) {
        return DSERR_CONTROLUNAVAIL;
    }
    if (volume == nullptr) {
        return DSERR_INVALIDPARAM;
    }
    std::lock_guard<std::mutex> lock(Owner.Guard);
    *volume = Volume;
    return DS_OK;
}

int32_t IDirectSoundBuffer::SetPan(int32_t pan)
{
    if ((Flags & DSBCAPS_CTRLPAN) == 0) {
        return DSERR_CONTROLUNAVAIL;
    }
    if (pan < DSBPAN_LEFT || pan > DSBPAN_RIGHT) {
        return DSERR_INVALIDPARAM;
    }
    // Panning only quiets the far side and never raises the near one. A pan of 2000 (to the right)
    // gives left 6554 and right 65536.
    const int32_t left = pan > 0 ? Gain_Of(-pan) : 65536;
    const int32_t right = pan < 0 ? Gain_Of(pan) : 65536;
    std::lock_guard<std::mutex> lock(Owner.Guard);
    Pan = pan;
    LeftGain = left;
    RightGain = right;
    return DS_OK;
}

int32_t IDirectSoundBuffer::GetPan(int32_t* pan)
{
    if ((Flags & DSBCAPS_CTRLPAN) == 0) {
        return DSERR_CONTROLUNAVAIL;
    }
    if (pan == nullptr) {
        return DSERR_INVALIDPARAM;
    }
    std::lock_guard<std::mutex> lock(Owner.Guard);
    *pan = Pan;
    return DS_OK;
}

int32_t IDirectSoundBuffer::SetFrequency(uint32_t frequency)
{
    if ((Flags & DSBCAPS_CTRLFREQUENCY) == 0) {
        return DSERR_CONTROLUNAVAIL;
    }
    if (frequency != DSBFREQUENCY_ORIGINAL && (frequency < DSBFREQUENCY_MIN || frequency > DSBFREQUENCY_MAX)) {
        return DSERR_INVALIDPARAM;
    }
    std::lock_guard<std::mutex> lock(Owner.Guard);
    // The original-rate marker is turned into the real rate here, so GetFrequency and the mixer
    // always see a number of hertz.
    Frequency = frequency == DSBFREQUENCY_ORIGINAL ? Format.nSamplesPerSec : frequency;
    return DS_OK;
}

int32_t IDirectSoundBuffer::GetFrequency(uint32_t* frequency)
{
    if ((Flags & DSBCAPS_CTRLFREQUENCY) == 0) {
        return DSERR_CONTROLUNAVAIL;
    }
    if (frequency == nullptr) {
        return DSERR_INVALIDPARAM;
    }
    std::lock_guard<std::mutex> lock(Owner.Guard);
    *frequency = Frequency;
    return DS_OK;
}

int32_t IDirectSoundBuffer::SetFormat(const WAVEFORMATEX* format)
{
    if (!Is_Primary()) {
        return DSERR_INVALIDCALL;
    }
    if (format == nullptr) {
        return DSERR_INVALIDPARAM;
    }
    if (!Format_Ok(*format)) {
        return DSERR_BADFORMAT;
    }
    std::lock_guard<std::mutex> lock(Owner.Guard);
    // The format is kept for GetFormat. It does not change the mix, whose rate comes from the
    // backend.
    Format = *format;
    Align = format->nBlockAlign;
    return DS_OK;
}

int32_t IDirectSoundBuffer::GetFormat(WAVEFORMATEX* format, uint32_t bytes, uint32_t* written)
{
    // The caller gives the size of its structure, and one too small is refused rather than filled
    // in part.
    if (format == nullptr || bytes < sizeof(WAVEFORMATEX)) {
        return DSERR_INVALIDPARAM;
    }
    std::lock_guard<std::mutex> lock(Owner.Guard);
    *format = Format;
    if (written != nullptr) {
        *written = sizeof(WAVEFORMATEX);
    }
    return DS_OK;
}

int32_t IDirectSoundBuffer::Restore()
{
    std::lock_guard<std::mutex> lock(Owner.Guard);
    if (!Check_Lost()) {
        return DS_OK;
    }
    if (Owner.Backend.Fails(SoundCall::Restore)) {
        // The buffer is still lost here, so Restore can be called again later.
        return DSERR_BUFFERLOST;
    }
    Lost = false;
    // Without the new count the next Check_Lost would mark the buffer lost again. The old sound is
    // gone, so the caller has to write it anew over the silence.
    LossSeen = Owner.Backend.Loss_Count();
    std::fill(Memory.begin(), Memory.end(), Silence_Of(Format));
    return DS_OK;
}

// ---------------------------------------------------------------------------
// The DirectSound object

IDirectSound::IDirectSound(SoundBackend& backend) : Backend(backend) {}

IDirectSound::~IDirectSound()
{
    // The backend is stopped while the guard and the accumulator still exist, since Mix uses both.
    // Its busy entry goes last; until then DirectSoundCreate answers DSERR_ALLOCATED for it.
    Backend.Stop();
    std::lock_guard<std::mutex> lock(BusyGuard);
    BusyBackends.erase(std::remove(BusyBackends.begin(), BusyBackends.end(), &Backend), BusyBackends.end());
}

// Writes two samples, left then right, for each frame, so out needs room for frames * 2 values.
// With no buffer playing it writes silence.
void IDirectSound::Mix(int16_t* out, uint32_t frames)
{
    std::lock_guard<std::mutex> lock(Guard);
    Accumulator.assign(size_t(frames) * 2, 0);
    const uint32_t rate = Backend.Output_Rate();
    for (IDirectSoundBuffer* buffer : Buffers) {
        if (!buffer->Check_Lost()) {
            buffer->Mix_Into(Accumulator.data(), frames, rate);
        }
    }
    for (size_t i = 0; i < Accumulator.size(); ++i) {
        // Clamped once, after all buffers are added. 30000 + 20000 - 25000 stays 25000, while
        // clamping after each step would give 7767.
        out[i] = Clamp_Sample(Accumulator[i]);
    }
}

int32_t IDirectSound::CreateSoundBuffer(const DSBUFFERDESC* desc, IDirectSoundBuffer** buffer, void* outer)
{
    if (buffer == nullptr) {
        return DSERR_INVALIDPARAM;
    }
    *buffer = nullptr;
    if (outer != nullptr) {
        return DSERR_NOAGGREGATION;
    }
    if (desc == nullptr || desc->dwSize != sizeof(DSBUFFERDESC)) {
        return DSERR_INVALIDPARAM;
    }
    if ((desc->dwFlags & DSBCAPS_PRIMARYBUFFER) != 0) {
        // A primary buffer takes neither a size nor a format at creation; the format can be set
        // later through SetFormat.
        if (desc->dwBufferBytes != 0 || desc->lpwfxFormat != nullptr) {
            return DSERR_INVALIDPARAM;
        }
        if (Backend.Fails(SoundCall::CreateBuffer)) {
            return DSERR_GENERIC;
        }
        // Not in the mixer's list: it holds no sound of its own.
        *buffer = new IDirectSoundBuffer(*this, desc->dwFlags, Primary_Default_Format(), 0);
        return DS_OK;
    }
    if (desc->lpwfxFormat == nullptr) {
        return DSERR_INVALIDPARAM;
    }
    const WAVEFORMATEX& format = *desc->lpwfxFormat;
    if (!Format_Ok(format)) {
        return DSERR_BADFORMAT;
    }
    const uint32_t bytes = desc->dwBufferBytes;
    // The size must be whole frames, because the mixer reads a full frame wherever the cursor
    // stands and wraps by the size.
    if (bytes < DSBSIZE_MIN || bytes > DSBSIZE_MAX || bytes % format.nBlockAlign != 0) {
        return DSERR_INVALIDPARAM;
    }
    if (Backend.Fails(SoundCall::CreateBuffer)) {
        return DSERR_GENERIC;
    }
    IDirectSoundBuffer* made = nullptr;
    try {
        made = new IDirectSoundBuffer(*this, desc->dwFlags, format, bytes);
    } catch (const std::bad_alloc&) {
        return DSERR_OUTOFMEMORY;
    }
    // The buffer joins the list only when fully built, so Mix never meets an unfinished one.
    std::lock_guard<std::mutex> lock(Guard);
    Buffers.push_back(made);
    *buffer = made;
    return DS_OK;
}

int32_t IDirectSound::SetCooperativeLevel(HWND /*window*/, uint32_t level)
{
    // The level is checked but not kept, so it has no effect on mixing.
    return level >= DSSCL_NORMAL && level <= DSSCL_WRITEPRIMARY ? DS_OK : DSERR_INVALIDPARAM;
}

int32_t IDirectSound::GetCaps(DSCAPS* caps)
{
    if (caps == nullptr || caps->dwSize != sizeof(DSCAPS)) {
        return DSERR_INVALIDPARAM;
    }
    *caps = DSCAPS();
    caps->dwFlags = DSCAPS_PRIMARYMONO | DSCAPS_PRIMARYSTEREO | DSCAPS_PRIMARY16BIT | DSCAPS_CONTINUOUSRATE |
                    DSCAPS_SECONDARYMONO | DSCAPS_SECONDARYSTEREO | DSCAPS_SECONDARY8BIT | DSCAPS_SECONDARY16BIT;
    if (Backend.Emulated()) {
        caps->dwFlags |= DSCAPS_EMULDRIVER;
    }
    caps->dwMinSecondarySampleRate = DSBFREQUENCY_MIN;
    caps->dwMaxSecondarySampleRate = DSBFREQUENCY_MAX;
    caps->dwPrimaryBuffers = 1;
    return DS_OK;
}

int32_t DirectSoundCreate(const void* guid, IDirectSound** object, void* outer)
{
    if (object == nullptr) {
        return DSERR_INVALIDPARAM;
    }
    *object = nullptr;
    if (outer != nullptr) {
        return DSERR_NOAGGREGATION;
    }
    SoundBackend* backend = Backend;
    // Only the default device exists, so any guid is answered as a missing driver.
    if (guid != nullptr || backend == nullptr || backend->Fails(SoundCall::Create)) {
        return DSERR_NODRIVER;
    }
    {
        // The search and the claim share one lock, so two threads cannot both take the same
        // backend.
        std::lock_guard<std::mutex> lock(BusyGuard);
        if (std::find(BusyBackends.begin(), BusyBackends.end(), backend) != BusyBackends.end()) {
            return DSERR_ALLOCATED;
        }
        BusyBackends.push_back(backend);
    }
    auto* made = new IDirectSound(*backend);
    if (!backend->Start(*made)) {
        // Deletes the object, whose destructor also gives up the busy entry, so a later attempt
        // with this backend is possible.
        made->Release();
        return DSERR_NODRIVER;
    }
    *object = made;
    return DS_OK;
}
