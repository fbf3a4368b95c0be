/*
 * Loads a voxel model into three arrays, Headers, Records and Body, and answers queries on them.
 * Load reads the file strictly in order, optionally turning the first palette block into the
 * shared voxel palette and shade tables, and has Check_Record walk the spans of each record before
 * accepting it. Records point into Body, so the arrays live and die together in Clear.
 * Section_Record finds a frame through its section's header, and Section_Center builds on that.
 */
#include "graphics/voxel/vox_lib.h"

#include <bit>
#include <new>

#include "foundation/byte_order.h"
#include "graphics/voxel/voxel_palette.h"
#include "graphics/voxel/voxel_span.h"
#include "io/file/file.h"

namespace {

float Read_Float(const uint8_t* p)
{
    return std::bit_cast<float>(Read_LE32(p));
}

// Corners 0-3 lie at the low z and 4-7 at the high z, in the same order around. Corner 2 is the
// lowest and corner 4 the highest; Section_Center relies on these two places.
void Set_Corners(Vector3 (&corners)[8], const Vector3& lo, const Vector3& hi)
{
    corners[0] = Vector3(hi.X, hi.Y, lo.Z);
    corners[1] = Vector3(hi.X, lo.Y, lo.Z);
    corners[2] = Vector3(lo.X, lo.Y, lo.Z);
    corners[3] = Vector3(lo.X, hi.Y, lo.Z);
    corners[4] = Vector3(hi.X, hi.Y, hi.Z);
    corners[5] = Vector3(hi.X, lo.Y, hi.Z);
    corners[6] = Vector3(lo.X, lo.Y, hi.Z);
    corners[7] = Vector3(lo.X, hi.Y, hi.Z);
}

}  // namespace

VoxLibClass::VoxLibClass(FileClass& file, bool load_palette)
{
    Failed = !Load(file, load_palette);
}

VoxLibClass::~VoxLibClass()
{
    Clear();
}

void VoxLibClass::Clear()
{
    // The counts keep their values, so Section_Header, Section_Record and Reset_Bounds test the
    // pointers as well. Nulling them lets Clear run again, as it does when the destructor follows
    // a failed load.
    delete[] Headers;
    delete[] Records;
    delete[] Body;
    Headers = nullptr;
    Records = nullptr;
    Body = nullptr;
}

