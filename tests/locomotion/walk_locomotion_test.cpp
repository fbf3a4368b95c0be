// The walk locomotor moving a rifleman of the tiny world: steps to sub-cell
// spots, the answers to refused cells, the path notices, tubes, the carrier
// hand-back and the saved record.
#include "locomotion/walk_locomotion.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/class_factories.h"
#include "app/globals.h"
#include "display/tactical.h"
#include "foundation/map_constants.h"
#include "game/logic.h"
#include "locomotion/drive_rows.h"
#include "locomotion/tube.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/map.h"
#include "objects/core/foot.h"
#include "objects/core/move_type.h"
#include "objects/core/swizzle.h"
#include "platform/com/class_objects.h"
#include "platform/com/com.h"
#include "platform/memory_stream_ref.h"
#include "rules/infantry_type.h"
#include "rules/rules.h"
#include "world/test_locomotor.h"
#include "world/test_techno.h"
#include "world/test_world.h"

namespace {

// A rifleman on the real walk locomotor. Its verdicts follow the ground (7
// where it cannot stand) unless the test scripts a cell; it records what
// the walk tells it.
class Walker : public TestFoot {
public:
    Walker(TechnoTypeClass* type, HouseClass* house)
        : TestFoot(type, house, RTTI_INFANTRY)
    {
        Locomotor = ComPtr<ILocomotion>(static_cast<ILocomotion*>(new WalkLocomotionClass));
        Locomotor->Attach_To_Object(static_cast<IPersistStream*>(this));
    }

    WalkLocomotionClass& Walk() const { return static_cast<WalkLocomotionClass&>(*Locomotor.Get()); }

    int32_t Can_Enter_Cell(CellClass* cell, int32_t, int32_t level, int32_t, int32_t) override
    {
        ++VerdictsAsked;
        const auto scripted = Verdicts.find({cell->MapCoords.X, cell->MapCoords.Y});
        if (scripted != Verdicts.end()) {
            return scripted->second;
        }
        const bool deck = level > cell->Level;
        return cell->Is_Clear_To_Move(Type->SpeedType, true, true, -1, Type->MovementZone, level, deck) ? 0
                                                                                                          : 7;
    }
    bool Path_Found(PathRecord* path) override
    {
        Notices.push_back(path);
        return EndFrameOnPath;
    }
    void On_Path_Blocked() override { ++Blocked; }
    bool Is_Reachable(const Coordinate& coord) const override
    {
        return AlwaysReachable || TestFoot::Is_Reachable(coord);
    }
    void Movement_Stopped() override { ++Stopped; }
    void Per_Cell_Process(int32_t kind) override
    {
        SpeedAtCellProcess = SpeedFraction;
        TestFoot::Per_Cell_Process(kind);
    }
    void Set_Speed(double fraction) override
    {
        TestFoot::Set_Speed(fraction);
        ComPtr<IPiggyback> carrier;
        if (SUCCEEDED(Locomotor->QueryInterface(IID_IPiggyback, carrier.Put_Void()))) {
            CouldEndWhileSpeeding.push_back(carrier->Can_End_Piggyback());
        }
    }

    std::map<std::pair<int32_t, int32_t>, int32_t> Verdicts;
    int32_t VerdictsAsked = 0;
    std::vector<PathRecord*> Notices;
    bool EndFrameOnPath = false;
    // Zones that do not connect count as connected: a search fails on a
    // goal that is reachable.
    bool AlwaysReachable = false;
    int32_t Blocked = 0;
    int32_t Stopped = 0;
    double SpeedAtCellProcess = -1.0;
    std::vector<bool> CouldEndWhileSpeeding;
};

// An infantry object that stands where it is and counts the requests to
// make way.
class Bystander : public TestFoot {
public:
    Bystander(TechnoTypeClass* type, HouseClass* house)
        : TestFoot(type, house, RTTI_INFANTRY)
    {
    }
    void Scatter(const Coordinate&, bool, bool) override { ++Scatters; }
    int32_t Scatters = 0;
};

// Takes a test object off the map and out of the lists that hold it, so
// that it may be deleted.
void Leave(FootClass& foot)
{
    Logic.Remove(&foot);
    if (!foot.InLimbo) {
        foot.Remove_From_Map();
    }
}

Coordinate Centre(const Cell& cell)
{
    return Coordinate(cell.X * 256 + 128, cell.Y * 256 + 128, 0);
}

class WalkTest : public testing::Test {
protected:
    WalkTest()
    {
        Rifle = World.Type<InfantryTypeClass>("RIFLE");
        Azure = World.House("Azure");
        Man = std::make_unique<Walker>(Rifle, Azure);
    }
    ~WalkTest() override
    {
        Leave(*Man);
        Man.reset();
        DriveRows = DriveLocomotionRows{};
    }

