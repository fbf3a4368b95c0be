// Teams: membership on the starting forces of a demo2 skirmish, the end of
// a team, its checksum, its save, and the rows that the rest of the game
// asks of teams.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ai/house.h"
#include "ai/script_action.h"
#include "ai/script.h"
#include "ai/script_type.h"
#include "ai/task_force.h"
#include "ai/team.h"
#include "ai/team_type.h"
#include "app/globals.h"
#include "foundation/coord_distance.h"
#include "foundation/crc.h"
#include "map/map.h"
#include "objects/core/foot.h"
#include "objects/core/game_flags.h"
#include "objects/core/mission_type.h"
#include "objects/core/techno_fire_rows.h"
#include "objects/core/techno_order_rows.h"
#include "objects/core/techno_target_rows.h"
#include "objects/units/infantry.h"
#include "objects/units/unit.h"
#include "rules/unit_type.h"
#include "scenario/tag.h"
#include "scenario/tag_type.h"
#include "scenario/trigger_rows.h"
#include "world/child_trail.h"
#include "world/test_world.h"

namespace {

// The mobile units of a house on the map: its vehicles in Units order,
// then its infantry in Infantry order.
std::vector<FootClass*> Foot_Of(const HouseClass* house)
{
    std::vector<FootClass*> out;
    for (int32_t i = 0; i < Units.Count(); ++i) {
        out.push_back(Units[i]);
    }
    for (int32_t i = 0; i < Infantry.Count(); ++i) {
        out.push_back(Infantry[i]);
    }
    std::erase_if(out, [house](const FootClass* foot) {
        return house != nullptr && (foot->Owner != house || !foot->IsActive || foot->InLimbo);
    });
    return out;
}

// The house's units of its most common type (the first such type in
// Foot_Of order).
std::vector<FootClass*> Largest_Group(const HouseClass* house)
{
    std::vector<FootClass*> best;
    const std::vector<FootClass*> all = Foot_Of(house);
    for (const FootClass* first : all) {
        std::vector<FootClass*> same;
        for (FootClass* foot : all) {
            if (foot->Get_Type() == first->Get_Type()) {
                same.push_back(foot);
            }
        }
        if (same.size() > best.size()) {
            best = same;
        }
    }
    return best;
}

// The starting force holds one unit of a kind at most: more of the first
// vehicle's kind are made beside it, as a factory would, until the group
// holds three.
void Group_Of_Three(std::vector<FootClass*>& group, std::vector<std::unique_ptr<UnitClass>>& extra)
{
    UnitClass* const first = dynamic_cast<UnitClass*>(group.empty() ? nullptr : group[0]);
    ASSERT_NE(first, nullptr) << "the computer's force has no vehicle";
    const Cell at = first->Get_Cell();
    for (int32_t ring = 1; ring <= 4 && group.size() < 3; ++ring) {
        for (int32_t dx = -ring; dx <= ring && group.size() < 3; ++dx) {
            for (int32_t dy = -ring; dy <= ring && group.size() < 3; ++dy) {
                if (std::max(std::abs(dx), std::abs(dy)) != ring) {
                    continue;
                }
                auto unit = std::make_unique<UnitClass>(first->Type, first->Owner);
                const Coordinate centre((at.X + dx) * 256 + 128, (at.Y + dy) * 256 + 128, 0);
                if (unit->Place_On_Map(Coordinate(centre.X, centre.Y, TheMap.Get_Height_At(centre)), 0)) {
                    group.push_back(unit.get());
                    extra.push_back(std::move(unit));
                }
            }
        }
    }
}

// What breaks the team's bookkeeping, or empty: the member count against
// the list and the entry counts, and every foot object's Team against the
// list.
std::string Broken_Invariants(const TeamClass& team)
{
    std::vector<const FootClass*> listed;
    for (const FootClass* member = team.FirstMember; member != nullptr && listed.size() <= size_t(Units.Count() + Infantry.Count());
         member = member->NextTeamMember) {
        listed.push_back(member);
    }
    int32_t entries = 0;
    for (const int32_t count : team.EntryCounts) {
        entries += count;
    }
    std::string problems;
    if (team.MemberCount != int32_t(listed.size())) {
        problems += "count " + std::to_string(team.MemberCount) + " against a list of " +
                    std::to_string(listed.size()) + "; ";
    }
    if (team.MemberCount != entries) {
        problems += "count " + std::to_string(team.MemberCount) + " against entries " + std::to_string(entries) + "; ";
    }
    for (const FootClass* foot : Foot_Of(nullptr)) {
        const bool in_list = std::find(listed.begin(), listed.end(), foot) != listed.end();
        if (in_list != (foot->Team == &team)) {
            problems += "unit " + std::to_string(foot->ID) + (in_list ? " listed" : " not listed") + " with Team " +
                        (foot->Team == &team ? "set" : "not set") + "; ";
        }
    }
    return problems;
}

// A started demo2 skirmish and a team type of the test's own: a task force
// of the computer's most common vehicle type (two entries of it, counts 1
// and 3), a script of two lines and a tag.
class TeamTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(World.Loaded()) << World.Error();
        ASSERT_TRUE(GameActive);
        for (int32_t i = 0; i < Houses.Count() && Computer == nullptr; ++i) {
            if (!Houses[i]->Is_Human_Control() && !Foot_Of(Houses[i]).empty()) {
                Computer = Houses[i];
            }
        }
        Human = PlayerPtr;
        ASSERT_NE(Computer, nullptr);
        ASSERT_NE(Human, nullptr);
        Group = Largest_Group(Computer);
        Group_Of_Three(Group, Extra);
        ASSERT_EQ(Group.size(), 3u) << "no room beside the computer's first vehicle";

