/*
 * Sets up, feeds and shuts down a movie player whose memory, file access, sound and clock all go
 * through handlers in its settings. VQA_Open builds the player in handler memory, and Open then
 * reads the header, opens the sound, checks the clock, prepares the loops and loads the first
 * frames. Sound chunks are decoded into a pending area, flushed into the ring and passed block by
 * block to the sound handler. The ring points into memory the player allocates, so it is detached
 * before that memory is freed. Times are in sixtieths of a second.
 */
#include "graphics/movie/vqa/vqa_player.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "foundation/byte_order.h"
#include "graphics/movie/vqa/vqa_chunk.h"
#include "graphics/movie/vqa/vqa_result.h"

namespace {

// Sizes are worked out in 64 bits and compared with this before they are narrowed to 32.
constexpr int64_t SIZE_LIMIT = INT32_MAX / 4;

// Plain function given to the sound handler inside VQASoundStream, as is Block_Done_Of, so the
// handler can work the ring without knowing the player's class. A null player gives block 0.
int32_t Get_Block_Of(VQAPlayer* player)
{
    return player != nullptr ? player->Ring.Get_Block() : 0;
}

int32_t Block_Done_Of(VQAPlayer* player, const void* data)
{
    return player != nullptr ? player->Ring.Block_Done(data) : VQAERR_NO_BLOCK_OUT;
}

}  // namespace

VQAPlayer::~VQAPlayer()
{
    Ring.Detach();
    Free_Buffers();
    Release_Own();
}

// There is no null check here or in Stream: VQA_Open puts default handlers in place before
// anything calls them.
intptr_t VQAPlayer::Memory(int32_t op, intptr_t a1, intptr_t a2)
{
    return Config.MemoryHandler(this, op, a1, a2);
}

intptr_t VQAPlayer::Stream(int32_t op, intptr_t a1, intptr_t a2)
{
    return Config.StreamHandler(this, op, a1, a2);
}

// The event handler is optional. Without one the answer is 0, which Draw_Frame takes as no locked
// buffer and so uses its own target.
intptr_t VQAPlayer::Event(int32_t op, intptr_t a1, intptr_t a2)
{
    return Config.EventHandler != nullptr ? Config.EventHandler(this, op, a1, a2) : 0;
}

// Reads from the loop cache while CacheReading is set, otherwise through the stream handler, where
// 0 means success. A read past the cached bytes fails as a whole and leaves the position alone.
bool VQAPlayer::Stream_Read(void* buffer, int32_t bytes)
{
    if (bytes < 0) {
        return false;
    }
    if (CacheReading) {
        if (int64_t{CacheRead} + bytes > CacheFilled) {
            return false;
        }
        std::memcpy(buffer, Cache + CacheRead, static_cast<size_t>(bytes));
        CacheRead += bytes;
        return true;
    }
    return bytes == 0 || Stream(VQA_STREAM_READ, reinterpret_cast<intptr_t>(buffer), bytes) == 0;
}

bool VQAPlayer::Stream_Seek(int64_t offset, int32_t origin)
{
    if (CacheReading) {
        // Origin 0 is a place in the file, so the base of the cache is taken off: with CacheBase
        // 5000, offset 5200 becomes position 200. Other origins count from the current position.
        // The end of the cached data is a valid target.
        const int64_t target = origin == 0 ? offset - CacheBase : int64_t{CacheRead} + offset;
        if (target < 0 || target > CacheFilled) {
            return false;
        }
        CacheRead = static_cast<int32_t>(target);
        return true;
    }
    return Stream(VQA_STREAM_SEEK, origin, static_cast<intptr_t>(offset)) == 0;
}

// Moves the real stream even while reads come from the cache, and refuses a negative offset before
// the handler sees it.
bool VQAPlayer::File_Seek(int64_t offset)
{
    return offset >= 0 && Stream(VQA_STREAM_SEEK, 0, static_cast<intptr_t>(offset)) == 0;
}

// Returns zeroed memory, or null for a size of zero or less or when the handler has none. Each
// block is recorded with its size because the unlock call in Free has to pass the size back.
void* VQAPlayer::Allocate(int32_t bytes)
{
    if (bytes <= 0) {
        return nullptr;
    }
    void* block = reinterpret_cast<void*>(Memory(VQA_MEMORY_ALLOC, 0, bytes));
    if (block == nullptr) {
        return nullptr;
    }
    Memory(VQA_MEMORY_LOCK, reinterpret_cast<intptr_t>(block), bytes);
    std::memset(block, 0, static_cast<size_t>(bytes));
    Blocks.push_back({block, bytes});
    MemoryUsed += static_cast<uint32_t>(bytes);
    return block;
}

