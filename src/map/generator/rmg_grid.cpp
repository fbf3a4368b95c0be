/*
 * Owns the square array of records behind the generator's passes and finds records in it by cell
 * or by index. RMG_Grid and RMG_Grid_Width are set and cleared together, so the bounds tests match
 * the live array. An allocation frees the last array first, which leaves record pointers kept
 * across it stale. Outside the array the value getters give -1 and the setters drop the write.
 */
#include "map/generator/rmg_grid.h"

#include <cstdint>
#include <new>

#include "map/cell.h"
#include "map/map.h"

RMGCell* RMG_Grid = nullptr;
int32_t RMG_Grid_Width = 0;
int64_t RMG_Grid_Max_Records = int64_t(MapClass::GRID_SLOTS) * 4;

void RMGCell_Init(RMGCell& record)
{
    record = RMGCell{};
    record.WaterMask = -1;
    record.IsEligible = true;
}

bool RMG_Grid_Alloc(int32_t width)
{
    // Freed before the size is tested, so a refused width also leaves no grid behind.
    RMG_Grid_Free();
    // Widened before multiplying: a width of 50000 squares to 2500000000, more than int32_t holds.
    const int64_t count = int64_t(width) * width;
    if (width <= 0 || count > RMG_Grid_Max_Records) {
        return false;
    }
    RMGCell* const grid = new (std::nothrow) RMGCell[size_t(count)];
    if (grid == nullptr) {
        return false;
    }
    for (int64_t i = 0; i < count; ++i) {
        RMGCell_Init(grid[i]);
    }
    RMG_Grid = grid;
    RMG_Grid_Width = width;
    return true;
}

bool RMG_Grid_Alloc_For_Map()
{
    if (!RMG_Grid_Alloc(TheMap.MapRect.Width + TheMap.MapRect.Height)) {
        return false;
    }
    TheMap.Reset_Cell_Iterator();
    while (const CellClass* const cell = TheMap.Next_Cell()) {
        // A cell outside the square is skipped; records that no cell claims keep (0, 0).
        if (RMGCell* const record = RMGCell_At(cell->MapCoords)) {
            record->X = cell->MapCoords.X;
            record->Y = cell->MapCoords.Y;
        }
    }
    return true;
}

void RMG_Grid_Free()
{
    delete[] RMG_Grid;
    RMG_Grid = nullptr;
    RMG_Grid_Width = 0;
}

RMGCell* RMGCell_At(const Cell& cell)
{
    if (RMG_Grid == nullptr || cell.X < 0 || cell.Y < 0 || cell.X >= RMG_Grid_Width || cell.Y >= RMG_Grid_Width) {
        return nullptr;
    }
    // With a width of 100, cell (7, 3) is record 307.
    return &RMG_Grid[int32_t(cell.Y) * RMG_Grid_Width + cell.X];
}

RMGCell& RMGCell_Or_None(const Cell& cell)
{
    if (RMGCell* const record = RMGCell_At(cell)) {
        return *record;
    }
    // One static record serves all misses, so two references from misses are the same object and
    // the second call wipes what was written through the first.
    static RMGCell none;
    RMGCell_Init(none);
    none.Region = -1;
    none.Zone = -1;
    none.IsEligible = RMG_Grid == nullptr;
    return none;
}

RMGCell* RMGCell_By_Index(int32_t index)
{
    if (RMG_Grid == nullptr || index < 0 || int64_t(index) >= int64_t(RMG_Grid_Width) * RMG_Grid_Width) {
        return nullptr;
    }
    return &RMG_Grid[index];
}

int32_t RMGCell_Get_Value(const Cell& cell)
{
    const RMGCell* const record = RMGCell_At(cell);
    return record != nullptr ? record->Region : -1;
}

void RMGCell_Set_Value(const Cell& cell, int32_t value)
{
    if (RMGCell* const record = RMGCell_At(cell)) {
        record->Region = value;
    }
}

int32_t RMGCell_Get_Mark(const Cell& cell)
{
    const RMGCell* const record = RMGCell_At(cell);
    return record != nullptr ? record->Zone : -1;
}

void RMGCell_Set_Mark(const Cell& cell, int32_t value)
{
    if (RMGCell* const record = RMGCell_At(cell)) {
        record->Zone = value;
    }
}

bool RMG_In_Map(const Cell& cell)
{
    return TheMap.In_Map(cell);
}

int32_t RMGDiamondW()
{
    return TheMap.MapRect.Width;
}

int32_t RMGDiamondLimit()
{
    return TheMap.MapRect.Width + 2 * TheMap.MapRect.Height;
}
