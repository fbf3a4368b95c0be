#pragma once
#include <cstdint>

#include "objects/core/com_identity.h"
#include "objects/core/object.h"

class IsometricTileTypeClass;

// A tile on its way into the cells.
//
// Stamp writes a tile into the cells it covers from a cell: each sub-tile
// with a record gives its cell the tile index, the sub-tile number, its
// slope and its height (added to the cell's level), and takes away the
// cell's smudge and overlay. The object that does it is gone when Stamp
// returns; cells keep only what was written.
//
//   IsometricTileClass::Stamp(SlopeSetPieces + 2, Cell(40, 52));
//
// An object made alone (the tile type's Create_One_Of) waits in limbo in
// IsoTiles; placing it stamps the tile and deletes it, so the caller's
// pointer is gone once Place_On_Map answers true. Taking an object that is
// marked down off the map lifts its tile from the cells that still show it.
//
// Saved record: the object part, then Type as a save key.
class IsometricTileClass : public ObjectClass {
public:
    static constexpr CLSID ClassID = Make_GUID("0E272DC0-9C0F-11D1-B709-00A024DDAFD1");

    // In limbo at cell (0, 0); joins IsoTiles. An index outside
    // IsoTileTypes leaves Type null, and such an object stamps nothing.
    explicit IsometricTileClass(int32_t tile_index = 0);
    // Leaves IsoTiles; while a game is on, an object on the map is taken
    // off first (lifting its tile only when it is marked down).
    ~IsometricTileClass() override;

    // Tile `tile_index` stamped with its top-left sub-tile at `cell`; false
    // when nothing was stamped (no such tile, or its file is missing).
    static bool Stamp(int32_t tile_index, const Cell& cell);

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    // The object part, then Type as a typed fix-up; a failure leaves the
    // object and the fix-up manager as they were.
    HRESULT Load(IStream* stream) override;
    HRESULT Save(IStream* stream, int32_t clear_dirty) override;
    RTTIType Get_RTTI() const override { return RTTI_ISOTILE; }
    int32_t Size_Of() const override { return sizeof(*this); }
    ObjectTypeClass* Get_Type() const override;
    // Only while a game is on and the object is out of limbo: lifts the
    // tile (when marked down) and goes back to limbo.
    bool Remove_From_Map() override;
    // Stamps the tile at the coordinate's cell and deletes the object.
    bool Place_On_Map(const Coordinate& coord, int32_t facing) override;
    // The cells draw their tiles.
    void Draw_It(const Point2D&, const TRect<int32_t>&) override {}
    // Down (1 or 3): stamps and deletes the object; up (0): lifts. Every
    // cell handled recalculates its attributes. False without a tile file.
    bool Mark(MarkType kind) override;

    IsometricTileTypeClass* Type;
};
