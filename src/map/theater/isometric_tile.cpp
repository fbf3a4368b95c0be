/*
 * Writes a tile's sub-tiles into map cells through a short-lived object, and can lift them again.
 * Stamp makes the object and Place_On_Map sets its coordinate, then Mark does the work on the
 * cells and, when marking down, deletes the object. The destructor and Remove_From_Map mark it up
 * instead, which restores only cells still showing this tile. Code that calls Place_On_Map or Mark
 * must therefore not touch the object after a successful mark down.
 */
#include "map/theater/isometric_tile.h"

#include <utility>

#include "app/globals.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/map.h"
#include "map/theater/isometric_tile_type.h"
#include "map/theater/tile_file.h"
#include "map/theater/tile_sets.h"
#include "objects/core/detach.h"
#include "objects/core/game_flags.h"
#include "objects/core/save_stream.h"
#include "objects/core/techno.h"
#include "objects/effects/anim.h"
#include "rules/overlay_type.h"

namespace {

// Overlays 27 to 37 keep an animation of their own on the cell.
constexpr int32_t FIRST_ANIMATED_OVERLAY = 27;
constexpr int32_t LAST_ANIMATED_OVERLAY = 37;
// That animation stands this far from the cell's centre.
constexpr int32_t OVERLAY_ANIM_OFFSET = 384;

// A piece of a slope set stamped alone shows the ramp it stands for: `from`
// of set `set` (with the sub-tiles `first`..`last`, every `step`th) becomes
// tile `to`'s first cell.
struct RampPiece {
    // Set and Target are held by address, so the test uses the set numbers in force at the call,
    // not those at start-up.
    const int32_t* Set;
    int32_t From;
    int32_t First;
    int32_t Last;
    int32_t Step;
    const int32_t* Target;
    int32_t To;
};

// With SlopeSetPieces at 100 and RampBase at 40, sub-tiles 0, 3, 6 and 9 of tile 105 become tile
// 41, and sub-tiles 0 to 3 of tile 108 become tile 40.
const RampPiece RampPieces[] = {
    {&SlopeSetPieces, 5, 0, 9, 3, &RampBase, 1},
    {&SlopeSetPieces2, 5, 0, 9, 3, &MMRampBase, 1},
    {&SlopeSetPieces, 8, 0, 3, 1, &RampBase, 0},
    {&SlopeSetPieces2, 8, 0, 3, 1, &MMRampBase, 0},
};

// Tested in order on the values already written; a set the theater lacks
// changes nothing.
void Replace_Ramp_Piece(CellClass& cell)
{
    for (const RampPiece& piece : RampPieces) {
        const int32_t sub = cell.IsoTileSubIndex;
        if (*piece.Set < 0 || *piece.Target < 0 || cell.IsoTileTypeIndex != *piece.Set + piece.From ||
            sub < piece.First || sub > piece.Last || (sub - piece.First) % piece.Step != 0) {
            continue;
        }
        // Only the tile and sub-tile change; the slope stays that of the stamped piece. A later
        // lift no longer matches such a cell, since it compares with the stamped tile's own index.
        cell.IsoTileTypeIndex = *piece.Target + piece.To;
        cell.IsoTileSubIndex = 0;
    }
}

// The animation a resource overlay keeps on the cell goes with the overlay.
void Drop_Overlay_Animation(CellClass& cell)
{
    // Reads the overlay index, so it has to run before Mark clears that index.
    const int32_t overlay = cell.OverlayTypeIndex;
    if (overlay < FIRST_ANIMATED_OVERLAY || overlay > LAST_ANIMATED_OVERLAY) {
        return;
    }
    cell.Flags2 &= ~CELL2_ANIMATED;
    if (overlay >= OverlayTypeRegistry.Count()) {
        return;
    }
    const AnimTypeClass* const type = OverlayTypeRegistry[overlay]->CellAnim;
    const Coordinate at = cell.Center_Coord() + Coordinate(OVERLAY_ANIM_OFFSET, OVERLAY_ANIM_OFFSET, 0);
    for (int32_t i = 0; i < AnimList.Count(); ++i) {
        // Type and exact position must both match, so the same kind of animation elsewhere is left
        // alone. The return follows the delete at once, as the list may have changed under the
        // loop.
        if (AnimList[i]->Type == type && AnimList[i]->Coord == at) {
            delete AnimList[i];
            return;
        }
    }
}

void Refresh_Transitions(CellClass& cell)
{
    cell.Recalc_LAT();
    // The even directions are four of the eight neighbours. NullCell stands for a missing one and
    // is told apart by its address.
    for (const int32_t direction : {0, 2, 4, 6}) {
        CellClass* const side = cell.Adjacent_Cell(direction);
        if (side != &MapClass::NullCell) {
            side->Recalc_LAT();
        }
    }
}

// Levels are signed bytes that wrap.
int8_t Add_Level(int8_t level, int32_t height)
{
    // Wrapping keeps a lift the exact inverse of a stamp: 120 + 10 gives -126, and -126 - 10 gives
    // 120 again.
    return int8_t(uint8_t(int32_t(level) + height));
}

}  // namespace

IsometricTileClass::IsometricTileClass(int32_t tile_index)
    : Type(tile_index >= 0 && tile_index < IsoTileTypes.Count() ? IsoTileTypes[tile_index] : nullptr)
{
    IsoTiles.Add(this);
}

