// Teams moving as one body: the gathering point and front member, moving
// to a target, engaging it, the line target and what dropping it does.
#include <gtest/gtest.h>

#include "ai/script_action.h"
#include "ai/team_fixture.h"
#include "map/cell.h"
#include "map/map.h"
#include "objects/core/detach.h"
#include "objects/core/game_flags.h"
#include "scenario/scenario.h"
#include "rules/aircraft_type.h"
#include "rules/rules.h"
#include "world/test_world.h"

namespace {

class MoveTest : public TeamFixture {
protected:
    // A team under way on a line, its members all joined.
    TeamClass& Under_Way(std::initializer_list<FootClass*> members)
    {
        TeamClass& team = *Make_Team(Type, Azure);
        for (FootClass* member : members) {
            EXPECT_TRUE(team.Add(member));
            member->HasJoined = true;
        }
        team.IsUnderWay = true;
        team.LineDone = false;
        return team;
    }
    // The map cell `dx` cells east of the object's own.
    CellClass* East_Of(const ObjectClass& object, int32_t dx) const
    {
        const Cell at = object.Get_Cell();
        return TheMap[Cell(at.X + dx, at.Y)];
    }
};

// A member in the air strays twice as far from the target as one on the
// ground before it is sent on.
TEST_F(MoveTest, AirMembersStrayTwiceAsFar)
{
    ASSERT_EQ(Rules->Stray, 512);
    const struct {
        int32_t Height;
        int32_t Cells;
        bool Sent;
    } rows[] = {
        {0, 2, false},    // 512: not past the stray distance
        {0, 3, true},     // 768
        {256, 3, false},  // 809 in the air, against 1,024
        {256, 5, true},   // 1,305
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "height " << row.Height << ", " << row.Cells << " cells");
        TestFoot& member = Foot(Tank, Azure, 6, 10);
        member.Set_Height(row.Height);
        ASSERT_EQ(member.In_Air(), row.Height > 0);
        TeamClass& team = Under_Way({&member});
        team.GatherPoint = &member;
        team.EngageTarget = East_Of(member, row.Cells);
        team.Move_To_Target();
        EXPECT_EQ(member.Destination == team.EngageTarget, row.Sent);
        EXPECT_EQ(team.LineDone, !row.Sent) << "the line ends once nobody is on the way";
        member.Set_Height(0);
        Clear();
    }
}

// An Aggressive team lets a member with a target fight on; the others, and
// every member of a team that is not Aggressive, are sent to the target.
TEST_F(MoveTest, AggressiveMembersKeepFighting)
{
    const struct {
        bool Aggressive;
        bool HasTarget;
        bool Sent;
    } rows[] = {{true, true, false}, {true, false, true}, {false, true, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.Aggressive << row.HasTarget);
        Type->Aggressive = row.Aggressive;
        TestFoot& member = Foot(Tank, Azure, 6, 10);
        TestFoot& enemy = Foot(Tank, Crimson, 7, 10);
        if (row.HasTarget) {
            member.Target = &enemy;
        }
        TeamClass& team = Under_Way({&member});
        team.GatherPoint = &member;
        team.EngageTarget = East_Of(member, 6);
        team.Move_To_Target();
        EXPECT_EQ(member.Destination == team.EngageTarget, row.Sent);
        EXPECT_EQ(team.LineDone, !row.Sent) << "a member left to fight is not on the way";
        member.Target = nullptr;
        Clear();
    }
}

// A target cell outside the local area marks the team as leaving the map
// and clears every destination at once; a cell inside takes the mark back
// and leaves the destinations alone.
TEST_F(MoveTest, TargetsOutsideTheLocalAreaLeaveTheMap)
{
    CellClass* outside = nullptr;
    for (int32_t col = -1; col > -20 && outside == nullptr; --col) {
        CellClass* const cell = TheMap[World.At(col, col)];
        if (!TheMap.Cell_In_Local_Area(*cell, true)) {
            outside = cell;
        }
    }
    ASSERT_NE(outside, nullptr);
    TestFoot& first = Foot(Tank, Azure, 6, 10);
    TestFoot& second = Foot(Tank, Azure, 8, 10);
    TeamClass& team = Under_Way({&first, &second});
    CellClass* const inside = East_Of(first, 4);
    ASSERT_TRUE(TheMap.Cell_In_Local_Area(*inside, true));
    first.Assign_Destination(inside, true);
    second.Assign_Destination(inside, true);

    team.Assign_Mission_Target(outside);
    EXPECT_TRUE(team.IsLeavingMap);
    EXPECT_EQ(team.LineTarget, outside);
    EXPECT_EQ(team.EngageTarget, outside);
    EXPECT_EQ(first.Destination, nullptr);
    EXPECT_EQ(second.Destination, nullptr);

    first.Assign_Destination(inside, true);
    team.Assign_Mission_Target(inside);
    EXPECT_FALSE(team.IsLeavingMap);
    EXPECT_EQ(team.EngageTarget, inside) << "the engaged target followed the old line target";
    EXPECT_EQ(first.Destination, inside);
}

