// A vehicle's per-frame logic: the effects acting on it, tube travel, the
// foot logic, then firing, rotation and its own small steps.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "ai/house.h"
#include "app/globals.h"
#include "foundation/countdown.h"
#include "foundation/dir_struct.h"
#include "foundation/fast_math.h"
#include "foundation/map_constants.h"
#include "locomotion/drive_rows.h"
#include "locomotion/tube.h"
#include "map/cell.h"
#include "map/cell_step.h"
#include "map/map.h"
#include "objects/core/radio_message_type.h"
#include "objects/effects/anim.h"
#include "objects/units/building.h"
#include "objects/units/unit.h"
#include "objects/units/unit_ai_rows.h"
#include "rules/rules.h"
#include "rules/unit_type.h"
#include "rules/weapon_type.h"
#include "scenario/scenario.h"

// Carries a vehicle through one game frame, with UnitClass::AI as the entry. The temporal hook,
// the death count and tube travel come first, and each of them can end the frame before the common
// foot logic runs. After that come sinking, firing, rotation and the smaller steps. Firing and
// rotation share the target, the two facings and VehicleFlagA, which holds whether the turret is
// still turning. Steps carried out elsewhere are called through UnitAIRows, and each entry is
// tested for null before its call.
UnitAIStepRows UnitAIRows;

std::vector<RowOwner> Unit_AI_Missing_Rows()
{
    constexpr const char* SPAWNS = "Aircraft II, rocket locomotor, kamikaze tracker, spawn manager";
    constexpr const char* TEAMS = "Teams and team script actions 0–29";
    constexpr const char* HARVESTING = "Harvesting and deploying, building capture, crate pick-up";
    std::vector<RowOwner> list;
    LIST_MISSING_ROW(list, UnitAIRows, Spawn_Update, SPAWNS);
    LIST_MISSING_ROW(list, UnitAIRows, Team_Leaving, TEAMS);
    LIST_MISSING_ROW(list, UnitAIRows, Clear_Refinery_Dock, HARVESTING);
    return list;
}

namespace {

constexpr int32_t CLOAKED = 2;
constexpr int32_t CELL_LEPTONS = 256;
// Game frames in a minute of the type's DeployTime.
constexpr double MINUTE_FRAMES = 900.0;
// A sinking vehicle goes down this far a frame and is gone below the floor.
constexpr int32_t SINK_STEP = 5;
constexpr int32_t SINK_FLOOR = -400;
constexpr int32_t WAKE_SPREAD = 170;
constexpr uint32_t ANIM_FLAGS = 0x600;
constexpr int32_t TURRET_SPIN_STEP = 8;
// A visceroid attacking in 8-way direction d shows this stage.
constexpr int32_t VISCEROID_ATTACK_STAGES[8] = {100, 105, 110, 115, 120, 125, 90, 95};
constexpr int32_t VISCEROID_ATTACK_RATE = 5;

// The nearest of the eight ways.
int32_t Facing8(DirStruct dir)
{
    // Adding 0x1000, half of one eighth, rounds to the nearest way instead of cutting down. The
    // mask brings the top of the circle back to 0: 0xF800 + 0x1000 = 0x10800, shifted gives 8,
    // masked gives 0.
    return ((dir.Get_Raw() + 0x1000) >> 13) & 7;
}

// The direction's angle as the tube and the drawing convert it.
double Direction_Radians(DirStruct dir)
{
    // Raw 0 comes out at about a quarter circle, so cosine is 0 and sine 1, and a step lowers Y.
    // Raw 16384 comes out near 0, so a step raises X.
    return (double(dir.Get_Raw()) - 16383.0) * (-2.0 * 3.141592653589793 / 65536.0);
}

Coordinate Cell_Centre_Of(const Cell& cell)
{
    // Cell 3 gives 3 * 256 + 128 = 896. Z is left at 0, so a caller that needs a height must set
    // it.
    return Coordinate(cell.X * CELL_LEPTONS + CELL_LEPTONS / 2, cell.Y * CELL_LEPTONS + CELL_LEPTONS / 2, 0);
}

bool Is_Moving(const FootClass& foot)
{
    // A foot object without a locomotor counts as standing still.
    return foot.Locomotor && foot.Locomotor->Is_Moving();
}

// From the vehicle's centre to the target's, as Direction_To does it.
DirStruct Direction_Toward(const UnitClass& unit, const AbstractClass& target)
{
    DirStruct dir;
    Coord_Direction(dir, unit.Center_Coord(), target.Center_Coord());
    return dir;
}

void Restart_Stage(StageClass& stage, int32_t at, int32_t rate)
{
    // The timer is started again along with the rate, so time left over from the former run does
    // not shorten the first stage of the new one.
    stage.Stage = at;
    stage.StageRate = rate;
    stage.StageTimer.Start(rate);
}

}  // namespace

