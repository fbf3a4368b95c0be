// The steps of the map that later work carries out. When an owner arrives
// its entries leave the list below.
#include "map/map_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(MapRows, StepsStillMissing)
{
    std::vector<std::string> missing;
    for (const MapRowOwner& row : Map_Missing_Rows()) {
        missing.push_back(std::string(row.Row) + ": " + row.Owner);
    }
    const std::string buildings =
        "Buildings: object, logic and missions, animations, Structures lines; house power and buildability";
    EXPECT_EQ(missing, (std::vector<std::string>{
                           "Radar_Large_Map: radar",
                           "Radar_Mark_Cell: Radar",
                           "Radar_Plot_Cell: Radar",
                           "Radar_Refresh_Image: Radar",
                       }));
}

}  // namespace
