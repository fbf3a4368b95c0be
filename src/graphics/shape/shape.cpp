/*
 * Reads 8-bit shape files and draws their frames through a converter's copiers. The constructor
 * checks each frame against the file size once, and the accessors hide frames that failed, so the
 * drawing code can follow row lengths without testing them again. A draw places the frame, narrows
 * it to the part a z-shape covers, and then splits: packed frames are walked row by row here, raw
 * frames are wrapped as a surface and handed to Buffer_Blit. The file's bytes are referenced and
 * not copied, so they must stay in memory as long as the shape is used.
 */
#include "graphics/shape/shape.h"

#include <algorithm>
#include <cstring>

#include "foundation/byte_order.h"
#include "graphics/blit/blitter.h"
#include "graphics/surface/bsurface.h"
#include "graphics/blit/convert.h"
#include "graphics/surface/ring_buffer.h"
#include "graphics/surface/surface_copy.h"

namespace {

// Raw bytes of a z-shape frame, one signed depth correction per pixel.
struct DepthFrame {
    // In pixels of the frame being drawn, so X and Y may be negative when the z frame starts left
    // of or above it.
    TRect<int> Rect;
    const int8_t* Data = nullptr;
};

// Draws the rows of a packed frame: source is the part of the frame (in frame
// pixels) to draw, dest where it goes relative to the window.
void Draw_Packed_Rows(Surface& surface, const TRect<int>& window, const TRect<int>& dest, const uint8_t* rows,
                      const TRect<int>& source, RLEBlitter& blitter, int32_t z_level, int32_t intensity,
                      const DepthFrame* depth_frame)
{
    // The clipped rectangle is in surface coordinates, while dest is relative to the window; the
    // two lines below need that difference.
    const TRect<int> clipped = Place_Rect(surface, window, dest);
    if (!clipped.Is_Valid()) {
        return;
    }
    // Whatever clipping cut from the left or top is skipped in the frame too. If the left edge
    // moves from −5 to 0 and source.X is 0, drawing starts at frame column 5.
    const int left = source.X + (clipped.X - (window.X + dest.X));
    const int top = source.Y + (clipped.Y - (window.Y + dest.Y));

    // Row lengths were checked when the shape was made.
    const uint8_t* row = rows;
    // Packed rows differ in length, so the first visible one is reached by stepping over each row
    // above it. The stored length includes its own two bytes and therefore leads straight to the
    // next row.
    for (int i = 0; i < top; ++i) {
        row += Read_LE16(row);
    }
    auto* to = static_cast<uint8_t*>(surface.Lock(clipped.X, clipped.Y));
    // A failed lock returns without Unlock; past this point the loop has no early exit, so the
    // lock is released once.
    if (to == nullptr) {
        return;
    }
    const int pitch = surface.Get_Pitch();
    for (int r = 0; r < clipped.Height; ++r) {
        const int y = clipped.Y + r;
        const int8_t* adjust = nullptr;
        if (depth_frame != nullptr) {
            // Converts the frame position to one in the z frame: with Rect.Y = −4, frame row 0
            // reads depth row 4. The caller has cut source to Rect, which keeps these indices
            // inside the depth data.
            const int zy = top + r - depth_frame->Rect.Y;
            const int zx = left - depth_frame->Rect.X;
            adjust = depth_frame->Data + intptr_t(zy) * depth_frame->Rect.Width + zx;
        }
        // The copier gets the row's data after the two length bytes and the number of columns to
        // skip, since a column in zero-run data cannot be found by plain addition.
        blitter.Blit(to + intptr_t(r) * pitch, row + 2, clipped.Width, left, z_level,
                     Ring_Cursor(ZBuffer, clipped.X, y), Ring_Cursor(ABuffer, clipped.X, y), intensity, 0, adjust);
        row += Read_LE16(row);
    }
    surface.Unlock();
}

}  // namespace

