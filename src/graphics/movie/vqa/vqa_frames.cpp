// The frame part of a movie: chunks read frame by frame into the rings, and
// the frame's data expanded for drawing.
#include "graphics/movie/vqa/vqa_loader.h"

#include <algorithm>
#include <cstring>

#include "graphics/movie/vqa/vqa_chunk.h"
#include "graphics/movie/vqa/vqa_lcw.h"
#include "graphics/movie/vqa/vqa_result.h"

int32_t VQALoader::Sound_Chunk(uint32_t, uint32_t size)
{
    return Pass_Over(size);
}

int32_t VQALoader::Movie_Ended(uint32_t)
{
    // Any result but VQAERR_SLEEPING makes Load_Frame report VQAERR_EOF.
    return VQAERR_NONE;
}

// Tells whether the codebook is rebuilt at this frame: always at frame 0, and at the start of a
// loop only when one of the two low bits of LoopFlags is set.
bool VQALoader::Codebook_Reset_Frame(int32_t frame) const
{
    if (frame == 0) {
        return true;
    }
    return (LoopFlags & 3) != 0 &&
           std::any_of(Loops.begin(), Loops.end(), [&](const VQALoop& loop) { return loop.Start == frame; });
}

// Reads chunks until one completes the frame, then marks the buffer loaded and steps along the
// ring. After VQAERR_SLEEPING the call can be repeated: InFrame, ChunkPending and the saved chunk
// header let it go on where it stopped.
int32_t VQALoader::Load_Frame(uint32_t skip)
{
    if (LoadBuffer == nullptr) {
        return VQAERR_NOBUFFER;
    }
    if (FrameNum > StopFrame) {
        return Movie_Ended(skip) == VQAERR_SLEEPING ? VQAERR_SLEEPING : VQAERR_EOF;
    }
    VQAFrameBuffer& frame = *LoadBuffer;
    if ((frame.Flags & VQAFRM_LOADED) != 0) {
        return VQAERR_NOBUFFER;
    }
    // Taken once per frame and not on every call, because a codebook completed during the frame
    // moves ActiveSlot on. With four pieces per group, frame 3 completes the next codebook but is
    // still drawn from StartSlot.
    if (!InFrame) {
        InFrame = true;
        StartSlot = ActiveSlot;
        LoopEntryRead = false;
    }

    bool complete = false;
    while (!complete) {
        if (!ChunkPending) {
            if (!Read_Chunk(ChunkTag, ChunkSize)) {
                return VQAERR_EOF;
            }
        }
        ChunkPending = false;
        const int32_t result = Dispatch(ChunkTag, ChunkSize, skip, false, complete);
        if (result == VQAERR_SLEEPING) {
            // The chunk's header is already read, so the next call must dispatch this chunk again
            // instead of reading another header.
            ChunkPending = true;
            return result;
        }
        if (result != VQAERR_NONE) {
            return result;
        }
    }

    InFrame = false;
    // With pointers skipped, the buffer is not marked loaded and the next frame goes into the same
    // one. FrameNum still moves on.
    if ((skip & VQA_SKIP_POINTERS) == 0) {
        // The codebook in force when the frame began serves it, except where
        // the codebook is rebuilt: there the one completed last does.
        const bool rebuilt =
            Codebook_Reset_Frame(FrameNum) && (skip & VQA_SKIP_LOOP_ENTRY) == 0 && !LoopEntryRead;
        frame.FrameNum = FrameNum;
        frame.Codebook = rebuilt ? ActiveSlot : StartSlot;
        frame.Flags |= VQAFRM_LOADED;
        LoadBuffer = frame.Next;
    }
    LastFrameRead = FrameNum;
    ++FrameNum;
    return VQAERR_NONE;
}

