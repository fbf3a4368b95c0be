#pragma once
#include <cstdint>

#include "foundation/matrix3d.h"

class FileClass;
struct VoxelSectionEntry;
struct VoxelShadowEntry;

// A voxel model file, little-endian, floats as IEEE single precision:
//    0  16 bytes  name (not read)
//   16  uint32    palette block count
//   20  uint32    section count
//   24  uint32    record count (a record per section and frame)
//   28  uint32    body size
//   32  the palette blocks, 770 bytes each: byte remap start, byte remap end,
//       768 bytes of red, green, blue
// then a 28-byte header per section: 16 bytes name (not read), uint32 first
// record, uint32 kept, byte kept, 3 spare bytes; then the body; then a
// 92-byte record (tailer) per section and frame:
//    0  uint32    span-start table, offset in the body
//    4  uint32    span-end table, offset in the body
//    8  uint32    span data, offset in the body
//   12  float     scale
//   16  12 floats transform, 3 rows of 4
//   64  3 floats  lowest corner x, y, z
//   76  3 floats  highest corner x, y, z
//   88  bytes     x size, y size, z size, normals mode (0 to 4)
// Both tables hold an int32 per column x + y × x size: the offset in the span
// data of the column's first span and of its last span's closing byte, -1 in
// both for an empty column. A span is byte skip, byte count, count voxels
// (a color byte, and a normal index byte unless the normals mode is 0) and
// the count again; a column's skips and counts add up to the z size, and
// spans of skip 0 and count 0 may follow up to the column's end.
//
// Example, 164 bytes: one section "S" of one frame, a 1 × 1 × 2 grid whose
// top voxel has color 5, no palette block:
//    0  "Voxel Animation\0", 0 palette blocks, 1 section, 1 record, body 12
//   32  "S" and 15 zero bytes, first record 0, 1, 0
//   60  body: span start 0, span end 3, span 01 01 05 01 (skip 1, one voxel
//       of color 5, count 1)
//   72  record: tables at 0 and 4, data at 8, scale 1.0, the identity, corners
//       (-0.5, -0.5, -1) and (0.5, 0.5, 1), sizes 1 1 2, normals mode 0
//
// The loader refuses counts that ask for more bytes than the file holds, a
// short read, a first record past the records, tables or span data outside
// the body, a normals mode above 4, and a column whose spans leave the body,
// do not add up to the z size, disagree on a count or end elsewhere than the
// span-end table says. Only the first palette block is read, on request.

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

// The drop-pod model; null until start-up loads it.
extern VoxLibClass* VoxLib;
