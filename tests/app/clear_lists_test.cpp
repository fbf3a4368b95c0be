/*
 * Builds small game worlds, runs the clearing, selection and command-by-name functions on them,
 * and checks the global lists afterwards. The clearing tests fill the registries first, because an
 * empty list would pass for nothing. A probe object placed in the logic list records from its
 * destructor which lists were still filled at that moment, and so turns the order of the steps
 * into something a test can compare. The selection and command tests put entries of their own into
 * global lists and take them out again, since those lists outlive a single test.
 */
#include "app/clear_lists.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ai/house.h"
#include "app/globals.h"
#include "app/setup_rows.h"
#include "app/shell_rows.h"
#include "display/display.h"
#include "display/spotlight.h"
#include "display/tactical.h"
#include "game/command.h"
#include "game/logic.h"
#include "map/objects/fogged_object.h"
#include "map/theater/light_source.h"
#include "objects/core/game_flags.h"
#include "objects/core/target.h"
#include "objects/effects/bullet.h"
#include "objects/effects/rad_site.h"
#include "rules/building_type.h"
#include "objects/units/unit.h"
#include "rules/unit_type.h"
#include "scenario/scenario_file.h"
#include "scenario/tag.h"
#include "world/test_object.h"
#include "world/test_techno.h"
#include "world/test_world.h"

