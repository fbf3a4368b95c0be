// The script lines of a team, actions 30 to 58: the single effects, the
// self-destruct passes, facing, loading and the truck swap, the building
// lines and their choice of building, scouting, gathering away from a base,
// the super weapon lines and the storm rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ai/house.h"
#include "ai/script_action.h"
#include "ai/super.h"
#include "ai/super_fire_rows.h"
#include "ai/team_script_rows.h"
#include "app/globals.h"
#include "map/cell.h"
#include "map/map.h"
#include "objects/effects/anim.h"
#include "objects/units/building.h"
#include "rules/building_type.h"
#include "rules/house_type.h"
#include "rules/rules.h"
#include "rules/super_weapon_type.h"
#include "scenario/scenario.h"
#include "team_fixture.h"
#include "world/test_world.h"

namespace {

// A foot object that loses at most 40 strength a hit (none when immune),
// counting the hits and what dealt them.
class HitCounter : public TestFoot {
public:
    using TestFoot::TestFoot;
    DamageResultType Take_Damage(int32_t& damage, int32_t, WarheadTypeClass* warhead, TechnoClass* source,
                                 bool forced, bool) override
    {
        ++Hits;
        AsAsked = AsAsked && warhead == Rules->C4Warhead && source == nullptr && forced && damage == Strength;
        damage = Immune ? 0 : std::min(damage, 40);
        Strength -= damage;
        return DamageResultType(0);
    }
    int32_t Hits = 0;
    bool Immune = false;
    bool AsAsked = true;
};

// The plain world of the team fixture with a team of Azure whose script
// lines the tests run by hand. Members are linked into the team directly,
// joined, so that only the line decides what happens.
class TeamScript2Test : public TeamFixture {
protected:
    void SetUp() override
    {
        TeamFixture::SetUp();
        Power = World.Type<BuildingTypeClass>("POWER");
        Boat = World.Type<UnitTypeClass>("BOAT");
        ASSERT_TRUE(Power && Boat);
        Type->Owner = Azure;
        Team = Make_Team(Type, Azure);
        Team->IsUnderWay = true;
        Weather = SuperFireRows;
        Azure->Enemy = -1;
        Crimson->Enemy = -1;
    }
    void TearDown() override
    {
        TeamFixture::TearDown();
        for (auto& building : Built) {
            if (!building->InLimbo) {
                building->Remove_From_Map();
            }
        }
        Built.clear();
        SuperFireRows = Weather;
    }

    template <class T>
    T& Join(T& member)
    {
        member.Team = Team;
        member.NextTeamMember = Team->FirstMember;
        member.HasJoined = true;
        Team->FirstMember = &member;
        if (member.Techno_Type_Class() == Tank) {
            ++Team->EntryCounts[0];
        }
        ++Team->MemberCount;
        return member;
    }
    UnitClass& Tank_At(int32_t col, int32_t row)
    {
        Vehicles.push_back(World.Make_Unit(Tank, Azure, col, row).release());
        return Join(*Vehicles.back());
    }
    BuildingClass* Building(HouseClass* house, int32_t col, int32_t row)
    {
        Built.push_back(World.Make(Power, house, col, row));
        return static_cast<BuildingClass*>(Built.back().get());
    }
    // The line's frame; true when the line ended.
    bool Run(int32_t action, int32_t argument, bool new_line = true)
    {
        Team->LineDone = false;
        Team->Execute_Script_Line({action, argument}, new_line);
        return Team->LineDone;
    }
    int32_t Choice(int32_t method) const { return (method << 16) | BuildingTypeRegistry.Index_Of(Power); }
    static Coordinate Centre_Of(const AbstractClass* object) { return object->Center_Coord(); }
    static int32_t Cell_Distance(const Cell& a, const Cell& b) { return std::max(std::abs(a.X - b.X), std::abs(a.Y - b.Y)); }

