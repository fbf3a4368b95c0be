#pragma once
#include <cstdint>
#include <vector>

#include "foundation/point.h"
#include "foundation/row_owner.h"
#include "graphics/color/rgb.h"

class PixelFXClass;

// Fills the overlay pass's rows (display/tactical_pass2.h) that the map
// view's own overlays draw.
void Install_Tactical_Overlay_Rows();

// What the glint drawer asks of a cell's glint: the pulses of
// display/pixel_fx.h, or a test's fakes. While a row is null no glint is
// made or drawn.
struct GlintRowTable {
    // A new glint of type 0 (water) or 1 (resource).
    PixelFXClass* (*Make)(int32_t type) = nullptr;
    // A fresh wait and pulse of that type.
    void (*Restart)(PixelFXClass& glint, int32_t type) = nullptr;
    // The pulse has run its course (phase 8192).
    bool (*Finished)(const PixelFXClass& glint) = nullptr;
    // Lowers the wait; true once it has run out.
    bool (*Count_Down)(PixelFXClass& glint, int32_t elapsed) = nullptr;
    void (*Update)(PixelFXClass& glint, int32_t elapsed) = nullptr;
    // The pixel's place from the cell's centre on screen and its colour now.
    void (*Pixel)(const PixelFXClass& glint, Point2D& offset, RGBClass& color) = nullptr;
};
extern GlintRowTable GlintRows;
std::vector<RowOwner> Glint_Missing_Rows();

// The dashes of waypoint and rally lines: on 5, off 3, twice.
extern const uint8_t OverlayDashes[16];
// The dash phase of the current game frame: the dashes march.
int32_t Overlay_Dash_Phase();
