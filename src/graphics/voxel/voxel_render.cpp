/*
 * Draws voxel sections and their shadows into a 256 by 256 buffer of color bytes, with a depth
 * buffer of the same size beside it. Callers clear first, set the light levels, queue sections and
 * shadows, and then render. Queuing only projects corners and grows the shared bounds; the pixels
 * are plotted at render time, once the bounds give a common centre to place at the middle of the
 * buffer. The queues, the bounds, the last rectangle and the normal level table are globals, so
 * one picture is built at a time.
 */
#include "graphics/voxel/voxel_render.h"

#include <cstring>
#include <utility>

#include "foundation/debug.h"
#include "foundation/float_to_long.h"
#include "graphics/surface/bsurface.h"
#include "graphics/voxel/vox_lib.h"
#include "graphics/voxel/voxel_normals.h"
#include "graphics/voxel/voxel_palette.h"
#include "graphics/voxel/voxel_span.h"

bool VoxelShading = true;
// Selects the depth-tested plot, reverses the drawing order of the sections and makes the clear
// wipe the depth bytes too.
bool VoxelDepthMode = false;
uint8_t VoxelNormalLevels[256] = {};

namespace {

constexpr int BUFFER_BYTES = VOXEL_BUFFER_SIZE * VOXEL_BUFFER_SIZE;

uint8_t ColorBytes[BUFFER_BYTES];
uint8_t DepthBytes[BUFFER_BYTES];
BSurface ColorSurface(VOXEL_BUFFER_SIZE, VOXEL_BUFFER_SIZE, 1, ColorBytes);
BSurface DepthSurface(VOXEL_BUFFER_SIZE, VOXEL_BUFFER_SIZE, 1, DepthBytes);

// The area the next clear must wipe. Its right and bottom edges count as inside, so 0, 0, 255, 255
// is the full buffer.
TRect<int> LastRect(0, 0, 255, 255);
bool ClearAll = true;
// The bounds start inside out, so the first queued point replaces both ends. With shadows alone Z
// stays inside out, and its centre comes to (10000 - 10000) / 2 = 0.
Vector3 BoundsMin(10000, 10000, 10000);
Vector3 BoundsMax(-10000, -10000, -10000);

// Entries keep the address of their library, which must stay alive until the render has used them.
VoxelSectionEntry SectionQueue[VOXEL_QUEUE_SIZE];
int SectionCount = 0;
VoxelShadowEntry ShadowQueue[VOXEL_QUEUE_SIZE];
int ShadowCount = 0;
bool QueueFullLogged = false;

// How to walk a section from one of its corners: the corners at the far ends of the three edges
// that meet there, and the matching direction through the span tables. Down means the columns are
// read from their last span back to their first.
struct ViewRow {
    bool Down;
    int Origin, XEnd, YEnd, ZEnd;
    bool StartAtMaxX, StartAtMaxY;
    int ColumnStep;  // +1 or -1
    int RowSign;     // +XSize or -XSize
};

// Row i starts at corner i. That is the corner with the lowest Z, so voxels are visited from far
// to near and nearer ones overwrite those behind them without a depth test.
constexpr ViewRow ViewTable[8] = {
    {false, 0, 3, 1, 4, true, true, -1, -1},  {false, 1, 2, 0, 5, true, false, -1, +1},
    {false, 2, 1, 3, 6, false, false, +1, +1}, {false, 3, 0, 2, 7, false, true, +1, -1},
    {true, 4, 7, 5, 0, true, true, -1, -1},    {true, 5, 6, 4, 1, true, false, -1, +1},
    {true, 6, 5, 7, 2, false, false, +1, +1},  {true, 7, 4, 6, 3, false, true, +1, -1},
};

// 8.8 fixed point kept to 16 bits, so positions wrap inside the buffer.
uint16_t Fixed(float value)
{
    // The high byte is the pixel and the low byte the fraction: 128.5 becomes 0x8080. A negative
    // step works through the wrap: -1 becomes 0xFF00, and adding that in 16 bits takes one pixel
    // off.
    return uint16_t(Float_To_Long(value * 256.0f));
}

uint16_t Step(float span, int size)
{
    // Spreads an edge evenly over its voxels: 10 pixels over 4 voxels is 2.5, or 640. A size of 0
    // gives no step instead of a division by zero.
    return size == 0 ? 0 : Fixed(span / float(size));
}

struct Pos {
    uint16_t X, Y, Z;
    void Add(const Pos& d)
    {
        X = uint16_t(X + d.X);
        Y = uint16_t(Y + d.Y);
        Z = uint16_t(Z + d.Z);
    }
};

// Everything one section walk needs: the screen position with its step per voxel along each axis,
// and the table index with its steps per column and row. Position and index must advance together,
// or voxels are drawn in the wrong place.
struct Walk {
    const VoxelSectionRecord* Record;
    Pos Start, DX, DY, DZ;
    int StartIndex, ColumnStep, RowStep;
};

template <bool Depth, bool Shaded, bool Normals>
inline void Plot(const Pos& p, const uint8_t* voxel)
{
    // Y's high byte is the row and X's the column, so no multiplication or bounds test is needed:
    // Y 0x4080 and X 0x2140 give 0x4021, row 64, column 33.
    const unsigned index = (p.Y & 0xFF00u) | (p.X >> 8);
    uint8_t color = voxel[0];
    if constexpr (Shaded && Normals) {
        // Level times 256 picks the shade table and the color picks the entry: level 16, color 5
        // reads entry 4101. Levels must stay within 0 to 31, the tables that exist.
        color = VoxelShadeTables[VoxelNormalLevels[voxel[1]] * 256 + color];
    }
    if constexpr (Depth) {
        const uint8_t depth = uint8_t(p.Z >> 8);
        // Greater Z is nearer the viewer. On equal depth the pixel already there stays.
        if (depth > DepthBytes[index]) {
            // Depth mode plots two pixels per voxel. The mask keeps the neighbour of the very last
            // pixel in the buffer by wrapping it to index 0.
            const unsigned right = (index + 1) & 0xFFFFu;
            ColorBytes[index] = color;
            ColorBytes[right] = color;
            DepthBytes[index] = depth;
            DepthBytes[right] = depth;
        }
    } else {
        ColorBytes[index] = color;
    }
}

template <bool Down, bool Depth, bool Shaded, bool Normals>
void Draw_Spans(const Walk& walk)
{
    const VoxelSectionRecord& r = *walk.Record;
    // Bytes per voxel in the span data: a color, followed by a normal index when the section has
    // normals.
    constexpr int vb = Normals ? 2 : 1;
    Pos zsteps[256];
    Pos z{0, 0, 0};
    // Tabulates the offset of k voxels along Z, so a skip costs one addition. Summing the rounded
    // step lands a skip exactly where k single steps would; multiplying the unrounded step could
    // drift away from that.
    for (int k = 0; k <= r.ZSize && k < 256; ++k) {
        zsteps[k] = z;
        z.Add(walk.DZ);
    }
    const uint8_t* data = r.SpanData;
    // A start entry points at the skip byte of a column's first span, an end entry at the closing
    // count byte of its last span.
    const int32_t* table = Down ? r.SpanEnds : r.SpanStarts;
    Pos row_pos = walk.Start;
    int row_index = walk.StartIndex;
    for (int y = 0; y < r.YSize; ++y) {
        Pos p = row_pos;
        int index = row_index;
        for (int x = 0; x < r.XSize; ++x, index += walk.ColumnStep, p.Add(walk.DX)) {
            // A negative entry marks an empty column. The loop header still advances index and
            // position, so the columns after it stay aligned.
            int64_t at = Span_Entry(table, index);
            if (at < 0) {
                continue;
            }
            Pos q = p;
            int remaining = r.ZSize;
            if constexpr (!Down) {
                // A span is skip, count, the voxels, then count again. The loop ends once skips
                // and counts add up to ZSize, so the data must cover the full column, including
                // empty space at its end.
                do {
                    const int skip = data[at];
                    const int count = data[at + 1];
                    q.Add(zsteps[skip]);
                    at += 2;
                    for (int i = 0; i < count; ++i, at += vb) {
                        Plot<Depth, Shaded, Normals>(q, data + at);
                        q.Add(walk.DZ);
                    }
                    // Steps over the repeated count, which is there for the downward walk.
                    ++at;
                    remaining -= skip + count;
                } while (remaining > 0);
            } else {
                do {
                    const int count = data[at];
                    // Finds the span's first voxel from the closing count. With 2 bytes per voxel,
                    // count 3 and at = 10, the voxels start at 4 and are drawn from 8, 6 and 4;
                    // the skip is at 2, and the previous span closes at 1.
                    const int64_t first = at - int64_t(count) * vb;
                    for (int64_t v = at - vb; v >= first; v -= vb) {
                        Plot<Depth, Shaded, Normals>(q, data + v);
                        q.Add(walk.DZ);
                    }
                    // Going down, the empty space below the voxels is crossed after them, so the
                    // skip is applied last.
                    const int skip = data[first - 2];
                    q.Add(zsteps[skip]);
                    remaining -= skip + count;
                    at = first - 3;
                } while (remaining > 0);
            }
        }
        row_pos.Add(walk.DY);
        row_index += walk.RowStep;
    }
}

using Drawer = void (*)(const Walk&);

// Indexed by down + 2 x depth + 4 x shading + 8 x (no normals).
constexpr Drawer Drawers[16] = {
    Draw_Spans<false, false, false, true>, Draw_Spans<true, false, false, true>,
    Draw_Spans<false, true, false, true>,  Draw_Spans<true, true, false, true>,
    Draw_Spans<false, false, true, true>,  Draw_Spans<true, false, true, true>,
    Draw_Spans<false, true, true, true>,   Draw_Spans<true, true, true, true>,
    Draw_Spans<false, false, false, false>, Draw_Spans<true, false, false, false>,
    Draw_Spans<false, true, false, false>,  Draw_Spans<true, true, false, false>,
    Draw_Spans<false, false, false, false>, Draw_Spans<true, false, false, false>,
    Draw_Spans<false, true, false, false>,  Draw_Spans<true, true, false, false>,
};

// Shadows pass false for with_z: they are flat and are drawn without depth, so they must not shift
// the depth centre of the sections.
void Grow_Bounds(const Vector3& p, bool with_z)
{
    BoundsMin.X = p.X < BoundsMin.X ? p.X : BoundsMin.X;
    BoundsMin.Y = p.Y < BoundsMin.Y ? p.Y : BoundsMin.Y;
    BoundsMax.X = p.X > BoundsMax.X ? p.X : BoundsMax.X;
    BoundsMax.Y = p.Y > BoundsMax.Y ? p.Y : BoundsMax.Y;
    if (with_z) {
        BoundsMin.Z = p.Z < BoundsMin.Z ? p.Z : BoundsMin.Z;
        BoundsMax.Z = p.Z > BoundsMax.Z ? p.Z : BoundsMax.Z;
    }
}

// A caller that queues more than a queue holds loses the extra entries;
// say so once.
bool Queue_Has_Room(int count)
{
    if (count < VOXEL_QUEUE_SIZE) {
        return true;
    }
    if (!QueueFullLogged) {
        QueueFullLogged = true;
        Mono_Printf("Voxel queue full: entries beyond %d ignored\n", VOXEL_QUEUE_SIZE);
    }
    return false;
}

// Fills the level of each normal in the record's set. The light and half vectors must already be
// in the section's own space, where the normals are. Entries past the set's count keep their
// earlier values, apart from the three fixed at the end.
void Set_Levels(const VoxelSectionRecord& record, const Vector3& light, const Vector3* half, float k)
{
    const Vector3* set = Voxel_Normal_Set(record.NormalsMode);
    const int count = Voxel_Normal_Count(record.NormalsMode);
    for (int i = 0; i < count; ++i) {
        const Vector3& n = set[i];
        float d = n.X * light.X + n.Y * light.Y + n.Z * light.Z;
        // Normals facing away from the light get level 0. With unit vectors, diffuse light alone
        // reaches 16 at most, which leaves the levels above it for highlights.
        d = d >= 0 ? d : 0;
        float level = 16.0f * d;
        if (half != nullptr) {
            const float e = n.X * half->X + n.Y * half->Y + n.Z * half->Z;
            // Highlight falloff without a power function: e = 1 gives 1 for a nonzero k, and with
            // k = 10, e = 0.5 gives 0.5 / 5.5, about 0.09. A larger k makes the highlight
            // narrower.
            float s = e / (k - k * e + e);
            // Written as a >= test so that NaN from 0 / 0, as when k and e are both 0, also
            // becomes 0.
            s = s >= 0 ? s : 0;
            level = 16.0f * (d + s);
        }
        // NaN and overflow land inside 0-31 as well.
        if (!(level >= 0)) {
            level = 0;
        }
        if (level > 31) {
            level = 31;
        }
        VoxelNormalLevels[i] = uint8_t(Float_To_Long(level));
    }
    // These three indices get a fixed middle level whatever the light: the level of a normal
    // facing it squarely without a highlight.
    VoxelNormalLevels[253] = VoxelNormalLevels[254] = VoxelNormalLevels[255] = 16;
}

// A picture extent as an integer; absurd sizes from wild matrices are held
// where the rectangle sums cannot overflow (such a rectangle misses the
// buffer, so the next clear zeroes it whole).
int Extent(float size)
{
    const int64_t value = Float_To_Long(size);
    constexpr int64_t limit = int64_t(1) << 24;
    return int(value < -limit ? -limit : value > limit ? limit : value);
}

}  // namespace

