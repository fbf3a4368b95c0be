// The script lines of a team, actions 0 to 29: where each sends the team,
// when it ends, what it does to the members, the house and the scenario,
// and the rows of the later actions and of the sounds, movies and music.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ai/script_action.h"
#include "ai/house.h"
#include "ai/script.h"
#include "ai/script_type.h"
#include "ai/task_force.h"
#include "ai/team.h"
#include "ai/team_script_rows.h"
#include "ai/team_type.h"
#include "app/class_factories.h"
#include "app/globals.h"
#include "foundation/countdown.h"
#include "map/cell.h"
#include "map/map.h"
#include "objects/core/mission_type.h"
#include "objects/core/swizzle.h"
#include "objects/units/infantry.h"
#include "objects/units/unit.h"
#include "rules/house_type.h"
#include "rules/infantry_type.h"
#include "rules/unit_type.h"
#include "scenario/scenario.h"
#include "world/test_world.h"

namespace {


bool Has_Mission(const FootClass& member, MissionType mission)
{
    return member.Mission == mission || member.MissionQueue == mission;
}

// The bare tiny world, a team of Azure with a task force of tanks, an APC,
// rifles, a construction vehicle and gunners, and a script of one no-op
// line. Members join by hand, already at the gathering point, so that only
// the line decides what happens.
class TeamScriptTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(World.Loaded()) << World.Error();
        ASSERT_TRUE(Tank && Apc && Mcv && Rifle && Gunner && Azure && Crimson);
        World.Clear_Vehicles();
        World.Set_Player(Azure);
        Register_Class_Factories();
        Force = TaskForceClass::Find_Or_Make("SCRIPTFORCE");
        const TaskForceEntryStruct entries[] = {{3, Tank}, {1, Apc}, {2, Rifle}, {1, Mcv}, {1, Gunner}};
        for (const TaskForceEntryStruct& entry : entries) {
            Force->Members[Force->MemberCount++] = entry;
        }
        Lines = Make_Script("SCRIPTLINES");
        Kind = TeamTypeClass::Find_Or_Make("SCRIPTKIND");
        Kind->TaskForce = Force;
        Kind->Script = Lines;
        Kind->Owner = Azure;
        Team = new TeamClass(Kind, Azure);
        ASSERT_NE(Team->Script, nullptr);
        Team->IsUnderWay = true;
    }
    void TearDown() override
    {
        while (Teams.Count() > 0) {
            TeamClass* const team = Teams[Teams.Count() - 1];
            Release(team);
            delete team;
        }
        Clear_Objects();
        SwizzleManager.Requests.Clear();
        SwizzleManager.Registrations.Clear();
        Revoke_Class_Factories();
        TeamScriptRows = {};
    }

    static void Release(TeamClass* team)
    {
        while (team->FirstMember != nullptr) {
            team->Remove(team->FirstMember);
        }
    }
    void Clear_Objects()
    {
        for (auto& object : Objects) {
            if (!object->InLimbo) {
                object->Remove_From_Map();
            }
        }
        Objects.clear();
    }
    static ScriptTypeClass* Make_Script(const char* id)
    {
        ScriptTypeClass* const script = ScriptTypeClass::Find_Or_Make(id);
        script->Lines[0] = {SCRIPT_NO_OP, 0};
        script->LineCount = 1;
        return script;
    }
    // A member of `team` at picture (col, row), joined, at the list head.
    template <class T, class Type>
    T* Member(Type* type, int32_t col, int32_t row, TeamClass* team = nullptr)
    {
        team = team != nullptr ? team : Team;
        auto object = std::make_unique<T>(type, Azure);
        EXPECT_TRUE(World.Place(*object, col, row));
        T* const member = object.get();
        Objects.push_back(std::move(object));
        int32_t entry = 0;
        while (Force->Members[entry].Type != type) {
            ++entry;
        }
        member->Team = team;
        member->NextTeamMember = team->FirstMember;
        member->HasJoined = true;
        team->FirstMember = member;
        ++team->MemberCount;
        ++team->EntryCounts[entry];
        return member;
    }
    UnitClass* Enemy(int32_t col, int32_t row)
    {
        Objects.push_back(World.Make_Unit(Tank, Crimson, col, row));
        return static_cast<UnitClass*>(Objects.back().get());
    }
    // The line's frame; true when the line ended.
    bool Run(int32_t action, int32_t argument, bool new_line = true)
    {
        Team->LineDone = false;
        Team->Execute_Script_Line({action, argument}, new_line);
        return Team->LineDone;
    }
    void Waypoint(int32_t number, int32_t col, int32_t row) { Scen->Set_Waypoint(number, World.At(col, row)); }
    CellClass* Cell_At(int32_t col, int32_t row) { return &World.Cell(col, row); }

    TestWorld World{"tiny"};
    UnitTypeClass* Tank = World.Type<UnitTypeClass>("TANK");
    UnitTypeClass* Apc = World.Type<UnitTypeClass>("APC");
    UnitTypeClass* Mcv = World.Type<UnitTypeClass>("MCV");
    InfantryTypeClass* Rifle = World.Type<InfantryTypeClass>("RIFLE");
    InfantryTypeClass* Gunner = World.Type<InfantryTypeClass>("GUNNER");
    HouseClass* Azure = World.House("Azure");
    HouseClass* Crimson = World.House("Crimson");
    TaskForceClass* Force = nullptr;
    ScriptTypeClass* Lines = nullptr;
    TeamTypeClass* Kind = nullptr;
    TeamClass* Team = nullptr;
    std::vector<std::unique_ptr<FootClass>> Objects;
};