namespace {

// What the lists held when the probe went, which the logic list's step
// deletes: the bullets were gone by then, the houses, terrain objects and
// types not yet.
struct ProbeSeen {
    // Set only by the probe's destructor, so a probe that was never deleted shows as false instead
    // of as a row of plausible zeros.
    bool Gone = false;
    // The logic counter during the deletion. The test expects it above its earlier value here and
    // back at that value once the clearing returns.
    int32_t Counter = 0;
    int32_t Bullets = 0;
    int32_t Houses = 0;
    int32_t Terrains = 0;
    int32_t Types = 0;
};
// A global and not a member, because the test reads it after the probe has been deleted.
ProbeSeen Seen;

class Probe : public TestObject {
public:
    using TestObject::TestObject;
    ~Probe() override
    {
        // The values are matched to the fields by position, so a field added to ProbeSeen must get
        // its value at the same place here.
        Seen = {true, LogicCounter, Bullets.Count(), Houses.Count(), Terrains.Count(), AbstractTypes.Count()};
    }
};

TEST(ClearObjectLists, EmptiesEveryRegistryInOrder)
{
    TestWorld world("battle");
    ASSERT_TRUE(world.Loaded());
    // These checks guard the test itself: with no houses or targets to begin with, the zero counts
    // at the end would prove nothing.
    ASSERT_GT(Houses.Count(), 0);
    ASSERT_GT(TargetIndex.Count, 0);
    // A bullet's Release keeps it: it is deleted all the same.
    new BulletClass();
    // No pointer is kept here or for the bullet above: deleting them is left to the clearing, and
    // the SpotLights and Bullets rows below check the result.
    new SpotLightClass(Coordinate(3000, 3000, 0), 40);
    auto* probe = new Probe(world.Type<UnitTypeClass>("TANK"), world.House("Azure"));
    // Being in the logic list is what gets the probe deleted in that list's step, which fixes the
    // moment its snapshot is taken.
    Logic.Submit(probe);
    ASSERT_GT(Bullets.Count(), 0);
    // Counted before the clearing, so that an equal number in the snapshot means that not one
    // terrain object had gone yet.
    const int32_t terrains = Terrains.Count();
    const int32_t counter = LogicCounter;

    Seen = {};
    Clear_Object_Lists();

    EXPECT_TRUE(Seen.Gone);
    EXPECT_GT(Seen.Counter, counter);
    EXPECT_EQ(Seen.Bullets, 0);
    EXPECT_GT(Seen.Houses, 0);
    EXPECT_EQ(Seen.Terrains, terrains);
    EXPECT_GT(Seen.Types, 0);
    EXPECT_EQ(LogicCounter, counter);

    // The counts are copied when this table is built, so it has to stand after the clearing. The
    // names serve only to tell which list a failure belongs to.
    const std::vector<std::pair<const char*, int32_t>> counts = {
        {"Objects", Objects.Count()},       {"TargetIndex", TargetIndex.Count},
        {"Technos", Technos.Count()},       {"Bullets", Bullets.Count()},
        {"Logic", Logic.Count()},           {"Tags", Tags.Count()},
        {"Triggers", Triggers.Count()},     {"Tubes", Tubes.Count()},
        {"Overlays", Overlays.Count()},     {"Factories", Factories.Count()},
        {"SideHeap", SideHeap.Count()},     {"Teams", Teams.Count()},
        {"Houses", Houses.Count()},         {"AnimList", AnimList.Count()},
        {"Scripts", Scripts.Count()},       {"RadSites", RadSites.Count()},
        {"LightSources", LightSources.Count()}, {"FoggedObjects", FoggedObjects.Count()},
        {"Terrains", Terrains.Count()},     {"AbstractTypes", AbstractTypes.Count()},
        {"DeadObjects", DeadObjects.Count()}, {"SpotLights", SpotLights.Count()},
    };
    for (const auto& [name, count] : counts) {
        EXPECT_EQ(count, 0) << name;
    }
    EXPECT_EQ(TacticalMap, nullptr);
}

// A started game cleared with the game flag down (before a game starts, or
// after one ended): every object goes once, and neither the logic list nor
// a layer keeps one; a second clearing finds nothing.
TEST(ClearObjectLists, ClearsAStartedSkirmishOutsideAGame)
{
    for (const char* map : {"tiny", "battle"}) {
        SCOPED_TRACE(map);
        // Built anew in each round, so the second map does not start from what clearing the first
        // one left.
        TestWorld world = TestWorld::Start_Skirmish(map, 2);
        ASSERT_TRUE(world.Loaded()) << world.Error();
        ASSERT_GT(Units.Count(), 0);
        ASSERT_GT(Logic.Count(), 0);
        GameActive = false;
        // The second pass runs on lists that are already empty, where an entry left behind by the
        // first pass would be met again.
        for (int32_t pass = 0; pass < 2; ++pass) {
            Clear_Scenario();
            EXPECT_EQ(Objects.Count(), 0) << pass;
            EXPECT_EQ(Units.Count(), 0) << pass;
            EXPECT_EQ(Logic.Count(), 0) << pass;
            for (int32_t layer = 0; layer < LAYER_COUNT; ++layer) {
                EXPECT_EQ(DisplayClass::Layer[layer].Count(), 0) << "layer " << layer;
            }
        }
    }
}

TEST(ClearObjectLists, LeavesTheListsOfLaterOwners)
{
    std::vector<std::string> rows;
    for (const RowOwner& row : Missing_Setup_Rows()) {
        rows.push_back(std::string(row.Row) + ": " + row.Owner);
    }
    // The whole list is compared, order included. Giving one of these rows a function, adding a
    // row or renaming an owner changes the result, and this list must then change with it.
    EXPECT_EQ(rows, (std::vector<std::string>{
                        "Side_Artwork: Interface artwork, frames, map-selection engine; UI art pack",
                        "Sidebar_Refresh: Power bar, sidebar, cameo clicks, sidebar drawing",
                        "Speech_Side: Speech, music themes, audio content",
                        "Clear_Electric_Bolts: Waves and screen effect lines",
                        "Clear_Line_Trails: Waves and screen effect lines",
                        "Clear_Laser_Drawings: Waves and screen effect lines",
                    }));
}

// Fixture for picking one object out of the current selection. The objects belong to the test
// body, while CurrentObjects holds bare pointers to them.
class BestSelectedTest : public ::testing::Test {
protected:
    // The weapon the armed kinds answer for is the second slot's: the
    // primary-only types of the world get it there too.
    BestSelectedTest() : World("battle")
    {
        for (const char* id : {"TANK", "TURRET"}) {
            TechnoTypeClass* type = Kind(id);
            // Copies the first weapon slot into the second, without which these two types would
            // have nothing there to answer with.
            type->Weapons[1] = type->Weapons[0];
        }
    }
    // The locals of the test body are already destroyed when this runs, so the list is emptied
    // before another test can read it.
    ~BestSelectedTest() override { CurrentObjects.Clear(); }

    // Looks among the unit types first and then among the building types, so a test can name
    // either kind. An id found in neither gives null.
    TechnoTypeClass* Kind(const char* id)
    {
        TechnoTypeClass* kind = World.Type<UnitTypeClass>(id);
        return kind != nullptr ? kind : World.Type<BuildingTypeClass>(id);
    }

    // The caller must keep the returned pointer for as long as the selection is used, as it is the
    // object's owner. Objects enter the selection in the order of the calls.
    std::unique_ptr<TechnoClass> Select(const char* type, int32_t col, int32_t row)
    {
        auto made = World.Make(Kind(type), World.House("Azure"), col, row);
        CurrentObjects.Add(made.get());
        return made;
    }

