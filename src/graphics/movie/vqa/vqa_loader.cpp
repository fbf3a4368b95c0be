// The stream, the buffers and the header part of a movie: everything up to
// and including the frame index. The frames are read in vqa_frames.cpp.
#include "graphics/movie/vqa/vqa_loader.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "graphics/movie/vqa/vqa_chunk.h"
#include "graphics/movie/vqa/vqa_result.h"
#include "io/file/file.h"

// While this destructor runs, Free resolves to the version of this class, not to an override, so
// blocks from another allocator must be gone from Blocks by now.
VQALoader::~VQALoader()
{
    // A derived class with its own Free has released its blocks already.
    Free_Buffers();
}

// A read of 0 bytes succeeds even without a file; a negative count fails before it reaches the
// file.
bool VQALoader::Stream_Read(void* buffer, int32_t bytes)
{
    return bytes == 0 || (File != nullptr && bytes > 0 && File->Read(buffer, bytes) == bytes);
}

bool VQALoader::Stream_Seek(int64_t offset, int32_t origin)
{
    if (File == nullptr) {
        return false;
    }
    // A relative seek is turned into an absolute target first, so one range check covers both
    // origins and a skip by a huge chunk size is refused instead of wrapping in the cast.
    const int64_t target = origin == 0 ? offset : File->Seek(0, FILE_SEEK_CURRENT) + offset;
    if (target < 0 || target > INT32_MAX) {
        return false;
    }
    return File->Seek(static_cast<int32_t>(target), FILE_SEEK_START) == target;
}

void* VQALoader::Allocate(int32_t bytes)
{
    return bytes > 0 ? std::calloc(static_cast<size_t>(bytes), 1) : nullptr;
}

void VQALoader::Free(void* block)
{
    std::free(block);
}

bool VQALoader::Read_Data(void* buffer, uint32_t size)
{
    // The size comes from the file as unsigned; the test keeps the cast from turning it negative.
    // The buffer needs room for size bytes only, as the pad byte goes to a local: size 5 consumes
    // 6 bytes and stores 5.
    if (size > INT32_MAX || !Stream_Read(buffer, static_cast<int32_t>(size))) {
        return false;
    }
    uint8_t pad;
    return (size & 1) == 0 || Stream_Read(&pad, 1);
}

bool VQALoader::Skip_Data(uint32_t size)
{
    return Stream_Seek(VQA_Rounded(size), 1);
}

int32_t VQALoader::Pass_Over(uint32_t size)
{
    return Skip_Data(size) ? VQAERR_NONE : VQAERR_SEEK;
}

bool VQALoader::Read_Chunk(uint32_t& tag, uint32_t& size)
{
    uint8_t head[VQA_CHUNK_HEAD];
    if (!Stream_Read(head, VQA_CHUNK_HEAD)) {
        return false;
    }
    tag = VQA_Chunk_Tag(head);
    size = VQA_Chunk_Size(head);
    return true;
}

uint8_t* VQALoader::Take(int32_t bytes)
{
    // Allocate returns null for 0 bytes, which callers take as failure. The minimum of 2 lets a
    // zero-length request, such as a custom type with MaxSize 0, still get a block.
    void* block = Allocate(std::max(bytes, 2));
    if (block != nullptr) {
        Blocks.push_back(block);
    }
    return static_cast<uint8_t*>(block);
}

// Blocks is the sole owner of the memory; frames, slots and custom slots only point into it.
// Clearing the list and nulling the pointers makes a second call harmless, which the destructor
// relies on. The custom type declarations stay, because Alloc_Buffers calls this first and then
// builds their slots anew.
void VQALoader::Free_Buffers()
{
    for (void* block : Blocks) {
        Free(block);
    }
    Blocks.clear();
    Frames.clear();
    Slots.clear();
    for (VQACustomType& type : CustomTypes) {
        type.Slots.clear();
        type.NextSlot = 0;
    }
    FirstFrame = nullptr;
    FirstSlot = nullptr;
    ConvertedCodebook = nullptr;
    ConvertedSlot = nullptr;
    ExpandedPointers = nullptr;
    FillSlot = nullptr;
    ActiveSlot = nullptr;
    StartSlot = nullptr;
    LoadBuffer = nullptr;
}