    BuildingTypeClass* Power = nullptr;
    UnitTypeClass* Boat = nullptr;
    TeamClass* Team = nullptr;
    std::vector<std::unique_ptr<TechnoClass>> Built;
    SuperFireRowTable Weather;
};

// The effects that end on their first frame, each on what it changes.
TEST_F(TeamScript2Test, SingleEffectsEndAtOnce)
{
    UnitClass& tank = Tank_At(4, 4);
    Type->Owner = Crimson;
    Crimson->AIState = 0;
    EXPECT_TRUE(Run(SCRIPT_HOUSE_AI_STATE, 0));
    EXPECT_EQ(Crimson->AIState, 4) << "the team type's house";
    EXPECT_EQ(Azure->AIState, 0);

    bool value = true;
    Scen->Set_Global_Variable(3, true);
    EXPECT_TRUE(Run(SCRIPT_CLEAR_GLOBAL, 3));
    ASSERT_TRUE(Scen->Get_Global_Variable(3, value));
    EXPECT_FALSE(value);
    EXPECT_TRUE(Run(SCRIPT_SET_LOCAL, 5));
    ASSERT_TRUE(Scen->Get_Local_Variable(5, value));
    EXPECT_TRUE(value);
    EXPECT_TRUE(Run(SCRIPT_CLEAR_LOCAL, 5));
    ASSERT_TRUE(Scen->Get_Local_Variable(5, value));
    EXPECT_FALSE(value);

    EXPECT_TRUE(Run(SCRIPT_SUCCESS, 0));
    EXPECT_TRUE(Team->IsSuccess);
    EXPECT_TRUE(Run(SCRIPT_SET_FLAGS, 0x1234));
    EXPECT_EQ(tank.FlashCount, 0x1234);
    EXPECT_TRUE(Run(SCRIPT_SET_FLAGS, 7, false));
    EXPECT_EQ(tank.FlashCount, 0x1234) << "first frame only";


    auto rifle = std::make_unique<InfantryClass>(Rifle, Azure);
    ASSERT_TRUE(World.Place(*rifle, 6, 6));
    ASSERT_FALSE(Rifle->Fearless);
    rifle->Fear = 300;
    Join(*rifle);
    EXPECT_TRUE(Run(SCRIPT_CALM, 0)) << "vehicles stay as they are";
    EXPECT_EQ(rifle->Fear, 0);
    Team->Remove(rifle.get());
    rifle->Remove_From_Map();

    const int32_t anims = AnimList.Count();
    EXPECT_TRUE(Run(SCRIPT_PLAY_ANIM, AnimTypeRegistry.Count()));
    EXPECT_EQ(AnimList.Count(), anims) << "an index outside the registry";
    ASSERT_GT(AnimTypeRegistry.Count(), 0);
    EXPECT_TRUE(Run(SCRIPT_PLAY_ANIM, (2 << 16) | 0));
    EXPECT_EQ(AnimList.Count(), anims + 1);
    EXPECT_EQ(AnimList[AnimList.Count() - 1]->Center_Coord(), tank.Center_Coord()) << "glued to the member";
}

// Every pass hits each member still standing with its whole strength; the
// passes go on while one loses strength, so a member that survives a hit
// is hit again, one off the map never, and an immune one ends the passes.
TEST_F(TeamScript2Test, SelfDestructPassesUntilNothingIsHit)
{
    auto tough = std::make_unique<HitCounter>(Tank, Azure);
    auto immune = std::make_unique<HitCounter>(Tank, Azure);
    auto away = std::make_unique<HitCounter>(Tank, Azure);
    for (HitCounter* foot : {tough.get(), immune.get(), away.get()}) {
        foot->Init();
        Join(*foot);
    }
    tough->Strength = 100;
    immune->Immune = true;
    ASSERT_TRUE(World.Place(*tough, 4, 4));
    ASSERT_TRUE(World.Place(*immune, 6, 4));
    EXPECT_TRUE(Run(SCRIPT_SELF_DESTRUCT, 0));
    EXPECT_EQ(tough->Hits, 3) << "100, 60, 20";
    EXPECT_EQ(tough->Strength, 0);
    EXPECT_EQ(immune->Hits, 4) << "the fourth pass lowers nothing";
    EXPECT_EQ(away->Hits, 0) << "in limbo";
    EXPECT_TRUE(tough->AsAsked && immune->AsAsked);
    Team->Release_All();
    tough->Remove_From_Map();
    immune->Remove_From_Map();
}

// A standing member turns to the argument's eighth of a turn, taken on the
// 16-bit angle (9 is 1, -1 is 7); the line waits while one moves.
TEST_F(TeamScript2Test, FaceTurnsStandingMembersByEighths)
{
    UnitClass& tank = Tank_At(4, 4);
    const struct {
        int32_t Argument;
        int32_t Raw;
    } cases[] = {{0, 0}, {1, 8192}, {9, 8192}, {7, 57344}, {-1, 57344}, {4, 32768}};
    for (const auto& c : cases) {
        tank.BodyFacing.Set_Immediate(DirStruct(c.Raw + 4096));
        EXPECT_TRUE(Run(SCRIPT_FACE, c.Argument)) << c.Argument;
        EXPECT_EQ(tank.BodyFacing.Desired().Raw, c.Raw) << c.Argument;
    }

    TestFoot& mover = Join(Foot(Tank, Azure, 8, 8));
    mover.Loco().Destination = Coordinate(1, 1, 0);
    EXPECT_FALSE(Run(SCRIPT_FACE, 2)) << "a member is on the move";
    mover.Loco().Destination = Coordinate();
    EXPECT_TRUE(Run(SCRIPT_FACE, 2, false));
}

// The line waits while a member's type has room left; the truck lines swap
// the vehicle types of the two trucks in place and leave others alone.
TEST_F(TeamScript2Test, LoadingWaitAndTruckSwap)
{
    Join(Vehicle_At(Tank, Azure, Centre(World.At(4, 4))));
    EXPECT_TRUE(Run(SCRIPT_WAIT_UNTIL_LOADED, 0)) << "no room anywhere";
    UnitClass& apc = Join(Vehicle_At(Apc, Azure, Centre(World.At(6, 4))));
    ASSERT_GT(Apc->Passengers, 0);
    EXPECT_FALSE(Run(SCRIPT_WAIT_UNTIL_LOADED, 0));
    std::vector<std::unique_ptr<TestFoot>> riders;
    while (apc.Cargo.Total_Size() < Apc->Passengers && riders.size() < 20) {
        riders.push_back(std::make_unique<TestFoot>(Rifle, Azure, RTTI_INFANTRY));
        apc.Cargo.Attach(riders.back().get());
    }
    EXPECT_TRUE(Run(SCRIPT_WAIT_UNTIL_LOADED, 0));
    while (apc.Cargo.Count > 0) {
        apc.Cargo.Detach_Object();
    }

    UnitTypeClass* const empty = UnitTypeClass::Find_Or_Make("TRUCKA");
    UnitTypeClass* const full = UnitTypeClass::Find_Or_Make("TRUCKB");
    empty->Locomotor = full->Locomotor = Tank->Locomotor;
    UnitClass& truck = Join(Vehicle_At(full, Azure, Centre(World.At(8, 4))));
    EXPECT_TRUE(Run(SCRIPT_TRUCK_UNLOADED, 0));
    EXPECT_EQ(truck.Type, empty);
    EXPECT_EQ(apc.Type, Apc);
    EXPECT_TRUE(Run(SCRIPT_TRUCK_UNLOADED, 0));
    EXPECT_EQ(truck.Type, empty) << "already empty";
    EXPECT_TRUE(Run(SCRIPT_TRUCK_LOADED, 0));
    EXPECT_EQ(truck.Type, full);
}

// The building lines end at once without a building to go for: none of
// the type, a house without enemy when only the enemy counts, no cell the
// list head can reach, or a type index past the registry (mended: it was
// taken unchecked).
TEST_F(TeamScript2Test, BuildingLinesEndWithoutABuilding)
{
    UnitClass& tank = Tank_At(4, 4);
    Type->OnlyTargetHouseEnemy = true;
    EXPECT_TRUE(Run(SCRIPT_ATTACK_BUILDING, Choice(2))) << "no building of the type";
    BuildingClass* const power = Building(Crimson, 12, 12);
    EXPECT_TRUE(Run(SCRIPT_ATTACK_BUILDING, Choice(2))) << "no enemy house";
    EXPECT_EQ(Team->LineTarget, nullptr);
    Azure->Enemy = Crimson->ID;
    EXPECT_FALSE(Run(SCRIPT_ATTACK_BUILDING, Choice(2)));
    EXPECT_EQ(Team->LineTarget, power);
    Team->Assign_Mission_Target(nullptr);

    for (const int32_t action : {SCRIPT_ATTACK_BUILDING, SCRIPT_MOVE_TO_BUILDING, SCRIPT_MOVE_TO_OWN_BUILDING,
                                 SCRIPT_CHRONO_TO_BUILDING}) {
        EXPECT_TRUE(Run(action, BuildingTypeRegistry.Count())) << action;
        EXPECT_TRUE(Run(action, 0xFFFF)) << action;
        EXPECT_EQ(Team->LineTarget, nullptr) << action;
    }

    EXPECT_FALSE(Run(SCRIPT_MOVE_TO_BUILDING, Choice(2)));
    ASSERT_NE(Team->LineTarget, nullptr);
    EXPECT_EQ(Team->LineTarget->Get_RTTI(), RTTI_CELL);
    EXPECT_LE(Cell_Distance(Cell_Of(Centre_Of(Team->LineTarget)), power->Get_Cell()), 3);
    Team->Assign_Mission_Target(nullptr);

    // A boat finds no water near the building.
    Team->Remove(&tank);
    Join(Vehicle_At(Boat, Azure, Centre(World.At(4, 4))));
    EXPECT_TRUE(Run(SCRIPT_MOVE_TO_BUILDING, Choice(2)));
    EXPECT_EQ(Team->LineTarget, nullptr);
    EXPECT_TRUE(Run(SCRIPT_MOVE_TO_OWN_BUILDING, Choice(2))) << "no building of its own";
}

// The scores of the four methods, ties to the first listed, the houses that
// count, and a leader far enough that the squared distances pass 32 bits
// (mended: they were formed in 32 bits).
TEST_F(TeamScript2Test, FindBuildingByMethod)
{
    UnitClass& leader = Vehicle_At(Tank, Azure, Centre(World.At(2, 2)));
    BuildingClass* const near = Building(Crimson, 4, 4);
    BuildingClass* const far = Building(Crimson, 14, 14);
    BuildingClass* const middle = Building(Crimson, 9, 9);
    const auto region = [](const BuildingClass* b) { return MapClass::Region_Index(b->Get_Cell()); };
    ASSERT_NE(region(near), region(far));
    ASSERT_NE(region(middle), region(far));
    ASSERT_NE(region(near), region(middle));
    std::fill(std::begin(Azure->RegionValues), std::end(Azure->RegionValues), 0);
    Azure->RegionValues[region(far)] = 50;
    Azure->RegionValues[region(middle)] = -5;

    const struct {
        int32_t Method;
        BuildingClass* Expected;
    } cases[] = {{0, middle}, {1, far}, {2, near}, {3, far}};
    for (const auto& c : cases) {
        EXPECT_EQ(TeamClass::Find_Building(Power, nullptr, &leader, c.Method, false), c.Expected) << c.Method;
    }
    EXPECT_EQ(TeamClass::Find_Building(Power, nullptr, &leader, 4, false), nullptr) << "no such method";

    // Equal region values: the first listed of the equals.
    Azure->RegionValues[region(far)] = 0;
    Azure->RegionValues[region(middle)] = 0;
    EXPECT_EQ(TeamClass::Find_Building(Power, nullptr, &leader, 0, false), near);
    EXPECT_EQ(TeamClass::Find_Building(Power, nullptr, &leader, 1, false), near);

    // An ally's building counts only as the preferred house's or a passive
    // country's; preferred_only keeps to the preferred house.
    BuildingClass* const own = Building(Azure, 3, 12);
    EXPECT_NE(TeamClass::Find_Building(Power, nullptr, &leader, 2, false), own) << "the leader's own house";
    EXPECT_EQ(TeamClass::Find_Building(Power, Azure, &leader, 2, true), own);
    EXPECT_EQ(TeamClass::Find_Building(Power, Crimson, &leader, 3, true), far);
    EXPECT_EQ(TeamClass::Find_Building(Power, Azure, &leader, 3, true), own);
    Azure->Type->MultiplayPassive = true;
    EXPECT_EQ(TeamClass::Find_Own_Building(Power, &leader, 2), own);
    Azure->Type->MultiplayPassive = false;

    // From far off the map the nearest is still the nearest.
    leader.Coord = Coordinate(near->Center_Coord().X + 190000, near->Center_Coord().Y + 190000, 0);
    EXPECT_EQ(TeamClass::Find_Building(Power, nullptr, &leader, 2, false), far);
    EXPECT_EQ(TeamClass::Find_Building(Power, nullptr, &leader, 3, false), near);
}

// Scouting picks an unscouted house and one of its buildings; a house with
// none is marked at once; once the leader stops the house is marked; with
// every house scouted the line ends without a target.
TEST_F(TeamScript2Test, ScoutMarksTheHousesItFinds)
{
    Tank_At(4, 4);
    const auto scouted = [this](const HouseClass* house) {
        for (int32_t i = 0; i < Azure->Scouts.Count(); ++i) {
            if (Azure->Scouts[i].House == house) {
                return Azure->Scouts[i].IsScouted;
            }
        }
        ADD_FAILURE() << "not listed";
        return false;
    };
    ASSERT_FALSE(scouted(Crimson));
    for (int32_t i = 0; i < Azure->Scouts.Count(); ++i) {
        Azure->Scouts[i].IsScouted = Azure->Scouts[i].House != Crimson;
    }
    EXPECT_TRUE(Run(SCRIPT_SCOUT, 0)) << "Crimson has no building";
    EXPECT_TRUE(scouted(Crimson));
    EXPECT_EQ(Team->ScoutHouse, nullptr);
    EXPECT_EQ(Team->LineTarget, nullptr);
    EXPECT_TRUE(Run(SCRIPT_SCOUT, 0)) << "every house scouted";
    EXPECT_EQ(Team->LineTarget, nullptr);

    for (int32_t i = 0; i < Azure->Scouts.Count(); ++i) {
        Azure->Scouts[i].IsScouted = Azure->Scouts[i].House != Crimson;
    }
    BuildingClass* const power = Building(Crimson, 14, 14);
    EXPECT_FALSE(Run(SCRIPT_SCOUT, 0)) << "a target was chosen";
    EXPECT_EQ(Team->ScoutHouse, Crimson);
    ASSERT_NE(Team->LineTarget, nullptr);
    EXPECT_LE(Cell_Distance(Cell_Of(Centre_Of(Team->LineTarget)), power->Get_Cell()), 3);
    EXPECT_FALSE(scouted(Crimson));
    Team->FirstMember->Assign_Mission(MISSION_GUARD, false);
    Team->FirstMember->Mission = MISSION_GUARD;
    EXPECT_TRUE(Run(SCRIPT_SCOUT, 0, false));
    EXPECT_TRUE(scouted(Crimson)) << "the leader has stopped";
    EXPECT_EQ(Team->ScoutHouse, nullptr);
}

// Gathering lies the safe distance from one base centre towards the other;
// without an enemy, or with an enemy whose base centre is zero, gathering at
// the enemy ends at once.
TEST_F(TeamScript2Test, GatherAwayFromABase)
{
    Tank_At(10, 16);
    const int32_t safe = Rules->AISafeDistance;
    Rules->AISafeDistance = 4;
    const Cell middle = World.At(10, 10);
    Azure->BaseCenter = Centre(Cell(middle.X - 8, middle.Y));
    Crimson->BaseCenter = Centre(middle);
    EXPECT_TRUE(Run(SCRIPT_GATHER_AT_ENEMY, 0)) << "no enemy";
    Azure->Enemy = Crimson->ID;
    Crimson->BaseCenter = Coordinate();
    EXPECT_TRUE(Run(SCRIPT_GATHER_AT_ENEMY, 0)) << "the enemy has no base centre";
    EXPECT_EQ(Team->LineTarget, nullptr);

    Crimson->BaseCenter = Centre(middle);
    EXPECT_FALSE(Run(SCRIPT_GATHER_AT_ENEMY, 0));
    ASSERT_NE(Team->LineTarget, nullptr);
    EXPECT_LE(Cell_Distance(Cell_Of(Centre_Of(Team->LineTarget)), Cell(middle.X - 4, middle.Y)), 1);
    Team->Assign_Mission_Target(nullptr);
    EXPECT_FALSE(Run(SCRIPT_GATHER_AT_BASE, 0));
    ASSERT_NE(Team->LineTarget, nullptr);
    EXPECT_LE(Cell_Distance(Cell_Of(Centre_Of(Team->LineTarget)), Cell(middle.X - 4, middle.Y)), 1);
    Rules->AISafeDistance = safe;
}

// The house's supers for the super weapon lines, each of a type of its
// own kind, in the given order; the house's own come back afterwards.
class SuperLines : public TeamScript2Test {
protected:
    void SetUp() override
    {
        TeamScript2Test::SetUp();
        for (int32_t i = 0; i < Azure->Supers.Count(); ++i) {
            Kept.push_back(Azure->Supers[i]);
        }
        Azure->Supers.Clear();
    }
    void TearDown() override
    {
        Azure->Supers.Clear();
        for (SuperClass* super : Kept) {
            Azure->Supers.Add(super);
        }
        Mine.clear();
        Types.clear();
        TeamScript2Test::TearDown();
    }
    void Give(const std::vector<SuperWeaponKind>& kinds)
    {
        Azure->Supers.Clear();
        Mine.clear();
        for (const SuperWeaponKind kind : kinds) {
            Types.push_back(std::make_unique<SuperWeaponTypeClass>(("SUPER" + std::to_string(Types.size())).c_str()));
            Types.back()->Type = kind;
            Types.back()->RechargeTime = 100;
            // The warp fires on the sphere's charge.
            Types.back()->PreClick = kind == SUPER_CHRONO_SPHERE;
            Types.back()->PostClick = kind == SUPER_CHRONO_WARP;
            Types.back()->PreDependent = kind == SUPER_CHRONO_WARP ? SUPER_CHRONO_SPHERE : SUPER_NONE;
            Mine.push_back(std::make_unique<SuperClass>(Types.back().get(), Azure));
            Mine.back()->IsPresent = true;
            Mine.back()->IsReady = true;
            Mine.back()->RechargeTimer.Start(0);
            Azure->Supers.Add(Mine.back().get());
        }
    }
    SuperClass& Of_Kind(SuperWeaponKind kind)
    {
        for (auto& super : Mine) {
            if (super->Type->Type == kind) {
                return *super;
            }
        }
        throw std::logic_error("no super of the kind");
    }
    // The kinds whose supers are no longer ready, in kind order.
    std::vector<int32_t> Spent() const
    {
        std::vector<int32_t> kinds;
        for (int32_t kind = 0; kind < SUPER_KIND_COUNT; ++kind) {
            for (const auto& super : Mine) {
                if (super->Type->Type == kind && !super->IsReady) {
                    kinds.push_back(kind);
                }
            }
        }
        return kinds;
    }