BSurface& Voxel_Draw_Buffer()
{
    return ColorSurface;
}

BSurface& Voxel_Depth_Buffer()
{
    return DepthSurface;
}

void Voxel_Buffers_Clear()
{
    // The queues are emptied here and not by the render, so rendering again without a clear draws
    // the same entries once more.
    SectionCount = 0;
    ShadowCount = 0;
    // The first clear wipes both buffers whatever the mode; later ones wipe just the area of the
    // last render when it fits.
    if (ClearAll) {
        ClearAll = false;
        std::memset(ColorBytes, 0, sizeof(ColorBytes));
        std::memset(DepthBytes, 0, sizeof(DepthBytes));
    } else {
        const TRect<int>& r = LastRect;
        // A negative size (a render with nothing queued) is not inside.
        if (r.X >= 0 && r.Y >= 0 && r.Width >= 0 && r.Height >= 0 && r.X + r.Width < VOXEL_BUFFER_SIZE
            && r.Y + r.Height < VOXEL_BUFFER_SIZE) {
            // Both edges are included, hence <= and the extra byte: X 100 with Width 56 clears
            // columns 100 to 156.
            for (int y = r.Y; y <= r.Y + r.Height; ++y) {
                std::memset(ColorBytes + y * VOXEL_BUFFER_SIZE + r.X, 0, size_t(r.Width) + 1);
                // Plotting touches the depth bytes only in depth mode, so otherwise there is
                // nothing to wipe.
                if (VoxelDepthMode) {
                    std::memset(DepthBytes + y * VOXEL_BUFFER_SIZE + r.X, 0, size_t(r.Width) + 1);
                }
            }
        } else {
            std::memset(ColorBytes, 0, sizeof(ColorBytes));
            if (VoxelDepthMode) {
                std::memset(DepthBytes, 0, sizeof(DepthBytes));
            }
        }
    }
    // Queuing grows the bounds, so they must be reset together with the queues, or old entries
    // would still move the centre.
    BoundsMin = Vector3(10000, 10000, 10000);
    BoundsMax = Vector3(-10000, -10000, -10000);
}