FootClass* Unit_Next_Follower(const FootClass& unit)
{
    const auto* vehicle = dynamic_cast<const UnitClass*>(&unit);
    // Null has two meanings here: the object is no vehicle, or the vehicle has nothing linked.
    return vehicle != nullptr ? vehicle->LinkedUnit : nullptr;
}

bool Unit_Is_Follower(const FootClass& unit)
{
    const auto* vehicle = dynamic_cast<const UnitClass*>(&unit);
    return vehicle != nullptr && vehicle->IsLinked;
}

bool Unit_Is_Unloading(const FootClass& unit)
{
    const auto* vehicle = dynamic_cast<const UnitClass*>(&unit);
    return vehicle != nullptr && vehicle->IsDumping;
}

Coordinate Unit_Infantry_Aim(const FootClass&, AbstractClass& infantry)
{
    return infantry.Target_Coord(false);
}

// The order of the steps matters. Each Un_Init in here is followed at once by a return, because no
// later step may work on a vehicle that has been taken out of the game.
void UnitClass::AI()
{
    if (UnitAIRows.Temporal_Steps != nullptr && UnitAIRows.Temporal_Steps(*this)) {
        return;
    }

    // A vehicle with death frames counts them out, then goes.
    if (DeathCounter != -1) {
        // The test uses the value before the increment. With a MaxDeathCounter of 10 and a count
        // from 0, ten frames pass and the eleventh removes the vehicle. Until then the rest of the
        // frame still runs.
        const int32_t before = DeathCounter++;
        if (Type == nullptr || before >= Type->MaxDeathCounter) {
            Destruction_Effects();
            Mark(MARK_UP);
            Un_Init();
            return;
        }
    }

    // Inside a tube this replaces the whole frame: no mission starts, nothing fires and
    // FiringFrame does not count down.
    if (TubeIndex >= 0) {
        Follow_Tube();
        Update_Radar(false);
        return;
    }

    // Counts down to -1 and stays there.
    FiringFrame = std::max(FiringFrame - 1, -1);

    // A vehicle already hunting or unloading is not asked, so its running attempt is not started
    // over. The hunt mission is what looks for the spot and deploys.
    if (Type != nullptr && Type->DeploysInto != nullptr && Mission != MISSION_HUNT && Mission != MISSION_UNLOAD &&
        UnitAIRows.Wants_Base_Deploy != nullptr && UnitAIRows.Wants_Base_Deploy(*this)) {
        Assign_Mission(MISSION_HUNT, false);
    }

    // Stands before the foot logic so that a mission assigned just above can begin in this same
    // frame.
    if (Ready_To_Commence()) {
        Commence();
    }

    FootClass::AI();

    if (Type != nullptr && Type->CanDisguise && !Type->PermaDisguise) {
        Disguise_AI();
    }

    if (IsSinking) {
        // At 5 a frame from height 0, the vehicle reaches -400 on the 80th frame and is still
        // there; the 81st takes it to -405 and removes it.
        Coord.Z -= SINK_STEP;
        const int32_t height = Get_Height();
        if (height < SINK_FLOOR) {
            // Nobody sank it: no kill is credited.
            Record_Kill(nullptr);
            Un_Init();
            return;
        }
        if (GameFrame % 4 == 0 && Rules != nullptr && Rules->Wake != nullptr) {
            // The two draws are separate statements because C++ leaves the order of evaluation of
            // arguments open. Here dy always takes the first number, so the same seed gives the
            // same place.
            const int32_t dy = Scen->RandomNumber(-WAKE_SPREAD, WAKE_SPREAD);
            const int32_t dx = Scen->RandomNumber(-WAKE_SPREAD, WAKE_SPREAD);
            // Taking the negative height off Z puts the wake back at the surface above the sinking
            // vehicle.
            const Coordinate at(Coord.X + dx, Coord.Y + dy, Coord.Z - height);
            new AnimClass(Rules->Wake, at, 0, 1, ANIM_FLAGS, 0);
        }
    }

    // The foot logic above may have taken the vehicle out of play, so this is asked again before
    // anything else is done with it.
    if (!IsActive) {
        return;
    }
    if (Mission != MISSION_HARVEST) {
        IsHarvesting = false;
    }
    // Firing goes first because it may drop the target. Rotation then sees that in the same frame
    // and can already bring the turret back.
    Firing_AI();
    Rotation_AI();

    // Reinforcements that exit go once they are off the playable area.
    if (Mission == MISSION_GUARD && IsLeaving && !TheMap.In_Map_Coord(Coord)) {
        // The team is told while the vehicle is still whole; Stop and Un_Init come after.
        if (Team != nullptr && UnitAIRows.Team_Leaving != nullptr) {
            UnitAIRows.Team_Leaving(*this);
        }
        Stop();
        Un_Init();
        return;
    }

    if (Type != nullptr && (Type->SmallVisceroid || Type->LargeVisceroid)) {
        Visceroid_AI();
    }
    Fire_Delay_AI();

    // The ramp closes once nobody is coming aboard.
    if (Type != nullptr && Type->Passengers > 0 && !TransitionA.Is_Idle() && Mission != MISSION_UNLOAD &&
        Transmit_To_Contact(RADIO_VEHICLE_NOTICE) != RADIO_ROGER) {
        // DeployTime is in minutes, so 0.05 gives 45 frames. The radio message stands last in the
        // condition, so it is sent only when a ramp is out of its idle state and the vehicle is
        // not unloading.
        TransitionA.Start_Reverse(Type->DeployTime * MINUTE_FRAMES);
    }

    // Gives a mission assigned by the steps above, such as unloading in order to fire, a chance to
    // start without waiting for the next frame.
    if (Ready_To_Commence()) {
        Commence();
    }

    if (CloakState == CLOAKED && FlagHouse != -1) {
        Do_Uncloak(false);
    }

    if (GameFrame % 16 == 0) {
        Auto_Repair();
    }

    // The wait is strictly more than 300 frames past MissionStartFrame, a third of a minute at 900
    // frames, and a vehicle on the move is left alone.
    if (Type != nullptr && Type->Harvester && Owner != nullptr && !Owner->Is_Human_Control() &&
        GameFrame - MissionStartFrame > 300 && !Is_Moving(*this) && UnitAIRows.Clear_Refinery_Dock != nullptr) {
        UnitAIRows.Clear_Refinery_Dock(*this);
    }
}

