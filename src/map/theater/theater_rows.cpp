/*
 * Holds the table of lighting steps, which starts out filled with the tile lighting functions, and
 * lists by name the entries that are null.
 */
#include "map/theater/theater_rows.h"

TheaterStepRows TheaterRows;

std::vector<MapRowOwner> Theater_Missing_Rows()
{
    constexpr const char* LIGHTING = "Cell lighting, light sources, cell drawing";
    std::vector<MapRowOwner> missing;
    if (TheaterRows.Recalc_Lighting == nullptr) {
        missing.push_back({"Recalc_Lighting", LIGHTING});
    }
    if (TheaterRows.Drop_Tile_Light_Converts == nullptr) {
        missing.push_back({"Drop_Tile_Light_Converts", LIGHTING});
    }
    return missing;
}
