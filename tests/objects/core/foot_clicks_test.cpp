// A foot object's clicks as the player's orders, sent as events and taken
// on their frame; its crash in the air; a waypoint path that orders moves.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ai/house.h"
#include "app/globals.h"
#include "foundation/map_constants.h"
#include "game/event.h"
#include "game/queue.h"
#include "locomotion/tube.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/map.h"
#include "objects/core/foot.h"
#include "objects/core/foot_click_rows.h"
#include "objects/core/game_flags.h"
#include "objects/core/mission.h"
#include "objects/core/move_type.h"
#include "objects/core/object_rows.h"
#include "objects/core/target.h"
#include "rules/building_type.h"
#include "rules/infantry_type.h"
#include "rules/unit_type.h"
#include "scenario/scenario.h"
#include "scenario/tag.h"
#include "scenario/waypoint_path.h"
#include "world/test_techno.h"
#include "world/test_world.h"

namespace {

// A foot object whose cursor answer over cells the test picks, and which
// cannot enter one chosen cell.
class ClickFoot : public TestFoot {
public:
    using TestFoot::TestFoot;
    // While Forced is None the real cursor answer comes through. The cell tests click with
    // ActionType::None, so the order that results follows what this override answers.
    ActionType What_Action_Cell(Cell cell, bool hidden, bool ignore_keys) override
    {
        return Forced != ActionType::None ? Forced : TestFoot::What_Action_Cell(cell, hidden, ignore_keys);
    }
    // One cell is refused by its coordinates. The null check comes first because the comparison
    // reads the cell, and a null cell is left to the base class to answer.
    int32_t Can_Enter_Cell(CellClass* cell, int32_t facing, int32_t level, int32_t moving, int32_t check) override
    {
        return cell != nullptr && cell->MapCoords == Blocked ? MOVE_NO
                                                             : TestFoot::Can_Enter_Cell(cell, facing, level, moving,
                                                                                        check);
    }

