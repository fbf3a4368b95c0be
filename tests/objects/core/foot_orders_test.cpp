// A foot object's orders and radio answers, what it drops when others
// leave, its sale, and the attack-move order it keeps on its way.
#include <gtest/gtest.h>

#include <memory>

#include "ai/house.h"
#include "app/globals.h"
#include "game/event.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/map.h"
#include "objects/core/foot.h"
#include "objects/core/mission.h"
#include "objects/core/radio_message_type.h"
#include "objects/core/target.h"
#include "objects/core/techno_ai_rows.h"
#include "rules/building_type.h"
#include "rules/rules.h"
#include "rules/unit_type.h"
#include "world/test_techno.h"
#include "world/test_world.h"

namespace {

class FootOrders : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(World.Loaded()) << World.Error();
        ASSERT_TRUE(Tank && Azure && Crimson);
        Ours = Make(Azure, 10, 10);
        Other = Make(Azure, 12, 10);
        Theirs = Make(Crimson, 14, 10);
    }
    void TearDown() override
    {
        for (TestFoot* foot : {Ours, Other, Theirs}) {
            if (foot != nullptr && !foot->InLimbo) {
                foot->Remove_From_Map();
            }
        }
    }

    TestFoot* Make(HouseClass* house, int32_t col, int32_t row)
    {
        Feet.push_back(std::make_unique<TestFoot>(Tank, house));
        TestFoot* const foot = Feet.back().get();
        foot->Init();
        EXPECT_TRUE(World.Place(*foot, col, row));
        TargetIndex.Add_Index(foot->Create_ID(), foot);
        return foot;
    }

    TestWorld World{"tiny"};
    UnitTypeClass* Tank = World.Type<UnitTypeClass>("TANK");
    HouseClass* Azure = World.House("Azure");
    HouseClass* Crimson = World.House("Crimson");
    std::vector<std::unique_ptr<TestFoot>> Feet;
    TestFoot* Ours = nullptr;
    TestFoot* Other = nullptr;
    TestFoot* Theirs = nullptr;
};

EventClass Mega(TechnoClass& whom, int32_t mission, AbstractClass* target, AbstractClass* destination)
{
    return EventClass(whom.Owner->ID, TargetClass(&whom), static_cast<MissionType>(mission), TargetClass(target),
                      TargetClass(destination), TargetClass());
}

// ---- Cursor actions ----

// Over shroud a foot object moves only when its type may move into shroud
// (a patrol stays one); over an object in shroud it moves or cannot.
TEST_F(FootOrders, ShroudTurnsActionsIntoMoves)
{
    const Cell far = World.At(20, 16);
    const auto shroud = [&](bool on) {
        for (int32_t dy = -1; dy <= 1; ++dy) {
            for (int32_t dx = -1; dx <= 1; ++dx) {
                CellClass& cell = World.Cell(20 + dx, 16 + dy);
                cell.Flags = on ? cell.Flags & ~CELL_MAPPED : cell.Flags | CELL_MAPPED;
            }
        }
    };
    World.Set_Player(Azure);
    const bool move_to_shroud = Tank->MoveToShroud;
    shroud(false);
    const ActionType plain = Ours->TechnoClass::What_Action_Cell(far, false, true);
    ASSERT_NE(plain, ActionType::None);
    EXPECT_EQ(Ours->What_Action_Cell(far, false, true), plain);
    shroud(true);
    for (const bool may : {false, true}) {
        Tank->MoveToShroud = may;
        EXPECT_EQ(Ours->What_Action_Cell(far, false, true), may ? ActionType::Move : ActionType::NoMove) << may;
    }
    Tank->MoveToShroud = move_to_shroud;
    shroud(false);
}

// ---- Attack-move order ----

