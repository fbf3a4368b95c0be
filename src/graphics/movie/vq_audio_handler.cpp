/*
 * Plays a movie's sound through a looping DirectSound buffer that holds two blocks, refilled by a
 * multimedia timer. Opening reserves the single slot and starts the timer; starting creates the
 * buffer and primes both halves. From then on the timer hands each played block back to the player
 * and asks for another, which returns through Ahandle_Handler and is copied into the half not
 * being played. The clock turns the play cursor and the count of played blocks into movie time.
 * All calls share Slot under SlotLock, so only one stream can be open at a time.
 */
#include "graphics/movie/vq_audio_handler.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>

#include "foundation/clock.h"
#include "foundation/debug.h"
#include "graphics/movie/movie_audio_hooks.h"
#include "graphics/movie/vqa/vqa_player.h"
#include "graphics/movie/vqa/vqa_result.h"
#include "graphics/movie/vqa/vqa_settings.h"
#include "platform/dsound/dsound.h"
#include "platform/win32/mm_timer.h"

namespace {

constexpr intptr_t AHANDLE_OK = VQAERR_NONE;
constexpr intptr_t AHANDLE_FAIL = VQAERR_AUDIO_STREAM;

constexpr uint32_t STREAM_PAUSED = 1;
constexpr uint32_t BUFFER_FLAGS =
    DSBCAPS_GETCURRENTPOSITION2 | DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME;

struct StreamSlot {
    bool Open = false;
    int32_t Volume = 0;  // 0..255, last applied
    uint32_t Rate = 0;   // playback rate
    uint32_t SoundRate = 0;  // the movie's own rate, which times the sound
    uint8_t Channels = 0;
    uint8_t Bits = 0;
    // Bytes of movie sound played when the cursor last moved on; LastClock holds the adjusted
    // program tick that goes with it, and Time the last answer of the clock.
    uint32_t LastPlayed = 0;
    uint32_t LastClock = 0;
    // Ticks taken off the program's clock to leave out pauses.
    uint32_t PauseAdjust = 0;
    uint32_t Time = 0;
    uint32_t Flags = 0;
    // InIndex is the entry the next delivered block takes, OutIndex the one handed back next.
    int32_t InIndex = 0;
    int32_t OutIndex = 0;
    uint32_t BlockFull[2] = {};
    // Kept only to hand the address back through BlockDone; the samples themselves are copied on
    // delivery.
    const uint8_t* BlockData[2] = {};
    uint32_t BlockSize[2] = {};
    uint32_t Timer = 0;
    // Points to Format once the stream starts, so both live in the slot.
    DSBUFFERDESC Desc;
    WAVEFORMATEX Format;
    IDirectSoundBuffer* Buffer = nullptr;
    uint32_t BufferSize = 0;
    uint32_t BlocksPlayed = 0;
    // Where the last block was written; the clock reads from it which half is playing.
    uint32_t LastWriteOffset = 0;
    uint32_t NextWriteOffset = 0;
};

StreamSlot Slot;
// Re-entrant: the get-block function, called with the lock held, delivers
// its block through the handler, which takes the lock again.
std::recursive_mutex SlotLock;
// The number of timer calls running at this moment.
std::atomic<uint32_t> Busy{0};

// From the last format record.
int32_t (*GetBlock)(VQAPlayer* player) = nullptr;
int32_t (*BlockDone)(VQAPlayer* player, const void* data) = nullptr;

using Guard = std::lock_guard<std::recursive_mutex>;

int32_t Voice_Volume_255()
{
    // The fraction is cut, so a volume of 0.5 gives 127.
    return static_cast<int32_t>(Movie_Voice_Volume() * 255.0f);
}

// Needs a buffer, which the callers make sure of. Without the conversion hook the buffer keeps its
// volume.
void Apply_Volume(int32_t volume)
{
    if (MovieAudio.Volume_To_Attenuation != nullptr) {
        Slot.Buffer->SetVolume(MovieAudio.Volume_To_Attenuation(volume));
    }
}

uint32_t Block_Align()
{
    // Bytes of one sample across all channels: 16-bit stereo gives 4.
    return uint32_t(Slot.Bits / 8) * Slot.Channels;
}

// With the lock held.
void Stop_Stream()
{
    if (Slot.Buffer != nullptr) {
        Slot.Buffer->Stop();
        Slot.Buffer->Release();
        Slot.Buffer = nullptr;
    }
    // Both entries are emptied, so that the next start can take two new blocks from index 0.
    Slot.InIndex = 0;
    Slot.OutIndex = 0;
    Slot.BlockFull[0] = 0;
    Slot.BlockFull[1] = 0;
}

intptr_t Ahandle_Open(VQAPlayer* player, const VQASoundStream* record, intptr_t size)
{
    Mono_Printf("Opening VQ audio handler\n");
    Mono_Printf("Current thread ID is %08x\n", unsigned(std::hash<std::thread::id>{}(std::this_thread::get_id())));
    // The record holds two function addresses: its size is the record's own,
    // not the 16 bytes of a 32-bit build.
    if (!Movie_Audio_Available() || Movie_Sound_Object() == nullptr || size != intptr_t(sizeof(VQASoundStream)) ||
        record == nullptr || player == nullptr) {
        return AHANDLE_FAIL;
    }
    // Sound time divides by the movie's frame rate, sample size and rate.
    if (player->Header.FrameRate == 0 || record->Bits / 8 * record->Channels == 0 || record->Rate == 0 ||
        record->Get_Block == nullptr || record->Block_Done == nullptr) {
        return AHANDLE_FAIL;
    }
    {
        // The slot is reserved under the lock, so of two opens at once only one succeeds.
        Guard lock(SlotLock);
        if (Slot.Open) {
            return AHANDLE_FAIL;
        }
        player->HandlerSlot = 0;
        Slot = StreamSlot();
        Slot.Open = true;
        Slot.Volume = int32_t(player->Config.Volume);

        const uint32_t header_rate = player->Header.FrameRate;
        const uint32_t frame_rate = uint32_t(player->Frame_Rate());
        if (player->Config.ForcedSoundRate != -1) {
            Slot.Rate = uint32_t(player->Config.ForcedSoundRate);
        } else if (frame_rate == header_rate) {
            Slot.Rate = record->Rate;
        } else {
            // Sound follows a changed frame rate: a 22050 Hz track made for 15 frames a second and
            // shown at 30 plays at 44100. SoundRate keeps the 22050, so the clock still counts in
            // the movie's own time.
            Slot.Rate = record->Rate * frame_rate / header_rate;
        }
        Slot.SoundRate = record->Rate;

        DSCAPS caps;
        Movie_Sound_Object()->GetCaps(&caps);
        if ((caps.dwFlags & DSCAPS_EMULDRIVER) == 0) {
            // The latency is only taken off the clock for an emulated driver.
            player->Config.LatencyAdjust = 0;
        } else {
            Mono_Printf("Ahandle detected emulated sound driver. LatencyAdjustment = %ld ticks\n",
                        long(player->Config.LatencyAdjust));
        }
        Slot.Channels = record->Channels;
        Slot.Bits = record->Bits;
        GetBlock = record->Get_Block;
        BlockDone = record->Block_Done;
    }

    Mono_Printf("Calling timeBeginPeriod\n");
    if (timeBeginPeriod(AHANDLE_TIMER_PERIOD) == TIMERR_NOCANDO) {
        // A failed open leaves the slot free: the player will not close it.
        Guard lock(SlotLock);
        Slot.Open = false;
        return AHANDLE_FAIL;
    }
    Mono_Printf("Creating VQ audio timer thread\n");
    // The first call may come before the timer's number is stored below; it finds no buffer yet
    // and does nothing.
    const uint32_t timer = timeSetEvent(AHANDLE_TIMER_PERIOD, 1, Ahandle_Timer_Proc,
                                        reinterpret_cast<uintptr_t>(player), TIME_PERIODIC);
    Guard lock(SlotLock);
    if (timer == 0) {
        // Every successful timeBeginPeriod needs its timeEndPeriod, here or in Ahandle_Close.
        timeEndPeriod(AHANDLE_TIMER_PERIOD);
        Slot.Open = false;
        return AHANDLE_FAIL;
    }
    Slot.Timer = timer;
    Mono_Printf("VQ audio handler opened OK\n");
    return AHANDLE_OK;
}

// Plays the paused stream on; with adjust_clock the clock leaves the pause
// out.
intptr_t Ahandle_Resume(bool adjust_clock)
{
    Guard lock(SlotLock);
    if (!Slot.Open || Slot.Buffer == nullptr) {
        return AHANDLE_FAIL;
    }
    if (Slot.Buffer->Play(0, 0, DSBPLAY_LOOPING) != DS_OK) {
        return AHANDLE_FAIL;
    }
    if (adjust_clock) {
        // Makes the adjusted clock go on from LastClock: with LastClock at 1000 and a resume at
        // tick 1300, 300 is taken off and the next reading starts at 1000. The value replaces the
        // former one instead of adding to it, because LastClock is already adjusted.
        Slot.PauseAdjust = Ticks_Since() - Slot.LastClock;
        Mono_Printf("Ahandle: PauseAdjust %ld\n", long(Slot.PauseAdjust));
    }
    Slot.Flags &= ~STREAM_PAUSED;
    return AHANDLE_OK;
}

intptr_t Ahandle_Start(VQAPlayer* player)
{
    Guard lock(SlotLock);
    // A paused stream goes on in its old buffer; only otherwise is a new one made and primed.
    if ((Slot.Flags & STREAM_PAUSED) != 0) {
        return Ahandle_Resume(true);
    }
    IDirectSound* sound = Movie_Sound_Object();
    if (!Slot.Open || sound == nullptr || player->Config.SoundBlockSize <= 0) {
        return AHANDLE_FAIL;
    }
    if (Slot.Buffer != nullptr) {
        Slot.Buffer->Release();
        Slot.Buffer = nullptr;
    }
    // Two blocks, so that one half can be filled while the other plays.
    Slot.BufferSize = 2 * uint32_t(player->Config.SoundBlockSize);
    Slot.Format = WAVEFORMATEX();
    Slot.Format.wFormatTag = WAVE_FORMAT_PCM;
    Slot.Format.nChannels = Slot.Channels;
    Slot.Format.nSamplesPerSec = Slot.Rate;
    Slot.Format.nBlockAlign = uint16_t(Block_Align());
    Slot.Format.nAvgBytesPerSec = Slot.Rate * Slot.Format.nBlockAlign;
    Slot.Format.wBitsPerSample = Slot.Bits;
    Slot.Desc = DSBUFFERDESC();
    Slot.Desc.dwFlags = BUFFER_FLAGS;
    Slot.Desc.dwBufferBytes = Slot.BufferSize;
    Slot.Desc.lpwfxFormat = &Slot.Format;
    if (sound->CreateSoundBuffer(&Slot.Desc, &Slot.Buffer, nullptr) != DS_OK) {
        Slot.Buffer = nullptr;
        return AHANDLE_FAIL;
    }
    // The two priming blocks go to the start and the middle, in order, even
    // when a stopped stream had moved on.
    Slot.NextWriteOffset = 0;
    Slot.LastWriteOffset = 0;
    // Each call delivers its block through the handler into Ahandle_Copy_Block while the lock is
    // held. With blocks of 4096 bytes they land at 0 and 4096.
    GetBlock(player);
    GetBlock(player);
    Slot.OutIndex = 0;
    // Both halves are full now, so the first half is the next to be refilled, once the cursor has
    // entered the second.
    Slot.NextWriteOffset = 0;
    Slot.BlocksPlayed = 0;
    Slot.Buffer->SetCurrentPosition(0);
    Slot.Volume = Voice_Volume_255();
    Apply_Volume(Slot.Volume);
    return Slot.Buffer->Play(0, 0, DSBPLAY_LOOPING) == DS_OK ? AHANDLE_OK : AHANDLE_FAIL;
}

intptr_t Ahandle_Copy_Block(VQAPlayer* player, const uint8_t* data, intptr_t bytes)
{
    if (data == nullptr || bytes <= 0) {
        return AHANDLE_FAIL;
    }
    Guard lock(SlotLock);
    // The voice volume is checked with every block, so a change made during the movie is heard
    // from the next delivery on.
    if (Slot.Buffer != nullptr) {
        const int32_t volume = Voice_Volume_255();
        if (volume != Slot.Volume) {
            Slot.Volume = volume;
            Apply_Volume(volume);
        }
    }
    const int32_t in = Slot.InIndex;
    // The entry has not been handed back yet; taking the new block would lose the address that
    // BlockDone still needs.
    if (Slot.BlockFull[in] != 0) {
        return AHANDLE_FAIL;
    }
    Slot.BlockData[in] = data;
    Slot.BlockSize[in] = uint32_t(bytes);
    Slot.BlockFull[in] = 1;
    if (Slot.Buffer != nullptr) {
        void* part1 = nullptr;
        void* part2 = nullptr;
        uint32_t bytes1 = 0;
        uint32_t bytes2 = 0;
        const uint32_t region = std::min(uint32_t(player->Config.SoundBlockSize), Slot.BufferSize);
        if (Slot.Buffer->Lock(Slot.NextWriteOffset, region, &part1, &bytes1, &part2, &bytes2, 0) == DS_OK) {
            // A block larger than the region is cut to it; a short last block
            // leaves silence behind it rather than older sound.
            const uint8_t silence = Slot.Bits == 8 ? 0x80 : 0x00;
            const uint32_t first = std::min(uint32_t(bytes), bytes1);
            std::memcpy(part1, data, first);
            std::memset(static_cast<uint8_t*>(part1) + first, silence, bytes1 - first);
            // DirectSound returns a second part when the locked region runs past the end of the
            // buffer and goes on at its start.
            if (part2 != nullptr) {
                const uint32_t second = std::min(uint32_t(bytes) - first, bytes2);
                std::memcpy(part2, data + first, second);
                std::memset(static_cast<uint8_t*>(part2) + second, silence, bytes2 - second);
            }
            Slot.Buffer->Unlock(part1, bytes1, part2, bytes2);
            Slot.LastWriteOffset = Slot.NextWriteOffset;
            Slot.NextWriteOffset += uint32_t(bytes);
            // Wraps after the second half: with blocks of 4096 the offsets run 0, 4096, 0.
            if (Slot.NextWriteOffset >= Slot.BufferSize) {
                Slot.NextWriteOffset = 0;
            }
        }
    }
    Slot.InIndex = 1 - Slot.InIndex;
    return AHANDLE_OK;
}

intptr_t Ahandle_Close()
{
    Mono_Printf("Closing VQ audio handler\n");
    uint32_t timer = 0;
    bool was_open = false;
    {
        Guard lock(SlotLock);
        was_open = Slot.Open;
        // With the buffer gone, a timer call that still comes in finds nothing to refill.
        if (was_open && Slot.Buffer != nullptr) {
            Mono_Printf("Stop_Audio_Handler\n");
            Stop_Stream();
        }
        timer = Slot.Timer;
    }
    if (was_open) {
        // Not under the lock: the timer's last call may be waiting for it.
        Mono_Printf("Calling timeKillEvent\n");
        timeKillEvent(timer);
        Mono_Printf("Calling timeEndPeriod\n");
        timeEndPeriod(AHANDLE_TIMER_PERIOD);
        Guard lock(SlotLock);
        // The slot is freed only after the timer has ended, so no new stream can take it while the
        // old timer still runs.
        Slot.Open = false;
        Slot.Timer = 0;
        Mono_Printf("Deleting the critical section object\n");
    }
    Mono_Printf("VQ audio handler closed OK\n");
    return AHANDLE_OK;
}

}  // namespace

