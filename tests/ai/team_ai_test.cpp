// A team's frame on the tiny world: its strength, its hold, its start, its
// end when it never fills or dies out leaving the map, the building it falls
// back to, and the logic pass's walk over teams that end one another.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "ai/house.h"
#include "ai/script.h"
#include "ai/script_type.h"
#include "ai/task_force.h"
#include "ai/team.h"
#include "ai/team_type.h"
#include "app/globals.h"
#include "foundation/coord_distance.h"
#include "foundation/countdown.h"
#include "game/logic.h"
#include "map/cell.h"
#include "map/cell_toward.h"
#include "map/map.h"
#include "net/session/session.h"
#include "objects/units/building.h"
#include "objects/units/unit.h"
#include "rules/building_type.h"
#include "rules/rules.h"
#include "rules/unit_type.h"
#include "scenario/trigger_fixture.h"
#include "world/test_world.h"

namespace {

std::vector<std::string> Journal;

// A team that only notes that it ran.
class NotingTeam : public TeamClass {
public:
    explicit NotingTeam(std::string name)
        : Name(std::move(name))
    {
    }
    void AI() override { Journal.push_back(Name); }
    std::string Name;
};

// Two fixed places for teams.
struct TeamSlot {
    alignas(std::max_align_t) unsigned char Bytes[sizeof(NotingTeam) + 64];
    bool Used = false;
};
TeamSlot TeamSlots[2];

// A noting team in one of two fixed places, so a new one made after one is
// deleted takes its memory.
class PlacedTeam : public NotingTeam {
public:
    using NotingTeam::NotingTeam;
    static void* operator new(size_t size)
    {
        for (TeamSlot& slot : TeamSlots) {
            if (!slot.Used && size <= sizeof(slot.Bytes)) {
                slot.Used = true;
                return slot.Bytes;
            }
        }
        throw std::bad_alloc();
    }
    static void operator delete(void* memory)
    {
        for (TeamSlot& slot : TeamSlots) {
            if (slot.Bytes == memory) {
                slot.Used = false;
            }
        }
    }
};

// Teams of Azure (the player) and Crimson (a computer) on the tiny world,
// with six tanks of Azure in a row on the plain (picture row 3). The team
// type asks for six tanks and holds: one line that never ends.
class TeamAI : public TriggerTest {
protected:
    void SetUp() override
    {
        TriggerTest::SetUp();
        World.Clear_Vehicles();
        World.Clear_Buildings();
        Journal.clear();
        Frame = GameFrame;
        Delay = Rules->DissolveUnfilledTeamDelay;
        Azure = World.House("Azure");
        Crimson = World.House("Crimson");
        ASSERT_NE(Azure, nullptr);
        ASSERT_NE(Crimson, nullptr);
        UnitTypeClass* const tank = World.Type<UnitTypeClass>("TANK");
        ASSERT_NE(tank, nullptr);
        for (int32_t i = 0; i < 6; ++i) {
            Tanks.push_back(World.Make_Unit(tank, Azure, i, 3));
        }
        Force = new TaskForceClass("TANKS");
        Force->Members[0] = {6, tank};
        Force->MemberCount = 1;
        // Hold: a line that does nothing and never ends.
        Script = new ScriptTypeClass("HOLD");
        Script->Lines[0] = {2, 0};
        Script->LineCount = 1;
        Type = new TeamTypeClass("RAID");
        Type->TaskForce = Force;
        Type->Script = Script;
        Type->Owner = Crimson;
    }
    void TearDown() override
    {
        while (Teams.Count() > 0) {
            TeamClass* const team = Teams[Teams.Count() - 1];
            team->Release_All();
            delete team;
        }
        for (auto& tank : Tanks) {
            Remove(tank);
        }
        delete Type;
        delete Script;
        delete Force;
        Rules->DissolveUnfilledTeamDelay = Delay;
        Session.Type = GAME_NORMAL;
        GameFrame = Frame;
        TriggerTest::TearDown();
    }

    static bool Listed(const TeamClass* team) { return Teams.ID(const_cast<TeamClass*>(team)) >= 0; }

    // The first `count` tanks in the team, as Add leaves them, without
    // asking whether they may join.
    void Join(TeamClass& team, int32_t count)
    {
        for (int32_t i = 0; i < count; ++i) {
            UnitClass& tank = *Tanks[i];
            tank.Team = &team;
            tank.NextTeamMember = team.FirstMember;
            tank.HasJoined = team.FirstMember == nullptr;
            team.FirstMember = &tank;
            ++team.EntryCounts[0];
            ++team.MemberCount;
        }
    }

