// Real infantry and buildings: survivors of a dying building, garrisons,
// linked infantry, occupants' fire, hospital and armory service, the cheer,
// a barracks' new soldier, and infantry with vehicles (crew, passengers and
// gunners).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ai/house.h"
#include "ai/house_helper_rows.h"
#include "ai/house_rows.h"
#include "app/class_factories.h"
#include "app/globals.h"
#include "foundation/countdown.h"
#include "foundation/debug.h"
#include "foundation/random.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/cell_step.h"
#include "map/map.h"
#include "objects/core/game_flags.h"
#include "objects/core/mission_type.h"
#include "objects/core/radio_message_type.h"
#include "objects/effects/anim.h"
#include "objects/units/building.h"
#include "objects/units/building_ai_rows.h"
#include "objects/units/building_frames.h"
#include "objects/units/building_service_rows.h"
#include "objects/units/infantry.h"
#include "objects/units/unit.h"
#include "rules/anim_type.h"
#include "rules/building_type.h"
#include "rules/house_type.h"
#include "rules/infantry_type.h"
#include "rules/rules.h"
#include "rules/unit_type.h"
#include "scenario/scenario.h"
#include "world/test_world.h"

namespace {

// Fixture that starts from a map without vehicles, soldiers or buildings. Soldiers and buildings
// are held by raw pointers and cleared in TearDown, vehicles belong to a vector, and changes to
// rules or types go through Set so that they are undone at the end.
class InfantryBuildingRowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(World.Loaded()) << World.Error();
        ASSERT_TRUE(Barracks && Power && CivHouse && Rifle && Civilian && Gunner && Apc && Tank);
        // The tests count the whole Infantry list and expect free cells, so whatever the loaded
        // world brings along has to go first.
        World.Clear_Vehicles();
        World.Clear_Infantry();
        Delete_All_Buildings();
        Register_Class_Factories();
        World.Set_Player(Azure);
        // Both houses get side 0 so that the allied entries of the rules, such as
        // AlliedSurvivorDivisor and AlliedCrew, apply to either of them.
        Azure->SideIndex = 0;
        Crimson->SideIndex = 0;
    }
    // Objects go first and the rules and types they read are restored after them, so nothing is
    // torn down under values it was not built with.
    void TearDown() override
    {
        World.Clear_Infantry();
        Clear_Buildings_And(Vehicles);
        // Takes the first entry until none is left. This ends because deleting an animation also
        // removes it from the list.
        while (AnimList.Count() > 0) {
            delete AnimList[0];
        }
        // Runs backwards, so a field set several times ends with its first value.
        // SurvivorStrengthRange sets Rifle->Strength to 125, 5, 3 and 1; undoing 1 first and 125
        // last brings back the value from before the test.
        for (auto undo = Undo.rbegin(); undo != Undo.rend(); ++undo) {
            (*undo)();
        }
        LogicCounter = 0;
        Revoke_Class_Factories();
        World.Set_Player(nullptr);
    }

    // Sets a value of the shared rules or types for this test only.
    template <class T, class V>
    void Set(T& field, V value)
    {
        // The old value is copied but the field is kept by reference, so it must still exist in
        // TearDown: use this for rules, types and map cells, not for objects a test deletes.
        Undo.push_back([&field, old = field] { field = old; });
        field = value;
    }
    BuildingClass* Put(BuildingTypeClass* type, HouseClass* house, int32_t col, int32_t row)
    {
        return Put_Building(World, type, house, col, row, false);
    }
    InfantryClass* Soldier(InfantryTypeClass* type, HouseClass* house, int32_t col, int32_t row)
    {
        // Not owned by the caller: Clear_Infantry removes it in TearDown. A failed placement is
        // reported but the soldier is still returned, so the test goes on.
        auto* man = new InfantryClass(type, house);
        EXPECT_TRUE(World.Place(*man, col, row));
        return man;
    }
    // Made and kept off the map.
    InfantryClass* Aside(InfantryTypeClass* type, HouseClass* house)
    {
        return new InfantryClass(type, house);
    }
    UnitClass* Vehicle(UnitTypeClass* type, HouseClass* house, int32_t col, int32_t row)
    {
        // The vector owns the vehicle. The pointer handed out stays valid when the vector grows,
        // as only the owning pointers move, not the vehicles.
        Vehicles.push_back(World.Make_Unit(type, house, col, row));
        return Vehicles.back().get();
    }
    // Crimson's house type plays the civilians for this test.
    void Crimson_Plays_Civilians()
    {
        // The name is overwritten in place rather than through Set, because the characters have to
        // be saved and not just the pointer. The undo keeps its own copy of the text.
        char* name = Crimson->Type->IniName;
        Undo.push_back([name, old = std::string(name)] { std::strcpy(name, old.c_str()); });
        std::strcpy(name, "Civilian");
    }
    static bool On_Foundation(const BuildingClass& building, const Cell& cell)
    {
        // The far edges are left out: a 2 by 2 building with its corner at (6,6) covers 6 and 7 in
        // both directions, not 8.
        const Cell corner = building.Top_Left_Cell();
        return cell.X >= corner.X && cell.X < corner.X + building.Type->Width() && cell.Y >= corner.Y &&
               cell.Y < corner.Y + building.Type->Height();
    }
    static bool Beside(const BuildingClass& building, const Cell& cell)
    {
        const Cell corner = building.Top_Left_Cell();
        // The ring one cell wide around the foundation, corners included. For that same 2 by 2
        // building it runs from 5 to 8 both ways without the inner four cells, which makes 12.
        return !On_Foundation(building, cell) && cell.X >= corner.X - 1 &&
               cell.X <= corner.X + building.Type->Width() && cell.Y >= corner.Y - 1 &&
               cell.Y <= corner.Y + building.Type->Height();
    }

    // Must come before the lookups below, whose initialisers use it.
    TestWorld World{"tiny"};
    BuildingTypeClass* Barracks = World.Type<BuildingTypeClass>("BARRACKS");
    BuildingTypeClass* Power = World.Type<BuildingTypeClass>("POWER");
    BuildingTypeClass* CivHouse = World.Type<BuildingTypeClass>("CIVHOUSE");
    InfantryTypeClass* Rifle = World.Type<InfantryTypeClass>("RIFLE");
    InfantryTypeClass* Civilian = World.Type<InfantryTypeClass>("CIVILIAN");
    InfantryTypeClass* Gunner = World.Type<InfantryTypeClass>("GUNNER");
    UnitTypeClass* Apc = World.Type<UnitTypeClass>("APC");
    UnitTypeClass* Tank = World.Type<UnitTypeClass>("TANK");
    HouseClass* Azure = World.House("Azure");
    HouseClass* Crimson = World.House("Crimson");
    std::vector<std::unique_ptr<UnitClass>> Vehicles;
    std::vector<std::function<void()>> Undo;
};

