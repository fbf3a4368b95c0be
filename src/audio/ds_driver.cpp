/*
 * Plays channels through DirectSound, each from a looping secondary buffer that is filled in
 * advance and topped up as the play cursor moves on. AudioThread_Start opens the device and, when
 * threads are enabled, starts one that repeats Audio_Thread_Pass. The pass refills as many frames
 * as the cursor crossed, pulling data from the channel's callbacks through its decoder. Once
 * nothing but silence is left the buffer is stopped, and a later pass ends the channel. The pass
 * holds MixerLock throughout, and other threads take the same lock through DS_Lock.
 */
#include "audio/ds_driver.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

#include "audio/audio_buffer.h"
#include "audio/audio_channel.h"
#include "audio/audio_device.h"
#include "audio/audio_engine.h"
#include "audio/audio_level.h"
#include "audio/audio_system.h"
#include "audio/audio_timing.h"
#include "platform/dsound/dsound.h"

// Attenuation in hundredths of a decibel by percent of loudness. Each halving costs 10 dB: 100
// gives 0, 50 gives -1000, 25 gives -2000. Silence has no logarithm, so entry 0 is DirectSound's
// minimum.
const int32_t DS_Attenuation[101] = {
    -10000, -6644, -5644, -5059, -4644, -4322, -4059, -3837, -3644, -3474, -3322, -3184, -3059, -2943, -2837,
    -2737,  -2644, -2556, -2474, -2396, -2322, -2252, -2184, -2120, -2059, -2000, -1943, -1889, -1837, -1786,
    -1737,  -1690, -1644, -1599, -1556, -1515, -1474, -1434, -1396, -1358, -1322, -1286, -1252, -1218, -1184,
    -1152,  -1120, -1089, -1059, -1029, -1000, -971,  -943,  -916,  -889,  -862,  -837,  -811,  -786,  -761,
    -737,   -713,  -690,  -667,  -644,  -621,  -599,  -578,  -556,  -535,  -515,  -494,  -474,  -454,  -434,
    -415,   -396,  -377,  -358,  -340,  -322,  -304,  -286,  -269,  -252,  -234,  -218,  -201,  -184,  -168,
    -152,   -136,  -120,  -105,  -89,   -74,   -59,   -44,   -29,   -14,   0};

AudioThreadRecord AudioThread;

