#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "fuzz_check.h"
#include "map/theater/isometric_tile_type.h"
#include "map/theater/tile_sets.h"
#include "map/theater/tile_writer.h"

// The tiles of the cell targets: tile 0 the clear tile (with a variant),
// tile 1 a 2 x 2 tile whose sub-tile 1 is a hole and whose sub-tile 3 has a
// 4 x 2 extra image 12 pixels above its diamond, tile 2 a damageable tile
// (with a variant). Each sub-tile's radar colour darkens with its number.
inline std::vector<uint8_t> Cell_Fuzz_Tile_File(int32_t width, int32_t height, bool damaged)
{
    TileImage tile;
    tile.Width = width;
    tile.Height = height;
    for (int32_t n = 0; n < width * height; ++n) {
        if (n == 1) {
            tile.SubTiles.emplace_back();
            continue;
        }
        TileSubTileImage sub;
        Default_SubTile_Box(n % width, n / width, height, sub.X, sub.Y);
        sub.Damaged = damaged;
        for (uint8_t& c : sub.RadarLeft) {
            c = uint8_t(255 - 40 * n);
        }
        sub.Pixels.assign(900, 1);
        if (n == 3) {
            sub.HasExtra = true;
            sub.ExtraX = sub.X + 10;
            sub.ExtraY = sub.Y - 12;
            sub.ExtraWidth = 4;
            sub.ExtraHeight = 2;
            sub.ExtraPixels = {1, 0, 1, 0, 0, 1, 0, 1};
        }
        tile.SubTiles.emplace_back(sub);
    }
    std::vector<uint8_t> out;
    Check(Build_Tile_Image(tile, out));
    return out;
}

struct CellFuzzTiles {
    std::vector<std::vector<uint8_t>> Files;
    std::vector<std::unique_ptr<IsometricTileTypeClass>> Tiles;

    CellFuzzTiles()
    {
        for (const auto& [width, height, damaged, variant] :
             {std::tuple{1, 1, false, true}, std::tuple{2, 2, false, false}, std::tuple{1, 1, true, true}}) {
            Files.push_back(Cell_Fuzz_Tile_File(width, height, damaged));
            Tiles.push_back(std::make_unique<IsometricTileTypeClass>(int32_t(Tiles.size()), -9, 0,
                                                                     ("tile0" + std::to_string(Tiles.size())).c_str(),
                                                                     false));
            Tiles.back()->Take_Image(Files.back().data(), int32_t(Files.back().size()), false);
            Tiles.back()->VariantCount = variant ? 2 : 1;
            if (variant) {
                Files.push_back(Cell_Fuzz_Tile_File(1, 1, false));
                auto* second = new IsometricTileTypeClass(0, -9, 0, "tile0v", true);
                second->Take_Image(Files.back().data(), int32_t(Files.back().size()), false);
                Tiles.back()->NextVariant = second;
            }
        }
        ClearTile = 0;
    }
};
