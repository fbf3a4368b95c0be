#include "graphics/movie/vqa/vqa_writer.h"

#include <cstddef>

#include "io/stream/lcw.h"

namespace {

using Bytes = std::vector<uint8_t>;

void Put16(Bytes& out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(Bytes& out, uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

void Put32_Big(Bytes& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<uint8_t>(v >> shift));
    }
}

void Append(Bytes& out, const Bytes& more)
{
    out.insert(out.end(), more.begin(), more.end());
}

Bytes Padded(const Bytes& data, size_t size)
{
    Bytes out = data;
    out.resize(size, 0);
    return out;
}

bool Holds_Palette(const std::vector<VQAChunk>& chunks, bool inside);

// Walks a container's sub-chunks.
bool Container_Holds_Palette(const Bytes& data)
{
    std::vector<VQAChunk> chunks;
    size_t at = 0;
    while (at + 8 <= data.size()) {
        const uint32_t tag = uint32_t{data[at]} | uint32_t{data[at + 1]} << 8 | uint32_t{data[at + 2]} << 16 |
                             uint32_t{data[at + 3]} << 24;
        const uint32_t size = uint32_t{data[at + 4]} << 24 | uint32_t{data[at + 5]} << 16 |
                              uint32_t{data[at + 6]} << 8 | uint32_t{data[at + 7]};
        chunks.push_back({tag, {}});
        at += 8 + size + (size & 1);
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
    Put32(out, tag);
    Put32_Big(out, static_cast<uint32_t>(data.size()));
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
            const uint32_t from = packed[at + 1] | packed[at + 2] << 8;
            out.push_back(command);
            Put16(out, position - from);
            position += (command & 0x3F) + 3;
            at += 3;
        } else if (command == 0xFE) {
            out.insert(out.end(), packed.begin() + static_cast<long>(at), packed.begin() + static_cast<long>(at) + 4);
            position += packed[at + 1] | packed[at + 2] << 8;
            at += 4;
        } else {
            const uint32_t count = packed[at + 1] | packed[at + 2] << 8;
            const uint32_t from = packed[at + 3] | packed[at + 4] << 8;
            out.push_back(command);
            Put16(out, count);
            Put16(out, position - from);
            position += count;
            at += 5;
        }
    }
    return out;
}

void VQAWriter::Add_Group_Table(uint16_t parts, const std::vector<VQAGroupDeclaration>& groups)
{
    Bytes head;
    Put16(head, static_cast<uint32_t>(groups.size()));
    Put16(head, parts);
    Bytes table;
    for (const VQAGroupDeclaration& group : groups) {
        Put16(table, group.Frame);
        Put32(table, group.Size);
    }
    HeaderChunks.push_back({VQA_TAG_CINF, VQA_Container({{VQA_TAG_CINH, Padded(head, 8)}, {VQA_TAG_CIND, table}})});
}

void VQAWriter::Add_Palette_Table(const std::vector<uint16_t>& frames)
{
    Bytes head;
    Put16(head, static_cast<uint32_t>(frames.size()));
    Bytes table;
    for (uint16_t frame : frames) {
        Put16(table, frame);
    }
    HeaderChunks.push_back({VQA_TAG_PINF, VQA_Container({{VQA_TAG_PINH, Padded(head, 8)}, {VQA_TAG_PIND, table}})});
}

void VQAWriter::Add_Loop_Table(uint16_t flags, const std::vector<VQALoopDeclaration>& loops)
{
    Bytes head;
    Put16(head, static_cast<uint32_t>(loops.size()));
    Put16(head, flags);
    Bytes table;
    for (const VQALoopDeclaration& loop : loops) {
        Put16(table, loop.Start);
        Put16(table, loop.End);
    }
    HeaderChunks.push_back({VQA_TAG_LINF, VQA_Container({{VQA_TAG_LINH, Padded(head, 8)}, {VQA_TAG_LIND, table}})});
}

void VQAWriter::Add_Scheduled_Types(const std::vector<VQAScheduleDeclaration>& schedule,
                                    const std::vector<VQACustomDeclaration>& types)
{
    Bytes head;
    Put32(head, static_cast<uint32_t>(schedule.size()));
    Put32(head, static_cast<uint32_t>(types.size()));
    Bytes entries;
    for (const VQAScheduleDeclaration& entry : schedule) {
        Put32(entries, entry.Frame);
        Put32(entries, entry.Tag);
        entries.resize(entries.size() + 16, 0);
    }
    Bytes declared;
    for (const VQACustomDeclaration& type : types) {
        Put32(declared, type.Tag);
        Put32(declared, type.FramesPerInstance);
        Put32(declared, type.MaxSize);
        Put32(declared, 0);
    }
    HeaderChunks.push_back(
        {VQA_TAG_MFCI, VQA_Container({{VQA_TAG_MFCH, head}, {VQA_TAG_MFCD, entries}, {VQA_TAG_MFCT, declared}})});
}

void VQAWriter::Add_Unscheduled_Types(const std::vector<VQACustomDeclaration>& types)
{
    Bytes head;
    Put32(head, static_cast<uint32_t>(types.size()));
    Bytes declared;
    for (const VQACustomDeclaration& type : types) {
        Put32(declared, type.Tag);
        Put32(declared, type.MaxSize);
        Put32(declared, 0);
        Put32(declared, 0);
    }
    HeaderChunks.push_back({VQA_TAG_MSCI, VQA_Container({{VQA_TAG_MSCH, Padded(head, 8)}, {VQA_TAG_MSCT, declared}})});
}

void VQAWriter::Add_Clip(uint32_t width, uint32_t height)
{
    Bytes data;
    Put32(data, width);
    Put32(data, height);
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
        Put32(index, entry);
        for (const VQAChunk& chunk : frame) {
            Append(body, VQA_Chunk_Bytes(chunk.Tag, chunk.Data));
        }
    }
    Append(head, VQA_Chunk_Bytes(VQA_TAG_FINF, index));
    Append(head, body);

    Bytes out;
    Put32(out, VQA_TAG_FORM);
    Put32_Big(out, static_cast<uint32_t>(head.size() + 4));
    Put32(out, VQA_TAG_WVQA);
    Append(out, head);
    return out;
}