namespace {

// Secondary buffers: volume, pan and frequency control, mixed in software.
constexpr uint32_t SECONDARY_FLAGS = DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN | DSBCAPS_CTRLFREQUENCY | DSBCAPS_LOCSOFTWARE;
// How much sound a refill covers and a buffer holds, for the channel's
// users.
constexpr uint64_t BLOCK_TIME = 264;
constexpr uint64_t BUFFER_TIME = 1056;
// The pass waits this long while the device's channel list changes.
constexpr uint32_t BUSY_WAIT = 5;
// Bounds the lock and restore cycle, so a buffer that keeps getting lost cannot hold up the pass
// for ever.
constexpr int32_t LOCK_TRIES = 4;
constexpr uint32_t JOIN_TIMEOUT = 5000;

// Recursive, so that a channel callback run by the pass can take it again through DS_Lock without
// deadlock.
std::recursive_mutex MixerLock;
IDirectSound* Sound = nullptr;
IDirectSoundBuffer* Primary = nullptr;
bool Started = false;
HWND (*WindowSource)() = nullptr;

// The format must hold exactly one %d; longer lines are cut to fit the array.
void Log(const char* format, int32_t value)
{
    char line[128];
    std::snprintf(line, sizeof(line), format, value);
    Audio_Log(line);
}

DSChannel* State_Of(AudioChannel* channel)
{
    return static_cast<DSChannel*>(channel->DriverState);
}

WAVEFORMATEX Wave_Format(int32_t rate, int32_t bits, int32_t channels)
{
    WAVEFORMATEX wave;
    wave.wFormatTag = WAVE_FORMAT_PCM;
    wave.nChannels = uint16_t(channels);
    wave.nSamplesPerSec = uint32_t(rate);
    wave.wBitsPerSample = uint16_t(bits);
    wave.nBlockAlign = uint16_t(channels * (bits / 8));
    // Needs nBlockAlign set first. For 44100 Hz, 16 bits and stereo the alignment is 4 and the
    // rate 176400 bytes per second.
    wave.nAvgBytesPerSec = wave.nBlockAlign * wave.nSamplesPerSec;
    return wave;
}

// Compressed samples reach the buffer as 16-bit PCM.
WAVEFORMATEX Wave_Format(const AudioFormat& format)
{
    return Wave_Format(format.Rate, format.BytesPerSample * 8, format.Channels);
}

// The positions as at a start: the write offset on the play cursor.
void Read_Positions(DSChannel* state)
{
    uint32_t play = 0;
    uint32_t write = 0;
    state->Buffer->GetCurrentPosition(&play, &write);
    // FrameSize cannot be 0 here, as DS_Start_Playback fails before making a buffer with such a
    // size.
    state->CurrentFrame = int32_t(play) / state->FrameSize;
    state->WriteOffset = int32_t(play);
    state->WriteCursor = write;
    // WriteOffset and ToEnd always add up to BufferSize; Fill_Region moves them together to keep
    // it so.
    state->ToEnd = state->BufferSize - state->WriteOffset;
}

// The channel's next source once the last one is used up: the next-data
// callback once per source, then, when nothing came and nothing is left to
// decode, the end-of-data callback (loop or end) once.
void Next_Source(DSChannel* state)
{
    AudioChannel* channel = state->Channel;
    if (state->SourceLeft == 0) {
        // SourceLeft is positive while a source is in use, 0 when it has just run out, and -1
        // while waiting for another. The -1 keeps Next_Data from being called again on every turn.
        state->SourceLeft = -1;
        if (!state->NextDataCalled) {
            channel->Next_Data(channel);
            state->NextDataCalled = true;
        }
    }
    if (state->SourceLeft != -1) {
        return;
    }
    // A block still in the decoder holds back the end, so its samples are heard before the data
    // loop or finish.
    if (channel->BytesAvailable <= 0 && !state->Decoder.Pending && !state->EndOfDataCalled) {
        channel->End_Of_Data(channel);
        state->EndOfDataCalled = true;
        if (channel->BytesAvailable > 0) {
            // A loop starts at a block boundary, so what is left of the old block must go. A
            // source that came from Next_Data skips this, and a block may span the two.
            DS_Reset_Decoder(&state->Decoder);
        }
    }
    // The callbacks answer through these two fields. They are looked at on each call, so data that
    // arrive late are still picked up.
    if (channel->BytesAvailable > 0 && channel->DataPointer != nullptr) {
        state->Source = channel->DataPointer;
        state->SourceLeft = channel->BytesAvailable;
        state->NextDataCalled = false;
        state->EndOfDataCalled = false;
    }
}

// Fills one locked region with the channel's output; false when the data do
// not decode.
bool Fill_Region(DSChannel* state, uint8_t* out, int32_t room)
{
    // 8-bit PCM is unsigned with its middle at 0x80; 16-bit PCM is signed around 0.
    const uint8_t silence = state->Format.BytesPerSample == 1 ? 0x80 : 0x00;
    while (room > 0) {
        Next_Source(state);
        const bool used_up = state->SourceLeft <= 0;
        int32_t produced = 0;
        if (used_up && !state->Decoder.Pending) {
            // Silence is not added to state->Pending, which counts sound alone. That is how
            // Serve_Channel notices that the sound has played out.
            std::fill_n(out, room, silence);
            produced = room;
        } else if (state->Decoder.Converter == nullptr) {
            return false;
        } else {
            int32_t consumed = 0;
            // With the source used up, a null source tells the converter to finish a partial block
            // and drain what it holds.
            const bool ok = used_up
                                ? state->Decoder.Converter(&state->Decoder, out, room, &produced, nullptr, 0, nullptr)
                                : state->Decoder.Converter(&state->Decoder, out, room, &produced, state->Source,
                                                           state->SourceLeft, &consumed);
            if (!ok) {
                return false;
            }
            if (produced == 0 && consumed == 0) {
                // A converter that can go no further with a source is stuck;
                // without one it holds nothing more.
                if (!used_up) {
                    return false;
                }
                // The next turn then either takes a new source or fills the rest with silence, so
                // the loop cannot hang.
                state->Decoder.Pending = false;
            }
            // Consuming without producing is normal while a block is gathered; the loop goes on
            // until the region is full.
            if (!used_up) {
                state->Source += consumed;
                state->SourceLeft -= consumed;
            }
            state->Pending += produced;
        }
        out += produced;
        room -= produced;
        state->WriteOffset += produced;
        state->ToEnd -= produced;
    }
    return true;
}

// Locks chunk bytes at the write offset, restoring a lost buffer between
// tries; false when it cannot be had.
bool Lock_Chunk(DSChannel* state, int32_t& chunk, void** part1, uint32_t* bytes1, void** part2, uint32_t* bytes2)
{
    for (int32_t attempt = 0; attempt < LOCK_TRIES; ++attempt) {
        if (state->Buffer->Lock(uint32_t(state->WriteOffset), uint32_t(chunk), part1, bytes1, part2, bytes2, 0) ==
            DS_OK) {
            return true;
        }
        if (state->Buffer->Restore() != DS_OK) {
            Audio_Log("Failed to restore buffer\n");
            return false;
        }
        // What was in the buffer is gone: the rest of this source too.
        state->Pending = 0;
        state->SourceLeft = 0;
        state->Buffer->SetCurrentPosition(0);
        Read_Positions(state);
        // The write offset has moved back to the play cursor, so the chunk is fitted to the new
        // distance to the end. The caller sees the smaller size through the reference.
        chunk = std::min(chunk, state->ToEnd);
        Audio_Log("Restored buffer\n");
    }
    Audio_Log("Failed to lock buffer\n");
    return false;
}

// Serves one playing channel in the pass.
void Serve_Channel(AudioChannel* channel)
{
    DSChannel* state = State_Of(channel);
    IDirectSoundBuffer* buffer = state != nullptr ? state->Buffer : nullptr;
    uint32_t status = 0;
    // Normally reached one pass after the stop at the end of this function. A channel still
    // flagged as playing whose buffer has stopped is ended here, so a paused one must not keep
    // that flag.
    if (buffer == nullptr || buffer->GetStatus(&status) != DS_OK || (status & DSBSTATUS_PLAYING) == 0) {
        if (buffer != nullptr) {
            buffer->Stop();
        }
        channel->End(channel);
        return;
    }
    int32_t crossed = 1;
    uint32_t play = 0;
    // A lost buffer holds its cursor: one frame's feed restores it.
    if ((status & DSBSTATUS_BUFFERLOST) == 0 && buffer->GetCurrentPosition(&play, nullptr) == DS_OK) {
        // Both are whole frames, so the frame under the cursor is left alone. With CurrentFrame at
        // 1 and the cursor in frame 3, frames 1 and 2 are refilled.
        crossed = int32_t(play) / state->FrameSize - state->CurrentFrame;
        if (crossed < 0) {
            // The cursor wrapped: going from the last frame to frame 1 gives 2. A full turn would
            // look like no movement, so passes must come more often than the buffer repeats.
            crossed += DS_FRAMES;
        }
    }
    if (crossed <= 0) {
        return;
    }
    state->CurrentFrame = (state->CurrentFrame + crossed) % DS_FRAMES;
    const bool fed = DS_Feed_Buffer(state, crossed * state->FrameSize);
    // Taken off after the feed, so that sound just written counts before the test. At 0 or below,
    // everything left in the buffer is silence.
    state->Pending -= crossed * state->FrameSize;
    if (state->Pending <= 0 || !fed) {
        buffer->Stop();
    }
}

// Filled by position, so the order must follow the fields of AudioChannelOps. Several functions
// share a signature, and swapping those would still compile.
const AudioChannelOps DS_Channel_Ops = {DS_Channel_Open,       DS_Channel_Close,        DS_Start_Playback,
                                        DS_Channel_Stop,       DS_Channel_Pause,        DS_Channel_Resume,
                                        DS_Channel_Is_Playing, DS_Channel_Apply_Levels, DS_Channel_Restart,
                                        DS_Lock,               DS_Unlock};

}  // namespace