intptr_t Ahandle_Handler(VQAPlayer* player, int32_t op, intptr_t a1, intptr_t a2)
{
    switch (op) {
    case VQA_SOUND_NONE:
        if (player != nullptr) {
            // Without sound the player runs on the program's clock, which counts 60 ticks a
            // second.
            player->Config.ClockReader = Ahandle_Plain_Clock;
            player->Config.ClockRate = 60;
        }
        return AHANDLE_OK;
    case VQA_SOUND_OPEN:
        return Ahandle_Open(player, reinterpret_cast<const VQASoundStream*>(a1), a2);
    case VQA_SOUND_CLOSE:
        return Ahandle_Close();
    case VQA_SOUND_START:
        return player != nullptr ? Ahandle_Start(player) : AHANDLE_FAIL;
    case VQA_SOUND_BLOCK:
        return player != nullptr ? Ahandle_Copy_Block(player, reinterpret_cast<const uint8_t*>(a1), a2)
                                 : AHANDLE_FAIL;
    case VQA_SOUND_PAUSE: {
        Guard lock(SlotLock);
        if (Slot.Buffer != nullptr) {
            Slot.Buffer->Stop();
        }
        // Set even when there is no buffer; until it is cleared the clock stands still and the
        // timer refills nothing.
        Slot.Flags |= STREAM_PAUSED;
        return AHANDLE_OK;
    }
    case VQA_SOUND_STOP: {
        Guard lock(SlotLock);
        Stop_Stream();
        return AHANDLE_OK;
    }
    case AHANDLE_OP_RESUME:
        return Ahandle_Resume(true);
    // Operations not handled here count as done.
    default:
        return AHANDLE_OK;
    }
}