// Turns the light into the section's space once instead of turning every normal. The levels are a
// single table read at render time, so a later call replaces them for sections already queued as
// well. An unknown section or frame leaves the table unchanged.
void Voxel_Light_Section(const VoxLibClass& lib, int section, int frame, const Matrix3D& matrix, const Vector3& light)
{
    const VoxelSectionRecord* record = lib.Section_Record(section, frame);
    if (record == nullptr) {
        return;
    }
    Set_Levels(*record, matrix.Inverse_Orthogonal().Rotate_Vector(light), nullptr, 0);
}

void Voxel_Light_Section_Specular(const VoxLibClass& lib, int section, int frame, const Matrix3D& light_matrix,
                                  const Matrix3D& eye_matrix, const Vector3& light, float k)
{
    const VoxelSectionRecord* record = lib.Section_Record(section, frame);
    if (record == nullptr) {
        return;
    }
    const Vector3 l = light_matrix.Inverse_Orthogonal().Rotate_Vector(light);
    // (0, 0, 1) points toward the viewer, in line with greater Z being nearer.
    const Vector3 v = eye_matrix.Inverse_Orthogonal().Rotate_Vector(Vector3(0, 0, 1));
    Vector3 h(l.X + v.X, l.Y + v.Y, l.Z + v.Z);
    const float length = Fast_Sqrt(h.X * h.X + h.Y * h.Y + h.Z * h.Z);
    // When light and view directions cancel out, the half vector stays zero instead of being
    // divided by zero, and a nonzero k then yields no highlight.
    if (length != 0) {
        h = Vector3(h.X / length, h.Y / length, h.Z / length);
    }
    Set_Levels(*record, l, &h, k);
}

