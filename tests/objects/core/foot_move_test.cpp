#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ai/house.h"
#include "app/globals.h"
#include "foundation/com_error.h"
#include "foundation/countdown.h"
#include "game/logic.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/cell_step.h"
#include "map/map.h"
#include "map/path/astar.h"
#include "objects/core/foot.h"
#include "objects/core/foot_move_rows.h"
#include "objects/core/techno_misc_rows.h"
#include "objects/core/techno_fire_rows.h"
#include "objects/core/techno_sight_rows.h"
#include "objects/core/techno_target_rows.h"
#include "rules/house_type.h"
#include "rules/rules.h"
#include "rules/unit_type.h"
#include "rules/warhead_type.h"
#include "world/test_locomotor.h"
#include "world/test_techno.h"
#include "world/test_world.h"

namespace {

// A tank whose verdicts on entering cells are scripted where the test says
// so, and otherwise follow the ground (7 where its speed type cannot stand,
// 0 elsewhere). It records its path notices and scatter requests.
class MazeFoot : public TestFoot {
public:
    using TestFoot::TestFoot;

    int32_t Can_Enter_Cell(CellClass* cell, int32_t, int32_t level, int32_t, int32_t) override
    {
        const auto scripted = Verdicts.find({cell->MapCoords.X, cell->MapCoords.Y});
        if (scripted != Verdicts.end()) {
            return scripted->second;
        }
        const bool deck = level > cell->Level;
        return cell->Is_Clear_To_Move(Type->SpeedType, true, true, -1, Type->MovementZone, level, deck) ? 0 : 7;
    }
    bool Path_Found(PathRecord* path) override
    {
        Notices.push_back(path);
        return FootClass::Path_Found(path);
    }
    void Scatter(const Coordinate&, bool, bool) override { ++Scatters; }

    std::map<std::pair<int32_t, int32_t>, int32_t> Verdicts;
    std::vector<PathRecord*> Notices;
    int32_t Scatters = 0;
};

// A maze of water and rock: the west field (columns 0..9) opens to the
// east field only through the gap in the water at row 6; rock splits the
// west field's north part; an island of one cell lies east of the water.
const char* const MAZE =
    "........................................\n"
    "..........~.............................\n"
    "..||||||..~.............................\n"
    "......|...~.............................\n"
    "......|...~.............................\n"
    "......|...~.............................\n"
    "........................................\n"
    "..........~.............................\n"
    "..........~...~~~.......................\n"
    "..........~...~.~.......................\n"
    "..........~...~~~.......................\n"
    "..........~.............................\n";

class FootMoveTest : public testing::Test {
protected:
    FootMoveTest() { Foot = std::make_unique<MazeFoot>(World.Type<UnitTypeClass>("TANK"), World.House("Azure")); }
    static std::string Maze_Text()
    {
        return std::string("world maze\nplayer Azure\nhouse Azure country=Azure credits=0 control=player\n"
                           "house Crimson country=Crimson credits=0 control=computer\npicture\n") +
               MAZE;
    }
    ~FootMoveTest() override
    {
        Foot.reset();
        FootMoveRows = FootMoveStepRows{};
    }

    // The foot stands at the picture cell (off the map's chains).
    void Stand(int32_t col, int32_t row)
    {
        const Cell cell = World.At(col, row);
        Foot->Coord = Coordinate(cell.X * 256 + 128, cell.Y * 256 + 128, 0);
    }
    // The cells the foot's Path leads through from where it stands.
    std::vector<Cell> Walk() const
    {
        std::vector<Cell> cells;
        Cell at = Foot->Get_Cell();
        for (int32_t step : Foot->Path) {
            if (step == DIRECTION_END) {
                break;
            }
            at = Adjacent_Cell(at, step);
            cells.push_back(at);
        }
        return cells;
    }
    void Script(int32_t col, int32_t row, int32_t verdict)
    {
        const Cell cell = World.At(col, row);
        Foot->Verdicts[{cell.X, cell.Y}] = verdict;
    }

