/*
 * Drives real drive and ship locomotors through small test worlds and checks which track they
 * pick, how far a frame carries them and how they react to what lies ahead. DriveFoot stands in
 * for the vehicle: it owns the locomotor, answers the entry question from a script or the ground,
 * and records damage. The DriveTest fixture owns the world and the vehicles and puts replaced
 * global hooks back, while OpenDrive exposes the inner steps so that a case can call one without
 * the frame around it. Most cases set the locomotor's track, index, budget and path by hand, run a
 * frame or a single call, then compare the fields. The DriveWorld tests instead let the world's
 * logic run whole journeys, and the last part checks the saved record byte by byte.
 */
#include "locomotion/drive_locomotion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <map>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include "app/class_factories.h"
#include "app/globals.h"
#include "foundation/coordinate.h"
#include "game/logic.h"
#include "locomotion/drive_rows.h"
#include "locomotion/ship_locomotion.h"
#include "locomotion/tracks.h"
#include "locomotion/tube.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/cell_step.h"
#include "map/map.h"
#include "map/map_rows.h"
#include "objects/core/swizzle.h"
#include "objects/effects/anim.h"
#include "platform/com/class_objects.h"
#include "platform/memory_stream_ref.h"
#include "rules/anim_type.h"
#include "rules/rules.h"
#include "rules/rules_land.h"
#include "rules/unit_type.h"
#include "scenario/scenario.h"
#include "world/test_techno.h"
#include "world/test_world.h"

namespace {

// The static initialiser runs on the first call and is skipped afterwards, so the factories are
// registered once per process however many vehicles are made. It has to run before a locomotor is
// created by class id, which is why the DriveFoot constructor and the world tests that make their
// own units call it.
void Register_Once()
{
    static const bool done = [] {
        Register_Class_Factories();
        return true;
    }();
    (void)done;
}

// A cell is 256 leptons wide, so its middle lies 128 in: cell (4, 5) gives (1152, 1408). Z is set
// to 0 whatever the cell's height, so a comparison of full coordinates with a locomotor's point
// holds on ground at height 0.
Coordinate Centre(const Cell& cell)
{
    return Coordinate(cell.X * 256 + 128, cell.Y * 256 + 128, 0);
}

// A foot object moved by a real drive or ship locomotor. Its verdict on a
// cell is the one the test scripts there, else the ground's (7 where its
// speed type cannot stand). It records the damage it takes.
class DriveFoot : public TestFoot {
public:
    // Discards the locomotor the base class may have set up and creates the wanted one by class
    // id. Attaching comes last, because the locomotor must exist before it can be told which
    // object it moves.
    DriveFoot(TechnoTypeClass* type, HouseClass* house, const CLSID& locomotor = DriveLocomotionClass::ClassID)
        : TestFoot(type, house)
    {
        Register_Once();
        Locomotor.Reset();
        Locomotor.CreateInstance(locomotor);
        Locomotor->Attach_To_Object(static_cast<IPersistStream*>(this));
    }

    // The cast is unchecked. It holds for ships too, since the ship locomotor derives from the
    // drive one, and for the OpenDrive that some tests put in its place.
    DriveLocomotionClass& Drive() const { return static_cast<DriveLocomotionClass&>(*Locomotor.Get()); }

    // A scripted verdict wins even when GroundVerdicts is off. The lookup uses the cell's map
    // coordinates, not the picture's column and row, so tests convert through World.At before they
    // script a cell.
    int32_t Can_Enter_Cell(CellClass* cell, int32_t, int32_t level, int32_t, int32_t) override
    {
        const auto scripted = Verdicts.find({cell->MapCoords.X, cell->MapCoords.Y});
        if (scripted != Verdicts.end()) {
            return scripted->second;
        }
        if (!GroundVerdicts) {
            return MOVE_OK;
        }
        // A level above the cell's own can only mean the bridge over it, so the ground check is
        // asked about the deck instead of the land below.
        const bool deck = level > cell->Level;
        return cell->Is_Clear_To_Move(Type->SpeedType, true, true, -1, Type->MovementZone, level, deck) ? 0 : 7;
    }
    bool Is_Being_Warped() const override { return Warped; }
    // Turning Reachable off forces a refusal; leaving it on still lets the base class refuse.
    bool Is_Reachable(const Coordinate& coord) const override
    {
        return Reachable && TestFoot::Is_Reachable(coord);
    }
    // On the cell's chain while down, as the units are.
    bool Mark(MarkType kind) override
    {
        // When the base refuses the mark, the cell's chain must stay as it is, or the object would
        // be linked twice or unlinked without having been there.
        if (!TestFoot::Mark(kind)) {
            return false;
        }
        if (kind != MARK_CHANGE) {
            // The cell is looked up from the present position. Code that moves a vehicle by hand
            // therefore marks it up before changing the coordinate and down afterwards, or it
            // would be unlinked from the wrong cell.
            CellClass* const cell = Get_Cell_Ptr();
            if (kind == MARK_UP) {
                cell->Remove_Object(this, OnBridge);
            } else {
                cell->Add_Object(this, OnBridge);
            }
        }
        return true;
    }
    // Health is left alone and the answer is a light hit whatever the amount, so a vehicle struck
    // for 10000 still exists when the test reads its list of hits.
    DamageResultType Take_Damage(int32_t& damage, int32_t, WarheadTypeClass* warhead, TechnoClass*, bool,
                                 bool) override
    {
        Hits.emplace_back(damage, warhead);
        return RESULT_LIGHT;
    }

    // Keyed by the X and Y of the map cell. An entry stays until it is overwritten, so a
    // table-driven test that reuses a vehicle sets the verdict again for each case.
    std::map<std::pair<int32_t, int32_t>, int32_t> Verdicts;
    // Off: every cell the path leads to may be entered.
    bool GroundVerdicts = true;
    bool Warped = false;
    bool Reachable = true;
    std::vector<std::pair<int32_t, WarheadTypeClass*>> Hits;
};

// World is declared before Feet, so it is built first and destroyed last; the vehicles point to
// types and houses that belong to it. Tank is the vehicle shared by most tests and is not on the
// map until a test calls Put.
class DriveTest : public testing::Test {
protected:
    DriveTest() { Tank = Make("TANK"); }
    // Vehicles leave the logic list and the map before they are freed, so neither keeps a pointer
    // to a dead object. The hook tables are global and outlive the fixture, hence the reset:
    // without it a test's lambda would still be called in the next test.
    ~DriveTest() override
    {
        for (auto& foot : Feet) {
            if (foot->IsInLogic) {
                Logic.Remove(foot.get());
            }
            if (!foot->InLimbo) {
                foot->Remove_From_Map();
            }
        }
        Feet.clear();
        DriveRows = DriveLocomotionRows{};
        MapRows.Scatter = Scatter;
    }

    // The vector may move its elements when it grows, but the vehicles themselves live on the
    // heap, so a returned pointer stays good until the fixture ends. The type is looked up by name
    // in the world, which is why tests that change a type's flag for one case set it back.
    DriveFoot* Make(const char* type, const char* house = "Azure", const CLSID& loco = DriveLocomotionClass::ClassID)
    {
        Feet.push_back(std::make_unique<DriveFoot>(World.Type<UnitTypeClass>(type), World.House(house), loco));
        return Feet.back().get();
    }
    // Placed at the picture cell, facing `dir` (0..7).
    void Put(DriveFoot& foot, int32_t col, int32_t row, int32_t dir = 0)
    {
        // A failed assertion in this helper leaves the helper and not the calling test, so the
        // lines after the call still run.
        ASSERT_TRUE(World.Place(foot, col, row));
        foot.BodyFacing.Set_Turn_Rate(16);
        // A full circle is 0x10000 and a compass direction is an eighth of it: direction 2, east,
        // becomes 0x4000. Setting it at once means that no turn is pending when the test starts.
        foot.BodyFacing.Set_Immediate(DirStruct(dir * 0x2000));
    }
    // The unused rest is filled with -1, the mark for the end of a path, so steps of an earlier
    // case cannot follow the new ones. The list must fit the vehicle's path array, as the copy
    // does not check; the longest list used here has eight steps.
    void Set_Path(DriveFoot& foot, std::initializer_list<int32_t> steps)
    {
        std::fill(std::begin(foot.Path), std::end(foot.Path), -1);
        std::copy(steps.begin(), steps.end(), foot.Path);
    }
    // Advances `frames` frames of the locomotor alone.
    void Run(DriveFoot& foot, int32_t frames)
    {
        // The locomotor works before the frame counter moves, so the first call sees the current
        // frame and timers have aged by one frame when the loop returns. The rest of the world
        // does not run, which leaves missions and other vehicles out of the result.
        for (int32_t i = 0; i < frames; ++i) {
            foot.Locomotor->Process_Movement();
            ++GameFrame;
        }
    }