IsometricTileClass::~IsometricTileClass()
{
    Detach_This_From_All(this, true);
    // Type is cleared only after this block, because Mark does nothing with a null Type.
    if (GameActive && !InLimbo) {
        Unselect();
        Detach_All(true);
        Mark(MARK_UP);
        InLimbo = true;
    }
    Type = nullptr;
    IsoTiles.Delete(this);
}

bool IsometricTileClass::Stamp(int32_t tile_index, const Cell& cell)
{
    auto* const tile = new IsometricTileClass(tile_index);
    // The coordinate is the middle of the cell: cell 40 gives 40 * 256 + 128 = 10368. On success
    // Mark has already deleted the tile, so the pointer must not be used again.
    if (tile->Place_On_Map(Coordinate(cell.X * 256 + 128, cell.Y * 256 + 128, 0), 0)) {
        return true;
    }
    // Nothing stamped: the object is still here, and nobody else holds it.
    delete tile;
    return false;
}

HRESULT IsometricTileClass::Load(IStream* stream)
{
    LoadStream in(stream);
    const HRESULT result = Load_Record(in, [&] {
        Transfer(in, Type);
        return in.Result();
    });
    if (FAILED(result)) {
        // Mark refuses a null Type, so an object whose load failed stamps nothing.
        Type = nullptr;
    }
    return result;
}

HRESULT IsometricTileClass::Save(IStream* stream, int32_t clear_dirty)
{
    SaveStream out(stream);
    // The object part and then Type, in the order Load reads them.
    Save_Object(out, clear_dirty != 0);
    Transfer(out, std::as_const(Type));
    return out.Result();
}

ObjectTypeClass* IsometricTileClass::Get_Type() const
{
    return Type;
}

bool IsometricTileClass::Remove_From_Map()
{
    if (!GameActive || InLimbo) {
        return false;
    }
    Unselect();
    Detach_All(true);
    // The result is not checked: the object goes to limbo even if no tile was lifted.
    Mark(MARK_UP);
    InLimbo = true;
    return true;
}

bool IsometricTileClass::Place_On_Map(const Coordinate& coord, int32_t)
{
    InLimbo = false;
    // Mark takes its origin from the coordinate, so this must come first.
    Set_Coord(coord);
    return Mark(MARK_DOWN);
}

bool IsometricTileClass::Mark(MarkType kind)
{
    // Type and image are tested before the base class marks, so a tile without a file leaves the
    // base state unchanged.
    if (Type == nullptr || Type->Get_Image() == nullptr || !ObjectClass::Mark(kind)) {
        return false;
    }
    const bool down = kind == MARK_DOWN || kind == MARK_DOWN_ALT;
    const Cell origin = Get_Cell();
    for (int32_t row = 0; row < Type->Height; ++row) {
        for (int32_t column = 0; column < Type->Width; ++column) {
            const Cell position(origin.X + column, origin.Y + row);
            // Sub-tiles are numbered row by row: in a tile two wide, row 1, column 1 is number 3.
            // A number without a record is a gap, and its cell stays untouched.
            const int32_t sub = row * Type->Width + column;
            const uint8_t* const record = Type->SubTile_Record(sub);
            if (!TheMap.In_Map(position) || record == nullptr) {
                continue;
            }
            CellClass& cell = *TheMap[position];
            const int32_t height = int8_t(record[TileFileView::HEIGHT]);
            if (kind == MARK_UP) {
                // A cell that another tile has since overwritten keeps that tile and its level.
                if (cell.IsoTileTypeIndex == Type->TileIndex && cell.IsoTileSubIndex == sub) {
                    cell.IsoTileTypeIndex = CellClass::CLEAR_TILE;
                    cell.IsoTileSubIndex = 0;
                    cell.Level = Add_Level(cell.Level, -height);
                }
            } else if (down) {
                // The clear tile is stored as CLEAR_TILE rather than its own index, and the cell's
                // slope is left as it was.
                if (Type->TileIndex == ClearTile) {
                    cell.IsoTileTypeIndex = CellClass::CLEAR_TILE;
                    cell.IsoTileSubIndex = 0;
                } else {
                    cell.IsoTileTypeIndex = Type->TileIndex;
                    cell.IsoTileSubIndex = uint8_t(sub);
                    cell.SlopeType = uint8_t(Type->SubTile_Ramp(sub));
                    Replace_Ramp_Piece(cell);
                }
                cell.SmudgeTypeIndex = -1;
                cell.SmudgeData = 0;
                Drop_Overlay_Animation(cell);
                cell.OverlayTypeIndex = -1;
                cell.OverlayData = 0;
                cell.Level = Add_Level(cell.Level, height);
                // Runs once the cell's new tile is written, since the neighbours are recalculated
                // along with it.
                Refresh_Transitions(cell);
            }
            cell.Recalc_Attributes(-1);
        }
    }
    if (down) {
        // Not marked down: the destructor's removal lifts nothing, and the
        // stamp stays in the cells.
        IsDown = false;
        // Nothing after this may read a member, which is why the return value is a constant.
        delete this;
    }
    return true;
}

bool IsometricTileTypeClass::Create_And_Place(Cell cell, HouseClass*)
{
    return IsometricTileClass::Stamp(TileIndex, cell);
}

ObjectClass* IsometricTileTypeClass::Create_One_Of(HouseClass*)
{
    Get_Image();
    // The constructor looks the type up again by index, and the new object stays in limbo until
    // the caller places it.
    return new IsometricTileClass(TileIndex);
}
