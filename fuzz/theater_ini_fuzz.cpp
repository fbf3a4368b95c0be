// A theater INI of any bytes read into the tile catalogue (tile files are
// only looked for): at most 255 sets, tile numbers below the clear tile's,
// set starts in order, every set value a set start or missing, marble
// madness links a tile index or none, and 65535 kept by the old-number
// conversion.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/globals.h"
#include "fuzz_check.h"
#include "io/file/cd_file.h"
#include "io/temp_folder.h"
#include "map/theater/isometric_tile_type.h"
#include "map/theater/theater_type.h"
#include "map/theater/tile_sets.h"
#include "rules/anim_type.h"

namespace {

// A folder of the run's own, searched like the game disc, where the input
// becomes the theater INI; it goes when the run ends.
const std::filesystem::path& Work_Folder()
{
    static const TempFolder folder;
    static const std::filesystem::path path = [] {
        Check(!folder.Path.empty());
        CDFileClass::Set_Drive_Folder(0, folder.Path.c_str());
        CDFileClass::Set_CD_Drive(0);
        return folder.Path;
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    {
        std::ofstream out(Work_Folder() / "TEMPERAT.INI", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    IsometricTileTypeClass::Init_Theater(THEATER_TEMPERATE, true);

    Check(TileSetCount >= 1 && TileSetCount <= MAX_TILE_SETS + 1);
    const int32_t tiles = TileSetStart[TileSetCount - 1];
    Check(IsoTileTypes.Count() == tiles && tiles < IsometricTileTypeClass::NO_TILE);
    for (int32_t s = 1; s < TileSetCount; ++s) {
        Check(TileSetStart[s] >= TileSetStart[s - 1]);
    }
    for (const TheaterSetKey& key : Theater_Set_Keys()) {
        bool found = *key.Global == key.Default;
        for (int32_t s = 0; s < TileSetCount && !found; ++s) {
            found = *key.Global == TileSetStart[s];
        }
        Check(found);
    }
    for (int32_t i = 0; i < tiles; ++i) {
        const IsometricTileTypeClass& type = *IsoTileTypes[i];
        Check(type.TileIndex == i && type.VariantCount >= 1);
        for (const int32_t link : {type.MarbleMadness, type.NonMarbleMadness}) {
            Check(link == NO_TILE_SET || link >= 0);
        }
    }
    Check(IsometricTileTypeClass::Remap_Old_Index(IsometricTileTypeClass::NO_TILE) == IsometricTileTypeClass::NO_TILE);
    IsometricTileTypeClass::Report_Loaded(true, false);
    IsometricTileTypeClass::Find_By_Name("clear01");
    IsometricTileTypeClass::Init_Theater(THEATER_NONE, true);
    // The animation types the tiles named go with the catalogue.
    while (AnimTypeRegistry.Count() > 0) {
        delete AnimTypeRegistry[AnimTypeRegistry.Count() - 1];
    }
    return 0;
}
