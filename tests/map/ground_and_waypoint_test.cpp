// What other parts ask of the ground: a projectile's point kept above it,
// a waypoint's cell and point, and waypoints that move with a resized map.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/map_constants.h"
#include "map/cell_flags.h"
#include "map/map_fixture.h"
#include "rules/bullet_type.h"
#include "scenario/scenario.h"

namespace {

// Checks how heights and waypoints follow the ground, on a map each test makes for itself. The
// fixture owns a scenario and publishes it through the global Scen, which the waypoint tests call.
// Scen is cleared in the destructor body, before the member that owns the scenario is destroyed,
// so the global never points at a freed object.
class GroundTest : public MapTest {
protected:
    GroundTest()
    {
        Scenario = std::make_unique<ScenarioClass>();
        Scen = Scenario.get();
    }
    ~GroundTest() override { Scen = nullptr; }

    std::unique_ptr<ScenarioClass> Scenario;
};

TEST_F(GroundTest, ProjectilePointsStayAboveTheGround)
{
    Make_Map(20, 20);
    TheMap[Cell(15, 10)]->Level = 3;
    BulletTypeClass shell("GROUNDSHELL");
    const struct {
        Cell Where;
        int32_t Above;  // leptons over the ground as asked
        int32_t Expected;
    } cases[] = {
        {Cell(12, 12), 0, 1}, {Cell(12, 12), 1, 1}, {Cell(12, 12), -50, 1}, {Cell(12, 12), 300, 300},
        {Cell(15, 10), 0, 1}, {Cell(15, 10), 1, 1}, {Cell(15, 10), -200, 1}, {Cell(15, 10), 9, 9},
    };
    for (const auto& c : cases) {
        // Points lie off the cell's centre, at 40 and 200 of its 256 leptons. Z is 0 here because
        // only X and Y are wanted for the ground lookup.
        const Coordinate at(c.Where.X * 256 + 40, c.Where.Y * 256 + 200, 0);
        const int32_t ground = TheMap.Get_Height_At(at);
        const Coordinate asked(at.X, at.Y, ground + c.Above);
        Coordinate out;
        EXPECT_EQ(&shell.Coord_Fixup(out, asked), &out);
        // The result is at least one lepton over the ground: asking for -200 over the level 3 cell
        // gives ground + 1, while 9 stays 9.
        EXPECT_EQ(out, Coordinate(at.X, at.Y, ground + c.Expected)) << c.Where.X << "," << c.Above;
    }
    EXPECT_EQ(TheMap.Get_Height_At(Coordinate(15 * 256 + 40, 10 * 256 + 200, 0)), 3 * LevelHeight);
}

TEST_F(GroundTest, WaypointPointsRiseOverBridges)
{
    Make_Map(20, 20);
    CellClass* cell = TheMap[Cell(12, 9)];
    cell->Level = 2;
    Scen->Set_Waypoint(3, Cell(12, 9));
    EXPECT_EQ(Scen->Get_Waypoint_Cell(3), cell);
    // A waypoint never set gives the shared null cell, not a null pointer.
    EXPECT_EQ(Scen->Get_Waypoint_Cell(4), &MapClass::NullCell);

    const struct {
        uint32_t Flags;
        int32_t Rise;
    } cases[] = {
        {0, 0}, {CELL2_BRIDGE_DECK, BridgeHeight}, {CELL2_BRIDGE_LEVEL, BridgeHeight},
        {CELL2_BRIDGE_DECK | CELL2_BRIDGE_LEVEL, BridgeHeight}, {CELL2_BRIDGE_GAP, 0},
    };
    for (const auto& c : cases) {
        // Assigning the whole word drops the previous case's flags. Deck and level together still
        // raise the point by one BridgeHeight.
        cell->Flags2 = c.Flags;
        Coordinate coord;
        EXPECT_EQ(&Scen->Get_Waypoint_Coord(coord, 3), &coord);
        EXPECT_EQ(coord, Coordinate(12 * 256 + 128, 9 * 256 + 128, 2 * LevelHeight + c.Rise)) << c.Flags;
    }
}

TEST_F(GroundTest, WaypointsMoveWithTheResizedMap)
{
    Make_Map(30, 20);
    TheMap[Cell(20, 15)]->IsoTileTypeIndex = 77;
    TheMap[Cell(25, 12)]->IsoTileTypeIndex = 78;
    Scen->Set_Waypoint(0, Cell(20, 15));
    Scen->Set_Waypoint(5, Cell(25, 12));

    ASSERT_TRUE(TheMap.Resize_Map(TRect<int32_t>(2, 1, 30, 20), false, 0, false));
    Cell moved;
    Scen->Get_Waypoint_Location(moved, 0);
    // The offset (2, 1) shifts cells by (-3, +1), so (20, 15) becomes (17, 16).
    EXPECT_EQ(moved, Cell(17, 16));
    // The tile numbers mark the ground, proving that waypoint and cell moved together.
    EXPECT_EQ(Scen->Get_Waypoint_Cell(0)->IsoTileTypeIndex, 77);
    EXPECT_EQ(Scen->Get_Waypoint_Cell(5)->IsoTileTypeIndex, 78);
    // An empty waypoint stays empty.
    EXPECT_FALSE(Scen->Is_Valid_Waypoint(7));

    // A fresh map keeps the waypoints where they are.
    ASSERT_TRUE(TheMap.Resize_Map(TRect<int32_t>(2, 1, 30, 20), true, 0, false));
    Scen->Get_Waypoint_Location(moved, 0);
    // A second shift would have given (14, 17).
    EXPECT_EQ(moved, Cell(17, 16));
}

}  // namespace
