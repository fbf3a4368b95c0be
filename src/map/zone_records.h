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

// Which movement zone may enter which passability class: 1 may enter, 2 may
// not, 3 never (the outside class). Rows are movement zones 0 to 11.
extern const int32_t Movement_Zone_Table[12][8];

// Per passability-grid entry: its subzone in layers 0 to 2 (0 none), and the
// region and level copied from the grid when a layer is built. A large
// map's finest layer needs more numbers than 16 bits hold.
struct SubzoneGridStruct {
    int32_t Subzone[3] = {};
    uint16_t Region = 0;
    uint8_t Level = 0;
};

// A subzone that one touches. In a connection table the pair is the key (the
// high 32 bits one subzone, the low 32 the other) and the value carries the
// pair's low number and the flag. Equal by Subzone alone.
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
    uint32_t Parent = 0;
    // A PassabilityType.
    uint32_t Passability = PASSABILITY_OUTSIDE;
    // The 4 x 4-cell block of the first cell, as MapClass::Region_Index.
    uint32_t CoarseIndex = 0;
};

// The bucket of a region pair key (one number in the high 16 bits, the other
// in the low 16): the low four bits of each.
constexpr int32_t Region_Link_Hash(const uint32_t& key)
{
    return static_cast<int32_t>(((key >> 12) & 0xF0) | (key & 0x0F));
}
// The same rule for a subzone pair key of two 32-bit numbers.
constexpr int32_t Region_Link_Hash(const uint64_t& key)
{
    return static_cast<int32_t>(((key >> 28) & 0xF0) | (key & 0x0F));
}
// The key of a subzone pair.
constexpr uint64_t Subzone_Pair_Key(uint32_t high, uint32_t low)
{
    return (uint64_t(high) << 32) | low;
}