// Routes one chunk to its loader, or passes over it when its skip bit is set. The first switch
// serves chunks allowed both at top level and inside a container; anything else is an error when
// inside is set. A chunk that ends the frame sets complete even if its data are passed over.
int32_t VQALoader::Dispatch(uint32_t tag, uint32_t size, uint32_t skip, bool inside, bool& complete)
{
    auto pass = [&] { return Pass_Over(size); };
    switch (tag) {
    case VQA_TAG_CBF0:
    case VQA_TAG_CBFZ:
        return (skip & VQA_SKIP_CODEBOOKS) != 0 ? pass() : Load_Codebook(tag, size);
    case VQA_TAG_CBP0:
    case VQA_TAG_CBPZ:
        return (skip & VQA_SKIP_PIECES) != 0 ? pass() : Load_Piece(tag, size);
    case VQA_TAG_CPL0:
    case VQA_TAG_CPLZ:
        return (skip & VQA_SKIP_PALETTE) != 0 ? pass() : Load_Palette(tag, size);
    case VQA_TAG_VPT0:
    case VQA_TAG_VPTD:
    case VQA_TAG_VPTK:
    case VQA_TAG_VPTZ:
    case VQA_TAG_VPDZ:
    case VQA_TAG_VPKZ:
    case VQA_TAG_VPTR:
    case VQA_TAG_VPRZ:
        complete = true;
        return (skip & VQA_SKIP_POINTERS) != 0 ? pass() : Load_Pointers(tag, size);
    default:
        break;
    }
    if (inside) {
        return VQAERR_READ;
    }
    if (VQA_Is_Sound(tag)) {
        return (skip & VQA_SKIP_SOUND) != 0 ? pass() : Sound_Chunk(tag, size);
    }
    switch (tag) {
    case VQA_TAG_VQFR:
    case VQA_TAG_VQFK: {
        complete = true;
        constexpr uint32_t pictures = VQA_SKIP_PALETTE | VQA_SKIP_POINTERS | VQA_SKIP_PIECES | VQA_SKIP_CODEBOOKS;
        // The container is passed over whole only when all four kinds of picture data are
        // unwanted. Otherwise it is opened and each chunk inside is tested on its own.
        if ((skip & pictures) == pictures) {
            return pass();
        }
        if (tag == VQA_TAG_VQFK) {
            LoadBuffer->Flags |= VQAFRM_KEY;
        }
        return Load_Container(size, skip);
    }
    case VQA_TAG_VQFL: {
        if ((skip & VQA_SKIP_LOOP_ENTRY) != 0) {
            return pass();
        }
        // Makes Load_Frame keep this frame on StartSlot, even if the loop entry completes a newer
        // codebook.
        LoopEntryRead = true;
        const int32_t result = Load_Container(size, skip);
        // A loop entry otherwise leaves the frame open for the chunks after it.
        if ((Header.Flags & VQAHD_LOOP_ENTRY_ENDS) != 0 && (skip & VQA_SKIP_POINTERS) != 0) {
            complete = true;
        }
        return result;
    }
    default:
        break;
    }
    if (VQACustomType* type = Custom_Type(tag)) {
        return Load_Custom(*type, size);
    }
    return pass();
}

// Walks the chunks of a container, counting down its bytes; a child of 5 bytes uses 8 + 6 = 14. A
// child that reaches past the end is an error. The countdown is local, so nothing dispatched from
// here may return VQAERR_SLEEPING: the repeated call would start the container anew with the
// stream already inside it.
int32_t VQALoader::Load_Container(uint32_t size, uint32_t skip)
{
    int64_t remaining = VQA_Rounded(size);
    while (remaining > 0) {
        uint32_t tag = 0;
        uint32_t sub = 0;
        if (remaining < VQA_CHUNK_HEAD || !Read_Chunk(tag, sub)) {
            return VQAERR_READ;
        }
        remaining -= VQA_CHUNK_HEAD;
        if (VQA_Rounded(sub) > remaining) {
            return VQAERR_READ;
        }
        bool ignored = false;
        const int32_t result = Dispatch(tag, sub, skip, true, ignored);
        if (result != VQAERR_NONE) {
            return result;
        }
        remaining -= VQA_Rounded(sub);
    }
    return VQAERR_NONE;
}

int32_t VQALoader::Read_Packed(uint8_t* area, int32_t area_size, uint32_t size, int32_t& offset, int32_t& stored)
{
    // LCW data go to the tail of their area. Old files may lack the end
    // command: one is put right after the data, in room kept for it.
    const bool old = Header.Version < 3;
    // In an area of 1000 bytes, 301 bytes of data take 302 with padding. Version 3 data start at
    // 698. Version 2 data fill 697 to 997 and the end command goes to 998, over the pad byte, so
    // stored becomes 302. The 64-bit sum turns negative for an oversized chunk instead of
    // wrapping.
    const int64_t at = int64_t{area_size} - VQA_Rounded(size) - (old ? 1 : 0);
    if (at < 0 || !Stream_Read(area + at, static_cast<int32_t>(VQA_Rounded(size)))) {
        return VQAERR_READ;
    }
    offset = static_cast<int32_t>(at);
    stored = static_cast<int32_t>(size);
    if (old) {
        area[at + size] = 0x80;
        ++stored;
    }
    return VQAERR_NONE;
}