bool VoxLibClass::Load(FileClass& file, bool load_palette)
{
    Clear();
    if (!file.Open(FILE_READ)) {
        return false;
    }
    auto fail = [&]() {
        Clear();
        file.Close();
        return false;
    };

    uint8_t header[HEADER_SIZE];
    if (file.Read(header, HEADER_SIZE) != HEADER_SIZE) {
        return fail();
    }
    const uint32_t palettes = Read_LE32(header + 16);
    SectionCount = Read_LE32(header + 20);
    RecordCount = Read_LE32(header + 24);
    BodySize = Read_LE32(header + 28);

    // The counts must describe no more than the file holds, so that nothing
    // is allocated for data that is not there.
    const int64_t needed = int64_t(HEADER_SIZE) + int64_t(palettes) * PALETTE_BLOCK_SIZE
        + int64_t(SectionCount) * SECTION_HEADER_SIZE + int64_t(BodySize) + int64_t(RecordCount) * TAILER_SIZE;
    // A file with no palette, one section, one record and a 12-byte body needs 32 + 28 + 12 + 92 =
    // 164 bytes. Extra bytes at the end are accepted.
    if (needed > file.Size()) {
        return fail();
    }

    Headers = new (std::nothrow) VoxelSectionHeader[SectionCount];
    Records = new (std::nothrow) VoxelSectionRecord[RecordCount];
    Body = new (std::nothrow) uint8_t[BodySize];
    // A count of 0 still yields a non-null pointer, so null here means only that an allocation
    // failed.
    if (Headers == nullptr || Records == nullptr || Body == nullptr) {
        return fail();
    }

    uint32_t skip_palettes = palettes;
    if (load_palette && palettes > 0) {
        uint8_t range[2];
        if (file.Read(range, 2) != 2 || file.Read(VoxelPalette, VoxelPaletteClass::PALETTE_SIZE) != VoxelPaletteClass::PALETTE_SIZE) {
            return fail();
        }
        // The palette object works directly on the shared buffers, so the colors are not part of
        // this model and Clear leaves them in place. The remap range must be set before the tables
        // are made, because it limits which colors may replace each other.
        VoxelPaletteClass palette(VoxelPalette, VoxelShadeTables, VoxelPaletteClass::LEVELS);
        palette.RemapStart = range[0];
        palette.RemapEnd = range[1];
        palette.Make_Shade_Tables();
        skip_palettes = palettes - 1;
    }
    // With two blocks in the file this skips 770 bytes if the first was read, else 1540. Without
    // it the section headers would be read from palette bytes.
    if (skip_palettes > 0) {
        file.Seek(int32_t(int64_t(skip_palettes) * PALETTE_BLOCK_SIZE), FILE_SEEK_CURRENT);
    }

    for (uint32_t s = 0; s < SectionCount; ++s) {
        uint8_t raw[SECTION_HEADER_SIZE];
        if (file.Read(raw, SECTION_HEADER_SIZE) != SECTION_HEADER_SIZE) {
            return fail();
        }
        Headers[s].FirstRecord = Read_LE32(raw + 16);
        Headers[s].Unused1 = Read_LE32(raw + 20);
        Headers[s].Unused2 = raw[24];
        // This guarantees that frame 0 of each section has a record.
        if (Headers[s].FirstRecord >= RecordCount) {
            return fail();
        }
    }

    if (BodySize > 0 && file.Read(Body, int32_t(BodySize)) != int32_t(BodySize)) {
        return fail();
    }

    for (uint32_t r = 0; r < RecordCount; ++r) {
        uint8_t raw[TAILER_SIZE];
        if (file.Read(raw, TAILER_SIZE) != TAILER_SIZE) {
            return fail();
        }
        const uint32_t starts = Read_LE32(raw);
        const uint32_t ends = Read_LE32(raw + 4);
        const uint32_t data = Read_LE32(raw + 8);
        VoxelSectionRecord& record = Records[r];
        record.XSize = raw[88];
        record.YSize = raw[89];
        record.ZSize = raw[90];
        record.NormalsMode = raw[91];
        const uint64_t table_bytes = uint64_t(record.XSize) * record.YSize * 4;
        // table_bytes is 64 bits wide, so adding an offset near the 32-bit limit cannot wrap. A 3
        // × 2 grid needs 24 bytes per table. Span data may start exactly at the body's end, which
        // suits a record whose columns are all empty.
        if (starts + table_bytes > BodySize || ends + table_bytes > BodySize || data > BodySize) {
            return fail();
        }
        record.SpanStarts = reinterpret_cast<const int32_t*>(Body + starts);
        record.SpanEnds = reinterpret_cast<const int32_t*>(Body + ends);
        record.SpanData = Body + data;
        record.Scale = Read_Float(raw + 12);
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 4; ++col) {
                record.Transform.Row[row][col] = Read_Float(raw + 16 + (row * 4 + col) * 4);
            }
        }
        const Vector3 lo(Read_Float(raw + 64), Read_Float(raw + 68), Read_Float(raw + 72));
        const Vector3 hi(Read_Float(raw + 76), Read_Float(raw + 80), Read_Float(raw + 84));
        Set_Corners(record.Corners, lo, hi);
        // The check reads the sizes, the normals mode and the three pointers, so it has to come
        // after they are set.
        if (!Check_Record(record)) {
            return fail();
        }
    }
    file.Close();
    return true;
}