int32_t VQALoader::Read_Header()
{
    uint32_t form = 0;
    uint32_t form_size = 0;
    if (!Read_Chunk(form, form_size)) {
        return VQAERR_READ;
    }
    if (form != VQA_TAG_FORM || form_size == 0) {
        return VQAERR_NOTVQA;
    }
    uint8_t type[4];
    if (!Stream_Read(type, 4)) {
        return VQAERR_READ;
    }
    if (Read_LE32(type) != VQA_TAG_WVQA) {
        return VQAERR_NOTVQA;
    }

    // FINF is the only way out with success. Whatever it depends on (VQHD, loops, schedule, custom
    // types) must have been read before it, since the buffers are sized there.
    for (;;) {
        uint32_t tag = 0;
        uint32_t size = 0;
        if (!Read_Chunk(tag, size)) {
            return VQAERR_READ;
        }
        switch (tag) {
        case VQA_TAG_VQHD: {
            if (size != VQAHeader::SIZE) {
                return VQAERR_NOTVQA;
            }
            uint8_t data[VQAHeader::SIZE];
            if (!Read_Data(data, size)) {
                return VQAERR_READ;
            }
            Header.Decode(data);
            HeaderRead = true;
            break;
        }
        case VQA_TAG_CINF:
        case VQA_TAG_PINF:
        case VQA_TAG_LINF:
        case VQA_TAG_MFCI:
        case VQA_TAG_MSCI:
            // The container's own size is not used: its sub-chunks are read as the next chunks in
            // the stream. Those Read_Tables leaves unread come back to this loop and are passed
            // over by the default case.
            if (Read_Tables(tag) != VQAERR_NONE) {
                return VQAERR_READ;
            }
            break;
        case VQA_TAG_CLIP: {
            uint8_t data[8] = {};
            // A short chunk leaves the missing bytes 0. With size 5, five bytes are read and the
            // seek moves on by 6 - 5 = 1, the pad byte.
            const uint32_t n = std::min<uint32_t>(size, 8);
            if (!Stream_Read(data, static_cast<int32_t>(n)) || !Stream_Seek(VQA_Rounded(size) - n, 1)) {
                return VQAERR_READ;
            }
            ClipWidth = Read_LE32(data);
            ClipHeight = Read_LE32(data + 4);
            break;
        }
        case VQA_TAG_FINF: {
            // GroupTableParts stays -1 unless a CINH with entries was read; its value then wins
            // over the header's.
            if (GroupTableParts >= 0) {
                GroupSize = static_cast<uint16_t>(GroupTableParts);
            } else {
                GroupSize = Header.CodebookParts;
            }
            // Every failure here is reported as VQAERR_NOMEM, including a FINF that arrives with
            // no VQHD before it.
            if (Alloc_Buffers() != VQAERR_NONE) {
                return VQAERR_NOMEM;
            }
            const int32_t result = Read_Frame_Index(size);
            if (result != VQAERR_NONE) {
                return result;
            }
            // A palette table decides the count even when it is empty. Without one, an 8-bit movie
            // counts the index entries that have the palette bit; in other modes the count is left
            // as it was.
            if (HasPaletteTable) {
                PaletteCount = static_cast<int32_t>(PaletteFrames.size());
            } else if (Header.ColorMode == VQA_COLOUR_8BIT) {
                PaletteCount = static_cast<int32_t>(std::count_if(FrameIndex.begin(), FrameIndex.end(), [](uint32_t e) {
                    return (e & VQA_INDEX_PALETTE) != 0;
                }));
            }
            // A movie of 0 frames gets StopFrame -1, so frame 0 already lies past the end.
            StopFrame = Header.Frames - 1;
            FrameNum = 0;
            LastFrameRead = -1;
            return VQAERR_NONE;
        }
        default:
            if (!Skip_Data(size)) {
                return VQAERR_SEEK;
            }
            break;
        }
    }
}

// Fills table with count decoded entries, then moves past the rest of the chunk and its pad. Three
// 6-byte entries in a chunk of size 21 read 18 bytes and skip 22 - 18 = 4. The product is taken in
// 64 bits so that a large count cannot wrap below size. A table larger than its chunk is refused
// with the old contents kept; a short read leaves the entries decoded so far.
template <typename T, typename F>
bool VQALoader::Read_Entries(std::vector<T>& table, uint32_t count, uint32_t entry_size, uint32_t size, F decode)
{
    const uint64_t bytes = uint64_t{count} * entry_size;
    if (bytes > size) {
        return false;
    }
    table.clear();
    // In batches, so that the table grows only with data actually read.
    uint8_t batch[4096];
    // Whole entries only, so none straddles two batches: 6-byte entries go 682 at a time, 4092
    // bytes. entry_size must be from 1 to 4096.
    const uint32_t per_batch = sizeof(batch) / entry_size;
    for (uint32_t done = 0; done < count;) {
        const uint32_t n = std::min(per_batch, count - done);
        if (!Stream_Read(batch, static_cast<int32_t>(n * entry_size))) {
            return false;
        }
        for (uint32_t i = 0; i < n; ++i) {
            table.push_back(decode(batch + i * entry_size));
        }
        done += n;
    }
    return Stream_Seek(VQA_Rounded(size) - static_cast<int64_t>(bytes), 1);
}

