#pragma once
#include <cstdint>
#include <vector>

#include "foundation/point.h"
#include "foundation/rect.h"
#include "graphics/shape/shape_flags.h"

class Blitter;
class ConvertClass;
class Surface;

// One 24-byte frame header of a shape file.
struct ShapeFrameHeader {
    enum : uint8_t { FLAG_PACKED = 0x02 };
    enum : int32_t { SIZE = 24 };

    // The frame's rectangle inside the shape's box.
    int16_t X = 0;
    int16_t Y = 0;
    int16_t Width = 0;
    int16_t Height = 0;
    uint8_t Flags = 0;
    // Bytes 9 to 19, not read by the drawer.
    uint8_t Extra[11] = {};
    // Of the frame's pixels from the start of the file; 0 for none.
    uint32_t Offset = 0;
};

// A shape file (a set of 8-bit frames) in memory. Little-endian layout:
//   0  int16   not read
//   2  int16   width of the shape's box
//   4  int16   height of the box
//   6  int16   frame count
//   8  24-byte frame headers (ShapeFrameHeader: int16 x, y, width, height,
//      byte flags, 11 bytes, uint32 data offset)
// A raw frame holds width × height bytes row by row; a packed frame (flag
// bit 1) holds per row a uint16 length (the two bytes included) and the
// row's zero-run bytes, 0 + n being n transparent pixels.
//
// The bytes stay the caller's and must outlive the object. Every frame is
// checked against the size once, here: a frame whose header or pixels lie
// past the end, or whose packed rows are cut short or describe fewer pixels
// than the frame is wide, counts as missing.
class ShapeFile {
public:
    ShapeFile(const void* data, int32_t size);

    int32_t Get_Width() const { return Width; }
    int32_t Get_Height() const { return Height; }
    // The stored count; 0 when negative or when the header does not fit.
    int32_t Get_Frame_Count() const { return int32_t(Frames.size()); }
    // Null for a frame at or past the count (negative numbers included) or
    // a missing one.
    const ShapeFrameHeader* Get_Frame_Header(int32_t frame) const;
    // The frame's pixels; null when it is missing, has no data or is empty.
    const uint8_t* Get_Frame_Data(int32_t frame) const;
    bool Is_Frame_Packed(int32_t frame) const;

    const uint8_t* Data = nullptr;
    int32_t Size = 0;

private:
    struct Frame {
        ShapeFrameHeader Header;
        const uint8_t* Pixels = nullptr;
        bool Valid = false;
    };
    const Frame* Find(int32_t frame) const;
    bool Check_Packed(const Frame& frame) const;

    int32_t Width = 0;
    int32_t Height = 0;
    std::vector<Frame> Frames;
};

// The frame's rectangle inside the shape's box; the empty rectangle for a
// frame that is missing or at or past the frame count.
TRect<int> Shape_Frame_Rect(const ShapeFile* shape, int32_t frame);

// Draws a frame with its box's top-left corner (its centre with
// SHAPE_CENTER) at position, relative to the window, clipped to the window,
// through the converter's copier for the flags; a remap adds SHAPE_REMAP.
// A z-shape frame (raw bytes of signed depth corrections) placed at
// (z_x, z_y) from the box's centre limits the drawing to the part it covers
// and, for packed frames, corrects each pixel's depth. Anything missing
// draws nothing. z_level, mode and intensity go to the copier unchanged.
void Draw_Shape_Frame(Surface* surface, ConvertClass* converter, const ShapeFile* shape, int32_t frame,
                   const Point2D* position, const TRect<int>* window, ShapeFlags flags, const uint8_t* remap,
                   int32_t z_level, int32_t mode, int32_t intensity, const ShapeFile* z_shape, int32_t z_frame,
                   int32_t z_x, int32_t z_y);

// Copies a rectangle of an 8-bit surface to position (relative to the
// window), clipped to the window, through the given copier, or without one
// through the converter's copier for flags 0 (SHAPE_REMAP with a remap).
void Draw_Shape_Frame_With_Blitter(Surface* surface, ConvertClass* converter, Surface* source,
                                const TRect<int>* source_rect, const Point2D* position, const TRect<int>* window,
                                const uint8_t* remap, Blitter* blitter, int32_t z_level, int32_t mode,
                                int32_t intensity, int32_t warp);