        Force = new TaskForceClass("TESTFORCE");
        Force->Members[0] = {1, Group[0]->Techno_Type_Class()};
        Force->Members[1] = {3, Group[0]->Techno_Type_Class()};
        Force->MemberCount = 2;
        Script = new ScriptTypeClass("TESTSCRIPT");
        Script->Lines[0] = {5, 2};
        Script->Lines[1] = {11, 0};
        Script->LineCount = 2;
        Tag = new TagTypeClass("TESTTAG");
        Type = new TeamTypeClass("TESTTEAM");
        Type->TaskForce = Force;
        Type->Script = Script;
        Type->Tag = Tag;
    }

    void TearDown() override
    {
        for (auto& unit : Extra) {
            if (!unit->InLimbo) {
                unit->Remove_From_Map();
            }
        }
        Extra.clear();
    }

    TeamClass* Make(HouseClass* house) { return World.Make_Team(Type, house); }

    TestWorld World = TestWorld::Start_Skirmish("demo2", 2);
    HouseClass* Computer = nullptr;
    HouseClass* Human = nullptr;
    std::vector<FootClass*> Group;
    std::vector<std::unique_ptr<UnitClass>> Extra;
    TaskForceClass* Force = nullptr;
    ScriptTypeClass* Script = nullptr;
    TagTypeClass* Tag = nullptr;
    TeamTypeClass* Type = nullptr;
};

// Adding and removing keep the count, the list and the entry counts equal,
// and Team set exactly on the listed; of two entries of one type only the
// first fills, and a Remove without entry finds it again.
TEST_F(TeamTest, MembershipKeepsItsBookkeeping)
{
    TeamClass* team = Make(Computer);
    ASSERT_TRUE(team->Add(Group[0]));
    EXPECT_EQ(Broken_Invariants(*team), "");
    // The first entry is full: the second, of the same type, takes nobody.
    EXPECT_FALSE(team->Add(Group[1]));
    EXPECT_EQ(Group[1]->Team, nullptr);
    EXPECT_EQ(team->EntryCounts[1], 0);
    EXPECT_EQ(Broken_Invariants(*team), "");
    Force->Members[0].Count = 2;
    ASSERT_TRUE(team->Add(Group[1]));
    EXPECT_EQ(Broken_Invariants(*team), "") << World.Team_Dump();
    EXPECT_EQ(team->EntryCounts[0], 2);
    EXPECT_EQ(team->EntryCounts[1], 0);
    // The head is the last added; the first added had joined.
    EXPECT_EQ(team->FirstMember, Group[1]);
    EXPECT_TRUE(Group[0]->HasJoined);
    EXPECT_FALSE(Group[1]->HasJoined);
    EXPECT_EQ(team->TotalThreat, Group[0]->Threat_Posed() + Group[1]->Threat_Posed());

    ASSERT_TRUE(team->Remove(Group[1]));
    EXPECT_EQ(Broken_Invariants(*team), "");
    EXPECT_EQ(team->EntryCounts[0], 1);
    EXPECT_EQ(Group[1]->NextTeamMember, nullptr);
    EXPECT_EQ(Group[1]->CurrentWaypointPath, -1);
    ASSERT_TRUE(team->Remove(Group[0]));
    EXPECT_EQ(Broken_Invariants(*team), "");
    EXPECT_EQ(team->FirstMember, nullptr);
    EXPECT_EQ(team->TotalThreat, 0);
    delete team;
}