// ---- Survivors ----

struct Survivor {
    int32_t Strength;
    Cell At;
    // Lets EXPECT_EQ compare two whole runs: the same number of survivors, in the same order, with
    // equal strengths and cells.
    bool operator==(const Survivor&) const = default;
};

// Every seed and house is played twice from the same start, and the two runs must match exactly.
// That breaks if a draw comes from anywhere but the scenario's generator, or if the order of the
// draws depends on leftovers of the first run.
TEST_F(InfantryBuildingRowsTest, DestroyedBarracksLetsSurvivorsOutBySeededDraws)
{
    Set(Barracks->Crewed, true);
    Set(Rules->AlliedSurvivorDivisor, 1);
    bool fewer = false;
    std::vector<int32_t> strengths;
    for (const uint32_t seed : {1u, 7u, 99u, 2024u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        for (HouseClass* house : {Azure, Crimson}) {
            std::vector<Survivor> runs[2];
            // The second run has to meet the same empty ground as the first, hence the clearing of
            // all infantry at its start.
            for (std::vector<Survivor>& run : runs) {
                World.Clear_Infantry();
                BuildingClass* barracks = Put(Barracks, house, 6, 6);
                ASSERT_EQ(barracks->Survivor_Count(), 5);
                // Seeded after the barracks is placed, right before the step that draws, so the
                // placing cannot shift the sequence.
                Scen->RandomNumber = R250RandomClass(seed);
                // Setting the strength to zero does nothing by itself; the next AI step finds the
                // building dead and lets the survivors out.
                barracks->Strength = 0;
                barracks->AI();
                EXPECT_FALSE(barracks->IsActive);
                for (int32_t i = 0; i < Infantry.Count(); ++i) {
                    InfantryClass* const man = Infantry[i];
                    run.push_back({man->Strength, man->Get_Cell()});
                    strengths.push_back(man->Strength);
                    EXPECT_EQ(man->Type, Rifle);
                    EXPECT_EQ(man->Owner, house);
                    EXPECT_GE(man->Strength, 5);
                    EXPECT_LE(man->Strength, Rifle->Strength);
                    EXPECT_FALSE(man->InLimbo);
                    EXPECT_TRUE(On_Foundation(*barracks, man->Get_Cell()));
                    // Azure is the player, as SetUp made it. Its survivors are sent off the ruins,
                    // while Crimson's stay where they came out, with no destination.
                    if (house == Azure) {
                        // Off to a clear cell beside the ruins.
                        EXPECT_EQ(man->MissionQueue, MISSION_MOVE);
                        auto* goal = dynamic_cast<CellClass*>(man->Destination);
                        // Also catches a destination that is not a cell, as the cast then gives
                        // null.
                        ASSERT_NE(goal, nullptr);
                        EXPECT_TRUE(Beside(*barracks, goal->MapCoords));
                    } else {
                        EXPECT_EQ(man->Destination, nullptr);
                        EXPECT_NE(man->MissionQueue, MISSION_MOVE);
                    }
                }
                // Comes last in the run because the checks above still read the dead barracks.
                Delete_Dead_Objects();
            }
            EXPECT_EQ(runs[0], runs[1]) << "the same seed lets the same survivors out";
            // Five tries are made each time, so a run with fewer than five soldiers shows that a
            // try can fail.
            fewer = fewer || runs[0].size() < 5;
        }
    }
    EXPECT_TRUE(fewer) << "some try should let nobody out";
    std::sort(strengths.begin(), strengths.end());
    EXPECT_LT(strengths.front(), strengths.back()) << "strengths are drawn";
}

// At file scope because the print sinks below are lambdas without a capture. It outlives a single
// test, so each user clears it first.
std::vector<std::string> Printed;

// Counts printed messages, not only soldiers: a survivor that finds no room is deleted again and
// leaves just its creation line behind.
TEST_F(InfantryBuildingRowsTest, EachTryHasAnEvenChanceAndOnlyPlacedSurvivorsStay)
{
    Set(Power->Crewed, true);
    BuildingClass* plant = Put(Power, Crimson, 6, 6);
    Printed.clear();
    Set_Mono_Sink([](const char* text) { Printed.push_back(text); });
    constexpr int32_t TRIES = 400;
    BuildingAIRows.Create_Survivors(*plant, TRIES);
    // Taken out before the counting, so nothing printed from here on lands in the list.
    Set_Mono_Sink(nullptr);
    const auto count = [](const std::string& text) {
        return static_cast<int32_t>(std::count(Printed.begin(), Printed.end(), text));
    };
    const int32_t made = count("Creating survivor type 'RIFLE' from building type 'POWER'\n");
    // An even chance over 400 tries gives 200 on average with a standard deviation of 10. The
    // limits of 160 and 240 lie four deviations away, wide enough that an even draw hardly ever
    // misses them.
    EXPECT_GT(made, TRIES * 2 / 5);
    EXPECT_LT(made, TRIES * 3 / 5);
    // The foundation's spots fill up; the rest are deleted.
    EXPECT_EQ(count("Survivor unlimbo OK\n"), Infantry.Count());
    // Far more are made than the foundation can hold, so some have to fail. The limit below is
    // four to a cell, which for a 2 by 2 foundation would be 16.
    EXPECT_LT(Infantry.Count(), made);
    EXPECT_LE(Infantry.Count(), Power->Width() * Power->Height() * 4);
    for (int32_t i = 0; i < Infantry.Count(); ++i) {
        EXPECT_TRUE(On_Foundation(*plant, Infantry[i]->Get_Cell()));
    }
    EXPECT_TRUE(plant->IsDown) << "the building is back on its cells";
    // The cell is asked as well as the building's own flag, since both must agree that it stands
    // there again after the survivors were placed.
    EXPECT_EQ(TheMap[plant->Top_Left_Cell()]->Cell_Building(), plant);
    delete plant;
}

TEST_F(InfantryBuildingRowsTest, SurvivorStrengthRange)
{
    // The lowest draw is 5, or the type's full strength where that is less: a type of 125 gives 5
    // to 125, one of 3 gives exactly 3.
    const struct {
        int32_t Strength, Low, High;
    } cases[] = {{125, 5, 125}, {5, 5, 5}, {3, 3, 3}, {1, 1, 1}};
    Set(Power->Crewed, true);
    for (const auto& c : cases) {
        SCOPED_TRACE("type strength " + std::to_string(c.Strength));
        Set(Rifle->Strength, c.Strength);
        World.Clear_Infantry();
        BuildingClass* plant = Put(Power, Crimson, 6, 6);
        // With an even chance per try, 30 tries all failing is about one in a billion, so the
        // assertion below does not hang on a lucky seed.
        BuildingAIRows.Create_Survivors(*plant, 30);
        ASSERT_GT(Infantry.Count(), 0);
        for (int32_t i = 0; i < Infantry.Count(); ++i) {
            EXPECT_GE(Infantry[i]->Strength, c.Low);
            EXPECT_LE(Infantry[i]->Strength, c.High);
        }
        // Frees the foundation for the next row, which puts its building on the same cells.
        delete plant;
    }
}

TEST_F(InfantryBuildingRowsTest, SaleAndFiresLetTheCountedSurvivorsOut)
{
    Set(Power->Crewed, true);
    Set(Rules->AlliedSurvivorDivisor, 1);
    // The fires' release goes by SurvivorCount.
    BuildingClass* plant = Put(Power, Crimson, 6, 6);
    Printed.clear();
    Set_Mono_Sink([](const char* text) { Printed.push_back(text); });
    // A zero count must not even start a try, so not one creation line may be printed.
    plant->SurvivorCount = 0;
    BuildingAnimRows.Create_Survivors(*plant);
    EXPECT_TRUE(Printed.empty());
    plant->SurvivorCount = 40;
    BuildingAnimRows.Create_Survivors(*plant);
    EXPECT_GT(Infantry.Count(), 0);
    delete plant;

    // A sold building lets out its survivor count.
    int32_t total = 0;
    for (const uint32_t seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        World.Clear_Infantry();
        Printed.clear();
        Scen->RandomNumber = R250RandomClass(seed);
        BuildingClass* other = Put(Power, Crimson, 12, 6);
        ASSERT_EQ(other->Survivor_Count(), 5);
        other->Set_Mission(MISSION_SELLING);
        // Enters the sale at a late stage instead of playing it from the start. The loop below
        // stops once the building is gone and gives up after ten calls.
        other->Status = 2;
        for (int32_t i = 0; i < 10 && other->IsActive; ++i) {
            other->Mission_Selling();
        }
        EXPECT_FALSE(other->IsActive);
        EXPECT_LE(Infantry.Count(), 5);
        // One success line for each soldier on the map: those that found no spot are not left in
        // the list.
        EXPECT_EQ(static_cast<int32_t>(std::count(Printed.begin(), Printed.end(), "Survivor unlimbo OK\n")),
                  Infantry.Count());
        // Five tries at even odds let nobody out once in 32 sales, so the sum over four seeds is
        // checked rather than each sale.
        total += Infantry.Count();
        // Only now may the sold building be freed; its IsActive was read above.
        Delete_Dead_Objects();
    }
    Set_Mono_Sink(nullptr);
    EXPECT_GT(total, 0);
}

// ---- Garrisons ----

TEST_F(InfantryBuildingRowsTest, WhoMayOccupy)
{
    // With its house type named Civilian, Crimson's empty hut counts as open to all, which is why
    // Azure's man may enter a building he does not own.
    Crimson_Plays_Civilians();
    BuildingClass* hut = Put(CivHouse, Crimson, 6, 6);
    BuildingClass* plant = Put(Power, Crimson, 12, 6);
    InfantryClass* mine = Aside(Civilian, Azure);
    InfantryClass* theirs = Aside(Civilian, Crimson);
    InfantryClass* rifle = Aside(Rifle, Azure);
    EXPECT_TRUE(hut->Can_Be_Occupied_By(*mine));
    EXPECT_TRUE(hut->Can_Be_Occupied_By(*theirs));
    EXPECT_FALSE(hut->Can_Be_Occupied_By(*rifle)) << "not an occupier";
    EXPECT_FALSE(plant->Can_Be_Occupied_By(*mine)) << "not a garrison";

    // From here the occupants decide, not the owner: the hut is still Crimson's, yet Crimson's own
    // man is turned away because an Azure man is inside.
    hut->Occupants.Add(mine);
    EXPECT_TRUE(hut->Can_Be_Occupied_By(*Aside(Civilian, Azure)));
    EXPECT_FALSE(hut->Can_Be_Occupied_By(*theirs)) << "held by another house";
    while (hut->Occupants.Count() < CivHouse->MaxNumberOccupants) {
        hut->Occupants.Add(Aside(Civilian, Azure));
    }
    EXPECT_FALSE(hut->Can_Be_Occupied_By(*Aside(Civilian, Azure))) << "full";
    // Empties the list without letting anyone out, before TearDown deletes the men it points to.
    hut->Occupants.Clear();
}

TEST_F(InfantryBuildingRowsTest, GarrisonGoesToItsOccupantsAndBackToTheCivilians)
{
    Crimson_Plays_Civilians();
    BuildingClass* hut = Put(CivHouse, Crimson, 6, 6);
    // A civilian walks in through its arrival.
    InfantryClass* man = Soldier(Civilian, Azure, 5, 6);
    man->Set_Mission(MISSION_CAPTURE);
    // Arriving only puts the man inside and off the map. The hut changes hands in the update
    // below.
    ASSERT_TRUE(man->Arrive_At_Building(*hut));
    EXPECT_TRUE(man->InLimbo);
    ASSERT_EQ(hut->Occupants.Count(), 1);

    hut->Garrison_Update();
    EXPECT_EQ(hut->Owner, Azure);

    // Taken by a third house: the garrison walks out, still Azure's.
    HouseClass* neutral = World.House("Neutral");
    // The change of owner itself turns the occupants out, and they keep their own house.
    ASSERT_TRUE(hut->Change_Owner(neutral, false));
    EXPECT_EQ(hut->Occupants.Count(), 0);
    EXPECT_FALSE(man->InLimbo);
    EXPECT_EQ(man->Owner, Azure);
    EXPECT_TRUE(Beside(*hut, man->Get_Cell()));
    hut->Garrison_Update();
    // Goes to Crimson and not to Neutral, the last owner, since Crimson's house type carries the
    // civilian name here.
    EXPECT_EQ(hut->Owner, Crimson) << "emptied, it returns to the civilians";
}

TEST_F(InfantryBuildingRowsTest, OccupantsLetOutOnlyWhereThereIsRoom)
{
    BuildingClass* hut = Put(CivHouse, Azure, 6, 6);
    InfantryClass* first = Aside(Civilian, Azure);
    InfantryClass* second = Aside(Civilian, Azure);
    hut->Occupants.Add(first);
    hut->Occupants.Add(second);
    // Every cell around the house refuses the walkers but one.
    std::vector<CellClass*> shut;
    const Cell corner = hut->Top_Left_Cell();
    // Walks the foundation and the ring around it. The foundation is skipped so that the
    // building's own marks stay, and the corner at (-1,-1) is the one cell left open.
    for (int32_t y = -1; y <= CivHouse->Height(); ++y) {
        for (int32_t x = -1; x <= CivHouse->Width(); ++x) {
            CellClass* cell = TheMap[Cell(static_cast<int16_t>(corner.X + x), static_cast<int16_t>(corner.Y + y))];
            if (!On_Foundation(*hut, cell->MapCoords) && !(x == -1 && y == -1)) {
                // 0x1F sets bits 0 to 4, so all the sub-cell spots read as taken though nobody
                // stands there. Done through Set, so the map gets its flags back.
                Set(cell->OccupyFlags, uint8_t(0x1F));
                shut.push_back(cell);
            }
        }
    }
    // Release_Occupants is called through a table of function pointers, so an entry nobody filled
    // in has to stop the test before the call.
    ASSERT_NE(HouseHelperRows.Release_Occupants, nullptr);
    HouseHelperRows.Release_Occupants(*hut);
    // Both fit in the one open cell's spots.
    EXPECT_EQ(hut->Occupants.Count(), 0);
    for (InfantryClass* man : {first, second}) {
        EXPECT_FALSE(man->InLimbo);
        EXPECT_EQ(man->Get_Cell(), Cell(static_cast<int16_t>(corner.X - 1), static_cast<int16_t>(corner.Y - 1)));
        // The guard order may already be in force or still be waiting in the queue; either is
        // accepted.
        EXPECT_TRUE(man->Get_Mission() == MISSION_GUARD || man->MissionQueue == MISSION_GUARD);
    }
}

// ---- Linked infantry and occupants' fire ----

TEST_F(InfantryBuildingRowsTest, LinkedInfantryPowerTheBuilding)
{
    BuildingClass* plant = Put(Power, Azure, 6, 6);
    BuildingClass* other = Put(Power, Azure, 12, 6);
    std::vector<InfantryClass*> men;
    for (int32_t i = 0; i < 4; ++i) {
        men.push_back(Soldier(Rifle, Azure, 4, 10 + i));
        // The link has two sides, the man's Target and the building's list. The test changes only
        // the man's side later, and the building has to notice on its next frame.
        men.back()->Target = plant;
        plant->LinkedInfantry.Add(men.back());
    }
    // Without power of its own, the building's PowerFlag depends on the linked men alone.
    plant->IsPowered = false;
    men[3]->Target = other;
    Building_Frames(*plant);
    EXPECT_EQ(plant->LinkedInfantry.Count(), 3) << "the one serving another building leaves the list";
    EXPECT_TRUE(plant->PowerFlag) << "three are enough without power";

    // A man with no target at all is dropped just like one who serves another building. That
    // leaves two, one short of what is needed.
    men[2]->Target = nullptr;
    Building_Frames(*plant);
    EXPECT_EQ(plant->LinkedInfantry.Count(), 2);
    EXPECT_FALSE(plant->PowerFlag);
    plant->LinkedInfantry.Clear();
}

// Occupant i fires when frame + i divides by 24. Over frames 48 to 71 that is occupant 0 at 48 and
// occupant 1 at 71, since 71 + 1 = 72.
TEST_F(InfantryBuildingRowsTest, OccupantsFireEveryTwentyFourFramesEachInTurn)
{
    const int32_t smoke = AnimTypeClass::From_Name("SMOKE");
    ASSERT_GE(smoke, 0);
    AnimTypeClass* const flames = AnimTypeRegistry[smoke];
    Set(Rules->FlamingInfantry, flames);
    Set(CivHouse->MuzzleFlash[0], Point2D(30, 0));
    Set(CivHouse->MuzzleFlash[1], Point2D(0, 15));
    BuildingClass* hut = Put(CivHouse, Azure, 6, 6);
    hut->Occupants.Add(Aside(Civilian, Azure));
    hut->Occupants.Add(Aside(Civilian, Azure));

    struct Flame {
        int32_t Frame;
        Coordinate At;
    };
    std::vector<Flame> seen;
    // A multiple of 24, so the loop covers exactly one period and each of the two men fires once.
    const int32_t start = 48;
    for (int32_t frame = start; frame < start + 24; ++frame) {
        GameFrame = frame;
        // New animations are added at the end of the list, so the entries from this index on are
        // the ones made by the call.
        const int32_t before = AnimList.Count();
        BuildingAIRows.Occupant_Fire(*hut);
        for (int32_t i = before; i < AnimList.Count(); ++i) {
            seen.push_back({frame, AnimList[i]->Coord});
        }
    }
    ASSERT_EQ(seen.size(), 2u);
    // Occupant 0 at frames that divide by 24, occupant 1 one frame before.
    EXPECT_EQ(seen[0].Frame, start);
    EXPECT_EQ(seen[1].Frame, start + 23);
    const Coordinate centre = hut->Center_Coord();
    // 30 pixels right is half a cell along X and back along Y; 15 down is
    // half a cell along both.
    EXPECT_EQ(seen[0].At.X - centre.X, 128);
    EXPECT_EQ(seen[0].At.Y - centre.Y, -128);
    EXPECT_EQ(seen[1].At.X - centre.X, 128);
    EXPECT_EQ(seen[1].At.Y - centre.Y, 128);

    // Empty, at the centre on the period's frames.
    hut->Occupants.Clear();
    // 72 is 3 * 24, so the empty house still shows a flame; at 73 there must be none.
    GameFrame = 72;
    const int32_t before = AnimList.Count();
    BuildingAIRows.Occupant_Fire(*hut);
    ASSERT_EQ(AnimList.Count(), before + 1);
    EXPECT_EQ(AnimList[before]->Coord.X, centre.X);
    GameFrame = 73;
    BuildingAIRows.Occupant_Fire(*hut);
    EXPECT_EQ(AnimList.Count(), before + 1);
    // The frame counter is global and is not reset by TearDown, so the test does it.
    GameFrame = 0;
}

TEST_F(InfantryBuildingRowsTest, OccupantsPastTheFiringPointsUseThemAgain)
{
    const int32_t smoke = AnimTypeClass::From_Name("SMOKE");
    ASSERT_GE(smoke, 0);
    Set(Rules->FlamingInfantry, AnimTypeRegistry[smoke]);
    // Two more men than firing points. The last one has index MUZZLE_COUNT + 1, which wraps round
    // to point 1, the one set below.
    constexpr int32_t MANY = BuildingTypeClass::MUZZLE_COUNT + 2;
    Set(CivHouse->MaxNumberOccupants, MANY);
    Set(CivHouse->MuzzleFlash[1], Point2D(30, 0));
    BuildingClass* hut = Put(CivHouse, Azure, 6, 6);
    for (int32_t i = 0; i < MANY; ++i) {
        hut->Occupants.Add(Aside(Civilian, Azure));
    }
    // Occupant 11 fires at frame 13 (mod 24) from the second point.
    GameFrame = 13;
    const int32_t before = AnimList.Count();
    BuildingAIRows.Occupant_Fire(*hut);
    ASSERT_EQ(AnimList.Count(), before + 1);
    EXPECT_EQ(AnimList[before]->Coord.X - hut->Center_Coord().X, 128);
    GameFrame = 0;
    hut->Occupants.Clear();
}

// ---- Services ----

TEST_F(InfantryBuildingRowsTest, HospitalHealsArmoryPromotes)
{
    // The hospital restores strength and leaves the rank alone; the armory raises the rank by one
    // and leaves strength at 20. A rank of 2 is the top and stays 2.
    const struct {
        bool Hospital, Armory;
        double Before, After;
        bool Healed;
    } cases[] = {
        {true, false, 0.0, 0.0, true},
        {false, true, 0.0, 1.0, false},
        {false, true, 1.0, 2.0, false},
        {false, true, 2.0, 2.0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Hospital ? "hospital" : "armory") + " from " + std::to_string(c.Before));
        Set(Power->Hospital, c.Hospital);
        Set(Power->Armory, c.Armory);
        World.Clear_Infantry();
        BuildingClass* clinic = Put(Power, Azure, 6, 6);
        InfantryClass* man = Aside(Rifle, Azure);
        man->Strength = 20;
        man->Veterancy.Value = c.Before;
        // Puts the man inside directly, so the service is tested apart from the walk in, which the
        // next test covers.
        clinic->Cargo.Attach(man);
        BuildingServiceRows.Serve_Infantry(*clinic);
        EXPECT_EQ(man->Strength, c.Healed ? Rifle->Strength : 20);
        EXPECT_EQ(man->Veterancy.Value, c.After);
        EXPECT_EQ(clinic->Cargo.Count, 0);
        EXPECT_FALSE(man->InLimbo);
        EXPECT_TRUE(Beside(*clinic, man->Get_Cell()));
        // Each row puts its building on the same cells, so the old one has to go first.
        delete clinic;
    }
}

