/*
 * Plays wave files while they are still being read. AudioStream_Play opens the file, sizes the
 * ring to the stream's buffer time, fills its beginning and starts the channel; from then on
 * Streamer_Pass tops up the ring from the file while a channel hook takes chunks out of it.
 * StreamLock guards the list of streams, their files and the starting and stopping of channels,
 * whereas the hooks do not take it and rely on the ring's counts and the atomic flags.
 * Streamer_Start has to come before streams are created, since it empties the list.
 */
#include "audio/audio_stream.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "audio/audio_channel.h"
#include "audio/audio_device.h"
#include "audio/audio_engine.h"
#include "audio/audio_level.h"
#include "audio/audio_ring.h"
#include "audio/audio_timing.h"
#include "audio/wave_header.h"
#include "io/file/game_file.h"
#include "io/file/raw_file.h"
#include "platform/thread/named_thread.h"

namespace {

constexpr uint32_t PLAYING_OR_PAUSED = AUDIO_STREAM_PLAYING | AUDIO_STREAM_PAUSED;
constexpr uint64_t STREAMER_PERIOD = 1000;
constexpr uint64_t MIN_PREFILL = 4000;
constexpr uint32_t JOIN_TIMEOUT = 5000;
// Ring blocks are aligned to 2^this.
constexpr int32_t RING_SHIFT = 4;
constexpr int32_t NAME_LENGTH = 79;

struct StreamerRecord {
    std::atomic<bool> Quit{false};
    std::atomic<uint32_t> Passes{0};
    std::atomic<bool> Exited{false};
    uint64_t Period = STREAMER_PERIOD;
    std::atomic<bool> Running{false};
    AudioTiming Timing{};
};

// Recursive because For_Each_Stream and Streamer_Stop hold it while they call functions that take
// it again.
std::recursive_mutex StreamLock;
StreamerRecord Streamer;
NamedThread StreamerThread;
// True also when threads are disabled; after the first filling, the rings then get data only when
// somebody calls Streamer_Pass.
bool StreamerStarted = false;
bool ThreadRunning = false;

AudioList& Stream_List()
{
    // The head links to itself, so it is made where it lives, on first use.
    static AudioList list{};
    if (list.Next == nullptr) {
        AudioList_Init(&list);
    }
    return list;
}

AudioStream* Stream_Of(AudioNode* node)
{
    return node != nullptr ? Audio_Record<AudioStream>(node) : nullptr;
}

template <class Action>
void For_Each_Stream(Action action)
{
    if (!StreamerStarted) {
        return;
    }
    std::lock_guard<std::recursive_mutex> lock(StreamLock);
    AudioNode* node = AudioList_First(&Stream_List());
    while (node != nullptr) {
        // Taken before the action, which may then unlink its stream.
        AudioNode* next = AudioList_Next(node);
        action(Stream_Of(node));
        node = next;
    }
}

void Release_Accesses(AudioStream* stream)
{
    if (stream->Write != nullptr) {
        AudioAccess_Release(stream->Write);
        stream->Write = nullptr;
    }
    if (stream->Read != nullptr) {
        AudioAccess_Release(stream->Read);
        stream->Read = nullptr;
    }
}

void Stop_Channel(AudioStream* stream)
{
    if (stream->Channel != nullptr) {
        std::lock_guard<std::recursive_mutex> lock(StreamLock);
        AudioChannel_Stop(stream->Channel);
    }
}

// Moves up to n bytes of the file into the ring on the calling thread, with
// a failed read ending the data quietly; false when no more are to come.
bool Read_File(AudioStream* stream, int32_t n, int32_t* moved)
{
    *moved = 0;
    QuietFileReads = true;
    const int32_t result = AudioAccess_File_Transfer(stream->Write, stream->File, n, moved);
    QuietFileReads = false;
    stream->BytesLeft -= *moved;
    // Result 1 with bytes left means that the ring filled up, so a later pass carries on. The
    // file's end, a failed read or BytesLeft at 0 finishes the reading.
    return stream->BytesLeft > 0 && result == 1;
}

AudioStream* Owner_Of(AudioChannel* channel)
{
    return static_cast<AudioStream*>(channel->Owner);
}

// The chunk handed out last time goes back to the writer only here, since the channel was given a
// pointer straight into the ring. The new one is the contiguous run at the pointer, cut to
// ChunkLimit: with 10000 readable bytes before the block's end and a limit of 35280 it is 10000,
// and the next call goes on at the block's start. An empty ring gives 0 bytes.
int32_t AudioStream_Next_Data(AudioChannel* channel)
{
    AudioStream* stream = Owner_Of(channel);
    AudioAccess_Advance(stream->Read, stream->ChunkBytes);
    const int32_t span = AudioAccess_Span(stream->Read);
    stream->ChunkBytes = std::min(span, stream->ChunkLimit);
    channel->DataPointer = stream->Read->Pointer;
    channel->BytesAvailable = stream->ChunkBytes;
    channel->BlockLength = stream->ChunkBytes;
    return 0;
}

void AudioStream_On_End(AudioChannel* channel)
{
    AudioStream* stream = Owner_Of(channel);
    // The clock is taken only on the change out of playing or paused, so a second call keeps the
    // first end time.
    if ((stream->Flags.load() & PLAYING_OR_PAUSED) != 0) {
        stream->TimeStamp.store(Audio_Clock());
    }
    stream->Flags.fetch_and(~(AUDIO_STREAM_PLAYING | AUDIO_STREAM_PAUSED | AUDIO_STREAM_READING));
    stream->PauseCount.store(0);
}

// A name that reaches outside the program folder.
bool Leaves_Folder(const char* name)
{
    // Two dots in a row count anywhere, so a..b.wav is refused too, while music/theme.wav passes.
    return name[0] == '/' || name[0] == '\\' || std::strchr(name, ':') != nullptr || std::strstr(name, "..") != nullptr;
}

// A loose file wins over GameFileClass unless archives_only is set. The object returned is never
// null, is not opened yet and belongs to the caller.
FileClass* Open_Stream_File(const char* name, bool archives_only)
{
    FileClass* file = nullptr;
    if (!archives_only) {
        auto* loose = new RawFileClass();
        loose->Set_Name(name);
        if (loose->Is_Available()) {
            file = loose;
        } else {
            delete loose;
        }
    }
    if (file == nullptr) {
        file = new GameFileClass(name);
    }
    return file;
}

int32_t Bytes_Of(const AudioFormat* format, uint64_t milliseconds)
{
    // Capped before it is narrowed: 5000000000 becomes 2147483647, where a bare cast would give
    // 705032704.
    return AudioFormat_Bytes(format, int32_t(std::min<uint64_t>(milliseconds, INT32_MAX)));
}

// Steps 3 to 10 of a play, under the stream lock; false leaves the stream
// without accesses and not playing.
bool Start_File(AudioStream* stream, const char* name, bool archives_only)
{
    // The file stays with the stream even when a later step fails; the next play or the destroy
    // deletes it.
    stream->File = Open_Stream_File(name, archives_only);
    FileClass* file = stream->File;
    if (!file->Is_Available() || file->Open(FILE_READ) == 0 ||
        !AudioFormat_Read_Wave(file, &stream->Format, &stream->DataSize)) {
        return false;
    }
    stream->BytesLeft = stream->DataSize;
    stream->DataStart = file->Seek(0, FILE_SEEK_CURRENT);
    // Both sides have to be let go before the ring is cleared or acquired again: a side still held
    // would make AudioRing_Acquire fail.
    Release_Accesses(stream);
    AudioChannel* channel = stream->Channel;
    const int32_t wanted = Bytes_Of(&stream->Format, stream->BufferTime);
    stream->ChunkLimit = Bytes_Of(&stream->Format, 2 * channel->BlockTime);
    if (AudioRing_Size(stream->Ring) != wanted) {
        AudioRing_Clear(stream->Ring);
        if (AudioRingBlock* block = AudioRingBlock_Create(wanted, RING_SHIFT)) {
            AudioRing_Add_Block(stream->Ring, block);
        }
    }
    if (wanted <= 0 || AudioRing_Size(stream->Ring) != wanted) {
        return false;
    }
    AudioRing_Reset(stream->Ring);
    stream->Write = AudioRing_Acquire(stream->Ring, AUDIO_ACCESS_WRITE);
    stream->Read = AudioRing_Acquire(stream->Ring, AUDIO_ACCESS_READ);
    if (stream->Write == nullptr || stream->Read == nullptr) {
        Release_Accesses(stream);
        return false;
    }
    // The first filling has to last over several streamer passes: twice the channel's buffer time,
    // but at least four periods. With a Period of 1000 and a BufferTime of 500 that is 4000. A
    // smaller ring ends the read as soon as it is full.
    uint64_t prefill = 2 * channel->BufferTime;
    if (prefill <= 4 * Streamer.Period) {
        prefill = 4 * Streamer.Period;
    }
    prefill = std::max(prefill, MIN_PREFILL);
    int32_t moved = 0;
    const bool more = Read_File(stream, std::min(Bytes_Of(&stream->Format, prefill), stream->BytesLeft), &moved);
    if (moved == 0) {
        Release_Accesses(stream);
        return false;
    }
    const int32_t span = AudioAccess_Span(stream->Read);
    AudioBuffer_Init(&stream->Chunk);
    stream->Chunk.Data = stream->Read->Pointer;
    stream->ChunkBytes = std::min(Bytes_Of(&stream->Format, channel->BlockTime), span);
    stream->Chunk.ByteCount = stream->ChunkBytes;
    stream->Chunk.Format = &stream->Format;
    // The channel is kept from play to play, so an earlier fade-out would otherwise leave its
    // volume at 0.
    AudioLevel_Set(&channel->Own.Volume, 16384);
    AudioChannel_Set_Buffer(channel, &stream->Chunk);
    // Set before the start, so that an end hook running right after it clears the flag instead of
    // having it set again behind its back.
    stream->Flags.fetch_or(AUDIO_STREAM_PLAYING);
    if (AudioChannel_Start(channel) != AUDIO_OK) {
        stream->Flags.fetch_and(~AUDIO_STREAM_PLAYING);
        Release_Accesses(stream);
        return false;
    }
    const uint64_t now = Audio_Clock();
    stream->TimeStamp.store(now);
    stream->StartTime = now;
    if (more) {
        stream->Flags.fetch_or(AUDIO_STREAM_READING);
    }
    return true;
}

}  // namespace