void VQAPlayer::Free(void* block)
{
    if (block == nullptr) {
        return;
    }
    const auto it = std::find_if(Blocks.begin(), Blocks.end(), [&](const Block& b) { return b.Address == block; });
    // The size must be fetched before the record is erased. A block that is not in the list is
    // still unlocked and freed, with size 0.
    const int32_t bytes = it != Blocks.end() ? it->Bytes : 0;
    if (it != Blocks.end()) {
        Blocks.erase(it);
    }
    Memory(VQA_MEMORY_UNLOCK, reinterpret_cast<intptr_t>(block), bytes);
    Memory(VQA_MEMORY_FREE, reinterpret_cast<intptr_t>(block), 0);
}

// Frees the memory the player allocated for sound, cache and picture. Buffers supplied in the
// settings are not touched. The pointers are cleared, so a second call, as when the destructor
// follows Shut_Down, finds nothing to free.
void VQAPlayer::Release_Own()
{
    Ring.Detach();
    for (uint8_t** own : {&SoundMemory, &SoundExtra, &Cache, &OwnBuffer}) {
        Free(*own);
        *own = nullptr;
    }
    CacheSize = 0;
    CacheFilled = 0;
    // This may have pointed into OwnBuffer, which is now gone.
    TargetBuffer = nullptr;
    ImageBuffer = nullptr;
}

// Asks for a ring to put samples into, not for an open stream; SoundOpen tracks the handler's
// side.
bool VQAPlayer::Has_Sound() const
{
    return (Config.Options & VQAOPT_SOUND) != 0 && Ring.Attached();
}

bool VQAPlayer::Wide() const
{
    return Header.ColorMode == VQA_COLOUR_16BIT || Header.ColorMode == VQA_COLOUR_MODE4;
}

// The settings win over the header. This rate decides which frame is wanted, while Draw_Rate
// decides when a frame is due and falls back to the header, not to this value.
int32_t VQAPlayer::Frame_Rate() const
{
    return Config.FrameRate > 0 ? Config.FrameRate : Header.FrameRate;
}

int32_t VQAPlayer::Draw_Rate() const
{
    return Config.DrawRate > 0 ? Config.DrawRate : Header.FrameRate;
}

// Works out how many codebooks can be needed at once when the settings give no number. With 10
// frame buffers and groups of 4 frames, k = (10 - 2) / 4 + 1 = 3, and two more make 5. A movie
// that is a single group needs just one.
int32_t VQAPlayer::Codebook_Slots()
{
    if (Config.CodebookBuffers > 0) {
        return Config.CodebookBuffers;
    }
    const int32_t parts = GroupSize;
    if (parts == Header.Frames) {
        return 1;
    }
    // Groups given by the table alone are counted as one frame each.
    const int32_t per = parts > 0 ? parts : 1;
    int32_t k = FrameBufferCount > 1 ? (FrameBufferCount - 2) / per + 1 : 0;
    if ((Config.Options & VQAOPT_LOOPS) != 0) {
        if (Loops.empty()) {
            // No loops are listed, so room is kept for a start and an end that both fall inside a
            // group.
            k += 2;
        } else {
            auto on_grid = [&](uint16_t frame, bool start) {
                if (parts > 0) {
                    // With groups of 4, a loop from 8 to 15 starts on a group but its end does
                    // not, which adds one slot.
                    return frame % parts == 0;
                }
                return std::any_of(Loops.begin(), Loops.end(), [&](const VQALoop& loop) {
                    const uint16_t f = start ? loop.Start : loop.End;
                    return std::any_of(Groups.begin(), Groups.end(), [&](const VQAGroupEntry& g) { return g.Frame == f; });
                });
            };
            const bool start_off =
                std::any_of(Loops.begin(), Loops.end(), [&](const VQALoop& l) { return !on_grid(l.Start, true); });
            const bool end_off =
                std::any_of(Loops.begin(), Loops.end(), [&](const VQALoop& l) { return !on_grid(l.End, false); });
            k += (start_off ? 1 : 0) + (end_off ? 1 : 0);
        }
    }
    return k + 2;
}