    ActionType Forced = ActionType::None;
    // Coordinates off the map, so the override refuses no map cell until a test names one.
    Cell Blocked{-1, -1};
};

// A tag to hang on an object in the crash test, which replaces the row that springs tag events.
// Nothing here streams it, so both stream methods answer E_NOTIMPL.
struct FakeTag : TagClass {
    HRESULT Load(IStream*) override { return E_NOTIMPL; }
    HRESULT Save(IStream*, int32_t) override { return E_NOTIMPL; }
};

// Places three tanks in a tiny world: two of the player's and one of another house. A test clicks
// with Ours and then reads the global outgoing list. Types, lists and rows outlive a single test,
// so whatever a test changes in them has to be put back.
class FootClicks : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(World.Loaded()) << World.Error();
        ASSERT_TRUE(Tank && Azure && Crimson);
        World.Set_Player(Azure);
        // The player may order a techno to fire with a weapon in its
        // default slot.
        Secondary = Tank->Weapons[1];
        Tank->Weapons[1] = Tank->Weapons[0];
        // Expect_Order wants exactly one event in the global list, so each test has to start with
        // it empty.
        OutList.Clear();
        Ours = Make(Tank, Azure, 10, 10);
        Other = Make(Tank, Azure, 14, 10);
        Theirs = Make(Tank, Crimson, 18, 10);
    }
    void TearDown() override
    {
        // The weapon slots belong to the type and not to the test's tanks, so the copy made in
        // SetUp is undone here.
        Tank->Weapons[1] = Secondary;
        OutList.Clear();
        for (auto& foot : Feet) {
            // An object already in limbo is off the map and is skipped. The others must leave the
            // map before Feet destroys them.
            if (!foot->InLimbo) {
                foot->Remove_From_Map();
            }
        }
    }

    // Feet owns the object and the caller gets a borrowed pointer. Each object has its own heap
    // allocation, so pointers handed out earlier stay valid when the vector grows.
    ClickFoot* Make(TechnoTypeClass* type, HouseClass* house, int32_t col, int32_t row,
                    RTTIType kind = RTTI_UNIT)
    {
        Feet.push_back(std::make_unique<ClickFoot>(type, house, kind));
        ClickFoot* const foot = Feet.back().get();
        foot->Init();
        EXPECT_TRUE(World.Place(*foot, col, row));
        // Events name their objects by target. The ID must be in the index for As_Abstract to lead
        // back to this object, both in the checks and when the event is carried out.
        TargetIndex.Add_Index(foot->Create_ID(), foot);
        return foot;
    }

    // The one order the click sent: a MEGAMISSION of this frame for the
    // object; the next step gives the object its mission.
    void Expect_Order(MissionType mission, AbstractClass* target, AbstractClass* destination, TechnoClass& whom)
    {
        ASSERT_EQ(OutList.Count, 1);
        // This refers to the slot inside the list, so every check on it stands before the logic
        // step that empties the list.
        const EventClass& sent = OutList[0];
        EXPECT_EQ(sent.Type(), EventType::MEGAMISSION);
        // Compared before the step, while GameFrame is still the frame of the click.
        EXPECT_EQ(sent.Frame(), GameFrame);
        EXPECT_EQ(sent.Whom().As_Abstract(), &whom);
        EXPECT_EQ(sent.Mission(), mission);
        EXPECT_EQ(sent.Target(EventClass::Mega::TARGET).As_Abstract(), target);
        EXPECT_EQ(sent.Target(EventClass::Mega::DEST).As_Abstract(), destination);
        // The step takes the event off the list and carries it out. The order arrives in
        // MissionQueue, so that is the field checked and not the current mission. The emptied list
        // also lets a caller click again at once.
        World.Logic_Step();
        EXPECT_EQ(OutList.Count, 0);
        EXPECT_EQ(whom.MissionQueue, mission);
    }

    // Shroud is the absence of CELL_MAPPED, changed over a block of three by three cells: for (18,
    // 10) that is columns 17 to 19 and rows 9 to 11. Switching it off marks all nine cells mapped,
    // whatever they were before.
    void Shroud(int32_t col, int32_t row, bool on)
    {
        for (int32_t dy = -1; dy <= 1; ++dy) {
            for (int32_t dx = -1; dx <= 1; ++dx) {
                CellClass& cell = World.Cell(col + dx, row + dy);
                cell.Flags = on ? cell.Flags & ~CELL_MAPPED : cell.Flags | CELL_MAPPED;
            }
        }
    }

    // Declared before the members that look things up in it, since members are initialised in this
    // order. Destruction runs backwards, so the objects in Feet go before the world does.
    TestWorld World{"tiny"};
    UnitTypeClass* Tank = World.Type<UnitTypeClass>("TANK");
    HouseClass* Azure = World.House("Azure");
    HouseClass* Crimson = World.House("Crimson");
    WeaponStruct Secondary;
    std::vector<std::unique_ptr<ClickFoot>> Feet;
    ClickFoot* Ours = nullptr;
    ClickFoot* Other = nullptr;
    ClickFoot* Theirs = nullptr;
};

// ---- Cell clicks ----