AudioDriverDesc DirectSoundDriver = {"Direct Sound Driver V2.0", 0, 0, AudioThread_Start, DS_Close,
                                     DS_Set_Primary_Format,      DS_Close_Device, &DS_Channel_Ops};

// Size in bytes of one refill frame: eight times 30 ms of sound, rounded up to 1024. For 44100 Hz,
// 16 bits and stereo, 176400 * 3 / 100 = 5292, times 8 is 42336, rounded to 43008. The result is 0
// for an empty format or when DS_FRAMES frames would overflow 32 bits, and DS_Start_Playback
// treats that as failure.
int32_t DS_Frame_Size(const AudioFormat* format)
{
    const int64_t per_second = int64_t(format->Channels) * format->BytesPerSample * format->Rate;
    if (per_second <= 0) {
        return 0;
    }
    const int64_t bytes = (per_second * 3 / 100) * 8;
    const int64_t size = (bytes + 1023) / 1024 * 1024;
    return size <= INT32_MAX / DS_FRAMES ? int32_t(size) : 0;
}

int32_t AudioThread_Start(AudioDriver* driver)
{
    if (DirectSoundCreate(nullptr, &Sound, nullptr) != DS_OK) {
        Sound = nullptr;
        Audio_Log("Unable to open the DirectSound device\n");
        return AUDIO_ERROR_DRIVER;
    }
    // Priority level is what allows SetFormat to change the primary buffer's format later.
    Sound->SetCooperativeLevel(WindowSource != nullptr ? WindowSource() : nullptr, DSSCL_PRIORITY);
    driver->DeviceCount = 1;
    // The thread is shared: a further start only adds a user, and DS_Close stops the thread when
    // the last one leaves.
    if (Started) {
        ++AudioThread.Users;
        return AUDIO_OK;
    }
    // Reset before the thread starts, as a Quit left over from an earlier DS_Close would end its
    // loop at once.
    AudioThread.Quit.store(false);
    AudioThread.Exited.store(false);
    AudioThread.Running.store(false);
    AudioThread.Passes.store(0);
    AudioThread.Period = 33;
    if (Audio_Threads_Enabled()) {
        const bool made = AudioThread.Thread.Start("Audio Thread", ThreadPriority::Time_Critical,
                                                   [](ThreadControl& control) {
                                                       AudioThread.Running.store(true);
                                                       AudioThread.Exited.store(false);
                                                       while (!AudioThread.Quit.load() && !control.Quit_Requested()) {
                                                           // The pass itself says how long to wait: its period,
                                                           // or less when the device was busy. A quit request
                                                           // cuts the wait short.
                                                           control.Wait_For_Quit(Audio_Thread_Pass());
                                                       }
                                                       AudioThread.Exited.store(true);
                                                   });
        if (!made) {
            return AUDIO_ERROR_DRIVER;
        }
    }
    AudioThread.Users = 1;
    Started = true;
    return AUDIO_OK;
}