// Every column's spans must stay inside the body, add up to the height, and
// end where the span-end table says, so that both walks of the renderer
// read only what they were given. Spans of skip 0 and count 0 may close a
// column whose height is filled.
bool VoxLibClass::Check_Record(const VoxelSectionRecord& record) const
{
    if (record.NormalsMode > 4) {
        return false;
    }
    // Span offsets count from SpanData, so the limit is what remains of the body from there, not
    // BodySize itself.
    const int64_t available = int64_t(BodySize) - (record.SpanData - Body);
    const int voxel_bytes = record.NormalsMode == 0 ? 1 : 2;
    const int columns = record.XSize * record.YSize;
    for (int column = 0; column < columns; ++column) {
        const int32_t start = Span_Entry(record.SpanStarts, column);
        const int32_t end = Span_Entry(record.SpanEnds, column);
        if (start < 0 || end < 0) {
            // An empty column must be marked negative in both tables; a mark in only one of them
            // is refused.
            if (start >= 0 || end >= 0) {
                return false;
            }
            continue;
        }
        int64_t pos = start;
        int64_t last = -1;
        int remaining = record.ZSize;
        // With height 2, normals mode 0, start 0 and end 3, the span 01 01 05 01 gives last = 0 +
        // 2 + 1 = 3. The byte there repeats the count 1, remaining drops from 2 to 0, and last
        // equals end. The body runs at least once, so even a column of height 0 needs a span.
        do {
            if (pos + 2 > available) {
                return false;
            }
            const int skip = record.SpanData[pos];
            const int count = record.SpanData[pos + 1];
            if (skip + count > remaining) {
                return false;
            }
            last = pos + 2 + int64_t(count) * voxel_bytes;
            // The bound is tested first, so the closing count is read only when it lies inside the
            // body.
            if (last >= available || record.SpanData[last] != count) {
                return false;
            }
            remaining -= skip + count;
            // Each pass moves on by at least 3 bytes, so even a long chain of empty spans ends at
            // the limit.
            pos = last + 1;
            // Once the height is filled only closing spans of skip 0 and
            // count 0 may follow, up to the span end.
        } while (remaining > 0 || last < end);
        if (last != end) {
            return false;
        }
    }
    return true;
}

const VoxelSectionHeader* VoxLibClass::Section_Header(int section) const
{
    if (Headers == nullptr || section < 0 || uint32_t(section) >= SectionCount) {
        return nullptr;
    }
    return &Headers[section];
}

const VoxelSectionRecord* VoxLibClass::Section_Record(int section, int frame) const
{
    const VoxelSectionHeader* header = Section_Header(section);
    if (header == nullptr || Records == nullptr || frame < 0) {
        return nullptr;
    }
    // A section's frames are consecutive records: first record 4 and frame 2 give record 6. The
    // sum is checked against the total record count, not against the section's own number of
    // frames.
    const uint64_t index = uint64_t(header->FirstRecord) + uint64_t(frame);
    return index < RecordCount ? &Records[index] : nullptr;
}

void VoxLibClass::Section_Center(Vector3& out, int section, int frame) const
{
    const VoxelSectionRecord* record = Section_Record(section, frame);
    if (record == nullptr) {
        out = Vector3();
        return;
    }
    const Vector3& lo = record->Corners[2];
    const Vector3& hi = record->Corners[4];
    out = Vector3((lo.X + hi.X) / 2, (lo.Y + hi.Y) / 2, (lo.Z + hi.Z) / 2);
}

uint32_t VoxLibClass::Memory_Size() const
{
    return uint32_t(sizeof(*this) + SectionCount * sizeof(VoxelSectionHeader) + RecordCount * sizeof(VoxelSectionRecord)
        + BodySize);
}

void VoxLibClass::Reset_Bounds()
{
    for (uint32_t r = 0; r < RecordCount && Records != nullptr; ++r) {
        VoxelSectionRecord& record = Records[r];
        // The box from the file is replaced by one centered on the origin, one unit per voxel:
        // sizes 4, 6, 3 give (-2, -3, -1.5) to (2, 3, 1.5). Only loading again brings the old box
        // back.
        const Vector3 half(record.XSize / 2.0f, record.YSize / 2.0f, record.ZSize / 2.0f);
        Set_Corners(record.Corners, Vector3(-half.X, -half.Y, -half.Z), half);
    }
}
