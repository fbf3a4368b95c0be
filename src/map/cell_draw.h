#pragma once
#include <cstdint>
#include <vector>

#include "foundation/coordinate.h"
#include "foundation/point.h"
#include "foundation/rect.h"
#include "foundation/row_owner.h"
#include "graphics/shape/shape.h"
#include "objects/core/forward.h"

class LightConvertClass;
class Surface;

// The drawing calls of the cell passes (map/cell_draw.cpp), in one table:
// each entry starts as the real drawing; a test swaps in recorders, a
// benchmark calls that do nothing.
void Cell_Draw_SubTile(IsometricTileTypeClass& type, LightConvertClass* converter, int32_t subtile, Surface* surface,
                       int32_t x, int32_t y, const TRect<int>& clip, int32_t level, int32_t brightness,
                       bool use_depth, int32_t variant, bool fill, bool depth_only, bool fog, uint16_t colour);
void Cell_Draw_Raised_Part(IsometricTileTypeClass& type, int32_t subtile, Surface* surface, int32_t x, int32_t y,
                           const TRect<int>& clip, int32_t depth);
void Cell_Draw_Smudge(SmudgeTypeClass& type, const Point2D& point, const TRect<int>& window, int32_t piece,
                      int32_t height, const Cell& cell);

struct CellDrawCalls {
    decltype(&Draw_Shape_Frame) Shape = Draw_Shape_Frame;
    decltype(&Cell_Draw_SubTile) SubTile = Cell_Draw_SubTile;
    decltype(&Cell_Draw_Raised_Part) Raised_Part = Cell_Draw_Raised_Part;
    decltype(&Cell_Draw_Smudge) Smudge = Cell_Draw_Smudge;
};
extern CellDrawCalls CellDraws;

// The converter of the local player's colour scheme, which the player's
// walls and the veinholes are drawn through; null without a player.
LightConvertClass* Player_Scheme_Converter();

// The registry index of the first image overlay type of the resource that
// the overlay shows; -1 for none (map/objects/xelorite.cpp).
int32_t Xelorite_First_Image(int32_t overlay);

// What the cell drawing asks of work that comes later. While an entry is
// null its picture is not drawn and covers no rectangle.
struct CellDrawStepRows {
    int32_t (*Resource_First_Image)(int32_t overlay) = Xelorite_First_Image;
    // The rubble picture a building type leaves; null for none.
    const ShapeFile* (*Rubble_Image)(const BuildingTypeClass& type) = nullptr;
};
extern CellDrawStepRows CellDrawRows;
std::vector<RowOwner> Cell_Draw_Missing_Rows();

// The tile a cell shows: the main tile type (null when not even the clear
// tile exists), its index, whether the cell counts as clear (0xFFFF or an
// index that names no tile type) and the variant. Sub-tiles are the
// caller's; Limit_SubTile keeps one inside the template.
struct CellTileChoice {
    IsometricTileTypeClass* Type = nullptr;
    int32_t Index = -1;
    bool Clear = false;
    int32_t Variant = 0;
};
// Without `variant` the variant is left at 0.
CellTileChoice Cell_Tile_Choice(const CellClass& cell, bool variant = true);
int32_t Limit_SubTile(IsometricTileTypeClass& type, int32_t subtile);

// Redraw_Cell's rectangle: the union of the tile, overlay and overlay
// shadow rectangles.
TRect<int32_t> Cell_Redraw_Rect(CellClass& cell);

// Bridge piece and small tile variation, by (Y & 3) * 4 + (X & 3).
inline constexpr int8_t SmallVariation[16] = {0, 1, 2, 3, 3, 2, 1, 0, 2, 3, 0, 1, 1, 0, 3, 2};