void Voxel_Draw_Section(const VoxLibClass& lib, int section, int frame, const Matrix3D& matrix)
{
    const VoxelSectionRecord* record = lib.Section_Record(section, frame);
    // The record is checked first, so a missing one neither takes a slot nor triggers the
    // queue-full message.
    if (record == nullptr || !Queue_Has_Room(SectionCount)) {
        return;
    }
    VoxelSectionEntry& entry = SectionQueue[SectionCount++];
    entry.Lib = &lib;
    entry.Section = section;
    entry.Frame = frame;
    entry.ViewCorner = 0;
    entry.Min = Vector3(10000, 10000, 10000);
    entry.Max = Vector3(-10000, -10000, -10000);
    for (int i = 0; i < 8; ++i) {
        Vector3 p = matrix.Transform_Point(record->Corners[i]);
        // Model Y points up while buffer rows count downward.
        p.Y = -p.Y;
        // The corner must be stored before the test below, which on the first pass compares corner
        // 0 with itself. On equal Z the lower index stays the view corner.
        entry.Corners[i] = p;
        if (p.Z < entry.Corners[entry.ViewCorner].Z) {
            entry.ViewCorner = i;
        }
        entry.Min = Vector3(p.X < entry.Min.X ? p.X : entry.Min.X, p.Y < entry.Min.Y ? p.Y : entry.Min.Y,
                            p.Z < entry.Min.Z ? p.Z : entry.Min.Z);
        entry.Max = Vector3(p.X > entry.Max.X ? p.X : entry.Max.X, p.Y > entry.Max.Y ? p.Y : entry.Max.Y,
                            p.Z > entry.Max.Z ? p.Z : entry.Max.Z);
        Grow_Bounds(p, true);
    }
}