    // A new rifleman stands on picture cell (col, row), on the map.
    void Put(int32_t col, int32_t row)
    {
        Leave(*Man);
        Man = std::make_unique<Walker>(Rifle, Azure);
        ASSERT_TRUE(World.Place(*Man, col, row));
    }
    // An order to the centre of picture cell (col, row), with the path the
    // directions given.
    void Order(int32_t col, int32_t row, std::vector<int32_t> directions = {})
    {
        Man->Walk().Move_To(Centre(World.At(col, row)));
        for (int32_t& step : Man->Path) {
            step = -1;
        }
        for (size_t i = 0; i < directions.size(); ++i) {
            Man->Path[i] = directions[i];
        }
    }
    // An object of the house on each of the rifleman's eight neighbours,
    // each cell answering the verdict; the path search does not see them,
    // so whichever way a new path leads its first cell gives the verdict
    // again. The infantry class keeps the cell chains; here the test does.
    std::vector<std::unique_ptr<Bystander>> Surround(HouseClass* house, int32_t verdict)
    {
        std::vector<std::unique_ptr<Bystander>> around;
        for (const Cell& offset : AdjacentCellOffsets) {
            Cell at = Man->Get_Cell();
            at += offset;
            around.push_back(std::make_unique<Bystander>(Rifle, house));
            Coordinate spot = Centre(at);
            spot.Z = TheMap.Get_Height_At(spot);
            EXPECT_TRUE(around.back()->Place_On_Map(spot, 0));
            TheMap[at]->Add_Object(around.back().get(), false);
            TheMap[at]->OccupyFlags = 0;
            Man->Verdicts[{at.X, at.Y}] = verdict;
        }
        return around;
    }
    static void Clear(std::vector<std::unique_ptr<Bystander>>& around)
    {
        for (const auto& other : around) {
            other->Get_Cell_Ptr()->Remove_Object(other.get(), false);
            Leave(*other);
        }
    }
    void Script(int32_t col, int32_t row, int32_t verdict)
    {
        const Cell cell = World.At(col, row);
        Man->Verdicts[{cell.X, cell.Y}] = verdict;
    }

