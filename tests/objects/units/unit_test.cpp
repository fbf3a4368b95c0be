// The vehicle's life: construction and its listings, the flag it carries,
// placement, destruction; its saved record and digest; its [Units] lines.
#include "objects/units/unit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ai/house.h"
#include "app/class_factories.h"
#include "app/globals.h"
#include "foundation/com_error.h"
#include "foundation/crc.h"
#include "io/text/game_ini.h"
#include "map/map.h"
#include "net/session/session.h"
#include "objects/core/game_flags.h"
#include "objects/core/swizzle.h"
#include "objects/core/target.h"
#include "platform/memory_stream_ref.h"
#include "rules/unit_type.h"
#include "scenario/scenario.h"
#include "objects/units/saved_records.h"
#include "objects/units/scenario_lines.h"
#include "world/test_world.h"

namespace {

using Bytes = std::vector<uint8_t>;

using saved_records::Announce;
using saved_records::Digest;

// Takes a vehicle off the map (outside a game its destructor does not) and
// deletes it.
void Delete_Unit(UnitClass* unit)
{
    if (!unit->InLimbo) {
        unit->Remove_From_Map();
    }
    delete unit;
}

void Delete_All_Units()
{
    while (Units.Count() > 0) {
        Delete_Unit(Units[Units.Count() - 1]);
    }
}

class UnitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(World.Loaded()) << World.Error();
        ASSERT_TRUE(Tank && Apc && Azure && Crimson);
        World.Clear_Vehicles();
        Register_Class_Factories();
    }
    void TearDown() override
    {
        GameActive = false;
        LogicCounter = 0;
        UnitRows = UnitRowTable();
        Delete_All_Units();
        SwizzleManager.Requests.Clear();
        SwizzleManager.Registrations.Clear();
        Revoke_Class_Factories();
    }

    TestWorld World{"tiny"};
    UnitTypeClass* Tank = World.Type<UnitTypeClass>("TANK");
    UnitTypeClass* Apc = World.Type<UnitTypeClass>("APC");
    HouseClass* Azure = World.House("Azure");
    HouseClass* Crimson = World.House("Crimson");
};

// ---- Life ----

TEST_F(UnitTest, TypedAndFactoryVehiclesAreListedUntilTheyGo)
{
    auto tank = std::make_unique<UnitClass>(Tank, Azure);
    EXPECT_EQ(tank->Strength, Tank->Strength);
    ASSERT_TRUE(tank->Locomotor);
    EXPECT_EQ(tank->Owner, Azure);
    EXPECT_EQ(tank->Ammo, Tank->InitialAmmo != -1 ? Tank->InitialAmmo : Tank->Ammo);
    EXPECT_EQ(tank->Get_Type(), Tank);
    EXPECT_EQ(tank->FiringFrame, -1);
    EXPECT_EQ(tank->FlagHouse, -1);
    EXPECT_EQ(tank->DeathCounter, -1);

    auto blank = std::make_unique<UnitClass>();
    EXPECT_FALSE(blank->Locomotor);
    EXPECT_EQ(blank->Owner, nullptr);
    EXPECT_NE(blank->ID, tank->ID);

    for (UnitClass* unit : {tank.get(), blank.get()}) {
        EXPECT_GE(Units.ID(unit), 0);
        EXPECT_EQ(TargetIndex.Fetch_Index(unit->ID), unit);
    }
    const int32_t id = tank->ID;
    tank.reset();
    EXPECT_EQ(Units.Count(), 1);
    EXPECT_EQ(TargetIndex.Fetch_Index(id), nullptr);
}

// A type whose locomotor cannot be made raises out of the constructor and
// leaves no listing that would point at the unfinished vehicle.
TEST_F(UnitTest, AFailedLocomotorLeavesNoListing)
{
    UnitTypeClass broken("BROKENLOCO");
    broken.Locomotor = UnitClass::ClassID;
    const int32_t units = Units.Count();
    const int32_t foot = FootHeap.Count();
    const int32_t technos = Technos.Count();
    EXPECT_THROW(UnitClass unit(&broken, Azure), ComErrorException);
    EXPECT_EQ(Units.Count(), units);
    EXPECT_EQ(FootHeap.Count(), foot);
    EXPECT_EQ(Technos.Count(), technos);
    // The ID the failed vehicle took is in no index entry.
    const UnitClass after;
    EXPECT_EQ(TargetIndex.Fetch_Index(after.ID - 1), nullptr);
}

