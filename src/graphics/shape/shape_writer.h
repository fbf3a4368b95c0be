#pragma once
#include <cstdint>
#include <vector>

// One frame of a shape file to be written.
struct ShapeFrameImage {
    // The frame's rectangle inside the shape's box.
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
    // Width × Height color indices row by row; none writes an empty frame
    // (data offset 0) that keeps its rectangle.
    std::vector<uint8_t> Pixels;
    // Rows in zero-run form (flag bit 1), color 0 being transparent.
    bool Packed = false;
    // The frame's radar colour (red, green, blue), header bytes 12 to 14.
    uint8_t RadarColor[3] = {};
};

// Writes a shape file in the layout ShapeFile reads: the header, the frame
// headers, then each frame's data in frame order. False (out empty) when a
// frame's pixels do not match its size, a number does not fit its 16-bit
// field, a packed row is longer than 65,535 bytes or the file passes 2 GB.
bool Build_Shape_Image(int width, int height, const std::vector<ShapeFrameImage>& frames, std::vector<uint8_t>& out);