void DS_Close(AudioDriver* /*driver*/)
{
    // Done before Started is tested, so that a start whose thread could not be made is cleaned up
    // as well.
    if (Sound != nullptr) {
        Sound->Release();
        Sound = nullptr;
    }
    if (!Started) {
        return;
    }
    if (AudioThread.Users > 0) {
        --AudioThread.Users;
    }
    if (AudioThread.Users == 0) {
        AudioThread.Quit.store(true);
        AudioThread.Thread.Stop(JOIN_TIMEOUT);
        Started = false;
    }
}

int32_t DS_Set_Primary_Format(AudioDevice* device)
{
    // Must come first, because setting the period also overwrites the late and reset limits given
    // next.
    AudioTiming_Set_Period(&device->ThreadTiming, 33);
    AudioTiming_Set_Late_Limit(&device->ThreadTiming, 1056);
    AudioTiming_Set_Reset_Limit(&device->ThreadTiming, 3168);
    device->MaxChannels = 100;
    AudioThread.Device.store(device);
    if (Sound == nullptr) {
        return AUDIO_ERROR_DRIVER;
    }
    DSCAPS caps;
    Sound->GetCaps(&caps);
    const WAVEFORMATEX wave = Wave_Format(device->RequestedFormat);
    DSBUFFERDESC desc;
    // DirectSound takes no format in the description of a primary buffer, so it is set by a
    // separate call below.
    desc.dwFlags = DSBCAPS_PRIMARYBUFFER;
    if (Sound->CreateSoundBuffer(&desc, &Primary, nullptr) != DS_OK) {
        Primary = nullptr;
        return AUDIO_ERROR_DRIVER;
    }
    // Not fatal: the primary buffer plays on in the format it has.
    if (Primary->SetFormat(&wave) != DS_OK) {
        Audio_Log("Unable to set the desired primary format\n");
    }
    // Looping keeps the mixer running while no channel plays.
    Primary->Play(0, 0, DSBPLAY_LOOPING);
    device->Frames = DS_FRAMES;
    device->Oversampling = 8;
    device->Lag = 0;
    return AUDIO_OK;
}