// A new line target sends the members that were after the old one back to
// guard; Clear_Targets drops every target and marks the members.
TEST_F(MoveTest, ChangingTheLineTargetCallsMembersOff)
{
    TestFoot& member = Foot(Tank, Azure, 6, 10);
    TestFoot& enemy = Foot(Tank, Crimson, 9, 10);
    TeamClass& team = Under_Way({&member});
    team.Assign_Mission_Target(&enemy);
    member.Assign_Target(&enemy);
    ASSERT_EQ(member.Target, &enemy);

    team.Clear_Targets();
    EXPECT_EQ(team.LineTarget, nullptr);
    EXPECT_EQ(team.EngageTarget, nullptr);
    EXPECT_EQ(member.Target, nullptr);
    EXPECT_EQ(member.MissionQueue, MISSION_GUARD);
    EXPECT_TRUE(member.HasGivenUpTarget);
}

// A target that leaves the game is dropped from the team, and the attack
// line ends on the next call.
TEST_F(MoveTest, AKilledTargetEndsTheAttack)
{
    TestFoot& member = Foot(Tank, Azure, 6, 10);
    TestFoot& enemy = Foot(Tank, Crimson, 9, 10);
    TeamClass& team = Under_Way({&member});
    team.Assign_Mission_Target(&enemy);
    team.Engage_Target();
    EXPECT_FALSE(team.LineDone);
    EXPECT_EQ(member.Target, &enemy);
    EXPECT_EQ(member.MissionQueue, MISSION_ATTACK);

    Detach_This_From_All(&enemy, true);
    EXPECT_EQ(team.LineTarget, nullptr);
    EXPECT_EQ(team.EngageTarget, nullptr);
    team.Engage_Target();
    EXPECT_TRUE(team.LineDone);
}

// Gathering: a member that strayed without a destination is sent back (the
// call answers false), one already on its way is left alone, one near the
// point stands guard.
TEST_F(MoveTest, GatheringSendsStrayedMembersBack)
{
    TestFoot& near = Foot(Tank, Azure, 6, 10);
    TestFoot& far = Foot(Tank, Azure, 14, 10);
    TeamClass& team = Under_Way({&near, &far});
    team.GatherPoint = TheMap[near.Get_Cell()];
    EXPECT_FALSE(team.Gather_At_Point());
    EXPECT_NE(far.Destination, nullptr);
    EXPECT_EQ(far.MissionQueue, MISSION_MOVE);
    EXPECT_EQ(near.MissionQueue, MISSION_GUARD);
    EXPECT_EQ(near.Destination, nullptr);
    EXPECT_TRUE(team.Gather_At_Point()) << "the strayed member is on its way";
}

// Damage to a member: a forming team regroups at any hit; a team under way
// only when its type is Annoyance, and never for a hit by one of its own or
// by what it already engages; a Suicide team never.
TEST_F(MoveTest, HitsMakeAnnoyedTeamsRegroup)
{
    TestFoot& member = Foot(Tank, Azure, 6, 10);
    TestFoot& mate = Foot(Tank, Azure, 7, 10);
    TestFoot& enemy = Foot(Tank, Crimson, 12, 10);
    const struct {
        const char* Case;
        bool UnderWay;
        bool Annoyance;
        bool Suicide;
        TechnoClass* Source;
        bool Engaged;
        bool Regroups;
    } rows[] = {
        {"forming", false, false, false, &enemy, false, true},
        {"under way", true, false, false, &enemy, false, false},
        {"annoyed", true, true, false, &enemy, false, true},
        {"hit by a member", true, true, false, &mate, false, false},
        {"hit by its target", true, true, false, &enemy, true, false},
        {"suicide", false, true, true, &enemy, false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Case);
        Type->Annoyance = row.Annoyance;
        Type->Suicide = row.Suicide;
        TeamClass& team = Under_Way({&member, &mate});
        team.IsUnderWay = row.UnderWay;
        team.GatherPoint = &member;
        team.EngageTarget = row.Engaged ? &enemy : nullptr;
        team.Member_Damaged(&member, 1, row.Source);
        EXPECT_EQ(team.NeedsRegroup, row.Regroups);
        EXPECT_EQ(team.GatherPoint == nullptr, row.Regroups);
        team.Release_All();
        Made.pop_back();
        delete &team;
    }
}