// Through the techno's slots: the mission a record asks for, and what the
// object keeps of an attack-move record.
TEST_F(FootOrders, AttackMoveRecordsAreKeptAndAnsweredAsTheirFirstStep)
{
    CellClass* const cell = &World.Cell(20, 10);
    struct Case {
        const char* Name;
        bool Prevented;
        int32_t Mission;
        AbstractClass* Target;
        AbstractClass* Destination;
        int32_t Answer;
        MissionType Kept;
        AbstractClass* KeptTarget;
        AbstractClass* KeptDestination;
    };
    const Case cases[] = {
        {"move", false, MISSION_MOVE, nullptr, cell, MISSION_MOVE, MISSION_NONE, nullptr, nullptr},
        {"to a cell", false, MISSION_ATTACK_MOVE, nullptr, cell, MISSION_MOVE, MISSION_ATTACK_MOVE, nullptr, cell},
        {"at a tank", false, MISSION_ATTACK_MOVE, Theirs, nullptr, MISSION_ATTACK, MISSION_ATTACK_MOVE, Theirs,
         nullptr},
        {"nowhere", false, MISSION_ATTACK_MOVE, nullptr, nullptr, MISSION_ATTACK_MOVE, MISSION_NONE, nullptr, nullptr},
        {"refused, target", true, MISSION_ATTACK_MOVE, Theirs, nullptr, MISSION_ATTACK, MISSION_NONE, nullptr,
         nullptr},
        {"refused, cell", true, MISSION_ATTACK_MOVE, nullptr, cell, MISSION_MOVE, MISSION_NONE, nullptr, nullptr},
    };
    const bool prevent = Tank->PreventAttackMove;
    for (const Case& c : cases) {
        Ours->Clear_Queued_Mission();
        Tank->PreventAttackMove = c.Prevented;
        TechnoClass& techno = *Ours;
        EXPECT_EQ(techno.Queued_Mission_Byte(Mega(techno, c.Mission, c.Target, c.Destination)), c.Answer) << c.Name;
        EXPECT_EQ(techno.Get_Queued_Mission(), c.Kept) << c.Name;
        EXPECT_EQ(techno.Is_Queued_Attack_Move(), c.Kept == MISSION_ATTACK_MOVE) << c.Name;
        EXPECT_EQ(Ours->MegaTarget, c.KeptTarget) << c.Name;
        EXPECT_EQ(Ours->MegaDestination, c.KeptDestination) << c.Name;
    }
    Tank->PreventAttackMove = prevent;

    // A byte no mission has, from a peer, asks for none.
    EventClass record = Mega(*Ours, MISSION_MOVE, nullptr, cell);
    record.Put_U8(EventClass::Mega::MISSION, 0x9C);
    EXPECT_EQ(static_cast<TechnoClass*>(Ours)->Queued_Mission_Byte(record), MISSION_NONE);
}

TEST_F(FootOrders, QueuedOrderResumesWhenHeldOrGuardingAndIsDroppedOtherwise)
{
    CellClass* const cell = &World.Cell(20, 10);
    TechnoClass& techno = *Ours;
    EXPECT_FALSE(techno.Update_Queued_Mission());
    EXPECT_EQ(techno.Queued_Mission_Destination(), Coordinate(-1, -1, -1));

    struct Case {
        const char* Name;
        bool Held;
        MissionType Mission;
        bool Resumed;
    };
    const Case cases[] = {
        {"held", true, MISSION_ATTACK, true},
        {"guarding", false, MISSION_GUARD, true},
        {"busy otherwise", false, MISSION_ATTACK, false},
    };
    for (const Case& c : cases) {
        techno.Queued_Mission_Byte(Mega(techno, MISSION_ATTACK_MOVE, nullptr, cell));
        EXPECT_EQ(techno.Queued_Mission_Destination(), cell->Center_Coord()) << c.Name;
        Ours->IsMegaMissionHeld = c.Held;
        Ours->Mission = c.Mission;
        Ours->Destination = nullptr;
        EXPECT_EQ(techno.Update_Queued_Mission(), c.Resumed) << c.Name;
        EXPECT_FALSE(techno.Queued_Mission_Flag()) << c.Name;
        EXPECT_EQ(techno.Has_Queued_Mission(), c.Resumed) << c.Name;
        if (c.Resumed) {
            EXPECT_EQ(Ours->Mission, MISSION_MOVE) << c.Name;
            EXPECT_EQ(Ours->Destination, cell) << c.Name;
        }
    }
    // A target order with neither destination nor target left is dropped.
    techno.Queued_Mission_Byte(Mega(techno, MISSION_ATTACK_MOVE, Theirs, nullptr));
    Ours->MegaTarget = nullptr;
    Ours->IsMegaMissionHeld = true;
    EXPECT_FALSE(techno.Update_Queued_Mission());
    EXPECT_FALSE(techno.Has_Queued_Mission());
}