    TestWorld World{"tiny"};
    InfantryTypeClass* Rifle = nullptr;
    HouseClass* Azure = nullptr;
    std::unique_ptr<Walker> Man;
};

TEST_F(WalkTest, WalksToASpotOfTheGoalCellAndStops)
{
    Put(2, 5);
    Logic.Submit(Man.get());
    Man->Set_Speed(1.0);
    const int32_t full_speed = Man->Get_Speed();
    Man->Set_Speed(0.0);
    ASSERT_GT(full_speed, 0);
    const Cell goal = World.At(7, 5);
    Man->Assign_Destination(TheMap[goal], true);
    ASSERT_TRUE(Man->Walk().Is_Moving());
    int32_t frames = 0;
    while (Man->Walk().Is_Moving() && frames < 600) {
        World.Logic_Step();
        ++frames;
    }
    EXPECT_FALSE(Man->Walk().Is_Moving());
    EXPECT_EQ(Man->Get_Cell(), goal);
    EXPECT_EQ(Man->Walk().ImmediateDestination, Coordinate());
    EXPECT_EQ(Man->Destination, nullptr);
    EXPECT_EQ(Man->SpeedFraction, 0.0);
    // It stands on a corner spot of the cell, which it holds.
    EXPECT_NE(CellClass::Spot_Index(Man->Coord), 0);
    EXPECT_NE(TheMap[goal]->OccupyFlags, 0);
    // One search, then five cells at the rifleman's speed.
    EXPECT_EQ(Man->Notices.size(), 2u);
    EXPECT_EQ(Man->Notices.back(), nullptr);
    // No faster than its speed: at least four cells' length.
    EXPECT_GE(frames, 4 * 256 / full_speed);
}

TEST_F(WalkTest, ASpotCloserThanSeventeenLeptonsIsReached)
{
    const struct {
        int32_t Offset;
        bool Arrived;
        int32_t Row;
    } cases[] = {{16, true, 5}, {17, false, 6}};
    for (const auto& c : cases) {
        Put(4, c.Row);
        WalkLocomotionClass& walk = Man->Walk();
        Order(9, c.Row, {2, 2});
        const Coordinate spot = Man->Coord + Coordinate(c.Offset, 0, 0);
        walk.ImmediateDestination = spot;
        walk.Process_Movement();
        if (c.Arrived) {
            // The step closes on the spot and the next one begins.
            EXPECT_EQ(Man->Coord.X, spot.X) << c.Offset;
            EXPECT_EQ(Man->Path[0], 2) << c.Offset;
        } else {
            EXPECT_EQ(walk.ImmediateDestination, spot) << c.Offset;
            EXPECT_NE(Man->Coord.X, spot.X) << c.Offset;
            EXPECT_EQ(Man->Path[0], 2) << c.Offset;
            EXPECT_EQ(Man->SpeedFraction, 1.0);
        }
    }
}

TEST_F(WalkTest, AnEndedPathStopsTheWalkerBeforeItsCellIsHandled)
{
    const struct {
        std::vector<int32_t> Path;
        double Speed;
        int32_t Row;
    } cases[] = {{{2}, 0.0, 5}, {{2, 2}, 1.0, 6}};
    for (const auto& c : cases) {
        Put(4, c.Row);
        Order(9, c.Row, c.Path);
        Man->Set_Speed(1.0);
        Man->Walk().ImmediateDestination = Man->Coord + Coordinate(4, 0, 0);
        Man->Walk().Process_Movement();
        EXPECT_EQ(Man->SpeedAtCellProcess, c.Speed) << c.Path.size();
    }
}

TEST_F(WalkTest, StopDuringAStepWaitsForTheSpot)
{
    Put(4, 5);
    Order(5, 5, {2});
    WalkLocomotionClass& walk = Man->Walk();
    walk.Process_Movement();
    ASSERT_NE(walk.ImmediateDestination, Coordinate());
    walk.Stop_Moving();
    EXPECT_TRUE(walk.Is_Moving());
    EXPECT_EQ(Man->Stopped, 0);
    for (int32_t frame = 0; frame < 100 && walk.Is_Moving(); ++frame) {
        walk.Process_Movement();
    }
    EXPECT_FALSE(walk.Is_Moving());
    EXPECT_GE(Man->Stopped, 1);
    EXPECT_EQ(Man->Get_Cell(), World.At(5, 5));
}

TEST_F(WalkTest, MoveOrders)
{
    Put(4, 5);
    WalkLocomotionClass& walk = Man->Walk();
    const Cell deck = World.At(6, 6);
    TheMap[deck]->Flags2 |= CELL2_BRIDGE_DECK;
    walk.Move_To(Centre(deck));
    EXPECT_EQ(walk.Destination.Z, Tactical::Pixels_To_Z(60));
    EXPECT_GT(walk.Destination.Z, 0);
    walk.Move_To(Centre(World.At(7, 7)));
    EXPECT_EQ(walk.Destination, Centre(World.At(7, 7)));
    EXPECT_EQ(walk.Get_Destination(), walk.Destination);

    // Deactivated, an order is ignored whole.
    Man->EMPLockRemaining = 50;
    walk.Move_To(Centre(World.At(2, 2)));
    EXPECT_EQ(walk.Destination, Centre(World.At(7, 7)));
    Man->EMPLockRemaining = 0;

    // A null order with no step under way ends the move, told once.
    walk.Move_To(Coordinate());
    EXPECT_FALSE(walk.Is_Moving());
    EXPECT_EQ(walk.Get_Destination(), Coordinate());
    walk.Move_To(Coordinate());
    EXPECT_EQ(Man->Stopped, 1);
}

TEST_F(WalkTest, AStandingFriendIsRetriedThenAskedToMakeWay)
{
    Put(4, 5);
    auto friends = Surround(Azure, MOVE_STANDING_FRIEND);
    Order(12, 5, {2, 2, 2});
    Man->Walk().Process_Movement();
    // The first refusal searched anew in the same frame, the second asked
    // the occupants to make way.
    ASSERT_FALSE(Man->Notices.empty());
    EXPECT_EQ(Man->Notices.back(), nullptr);
    int32_t scatters = 0;
    for (const auto& other : friends) {
        scatters += other->Scatters;
    }
    EXPECT_EQ(scatters, 1);
    EXPECT_TRUE(Man->Walk().Is_Moving());
    Clear(friends);
}

TEST_F(WalkTest, AStandingFriendNearTheGoalEndsTheMove)
{
    Put(4, 5);
    Script(5, 5, MOVE_STANDING_FRIEND);
    Order(5, 5, {2});
    Man->Walk().Process_Movement();
    EXPECT_FALSE(Man->Walk().Is_Moving());
    EXPECT_EQ(Man->Path[0], -1);
    EXPECT_EQ(Man->SpeedFraction, 0.0);
}

TEST_F(WalkTest, ARefusedCellIsSearchedAroundOnceAFrame)
{
    // Whether the first refusal of a frame searches anew at once; the
    // walker stays on its order either way.
    const struct {
        int32_t Verdict;
        bool Searched;
    } cases[] = {
        {MOVE_CLOSED_GATE, false},
        {MOVE_NO, true},
        {MOVE_CLOAKED_ENEMY, true},
        {MOVE_MOVING_FRIEND, false},
    };
    for (const auto& c : cases) {
        Put(4, 5);
        Script(5, 5, c.Verdict);
        Order(12, 5, {2, 2, 2});
        Man->PathDelayTimer.Start(50);
        Man->Walk().Process_Movement();
        EXPECT_EQ(!Man->Notices.empty(), c.Searched) << c.Verdict;
        EXPECT_TRUE(Man->Walk().Is_Moving()) << c.Verdict;
        if (!c.Searched) {
            EXPECT_EQ(Man->Path[0], 2) << c.Verdict;
            EXPECT_FALSE(Man->Walk().Is_Stepping()) << c.Verdict;
        }
    }
}

TEST_F(WalkTest, AMovingFriendIsWaitedForThenPassed)
{
    Put(4, 5);
    Script(5, 5, MOVE_MOVING_FRIEND);
    Order(12, 5, {2, 2, 2});
    Man->PathDelayTimer.Start(3);
    Man->Walk().Process_Movement();
    // Waiting: the blockage wait started, no search while the delay runs.
    EXPECT_TRUE(Man->LocomotorFlagA);
    EXPECT_EQ(Man->BlockageTimer.Remaining(), Rules->BlockagePathDelay);
    EXPECT_TRUE(Man->Notices.empty());
    Man->PathDelayTimer.Start(0);
    Man->Walk().Process_Movement();
    ASSERT_FALSE(Man->Notices.empty());
    EXPECT_EQ(Man->Notices.back(), nullptr);
    EXPECT_GT(Man->PathDelayTimer.Remaining(), 0);
}

TEST_F(WalkTest, AGateTellsTheGatesAndRestoresTheTries)
{
    static int32_t asked = 0;
    asked = 0;
    DriveRows.Can_Pass_Gates = [](FootClass&, const Cell&) {
        ++asked;
        return false;
    };
    Put(4, 5);
    Script(5, 5, MOVE_CLOSED_GATE);
    Order(12, 5, {2, 2, 2});
    Man->PathRetries = 0;
    Man->Walk().Process_Movement();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Man->PathRetries, WalkLocomotionClass::PATH_RETRIES);
}

