// IDLE, SCATTER and DEPLOY orders as executed events.
#include <gtest/gtest.h>

#include <memory>

#include "ai/house.h"
#include "game/event.h"
#include "game/event_rows.h"
#include "map/cell.h"
#include "objects/core/foot.h"
#include "objects/core/spawn_manager.h"
#include "objects/core/target.h"
#include "rules/unit_type.h"
#include "world/test_techno.h"
#include "world/test_world.h"

namespace {

// Each test gets a new world and one tank of Azure's on the map, gives it an order through Send
// and looks at the tank's fields straight afterwards, with no game frame run in between.
class EventOrders : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(World.Loaded()) << World.Error();
        ASSERT_TRUE(Tank && Azure);
        Foot->Init();
        ASSERT_TRUE(World.Place(*Foot, 10, 10));
        // An event names its object by target, which is resolved through this index. Without the
        // entry the orders would find nothing, and the tests that expect an order to be ignored
        // would pass for the wrong reason.
        TargetIndex.Add_Index(Foot->Create_ID(), Foot.get());
    }
    void TearDown() override
    {
        EventRows = Saved;
        // A test may have taken the foot off the map already, so it is removed only if it is still
        // there.
        if (!Foot->InLimbo) {
            Foot->Remove_From_Map();
        }
    }

    // The order comes from Azure, the foot's owner, since an order from another house would be
    // ignored.
    void Send(EventType type) { EventClass(Azure->ID, type, TargetClass(Foot.get())).Execute(); }

    // Moving to a cell with a target in mind.
    void Busy_With_Orders()
    {
        // The fields are set directly so that each one has something to lose. Path[0] only has to
        // differ from -1, the value that marks an empty path after IDLE.
        Foot->Mission = MISSION_MOVE;
        Foot->Destination = &World.Cell(20, 10);
        Foot->Target = &World.Cell(21, 10);
        Foot->Path[0] = 2;
        Foot->Loco().Destination = Coordinate(5000, 2600, 0);
    }

    // Members are built in this order and destroyed in reverse: the foot needs Tank and Azure,
    // which need the world, and Saved copies the rows before a test replaces them.
    TestWorld World{"tiny"};
    UnitTypeClass* Tank = World.Type<UnitTypeClass>("TANK");
    HouseClass* Azure = World.House("Azure");
    std::unique_ptr<TestFoot> Foot = std::make_unique<TestFoot>(Tank, Azure);
    EventRowTable Saved = EventRows;
};

TEST_F(EventOrders, IdleStopsAndForgetsTheOrders)
{
    Busy_With_Orders();
    Send(EventType::IDLE);
    EXPECT_FALSE(Foot->Loco().Is_Moving());
    EXPECT_EQ(Foot->Path[0], -1);
    EXPECT_EQ(Foot->Destination, nullptr);
    EXPECT_EQ(Foot->Target, nullptr);
}

// An object being built or sold, or one off the map, ignores the order.
TEST_F(EventOrders, IdleIsIgnoredWhileSellingOrInLimbo)
{
    for (const MissionType mission : {MISSION_SELLING, MISSION_CONSTRUCTION}) {
        Busy_With_Orders();
        // This must follow Busy_With_Orders, which sets the mission to MISSION_MOVE.
        Foot->Mission = mission;
        Send(EventType::IDLE);
        EXPECT_NE(Foot->Destination, nullptr) << int(mission);
        EXPECT_NE(Foot->Target, nullptr) << int(mission);
    }
    // Puts the mission back to MISSION_MOVE, so that being off the map is the only reason left to
    // ignore the order.
    Busy_With_Orders();
    Foot->Remove_From_Map();
    Send(EventType::IDLE);
    EXPECT_NE(Foot->Destination, nullptr);
}

TEST_F(EventOrders, ScatterMarksTheObjectToStepAside)
{
    Send(EventType::SCATTER);
    EXPECT_TRUE(Foot->IsToScatterOnIdle);
}

// An object docked at a building that serves it (its busy flag) takes none
// of the three orders; DEPLOY also waits while an enter target is pending.
TEST_F(EventOrders, BusyOrEnteringObjectsIgnoreTheOrders)
{
    // Never placed on the map; only its address is used, as the enter target.
    TestFoot other(Tank, Azure);
    struct Case {
        const char* Name;
        EventType Type;
        bool Docked;
        bool Entering;
    } const cases[] = {
        {"idle, docked", EventType::IDLE, true, false},
        {"scatter, docked", EventType::SCATTER, true, false},
        {"deploy, docked", EventType::DEPLOY, true, false},
        {"deploy, entering", EventType::DEPLOY, false, true},
    };
    for (const Case& c : cases) {
        Busy_With_Orders();
        // Busy_With_Orders leaves these two alone, so they are reset for each case, or one case's
        // result could show up in the next.
        Foot->MissionQueue = MISSION_NONE;
        Foot->IsToScatterOnIdle = false;
        Foot->IsDockedA = c.Docked;
        Foot->EnterTarget = c.Entering ? &other : nullptr;
        Send(c.Type);
        EXPECT_NE(Foot->Destination, nullptr) << c.Name;
        EXPECT_NE(Foot->Target, nullptr) << c.Name;
        EXPECT_EQ(Foot->MissionQueue, MISSION_NONE) << c.Name;
        EXPECT_FALSE(Foot->IsToScatterOnIdle) << c.Name;
    }
    // Free again, the same object takes IDLE.
    Foot->IsDockedA = false;
    // Clears the pointer before other goes out of scope. The IDLE that follows shows that the two
    // conditions, not the setup, held the orders back.
    Foot->EnterTarget = nullptr;
    Send(EventType::IDLE);
    EXPECT_EQ(Foot->Destination, nullptr);
}

// IDLE calls the spawns of a spawn manager back.
TEST_F(EventOrders, IdleRecallsTheSpawns)
{
    // Static, so that the lambda can count without a capture; it is set to 0 separately because it
    // outlives a single run of the test.
    static int32_t recalls;
    recalls = 0;
    EventRows.Spawn_Recall = [](SpawnManagerClass&) { ++recalls; };
    // With no spawn manager the row must not be called at all.
    Send(EventType::IDLE);
    EXPECT_EQ(recalls, 0);
    struct Spawner : SpawnManagerClass {
        HRESULT Load(IStream*) override { return S_OK; }
        HRESULT Save(IStream*, int32_t) override { return S_OK; }
    } spawner;
    Foot->SpawnManager = &spawner;
    Send(EventType::IDLE);
    // The spawner lives on the stack, so the foot must let go of it before the test returns.
    Foot->SpawnManager = nullptr;
    EXPECT_EQ(recalls, 1);
}

// DEPLOY unloads unless the cell's building forbids it.
TEST_F(EventOrders, DeployGivesUnloadUnlessTheCellForbidsIt)
{
    static bool forbidden;
    EventRows.No_Deploy_Cell = [](const TechnoClass&) { return forbidden; };
    for (const bool forbid : {true, false}) {
        forbidden = forbid;
        // Gives the second pass its orders afresh. Forbidden, the queue stays at MISSION_NONE and
        // both targets remain; allowed, MISSION_UNLOAD is queued and both are cleared.
        Busy_With_Orders();
        Foot->MissionQueue = MISSION_NONE;
        Send(EventType::DEPLOY);
        EXPECT_EQ(Foot->MissionQueue, forbid ? MISSION_NONE : MISSION_UNLOAD) << forbid;
        EXPECT_EQ(Foot->Destination == nullptr, !forbid) << forbid;
        EXPECT_EQ(Foot->Target == nullptr, !forbid) << forbid;
    }
}

}  // namespace
