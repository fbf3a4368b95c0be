#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ai/house.h"
#include "app/class_factories.h"
#include "game/logic.h"
#include "locomotion/drive_locomotion.h"
#include "map/cell.h"
#include "map/map.h"
#include "net/session/session.h"
#include "objects/core/foot.h"
#include "objects/core/foot_mission_rows.h"
#include "objects/core/foot_move_rows.h"
#include "objects/core/mission.h"
#include "objects/core/radio_message_type.h"
#include "objects/core/target.h"
#include "objects/core/techno_order_rows.h"
#include "rules/unit_type.h"
#include "scenario/scenario.h"
#include "world/test_techno.h"
#include "world/test_world.h"

namespace {

// Archive targets kept beside the objects, as the order code keeps them.
std::map<const TechnoClass*, AbstractClass*> Archives;

AbstractClass* Archive_Of(const FootClass& foot)
{
    const auto found = Archives.find(&foot);
    return found != Archives.end() ? found->second : nullptr;
}

// A tank that records what the handlers ask of its radio partner, whose
// threat search finds the threat the test names, and which may lose its
// target while approaching it.
class MissionFoot : public TestFoot {
public:
    using TestFoot::TestFoot;

    int32_t Receive_Message(RadioClass* from, int32_t message, int32_t& parameter) override
    {
        Heard.push_back(message);
        if (message == RADIO_BOARDING_REQUEST) {
            return Answer;
        }
        return TestFoot::Receive_Message(from, message, parameter);
    }
    AbstractClass* Greatest_Threat(int32_t, const Coordinate&, bool) override { return Threat; }
    void Approach_Target() override
    {
        if (LoseTargetOnApproach) {
            Target = nullptr;
            return;
        }
        TestFoot::Approach_Target();
    }

    std::vector<int32_t> Heard;
    int32_t Answer = RADIO_ROGER;
    AbstractClass* Threat = nullptr;
    bool LoseTargetOnApproach = false;
};

class FootMissions : public testing::Test {
protected:
    FootMissions()
    {
        Tank = World.Type<UnitTypeClass>("TANK");
        Azure = World.House("Azure");
        Crimson = World.House("Crimson");
        FootMoveRows.Archive_Target = Archive_Of;
        FootMoveRows.Clear_Archive_Target = [](FootClass& foot) { Archives.erase(&foot); };
        TechnoOrderRows.Set_Archive_Target = [](TechnoClass& techno, AbstractClass* target) {
            Archives[&techno] = target;
        };
    }
    ~FootMissions() override
    {
        for (auto& foot : Made) {
            foot->Remove_From_Map();
        }
        Made.clear();
        Archives.clear();
        FootMoveRows = SavedMoveRows;
        TechnoOrderRows = SavedOrderRows;
        FootMissionRows = FootMissionStepRows{};
        for (int32_t i = 0; i < MISSION_COUNT; ++i) {
            MissionControl[i] = SavedControls[i];
        }
        PlayerPtr = SavedPlayer;
        Session.Type = SavedSession;
    }

    MissionFoot& Make(HouseClass* house, int32_t col, int32_t row, RTTIType kind = RTTI_UNIT,
                      UnitTypeClass* type = nullptr)
    {
        Made.push_back(std::make_unique<MissionFoot>(type != nullptr ? type : Tank, house, kind));
        MissionFoot& foot = *Made.back();
        foot.Init();
        EXPECT_TRUE(World.Place(foot, col, row));
        TargetIndex.Add_Index(foot.Create_ID(), &foot);
        return foot;
    }
    // The draw the next handler takes from the scenario's generator.
    static int32_t Next_Draw(int32_t low, int32_t high)
    {
        R250RandomClass copy = Scen->RandomNumber;
        return copy(low, high);
    }

