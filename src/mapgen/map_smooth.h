#pragma once
#include <cstdint>

#include "foundation/coordinate.h"
#include "foundation/vector.h"

class CellClass;

// The height grid the hills are shaped on: a height for every cell corner
// of the map, moved a level at a time so that every moved corner stays
// within a level of its eight neighbours, then written back as levels,
// slopes and flat or ramp tiles. Corners of cells that may not be reshaped
// never move; a step that would have to move one is undone whole.

// A level is this many height units.
inline constexpr int32_t SMOOTH_LEVEL = 15;
inline constexpr int32_t SMOOTH_MAX_HEIGHT = 180;

struct SmoothPointStruct {
    int32_t Height;
    uint8_t IsFixed;
    uint8_t IsChanged;
};

struct UndoInfoStruct {
    int32_t X;
    int32_t Y;
    int32_t Height;
};

extern SmoothPointStruct* SmoothGrid;
extern int32_t SmoothGridX0;
extern int32_t SmoothGridY0;
extern int32_t SmoothGridWidth;
extern int32_t SmoothGridHeight;
// The heights a step changed, in order (growth step 10).
extern DynamicVectorClass<UndoInfoStruct> MapSmooth_Undo_List;
// The most records the undo list may hold (a test lowers it).
extern int32_t MapSmooth_Undo_Limit;

// Each slope type's corner heights above its lowest corner, corners 0 to 3.
extern const int32_t SmoothSlopeCorners[21][4];

// Whether the whole-map pass may reshape the cell: inside the diamond, no
// overlay, no object, not Reserved, and a tile that may be morphed.
bool MapSmooth_Can_Change_Cell(const CellClass& cell);
// The grid built from the map (an old one released first). Without memory
// there is no grid: steps fail and Finish writes nothing.
void MapSmooth_Begin();
// The cell's ground level as the grid sees it (its level byte when it may
// not be reshaped).
int32_t MapSmooth_Cell_Level(const CellClass& cell);
// The corners (bit k for corner k) the next step of the cell should move;
// direction +1 raises, anything else lowers.
int32_t MapSmooth_Pick_Corners(const CellClass& cell, int32_t direction);
// Moves the masked corners a level (15 x direction) and drags their
// neighbours along; false, and every height as before, when a fixed corner,
// the grid's edge or a full undo list is met.
bool MapSmooth_Step(int32_t direction, const Cell& cell, int32_t mask);
// The one-level rule restored around point (x, y); false when it cannot be.
bool MapSmooth_Propagate(int32_t direction, int32_t x, int32_t y);
// Every recorded height put back, last first; the list emptied.
void MapSmooth_Undo();
// The changed cells' levels, slopes and tiles from the grid; the grid
// released. Always true.
bool MapSmooth_Finish();