ShapeFile::ShapeFile(const void* data, int32_t size) : Data(static_cast<const uint8_t*>(data)), Size(size)
{
    // Without the full 8-byte file header the object becomes an empty shape with no frames, and
    // lookups return null.
    if (Data == nullptr || size < 8) {
        Data = nullptr;
        Size = 0;
        return;
    }
    Width = int16_t(Read_LE16(Data + 2));
    Height = int16_t(Read_LE16(Data + 4));
    // The count is a signed 16-bit value; a negative one becomes 0 before it sizes the vector.
    const int32_t count = std::max<int32_t>(0, int16_t(Read_LE16(Data + 6)));
    Frames.resize(size_t(count));
    for (int32_t i = 0; i < count; ++i) {
        const int64_t at = 8 + int64_t(ShapeFrameHeader::SIZE) * i;
        // Frames from here on keep Valid = false but still count in Get_Frame_Count. With 100
        // bytes the headers at 8, 32 and 56 fit, while the one at 80 would end at 104 and stops
        // the loop.
        if (at + ShapeFrameHeader::SIZE > size) {
            break;
        }
        const uint8_t* p = Data + at;
        Frame& frame = Frames[size_t(i)];
        ShapeFrameHeader& h = frame.Header;
        h.X = int16_t(Read_LE16(p));
        h.Y = int16_t(Read_LE16(p + 2));
        h.Width = int16_t(Read_LE16(p + 4));
        h.Height = int16_t(Read_LE16(p + 6));
        h.Flags = p[8];
        std::memcpy(h.Extra, p + 9, sizeof(h.Extra));
        h.Offset = Read_LE32(p + 20);
        frame.Valid = true;
        // Such a frame is valid but has nothing to draw: its header can be read while
        // Get_Frame_Data returns null. Skipping it here also means Check_Packed sees positive
        // sizes.
        if (h.Offset == 0 || h.Width <= 0 || h.Height <= 0) {
            continue;
        }
        if (h.Offset >= uint32_t(size)) {
            frame.Valid = false;
            continue;
        }
        frame.Pixels = Data + h.Offset;
        if ((h.Flags & ShapeFrameHeader::FLAG_PACKED) != 0) {
            frame.Valid = Check_Packed(frame);
        } else {
            // The sum is done in 64 bits, so a large offset plus a large frame cannot wrap and
            // appear to fit.
            frame.Valid = int64_t(h.Offset) + int64_t(h.Width) * h.Height <= size;
        }
        if (!frame.Valid) {
            frame.Pixels = nullptr;
        }
    }
}

// Walks the rows as a copier would. For width 4, a row of length 6 with data 7, 0, 2, 9 counts 1
// pixel, then 2 transparent ones, then 1, and so covers the width.
bool ShapeFile::Check_Packed(const Frame& frame) const
{
    const uint8_t* end = Data + Size;
    const uint8_t* row = frame.Pixels;
    for (int y = 0; y < frame.Header.Height; ++y) {
        if (end - row < 2) {
            return false;
        }
        const int length = Read_LE16(row);
        // A length below 2 could not even hold its own field, and a length of 0 would leave the
        // walk on the same row.
        if (length < 2 || end - row < length) {
            return false;
        }
        // Every item must lie inside the row, and the row must cover the
        // frame's width so that no copier reads past it.
        const uint8_t* in = row + 2;
        const uint8_t* row_end = row + length;
        int pixels = 0;
        while (in < row_end && pixels < frame.Header.Width) {
            if (*in++ != 0) {
                ++pixels;
                continue;
            }
            // A zero must be followed by its run count inside the same row, so a zero as the last
            // byte rejects the frame.
            if (in == row_end) {
                return false;
            }
            pixels += *in++;
        }
        if (pixels < frame.Header.Width) {
            return false;
        }
        // Moves on by the stored length, not by the bytes read, because the count stops as soon as
        // the width is reached.
        row = row_end;
    }
    return true;
}

const ShapeFile::Frame* ShapeFile::Find(int32_t frame) const
{
    // The unsigned cast turns a negative number into a very large one, so a single comparison
    // rejects both ends of the range.
    if (uint32_t(frame) >= Frames.size()) {
        return nullptr;
    }
    const Frame& found = Frames[size_t(frame)];
    return found.Valid ? &found : nullptr;
}

const ShapeFrameHeader* ShapeFile::Get_Frame_Header(int32_t frame) const
{
    const Frame* found = Find(frame);
    return found != nullptr ? &found->Header : nullptr;
}

const uint8_t* ShapeFile::Get_Frame_Data(int32_t frame) const
{
    const Frame* found = Find(frame);
    return found != nullptr ? found->Pixels : nullptr;
}

bool ShapeFile::Is_Frame_Packed(int32_t frame) const
{
    // False also stands for a missing frame, so callers that must tell the two apart check the
    // frame data as well.
    const Frame* found = Find(frame);
    return found != nullptr && (found->Header.Flags & ShapeFrameHeader::FLAG_PACKED) != 0;
}

TRect<int> Shape_Frame_Rect(const ShapeFile* shape, int32_t frame)
{
    const ShapeFrameHeader* header = shape != nullptr ? shape->Get_Frame_Header(frame) : nullptr;
    if (header == nullptr) {
        return TRect<int>();
    }
    return TRect<int>(header->X, header->Y, header->Width, header->Height);
}