    TestWorld World{"tiny"};
    UnitTypeClass* Tank = nullptr;
    HouseClass* Azure = nullptr;
    HouseClass* Crimson = nullptr;
    std::vector<std::unique_ptr<MissionFoot>> Made;
    FootMoveStepRows SavedMoveRows = FootMoveRows;
    TechnoOrderStepRows SavedOrderRows = TechnoOrderRows;
    std::vector<MissionControlClass> SavedControls{std::begin(MissionControl), std::end(MissionControl)};
    HouseClass* SavedPlayer = PlayerPtr;
    GameType SavedSession = Session.Type;
};

// ---- Delays ----

// The current mission's Rate at 900 frames a minute plus the scenario's
// draw of 0..2; the record comes through the bounded look-up and the
// frames stay within 0..INT32_MAX whatever Rate holds.
TEST_F(FootMissions, TheStandardDelayIsTheRateInFramesPlusASynchronisedDraw)
{
    MissionFoot& foot = Make(Azure, 6, 6);
    constexpr int32_t MAX = std::numeric_limits<int32_t>::max();
    struct Case {
        MissionType Mission;
        double Rate;
        int32_t Frames;
    };
    const Case cases[] = {
        {MISSION_GUARD, 0.0, 0},
        {MISSION_GUARD, 0.5, 450},
        {MISSION_GUARD, -3.0, 0},
        {MISSION_GUARD, std::nan(""), 0},
        {MISSION_GUARD, 1e12, MAX},
        // No mission number: the Sleep record answers.
        {static_cast<MissionType>(200), 0.1, 90},
    };
    for (const Case& c : cases) {
        MissionControl[c.Mission < MISSION_COUNT ? c.Mission : MISSION_SLEEP].Rate = c.Rate;
        foot.Mission = c.Mission;
        EXPECT_EQ(foot.Mission_Rate_Frames(), c.Frames) << c.Rate;
        const int32_t draw = Next_Draw(0, 2);
        const int32_t delay = foot.MissionDelay();
        EXPECT_EQ(delay, c.Frames == MAX ? MAX : c.Frames + draw) << c.Rate;
    }
}

// ---- Move, Attack, Guard ----

TEST_F(FootMissions, MoveIdlesOnlyWhenNothingIsLeftToDo)
{
    MissionFoot& foot = Make(Azure, 6, 6);
    foot.Set_Mission(MISSION_MOVE);
    EXPECT_EQ(foot.Mission_Move(), 1);
    EXPECT_TRUE(foot.IsInIdleMode);

    foot.IsInIdleMode = false;
    foot.MissionQueue = MISSION_GUARD;
    MissionControl[MISSION_MOVE].Rate = 0.1;
    const int32_t draw = Next_Draw(0, 2);
    EXPECT_EQ(foot.Mission_Move(), 90 + draw);
    EXPECT_FALSE(foot.IsInIdleMode);
}

TEST_F(FootMissions, AttackWithoutATargetIdles)
{
    MissionFoot& foot = Make(Azure, 6, 6);
    foot.Set_Mission(MISSION_ATTACK);
    foot.Mission_Attack();
    EXPECT_TRUE(foot.IsInIdleMode);
}

// Guard answers the rearm countdown while it runs; else the Rate in frames
// plus the scenario's draw.
TEST_F(FootMissions, GuardWaitsForTheRearmCountdownElseTheRate)
{
    MissionFoot& foot = Make(Azure, 6, 6);
    foot.Set_Mission(MISSION_GUARD);
    MissionControl[MISSION_GUARD].Rate = 0.1;
    foot.RearmTimer.Start(37);
    EXPECT_EQ(foot.Mission_Guard(), 37);

    foot.RearmTimer.Start(0);
    const int32_t draw = Next_Draw(0, 2);
    EXPECT_EQ(foot.Mission_Guard(), 90 + draw);
}

// ---- Area Guard ----

// Farther than the guard range from its archive target, the object drops
// its target and heads back; within it, it stays.
TEST_F(FootMissions, AreaGuardPullsBackBeyondTheGuardRange)
{
    MissionFoot& foot = Make(Azure, 4, 4);
    MissionFoot& other = Make(Azure, 5, 4);
    foot.Set_Mission(MISSION_AREA_GUARD);
    struct Case {
        int32_t HomeCol;
        bool NoAutoReturn;
        bool Returns;
    };
    const Case cases[] = {{5, false, false}, {16, false, true}, {16, true, false}};
    for (const Case& c : cases) {
        CellClass* const home = &World.Cell(c.HomeCol, c.HomeCol);
        Archives[&foot] = home;
        foot.Assign_Destination(nullptr, true);
        foot.Target = c.Returns ? &other : nullptr;
        foot.IsNoAutoReturn = c.NoAutoReturn;
        foot.Mission_Area_Guard();
        EXPECT_EQ(foot.Destination, c.Returns ? home : nullptr) << c.HomeCol << c.NoAutoReturn;
        EXPECT_EQ(foot.Target, nullptr) << c.HomeCol << c.NoAutoReturn;
    }
}

TEST_F(FootMissions, AreaGuardTakesTheCellUnderAnObjectWithoutArchive)
{
    MissionFoot& foot = Make(Azure, 6, 6);
    foot.Set_Mission(MISSION_AREA_GUARD);
    foot.Mission_Area_Guard();
    EXPECT_EQ(Archives[&foot], foot.Get_Cell_Ptr());
}

// A harvester harvests at once and waits 2..11 frames; an aircraft waits
// twice the Rate of a vehicle, plus 1..5.
TEST_F(FootMissions, AreaGuardDelaysByKind)
{
    UnitTypeClass* const harvester = World.Type<UnitTypeClass>("HARV");
    ASSERT_NE(harvester, nullptr);
    ASSERT_TRUE(harvester->Harvester);
    MissionFoot& harv = Make(Azure, 6, 6, RTTI_UNIT, harvester);
    harv.Set_Mission(MISSION_AREA_GUARD);
    const int32_t draw = Next_Draw(1, 10);
    EXPECT_EQ(harv.Mission_Area_Guard(), draw + 1);
    EXPECT_EQ(harv.Mission, MISSION_HARVEST);

    MissionControl[MISSION_AREA_GUARD].Rate = 1.0;
    for (const RTTIType kind : {RTTI_UNIT, RTTI_AIRCRAFT}) {
        MissionFoot& foot = Make(Azure, kind == RTTI_UNIT ? 8 : 10, 6, kind);
        foot.Set_Mission(MISSION_AREA_GUARD);
        const int32_t extra = Next_Draw(1, 5);
        EXPECT_EQ(foot.Mission_Area_Guard(), (kind == RTTI_AIRCRAFT ? 1800 : 900) + extra) << kind;
    }
}

// ---- Hunt ----

// With nothing to hunt, a human object and any object of a multiplayer game
// stand; a computer object of a campaign heads for the cell the player's
// house keeps, and with no player house there is no such cell.
TEST_F(FootMissions, HuntWithNothingFound)
{
    static const Cell HUNT_CELL = World.At(12, 12);
    FootMissionRows.Hunt_Cell = [](const HouseClass&) { return HUNT_CELL; };
    struct Case {
        bool Computer;
        GameType Game;
        bool Player;
        bool Heads;
    };
    const Case cases[] = {
        {false, GAME_NORMAL, true, false},
        {true, GAME_NORMAL, true, true},
        {true, GAME_SKIRMISH, true, false},
        {true, GAME_NORMAL, false, false},
    };
    int32_t col = 2;
    for (const Case& c : cases) {
        MissionFoot& foot = Make(c.Computer ? Crimson : Azure, col, 2);
        col += 2;
        Session.Type = c.Game;
        PlayerPtr = c.Player ? SavedPlayer : nullptr;
        foot.Set_Mission(MISSION_HUNT);
        foot.Mission_Hunt();
        EXPECT_EQ(foot.Destination, c.Heads ? TheMap[HUNT_CELL] : nullptr) << c.Computer << c.Game << c.Player;
        EXPECT_EQ(foot.Mission, c.Heads ? MISSION_MOVE : MISSION_HUNT) << c.Computer << c.Game << c.Player;
    }
}

// ---- Capture, Eaten ----

// Without a target a computer object gives up: Capture hunts, Eaten guards;
// a human object waits for orders. Either idles without a destination.
TEST_F(FootMissions, CaptureAndEatenWithoutATarget)
{
    struct Case {
        bool Capture;
        bool Computer;
        MissionType Queued;
    };
    const Case cases[] = {
        {true, true, MISSION_HUNT},
        {false, true, MISSION_GUARD},
        {true, false, MISSION_NONE},
        {false, false, MISSION_NONE},
    };
    int32_t col = 2;
    for (const Case& c : cases) {
        MissionFoot& foot = Make(c.Computer ? Crimson : Azure, col, 4);
        col += 2;
        foot.Set_Mission(c.Capture ? MISSION_CAPTURE : MISSION_EATEN);
        c.Capture ? foot.Mission_Capture() : foot.Mission_Eaten();
        EXPECT_TRUE(foot.IsInIdleMode) << c.Capture << c.Computer;
        EXPECT_EQ(foot.MissionQueue, c.Queued) << c.Capture << c.Computer;
    }
}

// ---- Retreat, Rescue, Enter ----

TEST_F(FootMissions, RetreatHeadsForTheMapEdgeThenLooksAgainWhenThere)
{
    MissionFoot& foot = Make(Azure, 8, 8);
    foot.Set_Mission(MISSION_RETREAT);
    foot.Mission_Retreat();
    EXPECT_EQ(foot.Status, 1);
    ASSERT_NE(foot.Destination, nullptr);
    EXPECT_EQ(foot.Destination->Get_RTTI(), RTTI_CELL);

    foot.Assign_Destination(nullptr, true);
    foot.Mission_Retreat();
    EXPECT_EQ(foot.Status, 0);
}

// With no threat near home the object heads for the cell its house picks
// and forgets home; arrived, it guards the area at once.
TEST_F(FootMissions, RescueWithoutThreatGoesWhereTheHousePicks)
{
    static const Cell RESCUE_CELL = World.At(12, 6);
    FootMissionRows.Rescue_Cell = [](FootClass&) { return RESCUE_CELL; };
    MissionFoot& foot = Make(Azure, 6, 6);
    foot.Set_Mission(MISSION_RESCUE);
    foot.Mission_Rescue();
    EXPECT_EQ(foot.Status, 1);
    EXPECT_EQ(foot.Destination, TheMap[RESCUE_CELL]);
    EXPECT_EQ(Archive_Of(foot), nullptr);

    foot.Assign_Destination(nullptr, true);
    foot.Mission_Rescue();
    EXPECT_EQ(foot.Mission, MISSION_AREA_GUARD);
}

// The contact refusing the boarding request is told goodbye and the object
// idles; a roger lets it take its next queued destination.
TEST_F(FootMissions, EnterAsksItsContactToTakeItIn)
{
    MissionFoot& foot = Make(Azure, 6, 6);
    MissionFoot& transport = Make(Azure, 7, 6);
    for (const int32_t answer : {static_cast<int32_t>(RADIO_STATIC), static_cast<int32_t>(RADIO_ROGER)}) {
        foot.Set_Mission(MISSION_ENTER);
        foot.Set_Contact_Capacity(1);
        foot.RadioContacts[0] = &transport;
        foot.IsInIdleMode = false;
        foot.Assign_Destination(nullptr, true);
        foot.DestinationQueue.Clear();
        foot.DestinationQueue.Add(&World.Cell(9, 6));
        transport.Heard.clear();
        transport.Answer = answer;
        foot.Mission_Enter();
        ASSERT_FALSE(transport.Heard.empty());
        EXPECT_EQ(transport.Heard[0], RADIO_BOARDING_REQUEST);
        if (answer == RADIO_ROGER) {
            EXPECT_EQ(transport.Heard.size(), 1u);
            EXPECT_EQ(foot.Destination, &World.Cell(9, 6));
            EXPECT_EQ(foot.DestinationQueue.Count(), 0);
        } else {
            EXPECT_EQ(transport.Heard.back(), RADIO_GOODBYE);
            EXPECT_TRUE(foot.IsInIdleMode);
        }
    }
}

// Without contact and without a techno to enter, the object idles and its
// queued mission starts.
TEST_F(FootMissions, EnterWithNothingToEnterStartsTheQueuedMission)
{
    MissionFoot& foot = Make(Azure, 6, 6);
    foot.Set_Mission(MISSION_ENTER);
    foot.MissionQueue = MISSION_GUARD;
    foot.Mission_Enter();
    EXPECT_TRUE(foot.IsInIdleMode);
    EXPECT_EQ(foot.Mission, MISSION_GUARD);
}

// ---- Patrol ----

// Looking (0) finds an enemy and engages (1); the engagement ends when the
// target is gone (45) and the object heads home; looking again without
// threat it waits (3) until it has somewhere to go.
TEST_F(FootMissions, PatrolLooksEngagesReturnsAndWaits)
{
    MissionFoot& foot = Make(Azure, 6, 6);
    MissionFoot& enemy = Make(Crimson, 8, 6);
    foot.Set_Mission(MISSION_PATROL);
    foot.Threat = &enemy;

    foot.Mission_Patrol();
    ASSERT_EQ(foot.Status, 1);
    EXPECT_EQ(foot.Target, &enemy);
    EXPECT_EQ(foot.PatrolCell, foot.Get_Cell_Ptr());
    EXPECT_EQ(Archive_Of(foot), foot.PatrolCell);

    foot.LoseTargetOnApproach = true;
    EXPECT_EQ(foot.Mission_Patrol(), 45);
    EXPECT_EQ(foot.Status, 0);
    EXPECT_EQ(foot.PatrolCell, nullptr);
    EXPECT_EQ(Archive_Of(foot), nullptr);
    EXPECT_EQ(foot.Destination, &World.Cell(6, 6));

    foot.Threat = nullptr;
    foot.Assign_Destination(nullptr, true);
    foot.Loco().Destination = Coordinate();
    EXPECT_EQ(foot.Mission_Patrol(), 1);
    EXPECT_EQ(foot.Status, 3);

    foot.Assign_Destination(&World.Cell(9, 9), true);
    EXPECT_EQ(foot.Mission_Patrol(), 1);
    EXPECT_EQ(foot.Status, 0);
}

// Returning (2) without threat or destination: home becomes the
// destination and the object looks again.
TEST_F(FootMissions, PatrolReturnsHomeWhenNothingIsLeft)
{
    MissionFoot& foot = Make(Azure, 6, 6);
    foot.Set_Mission(MISSION_PATROL);
    CellClass* const home = &World.Cell(10, 10);
    Archives[&foot] = home;
    foot.PatrolCell = foot.Get_Cell_Ptr();
    foot.Status = 2;
    foot.Mission_Patrol();
    EXPECT_EQ(foot.Destination, home);
    EXPECT_EQ(foot.Status, 0);
    EXPECT_EQ(foot.PatrolCell, nullptr);
    EXPECT_EQ(Archive_Of(foot), nullptr);
}

// ---- Rows ----

TEST(FootMissionRows, StepsLeftToLaterWorkNameTheirOwners)
{
    FootMissionRows = FootMissionStepRows{};
    const std::map<std::string, std::string> expected = {
        {"Hover_Cell", "Aircraft I and the fly locomotor"},
        {"Set_Patrol_Flag", "Aircraft I and the fly locomotor"},
        {"Is_Busy", "Buildings: object, logic and missions, animations, Structures lines; house power and buildability"},
        {"Is_Entering_Flag",
         "Buildings: object, logic and missions, animations, Structures lines; house power and buildability"},
        {"Hunt_Cell", "Computer player: base plan and layout, services, strategy, per-frame house AI, take-over"},
        {"Team_Retreat_Cell", "Teams and team script actions 0–29"},
    };
    std::map<std::string, std::string> listed;
    for (const RowOwner& row : Foot_Mission_Missing_Rows()) {
        listed[row.Row] = row.Owner;
    }
    EXPECT_EQ(listed, expected);
}

// ---- Determinism ----

void Register_Once()
{
    static const bool done = [] {
        Register_Class_Factories();
        return true;
    }();
    (void)done;
}

// A tank on the real drive locomotor.
class DriveTank : public TestFoot {
public:
    DriveTank(TechnoTypeClass* type, HouseClass* house)
        : TestFoot(type, house)
    {
        Register_Once();
        Locomotor.Reset();
        Locomotor.CreateInstance(DriveLocomotionClass::ClassID);
        Locomotor->Attach_To_Object(static_cast<IPersistStream*>(this));
    }
};

// Guards, a patrol and an attack on the tiny world, ordered as the player
// orders them.
std::vector<uint32_t> Guard_Patrol_Attack_Trail()
{
    TestWorld world("tiny");
    EXPECT_TRUE(world.Loaded()) << world.Error();
    Scen->RandomNumber = R250RandomClass(91);
    UnitTypeClass* const tank = world.Type<UnitTypeClass>("TANK");
    HouseClass* const azure = world.House("Azure");
    HouseClass* const crimson = world.House("Crimson");
    std::vector<std::unique_ptr<DriveTank>> tanks;
    const struct {
        HouseClass* House;
        int32_t Col;
        int32_t Row;
    } places[] = {{azure, 6, 8}, {azure, 8, 8}, {azure, 10, 8}, {crimson, 12, 12}};
    for (const auto& place : places) {
        tanks.push_back(std::make_unique<DriveTank>(tank, place.House));
        DriveTank& foot = *tanks.back();
        foot.Init();
        EXPECT_TRUE(world.Place(foot, place.Col, place.Row));
        TargetIndex.Add_Index(foot.Create_ID(), &foot);
        if (!foot.IsInLogic) {
            Logic.Submit(&foot);
        }
    }
    tanks[3]->Set_Mission(MISSION_GUARD);
    EXPECT_TRUE(world.Order(*tanks[0], MISSION_GUARD, nullptr));
    EXPECT_TRUE(world.Order(*tanks[1], MISSION_PATROL, nullptr, &world.Cell(8, 14)));
    EXPECT_TRUE(world.Order(*tanks[2], MISSION_ATTACK, tanks[3].get()));
    world.Logic_Step(1);
    // The concrete classes start queued missions; these start at once.
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(tanks[i]->Commence());
    }
    world.Logic_Step(119);
    EXPECT_EQ(tanks[2]->Mission, MISSION_ATTACK);
    EXPECT_EQ(tanks[2]->Target, tanks[3].get());
    EXPECT_EQ(tanks[1]->Mission, MISSION_PATROL);
    std::vector<uint32_t> trail = world.Crc_Trail();
    for (auto& foot : tanks) {
        foot->Remove_From_Map();
    }
    return trail;
}

TEST(FootMissionScript, GuardPatrolAndAttackGiveOneTrailTwice)
{
    const std::vector<uint32_t> first = Guard_Patrol_Attack_Trail();
    ASSERT_EQ(first.size(), 120u);
    EXPECT_EQ(Guard_Patrol_Attack_Trail(), first);
}

}  // namespace