// Each movement line's first frame names the line target: the object on an
// attacked waypoint or else its cell, a waypoint cell the leader can enter
// or the nearest one it can, the packed cell, the patrol waypoint, a cell
// near the team for the shroud.
TEST_F(TeamScriptTest, MovementLinesNameTheirTargetOnTheFirstFrame)
{
    Member<UnitClass>(Tank, 4, 4);
    UnitClass* const enemy = Enemy(6, 2);
    Waypoint(10, 6, 2);
    Waypoint(11, 6, 6);
    Waypoint(12, 20, 5);  // in the water strip
    ASSERT_NE(Team->FirstMember->Can_Enter_Cell(Cell_At(20, 5), -1, -1, 0, 0), 0);
    const struct {
        const char* What;
        int32_t Action;
        int32_t Argument;
        AbstractClass* Target;
    } cases[] = {
        {"attack a waypoint holding an object", SCRIPT_ATTACK_WAYPOINT, 10, enemy},
        {"attack an empty waypoint", SCRIPT_ATTACK_WAYPOINT, 11, Cell_At(6, 6)},
        {"move to a waypoint", SCRIPT_MOVE_TO_WAYPOINT, 11, Cell_At(6, 6)},
        {"move to a packed cell", SCRIPT_MOVE_TO_CELL, World.At(7, 3).Y * 128 + World.At(7, 3).X, Cell_At(7, 3)},
        {"patrol to a waypoint", SCRIPT_PATROL_TO_WAYPOINT, 11, Cell_At(6, 6)},
    };
    const int32_t frame = GameFrame;
    GameFrame = 1;  // no patrol scan
    for (const auto& c : cases) {
        Team->Assign_Mission_Target(nullptr);
        EXPECT_FALSE(Run(c.Action, c.Argument)) << c.What;
        EXPECT_EQ(Team->LineTarget, c.Target) << c.What;
    }

    // On a scan frame the patrol's leader picks the enemy in range.
    GameFrame = 0;
    Team->Assign_Mission_Target(nullptr);
    Run(SCRIPT_PATROL_TO_WAYPOINT, 11);
    EXPECT_EQ(Team->LineTarget, enemy);
    GameFrame = frame;

    Team->Assign_Mission_Target(nullptr);
    Run(SCRIPT_MOVE_TO_WAYPOINT, 12);
    ASSERT_NE(Team->LineTarget, nullptr);
    auto* const nearby = static_cast<CellClass*>(Team->LineTarget);
    ASSERT_EQ(nearby->Get_RTTI(), RTTI_CELL);
    EXPECT_NE(nearby, Cell_At(20, 5)) << "the water cell is replaced";
    EXPECT_EQ(Team->FirstMember->Can_Enter_Cell(nearby, -1, -1, 0, 0), 0);

    Team->Assign_Mission_Target(nullptr);
    Run(SCRIPT_GO_TO_SHROUD, 0);
    ASSERT_NE(Team->LineTarget, nullptr);
    EXPECT_EQ(Team->LineTarget->Get_RTTI(), RTTI_CELL);
}