TEST_F(UnitTest, AFlagIsTakenOnceAndDroppedOnce)
{
    UnitClass tank(Tank, Azure);
    EXPECT_FALSE(tank.Take_Flag(-1));
    EXPECT_TRUE(tank.Take_Flag(1));
    EXPECT_FALSE(tank.Take_Flag(0));
    EXPECT_EQ(tank.FlagHouse, 1);
    EXPECT_TRUE(tank.Drop_Flag());
    EXPECT_EQ(tank.FlagHouse, -1);
    EXPECT_FALSE(tank.Drop_Flag());
}

TEST_F(UnitTest, PlacingTurnsTheTurretToThePlacementFacing)
{
    auto tank = std::make_unique<UnitClass>(Tank, Azure);
    const Cell cell = World.At(4, 6);
    ASSERT_TRUE(tank->Place_On_Map(Coordinate(cell.X * 256 + 128, cell.Y * 256 + 128, 0), 0x40));
    EXPECT_EQ(tank->FacingC.Current().Get_Raw(), 0x4000);
    EXPECT_EQ(tank->Stage, 0);
    EXPECT_EQ(tank->StageRate, 0);
    Delete_Unit(tank.release());
}

// In a game a destroyed transport deletes its passengers unless removal is
// deferred, and a carried flag goes down at its cell.
TEST_F(UnitTest, DestructionInAGameHandlesCargoAndFlag)
{
    static std::vector<Cell> dropped;
    dropped.clear();
    UnitRows.Flag_Remove = [](HouseClass&, const Cell& cell) { dropped.push_back(cell); };
    GameActive = true;
    for (const int32_t counter : {0, 1}) {
        SCOPED_TRACE(counter);
        std::unique_ptr<UnitClass> apc = World.Make_Unit(Apc, Azure, 4, 6);
        auto* passenger = new UnitClass(Tank, Azure);
        apc->Cargo.Attach(passenger);
        ASSERT_TRUE(apc->Take_Flag(1));
        LogicCounter = counter;
        apc.reset();
        LogicCounter = 0;
        EXPECT_EQ(Units.ID(passenger) >= 0, counter > 0);
        if (counter > 0) {
            delete passenger;
        }
    }
    EXPECT_EQ(dropped, (std::vector<Cell>{World.At(4, 6), World.At(4, 6)}));
    EXPECT_EQ(Units.Count(), 0);
}

TEST_F(UnitTest, TheTypeRowsCreateAndPlaceVehicles)
{
    ObjectClass* const made = Tank->Create_One_Of(Azure);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Get_RTTI(), RTTI_UNIT);
    EXPECT_TRUE(made->InLimbo);
    EXPECT_TRUE(Tank->Create_And_Place(World.At(4, 6), Azure));
    ASSERT_EQ(Units.Count(), 2);
    EXPECT_FALSE(Units[1]->InLimbo);
}

TEST(UnitRows, StillMissing)
{
    std::vector<std::string> missing;
    for (const RowOwner& row : Unit_Missing_Rows()) {
        missing.push_back(std::string(row.Row) + ": " + row.Owner);
    }
    EXPECT_EQ(missing, (std::vector<std::string>{
                           "Spawns_Aboard: Aircraft II, rocket locomotor, kamikaze tracker, spawn manager",
                       }));
}

// ---- Saved record and digest ----

