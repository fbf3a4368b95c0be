#include "graphics/movie/vqa/vqa_loader.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "graphics/movie/vqa/vqa_lcw.h"
#include "graphics/movie/vqa/vqa_result.h"
#include "io/file/file.h"

namespace {

uint16_t Get16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

uint32_t Get32(const uint8_t* p)
{
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

uint32_t Get32_Big(const uint8_t* p)
{
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}

// Chunks are padded to even sizes.
int64_t Rounded(uint32_t size)
{
    return int64_t{size} + (size & 1);
}

bool Is_Sound(uint32_t tag)
{
    return tag == VQA_TAG_SND0 || tag == VQA_TAG_SND1 || tag == VQA_TAG_SND2 || tag == VQA_TAG_SNA0 ||
           tag == VQA_TAG_SNA1 || tag == VQA_TAG_SNA2 || tag == VQA_TAG_SN2J;
}

}  // namespace

VQALoader::~VQALoader()
{
    // A derived class with its own Free has released its blocks already.
    Free_Buffers();
}

bool VQALoader::Stream_Read(void* buffer, int32_t bytes)
{
    return bytes == 0 || (File != nullptr && bytes > 0 && File->Read(buffer, bytes) == bytes);
}

bool VQALoader::Stream_Seek(int64_t offset, int32_t origin)
{
    if (File == nullptr) {
        return false;
    }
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

int32_t VQALoader::Sound_Chunk(uint32_t, uint32_t size)
{
    return Skip_Data(size) ? VQAERR_NONE : VQAERR_SEEK;
}

int32_t VQALoader::Movie_Ended(uint32_t)
{
    return VQAERR_NONE;
}

bool VQALoader::Read_Data(void* buffer, uint32_t size)
{
    if (size > INT32_MAX || !Stream_Read(buffer, static_cast<int32_t>(size))) {
        return false;
    }
    uint8_t pad;
    return (size & 1) == 0 || Stream_Read(&pad, 1);
}

bool VQALoader::Skip_Data(uint32_t size)
{
    return Stream_Seek(Rounded(size), 1);
}

uint8_t* VQALoader::Take(int32_t bytes)
{
    void* block = Allocate(std::max(bytes, 2));
    if (block != nullptr) {
        Blocks.push_back(block);
    }
    return static_cast<uint8_t*>(block);
}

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
    uint8_t form[8];
    if (!Stream_Read(form, 8)) {
        return VQAERR_READ;
    }
    if (Get32(form) != VQA_TAG_FORM || Get32_Big(form + 4) == 0) {
        return VQAERR_NOTVQA;
    }
    uint8_t type[4];
    if (!Stream_Read(type, 4)) {
        return VQAERR_READ;
    }
    if (Get32(type) != VQA_TAG_WVQA) {
        return VQAERR_NOTVQA;
    }

    for (;;) {
        uint8_t chunk[8];
        if (!Stream_Read(chunk, 8)) {
            return VQAERR_READ;
        }
        const uint32_t tag = Get32(chunk);
        const uint32_t size = Get32_Big(chunk + 4);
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
            if (Read_Tables(tag) != VQAERR_NONE) {
                return VQAERR_READ;
            }
            break;
        case VQA_TAG_CLIP: {
            uint8_t data[8] = {};
            const uint32_t n = std::min<uint32_t>(size, 8);
            if (!Stream_Read(data, static_cast<int32_t>(n)) || !Stream_Seek(Rounded(size) - n, 1)) {
                return VQAERR_READ;
            }
            ClipWidth = Get32(data);
            ClipHeight = Get32(data + 4);
            break;
        }
        case VQA_TAG_FINF: {
            if (GroupTableParts >= 0) {
                GroupSize = static_cast<uint16_t>(GroupTableParts);
            } else {
                GroupSize = Header.CodebookParts;
            }
            if (Alloc_Buffers() != VQAERR_NONE) {
                return VQAERR_NOMEM;
            }
            const int32_t result = Read_Frame_Index(size);
            if (result != VQAERR_NONE) {
                return result;
            }
            if (HasPaletteTable) {
                PaletteCount = static_cast<int32_t>(PaletteFrames.size());
            } else if (Header.ColorMode == VQA_COLOUR_8BIT) {
                PaletteCount = static_cast<int32_t>(std::count_if(FrameIndex.begin(), FrameIndex.end(), [](uint32_t e) {
                    return (e & VQA_INDEX_PALETTE) != 0;
                }));
            }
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
    return Stream_Seek(Rounded(size) - static_cast<int64_t>(bytes), 1);
}

int32_t VQALoader::Read_Tables(uint32_t tag)
{
    // Sub-chunks in a fixed order. A header sub-chunk holds at most 8 bytes
    // of interest; a table whose count is 0 is left for the header loop,
    // which passes over it and whatever follows it.
    uint8_t head[8];
    uint32_t size = 0;
    auto sub = [&](uint32_t expected) {
        uint8_t chunk[8];
        if (!Stream_Read(chunk, 8) || Get32(chunk) != expected) {
            return false;
        }
        size = Get32_Big(chunk + 4);
        return true;
    };
    auto small = [&](uint32_t expected) {
        std::memset(head, 0, sizeof(head));
        if (!sub(expected)) {
            return false;
        }
        const uint32_t n = std::min<uint32_t>(size, 8);
        return Stream_Read(head, static_cast<int32_t>(n)) && Stream_Seek(Rounded(size) - n, 1);
    };
    const int32_t fail = VQAERR_READ;

    switch (tag) {
    case VQA_TAG_CINF: {
        if (!small(VQA_TAG_CINH)) {
            return fail;
        }
        const uint16_t count = Get16(head);
        if (count == 0) {
            return VQAERR_NONE;
        }
        GroupTableParts = Get16(head + 2);
        if (Header.CodebookParts != 0) {
            return VQAERR_NONE;
        }
        if (!sub(VQA_TAG_CIND) || !Read_Entries(Groups, count, 6, size, [](const uint8_t* e) {
                return VQAGroupEntry{Get16(e), Get32(e + 2)};
            })) {
            return fail;
        }
        return VQAERR_NONE;
    }
    case VQA_TAG_PINF: {
        if (!small(VQA_TAG_PINH)) {
            return fail;
        }
        HasPaletteTable = true;
        PaletteFrames.clear();
        const uint16_t count = Get16(head);
        if (count == 0) {
            return VQAERR_NONE;
        }
        if (!sub(VQA_TAG_PIND) || !Read_Entries(PaletteFrames, count, 2, size, Get16)) {
            return fail;
        }
        return VQAERR_NONE;
    }
    case VQA_TAG_LINF: {
        if (!small(VQA_TAG_LINH)) {
            return fail;
        }
        const uint16_t count = Get16(head);
        LoopFlags = Get16(head + 2);
        if (count == 0) {
            return VQAERR_NONE;
        }
        if (!sub(VQA_TAG_LIND) || !Read_Entries(Loops, count, 4, size, [](const uint8_t* e) {
                return VQALoop{Get16(e), Get16(e + 2)};
            })) {
            return fail;
        }
        return VQAERR_NONE;
    }
    case VQA_TAG_MFCI: {
        if (!small(VQA_TAG_MFCH)) {
            return fail;
        }
        const uint32_t schedule = Get32(head);
        const uint32_t types = Get32(head + 4);
        if (schedule == 0) {
            return VQAERR_NONE;
        }
        if (!sub(VQA_TAG_MFCD) || !Read_Entries(Schedule, schedule, 24, size, [](const uint8_t* e) {
                return VQAScheduleEntry{Get32(e), Get32(e + 4)};
            })) {
            return fail;
        }
        if (types == 0) {
            return VQAERR_NONE;
        }
        std::vector<VQACustomType> declared;
        if (!sub(VQA_TAG_MFCT) || !Read_Entries(declared, types, 16, size, [](const uint8_t* e) {
                VQACustomType type;
                type.Tag = Get32(e);
                type.Scheduled = true;
                type.FramesPerInstance = Get32(e + 4);
                type.MaxSize = Get32(e + 8);
                return type;
            })) {
            return fail;
        }
        CustomTypes.insert(CustomTypes.end(), declared.begin(), declared.end());
        return VQAERR_NONE;
    }
    case VQA_TAG_MSCI: {
        if (!small(VQA_TAG_MSCH)) {
            return fail;
        }
        const uint32_t types = Get32(head);
        if (types == 0) {
            return VQAERR_NONE;
        }
        std::vector<VQACustomType> declared;
        if (!sub(VQA_TAG_MSCT) || !Read_Entries(declared, types, 16, size, [](const uint8_t* e) {
                VQACustomType type;
                type.Tag = Get32(e);
                type.MaxSize = Get32(e + 4);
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
    if (!Read_Entries(FrameIndex, Header.Frames, 4, size, Get32)) {
        return VQAERR_READ;
    }
    return VQAERR_NONE;
}

int32_t VQALoader::Alloc_Buffers()
{
    Free_Buffers();
    if (!HeaderRead || Header.BlockWidth == 0 || Header.BlockHeight == 0) {
        return VQAERR_NOMEM;
    }
    const bool wide = Header.ColorMode == VQA_COLOUR_16BIT || Header.ColorMode == VQA_COLOUR_MODE4;
    int64_t codebook = (int64_t{Header.MaxBlocks} * Header.BlockWidth * Header.BlockHeight + 4) & ~int64_t{3};
    if (wide) {
        codebook *= 2;
    }
    if (Header.MaxCodebookSize > codebook) {
        return VQAERR_NOMEM;
    }
    const int64_t largest = Header.MaxCodebookSize != 0 ? Header.MaxCodebookSize : codebook;
    const int64_t slot = ((largest + 16) & ~int64_t{3}) - 4;
    const int64_t blocks = int64_t{Blocks_Per_Row()} * Block_Rows();
    const int64_t pointers = (blocks * 2 + 4) & ~int64_t{3};
    const int64_t frame_size =
        Header.MaxFrameSize == 0 ? pointers : int64_t{Header.MaxFrameSize} * (Header.Version > 2 ? 256 : 1);
    const int64_t area = ((frame_size + 8) & ~int64_t{3}) - 4;
    const int32_t frames = FrameBufferCount;
    const int32_t slots = Codebook_Slots();
    constexpr int64_t limit = INT32_MAX / 2;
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
    Slots.resize(static_cast<size_t>(slots));
    for (size_t i = 0; ok && i < Slots.size(); ++i) {
        VQACodebookSlot& s = Slots[i];
        s.Buffer = Take(SlotSize);
        s.Next = &Slots[(i + 1) % Slots.size()];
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
        Free_Buffers();
        return VQAERR_NOMEM;
    }
    FirstSlot = FillSlot = ActiveSlot = StartSlot = &Slots[0];
    FirstFrame = LoadBuffer = &Frames[0];
    return VQAERR_NONE;
}

bool VQALoader::Make_Custom_Slots()
{
    for (VQACustomType& type : CustomTypes) {
        uint32_t count = 0;
        if (!type.Scheduled) {
            count = static_cast<uint32_t>(FrameBufferCount);
        } else if (type.FramesPerInstance != 0) {
            const uint32_t per = type.FramesPerInstance;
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
                    if (entry.Frame > loop.End) {
                        break;
                    }
                    if (first < 0) {
                        first = entry.Frame;
                    }
                    last = entry.Frame;
                }
                if (first >= 0 && first - loop.Start > 0 &&
                    (first - loop.Start) + (loop.End - last) + 1 < int64_t{per}) {
                    ++count;
                    break;
                }
            }
        }
        const int64_t room = int64_t{type.MaxSize} + (type.MaxSize & 1);
        if (count > 0 && room > INT32_MAX / 2) {
            return false;
        }
        type.Slots.assign(count, VQACustomSlot{});
        type.NextSlot = 0;
        for (VQACustomSlot& slot : type.Slots) {
            slot.Data = Take(static_cast<int32_t>(room));
            if (slot.Data == nullptr) {
                return false;
            }
        }
    }
    return true;
}

bool VQALoader::Codebook_Reset_Frame(int32_t frame) const
{
    if (frame == 0) {
        return true;
    }
    return (LoopFlags & 3) != 0 &&
           std::any_of(Loops.begin(), Loops.end(), [&](const VQALoop& loop) { return loop.Start == frame; });
}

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
    if (!InFrame) {
        InFrame = true;
        StartSlot = ActiveSlot;
        LoopEntryRead = false;
    }

    bool complete = false;
    while (!complete) {
        if (!ChunkPending) {
            uint8_t chunk[8];
            if (!Stream_Read(chunk, 8)) {
                return VQAERR_EOF;
            }
            ChunkTag = Get32(chunk);
            ChunkSize = Get32_Big(chunk + 4);
        }
        ChunkPending = false;
        const int32_t result = Dispatch(ChunkTag, ChunkSize, skip, false, complete);
        if (result == VQAERR_SLEEPING) {
            ChunkPending = true;
            return result;
        }
        if (result != VQAERR_NONE) {
            return result;
        }
    }

    InFrame = false;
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

int32_t VQALoader::Dispatch(uint32_t tag, uint32_t size, uint32_t skip, bool inside, bool& complete)
{
    auto pass = [&] { return Skip_Data(size) ? VQAERR_NONE : VQAERR_SEEK; };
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
    if (Is_Sound(tag)) {
        return (skip & VQA_SKIP_SOUND) != 0 ? pass() : Sound_Chunk(tag, size);
    }
    switch (tag) {
    case VQA_TAG_VQFR:
    case VQA_TAG_VQFK: {
        complete = true;
        constexpr uint32_t pictures = VQA_SKIP_PALETTE | VQA_SKIP_POINTERS | VQA_SKIP_PIECES | VQA_SKIP_CODEBOOKS;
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
        LoopEntryRead = true;
        const int32_t result = Load_Container(size, skip);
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

int32_t VQALoader::Load_Container(uint32_t size, uint32_t skip)
{
    int64_t remaining = Rounded(size);
    while (remaining > 0) {
        uint8_t chunk[8];
        if (remaining < 8 || !Stream_Read(chunk, 8)) {
            return VQAERR_READ;
        }
        remaining -= 8;
        const uint32_t tag = Get32(chunk);
        const uint32_t sub = Get32_Big(chunk + 4);
        if (Rounded(sub) > remaining) {
            return VQAERR_READ;
        }
        bool ignored = false;
        const int32_t result = Dispatch(tag, sub, skip, true, ignored);
        if (result != VQAERR_NONE) {
            return result;
        }
        remaining -= Rounded(sub);
    }
    return VQAERR_NONE;
}

int32_t VQALoader::Read_Packed(uint8_t* area, int32_t area_size, uint32_t size, int32_t& offset, int32_t& stored)
{
    // LCW data go to the tail of their area. Old files may lack the end
    // command: one is put right after the data, in room kept for it.
    const bool old = Header.Version < 3;
    const int64_t at = int64_t{area_size} - Rounded(size) - (old ? 1 : 0);
    if (at < 0 || !Stream_Read(area + at, static_cast<int32_t>(Rounded(size)))) {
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
        slot->Size = 0;
    }
    Complete_Slot(slot);
    return VQAERR_NONE;
}

int32_t VQALoader::Load_Piece(uint32_t tag, uint32_t size)
{
    VQACodebookSlot* slot = FillSlot;
    if (ConvertedSlot == slot) {
        ConvertedSlot = nullptr;
    }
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
        return Skip_Data(size) ? VQAERR_NONE : VQAERR_SEEK;
    }
    if (size > type.MaxSize) {
        return VQAERR_READ;
    }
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

const uint8_t* VQALoader::Frame_Codebook(VQAFrameBuffer& frame, int32_t& size)
{
    VQACodebookSlot* slot = frame.Codebook;
    if (slot == nullptr) {
        return nullptr;
    }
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
    if (pointers == nullptr || (codebook == nullptr && frame.Codebook != nullptr)) {
        return false;
    }
    const VQAUnpacker unpack = (frame.Flags & VQAFRM_RUN_LENGTH) != 0 ? run_length : plain;
    unpack(codebook, codebook_size, pointers, pointer_size, destination, Blocks_Per_Row(), Block_Rows(), width);
    return true;
}
