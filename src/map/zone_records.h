#pragma once
#include <cstdint>

#include "foundation/coordinate.h"
#include "foundation/vector.h"

// The map's reachability records: the passability grid, the bridge and tube
// links, and the subzone layers with their grid. The map holds and sizes
// them; the zone and subzone code fills them.

// Who may enter a grid entry; the movement-zone table says which movement
// zone crosses which class. OUTSIDE frames the grid and is never entered.
enum PassabilityType : uint8_t {
    PASSABILITY_OPEN = 0,
    PASSABILITY_CRUSHABLE = 1,
    PASSABILITY_DESTROYABLE = 2,
    PASSABILITY_BEACH = 3,
    PASSABILITY_WATER = 4,
    PASSABILITY_INFANTRY = 5,
    PASSABILITY_ROCK = 6,
    PASSABILITY_OUTSIDE = 7,
};

// One entry of the passability grid.
struct PassabilityEntry {
    PassabilityType Passability = PASSABILITY_OUTSIDE;
    // Compared as an unsigned byte.
    uint8_t Level = 0;
    // 0: no region.
    uint16_t Region = 0;
};
static_assert(sizeof(PassabilityEntry) == 4);

// A bridge or a tube joining two cells that are not neighbours.
class ZoneConnectionClass {
public:
    static constexpr int32_t BRIDGE = 0;
    static constexpr int32_t TUBE = 1;

    bool operator==(const ZoneConnectionClass&) const = default;

    // The near bridge head or the tube end with the smaller grid index.
    Cell A;
    // The far bridge head or the tube's exit.
    Cell B;
    bool Active = false;
    int32_t Kind = BRIDGE;
};

// Per passability-grid entry: its subzone in layers 0 to 2 (0 none), and the
// region and level copied from the grid when a layer is built.
struct SubzoneGridStruct {
    int16_t Subzone[3] = {};
    uint16_t Region = 0;
    uint8_t Level = 0;
};

// A subzone that one touches, or in a connection table a packed pair (the
// high 16 bits one subzone, the low 16 the other). Equal by Subzone alone.
struct SubzoneConnectionStruct {
    uint32_t Subzone = 0;
    // Found through a diagonal step into the next block column.
    bool CrossColumn = false;

    bool operator==(const SubzoneConnectionStruct& other) const { return Subzone == other.Subzone; }
};

// One subzone of a layer.
struct SubzoneTrackingStruct {
    static constexpr int32_t CONNECTION_GROWTH = 16;

    SubzoneTrackingStruct() { Connections.Set_Growth_Step(CONNECTION_GROWTH); }

    DynamicVectorClass<SubzoneConnectionStruct> Connections;
    // The subzone of the first cell in the next coarser layer; 0 in layer 2.
    uint16_t Parent = 0;
    // A PassabilityType.
    uint32_t Passability = PASSABILITY_OUTSIDE;
    // The 4 x 4-cell block of the first cell, as MapClass::Region_Index.
    uint32_t CoarseIndex = 0;
};

// The bucket of a region or subzone pair key (one number in the high 16
// bits, the other in the low 16): the low four bits of each.
constexpr int32_t Region_Link_Hash(const uint32_t& key)
{
    return static_cast<int32_t>(((key >> 12) & 0xF0) | (key & 0x0F));
}