// With GuardSlower a slow member (the rifleman's Speed of 4 scales to 10)
// counts twice in the centre; the tank counts once.
TEST_F(MoveTest, GuardSlowerCountsSlowMembersTwice)
{
    Force->Members[1] = {1, Rifle};
    Force->MemberCount = 2;
    TestFoot& tank = Foot(Tank, Azure, 2, 10);
    TestFoot& rifle = Foot(Rifle, Azure, 14, 10, RTTI_INFANTRY);
    ASSERT_FALSE(tank.Is_Guard_Weighted());
    ASSERT_TRUE(rifle.Is_Guard_Weighted());
    ASSERT_TRUE(tank.IsSightEnabled && rifle.IsSightEnabled);
    const Coordinate a = tank.Center_Coord();
    const Coordinate b = rifle.Center_Coord();
    for (const bool slower : {false, true}) {
        SCOPED_TRACE(slower);
        Type->GuardSlower = slower;
        TeamClass& team = Under_Way({&tank, &rifle});
        const int32_t n = slower ? 3 : 2;
        const int32_t w = slower ? 2 : 1;
        CellClass* const expected = TheMap.Cell_At_Coord(Coordinate((a.X + b.X * w) / n, (a.Y + b.Y * w) / n, 0));
        AbstractClass* gather = nullptr;
        FootClass* front = nullptr;
        team.Update_Gather_Point(gather, front);
        EXPECT_EQ(gather, expected);
        Made.pop_back();
        team.Release_All();
        delete &team;
    }
}

// The front member is the one nearest the target, even with a member 400
// cells off, whose squared distance passes 32 bits.
TEST_F(MoveTest, TheFrontMemberIsTheNearestFarOrNot)
{
    const ScenarioInitScope setting_up;
    TestFoot& far = Foot(Tank, Azure, -1, 0);
    TestFoot& near = Foot(Tank, Azure, -1, 0);
    CellClass* const target = TheMap[World.At(10, 10)];
    near.Coord = target->Center_Coord() + Coordinate(512, 0, 0);
    far.Coord = target->Center_Coord() + Coordinate(400 * 256, 400 * 256, 0);
    for (TestFoot* member : {&far, &near}) {
        member->IsSightEnabled = true;
    }
    TeamClass& team = Under_Way({&far, &near});
    team.EngageTarget = target;
    AbstractClass* gather = nullptr;
    FootClass* front = nullptr;
    team.Update_Gather_Point(gather, front);
    EXPECT_EQ(front, &near);
}

// Following: the gathering point is the nearest allied vehicle outside the
// team (not an enemy nearer still, not a member), the front member the
// list head.
TEST_F(MoveTest, FollowingTakesTheNearestAllyOutsideTheTeam)
{
    ScriptTypeClass* const follow = new ScriptTypeClass("FOLLOWSCRIPT");
    follow->Lines[0] = {10, 0};
    follow->LineCount = 1;
    Type->Script = follow;
    auto place = [this](HouseClass* house, int32_t col) {
        UnitClass* const unit = World.Make_Unit(Tank, house, col, 10).release();
        Vehicles.push_back(unit);
        return unit;
    };
    UnitClass* const head = place(Azure, 4);
    UnitClass* const mate = place(Azure, 5);
    place(Crimson, 6);
    UnitClass* const ally = place(Azure, 8);
    place(Azure, 12);
    TeamClass& team = *Make_Team(Type, Azure);
    ASSERT_TRUE(team.Add(mate));
    ASSERT_TRUE(team.Add(head));
    team.Script->Set_Line(0);
    ASSERT_EQ(team.FirstMember, head);
    AbstractClass* gather = nullptr;
    FootClass* front = nullptr;
    team.Update_Gather_Point(gather, front);
    EXPECT_EQ(gather, ally);
    EXPECT_EQ(front, head);
}

// ---- What aircraft, reinforcements and team types ask of a team ----