TEST_F(FootClicks, EachCellActionIsTheOrderOfItsMission)
{
    CellClass* const place = &World.Cell(12, 14);
    const struct {
        ActionType Action;
        MissionType Mission;
        bool Targets;  // the cell is the order's target, else its destination
    } cases[] = {
        {ActionType::Move, MISSION_MOVE, false},         {ActionType::AttackMoveNav, MISSION_MOVE, false},
        {ActionType::NoMove, MISSION_MOVE, false},       {ActionType::Enter, MISSION_ENTER, false},
        {ActionType::Attack, MISSION_ATTACK, true},      {ActionType::AttackMoveTar, MISSION_ATTACK, true},
        {ActionType::Harvest, MISSION_HARVEST, false},   {ActionType::Capture, MISSION_CAPTURE, false},
        {ActionType::Sabotage, MISSION_SABOTAGE, false}, {ActionType::GuardArea, MISSION_AREA_GUARD, true},
        {ActionType::PatrolWaypoint, MISSION_PATROL, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int32_t(c.Action));
        Ours->Forced = c.Action;
        // The last argument stays true in all the cell clicks here. The action passed in is None,
        // so the row's action reaches the click through Forced alone.
        EXPECT_TRUE(Ours->Active_Click_With_Cell(ActionType::None, place->MapCoords, true));
        Expect_Order(c.Mission, c.Targets ? place : nullptr, c.Targets ? nullptr : place, *Ours);
    }

    // Actions without an order of a foot object.
    Ours->Forced = ActionType::Sell;
    // A true answer means that the click was accepted, not that an order was sent: Sell gives true
    // and leaves the list empty.
    EXPECT_TRUE(Ours->Active_Click_With_Cell(ActionType::None, place->MapCoords, true));
    EXPECT_EQ(OutList.Count, 0);
}

// Without move permission the moving orders are refused and send nothing;
// a move to the ground is the exception only in that it never asks.
TEST_F(FootClicks, MovePermissionRefusesTheOrdersThatNeedIt)
{
    CellClass* const place = &World.Cell(12, 14);
    // Being warped is what takes the move permission away here. The assertion after it makes sure
    // of that, so a refusal below can't come from a tank that was free to move.
    Ours->IsBeingWarped = true;
    ASSERT_FALSE(Ours->Can_Player_Move());
    for (const ActionType action :
         {ActionType::Enter, ActionType::Capture, ActionType::GuardArea, ActionType::PatrolWaypoint}) {
        Ours->Forced = action;
        EXPECT_FALSE(Ours->Active_Click_With_Cell(ActionType::None, place->MapCoords, true)) << int32_t(action);
        EXPECT_EQ(OutList.Count, 0) << int32_t(action);
    }
    Ours->IsBeingWarped = false;
}

