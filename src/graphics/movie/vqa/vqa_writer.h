#pragma once
#include <cstdint>
#include <vector>

#include "graphics/movie/vqa/vqa_header.h"

// Writes movie files for tests and tools.

struct VQAChunk {
    uint32_t Tag;
    std::vector<uint8_t> Data;
};

struct VQAGroupDeclaration {
    uint16_t Frame;
    uint32_t Size;
};

struct VQALoopDeclaration {
    uint16_t Start;
    uint16_t End;
};

struct VQAScheduleDeclaration {
    uint32_t Frame;
    uint32_t Tag;
};

// A custom frame chunk type; FramesPerInstance is written for scheduled
// types only.
struct VQACustomDeclaration {
    uint32_t Tag;
    uint32_t FramesPerInstance;
    uint32_t MaxSize;
};

// Tag, big-endian size, data and a pad byte after odd data.
std::vector<uint8_t> VQA_Chunk_Bytes(uint32_t tag, const std::vector<uint8_t>& data);
// The data of a container chunk: its sub-chunks back to back.
std::vector<uint8_t> VQA_Container(const std::vector<VQAChunk>& chunks);
// LCW through LCW_Compress (at most LCW_MAX_INPUT bytes), in the relative
// form (a leading 0, positions of the medium and long copies counted back
// from the output position) when asked. Empty when the data are too long.
std::vector<uint8_t> VQA_Pack(const std::vector<uint8_t>& data, bool relative);

class VQAWriter {
public:
    // Written as is; Frames is set from the frame list.
    VQAHeader Header;
    // Written in order between "VQHD" and "FINF".
    std::vector<VQAChunk> HeaderChunks;
    // Each frame's chunks in order. The frame index marks a frame that holds
    // a palette chunk, also inside a container.
    std::vector<std::vector<VQAChunk>> Frames;

    void Add_Group_Table(uint16_t parts, const std::vector<VQAGroupDeclaration>& groups);
    void Add_Palette_Table(const std::vector<uint16_t>& frames);
    void Add_Loop_Table(uint16_t flags, const std::vector<VQALoopDeclaration>& loops);
    void Add_Scheduled_Types(const std::vector<VQAScheduleDeclaration>& schedule,
                             const std::vector<VQACustomDeclaration>& types);
    void Add_Unscheduled_Types(const std::vector<VQACustomDeclaration>& types);
    void Add_Clip(uint32_t width, uint32_t height);

    std::vector<uint8_t> Write() const;
};
