#pragma once
#include <cstdint>

#include "foundation/coordinate.h"

// The map generator's record grid: one record per cell position of a square
// of RMG_Grid_Width by RMG_Grid_Width, row by row (the record of (X, Y) is
// Y * RMG_Grid_Width + X). It exists only while a map is generated; the
// generator's passes and the map's region fills read and write it.
struct RMGCell {
    // The map cell the record stands for; (0, 0) for none.
    int16_t X;
    int16_t Y;
    double Height;
    double Height2;
    // Chances in [0, 1] of the ground-cover passes.
    double Chance1;
    double Chance2;
    double Chance3;
    int32_t Region;
    int32_t Zone;
    bool RegionFlag;
    // Taken: nothing may be placed on the cell or reshape it.
    bool Reserved;
    bool TreeFlag;
    // The flood fills' mark.
    bool Visited;
    // The water-body passes' mask and marks.
    int32_t WaterMask;
    bool IsEligible;
    bool IsReached;
};

// Null between generations.
extern RMGCell* RMG_Grid;
extern int32_t RMG_Grid_Width;
// The most records an allocation may take (a test lowers it to refuse one).
extern int64_t RMG_Grid_Max_Records;

// A fresh grid of width * width records, each RMGCell_Init-ed (the old one
// freed first); false, and no grid, when it cannot be had.
bool RMG_Grid_Alloc(int32_t width);
void RMG_Grid_Free();
// A fresh grid of the map's W + H and each map cell's record bound to the
// cell; false, and no grid, when it cannot be had.
bool RMG_Grid_Alloc_For_Map();

// The initial record: everything 0 or false, WaterMask -1, IsEligible.
void RMGCell_Init(RMGCell& record);
// The record of a cell, or null without a grid or outside it.
RMGCell* RMGCell_At(const Cell& cell);
// The record of a cell; outside the grid (or without one) a record that
// stands for no cell: Region and Zone -1, not eligible but without a grid,
// and what is written to it is dropped at the next call.
RMGCell& RMGCell_Or_None(const Cell& cell);
// The record at a linear index, or null without a grid or outside it.
RMGCell* RMGCell_By_Index(int32_t index);
// Region of the cell's record; -1 without a grid (or outside it).
int32_t RMGCell_Get_Value(const Cell& cell);
void RMGCell_Set_Value(const Cell& cell, int32_t value);
// Zone of the cell's record; -1 without a grid (or outside it).
int32_t RMGCell_Get_Mark(const Cell& cell);
void RMGCell_Set_Mark(const Cell& cell, int32_t value);

// Inside the map diamond as last sized (MapClass::In_Map), the position
// taken as two signed 16-bit values.
bool RMG_In_Map(const Cell& cell);
// The diamond's limits: the map rectangle's width W, and W + 2H.
int32_t RMGDiamondW();
int32_t RMGDiamondLimit();