uint32_t Ahandle_Plain_Clock(VQAPlayer* /*player*/)
{
    return Ticks_Since();
}

uint32_t Ahandle_Clock(VQAPlayer* player)
{
    Guard lock(SlotLock);
    // A paused stream repeats its last time. This also answers for a null player before it is used
    // below.
    if ((Slot.Flags & STREAM_PAUSED) != 0 || player == nullptr) {
        Mono_Printf("Ahandle: Paused %ld\n", long(Slot.Time));
        return Slot.Time;
    }
    const uint32_t now = Ticks_Since() - Slot.PauseAdjust;
    const int64_t block = player->Config.SoundBlockSize;
    int64_t played = int64_t(Slot.BlocksPlayed) * block;
    uint32_t cursor = 0;
    if (Slot.Buffer != nullptr && Slot.Buffer->GetCurrentPosition(&cursor, nullptr) == DS_OK) {
        const uint32_t half = Slot.BufferSize / 2;
        // The cursor is turned into a distance from the start of the current block. After a write
        // to the second half the first one plays, so the cursor counts as it is. After a write at
        // 0 the second half plays: with blocks of 4096, one block played and the cursor at 5000,
        // the sum is 4096 + 904 = 5000. A cursor of 100 has already wrapped before the timer
        // counted the block, giving 4096 + 4096 + 100 = 8292.
        if (Slot.LastWriteOffset != 0) {
            played += cursor;
        } else if (cursor >= half) {
            played += cursor - half;
        } else if (played > 0) {
            played += half + cursor;
        }
    }
    // Every underrun played a block of silence that carries no movie sound.
    played = std::max<int64_t>(played - block * player->Sound_Underruns(), 0);
    if (played > 0 && played <= int64_t(Slot.LastPlayed)) {
        // The cursor has not moved: go on with the program's clock.
        if (int32_t(now - Slot.LastClock) > 0) {
            Slot.Time += now - Slot.LastClock;
            Slot.LastClock = now;
        }
        return Slot.Time;
    }
    Slot.LastPlayed = uint32_t(played);
    Slot.LastClock = now;
    const uint32_t align = Block_Align();
    // Bytes become samples, then 1/60 s ticks: 44100 bytes of 16-bit mono at 22050 Hz are 22050
    // samples, or 60 ticks.
    const int64_t time = align != 0 && Slot.SoundRate != 0 ? played / align * 60 / Slot.SoundRate : 0;
    const int64_t latency = player->Config.LatencyAdjust;
    // Time shorter than the latency gives 0, as the unsigned result would otherwise wrap to a huge
    // value.
    Slot.Time = uint32_t(time < latency ? 0 : time - latency);
    return Slot.Time;
}

