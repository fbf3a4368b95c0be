#pragma once
#include <cstdint>
#include <vector>

#include "graphics/movie/vqa/vqa_audio.h"
#include "graphics/movie/vqa/vqa_loader.h"
#include "graphics/movie/vqa/vqa_settings.h"
#include "graphics/movie/vqa/vqa_sound_ring.h"
#include "graphics/movie/vqa/vqa_unpack.h"

// Player state flags.
enum : uint32_t {
    VQAPLAY_DRAW_DONE = 2,
    VQAPLAY_LOAD_DONE = 4,
    VQAPLAY_STARTED = 8,
    VQAPLAY_TARGET = 16,
    VQAPLAY_PAUSED = 64,
    VQAPLAY_WAITING = 512,     // waiting for the sound ring to refill
    VQAPLAY_REFILLED = 1024,
    VQAPLAY_HELD = 2048,       // the clock was held back to the frames
    VQAPLAY_SOUND_DUE = 4096,  // the sound starts once its first block is full
};

// Drawer flags of one play step.
enum : uint32_t {
    VQADRW_SKIP = 2,     // choose a frame without drawing it
    VQADRW_FORCE = 4,    // show a frame now
    VQADRW_HOLD = 8,     // the drawer stays on the frame shown
    VQADRW_REDRAW = 16,  // show the last frame again
    VQADRW_REPEAT = 32,  // the frame shown was shown before
};

// What the player knows of the frame in each buffer.
struct VQAFrameInfo {
    int32_t Previous = -1;  // frame loaded into the buffer before this one
    int32_t JumpFrom = -1;  // last frame of the pass a loop jump left, until the clock follows
    int32_t Loop = -1;      // loop playing when the frame was loaded
};

// One playing movie: the frame loader with the caller's callbacks, the
// clock, the drawer and the sound ring. Made by VQA_Open in memory from the
// settings' memory handler; the entry points below are its interface.
class VQAPlayer : public VQALoader {
public:
    VQAPlayer() = default;
    ~VQAPlayer() override;

    // Public block.
    uint16_t Version = 0;
    uint16_t ImageWidth = 0;
    uint16_t ImageHeight = 0;
    uint8_t* ImageBuffer = nullptr;  // the picture buffer last given to VQA_SetDrawBuffer
    uint16_t ColorMode = 0;
    uint16_t MovieFrameRate = 0;
    uint32_t FrameCount = 0;
    uint32_t FramesLoaded = 0;
    uint32_t FramesDrawn = 0;
    uint32_t FramesDropped = 0;
    int32_t StartTime = 0;  // 1/60 s
    int32_t StopTime = 0;   // at the stop or the pause
    int32_t LastStatTime = -1;
    uint32_t MaxInterval = 0;  // largest StatClock difference between two play calls
    uint32_t MemoryUsed = 0;
    uint32_t HandlerSlot = 0;  // for the sound handler's use
    VQASoundFormat SoundFormat{};
    uint32_t Sound_Underruns() const { return Ring.Underruns(); }

    VQASettings Config;
    char Name[32] = {};

    // Playback range.
    int32_t LoopNum = -1;
    int32_t LoopRepeats = 0;  // -1 forever
    int32_t RangeStart = -1;
    int32_t RangeEnd = -1;
    int32_t QueuedStart = -1;
    int32_t QueuedEnd = -1;
    int32_t QueuedCount = 0;
    int32_t QueuedLoop = -1;

    int64_t ClockOffset = 0;
    uint32_t State = 0;
    uint8_t* OwnBuffer = nullptr;

    // Drawer.
    VQAFrameBuffer* DrawFrame = nullptr;
    VQAFrameBuffer* ShowFrame = nullptr;  // chosen by the drawer for the flip step
    uint32_t DrawFlags = 0;
    int32_t LastShown = -1;
    uint32_t FramesNotReady = 0;
    std::vector<VQAFrameInfo> Info;

