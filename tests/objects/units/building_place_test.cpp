// Buildings that turn into something else when placed (upgrades, wall
// pieces, tile layers); what fences, firestorm walls and buildings answer
// the map, movers and shots; and the wall and gate rules of the cells
// with real buildings.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ai/house.h"
#include "app/class_factories.h"
#include "app/globals.h"
#include "display/mouse.h"
#include "foundation/map_constants.h"
#include "map/cell.h"
#include "map/map.h"
#include "map/map_rows.h"
#include "map/theater/isometric_tile_type.h"
#include "map/theater/tile_sets.h"
#include "map/wall_type_fixture.h"
#include "net/session/session.h"
#include "objects/core/foot_cells_rows.h"
#include "objects/core/game_flags.h"
#include "objects/effects/bullet.h"
#include "objects/units/building.h"
#include "objects/units/unit.h"
#include "rules/building_type.h"
#include "rules/bullet_type.h"
#include "rules/house_type.h"
#include "rules/overlay_type.h"
#include "rules/rules.h"
#include "rules/unit_type.h"
#include "scenario/scenario.h"
#include "world/test_world.h"

namespace {

// The generated overlay list: the concrete wall and the crushable fence.
constexpr int32_t CONCRETE = 2;
constexpr int32_t FENCE = 26;
// Per_Cell_Process: the mover has settled in its cell.
constexpr int32_t CELL_SETTLED = 2;

Coordinate Centre_Of(const Cell& cell)
{
    return Coordinate(cell.X * 256 + 128, cell.Y * 256 + 128, 0);
}

void Delete_All_Buildings()
{
    while (Buildings.Count() > 0) {
        delete Buildings[Buildings.Count() - 1];
    }
}

int32_t Placed_Crates()
{
    int32_t count = 0;
    for (const CrateClass& crate : TheMap.Crates) {
        count += crate.Location != Cell() ? 1 : 0;
    }
    return count;
}

class BuildingPlaceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(World.Loaded()) << World.Error();
        ASSERT_TRUE(Yard && Power && Turret && Wall && Tank && Azure && Crimson);
        ASSERT_EQ(ScenarioInit, 0);
        Delete_All_Buildings();
        World.Clear_Vehicles();
        Register_Class_Factories();
    }
    void TearDown() override
    {
        GameActive = false;
        Delete_All_Buildings();
        Revoke_Class_Factories();
    }

    // A 1x1 building type made here, with strength, that the world deletes.
    BuildingTypeClass* Make_Type(const char* id)
    {
        auto* type = new BuildingTypeClass(id);
        type->Strength = 500;
        return type;
    }

    // A building placed with its top-left cell at picture cell (col, row);
    // null when the placement fails (the building is deleted).
    BuildingClass* Put(BuildingTypeClass* type, HouseClass* house, int32_t col, int32_t row)
    {
        auto* building = new BuildingClass(type, house);
        if (!building->Place_On_Map(Centre_Of(World.At(col, row)), 0)) {
            delete building;
            return nullptr;
        }
        return building;
    }

    TestWorld World{"tiny"};
    BuildingTypeClass* Yard = World.Type<BuildingTypeClass>("YARD");
    BuildingTypeClass* Power = World.Type<BuildingTypeClass>("POWER");
    BuildingTypeClass* Turret = World.Type<BuildingTypeClass>("TURRET");
    BuildingTypeClass* Wall = World.Type<BuildingTypeClass>("WALL");
    UnitTypeClass* Tank = World.Type<UnitTypeClass>("TANK");
    HouseClass* Azure = World.House("Azure");
    HouseClass* Crimson = World.House("Crimson");
};

// ---- Upgrades ----