TEST_F(InfantryBuildingRowsTest, HurtSoldierWalksIntoAHospitalAndComesOutHealed)
{
    Set(Power->Hospital, true);
    // The limit of 100 frames below goes with this rate; a slower one may need a higher limit.
    Set(Rules->IRepairRate, 0.016);
    BuildingClass* hospital = Put(Power, Azure, 6, 6);
    InfantryClass* man = Soldier(Rifle, Azure, 5, 6);
    man->Strength = 20;
    // Radio contact comes first: the hospital has to accept him before he may walk in on arrival.
    ASSERT_EQ(man->Transmit_To(RADIO_HELLO, hospital), RADIO_ROGER);
    man->Enter_On_Arrival(*TheMap[hospital->Top_Left_Cell()]);
    ASSERT_TRUE(man->InLimbo);
    ASSERT_EQ(hospital->Cargo.Attached_Object(), man);
    ASSERT_EQ(hospital->Get_Mission(), MISSION_REPAIR);
    int32_t frames = 0;
    // The service ends when the building leaves its repair mission. The frame count stops the loop
    // if that does not happen.
    while (hospital->Get_Mission() == MISSION_REPAIR && frames < 100) {
        Building_Frames(*hospital);
        ++frames;
    }
    EXPECT_LT(frames, 100);
    EXPECT_EQ(man->Strength, Rifle->Strength);
    EXPECT_FALSE(man->InLimbo);
    EXPECT_EQ(hospital->Cargo.Count, 0);
    EXPECT_TRUE(Beside(*hospital, man->Get_Cell()));
}