// Removing the only member that had joined hands the flag to the new head
// and drops the gathering point, to be found again.
TEST_F(TeamTest, TheJoinedFlagPassesToTheHead)
{
    TeamClass* team = Make(Computer);
    Force->Members[0].Count = 2;
    ASSERT_TRUE(team->Add(Group[0]));
    ASSERT_TRUE(team->Add(Group[1]));
    team->GatherPoint = Group[1];
    ASSERT_TRUE(team->Remove(Group[0]));
    EXPECT_TRUE(Group[1]->HasJoined);
    EXPECT_EQ(team->GatherPoint, nullptr);

    // With a joined member left, the gathering point stays.
    ASSERT_TRUE(team->Add(Group[0]));
    team->GatherPoint = Group[1];
    ASSERT_TRUE(team->Remove(Group[0]));
    EXPECT_EQ(team->GatherPoint, Group[1]);
    delete team;
}

// A Remove of an object outside the team marks it as having left a team
// and changes nothing else.
TEST_F(TeamTest, RemovingANonMemberOnlyMarksIt)
{
    TeamClass* team = Make(Computer);
    ASSERT_TRUE(team->Add(Group[0]));
    team->MembershipChanged = false;
    team->NeedsStrengthUpdate = false;
    Group[1]->HasLeftTeam = false;
    EXPECT_TRUE(team->Remove(Group[1]));
    EXPECT_TRUE(Group[1]->HasLeftTeam);
    EXPECT_EQ(team->MemberCount, 1);
    EXPECT_EQ(team->EntryCounts[0], 1);
    EXPECT_FALSE(team->MembershipChanged || team->NeedsStrengthUpdate);
    EXPECT_EQ(Broken_Invariants(*team), "");
    delete team;
}

// A member let go enters its idle mode, unless the scenario is being set
// up or its caller keeps its mission.
TEST_F(TeamTest, ARemovedMemberGoesIdleOutsideSetUp)
{
    struct Case {
        const char* Name;
        bool SetUp;
        bool KeepMission;
        bool Idle;
    };
    const Case cases[] = {
        {"in play", false, false, true},
        {"during set-up", true, false, false},
        {"keeping its mission", false, true, false},
    };
    for (const Case& c : cases) {
        TeamClass* team = Make(Computer);
        ASSERT_TRUE(team->Add(Group[0])) << c.Name;
        Group[0]->IsInIdleMode = false;
        {
            std::unique_ptr<ScenarioInitScope> scope(c.SetUp ? new ScenarioInitScope : nullptr);
            team->Remove(Group[0], -1, c.KeepMission);
        }
        EXPECT_EQ(Group[0]->IsInIdleMode, c.Idle) << c.Name;
        EXPECT_EQ(Group[0]->Team, nullptr) << c.Name;
        delete team;
    }
}

// Members take the team's tag; leaving, a computer's member gives it back
// and a human's keeps it.
TEST_F(TeamTest, TheTagIsTakenBackOnlyFromComputerMembers)
{
    std::vector<FootClass*> human_group = Largest_Group(Human);
    ASSERT_FALSE(human_group.empty());
    Force->Members[2] = {1, human_group[0]->Techno_Type_Class()};
    Force->MemberCount = 3;
    struct Case {
        HouseClass* House;
        FootClass* Member;
        bool Kept;
    };
    for (const Case& c : {Case{Computer, Group[0], false}, Case{Human, human_group[0], true}}) {
        TeamClass* team = Make(c.House);
        ASSERT_NE(team->Tag, nullptr);
        ASSERT_TRUE(team->Add(c.Member)) << c.House->IniName;
        EXPECT_EQ(c.Member->AttachedTag, team->Tag);
        team->Remove(c.Member);
        EXPECT_EQ(c.Member->AttachedTag == team->Tag, c.Kept) << c.House->IniName;
        c.Member->Attach_Tag(nullptr);
        delete team;
    }
}