// Drops sound options the header does not support, lets the loader allocate its buffers, then
// builds the player's own tables beside them. The options must be settled first, because the sound
// memory depends on them. If the sound memory cannot be had, the loader's buffers are released
// again.
int32_t VQAPlayer::Alloc_Buffers()
{
    // The frame rate divides every time and sound size: a movie without
    // one cannot be played.
    if (!HeaderRead || Header.FrameRate == 0) {
        return VQAERR_NOMEM;
    }
    if ((Header.Flags & VQAHD_SOUND) == 0) {
        Config.Options &= ~VQAOPT_SOUND;
    }
    if (Header.Version >= 2 && (Header.Flags & VQAHD_ALT_SOUND) == 0) {
        Config.Options &= ~VQAOPT_ALT_SOUND;
    }
    FrameBufferCount = Config.FrameBuffers;
    const int32_t result = VQALoader::Alloc_Buffers();
    if (result != VQAERR_NONE) {
        return result;
    }
    SlotCount = 0;
    // The slots may form a ring, so the count stops on coming back to the first one as well as on
    // null.
    for (VQACodebookSlot* s = FirstSlot; s != nullptr && (SlotCount == 0 || s != FirstSlot); s = s->Next) {
        ++SlotCount;
    }
    Info.assign(static_cast<size_t>(FrameBufferCount), VQAFrameInfo{});
    DrawFrame = FirstFrame;
    GroupStarts.clear();
    for (const VQAGroupEntry& g : Groups) {
        if (g.Frame > 0) {
            GroupStarts.push_back(g.Frame);
        }
    }
    std::sort(GroupStarts.begin(), GroupStarts.end());
    if ((Config.Options & VQAOPT_SOUND) != 0 && Alloc_Sound() != VQAERR_NONE) {
        Free_Buffers();
        return VQAERR_NOMEM;
    }
    return VQAERR_NONE;
}

// Sizes the ring and the pending area from the sound format. All checks come before the first
// allocation. A buffer from the settings is used as the ring and must have room for the whole
// blocks counted here.
int32_t VQAPlayer::Alloc_Sound()
{
    const VQASoundFormat format = Header.Sound_Format((Config.Options & VQAOPT_ALT_SOUND) != 0);
    const int64_t per_second = int64_t{format.Bits / 8} * format.Rate * format.Channels;
    const int64_t block = Config.SoundBlockSize;
    if (block <= 0 || block > SIZE_LIMIT) {
        return VQAERR_NOMEM;
    }
    // A size of -1 means one and a half seconds, cut to whole blocks. Mono 16-bit sound at 22050
    // has 44100 bytes a second, so with blocks of 4096 the 66150 bytes become 16 blocks, or 65536.
    // A block longer than that leaves zero blocks and is refused below.
    const int64_t ring = Config.SoundBufferSize != -1 ? Config.SoundBufferSize : (per_second / 2 + per_second) / block * block;
    const int64_t blocks = ring / block;
    // Room for two frames of sound and a little more: 44100 / 15 * 2 + 100 = 5980 bytes at 15
    // frames a second.
    const int64_t pending = per_second / Header.FrameRate * 2 + 100;
    if (blocks < 1 || blocks * block > SIZE_LIMIT || pending > SIZE_LIMIT) {
        return VQAERR_NOMEM;
    }
    const auto n = static_cast<int32_t>(blocks);
    const auto b = static_cast<int32_t>(block);
    const int64_t extra = VQASoundRing::Extra_Bytes(n, b, static_cast<int32_t>(pending));
    if (extra > SIZE_LIMIT) {
        return VQAERR_NOMEM;
    }
    uint8_t* data = Config.SoundBuffer;
    if (data == nullptr) {
        data = SoundMemory = static_cast<uint8_t*>(Allocate(n * b));
    }
    SoundExtra = static_cast<uint8_t*>(Allocate(static_cast<int32_t>(extra)));
    if (data == nullptr || SoundExtra == nullptr) {
        return VQAERR_NOMEM;
    }
    Ring.Attach(data, n, b, SoundExtra, static_cast<int32_t>(pending));
    Ring.Set_Deliver(Deliver_Block, this);
    Ring.Set_Sync((Config.Options & VQAOPT_SOUND_SYNC) != 0);
    return VQAERR_NONE;
}