// ---- The cheer ----

TEST_F(InfantryBuildingRowsTest, HouseCheerReachesItsReadyInfantry)
{
    InfantryClass* ready = Soldier(Rifle, Azure, 4, 4);
    InfantryClass* moving = Soldier(Rifle, Azure, 6, 4);
    InfantryClass* enemy = Soldier(Rifle, Crimson, 8, 4);
    UnitClass* tank = Vehicle(Tank, Azure, 10, 4);
    // All three start on guard in the same sequence, so whatever differs afterwards comes from the
    // mission or the house.
    for (InfantryClass* man : {ready, moving, enemy}) {
        man->Set_Mission(MISSION_GUARD);
        man->Do_Action(SEQUENCE_READY, true);
    }
    // He still shows the ready sequence, so the move mission is what keeps him from cheering.
    moving->Set_Mission(MISSION_MOVE);
    Azure->Special_For_All();
    EXPECT_EQ(ready->Sequence, SEQUENCE_CHEER);
    EXPECT_EQ(moving->Sequence, SEQUENCE_READY);
    EXPECT_EQ(enemy->Sequence, SEQUENCE_READY);
    // The cheer goes out to the whole house; the tank is there to show that a unit which is not
    // infantry comes through it unharmed.
    EXPECT_TRUE(tank->IsActive);
}

