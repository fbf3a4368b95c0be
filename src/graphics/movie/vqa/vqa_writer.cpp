#include "graphics/movie/vqa/vqa_writer.h"

#include <cstddef>

#include "foundation/byte_order.h"
#include "graphics/movie/vqa/vqa_chunk.h"
#include "io/stream/lcw.h"

namespace {

using Bytes = std::vector<uint8_t>;

void Append(Bytes& out, const Bytes& more)
{
    out.insert(out.end(), more.begin(), more.end());
}

// A table chunk: a header sub-chunk of 8 bytes (head, then zeros) and the
// entries' sub-chunk.
VQAChunk Table(uint32_t tag, uint32_t head_tag, Bytes head, uint32_t entries_tag, const Bytes& entries)
{
    head.resize(8, 0);
    return {tag, VQA_Container({{head_tag, head}, {entries_tag, entries}})};
}

bool Holds_Palette(const std::vector<VQAChunk>& chunks, bool inside);

// Walks a container's sub-chunks.
bool Container_Holds_Palette(const Bytes& data)
{
    std::vector<VQAChunk> chunks;
    size_t at = 0;
    while (at + VQA_CHUNK_HEAD <= data.size()) {
        const uint8_t* head = data.data() + at;
        chunks.push_back({VQA_Chunk_Tag(head), {}});
        at += VQA_CHUNK_HEAD + static_cast<size_t>(VQA_Rounded(VQA_Chunk_Size(head)));
    }
    return Holds_Palette(chunks, true);
}

bool Holds_Palette(const std::vector<VQAChunk>& chunks, bool inside)
{
    for (const VQAChunk& chunk : chunks) {
        if (chunk.Tag == VQA_TAG_CPL0 || chunk.Tag == VQA_TAG_CPLZ) {
            return true;
        }
        if (!inside && (chunk.Tag == VQA_TAG_VQFR || chunk.Tag == VQA_TAG_VQFK || chunk.Tag == VQA_TAG_VQFL) &&
            Container_Holds_Palette(chunk.Data)) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::vector<uint8_t> VQA_Chunk_Bytes(uint32_t tag, const std::vector<uint8_t>& data)
{
    Bytes out;
    Append_LE32(out, tag);
    Append_BE32(out, static_cast<uint32_t>(data.size()));
    Append(out, data);
    if ((data.size() & 1) != 0) {
        out.push_back(0);
    }
    return out;
}

std::vector<uint8_t> VQA_Container(const std::vector<VQAChunk>& chunks)
{
    Bytes out;
    for (const VQAChunk& chunk : chunks) {
        Append(out, VQA_Chunk_Bytes(chunk.Tag, chunk.Data));
    }
    return out;
}

std::vector<uint8_t> VQA_Pack(const std::vector<uint8_t>& data, bool relative)
{
    const auto n = static_cast<int32_t>(data.size());
    if (n > LCW_MAX_INPUT) {
        return {};
    }
    Bytes packed(static_cast<size_t>(LCW_Worst_Case(n)));
    packed.resize(static_cast<size_t>(LCW_Compress(data.data(), packed.data(), n)));
    if (!relative) {
        return packed;
    }
    // Same commands; the absolute positions become distances back from the
    // output position at the command.
    Bytes out = {0};
    uint32_t position = 0;
    size_t at = 0;
    while (at < packed.size()) {
        const uint8_t command = packed[at];
        if (command < 0x80) {
            out.insert(out.end(), packed.begin() + static_cast<long>(at), packed.begin() + static_cast<long>(at) + 2);
            position += (command >> 4) + 3;
            at += 2;
        } else if (command == 0x80) {
            out.push_back(command);
            break;
        } else if (command < 0xC0) {
            const size_t count = command & 0x3F;
            out.insert(out.end(), packed.begin() + static_cast<long>(at),
                       packed.begin() + static_cast<long>(at + 1 + count));
            position += static_cast<uint32_t>(count);
            at += 1 + count;
        } else if (command < 0xFE) {
            const uint32_t from = Read_LE16(&packed[at + 1]);
            out.push_back(command);
            Append_LE16(out, static_cast<uint16_t>(position - from));
            position += (command & 0x3F) + 3;
            at += 3;
        } else if (command == 0xFE) {
            out.insert(out.end(), packed.begin() + static_cast<long>(at), packed.begin() + static_cast<long>(at) + 4);
            position += Read_LE16(&packed[at + 1]);
            at += 4;
        } else {
            const uint32_t count = Read_LE16(&packed[at + 1]);
            const uint32_t from = Read_LE16(&packed[at + 3]);
            out.push_back(command);
            Append_LE16(out, static_cast<uint16_t>(count));
            Append_LE16(out, static_cast<uint16_t>(position - from));
            position += count;
            at += 5;
        }
    }
    return out;
}

void VQAWriter::Add_Group_Table(uint16_t parts, const std::vector<VQAGroupDeclaration>& groups)
{
    Bytes head;
    Append_LE16(head, static_cast<uint16_t>(groups.size()));
    Append_LE16(head, parts);
    Bytes table;
    for (const VQAGroupDeclaration& group : groups) {
        Append_LE16(table, group.Frame);
        Append_LE32(table, group.Size);
    }
    HeaderChunks.push_back(Table(VQA_TAG_CINF, VQA_TAG_CINH, head, VQA_TAG_CIND, table));
}

void VQAWriter::Add_Palette_Table(const std::vector<uint16_t>& frames)
{
    Bytes head;
    Append_LE16(head, static_cast<uint16_t>(frames.size()));
    Bytes table;
    for (uint16_t frame : frames) {
        Append_LE16(table, frame);
    }
    HeaderChunks.push_back(Table(VQA_TAG_PINF, VQA_TAG_PINH, head, VQA_TAG_PIND, table));
}

void VQAWriter::Add_Loop_Table(uint16_t flags, const std::vector<VQALoopDeclaration>& loops)
{
    Bytes head;
    Append_LE16(head, static_cast<uint16_t>(loops.size()));
    Append_LE16(head, flags);
    Bytes table;
    for (const VQALoopDeclaration& loop : loops) {
        Append_LE16(table, loop.Start);
        Append_LE16(table, loop.End);
    }
    HeaderChunks.push_back(Table(VQA_TAG_LINF, VQA_TAG_LINH, head, VQA_TAG_LIND, table));
}

void VQAWriter::Add_Scheduled_Types(const std::vector<VQAScheduleDeclaration>& schedule,
                                    const std::vector<VQACustomDeclaration>& types)
{
    Bytes head;
    Append_LE32(head, static_cast<uint32_t>(schedule.size()));
    Append_LE32(head, static_cast<uint32_t>(types.size()));
    Bytes entries;
    for (const VQAScheduleDeclaration& entry : schedule) {
        Append_LE32(entries, entry.Frame);
        Append_LE32(entries, entry.Tag);
        entries.resize(entries.size() + 16, 0);
    }
    Bytes declared;
    for (const VQACustomDeclaration& type : types) {
        Append_LE32(declared, type.Tag);
        Append_LE32(declared, type.FramesPerInstance);
        Append_LE32(declared, type.MaxSize);
        Append_LE32(declared, 0);
    }
    HeaderChunks.push_back(
        {VQA_TAG_MFCI, VQA_Container({{VQA_TAG_MFCH, head}, {VQA_TAG_MFCD, entries}, {VQA_TAG_MFCT, declared}})});
}

void VQAWriter::Add_Unscheduled_Types(const std::vector<VQACustomDeclaration>& types)
{
    Bytes head;
    Append_LE32(head, static_cast<uint32_t>(types.size()));
    Bytes declared;
    for (const VQACustomDeclaration& type : types) {
        Append_LE32(declared, type.Tag);
        Append_LE32(declared, type.MaxSize);
        Append_LE32(declared, 0);
        Append_LE32(declared, 0);
    }
    HeaderChunks.push_back(Table(VQA_TAG_MSCI, VQA_TAG_MSCH, head, VQA_TAG_MSCT, declared));
}

void VQAWriter::Add_Clip(uint32_t width, uint32_t height)
{
    Bytes data;
    Append_LE32(data, width);
    Append_LE32(data, height);
    HeaderChunks.push_back({VQA_TAG_CLIP, data});
}

std::vector<uint8_t> VQAWriter::Write() const
{
    VQAHeader header = Header;
    header.Frames = static_cast<uint16_t>(Frames.size());
    uint8_t encoded[VQAHeader::SIZE];
    header.Encode(encoded);

    Bytes head;
    Append(head, VQA_Chunk_Bytes(VQA_TAG_VQHD, Bytes(encoded, encoded + VQAHeader::SIZE)));
    for (const VQAChunk& chunk : HeaderChunks) {
        Append(head, VQA_Chunk_Bytes(chunk.Tag, chunk.Data));
    }
    // Frames start after the frame index.
    const size_t frames_start = 12 + head.size() + 8 + Frames.size() * 4;
    Bytes index;
    Bytes body;
    for (const std::vector<VQAChunk>& frame : Frames) {
        uint32_t entry = static_cast<uint32_t>((frames_start + body.size()) / 2);
        if (Holds_Palette(frame, false)) {
            entry |= VQA_INDEX_PALETTE;
        }
        Append_LE32(index, entry);
        for (const VQAChunk& chunk : frame) {
            Append(body, VQA_Chunk_Bytes(chunk.Tag, chunk.Data));
        }
    }
    Append(head, VQA_Chunk_Bytes(VQA_TAG_FINF, index));
    Append(head, body);

    Bytes out;
    Append_LE32(out, VQA_TAG_FORM);
    Append_BE32(out, static_cast<uint32_t>(head.size() + 4));
    Append_LE32(out, VQA_TAG_WVQA);
    Append(out, head);
    return out;
}
