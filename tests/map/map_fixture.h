#pragma once
#include <gtest/gtest.h>

#include <cstdint>

#include "app/globals.h"
#include "map/cell.h"
#include "map/map.h"
#include "map/map_rows.h"
#include "objects/core/core_objects.h"
#include "objects/core/game_flags.h"
#include "objects/core/object.h"

// A map object of the tests: a kind, whether it is a techno, and a centre.
class MapObject : public Concrete<ObjectClass> {
public:
    explicit MapObject(RTTIType kind = RTTI_UNIT, Coordinate centre = Coordinate(), bool techno = true)
        : Kind(kind)
        , Centre(centre)
    {
        IsTechno = techno;
        IsObject = true;
    }

    HRESULT GetClassID(CLSID*) override { return E_NOTIMPL; }
    RTTIType Get_RTTI() const override { return Kind; }
    int32_t Size_Of() const override { return sizeof(*this); }
    Coordinate Center_Coord() const override { return Centre; }

    RTTIType Kind;
    Coordinate Centre;
};

// Every test starts on GameMap (through TheMap) with a sized cell vector and
// no map, no rows, no game, and leaves it so.
class MapTest : public ::testing::Test {
protected:
    MapTest() { Clean(); }
    ~MapTest() override
    {
        TheMap.Free_Cells();
        Clean();
    }

    static void Clean()
    {
        if (TheMap.Cells.Capacity < MapClass::GRID_SLOTS) {
            TheMap.Alloc_Cells();
        }
        TheMap.Free_Cells();
        TheMap.MapRect = TRect<int32_t>();
        TheMap.LocalRect = TRect<int32_t>();
        TheMap.TaggedCells.Clear();
        TheMap.NullCell.Reinitialise();
        MapRows = MapStepRows{};
        GameActive = false;
        Tubes.Clear();
        Scen = nullptr;
        SwizzleManager.Requests.Clear();
        SwizzleManager.Registrations.Clear();
        SwizzleManager.Start_Save();
    }

    // A fresh map of the size with the local rectangle of Set_Map_Dimensions
    // for the whole map.
    static void Make_Map(int32_t width, int32_t height, int8_t level = 0)
    {
        ASSERT_TRUE(TheMap.Resize_Map(TRect<int32_t>(0, 0, width, height), true, level, false));
        TheMap.Set_Map_Dimensions(TRect<int32_t>(0, 0, width, height));
    }

    // The first cell, in rows of Y then X, whose corners at `span` cells
    // further on X and Y lie in the map too; (0, 0) for none.
    static Cell Cell_With_Room(int32_t span)
    {
        for (int32_t y = 0; y < MapClass::GRID_SIDE; ++y) {
            for (int32_t x = 0; x < MapClass::GRID_SIDE; ++x) {
                if (TheMap.In_Map(Cell(x, y)) && TheMap.In_Map(Cell(x + span, y + span)) &&
                    TheMap.In_Map(Cell(x + span, y)) && TheMap.In_Map(Cell(x, y + span))) {
                    return Cell(x, y);
                }
            }
        }
        return Cell();
    }

    // The cells of the diamond by the bounds test alone.
    static int32_t Diamond_Size()
    {
        int32_t count = 0;
        for (int32_t y = 0; y < MapClass::GRID_SIDE; ++y) {
            for (int32_t x = 0; x < MapClass::GRID_SIDE; ++x) {
                count += TheMap.In_Map(Cell(x, y)) ? 1 : 0;
            }
        }
        return count;
    }
};
