// What each event number needs to hold, tested through a tag's trigger on
// the tiny world; and the reporters that already report to tags.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ai/house.h"
#include "foundation/coord_distance.h"
#include "objects/core/game_flags.h"
#include "objects/core/techno.h"
#include "rules/building_type.h"
#include "rules/house_type.h"
#include "rules/unit_type.h"
#include "rules/warhead_type.h"
#include "scenario/scenario.h"
#include "trigger_fixture.h"
#include "world/test_world.h"

namespace {

// Gives each test two houses with one tank apiece. Azure owns Blue and the triggers that Springs
// builds; Crimson owns Red and serves as the other side.
class EventTable : public TriggerTest {
protected:
    void SetUp() override
    {
        TriggerTest::SetUp();
        Azure = World.House("Azure");
        Crimson = World.House("Crimson");
        Tank = World.Type<UnitTypeClass>("TANK");
        // A failed assertion here stops before the tanks are made from a missing type or house.
        ASSERT_TRUE(Azure && Crimson && Tank);
        Blue = World.Make(Tank, Azure, 4, 6);
        Red = World.Make(Tank, Crimson, 6, 8);
    }
    void TearDown() override
    {
        // The tanks leave before the base class takes down the world they stand in.
        Remove(Blue);
        Remove(Red);
        TriggerTest::TearDown();
    }

    // House counts as a fresh house has them.
    static void Reset(HouseClass& house)
    {
        house.CurUnits = house.CurInfantry = house.CurBuildings = house.CurNavalUnits = house.CurAircraft = 0;
        // -1 means nothing built yet; 0 would be wrong, since it is the index of a real type.
        house.JustBuiltStructure = house.JustBuiltUnit = house.JustBuiltInfantry = house.JustBuiltAircraft = -1;
        house.BuildingsActive.Clear();
        house.Credits = 0;
        house.Power = house.Drain = 0;
        house.UnitScore = {};
        house.BuildingScore = {};
        house.InfantryEnteredBuilding = false;
        house.DiscoveryFlags[0] = house.DiscoveryFlags[1] = false;
    }
    // Whether a tag whose one trigger (Azure's) waits for `event` springs
    // at this report.
    bool Springs(const std::string& event, int32_t reported, ObjectClass* object = nullptr,
                 ObjectClass* source = nullptr)
    {
        // One trigger with one event, hung on a tag of kind 2. The event string is the event
        // number, then 0, then its value, so "12,0,1000" asks for 1000 credits.
        Read(Lines({{"T", "1," + event}}, "G=2,G,T\n"));
        // The result is kept in a variable because the tag is gone once the triggers are cleared.
        // Clearing lets the next call reuse the names T and G.
        const bool sprung = Tag("G")->Spring(reported, object, Cell{0, 0}, false, source);
        Clear_Triggers();
        return sprung;
    }

