#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/globals.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/cell_geometry.h"
#include "map/map.h"
#include "map/zone_records.h"
#include "ai/house.h"
#include "objects/core/techno.h"
#include "objects/units/building.h"
#include "rules/building_type.h"
#include "rules/house_type.h"
#include "rules/rules.h"
#include "map/wall_type_fixture.h"
#include "objects/core/game_flags.h"
#include "objects/effects/combat_rows.h"
#include "rules/overlay_type.h"
#include "rules/warhead_type.h"
#include "scenario/scenario.h"
#include "world/test_world.h"

namespace {

// The generated overlay list: sandbags (DamageLevels 2), the concrete wall
// (3) and the crushable fence.
constexpr int32_t SANDBAG = 0;
constexpr int32_t CONCRETE = 2;
constexpr int32_t FENCE = 26;

// A flat world; walls are laid on the map's own X (columns) and Y (rows)
// from a picture whose top-left cell is Origin.
class CellWallsTest : public ::testing::Test {
protected:
    CellWallsTest()
        : World(TestWorld::From_Text("world walls\nhouse Azure country=Azure control=player\n"
                                     "house Crimson country=Crimson control=computer\npicture\n" + std::string(12, '.') + "\n" +
                                     std::string(12, '.') + "\n" + std::string(12, '.') + "\n" +
                                     std::string(12, '.') + "\n" + std::string(12, '.') + "\n" +
                                     std::string(12, '.') + "\n" + std::string(12, '.') + "\n" +
                                     std::string(12, '.') + "\n"))
    {
        Origin = World.At(5, 3);
    }

    CellClass& At(int32_t x, int32_t y) const { return *TheMap[Cell(Origin.X + x, Origin.Y + y)]; }

    // '#' a piece of `type` with the damage level of the digit after it
    // ("#2"); every piece joins its neighbours afterwards, and the zones
    // are built on the result.
    void Lay(const std::vector<std::string>& rows, int32_t type = CONCRETE)
    {
        std::vector<CellClass*> laid;
        for (size_t y = 0; y < rows.size(); ++y) {
            int32_t x = 0;
            for (size_t i = 0; i < rows[y].size(); ++i) {
                const char c = rows[y][i];
                if (c >= '0' && c <= '9') {
                    laid.back()->OverlayData = uint8_t((c - '0') << 4);
                    continue;
                }
                if (c == '#') {
                    CellClass& cell = At(x, int32_t(y));
                    cell.OverlayTypeIndex = type;
                    cell.OverlayData = 0;
                    laid.push_back(&cell);
                }
                ++x;
            }
        }
        for (CellClass* cell : laid) {
            cell->Wall_Update();
        }
        TheMap.Rebuild_Zone_Data();
    }

    // The data byte of each picture cell in hex ("." for no wall), rows
    // joined by '/'.
    std::string Data(int32_t width, int32_t height) const
    {
        std::string out;
        for (int32_t y = 0; y < height; ++y) {
            if (y > 0) {
                out += '/';
            }
            for (int32_t x = 0; x < width; ++x) {
                const CellClass& cell = At(x, y);
                char text[4];
                std::snprintf(text, sizeof(text), "%02X", unsigned(cell.OverlayData));
                out += cell.OverlayTypeIndex == -1 ? std::string(" .") : std::string(text);
                if (x + 1 < width) {
                    out += ' ';
                }
            }
        }
        return out;
    }