    TestWorld World;
};

TEST_F(BestSelectedTest, ArmedVehicleBeatsNearerBuildingAndUnarmedVehicle)
{
    // Measured from cell (10, 24), the tank is 6 cells away, the turret 2 and the MCV 1. The tank
    // is still expected, so distance counts only after kind and weapon.
    auto tank = Select("TANK", 10, 30);
    auto turret = Select("TURRET", 12, 24);
    auto mcv = Select("MCV", 11, 24);
    const Cell near = World.At(10, 24);
    ASSERT_TRUE(turret->Has_Weapon());
    ASSERT_FALSE(mcv->Has_Weapon());
    EXPECT_EQ(Best_Selected_Object(nullptr, &near), tank.get());
    // The place to measure from can be an object instead of a cell. With neither given there is no
    // answer, even though three objects are selected.
    EXPECT_EQ(Best_Selected_Object(mcv.get(), nullptr), tank.get());
    EXPECT_EQ(Best_Selected_Object(nullptr, nullptr), nullptr);

    // Without the tank the building wins over the vehicle without a weapon;
    // an inactive entry counts for nothing.
    CurrentObjects.Delete_Item(tank.get());
    // The turret at 2 cells beats the MCV at 1 because it is armed; once it is inactive, only the
    // MCV is left to choose.
    EXPECT_EQ(Best_Selected_Object(nullptr, &near), turret.get());
    turret->IsActive = false;
    EXPECT_EQ(Best_Selected_Object(nullptr, &near), mcv.get());
    turret->IsActive = true;
}

TEST_F(BestSelectedTest, NearestAmongEqualsOverMapWideDistances)
{
    // The far tank is selected first, so simply taking the first entry would give the wrong
    // answer.
    auto far = Select("TANK", 10, 24);
    auto near = Select("TANK", 14, 24);
    // The coordinates are overwritten directly further down, without moving the tanks, so the real
    // ones are kept here and put back before the tanks are destroyed.
    const Coordinate far_at = far->Coord;
    const Coordinate near_at = near->Coord;
    // Squares past 32 bits: 70,000 leptons wrap below 40,000 there.
    far->Coord = Coordinate(128 + 70000, 128, 0);
    near->Coord = Coordinate(128 + 40000, 128, 0);
    // Checks the numbers themselves: 70,000 squared is 4,900,000,000, which wraps to 605,032,704
    // in 32 bits, while 40,000 squared is 1,600,000,000 and fits. A 32-bit comparison would
    // therefore pick the far tank.
    ASSERT_LT(uint32_t(uint64_t(70000) * 70000), uint32_t(uint64_t(40000) * 40000));
    const Cell origin(0, 0);
    EXPECT_EQ(Best_Selected_Object(nullptr, &origin), near.get());
    far->Coord = far_at;
    near->Coord = near_at;
}

// A command that writes its name and key into the test's log. It holds only a reference, so the
// log must outlive it.
struct NamedCommand : CommandClass {
    NamedCommand(const char* name, std::vector<std::string>& log) : Name(name), Log(log) {}
    const char* Get_Name() const override { return Name; }
    void Execute(int32_t key) const override { Log.push_back(std::string(Name) + "/" + std::to_string(key)); }
    const char* Name;
    std::vector<std::string>& Log;
};

TEST(ExecuteCommandByName, RunsTheFirstCommandOfThatExactName)
{
    std::vector<std::string> log;
    NamedCommand up("SidebarUp", log);
    NamedCommand again("SidebarUp", log);
    NamedCommand down("SidebarDown", log);
    Commands.Add(&up);
    Commands.Add(&again);
    Commands.Add(&down);
    // The first call goes through the shell's table and the second calls the function directly;
    // both must reach the same registry.
    ShellRows.Execute_Command_By_Name("SidebarUp");
    Execute_Command_By_Name("SidebarDown");
    Execute_Command_By_Name("sidebarup");
    Execute_Command_By_Name(nullptr);
    // One SidebarUp entry means the second command of that name did not run. The lower-case name
    // and the null name added nothing, and the key passed on is 0.
    EXPECT_EQ(log, (std::vector<std::string>{"SidebarUp/0", "SidebarDown/0"}));
    // Counted from the end, because the registry may already hold other commands.
    EXPECT_EQ(&up, Commands[Commands.Count() - 3]);
    // The commands are locals whose addresses are in the registry, so they must leave it before
    // this scope ends.
    Commands.Delete_Item(&up);
    Commands.Delete_Item(&again);
    Commands.Delete_Item(&down);
}

}  // namespace
