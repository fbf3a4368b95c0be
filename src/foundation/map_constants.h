#pragma once
#include <cstdint>

#include "foundation/coordinate.h"

// Shared map measures, in leptons (256 to a cell edge).  They are fixed
// numbers rather than start-up computations so that they are ready before any
// other static initialiser runs; a unit test checks each against the table
// computation that defines it:
//   CellDiagonal = Fast_Sqrt(2 * 256 * 256)                 (a float value)
//   LevelHeight  = trunc(Fast_Tan(pi/2 - pi/3) * CellDiagonal * 0.5)
//   BridgeHeight = trunc(4 * LevelHeight + 0.5)
inline constexpr float CellDiagonal = 362.0386657714844f;
inline constexpr int32_t LevelHeight = 104;
inline constexpr int32_t BridgeHeight = 416;

// One step in each of the eight directions, 0 north then clockwise, as a cell
// offset and as a lepton offset. The steps themselves, with the tube step
// that needs the map, are map/cell_step.h's Adjacent_Cell.
inline constexpr Cell AdjacentCellOffsets[8] = {
    Cell(0, -1), Cell(1, -1), Cell(1, 0), Cell(1, 1), Cell(0, 1), Cell(-1, 1), Cell(-1, 0), Cell(-1, -1),
};
inline constexpr Coordinate AdjacentLeptonOffsets[8] = {
    Coordinate(0, -256, 0),  Coordinate(256, -256, 0), Coordinate(256, 0, 0),  Coordinate(256, 256, 0),
    Coordinate(0, 256, 0),   Coordinate(-256, 256, 0), Coordinate(-256, 0, 0), Coordinate(-256, -256, 0),
};

// The same constants under one name.
namespace Map_Constants {
using ::AdjacentCellOffsets;
using ::AdjacentLeptonOffsets;
using ::BridgeHeight;
using ::CellDiagonal;
using ::LevelHeight;
} // namespace Map_Constants