// A cell the object cannot enter gives way to a free cell near it; over
// shroud a type that may move there takes the cell as it is; outside the
// local area nothing but NoMove is taken, and it finds no cell.
TEST_F(FootClicks, TheMoveTargetCell)
{
    // The cell under Other. Ours is made to refuse it through Blocked, so the outcome doesn't hang
    // on how the real entry check treats an occupied cell.
    const Cell blocked = Other->Get_Cell();
    Ours->Blocked = blocked;
    Ours->Forced = ActionType::Move;
    ASSERT_TRUE(Ours->Active_Click_With_Cell(ActionType::None, blocked, true));
    ASSERT_EQ(OutList.Count, 1);
    // Kept for the shroud cases below, where a type that may not move into shroud must end up at
    // this same neighbouring cell.
    AbstractClass* const near = OutList[0].Target(EventClass::Mega::DEST).As_Abstract();
    ASSERT_NE(near, nullptr);
    EXPECT_NE(near, TheMap[blocked]);
    EXPECT_EQ(near, TheMap[Ours->Nearby_Free_Cell(blocked)]);
    OutList.Clear();

    {
        SCOPED_TRACE("shrouded");
        const bool move_to_shroud = Tank->MoveToShroud;
        // Back to the real cursor answer, so the shroud block also shows that an unforced click on
        // a shrouded cell becomes a move.
        Ours->Forced = ActionType::None;
        int32_t col = 0;
        int32_t row = 0;
        // Shroud counts in picture columns and rows while blocked is a map cell, so the cell is
        // converted first.
        World.Picture_Of(blocked, col, row);
        Shroud(col, row, true);
        // With the flag set the order names the blocked cell itself, although Ours can't enter it.
        // With the flag clear it names the free cell found earlier.
        for (const bool may : {true, false}) {
            Tank->MoveToShroud = may;
            ASSERT_TRUE(Ours->Active_Click_With_Cell(ActionType::None, blocked, true));
            ASSERT_EQ(OutList.Count, 1);
            EXPECT_EQ(OutList[0].Mission(), MISSION_MOVE);
            EXPECT_EQ(OutList[0].Target(EventClass::Mega::DEST).As_Abstract(), may ? TheMap[blocked] : near) << may;
            OutList.Clear();
        }
        Tank->MoveToShroud = move_to_shroud;
        Shroud(col, row, false);
    }
    {
        SCOPED_TRACE("outside the local area");
        Cell outside(-1, -1);
        // A negative X means nothing found yet. Both loop conditions test it, so the search over 0
        // to 63 in each direction ends at the first hit.
        for (int16_t x = 0; x < 64 && outside.X < 0; ++x) {
            for (int16_t y = 0; y < 64 && outside.X < 0; ++y) {
                const Cell cell(x, y);
                // Coordinates without a cell of their own give the shared NullCell. They are
                // passed over, so the click lands on a real cell that merely lies outside the
                // local area.
                if (TheMap[cell] != &MapClass::NullCell &&
                    !TheMap.In_Local_Area(cell, false)) {
                    outside = cell;
                }
            }
        }
        ASSERT_GE(outside.X, 0);
        Ours->Forced = ActionType::Move;
        EXPECT_FALSE(Ours->Active_Click_With_Cell(ActionType::None, outside, true));
        Ours->Forced = ActionType::NoMove;
        // NoMove is accepted where Move is refused, yet it sends nothing: Move_Target_Cell returns
        // null for this cell, so there is no destination to order.
        EXPECT_TRUE(Ours->Active_Click_With_Cell(ActionType::None, outside, true));
        EXPECT_EQ(OutList.Count, 0);
        EXPECT_EQ(Ours->Move_Target_Cell(outside), nullptr);
    }
}

// A tunnel click moves to the cell in front of the tube's entrance.
TEST_F(FootClicks, ATunnelClickMovesToTheTubesMouth)
{
    const Cell entrance = World.At(20, 14);
    auto tube = std::make_unique<TubeClass>(entrance, 2);
    // Building the tube is enough to make the entrance cell know it. Without that link the click
    // would have no tube to find.
    ASSERT_EQ(TheMap[entrance]->Get_Tube(), tube.get());
    Cell mouth = entrance;
    // The mouth is the entrance plus one neighbour offset, so the order must name the cell beside
    // the entrance and not the clicked cell.
    mouth += AdjacentCellOffsets[6];
    Ours->Forced = ActionType::EnterTunnel;
    EXPECT_TRUE(Ours->Active_Click_With_Cell(ActionType::None, entrance, true));
    Expect_Order(MISSION_MOVE, nullptr, TheMap[mouth], *Ours);
    tube.reset();
}

// ---- Object clicks ----

