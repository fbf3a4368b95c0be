#pragma once
#include <cstdint>

#include "foundation/byte_order.h"
#include "graphics/movie/vqa/vqa_header.h"

// Chunk framing shared by the movie reader, the player and the writer; the
// layout is described in vqa_loader.h.

// Bytes of a chunk's tag and size.
constexpr int32_t VQA_CHUNK_HEAD = 8;

// The tag, read little-endian, and the big-endian size of a chunk header.
constexpr uint32_t VQA_Chunk_Tag(const uint8_t* head)
{
    return Read_LE32(head);
}

constexpr uint32_t VQA_Chunk_Size(const uint8_t* head)
{
    return Read_BE32(head + 4);
}

// Bytes a chunk's data take in the file: an odd size is padded by one.
constexpr int64_t VQA_Rounded(uint32_t size)
{
    return int64_t{size} + (size & 1);
}

constexpr bool VQA_Is_Main_Track(uint32_t tag)
{
    return tag == VQA_TAG_SND0 || tag == VQA_TAG_SND1 || tag == VQA_TAG_SND2;
}

constexpr bool VQA_Is_Alternate_Track(uint32_t tag)
{
    return tag == VQA_TAG_SNA0 || tag == VQA_TAG_SNA1 || tag == VQA_TAG_SNA2;
}

// Sound of either track, or the sound decoder's state.
constexpr bool VQA_Is_Sound(uint32_t tag)
{
    return VQA_Is_Main_Track(tag) || VQA_Is_Alternate_Track(tag) || tag == VQA_TAG_SN2J;
}