// Makes a filled slot the newest codebook and clears the piece state for the next. A whole
// codebook comes here too, so pieces gathered before it are dropped.
void VQALoader::Complete_Slot(VQACodebookSlot* slot)
{
    ActiveSlot = slot;
    FillSlot = slot->Next;
    PiecesReceived = 0;
    PieceBytes = 0;
    PiecesCompressed = false;
}

int32_t VQALoader::Load_Codebook(uint32_t tag, uint32_t size)
{
    VQACodebookSlot* slot = FillSlot;
    // The slot is about to be overwritten, so the expansion in ConvertedCodebook no longer stands
    // for it.
    if (ConvertedSlot == slot) {
        ConvertedSlot = nullptr;
    }
    if (tag == VQA_TAG_CBF0) {
        const int64_t largest = Header.MaxCodebookSize != 0 ? Header.MaxCodebookSize : CodebookSize;
        if (size > largest || !Read_Data(slot->Buffer, size)) {
            return VQAERR_READ;
        }
        slot->Flags = VQACB_NEW;
        slot->Size = static_cast<int32_t>(size);
        slot->CompSize = 0;
    } else {
        const int32_t result = Read_Packed(slot->Buffer, SlotSize, size, slot->CompOffset, slot->CompSize);
        if (result != VQAERR_NONE) {
            return result;
        }
        slot->Flags = VQACB_NEW | VQACB_COMPRESSED;
        // The expanded size is not known until Frame_Codebook expands the data.
        slot->Size = 0;
    }
    Complete_Slot(slot);
    return VQAERR_NONE;
}

// Appends a piece to the slot being filled and completes the slot with the last one. PieceBytes
// and PiecesReceived carry the progress from frame to frame.
int32_t VQALoader::Load_Piece(uint32_t tag, uint32_t size)
{
    VQACodebookSlot* slot = FillSlot;
    if (ConvertedSlot == slot) {
        ConvertedSlot = nullptr;
    }
    // Stays set until the slot is complete, so one packed piece marks the whole codebook as
    // packed.
    PiecesCompressed = PiecesCompressed || tag == VQA_TAG_CBPZ;
    // Compressed pieces keep a byte free for an appended end command.
    const int64_t largest = Header.MaxCodebookSize != 0 ? Header.MaxCodebookSize : CodebookSize;
    const int64_t limit = PiecesCompressed ? SlotSize - 1 : std::min<int64_t>(largest, SlotSize);
    if (PieceBytes + int64_t{size} > limit || !Read_Data(slot->Buffer + PieceBytes, size)) {
        return VQAERR_READ;
    }
    PieceBytes += static_cast<int32_t>(size);
    ++PiecesReceived;

    bool done = false;
    if (GroupSize != 0) {
        done = PiecesReceived >= GroupSize;
    } else {
        // Without a fixed group size, the first entry of Groups past this frame gives the
        // codebook's byte count, which needs Groups in frame order. If the count is 5000, pieces
        // of 2000, 2000 and 1000 finish it; one byte more is an error.
        const auto next = std::find_if(Groups.begin(), Groups.end(), [&](const VQAGroupEntry& entry) {
            return int32_t{entry.Frame} > FrameNum;
        });
        if (next == Groups.end() || PieceBytes > int64_t{next->Size}) {
            return VQAERR_READ;
        }
        done = PieceBytes == int64_t{next->Size};
    }
    if (!done) {
        return VQAERR_NONE;
    }
    if (PiecesCompressed) {
        slot->Flags = VQACB_NEW | VQACB_COMPRESSED;
        // Pieces are joined from the start of the slot, not at its tail as in Read_Packed, so the
        // end command goes into the byte that limit kept free.
        slot->CompOffset = 0;
        slot->CompSize = PieceBytes;
        slot->Size = 0;
        if (Header.Version < 3) {
            slot->Buffer[PieceBytes] = 0x80;
            ++slot->CompSize;
        }
    } else {
        slot->Flags = VQACB_NEW;
        slot->Size = PieceBytes;
        slot->CompSize = 0;
    }
    Complete_Slot(slot);
    return VQAERR_NONE;
}