    TestWorld World = TestWorld::From_Text(Maze_Text());
    std::unique_ptr<MazeFoot> Foot;
};

TEST_F(FootMoveTest, PathsThroughTheMazeEndWhereTheyLead)
{
    const struct {
        int32_t FromCol, FromRow, ToCol, ToRow;
        bool Found;
    } cases[] = {
        {1, 1, 8, 1, true},     // round the rock
        {4, 3, 8, 3, true},     // out of the rock's pocket
        {2, 4, 15, 4, true},    // through the gap in the water
        {2, 10, 15, 9, false},  // the island: another zone
    };
    for (const auto& c : cases) {
        Stand(c.FromCol, c.FromRow);
        Foot->Notices.clear();
        const Cell goal = World.At(c.ToCol, c.ToRow);
        ASSERT_EQ(Foot->Find_Path(goal, 0, FootClass::PATH_PLAIN), c.Found) << c.ToCol << "," << c.ToRow;
        const std::vector<Cell> cells = Walk();
        if (!c.Found) {
            EXPECT_EQ(Foot->Path[0], DIRECTION_END);
            EXPECT_TRUE(Foot->Notices.empty());
            continue;
        }
        ASSERT_FALSE(cells.empty());
        EXPECT_EQ(cells.back(), goal) << c.ToCol << "," << c.ToRow;
        for (const Cell& cell : cells) {
            EXPECT_EQ(Foot->Can_Enter_Cell(TheMap[cell], -1, -1, 0, 1), 0) << cell.X << "," << cell.Y;
        }
        EXPECT_EQ(Foot->LastPathCell, Foot->Get_Cell());
        // Path_Found hears of the search once, with its record, and the
        // foot's own answer changes nothing.
        ASSERT_EQ(Foot->Notices.size(), 1u);
        EXPECT_NE(Foot->Notices[0], nullptr);
    }
}

TEST_F(FootMoveTest, PathKeepsToItsTwentyFourSlots)
{
    Stand(1, 0);
    const Cell far_goal = World.At(39, 11);
    ASSERT_TRUE(Foot->Find_Path(far_goal, 0, FootClass::PATH_PLAIN));
    for (int32_t step : Foot->Path) {
        EXPECT_NE(step, DIRECTION_END) << "a path longer than the slots fills them all";
    }

    // From slot 20 at most four steps are written; the slots before stay.
    for (int32_t& step : Foot->Path) {
        step = 4;
    }
    ASSERT_TRUE(Foot->Find_Path(far_goal, 20, FootClass::PATH_PLAIN));
    for (int32_t i = 0; i < 20; ++i) {
        EXPECT_EQ(Foot->Path[i], 4);
    }

    // A start past the slots (or before them) finds no path and writes
    // nothing.
    for (const int32_t start : {24, 25, -1}) {
        for (int32_t& step : Foot->Path) {
            step = 3;
        }
        Foot->Notices.clear();
        EXPECT_FALSE(Foot->Find_Path(far_goal, start, FootClass::PATH_PLAIN)) << start;
        EXPECT_TRUE(Foot->Notices.empty());
        for (int32_t step : Foot->Path) {
            EXPECT_EQ(step, 3) << start;
        }
    }
}

TEST_F(FootMoveTest, StandingFriendAtAFarDestinationSendsItNextDoor)
{
    Stand(1, 4);
    Script(8, 4, MOVE_STANDING_FRIEND);
    const Cell asked = World.At(8, 4);
    // A friendly vehicle stands there.
    TheMap[asked]->OccupyFlags |= OCCUPY_VEHICLE;
    ASSERT_TRUE(Foot->Find_Path(asked, 0, FootClass::PATH_PLAIN));
    ASSERT_NE(Foot->Destination, nullptr);
    ASSERT_EQ(Foot->Destination->Get_RTTI(), RTTI_CELL);
    const Cell taken = static_cast<CellClass*>(Foot->Destination)->MapCoords;
    EXPECT_NE(taken, asked);
    EXPECT_LE(std::max(std::abs(taken.X - asked.X), std::abs(taken.Y - asked.Y)), 2);
    EXPECT_EQ(Walk().back(), taken);
}

TEST_F(FootMoveTest, FailedSearchWaitsAndGivesUpOnlyFarAway)
{
    Rules->PathDelay = 0.5;
    Foot->Mission = MISSION_MOVE;

    // One cell away on open ground the order stays.
    Stand(3, 1);
    Script(4, 1, MOVE_NO);
    AbstractClass* const near_goal = TheMap[World.At(4, 1)];
    Foot->Destination = near_goal;
    EXPECT_FALSE(Foot->Find_Path(World.At(4, 1), 0, FootClass::PATH_PLAIN));
    EXPECT_EQ(Foot->PathDelayTimer.Remaining(), 450);
    EXPECT_EQ(Foot->MissionQueue, MISSION_NONE);
    EXPECT_EQ(Foot->Destination, near_goal);

    // Far away the player's object drops the order and guards.
    Script(8, 4, MOVE_NO);
    EXPECT_FALSE(Foot->Find_Path(World.At(8, 4), 0, FootClass::PATH_PLAIN));
    EXPECT_EQ(Foot->Destination, nullptr);
    EXPECT_EQ(Foot->MissionQueue, MISSION_GUARD);
}

TEST_F(FootMoveTest, LogicPassWalksTheFootAlongItsPath)
{
    ASSERT_TRUE(World.Place(*Foot, 4, 3));
    if (!Foot->IsInLogic) {
        Logic.Submit(Foot.get());
    }
    const Cell goal = World.At(8, 3);
    Foot->Assign_Destination(TheMap[goal], true);
    ASSERT_TRUE(Foot->Find_Path(goal, 0, FootClass::PATH_PLAIN));
    World.Logic_Step(12);
    EXPECT_EQ(Foot->Get_Cell(), goal);
    EXPECT_FALSE(Foot->Loco().Is_Moving());
    Logic.Remove(Foot.get());
    Foot->Remove_From_Map();
}

TEST_F(FootMoveTest, BlockedPathClearsWithTheNextDestination)
{
    Stand(1, 1);
    Foot->On_Path_Blocked();
    EXPECT_TRUE(Foot->IsPathBlocked);
    Foot->Assign_Destination(TheMap[World.At(5, 1)], true);
    EXPECT_FALSE(Foot->IsPathBlocked);
    EXPECT_TRUE(Foot->Loco().Is_Moving());
    Foot->Assign_Destination(nullptr, true);
    EXPECT_FALSE(Foot->Loco().Is_Moving());

    // Without a locomotor a foot object cannot go on.
    Foot->Locomotor.Reset();
    EXPECT_THROW(Foot->Get_Layer(), ComErrorException);
    EXPECT_THROW(Foot->Assign_Destination(TheMap[World.At(5, 1)], true), ComErrorException);
}

TEST_F(FootMoveTest, ApproachRangesAndSearchStart)
{
    const struct {
        int32_t Range, Shortened, SearchStart;
    } cases[] = {{512, 384, 384}, {511, 511, 511}, {200, 200, 255}, {1, 1, 255}, {0, 0, 0}, {-40, -40, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(FootClass::Approach_Range(c.Range), c.Shortened) << c.Range;
        EXPECT_EQ(FootClass::Approach_Search_Start(FootClass::Approach_Range(c.Range)), c.SearchStart) << c.Range;
    }
}

TEST_F(FootMoveTest, MoveSoundRunsOnAfterTheStop)
{
    Foot->Type->MoveSound.Add(0);
    Rules->RadApplicationDelay = 0;  // never, not a division by zero
    Stand(1, 6);
    Foot->Path[0] = 2;
    Foot->Path[1] = 2;
    Foot->Path[2] = DIRECTION_END;
    Foot->Loco().Move_To(Coordinate(World.At(3, 6).X * 256 + 128, World.At(3, 6).Y * 256 + 128, 0));

    std::vector<bool> playing;
    for (int32_t frame = 0; frame < 6; ++frame) {
        Foot->AI();
        ++GameFrame;
        playing.push_back(Foot->IsMoveSoundPlaying);
    }
    EXPECT_EQ(Foot->Get_Cell(), World.At(3, 6));
    // Moving on the first frame, stopped on the second; the sound stops on
    // the third frame after the move ended.
    EXPECT_EQ(playing, (std::vector<bool>{true, true, true, false, false, false}));
}

TEST_F(FootMoveTest, IdleScatterOnTheLastFrameOfSixtyFour)
{
    FootMoveRows.Cell_Mismatch = [](const FootClass&) { return true; };
    Stand(1, 6);
    const struct {
        int32_t Frame;
        bool WithDestination;
        int32_t Scatters;
    } cases[] = {{62, false, 0}, {63, false, 1}, {64, false, 0}, {127, false, 1}, {191, true, 0}};
    for (const auto& c : cases) {
        GameFrame = c.Frame;
        Foot->Destination = c.WithDestination ? TheMap[World.At(5, 6)] : nullptr;
        Foot->Scatters = 0;
        Foot->AI();
        EXPECT_EQ(Foot->Scatters, c.Scatters) << c.Frame;
    }
}

TEST_F(FootMoveTest, ApproachEndsWithinReachOfTheTarget)
{
    Stand(1, 6);
    TestTechno target(Foot->Type, Foot->Owner);
    const Cell there = World.At(32, 6);
    target.Coord = Coordinate(there.X * 256 + 128, there.Y * 256 + 128, 0);
    Foot->Mission = MISSION_ATTACK;
    Foot->Target = &target;
    const int32_t weapon = Foot->Get_Weapon_Index(&target);
    ASSERT_GT(Foot->Weapon_Range(weapon), 0);
    ASSERT_FALSE(Foot->In_Range(&target, weapon));

    Foot->Approach_Target();
    ASSERT_NE(Foot->Destination, nullptr);
    ASSERT_EQ(Foot->Destination->Get_RTTI(), RTTI_CELL);
    const Coordinate stop = Foot->Destination->Center_Coord();
    EXPECT_TRUE(Foot->In_Range_Of(stop, &target, Foot->Get_Weapon(weapon)->Weapon));
    EXPECT_TRUE(Foot->Is_Reachable(stop));
    EXPECT_EQ(Foot->Target, &target);
}

// The techno's own code asks its rows about mobile objects; a techno that
// does not move answers as one that stands.
TEST_F(FootMoveTest, TechnoQuestionsReachTheFootObject)
{
    Stand(1, 6);
    EXPECT_FALSE(TechnoTargetRows.Has_Destination(*Foot));
    EXPECT_FALSE(TechnoTargetRows.At_Final_Destination(*Foot));
    Foot->Destination = TheMap[World.At(5, 6)];
    EXPECT_TRUE(TechnoTargetRows.Has_Destination(*Foot));
    EXPECT_FALSE(TechnoTargetRows.At_Final_Destination(*Foot));
    Stand(5, 6);
    EXPECT_TRUE(TechnoTargetRows.At_Final_Destination(*Foot));

    EXPECT_FALSE(TechnoFireRows.Is_Moving(*Foot));
    Foot->SpeedFraction = 0.5;
    EXPECT_EQ(TechnoFireRows.Current_Speed(*Foot), Foot->Type->Speed / 2);
    Foot->Loco().Move_To(Coordinate(9 * 256, 9 * 256, 0));
    EXPECT_TRUE(TechnoFireRows.Is_Moving(*Foot));

    EXPECT_EQ(TechnoSightRows.Locomotion_Byte(*Foot), -1);
    Foot->TubeIndex = 3;
    EXPECT_EQ(TechnoSightRows.Locomotion_Byte(*Foot), 3);
    Matrix3D matrix;
    EXPECT_TRUE(TechnoSightRows.Locomotor_Matrix(*Foot, matrix));

    TestTechno standing(Foot->Type, Foot->Owner);
    EXPECT_FALSE(TechnoFireRows.Is_Moving(standing));
    EXPECT_EQ(TechnoFireRows.Current_Speed(standing), 0);
    EXPECT_FALSE(TechnoSightRows.Locomotor_Matrix(standing, matrix));
    EXPECT_EQ(TechnoSightRows.Locomotion_Byte(standing), -1);
}

// Placing a foot object, and handing it to another house, enter its idle
// mode: the techno's own idle step (planning mode) runs first, then the
// queued destination is taken; idle mode runs at most once a frame.
TEST_F(FootMoveTest, PlacementAndOwnerChangeTakeTheQueuedDestination)
{
    const TechnoMiscStepRows kept = TechnoMiscRows;
    static std::vector<std::string> calls;
    static const FootClass* foot;
    calls.clear();
    foot = Foot.get();
    TechnoMiscRows.Next_Planned_Order = [](TechnoClass&, bool initial, bool follow) {
        calls.push_back(std::to_string(initial) + std::to_string(follow) +
                        (foot->Destination == nullptr ? " idle" : " moving"));
    };
    CellClass* const first = TheMap[World.At(8, 3)];
    CellClass* const second = TheMap[World.At(8, 1)];
    Foot->DestinationQueue.Add(first);
    ASSERT_TRUE(World.Place(*Foot, 4, 3));
    EXPECT_EQ(Foot->Destination, first);
    EXPECT_EQ(Foot->DestinationQueue.Count(), 0);
    EXPECT_TRUE(Foot->Loco().Is_Moving());

    Foot->DestinationQueue.Add(second);
    EXPECT_FALSE(Foot->Enter_Idle_Mode(false, true));
    EXPECT_EQ(Foot->Destination, first);

    // A later frame: the new owner's object drops its order and idles into
    // the next one.
    Foot->IsInIdleMode = false;
    ASSERT_TRUE(Foot->Change_Owner(World.House("Crimson"), false));
    EXPECT_EQ(Foot->Destination, second);
    EXPECT_EQ(Foot->DestinationQueue.Count(), 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"11 idle", "01 idle"}));
    TechnoMiscRows = kept;
    Foot->Remove_From_Map();
}

