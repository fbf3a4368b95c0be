#pragma once
#include <gtest/gtest.h>

#include <string>

#include "map/cell.h"
#include "map/map.h"
#include "world/test_world.h"

// A flat 12 x 8 world (after `header`, e.g. house lines) and its cells by
// offset from the picture cell (5, 3), with resource fields laid by hand.
class FieldWorldTest : public ::testing::Test {
protected:
    // The generated resource: drawn by the flat run at overlay 27.
    static constexpr int32_t ORE_IMAGE = 27;

    explicit FieldWorldTest(const std::string& header = "world fields\n")
        : World(TestWorld::From_Text(header + "picture\n" + Rows()))
    {
        Origin = World.At(5, 3);
    }

    CellClass& At(int32_t x, int32_t y) const { return *TheMap[Cell(Origin.X + x, Origin.Y + y)]; }

    // A field of the resource whose run starts at `image`, at `stage`.
    CellClass& Field(int32_t x, int32_t y, int32_t stage, int32_t image = ORE_IMAGE)
    {
        CellClass& cell = At(x, y);
        cell.OverlayTypeIndex = image + (x + y + 12) % 12;
        cell.OverlayData = uint8_t(stage);
        cell.Recalc_Attributes(-1);
        return cell;
    }

    TestWorld World;
    Cell Origin;

private:
    static std::string Rows()
    {
        std::string rows;
        for (int i = 0; i < 8; ++i) {
            rows += std::string(12, '.') + "\n";
        }
        return rows;
    }
};
