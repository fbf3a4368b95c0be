// Making teams: the limit of Create_One_Of, finding and removing a type's
// teams, who may be recruited, the choice of new teams by weight, and a
// skirmish whose computer makes its teams by weight.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ai/ai_trigger_type.h"
#include "ai/house.h"
#include "ai/task_force.h"
#include "ai/team.h"
#include "ai/team_fixture.h"
#include "ai/team_type.h"
#include "app/globals.h"
#include "net/session/session.h"
#include "objects/core/game_flags.h"
#include "objects/core/mission_type.h"
#include "objects/units/unit.h"
#include "rules/building_type.h"
#include "rules/rules.h"
#include "rules/unit_type.h"
#include "scenario/scenario.h"
#include "world/child_trail.h"
#include "world/test_world.h"

namespace {

// Crimson, a computer house angry with Azure, choosing among trigger types
// of this test only (the world's own are switched off), each of a team
// type that any house can form anywhere.
class TeamMaking : public TeamFixture {
public:
    // For the table cases of the recruiting test.
    using TeamFixture::Azure;
    using TeamFixture::Make_Team;
    using TeamFixture::Type;

protected:
    void SetUp() override
    {
        TeamFixture::SetUp();
        // Runs before any call of Trigger, so WorldTriggers holds none of the test's own types and
        // every later draw is among those in Mine.
        for (int32_t i = 0; i < AITriggerTypes.Count(); ++i) {
            WorldTriggers.push_back(AITriggerTypes[i]);
            AITriggerTypes[i]->IsEnabled = false;
        }
        SavedMinRule = Rules->UseMinDefenseRule;
        SavedCap = Rules->TotalAITeamCap;
        Rules->UseMinDefenseRule = false;
        Rules->TotalAITeamCap.Clear();
        // All three entries are 10, so the cap is 10 whichever entry the house reads.
        for (int32_t n : {10, 10, 10}) {
            Rules->TotalAITeamCap.Add(n);
        }
        Empty = new TaskForceClass("NOBODY");
        Crimson->AITriggersActive = true;
        // The enemy is held as a house ID, not a pointer.
        Crimson->Enemy = Azure->ID;
        Crimson->TechLevel = 10;
    }
    void TearDown() override
    {
        // Teams and objects go before the trigger types. The base TearDown calls Clear again,
        // which then finds its lists empty and does nothing.
        Clear();
        for (AITriggerTypeClass* trigger : Mine) {
            delete trigger;
        }
        for (AITriggerTypeClass* trigger : WorldTriggers) {
            trigger->IsEnabled = true;
        }
        // Rules is a global that SetUp changed, so both values go back before the base fixture is
        // torn down.
        Rules->UseMinDefenseRule = SavedMinRule;
        Rules->TotalAITeamCap = SavedCap;
        Session.Type = GAME_NORMAL;
        TeamFixture::TearDown();
    }

    // Starts from New_Type and swaps the two-tank force for Empty. With defence set the type
    // counts as a guard, which matters at the team cap.
    TeamTypeClass* Free_Type(const char* id, bool defence = false)
    {
        TeamTypeClass* const type = New_Type(id, 5);
        type->TaskForce = Empty;
        type->CheckZones = false;
        type->IsBaseDefense = defence;
        return type;
    }
    // The name comes from the size of Mine (MAKE0, MAKE1 and so on), so it is unique within a test
    // as long as each new trigger is added to Mine. Without a second team type a draw of this
    // trigger yields one type, with one it yields both in order.
    AITriggerTypeClass* Trigger(TeamTypeClass* team, double weight, TeamTypeClass* second = nullptr)
    {
        auto* const trigger = new AITriggerTypeClass(("MAKE" + std::to_string(Mine.size())).c_str());
        trigger->TeamType1 = team;
        trigger->TeamType2 = second;
        trigger->OwnerKind = 2;
        trigger->IsEnabled = true;
        trigger->Weight = weight;
        Mine.push_back(trigger);
        return trigger;
    }
    // How often each first team type was suggested in n choices.
    std::map<const TeamTypeClass*, int32_t> Tally(int32_t n)
    {
        // Choices that suggest nothing are counted under the null key, so the counts add up to n.
        // No team is made from a suggestion, so one draw does not shut its type out of the next.
        std::map<const TeamTypeClass*, int32_t> tally;
        for (int32_t i = 0; i < n; ++i) {
            const TypeList<const TeamTypeClass*> types = TeamTypeClass::Suggested_New_Teams(Crimson);
            ++tally[types.Count() > 0 ? types[0] : nullptr];
        }
        return tally;
    }