    // Picture target.
    uint8_t* TargetBuffer = nullptr;
    int32_t TargetWidth = 0;
    int32_t TargetHeight = 0;
    int32_t TargetX = 0;
    int32_t TargetY = 0;
    int64_t TargetOffset = 0;  // bytes to (x, y)

    // Loop cache.
    uint8_t* Cache = nullptr;
    int32_t CacheSize = 0;
    int64_t CacheBase = 0;
    int32_t CacheFilled = 0;
    int32_t CacheRead = 0;
    int32_t CacheLoop = -1;
    int32_t CacheFirst = -1;
    int32_t CacheLast = -1;
    bool CacheReading = false;  // the stream is the cache for this read
    bool CacheFrame = false;    // the frame under way comes from the cache

    // Sound.
    VQASoundRing Ring;
    VQAADPCMState ADPCM;
    bool SoundOpen = false;
    enum : int32_t { SOUND_STOPPED, SOUND_PLAYING, SOUND_PAUSED };
    int32_t SoundState = SOUND_STOPPED;
    bool PrimingSound = false;  // sound without room is dropped, not waited for

    VQAUnpacker Plain = UnVQ_Nothing;
    VQAUnpacker RunLength = UnVQ_Nothing;

    // Loader bookkeeping of the player.
    int32_t SlotCount = 0;
    int32_t LastLoaded = -1;     // frame last loaded into a buffer
    uint32_t JumpNotice = 0;     // VQAFRM_LOOPED or VQAFRM_QUEUED for the next frame loaded
    uint32_t JumpSkip = 0;       // skip set of the frame a loop jump reads
    bool StreamOpen = false;

    // Opening and buffers.
    int32_t Open(const char* name);
    void Shut_Down();
    void Reset();
    int32_t Set_Stop_Frame(int32_t frame);
    int32_t Set_Draw_Buffer(uint8_t* buffer, int32_t width, int32_t height, int32_t x, int32_t y);

    // Playback.
    int32_t Play(int32_t mode, uint32_t flags);
    int32_t Seek(int32_t frame);
    int32_t Set_Loop_Range(int32_t start, int32_t end, int32_t count, int32_t mode, int32_t loop);

    // Clock in 1/60 s.
    int32_t Get_Time() const;
    void Set_Clock(int64_t time);

    // Frame rates in force.
    int32_t Frame_Rate() const;
    int32_t Draw_Rate() const;

protected:
    bool Stream_Read(void* buffer, int32_t bytes) override;
    bool Stream_Seek(int64_t offset, int32_t origin) override;
    void* Allocate(int32_t bytes) override;
    void Free(void* block) override;
    int32_t Codebook_Slots() override;
    int32_t Alloc_Buffers() override;
    int32_t Sound_Chunk(uint32_t tag, uint32_t size) override;
    int32_t Movie_Ended(uint32_t skip) override;

private:
    struct Block {
        void* Address;
        int32_t Bytes;
    };

    intptr_t Memory(int32_t op, intptr_t a1, intptr_t a2);
    intptr_t Stream(int32_t op, intptr_t a1, intptr_t a2);
    intptr_t Event(int32_t op, intptr_t a1, intptr_t a2);
    bool File_Seek(int64_t offset);
    int32_t Alloc_Sound();
    int32_t Alloc_Loop_Cache();
    int32_t Open_Sound();
    int32_t Place_Sound(uint32_t tag, uint32_t size);
    int32_t Read_State(uint32_t size);
    int32_t Preload();
    void Release_Own();

    // Sound stream.
    void Sound_Start();
    void Sound_Pause();
    void Sound_Stop();
    void Start_Sound_When_Ready();
    static void Deliver_Block(void* context, const uint8_t* data, int32_t bytes);