// Hold never ends; guard ends when its 15-frame units have passed, at once
// for 0.
TEST_F(TeamScriptTest, WaitingLines)
{
    Member<UnitClass>(Tank, 4, 4);
    EXPECT_FALSE(Run(SCRIPT_HOLD, 0));
    EXPECT_FALSE(Run(SCRIPT_HOLD, 0, false));

    EXPECT_TRUE(Run(SCRIPT_GUARD, 0)) << "no time to wait";

    const int32_t frame = GameFrame;
    EXPECT_FALSE(Run(SCRIPT_GUARD, 2));
    GameFrame = frame + 29;
    EXPECT_FALSE(Run(SCRIPT_GUARD, 2, false));
    GameFrame = frame + 30;
    EXPECT_TRUE(Run(SCRIPT_GUARD, 2, false));
    GameFrame = frame;
}

// Jumps land one line before the target (the advance moves on one);
// a changed script starts before its first line; a no-op ends at once.
TEST_F(TeamScriptTest, FlowLines)
{
    Member<UnitClass>(Tank, 4, 4);
    const struct {
        int32_t Argument;
        int32_t Line;
    } jumps[] = {{1, -1}, {3, 1}, {0, -2}};
    for (const auto& j : jumps) {
        Team->Script->CurrentLine = 4;
        EXPECT_TRUE(Run(SCRIPT_JUMP_TO_LINE, j.Argument));
        EXPECT_EQ(Team->Script->CurrentLine, j.Line) << j.Argument;
    }

    ScriptTypeClass* const other = Make_Script("OTHERLINES");
    const int32_t scripts = Scripts.Count();
    Team->Script->CurrentLine = 0;
    EXPECT_TRUE(Run(SCRIPT_CHANGE_SCRIPT, ScriptTypes.Index_Of(other)));
    ASSERT_NE(Team->Script, nullptr);
    EXPECT_EQ(Team->Script->Type, other);
    EXPECT_EQ(Team->Script->CurrentLine, -1);
    EXPECT_EQ(Scripts.Count(), scripts) << "the replaced script is deleted";

    EXPECT_TRUE(Run(SCRIPT_NO_OP, 0));
}

// A changed team takes over the members its task force accepts; the others
// stay without a team, and the old team is gone.
TEST_F(TeamScriptTest, ChangeTeamHandsOverTheMembersTheNewTaskForceTakes)
{
    UnitClass* const tank = Member<UnitClass>(Tank, 4, 4);
    InfantryClass* const rifle = Member<InfantryClass>(Rifle, 5, 4);
    TaskForceClass* const tanks = TaskForceClass::Find_Or_Make("TANKSONLY");
    tanks->Members[0] = {2, Tank};
    tanks->MemberCount = 1;
    TeamTypeClass* const next = TeamTypeClass::Find_Or_Make("NEXTKIND");
    next->TaskForce = tanks;
    next->Script = Lines;
    next->Owner = Azure;

    Team->Execute_Script_Line({SCRIPT_CHANGE_TEAM, TeamTypes.Index_Of(next)}, true);
    ASSERT_EQ(Teams.Count(), 1);
    TeamClass* const made = Teams[0];
    Team = made;
    EXPECT_EQ(made->Type, next);
    EXPECT_EQ(made->House, Azure);
    EXPECT_EQ(tank->Team, made);
    EXPECT_EQ(made->FirstMember, tank);
    EXPECT_EQ(made->MemberCount, 1);
    EXPECT_EQ(rifle->Team, nullptr) << "refused by the new task force";
}