int32_t VQALoader::Load_Palette(uint32_t tag, uint32_t size)
{
    VQAFrameBuffer& frame = *LoadBuffer;
    if (tag == VQA_TAG_CPL0) {
        if (size > VQA_PALETTE_AREA || !Read_Data(frame.Palette, size)) {
            return VQAERR_READ;
        }
        frame.PalOffset = 0;
        frame.PaletteSize = static_cast<int32_t>(size);
        frame.Flags = (frame.Flags | VQAFRM_PALETTE) & ~VQAFRM_PAL_COMPRESSED;
    } else {
        const int32_t result = Read_Packed(frame.Palette, VQA_PALETTE_AREA, size, frame.PalOffset, frame.PaletteSize);
        if (result != VQAERR_NONE) {
            return result;
        }
        frame.Flags |= VQAFRM_PALETTE | VQAFRM_PAL_COMPRESSED;
    }
    // A single palette is also kept expanded outside the ring, where it outlasts the reuse of this
    // buffer.
    if (PaletteCount == 1) {
        const uint8_t* data = frame.Palette + frame.PalOffset;
        int32_t n = frame.PaletteSize;
        if ((frame.Flags & VQAFRM_PAL_COMPRESSED) != 0) {
            n = VQA_LCW_Uncompress(data, FixedPalette, VQA_PALETTE_AREA, n);
            if (n < 0) {
                return VQAERR_READ;
            }
        } else {
            std::memcpy(FixedPalette, data, static_cast<size_t>(n));
        }
        FixedPaletteSize = n;
        FixedPaletteChanged = true;
    }
    return VQAERR_NONE;
}

int32_t VQALoader::Load_Pointers(uint32_t tag, uint32_t size)
{
    VQAFrameBuffer& frame = *LoadBuffer;
    const bool packed =
        tag == VQA_TAG_VPTZ || tag == VQA_TAG_VPDZ || tag == VQA_TAG_VPKZ || tag == VQA_TAG_VPRZ;
    // Clears what an earlier frame left in the buffer. VQAFRM_KEY must stay, since Dispatch may
    // have just set it for the container around these pointers.
    frame.Flags &= ~(VQAFRM_PTR_COMPRESSED | VQAFRM_RUN_LENGTH | VQAFRM_PTR_EXPANDED);
    if (packed) {
        const int32_t result = Read_Packed(frame.Pointers, PointerAreaSize, size, frame.PtrOffset, frame.PtrSize);
        if (result != VQAERR_NONE) {
            return result;
        }
        frame.Flags |= VQAFRM_PTR_COMPRESSED;
    } else {
        if (size > static_cast<uint32_t>(PointerAreaSize) || !Read_Data(frame.Pointers, size)) {
            return VQAERR_READ;
        }
        frame.PtrOffset = 0;
        frame.PtrSize = static_cast<int32_t>(size);
    }
    if (tag == VQA_TAG_VPTK || tag == VQA_TAG_VPKZ) {
        frame.Flags |= VQAFRM_KEY;
    }
    if (tag == VQA_TAG_VPTR || tag == VQA_TAG_VPRZ) {
        frame.Flags |= VQAFRM_RUN_LENGTH;
    }
    return VQAERR_NONE;
}

VQACustomType* VQALoader::Custom_Type(uint32_t tag)
{
    for (VQACustomType& type : CustomTypes) {
        if (type.Tag == tag) {
            return &type;
        }
    }
    return nullptr;
}

int32_t VQALoader::Load_Custom(VQACustomType& type, uint32_t size)
{
    if (type.Slots.empty()) {
        return Pass_Over(size);
    }
    if (size > type.MaxSize) {
        return VQAERR_READ;
    }
    // The slots form a ring: with three, chunks go to 0, 1, 2 and then 0 again, replacing the
    // oldest.
    VQACustomSlot& slot = type.Slots[type.NextSlot];
    type.NextSlot = (type.NextSlot + 1) % static_cast<uint32_t>(type.Slots.size());
    if (!Read_Data(slot.Data, size)) {
        return VQAERR_READ;
    }
    slot.Frame = FrameNum;
    slot.Size = static_cast<int32_t>(size);
    LoadBuffer->Flags |= VQAFRM_CUSTOM;
    return VQAERR_NONE;
}