    std::vector<SuperClass*> Kept;
    std::vector<std::unique_ptr<SuperWeaponTypeClass>> Types;
    std::vector<std::unique_ptr<SuperClass>> Mine;
};

// Each line fires the supers of its kinds, whatever their place in the
// house's list (mended: the kind number was taken as the place).
TEST_F(SuperLines, FireByKindInAndOutOfKindOrder)
{
    Tank_At(4, 4);
    Azure->Enemy = Crimson->ID;
    BuildingClass* const power = Building(Crimson, 14, 14);
    Team->GatherPoint = Team->FirstMember;
    const Cell gather = Team->FirstMember->Get_Cell();
    const std::vector<std::vector<SuperWeaponKind>> orders = {
        {SUPER_MULTI_MISSILE, SUPER_IRON_CURTAIN, SUPER_LIGHTNING_STORM, SUPER_CHRONO_SPHERE, SUPER_CHRONO_WARP},
        {SUPER_CHRONO_WARP, SUPER_CHRONO_SPHERE, SUPER_LIGHTNING_STORM, SUPER_IRON_CURTAIN, SUPER_MULTI_MISSILE},
    };
    for (const auto& order : orders) {
        const std::string what = order[0] == SUPER_MULTI_MISSILE ? "kind order" : "reversed";
        Give(order);
        EXPECT_TRUE(Run(SCRIPT_IRON_CURTAIN, 0)) << what;
        EXPECT_EQ(Spent(), std::vector<int32_t>{SUPER_IRON_CURTAIN}) << what;

        // The sphere takes the gathering cell and the warp, fired on the
        // sphere's charge, takes it over; the building is the target.
        Give(order);
        Team->Assign_Mission_Target(nullptr);
        EXPECT_TRUE(Run(SCRIPT_CHRONO_TO_BUILDING, Choice(2))) << what;
        EXPECT_EQ(Spent(), std::vector<int32_t>{SUPER_CHRONO_SPHERE}) << what;
        EXPECT_EQ(Of_Kind(SUPER_CHRONO_SPHERE).ChronoMapCell, gather) << what;
        EXPECT_EQ(Of_Kind(SUPER_CHRONO_WARP).ChronoMapCell, gather) << what;
        EXPECT_EQ(Team->LineTarget, power) << what;
    }

    // No target: nothing fires and the line ends.
    Give(orders[0]);
    Type->OnlyTargetHouseEnemy = true;
    Azure->Enemy = -1;
    EXPECT_TRUE(Run(SCRIPT_CHRONO_TO_BUILDING, Choice(2)));
    EXPECT_TRUE(Spent().empty());
}

// A super not ready holds the line while it is present and charged past
// the rules' share (a recharge time of 0 or less counts as charged,
// mended: it was divided by); a missing one ends the line.
TEST_F(SuperLines, WaitingForACharge)
{
    Tank_At(4, 4);
    const float share = Rules->AIMinorSuperReadyPercent;
    Rules->AIMinorSuperReadyPercent = 0.5f;
    const struct {
        const char* What;
        bool Present;
        int32_t Recharge;
        int32_t Left;
        bool Waits;
    } cases[] = {
        {"just started", true, 100, 100, false}, {"half way", true, 100, 50, true},
        {"nearly", true, 100, 10, true},         {"not owned", false, 100, 10, false},
        {"no recharge time", true, 0, 0, true},  {"negative recharge time", true, -5, 7, true},
    };
    for (const auto& c : cases) {
        Give({SUPER_IRON_CURTAIN, SUPER_CHRONO_SPHERE, SUPER_CHRONO_WARP});
        for (auto& super : Mine) {
            super->IsReady = false;
            super->IsPresent = c.Present;
            super->Type->RechargeTime = c.Recharge;
            super->RechargeTimer.Started = -1;
            super->RechargeTimer.Duration = c.Left;
        }
        for (const int32_t action : {SCRIPT_IRON_CURTAIN, SCRIPT_CHRONO_TO_QUARRY}) {
            EXPECT_EQ(Run(action, 1), !c.Waits) << c.What << " " << action;
        }
    }
    Give({SUPER_IRON_CURTAIN, SUPER_CHRONO_SPHERE});
    EXPECT_TRUE(Run(SCRIPT_CHRONO_TO_QUARRY, 1)) << "no chrono warp";
    EXPECT_TRUE(Spent().empty());
    Give({SUPER_CHRONO_SPHERE, SUPER_CHRONO_WARP});
    EXPECT_TRUE(Run(SCRIPT_IRON_CURTAIN, 0)) << "no iron curtain";
    EXPECT_TRUE(Spent().empty());
    Rules->AIMinorSuperReadyPercent = share;
}

// The storm lines end at once, calling the weather through the super
// weapons' rows: a start (at a random cell, for no house) only while no
// storm rages, a stop only while one does; with the rows off nothing
// happens.
TEST_F(TeamScript2Test, StormLinesGoThroughTheirRows)
{
    Tank_At(4, 4);
    SuperFireRows = {};
    EXPECT_TRUE(Run(SCRIPT_LIGHTNING_STORM, 300));
    EXPECT_TRUE(Run(SCRIPT_STOP_LIGHTNING_STORM, 0));

    static std::vector<std::string> calls;
    static bool raging = false;
    calls.clear();
    SuperFireRows.LightningStorm_Start = [](int32_t duration, int32_t deferment, Cell cell, HouseClass* owner) {
        calls.push_back("start " + std::to_string(duration) + " " + std::to_string(deferment) + " " +
                        std::to_string(cell.X) + "," + std::to_string(cell.Y) + (owner == nullptr ? "" : " owned"));
    };
    SuperFireRows.LightningStorm_Is_Active = []() { return raging; };
    SuperFireRows.LightningStorm_Request_Stop = []() {
        calls.push_back("stop");
        return true;
    };
    for (const bool active : {false, true}) {
        raging = active;
        EXPECT_TRUE(Run(SCRIPT_LIGHTNING_STORM, 300));
        EXPECT_TRUE(Run(SCRIPT_STOP_LIGHTNING_STORM, 0));
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"start 300 " + std::to_string(Rules->LightningDeferment) + " 0,0",
                                               "stop"}));
}

}  // namespace
