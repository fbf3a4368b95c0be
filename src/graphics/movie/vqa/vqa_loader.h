#pragma once
#include <cstdint>
#include <vector>

#include "graphics/movie/vqa/vqa_header.h"
#include "graphics/movie/vqa/vqa_result.h"
#include "graphics/movie/vqa/vqa_unpack.h"

// A movie file is a chain of chunks: a four-character tag (compared as one
// number, its bytes read little-endian; see VQA_Tag), the data size as a
// big-endian uint32, the data, and after data of odd size one pad byte that
// the size does not count. The file is one "FORM" chunk whose data begin
// with "WVQA"; then come the header part ("VQHD", the tables, and chunks the
// reader does not know, which it passes over) up to "FINF", the frame index,
// and after it each frame's chunks, ending at its pointer chunk or its frame
// container. Numbers inside chunk data are little-endian.
//
//   53 4E 44 30  00 00 00 05  01 02 03 04 05  00   56 50 54 30 ...
//   "SND0"       size 5       data            pad  next chunk: "VPT0"
//
// is read as tag VQA_TAG_SND0 with size 5; data and pad take 6 bytes, so
// the next chunk header starts 14 bytes on.
//
// The reader refuses as not a movie (VQAERR_NOTVQA) a file that does not
// begin with "FORM", a size other than 0 and "WVQA", or whose "VQHD" is not
// 42 bytes. It fails with VQAERR_READ on a header-part chunk or any chunk's
// data cut short, data larger than the buffer they go to, table sub-chunks
// out of their fixed order, a frame index shorter than the frame count, and
// in a frame container a sub-chunk that overruns it or is not a codebook,
// palette or pointer chunk; with VQAERR_SEEK on a chunk it cannot pass over.
// In the frame part, a chunk header cut short outside a container is the
// end (VQAERR_EOF).

class FileClass;

// What a frame read passes over (Load_Frame's skip set).
enum : uint32_t {
    VQA_SKIP_PALETTE = 1,
    VQA_SKIP_SOUND = 2,
    VQA_SKIP_POINTERS = 4,
    VQA_SKIP_PIECES = 8,        // codebook pieces
    VQA_SKIP_CODEBOOKS = 16,    // whole codebooks
    VQA_SKIP_LOOP_ENTRY = 32,   // loop-entry containers
};

// Codebook slot flags.
enum : uint32_t {
    VQACB_COMPRESSED = 2,  // LCW data not yet expanded
    VQACB_CONVERTED = 4,   // expanded into the converted-codebook buffer
    VQACB_NEW = 8,         // complete, not yet announced
};

// Frame buffer flags.
enum : uint32_t {
    VQAFRM_LOADED = 1,
    VQAFRM_KEY = 2,
    VQAFRM_PALETTE = 4,
    VQAFRM_PAL_COMPRESSED = 8,
    VQAFRM_PTR_COMPRESSED = 16,
    VQAFRM_RUN_LENGTH = 32,
    VQAFRM_PTR_EXPANDED = 64,  // pointers are in the decompressed-pointer buffer
    VQAFRM_SHOWN = 128,
    VQAFRM_LOOPED = 256,
    VQAFRM_QUEUED = 512,
    VQAFRM_CUSTOM = 1024,
    VQAFRM_REFILL = 2048,
};

constexpr int32_t VQA_PALETTE_AREA = 1016;

// One codebook of the ring. Compressed data stay in the slot (from
// CompOffset, CompSize bytes) and are expanded out of place.
struct VQACodebookSlot {
    uint8_t* Buffer = nullptr;
    VQACodebookSlot* Next = nullptr;
    VQACodebookSlot* Prev = nullptr;
    uint32_t Flags = 0;
    int32_t CompOffset = 0;
    int32_t CompSize = 0;
    int32_t Size = 0;  // bytes of the codebook; 0 while it is only compressed
};

// One frame of the read-ahead ring.
struct VQAFrameBuffer {
    uint8_t* Pointers = nullptr;  // pointer area
    VQACodebookSlot* Codebook = nullptr;
    uint8_t* Palette = nullptr;   // palette area, VQA_PALETTE_AREA bytes
    VQAFrameBuffer* Next = nullptr;
    VQAFrameBuffer* Prev = nullptr;
    uint32_t Flags = 0;
    uint32_t SavedFlags = 0;
    int32_t FrameNum = -1;
    int32_t PtrOffset = 0;    // pointer data start in the pointer area
    int32_t PtrSize = 0;      // bytes of pointer data as read
    int32_t PalOffset = 0;    // palette data start in the palette area
    int32_t PaletteSize = 0;  // bytes of palette data as read
};

