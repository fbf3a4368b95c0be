#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ai/house.h"
#include "app/globals.h"
#include "foundation/countdown.h"
#include "game/event.h"
#include "game/event_rows.h"
#include "game/game_loop.h"
#include "game/queue.h"
#include "game/queue_ai.h"
#include "map/cell.h"
#include "map/map.h"
#include "net/session/session.h"
#include "objects/core/game_flags.h"
#include "objects/core/target.h"
#include "scenario/options_word.h"
#include "scenario/scenario.h"
#include "rules/building_type.h"
#include "rules/house_type.h"
#include "rules/unit_type.h"
#include "ui/options.h"
#include "world/test_techno.h"
#include "world/test_world.h"

namespace {

// What the rows and the objects were asked to do, in order.
std::vector<std::string> Log;

// A test object that notes the repairs and sales it is asked for.
template <class Base>
class Noting : public Base {
public:
    using Base::Base;
    void Repair(int32_t how) override { Log.push_back("repair " + std::to_string(how)); }
    void Sell_Back(int32_t how) override { Log.push_back("sell " + std::to_string(how)); }
};

// Every row notes its call.
void Fill_Noting_Rows()
{
    EventRows.Planning_Execute = [](const EventClass&) { Log.push_back("planned"); };
    EventRows.Mega_Mission = [](const EventClass&, TechnoClass&) { Log.push_back("mission"); };
    EventRows.Mega_Mission_F = [](const EventClass&, TechnoClass&) { Log.push_back("mission f"); };
    EventRows.Archive = [](TechnoClass&, TargetClass) { Log.push_back("archive"); };
    EventRows.Idle = [](TechnoClass&) { Log.push_back("idle"); };
    EventRows.Scatter = [](TechnoClass&) { Log.push_back("scatter"); };
    EventRows.Deploy = [](TechnoClass&) { Log.push_back("deploy"); };
    EventRows.Power_On = [](BuildingClass&) { Log.push_back("power on"); };
    EventRows.Power_Off = [](BuildingClass&) { Log.push_back("power off"); };
    EventRows.Primary = [](BuildingClass&) { Log.push_back("primary"); };
    EventRows.Place = [](HouseClass&, RTTIType, int32_t index, uint32_t, Cell) {
        Log.push_back("place " + std::to_string(index));
    };
    EventRows.Produce = [](HouseClass&, RTTIType, int32_t index, uint32_t) {
        Log.push_back("produce " + std::to_string(index));
    };
    EventRows.Suspend = [](HouseClass&, RTTIType, int32_t, uint32_t flag) {
        Log.push_back("suspend " + std::to_string(flag));
    };
    EventRows.Abandon = [](HouseClass&, RTTIType, int32_t, uint32_t flag) {
        Log.push_back("abandon " + std::to_string(flag));
    };
    EventRows.Animation = [](AnimTypeClass* type, HouseClass* owner, int32_t, int32_t) {
        Log.push_back(std::string("animation ") + (type != nullptr ? "typed" : "default") +
                      (owner != nullptr ? " owned" : ""));
    };
    EventRows.Group_Spread = [](EventClass*, int32_t count) { Log.push_back("spread " + std::to_string(count)); };
}

class EventExecute : public ::testing::Test {
protected:
    EventExecute()
    {
        Log.clear();
        Fill_Noting_Rows();
    }
    ~EventExecute() override
    {
        EventRows = SavedRows;
        static_cast<SessionData&>(Session) = SavedSession;
        MoveWindow = MoveWindowStruct();
        MenuRequest = 0;
        PlayerAborts = false;
        PlayerPtr = SavedPlayer;
        MissionBatch.Clear();
        TargetIndex.Clear();
    }