TEST_F(WalkTest, AnEnemyInTheWayIsAttackedAfterTheRetry)
{
    for (const auto& [house, attacked] : {std::pair{"Crimson", true}, std::pair{"Azure", false}}) {
        Put(4, 5);
        auto others = Surround(World.House(house), MOVE_DESTROYABLE);
        Order(12, 5, {2, 2, 2});
        Man->Walk().Process_Movement();
        EXPECT_EQ(Man->Mission == MISSION_ATTACK, attacked) << house;
        bool one_of_them = false;
        for (const auto& other : others) {
            one_of_them = one_of_them || Man->Target == other.get();
        }
        EXPECT_EQ(one_of_them, attacked) << house;
        EXPECT_FALSE(Man->Walk().Is_Moving()) << house;
        EXPECT_EQ(Man->Path[0], -1) << house;
        Clear(others);
    }
}

TEST_F(WalkTest, APathNoticeThatAnswersTrueEndsTheFrame)
{
    for (const bool end_frame : {true, false}) {
        Put(4, 5);
        Man->EndFrameOnPath = end_frame;
        Man->PathDelayTimer.Start(0);
        Order(8, 5);
        Man->Walk().Process_Movement();
        ASSERT_FALSE(Man->Notices.empty());
        EXPECT_EQ(Man->Notices.back(), nullptr);
        EXPECT_NE(Man->Path[0], -1);
        // Answered false, the first step begins in the same frame.
        EXPECT_EQ(Man->Walk().ImmediateDestination == Coordinate(), end_frame) << end_frame;
    }
}