    HouseClass* Azure = nullptr;
    HouseClass* Crimson = nullptr;
    UnitTypeClass* Tank = nullptr;
    // The test owns the tanks, while the houses and the type are plain pointers obtained from
    // World.
    std::unique_ptr<TechnoClass> Blue;
    std::unique_ptr<TechnoClass> Red;
};

TEST_F(EventTable, EachEventByItsCondition)
{
    // Most house events name a country by its type index, written as text into the event. The
    // attacked-by rows differ: they use the ID of the house itself.
    const std::string azure = std::to_string(HouseTypeClass::From_Name("Azure"));
    const std::string crimson = std::to_string(HouseTypeClass::From_Name("Crimson"));
    // A country without a house in play: its conditions count as met.
    const std::string cobalt = std::to_string(HouseTypeClass::From_Name("Cobalt"));
    ObjectClass* const blue = Blue.get();
    ObjectClass* const red = Red.get();
    // A row without preparation still needs something callable, as calling an empty std::function
    // throws.
    const auto nothing = [] {};
    struct Row {
        const char* Name;
        std::string Event;
        int32_t Reported;
        std::function<void()> Setup;
        ObjectClass* Object;
        ObjectClass* Source;
        bool Holds;
    };
    // Report 8 stands for a general check, on which conditions about the state of the game can
    // hold. Events such as entered, discovered or attacked hold only when their own number is
    // reported. Limits are inclusive: 1000 credits meet both "at least 1000" and "at most 1000".
    // Game time counts 15 frames to a unit, so a value of 4 holds at frame 60 but not at 59.
    const std::vector<Row> rows = {
        {"none never holds", "0,0,0", 8, nothing, nullptr, nullptr, false},
        {"entered by any house", "1,0,-1", 1, nothing, red, nullptr, true},
        {"entered by the house", "1,0," + azure, 1, nothing, blue, nullptr, true},
        {"entered by another house", "1,0," + azure, 1, nothing, red, nullptr, false},
        {"entered, no object", "1,0,-1", 1, nothing, nullptr, nullptr, false},
        {"entered, other report", "1,0,-1", 8, nothing, blue, nullptr, false},
        {"discovered", "4,0,0", 4, nothing, blue, nullptr, true},
        {"discovered, other report", "4,0,0", 6, nothing, blue, nullptr, false},
        {"discovered while placing", "4,0,0", 4, [] { ObjectPlacementActive = true; }, blue, nullptr, false},
        {"any report", "8,0,0", 31, nothing, nullptr, nullptr, true},
        {"no units, none", "9,0," + crimson, 8, nothing, nullptr, nullptr, true},
        {"no units, a vehicle", "9,0," + crimson, 8, [this] { Crimson->CurUnits = 1; }, nullptr, nullptr, false},
        {"no units, aircraft only", "9,0," + crimson, 8, [this] { Crimson->CurAircraft = 3; }, nullptr, nullptr,
         true},
        {"no units, no such house", "9,0," + cobalt, 8, [this] { Crimson->CurUnits = 1; }, nullptr, nullptr, true},
        {"no units, no country", "9,0,99", 8, nothing, nullptr, nullptr, true},
        {"no buildings", "10,0," + crimson, 8, [this] { Crimson->CurUnits = 1; }, nullptr, nullptr, true},
        {"no buildings, one", "10,0," + crimson, 8, [this] { Crimson->CurBuildings = 1; }, nullptr, nullptr,
         false},
        {"nothing left, infantry", "11,0," + crimson, 8, [this] { Crimson->CurInfantry = 1; }, nullptr, nullptr,
         false},
        {"credits at least", "12,0,1000", 8, [this] { Azure->Credits = 1000; }, nullptr, nullptr, true},
        {"credits short", "12,0,1000", 8, [this] { Azure->Credits = 999; }, nullptr, nullptr, false},
        {"credits at most", "52,0,1000", 8, [this] { Azure->Credits = 1000; }, nullptr, nullptr, true},
        {"credits too many", "52,0,1000", 8, [this] { Azure->Credits = 1001; }, nullptr, nullptr, false},
        {"mission timer out", "14,0,0", 8, [] { Scen->MissionTimer.Start(0); }, nullptr, nullptr, true},
        {"mission timer running", "14,0,0", 8, [] { Scen->MissionTimer.Start(100); }, nullptr, nullptr, false},
        {"mission timer stopped", "14,0,0", 8, [] { Scen->MissionTimer = FrameCountdown(); }, nullptr, nullptr,
         false},
        {"no factories, no buildings", "17,0,0", 8, nothing, nullptr, nullptr, true},
        {"built building", "19,0,0", 8, [this] { Azure->JustBuiltStructure = 0; }, nullptr, nullptr, true},
        {"built another building", "19,0,0", 8, [this] { Azure->JustBuiltStructure = 1; }, nullptr, nullptr,
         false},
        {"built nothing, no such type", "19,0,-1", 8, nothing, nullptr, nullptr, false},
        {"built vehicle", "20,0,0", 8, [this] { Azure->JustBuiltUnit = 0; }, nullptr, nullptr, true},
        {"global set", "27,0,3", 8, [] { Scen->Set_Global_Variable(3, true); }, nullptr, nullptr, true},
        {"global clear", "28,0,3", 8, [] { Scen->Set_Global_Variable(3, true); }, nullptr, nullptr, false},
        {"global past the variables", "28,0,50", 8, nothing, nullptr, nullptr, false},
        {"local set", "36,0,2", 8, [] { Scen->Set_Local_Variable(2, true); }, nullptr, nullptr, true},
        {"local clear", "37,0,2", 8, nothing, nullptr, nullptr, true},
        {"destroyed", "29,0,0", 29, nothing, blue, nullptr, true},
        {"low power", "30,0," + azure, 8,
         [this] {
             // Power below drain counts as low; the next row shows that equal amounts do not.
             Azure->Power = 50;
             Azure->Drain = 100;
         },
         nullptr, nullptr, true},
        {"enough power", "30,0," + azure, 8,
         [this] {
             Azure->Power = 100;
             Azure->Drain = 100;
         },
         nullptr, nullptr, false},
        {"owns building type", "32,0,0", 8, [this] { Azure->BuildingsActive.Increment(0); }, nullptr, nullptr, true},
        {"owns none of the type", "32,0,0", 8, nothing, nullptr, nullptr, false},
        {"owns a type past the list", "32,0,9999", 8, nothing, nullptr, nullptr, false},
        {"lacks building type", "57,0,0", 8, nothing, nullptr, nullptr, true},
        {"lacks, owns it", "57,0,0", 8, [this] { Azure->BuildingsActive.Increment(0); }, nullptr, nullptr, false},
        {"selected", "33,0,0", 33, nothing, blue, nullptr, true},
        {"damage bands", "42,0,0", 42, nothing, blue, nullptr, true},
        {"attacked by the house", "44,0," + std::to_string(Crimson->ID), 44, nothing, blue, red, true},
        {"attacked by another house", "44,0," + std::to_string(Azure->ID), 44, nothing, blue, red, false},
        {"attacked by nobody", "44,0," + std::to_string(Crimson->ID), 44, nothing, blue, nullptr, false},
        {"ambient at most", "45,0,50", 8, [] { Scen->AmbientCurrent = 50; }, nullptr, nullptr, true},
        {"ambient above", "45,0,50", 8, [] { Scen->AmbientCurrent = 51; }, nullptr, nullptr, false},
        {"ambient at least", "46,0,50", 8, [] { Scen->AmbientCurrent = 50; }, nullptr, nullptr, true},
        {"game time reached", "47,0,4", 8, [] { GameFrame = 60; }, nullptr, nullptr, true},
        {"game time not yet", "47,0,4", 8, [] { GameFrame = 59; }, nullptr, nullptr, false},
        {"crate anywhere", "50,0,0", 50, nothing, nullptr, nullptr, true},
        {"no naval units", "55,0," + crimson, 8, [this] { Crimson->CurUnits = 2; }, nullptr, nullptr, true},
        {"naval units", "55,0," + crimson, 8, [this] { Crimson->CurNavalUnits = 1; }, nullptr, nullptr, false},
        {"no land units, naval only", "56,0," + crimson, 8,
         [this] {
             // CurUnits includes the naval units, so 2 in all less 2 naval leaves no land unit.
             Crimson->CurUnits = 2;
             Crimson->CurNavalUnits = 2;
         },
         nullptr, nullptr, true},
        {"spy as house, no disguise", "53,0," + crimson, 53, nothing, blue, nullptr, false},
        {"infantry entered a building", "3,0," + crimson, 3, [this] { Crimson->InfantryEnteredBuilding = true; },
         nullptr, nullptr, true},
        {"no infantry entered", "3,0," + crimson, 3, nothing, nullptr, nullptr, false},
        {"entered, other report", "3,0," + crimson, 8, [this] { Crimson->InfantryEnteredBuilding = true; },
         nullptr, nullptr, false},
        {"house discovered", "5,0," + crimson, 8,
         [this] {
             // The player has to be set and the tank marked undiscovered first, so that Revealed
             // counts as a new discovery by the player. The house's flag is then raised by the
             // real path instead of by hand.
             World.Set_Player(Azure);
             Red->IsDiscoveredByPlayer = false;
             Red->Revealed(Azure);
         },
         nullptr, nullptr, true},
        {"house not discovered", "5,0," + crimson, 8, nothing, nullptr, nullptr, false},
        {"buildings lost", "15,0,2", 8, [this] { Azure->BuildingScore.Lost = 2; }, nullptr, nullptr, true},
        {"buildings lost, too few", "15,0,2", 8, [this] { Azure->BuildingScore.Lost = 1; }, nullptr, nullptr,
         false},
        {"units lost by a death", "16,0,1", 8, [this] { Blue->Record_Death(Red.get()); },
         nullptr, nullptr, true},
        {"units lost, none", "16,0,1", 8, nothing, nullptr, nullptr, false},
    };
    for (const Row& row : rows) {
        // Rows leave their changes in the houses, so both start fresh each time. A row that
        // changes another house field needs that field added to Reset.
        Reset(*Azure);
        Reset(*Crimson);
        // Global 3 and local 2 are the only variables the rows set. The mission timer and the
        // ambient light are not put back, so a row that depends on either must set it itself.
        Scen->Set_Global_Variable(3, false);
        Scen->Set_Local_Variable(2, false);
        // The game time rows overwrite the frame counter, which is restored after the check.
        const int32_t frame = GameFrame;
        row.Setup();
        EXPECT_EQ(Springs(row.Event, row.Reported, row.Object, row.Source), row.Holds) << row.Name;
        // Left on, this global would keep later discovery rows from holding.
        ObjectPlacementActive = false;
        GameFrame = frame;
    }
}

TEST_F(EventTable, NearAWaypointReachesFiveCellsAndNoFurther)
{
    // Blue stands in column 4 of the same row, so waypoint 5 is 5 cells off, 5 × 256 = 1280
    // leptons, and waypoint 6 is one cell further.
    Scen->Set_Waypoint(5, World.At(9, 6));
    Scen->Set_Waypoint(6, World.At(10, 6));
    Coordinate five;
    Scen->Get_Waypoint_Coord(five, 5);
    // The exact distance is asserted first, since a difference in height would lengthen it and
    // make the limit test meaningless.
    ASSERT_EQ(Coord_Distance_3D(five, Blue->Center_Coord()), 1280) << "the plain lies flat";
    EXPECT_TRUE(Springs("34,0,5", 34, Blue.get()));
    EXPECT_FALSE(Springs("34,0,6", 34, Blue.get()));
    // Being near is not enough: the report must be 34 as well.
    EXPECT_FALSE(Springs("34,0,5", 8, Blue.get()));
    // A few leptons off, where the distance reads one more.
    const Coordinate at = Blue->Coord;
    // Tries a 9 by 9 square of offsets, -4 to 4 leptons each way, and stops at the first position
    // that measures 1281. Step 0 is (-4, -4) and step 40 the starting point.
    for (int32_t step = 0; step < 81 && Coord_Distance_3D(five, Blue->Coord) != 1281; ++step) {
        Blue->Coord = Coordinate(at.X + step % 9 - 4, at.Y + step / 9 - 4, at.Z);
    }
    // The search can run out without a match, so the distance is checked again, this time from the
    // centre of the tank.
    ASSERT_EQ(Coord_Distance_3D(five, Blue->Center_Coord()), 1281);
    EXPECT_FALSE(Springs("34,0,5", 34, Blue.get()));
    // The tank was moved by writing its coordinate directly, so it is put back before the fixture
    // removes it.
    Blue->Coord = at;
}

// The landed reporters reach real tags: an attack alert springs 6 on every
// tag of the house (two volatile ones both fire, though the first leaves
// the list), damage springs 41 on the object's tag.
TEST_F(EventTable, ReportersReachTheTags)
{
    // Three triggers, each on its own tag: A and B wait for event 6 on volatile tags of kind 0,
    // and D waits for event 41 on a tag of kind 2.
    Read(Lines({{"A", "1,6,0,0"}, {"B", "1,6,0,0"}, {"D", "1,41,0,0"}}, "GA=0,GA,A\nGB=0,GB,B\nGD=2,GD,D\n"));
    Azure->Tags.Add(Tag("GA"));
    Azure->Tags.Add(Tag("GB"));
    Azure->Attacked(Blue.get());
    EXPECT_EQ(Fired(), (std::vector<std::string>{"A", "B"}));
    // Both volatile tags must have left the house. A loop over the list that ignored the first
    // removal would skip the second tag.
    EXPECT_EQ(Azure->Tags.Count(), 0);

    // Emptied so that the next comparison sees just what the damage sets off.
    Fired().clear();
    Red->Attach_Tag(Tag("GD"));
    int32_t damage = 10;
    Red->Take_Damage(damage, 0, World.Type<WarheadTypeClass>("HE"), nullptr, true, false);
    EXPECT_EQ(Fired(), (std::vector<std::string>{"D"}));
    // Detached so that Red no longer holds the tag when the fixture clears up.
    Red->Attach_Tag(nullptr);
}

// A trigger with an event on the house's variable and "any report" fires
// at the house AI's next report once the variable is set.
TEST_F(EventTable, AHouseTagFiresOnceItsVariableIsSet)
{
    Scen->Set_Global_Variable(3, false);
    // The leading 2 is the number of events: 27 with value 3, then 8 with value 0. Both must hold
    // before the trigger fires.
    Read(Lines({{"T", "2,27,0,3,8,0,0"}}, "G=0,G,T\n"));
    Distribute_Tags();
    ASSERT_EQ(Azure->Tags.Count(), 1);
    TagClass* const tag = Azure->Tags[0];
    // Event 8 is met by this report, but the variable is still clear, so the trigger must wait.
    EXPECT_FALSE(tag->Spring(EVENT_ANY));
    Scen->Set_Global_Variable(3, true);
    EXPECT_TRUE(tag->Spring(EVENT_ANY));
    // The fired tag is checked only after dead objects have been deleted, and the tag pointer must
    // not be used from here on.
    Delete_Dead_Objects();
    EXPECT_EQ(Azure->Tags.Count(), 0) << "the volatile tag left its house";
}

}  // namespace