TEST_F(FootClicks, EachObjectActionIsTheOrderOfItsMission)
{
    const struct {
        ActionType Action;
        MissionType Mission;
        bool Targets;
        ClickFoot* On;
    } cases[] = {
        {ActionType::Move, MISSION_MOVE, false, Theirs},         {ActionType::NoMove, MISSION_MOVE, false, Other},
        {ActionType::Enter, MISSION_ENTER, false, Other},        {ActionType::Attack, MISSION_ATTACK, true, Theirs},
        {ActionType::TavoBomb, MISSION_ATTACK, true, Theirs},    {ActionType::Demolish, MISSION_ATTACK, true, Theirs},
        {ActionType::Capture, MISSION_CAPTURE, false, Theirs},   {ActionType::Repair, MISSION_EATEN, false, Other},
        {ActionType::Sabotage, MISSION_SABOTAGE, false, Theirs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int32_t(c.Action));
        // Object clicks take the action as an argument, so Forced plays no part here. As with the
        // cells, the clicked object becomes either the target or the destination, and the other
        // one stays null.
        EXPECT_TRUE(Ours->Active_Click_With_Object(c.Action, c.On, 0, 0));
        Expect_Order(c.Mission, c.Targets ? c.On : nullptr, c.Targets ? nullptr : c.On, *Ours);
    }
    // These actions are clicked on the tank itself and all become an unload order that carries
    // neither target nor destination.
    for (const ActionType action : {ActionType::Self, ActionType::AreaAttack, ActionType::DetonateAll}) {
        EXPECT_TRUE(Ours->Active_Click_With_Object(action, Ours, 0, 0));
        Expect_Order(MISSION_UNLOAD, nullptr, nullptr, *Ours);
    }
    // No order: a tank guarding by a building, a patrol onto an object.
    EXPECT_TRUE(Ours->Active_Click_With_Object(ActionType::GuardArea, Theirs, 0, 0));
    // Unlike the guard click before it, which is accepted without an order, these two are refused
    // outright. The list must be empty after all three.
    EXPECT_FALSE(Ours->Active_Click_With_Object(ActionType::PatrolWaypoint, Theirs, 0, 0));
    EXPECT_FALSE(Ours->Active_Click_With_Object(ActionType::NoTavoBomb, Theirs, 0, 0));
    EXPECT_EQ(OutList.Count, 0);

    // Without fire permission an attack sends nothing.
    Ours->EMPLockRemaining = 10;
    EXPECT_FALSE(Ours->Active_Click_With_Object(ActionType::Attack, Theirs, 0, 0));
    EXPECT_EQ(OutList.Count, 0);
    Ours->EMPLockRemaining = 0;
}

// Over an object in shroud only a type that may move into shroud moves.
TEST_F(FootClicks, AMoveOntoAnObjectInShroud)
{
    const bool move_to_shroud = Tank->MoveToShroud;
    // Theirs stands at (18, 10), so the block covers its cell and the cells around it.
    Shroud(18, 10, true);
    Tank->MoveToShroud = false;
    EXPECT_FALSE(Ours->Active_Click_With_Object(ActionType::Move, Theirs, 0, 0));
    EXPECT_EQ(OutList.Count, 0);
    Tank->MoveToShroud = true;
    // The same click as before with only the type's flag changed, which shows that the flag
    // decides between refusal and one order.
    EXPECT_TRUE(Ours->Active_Click_With_Object(ActionType::Move, Theirs, 0, 0));
    EXPECT_EQ(OutList.Count, 1);
    Tank->MoveToShroud = move_to_shroud;
    Shroud(18, 10, false);
}

// Infantry with C4 told to guard at a stranger's building sabotages it; at
// an own building it does nothing.
TEST_F(FootClicks, ExplosivesTurnGuardingAtAStrangersBuildingIntoSabotage)
{
    auto* const rifle = World.Type<InfantryTypeClass>("RIFLE");
    auto* const power = World.Type<BuildingTypeClass>("POWER");
    ASSERT_TRUE(rifle && power);
    ClickFoot* const soldier = Make(rifle, Azure, 10, 14, RTTI_INFANTRY);
    auto theirs = World.Make(power, Crimson, 22, 20);
    auto own = World.Make(power, Azure, 26, 20);
    // An order will name this building, so it needs an index entry. The player's own building gets
    // none because no event refers to it.
    TargetIndex.Add_Index(theirs->Create_ID(), theirs.get());
    const bool c4 = rifle->C4;
    rifle->C4 = true;
    const WeaponStruct secondary = rifle->Weapons[1];
    // The same arrangement as for the tank in SetUp, since this type has weapon slots of its own.
    rifle->Weapons[1] = rifle->Weapons[0];
    EXPECT_TRUE(soldier->Active_Click_With_Object(ActionType::GuardArea, own.get(), 0, 0));
    EXPECT_EQ(OutList.Count, 0);
    EXPECT_TRUE(soldier->Active_Click_With_Object(ActionType::GuardArea, theirs.get(), 0, 0));
    Expect_Order(MISSION_SABOTAGE, nullptr, theirs.get(), *soldier);
    rifle->C4 = c4;
    rifle->Weapons[1] = secondary;
    // World.Make hands the buildings to this test and not to Feet, so TearDown doesn't take them
    // off the map.
    theirs->Remove_From_Map();
    own->Remove_From_Map();
}