// The leader is the best-rated member that acts for the team (joined, on
// the map); ties keep list order; with none acting, the list head.
TEST_F(MoveTest, TheLeaderIsTheBestRatedActingMember)
{
    Force->Members[0] = {2, Tank};
    Force->Members[1] = {1, Apc};
    Force->MemberCount = 2;
    const int32_t tank_rating = Tank->LeadershipRating;
    const int32_t apc_rating = Apc->LeadershipRating;
    Tank->LeadershipRating = 2;
    Apc->LeadershipRating = 5;
    TeamClass& empty = *Make_Team(Type, Azure);
    EXPECT_EQ(empty.Find_Leader(), nullptr);

    TestFoot& apc = Foot(Apc, Azure, 4, 4);
    TestFoot& tank1 = Foot(Tank, Azure, 5, 4);
    TestFoot& tank2 = Foot(Tank, Azure, 6, 4);
    TeamClass& team = *Make_Team(Type, Azure);
    for (FootClass* member : {static_cast<FootClass*>(&apc), static_cast<FootClass*>(&tank1),
                              static_cast<FootClass*>(&tank2)}) {
        ASSERT_TRUE(team.Add(member));
        member->HasJoined = false;  // the first to come joins at once
    }
    FootClass* const head = team.FirstMember;
    FootClass* const first_tank = head == &apc ? head->NextTeamMember : head;
    EXPECT_EQ(team.Find_Leader(), head) << "nobody has joined";
    tank1.HasJoined = tank2.HasJoined = true;
    EXPECT_EQ(team.Find_Leader(), first_tank) << "equal ratings keep list order";
    apc.HasJoined = true;
    EXPECT_EQ(team.Find_Leader(), &apc);
    apc.Remove_From_Map();
    EXPECT_EQ(team.Find_Leader(), first_tank) << "a member off the map does not lead";
    Tank->LeadershipRating = tank_rating;
    Apc->LeadershipRating = apc_rating;
}

TEST_F(MoveTest, ATeamLeavesTheMapOnlyOnAMoveToAWaypointOutside)
{
    const Cell inside = World.At(10, 10);
    const Cell outside(inside.X + 200, inside.Y + 200);
    const struct {
        const char* Name;
        bool UnderWay;
        int32_t Action;
        bool Outside;
        bool Leaving;
    } rows[] = {
        {"move to a waypoint outside", true, SCRIPT_MOVE_TO_WAYPOINT, true, true},
        {"move to a waypoint inside", true, SCRIPT_MOVE_TO_WAYPOINT, false, false},
        {"not yet under way", false, SCRIPT_MOVE_TO_WAYPOINT, true, false},
        {"attack a waypoint outside", true, SCRIPT_ATTACK_WAYPOINT, true, false},
    };
    ScriptTypeClass* const move = new ScriptTypeClass("LEAVESCRIPT");
    move->LineCount = 1;
    Type->Script = move;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        move->Lines[0] = {row.Action, 7};
        Scen->Set_Waypoint(7, row.Outside ? outside : inside);
        TeamClass& team = *Make_Team(Type, Azure);
        team.Script->Set_Line(0);
        team.IsUnderWay = row.UnderWay;
        EXPECT_EQ(team.Is_Leaving_Map(), row.Leaving);
        Clear();
    }
}

TEST_F(MoveTest, MembersEnterTheMapAndTakeTheTeamsFlagWord)
{
    TeamClass& team = *Make_Team(Type, Azure);
    EXPECT_TRUE(team.All_Members_Entered()) << "an empty team";
    TestFoot& one = Foot(Tank, Azure, 4, 4);
    TestFoot& two = Foot(Tank, Azure, 5, 4);
    ASSERT_TRUE(team.Add(&one));
    ASSERT_TRUE(team.Add(&two));
    one.IsSightEnabled = true;
    two.IsSightEnabled = false;
    EXPECT_FALSE(team.All_Members_Entered());
    two.IsSightEnabled = true;
    EXPECT_TRUE(team.All_Members_Entered());
    team.Set_Members_FlagWord(7);
    EXPECT_EQ(one.FlashCount, 7);
    EXPECT_EQ(two.FlashCount, 7);
}

// Airlift: an aircraft type with room for passengers in the task force.
TEST_F(MoveTest, AnAirliftNeedsAnAircraftWithRoom)
{
    AircraftTypeClass jet("TEAMJET");
    const struct {
        const char* Name;
        bool Jet;
        int32_t Room;
        bool Airlift;
    } rows[] = {
        {"tanks only", false, 0, false},
        {"an aircraft without room", true, 0, false},
        {"an aircraft with room", true, 3, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        jet.Passengers = row.Room;
        Force->Members[1] = {1, row.Jet ? &jet : nullptr};
        Force->MemberCount = row.Jet ? 2 : 1;
        EXPECT_EQ(Make_Team(Type, Azure)->Has_Airlift(), row.Airlift);
        Clear();
    }
    Force->MemberCount = 1;
    Force->Members[1] = {};
    Type->TaskForce = nullptr;
    EXPECT_FALSE(Make_Team(Type, Azure)->Has_Airlift()) << "no task force";
    Type->TaskForce = Force;
}

}  // namespace
