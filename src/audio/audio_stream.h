#pragma once
#include <atomic>
#include <cstdint>

#include "audio/audio_buffer.h"
#include "audio/audio_format.h"
#include "audio/audio_list.h"

class FileClass;
struct AudioAccess;
struct AudioChannel;
struct AudioDevice;
struct AudioLevelGroup;
struct AudioRing;

// Stream flags.
enum : uint32_t {
    AUDIO_STREAM_PLAYING = 0x1,
    AUDIO_STREAM_PAUSED = 0x2,
    // File data are still to be read.
    AUDIO_STREAM_READING = 0x4,
};

// The channel class streams take their channels for.
constexpr int32_t AUDIO_STREAM_CLASS = 0x1000;
// The shortest ring a stream keeps (ms): the streamer tops it up once a
// second.
constexpr uint64_t AUDIO_STREAM_MIN_TIME = 7000;

// One long WAV file played through a ring that the streamer thread keeps
// filled and the stream's own channel drains a chunk at a time on the audio
// thread. The stream lock (always taken before the mixer lock) guards the
// stream list, the file reads and every stop, pause and resume of a stream;
// the channel hooks take no stream lock. A held stream ignores stop and
// play requests.
struct AudioStream {
    AudioNode Node;
    std::atomic<uint32_t> Flags;
    AudioDevice* Device;
    AudioChannel* Channel;
    uint64_t BufferTime;
    // When playback started; when it ended, once it has.
    std::atomic<uint64_t> TimeStamp;
    uint64_t StartTime;
    AudioRing* Ring;
    AudioAccess* Write;
    AudioAccess* Read;
    // The piece of the ring the channel plays now.
    AudioBuffer Chunk;
    AudioFormat Format;
    FileClass* File;
    std::atomic<int32_t> PauseCount;
    int32_t HoldCount;
    int32_t ChunkBytes;
    int32_t DataSize;
    int32_t DataStart;
    int32_t BytesLeft;
    int32_t ChunkLimit;
    char Name[80];
};

// Null without a device, a free channel or memory. Buffer times below 7000
// ms become 7000.
AudioStream* AudioStream_Create(AudioDevice* device, uint64_t buffer_time);
void AudioStream_Destroy(AudioStream* stream);
void AudioStream_Set_Category(AudioStream* stream, AudioLevelGroup* group);
void AudioStream_Set_Fader(AudioStream* stream, AudioLevelGroup* group);
void AudioStream_Set_Name(AudioStream* stream, const char* name);
const char* AudioStream_Name(const AudioStream* stream);
// Plays the WAV file: a loose file in the program folder first unless
// archives_only, else through the archives. False for a held stream (which
// goes on as it was), an absolute name or one with "..", a missing or
// damaged file, or a start that fails.
bool AudioStream_Play(AudioStream* stream, const char* name, bool archives_only);
void AudioStream_Stop(AudioStream* stream);
void AudioStream_Hold(AudioStream* stream);
void AudioStream_Release(AudioStream* stream);
// Counted: only the first pause pauses, only the last resume resumes.
void AudioStream_Pause(AudioStream* stream);
void AudioStream_Resume(AudioStream* stream);
bool AudioStream_Is_Playing(const AudioStream* stream);
void AudioStream_Fade_In(AudioStream* stream);
void AudioStream_Fade_Out(AudioStream* stream);
bool AudioStream_Is_Fading(const AudioStream* stream);
// Runs the idle callback while the stream fades, at most one ramp duration.
void AudioStream_Wait_Fade(AudioStream* stream);
uint64_t AudioStream_Time(const AudioStream* stream);

// Over every stream; nothing before Streamer_Start.
void Streams_Stop_All();
void Streams_Hold_All();
void Streams_Release_All();
void Streams_Pause_All();
void Streams_Resume_All();
void Streams_Fade_Out_All();
// Every stream's own volume toward the level (16384 is full).
void Streams_Fade_All(int32_t level = 16384);
bool Streams_Fades_Done();
void Streams_Stop_Reading();

// The streamer thread ("Streamer"): false when it cannot be made.
bool Streamer_Start();
// Stops the thread (waiting at most 5 s), then stops and destroys every
// stream.
void Streamer_Stop();
bool Streamer_Started();
// One pass of the streamer: tops up the ring of every stream with file data
// left. The milliseconds to wait before the next.
uint32_t Streamer_Pass();
uint32_t Streamer_Passes();