// Detonate goes straight into the outgoing queue while it has room.
TEST_F(FootClicks, DetonateIsQueuedWhileThereIsRoom)
{
    EXPECT_TRUE(Ours->Active_Click_With_Object(ActionType::Detonate, Ours, 0, 0));
    ASSERT_EQ(OutList.Count, 1);
    EXPECT_EQ(OutList[0].Type(), EventType::DETONATE);
    EXPECT_EQ(OutList[0].Whom().As_Abstract(), Ours);
    // Copies of the first event fill the list to its capacity. The next click is still accepted,
    // but the count stays at SIZE because the event finds no room.
    while (OutList.Count < decltype(OutList)::SIZE) {
        OutList.Add(OutList[0]);
    }
    EXPECT_TRUE(Ours->Active_Click_With_Object(ActionType::Detonate, Ours, 0, 0));
    EXPECT_EQ(OutList.Count, decltype(OutList)::SIZE);
}

// ---- Waypoints ----

// Following a path orders the move to each waypoint as the player's order.
TEST_F(FootClicks, AWaypointPathOrdersTheMove)
{
    auto path = std::make_unique<WaypointPathClass>(0);
    // The house keeps a bare pointer while the test owns the path. The pointer is cleared at the
    // end of the test, before the path is destroyed.
    Azure->WaypointPaths[0] = path.get();
    const Cell first = World.At(12, 6);
    const Cell second = World.At(13, 10);
    path->Add_Waypoint(TheMap[first]->Center_Coord());
    path->Add_Waypoint(TheMap[second]->Center_Coord());

    Ours->Set_Waypoint_Path(0, 0);
    Ours->Head_For_Waypoint(0, 0);
    Expect_Order(MISSION_MOVE, nullptr, TheMap[first], *Ours);
    // Holds because Expect_Order has already run the logic step that carries the order out.
    EXPECT_EQ(Ours->Destination, TheMap[first]);

    // Moves on from index 0 to index 1, the second waypoint added, and sends a fresh order for it.
    Ours->Advance_Waypoint();
    Expect_Order(MISSION_MOVE, nullptr, TheMap[second], *Ours);
    EXPECT_EQ(Ours->Destination, TheMap[second]);
    EXPECT_EQ(Ours->CurrentWaypoint, 1);

    Azure->WaypointPaths[0] = nullptr;
}

// ---- Crash ----

