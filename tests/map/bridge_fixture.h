#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "locomotion/tube.h"
#include "map/cell_flags.h"
#include "map/theater/isometric_tile_type.h"
#include "map/theater/theater_ini_writer.h"
#include "map/theater/theater_type.h"
#include "map/theater/tile_sets.h"
#include "map/theater/tile_writer.h"
#include "map_fixture.h"
#include "rules/rules_land.h"
#include "rules/type_art_fixture.h"

// A theater of clear ground, water and the two bridge sets, on a 20 x 20
// map. Bridge tiles hold 8 sub-tiles, so every head sub-tile exists; the
// bridge set is clear ground, the wood bridge set rock (an end there is no
// usable end). Bridges are laid by hand: head tiles and deck bits.
//
//   Lay_Bridge_X(Cell(10, 20), 8): near head at (10, 20), deck cells
//   (11..17, 20), far head at (18, 20).
class BridgeWorldTest : public MapTest {
protected:
    enum Tile : int32_t { CLEAR = 0, WATER = 1, BRIDGE = 2, WOOD_BRIDGE = 18 };
    // Tile 0 of a set is a near head along X (sub-tile 7), tile 2 its far
    // head (sub-tile 4); tile 3 a near head along Y (7), tile 5 its far
    // head (2).
    static constexpr int32_t NEAR_X = 0, FAR_X = 2, NEAR_Y = 3, FAR_Y = 5;

    BridgeWorldTest()
        : Archive(Theater_Files())
    {
        IsometricTileTypeClass::Init_Theater(THEATER_TEMPERATE, false);
        Make_Map(20, 20);
        TheMap.Init_Zone_Grids();
        Saved = LandCharacteristics[LAND_CLEAR];
        for (float& speed : LandCharacteristics[LAND_CLEAR].Speeds) {
            speed = 1.0f;
        }
    }
    ~BridgeWorldTest() override
    {
        LandCharacteristics[LAND_CLEAR] = Saved;
        while (Tubes.Count() > 0) {
            delete Tubes[Tubes.Count() - 1];
        }
        TheMap.ZoneConnections.Clear();
        IsometricTileTypeClass::Init_Theater(THEATER_NONE, true);
    }

    static std::vector<MixMember> Theater_Files()
    {
        struct Spec {
            const char* Key;
            const char* Name;
            int32_t Tiles;
            int32_t SubTiles;
            uint8_t Terrain;
        };
        const Spec specs[] = {{"ClearTile", "clear", 1, 1, 0},
                              {"WaterSet", "water", 1, 1, 9},
                              {"BridgeSet", "bridge", 16, 8, 0},
                              {"WoodBridgeSet", "wood", 16, 8, 7}};
        TheaterImage theater;
        std::vector<MixMember> members;
        for (size_t s = 0; s < std::size(specs); ++s) {
            const Spec& spec = specs[s];
            theater.General.push_back({spec.Key, int32_t(s)});
            theater.Sets.push_back(Theater_Set(spec.Name, spec.Name, spec.Tiles));
            TileImage tile;
            tile.Width = spec.SubTiles;
            for (int32_t i = 0; i < spec.SubTiles; ++i) {
                TileSubTileImage sub;
                Default_SubTile_Box(i, 0, 1, sub.X, sub.Y);
                sub.TerrainType = spec.Terrain;
                tile.SubTiles.push_back(sub);
            }
            std::vector<uint8_t> bytes;
            EXPECT_TRUE(Build_Tile_Image(tile, bytes));
            for (int32_t t = 0; t < spec.Tiles; ++t) {
                char name[64];
                std::snprintf(name, sizeof(name), "%s%02d.tem", spec.Name, int(t + 1));
                members.push_back({name, bytes});
            }
        }
        std::string ini;
        EXPECT_TRUE(Build_Theater_INI(theater, ini));
        members.push_back({"TEMPERAT.INI", std::vector<uint8_t>(ini.begin(), ini.end())});
        members.push_back({"ISOTEM.PAL", std::vector<uint8_t>(768, 10)});
        return members;
    }

    static CellClass& At(const Cell& cell) { return *TheMap[cell]; }

    static void Tile(const Cell& cell, int32_t tile, int32_t sub = 0)
    {
        At(cell).IsoTileTypeIndex = tile;
        At(cell).IsoTileSubIndex = uint8_t(sub);
    }

    // Near head at `near`, `length` cells along X to the far head; the
    // deck cells between carry the deck bit and the axis bit.
    static void Lay_Bridge_X(const Cell& near, int32_t length, int32_t set = BRIDGE)
    {
        Tile(near, set + NEAR_X, 7);
        for (int32_t i = 1; i < length; ++i) {
            At(Cell(near.X + i, near.Y)).Flags2 |= CELL2_BRIDGE_DECK | CELL2_BRIDGE_AXIS;
        }
        Tile(Cell(near.X + length, near.Y), set + FAR_X, 4);
    }

    static void Lay_Bridge_Y(const Cell& near, int32_t length, int32_t set = BRIDGE)
    {
        Tile(near, set + NEAR_Y, 7);
        for (int32_t i = 1; i < length; ++i) {
            At(Cell(near.X, near.Y + i)).Flags2 |= CELL2_BRIDGE_DECK;
        }
        Tile(Cell(near.X, near.Y + length), set + FAR_Y, 2);
    }

    // Water over every cell whose X lies in [from, to].
    static void Water_Band_X(int32_t from, int32_t to)
    {
        for (int32_t y = 0; y < 40; ++y) {
            for (int32_t x = from; x <= to; ++x) {
                if (TheMap.In_Map(Cell(x, y))) {
                    Tile(Cell(x, y), WATER);
                }
            }
        }
    }

    // A tube at the cell, listed in Tubes, coming out at `exit`; the cell
    // is a tube entrance.
    static void Tube_At(const Cell& cell, const Cell& exit, int32_t face = 2)
    {
        auto* tube = new TubeClass(cell, face);
        tube->ExitCell = exit;
        At(cell).LandType = LAND_TUNNEL;
    }

    ArtArchive Archive;
    LandCharacteristicsStruct Saved;
};
