#pragma once
#include <atomic>
#include <cstdint>

#include "audio/audio_format.h"
#include "audio/ds_decoder.h"
#include "platform/thread/named_thread.h"
#include "platform/win32/hwnd.h"

class IDirectSound;
class IDirectSoundBuffer;
struct AudioChannel;
struct AudioDevice;
struct AudioDriver;
struct AudioDriverDesc;

// The output driver: every channel plays through a DirectSound secondary
// buffer of four frames of its own, which the audio thread refills every
// 33 ms as the play cursor moves on, under one re-entrant lock, the mixer
// lock. The engine's levels become each buffer's volume, pan and frequency.
extern AudioDriverDesc DirectSoundDriver;

// Hundredths of a decibel for 0 to 100 percent of full amplitude: entry 0
// is silence, entry p is 1000 × log2(p / 100) rounded (entry 50 is -1000).
extern const int32_t DS_Attenuation[101];

// The frames of a channel's buffer.
constexpr int32_t DS_FRAMES = 4;

// A channel's driver state.
struct DSChannel {
    AudioChannel* Channel = nullptr;
    // Bytes of real sample data in the buffer not yet played.
    int32_t Pending = 0;
    // The frame the play cursor was last seen in (0..3).
    int32_t CurrentFrame = 0;
    const uint8_t* Source = nullptr;
    // -1: the source is used up.
    int32_t SourceLeft = 0;
    int32_t WriteOffset = 0;
    uint32_t WriteCursor = 0;
    // From the write offset to the buffer's end.
    int32_t ToEnd = 0;
    // What the buffer was made for.
    AudioFormat Format{};
    IDirectSoundBuffer* Buffer = nullptr;
    int32_t BufferSize = 0;
    int32_t FrameSize = 0;
    DSDecoder Decoder;
    // The callbacks already run for the source used up.
    bool NextDataCalled = false;
    bool EndOfDataCalled = false;
};

// The thread record. The flags and the device are read and written on two
// threads.
struct AudioThreadRecord {
    std::atomic<bool> Quit{false};
    std::atomic<uint32_t> Passes{0};
    std::atomic<bool> Exited{false};
    uint64_t Period = 33;
    std::atomic<bool> Running{false};
    NamedThread Thread;
    // The device the thread serves.
    std::atomic<AudioDevice*> Device{nullptr};
    // Drivers that opened and have not closed.
    int32_t Users = 0;
};
extern AudioThreadRecord AudioThread;

// Eight times 30 ms of the format's PCM rounded up to whole kilobytes; 0
// for a format without samples.
int32_t DS_Frame_Size(const AudioFormat* format);

// Driver operations.
int32_t AudioThread_Start(AudioDriver* driver);
void DS_Close(AudioDriver* driver);
int32_t DS_Set_Primary_Format(AudioDevice* device);
void DS_Close_Device(AudioDevice* device);

// Channel operations, in AudioChannelOps order.
int32_t DS_Channel_Open(AudioChannel* channel);
void DS_Channel_Close(AudioChannel* channel);
int32_t DS_Start_Playback(AudioChannel* channel);
void DS_Channel_Stop(AudioChannel* channel);
void DS_Channel_Pause(AudioChannel* channel);
int32_t DS_Channel_Resume(AudioChannel* channel);
bool DS_Channel_Is_Playing(AudioChannel* channel);
void DS_Channel_Apply_Levels(AudioChannel* channel);
int32_t DS_Channel_Restart(AudioChannel* channel);
void DS_Lock(AudioChannel* channel);
void DS_Unlock(AudioChannel* channel);

// Writes the next bytes of the channel's output at the write offset,
// wrapping at the buffer's end; a lost buffer is restored (the rest of the
// source is dropped). False when the buffer cannot be written or the data
// do not decode.
bool DS_Feed_Buffer(DSChannel* state, int32_t bytes);

// One pass of the audio thread: refills the buffers whose play cursor
// crossed a frame boundary, ends the sounds that have played out, and moves
// the levels. The milliseconds to wait before the next.
uint32_t Audio_Thread_Pass();

// Where the driver's open finds the main window (asked then, as the window
// may not exist when the source is set); null for none.
void DS_Set_Window_Source(HWND (*source)());

IDirectSound* Audio_Get_Sound_Object();
IDirectSoundBuffer* DS_Get_Primary_Buffer();
// The primary buffer stopped while the window is away, and restored and
// played again when it returns.
void DS_Stop_Output();
void DS_Resume_Output();
// The primary buffer's format around movies.
void DS_Set_Output_Format(int32_t rate, int32_t bits, int32_t channels);
void DS_Restore_Output_Format();
// Volume 0..256 (256 full) into hundredths of a decibel.
int32_t Volume_To_Attenuation(int32_t volume);