AudioStream* AudioStream_Create(AudioDevice* device, uint64_t buffer_time)
{
    if (device == nullptr) {
        return nullptr;
    }
    auto* stream = new AudioStream{};
    // AudioStream_Destroy may receive this stream before it is in the list and removes the node
    // regardless, so the node is initialised first.
    AudioNode_Init(&stream->Node);
    stream->Device = device;
    stream->BufferTime = std::max(buffer_time, AUDIO_STREAM_MIN_TIME);
    AudioBuffer_Init(&stream->Chunk);
    stream->Chunk.Format = &stream->Format;
    std::strcpy(stream->Name, "Audio Stream");
    stream->Channel = AudioDevice_Allocate_Channel(device, AUDIO_STREAM_CLASS);
    stream->Ring = AudioRing_Create();
    if (stream->Channel == nullptr || stream->Ring == nullptr) {
        AudioStream_Destroy(stream);
        return nullptr;
    }
    AudioChannel* channel = stream->Channel;
    channel->OwnerLink = nullptr;
    channel->CategoryLink = nullptr;
    channel->MasterLink = nullptr;
    channel->FaderLink = nullptr;
    channel->Next_Data_Hook = AudioStream_Next_Data;
    channel->End_Hook = AudioStream_On_End;
    channel->Release_Hook = AudioStream_On_End;
    channel->Owner = stream;
    std::lock_guard<std::recursive_mutex> lock(StreamLock);
    AudioList_Add_Head(&Stream_List(), &stream->Node);
    return stream;
}