void Voxel_Draw_Section_Shadow(const VoxLibClass& lib, int section, int frame, const Matrix3D& a, const Matrix3D& b,
                               const Vector3& offset, Surface* mask, int mask_x, int mask_y)
{
    const VoxelSectionRecord* record = lib.Section_Record(section, frame);
    if (record == nullptr || !Queue_Has_Room(ShadowCount)) {
        return;
    }
    VoxelShadowEntry& entry = ShadowQueue[ShadowCount++];
    entry.Lib = &lib;
    entry.Section = section;
    entry.Frame = frame;
    entry.Mask = mask;
    entry.MaskX = mask_x;
    entry.MaskY = mask_y;
    for (int i = 0; i < 4; ++i) {
        Vector3 p = b.Transform_Point(record->Corners[i]);
        // Dropping Z after the first matrix presses the section's bottom flat onto the ground
        // plane; the second matrix then carries that plane into the view.
        p.Z = 0;
        p = a.Transform_Point(p);
        p += offset;
        p.Y = -p.Y;
        entry.Corners[i] = p;
        Grow_Bounds(p, false);
    }
}

void VoxLibClass::Draw_Section(const VoxelSectionEntry& entry, const Vector3& centre) const
{
    const VoxelSectionRecord* record = Section_Record(entry.Section, entry.Frame);
    if (record == nullptr || entry.ViewCorner < 0 || entry.ViewCorner > 7) {
        return;
    }
    const ViewRow& view = ViewTable[entry.ViewCorner];
    const Vector3& o = entry.Corners[view.Origin];
    const Vector3& xe = entry.Corners[view.XEnd];
    const Vector3& ye = entry.Corners[view.YEnd];
    const Vector3& ze = entry.Corners[view.ZEnd];
    Walk walk;
    walk.Record = record;
    // Puts the centre of the whole picture at 128 on all three axes: with a centre X of 40, a
    // corner at 30 starts at pixel 118, stored as 30208.
    walk.Start = {Fixed(o.X + 128 - centre.X), Fixed(o.Y + 128 - centre.Y), Fixed(o.Z + 128 - centre.Z)};
    walk.DX = {Step(xe.X - o.X, record->XSize), Step(xe.Y - o.Y, record->XSize), Step(xe.Z - o.Z, record->XSize)};
    walk.DY = {Step(ye.X - o.X, record->YSize), Step(ye.Y - o.Y, record->YSize), Step(ye.Z - o.Z, record->YSize)};
    walk.DZ = {Step(ze.X - o.X, record->ZSize), Step(ze.Y - o.Y, record->ZSize), Step(ze.Z - o.Z, record->ZSize)};
    const int start_x = view.StartAtMaxX ? record->XSize - 1 : 0;
    const int start_y = view.StartAtMaxY ? record->YSize - 1 : 0;
    // For view corner 0 and a 10 by 5 section, the walk starts at index 49 with steps -1 and -10:
    // the first row covers 49 to 40 and the next starts at 39.
    walk.StartIndex = start_y * record->XSize + start_x;
    walk.ColumnStep = view.ColumnStep;
    walk.RowStep = view.RowSign * record->XSize;
    // Builds the index for the drawer table: down, no depth, shading on and normals present is 1 +
    // 4 = 5. Without normals, 8 is added, which picks unshaded drawers even when shading is on.
    const int drawer = (view.Down ? 1 : 0) + 2 * (VoxelDepthMode ? 1 : 0) + 4 * (VoxelShading ? 1 : 0)
        + 8 * (record->NormalsMode == 0 ? 1 : 0);
    Drawers[drawer](walk);
}