// A stop ends the move and then lets go as any techno does: target,
// contacts and selection.
TEST_F(FootMoveTest, StopEndsTheMoveAndTheTechnosHold)
{
    Stand(1, 1);
    TestTechno target(Foot->Type, World.House("Crimson"));
    Foot->Target = &target;
    Foot->Assign_Destination(TheMap[World.At(5, 1)], true);
    Foot->Path[0] = 2;
    CurrentObjects.Add(Foot.get());
    Foot->IsSelected = true;
    ASSERT_TRUE(Foot->Loco().Is_Moving());

    Foot->Stop();
    EXPECT_EQ(Foot->Destination, nullptr);
    EXPECT_EQ(Foot->Path[0], DIRECTION_END);
    EXPECT_FALSE(Foot->Loco().Is_Moving());
    EXPECT_EQ(Foot->Target, nullptr);
    EXPECT_FALSE(Foot->IsSelected);
    EXPECT_EQ(CurrentObjects.Count(), 0);
}

// A step between neighbours is refused where the two cells meet two levels
// apart or more: a ramp climbs on its high side only, and a deck carries
// on to a deck or a bank at its height.
TEST_F(FootMoveTest, CellEntryKeepsToTheHeightWhereTheCellsMeet)
{
    struct Ground {
        int32_t Level;
        uint8_t Slope;
        bool Deck;
    };
    const struct {
        const char* Name;
        Ground From, To;
        int32_t Facing;  // 2 east, 3 south-east, 6 west
        int32_t Level;   // the mover's
        int32_t Verdict;
        bool OnDeck;
        int32_t LevelAfter;
    } cases[] = {
        {"a level up", {0, 0, false}, {1, 0, false}, 2, 0, 0, false, 0},
        {"two levels up", {0, 0, false}, {2, 0, false}, 2, 0, 7, false, 0},
        {"two levels down", {2, 0, false}, {0, 0, false}, 6, 2, 7, false, 2},
        // Slope 1 rises a level toward the east.
        {"off a ramp's high side", {0, 1, false}, {2, 0, false}, 2, 0, 0, false, 0},
        {"off a ramp's low side", {0, 1, false}, {2, 0, false}, 6, 0, 7, false, 0},
        // Slope 7 raises the north-west corner: a level above the cell's.
        {"into a raised corner", {0, 0, false}, {1, 7, false}, 3, 0, 7, false, 0},
        {"into a low corner", {0, 0, false}, {1, 5, false}, 3, 0, 0, false, 0},
        {"along the deck", {0, 0, true}, {0, 0, true}, 2, -1, 0, true, 4},
        {"off the deck to the bank", {0, 0, true}, {4, 0, false}, 2, -1, 0, false, 4},
        {"off the deck to the river", {0, 0, true}, {0, 0, false}, 2, -1, 7, false, 4},
        {"under the deck", {0, 0, true}, {0, 0, true}, 2, 0, 0, false, 0},
    };
    const Cell from = World.At(25, 3);
    const auto lay = [](CellClass& cell, const Ground& g) {
        cell.Level = int8_t(g.Level);
        cell.SlopeType = g.Slope;
        cell.Flags2 = g.Deck ? (cell.Flags2 | CELL2_BRIDGE_DECK) : (cell.Flags2 & ~CELL2_BRIDGE_DECK);
    };
    for (const auto& c : cases) {
        const Cell to = Adjacent_Cell(from, c.Facing);
        lay(*TheMap[from], c.From);
        lay(*TheMap[to], c.To);
        int32_t level = c.Level;
        bool deck = !c.OnDeck;
        EXPECT_EQ(Foot->Cell_Entry_Check(from, c.Facing, to, &level, &deck), c.Verdict) << c.Name;
        EXPECT_EQ(deck, c.OnDeck) << c.Name;
        EXPECT_EQ(level, c.LevelAfter) << c.Name;
        lay(*TheMap[from], {});
        lay(*TheMap[to], {});
    }
    // Only the neighbour in the facing given; no level given means the
    // ground.
    EXPECT_EQ(Foot->Cell_Entry_Check(from, 6, Adjacent_Cell(from, 2), nullptr, nullptr), 7);
    EXPECT_EQ(Foot->Cell_Entry_Check(from, 8, Adjacent_Cell(from, 2), nullptr, nullptr), 7);
    EXPECT_EQ(Foot->Cell_Entry_Check(from, 2, Adjacent_Cell(from, 2), nullptr, nullptr), 0);
}