// The per-frame scan goes through the row to the foot object's own scan.
// Without a destination it stays on an enemy order target, or on an enemy
// it holds the order for; otherwise, the scan finding nothing here, it
// takes the order's target.
TEST_F(FootOrders, AttackMoveScanStaysOnAnEnemyOrTakesTheOrdersTarget)
{
    Ours->Queued_Mission_Byte(Mega(*Ours, MISSION_ATTACK_MOVE, Theirs, nullptr));
    ASSERT_TRUE(TechnoAIRows.Is_Queued_Attack_Move(*Ours));
    EXPECT_FALSE(TechnoAIRows.Is_Queued_Attack_Move(*Other));
    struct Case {
        const char* Name;
        AbstractClass* OrderTarget;
        bool Held;
        AbstractClass* Target;
        AbstractClass* After;
    };
    const Case cases[] = {
        {"enemy order target", Theirs, false, nullptr, nullptr},
        {"held on an enemy", Other, true, Theirs, Theirs},
        {"not held", Other, false, Theirs, Other},
        {"held on a friend", Other, true, Other, Other},
    };
    for (const Case& c : cases) {
        Ours->MegaTarget = c.OrderTarget;
        Ours->IsMegaMissionHeld = c.Held;
        Ours->Target = c.Target;
        TechnoAIRows.Queued_Attack_Move_Scan(*Ours);
        EXPECT_EQ(Ours->Target, c.After) << c.Name;
        EXPECT_EQ(Ours->IsMegaMissionHeld, c.Held) << c.Name;
    }
}

// ---- Orders as executed events ----

// Area Guard of a mobile object guards the place it was given: it becomes
// the destination, and the object drops its target and path.
TEST_F(FootOrders, AreaGuardOrderGuardsTheGivenPlace)
{
    CellClass* const place = &World.Cell(20, 10);
    Ours->Target = Theirs;
    Ours->Path[0] = 3;
    Mega(*Ours, MISSION_AREA_GUARD, place, nullptr).Execute();
    EXPECT_EQ(Ours->MissionQueue, MISSION_AREA_GUARD);
    EXPECT_EQ(Ours->Target, nullptr);
    EXPECT_EQ(Ours->Destination, place);
    EXPECT_EQ(Ours->ArchiveTarget, place);

    // Any other order forgets the guarded place and the path, and keeps
    // the aux target it names.
    Ours->Path[0] = 3;
    EventClass(Ours->Owner->ID, TargetClass(Ours), MISSION_MOVE, TargetClass(), TargetClass(place),
               TargetClass(Other))
        .Execute();
    EXPECT_EQ(Ours->Path[0], -1);
    EXPECT_EQ(Ours->Destination, place);
    EXPECT_EQ(Ours->ArchiveTarget, nullptr);
    EXPECT_EQ(Ours->AuxTarget, Other);

    // ARCHIVE names the place to come back to.
    EventClass(Ours->Owner->ID, EventType::ARCHIVE, TargetClass(Ours), TargetClass(Other)).Execute();
    EXPECT_EQ(Ours->ArchiveTarget, Other);
}