TEST_F(WalkTest, AnUnreachableGoalEndsTheOrder)
{
    Put(4, 5);
    // The water strip: no zone of a rifleman.
    Order(20, 5);
    Man->PathDelayTimer.Start(0);
    Man->Walk().Process_Movement();
    EXPECT_FALSE(Man->Walk().Is_Moving());
    EXPECT_EQ(Man->Blocked, 0);
}

TEST_F(WalkTest, ABlockedWalkerRetriesBeforeItScolds)
{
    Put(4, 5);
    Man->AlwaysReachable = true;
    Man->PathRetries = 2;
    Man->LocomotorFlagB = true;
    for (int32_t round = 0; round < 3; ++round) {
        // Beyond the water strip.
        Order(22, 5);
        Man->PathDelayTimer.Start(0);
        Man->Walk().Process_Movement();
        EXPECT_FALSE(Man->Walk().Is_Moving()) << round;
        EXPECT_EQ(Man->Blocked, round + 1);
        EXPECT_EQ(Man->LocomotorFlagB, round < 2) << round;
    }
    EXPECT_EQ(Man->PathRetries, 0);
}

TEST_F(WalkTest, ATubeTakesTheWalkerToItsExit)
{
    Put(4, 5);
    const Cell entrance = World.At(4, 5);
    auto* tube = new TubeClass(entrance, 2);
    tube->Add_Direction(2);
    tube->Add_Direction(2);
    tube->Add_Direction(2);
    ASSERT_GE(TheMap[entrance]->TubeIndex, 0);
    const int32_t index = TheMap[entrance]->TubeIndex;
    const Coordinate start = Man->Coord;

    Order(7, 5, {8});
    Man->Walk().Process_Movement();
    EXPECT_EQ(Man->Walk().ImmediateDestination, Centre(World.At(7, 5)));
    EXPECT_EQ(Man->TubeIndex, index);
    EXPECT_EQ(Man->TubeStep, 0);
    EXPECT_EQ(Man->Path[0], -1);
    EXPECT_EQ(Man->AuxCoord.X, start.X + 256);
    EXPECT_EQ(Man->AuxCoord.Y, start.Y);
    delete tube;

    // A cell whose tube is gone ends the order.
    Man->TubeIndex = -1;
    Man->Walk().ImmediateDestination = Coordinate();
    TheMap[entrance]->TubeIndex = 7;
    Order(7, 5, {8});
    Man->Walk().Process_Movement();
    EXPECT_FALSE(Man->Walk().Is_Moving());
    EXPECT_EQ(Man->Path[0], -1);
    TheMap[entrance]->TubeIndex = -1;

    // A tube whose index does not fit the traveller's byte is not entered.
    std::vector<std::unique_ptr<TubeClass>> others;
    for (int32_t i = 0; i < 200; ++i) {
        others.push_back(std::make_unique<TubeClass>(Cell(0, 0), 0));
    }
    auto far = std::make_unique<TubeClass>(entrance, 2);
    far->Add_Direction(2);
    ASSERT_EQ(TheMap[entrance]->TubeIndex, 200);
    Order(5, 5, {8});
    Man->Walk().Process_Movement();
    EXPECT_EQ(Man->TubeIndex, -1);
    EXPECT_FALSE(Man->Walk().Is_Moving());
    far.reset();
    others.clear();
}