struct VQAGroupEntry {
    uint16_t Frame;  // first frame of a group
    uint32_t Size;   // joined size of the codebook assembled in the group before it
};

struct VQALoop {
    uint16_t Start;
    uint16_t End;
};

struct VQAScheduleEntry {
    uint32_t Frame;
    uint32_t Tag;
};

// Stored data of one custom frame chunk.
struct VQACustomSlot {
    uint8_t* Data = nullptr;
    int32_t Frame = -1;
    int32_t Size = 0;
};

// A declared custom chunk type with its ring of slots.
struct VQACustomType {
    uint32_t Tag = 0;
    bool Scheduled = false;          // declared by "MFCT"
    uint32_t FramesPerInstance = 0;  // scheduled types only
    uint32_t MaxSize = 0;
    std::vector<VQACustomSlot> Slots;
    uint32_t NextSlot = 0;
};

// Reads a movie: its header part at open, then one frame per Load_Frame into
// a ring of frame buffers, joining codebooks in a ring of slots. The player
// derives from it and supplies the stream, memory and sound through the
// virtual hooks; the defaults read a FileClass, take memory from the heap and
// pass sound over. A class that overrides Allocate and Free calls
// Free_Buffers in its own destructor.
class VQALoader {
public:
    VQALoader() = default;
    VQALoader(const VQALoader&) = delete;
    VQALoader& operator=(const VQALoader&) = delete;
    virtual ~VQALoader();

    // Reads from the stream's start up to and including "FINF"; the buffers
    // are made when "FINF" is met. Returns VQAERR_NONE, or VQAERR_READ
    // (short read, bad sub-chunk), VQAERR_SEEK (failed skip), VQAERR_NOTVQA
    // (not a movie) or VQAERR_NOMEM (no buffers).
    int32_t Read_Header();

    // Reads the next frame, skipping what the skip set names. Returns
    // VQAERR_NONE (a frame was read), VQAERR_EOF (the end), VQAERR_NOBUFFER
    // (the buffer to fill is still loaded), VQAERR_SLEEPING (no room for
    // sound: call again), VQAERR_READ or VQAERR_SEEK.
    int32_t Load_Frame(uint32_t skip);

    // The frame's pointer data, LCW-expanded first when compressed; null
    // when they do not expand.
    const uint8_t* Frame_Pointers(VQAFrameBuffer& frame, int32_t& size);
    // The frame's codebook, expanded first when compressed; null when it does
    // not expand or is missing.
    const uint8_t* Frame_Codebook(VQAFrameBuffer& frame, int32_t& size);
    // The frame's palette (expanded at the start of its area when
    // compressed); null when the frame has none or it does not expand.
    const uint8_t* Frame_Palette(VQAFrameBuffer& frame, int32_t& size);
    // Draws the frame with plain or, for run-length pointers, run_length.
    // false when its pointers or codebook cannot be had.
    bool Unpack_Frame(VQAFrameBuffer& frame, uint8_t* destination, uint32_t width, VQAUnpacker plain,
                      VQAUnpacker run_length);
    // Empties a drawn frame's buffer for the loader.
    static void Release_Frame(VQAFrameBuffer& frame) { frame.Flags = 0; }

    void Free_Buffers();

    uint32_t Blocks_Per_Row() const { return Header.BlockWidth != 0 ? Header.Width / Header.BlockWidth : 0; }
    uint32_t Block_Rows() const { return Header.BlockHeight != 0 ? Header.Height / Header.BlockHeight : 0; }

    // Set before Read_Header. Read_Header sets StopFrame to the last frame.
    FileClass* File = nullptr;
    int32_t FrameBufferCount = 6;
    int32_t CodebookSlotCount = 3;

    // Header part.
    VQAHeader Header;
    bool HeaderRead = false;
    uint32_t ClipWidth = 0;
    uint32_t ClipHeight = 0;
    uint16_t GroupSize = 0;  // frames per codebook group, from the header or "CINH"
    std::vector<VQAGroupEntry> Groups;
    std::vector<uint16_t> PaletteFrames;
    bool HasPaletteTable = false;
    int32_t PaletteCount = 0;
    std::vector<VQALoop> Loops;
    uint16_t LoopFlags = 0;
    std::vector<VQAScheduleEntry> Schedule;
    std::vector<VQACustomType> CustomTypes;
    std::vector<uint32_t> FrameIndex;

    // Buffer sizes.
    int32_t CodebookSize = 0;     // largest expanded codebook
    int32_t SlotSize = 0;
    int32_t PointerBufferSize = 0;  // largest expanded pointer data
    int32_t PointerAreaSize = 0;

