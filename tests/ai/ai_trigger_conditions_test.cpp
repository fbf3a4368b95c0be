// AI trigger conditions and weights: the qualifying test as one table, a
// house's team counts and buildable teams, and the learning rule.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ai/ai_trigger_type.h"
#include "ai/house.h"
#include "ai/super.h"
#include "ai/task_force.h"
#include "ai/team.h"
#include "ai/team_rows.h"
#include "ai/team_type.h"
#include "app/globals.h"
#include "net/session/session.h"
#include "rules/house_type.h"
#include "rules/infantry_type.h"
#include "rules/rules.h"
#include "rules/side.h"
#include "rules/super_weapon_type.h"
#include "rules/unit_type.h"
#include "scenario/scenario.h"
#include "world/test_techno.h"
#include "world/test_world.h"

namespace {

// Land, a water strip, land: Crimson's base on the left bank, Azure's on
// the right.
std::string Bank_World()
{
    std::string text = "world banks\nrules tiny\nplayer Azure\n"
                       "house Azure country=Azure credits=2000 control=player\n"
                       "house Crimson country=Crimson credits=0 control=computer\npicture\n";
    // Each row is 16 cells: land in columns 0 to 5, water in 6 to 9, land in 10 to 15. A base in
    // column 14 is therefore cut off by land from one in column 1, while column 3 shares its bank.
    for (int32_t row = 0; row < 8; ++row) {
        text += "......~~~~......\n";
    }
    return text;
}

// A trigger type that qualifies for Crimson against Azure until a case
// changes something: always (kind -1), every house, a team type of an
// empty task force that needs no zone check. What the cases change in the
// rules, scenario and session goes back afterwards.
class AITriggerConditions : public testing::Test {
public:
    void SetUp() override
    {
        ASSERT_TRUE(World.Loaded()) << World.Error();
        ASSERT_TRUE(Azure && Crimson && Tank && Rifle);
        // Filled by position, so this list has to keep the order of the members of Saved. It is
        // taken before Fresh, which already overwrites the defence rule and the scenario's
        // difficulty.
        Saved = {Rules->UseMinDefenseRule,
                 Rules->MinimumAIDefensiveTeams,
                 Rules->AIMinorSuperReadyPercent,
                 Rules->AITriggerSuccessWeightDelta,
                 Rules->AITriggerFailureWeightDelta,
                 Rules->AITriggerTrackRecordCoefficient,
                 Scen->Difficulty,
                 Scen->IgnoreGlobalAITriggers};
        Fresh();
    }
    void TearDown() override { Discard(); }

    // The qualifying trigger type and its team types, made anew.
    void Fresh()
    {
        Rules->UseMinDefenseRule = false;
        // Made before the team types, since New_Team_Type stores it in each of them. With no
        // members it holds nothing a house could fail to build.
        Empty = new TaskForceClass("EMPTY");
        Team1 = New_Team_Type("COND1");
        Team2 = New_Team_Type("COND2");
        Trigger = new AITriggerTypeClass("CONDTRIGGER");
        Trigger->TeamType1 = Team1;
        // The owner cases show the kinds: 0 refuses, 1 compares the country, and 2 lets Crimson
        // through without a country being set.
        Trigger->OwnerKind = 2;
        Trigger->IsEnabled = true;
        Trigger->IsForSkirmish = true;
        Crimson->TechLevel = 10;
        // A trigger's side number is one above the house's index, so index 1 answers to side 2.
        Crimson->SideIndex = 1;
        Crimson->Difficulty = 1;
        Scen->Difficulty = 1;
    }
    // What Fresh and a case made goes; what they changed goes back.
    void Discard()
    {
        // Teams go first: a team's end updates the weights of trigger types that name its team
        // type, so both must still exist. The task force goes last, as the team types point to it.
        for (TeamClass* team : Made) {
            delete team;
        }
        Made.clear();
        delete Trigger;
        delete Team1;
        delete Team2;
        delete Empty;
        // Put back to zero for both houses because the cases add to these. Crimson's technology
        // level, side index and difficulty are not listed, as Fresh sets them again.
        for (HouseClass* house : {Azure, Crimson}) {
            house->UnitsActive.Clear();
            house->InfantryActive.Clear();
            house->TeamCount = 0;
            house->Power = 0;
            house->Drain = 0;
            house->BaseCenter = Coordinate();
        }
        Session.Type = GAME_NORMAL;
        Rules->UseMinDefenseRule = Saved.UseMinDefenseRule;
        Rules->MinimumAIDefensiveTeams = Saved.MinimumAIDefensiveTeams;
        Rules->AIMinorSuperReadyPercent = Saved.AIMinorSuperReadyPercent;
        Rules->AITriggerSuccessWeightDelta = Saved.SuccessDelta;
        Rules->AITriggerFailureWeightDelta = Saved.FailureDelta;
        Rules->AITriggerTrackRecordCoefficient = Saved.Coefficient;
        Scen->Difficulty = Saved.Difficulty;
        Scen->IgnoreGlobalAITriggers = Saved.IgnoreGlobal;
    }