void AudioStream_Destroy(AudioStream* stream)
{
    if (stream == nullptr) {
        return;
    }
    {
        // Taking the lock waits for a pass in progress, and once unlinked the stream is not found
        // by a later one, so its file and ring can go.
        std::lock_guard<std::recursive_mutex> lock(StreamLock);
        AudioNode_Remove(&stream->Node);
        // Held or not, its channel cannot go on playing a ring that goes.
        Stop_Channel(stream);
    }
    Release_Accesses(stream);
    if (stream->Ring != nullptr) {
        AudioRing_Destroy(stream->Ring);
    }
    if (stream->Channel != nullptr) {
        AudioChannel_Give_Back(stream->Channel);
    }
    delete stream->File;
    delete stream;
}

void AudioStream_Set_Category(AudioStream* stream, AudioLevelGroup* group)
{
    stream->Channel->CategoryLink = group;
}

void AudioStream_Set_Fader(AudioStream* stream, AudioLevelGroup* group)
{
    stream->Channel->FaderLink = group;
}

void AudioStream_Set_Name(AudioStream* stream, const char* name)
{
    std::strncpy(stream->Name, name != nullptr ? name : "", NAME_LENGTH);
    stream->Name[NAME_LENGTH] = 0;
}

const char* AudioStream_Name(const AudioStream* stream)
{
    return stream->Name;
}