int32_t VQALoader::Read_Tables(uint32_t tag)
{
    // Sub-chunks in a fixed order. A header sub-chunk holds at most 8 bytes
    // of interest; a table whose count is 0 is left for the header loop,
    // which passes over it and whatever follows it.
    uint8_t head[8];
    uint32_t size = 0;
    // Leaves the sub-chunk's size in the outer variable. The calls below use it as an argument of
    // Read_Entries, to the right of ||, so it is evaluated only after sub has set it.
    auto sub = [&](uint32_t expected) {
        uint32_t tag = 0;
        return Read_Chunk(tag, size) && tag == expected;
    };
    auto small = [&](uint32_t expected) {
        // Clearing first makes fields that a short header sub-chunk lacks read as 0, and so as an
        // empty table.
        std::memset(head, 0, sizeof(head));
        if (!sub(expected)) {
            return false;
        }
        const uint32_t n = std::min<uint32_t>(size, 8);
        return Stream_Read(head, static_cast<int32_t>(n)) && Stream_Seek(VQA_Rounded(size) - n, 1);
    };
    const int32_t fail = VQAERR_READ;

    switch (tag) {
    case VQA_TAG_CINF: {
        if (!small(VQA_TAG_CINH)) {
            return fail;
        }
        const uint16_t count = Read_LE16(head);
        if (count == 0) {
            return VQAERR_NONE;
        }
        GroupTableParts = Read_LE16(head + 2);
        // When the header gives the group length, CIND is not needed and is left for the header
        // loop. Only a VQHD already read counts here; before one, CodebookParts is still 0 and the
        // table is loaded.
        if (Header.CodebookParts != 0) {
            return VQAERR_NONE;
        }
        if (!sub(VQA_TAG_CIND) || !Read_Entries(Groups, count, 6, size, [](const uint8_t* e) {
                return VQAGroupEntry{Read_LE16(e), Read_LE32(e + 2)};
            })) {
            return fail;
        }
        return VQAERR_NONE;
    }
    case VQA_TAG_PINF: {
        if (!small(VQA_TAG_PINH)) {
            return fail;
        }
        // Set before the count is tested, so an empty table still means no palettes and keeps
        // Read_Header from counting index bits.
        HasPaletteTable = true;
        PaletteFrames.clear();
        const uint16_t count = Read_LE16(head);
        if (count == 0) {
            return VQAERR_NONE;
        }
        if (!sub(VQA_TAG_PIND) || !Read_Entries(PaletteFrames, count, 2, size, Read_LE16)) {
            return fail;
        }
        return VQAERR_NONE;
    }
    case VQA_TAG_LINF: {
        if (!small(VQA_TAG_LINH)) {
            return fail;
        }
        const uint16_t count = Read_LE16(head);
        LoopFlags = Read_LE16(head + 2);
        if (count == 0) {
            return VQAERR_NONE;
        }
        if (!sub(VQA_TAG_LIND) || !Read_Entries(Loops, count, 4, size, [](const uint8_t* e) {
                return VQALoop{Read_LE16(e), Read_LE16(e + 2)};
            })) {
            return fail;
        }
        return VQAERR_NONE;
    }
    case VQA_TAG_MFCI: {
        if (!small(VQA_TAG_MFCH)) {
            return fail;
        }
        const uint32_t schedule = Read_LE32(head);
        const uint32_t types = Read_LE32(head + 4);
        // With no schedule the declared types are not read either, whatever their count.
        if (schedule == 0) {
            return VQAERR_NONE;
        }
        // Entries are 24 bytes apart in the file, but only the first 8 are kept.
        if (!sub(VQA_TAG_MFCD) || !Read_Entries(Schedule, schedule, 24, size, [](const uint8_t* e) {
                return VQAScheduleEntry{Read_LE32(e), Read_LE32(e + 4)};
            })) {
            return fail;
        }
        if (types == 0) {
            return VQAERR_NONE;
        }
        std::vector<VQACustomType> declared;
        if (!sub(VQA_TAG_MFCT) || !Read_Entries(declared, types, 16, size, [](const uint8_t* e) {
                VQACustomType type;
                type.Tag = Read_LE32(e);
                type.Scheduled = true;
                type.FramesPerInstance = Read_LE32(e + 4);
                type.MaxSize = Read_LE32(e + 8);
                return type;
            })) {
            return fail;
        }
        // Appended, not assigned, because MFCI and MSCI both add to this list and may come in
        // either order.
        CustomTypes.insert(CustomTypes.end(), declared.begin(), declared.end());
        return VQAERR_NONE;
    }
    case VQA_TAG_MSCI: {
        if (!small(VQA_TAG_MSCH)) {
            return fail;
        }
        const uint32_t types = Read_LE32(head);
        if (types == 0) {
            return VQAERR_NONE;
        }
        // Scheduled keeps its default of false for these types, which makes Make_Custom_Slots give
        // them one slot per frame buffer.
        std::vector<VQACustomType> declared;
        if (!sub(VQA_TAG_MSCT) || !Read_Entries(declared, types, 16, size, [](const uint8_t* e) {
                VQACustomType type;
                type.Tag = Read_LE32(e);
                type.MaxSize = Read_LE32(e + 4);
                return type;
            })) {
            return fail;
        }
        CustomTypes.insert(CustomTypes.end(), declared.begin(), declared.end());
        return VQAERR_NONE;
    }
    default:
        return fail;
    }
}