    // Reading.
    int32_t Load_Step(uint32_t skip);
    int32_t Read_Frame(uint32_t skip);
    int32_t Loop_Check(uint32_t& extra);
    int32_t Cache_Step();
    int64_t Frame_Offset(int32_t frame) const;
    int64_t Frame_Size(int32_t frame);
    void Position_Loader(int32_t frame);
    bool Rebuild_Frame(int32_t frame) const;
    int32_t Group_Of(int32_t frame) const;
    int32_t Group_Start(int32_t group) const;
    bool Slot_In_Use(const VQACodebookSlot* slot) const;
    void Drop_Pieces();
    int32_t Palette_Frame(int32_t frame) const;
    int32_t Load_Seek_Palette(int32_t frame, bool restart);
    int32_t Seek_To_Frame(int32_t frame, bool reset_sound, bool prime, bool& stays);
    void Free_Frames(bool keep_palette);
    VQAFrameInfo& Info_Of(const VQAFrameBuffer* frame);

    // Showing.
    int32_t Setup_Target();
    int64_t Due(int64_t frame) const;
    int32_t Wanted() const;
    bool Is_Due(int64_t frame) const;
    void Follow_Jump(VQAFrameBuffer* frame);
    int32_t Step_Back();
    int32_t Select_Frame();
    int32_t Drawer();
    int32_t Flip();
    int32_t Drop(VQAFrameBuffer* frame);
    void Deliver_Notices(VQAFrameBuffer& frame);
    void Deliver_Palette(VQAFrameBuffer& frame);
    void Draw_Frame(VQAFrameBuffer& frame);
    static void Release(VQAFrameBuffer& frame);
    bool Has_Sound() const;
    bool Wide() const;

    std::vector<Block> Blocks;
    std::vector<int32_t> GroupStarts;  // group starts after group 0, from the "CINF" table
    uint8_t* SoundMemory = nullptr;
    uint8_t* SoundExtra = nullptr;
};

// The entry points. Results: VQAERR_NONE on success, VQAERR_EOF at the end
// of the movie, the other VQAERR_* codes of vqa_result.h on failure.
int32_t VQA_Open(const char* name, const VQASettings* settings, VQAPlayer** player);
void VQA_Close(VQAPlayer* player);
// Mode 0 plays on, 1 takes one step, 2 pauses, 3 plays and stops. Flags: 1
// do not draw this step's frame (the next one is then due two frames after
// the last shown), 2 show a frame now or, paused, redraw the last. Returns
// the frame shown, or a result.
int32_t VQA_Play(VQAPlayer* player, int32_t mode, uint32_t flags = 0);
int32_t VQA_SeekFrame(VQAPlayer* player, int32_t frame);
// Mode 0 loops the range from now on, 1 queues it behind the current range,
// 2 jumps to it now; a negative count repeats it until another is set.
int32_t VQA_SetLoopRange(VQAPlayer* player, int32_t start, int32_t end, int32_t count, int32_t mode);
int32_t VQA_PlayLoop(VQAPlayer* player, int32_t loop, int32_t count, int32_t mode);
int32_t VQA_SetStopFrame(VQAPlayer* player, int32_t frame);
int32_t VQA_SetDrawBuffer(VQAPlayer* player, uint8_t* buffer, int32_t width, int32_t height, int32_t x, int32_t y);
int32_t VQA_SetUnVQ(VQAPlayer* player, VQAUnpacker plain, VQAUnpacker run_length);
void VQA_Reset(VQAPlayer* player);
int32_t VQA_GetTime(const VQAPlayer* player);
int32_t VQA_GetBlockInfo(const VQAPlayer* player, int32_t* width, int32_t* height, int32_t* color_mode);
int32_t VQA_GetDisplaySize(const VQAPlayer* player, int32_t* width, int32_t* height);
int32_t VQA_GetXYPos(const VQAPlayer* player, int32_t* x, int32_t* y);
uint16_t VQA_GetLoopCount(const VQAPlayer* player);
const char* VQA_Version();
const char* VQA_IDString();