    TaskForceClass* Empty = nullptr;
    // The world's types are only borrowed here to switch them back on; those in Mine belong to the
    // test, which deletes them in TearDown.
    std::vector<AITriggerTypeClass*> WorldTriggers;
    std::vector<AITriggerTypeClass*> Mine;
    bool SavedMinRule = false;
    TypeList<int32_t> SavedCap;
};

// Walks one type with Max 2 through each way of counting. The refused calls must return null and
// leave TeamCount alone.
TEST_F(TeamMaking, CreateOneOfStopsAtMaxByTheGamesCount)
{
    Type->Max = 2;
    Type->Owner = Azure;
    Make_Team(Type, Azure);
    // With no house given, the team goes to the type's Owner, set to Azure above. It is the second
    // team, so Max is now reached.
    Made.push_back(Type->Create_One_Of(nullptr));
    ASSERT_NE(Made.back(), nullptr);
    EXPECT_EQ(Made.back()->House, Azure) << "the type's owner";
    EXPECT_EQ(Type->TeamCount, 2);

    // A campaign counts every house's teams; other games the house's own.
    EXPECT_EQ(Type->Create_One_Of(Crimson), nullptr);
    // Azure has two teams of its own and is still refused; Crimson has none and gets one, though
    // the type then has three in all.
    Session.Type = GAME_SKIRMISH;
    EXPECT_EQ(Type->Create_One_Of(Azure), nullptr);
    Made.push_back(Type->Create_One_Of(Crimson));
    EXPECT_NE(Made.back(), nullptr);
    {
        // The scope object lasts to the closing brace, so the limit is lifted for this one call,
        // which gives Azure a third team.
        const ScenarioInitScope setting_up;
        Made.push_back(Type->Create_One_Of(Azure));
        EXPECT_NE(Made.back(), nullptr) << "no limit while the scenario is set up";
    }
    Type->Max = -1;
    Session.Type = GAME_NORMAL;
    Made.push_back(Type->Create_One_Of(Crimson));
    EXPECT_NE(Made.back(), nullptr) << "no limit";
    // One team from Make_Team and four from the calls of Create_One_Of that succeeded.
    EXPECT_EQ(Type->TeamCount, 5);
}

TEST_F(TeamMaking, FindSetAndDestroyATypesTeams)
{
    TeamTypeClass* const other = New_Type("OTHERTYPE", 5);
    EXPECT_EQ(Type->First_Team(), nullptr);
    // These teams are made with new and not with Make_Team, because Destroy_All_Of deletes two of
    // them and Clear would then release and delete them again through Made. The kept one is handed
    // to Made at the end. It stands first in Teams, so First_Team has to pass over a team of
    // another type.
    TeamClass* const kept = new TeamClass(other, Azure);
    TeamClass* const first = new TeamClass(Type, Azure);
    new TeamClass(Type, Crimson);
    EXPECT_EQ(Type->First_Team(), first);

    TestFoot& a = Foot(Tank, Azure, 2, 2);
    TestFoot& b = Foot(Tank, Azure, 4, 2);
    ASSERT_TRUE(first->Add(&a));
    ASSERT_TRUE(kept->Add(&b));
    Type->Set_For_All_Teams(7);
    EXPECT_EQ(a.FlashCount, 7);
    EXPECT_NE(b.FlashCount, 7);

    // Two teams side by side in Teams both go.
    Type->Destroy_All_Of();
    EXPECT_EQ(Teams.Count(), 1);
    EXPECT_EQ(Teams[0], kept);
    EXPECT_EQ(Type->TeamCount, 0);
    // The destroyed team let go of its member, so the tank holds no pointer to a deleted team.
    EXPECT_EQ(a.Team, nullptr);
    Made.push_back(kept);
}

// The asking type has priority 5, between the 3 of low and the 9 of high. A member may be taken
// from the team of priority 3, but not from that of 9 nor from one of the same type.
TEST_F(TeamMaking, WhoMayBeRecruited)
{
    TeamTypeClass* const low = New_Type("LOWTYPE", 3);
    TeamTypeClass* const high = New_Type("HIGHTYPE", 9);
    const struct {
        const char* Name;
        // A plain function pointer, so the lambdas in the table capture nothing and get the
        // fixture and both types as arguments.
        void (*Change)(TestFoot& foot, TeamMaking& f, TeamTypeClass* low, TeamTypeClass* high);
        bool Recruitable;
    } cases[] = {
        {"free", [](TestFoot&, TeamMaking&, TeamTypeClass*, TeamTypeClass*) {}, true},
        {"dead", [](TestFoot& o, TeamMaking&, TeamTypeClass*, TeamTypeClass*) { o.Strength = 0; }, false},
        {"inactive", [](TestFoot& o, TeamMaking&, TeamTypeClass*, TeamTypeClass*) { o.IsActive = false; }, false},
        {"in limbo", [](TestFoot& o, TeamMaking&, TeamTypeClass*, TeamTypeClass*) { o.Remove_From_Map(); }, false},
        {"not recruitable", [](TestFoot& o, TeamMaking&, TeamTypeClass*, TeamTypeClass*) { o.IsRecruitableA = false; },
         false},
        {"not auto-recruitable, plain type",
         [](TestFoot& o, TeamMaking&, TeamTypeClass*, TeamTypeClass*) { o.IsRecruitableB = false; }, true},
        {"not auto-recruitable, autocreate type",
         [](TestFoot& o, TeamMaking& f, TeamTypeClass*, TeamTypeClass*) {
             o.IsRecruitableB = false;
             f.Type->Autocreate = true;
         },
         false},
        {"in a team of this type",
         [](TestFoot& o, TeamMaking& f, TeamTypeClass*, TeamTypeClass*) { f.Make_Team(f.Type, f.Azure)->Add(&o); },
         false},
        {"in a team of lower priority",
         [](TestFoot& o, TeamMaking& f, TeamTypeClass* l, TeamTypeClass*) { f.Make_Team(l, f.Azure)->Add(&o); },
         true},
        {"in a team of higher priority",
         [](TestFoot& o, TeamMaking& f, TeamTypeClass*, TeamTypeClass* h) { f.Make_Team(h, f.Azure)->Add(&o); },
         false},
    };
    // Each case gets a new tank on the same cell; Clear at the end takes it out of its team and
    // off the map, so the cell is free for the next. Autocreate is reset because one case turns it
    // on.
    for (const auto& c : cases) {
        TestFoot& foot = Foot(Tank, Azure, 5, 5);
        Type->Autocreate = false;
        c.Change(foot, *this, low, high);
        EXPECT_EQ(Type->Can_Recruit_Object(&foot, Azure), c.Recruitable) << c.Name;
        EXPECT_FALSE(Type->Can_Recruit_Object(&foot, Crimson)) << c.Name << ": another house's";
        Clear();
    }
}

TEST_F(TeamMaking, NothingIsSuggestedWithoutTheRatioOrTriggers)
{
    TeamTypeClass* const raid = Free_Type("RAID");
    Trigger(raid, 50);
    // At ratio 0 none of 200 choices may name a type, though the trigger is enabled and has
    // weight. At 100 the house's own switch must still stop them all.
    Crimson->RatioAITriggerTeam = 0;
    EXPECT_EQ(Tally(200)[nullptr], 200);
    Crimson->RatioAITriggerTeam = 100;
    Crimson->AITriggersActive = false;
    EXPECT_EQ(Tally(50)[nullptr], 50);
    Crimson->AITriggersActive = true;
    const TypeList<const TeamTypeClass*> types = TeamTypeClass::Suggested_New_Teams(Crimson);
    ASSERT_EQ(types.Count(), 1);
    EXPECT_EQ(types[0], raid);
    // Neither Free_Type nor this test sets the flag; it has to be on once the type has been
    // suggested.
    EXPECT_TRUE(raid->Autocreate);
}

TEST_F(TeamMaking, TypesAreDrawnByWeight)
{
    TeamTypeClass* const light = Free_Type("LIGHT");
    TeamTypeClass* const heavy = Free_Type("HEAVY");
    TeamTypeClass* const escort = Free_Type("ESCORT");
    Trigger(light, 30);
    Trigger(heavy, 70, escort);
    // Draws until the heavy trigger comes up, about 7 times in 10, since the order and number of
    // its types can only be checked on such a draw.
    const TypeList<const TeamTypeClass*> both = [&] {
        for (;;) {
            TypeList<const TeamTypeClass*> types = TeamTypeClass::Suggested_New_Teams(Crimson);
            if (types.Count() > 0 && types[0] == heavy) {
                return types;
            }
        }
    }();
    ASSERT_EQ(both.Count(), 2);
    EXPECT_EQ(both[1], escort);

    std::map<const TeamTypeClass*, int32_t> tally = Tally(10000);
    // 30 of a total of 100 over 10000 draws gives 3000, with a standard deviation of about 46, so
    // a margin of 200 leaves ample room for chance.
    EXPECT_NEAR(tally[light], 3000, 200);
    EXPECT_NEAR(tally[heavy], 7000, 200);

    // A weight of 5000 outbids all; two of them share.
    TeamTypeClass* const first = Free_Type("FIRSTINF");
    TeamTypeClass* const second = Free_Type("SECONDINF");
    Trigger(first, 5000);
    // The triggers of weight 30 and 70 are still enabled, yet not one of 500 draws may go to them.
    EXPECT_EQ(Tally(500)[first], 500);
    Trigger(second, 5000);
    tally = Tally(2000);
    EXPECT_EQ(tally[first] + tally[second], 2000);
    EXPECT_NEAR(tally[first], 1000, 120);
}

// A weight is taken as a whole number of 0 to 5000: one set beyond 32 bits
// is infinite, a negative one never drawn.
TEST_F(TeamMaking, WeightsOutOfRangeAreClamped)
{
    TeamTypeClass* const huge = Free_Type("HUGE");
    TeamTypeClass* const small = Free_Type("SMALL");
    Trigger(small, 10);
    Trigger(huge, 3e9);
    EXPECT_EQ(Tally(300)[huge], 300);
    // The last trigger added is the huge one; at weight 0 it drops out of the draws below.
    Mine.back()->Weight = 0;

    TeamTypeClass* const negative = Free_Type("NEGATIVE");
    TeamTypeClass* const other = Free_Type("OTHER");
    Mine.front()->Weight = 30;
    Trigger(negative, -50);
    Trigger(other, 40);
    std::map<const TeamTypeClass*, int32_t> tally = Tally(2000);
    EXPECT_EQ(tally[negative], 0);
    EXPECT_EQ(tally[huge], 0);
    // The small trigger now weighs 30 and the other 40. The negative one counts as 0, so the total
    // is 70 and the share 2000 * 3 / 7 = 857 in whole numbers. Were -50 added in, the total would
    // be 20.
    EXPECT_NEAR(tally[small], 2000 * 3 / 7, 120);

    for (AITriggerTypeClass* trigger : Mine) {
        trigger->Weight = 0;
    }
    EXPECT_EQ(Tally(20)[nullptr], 20) << "no weight, no draw";
}

// At the cap with half its teams guarding, the house gives up its oldest
// guard and picks no guard in its place.
TEST_F(TeamMaking, AtTheTeamCapTheOldestGuardGoes)
{
    TeamTypeClass* const guard = Free_Type("GUARD", true);
    TeamTypeClass* const filler = Free_Type("FILLER");
    TeamTypeClass* const raid = Free_Type("RAID");
    Trigger(raid, 10);
    Trigger(guard, 5000);
    // Four guards of ten are under half, so nothing is suggested and no team goes. Five of ten are
    // half, which makes room for one new team.
    for (const int32_t guards : {4, 5}) {
        std::vector<TeamClass*> teams;
        for (int32_t i = 0; i < 10; ++i) {
            teams.push_back(new TeamClass(i < guards ? guard : filler, Crimson));
            // Later teams are older. With five guards their frames run from 100 down to 96, so the
            // oldest is at index 4. The fillers, at 95 to 91, are older still but must stay, as
            // only guards are given up.
            teams.back()->CreationFrame = 100 - i;
            // A team not yet under way would count as still forming and keep its type from being
            // suggested.
            teams.back()->IsUnderWay = true;
        }
        TeamClass* const oldest = teams[guards - 1];
        const TypeList<const TeamTypeClass*> types = TeamTypeClass::Suggested_New_Teams(Crimson);
        if (guards == 4) {
            EXPECT_EQ(types.Count(), 0);
            EXPECT_EQ(Teams.Count(), 10);
        } else {
            ASSERT_EQ(types.Count(), 1);
            // The guard trigger weighs 5000 against 10 and would win any open draw, so getting the
            // raid shows that guards were left out.
            EXPECT_EQ(types[0], raid) << "guards are full";
            EXPECT_EQ(Teams.Count(), 9);
            EXPECT_EQ(Teams.ID(oldest), -1) << "the oldest guard went";
            // Suggested_New_Teams has already deleted this team, so it must leave the vector
            // before the loop below deletes the rest.
            teams.erase(teams.begin() + guards - 1);
        }
        for (TeamClass* team : teams) {
            delete team;
        }
    }
}

TEST_F(TeamMaking, ATypeWithATeamStillFormingIsNotSuggested)
{
    TeamTypeClass* const raid = Free_Type("RAID");
    Trigger(raid, 10);
    TeamClass* const forming = Make_Team(raid, Crimson);
    EXPECT_EQ(TeamTypeClass::Suggested_New_Teams(Crimson).Count(), 0);
    forming->IsUnderWay = true;
    EXPECT_EQ(TeamTypeClass::Suggested_New_Teams(Crimson).Count(), 1);
    // A team under way that needs to regroup counts as forming again.
    forming->NeedsRegroup = true;
    EXPECT_EQ(TeamTypeClass::Suggested_New_Teams(Crimson).Count(), 0);
    forming->House = Azure;
    EXPECT_EQ(TeamTypeClass::Suggested_New_Teams(Crimson).Count(), 1) << "another house's team";
}

// The demo2 skirmish of two with the computer's base standing and angry
// with the player: for 5,000 frames it makes its teams by weight, one
// choice every 100 frames. The trail of checksums, and the team types it
// made.
std::vector<uint32_t> Skirmish_Making_Trail(std::set<std::string>* made)
{
    TestWorld world = TestWorld::Start_Skirmish("demo2", 2);
    EXPECT_TRUE(world.Loaded()) << world.Error();
    HouseClass* const player = Houses[0];
    HouseClass* computer = nullptr;
    for (int32_t i = 0; i < Houses.Count() && computer == nullptr; ++i) {
        if (Houses[i]->AITriggersActive) {
            computer = Houses[i];
        }
    }
    if (computer == nullptr) {
        // ADD_FAILURE and a return stand in for ASSERT, which cannot be used in a function that
        // returns a value.
        ADD_FAILURE() << "no computer house";
        return {};
    }
    Cell home;
    for (int32_t i = 0; i < Units.Count(); ++i) {
        if (Units[i]->Owner == computer) {
            home = Units[i]->Get_Cell();
        }
    }
    for (const char* id : {"YARD", "POWER", "FACTORY", "BARRACKS", "POWER"}) {
        BuildingTypeClass* const type = world.Type<BuildingTypeClass>(id);
        bool placed = false;
        // Tries squares of growing size around the home cell in steps of two and stops at the
        // first cell that takes the building. At r = 4 the offsets are -4, -2, 0, 2 and 4 on each
        // axis; at r = 5 they are the odd ones from -5 to 5.
        for (int32_t r = 4; r < 20 && !placed; ++r) {
            for (int32_t dx = -r; dx <= r && !placed; dx += 2) {
                for (int32_t dy = -r; dy <= r && !placed; dy += 2) {
                    placed = type->Create_And_Place(Cell(home.X + dx, home.Y + dy), computer);
                }
            }
        }
        EXPECT_TRUE(placed) << id;
    }
    computer->Adjust_Anger(1, player);
    const TypeList<int32_t> delays = Rules->TeamDelays;
    Rules->TeamDelays.Clear();
    for (int32_t n : {100, 100, 100}) {
        Rules->TeamDelays.Add(n);
    }
    // Starts the wait for the first choice afresh at one frame, so it does not depend on a delay
    // set before the list was changed.
    computer->TeamDelayTimer.Start(1);
    std::set<int32_t> seen;
    for (int32_t frame = 0; frame < 5000; ++frame) {
        world.Frame();
        for (int32_t i = 0; i < Teams.Count(); ++i) {
            // A team stays in the list for many frames, so its ID is noted to record its type
            // once. Looking every frame also catches teams that end before the run does.
            if (made != nullptr && seen.insert(Teams[i]->Fetch_ID()).second) {
                made->insert(Teams[i]->Type->Name);
            }
        }
    }
    // Put back so that the next run in this process does not take the test's delays for the rules'
    // own.
    Rules->TeamDelays = delays;
    return world.Crc_Trail();
}

TEST(TeamMakingSkirmish, TeamsMadeByWeightChecksumAlikeTwiceAndInAnotherProcess)
{
    std::set<std::string> made;
    const std::vector<uint32_t> first = Skirmish_Making_Trail(&made);
    ASSERT_EQ(first.size(), 5000u);
    // Equal trails would prove little if no teams were made, so one defence and one attack type
    // must have appeared. On failure the message lists those that did.
    EXPECT_TRUE(made.count("Red defence") == 1 && made.count("Red attack") == 1) << [&] {
        std::string names;
        for (const std::string& name : made) {
            names += name + "; ";
        }
        return names;
    }();
    // The second run shows that nothing left over from the first changes the result, and that
    // noting the teams does not either. The child process then rules out dependence on this one's
    // state.
    EXPECT_EQ(Skirmish_Making_Trail(nullptr), first);
    const auto child = Trail_From_Child([] { return Skirmish_Making_Trail(nullptr); });
    ASSERT_TRUE(child.has_value());
    EXPECT_EQ(*child, first);
}

// A computer's armed tank with nothing to do guards its area, and its
// house's forming teams take it in all the same.
TEST(TeamMakingSkirmish, AnIdleArmedTankOfAComputerJoinsItsHousesTeam)
{
    TestWorld world = TestWorld::Start_Skirmish("demo2", 2);
    ASSERT_TRUE(world.Loaded()) << world.Error();
    HouseClass* computer = nullptr;
    for (int32_t i = 0; i < Houses.Count() && computer == nullptr; ++i) {
        if (Houses[i]->AITriggersActive) {
            computer = Houses[i];
        }
    }
    ASSERT_NE(computer, nullptr);
    Cell home;
    for (int32_t i = 0; i < Units.Count(); ++i) {
        if (Units[i]->Owner == computer) {
            home = Units[i]->Get_Cell();
        }
    }
    UnitTypeClass* const tank_type = world.Type<UnitTypeClass>("TANK");
    const int32_t before = Units.Count();
    bool placed = false;
    for (int32_t r = 3; r < 12 && !placed; ++r) {
        // Tries one row of cells at a time, r cells from home along Y, starting 3 away.
        for (int32_t dx = -r; dx <= r && !placed; ++dx) {
            placed = tank_type->Create_And_Place(Cell(home.X + dx, home.Y + r), computer);
        }
    }
    ASSERT_TRUE(placed);
    ASSERT_EQ(Units.Count(), before + 1);
    // Exactly one unit was added, at the end of the list, so the old count is its index.
    UnitClass* const tank = Units[before];
    tank->Enter_Idle_Mode(false, true);
    EXPECT_EQ(tank->Get_Mission(), MISSION_AREA_GUARD);

    TeamTypeClass* wanting = nullptr;
    // Finds the first team type whose task force asks for this tank type; a type without a task
    // force is passed over.
    for (int32_t i = 0; i < TeamTypes.Count() && wanting == nullptr; ++i) {
        const TaskForceClass* const force = TeamTypes[i]->TaskForce;
        for (int32_t e = 0; force != nullptr && e < force->MemberCount; ++e) {
            if (force->Members[e].Type == tank_type) {
                wanting = TeamTypes[i];
            }
        }
    }
    ASSERT_NE(wanting, nullptr);
    TeamClass* const team = world.Make_Team(wanting, computer);
    // A single frame of the new team must be enough to take in the tank, although it is already on
    // area guard.
    team->AI();
    EXPECT_EQ(tank->Team, team) << world.Team_Dump();
}

}  // namespace