TEST_F(BuildingPlaceTest, AnUpgradeFitsItsOwnHousesNamedBuildingUpToItsLevel)
{
    BuildingTypeClass* const plug = Make_Type("PLUG");
    BuildingClass* const power = Put(Power, Azure, 2, 5);
    ASSERT_NE(power, nullptr);
    struct Case {
        const char* Names;
        int32_t Level;
        int32_t Limit;
        int32_t Fitted;
        HouseClass* House;
        bool Fits;
    };
    const Case cases[] = {
        {"power", -1, 2, 0, Azure, true},  // the name in any case
        {"POWER", -1, 2, 1, Azure, true},
        {"POWER", -1, 2, 2, Azure, false},  // the type's limit
        {"POWER", -1, 5, 3, Azure, false},  // never a fourth
        {"POWER", -1, 2, 0, Crimson, false},
        {"YARD", -1, 2, 0, Azure, false},
        {"", -1, 2, 0, Azure, false},
        {"POWER", 1, 2, 0, Azure, true},
        {"POWER", 1, 2, 1, Azure, false},
        {"POWER", 2, 2, 1, Azure, true},
        {"POWER", 0, 2, 0, Azure, false},
    };
    for (const Case& c : cases) {
        std::strncpy(plug->PowersUpBuilding, c.Names, sizeof(plug->PowersUpBuilding) - 1);
        plug->PowersUpToLevel = c.Level;
        Power->Upgrades = c.Limit;
        power->UpgradeLevel = int8_t(c.Fitted);
        const std::string label = std::string(c.Names) + " level " + std::to_string(c.Level) + " fitted " +
                                  std::to_string(c.Fitted) + " of " + std::to_string(c.Limit);
        EXPECT_EQ(power->Can_Accept_Upgrade(*plug, c.House), c.Fits) << label;
        EXPECT_EQ(MapRows.Can_Accept_Upgrade(*power, *plug, c.House), c.Fits) << label;
    }
    power->UpgradeLevel = 0;
}

TEST_F(BuildingPlaceTest, APlacedUpgradeJoinsItsHostOrIsRefused)
{
    BuildingTypeClass* const plug = Make_Type("PLUG");
    std::strcpy(plug->PowersUpBuilding, "POWER");
    plug->PowersUpToLevel = -1;
    Power->Upgrades = 2;
    BuildingClass* const power = Put(Power, Azure, 2, 5);
    ASSERT_NE(power, nullptr);
    Azure->PowerRecalcNeeded = false;
    Azure->RadarRecalcNeeded = false;

    // On any cell of the foundation; the upgrade object leaves the game.
    for (const int32_t fitted : {1, 2}) {
        auto* upgrade = new BuildingClass(plug, Azure);
        ASSERT_TRUE(upgrade->Place_On_Map(Centre_Of(World.At(3, 6)), 0)) << fitted;
        EXPECT_FALSE(upgrade->IsActive);
        EXPECT_EQ(power->UpgradeLevel, fitted);
        EXPECT_EQ(power->Upgrades[fitted - 1], plug);
        EXPECT_EQ(World.Cell(3, 6).Cell_Building(), power);
        EXPECT_EQ(Azure->BuildingLists[HouseClass::OwnedBuildings].ID(upgrade), -1);
        delete upgrade;
    }
    EXPECT_TRUE(Azure->PowerRecalcNeeded);
    EXPECT_TRUE(Azure->RadarRecalcNeeded);

    // Full, another house's, or nothing to fit: refused, still in limbo.
    struct Refusal {
        HouseClass* House;
        int32_t Col, Row;
    };
    power->UpgradeLevel = 1;
    power->Upgrades[1] = nullptr;
    for (const Refusal& r : {Refusal{Crimson, 2, 5}, Refusal{Azure, 6, 6}}) {
        auto* upgrade = new BuildingClass(plug, r.House);
        EXPECT_FALSE(upgrade->Place_On_Map(Centre_Of(World.At(r.Col, r.Row)), 0));
        EXPECT_TRUE(upgrade->IsActive);
        EXPECT_TRUE(upgrade->InLimbo);
        delete upgrade;
    }
    EXPECT_EQ(power->UpgradeLevel, 1);
    power->UpgradeLevel = 2;
    power->Upgrades[1] = plug;
    auto* extra = new BuildingClass(plug, Azure);
    EXPECT_FALSE(extra->Place_On_Map(Centre_Of(World.At(2, 5)), 0));
    delete extra;
    EXPECT_EQ(power->UpgradeLevel, 2);
}

// ---- Occupation marks ----