void UnitClass::Auto_Repair()
{
    if (Type == nullptr || Owner == nullptr || UnitAIRows.Find_Repair_Depot == nullptr) {
        return;
    }
    // Only an idle, damaged computer vehicle goes. A queued mission means that other orders are
    // already waiting, and they come first.
    if ((Mission != MISSION_GUARD && Mission != MISSION_AREA_GUARD) || Owner->Is_Human_Control() ||
        MissionQueue != MISSION_NONE || Strength >= Type->Strength) {
        return;
    }
    // On plain guard an ArchiveTarget keeps the vehicle from leaving; on area guard it may go in
    // spite of one.
    if (ArchiveTarget != nullptr && Mission != MISSION_AREA_GUARD) {
        return;
    }
    if (Type->Harvester || Type->Weeder) {
        return;
    }
    BuildingClass* const depot = UnitAIRows.Find_Repair_Depot(*this);
    if (depot == nullptr) {
        return;
    }
    // Notes the cell it leaves from. An area guard that already has an ArchiveTarget keeps the old
    // one.
    if (ArchiveTarget == nullptr) {
        ArchiveTarget = Get_Cell_Ptr();
    }
    Assign_Mission(MISSION_ENTER, false);
    // Without a target Firing_AI returns at once, so the vehicle does not go on fighting on its
    // way to the depot.
    Assign_Target(nullptr);
    Assign_Destination(depot, true);
}