// The end of a team in play: its members idle and leave, the type's and
// the house's counts fall, and its script leaves Scripts with it.
TEST_F(TeamTest, AnEndedTeamReleasesItsMembersAndDeletesItsScript)
{
    Type->IsBaseDefense = true;
    const int32_t house_teams = Computer->TeamCount;
    const int32_t scripts = Scripts.Count();
    TeamClass* team = Make(Computer);
    EXPECT_EQ(Type->TeamCount, 1);
    EXPECT_EQ(Computer->TeamCount, house_teams + 1);
    EXPECT_EQ(Scripts.Count(), scripts + 1);
    ScriptClass* const script = team->Script;
    ASSERT_TRUE(team->Add(Group[0]));
    Group[0]->IsInIdleMode = false;

    delete team;
    EXPECT_EQ(Group[0]->Team, nullptr);
    EXPECT_TRUE(Group[0]->IsInIdleMode);
    EXPECT_EQ(Type->TeamCount, 0);
    EXPECT_EQ(Computer->TeamCount, house_teams);
    EXPECT_EQ(Scripts.Count(), scripts);
    EXPECT_LT(Scripts.ID(script), 0);
    EXPECT_LT(Teams.ID(team), 0);
}

// Outside a game (a scenario being cleared) the members are not let go one
// by one and the type's count stays.
TEST_F(TeamTest, AnEndedTeamOutsideAGameLeavesItsMembersAlone)
{
    TeamClass* team = Make(Computer);
    ASSERT_TRUE(team->Add(Group[0]));
    Group[0]->HasLeftTeam = false;
    GameActive = false;
    delete team;
    GameActive = true;
    EXPECT_FALSE(Group[0]->HasLeftTeam);
    EXPECT_EQ(Type->TeamCount, 1);
    // The member's links are the clearing's to drop.
    Group[0]->Team = nullptr;
    Group[0]->NextTeamMember = nullptr;
    Group[0]->Attach_Tag(nullptr);
}

// A team saved and loaded in the middle of its script comes back with its
// members chained as before, its script line and its suspension.
TEST_F(TeamTest, ATeamSurvivesASaveMidScript)
{
    TeamClass* team = Make(Computer);
    Force->Members[0].Count = 2;
    ASSERT_TRUE(team->Add(Group[0]));
    ASSERT_TRUE(team->Add(Group[1]));
    ASSERT_TRUE(team->Script->Next_Line());
    ASSERT_TRUE(team->Script->Next_Line());
    team->SuspendTimer.Start(500);
    team->IsOnHold = true;
    team->IsUnderWay = true;
    const int32_t first_id = team->FirstMember->ID;
    const int32_t second_id = team->FirstMember->NextTeamMember->ID;
    const std::string dump = World.Team_Dump();
    const std::string house = team->House->IniName;
    CRCAccumulator saved;
    team->Compute_CRC(saved);

    // The load empties the game: the made vehicles are the world's then.
    for (auto& unit : Extra) {
        static_cast<void>(unit.release());
    }
    Extra.clear();
    ASSERT_TRUE(World.Save_Load());
    ASSERT_EQ(Teams.Count(), 1);
    const TeamClass& loaded = *Teams[0];
    EXPECT_EQ(World.Team_Dump(), dump);
    CRCAccumulator again;
    loaded.Compute_CRC(again);
    EXPECT_EQ(again.Value(), saved.Value());
    ASSERT_NE(loaded.FirstMember, nullptr);
    EXPECT_EQ(loaded.FirstMember->ID, first_id);
    ASSERT_NE(loaded.FirstMember->NextTeamMember, nullptr);
    EXPECT_EQ(loaded.FirstMember->NextTeamMember->ID, second_id);
    EXPECT_EQ(loaded.FirstMember->Team, &loaded);
    EXPECT_EQ(loaded.FirstMember->NextTeamMember->Team, &loaded);
    EXPECT_TRUE(loaded.FirstMember->NextTeamMember->HasJoined);
    EXPECT_EQ(loaded.SuspendTimer.Remaining(), 500);
    ASSERT_NE(loaded.Script, nullptr);
    EXPECT_EQ(loaded.Script->CurrentLine, 1);
    ASSERT_NE(loaded.Type, nullptr);
    EXPECT_STREQ(loaded.Type->IniName, "TESTTEAM");
    ASSERT_NE(loaded.House, nullptr);
    EXPECT_EQ(loaded.House->IniName, house);
    EXPECT_NE(World.Dump().find("// team TESTTEAM"), std::string::npos);
}