// The building bits of picture cells (0..8, 2..8), a row a line: 'B' marked.
std::string Building_Marks(const TestWorld& world)
{
    std::string rows;
    for (int32_t row = 2; row <= 8; ++row) {
        for (int32_t col = 0; col <= 8; ++col) {
            rows += (world.Cell(col, row).OccupyFlags & BuildingClass::OCCUPY_BUILDING) != 0 ? 'B' : '.';
        }
        rows += '\n';
    }
    return rows;
}

TEST_F(BuildingPlaceTest, ABuildingMarksItsFoundationCellsAndClearsOnlyThem)
{
    const std::string none = Building_Marks(World);
    ASSERT_EQ(none.find('B'), std::string::npos) << none;
    BuildingClass* const yard = Put(Yard, Azure, 2, 4);
    ASSERT_NE(yard, nullptr);
    EXPECT_EQ(Building_Marks(World),
              ".........\n"
              ".........\n"
              "..BBB....\n"
              "..BBB....\n"
              "..BBB....\n"
              ".........\n"
              ".........\n");
    // A neighbour right beside it keeps its marks when the yard goes.
    BuildingClass* const power = Put(Power, Azure, 5, 4);
    ASSERT_NE(power, nullptr);
    yard->Remove_From_Map();
    EXPECT_EQ(Building_Marks(World),
              ".........\n"
              ".........\n"
              ".....BB..\n"
              ".....BB..\n"
              ".........\n"
              ".........\n"
              ".........\n");
    power->Remove_From_Map();
    EXPECT_EQ(Building_Marks(World), none);
}

// ---- Walls and tiles ----

TEST_F(BuildingPlaceTest, AWallBuildingBecomesItsHousesOverlay)
{
    Wall_Type(CONCRETE);
    Wall->ToOverlay = OverlayTypeRegistry[CONCRETE];
    const int32_t owned = Azure->BuildingLists[HouseClass::OwnedBuildings].Count();

    auto* wall = new BuildingClass(Wall, Azure);
    ASSERT_TRUE(wall->Place_On_Map(Centre_Of(World.At(3, 5)), 0));
    CellClass& cell = World.Cell(3, 5);
    EXPECT_EQ(cell.OverlayTypeIndex, CONCRETE);
    EXPECT_EQ(cell.OverlayOwnerIndex, Azure->ID);
    EXPECT_EQ(cell.Cell_Building(), nullptr);
    EXPECT_FALSE(wall->IsActive);
    EXPECT_EQ(Azure->BuildingLists[HouseClass::OwnedBuildings].Count(), owned);
    EXPECT_EQ(GameMap.PlaceHouse, -1);
    delete wall;

    // A cell that refuses the piece (it holds one) keeps the building out.
    auto* again = new BuildingClass(Wall, Crimson);
    EXPECT_FALSE(again->Place_On_Map(Centre_Of(World.At(3, 5)), 0));
    EXPECT_TRUE(again->IsActive);
    EXPECT_EQ(cell.OverlayOwnerIndex, Azure->ID);
    delete again;

    // Without a ToOverlay a wall stays a building.
    Wall->ToOverlay = nullptr;
    BuildingClass* const plain = Put(Wall, Azure, 5, 5);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(World.Cell(5, 5).Cell_Building(), plain);
    EXPECT_EQ(World.Cell(5, 5).OverlayTypeIndex, -1);
}

// The paving tile laid by a 3x3 building: the middle cell, all paved
// around, keeps the plain tile; the rim takes the set's edge pieces.
TEST_F(BuildingPlaceTest, AToTileTypeLaysItsTileUnderEveryFoundationCell)
{
    ASSERT_GE(PaveTile, 0);
    ASSERT_GE(ClearToPaveLat, 0);
    const int32_t before = World.Cell(5, 5).IsoTileTypeIndex;
    ASSERT_NE(before, PaveTile);
    Yard->ToTile = IsoTileTypes[PaveTile];
    BuildingClass* const yard = Put(Yard, Azure, 2, 4);
    ASSERT_NE(yard, nullptr);
    for (int32_t row = 4; row < 7; ++row) {
        for (int32_t col = 2; col < 5; ++col) {
            const int32_t tile = World.Cell(col, row).IsoTileTypeIndex;
            if (col == 3 && row == 5) {
                EXPECT_EQ(tile, PaveTile);
            } else {
                EXPECT_GT(tile, ClearToPaveLat) << col << "," << row;
                EXPECT_LT(tile, ClearToPaveLat + 16) << col << "," << row;
            }
            EXPECT_EQ(World.Cell(col, row).Cell_Building(), yard);
        }
    }
    EXPECT_EQ(World.Cell(5, 5).IsoTileTypeIndex, before);
    Yard->ToTile = nullptr;
}