// Makes the cache as large as the longest loop in the file, limited by the memory the handler
// reports. Having nothing to cache is not an error: the method then succeeds without a cache. A
// failed allocation is one.
int32_t VQAPlayer::Alloc_Loop_Cache()
{
    int64_t file_size = -1;
    if (Stream(VQA_STREAM_SIZE, reinterpret_cast<intptr_t>(&file_size), 0) != 0) {
        file_size = -1;
    }
    int64_t span = 0;
    for (const VQALoop& loop : Loops) {
        const int64_t first = Frame_Offset(loop.Start);
        // A loop's bytes end where the frame after it begins. For a loop that runs to the last
        // frame there is no such entry, so the file size is used; if that is unknown the loop adds
        // nothing.
        const int64_t end = loop.End + 1 < static_cast<int32_t>(FrameIndex.size()) ? Frame_Offset(loop.End + 1)
                                                                                  : file_size;
        if (first >= 0 && end > first) {
            span = std::max(span, end - first);
        }
    }
    int64_t available = -1;
    Memory(VQA_MEMORY_AVAILABLE, reinterpret_cast<intptr_t>(&available), 0);
    // If the handler does not report the available memory, the file size is the limit.
    const int64_t limit = available >= 0 ? available : file_size;
    const int64_t size = std::min({span, limit, SIZE_LIMIT});
    if (size <= 0) {
        return VQAERR_NONE;
    }
    Cache = static_cast<uint8_t*>(Allocate(static_cast<int32_t>(size)));
    if (Cache == nullptr) {
        return VQAERR_NOMEM;
    }
    CacheSize = static_cast<int32_t>(size);
    return VQAERR_NONE;
}

void VQAPlayer::Deliver_Block(void* context, const uint8_t* data, int32_t bytes)
{
    auto* player = static_cast<VQAPlayer*>(context);
    if (player->Config.SoundHandler != nullptr) {
        player->Config.SoundHandler(player, VQA_SOUND_BLOCK, reinterpret_cast<intptr_t>(data), bytes);
    }
}

// Opens the handler's stream, or tells the handler that the movie plays without sound. The ring
// must already be attached, because the handler receives functions that work on it.
int32_t VQAPlayer::Open_Sound()
{
    if ((Config.Options & VQAOPT_SOUND) == 0) {
        if (Config.SoundHandler != nullptr) {
            // The handler may put its own clock into the settings now.
            Config.SoundHandler(this, VQA_SOUND_NONE, 0, 0);
        }
        return VQAERR_NONE;
    }
    if (Config.SoundHandler == nullptr) {
        return VQAERR_NOSOUND_HANDLER;
    }
    SoundFormat = Header.Sound_Format((Config.Options & VQAOPT_ALT_SOUND) != 0);
    if (!Ring.Attached()) {
        return VQAERR_AUDIO_STREAM;
    }
    // Lives only for the duration of the call, so a handler that needs the format or the functions
    // later must copy them.
    VQASoundStream stream{SoundFormat.Rate, SoundFormat.Channels, SoundFormat.Bits, 0, Get_Block_Of, Block_Done_Of};
    const intptr_t result =
        Config.SoundHandler(this, VQA_SOUND_OPEN, reinterpret_cast<intptr_t>(&stream), sizeof(VQASoundStream));
    // An answer of -1 is still accepted; only lower values count as failure.
    if (result < -1) {
        return VQAERR_AUDIO_STREAM;
    }
    SoundOpen = true;
    ADPCM = VQAADPCMState{};
    return VQAERR_NONE;
}

void VQAPlayer::Sound_Start()
{
    if (SoundOpen && SoundState != SOUND_PLAYING) {
        Config.SoundHandler(this, VQA_SOUND_START, 0, 0);
        SoundState = SOUND_PLAYING;
    }
    // Cleared even when nothing was started, so Start_Sound_When_Ready does not try again.
    State &= ~VQAPLAY_SOUND_DUE;
}

void VQAPlayer::Sound_Pause()
{
    if (SoundOpen && SoundState == SOUND_PLAYING) {
        Config.SoundHandler(this, VQA_SOUND_PAUSE, 0, 0);
        SoundState = SOUND_PAUSED;
    }
}

void VQAPlayer::Sound_Stop()
{
    // A paused stream is stopped too, so that nothing old is resumed.
    if (SoundOpen && SoundState != SOUND_STOPPED) {
        Config.SoundHandler(this, VQA_SOUND_STOP, 0, 0);
    }
    SoundState = SOUND_STOPPED;
}

void VQAPlayer::Start_Sound_When_Ready()
{
    // Until its first block is full (or all the sound is in), starting
    // would only play silence; a movie whose sound is shorter than a block
    // starts when the sound has ended.
    if ((State & VQAPLAY_SOUND_DUE) == 0 || (State & VQAPLAY_PAUSED) != 0 || !SoundOpen) {
        return;
    }
    if (Ring.Block_Full(0) || (Ring.Sound_Flags() & VQASND_ENDED) != 0) {
        Sound_Start();
    }
}

