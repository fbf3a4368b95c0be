// Teams recruiting: who may join, who is taken first, and what comes along.
#include <gtest/gtest.h>

#include <functional>

#include "ai/team_fixture.h"
#include "objects/core/game_flags.h"
#include "objects/core/mission.h"
#include "scenario/scenario.h"
#include "world/test_world.h"

namespace {

class RecruitTest : public TeamFixture {
protected:
    // The team type's gathering waypoint at the map cell.
    void Gather_At(TeamTypeClass* type, const Cell& cell)
    {
        Scen->Set_Waypoint(7, cell);
        type->Waypoint = 7;
    }
};

// Each rule of May_Join refuses on its own: a fresh tank of Azure, placed,
// joins a forming team of Azure unless the row's change breaks one rule.
TEST_F(RecruitTest, MayJoinRefusesByEachRule)
{
    ASSERT_FALSE(Is_Mission_Recruitable(MISSION_AREA_GUARD)) << "the tiny rules make Area Guard unrecruitable";
    TeamTypeClass* const equal = New_Type("EQUALTEAM", 5);
    struct Row {
        const char* Rule;
        std::function<void(TestFoot&, TeamClass&)> Change;
    };
    const Row rows[] = {
        {"accepted", [](TestFoot&, TeamClass&) {}},
        {"1 already in this team", [](TestFoot& foot, TeamClass& team) { ASSERT_TRUE(team.Add(&foot)); }},
        {"2 no strength left", [](TestFoot& foot, TeamClass&) { foot.Strength = 0; }},
        {"2 in limbo", [](TestFoot& foot, TeamClass&) { foot.Remove_From_Map(); }},
        {"2 not active", [](TestFoot& foot, TeamClass&) { foot.IsActive = false; }},
        {"3 another owner", [this](TestFoot& foot, TeamClass&) { foot.Owner = Crimson; }},
        {"4 in radio contact", [this](TestFoot& foot, TeamClass&) {
             foot.Set_Contact_Capacity(1);
             foot.RadioContacts[0] = &Foot(Apc, Azure, 9, 9);
         }},
        {"5 on an unrecruitable mission", [](TestFoot& foot, TeamClass&) { foot.Set_Mission(MISSION_AREA_GUARD); }},
        {"6 not recruitable", [](TestFoot& foot, TeamClass&) { foot.IsRecruitableA = false; }},
        {"7 autocreate, not auto-recruitable", [this](TestFoot& foot, TeamClass&) {
             Type->Autocreate = true;
             foot.IsRecruitableB = false;
         }},
        {"8 in a team of equal priority", [this, equal](TestFoot& foot, TeamClass&) {
             ASSERT_TRUE(Make_Team(equal, Azure)->Add(&foot));
         }},
        {"9 an armed aircraft without ammunition", [](TestFoot& foot, TeamClass&) {
             foot.Kind = RTTI_AIRCRAFT;
             foot.Ammo = 0;
         }},
        {"10 no entry of its type", [this](TestFoot& foot, TeamClass&) { foot.Type = Apc; }},
        {"10 its entry is full", [](TestFoot&, TeamClass& team) { team.EntryCounts[0] = 2; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Rule);
        TeamClass& team = *Make_Team(Type, Azure);
        TestFoot& foot = Foot(Tank, Azure, 4, 4);
        row.Change(foot, team);
        int32_t entry = -1;
        const bool accepted = std::string(row.Rule) == "accepted";
        EXPECT_EQ(team.May_Join(&foot, entry), accepted);
        if (accepted) {
            EXPECT_EQ(entry, 0);
        }
        // What the row changed goes back before the objects go.
        Type->Autocreate = false;
        team.EntryCounts[0] = team.MemberCount;
        foot.Owner = Azure;
        foot.Kind = RTTI_UNIT;
        foot.Type = Tank;
        foot.IsActive = true;
        if (foot.RadioContacts.Length() > 0) {
            foot.RadioContacts[0] = nullptr;
        }
        Clear();
    }
    int32_t entry = -1;
    EXPECT_FALSE(Make_Team(Type, Azure)->May_Join(nullptr, entry));
}

// While a scenario is set up an object in limbo may join.
TEST_F(RecruitTest, LimboCountsDuringSetUp)
{
    TeamClass& team = *Make_Team(Type, Azure);
    TestFoot& foot = Foot(Tank, Azure, -1, 0);
    int32_t entry = -1;
    EXPECT_FALSE(team.May_Join(&foot, entry));
    const ScenarioInitScope setting_up;
    EXPECT_TRUE(team.May_Join(&foot, entry));
}

// A Recruiter team takes the cheaper of a tank of another group 100 leptons
// away (10,000 + 12,800) and one of its own group further off; without
// Recruiter the other group is never looked at.
TEST_F(RecruitTest, OtherGroupsCostExtra)
{
    const ScenarioInitScope setting_up;
    const Cell gather = World.At(10, 10);
    Gather_At(Type, gather);
    Type->Group = 4;
    const struct {
        int32_t OwnDistance;
        bool Recruiter;
        bool OwnTaken;
    } rows[] = {
        {140, true, true},    // 19,600 against 22,800
        {150, true, true},    // 22,500
        {151, true, false},   // 22,801
        {151, false, true},   // the other group is no candidate
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.OwnDistance << (row.Recruiter ? " recruiter" : ""));
        Type->Recruiter = row.Recruiter;
        const Coordinate centre = Centre(gather);
        UnitClass& other = Vehicle_At(Tank, Azure, centre + Coordinate(100, 0, 0), 9);
        UnitClass& own = Vehicle_At(Tank, Azure, centre + Coordinate(0, row.OwnDistance, 0), 4);
        TeamClass& team = *Make_Team(Type, Azure);
        team.Enlist_Member(0);
        ASSERT_EQ(team.MemberCount, 1);
        EXPECT_EQ(team.FirstMember, row.OwnTaken ? &own : &other);
        EXPECT_EQ(team.FirstMember->Group, 4) << "a member takes the team's group";
        Clear();
    }
}

// Squared distances of 400 cells pass 32 bits: the near tank is still the
// nearer.
TEST_F(RecruitTest, FarCandidatesDoNotWrapAround)
{
    const ScenarioInitScope setting_up;
    const Cell gather = World.At(2, 2);
    Gather_At(Type, gather);
    const Coordinate centre = Centre(gather);
    Vehicle_At(Tank, Azure, centre + Coordinate(400 * 256, 400 * 256, 0));
    UnitClass& near = Vehicle_At(Tank, Azure, centre + Coordinate(10 * 256, 10 * 256, 0));
    TeamClass& team = *Make_Team(Type, Azure);
    team.Enlist_Member(0);
    EXPECT_EQ(team.FirstMember, &near);
}

// A tank in a team of equal priority stays there; from a team of lower
// priority it is taken, and the old team loses it.
TEST_F(RecruitTest, OnlyLowerPriorityTeamsLoseMembers)
{
    const ScenarioInitScope setting_up;
    for (const int32_t old_priority : {5, 4}) {
        SCOPED_TRACE(old_priority);
        UnitClass& tank = Vehicle_At(Tank, Azure, Centre(World.At(5, 5)));
        TeamClass& old_team = *Make_Team(New_Type(old_priority == 5 ? "SAMETEAM" : "LOWTEAM", old_priority), Azure);
        ASSERT_TRUE(old_team.Add(&tank));
        TeamClass& team = *Make_Team(Type, Azure);
        team.Enlist_Member(0);
        if (old_priority == 5) {
            EXPECT_EQ(tank.Team, &old_team);
            EXPECT_EQ(team.MemberCount, 0);
        } else {
            EXPECT_EQ(tank.Team, &team);
            EXPECT_EQ(old_team.MemberCount, 0);
            EXPECT_EQ(old_team.EntryCounts[0], 0);
        }
        Clear();
    }
}

// A harvester harvesting is left alone when its mission keeps it; on guard
// it is taken.
TEST_F(RecruitTest, BusyHarvestersAreNeverTaken)
{
    const ScenarioInitScope setting_up;
    Force->Members[0] = {1, Harv};
    MissionControlClass& harvest = MissionControl[MISSION_HARVEST];
    const bool recruitable = harvest.Recruitable;
    harvest.Recruitable = false;
    UnitClass& harvester = Vehicle_At(Harv, Azure, Centre(World.At(5, 5)));
    harvester.Set_Mission(MISSION_HARVEST);
    TeamClass& team = *Make_Team(Type, Azure);
    team.Enlist_Member(0);
    EXPECT_EQ(team.MemberCount, 0);
    harvester.Set_Mission(MISSION_GUARD);
    team.Enlist_Member(0);
    EXPECT_EQ(harvester.Team, &team);
    harvest.Recruitable = recruitable;
}

// An Autocreate team takes objects that may not be auto-recruited only on
// an unload line, or when they are aircraft.
TEST_F(RecruitTest, AutocreateTakesTheUnrecruitableOnUnloadOrAsAircraft)
{
    Type->Autocreate = true;
    ScriptTypeClass* const unload = new ScriptTypeClass("UNLOADSCRIPT");
    unload->Lines[0] = {8, 1};
    unload->LineCount = 1;
    const struct {
        ScriptTypeClass* Script;
        RTTIType Kind;
        bool Joins;
    } rows[] = {
        {Hold, RTTI_UNIT, false},
        {unload, RTTI_UNIT, true},
        {Hold, RTTI_AIRCRAFT, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << (row.Script == unload ? "unload" : "hold") << " " << row.Kind);
        Type->Script = row.Script;
        TeamClass& team = *Make_Team(Type, Azure);
        team.Script->Set_Line(0);
        TestFoot& foot = Foot(Tank, Azure, 4, 4, row.Kind);
        foot.IsRecruitableB = false;
        foot.IsRecruitableA = false;
        int32_t entry = -1;
        EXPECT_EQ(team.May_Join(&foot, entry), row.Joins);
        foot.Kind = RTTI_UNIT;
        Clear();
    }
}

// A recruited transport brings the passengers that fit the task force; the
// one past the entry's count stays aboard without a team.
TEST_F(RecruitTest, TransportsBringTheirPassengers)
{
    const ScenarioInitScope setting_up;
    Force->Members[0] = {1, Apc};
    Force->Members[1] = {2, Rifle};
    Force->MemberCount = 2;
    UnitClass& apc = Vehicle_At(Apc, Azure, Centre(World.At(5, 5)));
    TestFoot* riders[3];
    for (TestFoot*& rider : riders) {
        rider = &Foot(Rifle, Azure, -1, 0, RTTI_INFANTRY);
        apc.Cargo.Attach(rider);
    }
    TeamClass& team = *Make_Team(Type, Azure);
    team.Enlist_Member(0);
    EXPECT_EQ(apc.Team, &team);
    EXPECT_EQ(team.MemberCount, 3);
    EXPECT_EQ(team.EntryCounts[1], 2);
    int32_t without = 0;
    for (const TestFoot* rider : riders) {
        without += rider->Team == nullptr ? 1 : 0;
    }
    EXPECT_EQ(without, 1);
    while (apc.Cargo.Detach_Object() != nullptr) {
    }
}

// The types still wanted: every place of the task force less one per
// member.
TEST_F(RecruitTest, MissingTypesLeaveOutTheMembers)
{
    const ScenarioInitScope setting_up;
    Force->Members[1] = {1, Apc};
    Force->MemberCount = 2;
    TeamClass& team = *Make_Team(Type, Azure);
    ASSERT_TRUE(team.Add(&Vehicle_At(Tank, Azure, Centre(World.At(5, 5)))));
    DynamicVectorClass<TechnoTypeClass*> missing;
    missing.Add(Tank);  // the caller's own entry stays
    team.Missing_Types(missing);
    ASSERT_EQ(missing.Count(), 3);
    EXPECT_EQ(missing[0], Tank);
    EXPECT_EQ(missing[1], Tank);
    EXPECT_EQ(missing[2], Apc);
}

}  // namespace