// ---- Fences and firestorm walls ----

// A fence section up or down, a firestorm wall with its firestorm raised
// or not, and a plain building, as the cell, a vehicle of the same house,
// a settling vehicle and an enemy shot see them.
TEST_F(BuildingPlaceTest, FencesAndFirestormWallsBlockOnlyWhileUp)
{
    BuildingTypeClass* const section = Make_Type("FENCESECT");
    section->LaserFence = true;
    BuildingTypeClass* const storm = Make_Type("STORMWALL");
    storm->FirestormWall = true;
    auto* shot = new BulletClass();
    shot->Type = World.Type<BulletTypeClass>("ProjStraight");
    ASSERT_NE(shot->Type, nullptr);
    struct Case {
        BuildingTypeClass* Type;
        int32_t FenceState;
        bool Firestorm;
        int32_t Passability;
        int32_t Entry;
        bool Kills;
        bool Absorbs;
    };
    const Case cases[] = {
        {section, 0, false, 6, 7, true, false},
        {section, 7, false, 6, 7, true, false},
        {section, BuildingClass::FENCE_DOWN, false, 0, 0, false, false},
        {section, BuildingClass::FENCE_DOWN_ALT, false, 0, 0, false, false},
        {storm, 0, true, 6, 7, false, true},
        {storm, 0, false, 0, 0, false, false},
        {Turret, 0, true, 6, 7, false, false},
    };
    for (const Case& c : cases) {
        const std::string label = std::string(c.Type->IniName) + " state " + std::to_string(c.FenceState) +
                                  (c.Firestorm ? " firestorm" : "");
        Azure->IsFirestormActive = c.Firestorm;
        BuildingClass* const building = Put(c.Type, Azure, 3, 5);
        ASSERT_NE(building, nullptr) << label;
        building->FenceState = c.FenceState;
        CellClass& cell = World.Cell(3, 5);
        cell.Recalc_Passability();
        EXPECT_EQ(cell.PassabilityClass, c.Passability) << label;

        std::unique_ptr<UnitClass> own = World.Make_Unit(Tank, Azure, 2, 5);
        EXPECT_EQ(own->Can_Enter_Cell(&cell, -1, -1, 0, 0), c.Entry) << label;
        std::unique_ptr<UnitClass> settler = World.Make_Unit(Tank, Crimson, 4, 5);
        const int32_t strength = settler->Strength;
        FootCellRows.Laser_Fence(*settler, cell);
        EXPECT_EQ(settler->Strength == 0, c.Kills) << label;
        if (c.Kills) {
            settler.release();  // dead, in DeadObjects: the world deletes it
        } else {
            EXPECT_EQ(settler->Strength, strength) << label;
            settler->Remove_From_Map();
        }

        shot->Owner = own.get();
        EXPECT_FALSE(BulletRows.Absorb_Bullet(*shot, cell)) << label;
        shot->Owner = nullptr;
        EXPECT_EQ(BulletRows.Absorb_Bullet(*shot, cell), c.Absorbs) << label;
        own->Remove_From_Map();
        delete building;
    }
    // A projectile that ignores the firestorm passes.
    Azure->IsFirestormActive = true;
    ASSERT_NE(Put(storm, Azure, 3, 5), nullptr);
    shot->Type->IgnoresFirestorm = true;
    EXPECT_FALSE(BulletRows.Absorb_Bullet(*shot, World.Cell(3, 5)));
    shot->Type->IgnoresFirestorm = false;
    Azure->IsFirestormActive = false;
    delete shot;
}