// Loads the ADPCM state for up to two channels, six bytes each: a 16-bit step index, then a 32-bit
// predictor. A chunk of 12 bytes sets both channels and one of 6 only the first; a larger one is
// refused before it can overrun the local buffer.
int32_t VQAPlayer::Read_State(uint32_t size)
{
    if (size > 12) {
        return VQAERR_READ;
    }
    uint8_t data[12] = {};
    if (!Read_Data(data, size)) {
        return VQAERR_READ;
    }
    for (int32_t c = 0; c < 2 && int64_t{c} * 6 + 6 <= size; ++c) {
        ADPCM.Channel[c].StepIndex32 = Read_LE16(data + c * 6);
        ADPCM.Channel[c].Predictor = static_cast<int32_t>(Read_LE32(data + c * 6 + 2));
    }
    return VQAERR_NONE;
}

// Takes a sound chunk if it belongs to the chosen track and passes over it otherwise. The state
// chunk counts as part of the main track.
int32_t VQAPlayer::Sound_Chunk(uint32_t tag, uint32_t size)
{
    const bool alternate = (Config.Options & VQAOPT_ALT_SOUND) != 0;
    if (!Has_Sound()) {
        return Pass_Over(size);
    }
    if (tag == VQA_TAG_SN2J) {
        return alternate ? Pass_Over(size) : Read_State(size);
    }
    if (alternate ? !VQA_Is_Alternate_Track(tag) : !VQA_Is_Main_Track(tag)) {
        return Pass_Over(size);
    }
    // The pending area has room for one chunk, so the previous one must reach the ring before this
    // one is read. VQAERR_SLEEPING means the ring is still full. While priming, the old samples
    // are dropped instead of waited for.
    int32_t result = Ring.Flush();
    if (result == VQAERR_SLEEPING && PrimingSound) {
        Ring.Drop_Pending();
        result = VQAERR_NONE;
    }
    if (result != VQAERR_NONE) {
        return result;
    }
    return Place_Sound(tag, size);
}

// Decodes one chunk. The last letter of the tag gives the encoding: '0' is raw, '1' is
// delta-packed for 8-bit sound with a four-byte header, and anything else is treated as ADPCM for
// 16-bit sound. Packed formats that do not match the sample size are passed over.
int32_t VQAPlayer::Place_Sound(uint32_t tag, uint32_t size)
{
    auto pass = [&] { return Pass_Over(size); };
    const char encoding = static_cast<char>(tag >> 24);
    const bool stereo = SoundFormat.Channels == 2;
    int64_t decoded = 0;
    uint32_t packed = size;  // bytes that follow what is read here
    uint16_t unpacked = 0;
    uint16_t declared = 0;
    if (encoding == '0') {
        decoded = size;
    } else if (encoding == '1') {
        uint8_t head[4];
        if (size < 4) {
            return VQAERR_READ;
        }
        if (SoundFormat.Bits != 8) {
            return pass();
        }
        if (!Stream_Read(head, 4)) {
            return VQAERR_READ;
        }
        unpacked = Read_LE16(head);
        declared = Read_LE16(head + 2);
        packed = size - 4;
        if (declared > packed) {
            return VQAERR_READ;
        }
        decoded = unpacked;
    } else {
        if (SoundFormat.Bits != 16) {
            return pass();
        }
        // ADPCM grows to four times its size: 1000 mono bytes become 4000. In stereo an odd byte
        // at the end gives no samples, so 1001 bytes also become 500 * 8 = 4000.
        decoded = stereo ? int64_t{size / 2} * 8 : int64_t{size} * 4;
    }

    // Where the packed bytes wait and the samples go: the pending buffer, or
    // for a first chunk too large for it the start of the empty ring.
    uint8_t* out = Ring.Pending_Area();
    int64_t room = Ring.Pending_Room();
    bool direct = false;
    if (decoded > Ring.Pending_Size()) {
        // The packed bytes lie behind the samples; stereo ADPCM needs half
        // its packed size more to be decoded in place.
        const int64_t need = decoded + (encoding == '2' && stereo ? size / 2 + 2 : 0);
        // Decoding straight into the ring overwrites it from its start, so this is limited to a
        // write position of 0 and a chunk that fits entirely.
        if (Ring.Write_Position() != 0 || need > Ring.Size()) {
            return VQAERR_READ;
        }
        if (!Ring.Can_Place_Direct()) {
            if (!PrimingSound) {
                return VQAERR_SLEEPING;
            }
            return pass();
        }
        out = const_cast<uint8_t*>(Ring.Data_Start());
        room = Ring.Size();
        direct = true;
    }
    if (VQA_Rounded(packed) > room) {
        return VQAERR_READ;
    }
    // The pad byte of an odd chunk lands in the tail too.
    uint8_t* tail = out + (room - VQA_Rounded(packed));
    if (encoding == '0') {
        if (!Read_Data(out, size)) {
            return VQAERR_READ;
        }
    } else {
        if (!Read_Data(tail, packed)) {
            return VQAERR_READ;
        }
        if (encoding == '1') {
            // Equal sizes mean the samples were stored unpacked, so they are only moved to the
            // front.
            if (declared == unpacked) {
                std::memmove(out, tail, declared);
            } else {
                VQA_Delta_Decode(tail, declared, out, unpacked);
            }
        } else {
            VQA_ADPCM_Decode(tail, static_cast<int32_t>(size), stereo, ADPCM, out);
        }
    }
    // Samples decoded in the ring only need to be counted in. Pending ones wait for the next
    // Flush.
    if (direct) {
        Ring.Commit_Direct(static_cast<int32_t>(decoded));
    } else {
        Ring.Set_Pending(static_cast<int32_t>(decoded));
    }
    return VQAERR_NONE;
}

