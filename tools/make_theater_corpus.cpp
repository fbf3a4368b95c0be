// Writes sample tile files and theater INI files:
//   make_theater_corpus <corpus folder>
// fills <corpus folder>/tile_file_fuzz/ with tile files (holes, depth data,
// extra images, damaged forms, an empty one) and
// <corpus folder>/theater_ini_fuzz/ with theater INIs (set keys, inserted
// tiles, marble madness, shadow casters, tile animations).
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "corpus_writer.h"
#include "map/theater/theater_ini_writer.h"
#include "map/theater/tile_writer.h"

namespace {

using CorpusWriter::Bytes;

// Apart from the box, every value comes from seed alone, so each run builds the same sub-tile:
// seed 6 gives TerrainType 6, RampType 1, Height 0 and no damage.
TileSubTileImage Sub_Tile(int32_t column, int32_t row, int32_t rows, uint8_t seed)
{
    TileSubTileImage sub;
    Default_SubTile_Box(column, row, rows, sub.X, sub.Y);
    sub.TerrainType = uint8_t(seed % 16);
    sub.RampType = int8_t(seed % 5);
    sub.Height = int8_t(seed % 3);
    sub.Damaged = seed % 2 == 1;
    for (int c = 0; c < 3; ++c) {
        // The sums may pass 255 and the cast keeps the low byte: seed 7 with c = 0 gives 280,
        // stored as 24.
        sub.RadarLeft[c] = uint8_t(seed * 40 + c * 70);
        sub.RadarRight[c] = uint8_t(seed * 20 + c * 30);
    }
    for (int i = 0; i < 900; ++i) {
        // 7 and 256 share no factor, so the pixels pass through all 256 byte values, 0 included,
        // before the pattern repeats.
        sub.Pixels.push_back(uint8_t((i * 7 + seed) % 256));
    }
    return sub;
}

TileImage Tile(int32_t width, int32_t height, uint8_t seed)
{
    TileImage tile;
    tile.Width = width;
    tile.Height = height;
    for (int32_t n = 0; n < width * height; ++n) {
        // Sub-tiles go in row by row: n = 4 in a 3 x 2 tile is column 1, row 1. A 0 x 0 tile gets
        // none.
        tile.SubTiles.push_back(Sub_Tile(n % width, n / width, height, uint8_t(seed + n)));
    }
    return tile;
}

std::vector<TileImage> Tile_Samples()
{
    std::vector<TileImage> samples = {Tile(1, 1, 1), Tile(2, 2, 3), Tile(3, 2, 5), Tile(0, 0, 0)};
    // The slot is emptied, not erased, so index 3 below still means column 1, row 1 of the 2 x 2
    // tile.
    samples[1].SubTiles[1].reset();
    TileSubTileImage& raised = *samples[1].SubTiles[3];
    raised.Depth.assign(900, 12);
    raised.HasExtra = true;
    raised.ExtraX = raised.X + 10;
    raised.ExtraY = raised.Y - 20;
    raised.ExtraWidth = 12;
    raised.ExtraHeight = 20;
    // 240 is ExtraWidth 12 times ExtraHeight 20, so the three numbers must change together. Each
    // third pixel is 0; the others are nonzero, since i stops at 239.
    for (int i = 0; i < 240; ++i) {
        raised.ExtraPixels.push_back(uint8_t(i % 3 == 0 ? 0 : i));
        raised.ExtraDepth.push_back(uint8_t(i));
    }
    samples[2].SubTiles[4]->Depth.assign(900, 3);
    return samples;
}

std::vector<TheaterImage> Theater_Samples()
{
    TheaterImage plain;
    plain.General = {{"ClearTile", 0}, {"WaterSet", 1}, {"CliffSet", 2}, {"PaveTile", 3}};
    plain.Sets = {Theater_Set("Clear", "clear", 5), Theater_Set("Water", "water", 14), Theater_Set("Cliff", "cliff", 40)};

    TheaterImage rich = plain;
    rich.General.push_back({"DestroyableCliffs", 2});
    rich.General.push_back({"BridgeTopLeft1", 3});
    // This 3 is the position of the set appended below, whose NonMarbleMadness of 0 points back
    // here. A set inserted earlier in the list would break the pair.
    rich.Sets[0].Section.MarbleMadness = 3;
    rich.Sets[1].Section.LastTilesInSet = 12;
    rich.Sets[2].Section.ShadowCaster = true;
    rich.Sets[2].Section.ShadowTiles = 3;
    rich.Sets.push_back(Theater_Set("MM Clear", "mmclear", 5));
    rich.Sets.back().Section.NonMarbleMadness = 0;
    rich.Sets.back().Section.RequiredForRMG = true;
    TheaterTileAnim falls;
    falls.Tile = 2;
    std::snprintf(falls.Keys.Anim, sizeof(falls.Keys.Anim), "FALLS");
    falls.Keys.XOffset = 3;
    falls.Keys.AttachesTo = 1;
    rich.Sets[1].Anims.push_back(falls);

    // Tile numbers up to the limit: the catalogue fills and empties fast.
    TheaterImage crowded = plain;
    // Built from plain, not rich, so the counts given to Theater_Set add up to 5 + 14 + 40 + 65000
    // = 65059.
    crowded.Sets.push_back(Theater_Set("Crowd", "crowd", 65000));
    return {plain, rich, crowded};
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_theater_corpus <corpus folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    CorpusWriter::Maker maker("make_theater_corpus");
    int index = 0;
    for (const TileImage& tile : Tile_Samples()) {
        Bytes bytes;
        if (!Build_Tile_Image(tile, bytes)) {
            maker.Fail("cannot build tile sample " + std::to_string(index));
        }
        // index moves on only here, so a failure message above names the same number as the seed.
        maker.Save_Seed(folder, "tile_file_fuzz", index++, bytes);
    }
    index = 0;
    for (const TheaterImage& theater : Theater_Samples()) {
        std::string text;
        if (!Build_Theater_INI(theater, text)) {
            maker.Fail("cannot build theater sample " + std::to_string(index));
        }
        maker.Save_Seed(folder, "theater_ini_fuzz", index++, Bytes(text.begin(), text.end()));
    }
    return maker.Status();
}