// The per-frame steps that keep to frame rates: radiation every
// RadApplicationDelay frames, of the cell's level times RadLevelFactor,
// truncated; the walk counter every WalkRate frames while moving (0:
// never) and the idle counter every IdleRate frames while standing. A
// sinking object is not moved.
TEST_F(FootMoveTest, FrameStepsKeepToTheirRates)
{
    Stand(1, 6);
    Rules->RadApplicationDelay = 4;
    Rules->RadLevelFactor = 0.5;
    Rules->RadLevelMax = 500;
    Rules->RadSiteWarhead = World.Type<WarheadTypeClass>("HE");
    ASSERT_NE(Rules->RadSiteWarhead, nullptr);
    Rules->RadSiteWarhead->Verses[Foot->Type->Armor] = 1.0;
    TheMap[Foot->Get_Cell()]->Radiation = 21;
    const int32_t full = Foot->Strength;
    std::vector<int32_t> lost;
    for (GameFrame = 1; GameFrame <= 8; ++GameFrame) {
        const int32_t before = Foot->Strength;
        Foot->AI();
        lost.push_back(before - Foot->Strength);
    }
    EXPECT_EQ(lost, (std::vector<int32_t>{0, 0, 0, 10, 0, 0, 0, 10}));
    Foot->Type->ImmuneToRadiation = true;
    GameFrame = 12;
    Foot->AI();
    EXPECT_EQ(Foot->Strength, full - 20);
    Foot->Type->ImmuneToRadiation = false;
    Rules->RadApplicationDelay = 0;
    TheMap[Foot->Get_Cell()]->Radiation = 0;

    const struct {
        int32_t WalkRate, IdleRate;
        bool Moving;
        int32_t Steps;  // over frames 1..12
    } rates[] = {
        {3, 0, true, 4}, {0, 0, true, 0}, {1, 4, true, 12}, {3, 4, false, 3}, {3, 0, false, 0},
    };
    // The locomotor stays on its way through the frames.
    Foot->Loco().FramesPerCell = 1000;
    for (const auto& r : rates) {
        Foot->Type->WalkRate = r.WalkRate;
        Foot->Type->IdleRate = r.IdleRate;
        Foot->WalkFrameCounter = 0;
        for (GameFrame = 1; GameFrame <= 12; ++GameFrame) {
            if (r.Moving) {
                Foot->Loco().Move_To(Coordinate(9 * 256, 9 * 256, 0));
            } else {
                Foot->Loco().Stop_Moving();
            }
            Foot->AI();
        }
        EXPECT_EQ(Foot->WalkFrameCounter, r.Steps) << r.WalkRate << " " << r.IdleRate << " " << r.Moving;
        Stand(1, 6);
    }

    Foot->IsSinking = true;
    Foot->Loco().Move_To(Coordinate(9 * 256, 9 * 256, 0));
    const Coordinate at = Foot->Coord;
    for (int32_t frame = 0; frame < 10; ++frame) {
        Foot->AI();
    }
    EXPECT_EQ(Foot->Coord, at);
    EXPECT_TRUE(Foot->WasSinking);
    Foot->IsSinking = false;
}