TEST_F(FootClicks, ACrashInTheAir)
{
    // Static, so that the lambda below can fill it without a capture and still be stored in the
    // row. It outlives the test body, hence the clear before use.
    static std::vector<std::pair<int32_t, TechnoClass*>> sprung;
    sprung.clear();
    const ObjectStepRows saved = ObjectRows;
    ObjectRows.Spring_Event = [](TagClass&, int32_t event, ObjectClass&, TechnoClass* by) {
        sprung.emplace_back(event, by);
    };
    // Raises the object by 600 above where it stands. This height is what separates the crashes
    // that take effect from the first one, which is refused on the ground.
    const auto lift = [](FootClass& foot) { foot.Coord.Z += 600; };

    {
        SCOPED_TRACE("on the ground");
        EXPECT_FALSE(Ours->Crash(Theirs));
        EXPECT_GT(Ours->Strength, 0);
        EXPECT_FALSE(Ours->IsCrashing);
    }
    {
        SCOPED_TRACE("shot down: tag events, no strength, a spin, forgotten");
        FakeTag tag;
        Ours->AttachedTag = &tag;
        // Gives Other a queued destination that the crash must remove, which shows that other
        // objects forget a crashing one.
        Other->DestinationQueue.Add(Ours);
        lift(*Ours);
        EXPECT_TRUE(Ours->Crash(Theirs));
        ASSERT_GE(sprung.size(), 3u);
        // Pairs of event number and the techno passed with it, in the order they must be sprung.
        // Event 41 comes twice, first without a techno and then with the one that shot. Later
        // events are allowed, so just the first three are compared.
        const std::vector<std::pair<int32_t, TechnoClass*>> crash = {{38, Theirs}, {41, nullptr}, {41, Theirs}};
        EXPECT_EQ(std::vector(sprung.begin(), sprung.begin() + 3), crash);
        EXPECT_EQ(Ours->Strength, 0);
        EXPECT_TRUE(Ours->IsCrashing);
        // The roll may go either way, so its size is checked: 0.1 to 0.25. The pitch rate has one
        // sign and lies between 0 and 0.1.
        EXPECT_GE(std::abs(Ours->TiltRollRate), 0.1f);
        EXPECT_LE(std::abs(Ours->TiltRollRate), 0.25f);
        EXPECT_GE(Ours->TiltPitchRate, 0.0f);
        EXPECT_LE(Ours->TiltPitchRate, 0.1f);
        EXPECT_EQ(Other->DestinationQueue.Count(), 0);
        EXPECT_FALSE(Ours->Crash(Theirs));  // no strength left
        // The tag lives in this block, so the object must let go of it before the block ends.
        Ours->AttachedTag = nullptr;
    }
    {
        SCOPED_TRACE("outside the game's logic: no draw, no spin");
        lift(*Other);
        // A copy of the generator's state before the crash. If the crash took a draw, the
        // scenario's generator would be ahead of the copy and the comparison of next draws below
        // would be expected to differ.
        const R250RandomClass before = Scen->RandomNumber;
        LogicCounter = 1;
        EXPECT_TRUE(Other->Crash(nullptr));
        LogicCounter = 0;
        EXPECT_EQ(Other->TiltRollRate, 0.0f);
        EXPECT_EQ(Other->TiltPitchRate, 0.0f);
        R250RandomClass copy = before;
        EXPECT_EQ(copy(0, 1000), Scen->RandomNumber(0, 1000));
    }
    {
        SCOPED_TRACE("a tag event that ends it");
        FakeTag tag;
        Theirs->AttachedTag = &tag;
        // The first event sprung makes the object inactive. Crash then still answers true but
        // stops there, leaving strength and the crashing flag as they were.
        ObjectRows.Spring_Event = [](TagClass&, int32_t, ObjectClass& object, TechnoClass*) {
            object.IsActive = false;
        };
        lift(*Theirs);
        const int32_t strength = Theirs->Strength;
        EXPECT_TRUE(Theirs->Crash(nullptr));
        EXPECT_EQ(Theirs->Strength, strength);
        EXPECT_FALSE(Theirs->IsCrashing);
        Theirs->AttachedTag = nullptr;
        // Made active again so that TearDown handles it like the other objects.
        Theirs->IsActive = true;
    }
    ObjectRows = saved;
}

TEST(FootClickRows, StepsStillMissing)
{
    std::vector<std::string> missing;
    for (const RowOwner& row : Foot_Click_Missing_Rows()) {
        missing.push_back(std::string(row.Row) + ": " + row.Owner);
    }
    // The comparison covers the order as well as the entries, so giving a row its step or adding a
    // new missing row means changing this list.
    EXPECT_EQ(missing, (std::vector<std::string>{
                           "Radar_Event_Cell: Radar",
                           "Team_Target_Rating: Teams and team script actions 0–29",
                       }));
}

}  // namespace