void VoxLibClass::Draw_Shadow(const VoxelShadowEntry& entry, const Vector3& centre) const
{
    const VoxelSectionRecord* record = Section_Record(entry.Section, entry.Frame);
    if (record == nullptr) {
        return;
    }
    // Corner 2 belongs to column 0 of row 0, with corner 1 at the far X end and corner 3 at the
    // far Y end, so the table can be read in plain order.
    const Vector3& c1 = entry.Corners[1];
    const Vector3& c2 = entry.Corners[2];
    const Vector3& c3 = entry.Corners[3];
    const uint16_t dxx = Step(c1.X - c2.X, record->XSize);
    const uint16_t dxy = Step(c1.Y - c2.Y, record->XSize);
    const uint16_t dyx = Step(c3.X - c2.X, record->YSize);
    const uint16_t dyy = Step(c3.Y - c2.Y, record->YSize);
    uint16_t row_x = Fixed(c2.X + 128 - centre.X);
    uint16_t row_y = Fixed(c2.Y + 128 - centre.Y);
    // Adding the centre cancels its subtraction from the start position, so the mask is sampled by
    // model position however the picture is centred.
    const int mask_x = int(Float_To_Long(float(entry.MaskX) + centre.X));
    const int mask_y = int(Float_To_Long(float(entry.MaskY) + centre.Y));
    for (int y = 0; y < record->YSize; ++y) {
        uint16_t px = row_x;
        uint16_t py = row_y;
        for (int x = 0; x < record->XSize; ++x) {
            // One table look-up tells whether a column holds a voxel; the spans themselves are not
            // read.
            if (Span_Entry(record->SpanEnds, y * record->XSize + x) >= 0) {
                const int bx = px >> 8;
                const int by = py >> 8;
                const unsigned index = unsigned(by) << 8 | unsigned(bx);
                const unsigned right = (index + 1) & 0xFFFFu;
                if (entry.Mask == nullptr) {
                    ColorBytes[index] = 1;
                    ColorBytes[right] = 1;
                } else {
                    // A nonzero mask pixel writes color 0, which also clears shadow already
                    // plotted there.
                    ColorBytes[index] = entry.Mask->Get_Pixel(Point2D(mask_x + bx, mask_y + by)) == 0 ? 1 : 0;
                    ColorBytes[right] = entry.Mask->Get_Pixel(Point2D(mask_x + bx + 1, mask_y + by)) == 0 ? 1 : 0;
                }
            }
            px = uint16_t(px + dxx);
            py = uint16_t(py + dxy);
        }
        row_x = uint16_t(row_x + dyx);
        row_y = uint16_t(row_y + dyy);
    }
}