void DS_Close_Device(AudioDevice* /*device*/)
{
    {
        // Waits for a pass in progress, so once the device is cleared no pass is still walking its
        // channels.
        std::lock_guard<std::recursive_mutex> lock(MixerLock);
        AudioThread.Device.store(nullptr);
    }
    if (Primary != nullptr) {
        Primary->Stop();
        Primary->Release();
        Primary = nullptr;
    }
}

// Makes the channel's driver state, owned through DriverState until DS_Channel_Close. No sound
// buffer exists yet; DS_Start_Playback makes it once the format is known.
int32_t DS_Channel_Open(AudioChannel* channel)
{
    auto* state = new DSChannel;
    state->Channel = channel;
    state->Decoder.Channel = channel;
    channel->DriverState = state;
    channel->BlockTime = BLOCK_TIME;
    channel->BufferTime = BUFFER_TIME;
    AudioChannel_Set_Format(channel, &channel->Device->RequestedFormat);
    return AUDIO_OK;
}

void DS_Channel_Close(AudioChannel* channel)
{
    DSChannel* state = State_Of(channel);
    if (state == nullptr) {
        return;
    }
    DS_Free_Decoder(&state->Decoder);
    if (state->Buffer != nullptr) {
        state->Buffer->Release();
    }
    delete state;
    // Makes a second close do nothing.
    channel->DriverState = nullptr;
}

int32_t DS_Start_Playback(AudioChannel* channel)
{
    DSChannel* state = State_Of(channel);
    const AudioFormat format = channel->Buffer != nullptr && channel->Buffer->Format != nullptr
                                   ? *channel->Buffer->Format
                                   : channel->Device->RequestedFormat;
    AudioChannel_Set_Format(channel, &format);
    if (format.Compression != AUDIO_PCM && format.Compression != AUDIO_IMA_ADPCM) {
        Log("Unsupported sample compression %d\n", format.Compression);
        return AUDIO_ERROR_DRIVER;
    }
    // Compression is left out of the comparison, since the buffer holds decoded PCM either way. A
    // PCM and an ADPCM sample with the same channels, rate and sample size share one buffer.
    const bool same = state->Buffer != nullptr && state->Format.Channels == format.Channels &&
                      state->Format.Rate == format.Rate && state->Format.BytesPerSample == format.BytesPerSample;
    channel->BufferRecreated = !same;
    if (!same) {
        if (state->Buffer != nullptr) {
            state->Buffer->Release();
            state->Buffer = nullptr;
        }
        state->Format = format;
        state->FrameSize = DS_Frame_Size(&format);
        state->BufferSize = state->FrameSize * DS_FRAMES;
        Log("Sound frame size = %d bytes\n", state->FrameSize);
        const WAVEFORMATEX wave = Wave_Format(format);
        DSBUFFERDESC desc;
        desc.dwFlags = SECONDARY_FLAGS;
        desc.dwBufferBytes = uint32_t(state->BufferSize);
        desc.lpwfxFormat = &wave;
        if (state->FrameSize == 0 || Sound == nullptr ||
            Sound->CreateSoundBuffer(&desc, &state->Buffer, nullptr) != DS_OK) {
            // With no buffer the next start cannot match as the same format, so it tries to create
            // one again.
            state->Buffer = nullptr;
            Audio_Log("Failed to create playback buffer\n");
            return AUDIO_ERROR_DRIVER;
        }
        Log("Sound buffer size = %d bytes\n", state->BufferSize);
    }
    state->Pending = 0;
    state->SourceLeft = 0;
    // The cursor goes to the start before the positions are read, so the prefill covers the buffer
    // from its beginning.
    state->Buffer->SetCurrentPosition(0);
    Read_Positions(state);
    DS_Reset_Decoder(&state->Decoder);
    state->NextDataCalled = false;
    state->EndOfDataCalled = false;
    state->Source = channel->DataPointer;
    // With no data yet this is 0, which makes the prefill ask Next_Data for some.
    state->SourceLeft = channel->DataPointer != nullptr ? std::max(channel->BytesAvailable, 0) : 0;
    // Fills the whole buffer before Play, or sound left from an earlier use would be heard. A
    // short sample is followed by silence.
    if (!DS_Feed_Buffer(state, state->BufferSize)) {
        Audio_Log("Failed to prefill buffer\n");
        return AUDIO_ERROR_DRIVER;
    }
    // Before Play, so the first samples already have the right volume, pan and rate.
    DS_Channel_Apply_Levels(channel);
    if (state->Buffer->Play(0, 0, DSBPLAY_LOOPING) != DS_OK) {
        Audio_Log("Failed to start playback\n");
        return AUDIO_ERROR_DRIVER;
    }
    return AUDIO_OK;
}