// ---- A barracks' soldier ----

TEST_F(InfantryBuildingRowsTest, NewSoldierLeavesTheBarracksBesideIt)
{
    BuildingClass* barracks = Put(Barracks, Azure, 6, 6);
    InfantryClass* man = Aside(Rifle, Azure);
    // The soldier starts off the map, and a result of 2 goes together with his being set down
    // beside the building.
    EXPECT_EQ(barracks->Exit_Object(man), 2);
    EXPECT_FALSE(man->InLimbo);
    EXPECT_TRUE(Beside(*barracks, man->Get_Cell()));
}

// ---- Vehicles ----

TEST_F(InfantryBuildingRowsTest, VehicleCrewEscapesAsRealInfantry)
{
    Set(Tank->Crewed, true);
    // Makes the escape certain, so the test needs no seed.
    Set(Rules->CrewEscape, 1.0);
    // Ownership is given up here: the destroyed tank is freed with the dead objects at the end,
    // and a unique_ptr would delete it a second time.
    UnitClass* tank = World.Make_Unit(Tank, Crimson, 6, 7).release();
    // Read before the damage, while the tank still stands on the map.
    const Cell at = tank->Get_Cell();
    int32_t damage = 10000;
    tank->Take_Damage(damage, 0, Rules->C4Warhead, nullptr, true, false);
    ASSERT_EQ(Infantry.Count(), 1);
    InfantryClass* crew = Infantry[0];
    EXPECT_EQ(crew->Type, Rules->AlliedCrew);
    EXPECT_EQ(crew->Owner, Crimson);
    EXPECT_FALSE(crew->InLimbo);
    EXPECT_EQ(crew->Get_Cell(), at);
    EXPECT_GE(crew->Strength, 5);
    // Crew come out with at most half their type's strength, unlike survivors of a building, who
    // may have all of it.
    EXPECT_LE(crew->Strength, crew->Type->Strength / 2);
    Delete_Dead_Objects();
}

