#pragma once
#include <cstdint>

// The bits of a cell's flag words and occupation bytes, in one table.

// CellClass::Flags.
inline constexpr uint32_t CELL_PLACEMENT = 0x02;         // under the building-placement cursor
inline constexpr uint32_t CELL_QUEUED_PLACEMENT = 0x04;  // under the queued placement
inline constexpr uint32_t CELL_MAPPED = 0x08;            // its shroud is off for the player
inline constexpr uint32_t CELL_SEEN = 0x10;              // mapped with no shroud edge
inline constexpr uint32_t CELL_WAYPOINT = 0x20;          // a scenario waypoint lies here
// The bits the constructor clears; the rest of the word is free.
inline constexpr uint32_t CELL_FLAGS_CLEARED = 0x1F;

// CellClass::Flags2.
inline constexpr uint32_t CELL2_FOG_EDGELESS = 0x01;      // fog cleared with no fog edge
inline constexpr uint32_t CELL2_FOG_CLEAR = 0x02;         // fog cleared
inline constexpr uint32_t CELL2_START_WAYPOINT = 0x04;    // the generator's start view waypoint; nothing reads it
inline constexpr uint32_t CELL2_FLAG_STANDS = 0x10;       // a house's flag stands in the cell
inline constexpr uint32_t CELL2_GAP_SHROUDED = 0x20;      // shrouded by a gap generator; re-shroud mark
inline constexpr uint32_t CELL2_FOG_RETURN = 0x40;        // fog due to come back; sight clears it
inline constexpr uint32_t CELL2_BRIDGE_LEVEL = 0x80;      // holds a bridge piece whose deck counts for the level
inline constexpr uint32_t CELL2_BRIDGE_DECK = 0x100;      // a bridge deck lies over the cell
inline constexpr uint32_t CELL2_BRIDGE_200 = 0x200;       // a bridge bit of the deck code
inline constexpr uint32_t CELL2_BRIDGE_GAP = 0x400;       // in the band across a broken bridge link
// Set on the deck cells of an axis-1 bridge (it runs along X and lays its
// deck with direction 0) and on the gap cells of a link along X: with it the
// bridge searches walk gap cells along Y and look for the head toward -X.
inline constexpr uint32_t CELL2_BRIDGE_AXIS = 0x800;
inline constexpr uint32_t CELL2_BRIDGE_1000 = 0x1000;     // a bridge bit of the deck code; no colour pulse
inline constexpr uint32_t CELL2_SECOND_VARIANT = 0x2000;  // second (damaged) image of the tile where it has one
inline constexpr uint32_t CELL2_VEIN_VISITED = 0x8000;    // visited by the vein flood
inline constexpr uint32_t CELL2_SHADOWED = 0x10000;       // in the shadow of a cliff, tile or bridge
inline constexpr uint32_t CELL2_ANIMATED = 0x20000;       // an animation has been attached to the cell
inline constexpr uint32_t CELL2_PATH_RESERVED = 0x40000;  // the path finder's mark during one search
inline constexpr uint32_t CELL2_ROW_EVENT = 0x100000;     // on the row of a tag with a row-crossing event
inline constexpr uint32_t CELL2_COLUMN_EVENT = 0x200000;  // on the column of a tag with a column-crossing event
inline constexpr uint32_t CELL2_FOGGED_OBJECTS = 0x400000;  // the cell's objects are remembered under fog
// The bits the constructor clears.
inline constexpr uint32_t CELL2_FLAGS_CLEARED = 0x7FFFFF;

// CellClass::OccupyFlags and AltOccupyFlags: spot n of infantry is 1 << n.
inline constexpr uint8_t OCCUPY_SPOTS = 0x1F;
// The overrides of the occupation operation: vehicles and buildings.
inline constexpr uint8_t OCCUPY_VEHICLE = 0x20;
inline constexpr uint8_t OCCUPY_BUILDING = 0x80;
// The base operation's bit: any other object.
inline constexpr uint8_t OCCUPY_OBJECT = 0x40;