TEST_F(BuildingPlaceTest, BuildingsKeepResourceOffAndRaiseTheJumpjetClearance)
{
    CellClass& cell = World.Cell(3, 5);
    GameActive = true;
    ASSERT_TRUE(cell.Can_Hold_Xelorite(nullptr));
    const int32_t ground = cell.Jumpjet_Clearance_Height();
    BuildingClass* const turret = Put(Turret, Azure, 3, 5);
    ASSERT_NE(turret, nullptr);
    EXPECT_FALSE(cell.Can_Hold_Xelorite(nullptr));
    EXPECT_EQ(cell.Jumpjet_Clearance_Height(), ground + Turret->BuildingHeight * LevelHeight);
    ASSERT_GT(Turret->BuildingHeight, 0);

    // A dead or invisible building is no obstacle to resource.
    turret->Strength = 0;
    EXPECT_TRUE(cell.Can_Hold_Xelorite(nullptr));
    turret->Strength = 100;
    Turret->InvisibleInGame = true;
    EXPECT_TRUE(cell.Can_Hold_Xelorite(nullptr));
    Turret->InvisibleInGame = false;
}

TEST_F(BuildingPlaceTest, ASensedStrangersBuildingIsRevealedToTheSensor)
{
    World.Set_Player(Azure);
    BuildingClass* const turret = Put(Turret, Crimson, 3, 5);
    ASSERT_NE(turret, nullptr);
    turret->IsDiscoveredByPlayer = false;
    std::unique_ptr<UnitClass> sensor = World.Make_Unit(Tank, Azure, 2, 5);
    FootCellRows.Reveal_Building(*turret, *sensor);
    EXPECT_TRUE(turret->IsDiscoveredByPlayer);
    sensor->Remove_From_Map();
}

// ---- Walls and gates of the cells, with real buildings ----

TEST_F(BuildingPlaceTest, WallsJoinRealTowersAndGatesAndTakeTheNearestOwner)
{
    Wall_Type(CONCRETE);
    Wall_Type(FENCE);
    BuildingTypeClass* const gate = Make_Type("GATE");
    gate->Gate = true;
    ASSERT_EQ(Rules->WallTower, Turret);
    BuildingClass* const tower = Put(Turret, Azure, 3, 5);
    BuildingClass* const door = Put(gate, Azure, 5, 5);
    ASSERT_TRUE(tower && door);
    EXPECT_EQ(World.Cell(5, 5).Cell_Gate(), door);
    EXPECT_EQ(World.Cell(3, 5).Cell_Gate(), nullptr);

    // The joins of the concrete wall and the fence in directions 0, 2, 4, 6.
    const auto joins = [](const CellClass& cell) {
        std::string out;
        for (const int32_t type : {CONCRETE, FENCE}) {
            for (int32_t direction = 0; direction < 8; direction += 2) {
                out += cell.Wall_Connects(type, direction) ? '1' : '0';
            }
            out += ' ';
        }
        return out;
    };
    Rules->ULAGateOne = gate;
    EXPECT_EQ(joins(World.Cell(3, 5)), "1111 0000 ");
    EXPECT_EQ(joins(World.Cell(5, 5)), "0101 0000 ");
    Rules->ULAGateOne = nullptr;
    Rules->VexGateTwo = gate;
    EXPECT_EQ(joins(World.Cell(5, 5)), "0000 1010 ");
    Rules->VexGateTwo = nullptr;

    // The nearest building of a wall-owning country owns the piece.
    BuildingClass* const far = Put(Turret, Crimson, 7, 5);
    ASSERT_NE(far, nullptr);
    CellClass& piece = World.Cell(6, 5);
    piece.OverlayTypeIndex = CONCRETE;
    Azure->Type->WallOwner = false;
    Crimson->Type->WallOwner = true;
    piece.Assign_Wall_Owner();
    EXPECT_EQ(piece.OverlayOwnerIndex, Crimson->ID);
    Azure->Type->WallOwner = true;
    piece.Assign_Wall_Owner();
    // (6, 5) is as near to the gate at (5, 5) as to the turret at (7, 5);
    // the first in Buildings wins.
    EXPECT_EQ(piece.OverlayOwnerIndex, Azure->ID);
    delete door;
    piece.Assign_Wall_Owner();
    EXPECT_EQ(piece.OverlayOwnerIndex, Crimson->ID);
    piece.OverlayTypeIndex = -1;
}