TEST_F(InfantryBuildingRowsTest, TransportUnloadsInfantryOnItsBestSideNeverOntoABridge)
{
    for (const bool bridge : {false, true}) {
        SCOPED_TRACE(bridge ? "best side a bridge" : "open ground");
        World.Clear_Infantry();
        UnitClass* apc = Vehicle(Apc, Azure, 4, 12);
        const Cell here = apc->Get_Cell();
        // A fixed starting direction makes both rounds begin alike.
        apc->BodyFacing.Set_Immediate(DirStruct(0));
        // The side it backs towards; with a bridge deck there, the next
        // side round takes the riders.
        Cell best;
        const int32_t facing = apc->Unload_Direction(nullptr, &best);
        // Turns the facing half round: 0 gives 4 and 6 gives 2. The vehicle faces away from the
        // side on which its riders get out.
        const int32_t rear = (facing + 4) % 8;
        ASSERT_EQ(best, Adjacent_Cell(here, rear));
        CellClass* const deck = TheMap[best];
        if (bridge) {
            // The flag is set after the best side has been asked for, so that the unloading itself
            // has to find the deck and pass it by.
            Set(deck->Flags2, deck->Flags2 | CELL2_BRIDGE_DECK);
        }
        // One eighth further round, wrapping from 7 to 0.
        const Cell expected = bridge ? Adjacent_Cell(here, (rear + 1) % 8) : best;
        std::vector<InfantryClass*> riders;
        for (int32_t i = 0; i < 2; ++i) {
            riders.push_back(Aside(Rifle, Azure));
            apc->Attach_Passenger(riders.back());
        }
        apc->Set_Mission(MISSION_UNLOAD);
        for (int32_t i = 0; i < 6 && apc->Cargo.Count > 0; ++i) {
            // Finishes any turn at once, so the six calls are spent on unloading and not on
            // waiting for the body to come round.
            apc->BodyFacing.Set_Immediate(apc->BodyFacing.Desired());
            apc->Mission_Unload();
        }
        EXPECT_EQ(apc->Cargo.Count, 0);
        // A full circle is 65536, so one eighth is 8192 and facing 6 would be 49152. The bridge
        // moves the riders to another cell but does not change this facing.
        EXPECT_EQ(apc->BodyFacing.Current(), DirStruct(facing * 8192));
        for (InfantryClass* man : riders) {
            EXPECT_FALSE(man->InLimbo);
            EXPECT_EQ(man->Get_Cell(), expected);
            EXPECT_EQ(man->MissionQueue, MISSION_MOVE);
        }
        if (bridge) {
            deck->Flags2 &= ~CELL2_BRIDGE_DECK;
        }
        World.Clear_Infantry();
        // The vector still owns the vehicle, but its cell has to be free for the next round.
        apc->Remove_From_Map();
    }
}

// The weapon follows the first passenger's IFVMode, here 2. Later passengers may come and go
// without touching it, and it falls back to 0 once the gunner himself leaves.
TEST_F(InfantryBuildingRowsTest, GunnerMansTheWeaponOfItsVehicle)
{
    Set(Apc->Gunner, true);
    Set(Gunner->IFVMode, 2);
    UnitClass* ifv = Vehicle(Apc, Azure, 6, 7);
    InfantryClass* man = Aside(Gunner, Azure);
    InfantryClass* second = Aside(Rifle, Azure);
    ifv->Attach_Passenger(man);
    EXPECT_EQ(ifv->CurrentWeaponIndex, 2);
    ifv->Attach_Passenger(second);
    EXPECT_EQ(ifv->CurrentWeaponIndex, 2) << "only the first passenger mans it";
    ifv->Detach_Passenger(second);
    EXPECT_EQ(ifv->CurrentWeaponIndex, 2);
    ifv->Detach_Passenger(man);
    EXPECT_EQ(ifv->CurrentWeaponIndex, 0);
}

}  // namespace
