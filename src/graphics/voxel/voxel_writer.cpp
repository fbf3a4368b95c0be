/*
 * Builds voxel model and motion files in memory as byte vectors. For a model, each frame's grid is
 * packed into column spans in a body, while its offsets, transform, bounds and sizes collect in a
 * separate tailer block. The header needs the body's size and the tailers follow the body, so both
 * are finished before the output is put together. A motion file is a header, section names and the
 * matrices in the order given.
 */
#include "graphics/voxel/voxel_writer.h"

#include <bit>

#include "foundation/byte_order.h"
#include "graphics/voxel/voxel_normals.h"

namespace {

using Bytes = std::vector<uint8_t>;

void PutFloat(Bytes& out, float f)
{
    Append_LE32(out, std::bit_cast<uint32_t>(f));
}

// Writes exactly size bytes, cutting long text and padding short text with zeros. Text that fills
// the field has no closing zero.
void PutText(Bytes& out, const std::string& text, size_t size)
{
    for (size_t i = 0; i < size; ++i) {
        out.push_back(i < text.size() ? uint8_t(text[i]) : 0);
    }
}

bool Valid(const VoxelGrid& g)
{
    // Sizes are stored as single bytes, and so are skips and counts, which never exceed ZSize. An
    // empty grid is refused too.
    const auto in = [](int v) { return v >= 1 && v <= 255; };
    const size_t count = size_t(g.XSize) * size_t(g.YSize) * size_t(g.ZSize);
    return in(g.XSize) && in(g.YSize) && in(g.ZSize) && g.NormalsMode >= 0 && g.NormalsMode <= 4
        && g.Colors.size() == count && (g.Normals.empty() || g.Normals.size() == count);
}

// Appends one section's span tables and data to the body; returns the three
// offsets of the tailer.
void Write_Spans(const VoxelGrid& g, Bytes& body, uint32_t offsets[3])
{
    const std::vector<uint8_t> normals = Voxel_Grid_Normals(g);
    const size_t columns = size_t(g.XSize) * g.YSize;
    // All three offsets count from the start of the body. A 2 by 3 grid in an empty body has 6
    // columns: starts at 0, ends at 24, data at 48.
    const size_t starts = body.size();
    const size_t ends = starts + columns * 4;
    const size_t data = ends + columns * 4;
    body.resize(data);
    Bytes spans;
    for (int y = 0; y < g.YSize; ++y) {
        for (int x = 0; x < g.XSize; ++x) {
            const size_t column = size_t(y) * g.XSize + x;
            int32_t first = -1;
            int32_t last = -1;
            int z = 0;
            while (z < g.ZSize) {
                int skip = 0;
                while (z + skip < g.ZSize && g.At(x, y, z + skip) == 0) {
                    ++skip;
                }
                // An empty column writes no spans and keeps -1 in both tables. Once a span exists,
                // empty space at the top still gets one with count 0, so that skips and counts add
                // up to ZSize as the drawing loop requires.
                if (z + skip == g.ZSize && first < 0) {
                    break;  // nothing in this column
                }
                int count = 0;
                while (z + skip + count < g.ZSize && g.At(x, y, z + skip + count) != 0) {
                    ++count;
                }
                if (first < 0) {
                    first = int32_t(spans.size());
                }
                // With ZSize 6, colors 0 0 5 5 0 0 and no normals, the bytes are 2 2 5 5 2, then 2
                // 0 0; in the first column, first is 0 and last is 7.
                spans.push_back(uint8_t(skip));
                spans.push_back(uint8_t(count));
                for (int i = 0; i < count; ++i) {
                    const int vz = z + skip + i;
                    spans.push_back(g.At(x, y, vz));
                    if (g.NormalsMode != 0) {
                        spans.push_back(normals[size_t(x + y * g.XSize + vz * g.XSize * g.YSize)]);
                    }
                }
                // Overwritten by each span, so it ends up at the closing count of the column's
                // last one, where the downward walk begins.
                last = int32_t(spans.size());
                spans.push_back(uint8_t(count));
                z += skip + count;
            }
            // Entries are relative to the span data, not to the body. The space for both tables
            // was reserved above, so they can be filled in while the spans grow separately.
            Write_LE32(&body[starts + column * 4], uint32_t(first));
            Write_LE32(&body[ends + column * 4], uint32_t(last));
        }
    }
    body.insert(body.end(), spans.begin(), spans.end());
    offsets[0] = uint32_t(starts);
    offsets[1] = uint32_t(ends);
    offsets[2] = uint32_t(data);
}

}  // namespace

VoxelGrid::VoxelGrid(int x_size, int y_size, int z_size, int normals_mode)
    : XSize(x_size), YSize(y_size), ZSize(z_size), NormalsMode(normals_mode),
      Colors(size_t(x_size > 0 ? x_size : 0) * size_t(y_size > 0 ? y_size : 0) * size_t(z_size > 0 ? z_size : 0)),
      MinBounds(-x_size / 2.0f, -y_size / 2.0f, -z_size / 2.0f), MaxBounds(x_size / 2.0f, y_size / 2.0f, z_size / 2.0f)
{
    Transform.Make_Identity();
}