// Event 23 holds for a type with a live team that is empty and was leaving
// the map.
TEST_F(TeamTest, TheLeftMapEventAsksForAnEmptyLeavingTeam)
{
    TeamClass* team = Make(Computer);
    TeamTypeClass* other = new TeamTypeClass("OTHERTEAM");
    ASSERT_NE(TriggerRows.Team_Left_Map, nullptr);
    EXPECT_FALSE(TriggerRows.Team_Left_Map(Type));
    team->IsLeavingMap = true;
    EXPECT_TRUE(TriggerRows.Team_Left_Map(Type));
    EXPECT_FALSE(TriggerRows.Team_Left_Map(other));
    ASSERT_TRUE(team->Add(Group[0]));
    EXPECT_FALSE(TriggerRows.Team_Left_Map(Type));
    delete team;
    EXPECT_FALSE(TriggerRows.Team_Left_Map(Type));
}

// A foot object's team as the target scans and the shots see it, the
// team's links to an object that leaves, and a new order taking the member
// out of its team unless it unloads.
TEST_F(TeamTest, MembersAnswerForTheirTeams)
{
    ASSERT_NE(TechnoTargetRows.Team_State, nullptr);
    EXPECT_EQ(TechnoTargetRows.Team_State(*Group[0]), 0);
    TeamClass* team = Make(Computer);
    ASSERT_TRUE(team->Add(Group[0]));
    EXPECT_EQ(TechnoTargetRows.Team_State(*Group[0]), 2);
    Type->IsBaseDefense = true;
    EXPECT_EQ(TechnoTargetRows.Team_State(*Group[0]), 1);
    struct Case {
        bool Aggressive;
        bool Loose;
        bool Scans;
    };
    for (const Case& c : {Case{true, false, true}, Case{true, true, false}, Case{false, false, false}}) {
        Type->Aggressive = c.Aggressive;
        Type->LooseRecruit = c.Loose;
        EXPECT_EQ(TechnoTargetRows.In_Aggressive_Team(*Group[0]), c.Scans);
        EXPECT_EQ(TechnoTargetRows.In_Loose_Recruit_Team(*Group[0]), c.Loose);
    }

    // An object that leaves the game leaves the team's target links; a
    // FireOnce shot makes the team forget its target, each member giving
    // up its own.
    team->LineTarget = Group[1];
    team->EngageTarget = Group[1];
    TechnoClass::Forget_Target_Globally(Group[1]);
    EXPECT_EQ(team->LineTarget, nullptr);
    EXPECT_EQ(team->EngageTarget, nullptr);
    team->LineTarget = Group[1];
    EXPECT_EQ(TechnoFireRows.Team_Of(*Group[0]), team);
    TechnoFireRows.Team_Fired_Once(*team);
    EXPECT_EQ(team->LineTarget, nullptr);
    EXPECT_TRUE(Group[0]->HasGivenUpTarget);

    TechnoOrderRows.Leave_Team(*Group[0], MISSION_UNLOAD);
    EXPECT_EQ(Group[0]->Team, team);
    TechnoOrderRows.Leave_Team(*Group[0], MISSION_MOVE);
    EXPECT_EQ(Group[0]->Team, nullptr);
    // Made as no base defence, it leaves the house's count alone.
    Type->IsBaseDefense = false;
    delete team;
}

// The checksum, fed by hand in its order: the common part, the type's and
// the house's IDs, the counts, the timers, twelve flags (a constant false
// sixth) and the 24 bytes of the entry counts; then pinned.
TEST(TeamCrc, FoldsTheRecordInItsOrder)
{
    TeamClass team;
    team.ID = 77;
    team.MemberCount = 3;
    team.TotalThreat = 900;
    team.WaitTimer.Start(40);
    team.SuspendTimer.Start(0);
    const bool flags[] = {true, false, true, true, false, true, false, true, false, false, true};
    bool* const fields[] = {&team.StartAtOnce, &team.WasReady,   &team.IsFull,         &team.IsWeak,
                            &team.NeedsRegroup, &team.NeedsStrengthUpdate, &team.MembershipChanged, &team.IsUnderWay,
                            &team.LineDone,    &team.IsLeavingMap, &team.IsOnHold};
    for (size_t i = 0; i < std::size(fields); ++i) {
        *fields[i] = flags[i];
    }
    team.IsSuccess = true;  // not folded
    const int32_t counts[] = {1, 0, 2, 0, 0, 0x01020304};
    std::copy(std::begin(counts), std::end(counts), team.EntryCounts);

    CRCAccumulator expected;
    expected.Add_Long(77);
    expected.Add_Bool(team.Dirty);
    expected.Add_Long(0);  // no type
    expected.Add_Long(0);  // no house
    expected.Add_Long(3);
    expected.Add_Long(900);
    expected.Add_Long(40);
    expected.Add_Long(0);
    for (size_t i = 0; i < std::size(flags); ++i) {
        if (i == 5) {
            expected.Add_Bool(false);
        }
        expected.Add_Bool(flags[i]);
    }
    const uint8_t bytes[24] = {1, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 3, 2, 1};
    expected.Add_Buffer(bytes, 24);

    CRCAccumulator crc;
    team.Compute_CRC(crc);
    EXPECT_EQ(crc.Value(), expected.Value());
    EXPECT_EQ(static_cast<uint32_t>(crc.Value()), 0xF1FB2722u);
}