    TeamTypeClass* New_Team_Type(const char* id)
    {
        TeamTypeClass* const type = new TeamTypeClass(id);
        type->TaskForce = Empty;
        type->CheckZones = false;
        return type;
    }
    // Recorded in Made, so Discard deletes it; a test must not delete such a team itself, or it
    // would be deleted twice.
    TeamClass* Make_Team(TeamTypeClass* type, HouseClass* house)
    {
        Made.push_back(new TeamClass(type, house));
        return Made.back();
    }
    // A cell is 256 units wide and the 128 moves to its middle: cell 1, 3 becomes 384, 896.
    static Coordinate Centre(const Cell& cell) { return Coordinate(cell.X * 256 + 128, cell.Y * 256 + 128, 0); }

    // Declared before the four pointers below, because members are initialised in declaration
    // order and those four ask World.
    TestWorld World = TestWorld::From_Text(Bank_World());
    HouseClass* Azure = World.House("Azure");
    HouseClass* Crimson = World.House("Crimson");
    UnitTypeClass* Tank = World.Type<UnitTypeClass>("TANK");
    InfantryTypeClass* Rifle = World.Type<InfantryTypeClass>("RIFLE");
    struct {
        bool UseMinDefenseRule;
        TypeList<int32_t> MinimumAIDefensiveTeams;
        float AIMinorSuperReadyPercent;
        double SuccessDelta, FailureDelta, Coefficient;
        int32_t Difficulty;
        bool IgnoreGlobal;
    } Saved;
    TaskForceClass* Empty = nullptr;
    TeamTypeClass* Team1 = nullptr;
    TeamTypeClass* Team2 = nullptr;
    AITriggerTypeClass* Trigger = nullptr;
    std::vector<TeamClass*> Made;
};

// Setup runs on a fresh fixture, then Condition_Met is called for Crimson with Azure or no enemy,
// and with DefenceFull as its last argument; Holds is the answer expected.
struct ConditionCase {
    const char* Name;
    std::function<void(AITriggerConditions&)> Setup;
    bool HasEnemy;
    bool DefenceFull;
    bool Holds;
};

// A super of the kind for Crimson with that much charge left of 1,000
// frames (the rules spare 20 % of a charge).
SuperClass* Give_Super(HouseClass* house, SuperWeaponKind kind, int32_t recharge, int32_t left, bool present)
{
    // The caller owns both the super and its type, and has to take the super out of the house's
    // list before deleting it.
    auto* const type = new SuperWeaponTypeClass(kind == SUPER_IRON_CURTAIN ? "TESTCURTAIN" : "TESTSPHERE");
    type->Type = kind;
    type->RechargeTime = recharge;
    auto* const super = new SuperClass(type, house);
    super->IsPresent = present;
    super->RechargeTimer.Start(left);
    house->Supers.Add(super);
    return super;
}

TEST_F(AITriggerConditions, OneTableOfWhatQualifies)
{
    using F = AITriggerConditions;
    const auto defence = [](F& f) { f.Team1->IsBaseDefense = true; };
    const auto both_defence = [](F& f) {
        f.Team1->IsBaseDefense = true;
        f.Team2->IsBaseDefense = true;
        f.Trigger->TeamType2 = f.Team2;
    };
    const auto min_rule = [](F& f) {
        // Each entry is 1, so the minimum is one team whichever entry is read. Crimson's TeamCount
        // of 0 after a reset falls short of it, and 1 meets it.
        Rules->UseMinDefenseRule = true;
        Rules->MinimumAIDefensiveTeams.Clear();
        for (int32_t n : {1, 1, 1}) {
            Rules->MinimumAIDefensiveTeams.Add(n);
        }
    };
    // Two increments make a count of 2 for the tank type; with no house the counts stay at 0. By
    // the cases' names operator 3 is at least, 4 more than and 5 not equal, while the case with 6
    // expects a refusal.
    const auto count = [](F& f, HouseClass* house, int32_t kind, int32_t comparison, int32_t number) {
        f.Trigger->ConditionType = kind;
        f.Trigger->ConditionObject = f.Tank;
        f.Trigger->Set_Condition_Operator(comparison);
        f.Trigger->Set_Condition_Number(number);
        if (house != nullptr) {
            house->UnitsActive.Increment(f.Tank->Get_Heap_ID());
            house->UnitsActive.Increment(f.Tank->Get_Heap_ID());
        }
    };
    // Turns the zone check on. Crimson's base goes to column 1 and Azure's to column 3 or, over
    // the water, to column 14, so same_bank alone decides whether land joins them.
    const auto banks = [](F& f, bool same_bank) {
        f.Team1->CheckZones = true;
        f.Team1->MovementZone = 0;
        f.Crimson->BaseCenter = Centre(f.World.At(1, 3));
        f.Azure->BaseCenter = Centre(f.World.At(same_bank ? 3 : 14, 3));
    };
    // In a skirmish the house's own level counts: 0 asks for IsForDifficult and 2 for IsForEasy,
    // where in a campaign the scenario's level 0 is the one asking for IsForEasy.
    const auto skirmish = [](F& f, int32_t difficulty) {
        Session.Type = GAME_SKIRMISH;
        f.Crimson->Difficulty = difficulty;
    };
    // Each row gives the name, the setup, whether there is an enemy, whether defence is full, and
    // the expected answer. Many rows have a neighbour that differs in one value, so a failure
    // points to one rule.
    const ConditionCase cases[] = {
        {"always, with an enemy", [](F&) {}, true, false, true},
        {"no team type", [](F& f) { f.Trigger->TeamType1 = nullptr; }, true, false, false},
        // Defence types.
        {"no enemy: not a defence type", [](F&) {}, false, false, false},
        {"no enemy: a defence type", defence, false, false, true},
        {"no enemy: second team type not defence",
         [](F& f) {
             f.Team1->IsBaseDefense = true;
             f.Trigger->TeamType2 = f.Team2;
         },
         false, false, false},
        {"no enemy: both defence", both_defence, false, false, true},
        {"defence full refuses defence", defence, true, true, false},
        {"defence full lets others through", [](F&) {}, true, true, true},
        {"too few guards: not defence", min_rule, true, false, false},
        {"too few guards: defence", [&](F& f) { min_rule(f), defence(f); }, true, false, true},
        {"enough guards", [&](F& f) { min_rule(f), f.Crimson->TeamCount = 1; }, true, false, true},
        // Scenario switches and the type's own.
        {"global ignored",
         [](F& f) {
             // Both the type's flag and the scenario's switch are needed; the next case sets the
             // switch alone and still qualifies.
             f.Trigger->IsGlobal = 1;
             Scen->IgnoreGlobalAITriggers = true;
         },
         true, false, false},
        {"scenario type not ignored", [](F&) { Scen->IgnoreGlobalAITriggers = true; }, true, false, true},
        {"disabled", [](F& f) { f.Trigger->IsEnabled = false; }, true, false, false},
        // Difficulty: the scenario's in a campaign, the house's reversed in
        // a skirmish.
        {"campaign easy without IsForEasy",
         [](F& f) {
             Scen->Difficulty = 0;
             f.Trigger->IsForEasy = false;
         },
         true, false, false},
        {"campaign hard without IsForEasy",
         [](F& f) {
             Scen->Difficulty = 2;
             f.Trigger->IsForEasy = false;
         },
         true, false, true},
        {"skirmish without IsForSkirmish",
         [&](F& f) { skirmish(f, 1), f.Trigger->IsForSkirmish = false; }, true, false, false},
        {"skirmish 0 needs IsForDifficult",
         [&](F& f) { skirmish(f, 0), f.Trigger->IsForDifficult = false; }, true, false, false},
        {"skirmish 0 ignores IsForEasy", [&](F& f) { skirmish(f, 0), f.Trigger->IsForEasy = false; }, true, false,
         true},
        {"skirmish 2 needs IsForEasy", [&](F& f) { skirmish(f, 2), f.Trigger->IsForEasy = false; }, true, false,
         false},
        // Owner, side, technology.
        {"owner kind 0", [](F& f) { f.Trigger->OwnerKind = 0; }, true, false, false},
        {"owner kind 1, own country",
         [](F& f) {
             f.Trigger->OwnerKind = 1;
             f.Trigger->OwnerCountry = f.Crimson->Type->CountryIndex;
         },
         true, false, true},
        {"owner kind 1, another country",
         [](F& f) {
             f.Trigger->OwnerKind = 1;
             f.Trigger->OwnerCountry = f.Azure->Type->CountryIndex;
         },
         true, false, false},
        {"side 2 for side index 1", [](F& f) { f.Trigger->Side = 2; }, true, false, true},
        {"side 1 for side index 1", [](F& f) { f.Trigger->Side = 1; }, true, false, false},
        {"side 1 for side index 0",
         [](F& f) {
             f.Trigger->Side = 1;
             f.Crimson->SideIndex = 0;
         },
         true, false, true},
        {"tech level at the house's", [](F& f) { f.Trigger->TechLevel = 10; }, true, false, true},
        {"tech level above the house's", [](F& f) { f.Trigger->TechLevel = 11; }, true, false, false},
        // The condition kinds.
        {"enemy has two tanks, at least 2", [&](F& f) { count(f, f.Azure, 0, 3, 2); }, true, false, true},
        {"enemy has two tanks, more than 2", [&](F& f) { count(f, f.Azure, 0, 4, 2); }, true, false, false},
        {"no enemy: kind 0 fails even when it would hold",
         [&](F& f) { defence(f), count(f, nullptr, 0, 0, 5); }, false, false, false},
        {"own count, no enemy", [&](F& f) { defence(f), count(f, f.Crimson, 1, 2, 2); }, false, false, true},
        {"own count, not equal", [&](F& f) { count(f, f.Crimson, 1, 5, 2); }, true, false, false},
        {"operator 6", [&](F& f) { count(f, f.Crimson, 1, 6, 2); }, true, false, false},
        {"no object counts 0", [&](F& f) { count(f, nullptr, 1, 2, 0), f.Trigger->ConditionObject = nullptr; },
         true, false, true},
        {"power 150/60: low",
         [](F& f) {
             // Power exceeds the drain by 90 here, yet kind 2 still counts it as low; kind 3
             // refuses the same numbers below and holds in the case where 50 is less than 60.
             f.Trigger->ConditionType = 2;
             f.Azure->Power = 150;
             f.Azure->Drain = 60;
         },
         true, false, true},
        {"power 150/60: not short",
         [](F& f) {
             f.Trigger->ConditionType = 3;
             f.Azure->Power = 150;
             f.Azure->Drain = 60;
         },
         true, false, false},
        {"power 50/60: short",
         [](F& f) {
             f.Trigger->ConditionType = 3;
             f.Azure->Power = 50;
             f.Azure->Drain = 60;
         },
         true, false, true},
        {"enemy money 2000 at least 1000",
         [](F& f) {
             f.Trigger->ConditionType = 4;
             f.Trigger->Set_Condition_Operator(3);
             f.Trigger->Set_Condition_Number(1000);
         },
         true, false, true},
        {"enemy money 2000 below 1000",
         [](F& f) {
             f.Trigger->ConditionType = 4;
             f.Trigger->Set_Condition_Number(1000);
         },
         true, false, false},
        {"no such kind", [](F& f) { f.Trigger->ConditionType = 8; }, true, false, false},
        // Zones.
        {"across water", [&](F& f) { banks(f, false); }, true, false, false},
        {"one bank", [&](F& f) { banks(f, true); }, true, false, true},
        {"across water, no enemy", [&](F& f) { banks(f, false), defence(f); }, false, false, true},
        {"naval transport across water",
         [&](F& f) { banks(f, false), f.Team1->HasNavalTransport = true; }, true, false, true},
        {"naval transport on one bank",
         [&](F& f) { banks(f, true), f.Team1->HasNavalTransport = true; }, true, false, false},
        {"second team type across water",
         [&](F& f) {
             // The first type's check is turned off again so that only the second one can refuse
             // the crossing.
             banks(f, false);
             f.Team1->CheckZones = false;
             f.Team2->CheckZones = true;
             f.Team2->MovementZone = 0;
             f.Trigger->TeamType2 = f.Team2;
         },
         true, false, false},
        // Buildability and limits.
        {"no task force", [](F& f) { f.Team1->TaskForce = nullptr; }, true, false, false},
        {"second team type without task force",
         [](F& f) {
             f.Team2->TaskForce = nullptr;
             f.Trigger->TeamType2 = f.Team2;
         },
         true, false, false},
        {"Max reached by the house",
         [](F& f) {
             // The one team made for Crimson uses up the limit of 1; in the next case the team
             // belongs to Azure and leaves Crimson's count at 0.
             f.Team1->Max = 1;
             f.Make_Team(f.Team1, f.Crimson);
         },
         true, false, false},
        {"Max counts the house's own teams",
         [](F& f) {
             f.Team1->Max = 1;
             f.Make_Team(f.Team1, f.Azure);
         },
         true, false, true},
    };
    for (const ConditionCase& c : cases) {
        // SetUp made the first case's objects. After each case everything is thrown away and made
        // anew, in this order, so no case sees another's changes and TearDown still finds a live
        // set to delete.
        c.Setup(*this);
        EXPECT_EQ(Trigger->Condition_Met(Crimson, c.HasEnemy ? Azure : nullptr, c.DefenceFull), c.Holds) << c.Name;
        Discard();
        Fresh();
    }
}

// The house's first super of the kind, nearly charged; a recharge time of 0
// is no charge at all.
TEST_F(AITriggerConditions, SupersNearlyCharged)
{
    // With 0.8, some 800 of 1,000 frames must have passed: 190 left is near enough and 500 is not.
    Rules->AIMinorSuperReadyPercent = 0.8f;
    const struct {
        const char* Name;
        int32_t Condition;
        SuperWeaponKind Kind;
        // A recharge time of 0 or below counts as charged, whatever is left: the row with -5 still
        // has 10 frames to go.
        int32_t Recharge;
        int32_t Left;
        bool Present;
        bool Holds;
    } cases[] = {
        {"curtain 100 of 1000 left", 5, SUPER_IRON_CURTAIN, 1000, 100, true, true},
        {"curtain 190 of 1000 left", 5, SUPER_IRON_CURTAIN, 1000, 190, true, true},
        {"curtain 500 of 1000 left", 5, SUPER_IRON_CURTAIN, 1000, 500, true, false},
        {"curtain not present", 5, SUPER_IRON_CURTAIN, 1000, 0, false, false},
        {"curtain of no recharge time", 5, SUPER_IRON_CURTAIN, 0, 0, true, true},
        {"curtain of negative recharge time", 5, SUPER_IRON_CURTAIN, -5, 10, true, true},
        {"sphere charged", 6, SUPER_CHRONO_SPHERE, 1000, 0, true, true},
        {"a sphere is no curtain", 5, SUPER_CHRONO_SPHERE, 1000, 0, true, false},
    };
    // The house's own supers step aside: the test's is the first of its kind.
    std::vector<SuperClass*> own;
    for (int32_t i = 0; i < Crimson->Supers.Count(); ++i) {
        own.push_back(Crimson->Supers[i]);
    }
    Crimson->Supers.Clear();
    for (const auto& c : cases) {
        Trigger->ConditionType = c.Condition;
        SuperClass* const super = Give_Super(Crimson, c.Kind, c.Recharge, c.Left, c.Present);
        EXPECT_EQ(Trigger->Condition_Met(Crimson, Azure, false), c.Holds) << c.Name;
        // Out of the house's list before it is deleted, and its type is read while the super still
        // exists.
        Crimson->Supers.Delete_Item(super);
        SuperWeaponTypeClass* const type = super->Type;
        delete super;
        delete type;
    }
    for (SuperClass* super : own) {
        Crimson->Supers.Add(super);
    }
    // Only the first of the kind counts.
    Trigger->ConditionType = 5;
    // 900 of 1,000 frames are left on the first and none on the second, so a search that went on
    // to any charged curtain would answer true.
    SuperClass* const first = Give_Super(Crimson, SUPER_IRON_CURTAIN, 1000, 900, true);
    SuperClass* const second = Give_Super(Crimson, SUPER_IRON_CURTAIN, 1000, 0, true);
    EXPECT_FALSE(Trigger->Condition_Met(Crimson, Azure, false));
    for (SuperClass* super : {first, second}) {
        Crimson->Supers.Delete_Item(super);
        SuperWeaponTypeClass* const type = super->Type;
        delete super;
        delete type;
    }
}

// Kind 7 counts for the last house of the "Civilian" side.
TEST_F(AITriggerConditions, TheNeutralHouseIsTheLastCivilian)
{
    Trigger->ConditionType = 7;
    Trigger->ConditionObject = Rifle;
    Trigger->Set_Condition_Operator(3);
    Trigger->Set_Condition_Number(1);
    // Crimson gets the only rifleman, so the answer tells which house was counted.
    Crimson->InfantryActive.Increment(Rifle->Get_Heap_ID());
    EXPECT_FALSE(Trigger->Condition_Met(Crimson, Azure, false)) << "no civilian side";

    auto* const civilian = new SideClass("Civilian");
    const int32_t side = SideClass::From_Name("Civilian");
    ASSERT_NE(side, -1);
    const int32_t azure_side = Azure->Type->Side;
    const int32_t crimson_side = Crimson->Type->Side;
    // Side belongs to the country type, not to the house, so the old values are kept above and put
    // back below.
    Azure->Type->Side = side;
    // Both houses are civilian now; Crimson comes after Azure in the world's text and so is the
    // last one.
    Crimson->Type->Side = side;
    EXPECT_TRUE(Trigger->Condition_Met(Crimson, Azure, false)) << "Crimson, the last, has a rifleman";
    Crimson->Type->Side = crimson_side;
    EXPECT_FALSE(Trigger->Condition_Met(Crimson, Azure, false)) << "Azure has none";
    // Back before the side is deleted, so that neither country keeps the index of a side that is
    // gone.
    Azure->Type->Side = azure_side;
    delete civilian;
}

// Every member type buildable, or in a campaign owned and recruitable.
TEST_F(AITriggerConditions, CanFormTeamRecruitsOnlyInACampaign)
{
    auto* const force = new TaskForceClass("TANKS");
    // Asks for two tanks, yet the single tank placed below is enough to form the team: the check
    // is per member type, not per head.
    force->Members[0] = {2, Tank};
    force->MemberCount = 1;
    Team1->TaskForce = force;
    EXPECT_FALSE(Crimson->Can_Form_Team(nullptr));
    EXPECT_FALSE(Crimson->Can_Form_Team(Team1)) << "no tank";

    // Lives on the stack, so it has to leave the map before the test returns, which
    // Remove_From_Map does below.
    TestFoot tank(Tank, Crimson, RTTI_UNIT);
    tank.Init();
    ASSERT_TRUE(World.Place(tank, 2, 2));
    EXPECT_TRUE(Crimson->Can_Form_Team(Team1));
    EXPECT_FALSE(Azure->Can_Form_Team(Team1)) << "not Azure's";
    tank.IsRecruitableA = false;
    EXPECT_FALSE(Crimson->Can_Form_Team(Team1)) << "not recruitable";
    tank.IsRecruitableA = true;
    Session.Type = GAME_SKIRMISH;
    EXPECT_FALSE(Crimson->Can_Form_Team(Team1)) << "a skirmish house builds its teams";
    Session.Type = GAME_NORMAL;
    // An entry without a type is passed over; nothing is left to fail, so even Azure, which has no
    // tank, can form the team.
    force->Members[0].Type = nullptr;
    EXPECT_TRUE(Azure->Can_Form_Team(Team1)) << "no valid member";
    tank.Remove_From_Map();
    // Team1 must not point to the task force once it is deleted.
    Team1->TaskForce = Empty;
    delete force;
}

TEST_F(AITriggerConditions, TeamCountIsTheHousesOwn)
{
    // Counting by team type alone would give 3, and by house alone 3 for Crimson, so the expected
    // 2 needs both to match.
    Make_Team(Team1, Crimson);
    Make_Team(Team1, Crimson);
    Make_Team(Team1, Azure);
    Make_Team(Team2, Crimson);
    EXPECT_EQ(Crimson->Team_Count(Team1), 2);
    EXPECT_EQ(Azure->Team_Count(Team1), 1);
    EXPECT_EQ(Azure->Team_Count(Team2), 0);
}

// Weights follow the teams' success by the track record.
TEST_F(AITriggerConditions, WeightsLearnFromSuccessAndFailure)
{
    Rules->AITriggerSuccessWeightDelta = 10;
    Trigger->Weight = 20;
    Trigger->MinWeight = 1;
    Trigger->MaxWeight = 100;
    Trigger->SuccessCount = 3;
    Trigger->OutcomeCount = 4;
    // The 31 is 20 plus the delta of 10 plus 1 for the record of 3 successes in 4 outcomes; the
    // coefficient is still the one the rules came with.
    Trigger->Weight_Success();
    EXPECT_DOUBLE_EQ(Trigger->Weight, 31.0);
    EXPECT_EQ(Trigger->SuccessCount, 4);
    EXPECT_EQ(Trigger->OutcomeCount, 5);

    Rules->AITriggerFailureWeightDelta = -10;
    Rules->AITriggerTrackRecordCoefficient = 2;
    Trigger->Weight = 20;
    Trigger->SuccessCount = 1;
    Trigger->OutcomeCount = 4;
    // 20 - 10 - 2 = 8: the extra 2 is the penalty for 1 success in 4 outcomes. A failure raises
    // only the outcome count.
    Trigger->Weight_Failure();
    EXPECT_DOUBLE_EQ(Trigger->Weight, 8.0);
    EXPECT_EQ(Trigger->SuccessCount, 1);
    EXPECT_EQ(Trigger->OutcomeCount, 5);

    // A poor record earns no bonus, a good one no penalty; the bounds hold.
    const struct {
        bool Success;
        double Weight;
        int32_t S, N;
        double Expected;
    } cases[] = {
        {true, 20, 0, 4, 30},  {true, 95, 3, 4, 100}, {false, 20, 4, 4, 10},
        {false, 5, 0, 4, 1},   {true, 20, 0, 0, 30},  {false, 20, 0, 0, 10},
    };
    // Deltas of 10 and -10 and the coefficient of 2 still apply. From 95 the delta alone reaches
    // 105, held to 100; from 5 it reaches -5, held to 1. With 0 successes in 4 a success adds just
    // 10, and with 4 in 4 a failure takes just 10; an empty record of 0 in 0 also gives the delta
    // alone.
    for (const auto& c : cases) {
        Trigger->Weight = c.Weight;
        Trigger->SuccessCount = c.S;
        Trigger->OutcomeCount = c.N;
        c.Success ? Trigger->Weight_Success() : Trigger->Weight_Failure();
        EXPECT_DOUBLE_EQ(Trigger->Weight, c.Expected) << c.Success << " " << c.Weight << " " << c.S << "/" << c.N;
    }
}

// A team's end moves the weights of the types whose first team type it
// was, whoever made it; a team of a second team type moves none.
TEST_F(AITriggerConditions, ATeamsEndMovesItsFirstTypesWeights)
{
    EXPECT_TRUE(Team_Missing_Rows().empty());
    Rules->AITriggerSuccessWeightDelta = 10;
    Rules->AITriggerFailureWeightDelta = -5;
    Rules->AITriggerTrackRecordCoefficient = 1;
    // Names Team2 as well, so the last check shows that a second team type is passed over and not
    // merely unknown.
    Trigger->TeamType2 = Team2;
    Trigger->Weight = 20;
    Trigger->MinWeight = 1;
    Trigger->MaxWeight = 100;
    // IsSuccess stays as constructed, so the end counts as a failure: 20 - 5 = 15, with no penalty
    // from an empty record. The team is deleted here and so is not put in Made.
    delete new TeamClass(Team1, Azure);
    EXPECT_DOUBLE_EQ(Trigger->Weight, 15.0);
    TeamClass* const won = new TeamClass(Team1, Crimson);
    won->IsSuccess = true;
    delete won;
    EXPECT_EQ(Trigger->SuccessCount, 1);
    EXPECT_EQ(Trigger->OutcomeCount, 2);
    delete new TeamClass(Team2, Crimson);
    EXPECT_EQ(Trigger->OutcomeCount, 2);
}

}  // namespace