void Draw_Shape_Frame(Surface* surface, ConvertClass* converter, const ShapeFile* shape, int32_t frame,
                   const Point2D* position, const TRect<int>* window, ShapeFlags flags, const uint8_t* remap,
                   int32_t z_level, int32_t mode, int32_t intensity, const ShapeFile* z_shape, int32_t z_frame,
                   int32_t z_x, int32_t z_y)
{
    if (converter == nullptr) {
        return;
    }
    // The copiers only read the remap table.
    converter->RemapTable = const_cast<uint8_t*>(remap);
    if (surface == nullptr || shape == nullptr || position == nullptr || window == nullptr) {
        return;
    }
    const TRect<int> rect = Shape_Frame_Rect(shape, frame);
    const uint8_t* pixels = shape->Get_Frame_Data(frame);
    if (pixels == nullptr) {
        return;
    }

    int x = position->X;
    int y = position->Y;
    // Half of the whole box, not of the frame, so frames of different sizes stay aligned with each
    // other. Odd sizes round down: a width of 25 gives 12. The z-shape placement uses these halves
    // even without SHAPE_CENTER.
    const int half_width = shape->Get_Width() / 2;
    const int half_height = shape->Get_Height() / 2;
    if ((flags & SHAPE_CENTER) != 0) {
        x -= half_width;
        y -= half_height;
    }

    TRect<int> source(0, 0, rect.Width, rect.Height);
    DepthFrame depth;
    if (z_shape != nullptr) {
        // Only raw z frames carry one correction per pixel.
        const TRect<int> z_rect = Shape_Frame_Rect(z_shape, z_frame);
        // A packed or missing z frame leaves this null, and then the whole draw is dropped instead
        // of being done without depth.
        const uint8_t* z_pixels = z_shape->Is_Frame_Packed(z_frame) ? nullptr : z_shape->Get_Frame_Data(z_frame);
        if (z_pixels == nullptr) {
            return;
        }
        const int offset_x = z_x - half_width + rect.X;
        const int offset_y = z_y - half_height + rect.Y;
        // Expressed in pixels of the drawn frame. With a box 60 wide, z_x = 30, rect.X = 5 and
        // z_rect.X = 0, the offset is 5 and Rect.X is −5, so frame column 0 meets depth column 5.
        depth.Rect = TRect<int>(-(offset_x + z_rect.X), -(offset_y + z_rect.Y), z_rect.Width, z_rect.Height);
        depth.Data = reinterpret_cast<const int8_t*>(z_pixels);
        // Applies to raw frames too: they receive no depth corrections but are still limited to
        // the covered part.
        source = Rect_Intersect(source, depth.Rect);
        if (!source.Is_Valid()) {
            return;
        }
    }
    // The flag has to be added before either copier is selected, as the choice depends on it.
    if (remap != nullptr) {
        flags = flags | SHAPE_REMAP;
    }
    // The part a z-shape leaves lands where it lies in the frame.
    const TRect<int> dest(x + rect.X + source.X, y + rect.Y + source.Y, source.Width, source.Height);

    if (shape->Is_Frame_Packed(frame)) {
        RLEBlitter* blitter = converter->Select_RLE_Blitter(flags);
        if (blitter != nullptr) {
            Draw_Packed_Rows(*surface, *window, dest, pixels, source, *blitter, z_level, intensity,
                             z_shape != nullptr ? &depth : nullptr);
        }
        return;
    }
    Blitter* blitter = converter->Select_Blitter(flags);
    if (blitter == nullptr) {
        return;
    }
    // The frame's bytes are only read.
    BSurface frame_surface(rect.Width, rect.Height, 1, const_cast<uint8_t*>(pixels));
    Buffer_Blit(*surface, *window, dest, frame_surface, TRect<int>(0, 0, rect.Width, rect.Height), source, *blitter,
                z_level, mode, intensity, 0);
}

void Draw_Shape_Frame_With_Blitter(Surface* surface, ConvertClass* converter, Surface* source,
                                const TRect<int>* source_rect, const Point2D* position, const TRect<int>* window,
                                const uint8_t* remap, Blitter* blitter, int32_t z_level, int32_t mode,
                                int32_t intensity, int32_t warp)
{
    if (converter == nullptr) {
        return;
    }
    // Stored even when the caller brings its own copier, and replaced by each call in the same way
    // as in Draw_Shape_Frame.
    converter->RemapTable = const_cast<uint8_t*>(remap);
    if (surface == nullptr || source == nullptr || source_rect == nullptr || position == nullptr ||
        window == nullptr) {
        return;
    }
    if (blitter == nullptr) {
        blitter = converter->Select_Blitter(remap != nullptr ? SHAPE_REMAP : ShapeFlags(0));
        if (blitter == nullptr) {
            return;
        }
    }
    TRect<int> source_window;
    source->Get_Rect(source_window);
    // The destination takes its size from the source rectangle, so the copy is made without
    // scaling. The position is used as the top-left corner, with no centering.
    const TRect<int> dest(position->X, position->Y, source_rect->Width, source_rect->Height);
    Buffer_Blit(*surface, *window, dest, *source, source_window, *source_rect, *blitter, z_level, mode, intensity,
                warp);
}
