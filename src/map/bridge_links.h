#pragma once
#include <cstdint>

#include "map/cell.h"
#include "map/theater/tile_sets.h"

// The bridge tables shared by the link and subzone code, indexed by a
// tile's place in its bridge set (16 tiles).

// The tile's place in its bridge set (the bridge set tested first); -1 for
// a tile of neither.
inline int32_t Bridge_Piece(const CellClass& cell)
{
    if (cell.Is_Bridge_Tile()) {
        return cell.IsoTileTypeIndex - BridgeSet;
    }
    if (cell.Is_Wood_Bridge_Tile()) {
        return cell.IsoTileTypeIndex - WoodBridgeSet;
    }
    return -1;
}

// The direction of a bridge's side lane from its end; the other lane is the
// opposite direction.
inline constexpr int32_t SideLaneFacing[16] = {0, 0, 7, 2, 2, 7, 0, 0, 0, 0, 0, 2, 2, 2, 2, 2};