    TestWorld World{"tiny"};
    std::vector<std::unique_ptr<DriveFoot>> Feet;
    DriveFoot* Tank = nullptr;
    // Initialised while the fixture is built, before a test body can replace the hook, so it holds
    // the value the destructor has to restore.
    decltype(MapRows.Scatter) const Scatter = MapRows.Scatter;
};

// ---------------------------------------------------------------------------
// Starting tracks

TEST_F(DriveTest, AVehicleTurnsOnTheSpotBeforeItsTrackStarts)
{
    // The tank faces north while its path leads east. The first frame therefore goes into the
    // turn: no track yet, but the vehicle already counts as moving. The track for east then east
    // starts once the body has come round, and the loop's limit of 100 frames keeps a tank that
    // never starts from hanging the test.
    Put(*Tank, 4, 6, 0);
    Set_Path(*Tank, {2});
    DriveLocomotionClass& drive = Tank->Drive();
    drive.Move_To(Centre(World.At(5, 6)));

    Run(*Tank, 1);
    EXPECT_EQ(Tank->BodyFacing.Target.Get_Raw(), 0x4000);
    EXPECT_TRUE(drive.Is_Moving_Now());
    EXPECT_EQ(drive.TrackNumber, -1);
    for (int32_t i = 0; i < 100 && drive.TrackNumber == -1; ++i) {
        Run(*Tank, 1);
    }
    EXPECT_EQ(drive.TrackNumber, Track_Number(2, 2));
    EXPECT_EQ(drive.HeadTo, Centre(World.At(5, 6)));
    EXPECT_TRUE(drive.IsDriving);
}

// From (4, 6), north leads to (4, 5) and north-east on to (5, 4). Where a track joins both
// directions, both steps are taken from the path and Path[0] is -1; where none does, one step is
// used and the second moves to the front. Direction 8 is the tube and not a compass direction, so
// it can't be part of a curve.
TEST_F(DriveTest, TheFirstTwoDirectionsChooseTheTrack)
{
    const struct {
        const char* Name;
        std::initializer_list<int32_t> Path;
        int32_t Track;
        int32_t HeadCol, HeadRow;
        int32_t PathLeft;
    } cases[] = {
        {"north then north-east: a two-cell track", {0, 1}, 1, 5, 4, -1},
        {"north then south-east: straight on first", {0, 3}, 0, 4, 5, 3},
        {"north alone, one cell short of the goal", {0}, 0, 4, 5, -1},
        {"north then the tube: straight on", {0, 8}, 0, 4, 5, 8},
    };
    for (const auto& c : cases) {
        DriveFoot* foot = Make("TANK");
        Put(*foot, 4, 6, 0);
        Set_Path(*foot, c.Path);
        // The one-step path gets as goal the very cell it reaches; the longer ones aim at a far
        // cell, so that the goal does not end the drive early.
        foot->Drive().Move_To(Centre(c.Path.size() == 1 ? World.At(4, 5) : World.At(8, 1)));
        Run(*foot, 1);
        EXPECT_EQ(foot->Drive().TrackNumber, c.Track) << c.Name;
        EXPECT_EQ(foot->Drive().HeadTo, Centre(World.At(c.HeadCol, c.HeadRow))) << c.Name;
        EXPECT_EQ(foot->Path[0], c.PathLeft) << c.Name;
        // The next case drives over the same cells, so the marks made for this track are cleared
        // while the vehicle still stands on the map, and only then is it taken off.
        foot->Locomotor->Mark_Occupation(0);
        foot->Remove_From_Map();
    }
}

// North then south-east has no track of its own: one cell straight on, a
// turn on the spot at the cell centre, then the south-east track.
TEST_F(DriveTest, NorthThenSouthEastDrivesStraightThenTurns)
{
    Put(*Tank, 4, 6, 0);
    Set_Path(*Tank, {0, 3});
    DriveLocomotionClass& drive = Tank->Drive();
    drive.Move_To(Centre(World.At(5, 6)));
    std::vector<int32_t> tracks;
    bool turned_at_the_centre = false;
    // Ends as soon as the south-east track has begun, so HeadTo and the path can be checked in the
    // state that the start left behind.
    for (int32_t frame = 0; frame < 300 && drive.TrackNumber != Track_Number(3, 3); ++frame) {
        Run(*Tank, 1);
        // Records a track number when it changes and not once a frame, which reduces the drive to
        // its phases: straight on, no track during the turn, then the second track.
        if (tracks.empty() || tracks.back() != drive.TrackNumber) {
            tracks.push_back(drive.TrackNumber);
        }
        if (drive.TrackNumber == -1 && Tank->BodyFacing.Is_Turning()) {
            // Assigned anew in each frame of the turn, so the last such frame decides. It demands
            // the exact centre of (4, 5), as a turn begun earlier or later would put the second
            // track off its line. The target 0x6000 is direction 3 times 0x2000.
            turned_at_the_centre = Tank->Coord.X == Centre(World.At(4, 5)).X &&
                                   Tank->Coord.Y == Centre(World.At(4, 5)).Y &&
                                   Tank->BodyFacing.Target.Get_Raw() == 0x6000 && drive.Is_Moving_Now();
        }
    }
    EXPECT_EQ(tracks, (std::vector<int32_t>{Track_Number(0, 0), -1, Track_Number(3, 3)}));
    EXPECT_TRUE(turned_at_the_centre);
    EXPECT_EQ(drive.HeadTo, Centre(World.At(5, 6)));
    EXPECT_EQ(Tank->Path[0], -1);
}

// A step costs 7 from the budget. A speed of 20 pays for two steps, 2 * 7 = 14, and leaves 6 in
// SpeedAccum. TrackIndex names the step to be taken next, so after steps 0 and 1 it reads 2, and
// the vehicle is drawn 6/7 of the way from step 1 to step 2.
TEST_F(DriveTest, TheBudgetAdvancesWholeStepsAndDrawsTheRest)
{
    Put(*Tank, 4, 6, 0);
    // Without acceleration the speed follows TargetSpeed at once, so the budget of the first frame
    // is exactly 20 instead of some part of it.
    Tank->Type->Accelerates = false;
    Tank->Type->Speed = 20;
    Tank->SpeedFactor = 1.0;
    DriveLocomotionClass& drive = Tank->Drive();
    const Cell head = World.At(4, 5);
    drive.Move_To(Centre(World.At(4, 1)));
    drive.Set_Track(0, Centre(head));
    ASSERT_EQ(drive.HeadTo, Centre(head));
    drive.TargetSpeed = 1.0;
    Tank->Set_Speed(1.0);
    ASSERT_EQ(Tank->Get_Speed(), 20);

    Run(*Tank, 1);
    EXPECT_EQ(drive.TrackIndex, 2);
    EXPECT_EQ(drive.SpeedAccum, 6);
    // Two steps of 11 leptons north of the head's entry, then 6/7 of the
    // third.
    const Coordinate reached = Track_Step_Coord(0, 1, Centre(head));
    const Coordinate next = Track_Step_Coord(0, 2, Centre(head));
    // The coordinates are compared exactly, so the fraction is built in single precision just as
    // here; a double could round to a neighbouring lepton.
    Coordinate drawn = Lerp_Coords(reached, next, float(6 * float(1.0 / 7.0)));
    EXPECT_EQ(Tank->Coord.X, drawn.X);
    EXPECT_EQ(Tank->Coord.Y, drawn.Y);
}

// A vehicle can't stop between cells: the order drops the destination but keeps HeadTo, so it
// still counts as moving until the track ends. The target speed is capped at 0.3 and never raised:
// 0.8 becomes 0.3, while 0.2 stays. The long number is the float 0.3 widened to double, which an
// exact comparison needs.
TEST_F(DriveTest, StoppingKeepsTheTrackAndBrakes)
{
    const struct {
        double Target, Kept;
    } cases[] = {{0.8, 0.30000001192092896}, {0.2, 0.2}};
    Put(*Tank, 4, 6, 0);
    DriveLocomotionClass& drive = Tank->Drive();
    for (const auto& c : cases) {
        drive.Move_To(Centre(World.At(4, 1)));
        drive.Set_Track(0, Centre(World.At(4, 5)));
        drive.TargetSpeed = c.Target;
        drive.Stop_Moving();
        EXPECT_EQ(drive.TargetSpeed, c.Kept);
        EXPECT_EQ(drive.Destination, Coordinate());
        EXPECT_EQ(drive.HeadTo, Centre(World.At(4, 5)));
        EXPECT_TRUE(drive.Is_Moving());
        drive.Mark_Occupation(0);
    }
}

TEST_F(DriveTest, MoveOrders)
{
    Put(*Tank, 4, 6, 0);
    DriveLocomotionClass& drive = Tank->Drive();
    CellClass& deck = World.Cell(6, 6);
    // With the deck flag set, an order to the cell means the bridge and not the ground below, so
    // the stored height gains BridgeHeight. The flag is cleared again afterwards because the
    // second half concerns an order that must change nothing.
    deck.Flags2 |= CELL2_BRIDGE_DECK;
    Coordinate on_deck = Centre(World.At(6, 6));
    drive.Move_To(on_deck);
    EXPECT_EQ(drive.Destination.Z, on_deck.Z + BridgeHeight);
    deck.Flags2 &= ~CELL2_BRIDGE_DECK;

    // Paralysed: the order is ignored.
    const Coordinate before = drive.Destination;
    // While this counter runs, Move_To has to leave the earlier destination in place: neither the
    // new goal nor an empty one may be stored.
    Tank->EMPLockRemaining = 5;
    drive.Move_To(Centre(World.At(2, 2)));
    EXPECT_EQ(drive.Destination, before);
}

// Numbers 0 and 66 are accepted, the latter being the last of the table; 3 lies inside the range
// but holds no track, and -1, 67 and 1 << 20 lie outside. The values 9 and 4 are planted
// beforehand: after a refusal both must still be there, after an accepted call the index is back
// at 0.
TEST_F(DriveTest, TracksAreSetOnlyWhenTheTablesHoldThem)
{
    Put(*Tank, 4, 6, 0);
    DriveLocomotionClass& drive = Tank->Drive();
    const struct {
        int32_t Track;
        bool Taken;
    } cases[] = {{0, true}, {66, true}, {3, false}, {-1, false}, {67, false}, {1 << 20, false}};
    for (const auto& c : cases) {
        drive.TrackNumber = 9;
        drive.TrackIndex = 4;
        drive.Set_Track(c.Track, Coordinate());
        EXPECT_EQ(drive.TrackNumber, c.Taken ? c.Track : 9) << c.Track;
        EXPECT_EQ(drive.TrackIndex, c.Taken ? 0 : 4) << c.Track;
    }
}

// ---------------------------------------------------------------------------
// Slopes and matrices

TEST_F(DriveTest, SlopesBlendOverThreeFramesUnlessSetAtOnce)
{
    // Set_Slope writes the current and the previous slope together and leaves no transition. That
    // is what a vehicle newly placed on a ramp needs, as it has nothing to blend from.
    DriveLocomotionClass& drive = Tank->Drive();
    drive.Set_Slope(3);
    EXPECT_EQ(drive.CurrentSlope, 3);
    EXPECT_EQ(drive.PreviousSlope, 3);
    EXPECT_EQ(drive.SlopeTransitionLength, 0);

    // On the ramp the step sees the change and blends it.
    Put(*Tank, 11, 8, 4);
    // Put may already have taken over the ramp's slope, so it is forced to 0 here; otherwise the
    // next step would see no change and there would be no blend to test.
    drive.Set_Slope(0);
    const int32_t ramp = World.Cell(11, 8).SlopeType;
    ASSERT_NE(ramp, 0);
    Run(*Tank, 1);
    EXPECT_EQ(drive.CurrentSlope, ramp);
    EXPECT_EQ(drive.PreviousSlope, 0);
    EXPECT_EQ(drive.SlopeTransitionLength, 3);
    std::vector<int32_t> keys;
    // A key of -1 says that the matrix must not be cached. Run has already moved on one frame
    // since the change, so the loop looks 1, 2 and 3 frames after it: the first two are inside the
    // blend of 3 frames, the third is past it and may be cached again.
    for (int32_t frame = 0; frame < 3; ++frame) {
        int32_t key = 1;
        drive.Get_Shadow_Matrix(&key);
        keys.push_back(key);
        ++GameFrame;
    }
    EXPECT_EQ(keys[0], -1);
    EXPECT_EQ(keys[1], -1);
    EXPECT_NE(keys[2], -1);
}

// On level ground the drive's matrix must equal the base class's and keep a usable key. With a
// tilt the key has to become -1, since it would otherwise let a tilted picture be reused for a
// level body. The key goes in and comes out, so it is set to 5 again before the second call; a -1
// left by the first would pass the check for nothing.
TEST_F(DriveTest, ATiltedBodyIsNeverCached)
{
    Put(*Tank, 4, 6, 2);
    DriveLocomotionClass& drive = Tank->Drive();
    int32_t key = 5;
    int32_t base_key = 5;
    const Matrix3D level = drive.Get_Body_Matrix(&key);
    const Matrix3D base = drive.LocomotionClass::Get_Body_Matrix(&base_key);
    for (int32_t i = 0; i < 12; ++i) {
        // Walks the three rows of four numbers as one run of twelve: i = 7 is row 1, column 3.
        EXPECT_FLOAT_EQ(level.Row[i / 4][i % 4], base.Row[i / 4][i % 4]) << i;
    }
    EXPECT_NE(key, -1);

    Tank->TiltPitch = 0.1f;
    key = 5;
    drive.Get_Body_Matrix(&key);
    EXPECT_EQ(key, -1);
    key = 5;
    drive.Get_Shadow_Matrix(&key);
    EXPECT_EQ(key, -1);
}

// ---------------------------------------------------------------------------
// Chases, jumps, wakes and trains

TEST_F(DriveTest, AChaseCutsItsPathAfterAFewCells)
{
    // A target that is an object may move, so a long path to it is soon out of date. At 5 cells
    // the plan is cut after five steps, with Path[4] kept and Path[5] set to -1; at 24 cells it is
    // left whole. The tank faces north on an eastward path, so its first frame is spent turning
    // and the steps still sit at their original places.
    const struct {
        int32_t Cells;
        bool Cut;
    } cases[] = {{5, true}, {24, false}};
    DriveFoot* quarry = Make("TANK", "Crimson");
    for (const auto& c : cases) {
        Put(*Tank, 4, 6, 0);
        Tank->Destination = quarry;
        Set_Path(*Tank, {2, 2, 2, 2, 2, 2, 2, 2});
        // The distance comes from the locomotor's own goal, which is set apart from the quarry;
        // the quarry is not placed on the map at all and serves just as the object being chased.
        Tank->Drive().Move_To(Coordinate(Tank->Coord.X + c.Cells * 256, Tank->Coord.Y, Tank->Coord.Z));
        Run(*Tank, 1);
        EXPECT_EQ(Tank->Path[5], c.Cut ? -1 : 2) << c.Cells;
        EXPECT_EQ(Tank->Path[4], 2) << c.Cells;
        Tank->Remove_From_Map();
    }
    Tank->Destination = nullptr;
}

// The vehicle is set by hand on the jump step with budget for one step. A jump needs a passive
// vehicle and a verdict that lets it into the cell beyond, which 0 and 2 do and 6 and 7 don't. It
// then stands at the follow-up track's entry index, heads for the cell beyond and has used one
// step of {3, 3}. Without the jump it goes on to jump + 1 and the path is untouched.
TEST_F(DriveTest, OnlyAPassiveVehicleJumpsToTheFollowUpTrack)
{
    // North to east (record 2) ends facing east; a path going on south-east
    // may leave it at its jump step for east to south-east.
    const int32_t track = Track_Number(0, 2);
    const int32_t follow_up = Track_Number(2, 3);
    ASSERT_EQ(Track_Follow_Up(track, 3), follow_up);
    const int32_t jump = Track_Raw(track).JumpIndex;
    const struct {
        bool Passive;
        int32_t Verdict;
        bool Jumps;
    } cases[] = {{false, 0, false}, {true, 0, true}, {true, 2, true}, {true, 7, false}, {true, 6, false}};
    for (const auto& c : cases) {
        DriveFoot* foot = Make("TANK");
        Put(*foot, 4, 6, 0);
        static_cast<UnitTypeClass*>(foot->Type)->Passive = c.Passive;
        DriveLocomotionClass& drive = foot->Drive();
        const Cell head = World.At(6, 5);
        drive.Move_To(Centre(World.At(10, 10)));
        drive.TrackNumber = track;
        drive.TrackIndex = jump;
        drive.HeadTo = Centre(head);
        drive.IsDriving = true;
        // With no target speed the frame adds nothing, so the 8 planted in the next line is the
        // whole budget: one step of 7, with 1 left over.
        drive.TargetSpeed = 0.0;
        drive.SpeedAccum = 8;  // one step
        Set_Path(*foot, {3, 3});
        const Cell beyond = Adjacent_Cell(head, 3);
        foot->Verdicts[{beyond.X, beyond.Y}] = c.Verdict;
        // Some verdicts may ask the occupant of the cell to move aside. The cell beyond is
        // scripted and has no one to move, so the request is swallowed.
        MapRows.Scatter = [](ObjectClass&, const Coordinate&, bool, bool) {};
        foot->Locomotor->Process_Movement();
        if (c.Jumps) {
            EXPECT_EQ(drive.TrackNumber, follow_up) << c.Passive << c.Verdict;
            EXPECT_EQ(drive.TrackIndex, Track_Raw(follow_up).EntryIndex) << c.Passive << c.Verdict;
            EXPECT_EQ(drive.HeadTo, Centre(beyond)) << c.Passive << c.Verdict;
            EXPECT_EQ(foot->Path[0], 3) << c.Passive << c.Verdict;
            EXPECT_EQ(foot->Path[1], -1) << c.Passive << c.Verdict;
        } else {
            EXPECT_EQ(drive.TrackNumber, track) << c.Passive << c.Verdict;
            EXPECT_EQ(drive.TrackIndex, jump + 1) << c.Passive << c.Verdict;
            EXPECT_EQ(foot->Path[0], 3) << c.Passive << c.Verdict;
        }
        static_cast<UnitTypeClass*>(foot->Type)->Passive = false;
        foot->Remove_From_Map();
    }
}

// Both locomotors drop a wake at a fixed interval of frames. Over frames 1 to 40 every 10th gives
// 10, 20, 30 and 40, four wakes, and every 8th gives 8, 16, 24, 32 and 40, five. An underwater
// type leaves none.
TEST_F(DriveTest, WakesOnWaterByLocomotor)
{
    AnimTypeClass* wake = World.Type<AnimTypeClass>("SMOKE");
    ASSERT_NE(wake, nullptr);
    Rules->Wake = wake;
    const struct {
        const char* Name;
        CLSID Locomotor;
        bool Underwater;
        int32_t Wakes;
    } cases[] = {
        {"drive: every 10th frame", DriveLocomotionClass::ClassID, false, 4},
        {"ship: every 8th frame", ShipLocomotionClass::ClassID, false, 5},
        {"submarine: none", ShipLocomotionClass::ClassID, true, 0},
    };
    for (const auto& c : cases) {
        DriveFoot* boat = Make("BOAT", "Azure", c.Locomotor);
        boat->Type->Underwater = c.Underwater;
        boat->Type->Turret = false;
        Put(*boat, 20, 4, 0);
        ASSERT_EQ(boat->Get_Cell_Ptr()->LandType, LAND_WATER);
        // Held on its track while its body turns: moving, going nowhere.
        DriveLocomotionClass& drive = boat->Drive();
        drive.TrackNumber = 0;
        drive.TrackIndex = 0;
        drive.HeadTo = Centre(World.At(20, 3));
        drive.IsDriving = true;
        drive.WasTurning = true;
        boat->Set_Speed(1.0);
        const int32_t before = AnimList.Count();
        // The interval is taken from the global frame number, so the start is fixed; another first
        // frame could move a wake in or out of the 40 counted.
        GameFrame = 1;
        Run(*boat, 40);
        EXPECT_EQ(AnimList.Count() - before, c.Wakes) << c.Name;
        // The loop relies on a deleted animation leaving AnimList. Taking the last one each time
        // removes those made by this case and leaves the earlier ones alone.
        while (AnimList.Count() > before) {
            delete AnimList[AnimList.Count() - 1];
        }
        boat->Type->Underwater = false;
        boat->Remove_From_Map();
    }
    Rules->Wake = nullptr;
}

TEST_F(DriveTest, TrainChainsAreWalkedOnceEach)
{
    DriveFoot* b = Make("TANK");
    DriveFoot* c = Make("TANK");
    // The hook is a plain function pointer, so its lambda can't capture anything; the links must
    // be static to be seen from inside it.
    static std::map<const FootClass*, FootClass*> links;
    DriveRows.Next_Follower = [](const FootClass& unit) -> FootClass* {
        const auto link = links.find(&unit);
        return link != links.end() ? link->second : nullptr;
    };
    // A cycle that misses the head.
    links = {{Tank, b}, {b, c}, {c, b}};
    // The chain runs tank, b, c and back to b. The walk ends when it meets a unit it has already
    // listed, and the head itself is never listed; a walk that watched for the head alone would go
    // round b and c for ever.
    EXPECT_EQ(Train_Followers(*Tank), (std::vector<FootClass*>{b, c}));
    // Back to the head, and a lone head.
    links = {{Tank, b}, {b, Tank}};
    EXPECT_EQ(Train_Followers(*Tank), (std::vector<FootClass*>{b}));
    links = {};
    EXPECT_TRUE(Train_Followers(*Tank).empty());

    // A locomotive stops its wagons and hands them its speed.
    links = {{Tank, b}, {b, c}, {c, b}};
    Tank->Type->IsTrain = true;
    Put(*Tank, 4, 6, 0);
    Tank->Drive().Move_To(Centre(World.At(4, 1)));
    Tank->Drive().Set_Track(0, Centre(World.At(4, 5)));
    // The wagons get destinations of their own first, so that the empty ones found after the
    // locomotive stops prove that the stop was passed on.
    for (DriveFoot* wagon : {b, c}) {
        wagon->Drive().Move_To(Centre(World.At(4, 1)));
    }
    Tank->Drive().Stop_Moving();
    EXPECT_EQ(b->Drive().Destination, Coordinate());
    EXPECT_EQ(c->Drive().Destination, Coordinate());
    Tank->Set_Speed(0.75);
    Tank->Drive().TargetSpeed = 0.75;
    // Speed reaches the wagons during the locomotive's own frame. They are not run here, so their
    // speed can have come from the locomotive alone.
    Run(*Tank, 1);
    EXPECT_EQ(b->SpeedFraction, Tank->SpeedFraction);
    EXPECT_EQ(c->SpeedFraction, Tank->SpeedFraction);
    Tank->Type->IsTrain = false;
}

// A train doesn't ask for the way: on entering a cell it hits what stands there for 10000 and
// takes 20 itself, both with the C4 warhead. One hit on each side is expected, so the damage
// belongs to the moment of entry and not to each step inside the cell.
TEST_F(DriveTest, ALocomotiveRunsOverWhatStandsInItsWay)
{
    DriveFoot* victim = Make("TANK", "Crimson");
    Put(*victim, 4, 5, 0);
    Tank->Type->IsTrain = true;
    Put(*Tank, 4, 6, 0);
    DriveLocomotionClass& drive = Tank->Drive();
    drive.Move_To(Centre(World.At(4, 1)));
    drive.Set_Track(0, Centre(World.At(4, 4)));
    // One step from the tank's cell into the next.
    drive.TrackIndex = 8;
    drive.SpeedAccum = 8;
    drive.TargetSpeed = 0.0;
    Run(*Tank, 1);
    // Checked first because the hits mean nothing unless this single step really crossed the cell
    // border.
    ASSERT_EQ(Tank->Get_Cell(), World.At(4, 5));
    ASSERT_EQ(victim->Hits.size(), 1u);
    EXPECT_EQ(victim->Hits[0], std::make_pair(10000, Rules->C4Warhead));
    ASSERT_EQ(Tank->Hits.size(), 1u);
    EXPECT_EQ(Tank->Hits[0], std::make_pair(20, Rules->C4Warhead));
    Tank->Type->IsTrain = false;
}

// ---------------------------------------------------------------------------
// Reactions to the move verdict

// The track start itself, without the per-frame step around it.
class OpenDrive : public DriveLocomotionClass {
public:
    using DriveLocomotionClass::Follow_Track;
    using DriveLocomotionClass::Speed_Control;
    using DriveLocomotionClass::Start_Next_Track;
};

// Gives `foot` an OpenDrive in place of its locomotor.
OpenDrive& Open_Drive(FootClass& foot)
{
    // The foot's pointer takes over the new locomotor, so the returned reference is good until
    // that foot gets another one. A test that calls this again for the same vehicle must go on
    // with the newer reference. The casts choose which of the locomotor's and the foot's
    // interfaces is passed on.
    auto* drive = new OpenDrive;
    foot.Locomotor = ComPtr<ILocomotion>(static_cast<ILocomotion*>(drive));
    drive->Attach_To_Object(static_cast<IPersistStream*>(&foot));
    return *drive;
}

// The part of the last step not driven is given back, but never taken: a
// diagonal step is longer than the refund's measure.
TEST_F(DriveTest, TheEndOfATrackRefundsNoLessThanNothing)
{
    // The budget of 8 pays 7 for the last step and keeps 1. The end of the track then puts the
    // vehicle on the head point and returns the part it did not have to drive: for 3 of 11 leptons
    // the expected 5 agrees with 7 * 8 / 11 cut to a whole number. The diagonal offset is longer
    // than 11 leptons, so the same sum would fall below nothing and is held at 0.
    const struct {
        const char* Name;
        int32_t Track;
        Coordinate Short;  // where the vehicle stands, from the end
        int32_t Accum;
    } cases[] = {
        {"straight, 3 leptons short: 1 + 5", Track_Number(0, 0), Coordinate(0, 3, 0), 6},
        {"diagonal, 16 leptons short: 1 + 0", Track_Number(1, 1), Coordinate(-8, 8, 0), 1},
    };
    for (const auto& c : cases) {
        DriveFoot* foot = Make("TANK");
        Put(*foot, 4, 6, 0);
        OpenDrive* const drive = &Open_Drive(*foot);
        const Coordinate head = Centre(foot->Get_Cell());
        // The cell chain follows the position, so the vehicle is lifted before it is moved by hand
        // and put down after.
        foot->Mark(MARK_UP);
        foot->Set_Coord(Coordinate(head.X + c.Short.X, head.Y + c.Short.Y, foot->Coord.Z));
        foot->Mark(MARK_DOWN);
        drive->TrackNumber = c.Track;
        // Starting on the end index makes the call reach the end of the track at once, with no
        // ordinary step before it.
        drive->TrackIndex = Track_End_Index(c.Track);
        drive->HeadTo = head;
        drive->IsDriving = true;
        drive->TargetSpeed = 0.0;
        drive->SpeedAccum = 8;
        drive->Follow_Track(true);
        EXPECT_EQ(drive->TrackNumber, -1) << c.Name;
        EXPECT_EQ(foot->Coord.X, head.X) << c.Name;
        EXPECT_EQ(drive->SpeedAccum, c.Accum) << c.Name;
        foot->Remove_From_Map();
    }
}

// Each verdict test works on one call that tries to start the next track, so the result is the
// reaction to the verdict alone, before later frames can change it.
class DriveVerdictTest : public DriveTest {
protected:
    // The tank at (4, 6) facing east, heading for (8, 6) along a path east;
    // the cell east of it answers `verdict`.
    OpenDrive& Blocked(int32_t verdict)
    {
        // Put places the tank, so a test that calls this again takes it off the map first. Facing
        // along the path matters: a tank that still had to turn would not get as far as asking
        // about the cell.
        Put(*Tank, 4, 6, 2);
        OpenDrive& open = Open_Drive(*Tank);
        Tank->Verdicts[{World.At(5, 6).X, World.At(5, 6).Y}] = verdict;
        Tank->Assign_Destination(&World.Cell(8, 6), true);
        // Written after Assign_Destination, so that the scripted steps are the path in force
        // whatever the assignment did to the earlier one.
        Set_Path(*Tank, {2, 2, 2, 2});
        return open;
    }
    // Starts the next track without a retry; whether the tank waits.
    bool Start(OpenDrive& drive)
    {
        // The flag reports that the vehicle ceased to exist during the call. A caller must look at
        // it before it touches the vehicle again; in these cases it has to stay false.
        bool gone = false;
        const bool wait = drive.Start_Next_Track(gone, false, false);
        EXPECT_FALSE(gone);
        return wait;
    }
};

// The first call starts the blockage timer and waits with the path intact, as a friend on the move
// will probably clear the cell. When both timers have run out the second call asks for a new path
// and starts the path delay, PathDelay * 900 frames, so 0.1 would mean 90. The order itself
// survives both calls.
TEST_F(DriveVerdictTest, AMovingFriendIsWaitedForThenPlannedAround)
{
    OpenDrive& drive = Blocked(MOVE_MOVING_FRIEND);
    Tank->PathDelayTimer.Start(5);
    EXPECT_TRUE(Start(drive));
    EXPECT_TRUE(Tank->LocomotorFlagA);
    EXPECT_EQ(Tank->BlockageTimer.Duration, Rules->BlockagePathDelay);
    EXPECT_EQ(drive.TrackNumber, -1);
    EXPECT_EQ(Tank->Path[0], 2) << "waits on its path";

    // Once the delays ran out a new path is asked for and waited on.
    GameFrame += std::max(Rules->BlockagePathDelay, 5) + 1;
    EXPECT_TRUE(Start(drive));
    EXPECT_EQ(Tank->PathDelayTimer.Duration, int32_t(Rules->PathDelay * 900));
    EXPECT_EQ(drive.TrackNumber, -1);
    EXPECT_NE(Tank->Destination, nullptr);
}

// The verdict alone doesn't decide the attack: the blocker's house is looked at too, and an ally
// is waited for without becoming a target. In both cases the tank stays where it is and the call
// reports a wait.
TEST_F(DriveVerdictTest, ABlockerIsAttackedUnlessAllied)
{
    const struct {
        const char* Name;
        const char* House;
        bool Attacked;
    } cases[] = {{"enemy", "Crimson", true}, {"ally", "Azure", false}};
    for (const auto& c : cases) {
        DriveFoot* blocker = Make("TANK", c.House);
        Put(*blocker, 5, 6, 0);
        OpenDrive& drive = Blocked(MOVE_DESTROYABLE);
        // Clears the target of the case before, which would otherwise make the allied case look as
        // if it had attacked.
        Tank->Assign_Target(nullptr);
        EXPECT_TRUE(Start(drive)) << c.Name;
        EXPECT_EQ(Tank->Target, c.Attacked ? blocker : nullptr) << c.Name;
        EXPECT_EQ(drive.TrackNumber, -1) << c.Name;
        blocker->Remove_From_Map();
        Tank->Remove_From_Map();
    }

    // A wall without an object is attacked as a cell.
    OpenDrive& drive = Blocked(MOVE_ALLIED_WALL);
    Tank->Remove_From_Map();
    Put(*Tank, 9, 22, 4);
    Tank->Verdicts[{World.At(9, 23).X, World.At(9, 23).Y}] = MOVE_ALLIED_WALL;
    // Taken off the map it stopped: it is sent again.
    Tank->Assign_Destination(&World.Cell(8, 6), true);
    Set_Path(*Tank, {4});
    // Makes sure that the map has an overlay on this cell; without one there would be no wall to
    // aim at and the target check below would prove nothing.
    ASSERT_NE(World.Cell(9, 23).OverlayTypeIndex, -1);
    EXPECT_TRUE(Start(drive));
    EXPECT_EQ(Tank->Target, &World.Cell(9, 23));
}

TEST_F(DriveVerdictTest, AStandingFriendIsAskedToScatter)
{
    // Static because the hook's lambda can't capture. It is set to 0 again at the start, since a
    // static keeps its count if the test is repeated in one process.
    static int32_t scatters = 0;
    scatters = 0;
    MapRows.Scatter = [](ObjectClass&, const Coordinate&, bool, bool) { ++scatters; };
    DriveFoot* friend_tank = Make("TANK", "Crimson");
    Put(*friend_tank, 5, 6, 0);
    OpenDrive& drive = Blocked(MOVE_STANDING_FRIEND);
    EXPECT_TRUE(Start(drive));
    EXPECT_EQ(scatters, 1);
    EXPECT_EQ(drive.TrackNumber, -1);
}

// No entry is the verdict that is not waited out: the call returns false and the vehicle's
// destination, the locomotor's destination and HeadTo are all emptied, so the next frame has no
// order left to try again.
TEST_F(DriveVerdictTest, NoEntryGivesUpAndScolds)
{
    OpenDrive& drive = Blocked(MOVE_NO);
    Tank->LocomotorFlagB = true;
    EXPECT_FALSE(Start(drive));
    EXPECT_EQ(Tank->Destination, nullptr);
    EXPECT_EQ(drive.Destination, Coordinate());
    EXPECT_EQ(drive.HeadTo, Coordinate());
}

// The second cell of a two-cell track is answered as the first: a retry
// plans anew, and whatever the verdict the record and the path are dropped.
TEST_F(DriveVerdictTest, TheSecondCellOfATwoCellTrackIsRetriedAsTheFirst)
{
    // North then north-east makes one track through (4, 5) to (5, 4). The verdict is scripted for
    // the second cell alone, so the first is passed by the ground check. A retry keeps the order;
    // without it a closed cell or a cloaked enemy ends the order, while a standing friend is asked
    // to move and waited for.
    static int32_t scatters = 0;
    MapRows.Scatter = [](ObjectClass&, const Coordinate&, bool, bool) { ++scatters; };
    Rules->PathDelay = 0.1;
    // 0.1 * 900 = 90 frames, chosen to differ from the 50 started for each case. A duration of 90
    // then shows that the delay was started afresh, and 50 that it was left alone.
    const int32_t delay = Path_Delay_Frames();
    ASSERT_EQ(delay, 90);
    const Cell second = World.At(5, 4);
    DriveFoot* blocker = Make("TANK", "Crimson");
    Put(*blocker, 5, 4, 0);
    const struct {
        const char* Name;
        int32_t Verdict;
        bool Retry;
        int32_t Waits;  // -1: as the new plan goes
        bool DestinationKept, NewPath;
        int32_t Delay;  // the path delay's duration; -1 for any
        int32_t Scatters;
    } cases[] = {
        {"no way in, retried: the path delay first", MOVE_NO, true, 0, true, false, delay, 0},
        {"no way in, given up", MOVE_NO, false, 0, false, false, -1, 0},
        {"a cloaked enemy, retried", MOVE_CLOAKED_ENEMY, true, 0, true, false, 50, 0},
        {"a cloaked enemy, given up", MOVE_CLOAKED_ENEMY, false, 1, false, false, -1, 0},
        {"a standing friend, retried: planned anew at once", MOVE_STANDING_FRIEND, true, -1, true, true, -1, 0},
        {"a standing friend, asked to scatter", MOVE_STANDING_FRIEND, false, 1, true, false, 50, 1},
    };
    for (const auto& c : cases) {
        Put(*Tank, 4, 6, 0);
        OpenDrive& drive = Open_Drive(*Tank);
        Tank->Verdicts[{second.X, second.Y}] = c.Verdict;
        Tank->Assign_Destination(&World.Cell(8, 1), true);
        Tank->PathDelayTimer.Start(50);
        Set_Path(*Tank, {0, 1, 1, 1});
        scatters = 0;
        bool gone = false;
        const bool waits = drive.Start_Next_Track(gone, c.Retry, false);
        EXPECT_FALSE(gone) << c.Name;
        // With -1 the answer depends on the path the planner has just found, so it isn't compared.
        if (c.Waits >= 0) {
            EXPECT_EQ(waits, c.Waits == 1) << c.Name;
        }
        if (c.Delay >= 0) {
            EXPECT_EQ(Tank->PathDelayTimer.Duration, c.Delay) << c.Name;
        }
        EXPECT_EQ(drive.Destination != Coordinate(), c.DestinationKept) << c.Name;
        EXPECT_EQ(Tank->Path[0] != -1, c.NewPath) << c.Name;
        EXPECT_EQ(drive.TrackNumber, -1) << c.Name;
        EXPECT_EQ(drive.HeadTo, Coordinate()) << c.Name;
        EXPECT_EQ(scatters, c.Scatters) << c.Name;
        drive.Mark_Occupation(0);
        Tank->Remove_From_Map();
    }
}

// Direction 8 hands the vehicle to the tube of its cell: heading for the
// exit, the first step of the tube ahead at the first share of the climb.
TEST_F(DriveTest, ATubeEntranceTakesTheVehicleIn)
{
    // The step 8 is taken from the path, which leaves 2 in front, and the vehicle heads straight
    // for the exit without a track. Its first intermediate point is the cell one step along the
    // tube; a tube without steps gives the exit itself. Where the cell has no tube, the path is
    // ended and nothing else changes.
    const struct {
        const char* Name;
        std::vector<int32_t> Steps;  // empty: no tube at all
        bool Tube;
    } cases[] = {
        {"two steps east", {2, 2}, true},
        {"a tube without steps: out at once", {}, true},
        {"no tube: the path ends", {}, false},
    };
    for (const auto& c : cases) {
        DriveFoot* foot = Make("TANK");
        Put(*foot, 4, 6, 2);
        OpenDrive* const drive = &Open_Drive(*foot);
        const Cell entrance = foot->Get_Cell();
        std::unique_ptr<TubeClass> tube;
        if (c.Tube) {
            // The tube is made before the vehicle is asked to follow its path, because the cell's
            // TubeIndex is what leads the vehicle to it.
            tube = std::make_unique<TubeClass>(entrance, 2);
            for (const int32_t step : c.Steps) {
                tube->Add_Direction(step);
            }
        }
        Set_Path(*foot, {8, 2});
        const int32_t low = TheMap.Get_Height_At(foot->Coord);
        drive->Follow_Track(true);
        EXPECT_EQ(drive->TrackNumber, -1) << c.Name;
        if (!c.Tube) {
            EXPECT_EQ(foot->Path[0], -1) << c.Name;
            EXPECT_EQ(foot->TubeIndex, -1) << c.Name;
            EXPECT_EQ(drive->HeadTo, Coordinate()) << c.Name;
            continue;
        }
        const Coordinate exit = Centre(tube->ExitCell);
        EXPECT_EQ(drive->HeadTo, exit) << c.Name;
        EXPECT_TRUE(drive->IsDriving) << c.Name;
        EXPECT_EQ(foot->TubeIndex, TheMap[entrance]->TubeIndex) << c.Name;
        EXPECT_EQ(foot->TubeStep, 0) << c.Name;
        EXPECT_EQ(foot->Path[0], 2) << c.Name;
        const int32_t high = TheMap.Get_Height_At(exit);
        if (c.Steps.empty()) {
            EXPECT_EQ(foot->AuxCoord, Coordinate(exit.X, exit.Y, low)) << c.Name;
        } else {
            const Coordinate first = Centre(Adjacent_Cell(entrance, c.Steps[0]));
            // The climb is shared out evenly over the steps. This tube has two, so the first point
            // lies half the height difference above the entrance, which is where the 2 comes from.
            EXPECT_EQ(foot->AuxCoord, Coordinate(first.X, first.Y, low + (high - low) / 2)) << c.Name;
        }
        // The tube is freed at the end of the case, so the vehicle must no longer refer to it when
        // the fixture takes it off the map.
        foot->TubeIndex = -1;
    }
}

// A ship waits for its spawns even while warped; a drive vehicle does not.
TEST_F(DriveTest, TheShipTestsTheSpawnPauseFirst)
{
    // The order of two checks is what differs. A drive vehicle looks at the warp first and returns
    // without waiting; a ship looks at the spawn pause first and waits. With one condition set
    // both kinds behave alike, so the case with both set tells them apart.
    struct OpenShip : ShipLocomotionClass {
        using DriveLocomotionClass::Start_Next_Track;
    };
    static bool paused = false;
    DriveRows.Spawn_Controls = [](const TechnoClass&) { return paused ? 1 : 0; };
    const struct {
        const char* Name;
        bool Ship, Warped, Paused, Waits;
    } cases[] = {
        {"drive, warped and paused", false, true, true, false},
        {"ship, warped and paused", true, true, true, true},
        {"drive, paused", false, false, true, true},
        {"ship, warped", true, true, false, false},
    };
    for (const auto& c : cases) {
        DriveFoot* foot = Make("TANK");
        Put(*foot, 4, 6, 2);
        DriveLocomotionClass* drive =
            c.Ship ? static_cast<DriveLocomotionClass*>(new OpenShip) : static_cast<DriveLocomotionClass*>(new OpenDrive);
        foot->Locomotor = ComPtr<ILocomotion>(static_cast<ILocomotion*>(drive));
        drive->Attach_To_Object(static_cast<IPersistStream*>(foot));
        drive->Move_To(Centre(World.At(8, 6)));
        Set_Path(*foot, {2, 2});
        foot->Warped = c.Warped;
        paused = c.Paused;
        bool gone = false;
        // The cast must go to the class that was really created, since each of the two opens the
        // protected call for its own kind.
        const bool waits = c.Ship ? static_cast<OpenShip*>(drive)->Start_Next_Track(gone, true, false)
                                  : static_cast<OpenDrive*>(drive)->Start_Next_Track(gone, true, false);
        EXPECT_EQ(waits, c.Waits) << c.Name;
        drive->Mark_Occupation(0);
        foot->Remove_From_Map();
    }
}

// ---------------------------------------------------------------------------
// Speed

TEST_F(DriveTest, SpeedControlBrakesNearTheGoalAndAcceleratesElsewhere)
{
    // At Speed 100 a frame adds 0.1 or takes 0.002 * 100 = 0.2, and the result stops at the
    // target: 0.95 goes to 1.0 and not to 1.05. Near the goal braking takes over even below the
    // target but stops at 0.3, so 0.4 ends there and not at 0.2. A passive vehicle and a factory
    // track leave the speed as it was.
    TechnoTypeClass& type = *Tank->Type;
    type.Speed = 100;
    type.AccelerationFactor = 0.1;
    type.DeaccelerationFactor = 0.002;  // 0.2 a frame at Speed 100
    type.SlowdownDistance = 500;
    // Sinking costs 0.0015 per unit of Speed before the usual slowing: 0.5 - 0.15 = 0.35, then
    // 0.35 - 0.2 = 0.15. The float is widened to double because the comparison allows hardly any
    // rounding.
    const double sunk = 0.5 - 100 * double(0.0015f);
    const struct {
        const char* Name;
        bool Accelerates, Near, Sinking, Crushing, Passive;
        int32_t Track;
        double Speed, Target;
        double NewSpeed, NewTarget;
    } cases[] = {
        {"a constant-speed type takes its target", false, false, false, false, false, 0, 0.2, 0.7, 0.7, 0.7},
        {"below the target: speeds up", true, false, false, false, false, 0, 0.5, 1.0, 0.6, 1.0},
        {"just below: reaches the target", true, false, false, false, false, 0, 0.95, 1.0, 1.0, 1.0},
        {"above the target: slows", true, false, false, false, false, 0, 0.9, 0.5, 0.9 - 0.2, 0.5},
        {"just above: stops at the target", true, false, false, false, false, 0, 0.6, 0.5, 0.5, 0.5},
        {"near the goal: brakes below any target", true, true, false, false, false, 0, 0.9, 1.0, 0.9 - 0.2, 1.0},
        {"near the goal: no lower than the float 0.3", true, true, false, false, false, 0, 0.4, 1.0,
         0.30000001192092896, 1.0},
        {"sinking: its own slow-down, then towards the target", true, false, true, false, false, 0, 0.5, 0.0,
         sunk - 0.2, 0.0},
        {"crushing: at most 0.2", true, false, false, true, false, 0, 0.9, 1.0, 0.2, 0.2},
        {"a passive vehicle is left alone", true, false, false, false, true, 0, 0.5, 1.0, 0.5, 1.0},
        {"on a factory track it is left alone", true, false, false, false, false, 66, 0.5, 1.0, 0.5, 1.0},
    };
    Put(*Tank, 4, 6, 0);
    OpenDrive& drive = Open_Drive(*Tank);
    for (const auto& c : cases) {
        type.Accelerates = c.Accelerates;
        static_cast<UnitTypeClass&>(type).Passive = c.Passive;
        Tank->IsSinking = c.Sinking;
        Tank->FlagD = c.Crushing;
        drive.TrackNumber = c.Track;
        // One cell away is 256 leptons, inside the slow-down distance of 500; six cells are 1536,
        // well outside it.
        drive.Destination = Centre(World.At(4, c.Near ? 5 : 0));
        drive.TargetSpeed = c.Target;
        Tank->Set_Speed(c.Speed);
        drive.Speed_Control();
        EXPECT_DOUBLE_EQ(Tank->SpeedFraction, c.NewSpeed) << c.Name;
        EXPECT_DOUBLE_EQ(drive.TargetSpeed, c.NewTarget) << c.Name;
    }
    static_cast<UnitTypeClass&>(type).Passive = false;
    Tank->IsSinking = false;
    Tank->FlagD = false;
}

TEST_F(DriveTest, TheNextCellSetsTheTargetSpeed)
{
    // The land table is global and shared with the other tests, so both rows are copied here and
    // put back at the end.
    const LandCharacteristicsStruct clear = LandCharacteristics[LAND_CLEAR];
    const LandCharacteristicsStruct road = LandCharacteristics[LAND_ROAD];
    // The road needs an entry unlike the clear land's, or the case two levels up could not show
    // which of them was used: 0.9 * 0.5 = 0.45 instead of 0.625 * 0.5 = 0.3125.
    LandCharacteristics[LAND_ROAD].Speeds[SPEED_TRACK] = 0.9f;
    Rules->TrackedUphill = 0.5;
    Rules->TrackedDownhill = 0.75;
    Rules->WheeledUphill = 0.625;
    Rules->WheeledDownhill = 0.875;
    Rules->ConditionYellow = 0.5;
    const struct {
        const char* Name;
        SpeedType Speed;
        int32_t Here, There;  // cell levels of the tank and of the cell ahead
        float Entry;          // the clear land's entry
        double Health;
        double Target;
    } cases[] = {
        {"the land's entry", SPEED_TRACK, 0, 0, 0.625f, 1.0, 0.625},
        {"an entry above 1 counts as 1", SPEED_TRACK, 0, 0, 1.5f, 1.0, 1.0},
        {"no entry: half speed", SPEED_TRACK, 0, 0, 0.0f, 1.0, 0.5},
        {"tracked uphill", SPEED_TRACK, 0, 1, 0.625f, 1.0, 0.625 * 0.5},
        {"tracked downhill", SPEED_TRACK, 1, 0, 0.625f, 1.0, 0.625 * 0.75},
        {"wheeled uphill", SPEED_WHEEL, 0, 1, 0.625f, 1.0, 0.625 * 0.625},
        {"wheeled downhill", SPEED_WHEEL, 1, 0, 0.625f, 1.0, 0.625 * 0.875},
        {"two levels up: the road's entry", SPEED_TRACK, 0, 2, 0.625f, 1.0, double(0.9f) * 0.5},
        {"below ConditionYellow: three quarters", SPEED_TRACK, 0, 0, 0.625f, 0.25, 0.625 * 0.75},
        {"above ConditionYellow: full", SPEED_TRACK, 0, 0, 0.625f, 0.75, 0.625},
    };
    const auto speed_type = Tank->Type->SpeedType;
    for (const auto& c : cases) {
        Tank->Type->SpeedType = c.Speed;
        LandCharacteristics[LAND_CLEAR].Speeds[c.Speed] = c.Entry;
        // Levels are set before the tank is placed, so it stands at the height of its cell, and
        // are put back to 0 after the case because the next one may need flat ground.
        World.Cell(4, 6).Level = c.Here;
        World.Cell(4, 5).Level = c.There;
        Put(*Tank, 4, 6, 0);
        // A missing land entry or a climb of two levels could bar the cell. Entry is allowed
        // throughout, since the question here is the speed and not the way in.
        Tank->GroundVerdicts = false;
        Tank->Set_Health_Ratio(c.Health);
        OpenDrive& drive = Open_Drive(*Tank);
        drive.Destination = Centre(World.At(4, 5));
        Set_Path(*Tank, {0});
        bool gone = false;
        EXPECT_FALSE(drive.Start_Next_Track(gone, true, false)) << c.Name;
        EXPECT_EQ(drive.TrackNumber, 0) << c.Name;
        // The factors multiply: the land's entry, capped at 1 and replaced by 0.5 when it is 0,
        // then the slope factor of the speed type, then 0.75 for a vehicle whose health is below
        // ConditionYellow. Tracked uphill gives 0.625 * 0.5 = 0.3125.
        EXPECT_DOUBLE_EQ(drive.TargetSpeed, c.Target) << c.Name;
        drive.Mark_Occupation(0);
        Tank->Remove_From_Map();
        World.Cell(4, 6).Level = 0;
        World.Cell(4, 5).Level = 0;
    }
    Tank->Type->SpeedType = speed_type;
    LandCharacteristics[LAND_CLEAR] = clear;
    LandCharacteristics[LAND_ROAD] = road;
}

// ---------------------------------------------------------------------------
// Crushing

// The first overlay type (a wall here) does not stop a crusher.
TEST_F(DriveVerdictTest, ACrusherDrivesOverTheFirstOverlay)
{
    // All of three things are needed: the crusher flag, overlay index 0 and a verdict that would
    // otherwise mean an attack. Then the tank starts the straight track instead of waiting. Index
    // 0 is a real overlay; a cell without one has -1, so a test for zero must not be read as a
    // test for none.
    const struct {
        const char* Name;
        bool Crusher;
        int32_t Overlay, Verdict;
        bool Drives;
    } cases[] = {
        {"a crusher, the first overlay, a destroyable blocker", true, 0, MOVE_DESTROYABLE, true},
        {"a crusher, the first overlay, an allied wall", true, 0, MOVE_ALLIED_WALL, true},
        {"not a crusher", false, 0, MOVE_DESTROYABLE, false},
        {"a crusher, another overlay", true, 2, MOVE_DESTROYABLE, false},
    };
    for (const auto& c : cases) {
        Tank->Type->Crusher = c.Crusher;
        World.Cell(5, 6).OverlayTypeIndex = c.Overlay;
        OpenDrive& drive = Blocked(c.Verdict);
        Tank->Assign_Target(nullptr);
        EXPECT_EQ(Start(drive), !c.Drives) << c.Name;
        EXPECT_EQ(drive.TrackNumber, c.Drives ? Track_Number(2, 2) : -1) << c.Name;
        EXPECT_EQ(drive.HeadTo, c.Drives ? Centre(World.At(5, 6)) : Coordinate()) << c.Name;
        drive.Mark_Occupation(0);
        Tank->Remove_From_Map();
    }
    // The tests share the types and cells of their world for the whole body, so the wall and the
    // flag are taken away once the table is done.
    World.Cell(5, 6).OverlayTypeIndex = -1;
    Tank->Type->Crusher = false;
}

// Crushing takes effect on entry, and depends on CrushAhead as well as on the crusher flag and
// overlay 0. It sets FlagD, the same flag that makes Speed_Control hold the vehicle to 0.2. The
// tilt is separate: a type that doesn't tilt still crushes, but its pitch rate stays 0.
TEST_F(DriveTest, ACrusherEnteringTheFirstOverlayCrushesAndTilts)
{
    const struct {
        const char* Name;
        bool Crusher, Tilts, Ahead;
        int32_t Overlay;
        bool Crushing;
        float Rate;
    } cases[] = {
        {"a tilting crusher", true, true, true, 0, true, -0.02f},
        {"a crusher that does not tilt", true, false, true, 0, true, 0.0f},
        {"nothing crushable was ahead", true, true, false, 0, false, 0.0f},
        {"another overlay", true, true, true, 2, false, 0.0f},
        {"not a crusher", false, true, true, 0, false, 0.0f},
    };
    for (const auto& c : cases) {
        DriveFoot* foot = Make("TANK");
        foot->Type->Crusher = c.Crusher;
        foot->Type->TiltsWhenCrushes = c.Tilts;
        World.Cell(4, 5).OverlayTypeIndex = c.Overlay;
        Put(*foot, 4, 6, 0);
        DriveLocomotionClass& drive = foot->Drive();
        drive.Move_To(Centre(World.At(4, 1)));
        drive.Set_Track(0, Centre(World.At(4, 4)));
        // One step from the tank's cell into the next.
        drive.TrackIndex = 8;
        drive.SpeedAccum = 8;
        drive.TargetSpeed = 0.0;
        // Normally left behind by the start of the track. It is planted here because Set_Track was
        // called directly, without the look at the next cell.
        drive.CrushAhead = c.Ahead;
        Run(*foot, 1);
        ASSERT_EQ(foot->Get_Cell(), World.At(4, 5)) << c.Name;
        EXPECT_EQ(foot->FlagD, c.Crushing) << c.Name;
        EXPECT_EQ(foot->TiltPitchRate, c.Rate) << c.Name;
        drive.Mark_Occupation(0);
        foot->Remove_From_Map();
    }
    World.Cell(4, 5).OverlayTypeIndex = -1;
    Tank->Type->Crusher = false;
    Tank->Type->TiltsWhenCrushes = false;
}

// ---------------------------------------------------------------------------
// Queries of the cells ahead

TEST_F(DriveTest, TheCellsAheadAreTheHeadToAndTheCellBetween)
{
    // North then north-east: through (4, 5) to (5, 4).
    const int32_t track = Track_Number(0, 1);
    // The step at which the curve has reached the cell between start and end. The assertions
    // confirm that this track has such a cell and that it is (4, 5), or the cases about it would
    // test nothing.
    const int32_t between = Track_Raw(track).CellIndex;
    ASSERT_GT(between, 0);
    ASSERT_EQ(Cell_Of(Track_Step_Coord(track, between, Centre(World.At(5, 4)))), World.At(4, 5));
    Put(*Tank, 4, 6, 0);
    DriveLocomotionClass& drive = Tank->Drive();
    const int32_t z = Tank->Get_Z();
    ASSERT_EQ(z, 0) << "the head-to points lie on the ground";
    const auto raised = [](Coordinate at, int32_t dz) {
        at.Z += dz;
        return at;
    };
    // The cell between counts until the index reaches that step, and the head-to cell counts while
    // the heights differ by at most LevelHeight. Without a head-to the vehicle answers for its own
    // cell. The last case asks for the point that an empty head-to would give if it were taken as
    // a real one, and must be refused.
    const struct {
        const char* Name;
        bool HeadTo;
        int32_t Index;
        Coordinate Asked;
        bool Into;
    } cases[] = {
        {"the head-to cell", true, 0, Centre(World.At(5, 4)), true},
        {"the head-to cell a level up", true, 0, raised(Centre(World.At(5, 4)), LevelHeight), true},
        {"the head-to cell higher still", true, 0, raised(Centre(World.At(5, 4)), LevelHeight + 1),
         false},
        {"the cell between, still ahead", true, 0, Centre(World.At(4, 5)), true},
        {"the cell between, passed", true, between, Centre(World.At(4, 5)), false},
        {"a cell off the track", true, 0, Centre(World.At(6, 6)), false},
        {"no head-to: its own cell", false, 0, Centre(World.At(4, 6)), true},
        {"no head-to: no cell between", false, 0, Track_Step_Coord(track, between, Coordinate()), false},
    };
    for (const auto& c : cases) {
        drive.TrackNumber = track;
        drive.TrackIndex = c.Index;
        drive.HeadTo = c.HeadTo ? Centre(World.At(5, 4)) : Coordinate();
        Coordinate asked = c.Asked;
        asked.Z += z;
        EXPECT_EQ(drive.Is_Moving_Into_Cell_Of(asked), c.Into) << c.Name;
    }
    // Undoes the state planted by hand, so the fixture removes a vehicle that isn't on a track.
    drive.HeadTo = Coordinate();
    drive.TrackNumber = -1;
}

// The forecast has to agree with what the track step would do, so it holds at exactly the jump
// index and not one step later. Path values outside the compass, here -1, 8 and 9, must be turned
// away before they serve as an index into the follow-up table.
TEST_F(DriveTest, AJumpIsForeseenOnlyAtTheJumpStep)
{
    // North to east; a path on south-east may take the follow-up track.
    const int32_t track = Track_Number(0, 2);
    const int32_t jump = Track_Raw(track).JumpIndex;
    ASSERT_GT(jump, 0);
    ASSERT_GE(Track_Follow_Up(track, 3), 0);
    // Direction 6 must really have no follow-up track, or its case below would fail for a reason
    // that has nothing to do with the forecast.
    ASSERT_LT(Track_Follow_Up(track, 6), 0);
    const struct {
        const char* Name;
        int32_t Track, Index, Next;
        bool Jumps;
    } cases[] = {
        {"south-east at the jump step", track, jump, 3, true},
        {"one step later", track, jump + 1, 3, false},
        {"on the track's own way", track, jump, 2, false},
        {"a turn with no follow-up track", track, jump, 6, false},
        {"into a tube", track, jump, 8, false},
        {"the end of the path", track, jump, -1, false},
        {"a direction past the compass", track, jump, 9, false},
        {"no track", -1, jump, 3, false},
    };
    Put(*Tank, 4, 6, 0);
    DriveLocomotionClass& drive = Tank->Drive();
    for (const auto& c : cases) {
        drive.TrackNumber = c.Track;
        drive.TrackIndex = c.Index;
        Set_Path(*Tank, {c.Next, 3});
        EXPECT_EQ(drive.Will_Jump_Track(), c.Jumps) << c.Name;
    }
    drive.TrackNumber = -1;
}

// ---------------------------------------------------------------------------
// Arrival off a track

TEST_F(DriveTest, AVehicleOffItsTrackArrivesOrGivesUp)
{
    // Standing in the target's cell is arrival: the target is dropped, or replaced by the next one
    // in the queue, which keeps the locomotor under orders. A guarding vehicle has no target, so
    // the locomotor's own goal decides. A goal out of reach is given up inside the play area but
    // kept outside it, where the vehicle may still have to come in.
    CellClass* const here = &World.Cell(4, 6);
    CellClass* const there = &World.Cell(8, 6);
    const struct {
        const char* Name;
        CellClass* Target;
        CellClass* Queued;
        MissionType Mission;
        bool GoalHere, InPlay, Reachable;
        AbstractClass* TargetAfter;
        bool DestinationKept;
    } cases[] = {
        {"in the target cell", here, nullptr, MISSION_MOVE, true, false, true, nullptr, false},
        {"in the target cell, another queued", here, there, MISSION_MOVE, true, false, true, there, true},
        {"guarding on its goal", nullptr, nullptr, MISSION_GUARD, true, false, true, nullptr, false},
        {"guarding short of its goal", nullptr, nullptr, MISSION_GUARD, false, false, true, nullptr, true},
        {"out of reach in the play area", there, nullptr, MISSION_MOVE, false, true, false, nullptr, false},
        {"out of reach outside the play area", there, nullptr, MISSION_MOVE, false, false, false, there, true},
    };
    for (const auto& c : cases) {
        DriveFoot* foot = Make("TANK");
        Put(*foot, 4, 6, 0);
        foot->Mission = c.Mission;
        foot->IsSightEnabled = c.InPlay;
        foot->Reachable = c.Reachable;
        // Assigned before the queue is filled and before the locomotor's goal is overwritten,
        // because the assignment would set that goal itself.
        foot->Assign_Destination(c.Target, true);
        if (c.Queued != nullptr) {
            foot->DestinationQueue.Add(c.Queued);
        }
        DriveLocomotionClass& drive = foot->Drive();
        drive.Destination = c.GoalHere ? foot->Coord : Centre(World.At(8, 6));
        Set_Path(*foot, {2, 2, 2, 2});
        foot->Locomotor->Process_Movement();
        EXPECT_EQ(foot->Destination, c.TargetAfter) << c.Name;
        EXPECT_EQ(drive.Destination != Coordinate(), c.DestinationKept) << c.Name;
        drive.Mark_Occupation(0);
        foot->Remove_From_Map();
    }
}

// ---------------------------------------------------------------------------
// Determinism

TEST(DriveWorld, ATankDrivesRoundThePlateauTheSameWayTwice)
{
    // Each run builds a new world and seeds the same random numbers, so the only thing that could
    // differ is state left over from the first run or an order that isn't fixed. The number of
    // frames and the trail of checksums must both agree.
    std::vector<std::pair<int32_t, std::vector<uint32_t>>> runs;
    for (int32_t run = 0; run < 2; ++run) {
        TestWorld world("tiny");
        // Seeded after the world is built, so numbers drawn while building it don't shift the
        // sequence.
        Scen->RandomNumber = R250RandomClass(77);
        DriveFoot tank(world.Type<UnitTypeClass>("TANK"), world.House("Azure"));
        ASSERT_TRUE(world.Place(tank, 11, 17));
        tank.BodyFacing.Set_Turn_Rate(16);
        tank.GroundVerdicts = false;
        if (!tank.IsInLogic) {
            Logic.Submit(&tank);
        }
        const Cell goal = world.At(11, 5);
        tank.Assign_Destination(&world.Cell(11, 5), true);
        int32_t frames = 0;
        // Being in the goal cell is not enough: the tank must also have stopped, so the last steps
        // to the centre are part of the comparison. The limit ends a drive that gets stuck.
        while (frames < 3000 && (tank.Get_Cell() != goal || tank.Locomotor->Is_Moving())) {
            world.Logic_Step(1);
            ++frames;
        }
        // Two runs that fail alike would pass the comparison below, so arrival is checked in each.
        EXPECT_EQ(tank.Get_Cell(), goal);
        runs.emplace_back(frames, world.Crc_Trail());
        Logic.Remove(&tank);
        tank.Remove_From_Map();
    }
    EXPECT_EQ(runs[0].first, runs[1].first);
    EXPECT_EQ(runs[0].second, runs[1].second);
}

// A river with two fords a cell wide, four rows apart.
const char* const FORDS =
    "world fords\nplayer Azure\nhouse Azure country=Azure credits=0 control=player\n"
    "house Crimson country=Crimson credits=0 control=computer\npicture\n"
    "..........~.........\n"
    "..........~.........\n"
    "..........~.........\n"
    "....................\n"
    "..........~.........\n"
    "..........~.........\n"
    "..........~.........\n"
    "..........~.........\n"
    "....................\n"
    "..........~.........\n"
    "..........~.........\n"
    "..........~.........\n";

// A friend with somewhere to go stands still in the near ford: the tank
// behind it waits, then takes the far ford.
TEST(DriveWorld, ABlockedTankGoesRoundAFriendStuckInTheFord)
{
    // Counting from 0, the river fills column 10 except in rows 3 and 8. The stuck tank stands in
    // the ford of row 3, straight between the start at column 6 and the goal at column 15, so the
    // way round leads through row 8.
    TestWorld world = TestWorld::From_Text(FORDS);
    ASSERT_TRUE(world.Loaded()) << world.Error();
    Register_Once();
    UnitTypeClass* const type = world.Type<UnitTypeClass>("TANK");
    HouseClass* const azure = world.House("Azure");
    auto tank = world.Make_Unit(type, azure, 6, 3);
    auto stuck = world.Make_Unit(type, azure, 10, 3);
    ASSERT_TRUE(tank && stuck);
    // It means to go somewhere, but nothing moves it.
    if (stuck->IsInLogic) {
        Logic.Remove(stuck.get());
    }
    stuck->BodyFacing.Set_Immediate(DirStruct(0));
    // A friend with a destination counts as moving and is waited for. Without it the tank would be
    // treated as standing and could be asked to scatter, which is another reaction.
    stuck->Destination = &world.Cell(10, 0);

    const Cell goal = world.At(15, 3);
    tank->Assign_Mission(MISSION_MOVE, false);
    tank->Assign_Destination(&world.Cell(15, 3), true);
    tank->Commence();
    int32_t frames = 0;
    while (frames < 2000 && tank->Get_Cell() != goal) {
        world.Logic_Step(1);
        ++frames;
    }
    EXPECT_EQ(tank->Get_Cell(), goal) << "stands at " << tank->Get_Cell().X << "," << tank->Get_Cell().Y;
    // Cleared by hand, as the unit never ran and so never gave the order up itself.
    stuck->Destination = nullptr;
    for (UnitClass* unit : {tank.get(), stuck.get()}) {
        if (unit->IsInLogic) {
            Logic.Remove(unit);
        }
        unit->Remove_From_Map();
    }
}

// Does for the world tests what the fixture's destructor does for the others. It has to be called
// while both units are alive, before the local owners free them, or the logic list and the cells
// would be left with dead pointers.
void Take_Off(UnitClass& a, UnitClass& b)
{
    for (UnitClass* unit : {&a, &b}) {
        if (unit->IsInLogic) {
            Logic.Remove(unit);
        }
        unit->Remove_From_Map();
    }
}

// Two tanks in the near ford, each bound for the cell the other stands on:
// neither moves, so once the wait for the blocker has run out both give up
// close to their goals instead of waiting for each other for ever.
TEST(DriveWorld, TanksBoundForEachOthersCellsStopWaiting)
{
    TestWorld world = TestWorld::From_Text(FORDS);
    ASSERT_TRUE(world.Loaded()) << world.Error();
    Register_Once();
    UnitTypeClass* const type = world.Type<UnitTypeClass>("TANK");
    HouseClass* const azure = world.House("Azure");
    auto west = world.Make_Unit(type, azure, 9, 3);
    auto east = world.Make_Unit(type, azure, 10, 3);
    ASSERT_TRUE(west && east);
    // The two face each other, 0x4000 being east and 0xC000 west, so neither has a turn to make
    // and they block each other from the first frame.
    west->BodyFacing.Set_Immediate(DirStruct(0x4000));
    east->BodyFacing.Set_Immediate(DirStruct(0xC000));
    for (auto [unit, col] : {std::pair{west.get(), 10}, std::pair{east.get(), 9}}) {
        unit->Assign_Mission(MISSION_MOVE, false);
        unit->Assign_Destination(&world.Cell(col, 3), true);
        unit->Commence();
    }
    int32_t frames = 0;
    // Runs until both have dropped their targets. The position isn't tested, because giving up
    // where they stand is the wanted end.
    while (frames < 3000 && (west->Destination != nullptr || east->Destination != nullptr)) {
        world.Logic_Step(1);
        ++frames;
    }
    EXPECT_EQ(west->Destination, nullptr) << "still waits after " << frames << " frames";
    EXPECT_EQ(east->Destination, nullptr) << "still waits after " << frames << " frames";
    Take_Off(*west, *east);
}

// A tank that follows another into its cell shares it for a moment: when the
// first leaves, the cell stays marked for the one still standing in it.
TEST(DriveWorld, ACellSharedByTwoVehiclesStaysMarkedUntilBothLeave)
{
    TestWorld world = TestWorld::From_Text(FORDS);
    ASSERT_TRUE(world.Loaded()) << world.Error();
    Register_Once();
    UnitTypeClass* const type = world.Type<UnitTypeClass>("TANK");
    HouseClass* const azure = world.House("Azure");
    auto first = world.Make_Unit(type, azure, 5, 3);
    auto second = world.Make_Unit(type, azure, 6, 3);
    ASSERT_TRUE(first && second);
    CellClass& shared = world.Cell(5, 3);
    // The second tank leaves its cell's chain before its position is changed, and joins the other
    // chain after, which imitates the moment when both stand in one cell.
    world.Cell(6, 3).Remove_Object(second.get(), false);
    const Coordinate left = second->Coord;
    second->Coord = first->Coord;
    shared.Add_Object(second.get(), false);

    shared.Remove_Object(first.get(), false);
    // The vehicle mark is one bit for the whole cell. Removing a unit may clear it only when no
    // other vehicle is left in the chain, or a third could drive into the tank still there.
    EXPECT_NE(shared.OccupyFlags & OCCUPY_VEHICLE, 0) << "the second tank still stands there";
    shared.Remove_Object(second.get(), false);
    EXPECT_EQ(shared.OccupyFlags & OCCUPY_VEHICLE, 0);

    // Both units go back to the cells their positions name, since taking them off the map will
    // look for them there.
    shared.Add_Object(first.get(), false);
    second->Coord = left;
    world.Cell(6, 3).Add_Object(second.get(), false);
    Take_Off(*first, *second);
}

TEST_F(DriveTest, AShipFollowsTheSameTracksAsADriveVehicle)
{
    // The ship uses the same vehicle type as the tank, so a difference in the samples could come
    // from the locomotor alone.
    DriveFoot* ship = Make("TANK", "Azure", ShipLocomotionClass::ClassID);
    using Sample = std::tuple<int32_t, int32_t, int32_t>;
    std::vector<Sample> seen[2];
    DriveFoot* movers[2] = {Tank, ship};
    for (int32_t i = 0; i < 2; ++i) {
        DriveFoot& foot = *movers[i];
        // The rows differ, 12 and 16, so the two don't meet; track number, index and budget don't
        // depend on where the path lies.
        Put(foot, 2, 12 + 4 * i, 2);
        Set_Path(foot, {2, 2, 1, 0, 0, 7, 6, 6});
        Coordinate goal = foot.Coord;
        goal.X -= 2 * 256;
        goal.Y -= 4 * 256;
        goal.X += 6 * 256;
        foot.Drive().Move_To(goal);
        // Both runs begin on the same frame number, so anything timed by the global counter falls
        // on the same sample in each.
        const int32_t start = GameFrame;
        for (int32_t frame = 0; frame < 120; ++frame) {
            GameFrame = start + frame;
            foot.Locomotor->Process_Movement();
            seen[i].emplace_back(foot.Drive().TrackNumber, foot.Drive().TrackIndex, foot.Drive().SpeedAccum);
        }
        GameFrame = start;
    }
    EXPECT_EQ(seen[0], seen[1]);
    // Two vehicles that stood still would also match. Multiples of 9 are the tracks that go
    // straight on, so another number shows that at least one curve was driven.
    EXPECT_TRUE(std::any_of(seen[0].begin(), seen[0].end(),
                            [](const Sample& s) { return std::get<0>(s) != -1 && std::get<0>(s) % 9 != 0; }))
        << "the path turns";
}

// ---------------------------------------------------------------------------
// Record

// Little-endian bytes built field by field.
struct Bytes {
    std::vector<uint8_t> Data;
    // Puts the lowest byte first whatever the machine's own order: 0x01020304 becomes 04 03 02 01.
    // Returning the object lets the fields be chained in the order of the record.
    Bytes& Word(uint32_t v)
    {
        for (int i = 0; i < 4; ++i) {
            Data.push_back(static_cast<uint8_t>(v >> (8 * i)));
        }
        return *this;
    }
    Bytes& Byte(uint8_t v)
    {
        Data.push_back(v);
        return *this;
    }
    // Written as two words, the low half first: 0.5 has the bits 0x3FE0000000000000 and becomes
    // the word 0 followed by 0x3FE00000.
    Bytes& Double(double v)
    {
        const auto bits = std::bit_cast<uint64_t>(v);
        return Word(uint32_t(bits)).Word(uint32_t(bits >> 32));
    }
};

// A drive record after its class id: key 5, object key 9, then the fields.
Bytes Drive_Record(int32_t track, int32_t index, int32_t slope = 4, uint8_t driving = 1, int32_t blend = 3,
                   int32_t accum = 6)
{
    // The order and width of these calls are the format itself, so a field added to the saved
    // record needs its place here too. The default arguments make a record that loads, which lets
    // a refused case spoil a single value. It comes to 117 bytes in all.
    Bytes b;
    b.Word(5).Word(0).Word(0).Word(9).Word(9).Byte(1).Byte(1).Byte(0).Byte(0).Word(0);
    b.Word(0);                                // the carrier's word
    b.Word(uint32_t(slope)).Word(2);          // slopes
    b.Word(uint32_t(-1)).Word(0).Word(3);     // slope timer
    b.Word(uint32_t(blend));                  // transition length
    b.Word(1000).Word(2000).Word(0);          // Destination
    // The centre of cell (4, 5): 4 * 256 + 128 = 1152 and 5 * 256 + 128 = 1408.
    b.Word(1152).Word(1408).Word(0);          // HeadTo
    b.Word(uint32_t(accum));                  // SpeedAccum
    b.Double(0.5);                            // TargetSpeed
    b.Word(uint32_t(track)).Word(uint32_t(index));
    b.Byte(0).Byte(0).Byte(1).Byte(driving).Byte(0).Byte(1);
    b.Byte(0).Byte(0).Word(0).Word(0);
    b.Byte(0);  // nothing carried
    return b;
}

TEST_F(DriveTest, ARecordReadsFieldByField)
{
    const Bytes good = Drive_Record(1, 54);
    // Four bytes of key, the image and one byte for what is carried. A change of the image size
    // shows up here before the fields are compared.
    ASSERT_EQ(good.Data.size(), 4u + DriveLocomotionClass::IMAGE_SIZE + 1);
    ComPtr<ILocomotion> made;
    made.CreateInstance(DriveLocomotionClass::ClassID);
    auto& drive = static_cast<DriveLocomotionClass&>(*made.Get());
    ComPtr<IPersistStream> persist;
    made->QueryInterface(IID_IPersistStream, persist.Put_Void());
    {
        StreamRef stream(good.Data);
        ASSERT_EQ(persist->Load(stream), S_OK);
    }
    EXPECT_EQ(drive.CurrentSlope, 4);
    EXPECT_EQ(drive.PreviousSlope, 2);
    EXPECT_EQ(drive.SlopeTimer.Duration, 3);
    EXPECT_EQ(drive.Destination, Coordinate(1000, 2000, 0));
    EXPECT_EQ(drive.HeadTo, Coordinate(1152, 1408, 0));
    EXPECT_EQ(drive.SpeedAccum, 6);
    EXPECT_EQ(drive.TargetSpeed, 0.5);
    EXPECT_EQ(drive.TrackNumber, 1);
    EXPECT_EQ(drive.TrackIndex, 54);
    EXPECT_TRUE(drive.WasTurning);
    EXPECT_TRUE(drive.IsDriving);
    EXPECT_TRUE(drive.PiggybackEndAllowed);
    // The record names its object by key 9 and not by address. Announcing the tank under that key
    // and resolving turns the key into a pointer, which the save below needs in order to write it
    // out again.
    SwizzleManager.Here_I_Am(9, static_cast<AbstractClass*>(Tank));
    SwizzleManager.Resolve();

    // Saved again, the same bytes (but the key the save hands out).
    SwizzleManager.Start_Save();
    StreamRef out;
    ASSERT_EQ(persist->Save(out, 0), S_OK);
    std::vector<uint8_t> again = out->Bytes();
    ASSERT_EQ(again.size(), good.Data.size());
    // Past the key and the object's keys.
    EXPECT_TRUE(std::equal(again.begin() + 24, again.end(), good.Data.begin() + 24));

    // Tables are indexed only by what they hold.
    const struct {
        const char* Name;
        Bytes Record;
    } refused[] = {
        {"a track number with no track", Drive_Record(3, 0)},
        {"a track number past the table", Drive_Record(67, 0)},
        {"an index past the track's end", Drive_Record(1, 55)},
        {"a negative index", Drive_Record(1, -1)},
        {"a slope past 20", Drive_Record(-1, 0, 21)},
        {"a flag of 2", Drive_Record(-1, 0, 4, 2)},
        {"a slope change of 4 frames", Drive_Record(-1, 0, 4, 1, 4)},
        {"a budget past any frame's", Drive_Record(-1, 0, 4, 1, 3, DriveLocomotionClass::SPEED_ACCUM_LIMIT + 1)},
    };
    for (const auto& c : refused) {
        // A refused record must leave the locomotor as it was, so a known number is planted and
        // must still be there after the failed load. Track 1 ends at index 54, which the good
        // record uses, so 55 is the first index refused.
        drive.TrackNumber = 7;
        StreamRef stream(c.Record.Data);
        EXPECT_TRUE(FAILED(persist->Load(stream))) << c.Name;
        EXPECT_EQ(drive.TrackNumber, 7) << c.Name;
    }
    // With track -1 the index isn't checked, so even 1000 is accepted.
    StreamRef no_track(Drive_Record(-1, 1000).Data);
    EXPECT_EQ(persist->Load(no_track), S_OK) << "no track: the index is never used";
    SwizzleManager.Resolve();
}

// Holds the list of hooks that still have no code behind them. Whoever fills the row or adds
// another open one has to change the expectation here as well. The sizes are asserted first, since
// the loop reads both lists with one index.
TEST(DriveRowsTest, RowsLeftForLaterWorkNameTheirOwners)
{
    const std::vector<RowOwner> expected = {
        {"Spawn_Controls", "Aircraft II, rocket locomotor, kamikaze tracker, spawn manager"},
    };
    const std::vector<RowOwner> missing = Drive_Missing_Rows();
    ASSERT_EQ(missing.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_STREQ(missing[i].Row, expected[i].Row);
        EXPECT_STREQ(missing[i].Owner, expected[i].Owner);
    }
}

}  // namespace