    TestWorld World;
    Cell Origin;
};

TEST_F(CellWallsTest, PiecesJoinTheirSideNeighboursOfTheSameType)
{
    ASSERT_TRUE(World.Loaded()) << World.Error();
    Lay({"###", "#..", "..."});
    EXPECT_EQ(Data(3, 3), "06 0A 08/01  .  ./ .  .  .");

    // Another wall type beside them joins nothing.
    At(1, 1).OverlayTypeIndex = SANDBAG;
    At(1, 1).Wall_Update();
    EXPECT_EQ(Data(3, 2), "06 0A 08/01 00  .");
}

TEST_F(CellWallsTest, DamageStepsByTheSeededDraw)
{
    ASSERT_TRUE(World.Loaded()) << World.Error();
    ASSERT_EQ(ScenarioInit, 0);
    const int32_t strength = OverlayTypeRegistry[CONCRETE]->Strength;
    ASSERT_GT(strength, 1);
    Lay({"###"});
    for (int32_t i = 0; i < 20; ++i) {
        EXPECT_FALSE(At(1, 0).Reduce_Overlay(0));
    }
    EXPECT_EQ(At(1, 0).OverlayData, 0x0A);
    EXPECT_FALSE(At(1, 0).Reduce_Overlay(strength));
    EXPECT_EQ(At(1, 0).OverlayData, 0x1A);

    // Halfway, some hits step and some do not; the same seed, the same
    // steps.
    const auto steps = [&](uint32_t seed) {
        Scen->RandomNumber = R250RandomClass(seed);
        std::string out;
        for (int32_t i = 0; i < 12; ++i) {
            At(0, 0).OverlayData = 0x02;
            At(0, 0).Reduce_Overlay(strength / 2);
            out += At(0, 0).OverlayData == 0x12 ? '1' : '0';
        }
        return out;
    };
    const std::string first = steps(7);
    EXPECT_EQ(steps(7), first);
    EXPECT_NE(first.find('1'), std::string::npos);
    EXPECT_NE(first.find('0'), std::string::npos);

    // While a scenario is set up every hit steps.
    ScenarioInit = 1;
    At(2, 0).Reduce_Overlay(0);
    ScenarioInit = 0;
    EXPECT_EQ(At(2, 0).OverlayData, 0x18);
}

// With three damage levels, the hit that brings a piece to the last level
// but one hits each undamaged neighbour with 200; a joined piece stands
// until the last level, an unjoined one falls at the last but one.
TEST_F(CellWallsTest, ChainReactionAndFall)
{
    ASSERT_TRUE(World.Loaded()) << World.Error();
    OverlayTypeClass& wall = *OverlayTypeRegistry[CONCRETE];
    ASSERT_EQ(wall.DamageLevels, 3);
    wall.Strength = 200;
    Lay({"#1###", "..#."});
    EXPECT_EQ(Data(4, 2), "12 0A 0E 08/ .  . 01  .");

    EXPECT_FALSE(At(2, 0).Reduce_Overlay(200));
    EXPECT_FALSE(At(2, 0).Reduce_Overlay(200));
    // (0, 0) was damaged already: no chain hit for it.
    EXPECT_EQ(Data(4, 2), "12 1A 2E 18/ .  . 11  .");

    EXPECT_TRUE(At(2, 0).Reduce_Overlay(200));
    EXPECT_EQ(Data(4, 2), "12 18  . 10/ .  . 10  .");
    // The unjoined piece at the last level but one falls at once.
    EXPECT_TRUE(At(3, 0).Reduce_Overlay(200));
    EXPECT_EQ(Data(4, 1), "12 18  .  .");
    // -1 takes any piece.
    EXPECT_TRUE(At(0, 0).Reduce_Overlay(-1));
    EXPECT_FALSE(At(0, 0).Reduce_Overlay(-1));
    EXPECT_EQ(Data(4, 2), " . 10  .  ./ .  . 10  .");
}

// The level nibble wraps after 15: a wall type of 16 levels or more counts
// 15, so a joined piece still falls.
TEST_F(CellWallsTest, LevelsPastFifteenStillFall)
{
    ASSERT_TRUE(World.Loaded()) << World.Error();
    OverlayTypeClass& wall = *OverlayTypeRegistry[CONCRETE];
    wall.DamageLevels = 20;
    Lay({"##"});
    int32_t hits = 0;
    while (hits < 40 && !At(0, 0).Reduce_Overlay(wall.Strength)) {
        ++hits;
    }
    EXPECT_EQ(hits + 1, 15);
    EXPECT_EQ(At(0, 0).OverlayTypeIndex, -1);
}

// Pieces left standing alone at their last levels go when the joins are
// counted again.
TEST_F(CellWallsTest, UpdateRemovesLonePiecesByTypeAndLevel)
{
    ASSERT_TRUE(World.Loaded()) << World.Error();
    struct Case {
        int32_t Type;
        uint8_t Level;
        bool Removed;
    };
    const Case cases[] = {
        {2, 3, true},  {2, 2, true},  {2, 1, false}, {26, 2, true}, {26, 3, true}, {26, 1, false},
        {0, 1, true},  {0, 2, true},  {0, 3, false}, {1, 2, true},  {1, 1, false}, {22, 1, true},
        {22, 2, true}, {3, 1, true},  {3, 2, false}, {5, 2, false}, {5, 1, false},
    };
    for (const Case& c : cases) {
        Wall_Type(c.Type);
        CellClass& cell = At(0, 0);
        cell.OverlayTypeIndex = c.Type;
        cell.OverlayData = uint8_t(c.Level << 4);
        cell.Wall_Update();
        EXPECT_EQ(cell.OverlayTypeIndex == -1, c.Removed) << c.Type << " level " << int(c.Level);
        cell.OverlayTypeIndex = -1;
        cell.OverlayData = 0;
    }
    // A joined piece at such a level stays.
    Lay({"#2#"});
    EXPECT_EQ(Data(2, 1), "22 08");
}

TEST_F(CellWallsTest, ZonesReopenAfterAFall)
{
    ASSERT_TRUE(World.Loaded()) << World.Error();
    // A wall along the map's Y through the origin parts the map.
    std::vector<CellClass*> line;
    for (int32_t y = -40; y < 40; ++y) {
        CellClass& cell = At(0, y);
        if (&cell != &TheMap.NullCell) {
            cell.OverlayTypeIndex = CONCRETE;
            cell.OverlayData = 0;
            line.push_back(&cell);
        }
    }
    for (CellClass* cell : line) {
        cell->Wall_Update();
    }
    TheMap.Rebuild_Zone_Data();
    const Cell west(Origin.X - 1, Origin.Y);
    const Cell east(Origin.X + 1, Origin.Y);
    const int32_t track = 1;
    ASSERT_EQ(At(0, 0).PassabilityClass, PASSABILITY_DESTROYABLE);
    const uint8_t counted = At(1, 0).AdjacentCount;
    const bool apart = TheMap.Zone_At(west, track, false) != TheMap.Zone_At(east, track, false);

    EXPECT_TRUE(At(0, 0).Reduce_Overlay(-1));
    EXPECT_EQ(At(0, 0).PassabilityClass, PASSABILITY_OPEN);
    EXPECT_EQ(TheMap.Zone_At(west, track, false), TheMap.Zone_At(east, track, false));
    EXPECT_EQ(TheMap.Zone_At(Origin, track, false), TheMap.Zone_At(east, track, false));
    EXPECT_EQ(At(1, 0).AdjacentCount, counted > 0 ? counted - 1 : 0);
    EXPECT_TRUE(apart) << World.Dump_Regions();
}

// The overlay branches of the cell's attributes and movement test on the
// generated walls.
TEST_F(CellWallsTest, WallsSetLandPassabilityAndMovement)
{
    ASSERT_TRUE(World.Loaded()) << World.Error();
    Lay({"#.#"});
    At(2, 0).OverlayTypeIndex = FENCE;
    At(2, 0).Recalc_Attributes(-1);
    EXPECT_EQ(At(0, 0).LandType, LAND_WALL);
    EXPECT_EQ(At(0, 0).PassabilityClass, PASSABILITY_DESTROYABLE);
    EXPECT_EQ(At(2, 0).PassabilityClass, PASSABILITY_CRUSHABLE);
    EXPECT_EQ(At(1, 0).PassabilityClass, PASSABILITY_OPEN);

    // Movement zones 2, 3 and 8 break walls; 1 and 4 crush the crushable.
    struct Case {
        int32_t X;
        int32_t Zone;
        bool Clear;
    };
    for (const Case& c : {Case{0, 0, false}, Case{0, 2, true}, Case{0, 1, false}, Case{2, 1, true},
                          Case{2, 0, false}, Case{2, 8, true}, Case{1, 0, true}}) {
        EXPECT_EQ(At(c.X, 0).Is_Clear_To_Move(SPEED_TRACK, false, false, -1, c.Zone, -1, false), c.Clear)
            << c.X << " zone " << c.Zone;
    }
}

// An explosion's overlay steps: walls by Wall warheads (and wood walls by
// Wood ones), resource of chain-reacting overlays, exploding overlays.
TEST_F(CellWallsTest, ExplosionsHitWallsResourceAndExplodingOverlays)
{
    ASSERT_TRUE(World.Loaded()) << World.Error();
    WarheadTypeClass plain("Plain");
    WarheadTypeClass walls("Walls");
    walls.Wall = true;
    WarheadTypeClass wood("Wood");
    wood.Wood = true;
    WarheadTypeClass breaker("Breaker");
    breaker.WallAbsoluteDestroyer = true;
    ASSERT_EQ(OverlayTypeRegistry[SANDBAG]->Armor, ARMOR_WOOD);
    ASSERT_NE(OverlayTypeRegistry[CONCRETE]->Armor, ARMOR_WOOD);
    Lay({"#.#.#.#"});
    At(4, 0).OverlayTypeIndex = SANDBAG;
    At(6, 0).OverlayTypeIndex = SANDBAG;
    const int32_t strong = 1000;
    CombatRows.Overlay_Damage(At(0, 0), strong, plain, true);
    CombatRows.Overlay_Damage(At(2, 0), strong, wood, false);
    EXPECT_EQ(At(2, 0).OverlayData, 0x00);
    CombatRows.Overlay_Damage(At(2, 0), strong, walls, false);
    // Sandbags have two levels: the first step fells an unjoined piece.
    CombatRows.Overlay_Damage(At(4, 0), strong, wood, false);
    CombatRows.Overlay_Damage(At(6, 0), 0, breaker, false);
    EXPECT_EQ(Data(7, 1), "00  . 10  .  .  .  .");

    // A chain-reacting resource loses a tenth of the damage, with a warhead
    // that takes resource and when the explosion may.
    OverlayTypeClass& ore = *OverlayTypeRegistry[27];
    ASSERT_TRUE(ore.Xelorite);
    ore.ChainReaction = true;
    WarheadTypeClass eater("Eater");
    eater.Xelorite = true;
    CellClass& field = At(0, 2);
    field.OverlayTypeIndex = 27;
    field.OverlayData = 9;
    CombatRows.Overlay_Damage(field, 59, plain, true);
    CombatRows.Overlay_Damage(field, 59, eater, false);
    EXPECT_EQ(field.OverlayData, 9);
    CombatRows.Overlay_Damage(field, 59, eater, true);
    EXPECT_EQ(field.OverlayData, 4);

    OverlayTypeClass& barrel = *OverlayTypeRegistry[5];
    barrel.Explodes = true;
    At(2, 2).OverlayTypeIndex = 5;
    EXPECT_FALSE(CombatRows.Explode_Overlay(At(0, 0)));
    EXPECT_TRUE(CombatRows.Explode_Overlay(At(2, 2)));
    EXPECT_EQ(At(2, 2).OverlayTypeIndex, -1);
}

// Breakable walls join towers on every side and gates along their axis;
// the fence joins only its own gates.
TEST_F(CellWallsTest, WallsJoinGatesAndTowers)
{
    ASSERT_TRUE(World.Loaded()) << World.Error();
    BuildingTypeClass* const turret = World.Type<BuildingTypeClass>("TURRET");
    ASSERT_NE(turret, nullptr);
    ASSERT_EQ(Rules->WallTower, turret);
    std::unique_ptr<TechnoClass> tower = World.Make(turret, World.House("Azure"), 5, 3);
    // Placing marks no cell of a test building: its cell takes it by hand.
    CellClass& cell = *tower->Get_Cell_Ptr();
    cell.Add_Object(tower.get(), false);

    // The joins of types 2, 0 and 26 in directions 0, 2, 4 and 6.
    const auto joins = [&cell] {
        std::string out;
        for (const int32_t type : {CONCRETE, SANDBAG, FENCE}) {
            for (int32_t direction = 0; direction < 8; direction += 2) {
                out += cell.Wall_Connects(type, direction) ? '1' : '0';
            }
            out += ' ';
        }
        return out;
    };
    EXPECT_EQ(joins(), "1111 1111 0000 ");
    Rules->WallTower = nullptr;
    Rules->ULAGateOne = turret;
    EXPECT_EQ(joins(), "0101 0101 0000 ");
    Rules->ULAGateOne = nullptr;
    Rules->VexGateTwo = turret;
    EXPECT_EQ(joins(), "0000 0000 1010 ");
    tower->Strength = 0;
    EXPECT_EQ(joins(), "0000 0000 0000 ");
    Rules->VexGateTwo = nullptr;
    Rules->WallTower = turret;

    EXPECT_EQ(cell.Cell_Gate(), nullptr);
    turret->Gate = true;
    EXPECT_EQ(cell.Cell_Gate(), tower.get());
    turret->Gate = false;
    cell.Remove_Object(tower.get(), false);
    tower->Remove_From_Map();
}

// A wall's owner is the house of the nearest building whose country owns
// walls.
TEST_F(CellWallsTest, WallOwnerIsTheNearestWallOwningHouse)
{
    ASSERT_TRUE(World.Loaded()) << World.Error();
    BuildingTypeClass* const turret = World.Type<BuildingTypeClass>("TURRET");
    HouseClass* const azure = World.House("Azure");
    HouseClass* const crimson = World.House("Crimson");
    std::unique_ptr<TechnoClass> near = World.Make(turret, azure, 7, 3);
    std::unique_ptr<TechnoClass> far = World.Make(turret, crimson, 1, 3);
    Buildings.Add(static_cast<BuildingClass*>(far.get()));
    Buildings.Add(static_cast<BuildingClass*>(near.get()));
    Lay({"#"});
    CellClass& wall = At(0, 0);

    azure->Type->WallOwner = false;
    crimson->Type->WallOwner = false;
    wall.OverlayOwnerIndex = 3;
    wall.Assign_Wall_Owner();
    EXPECT_EQ(wall.OverlayOwnerIndex, -1);
    crimson->Type->WallOwner = true;
    wall.Assign_Wall_Owner();
    EXPECT_EQ(wall.OverlayOwnerIndex, crimson->ID);
    azure->Type->WallOwner = true;
    wall.Assign_Wall_Owner();
    EXPECT_EQ(wall.OverlayOwnerIndex, azure->ID);

    // Not a wall: nothing changes.
    At(1, 0).OverlayOwnerIndex = 5;
    At(1, 0).Assign_Wall_Owner();
    EXPECT_EQ(At(1, 0).OverlayOwnerIndex, 5);
    Buildings.Clear();
    near->Remove_From_Map();
    far->Remove_From_Map();
}

// One foundation cell's building test: set-up lets anything stand; walls
// take their own house's towers, gates and wall-raising buildings; the
// ground decides the rest.
TEST_F(CellWallsTest, BuildingTestOfOneCell)
{
    ASSERT_TRUE(World.Loaded()) << World.Error();
    BuildingTypeClass* const turret = World.Type<BuildingTypeClass>("TURRET");
    HouseClass* const azure = World.House("Azure");
    HouseClass* const crimson = World.House("Crimson");
    BuildingTypeClass probe("PROBE");
    Lay({"#.#"});
    At(0, 0).OverlayOwnerIndex = azure->ID;
    At(2, 0).OverlayTypeIndex = FENCE;
    At(2, 0).OverlayOwnerIndex = azure->ID;
    const auto can = [](const CellClass& cell, const BuildingTypeClass* type, HouseClass* house,
                        ::SpeedType speed = SPEED_NONE) { return cell.Can_Place_Building(speed, type, house); };

    EXPECT_TRUE(can(At(1, 0), nullptr, azure));
    EXPECT_TRUE(can(At(1, 0), &probe, azure, SPEED_TRACK));
    EXPECT_FALSE(can(At(1, 0), nullptr, azure, ::SpeedType(SPEED_COUNT)));
    probe.Naval = true;
    EXPECT_FALSE(can(At(1, 0), &probe, azure));
    probe.Naval = false;
    At(1, 0).SlopeType = 1;
    EXPECT_FALSE(can(At(1, 0), &probe, azure));
    At(1, 0).SlopeType = 0;
    At(1, 0).Flags2 |= CELL2_BRIDGE_DECK;
    EXPECT_FALSE(can(At(1, 0), &probe, azure));
    EXPECT_TRUE(can(At(1, 0), &probe, azure, SPEED_TRACK));
    At(1, 0).Flags2 &= ~CELL2_BRIDGE_DECK;
    At(1, 0).OccupyFlags = 0x01;
    EXPECT_FALSE(can(At(1, 0), &probe, azure));
    EXPECT_TRUE(can(At(1, 0), nullptr, azure));
    At(1, 0).OccupyFlags = 0;

    // Walls: the tower of the wall's own house only.
    EXPECT_TRUE(can(At(0, 0), turret, azure));
    EXPECT_FALSE(can(At(0, 0), turret, crimson));
    EXPECT_FALSE(can(At(0, 0), &probe, azure));
    probe.ToOverlay = OverlayTypeRegistry[CONCRETE];
    EXPECT_FALSE(can(At(0, 0), &probe, azure));
    At(0, 0).OverlayData = 0x12;
    EXPECT_TRUE(can(At(0, 0), &probe, azure));
    EXPECT_FALSE(can(At(2, 0), turret, azure));
    Rules->VexGateOne = turret;
    EXPECT_TRUE(can(At(2, 0), turret, azure));
    Rules->VexGateOne = nullptr;

    // The map generator may build over overlays that are no walls.
    At(4, 0).OverlayTypeIndex = 5;
    EXPECT_FALSE(can(At(4, 0), nullptr, azure));
    MapEditing = true;
    EXPECT_TRUE(can(At(4, 0), nullptr, azure));
    EXPECT_FALSE(can(At(0, 0), nullptr, azure));
    MapEditing = false;

    // A laser fence stands on flat resource.
    probe.ToOverlay = nullptr;
    probe.LaserFence = true;
    At(4, 0).OverlayTypeIndex = 27;
    EXPECT_TRUE(can(At(4, 0), &probe, azure));
    At(4, 0).SlopeType = 2;
    EXPECT_FALSE(can(At(4, 0), &probe, azure));

    ScenarioInit = 1;
    EXPECT_TRUE(can(At(0, 0), turret, crimson));
    ScenarioInit = 0;
}

}  // namespace