void DS_Channel_Stop(AudioChannel* channel)
{
    if ((channel->Flags.load() & (AUDIO_CHANNEL_PLAYING | AUDIO_CHANNEL_PAUSED)) == 0) {
        return;
    }
    DSChannel* state = State_Of(channel);
    if (state->Buffer != nullptr) {
        state->Buffer->Stop();
    }
    channel->End(channel);
}

// Stops the buffer without ending the channel. DirectSound keeps the play cursor, so CurrentFrame
// and WriteOffset still hold when DS_Channel_Resume plays on.
void DS_Channel_Pause(AudioChannel* channel)
{
    DSChannel* state = State_Of(channel);
    if (state->Buffer != nullptr) {
        state->Buffer->Stop();
    }
}

int32_t DS_Channel_Resume(AudioChannel* channel)
{
    DSChannel* state = State_Of(channel);
    if (state->Buffer == nullptr || state->Buffer->Play(0, 0, DSBPLAY_LOOPING) != DS_OK) {
        return AUDIO_ERROR_DRIVER;
    }
    return AUDIO_OK;
}

bool DS_Channel_Is_Playing(AudioChannel* channel)
{
    DSChannel* state = State_Of(channel);
    uint32_t status = 0;
    // The buffer loops, so running out of data does not show here until Serve_Channel has stopped
    // it.
    return state->Buffer != nullptr && state->Buffer->GetStatus(&status) == DS_OK &&
           (status & DSBSTATUS_PLAYING) != 0;
}

void DS_Channel_Apply_Levels(AudioChannel* channel)
{
    DSChannel* state = State_Of(channel);
    // Nothing is lost by returning: DS_Start_Playback applies the levels once it has a buffer.
    if (state->Buffer == nullptr) {
        return;
    }
    const AudioLevelGroup& combined = channel->Combined;
    // The clamp keeps the table index within 0 to 100. A level of 8192 gives 50, which is -1000.
    const int32_t volume = std::clamp(AudioLevel_Current(&combined.Volume), 0, 16384);
    state->Buffer->SetVolume(DS_Attenuation[(volume * 100) >> 14]);
    const int32_t pan = std::clamp(AudioLevel_Current(&combined.Pan), 0, 16384);
    // Maps 0 to 16384 onto -100 to 100, with 8192 in the middle. Negative pan quiets the right
    // side and positive the left: 4096 gives q = -50 and a pan of -1000, while 16384 gives 10000.
    const int32_t q = ((pan * 200) >> 14) - 100;
    state->Buffer->SetPan(q < 0 ? DS_Attenuation[100 + q] : -DS_Attenuation[100 - q]);
    // A negative rate is raised to 0, as the unsigned cast would turn it into a huge one.
    state->Buffer->SetFrequency(uint32_t(std::max(AudioLevelGroup_Scale_Rate(&combined, channel->Format.Rate), 0)));
}

int32_t DS_Channel_Restart(AudioChannel* /*channel*/)
{
    return AUDIO_ERROR_DRIVER;
}

// One lock serves all channels, so holding it also keeps the pass out. Each call needs its
// DS_Unlock on the same thread.
void DS_Lock(AudioChannel* /*channel*/)
{
    MixerLock.lock();
}

void DS_Unlock(AudioChannel* /*channel*/)
{
    MixerLock.unlock();
}