bool AudioStream_Play(AudioStream* stream, const char* name, bool archives_only)
{
    // A refusal here leaves the present sound playing; past this point it is stopped even if the
    // new file cannot be started.
    if (stream->HoldCount != 0 || name == nullptr || Leaves_Folder(name)) {
        return false;
    }
    std::lock_guard<std::recursive_mutex> lock(StreamLock);
    Stop_Channel(stream);
    delete stream->File;
    stream->File = nullptr;
    if (Start_File(stream, name, archives_only)) {
        return true;
    }
    stream->Flags.fetch_and(~(AUDIO_STREAM_PLAYING | AUDIO_STREAM_READING));
    return false;
}

void AudioStream_Stop(AudioStream* stream)
{
    if (stream->HoldCount == 0) {
        Stop_Channel(stream);
    }
}

void AudioStream_Hold(AudioStream* stream)
{
    ++stream->HoldCount;
}

void AudioStream_Release(AudioStream* stream)
{
    if (stream->HoldCount > 0) {
        --stream->HoldCount;
    }
}

void AudioStream_Pause(AudioStream* stream)
{
    // Pauses nest and only the first reaches the channel: after two pauses, one resume leaves the
    // count at 1 and the channel paused.
    if (stream->PauseCount.load() == 0 && stream->Channel != nullptr) {
        std::lock_guard<std::recursive_mutex> lock(StreamLock);
        AudioChannel_Pause(stream->Channel);
        uint32_t flags = stream->Flags.load();
        // Swaps the two bits in one step. If the sound ends meanwhile, the failed exchange reloads
        // the flags, PLAYING is gone and the loop stops without marking a finished stream as
        // paused.
        while ((flags & AUDIO_STREAM_PLAYING) != 0 &&
               !stream->Flags.compare_exchange_weak(flags, (flags & ~AUDIO_STREAM_PLAYING) | AUDIO_STREAM_PAUSED)) {
        }
    }
    ++stream->PauseCount;
}

void AudioStream_Resume(AudioStream* stream)
{
    if (stream->PauseCount.load() == 0) {
        return;
    }
    if (--stream->PauseCount == 0 && stream->Channel != nullptr) {
        std::lock_guard<std::recursive_mutex> lock(StreamLock);
        uint32_t flags = stream->Flags.load();
        while ((flags & AUDIO_STREAM_PAUSED) != 0 &&
               !stream->Flags.compare_exchange_weak(flags, (flags & ~AUDIO_STREAM_PAUSED) | AUDIO_STREAM_PLAYING)) {
        }
        AudioChannel_Resume(stream->Channel);
    }
}

bool AudioStream_Is_Playing(const AudioStream* stream)
{
    return (stream->Flags.load() & AUDIO_STREAM_PLAYING) != 0;
}

void AudioStream_Fade_In(AudioStream* stream)
{
    AudioLevel_Fade_To(&stream->Channel->Own.Volume, 16384);
}

void AudioStream_Fade_Out(AudioStream* stream)
{
    AudioLevel_Fade_To(&stream->Channel->Own.Volume, 0);
}

bool AudioStream_Is_Fading(const AudioStream* stream)
{
    // A paused or ended stream does not count as fading, which also lets AudioStream_Wait_Fade
    // return.
    return AudioStream_Is_Playing(stream) && AudioLevel_Is_Changing(&stream->Channel->Own.Volume);
}

void AudioStream_Wait_Fade(AudioStream* stream)
{
    // The loop does not sleep but runs the call-back in every round; the fade's duration limits
    // the wait if the level never settles.
    const uint64_t end = Audio_Clock() + stream->Channel->Own.Volume.Duration.load();
    while (AudioStream_Is_Fading(stream) && Audio_Clock() < end) {
        if (AudioRows.Call_Back != nullptr) {
            AudioRows.Call_Back();
        }
    }
}

uint64_t AudioStream_Time(const AudioStream* stream)
{
    // The start time while the sound plays and the end time once it is over; pausing does not
    // change it.
    return stream->TimeStamp.load();
}

