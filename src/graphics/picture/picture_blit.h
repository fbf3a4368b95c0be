#pragma once
#include <cstdint>

#include "foundation/point.h"
#include "foundation/rect.h"

class PaletteClass;
class Surface;

// Drawing with cached dialog pictures. Each routine locks the surfaces it
// uses and unlocks them before it returns; pixels outside a destination are
// never written.

// Fills the area of a 16-bit destination with a 16-bit picture: a larger
// picture is centred on the area, a smaller one repeats; the offsets move
// the picture. False when a surface is not 16-bit or a lock fails.
bool Tile_Picture(Surface& destination, Surface& picture, const TRect<int>& area, int x_offset, int y_offset);

// Copies every pixel of a 16-bit picture that differs from the key color
// to position + (column, row) of a 16-bit destination. Always true.
bool Blit_Keyed(const Point2D& position, Surface& destination, Surface& picture, uint16_t key);

// Blends a picture into the area of a 16-bit destination through an 8-bit
// mask of the picture's size: destination = (picture × a + destination ×
// (255 − a)) / 256 per channel where the mask value a is not 0. An 8-bit
// picture goes through the palette. The picture is centred on the area when
// centre is set, else starts at its top-left corner; the offsets move the
// part of the picture shown. False when a lock fails, the mask's size
// differs, or an 8-bit picture comes without palette.
bool Alpha_Blit(const TRect<int>& area, Surface& destination, Surface& picture, Surface& mask,
                const PaletteClass* palette, bool centre, int x_offset, int y_offset);

// An 8-bit picture in memory.
struct PictureRecord {
    int32_t Width = 0;
    int32_t Height = 0;
    const uint8_t* Pixels = nullptr;  // Width × Height indices, rows top first
};

// Draws the picture onto an 8-bit destination, centred on the point, scaled
// and turned clockwise by a 256-step facing; index 0 is transparent. False
// for a destination that is not 8-bit, a scale of 0 or less or a lock that
// fails.
bool Draw_Rotated(Surface& destination, const PictureRecord& picture, const Point2D& centre, float scale,
                  int facing);

// Every entry: red = min(green × 15 / 10, 255), green = old red, blue / 4.
void Recolor_Palette(PaletteClass& palette);
// The same for one color, as a pixel of the display's 16-bit format.
uint16_t Recolor_Pixel16(int red, int green, int blue);