// The carrier hands the carried locomotor back only outside its own
// frame, through the foot's navigation step.
TEST_F(WalkTest, TheCarriedLocomotorComesBackBetweenFrames)
{
    Put(4, 5);
    Register_Test_Locomotor();
    ComPtr<ILocomotion> carried;
    ASSERT_EQ(carried.CreateInstance(TestLocomotor::ClassID), S_OK);
    ComPtr<IPiggyback> carrier;
    ASSERT_EQ(Man->Locomotor->QueryInterface(IID_IPiggyback, carrier.Put_Void()), S_OK);
    ASSERT_EQ(carrier->Begin_Piggyback(carried.Get()), S_OK);

    // Placement's idle mode has set the speed once already.
    Man->CouldEndWhileSpeeding.clear();
    Man->SpeedFraction = 1.0;
    Man->Locomotor->Process_Movement();
    EXPECT_EQ(Man->CouldEndWhileSpeeding, std::vector<bool>{false});
    EXPECT_TRUE(carrier->Can_End_Piggyback());

    // With a target the track's end takes no next step.
    Man->Target = TheMap[World.At(1, 1)];
    EXPECT_FALSE(Man->Track_Finished());
    Man->Target = nullptr;
    carrier.Reset();
    EXPECT_TRUE(Man->Track_Finished());
    EXPECT_EQ(Man->Locomotor.Get(), carried.Get());
    EXPECT_FALSE(Man->Next_Navigation(0, 1));
}

TEST(FootExtras, NextNavigationTakesTheQueuedDestination)
{
    TestWorld world("tiny");
    TestFoot foot(world.Type<InfantryTypeClass>("RIFLE"), world.House("Azure"), RTTI_INFANTRY);
    CellClass* first = &world.Cell(3, 3);
    CellClass* second = &world.Cell(4, 4);
    foot.DestinationQueue.Add(first);
    foot.DestinationQueue.Add(second);
    EXPECT_FALSE(foot.Next_Navigation(0, 1));
    EXPECT_EQ(foot.Destination, first);
    EXPECT_EQ(foot.DestinationQueue.Count(), 1);
    // A foot with a destination does not move on when a track ends.
    EXPECT_FALSE(foot.Track_Finished());
    EXPECT_EQ(foot.Destination, first);
    foot.Set_Next_Cell(Cell(4, 4), true);
    EXPECT_EQ(foot.NextCell, Cell(4, 4));
}

// The record after the key: the base image, the carrier's word, then the
// walk's 32 bytes, and the carried flag.
std::vector<uint8_t> Walk_Record(uint8_t moving_flag)
{
    std::vector<uint8_t> bytes;
    auto word = [&bytes](int32_t value) {
        for (int32_t i = 0; i < 4; ++i) {
            bytes.push_back(uint8_t(uint32_t(value) >> (8 * i)));
        }
    };
    word(0x51);  // key
    word(0);     // two interface words
    word(0);
    word(0);  // Owner
    word(0);  // LinkedTo
    bytes.insert(bytes.end(), {1, 1, 0, 0});  // Powered, Dirty, alignment
    word(0);                                  // count
    word(0);                                  // carrier's word
    for (const int32_t value : {1000, 2000, 104, 1010, 2020, 0}) {
        word(value);
    }
    bytes.insert(bytes.end(), {moving_flag, 0, 1, 0});  // IsMoving, IsProcessing, IsStepping, reserved
    word(0);                                            // carried pointer word
    bytes.push_back(0);                                 // nothing carried
    return bytes;
}