TEST_F(UnitTest, SavedAndLoadedVehicleDigestsTheSame)
{
    std::unique_ptr<UnitClass> tank = World.Make_Unit(Tank, Azure, 4, 6);
    UnitClass leader(Apc, Azure);
    tank->LinkedUnit = &leader;
    tank->FlagHouse = 1;
    tank->IsHarvesting = true;
    tank->DeathCounter = 7;
    tank->KeepAboard = 1;
    tank->IsNoResourceFound = true;
    tank->IsDeploying = true;
    tank->FiringFrame = 3;

    SwizzleManager.Start_Save();
    StreamRef stream;
    ASSERT_EQ(tank->Save(stream, 1), S_OK);
    // The vehicle's part closes the record, laid out by hand.
    const Bytes& bytes = stream->Bytes();
    Bytes part;
    auto i32 = [&part](int32_t v) {
        for (int32_t b = 0; b < 4; ++b) {
            part.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * b)));
        }
    };
    i32(3);
    i32(SwizzleManager.Save_Key(Tank));
    i32(SwizzleManager.Save_Key(&leader));
    i32(1);
    part.insert(part.end(), {0, 0, 1});
    i32(-1);
    i32(7);
    i32(1);
    part.insert(part.end(), {1, 1});
    ASSERT_GE(bytes.size(), part.size());
    EXPECT_EQ(Bytes(bytes.end() - static_cast<std::ptrdiff_t>(part.size()), bytes.end()), part);

    for (AbstractClass* object : {(AbstractClass*)Tank, (AbstractClass*)Azure, (AbstractClass*)&leader}) {
        Announce(object);
    }
    // While the original holds its ID, a copy of its record is refused and
    // keeps its own ID.
    {
        UnitClass twin;
        const int32_t twin_id = twin.ID;
        StreamRef in(bytes);
        EXPECT_TRUE(FAILED(twin.Load(in)));
        EXPECT_EQ(twin.ID, twin_id);
        EXPECT_EQ(SwizzleManager.Requests.Count(), 0);
        EXPECT_EQ(TargetIndex.Fetch_Index(tank->ID), tank.get());
        TargetIndex.Add_Index(twin.ID, &twin);
    }
    // The original steps aside while its copy loads.
    const int32_t saved_id = tank->ID;
    TargetIndex.Remove_Index(saved_id);
    auto loaded = std::make_unique<UnitClass>();
    const int32_t blank_id = loaded->ID;
    StreamRef in(bytes);
    ASSERT_EQ(loaded->Load(in), S_OK);
    EXPECT_EQ(SwizzleManager.Resolve().Total(), 0);
    EXPECT_EQ(loaded->Type, Tank);
    EXPECT_EQ(loaded->LinkedUnit, &leader);
    EXPECT_EQ(loaded->DeathCounter, 7);
    EXPECT_TRUE(loaded->IsNoResourceFound);
    EXPECT_TRUE(loaded->IsDeploying);
    EXPECT_EQ(loaded->ID, tank->ID);
    EXPECT_EQ(TargetIndex.Fetch_Index(blank_id), nullptr);
    EXPECT_EQ(Digest(*loaded), Digest(*tank));
    // Both now carry the saved ID; the copy leaves the index first.
    TargetIndex.Remove_Index(loaded->ID);
    loaded->ID = blank_id;
    TargetIndex.Add_Index(blank_id, loaded.get());
    TargetIndex.Add_Index(saved_id, tank.get());
    tank->LinkedUnit = nullptr;
    Delete_Unit(tank.release());
}

// A vehicle type key that names a house is refused by the fix-up, and a
// cut record fails the load and leaves the vehicle out of the index.
TEST_F(UnitTest, AWrongKindOrACutRecordIsRefused)
{
    UnitClass tank(Tank, Azure);
    saved_records::Expect_Bad_Records_Refused(tank, 29, Azure);
}

// The vehicle's part of the digest: the type, the link only when there is
// one, the flag's house and four flags.
TEST_F(UnitTest, AnUnlinkedVehicleDigestsFourBytesFewer)
{
    UnitClass tank(Tank, Azure);
    UnitClass leader(Apc, Azure);
    tank.IsDumping = true;
    auto expected = [&](const UnitClass* link) {
        CRCAccumulator crc;
        tank.FootClass::Compute_CRC(crc);
        crc.Add_Long(Tank->Get_RTTI());
        crc.Add_Long(Tank->Fetch_ID());
        if (link != nullptr) {
            crc.Add_Long(link->ID);
        }
        crc.Add_Long(-1);
        for (const uint8_t flag : {0, 1, 0, 0}) {
            crc.Add_Char(flag);
        }
        return crc.Value();
    };
    EXPECT_EQ(Digest(tank), expected(nullptr));
    tank.LinkedUnit = &leader;
    EXPECT_EQ(Digest(tank), expected(&leader));
    EXPECT_NE(expected(&leader), expected(nullptr));
    tank.LinkedUnit = nullptr;
}

// ---- [Units] ----

// Vehicles are read with the other map objects, after the trees, whose
// cells they must not take.
TEST(UnitWorld, VehiclesAreReadAfterTheTerrain)
{
    const ScenarioReadStep* const units = Find_Read_Step("UnitClass::Read_INI");
    ASSERT_NE(units, nullptr);
    EXPECT_EQ(units->Order, 19);
    EXPECT_NE(units->Run, nullptr);
    EXPECT_LT(Find_Read_Step("TerrainClass::Read_INI"), units);
    EXPECT_GT(Find_Read_Step("SmudgeClass::Read_INI"), units);
}

class UnitLinesTest : public UnitTest {
protected:
    void SetUp() override
    {
        UnitTest::SetUp();
        NewINIFormat = 4;
    }
    std::string Cell_Text(int32_t col, int32_t row) const { return ::Cell_Text(World, col, row); }
    void Read(const std::vector<std::string>& lines)
    {
        GameINIClass ini;
        ScenarioLines<UnitClass>::Put(ini, lines);
        UnitClass::Read_INI(ini);
    }
    std::vector<std::string> Written() const { return ScenarioLines<UnitClass>::Written(); }
};

