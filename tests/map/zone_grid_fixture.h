#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "map_fixture.h"

// A map whose passability grid is drawn by hand, as the cell code would
// leave it: pictures set the class and level of grid entries, rows along X
// from a corner, columns along Y.
//
//   '.'  open ground, level 0      '0'..'9' open ground at that level
//   '~'  water        'b' beach    'c' crushable    'd' destroyable
//   'i'  infantry only             'r' rock, level 0   'R' rock, level 5
//   'x'  outside                   ' '  left as it is
//
// The map is 40 x 40; its middle (28..50 on both axes) is inside the
// local area, the corner (0, 0) far outside it.
class ZoneGridTest : public MapTest {
protected:
    static constexpr int32_t SIDE = 40;

    ZoneGridTest() { Make_Grid(SIDE); }

    static void Make_Grid(int32_t side)
    {
        Make_Map(side, side);
        // The pictures stand for the cells: the cells' own pass stays out.
        MapRows.Setup_Cell_States = nullptr;
        TheMap.Init_Zone_Grids();
    }

    static PassabilityEntry& Entry(const Cell& cell) { return TheMap.PassabilityGrid[TheMap.Zone_Grid_Index(cell)]; }
    static SubzoneGridStruct& Sub(const Cell& cell) { return TheMap.SubzoneGrid[TheMap.Zone_Grid_Index(cell)]; }

    // Writes one entry as the cell code does: the class and level, and the
    // level copy of the subzone grid.
    static void Set(const Cell& cell, PassabilityType type, int32_t level)
    {
        Entry(cell).Passability = type;
        Entry(cell).Level = uint8_t(level);
        Sub(cell).Level = uint8_t(level);
    }

    static void Draw(const Cell& corner, const std::vector<std::string>& rows)
    {
        for (size_t r = 0; r < rows.size(); ++r) {
            for (size_t c = 0; c < rows[r].size(); ++c) {
                const Cell cell(corner.X + int32_t(c), corner.Y + int32_t(r));
                const char ch = rows[r][c];
                switch (ch) {
                case ' ': break;
                case '.': Set(cell, PASSABILITY_OPEN, 0); break;
                case '~': Set(cell, PASSABILITY_WATER, 0); break;
                case 'b': Set(cell, PASSABILITY_BEACH, 0); break;
                case 'c': Set(cell, PASSABILITY_CRUSHABLE, 0); break;
                case 'd': Set(cell, PASSABILITY_DESTROYABLE, 0); break;
                case 'i': Set(cell, PASSABILITY_INFANTRY, 0); break;
                case 'r': Set(cell, PASSABILITY_ROCK, 0); break;
                case 'R': Set(cell, PASSABILITY_ROCK, 5); break;
                case 'x': Set(cell, PASSABILITY_OUTSIDE, 0); break;
                default:
                    ASSERT_TRUE(ch >= '0' && ch <= '9') << "unknown picture character " << ch;
                    Set(cell, PASSABILITY_OPEN, ch - '0');
                }
            }
        }
    }

    // The region numbers over an area, for failure messages.
    static std::string Regions(const Cell& corner, int32_t columns, int32_t rows)
    {
        std::string text;
        for (int32_t r = 0; r < rows; ++r) {
            for (int32_t c = 0; c < columns; ++c) {
                text += std::to_string(TheMap.Region_At(Cell(corner.X + c, corner.Y + r))) + " ";
            }
            text += "\n";
        }
        return text;
    }

    static int32_t Zone(const Cell& cell, int32_t movement_zone) { return TheMap.Zone_At(cell, movement_zone, false); }
};