int32_t VQALoader::Read_Frame_Index(uint32_t size)
{
    // A chunk longer than 4 bytes per frame is accepted and its surplus skipped; a shorter one
    // fails.
    if (!Read_Entries(FrameIndex, Header.Frames, 4, size, Read_LE32)) {
        return VQAERR_READ;
    }
    return VQAERR_NONE;
}

// Computes the sizes in 64 bits, checks them, then takes the blocks and links the rings. Buffers
// of an earlier call are released first, so pointers into them do not survive.
int32_t VQALoader::Alloc_Buffers()
{
    Free_Buffers();
    if (!HeaderRead || Header.BlockWidth == 0 || Header.BlockHeight == 0) {
        return VQAERR_NOMEM;
    }
    const bool wide = Header.ColorMode == VQA_COLOUR_16BIT || Header.ColorMode == VQA_COLOUR_MODE4;
    // The rounding adds 1 to 4 bytes: 3000 blocks of 4x2 make 24000, then 24004. The two wide
    // modes double that to 48008.
    int64_t codebook = (int64_t{Header.MaxBlocks} * Header.BlockWidth * Header.BlockHeight + 4) & ~int64_t{3};
    if (wide) {
        codebook *= 2;
    }
    // A declared size above the computed one would not fit the converted-codebook buffer, which is
    // made from the computed size.
    if (Header.MaxCodebookSize > codebook) {
        return VQAERR_NOMEM;
    }
    const int64_t largest = Header.MaxCodebookSize != 0 ? Header.MaxCodebookSize : codebook;
    // Leaves 9 to 12 bytes beyond the largest codebook: 24004 gives a slot of 24016.
    const int64_t slot = ((largest + 16) & ~int64_t{3}) - 4;
    const int64_t blocks = int64_t{Blocks_Per_Row()} * Block_Rows();
    // Two bytes per block, rounded like the codebook: 320x200 in 4x2 blocks is 80 * 100 = 8000
    // blocks, 16000 bytes, then 16004.
    const int64_t pointers = (blocks * 2 + 4) & ~int64_t{3};
    const int64_t frame_size =
        Header.MaxFrameSize == 0 ? pointers : int64_t{Header.MaxFrameSize} * (Header.Version > 2 ? 256 : 1);
    // Leaves 1 to 4 bytes beyond the frame size. MaxFrameSize 40 in a version 3 file is 40 * 256 =
    // 10240, giving an area of 10244.
    const int64_t area = ((frame_size + 8) & ~int64_t{3}) - 4;
    const int32_t frames = FrameBufferCount;
    const int32_t slots = Codebook_Slots();
    constexpr int64_t limit = INT32_MAX / 2;
    // Passing this makes the casts below lossless, and at least one frame and one slot ensures
    // that the first elements taken at the end exist.
    if (codebook > limit || slot > limit || pointers > limit || area > limit || frames <= 0 || slots <= 0) {
        return VQAERR_NOMEM;
    }
    CodebookSize = static_cast<int32_t>(codebook);
    SlotSize = static_cast<int32_t>(slot);
    PointerBufferSize = static_cast<int32_t>(pointers);
    PointerAreaSize = static_cast<int32_t>(area);

    ConvertedCodebook = Take(CodebookSize);
    ExpandedPointers = Take(PointerBufferSize);
    bool ok = ConvertedCodebook != nullptr && ExpandedPointers != nullptr;
    // The vector gets its final length before linking. Next and Prev point at its elements, so
    // resizing it later would leave them dangling.
    Slots.resize(static_cast<size_t>(slots));
    for (size_t i = 0; ok && i < Slots.size(); ++i) {
        VQACodebookSlot& s = Slots[i];
        s.Buffer = Take(SlotSize);
        s.Next = &Slots[(i + 1) % Slots.size()];
        // Adding the length before subtracting 1 keeps the unsigned index from wrapping: of 3
        // slots, slot 0 gets (0 + 3 - 1) % 3 = 2. A ring of one links to itself.
        s.Prev = &Slots[(i + Slots.size() - 1) % Slots.size()];
        ok = s.Buffer != nullptr;
    }
    Frames.resize(static_cast<size_t>(frames));
    for (size_t i = 0; ok && i < Frames.size(); ++i) {
        VQAFrameBuffer& f = Frames[i];
        f.Pointers = Take(PointerAreaSize);
        f.Palette = Take(VQA_PALETTE_AREA);
        f.Next = &Frames[(i + 1) % Frames.size()];
        f.Prev = &Frames[(i + Frames.size() - 1) % Frames.size()];
        ok = f.Pointers != nullptr && f.Palette != nullptr;
    }
    ok = ok && Make_Custom_Slots();
    if (!ok) {
        // Gives back whatever was taken before the failure, so no half-built ring remains.
        Free_Buffers();
        return VQAERR_NOMEM;
    }
    FirstSlot = FillSlot = ActiveSlot = StartSlot = &Slots[0];
    FirstFrame = LoadBuffer = &Frames[0];
    return VQAERR_NONE;
}