// Fence sections need a cell free of buildings; posts and gates may stand
// only on their own house's sections, in a cell no mover holds.
TEST_F(BuildingPlaceTest, FenceAndGatePlacementOverRealBuildings)
{
    BuildingTypeClass* const section = Make_Type("FENCESECT");
    section->LaserFence = true;
    BuildingTypeClass* const post = Make_Type("FENCEPOST");
    post->LaserFencePost = true;
    BuildingTypeClass* const gate = Make_Type("GATE");
    gate->Gate = true;
    GameActive = true;
    ASSERT_NE(Put(section, Azure, 3, 5), nullptr);
    ASSERT_NE(Put(Turret, Azure, 5, 5), nullptr);
    const CellClass& fence_cell = World.Cell(3, 5);
    const CellClass& turret_cell = World.Cell(5, 5);
    const CellClass& open_cell = World.Cell(4, 5);
    struct Case {
        const CellClass* Cell;
        BuildingTypeClass* Type;
        HouseClass* House;
        bool Allowed;
    };
    const Case cases[] = {
        {&open_cell, section, Azure, true},   {&fence_cell, section, Azure, false},
        {&turret_cell, section, Azure, false}, {&fence_cell, post, Azure, true},
        {&fence_cell, gate, Azure, true},      {&fence_cell, gate, Crimson, false},
        {&turret_cell, gate, Azure, false},    {&open_cell, post, Azure, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.Cell->Can_Place_Building(SPEED_NONE, c.Type, c.House), c.Allowed)
            << c.Type->IniName << " at " << c.Cell->MapCoords.X << "," << c.Cell->MapCoords.Y;
    }
    CellClass& crowded = World.Cell(3, 5);
    const uint8_t flags = crowded.OccupyFlags;
    crowded.OccupyFlags |= 0x01;
    EXPECT_FALSE(crowded.Can_Place_Building(SPEED_NONE, gate, Azure));
    crowded.OccupyFlags = flags;
}

// ---- Vehicles and overlays ----

TEST_F(BuildingPlaceTest, ACrushingVehicleFlattensACrushableWall)
{
    Wall_Type(FENCE);
    ASSERT_TRUE(OverlayTypeRegistry[FENCE]->Crushable);
    const bool crusher = Tank->Crusher;
    Tank->Crusher = true;
    // The piece is laid under the vehicle, which then settles there (the
    // cell keeps its land, which the tiny rules' tracks may cross).
    std::unique_ptr<UnitClass> tank = World.Make_Unit(Tank, Azure, 3, 5);
    CellClass& cell = World.Cell(3, 5);
    cell.OverlayTypeIndex = FENCE;
    cell.OverlayData = 0;
    tank->Per_Cell_Process(CELL_SETTLED);
    EXPECT_TRUE(tank->IsActive);
    EXPECT_EQ(cell.OverlayTypeIndex, -1);
    Tank->Crusher = crusher;
    tank->Remove_From_Map();
}

TEST_F(BuildingPlaceTest, ACrateCarrierLeavesACrateWhereItDies)
{
    const bool carries = Tank->CarriesCrate;
    const bool truck = Scen->TruckCrate;
    const bool goodies = Session.Options.Goodies;
    Scen->TruckCrate = true;
    Session.Options.Goodies = true;
    const int32_t crates = Placed_Crates();
    for (const bool carrier : {false, true}) {
        Tank->CarriesCrate = carrier;
        UnitClass* const tank = World.Make_Unit(Tank, Crimson, 3, 5).release();
        int32_t damage = 10000;
        tank->Take_Damage(damage, 0, Rules->C4Warhead, nullptr, true, false);
        EXPECT_FALSE(tank->IsActive);
        EXPECT_EQ(Placed_Crates(), crates + (carrier ? 1 : 0)) << carrier;
    }
    Tank->CarriesCrate = carries;
    Scen->TruckCrate = truck;
    Session.Options.Goodies = goodies;
}

}  // namespace