// AuxCoord is the cell centre being driven to and TubeStep the index of the direction that led
// there. Both are read as found, so they must be set before TubeIndex is. While directions remain
// the vehicle moves; after the last one it tries to come out at the exit cell, frame by frame.
void UnitClass::Follow_Tube()
{
    if (TubeIndex < 0 || TubeIndex >= Tubes.Count() || Tubes[TubeIndex] == nullptr) {
        // No such tube: the travel ends where the vehicle is.
        TubeIndex = -1;
        Mark(MARK_DOWN);
        return;
    }
    const TubeClass& tube = *Tubes[TubeIndex];
    // A record may lack its end mark: no step past its count is read.
    const int32_t count = std::clamp(tube.DirCount, 0, TubeClass::MAX_DIRECTIONS);
    // An entry outside 0 to 7 ends the path just as the end mark does.
    const auto direction_at = [&](int32_t step) {
        if (step < 0 || step >= count) {
            return DIRECTION_END;
        }
        const int32_t dir = tube.Directions[step];
        return dir >= 0 && dir < 8 ? dir : DIRECTION_END;
    };

    if (direction_at(TubeStep) != DIRECTION_END) {
        const int32_t speed = int32_t(Type_Speed() * 1.5);
        // The climb is spread evenly over the steps: a difference of 400 over 4 steps gives 100
        // each, and a remainder is dropped. The count cannot be 0 here, since a real direction was
        // found at a step below it.
        const int32_t rise =
            (TheMap.Get_Height_At(Cell_Centre_Of(tube.ExitCell)) - TheMap.Get_Height_At(Cell_Centre_Of(tube.EnterCell))) /
            count;
        const auto move_toward_head = [&]() {
            DirStruct dir;
            Coord_Direction(dir, Coord, AuxCoord);
            const double radians = Direction_Radians(dir);
            // Z is copied unchanged. Height changes only on arrival, when the vehicle is set on
            // AuxCoord.
            Coordinate to = Coord;
            to.X += int32_t(Fast_Cos(radians) * speed);
            to.Y -= int32_t(Fast_Sin(radians) * speed);
            Set_Coord(to);
        };
        Coordinate apart;
        Coord_Difference(apart, AuxCoord, Coord);
        // A rest no longer than one step counts as arrival, so the vehicle does not overshoot. At
        // speed 19 with 40 leptons to go it moves to 21, then to 2, and the next frame arrives.
        if (Coord_Length_2D(apart) > speed) {
            move_toward_head();
            return;
        }
        ++TubeStep;
        // Setting the exact centre keeps the rounding of the sine steps from adding up along the
        // tube.
        Set_Coord(AuxCoord);
        const int32_t next = direction_at(TubeStep);
        if (next != DIRECTION_END) {
            const Cell head = Adjacent_Cell(Cell_Of(AuxCoord), next);
            const int32_t z = AuxCoord.Z + rise;
            AuxCoord = Cell_Centre_Of(head);
            AuxCoord.Z = z;
        }
        move_toward_head();
        return;
    }

    CellClass* const exit = TheMap[tube.ExitCell];
    if (exit == nullptr) {
        return;
    }
    // An object on the exit cell holds the vehicle inside; it comes out only onto an empty cell.
    if (exit->FirstObject == nullptr) {
        Set_Coord(exit->Center_Coord());
        // Cleared before the calls below, so they deal with a vehicle that has left the tube, and
        // the next frame runs AI in full again.
        TubeIndex = -1;
        Mark(MARK_DOWN);
        // A vehicle ordered to this very cell would stay on it and block the next one coming out,
        // so it is sent on.
        if (Destination == exit) {
            Scatter(Coordinate(), true, true);
        }
        Per_Cell_Process(2);
        Set_Speed(1.0);
        if (TubeClass* const next = exit->Get_Tube()) {
            DirStruct face;
            // One of eight ways becomes one of 256 facings: 2 gives 64.
            face.Set_Facing(next->EnterFace * 32);
            BodyFacing.Set_Immediate(face);
        }
        return;
    }
    // The way out is taken: whoever stands there is asked to move on.
    for (ObjectClass* object = exit->FirstObject; object != nullptr;) {
        // Read before Scatter, which may move the object and change its link.
        ObjectClass* const next = object->Next;
        const RTTIType kind = object->Get_RTTI();
        const auto* foot = dynamic_cast<const FootClass*>(object);
        if ((kind == RTTI_UNIT || kind == RTTI_INFANTRY) && foot != nullptr && !Is_Moving(*foot)) {
            object->Scatter(Coordinate(), true, true);
        }
        object = next;
    }
    // TubeIndex stays set, so the next frame tries the exit again.
    Set_Speed(0.0);
}