// Unloading: who leaves the team by the argument, and transports of a
// type that sends them home always leave.
TEST_F(TeamScriptTest, UnloadSortsTheMembersByArgumentAndReturnRule)
{
    const struct {
        int32_t Argument;
        bool Returns;
        bool TankStays;
        bool ApcStays;
    } cases[] = {
        {0, false, true, true},  {1, false, false, true}, {2, false, true, false}, {3, false, false, false},
        {0, true, true, false},  {1, true, false, false}, {2, true, true, false},  {3, true, false, false},
    };
    for (const auto& c : cases) {
        const std::string what = std::to_string(c.Argument) + (c.Returns ? " returning" : "");
        Release(Team);
        Clear_Objects();
        Kind->TransportsReturnOnUnload = c.Returns;
        UnitClass* const tank = Member<UnitClass>(Tank, 4, 4);
        UnitClass* const apc = Member<UnitClass>(Apc, 6, 4);
        apc->ArchiveTarget = Cell_At(2, 2);
        EXPECT_TRUE(Run(SCRIPT_UNLOAD, c.Argument)) << what;
        EXPECT_EQ(tank->Team == Team, c.TankStays) << what;
        EXPECT_EQ(apc->Team == Team, c.ApcStays) << what;
        if (c.Returns) {
            EXPECT_EQ(apc->Destination, Cell_At(2, 2)) << what << ": heads home";
            EXPECT_TRUE(Has_Mission(*apc, MISSION_MOVE)) << what;
            EXPECT_EQ(apc->ArchiveTarget, nullptr) << what;
        }
    }
}

// A transport still carrying passengers is told to unload and keeps the
// line open.
TEST_F(TeamScriptTest, UnloadWaitsForTheTransportsToEmpty)
{
    UnitClass* const apc = Member<UnitClass>(Apc, 6, 4);
    auto passenger = std::make_unique<InfantryClass>(Rifle, Azure);
    apc->Cargo.Attach(passenger.get());
    EXPECT_FALSE(Run(SCRIPT_UNLOAD, 3));
    EXPECT_TRUE(Has_Mission(*apc, MISSION_UNLOAD));
    EXPECT_EQ(apc->Team, Team);
    apc->Cargo.Remove(passenger.get());
}

// Loading sends one member a frame into the transport, waits while a
// passenger is boarding, and ends once the others are in; a type that sends
// its transports home gives the transport its cell to come back to.
TEST_F(TeamScriptTest, LoadBoardsOneMemberAFrame)
{
    Kind->TransportsReturnOnUnload = true;
    InfantryClass* const first = Member<InfantryClass>(Rifle, 4, 6);
    InfantryClass* const second = Member<InfantryClass>(Rifle, 5, 6);
    UnitClass* const apc = Member<UnitClass>(Apc, 6, 4);
    EXPECT_FALSE(Run(SCRIPT_LOAD, 0));
    InfantryClass* const entering = Has_Mission(*first, MISSION_ENTER) ? first : second;
    InfantryClass* const waiting = entering == first ? second : first;
    EXPECT_TRUE(Has_Mission(*entering, MISSION_ENTER));
    EXPECT_FALSE(Has_Mission(*waiting, MISSION_ENTER)) << "one at a time";
    EXPECT_EQ(entering->Destination, apc);
    ASSERT_TRUE(apc->In_Radio_Contact());
    EXPECT_FALSE(Run(SCRIPT_LOAD, 0, false));
    EXPECT_FALSE(Has_Mission(*waiting, MISSION_ENTER)) << "a passenger is boarding";

    entering->Remove_From_Map();  // aboard
    EXPECT_FALSE(Run(SCRIPT_LOAD, 0, false));
    EXPECT_TRUE(Has_Mission(*waiting, MISSION_ENTER));
    waiting->Remove_From_Map();
    EXPECT_TRUE(Run(SCRIPT_LOAD, 0, false));
    EXPECT_EQ(apc->ArchiveTarget, TheMap[apc->Get_Cell()]);

    Release(Team);
    Member<UnitClass>(Tank, 8, 4);
    EXPECT_TRUE(Run(SCRIPT_LOAD, 0)) << "no transport";
}

