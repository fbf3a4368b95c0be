// The local player's orders: queued as events, executed on their frame with
// the checks that keep a record from outside harmless; the mission override
// that keeps the target aside.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ai/house.h"
#include "app/globals.h"
#include "foundation/byte_order.h"
#include "game/event.h"
#include "game/event_rows.h"
#include "game/queue.h"
#include "game/selection.h"
#include "map/cell.h"
#include "map/map.h"
#include "objects/core/target.h"
#include "objects/core/techno.h"
#include "objects/core/techno_fire_rows.h"
#include "objects/core/techno_order_rows.h"
#include "rules/unit_type.h"
#include "techno_orders_fixture.h"
#include "world/test_world.h"

namespace {

class TechnoOrders : public TechnoDuel {
protected:
    void SetUp() override
    {
        TechnoDuel::SetUp();
        ASSERT_EQ(PlayerPtr, Azure);
    }
    void TearDown() override
    {
        TechnoOrderRows = SavedRows;
        AttackMoveArmed = false;
        TechnoDuel::TearDown();
    }

    TechnoOrderStepRows SavedRows = TechnoOrderRows;
};

// An order waits in OutList until the next step executes it, on the frame
// it was given; the player's order to another house's tank does nothing.
TEST_F(TechnoOrders, AnOrderActsOnTheFrameItWasGiven)
{
    const int32_t frame = GameFrame;
    ASSERT_TRUE(World.Order(*Ours, MISSION_ATTACK, Theirs));
    ASSERT_TRUE(World.Order(*Theirs, MISSION_ATTACK, Ours));
    ASSERT_EQ(OutList.Count, 2);
    EXPECT_EQ(OutList[0].Frame(), frame);
    EXPECT_EQ(Ours->Target, nullptr);
    World.Logic_Step();
    EXPECT_EQ(Ours->Target, Theirs);
    EXPECT_EQ(Ours->MissionQueue, MISSION_ATTACK);
    EXPECT_EQ(Theirs->Target, nullptr);
    EXPECT_EQ(Theirs->MissionQueue, MISSION_NONE);
    EXPECT_EQ(OutList.Count, 0);
}

// With attack-move armed, a move or an attack of a techno that can attack-
// move is sent as an attack move; other missions and other types stay.
TEST_F(TechnoOrders, AttackMoveTurnsMovesAndAttacks)
{
    struct Case {
        bool Armed;
        bool Prevented;
        MissionType Given;
        MissionType Sent;
    };
    const Case cases[] = {
        {false, false, MISSION_MOVE, MISSION_MOVE},
        {true, false, MISSION_MOVE, MISSION_ATTACK_MOVE},
        {true, false, MISSION_ATTACK, MISSION_ATTACK_MOVE},
        {true, false, MISSION_GUARD, MISSION_GUARD},
        {true, true, MISSION_MOVE, MISSION_MOVE},
    };
    for (const Case& c : cases) {
        AttackMoveArmed = c.Armed;
        Tank->PreventAttackMove = c.Prevented;
        OutList.Clear();
        ASSERT_TRUE(Ours->Player_Assign_Mission(c.Given, Theirs));
        ASSERT_EQ(OutList.Count, 1);
        EXPECT_EQ(OutList[0].Type(), EventType::MEGAMISSION);
        EXPECT_EQ(OutList[0].Mission(), c.Sent) << c.Armed << c.Prevented << c.Given;
    }
    Tank->PreventAttackMove = false;
    OutList.Clear();
}

// OutList holds 128 orders: the 129th of a frame is dropped and the techno
// says so.
TEST_F(TechnoOrders, TheOrderPastAFullQueueIsRefused)
{
    for (int32_t i = 0; i < decltype(OutList)::SIZE; ++i) {
        ASSERT_TRUE(Ours->Send_Event(EventType::IDLE)) << i;
    }
    EXPECT_FALSE(Ours->Send_Event(EventType::IDLE));
    EXPECT_EQ(OutList.Count, 128);
    EXPECT_EQ(OutList[0].Whom().Value, static_cast<uint32_t>(Ours->Fetch_ID()));

    // Planning mode takes an order whole, and the queue is not asked.
    OutList.Clear();
    TechnoOrderRows.Planning_Take = [](const EventClass&) { return true; };
    EXPECT_FALSE(Ours->Send_Event(EventType::IDLE));
    EXPECT_FALSE(Ours->Player_Assign_Mission(MISSION_MOVE, Theirs));
    EXPECT_EQ(OutList.Count, 0);
}

// The override keeps the target aside and the restore brings it back; the
// mission layer may refuse the override, the target is set all the same.
TEST_F(TechnoOrders, OverrideAndRestoreCarryTheTarget)
{
    TechnoClass* const other = Make(Crimson, 12, 26);
    Ours->Set_Mission(MISSION_GUARD);
    Ours->Assign_Target(Theirs);
    Ours->Override_Mission(MISSION_ATTACK, other, nullptr);
    EXPECT_EQ(Ours->Get_Mission(), MISSION_ATTACK);
    EXPECT_EQ(Ours->Target, other);
    EXPECT_EQ(Ours->SuspendedTarget, Theirs);
    EXPECT_TRUE(Ours->Restore_Mission());
    EXPECT_EQ(Ours->Get_Mission(), MISSION_GUARD);
    EXPECT_EQ(Ours->Target, Theirs);
    EXPECT_FALSE(Ours->Restore_Mission());
    EXPECT_EQ(Ours->Target, Theirs);

    Ours->Set_Mission(MISSION_WAIT);
    Ours->Override_Mission(MISSION_GUARD, other, nullptr);
    EXPECT_EQ(Ours->Get_Mission(), MISSION_WAIT);
    EXPECT_EQ(Ours->Target, other);
    EXPECT_FALSE(Ours->Restore_Mission());

    // A target that leaves gives the suspended mission back (the detach
    // row).
    Ours->Override_Mission(MISSION_ATTACK, Theirs, nullptr);
    ASSERT_EQ(Ours->Get_Mission(), MISSION_ATTACK);
    Ours->Detach(Theirs, true);
    EXPECT_EQ(Ours->Get_Mission(), MISSION_WAIT);
}

// A MEGAMISSION record as it travels, byte by byte: header (type, flags,
// house, frame) and the payload's whom, mission, slot, target, dest, aux.
EventClass Mega_Record(int8_t house, uint32_t whom, uint8_t mission, uint8_t target_kind, uint32_t target,
                       uint8_t dest_kind, uint32_t dest, uint8_t aux_kind = 0, uint32_t aux = 0)
{
    uint8_t bytes[EventClass::SIZE] = {};
    bytes[0] = 4;  // MEGAMISSION
    bytes[2] = static_cast<uint8_t>(house);
    Write_LE32(bytes + 3, static_cast<uint32_t>(GameFrame));
    uint8_t* const payload = bytes + EventClass::HEADER;
    Write_LE32(payload + 0, whom);
    payload[4] = TargetClass::KIND_OBJECT;
    payload[5] = mission;
    Write_LE32(payload + 7, target);
    payload[11] = target_kind;
    Write_LE32(payload + 12, dest);
    payload[16] = dest_kind;
    Write_LE32(payload + 17, aux);
    payload[21] = aux_kind;
    return EventClass::From_Bytes(bytes);
}

// What another machine sends is checked before it acts: target kinds other
// than none, cell and object, cells off the map, and objects out of the
// game drop the order; a mission byte outside -1..29 asks for no mission.
TEST_F(TechnoOrders, MegaMissionRecordsFromOutside)
{
    const auto azure = static_cast<int8_t>(Azure->ID);
    const auto whom = static_cast<uint32_t>(Ours->Fetch_ID());
    const auto enemy = static_cast<uint32_t>(Theirs->Fetch_ID());
    const uint32_t cell = TargetClass::Pack_Cell(World.At(20, 20));
    const uint32_t off_map = TargetClass::Pack_Cell(Cell(600, 2));
    const uint8_t OBJ = TargetClass::KIND_OBJECT;
    const uint8_t CELL = TargetClass::KIND_CELL;
    struct Case {
        const char* Name;
        EventClass Record;
        bool Acts;
        MissionType Queued;
        AbstractClass* Target;
    };
    CellClass* const ground = &World.Cell(20, 20);
    const Case cases[] = {
        {"attack the enemy", Mega_Record(azure, whom, 1, OBJ, enemy, 0, 0), true, MISSION_ATTACK, Theirs},
        {"attack a cell", Mega_Record(azure, whom, 1, CELL, cell, 0, 0), true, MISSION_ATTACK, ground},
        {"an unknown ID is no target", Mega_Record(azure, whom, 1, OBJ, 99999, 0, 0), true, MISSION_ATTACK, nullptr},
        {"mission byte 30", Mega_Record(azure, whom, 30, OBJ, enemy, 0, 0), true, MISSION_NONE, Theirs},
        {"mission byte -2", Mega_Record(azure, whom, 0xFE, OBJ, enemy, 0, 0), true, MISSION_NONE, Theirs},
        {"target of kind 7", Mega_Record(azure, whom, 1, 7, enemy, 0, 0), false, MISSION_NONE, nullptr},
        {"destination of kind 9", Mega_Record(azure, whom, 2, 0, 0, 9, 1), false, MISSION_NONE,
         nullptr},
        {"aux of kind 200", Mega_Record(azure, whom, 1, OBJ, enemy, 0, 0, 200, 1), false, MISSION_NONE, nullptr},
        {"a cell off the map", Mega_Record(azure, whom, 1, CELL, off_map, 0, 0), false, MISSION_NONE, nullptr},
        {"another house's order", Mega_Record(static_cast<int8_t>(Crimson->ID), whom, 1, OBJ, enemy, 0, 0), false,
         MISSION_NONE, nullptr},
    };
    for (const Case& c : cases) {
        Ours->Assign_Target(nullptr);
        Ours->MissionQueue = MISSION_NONE;
        c.Record.Execute();
        EXPECT_EQ(Ours->MissionQueue, c.Queued) << c.Name;
        EXPECT_EQ(Ours->Target, c.Target) << c.Name;
    }

    // A target that is no longer on the map drops the order.
    Theirs->Remove_From_Map();
    Ours->Assign_Target(nullptr);
    Mega_Record(azure, whom, 1, OBJ, enemy, 0, 0).Execute();
    EXPECT_EQ(Ours->MissionQueue, MISSION_NONE);
    EXPECT_EQ(Ours->Target, nullptr);
}

// The mission byte as the record carries it, signed.
TEST_F(TechnoOrders, QueuedMissionByteKeepsTheMissionsThereAre)
{
    const std::pair<uint8_t, int32_t> cases[] = {{0xFF, -1}, {0, 0}, {29, 29}, {30, -1}, {0x80, -1}, {0x7F, -1}};
    for (const auto& [byte, mission] : cases) {
        EventClass record;
        record.Put_U8(EventClass::Mega::MISSION, byte);
        EXPECT_EQ(Ours->Queued_Mission_Byte(record), mission) << int(byte);
    }
}

// ARCHIVE hands the second target on; a kind that is no target drops it.
TEST_F(TechnoOrders, ArchiveHandsOnTheSecondTarget)
{
    static AbstractClass* archived;
    static int32_t calls;
    archived = nullptr;
    calls = 0;
    TechnoOrderRows.Set_Archive_Target = [](TechnoClass&, AbstractClass* target) {
        archived = target;
        ++calls;
    };
    const int32_t house = Azure->ID;
    EventClass(house, EventType::ARCHIVE, TargetClass(Ours), TargetClass(Theirs)).Execute();
    EXPECT_EQ(archived, Theirs);
    TargetClass bad(Theirs);
    bad.Kind = 3;
    EventClass(house, EventType::ARCHIVE, TargetClass(Ours), bad).Execute();
    EXPECT_EQ(calls, 1);
}

TEST(TechnoOrderRows, StepsLeftForTheirOwners)
{
    std::vector<std::string> rows;
    for (const RowOwner& row : Techno_Order_Missing_Rows()) {
        rows.push_back(std::string(row.Row) + ": " + row.Owner);
    }
    const std::string buildings =
        "Buildings: object, logic and missions, animations, Structures lines; house power and buildability";
    EXPECT_EQ(rows, (std::vector<std::string>{
                        "Planning_Take: Command bar, credits counter, planning model and building plans",
                        "Stays_Busy: " + buildings,
                    }));
}

}  // namespace
