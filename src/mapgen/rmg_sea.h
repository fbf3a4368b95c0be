#pragma once
#include <cstdint>
#include <vector>

#include "foundation/coordinate.h"
#include "foundation/rect.h"

class RMGSettingsClass;

// Seas and land masses of the water map types (0 ARCHIPELAGO, 1 CONTINENT,
// 2 TEAM_CONTINENTS): the map flooded, land masses grown into it, shores
// laid and greened; then varied water tiles and green spreading.
//
// Rectangle points (x, y) of the map rectangle are the cells
// (x + y + 1, y - x + W), W the map rectangle's width.

// An area of four zero fields: no area limit.
extern const TRect<int32_t> RMG_No_Area;

void RMG_Seed_Water(RMGSettingsClass& generator);
// Appends Count or more sub-rectangles of the area in rows (a row short of
// items shifted by half an item), each shrunk by 2 on every side.
void RMG_Split_Area(std::vector<TRect<int32_t>>& out, int32_t count, const TRect<int32_t>& area);
void RMG_Seed_Islands(RMGSettingsClass& generator);
void RMG_Seed_Continent(RMGSettingsClass& generator);
void RMG_Seed_Team_Continents(RMGSettingsClass& generator);
// Grows land mass WaterBodies from the start (a random free water cell
// when (0, 0)) into the water of the area, at least 400 cells; shores are
// laid round it and, when they cannot be, it is rolled back to water.
// The cells handled, 0 on failure or for an area less than a cell wide or
// high.
int32_t RMG_Grow_Land(RMGSettingsClass& generator, int32_t size, const TRect<int32_t>& area, const Cell& start,
                      bool ellipse, const Cell& centre, double roughness, bool directed);
bool RMG_In_Area(const Cell& cell, const TRect<int32_t>& area, bool ellipse, double inv_a2, double inv_b2);
float RMG_Land_Cost(const Cell& a, const Cell& b, const TRect<int32_t>& area, const Cell& centre, float kx, float ky);
// Green ground on the clear orthogonal neighbours of every shore piece.
void RMG_Green_Shores();
// Every shore piece back to clear ground.
void RMG_Clear_Shore_Pieces();
// The plain water tile replaced by blocks and single tiles of the water set.
void RMG_Finish_Water(RMGSettingsClass& generator);
// Green ground spread from the green cells over up to 1000 clear cells.
void RMG_Prepare_Land(RMGSettingsClass& generator);