// A result in ExpandedPointers holds only until the next packed frame is expanded, so it must be
// used before another call.
const uint8_t* VQALoader::Frame_Pointers(VQAFrameBuffer& frame, int32_t& size)
{
    const uint8_t* data = frame.Pointers + frame.PtrOffset;
    if ((frame.Flags & VQAFRM_PTR_COMPRESSED) == 0) {
        size = frame.PtrSize;
        return data;
    }
    // The expanded buffer is shared by all frames: expand on every use.
    const int32_t n = VQA_LCW_Uncompress(data, ExpandedPointers, PointerBufferSize, frame.PtrSize);
    if (n < 0) {
        return nullptr;
    }
    frame.Flags |= VQAFRM_PTR_EXPANDED;
    size = n;
    return ExpandedPointers;
}

// ConvertedCodebook holds the expansion of one slot at a time and ConvertedSlot names it, so
// successive frames with the same codebook expand it once.
const uint8_t* VQALoader::Frame_Codebook(VQAFrameBuffer& frame, int32_t& size)
{
    VQACodebookSlot* slot = frame.Codebook;
    if (slot == nullptr) {
        return nullptr;
    }
    // A slot loses the shared buffer when another is expanded. For slots 0, 1, 0 in turn, the
    // third call finds slot 0 stale and expands it again from the packed data still in its Buffer.
    const bool stale = (slot->Flags & VQACB_CONVERTED) != 0 && ConvertedSlot != slot;
    if ((slot->Flags & VQACB_COMPRESSED) != 0 || stale) {
        const int32_t n =
            VQA_LCW_Uncompress(slot->Buffer + slot->CompOffset, ConvertedCodebook, CodebookSize, slot->CompSize);
        if (n < 0) {
            return nullptr;
        }
        slot->Flags = (slot->Flags & ~VQACB_COMPRESSED) | VQACB_CONVERTED;
        slot->Size = n;
        ConvertedSlot = slot;
    }
    size = slot->Size;
    return (slot->Flags & VQACB_CONVERTED) != 0 ? ConvertedCodebook : slot->Buffer;
}

const uint8_t* VQALoader::Frame_Palette(VQAFrameBuffer& frame, int32_t& size)
{
    if ((frame.Flags & VQAFRM_PALETTE) == 0) {
        return nullptr;
    }
    if ((frame.Flags & VQAFRM_PAL_COMPRESSED) != 0) {
        // The packed bytes lie in frame.Palette itself, so they are expanded into a separate array
        // and then copied back. With the flag cleared, later calls return the palette directly.
        uint8_t expanded[VQA_PALETTE_AREA];
        const int32_t n =
            VQA_LCW_Uncompress(frame.Palette + frame.PalOffset, expanded, VQA_PALETTE_AREA, frame.PaletteSize);
        if (n < 0) {
            return nullptr;
        }
        std::memcpy(frame.Palette, expanded, static_cast<size_t>(n));
        frame.PalOffset = 0;
        frame.PaletteSize = n;
        frame.Flags &= ~VQAFRM_PAL_COMPRESSED;
    }
    size = frame.PaletteSize;
    return frame.Palette + frame.PalOffset;
}

bool VQALoader::Unpack_Frame(VQAFrameBuffer& frame, uint8_t* destination, uint32_t width, VQAUnpacker plain,
                             VQAUnpacker run_length)
{
    int32_t pointer_size = 0;
    const uint8_t* pointers = Frame_Pointers(frame, pointer_size);
    int32_t codebook_size = 0;
    const uint8_t* codebook = Frame_Codebook(frame, codebook_size);
    // A frame without a codebook slot is allowed, and the unpacker then gets nullptr and size 0. A
    // slot that fails to expand is an error.
    if (pointers == nullptr || (codebook == nullptr && frame.Codebook != nullptr)) {
        return false;
    }
    const VQAUnpacker unpack = (frame.Flags & VQAFRM_RUN_LENGTH) != 0 ? run_length : plain;
    unpack(codebook, codebook_size, pointers, pointer_size, destination, Blocks_Per_Row(), Block_Rows(), width);
    return true;
}
