#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "map/theater/isometric_tile_type.h"
#include "map/theater/theater.h"
#include "map/theater/theater_type.h"
#include "map/theater/theater_ini_writer.h"
#include "map/theater/tile_sets.h"
#include "map/theater/tile_writer.h"
#include "map_fixture.h"
#include "rules/overlay_type.h"
#include "rules/rules.h"
#include "rules/rules_land.h"
#include "rules/type_art_fixture.h"
#include "rules/type_registry.h"

// A small temperate theater read from files its writers made, on a real
// map; tiles are laid from ASCII pictures.
namespace cell_world {

using Bytes = std::vector<uint8_t>;

// One cell tile of the terrain and ramp type given, its diamond drawn at
// height y in the tile picture (30 by default: no height offset).
inline Bytes Tile_Bytes(uint8_t terrain, int8_t ramp = 0, int32_t y = -1, bool hole = false)
{
    TileImage tile;
    TileSubTileImage sub;
    Default_SubTile_Box(0, 0, 1, sub.X, sub.Y);
    sub.Y = y >= 0 ? y : 30;
    sub.TerrainType = terrain;
    sub.RampType = ramp;
    tile.SubTiles = {sub};
    if (hole) {
        tile.Width = 2;
        tile.SubTiles.push_back(std::nullopt);
    }
    Bytes out;
    EXPECT_TRUE(Build_Tile_Image(tile, out));
    return out;
}

struct SetSpec {
    const char* Key;
    const char* Name;
    int32_t Tiles;
    uint8_t Terrain;
    // Ramp type of tile t: Ramp + t * RampStep (RampStep 0: all the same).
    int8_t Ramp = 0;
    int8_t RampStep = 0;
    int32_t Y = -1;
    bool Hole = false;
    bool Burrow = true;
};

// Set order gives the tile numbers below.
inline const SetSpec Sets[] = {
    {"ClearTile", "clear", 1, 0},
    {"RoughTile", "rough", 1, 14},
    {"ClearToRoughLat", "rlat", 16, 14},
    {"GreenTile", "green", 1, 13},
    {"ClearToGreenLat", "glat", 16, 13},
    {"ShorePieces", "shore", 42, 10},
    {"RampBase", "rampb", 20, 0, 1, 1},
    {"RampSmooth", "ramps", 12, 0},
    {"WaterSet", "water", 1, 9},
    {"Tunnels", "tunnel", 4, 5},
    {nullptr, "road", 1, 11},
    {nullptr, "tall", 1, 0, 0, 0, 60},
    {nullptr, "hole", 1, 0, 0, 0, -1, true},
    {nullptr, "nodig", 1, 0, 0, 0, -1, false, false},
    {nullptr, "badramp", 1, 0, 25},
    {nullptr, "beach", 1, 10},
};
enum Tile : int32_t {
    CLEAR = 0,
    ROUGH = 1,
    ROUGH_LAT = 2,
    GREEN = 18,
    GREEN_LAT = 19,
    SHORE = 35,
    RAMP_BASE = 77,
    RAMP_SMOOTH = 97,
    WATER = 109,
    TUNNEL = 110,
    ROAD = 114,
    TALL = 115,
    HOLE = 116,
    NO_DIG = 117,
    BAD_RAMP = 118,
    BEACH = 119,
    TILE_COUNT = 120,
};

inline std::vector<MixMember> Theater_Files()
{
    TheaterImage theater;
    std::vector<MixMember> members;
    for (size_t s = 0; s < std::size(Sets); ++s) {
        const SetSpec& spec = Sets[s];
        if (spec.Key != nullptr) {
            theater.General.push_back({spec.Key, int32_t(s)});
        }
        theater.Sets.push_back(Theater_Set(spec.Name, spec.Name, spec.Tiles));
        theater.Sets.back().Section.AllowBurrowing = spec.Burrow;
        for (int32_t t = 0; t < spec.Tiles; ++t) {
            char name[64];
            std::snprintf(name, sizeof(name), "%s%02d.tem", spec.Name, int(t + 1));
            int8_t ramp = int8_t(spec.Ramp + t * spec.RampStep);
            if (std::string(spec.Name) == "ramps") {
                ramp = int8_t(t / 3 + 1);
            }
            members.push_back({name, Tile_Bytes(spec.Terrain, ramp, spec.Y, spec.Hole)});
        }
    }
    std::string ini;
    EXPECT_TRUE(Build_Theater_INI(theater, ini));
    members.push_back({"TEMPERAT.INI", Bytes(ini.begin(), ini.end())});
    members.push_back({"ISOTEM.PAL", Bytes(768, 10)});
    return members;
}

}  // namespace cell_world

// The theater read, a 20 x 20 map made, the rules in place, the land table
// and overlays empty; all undone afterwards.
class CellWorldTest : public MapTest {
protected:
    CellWorldTest()
        : Archive(cell_world::Theater_Files())
    {
        Rules = &RulesObject;
        IsometricTileTypeClass::Init_Theater(THEATER_TEMPERATE, false);
        Make_Map(20, 20);
        TheMap.Init_Zone_Grids();
        Saved_Land();
    }
    ~CellWorldTest() override
    {
        for (int32_t i = 0; i < LAND_COUNT; ++i) {
            LandCharacteristics[i] = SavedLand[i];
        }
        IsometricTileTypeClass::Init_Theater(THEATER_NONE, true);
        Empty_Type_Registries();
        Rules = nullptr;
    }

    void Saved_Land()
    {
        for (int32_t i = 0; i < LAND_COUNT; ++i) {
            SavedLand[i] = LandCharacteristics[i];
            LandCharacteristics[i] = LandCharacteristicsStruct{};
        }
    }

    // Every speed type crosses the land at the factor.
    static void Set_Land(LandType land, float factor, bool buildable = true)
    {
        for (float& speed : LandCharacteristics[land].Speeds) {
            speed = factor;
        }
        LandCharacteristics[land].Buildable = buildable;
    }

    // Lays a picture of tiles with its top-left character at `corner`: rows
    // go along Y, columns along X. A digit is a level on clear ground; any
    // other character its tile in `legend` ('.' keeps the cell).
    static void Lay(const Cell& corner, const std::vector<std::string>& rows,
                    const std::vector<std::pair<char, int32_t>>& legend)
    {
        for (size_t r = 0; r < rows.size(); ++r) {
            for (size_t c = 0; c < rows[r].size(); ++c) {
                CellClass& cell = *TheMap[Cell(corner.X + int(c), corner.Y + int(r))];
                const char ch = rows[r][c];
                if (ch >= '0' && ch <= '9') {
                    cell.Level = int8_t(ch - '0');
                    continue;
                }
                for (const auto& [key, tile] : legend) {
                    if (key == ch) {
                        cell.IsoTileTypeIndex = tile;
                    }
                }
            }
        }
    }

    static CellClass& At(int x, int y) { return *TheMap[Cell(x, y)]; }

    static OverlayTypeClass& Add_Overlay()
    {
        // The constructor lists it; the tile decides the land.
        auto* type = new Concrete<OverlayTypeClass>();
        type->NoUseTileLandType = false;
        return *type;
    }

    ArtArchive Archive;
    RulesClass RulesObject;
    LandCharacteristicsStruct SavedLand[LAND_COUNT];
};