void Voxel_Render(TRect<int>& rect, int& x_offset, int& y_offset)
{
    const Vector3 centre((BoundsMin.X + BoundsMax.X) / 2, (BoundsMin.Y + BoundsMax.Y) / 2,
                         (BoundsMin.Z + BoundsMax.Z) / 2);
    // Shadows go first so the sections cover them. They leave the depth bytes alone and so cannot
    // hide a section.
    for (int i = 0; i < ShadowCount; ++i) {
        ShadowQueue[i].Lib->Draw_Shadow(ShadowQueue[i], centre);
    }
    // Sorts by nearest point, farthest section first, so that without a depth test nearer sections
    // are painted over farther ones.
    for (int i = 0; i < SectionCount; ++i) {
        for (int j = i + 1; j < SectionCount; ++j) {
            if (SectionQueue[j].Max.Z < SectionQueue[i].Max.Z) {
                std::swap(SectionQueue[i], SectionQueue[j]);
            }
        }
    }
    for (int i = 0; i < SectionCount; ++i) {
        // Depth mode goes from near to far instead, where hidden pixels fail the test and are not
        // written.
        const VoxelSectionEntry& entry = SectionQueue[VoxelDepthMode ? SectionCount - 1 - i : i];
        entry.Lib->Draw_Section(entry, centre);
    }
    const int w = Extent(BoundsMax.X - BoundsMin.X);
    const int h = Extent(BoundsMax.Y - BoundsMin.Y);
    // A margin of 4 pixels on each side: bounds of 50 by 31 give X 99, Y 109, Width 58 and Height
    // 39. With nothing queued the width is -20000 + 8 = -19992.
    rect = TRect<int>(128 - w / 2 - 4, 128 - h / 2 - 4, w + 8, h + 8);
    LastRect = rect;
    // The picture's left edge relative to the model's origin: a centre of 10 and a width of 50
    // give 10 - 29 = -19, which is the model's left edge at -15 less the margin.
    x_offset = Extent(centre.X) - (w + 8) / 2;
    y_offset = Extent(centre.Y) - (h + 8) / 2;
}

// Performs the full render, not just a query, and hands back the results as one struct.
VoxelRenderRect Voxel_Render_Rect()
{
    TRect<int> rect;
    VoxelRenderRect result;
    Voxel_Render(rect, result.XOffset, result.YOffset);
    result.X = rect.X;
    result.Y = rect.Y;
    result.Width = rect.Width;
    result.Height = rect.Height;
    return result;
}