    template <class T, class... Args>
    std::unique_ptr<T> Put(int32_t col, int32_t row, Args... args)
    {
        auto object = std::make_unique<T>(args...);
        object->Init();
        EXPECT_TRUE(World.Place(*object, col, row));
        // Listed by ID, as the object classes will list themselves.
        TargetIndex.Add_Index(object->Create_ID(), object.get());
        return object;
    }

    TestWorld World{"tiny"};
    HouseClass* Azure = World.House("Azure");
    HouseClass* Crimson = World.House("Crimson");
    UnitTypeClass* Tank = World.Type<UnitTypeClass>("TANK");
    BuildingTypeClass* Power = World.Type<BuildingTypeClass>("POWER");
    EventRowTable SavedRows = EventRows;
    SessionData SavedSession = Session;
    HouseClass* SavedPlayer = PlayerPtr;
};

TargetClass Target_Of(AbstractClass* object)
{
    return TargetClass(object);
}

// Every event that acts on an object does so only for the house that owns
// it; one naming another house's object does nothing, on every machine.
TEST_F(EventExecute, ObjectOrdersOnlyFromTheOwner)
{
    ASSERT_NE(Azure, nullptr);
    ASSERT_NE(Crimson, nullptr);
    auto tank = Put<Noting<TestFoot>>(4, 6, static_cast<TechnoTypeClass*>(Tank), Azure, RTTI_UNIT);
    auto plant = Put<Noting<TestBuilding>>(8, 4, static_cast<TechnoTypeClass*>(Power), Azure);
    const TargetClass t = Target_Of(tank.get());
    const TargetClass b = Target_Of(plant.get());
    struct Case {
        const char* name;
        EventClass (*make)(int32_t house, TargetClass tank, TargetClass building);
        const char* done;
    };
    const Case cases[] = {
        {"REPAIR", [](int32_t h, TargetClass, TargetClass b) { return EventClass(h, EventType::REPAIR, b); },
         "repair -1"},
        {"SELL", [](int32_t h, TargetClass, TargetClass b) { return EventClass(h, EventType::SELL, b); }, "sell -1"},
        {"POWERON", [](int32_t h, TargetClass, TargetClass b) { return EventClass(h, EventType::POWERON, b); },
         "power on"},
        {"POWEROFF", [](int32_t h, TargetClass, TargetClass b) { return EventClass(h, EventType::POWEROFF, b); },
         "power off"},
        {"PRIMARY", [](int32_t h, TargetClass, TargetClass b) { return EventClass(h, EventType::PRIMARY, b); },
         "primary"},
        {"IDLE", [](int32_t h, TargetClass t, TargetClass) { return EventClass(h, EventType::IDLE, t); }, "idle"},
        {"SCATTER", [](int32_t h, TargetClass t, TargetClass) { return EventClass(h, EventType::SCATTER, t); },
         "scatter"},
        {"DEPLOY", [](int32_t h, TargetClass t, TargetClass) { return EventClass(h, EventType::DEPLOY, t); },
         "deploy"},
        {"ARCHIVE", [](int32_t h, TargetClass t, TargetClass b) { return EventClass(h, EventType::ARCHIVE, t, b); },
         "archive"},
        {"MEGAMISSION",
         [](int32_t h, TargetClass t, TargetClass b) { return EventClass(h, t, MISSION_ATTACK, b, b, TargetClass()); },
         "mission"},
    };
    for (const Case& c : cases) {
        Log.clear();
        c.make(Crimson->ID, t, b).Execute();
        EXPECT_TRUE(Log.empty()) << c.name << " of another house";
        c.make(Azure->ID, t, b).Execute();
        EXPECT_EQ(Log, std::vector<std::string>{c.done}) << c.name;
    }
    // A building on the map only: the plant off the map powers nothing.
    plant->Remove_From_Map();
    Log.clear();
    EventClass(Azure->ID, EventType::POWERON, b).Execute();
    EXPECT_TRUE(Log.empty());
}

// A vehicle is sold only standing on a building; a dead order does nothing.
TEST_F(EventExecute, SellNeedsABuildingUnderAVehicle)
{
    auto tank = Put<Noting<TestTechno>>(4, 6, static_cast<TechnoTypeClass*>(Tank), Azure, RTTI_UNIT);
    GameActive = true;  // cells answer for their contents only in a game
    EventClass(Azure->ID, EventType::SELL, Target_Of(tank.get())).Execute();
    EXPECT_TRUE(Log.empty());
    // A building in the vehicle's cell (a repair depot, a helipad).
    Noting<TestBuilding> pad(Power, Azure);
    CellClass* const cell = tank->Get_Cell_Ptr();
    cell->Add_Object(&pad, false);
    EventClass(Azure->ID, EventType::SELL, Target_Of(tank.get())).Execute();
    cell->Remove_Object(&pad, false);
    GameActive = false;
    EXPECT_EQ(Log, std::vector<std::string>{"sell -1"});

    // An object gone from the game resolves to nothing.
    Log.clear();
    const TargetClass gone = Target_Of(tank.get());
    TargetIndex.Remove_Index(tank->ID);
    tank.reset();
    EventClass(Azure->ID, EventType::SELL, gone).Execute();
    EventClass(Azure->ID, EventType::REPAIR, gone).Execute();
    EXPECT_TRUE(Log.empty());
}

TEST_F(EventExecute, AllyTogglesBothWays)
{
    ASSERT_FALSE(Azure->Is_Ally(Crimson));
    // A third house in play, so that an alliance leaves an opponent.
    HouseClass* const third = World.House("Neutral");
    ASSERT_TRUE(third != nullptr && third->Type != nullptr);
    const bool passive = third->Type->MultiplayPassive;
    third->Type->MultiplayPassive = false;
    const EventClass ally(Azure->ID, EventType::ALLY, uint32_t(Crimson->ID));
    ally.Execute();
    EXPECT_TRUE(Azure->Is_Ally(Crimson));
    ally.Execute();
    EXPECT_FALSE(Azure->Is_Ally(Crimson));
    // A house index that names no house, and the house itself, do nothing.
    EventClass(Azure->ID, EventType::ALLY, 77u).Execute();
    EventClass(Azure->ID, EventType::ALLY, 0xFFFFFFFFu).Execute();
    EventClass(Azure->ID, EventType::ALLY, uint32_t(Azure->ID)).Execute();
    EXPECT_FALSE(Azure->Is_Ally(Crimson));
    EXPECT_TRUE(Azure->Is_Ally(Azure));
    third->Type->MultiplayPassive = passive;
}

TEST_F(EventExecute, SpecialSetsTheWordAndItsCopy)
{
    ASSERT_NE(Scen, nullptr);
    const uint32_t word = (1u << 7) | (1u << 12) | (1u << 15);
    EventClass(Crimson->ID, word).Execute();
    EXPECT_EQ(Scen->Special.Word(), word);
    EXPECT_EQ(GlobalSpecial.Word(), word);
    // Without a house nothing changes.
    EventClass changed(Crimson->ID, 0u);
    changed.Set_ID(99);
    changed.Execute();
    EXPECT_EQ(Scen->Special.Word(), word);
}

// The game speed is the player's option, which animation rates follow.
TEST_F(EventExecute, GameSpeedSetsTheOption)
{
    const int32_t before = Options.GameSpeed;
    EventClass(Crimson->ID, EventType::GAMESPEED, 5u).Execute();
    EXPECT_EQ(Options.GameSpeed, 5);
    Options.GameSpeed = before;
}

// Session settings: the delay and send rate a timing event carries must fit
// the frame records and divide; out of range, nothing changes anywhere.
TEST_F(EventExecute, TimingAndResponseTimeRanges)
{
    Scen->Special.Set_Word(0);
    Session.MaxAhead = 10;
    Session.FrameSendRate = 5;
    GameFrame = 100;
    const auto timing = [](int32_t ahead, int32_t send, int32_t house = 0) {
        EventClass event(house, EventType::TIMING);
        event.Put_U16(EventClass::Timing::FRAME_RATE, 30);
        event.Put_U16(EventClass::Timing::MAX_AHEAD, uint16_t(ahead));
        event.Put_U8(EventClass::Timing::SEND_RATE, uint8_t(send));
        return event;
    };
    for (const auto& [ahead, send] : {std::pair{20, 0}, std::pair{0, 5}, std::pair{256, 5}, std::pair{60000, 5}}) {
        timing(ahead, send).Execute();
        EXPECT_EQ(Session.MaxAhead, 10) << ahead << "/" << send;
        EXPECT_EQ(Session.FrameSendRate, 5) << ahead << "/" << send;
        EXPECT_EQ(Session.DesiredFrameRate, SavedSession.DesiredFrameRate);
    }
    // Lengthening opens the move window up to the first frame of the new
    // delay; shortening closes it.
    timing(22, 5).Execute();
    EXPECT_EQ(Session.MaxAhead, 22);
    EXPECT_EQ(Session.DesiredFrameRate, 30);
    EXPECT_EQ(MoveWindow.From, 100);
    EXPECT_EQ(MoveWindow.To, 125);
    timing(12, 5).Execute();
    EXPECT_EQ(Session.MaxAhead, 12);
    EXPECT_EQ(MoveWindow.From, 0);
    EXPECT_EQ(MoveWindow.To, 0);
    // The extra-delay option is taken off again: 10 left of 20.
    Scen->Special.Set_Word(1u << 12);
    timing(20, 5).Execute();
    EXPECT_EQ(Session.MaxAhead, 10);
    timing(10, 5).Execute();  // 0 left: refused
    EXPECT_EQ(Session.MaxAhead, 10);
    Scen->Special.Set_Word(0);

    EventClass response(0, EventType::RESPONSE_TIME);
    response.Put_U8(EventClass::RESPONSE_TIME, 0);
    response.Execute();
    EXPECT_EQ(Session.MaxAhead, 10);
    response.Put_U8(EventClass::RESPONSE_TIME, 40);
    response.Execute();
    EXPECT_EQ(Session.MaxAhead, 40);
}

// In a network game only the host steers the timing and names the fallback
// host.
TEST_F(EventExecute, NetworkTimingOnlyFromTheHost)
{
    Session.Type = GAME_IPX;
    Session.HostHouseID = Azure->ID;
    Session.MaxAhead = 10;
    EventClass timing(Crimson->ID, EventType::TIMING);
    timing.Put_U16(EventClass::Timing::MAX_AHEAD, 30);
    timing.Put_U8(EventClass::Timing::SEND_RATE, 5);
    timing.Execute();
    EventClass(Crimson->ID, EventType::FALLBACKHOST, 0u).Execute();
    EXPECT_EQ(Session.MaxAhead, 10);
    EXPECT_EQ(Session.RouterHouseID, -1);
    timing.Set_ID(static_cast<int8_t>(Azure->ID));
    timing.Execute();
    EventClass(Azure->ID, EventType::FALLBACKHOST, 0u).Execute();
    EXPECT_EQ(Session.MaxAhead, 30);
    EXPECT_EQ(Session.RouterHouseID, Azure->ID);
}

// Indexes from the payload are checked before anything uses them.
TEST_F(EventExecute, PayloadIndexesAreChecked)
{
    NodeNameType player;
    player.ID = Crimson->ID;
    Session.Players.Add(&player);
    EventClass(Crimson->ID, EventType::PROCESS_TIME, 33u).Execute();
    EventClass(-1, EventType::PROCESS_TIME, 44u).Execute();
    EventClass stray(Crimson->ID, EventType::PROCESS_TIME, 55u);
    stray.Set_ID(100);
    stray.Execute();
    Session.Players.Clear();
    EXPECT_EQ(player.ProcessTime, 33);

    const Cell cell = World.At(5, 5);
    const int32_t units = UnitTypeHeap.Count();
    EventClass(Azure->ID, EventType::PLACE, RTTI_UNITTYPE, units - 1, cell).Execute();
    EventClass(Azure->ID, EventType::PLACE, RTTI_UNITTYPE, units, cell).Execute();
    EventClass(Azure->ID, EventType::PLACE, RTTI_UNITTYPE, -1, cell).Execute();
    EventClass(Azure->ID, EventType::PLACE, RTTI_HOUSE, 0, cell).Execute();
    EventClass(Azure->ID, EventType::PLACE, RTTI_UNITTYPE, 0, Cell(-3, 9000)).Execute();
    EventClass(Azure->ID, EventType::PRODUCE, uint32_t(RTTI_UNITTYPE), uint32_t(units), 0u).Execute();
    EventClass(Azure->ID, EventType::PRODUCE, uint32_t(RTTI_UNIT), 0u, 0u).Execute();
    EXPECT_EQ(Log, (std::vector<std::string>{"place " + std::to_string(units - 1), "produce 0"}));

    Log.clear();
    const int32_t anims = AnimTypeRegistry.Count();
    // The lepton point of a cell on the map.
    Point2D on_map(-1, -1);
    for (int32_t n = 0; n < 512 * 512 && on_map.X < 0; ++n) {
        if (TheMap.In_Map(Cell(n % 512, n / 512))) {
            on_map = Point2D((n % 512) * 256 + 128, (n / 512) * 256 + 128);
        }
    }
    ASSERT_GE(on_map.X, 0);
    EventClass(Azure->ID, -1, -1, on_map).Execute();
    EventClass(Azure->ID, anims, -1, on_map).Execute();
    EventClass(Azure->ID, -2, -1, on_map).Execute();
    EventClass(Azure->ID, -1, Crimson->ID, on_map).Execute();
    EventClass(Azure->ID, -1, 77, on_map).Execute();
    // Places off the map, as a damaged record may hold.
    EventClass(Azure->ID, -1, -1, Point2D(2130706177, 256)).Execute();
    EventClass(Azure->ID, -1, -1, Point2D(256, -300)).Execute();
    std::vector<std::string> expected{"animation default", "animation default owned"};
    if (anims > 0) {
        EventClass(Azure->ID, 0, -1, on_map).Execute();
        expected.push_back("animation typed");
    }
    EXPECT_EQ(Log, expected);
}

// A suspension or an abandonment keeps the naval flag of its record: a
// boat's production is the naval factory's.
TEST_F(EventExecute, SuspendAndAbandonPassTheFlag)
{
    const auto tank = uint32_t(Tank->Get_Heap_ID());
    EventClass(Azure->ID, EventType::SUSPEND, uint32_t(RTTI_UNITTYPE), tank, 1u).Execute();
    EventClass(Azure->ID, EventType::ABANDON, uint32_t(RTTI_UNITTYPE), tank, 1u).Execute();
    EventClass(Azure->ID, EventType::ABANDON, uint32_t(RTTI_UNITTYPE), tank, 0u).Execute();
    EXPECT_EQ(Log, (std::vector<std::string>{"suspend 1", "abandon 1", "abandon 0"}));
}

// The menus are local: never while a recording plays back.
TEST_F(EventExecute, MenusAndExit)
{
    EventClass(Azure->ID, EventType::OPTIONS).Execute();
    EXPECT_EQ(MenuRequest, 1);
    EventClass(Azure->ID, EventType::PAGEUSER).Execute();
    EXPECT_EQ(MenuRequest, 7);
    MenuRequest = 0;
    Session.DebugFlags = SessionData::RECORD_PLAYBACK;
    EventClass(Azure->ID, EventType::OPTIONS).Execute();
    EventClass(Azure->ID, EventType::PAGEUSER).Execute();
    EXPECT_EQ(MenuRequest, 0);

    EventClass(Azure->ID, EventType::EXIT).Execute();
    EXPECT_TRUE(PlayerAborts);
}

// The sender keeps its attached block; the other players free theirs.
TEST_F(EventExecute, AddPlayerFreesAnotherPlayersBlock)
{
    PlayerPtr = Azure;
    const uint32_t own = AttachedData.Add({1});
    const uint32_t theirs = AttachedData.Add({2});
    EventClass(Azure->ID, EventType::ADDPLAYER, own, 1u).Execute();
    EventClass(Crimson->ID, EventType::ADDPLAYER, theirs, 1u).Execute();
    EXPECT_NE(AttachedData.Find(own), nullptr);
    EXPECT_EQ(AttachedData.Find(theirs), nullptr);
    AttachedData.Free(own);
}

// A full batch executes what it holds and goes on: a frame's 257th order
// is carried out like the others.
TEST_F(EventExecute, FullMissionBatchLosesNoOrder)
{
    auto tank = Put<TestTechno>(4, 6, static_cast<TechnoTypeClass*>(Tank), Azure, RTTI_UNIT);
    EventRows.Group_Spread = nullptr;
    const int32_t orders = decltype(MissionBatch)::SIZE + 1;
    for (int32_t i = 0; i < orders; ++i) {
        Mission_Batch_Add(EventClass(Azure->ID, Target_Of(tank.get()), MISSION_GUARD, TargetClass(), TargetClass(),
                                     TargetClass()));
    }
    Mission_Batch_Execute();
    EXPECT_EQ(Log, std::vector<std::string>(orders, "mission"));
    EXPECT_EQ(MissionBatch.Count, 0);
}

// Runs of one order (mission, target and destination alike) of two or more
// go to the group spread before the batch executes in order.
TEST_F(EventExecute, MissionBatchSpreadsRuns)
{
    auto tank = Put<TestTechno>(4, 6, static_cast<TechnoTypeClass*>(Tank), Azure, RTTI_UNIT);
    const TargetClass whom = Target_Of(tank.get());
    TargetClass here;
    here.Kind = TargetClass::KIND_CELL;
    here.Value = 5;
    TargetClass there = here;
    there.Value = 6;
    const EventClass move_here(Azure->ID, whom, MISSION_MOVE, TargetClass(), here, TargetClass());
    const EventClass move_there(Azure->ID, whom, MISSION_MOVE, TargetClass(), there, TargetClass());
    const EventClass attack_here(Azure->ID, whom, MISSION_ATTACK, TargetClass(), here, TargetClass());
    for (const EventClass* e : {&move_here, &move_here, &move_there, &attack_here, &move_here, &move_here,
                                &move_here}) {
        Mission_Batch_Add(*e);
    }
    Mission_Batch_Execute();
    std::vector<std::string> expected{"spread 2", "spread 3"};
    expected.insert(expected.end(), 7, "mission");
    EXPECT_EQ(Log, expected);
}

// Rows still empty, each with the work that fills it.
TEST(EventRows, StepsStillMissing)
{
    std::vector<std::string> missing;
    for (const EventRowOwner& row : Event_Missing_Rows()) {
        missing.push_back(std::string(row.Row) + ": " + row.Owner);
    }
    const char* const buildings =
        "Buildings: object, logic and missions, animations, Structures lines; house power and buildability";
    const char* const planning = "Command bar, credits counter, planning model and building plans";
    const std::vector<std::string> expected = {
        std::string("Planning_Drop_Plan: ") + planning,
        std::string("Planning_Execute: ") + planning,
        std::string("No_Deploy_Cell: ") + buildings,
        std::string("Spawn_Recall: Aircraft II, rocket locomotor, kamikaze tracker, spawn manager"),
    };
    EXPECT_EQ(missing, expected);
}

}  // namespace