// Ends the sound once. If the ring is still full it returns VQAERR_SLEEPING and has to be called
// again, so that the samples still pending are not lost. The ENDED flag also lets
// Start_Sound_When_Ready start a sound shorter than one block.
int32_t VQAPlayer::Movie_Ended(uint32_t skip)
{
    if (!Has_Sound() || (skip & VQA_SKIP_SOUND) != 0 || (Ring.Sound_Flags() & VQASND_ENDED) != 0) {
        return VQAERR_NONE;
    }
    // Either track ends here, so that the handler hears the last partial
    // block and then the end instead of endless silence.
    if (Ring.Flush() == VQAERR_SLEEPING) {
        return VQAERR_SLEEPING;
    }
    Ring.Drop_Pending();
    Ring.End();
    return VQAERR_NONE;
}

// Takes one load step for each frame buffer before play begins. A full buffer set or a full ring
// is no failure here, and VQAERR_EOF simply means that the movie is short.
int32_t VQAPlayer::Preload()
{
    for (int32_t i = 0; i < FrameBufferCount; ++i) {
        const int32_t result = Load_Step(VQA_SKIP_LOOP_ENTRY);
        if (result == VQAERR_NONE) {
            ++FramesLoaded;
        } else if (result == VQAERR_EOF) {
            return VQAERR_EOF;
        } else if (result != VQAERR_NOBUFFER && result != VQAERR_SLEEPING) {
            return result;
        }
    }
    return VQAERR_NONE;
}

// Each step relies on the ones before it, and a failure returns at once without undoing them.
// VQA_Open then calls VQA_Close, which goes by StreamOpen and SoundOpen to see what has to be
// closed.
int32_t VQAPlayer::Open(const char* name)
{
    if (Stream(VQA_STREAM_OPEN, reinterpret_cast<intptr_t>(name), 0) != 0) {
        return VQAERR_OPEN;
    }
    StreamOpen = true;
    const size_t length = std::strlen(name);
    // Keeps the end of a long path: of 40 characters, the first 9 are left out.
    std::strncpy(Name, name + (length > 31 ? length - 31 : 0), 31);

    FrameBufferCount = Config.FrameBuffers;
    CodebookSlotCount = Config.CodebookBuffers;
    int32_t result = Read_Header();
    if (result != VQAERR_NONE) {
        return result;
    }
    Version = Header.Version;
    ImageWidth = Header.Width;
    ImageHeight = Header.Height;
    ColorMode = Header.ColorMode;
    MovieFrameRate = Header.FrameRate;
    FrameCount = Header.Frames;
    // Needs the header for the stop frame, and must run before the loop setup below, which uses
    // that frame.
    Reset();

    result = Open_Sound();
    if (result != VQAERR_NONE) {
        return result;
    }
    // VQA_Open has already checked both values, but the sound handler called by Open_Sound may
    // have changed the settings since.
    if (Config.ClockReader == nullptr) {
        return VQAERR_NOCLOCK;
    }
    if (Config.ClockRate <= 0) {
        return VQAERR_CLOCKRATE;
    }

    bool looped = false;
    if ((Config.Options & VQAOPT_LOOPS) != 0) {
        if ((Config.Options & VQAOPT_LOOP_CACHE) != 0 && !Loops.empty() && Alloc_Loop_Cache() != VQAERR_NONE) {
            return VQAERR_NOMEM;
        }
        if (Config.StartLoop >= 0) {
            if (VQA_PlayLoop(this, Config.StartLoop, Config.StartLoopCount, 2) != VQAERR_NONE) {
                return VQAERR_LOOP;
            }
            looped = true;
        } else if (StopFrame > 0) {
            if (Set_Loop_Range(0, StopFrame, 0, 0, -1) != VQAERR_NONE) {
                return VQAERR_LOOP;
            }
        } else {
            // A movie of one frame has no range to loop.
            RangeStart = 0;
            RangeEnd = StopFrame;
        }
    } else {
        RangeEnd = StopFrame;
    }
    VQA_Choose_Unpackers(Header, Config.DrawFlags, Plain, RunLength);

    if (!looped) {
        result = Preload();
        // A movie with fewer frames than buffers reaches its end here, which is fine.
        if (result != VQAERR_NONE && result != VQAERR_EOF) {
            return VQAERR_READ;
        }
    }
    return VQAERR_NONE;
}