// A computer team of three vehicles of a demo2 skirmish that drives out
// and back, waiting at both ends, for 2,000 frames of
// the game loop: the trail of checksums.
std::vector<uint32_t> Team_Skirmish_Trail()
{
    TestWorld world = TestWorld::Start_Skirmish("demo2", 2);
    EXPECT_TRUE(world.Loaded()) << world.Error();
    HouseClass* computer = nullptr;
    for (int32_t i = 0; i < Houses.Count() && computer == nullptr; ++i) {
        if (!Houses[i]->Is_Human_Control() && !Foot_Of(Houses[i]).empty()) {
            computer = Houses[i];
        }
    }
    if (computer == nullptr) {
        ADD_FAILURE() << "no computer force";
        return {};
    }
    std::vector<FootClass*> group = Largest_Group(computer);
    std::vector<std::unique_ptr<UnitClass>> extra;
    Group_Of_Three(group, extra);
    // The game deletes what dies: the world owns the made vehicles.
    for (auto& unit : extra) {
        static_cast<void>(unit.release());
    }
    // A computer house without money or base sends everything to hunt,
    // the team's members too: this one can pay for a refinery.
    computer->Credits = 100000;
    TaskForceClass* const force = new TaskForceClass("TRAILFORCE");
    force->Members[0] = {3, group[0]->Techno_Type_Class()};
    force->MemberCount = 1;
    // Out six cells to the first open cell and back, then again.
    const Cell home = group[0]->Get_Cell();
    Cell goal = home;
    for (const Cell step : {Cell(6, 0), Cell(0, 6), Cell(-6, 0), Cell(0, -6)}) {
        const Cell there(home.X + step.X, home.Y + step.Y);
        if (goal == home && TheMap[there] != nullptr && group[0]->Can_Enter_Cell(TheMap[there], -1, -1, 1, 1) == 0) {
            goal = there;
        }
    }
    EXPECT_NE(goal, home) << "no open cell six cells from the computer's vehicles";
    const auto cell_number = [](const Cell& cell) { return cell.X + cell.Y * 128; };
    ScriptTypeClass* const script = new ScriptTypeClass("TRAILSCRIPT");
    script->Lines[0] = {SCRIPT_MOVE_TO_CELL, cell_number(goal)};
    script->Lines[1] = {SCRIPT_GUARD, 20};
    script->Lines[2] = {SCRIPT_MOVE_TO_CELL, cell_number(home)};
    script->Lines[3] = {SCRIPT_GUARD, 20};
    script->Lines[4] = {SCRIPT_JUMP_TO_LINE, 1};
    script->LineCount = 5;
    TeamTypeClass* const type = new TeamTypeClass("TRAILTEAM");
    type->TaskForce = force;
    type->Script = script;
    TeamClass* const team = world.Make_Team(type, computer);
    const Coordinate start = group[0]->Center_Coord();
    for (FootClass* member : group) {
        EXPECT_TRUE(team->Add(member));
    }
    int32_t farthest = 0;
    for (int32_t frames = 0; frames < 2000; frames += 50) {
        world.Frame(50);
        farthest = std::max(farthest, Coord_Distance_3D(group[0]->Center_Coord(), start));
    }
    EXPECT_GE(farthest, 5 * 256) << "the team never drove out";
    // Construction vehicles may leave it to deploy; the team goes on.
    EXPECT_EQ(Teams.Count(), 1);
    return world.Crc_Trail();
}

TEST(TeamSkirmish, ATeamUnderWayChecksumsAlikeTwiceAndInAnotherProcess)
{
    const std::vector<uint32_t> first = Team_Skirmish_Trail();
    ASSERT_EQ(first.size(), 2000u);
    EXPECT_EQ(Team_Skirmish_Trail(), first);
    const auto child = Trail_From_Child(Team_Skirmish_Trail);
    ASSERT_TRUE(child.has_value());
    EXPECT_EQ(*child, first);
}

}  // namespace