std::vector<uint8_t> Voxel_Grid_Normals(const VoxelGrid& g)
{
    // Normals supplied with the grid are used as they are; mode 0 stores none, so there is nothing
    // to derive.
    if (!g.Normals.empty() || g.NormalsMode == 0) {
        return g.Normals;
    }
    std::vector<uint8_t> normals(g.Colors.size());
    // Space outside the grid counts as empty, so voxels on the border face outward.
    const auto empty = [&](int x, int y, int z) {
        return x < 0 || y < 0 || z < 0 || x >= g.XSize || y >= g.YSize || z >= g.ZSize || g.At(x, y, z) == 0;
    };
    for (int z = 0; z < g.ZSize; ++z) {
        for (int y = 0; y < g.YSize; ++y) {
            for (int x = 0; x < g.XSize; ++x) {
                Vector3 d;
                // Each axis points toward its open side: empty at x + 1 and filled at x - 1 gives
                // +1, while two equal neighbours give 0.
                d.X = float(empty(x + 1, y, z)) - float(empty(x - 1, y, z));
                d.Y = float(empty(x, y + 1, z)) - float(empty(x, y - 1, z));
                d.Z = float(empty(x, y, z + 1)) - float(empty(x, y, z - 1));
                // A voxel that is buried, or open equally on opposite sides, has no direction of
                // its own and faces up.
                if (d.X == 0 && d.Y == 0 && d.Z == 0) {
                    d.Z = 1;
                }
                normals[size_t(x + y * g.XSize + z * g.XSize * g.YSize)] = Voxel_Nearest_Normal(g.NormalsMode, d);
            }
        }
    }
    return normals;
}

bool Build_Voxel_Model(const std::vector<VoxelModelSection>& sections, const std::vector<VoxelPaletteBlock>& palettes,
                       std::vector<uint8_t>& out)
{
    out.clear();
    uint32_t records = 0;
    for (const VoxelModelSection& section : sections) {
        for (const VoxelGrid& grid : section.Frames) {
            // Every grid is checked before a byte is written, so a failure leaves the output
            // empty.
            if (!Valid(grid)) {
                return false;
            }
        }
        records += uint32_t(section.Frames.size());
    }
    Bytes body;
    Bytes tailers;
    for (const VoxelModelSection& section : sections) {
        for (const VoxelGrid& g : section.Frames) {
            uint32_t offsets[3];
            Write_Spans(g, body, offsets);
            for (uint32_t offset : offsets) {
                Append_LE32(tailers, offset);
            }
            PutFloat(tailers, g.Scale);
            for (const auto& row : g.Transform.Row) {
                for (float f : row) {
                    PutFloat(tailers, f);
                }
            }
            for (float f : {g.MinBounds.X, g.MinBounds.Y, g.MinBounds.Z, g.MaxBounds.X, g.MaxBounds.Y, g.MaxBounds.Z}) {
                PutFloat(tailers, f);
            }
            tailers.push_back(uint8_t(g.XSize));
            tailers.push_back(uint8_t(g.YSize));
            tailers.push_back(uint8_t(g.ZSize));
            tailers.push_back(uint8_t(g.NormalsMode));
        }
    }
    // The 15 letters plus one zero fill the 16-byte field.
    PutText(out, "Voxel Animation", 16);
    Append_LE32(out, uint32_t(palettes.size()));
    Append_LE32(out, uint32_t(sections.size()));
    Append_LE32(out, records);
    Append_LE32(out, uint32_t(body.size()));
    for (const VoxelPaletteBlock& palette : palettes) {
        out.push_back(palette.RemapStart);
        out.push_back(palette.RemapEnd);
        out.insert(out.end(), palette.Colors, palette.Colors + 768);
    }
    uint32_t first = 0;
    for (const VoxelModelSection& section : sections) {
        PutText(out, section.Name, 16);
        // Index of the section's first record in the tailer block: sections with 3 and 2 frames
        // get 0 and 3. This holds because the tailers were appended in the same section and frame
        // order.
        Append_LE32(out, first);
        Append_LE32(out, 1);
        Append_LE32(out, 0);
        first += uint32_t(section.Frames.size());
    }
    out.insert(out.end(), body.begin(), body.end());
    out.insert(out.end(), tailers.begin(), tailers.end());
    return true;
}

bool Build_Voxel_Motion(int frames, int sections, const std::vector<Matrix3D>& matrices, std::vector<uint8_t>& out)
{
    out.clear();
    // Exactly one matrix per frame and section is required; zero frames with no matrices is
    // accepted. On failure the output is left empty.
    if (frames < 0 || sections < 0 || matrices.size() != size_t(frames) * size_t(sections)) {
        return false;
    }
    PutText(out, "Voxel Motion", 16);
    Append_LE32(out, uint32_t(frames));
    Append_LE32(out, uint32_t(sections));
    for (int s = 0; s < sections; ++s) {
        PutText(out, "SECTION" + std::to_string(s), 16);
    }
    for (const Matrix3D& m : matrices) {
        for (const auto& row : m.Row) {
            for (float f : row) {
                PutFloat(out, f);
            }
        }
    }
    return true;
}