// Speed: the type's, times the house's and the object's factors, then the
// veteran's, then the fraction, each truncated in turn.
TEST_F(FootMoveTest, SpeedTruncatesAtEachFactor)
{
    const int32_t speed = Foot->Type->Speed;
    HouseTypeClass* const country = Foot->Owner->Type;
    const float mult = country->SpeedUnitsMult;
    const bool faster = Foot->Type->VeteranAbilities[ABILITY_FASTER];
    Foot->Type->VeteranAbilities[ABILITY_FASTER] = true;
    Rules->VeteranSpeed = 1.5;
    const struct {
        int32_t Speed;
        float House;
        double Factor, Veteran, Fraction;
        int32_t Expected;
    } cases[] = {
        {10, 1.0f, 1.0, 0.0, 1.0, 10},
        {10, 1.25f, 1.0, 0.0, 1.0, 12},  // 12.5
        {10, 1.25f, 1.5, 0.0, 1.0, 18},  // 18.75 at once, not 12 × 1.5
        {5, 1.5f, 1.0, 1.0, 1.0, 10},    // 7, then 10.5; 11.25 in one product
        {5, 1.5f, 1.0, 1.0, 0.75, 7},    // 10, then 7.5
        {5, 1.5f, 1.0, 0.0, 0.75, 5},    // 7, then 5.25
    };
    for (const auto& c : cases) {
        Foot->Type->Speed = c.Speed;
        country->SpeedUnitsMult = c.House;
        Foot->SpeedFactor = c.Factor;
        Foot->Veterancy.Value = c.Veteran;
        Foot->SpeedFraction = c.Fraction;
        EXPECT_EQ(Foot->Get_Speed(), c.Expected) << c.Speed << " " << c.House << " " << c.Factor;
    }
    Foot->Type->Speed = speed;
    country->SpeedUnitsMult = mult;
    Foot->Type->VeteranAbilities[ABILITY_FASTER] = faster;
}

