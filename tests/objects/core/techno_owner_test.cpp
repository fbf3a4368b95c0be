// A combat object passing to another house on the tiny world: what the old
// and new owners book and in which order, the threat moved between the
// houses' regional records, the objects that aimed at it, the limbo form,
// and the steps other work carries out.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ai/house.h"
#include "app/globals.h"
#include "map/cell.h"
#include "map/map.h"
#include "objects/core/mission_type.h"
#include "objects/core/techno.h"
#include "objects/core/techno_damage.h"
#include "objects/core/techno_misc_rows.h"
#include "objects/core/techno_owner_rows.h"
#include "objects/core/techno_sight_rows.h"
#include "rules/building_type.h"
#include "rules/house_type.h"
#include "rules/unit_type.h"
#include "world/test_techno.h"
#include "world/test_world.h"

namespace {

std::vector<std::string>& Trace()
{
    static std::vector<std::string> trace;
    return trace;
}

std::string Name(const HouseClass* house) { return house != nullptr ? house->Type->IniName : "none"; }

// Every step another part carries out, recorded with the owner the techno
// has at that moment.
class TechnoOwnerTest : public ::testing::Test {
protected:
    TechnoOwnerTest()
    {
        Trace().clear();
        TechnoOwnerRows.Planning_Forget = [](TechnoClass& t) { Trace().push_back("plans forget " + Name(t.Owner)); };
        TechnoOwnerRows.Book_Transfer = [](TechnoClass&, HouseClass& from, HouseClass& to, int32_t value) {
            Trace().push_back("transfer " + Name(&from) + ">" + Name(&to) + " " + std::to_string(value));
        };
        TechnoSightRows.Object_Removed = [](HouseClass& h, TechnoClass&) { Trace().push_back("out of " + Name(&h)); };
        TechnoSightRows.Object_Added = [](HouseClass& h, TechnoClass&, bool flag) {
            Trace().push_back("into " + Name(&h) + (flag ? " 1" : " 0"));
        };
        TechnoSightRows.Radar_Remove_Record = [](TechnoClass& t, int32_t, int32_t) {
            Trace().push_back("radar off " + Name(t.Owner));
        };
        TechnoSightRows.Radar_Add_Record = [](TechnoClass& t, int32_t, int32_t) {
            Trace().push_back("radar on " + Name(t.Owner));
        };
        TechnoDamageRows.Book_Kill = [](TechnoClass& t, TechnoClass* killer, int32_t) {
            Trace().push_back(std::string("loss of ") + Name(t.Owner) + (killer == nullptr ? "" : " by killer"));
        };
        TechnoMiscRows.Next_Planned_Order = [](TechnoClass& t, bool first, bool second) {
            Trace().push_back("plan " + std::to_string(first) + std::to_string(second) + " " + Name(t.Owner));
        };
        Tank->ThreatPosed = 40;
    }
    ~TechnoOwnerTest() override
    {
        TechnoOwnerRows = SavedOwner;
        TechnoSightRows = SavedSight;
        TechnoDamageRows = SavedDamage;
        TechnoMiscRows = SavedMisc;
    }

    const TechnoOwnerStepRows SavedOwner = TechnoOwnerRows;
    const TechnoSightStepRows SavedSight = TechnoSightRows;
    const TechnoDamageStepRows SavedDamage = TechnoDamageRows;
    const TechnoMiscStepRows SavedMisc = TechnoMiscRows;

    // The bookkeeping of a move from Azure to Crimson, in its order.
    std::vector<std::string> Books_Moved() const
    {
        return {
            "plans forget Azure",
            "out of Azure",
            "loss of Azure",
            "transfer Azure>Crimson " + std::to_string(Tank->Cost_Of(Azure)),
            "into Crimson 1",
        };
    }

