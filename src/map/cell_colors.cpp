// What a cell shows on the radar and on the map preview.
#include <algorithm>

#include "app/globals.h"
#include "graphics/color/rgb.h"
#include "graphics/shape/shape.h"
#include "graphics/surface/dsurface.h"
#include "map/cell.h"
#include "map/cell_draw.h"
#include "map/cell_flags.h"
#include "map/map_rows.h"
#include "map/theater/isometric_tile_type.h"
#include "map/theater/theater.h"
#include "map/theater/tile_file.h"
#include "map/theater/tile_sets.h"
#include "objects/core/rtti.h"
#include "rules/anim_type.h"
#include "rules/overlay_type.h"

namespace {

// The overlay type whose frame 0 colours a bridge deck.
constexpr int32_t BRIDGE_OVERLAY = 24;
// Overlay runs that show their frame 1 whatever their data.
constexpr int32_t FIXED_FRAME_RUNS[2][2] = {{74, 99}, {205, 230}};
// Byte of the frame header where a frame's radar colour starts.
constexpr int32_t FRAME_RADAR_COLOR_AT = 12;

constexpr RGBClass TERRAIN_COLOR{200, 200, 160};
constexpr RGBClass RESOURCE_COLOR{170, 170, 130};
constexpr RGBClass NO_TILE_COLOR{60, 60, 60};

const OverlayTypeClass* Overlay_Type(int32_t index)
{
    return index >= 0 && index < OverlayTypeRegistry.Count() ? OverlayTypeRegistry[index] : nullptr;
}

RGBClass Bridge_Color()
{
    const OverlayTypeClass* const bridge = Overlay_Type(BRIDGE_OVERLAY);
    return bridge != nullptr ? bridge->Radar_Color(0) : RGBClass();
}

// The colour in the header of an animation frame; black for a frame the
// image does not have.
RGBClass Frame_Radar_Color(const ShapeFile* image, int32_t frame)
{
    const ShapeFrameHeader* const header = image != nullptr ? image->Get_Frame_Header(frame) : nullptr;
    if (header == nullptr) {
        return RGBClass();
    }
    const uint8_t* const rgb = header->Extra + (FRAME_RADAR_COLOR_AT - 9);
    return RGBClass(rgb[0], rgb[1], rgb[2]);
}

// The tile type a cell shows (its variant followed) and the sub-tile of it;
// the type is null when not even the clear tile exists.
struct ShownTile {
    IsometricTileTypeClass* Type = nullptr;
    int32_t SubTile = 0;
};

ShownTile Shown_Tile(const CellClass& cell)
{
    const CellTileChoice tile = Cell_Tile_Choice(cell);
    if (tile.Type == nullptr) {
        return {};
    }
    IsometricTileTypeClass& shown = *tile.Type->Select_Variant(tile.Variant);
    return {&shown, Limit_SubTile(shown, Limit_SubTile(*tile.Type, cell.IsoTileSubIndex))};
}

float Radar_Brightness()
{
    const TheaterRecord* const theater = Theater_Record(ObjectTypeClass::Current_Theater());
    return theater != nullptr ? theater->RadarBrightness : 1.0f;
}

// The sub-tile's first radar colour at the theater's brightness, halved.
RGBClass Tile_Color(const CellClass& cell)
{
    const ShownTile tile = Shown_Tile(cell);
    if (tile.Type == nullptr || tile.Type->Get_Image() == nullptr) {
        return NO_TILE_COLOR;
    }
    const uint8_t* const record = tile.Type->SubTile_Record(tile.SubTile);
    if (record == nullptr) {
        return NO_TILE_COLOR;
    }
    const float brightness = Radar_Brightness();
    uint8_t rgb[3];
    for (int32_t c = 0; c < 3; ++c) {
        const float value = std::clamp(record[TileFileView::RADAR_LEFT + c] * brightness, 0.0f, 255.0f);
        rgb[c] = uint8_t(int32_t(value) / 2);
    }
    return RGBClass(rgb[0], rgb[1], rgb[2]);
}

bool Shows_Fixed_Frame(int32_t overlay)
{
    for (const auto& run : FIXED_FRAME_RUNS) {
        if (overlay >= run[0] && overlay <= run[1]) {
            return true;
        }
    }
    return false;
}

RGBClass Radar_Color_Of(const CellClass& cell)
{
    if (cell.Find_Object(RTTI_TERRAIN, false) != nullptr) {
        return TERRAIN_COLOR;
    }
    if ((cell.Flags2 & CELL2_BRIDGE_DECK) != 0) {
        return Bridge_Color();
    }
    const OverlayTypeClass* const overlay = Overlay_Type(cell.OverlayTypeIndex);
    if (overlay == nullptr) {
        return Tile_Color(cell);
    }
    if (overlay->Xelorite) {
        if (overlay->CellAnim != nullptr) {
            return Frame_Radar_Color(overlay->CellAnim->Image, cell.OverlayData);
        }
        // Without the overlay-to-resource lookup no overlay maps to a
        // resource, as in the attribute pass.
        const bool resource = MapRows.Overlay_Resource != nullptr && MapRows.Overlay_Resource(overlay->ArrayIndex) >= 0;
        return resource ? RESOURCE_COLOR : Tile_Color(cell);
    }
    return overlay->Radar_Color(Shows_Fixed_Frame(cell.OverlayTypeIndex) ? 1 : cell.OverlayData);
}

uint32_t Both_Halves(uint16_t pixel)
{
    return (uint32_t(pixel) << 16) | pixel;
}

}  // namespace

void CellClass::Radar_Colors(RGBClass& left, RGBClass& right) const
{
    left = Radar_Color_Of(*this);
    right = left;
}

uint32_t CellClass::Preview_Color() const
{
    // Only the first building counts; one the preview does not show leaves
    // the colour to the bridge or the tile.
    if (const ObjectClass* const building = Find_Object(RTTI_BUILDING, false)) {
        uint16_t colour = 0;
        if (MapRows.Preview_Building_Color != nullptr && MapRows.Preview_Building_Color(*building, colour)) {
            return Both_Halves(colour);
        }
    }
    if ((Flags2 & CELL2_BRIDGE_DECK) != 0) {
        const RGBClass bridge = Bridge_Color();
        return Both_Halves(DSurface::Pack_RGB(bridge.Red, bridge.Green, bridge.Blue));
    }
    const ShownTile tile = Shown_Tile(*this);
    const uint16_t* const pair = tile.Type != nullptr ? tile.Type->Radar_Shade_Pair(tile.SubTile, Level) : nullptr;
    return pair != nullptr ? (uint32_t(pair[0]) << 16) | pair[1] : 0;
}