// An Enter order into the building it already talks to while entering is
// dropped; into another building it is taken.
TEST_F(FootOrders, EnterOrderIntoTheContactedBuildingIsDropped)
{
    BuildingTypeClass* const power = World.Type<BuildingTypeClass>("POWER");
    ASSERT_NE(power, nullptr);
    auto contacted = World.Make(power, Azure, 20, 20);
    auto other = World.Make(power, Azure, 26, 20);
    TargetIndex.Add_Index(contacted->Create_ID(), contacted.get());
    TargetIndex.Add_Index(other->Create_ID(), other.get());
    Ours->Set_Contact_Capacity(1);
    Ours->RadioContacts[0] = contacted.get();
    Ours->Mission = MISSION_ENTER;
    Ours->MissionQueue = MISSION_NONE;

    Mega(*Ours, MISSION_ENTER, nullptr, contacted.get()).Execute();
    EXPECT_EQ(Ours->Destination, nullptr);
    EXPECT_EQ(Ours->RadioContacts[0], contacted.get());
    Mega(*Ours, MISSION_ENTER, nullptr, other.get()).Execute();
    EXPECT_EQ(Ours->Destination, other.get());

    Ours->RadioContacts[0] = nullptr;
    Ours->Destination = nullptr;
    contacted->Remove_From_Map();
    other->Remove_From_Map();
}

// ---- Pointers ----

TEST_F(FootOrders, DetachDropsEveryReferenceToTheTarget)
{
    Ours->DestinationQueue.Add(Other);
    Ours->DestinationQueue.Add(Theirs);
    Ours->DestinationQueue.Add(Theirs);
    Ours->DestinationQueue.Add(Other);
    Ours->PlannedQueue.Add(Theirs);
    Ours->SuspendedDestination = Theirs;
    Ours->Destination = Theirs;
    Ours->MegaTarget = Theirs;
    Ours->MegaMission = MISSION_ATTACK_MOVE;
    Ours->ArchiveTarget = Theirs;
    Ours->AuxTarget = Theirs;
    Ours->DestinationMarker = Theirs;
    const Cell theirs_cell = Theirs->Get_Cell();

    Ours->Detach(Theirs, true);
    ASSERT_EQ(Ours->DestinationQueue.Count(), 2);
    EXPECT_EQ(Ours->DestinationQueue[0], Other);
    EXPECT_EQ(Ours->DestinationQueue[1], Other);
    EXPECT_EQ(Ours->PlannedQueue.Count(), 0);
    EXPECT_EQ(Ours->SuspendedDestination, nullptr);
    EXPECT_EQ(Ours->Destination, nullptr);
    EXPECT_EQ(Ours->MegaTarget, nullptr);
    EXPECT_EQ(Ours->MegaDestination, TheMap[theirs_cell]);
    EXPECT_EQ(Ours->ArchiveTarget, nullptr);
    EXPECT_EQ(Ours->AuxTarget, nullptr);
    EXPECT_EQ(Ours->DestinationMarker, nullptr);
}

// ---- Radio ----