    // Rings and buffers.
    VQAFrameBuffer* FirstFrame = nullptr;
    VQACodebookSlot* FirstSlot = nullptr;
    uint8_t* ConvertedCodebook = nullptr;
    VQACodebookSlot* ConvertedSlot = nullptr;  // the slot that buffer holds
    uint8_t* ExpandedPointers = nullptr;

    // Loader position. Moving the reader (a seek, a loop jump) sets FrameNum
    // and clears InFrame and ChunkPending.
    VQACodebookSlot* FillSlot = nullptr;    // slot being assembled
    VQACodebookSlot* ActiveSlot = nullptr;  // slot in force
    VQAFrameBuffer* LoadBuffer = nullptr;   // frame buffer being filled
    int32_t PiecesReceived = 0;
    int32_t PieceBytes = 0;
    bool PiecesCompressed = false;
    int32_t FrameNum = 0;        // frame being read
    int32_t LastFrameRead = -1;
    int32_t StopFrame = -1;      // last frame to read
    bool InFrame = false;        // a frame read is under way
    VQACodebookSlot* StartSlot = nullptr;  // slot in force when the frame began
    bool LoopEntryRead = false;
    bool ChunkPending = false;   // the chunk header below waits to be handled again
    uint32_t ChunkTag = 0;
    uint32_t ChunkSize = 0;

    // Palette of a movie with a single palette.
    uint8_t FixedPalette[VQA_PALETTE_AREA] = {};
    int32_t FixedPaletteSize = 0;
    bool FixedPaletteChanged = false;

protected:
    // Reads exactly bytes; false on a short read.
    virtual bool Stream_Read(void* buffer, int32_t bytes);
    // origin 0: from the start; 1: from the current position.
    virtual bool Stream_Seek(int64_t offset, int32_t origin);
    // Zero-filled memory, or null.
    virtual void* Allocate(int32_t bytes);
    virtual void Free(void* block);
    // Slots of the codebook ring; the default is CodebookSlotCount.
    virtual int32_t Codebook_Slots() { return CodebookSlotCount; }
    // Called at "FINF": sizes and makes the buffers. VQAERR_NONE or
    // VQAERR_NOMEM.
    virtual int32_t Alloc_Buffers();
    // A sound chunk ("SND*", "SNA*", "SN2J") not in the skip set: consume
    // its rounded data and return VQAERR_NONE, or return VQAERR_SLEEPING
    // without consuming it to be called with it again; the default skips it.
    virtual int32_t Sound_Chunk(uint32_t tag, uint32_t size);
    // The frame to read lies past the stop frame: VQAERR_NONE to end the
    // movie, or VQAERR_SLEEPING to be asked again on the next call.
    virtual int32_t Movie_Ended(uint32_t skip);

    // Chunk data: size bytes into buffer, then the pad byte of an odd size.
    bool Read_Data(void* buffer, uint32_t size);
    // Passes over a chunk's rounded data.
    bool Skip_Data(uint32_t size);
    // The same as a result: VQAERR_NONE, or VQAERR_SEEK.
    int32_t Pass_Over(uint32_t size);

private:
    // A chunk's tag and size; false, with both unchanged, on a short read.
    bool Read_Chunk(uint32_t& tag, uint32_t& size);
    int32_t Read_Tables(uint32_t tag);
    int32_t Read_Frame_Index(uint32_t size);
    template <typename T, typename F>
    bool Read_Entries(std::vector<T>& table, uint32_t count, uint32_t entry_size, uint32_t size, F decode);
    int32_t Dispatch(uint32_t tag, uint32_t size, uint32_t skip, bool inside, bool& complete);
    int32_t Load_Container(uint32_t size, uint32_t skip);
    int32_t Load_Codebook(uint32_t tag, uint32_t size);
    int32_t Load_Piece(uint32_t tag, uint32_t size);
    int32_t Load_Palette(uint32_t tag, uint32_t size);
    int32_t Load_Pointers(uint32_t tag, uint32_t size);
    int32_t Load_Custom(VQACustomType& type, uint32_t size);
    VQACustomType* Custom_Type(uint32_t tag);
    int32_t Read_Packed(uint8_t* area, int32_t area_size, uint32_t size, int32_t& offset, int32_t& stored);
    void Complete_Slot(VQACodebookSlot* slot);
    bool Codebook_Reset_Frame(int32_t frame) const;
    uint8_t* Take(int32_t bytes);
    bool Make_Custom_Slots();

    int32_t GroupTableParts = -1;  // from a "CINH" with entries
    std::vector<VQAFrameBuffer> Frames;
    std::vector<VQACodebookSlot> Slots;
    std::vector<void*> Blocks;
};