void Ahandle_Timer_Proc(uint32_t id, uint32_t /*message*/, uintptr_t user, uintptr_t /*reserved1*/,
                        uintptr_t /*reserved2*/)
{
    auto* player = reinterpret_cast<VQAPlayer*>(user);
    // A call that comes while the previous one still runs does nothing.
    if (++Busy == 1) {
        Guard lock(SlotLock);
        uint32_t status = 0;
        // The number must match the slot's timer, so a late call from the timer of an earlier
        // stream does nothing.
        if ((Slot.Flags & STREAM_PAUSED) == 0 && Slot.Buffer != nullptr && Slot.Timer == id &&
            Slot.Buffer->GetStatus(&status) == DS_OK && (status & (DSBSTATUS_PLAYING | DSBSTATUS_LOOPING)) != 0) {
            bool restart = false;
            uint32_t cursor = 0;
            // A lost buffer has lost its sound too. It is restored and rewound, and with both
            // offsets at 0 the next block is written where play begins again.
            if (Slot.Buffer->GetCurrentPosition(&cursor, nullptr) == DSERR_BUFFERLOST) {
                Slot.Buffer->Restore();
                Slot.Buffer->Stop();
                Slot.Buffer->SetCurrentPosition(0);
                cursor = 0;
                Slot.LastWriteOffset = 0;
                Slot.NextWriteOffset = 0;
                restart = true;
            }
            const uint32_t half = Slot.BufferSize / 2;
            // True when the half to be written next is not the one playing. With halves of 4096, a
            // next offset of 4096 waits for a cursor below it, and a next offset of 0 for a cursor
            // at 4096 or beyond.
            if (restart || cursor < Slot.NextWriteOffset || (cursor >= half && Slot.NextWriteOffset == 0)) {
                BlockDone(player, Slot.BlockData[Slot.OutIndex]);
                ++Slot.BlocksPlayed;
                // The entry must be free before GetBlock is called, as the delivery may go into
                // this same entry and is refused while it is full.
                Slot.BlockFull[Slot.OutIndex] = 0;
                GetBlock(player);
                const int32_t next = (Slot.OutIndex + 1) % 2;
                // Steps only to an entry that holds a block; when the player had none to give, the
                // index may stay where it is.
                if (Slot.BlockFull[next] != 0) {
                    Slot.OutIndex = next;
                }
                // Tested again because the player's functions can come back through the handler
                // and stop the stream; the lock lets the same thread in.
                if (restart && Slot.Buffer != nullptr) {
                    Slot.Buffer->Play(0, 0, DSBPLAY_LOOPING);
                }
            }
        }
    }
    // Runs on every path, including the calls that did nothing, or no later call would ever find
    // the count at 1.
    --Busy;
}

void Ahandle_Pause_Stream()
{
    Guard lock(SlotLock);
    // Unlike the handler's pause operation, this marks the stream as paused only when there is a
    // buffer to stop.
    if (Slot.Open && Slot.Buffer != nullptr) {
        Slot.Buffer->Stop();
        Slot.Flags |= STREAM_PAUSED;
    }
}

void Ahandle_Resume_Stream()
{
    // The clock is not adjusted, so the ticks of the pause stay in the program's clock.
    Ahandle_Resume(false);
}

uint32_t Ahandle_Timer_Event()
{
    Guard lock(SlotLock);
    // Also 0 while an open is still waiting for its timer.
    return Slot.Open ? Slot.Timer : 0;
}