// Stops and closes the sound before the ring and its memory go, since the handler may be taking
// blocks until then. The flags are cleared, so a second call closes neither the sound nor the
// stream again.
void VQAPlayer::Shut_Down()
{
    if (SoundOpen) {
        Sound_Stop();
        Config.SoundHandler(this, VQA_SOUND_CLOSE, 0, 0);
        SoundOpen = false;
    }
    Ring.Detach();
    Free_Buffers();
    Release_Own();
    if (StreamOpen) {
        Stream(VQA_STREAM_CLOSE, 0, 0);
        StreamOpen = false;
    }
}

// Puts counters, loop range and ring back to their starting values. Clearing State also forgets
// STARTED and TARGET, so the next Play sets the clock again and works out the target from the
// settings, replacing one given through VQA_SetDrawBuffer.
void VQAPlayer::Reset()
{
    // The handler's side of the ring is reset below: its thread must have
    // stopped; the next play call starts the sound again.
    Sound_Stop();
    FramesLoaded = 0;
    FramesDrawn = 0;
    StartTime = 0;
    StopTime = 0;
    StopFrame = Header.Frames - 1;
    RangeEnd = StopFrame;
    LoopNum = -1;
    RangeStart = -1;
    QueuedStart = QueuedEnd = -1;
    QueuedLoop = -1;
    QueuedCount = 0;
    LoopRepeats = 0;
    LastStatTime = -1;
    MaxInterval = 0;
    if (Ring.Attached()) {
        Ring.Reset_Play();
    }
    // Marks the loop cache as containing no loop; its memory is kept.
    CacheLoop = CacheFirst = CacheLast = -1;
    State = 0;
}

// Returns the previous stop frame, or VQAERR_NONE with nothing changed when the number is out of
// range. In a movie of 100 frames, 100 is accepted and stored as 99. With loops enabled the
// current range keeps its end.
int32_t VQAPlayer::Set_Stop_Frame(int32_t frame)
{
    if (frame < 1 || frame > static_cast<int32_t>(Header.Frames)) {
        return VQAERR_NONE;
    }
    const int32_t previous = StopFrame;
    // The frame count itself asks for the whole movie: past the last frame
    // there is nothing to read, and the sound must still be ended there.
    StopFrame = std::min(frame, Header.Frames - 1);
    if ((Config.Options & VQAOPT_LOOPS) == 0) {
        RangeEnd = StopFrame;
    }
    return previous;
}

// Converts the reader's ticks to sixtieths of a second: 2500 ticks at a rate of 1000 give 150, to
// which ClockOffset is added. The rate must be above zero, which Open makes sure of.
int32_t VQAPlayer::Get_Time() const
{
    const int64_t ticks = Config.ClockReader(const_cast<VQAPlayer*>(this));
    return static_cast<int32_t>(ClockOffset + ticks * 60 / Config.ClockRate);
}

// Moves the offset so that Get_Time gives the wanted time from now on. If the ticks stand at 150
// sixtieths, setting 40 makes the offset -110. The reader itself is not changed.
void VQAPlayer::Set_Clock(int64_t time)
{
    const int64_t ticks = Config.ClockReader(this);
    ClockOffset = time - ticks * 60 / Config.ClockRate;
}