void UnitClass::Firing_AI()
{
    if (Target == nullptr || !Has_Current_Weapon()) {
        return;
    }
    const int32_t index = Get_Weapon_Index(Target);
    const FireError error = Can_Fire(Target, index, true);
    // A vehicle that deploys to fire need not face its target first, so a wrong facing is as good
    // as ready here.
    if ((error == FIRE_OK || error == FIRE_FACING) && Should_Deploy_To_Fire()) {
        Assign_Mission(MISSION_UNLOAD, false);
        return;
    }
    switch (error) {
    case FIRE_OK:
        if (Type != nullptr && (Type->SmallVisceroid || Type->LargeVisceroid)) {
            // A target in direction 2 starts at stage 110 and one in direction 6 at 90. Each run
            // is five stages long at rate 5.
            Restart_Stage(*this, VISCEROID_ATTACK_STAGES[Facing8(Direction_Toward(*this, *Target))],
                          VISCEROID_ATTACK_RATE);
        }
        Fire_At(Target, index);
        break;
    case FIRE_FACING: {
        const DirStruct to = Direction_Toward(*this, *Target);
        // With a turret the body is left alone. Without one the body turns only while standing
        // with no destination, because a moving vehicle's facing belongs to its drive. FacingC
        // then follows the body so that the two agree.
        if (Has_Turret()) {
            FacingC.Set_Target(to);
        } else if (Destination == nullptr && !Is_Moving(*this)) {
            BodyFacing.Set_Target(to);
            FacingC.Set_Target(BodyFacing.Desired());
        }
        break;
    }
    case FIRE_ILLEGAL:
        // A repair weapon stays on a damaged vehicle it cannot fix yet.
        if (Combat_Damage(-1) < 0 && Target->Get_RTTI() == RTTI_UNIT &&
            static_cast<ObjectClass*>(Target)->Health_Ratio() < 1.0) {
            break;
        }
        // Keeping such a target would bring the same refusal every frame.
        Assign_Target(nullptr);
        break;
    case FIRE_CANT:
        if (SpawnManager != nullptr && UnitAIRows.Spawn_Update != nullptr) {
            UnitAIRows.Spawn_Update(*this);
        }
        break;
    case FIRE_CLOAKED:
        Do_Uncloak(false);
        break;
    // Other answers keep the target, so the shot is tried again next frame.
    default:
        break;
    }
}