TEST_F(UnitLinesTest, WrittenLinesReadBackTheSame)
{
    const std::vector<std::string> lines = {
        "Azure,TANK,256," + Cell_Text(4, 6) + ",96,Guard,None,100,2,0,1,1,0",
        "Crimson,APC,128," + Cell_Text(6, 6) + ",0,Sleep,None,0,-1,0,-1,0,1",
    };
    Read(lines);
    ASSERT_EQ(Units.Count(), 2);
    EXPECT_EQ(Units[0]->LinkedUnit, Units[1]);
    EXPECT_TRUE(Units[1]->IsLinked);
    EXPECT_EQ(Units[0]->Strength, Tank->Strength);
    EXPECT_EQ(Units[1]->Strength, Apc->Strength / 2);
    EXPECT_EQ(Units[0]->Group, 2);
    EXPECT_TRUE(Units[0]->Veterancy.Is_Veteran());
    // The body and the turret face the line's 256-step facing.
    EXPECT_EQ(Units[0]->BodyFacing.Current().Get_Facing(), 96);
    EXPECT_EQ(Units[0]->FacingC.Current().Get_Facing(), 96);
    EXPECT_EQ(Written(), lines);
}

TEST_F(UnitLinesTest, StrengthIsRoundedAndOldCellNumbersSplit)
{
    NewINIFormat = 3;
    const Cell cell = World.At(4, 6);
    const int32_t number = cell.X + 128 * cell.Y;
    // Within 3 of full is full; 0 is 1.
    const int32_t near_full = (Tank->Strength - 2) * 256 / Tank->Strength + 1;
    Read({"Azure,TANK," + std::to_string(near_full) + "," + std::to_string(number) + ",0,Guard",
          "Azure,TANK,0," + std::to_string(number + 1) + ",0,Guard"});
    ASSERT_EQ(Units.Count(), 2);
    EXPECT_EQ(Units[0]->Get_Cell(), cell);
    EXPECT_EQ(Units[0]->Strength, Tank->Strength);
    EXPECT_EQ(Units[1]->Strength, 1);
    EXPECT_EQ(Units[1]->LinkedUnit, nullptr);
}

// A computer house's vehicle of a game with other players idles; in a
// campaign it takes up the line's mission.
TEST_F(UnitLinesTest, AComputerVehicleOfAMultiplayerGameIdles)
{
    for (const GameType game : {GAME_NORMAL, GAME_SKIRMISH}) {
        SCOPED_TRACE(int(game));
        Session.Type = game;
        Read({"Crimson,TANK,256," + Cell_Text(4, 6) + ",0,Hunt", "Azure,TANK,256," + Cell_Text(6, 6) + ",0,Hunt"});
        Session.Type = GAME_NORMAL;
        ASSERT_EQ(Units.Count(), 2);
        EXPECT_EQ(Units[0]->Mission == MISSION_HUNT, game == GAME_NORMAL);
        EXPECT_EQ(Units[1]->Mission, MISSION_HUNT);
        Delete_All_Units();
    }
}

// Lines from another player's map that make nothing at all.
TEST_F(UnitLinesTest, MalformedLinesAreSkippedWhole)
{
    const std::string at = Cell_Text(4, 6);
    const std::vector<std::string> lines = {
        "",
        "Azure,TANK",
        "Azure,TANK,256," + at + ",0",
        "Nobody,TANK,256," + at + ",0,Guard",
        "Azure,NOTATYPE,256," + at + ",0,Guard",
        "Azure,TANK,full," + at + ",0,Guard",
        "Azure,TANK,256,9999,9999,0,Guard",
        "Azure,TANK,256,-5," + std::to_string(World.At(4, 6).Y) + ",0,Guard",
        "Azure,TANK,256," + at + ",0,Dance",
        "Azure,TANK,256," + at + ",0,Guard,None,x",
    };
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        const int32_t technos = Technos.Count();
        Read({line});
        EXPECT_EQ(Units.Count(), 0);
        EXPECT_EQ(Technos.Count(), technos);
    }
    // Out-of-range numbers are clamped; a follows value past the vehicles
    // links nothing.
    Read({"Azure,TANK,9999," + at + ",300,Guard,None,100000,0,0,77,1,1",
          "Azure,TANK,-4," + Cell_Text(6, 6) + ",0,Guard,None,-9000,0,0,-50,1,1"});
    ASSERT_EQ(Units.Count(), 2);
    EXPECT_EQ(Units[0]->Strength, Tank->Strength);
    EXPECT_EQ(Units[1]->Strength, 1);
    EXPECT_EQ(Units[0]->LinkedUnit, nullptr);
    EXPECT_EQ(Units[1]->LinkedUnit, nullptr);
    EXPECT_GE(Units[1]->Veterancy.Value, -0.25);
}

}  // namespace