// Creates a player in memory from the settings' handler, or from the heap by default. The settings
// are copied, but what they point to must outlive the player. The caller's pointer stays null
// unless everything succeeds, and a failed open is cleaned up here.
int32_t VQA_Open(const char* name, const VQASettings* settings, VQAPlayer** player)
{
    if (player == nullptr) {
        return VQAERR_NOSETTINGS;
    }
    *player = nullptr;
    if (settings == nullptr) {
        return VQAERR_NOSETTINGS;
    }
    if (settings->ClockReader == nullptr) {
        return VQAERR_NOCLOCK;
    }
    if (settings->ClockRate <= 0) {
        return VQAERR_CLOCKRATE;
    }
    const VQAHandler memory = settings->MemoryHandler != nullptr ? settings->MemoryHandler : VQA_Heap_Memory;
    // The handler gets a null player for this block because none exists yet; VQA_Close frees it
    // the same way.
    void* block = reinterpret_cast<void*>(memory(nullptr, VQA_MEMORY_ALLOC, 0, sizeof(VQAPlayer)));
    if (block == nullptr) {
        return VQAERR_NOMEM;
    }
    memory(nullptr, VQA_MEMORY_LOCK, reinterpret_cast<intptr_t>(block), sizeof(VQAPlayer));
    auto* p = new (block) VQAPlayer();
    p->Config = *settings;
    p->Config.MemoryHandler = memory;
    if (p->Config.StreamHandler == nullptr) {
        p->Config.StreamHandler = VQA_File_Stream;
    }
    p->MemoryUsed = sizeof(VQAPlayer);
    const int32_t result = name != nullptr ? p->Open(name) : VQAERR_OPEN;
    if (result != VQAERR_NONE) {
        VQA_Close(p);
        return result;
    }
    *player = p;
    return VQAERR_NONE;
}

void VQA_Close(VQAPlayer* player)
{
    if (player == nullptr) {
        return;
    }
    // Copied out first, because the settings are destroyed together with the player and the
    // handler is still needed to free the block.
    const VQAHandler memory = player->Config.MemoryHandler;
    player->Shut_Down();
    player->~VQAPlayer();
    memory(nullptr, VQA_MEMORY_UNLOCK, reinterpret_cast<intptr_t>(player), sizeof(VQAPlayer));
    memory(nullptr, VQA_MEMORY_FREE, reinterpret_cast<intptr_t>(player), 0);
}

void VQA_Reset(VQAPlayer* player)
{
    player->Reset();
}

int32_t VQA_SetStopFrame(VQAPlayer* player, int32_t frame)
{
    return player->Set_Stop_Frame(frame);
}

// Replaces the routines that Open chose. A null argument installs one that does nothing, so
// Draw_Frame has no null pointer to deal with.
int32_t VQA_SetUnVQ(VQAPlayer* player, VQAUnpacker plain, VQAUnpacker run_length)
{
    player->Plain = plain != nullptr ? plain : UnVQ_Nothing;
    player->RunLength = run_length != nullptr ? run_length : UnVQ_Nothing;
    return VQAERR_NONE;
}

int32_t VQA_GetTime(const VQAPlayer* player)
{
    return player->Get_Time();
}

// Writes through all three pointers without a check, so each must be valid.
int32_t VQA_GetBlockInfo(const VQAPlayer* player, int32_t* width, int32_t* height, int32_t* color_mode)
{
    *width = player->Header.BlockWidth;
    *height = player->Header.BlockHeight;
    *color_mode = player->Header.ColorMode;
    return VQAERR_NONE;
}

int32_t VQA_GetDisplaySize(const VQAPlayer* player, int32_t* width, int32_t* height)
{
    // If either clip measure is set, both values come from the clip; otherwise both come from the
    // header.
    const bool clip = player->ClipWidth != 0 || player->ClipHeight != 0;
    *width = clip ? static_cast<int32_t>(player->ClipWidth) : player->Header.Width;
    *height = clip ? static_cast<int32_t>(player->ClipHeight) : player->Header.Height;
    return VQAERR_NONE;
}

int32_t VQA_GetXYPos(const VQAPlayer* player, int32_t* x, int32_t* y)
{
    *x = player->Header.X;
    *y = player->Header.Y;
    return VQAERR_NONE;
}

uint16_t VQA_GetLoopCount(const VQAPlayer* player)
{
    return static_cast<uint16_t>(player->Loops.size());
}

const char* VQA_Version()
{
    return "5.0";
}

const char* VQA_IDString()
{
    return "VQA playback 5.0 (Sep 29 2000 16:56:25)";
}