    TestWorld World{"tiny"};
    HouseClass* Azure = World.House("Azure");
    HouseClass* Crimson = World.House("Crimson");
    UnitTypeClass* Tank = World.Type<UnitTypeClass>("TANK");
};

TEST_F(TechnoOwnerTest, TransferBookedInOrder)
{
    auto tank = World.Make(Tank, Azure, 4, 4);
    auto aimer = World.Make(Tank, Crimson, 6, 4);
    auto bystander = World.Make(Tank, Crimson, 8, 4);
    const Cell cell = tank->Get_Cell();
    ASSERT_EQ(MapClass::Region_Value(cell, Crimson), 40);
    const int32_t azure_region = MapClass::Region_Value(cell, Azure);
    tank->Assign_Target(bystander.get());
    aimer->Assign_Target(tank.get());
    aimer->Mission = MISSION_ATTACK;
    aimer->SuspendedMission = MISSION_GUARD;
    const int32_t azure_units = Azure->CurUnits;
    const int32_t crimson_units = Crimson->CurUnits;
    Azure->Tracking_Add(tank.get());
    Trace().clear();

    EXPECT_TRUE(tank->Change_Owner(Crimson, false));

    std::vector<std::string> expected = Books_Moved();
    expected.insert(expected.end(), {"plan 01 Crimson", "radar off Crimson", "radar on Crimson"});
    EXPECT_EQ(Trace(), expected);
    EXPECT_EQ(tank->Owner, Crimson);
    EXPECT_EQ(tank->Target, nullptr);
    // Tracking moved with it.
    EXPECT_EQ(Azure->CurUnits, azure_units);
    EXPECT_EQ(Crimson->CurUnits, crimson_units + 1);
    EXPECT_EQ(Crimson->UnitsOwned.Value(Tank->Get_Heap_ID()), 1);
    // The threat is withdrawn from the old enemies' records and posed to
    // the new ones'.
    EXPECT_EQ(MapClass::Region_Value(cell, Crimson), 0);
    EXPECT_EQ(MapClass::Region_Value(cell, Azure), azure_region + 40);
    EXPECT_EQ(tank->ThreatContribution, 40);
    // Whoever aimed at it goes back to what it did before.
    EXPECT_EQ(aimer->Target, nullptr);
    EXPECT_EQ(aimer->Mission, MISSION_GUARD);
    EXPECT_TRUE(tank->IsRadarTracked);
}

// A mobile techno's threat is booked in the region of the cell it last
// occupied, not the one under it.
TEST_F(TechnoOwnerTest, MobileThreatMovesInItsLastCell)
{
    TestFoot tank(Tank, Azure);
    tank.Init();
    ASSERT_TRUE(World.Place(tank, 4, 4));
    const Cell here = tank.Get_Cell();
    const Cell last = World.At(12, 4);
    ASSERT_NE(MapClass::Region_Index(here), MapClass::Region_Index(last));
    tank.LastCell = last;
    // Posted there when it last moved.
    tank.ThreatContribution = 40;
    TheMap[last]->Notify_Houses(Azure->ID, 40);
    const int32_t crimson_here = MapClass::Region_Value(here, Crimson);
    const int32_t crimson_last = MapClass::Region_Value(last, Crimson);
    const int32_t azure_last = MapClass::Region_Value(last, Azure);

    EXPECT_TRUE(tank.TechnoClass::Change_Owner(Crimson, true));

    EXPECT_EQ(MapClass::Region_Value(here, Crimson), crimson_here);
    EXPECT_EQ(MapClass::Region_Value(last, Crimson), crimson_last - 40);
    EXPECT_EQ(MapClass::Region_Value(last, Azure), azure_last + 40);
    tank.Remove_From_Map();
}

// In limbo it only drops its target and changes its books: no display, no
// threat, no new orders, no radar.
TEST_F(TechnoOwnerTest, InLimboOnlyTheBooksMove)
{
    auto tank = World.Make(Tank, Azure, 4, 4);
    auto other = World.Make(Tank, Crimson, 8, 4);
    const Cell cell = tank->Get_Cell();
    ASSERT_TRUE(tank->Remove_From_Map());
    tank->ThreatContribution = 40;
    tank->Assign_Target(other.get());
    Trace().clear();

    EXPECT_TRUE(tank->Change_Owner(Crimson, false));

    EXPECT_EQ(Trace(), Books_Moved());
    EXPECT_EQ(tank->Owner, Crimson);
    EXPECT_EQ(tank->Target, nullptr);
    EXPECT_EQ(tank->ThreatContribution, 40);
    EXPECT_EQ(MapClass::Region_Value(cell, Crimson), 0) << "withdrawn when it left the map, not again";
}

TEST_F(TechnoOwnerTest, SameOwnerChangesNothing)
{
    auto tank = World.Make(Tank, Azure, 4, 4);
    auto other = World.Make(Tank, Crimson, 8, 4);
    tank->Assign_Target(other.get());
    const int32_t units = Azure->CurUnits;
    Trace().clear();

    EXPECT_FALSE(tank->Change_Owner(Azure, false));

    EXPECT_TRUE(Trace().empty());
    EXPECT_EQ(tank->Target, other.get());
    EXPECT_EQ(Azure->CurUnits, units);
}

// A vehicle rolling out of its weapons factory keeps the orders that take
// it out of the door.
TEST_F(TechnoOwnerTest, LeavingTheWeaponsFactoryKeepsItsOrders)
{
    auto* const factory_type = World.Type<BuildingTypeClass>("FACTORY");
    ASSERT_NE(factory_type, nullptr);
    ASSERT_TRUE(factory_type->WeaponsFactory);
    auto factory = World.Make(factory_type, Azure, 10, 10);
    auto tank = World.Make(Tank, Azure, 4, 4);
    tank->Set_Contact_Capacity(1);
    tank->RadioContacts[0] = factory.get();
    Trace().clear();

    EXPECT_TRUE(tank->Change_Owner(Crimson, false));

    EXPECT_EQ(std::count(Trace().begin(), Trace().end(), "plan 01 Crimson"), 0);
    tank->RadioContacts[0] = nullptr;
}

TEST(TechnoOwnerRows, StepsStillMissing)
{
    std::vector<std::string> missing;
    for (const RowOwner& row : Techno_Owner_Missing_Rows()) {
        missing.push_back(std::string(row.Row) + ": " + row.Owner);
    }
    EXPECT_EQ(missing, (std::vector<std::string>{
                           "Planning_Forget: Command bar, credits counter, planning model and building plans",
                       }));
}

}  // namespace