// Reachability: every place for a type without movement zone, none in the
// null cell, and otherwise the zones of the maze.
TEST_F(FootMoveTest, ReachabilityEdges)
{
    Stand(2, 10);
    const auto centre = [](const Cell& cell) { return Coordinate(cell.X * 256 + 128, cell.Y * 256 + 128, 0); };
    const Coordinate island = centre(World.At(15, 9));
    const Coordinate field = centre(World.At(15, 4));
    EXPECT_TRUE(Foot->Is_Reachable(field));
    EXPECT_FALSE(Foot->Is_Reachable(island));
    EXPECT_FALSE(Foot->Is_Reachable(Coordinate(100, 100, 0)));
    const MovementZoneType zone = Foot->Type->MovementZone;
    Foot->Type->MovementZone = MZONE_NONE;
    EXPECT_TRUE(Foot->Is_Reachable(island));
    EXPECT_TRUE(Foot->Is_Reachable(Coordinate(100, 100, 0)));
    Foot->Type->MovementZone = zone;
    EXPECT_FALSE(Foot->Can_Reach_Object(nullptr));
    EXPECT_TRUE(Foot->Can_Reach_Object(TheMap[World.At(15, 4)]));
    EXPECT_FALSE(Foot->Can_Reach_Object(TheMap[World.At(15, 9)]));
}

TEST(FootMoveRows, StepsStillMissing)
{
    const std::string teams = "Teams and team script actions 0–29";
    std::vector<std::string> missing;
    for (const RowOwner& row : Foot_Move_Missing_Rows()) {
        missing.push_back(std::string(row.Row) + ": " + row.Owner);
    }
    EXPECT_EQ(missing, (std::vector<std::string>{
                           "Team_Close_Enough: " + teams,
                           "Team_Allows_Leaving: " + teams,
                           "Parasite_AI: Ion blasts, alpha-light shapes, building lights, parasites and grapple",
                       }));
}

}  // namespace