void UnitClass::Rotation_AI()
{
    const bool turret = Has_Turret();
    const WeaponStruct* const record = Get_Weapon_Slot();
    // VehicleFlagA still holds the last frame's answer here: while the turret was turning then,
    // its aim is not renewed in this block.
    if (Target != nullptr && !VehicleFlagA) {
        const DirStruct to = Direction_Toward(*this, *Target);
        if (turret) {
            if (Is_Armed_Record(record) && !record->Weapon->OmniFire) {
                // A locked turret is kept in line with the body even while there is a target.
                FacingC.Set_Target(record->TurretLocked ? BodyFacing.Current() : to);
            }
        } else if (Type != nullptr && Type->SpeedType == SPEED_TRACK && Destination == nullptr && !Is_Moving(*this) &&
                   BodyFacing.Current() == to) {
            // Ends a turn that is passing over the target's direction.
            BodyFacing.Set_Target(to);
        }
    }

    if (Type != nullptr && Type->TurretSpins) {
        DirStruct spun;
        // Rounds the raw angle to one of 256 facings and adds 8, so a full turn takes 32 frames.
        spun.Set_Facing(((FacingC.Current().Get_Raw() + 0x80) >> 8) + TURRET_SPIN_STEP);
        FacingC.Set_Immediate(spun);
    } else {
        // Worked out afresh each frame. A turret at rest with no target swings towards the
        // destination, or back in line with the body when there is none or the weapon locks it.
        VehicleFlagA = false;
        if (turret) {
            if (FacingC.Is_Turning()) {
                VehicleFlagA = true;
            } else if (Target == nullptr) {
                const bool locked = record != nullptr && record->TurretLocked;
                if (Destination != nullptr && !locked) {
                    FacingC.Set_Target(Direction_Toward(*this, *Destination));
                } else {
                    FacingC.Set_Target(BodyFacing.Current());
                }
            }
        }
    }
    if (turret) {
        // Asked after the aims above are set, so a turn begun in this frame already counts.
        IsTurretTurning = FacingC.Is_Turning() ? 1 : 0;
    }
}

void UnitClass::Visceroid_AI()
{
    // The stage cycle: idle runs of 30 and attack runs of 5 restart at a
    // random idle run.
    if (Stage > 89 ? Stage % 5 == 4 : Stage % 30 == 29) {
        // Stage 59 ends an idle run and 114 ends the attack run begun at 110. Both go on at 0, 30
        // or 60.
        Restart_Stage(*this, Scen->RandomNumber(0, 2) * 30, 1);
    } else if (Stage > 89) {
        // An attack run in progress plays out before the visceroid looks for a partner or wanders.
        return;
    }
    if (Is_Moving(*this)) {
        return;
    }

    const Cell here = Get_Cell();
    if (Type != nullptr && Type->SmallVisceroid) {
        for (int32_t dir = 0; dir < 8; ++dir) {
            CellClass* const cell = TheMap[Adjacent_Cell(here, dir)];
            // Only the first object of a neighbouring cell is looked at.
            ObjectClass* const first = cell != nullptr ? cell->FirstObject : nullptr;
            UnitClass* const partner = dynamic_cast<UnitClass*>(first);
            if (partner == nullptr || partner->Type == nullptr || !partner->Type->SmallVisceroid) {
                continue;
            }
            // A free partner is called over while this one waits. A busy partner is not disturbed,
            // but this one still stays where it is.
            if (partner->Destination == nullptr && partner->Target == nullptr) {
                partner->Assign_Destination(this, true);
                WanderFacing = -1;
            }
            return;
        }
    }

    if (Destination != nullptr || Target != nullptr) {
        return;
    }
    // Keeps its heading from call to call, with one chance in three of drawing a new one.
    if (WanderFacing == -1 || Scen->RandomNumber(0, 2) == 0) {
        WanderFacing = Scen->RandomNumber(0, 7);
    }
    CellClass* const cell = TheMap[Adjacent_Cell(here, WanderFacing)];
    if (cell != nullptr && Can_Enter_Cell(cell, WanderFacing, -1, 0, 1) == 0) {
        Assign_Destination(cell, true);
    } else {
        // The way is blocked, so the next call is sure to draw a new heading.
        WanderFacing = -1;
    }
}