void Streams_Stop_All()
{
    For_Each_Stream(AudioStream_Stop);
}

void Streams_Hold_All()
{
    For_Each_Stream(AudioStream_Hold);
}

void Streams_Release_All()
{
    For_Each_Stream(AudioStream_Release);
}

void Streams_Pause_All()
{
    For_Each_Stream(AudioStream_Pause);
}

void Streams_Resume_All()
{
    For_Each_Stream(AudioStream_Resume);
}

void Streams_Fade_Out_All()
{
    For_Each_Stream(AudioStream_Fade_Out);
}

void Streams_Fade_All(int32_t level)
{
    For_Each_Stream([level](AudioStream* stream) { AudioLevel_Fade_To(&stream->Channel->Own.Volume, level); });
}

// Without streams, or before the streamer has started, the answer is true.
bool Streams_Fades_Done()
{
    bool done = true;
    For_Each_Stream([&done](AudioStream* stream) { done = done && !AudioStream_Is_Fading(stream); });
    return done;
}

// What is already in the ring still plays out. The lock waits for a read in progress, and only a
// new play sets the flag again.
void Streams_Stop_Reading()
{
    For_Each_Stream([](AudioStream* stream) { stream->Flags.fetch_and(~AUDIO_STREAM_READING); });
}

bool Streamer_Start()
{
    std::lock_guard<std::recursive_mutex> lock(StreamLock);
    AudioList_Init(&Stream_List());
    Streamer.Quit.store(false);
    Streamer.Exited.store(false);
    Streamer.Running.store(false);
    Streamer.Passes.store(0);
    Streamer.Period = STREAMER_PERIOD;
    AudioTiming_Init(&Streamer.Timing);
    AudioTiming_Set_Period(&Streamer.Timing, STREAMER_PERIOD);
    AudioTiming_Set_Late_Limit(&Streamer.Timing, 4000);
    AudioTiming_Set_Reset_Limit(&Streamer.Timing, 4000);
    if (Audio_Threads_Enabled()) {
        // StreamLock is held here, so the thread reads no file until this function returns.
        // Between passes it waits for the time Streamer_Pass returns or until it is asked to quit.
        const bool made = StreamerThread.Start("Streamer", ThreadPriority::Highest, [](ThreadControl& control) {
            Streamer.Running.store(true);
            while (!Streamer.Quit.load() && !control.Quit_Requested()) {
                control.Wait_For_Quit(Streamer_Pass());
            }
            Streamer.Exited.store(true);
        });
        if (!made) {
            return false;
        }
        ThreadRunning = true;
    }
    StreamerStarted = true;
    return true;
}

void Streamer_Stop()
{
    if (!StreamerStarted) {
        return;
    }
    // The thread is stopped without holding StreamLock, since its last pass may still need it.
    if (ThreadRunning) {
        Streamer.Quit.store(true);
        StreamerThread.Stop(JOIN_TIMEOUT);
        ThreadRunning = false;
    }
    {
        std::lock_guard<std::recursive_mutex> lock(StreamLock);
        while (AudioStream* stream = Stream_Of(AudioList_First(&Stream_List()))) {
            AudioStream_Destroy(stream);
        }
    }
    StreamerStarted = false;
}

bool Streamer_Started()
{
    return StreamerStarted;
}

uint32_t Streamer_Pass()
{
    AudioTiming_Update(&Streamer.Timing, Audio_Clock());
    {
        std::lock_guard<std::recursive_mutex> lock(StreamLock);
        for (AudioNode* node = AudioList_First(&Stream_List()); node != nullptr; node = AudioList_Next(node)) {
            AudioStream* stream = Stream_Of(node);
            if ((stream->Flags.load() & AUDIO_STREAM_READING) == 0) {
                continue;
            }
            int32_t moved = 0;
            // Asks for everything that is left; the ring's free room sets the real amount. After
            // READING is cleared the stream goes on playing from the ring. Files are read under
            // the lock, so a play or stop waits for the pass.
            if (!Read_File(stream, stream->BytesLeft, &moved)) {
                stream->Flags.fetch_and(~AUDIO_STREAM_READING);
            }
        }
    }
    Streamer.Passes.fetch_add(1);
    return uint32_t(Streamer.Period);
}

uint32_t Streamer_Passes()
{
    return Streamer.Passes.load();
}