// Deploying: a vehicle that becomes a building keeps the line open and is
// told to unload where its building fits; simple deployers are told to
// unload and do not hold the line.
TEST_F(TeamScriptTest, DeployHoldsTheLineWhileBuildingsAreToCome)
{
    InfantryClass* const gunner = Member<InfantryClass>(Gunner, 8, 4);
    EXPECT_TRUE(Run(SCRIPT_DEPLOY, 0));
    EXPECT_TRUE(Has_Mission(*gunner, MISSION_UNLOAD));

    UnitClass* const mcv = Member<UnitClass>(Mcv, 4, 4);
    EXPECT_FALSE(Run(SCRIPT_DEPLOY, 0));
    EXPECT_TRUE(Has_Mission(*mcv, MISSION_UNLOAD));
    EXPECT_FALSE(mcv->InLimbo);
}

// Member effects: panic and idle play on infantry only, the house change
// hands every member over, and each ends at once.
TEST_F(TeamScriptTest, MemberEffects)
{
    UnitClass* const tank = Member<UnitClass>(Tank, 4, 4);
    InfantryClass* const rifle = Member<InfantryClass>(Rifle, 6, 6);
    ASSERT_FALSE(Rifle->Fearless);
    rifle->Fear = 0;
    EXPECT_TRUE(Run(SCRIPT_PANIC, 0));
    EXPECT_EQ(rifle->Fear, 300);

    EXPECT_TRUE(Run(SCRIPT_IDLE_ANIM, 1));
    if (Rifle->Sequence[SEQUENCE_IDLE2].FrameCount > 0) {
        EXPECT_EQ(rifle->Sequence, SEQUENCE_IDLE2);
    }
    EXPECT_TRUE(Run(SCRIPT_SCATTER, 0));

    EXPECT_TRUE(Run(SCRIPT_CHANGE_HOUSE, Crimson->Type->CountryIndex));
    EXPECT_EQ(tank->Owner, Crimson);
    EXPECT_EQ(rifle->Owner, Crimson);
}

// House and scenario effects act on the local player, the scenario's
// globals and the team type's house.
TEST_F(TeamScriptTest, HouseAndScenarioEffects)
{
    Member<UnitClass>(Tank, 4, 4);
    EXPECT_TRUE(Run(SCRIPT_PLAYER_WINS, 0));
    EXPECT_TRUE(Azure->IsToWin);
    Azure->IsToWin = false;
    EXPECT_TRUE(Run(SCRIPT_PLAYER_LOSES, 0));
    EXPECT_TRUE(Azure->IsToLose);
    Azure->IsToLose = false;

    bool value = false;
    EXPECT_TRUE(Run(SCRIPT_SET_GLOBAL, 7));
    ASSERT_TRUE(Scen->Get_Global_Variable(7, value));
    EXPECT_TRUE(value);

    Kind->Owner = Crimson;
    Crimson->IsStarted = false;
    EXPECT_TRUE(Run(SCRIPT_START_HOUSE, 0));
    EXPECT_TRUE(Crimson->IsStarted);
    EXPECT_FALSE(Azure->IsStarted);
}