TEST_F(FootOrders, RadioAnswersOfAFootObject)
{
    int32_t param = 0;
    // Need to move: negative only while it has somewhere to go and moves.
    EXPECT_EQ(Ours->Receive_Message(Other, RADIO_NEED_TO_MOVE, param), RADIO_ROGER);
    Ours->Destination = &World.Cell(20, 10);
    EXPECT_EQ(Ours->Receive_Message(Other, RADIO_NEED_TO_MOVE, param), RADIO_ROGER);
    EXPECT_EQ(uint32_t(param), TargetClass(Ours->Destination).Value);
    Ours->Loco().Destination = Coordinate(5000, 5000, 0);
    EXPECT_EQ(Ours->Receive_Message(Other, RADIO_NEED_TO_MOVE, param), RADIO_NEGATIVE);
    Ours->Loco().Destination = Coordinate();
    // A repair step is refused while it has a destination.
    EXPECT_EQ(Ours->Receive_Message(Other, RADIO_REPAIR_STEP, param), RADIO_NEGATIVE);
    Ours->Destination = nullptr;
    // In a building: only the building of its own cell.
    EXPECT_EQ(Ours->Receive_Message(Other, RADIO_MOBILE_NOTICE, param), RADIO_NEGATIVE);

    // Move to: a guarding object heads for the one the parameter names.
    Ours->Mission = MISSION_GUARD;
    Ours->MissionQueue = MISSION_NONE;
    param = static_cast<int32_t>(Other->ID);
    EXPECT_EQ(Ours->Receive_Message(Other, RADIO_MOVE_TO, param), RADIO_ROGER);
    EXPECT_EQ(Ours->MissionQueue, MISSION_MOVE);
    EXPECT_EQ(Ours->Destination, Other);
    // One that already stands in the cell says so.
    param = static_cast<int32_t>(Ours->ID);
    EXPECT_EQ(Ours->Receive_Message(Other, RADIO_MOVE_TO, param), RADIO_MOVING);
}

// ---- Damage ----

// A hit from a source leaves a mission that ignores threats (unless it is
// a Zombie one): the object goes idle and takes its next queued place.
TEST_F(FootOrders, DamageFromASourceEndsAMissionThatIgnoresThreats)
{
    ASSERT_NE(Rules->C4Warhead, nullptr);
    CellClass* const next = &World.Cell(20, 10);
    MissionControlClass& control = MissionControl[MISSION_MOVE];
    const MissionControlClass saved = control;
    struct Case {
        const char* Name;
        bool NoThreat;
        bool Zombie;
        TechnoClass* Source;
        bool Idles;
    };
    const Case cases[] = {
        {"no threat", true, false, Theirs, true},
        {"zombie", true, true, Theirs, false},
        {"threats matter", false, false, Theirs, false},
        {"no source", true, false, nullptr, false},
    };
    for (const Case& c : cases) {
        control.NoThreat = c.NoThreat;
        control.Zombie = c.Zombie;
        Ours->Mission = MISSION_MOVE;
        Ours->IsInIdleMode = false;
        Ours->Destination = nullptr;
        Ours->DestinationQueue.Clear();
        Ours->DestinationQueue.Add(next);
        Ours->Strength = Tank->Strength;
        int32_t damage = 10;
        EXPECT_NE(Ours->Take_Damage(damage, 0, Rules->C4Warhead, c.Source, true, false), RESULT_NONE) << c.Name;
        EXPECT_EQ(Ours->Destination, c.Idles ? next : nullptr) << c.Name;
    }
    control = saved;
}

// The iron curtain protects a machine; a living thing dies of it instead.
TEST_F(FootOrders, IronCurtainKillsAnOrganicObject)
{
    Ours->Iron_Curtain(100);
    EXPECT_TRUE(Ours->Is_Iron_Curtained());
    EXPECT_FALSE(Ours->Is_Held());

    const bool organic = Tank->Organic;
    Tank->Organic = true;
    Other->Iron_Curtain(100);
    Tank->Organic = organic;
    EXPECT_FALSE(Other->Is_Iron_Curtained());
    EXPECT_EQ(Other->Strength, 0);
}

// ---- Sale ----

TEST_F(FootOrders, SaleRefundsTheOwnerAndEndsTheObject)
{
    Ours->Sell_Back(0);
    EXPECT_TRUE(Ours->IsActive);
    const int32_t credits = Azure->Credits;
    const int32_t refund = Ours->Refund_Amount();
    Ours->Sell_Back(1);
    EXPECT_EQ(Azure->Credits, credits + refund);
    EXPECT_TRUE(Ours->InLimbo);
    EXPECT_FALSE(Ours->IsActive);
}

}  // namespace