// Gives each declared custom type its ring of slots, using the loops and schedule read so far. The
// caller has checked that FrameBufferCount is at least 1, which the subtraction below needs. A
// scheduled type with 0 frames per instance gets no slots.
bool VQALoader::Make_Custom_Slots()
{
    for (VQACustomType& type : CustomTypes) {
        uint32_t count = 0;
        if (!type.Scheduled) {
            count = static_cast<uint32_t>(FrameBufferCount);
        } else if (type.FramesPerInstance != 0) {
            const uint32_t per = type.FramesPerInstance;
            // The most instances that can start within the frame buffers when they are per frames
            // apart: 6 buffers with 4 frames each give 5 / 4 + 1 = 2, with 10 frames each 1.
            count = (static_cast<uint32_t>(FrameBufferCount) - 1) / per + 1;
            // One more when a loop's first scheduled frame lies after its
            // start and the instances around its end fall short of one
            // instance's span.
            for (const VQALoop& loop : Loops) {
                int64_t first = -1;
                int64_t last = -1;
                for (const VQAScheduleEntry& entry : Schedule) {
                    if (entry.Tag != type.Tag || entry.Frame < loop.Start) {
                        continue;
                    }
                    // Stopping here relies on the schedule being in ascending frame order; an
                    // entry inside the loop that follows a later one would be missed.
                    if (entry.Frame > loop.End) {
                        break;
                    }
                    if (first < 0) {
                        first = entry.Frame;
                    }
                    last = entry.Frame;
                }
                // For a loop from 10 to 30 with instances at 12, 20 and 28 and a span of 8, the
                // sum is 2 + 2 + 1 = 5, less than 8, so one slot is added. One loop that qualifies
                // is enough; further loops add nothing.
                if (first >= 0 && first - loop.Start > 0 &&
                    (first - loop.Start) + (loop.End - last) + 1 < int64_t{per}) {
                    ++count;
                    break;
                }
            }
        }
        // An odd MaxSize gets a byte more for the pad: 5 takes 6. The limit applies only if slots
        // are to be made, as the cast below is not reached otherwise.
        const int64_t room = int64_t{type.MaxSize} + (type.MaxSize & 1);
        if (count > 0 && room > INT32_MAX / 2) {
            return false;
        }
        type.Slots.assign(count, VQACustomSlot{});
        type.NextSlot = 0;
        for (VQACustomSlot& slot : type.Slots) {
            slot.Data = Take(static_cast<int32_t>(room));
            // Blocks taken so far are already listed in Blocks, so the caller's Free_Buffers
            // releases them.
            if (slot.Data == nullptr) {
                return false;
            }
        }
    }
    return true;
}