// The resource of every field within 5 cells of a member goes down a step.
TEST_F(TeamScriptTest, ReduceXeloriteLowersTheFieldsAroundEachMember)
{
    Member<UnitClass>(Tank, 15, 2);
    struct Field {
        CellClass* Cell;
        int32_t Stage;
    };
    std::vector<Field> fields;
    for (int32_t row = 0; row < 6; ++row) {
        for (int32_t col = 14; col < 20; ++col) {
            CellClass* const cell = Cell_At(col, row);
            if (cell->Get_Xelorite_Type() >= 0) {
                fields.push_back({cell, cell->OverlayData});
            }
        }
    }
    ASSERT_FALSE(fields.empty());
    EXPECT_TRUE(Run(SCRIPT_REDUCE_XELORITE, 0));
    for (const Field& f : fields) {
        if (f.Stage > 0) {
            EXPECT_EQ(f.Cell->OverlayData, f.Stage - 1);
        } else {
            EXPECT_LT(f.Cell->Get_Xelorite_Type(), 0);
        }
    }
}

// Mended: script and team type indexes outside their registries, and a
// country without a house, change nothing and end the line.
TEST_F(TeamScriptTest, ArgumentsOutOfRangeEndTheLineAndChangeNothing)
{
    UnitClass* const tank = Member<UnitClass>(Tank, 4, 4);
    ScriptClass* const script = Team->Script;
    const struct {
        int32_t Action;
        int32_t Argument;
    } cases[] = {
        {SCRIPT_CHANGE_SCRIPT, -1},
        {SCRIPT_CHANGE_SCRIPT, ScriptTypes.Count()},
        {SCRIPT_CHANGE_TEAM, -1},
        {SCRIPT_CHANGE_TEAM, TeamTypes.Count()},
        {SCRIPT_CHANGE_HOUSE, -1},
        {SCRIPT_CHANGE_HOUSE, HouseTypeRegistry.Count()},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(Run(c.Action, c.Argument)) << c.Action << " " << c.Argument;
        EXPECT_EQ(Team->Script, script);
        ASSERT_EQ(Teams.Count(), 1);
        EXPECT_EQ(tank->Team, Team);
        EXPECT_EQ(tank->Owner, Azure);
    }
}

// The lines of later actions go to their row; numbers past them do
// nothing and never end. Sound, movie and music lines end at once, the
// movie and the music through their rows.
TEST_F(TeamScriptTest, LaterActionsAndMediaGoThroughTheirRows)
{
    const std::vector<RowOwner> missing = Team_Script_Missing_Rows();
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_STREQ(missing[0].Row, "Queue_Song");
    EXPECT_STREQ(missing[0].Owner, "Speech, music themes, audio content");

    Member<UnitClass>(Tank, 4, 4);
    EXPECT_TRUE(Run(SCRIPT_SUCCESS, 0)) << "the later actions' own handler";
    for (const int32_t action : {59, -1}) {
        EXPECT_FALSE(Run(action, 0)) << action;
    }

    static std::vector<int32_t> calls;
    calls.clear();
    TeamScriptRows.Later_Action = [](TeamClass&, const ScriptLineStruct& line, bool) {
        calls.push_back(line.Action);
    };
    TeamScriptRows.Play_Movie = [](int32_t number, int32_t theme, bool a, bool b, bool c) {
        calls.push_back(number * 100 + theme + (a && b && c ? 0 : 50));
    };
    TeamScriptRows.Queue_Song = [](int32_t theme) { calls.push_back(-theme); };
    for (const int32_t action : {30, 58, 59}) {
        EXPECT_FALSE(Run(action, 0)) << action;
    }
    EXPECT_TRUE(Run(SCRIPT_PLAY_MOVIE, 4));
    EXPECT_TRUE(Run(SCRIPT_PLAY_MUSIC, 6));
    EXPECT_TRUE(Run(SCRIPT_PLAY_SOUND, 2)) << "the sound engine is off: nothing plays";
    EXPECT_EQ(calls, (std::vector<int32_t>{30, 58, 399, -6}));
}

}  // namespace