bool DS_Feed_Buffer(DSChannel* state, int32_t bytes)
{
    while (bytes > 0) {
        // Wraps the ring here instead of in Lock. For 1000 bytes with 300 to the end, 300 are
        // written there and 700 at the start.
        if (state->ToEnd <= 0) {
            state->WriteOffset = 0;
            state->ToEnd = state->BufferSize;
        }
        int32_t chunk = std::min(bytes, state->ToEnd);
        void* part1 = nullptr;
        void* part2 = nullptr;
        uint32_t bytes1 = 0;
        uint32_t bytes2 = 0;
        if (!Lock_Chunk(state, chunk, &part1, &bytes1, &part2, &bytes2)) {
            return false;
        }
        // A chunk never reaches past the end, so the lock must come back as one piece of the full
        // size.
        if (bytes1 != uint32_t(chunk) || (part2 != nullptr && bytes2 != 0)) {
            Log("Buffer management out by %d bytes\n", int32_t(bytes2));
            state->Buffer->Unlock(part1, bytes1, part2, bytes2);
            return false;
        }
        const bool filled = Fill_Region(state, static_cast<uint8_t*>(part1), chunk);
        // Unlocked before the result is tested, so a decoding error does not leave the region
        // locked.
        state->Buffer->Unlock(part1, bytes1, part2, bytes2);
        if (!filled) {
            return false;
        }
        // Lock_Chunk may have shortened the chunk, so what is subtracted is the size really
        // written.
        bytes -= chunk;
    }
    return true;
}

uint32_t Audio_Thread_Pass()
{
    std::lock_guard<std::recursive_mutex> lock(MixerLock);
    AudioThread.Passes.fetch_add(1);
    AudioDevice* device = AudioThread.Device.load();
    if (device == nullptr) {
        return uint32_t(AudioThread.Period);
    }
    // The list may be changing, so it is not walked; the short wait brings the pass back soon.
    if (device->Busy.load() != 0) {
        return BUSY_WAIT;
    }
    AudioTiming_Update(&device->ThreadTiming, Audio_Clock());
    for (AudioChannel* channel = AudioDevice_First_Channel(device); channel != nullptr;
         channel = AudioDevice_Next_Channel(channel)) {
        if ((channel->Flags.load() & AUDIO_CHANNEL_PLAYING) != 0) {
            Serve_Channel(channel);
        }
    }
    Audio_Update_Levels(device);
    return uint32_t(AudioThread.Period);
}

// AudioThread_Start is the only caller of the source, so it must be set before that to have
// effect.
void DS_Set_Window_Source(HWND (*source)())
{
    WindowSource = source;
}

// The pointer is lent without a new reference: the caller must not release it or keep it past
// DS_Close. It is null while the device is closed.
IDirectSound* Audio_Get_Sound_Object()
{
    return Sound;
}

IDirectSoundBuffer* DS_Get_Primary_Buffer()
{
    return Primary;
}

void DS_Stop_Output()
{
    if (Primary != nullptr) {
        Primary->Stop();
    }
}

void DS_Resume_Output()
{
    if (Primary == nullptr) {
        return;
    }
    uint32_t status = 0;
    Primary->GetStatus(&status);
    // A lost buffer has to be restored first, because Play fails on one.
    if ((status & DSBSTATUS_BUFFERLOST) != 0) {
        Primary->Restore();
    }
    if ((status & DSBSTATUS_PLAYING) == 0) {
        Primary->Play(0, 0, DSBPLAY_LOOPING);
    }
}

// Changes the primary buffer only. The device's RequestedFormat stays as it was, which is what
// DS_Restore_Output_Format goes back to.
void DS_Set_Output_Format(int32_t rate, int32_t bits, int32_t channels)
{
    if (Primary == nullptr) {
        return;
    }
    Primary->Stop();
    const WAVEFORMATEX wave = Wave_Format(rate, bits, channels);
    Primary->SetFormat(&wave);
    Primary->Play(0, 0, DSBPLAY_LOOPING);
}

void DS_Restore_Output_Format()
{
    AudioDevice* device = Audio_Get_Device();
    if (device == nullptr || Primary == nullptr) {
        return;
    }
    Primary->Stop();
    const WAVEFORMATEX wave = Wave_Format(device->RequestedFormat);
    Primary->SetFormat(&wave);
    Primary->Play(0, 0, DSBPLAY_LOOPING);
}

int32_t Volume_To_Attenuation(int32_t volume)
{
    // Volume runs from 0 to 256: 128 gives entry 50, or -1000, and 256 gives 0. Values outside are
    // clamped to the ends of the table.
    return DS_Attenuation[std::clamp(volume * 100 / 256, 0, 100)];
}