HRESULT Load_Walk(WalkLocomotionClass& walk, const std::vector<uint8_t>& bytes)
{
    StreamRef stream(bytes);
    const HRESULT result = walk.Load(stream);
    SwizzleManager.Resolve();
    return result;
}

TEST(WalkRecord, AHandMadeRecordLoads)
{
    const std::vector<uint8_t> bytes = Walk_Record(1);
    ASSERT_EQ(bytes.size(), size_t(4 + WalkLocomotionClass::IMAGE_SIZE + 1));
    ComPtr<ILocomotion> held(static_cast<ILocomotion*>(new WalkLocomotionClass));
    auto& walk = static_cast<WalkLocomotionClass&>(*held.Get());
    ASSERT_EQ(Load_Walk(walk, bytes), S_OK);
    EXPECT_EQ(walk.Destination, Coordinate(1000, 2000, 104));
    EXPECT_EQ(walk.ImmediateDestination, Coordinate(1010, 2020, 0));
    EXPECT_TRUE(walk.IsMoving);
    EXPECT_FALSE(walk.IsProcessing);
    EXPECT_TRUE(walk.IsStepping);
    EXPECT_FALSE(walk.Is_Piggybacking());

    // A flag byte other than 0 or 1 refuses the record and changes nothing.
    ComPtr<ILocomotion> other(static_cast<ILocomotion*>(new WalkLocomotionClass));
    auto& fresh = static_cast<WalkLocomotionClass&>(*other.Get());
    EXPECT_TRUE(FAILED(Load_Walk(fresh, Walk_Record(2))));
    EXPECT_EQ(fresh.Destination, Coordinate());
    EXPECT_FALSE(fresh.IsMoving);
}

TEST(WalkRecord, SaveAndLoadKeepTheCarriedLocomotor)
{
    static const bool registered = [] {
        Register_Class_Factories();
        return true;
    }();
    (void)registered;
    Register_Test_Locomotor();
    ComPtr<ILocomotion> held(static_cast<ILocomotion*>(new WalkLocomotionClass));
    auto& walk = static_cast<WalkLocomotionClass&>(*held.Get());
    walk.Destination = Coordinate(300, 400, 0);
    walk.IsMoving = true;
    SwizzleManager.Start_Save();
    StreamRef bare;
    ASSERT_EQ(walk.Save(bare, 0), S_OK);
    EXPECT_EQ(bare->Bytes().size(), size_t(4 + WalkLocomotionClass::IMAGE_SIZE + 1));
    EXPECT_EQ(bare->Bytes().back(), 0);

    ComPtr<ILocomotion> carried;
    ASSERT_EQ(carried.CreateInstance(TestLocomotor::ClassID), S_OK);
    ASSERT_EQ(walk.Begin_Piggyback(carried.Get()), S_OK);
    StreamRef saved;
    ASSERT_EQ(OleSaveToStream(static_cast<IPersistStream*>(&walk), saved), S_OK);
    StreamRef stream(saved->Bytes());
    ComPtr<ILocomotion> loaded;
    ASSERT_EQ(Load_Locomotor(stream, loaded), S_OK);
    SwizzleManager.Resolve();
    auto& copy = static_cast<WalkLocomotionClass&>(*loaded.Get());
    EXPECT_EQ(copy.Destination, walk.Destination);
    EXPECT_TRUE(copy.IsMoving);
    CLSID id;
    ASSERT_EQ(copy.Get_Piggyback_Class_ID(&id), S_OK);
    EXPECT_EQ(id, TestLocomotor::ClassID);
}

}  // namespace