    // A team that had been under way and lost every member.
    TeamClass* Emptied_Team(HouseClass* house)
    {
        auto* team = new TeamClass(Type, house);
        team->WasReady = true;
        team->IsUnderWay = true;
        return team;
    }

    HouseClass* Azure = nullptr;
    HouseClass* Crimson = nullptr;
    std::vector<std::unique_ptr<UnitClass>> Tanks;
    TaskForceClass* Force = nullptr;
    ScriptTypeClass* Script = nullptr;
    TeamTypeClass* Type = nullptr;
    int32_t Frame = 0;
    int32_t Delay = 0;
};

// ---- Strength ----

TEST_F(TeamAI, StrengthFollowsTheTaskForceAndTheReinforceRule)
{
    struct Row {
        const char* Name;
        bool Reinforce;
        int32_t Asked;
        int32_t Members;
        bool WasReady;
        bool Weak;
        bool Full;
    };
    const Row rows[] = {
        // A third of six or fewer is too weak to go on.
        {"reinforce, 2 of 6", true, 6, 2, true, true, false},
        {"reinforce, 3 of 6", true, 6, 3, true, false, false},
        // Small task forces: weak while any place is open.
        {"reinforce, 1 of 2", true, 2, 1, true, true, false},
        {"reinforce, 2 of 2", true, 2, 2, false, false, true},
        // Others: weak only before they were ready.
        {"other, 3 of 6, forming", false, 6, 3, false, true, false},
        {"other, 1 of 6, ready once", false, 6, 1, true, false, false},
        {"other, 6 of 6, forming", false, 6, 6, false, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        Type->Reinforce = row.Reinforce;
        Force->Members[0].Count = row.Asked;
        auto* team = new TeamClass(Type, Crimson);
        Join(*team, row.Members);
        team->WasReady = row.WasReady;
        team->IsWeak = true;
        team->MembershipChanged = true;

        ASSERT_TRUE(team->Update_Strength());
        EXPECT_EQ(team->IsWeak, row.Weak);
        EXPECT_EQ(team->IsFull, row.Full);
        EXPECT_EQ(team->WasReady, row.WasReady || row.Full);
        // Only a change of the weak state asks for a regroup.
        EXPECT_EQ(team->NeedsRegroup, !row.Weak);
        EXPECT_FALSE(team->NeedsStrengthUpdate);
        EXPECT_FALSE(team->MembershipChanged);
        team->Release_All();
        delete team;
    }
}

// Empty and never ready: it looks again next frame. Empty after it was
// ready: it is gone.
TEST_F(TeamAI, AnEmptyTeamWaitsUnlessItWasReady)
{
    auto* forming = new TeamClass(Type, Crimson);
    forming->GatherPoint = TheMap[World.At(3, 3)];
    forming->IsWeak = false;
    EXPECT_TRUE(forming->Update_Strength());
    EXPECT_TRUE(forming->NeedsStrengthUpdate);
    EXPECT_TRUE(forming->NeedsRegroup);
    EXPECT_TRUE(forming->IsWeak);
    EXPECT_EQ(forming->GatherPoint, nullptr);
    EXPECT_TRUE(Listed(forming));

    TeamClass* const ended = Emptied_Team(Crimson);
    EXPECT_FALSE(ended->Update_Strength());
    EXPECT_FALSE(Listed(ended));
}

// ---- The frame ----

// On hold the team does nothing, not even look at its strength (which would
// end it here), until its timer has run out; a stopped timer holds for
// what it has left.
TEST_F(TeamAI, ATeamOnHoldDoesNothingUntilItsTimerRunsOut)
{
    TeamClass* const team = Emptied_Team(Crimson);
    team->IsOnHold = true;
    team->SuspendTimer.Start(100);
    for (const int32_t frame : {0, 99}) {
        GameFrame = Frame + frame;
        team->AI();
        ASSERT_TRUE(Listed(team)) << frame;
        EXPECT_TRUE(team->IsOnHold);
        EXPECT_TRUE(team->NeedsStrengthUpdate);
    }
    team->SuspendTimer.Stop();
    GameFrame = Frame + 1000;
    team->AI();
    ASSERT_TRUE(Listed(team));
    EXPECT_TRUE(team->IsOnHold);

    team->SuspendTimer.Duration = 0;
    team->AI();
    EXPECT_FALSE(Listed(team));
}

// A team told to start at once starts on its first frame with what it has,
// every member counted as joined, at the script's first line; without it a
// team that is not full keeps forming.
TEST_F(TeamAI, StartAtOnceStartsOnTheFirstFrameWithEveryMemberJoined)
{
    for (const bool at_once : {true, false}) {
        SCOPED_TRACE(at_once);
        auto* team = new TeamClass(Type, Crimson);
        Join(*team, 2);
        team->StartAtOnce = at_once;

        team->AI();

        ASSERT_TRUE(Listed(team));
        EXPECT_EQ(team->IsUnderWay, at_once);
        EXPECT_EQ(team->WasReady, at_once);
        EXPECT_EQ(team->IsWeak, !at_once);
        for (FootClass* member = team->FirstMember; member != nullptr; member = member->NextTeamMember) {
            EXPECT_EQ(member->HasJoined, at_once || member == team->FirstMember->NextTeamMember);
        }
        EXPECT_EQ(team->Script->CurrentLine, at_once ? 0 : -1);
        team->Release_All();
        delete team;
    }
}

// No tank of that type anywhere: the team never fills. A campaign keeps it
// for good; any other game ends it once more than the delay has passed.
TEST_F(TeamAI, ATeamThatNeverFillsDissolvesAfterTheDelayOutsideCampaigns)
{
    Force->Members[0].Type = World.Type<UnitTypeClass>("APC");
    ASSERT_NE(Force->Members[0].Type, nullptr);
    Rules->DissolveUnfilledTeamDelay = 50;
    const struct {
        GameType Game;
        int32_t Frames;
        bool Stays;
    } rows[] = {
        {GAME_NORMAL, 5000, true},
        {GAME_SKIRMISH, 50, true},
        {GAME_SKIRMISH, 51, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.Game) + " after " + std::to_string(row.Frames));
        Session.Type = row.Game;
        GameFrame = Frame;
        auto* team = new TeamClass(Type, Crimson);
        GameFrame = Frame + row.Frames;
        team->AI();
        ASSERT_EQ(Listed(team), row.Stays);
        if (row.Stays) {
            EXPECT_FALSE(team->IsUnderWay);
            EXPECT_EQ(team->MemberCount, 0);
            delete team;
        }
    }
}

// A new line that finds none ends the team: a team without a script, a
// script without lines, a jump to "line 0" (set two before the first) and
// the advance past the last line; a script with a line goes on.
TEST_F(TeamAI, ATeamEndsAtTheFirstNewLineThatFindsNone)
{
    ScriptTypeClass* const empty = new ScriptTypeClass("EMPTY");
    const struct {
        const char* Name;
        bool Script;
        ScriptTypeClass* Type;
        int32_t Line;
        bool Ends;
    } rows[] = {
        {"no script", false, Script, -1, true},
        {"no lines", true, empty, -1, true},
        {"jumped to line 0", true, Script, -2, true},
        {"past the last line", true, Script, 0, true},
        {"the first line", true, Script, -1, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        auto* team = new TeamClass(Type, Crimson);
        Join(*team, 2);
        team->IsUnderWay = team->WasReady = true;
        team->IsWeak = team->NeedsStrengthUpdate = false;
        team->Script->Type = row.Type;
        team->Script->Set_Line(row.Line);
        if (!row.Script) {
            delete team->Script;
            team->Script = nullptr;
        }

        team->AI();

        ASSERT_EQ(Listed(team), !row.Ends);
        if (row.Ends) {
            for (int32_t i = 0; i < 2; ++i) {
                Tanks[i]->Team = nullptr;
                Tanks[i]->NextTeamMember = nullptr;
            }
        } else {
            EXPECT_EQ(team->Script->CurrentLine, 0);
            EXPECT_FALSE(team->LineDone);
            team->Release_All();
            delete team;
        }
    }
    delete empty;
}

// ---- Leaving the map ----

// A leaving team that dies out springs every per-frame tag with event 23
// once, then ends: forward through the list at the frame's check of its
// members, backward when its strength finds it empty.
TEST_F(TeamAI, ALeavingTeamThatDiesOutSpringsThePerFrameTagsOnce)
{
    static int32_t asked;
    TriggerRows.Team_Left_Map = [](const TeamTypeClass* type) {
        ++asked;
        for (int32_t i = 0; i < Teams.Count(); ++i) {
            if (Teams[i]->Type == type && Teams[i]->MemberCount == 0 && Teams[i]->IsLeavingMap) {
                return true;
            }
        }
        return false;
    };
    const struct {
        const char* Name;
        bool Leaving;
        bool StrengthUpdate;
        std::vector<std::string> Fired;
    } rows[] = {
        {"frame check", true, false, {"FIRST", "SECOND"}},
        {"strength", true, true, {"SECOND", "FIRST"}},
        {"not leaving", false, true, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        // Fresh triggers: a sprung one remembers its event.
        Read(Lines({{"FIRST", "1,23,1,RAID"}, {"SECOND", "1,23,1,RAID"}}, "G1=2,G1,FIRST\nG2=2,G2,SECOND\n"));
        TagListB.Add(Tag("G1"));
        TagListB.Add(Tag("G2"));
        Fired().clear();
        asked = 0;
        TeamClass* const team = Emptied_Team(Crimson);
        team->IsLeavingMap = row.Leaving;
        team->NeedsStrengthUpdate = row.StrengthUpdate;

        team->AI();

        EXPECT_FALSE(Listed(team));
        EXPECT_EQ(Fired(), row.Fired);
        EXPECT_EQ(asked, row.Leaving ? 2 : 0);
        Clear_Triggers();
    }
}

// ---- Falling back ----

// A weak team under way stops its script and heads for the unarmed building
// of the least (region value + 1) x distance from its gathering point, a
// repair bay's halved; an armed one nearer still is never chosen.
TEST_F(TeamAI, AWeakTeamFallsBackToTheSafestNearUnarmedBuilding)
{
    BuildingTypeClass* const yard = World.Type<BuildingTypeClass>("YARD");
    BuildingTypeClass* const power = World.Type<BuildingTypeClass>("POWER");
    BuildingTypeClass* const turret = World.Type<BuildingTypeClass>("TURRET");
    ASSERT_TRUE(yard && power && turret);
    std::unique_ptr<TechnoClass> guns = World.Make(turret, Azure, 2, 4);
    std::unique_ptr<TechnoClass> near = World.Make(yard, Azure, 1, 6);
    std::unique_ptr<TechnoClass> far = World.Make(power, Azure, 1, 14);
    ASSERT_NE(guns->Get_Weapon(0), nullptr);
    ASSERT_NE(guns->Get_Weapon(0)->Weapon, nullptr);
    auto& owned = Azure->BuildingLists[HouseClass::OwnedBuildings];
    owned.Clear();
    for (TechnoClass* building : {guns.get(), near.get(), far.get()}) {
        owned.Add(static_cast<BuildingClass*>(building));
    }
    // The gathering point is the one member's cell.
    const Coordinate gather = TheMap[Cell_Of(Tanks[0]->Center_Coord())]->Center_Coord();
    const int32_t to_near = Coord_Distance_3D(gather, near->Center_Coord());
    const int32_t to_far = Coord_Distance_3D(gather, far->Center_Coord());
    ASSERT_LT(2 * to_near, to_far);
    // Enough to put the near one behind, but not once halved.
    const int32_t danger = to_far / to_near;
    const int32_t region = MapClass::Region_Index(near->Get_Cell());
    ASSERT_NE(region, MapClass::Region_Index(far->Get_Cell()));

    const struct {
        const char* Name;
        int32_t Danger;
        bool Repair;
        const TechnoClass* Chosen;
    } rows[] = {
        {"both safe", 0, false, near.get()},
        {"the near one in danger", danger, false, far.get()},
        {"the near one in danger, a repair bay", danger, true, near.get()},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        Azure->RegionValues[region] = row.Danger;
        yard->UnitRepair = row.Repair;
        auto* team = new TeamClass(Type, Azure);
        Join(*team, 1);
        team->IsUnderWay = true;
        team->Script->Set_Line(0);

        team->Pick_Regroup_Cell();

        EXPECT_FALSE(team->IsUnderWay);
        EXPECT_EQ(team->Script->CurrentLine, -1);
        ASSERT_NE(team->EngageTarget, nullptr);
        ASSERT_EQ(team->EngageTarget->Get_RTTI(), RTTI_CELL);
        const Coordinate target = team->EngageTarget->Center_Coord();
        const TechnoClass* const other = row.Chosen == near.get() ? far.get() : near.get();
        EXPECT_LT(Coord_Distance_3D(target, row.Chosen->Center_Coord()),
                  Coord_Distance_3D(target, other->Center_Coord()));
        EXPECT_LE(Coord_Distance_3D(target, row.Chosen->Center_Coord()), 6 * 256);
        team->Release_All();
        delete team;
    }
    yard->UnitRepair = false;
    Azure->RegionValues[region] = 0;
    for (auto* building : {&guns, &near, &far}) {
        Remove(*building);
    }
}

// From a cell toward another: the first cell 2, 3, then 4 out that the
// unit may enter inside the local area; none when no cell will do, or for no
// unit.
TEST_F(TeamAI, CellTowardStepsAlongTheDirectionBetweenTheCells)
{
    const Cell from = World.At(3, 10);
    const Cell east(from.X + 8, from.Y);
    const Cell south(from.X, from.Y + 8);
    const Cell across(from.X + 6, from.Y + 6);
    EXPECT_EQ(Cell_Toward(Tanks[0].get(), from, east, 2, 4), Cell(from.X + 2, from.Y));
    EXPECT_EQ(Cell_Toward(Tanks[0].get(), from, south, 2, 4), Cell(from.X, from.Y + 2));
    // Two cells along the diagonal truncate to one on each axis.
    EXPECT_EQ(Cell_Toward(Tanks[0].get(), from, across, 2, 4), Cell(from.X + 1, from.Y + 1));
    EXPECT_EQ(Cell_Toward(nullptr, from, east, 2, 4), Cell(0, 0));
    // Along the row of tanks: cells they stand on are passed over.
    const Cell row = World.At(2, 3);
    const Cell row_east(row.X + 8, row.Y);
    ASSERT_EQ(World.At(5, 3), Cell(row.X + 3, row.Y)) << "picture and map rows run alike";
    EXPECT_EQ(Cell_Toward(Tanks[0].get(), row, row_east, 2, 4), Cell(row.X + 4, row.Y));
    EXPECT_EQ(Cell_Toward(Tanks[5].get(), World.At(0, 3), row_east, 2, 4), Cell(0, 0));
    // Off the local area every step: none.
    const Cell outside(-40, -40);
    EXPECT_EQ(Cell_Toward(Tanks[0].get(), outside, Cell(-80, -40), 2, 4), Cell(0, 0));
}

// ---- The walk of the logic pass ----

// Two neighbours in the list end themselves in one frame: the team after
// them still runs, once.
TEST_F(TeamAI, AdjacentTeamsEndingThemselvesLeaveTheRestRunningOnce)
{
    TeamClass* const first = Emptied_Team(Crimson);
    TeamClass* const second = Emptied_Team(Crimson);
    auto* last = new NotingTeam("last");

    Logic.AI();

    EXPECT_FALSE(Listed(first));
    EXPECT_FALSE(Listed(second));
    EXPECT_EQ(Journal, (std::vector<std::string>{"last"}));
    delete last;
}

// The leaving team's event 23 fires a trigger that ends the next team and
// makes a new one in its memory: the ended team is skipped, the new one
// waits for the next frame, the team after them runs.
TEST_F(TeamAI, ATeamEndedByATriggerDuringTheWalkIsSkippedEvenInReusedMemory)
{
    static TeamClass* victim;
    static TeamClass* successor;
    TriggerRows.Team_Left_Map = [](const TeamTypeClass*) { return true; };
    TriggerRows.Fire_Actions = [](TriggerClass&, HouseClass*, ObjectClass*, const Cell&) {
        delete victim;
        successor = new PlacedTeam("successor");
        return true;
    };
    Read(Lines({{"LEFT", "1,23,1,RAID"}}, "G=2,G,LEFT\n"));
    TagListB.Add(Tag("G"));
    TeamClass* const leaving = Emptied_Team(Crimson);
    leaving->IsLeavingMap = true;
    victim = new PlacedTeam("victim");
    auto* last = new NotingTeam("last");
    TeamClass* const victim_memory = victim;

    Logic.AI();

    EXPECT_FALSE(Listed(leaving));
    ASSERT_EQ(successor, victim_memory) << "the new team took the ended one's memory";
    EXPECT_EQ(Journal, (std::vector<std::string>{"last"}));

    Journal.clear();
    TriggerRows.Fire_Actions = [](TriggerClass&, HouseClass*, ObjectClass*, const Cell&) { return true; };
    Logic.AI();
    EXPECT_EQ(Journal, (std::vector<std::string>{"last", "successor"}));
    delete successor;
    delete last;
}

}  // namespace
