#pragma once
#include <cstdint>

#include "foundation/matrix3d.h"

class FileClass;
struct VoxelSectionEntry;
struct VoxelShadowEntry;

// One section of a model file's section headers.
struct VoxelSectionHeader {
    uint32_t FirstRecord = 0;
    uint32_t Unused1 = 0;
    uint8_t Unused2 = 0;
};

// One section in one frame: its span tables inside the body, its placement
// and its bounding box.
struct VoxelSectionRecord {
    const int32_t* SpanStarts = nullptr;
    const int32_t* SpanEnds = nullptr;
    const uint8_t* SpanData = nullptr;
    float Scale = 0;
    Matrix3D Transform;
    Vector3 Corners[8];
    uint8_t XSize = 0;
    uint8_t YSize = 0;
    uint8_t ZSize = 0;
    uint8_t NormalsMode = 0;
};

// A voxel model file loaded into section headers, section records and the
// span body.  A loaded model has been checked: every table and span lies in
// the body and every column's spans add up to the section height.
class VoxLibClass {
public:
    VoxLibClass() = default;
    VoxLibClass(FileClass& file, bool load_palette = false);
    ~VoxLibClass();
    VoxLibClass(const VoxLibClass&) = delete;
    VoxLibClass& operator=(const VoxLibClass&) = delete;

    bool Load(FileClass& file, bool load_palette = false);
    void Clear();

    // Null when the section or the frame's record does not exist.
    const VoxelSectionHeader* Section_Header(int section) const;
    const VoxelSectionRecord* Section_Record(int section, int frame = 0) const;
    void Section_Center(Vector3& out, int section, int frame = 0) const;
    uint32_t Memory_Size() const;
    void Reset_Bounds();

    // Rasterisers of the voxel renderer.
    void Draw_Section(const VoxelSectionEntry& entry, const Vector3& centre) const;
    void Draw_Shadow(const VoxelShadowEntry& entry, const Vector3& centre) const;

    static constexpr int HEADER_SIZE = 32;
    static constexpr int PALETTE_BLOCK_SIZE = 770;
    static constexpr int SECTION_HEADER_SIZE = 28;
    static constexpr int TAILER_SIZE = 92;

    bool Failed = false;
    uint32_t SectionCount = 0;
    uint32_t RecordCount = 0;
    uint32_t BodySize = 0;
    VoxelSectionHeader* Headers = nullptr;
    VoxelSectionRecord* Records = nullptr;
    uint8_t* Body = nullptr;

private:
    bool Check_Record(const VoxelSectionRecord& record) const;
};
