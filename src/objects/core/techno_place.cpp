// A techno put on the map and taken off it, its replies to radio messages,
// first discovery and selection, the shroud gap, reloading, production time
// and firing points.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "ai/house.h"
#include "audio/audio_handle.h"
#include "display/mouse.h"
#include "display/screen_rows.h"
#include "graphics/voxel/vox_lib.h"
#include "foundation/matrix3d.h"
#include "foundation/saturate.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/map.h"
#include "map/map_rows.h"
#include "objects/core/object_rows.h"
#include "objects/core/radio_message_type.h"
#include "objects/core/rtti.h"
#include "objects/core/target.h"
#include "objects/core/techno.h"
#include "objects/core/techno_damage.h"
#include "objects/core/techno_sight_rows.h"
#include "rules/aircraft_type.h"
#include "rules/building_type.h"
#include "rules/rules.h"
#include "scenario/t_event.h"
#include "scenario/tag.h"

namespace {

// Per_Cell_Process: the techno settled in a new cell.
constexpr int32_t CELL_SETTLED = 2;
// The barrel rests level, then turns to the type's FireAngle.
constexpr int32_t BARREL_LEVEL = 0x4000;
// Deeper than this below the ground, damage smoke goes out.
constexpr int32_t SMOKE_DEPTH = -10;
// The damage smoke among EffectPointers.
constexpr int32_t DAMAGE_SMOKE = 3;

// Does nothing without a tag or while the entry is null, so callers need not check either. The
// last argument is null because these events name no second object.
void Spring(TechnoClass& techno, int32_t event)
{
    if (techno.AttachedTag != nullptr && ObjectRows.Spring_Event != nullptr) {
        ObjectRows.Spring_Event(*techno.AttachedTag, event, techno, nullptr);
    }
}

// The techno's threat goes to (or leaves) the other houses' records of its
// cell.
void Notify_Threat(TechnoClass& techno, int32_t amount)
{
    // The amount is signed: placing adds the threat and removal passes it negated. It is booked on
    // the cell the techno stands on at the call, so removal has to call this before the techno
    // loses its place.
    CellClass* cell = techno.Get_Cell_Ptr();
    if (cell != nullptr && techno.Owner != nullptr) {
        cell->Notify_Houses(techno.Owner->ID, amount);
    }
}

// A facing as one of 32 directions from the view's right, in radians.
double Facing_Angle(DirStruct facing)
{
    // Adding 1 before the last shift rounds to the nearest of 32 directions, and the modulo wraps
    // the top back to 0. A raw 0x4000 gives 16, then 8, then 0 and an angle of 0; a raw 0 gives -8
    // and an angle of pi/2.
    const int32_t direction = (((facing.Get_Raw() >> 10) + 1) >> 1) % 32 - 8;
    return direction * -std::numbers::pi / 16.0;
}

// The turret's place and turn: the locomotor's drawing matrix (the turret
// then turns against the body) or none, moved forward by TurretOffset.
Matrix3D Turret_Matrix(const TechnoClass& techno)
{
    Matrix3D matrix;
    matrix.Make_Identity();
    DirStruct facing = techno.Turret_Facing();
    if (techno.IsFoot && TechnoSightRows.Locomotor_Matrix != nullptr &&
        TechnoSightRows.Locomotor_Matrix(techno, matrix)) {
        facing = facing - techno.BodyFacing.Current();
    }
    const TechnoTypeClass* const type = techno.Techno_Type_Class();
    // The move comes before the turn, so the offset runs along the body and the turret pivots
    // about that point. The other way round, the pivot would swing with the turret.
    matrix.Translate_X(float(type != nullptr ? type->TurretOffset : 0));
    matrix.Rotate_Z(float(Facing_Angle(facing)));
    return matrix;
}

// The matrix's origin, truncated, from the techno's coordinate.
Coordinate Offset_By(const TechnoClass& techno, const Matrix3D& matrix)
{
    // The conversion drops the fraction towards zero on both sides of the origin: 12.9 becomes 12
    // and -12.9 becomes -12.
    const Vector3 origin = matrix.Transform_Point(Vector3(0.0f, 0.0f, 0.0f));
    return Coordinate(techno.Coord.X + int32_t(origin.X), techno.Coord.Y + int32_t(origin.Y),
                      techno.Coord.Z + int32_t(origin.Z));
}

// One step of the gap over the local player's map: +1 opens, -1 closes.
void Gap_Step(TechnoClass& techno, int32_t step)
{
    const int32_t radius = techno.GapRadius;
    const Cell centre = MapClass::Sight_Center(techno.Center_Coord());
    // Used below without a null check: Create_Gap and Remove_Gap, which call this, return first
    // when there is no local player.
    HouseClass* const player = PlayerPtr;
    const bool immune = TechnoSightRows.Player_Gap_Immune != nullptr && TechnoSightRows.Player_Gap_Immune();
    // The map is hidden only from a player who neither controls nor is allied with the owner and
    // is not immune. In the other cases the cells just count the gap in AlliedGapCount.
    const bool hides = techno.Owner != nullptr && !techno.Owner->Is_Player_Control() && !techno.Owner->Is_Ally(player) &&
                       !immune;
    // The comparison is strict: with a radius of 2 the limit is 9, so a cell at (2,2) with 8 is
    // covered and one at (3,0) with 9 is not. The loops reach a little further than the circle,
    // and this test alone decides.
    const int32_t limit = (radius + 1) * (radius + 1);
    for (int32_t dy = -radius - 2; dy <= radius + 1; ++dy) {
        for (int32_t dx = -radius - 2; dx <= radius + 1; ++dx) {
            if (dx * dx + dy * dy >= limit) {
                continue;
            }
            Cell position = centre;
            position += Cell(dx, dy);
            // The shared null cell stands for every cell off the map.
            if (!TheMap.In_Map(position)) {
                continue;
            }
            CellClass& cell = *TheMap[position];
            if (!hides) {
                cell.AlliedGapCount += step;
                continue;
            }
            if (step > 0) {
                if (cell.GapCount == 0) {
                    cell.GapCount = 1;
                }
                cell.Shroud_Count_Up();
                if (cell.GapCount > 0) {
                    // While CELL_SEEN is clear, Per_Cell_Process does not discover a techno that
                    // settles in this cell.
                    cell.Flags &= ~(CELL_MAPPED | CELL_SEEN);
                }
            } else {
                // Keeps the count from going below 0.
                if (cell.GapCount > 0) {
                    --cell.GapCount;
                }
                cell.Shroud_Count_Down();
            }
        }
    }
    // Cleared on every step, whether the gap opens or closes and whether or not it hides anything
    // from the player.
    player->IsMapRevealed = false;
    if (MapRows.Radar_Refresh_Image != nullptr) {
        MapRows.Radar_Refresh_Image();
    }
    GameMap.Flag_To_Redraw(2);
}

}  // namespace

// Adds no round, and does nothing when the ammunition is already full.
void Techno_Reset_Reload(TechnoClass& techno)
{
    techno.Start_Reload_Countdown();
}

// Asks only whether the type can make a gap, not whether one is open now.
bool Techno_Area_Effect(TechnoClass& techno)
{
    const TechnoTypeClass* const type = techno.Techno_Type_Class();
    return type != nullptr && type->GapGenerator;
}

// May be repeated: a gap that is already open is left as it is.
void Techno_Apply_Area_Effect(TechnoClass& techno)
{
    techno.Create_Gap();
}

// Does nothing when no gap is open.
void Techno_Retract_Area_Effect(TechnoClass& techno)
{
    techno.Remove_Gap();
}

// Takes back what Place_On_Map set up. The base call stands last because sight, gap, threat and
// radar all work from the techno's present place. One in limbo or without a type has nothing to
// take back and goes straight to the base.
bool TechnoClass::Remove_From_Map()
{
    TechnoTypeClass* const type = Techno_Type_Class();
    if (InLimbo || type == nullptr) {
        return RadioClass::Remove_From_Map();
    }
    if (type->RevealToAll) {
        Unreveal_Remembered(false, 0, true, PlayerPtr);
    } else {
        Unreveal_Remembered(false, 0, false, nullptr);
    }
    // Recalculates only a ring around the edge of the old sight: for a range of 8, from 5 to 11.
    TheMap.Recalc_Shroud_Ring(Center_Coord(), LastSightRange - 3, LastSightRange + 3, false);
    if (type->GapGenerator) {
        Remove_Gap();
    }
    if (Owner != nullptr && TechnoSightRows.Object_Removed != nullptr) {
        TechnoSightRows.Object_Removed(*Owner, *this);
    }
    if (Threat_Posed() > 0) {
        // The recorded amount is taken back, not the present Threat_Posed, which may have changed
        // since the techno was placed.
        Notify_Threat(*this, -ThreatContribution);
        ThreatContribution = 0;
    }
    if (IsRadarTracked) {
        Radar_Remove();
    }
    // The sound is stopped before the flags return to their resting state, so no turning sound
    // outlasts the techno's time on the map.
    AudioHandle_Stop(TurretSound);
    TurretSoundIdle = 1;
    IsTurretTurning = 0;
    return RadioClass::Remove_From_Map();
}

bool TechnoClass::Place_On_Map(const Coordinate& coord, int32_t facing)
{
    // Judged from the coordinate passed in. A techno placed outside the local area gets its sight
    // later, when Per_Cell_Process finds it inside.
    IsSightEnabled = TheMap.In_Local_Area(Cell_Of(coord), true);
    if (!RadioClass::Place_On_Map(coord, facing)) {
        return false;
    }
    // An inactive techno counts as placed but gets no sight, threat, facing or mission.
    if (!IsActive) {
        return true;
    }
    Reveal_Remembered(false, 0, false, nullptr);
    // The inner bound is 0 because the whole disc is new here; removal needs only the ring around
    // the edge.
    TheMap.Recalc_Shroud_Ring(Center_Coord(), 0, LastSightRange + 3, false);
    if (Owner != nullptr && TechnoSightRows.Object_Added != nullptr) {
        TechnoSightRows.Object_Added(*Owner, *this, false);
    }
    // Only the low eight bits count, and they become the high byte of the direction: 64 gives
    // 0x4000, and 256 wraps to 0.
    BodyFacing.Set_Immediate(DirStruct((facing & 0xFF) << 8));
    BarrelFacing.Set_Immediate(DirStruct(BARREL_LEVEL));
    const TechnoTypeClass* const type = Techno_Type_Class();
    if (type != nullptr) {
        // One step of FireAngle is 256 raw units, so an angle of 10 aims at 0x3600. Set_Target
        // lets the barrel turn there from level instead of jumping.
        BarrelFacing.Set_Target(DirStruct(BARREL_LEVEL - type->FireAngle * 256));
    }
    TurretSoundIdle = 1;
    IsTurretTurning = 0;
    // A locomotor moving infantry reads IsUnlimboing while this runs.
    IsUnlimboing = Get_RTTI() == RTTI_INFANTRY;
    Enter_Idle_Mode(true, true);
    IsUnlimboing = false;
    // Asked after Enter_Idle_Mode, so a mission queued there can begin within this call.
    if (Ready_To_Commence()) {
        Commence();
    }
    LastSightHeight = int8_t(Sight_Height_Step(Coord));
    if (!TheMap.In_Local_Area(Get_Cell(), true)) {
        IsDiscoveredByPlayer = false;
    }
    if (Get_Cell_Ptr() != nullptr) {
        // The amount is stored before it is announced, because removal subtracts the stored value.
        ThreatContribution = Threat_Posed();
        Notify_Threat(*this, ThreatContribution);
    }
    // While the entry is null, the radar record keeps its former values.
    if (TechnoSightRows.Radar_Pixel != nullptr) {
        Point2D pixel;
        TechnoSightRows.Radar_Pixel(Coord, false, pixel);
        RadarRecordX = pixel.X;
        RadarRecordY = pixel.Y;
    }
    // -1 means not yet set. The first placing with an owner fixes the side, and a later placing
    // under another owner leaves it alone.
    if (OriginalSide == -1 && Owner != nullptr) {
        OriginalSide = Owner->SideIndex;
    }
    return true;
}

void TechnoClass::Per_Cell_Process(int32_t kind)
{
    if (kind != CELL_SETTLED) {
        return;
    }
    if (TemporalImUsing != nullptr && TechnoSightRows.Temporal_Cell_Entered != nullptr) {
        TechnoSightRows.Temporal_Cell_Entered(*this);
    }
    Enter_Cloak_Field();
    Spring(*this, EVENT_NEAR_WAYPOINT);
    // Sight is only ever switched on here; leaving the local area does not switch it off.
    if (!IsSightEnabled && TheMap.In_Local_Area(Get_Cell(), true)) {
        IsSightEnabled = true;
    }
    CellClass* const cell = Get_Cell_Ptr();
    // A techno that moves into a cell the player has already seen is discovered at once.
    if (!IsDiscoveredByPlayer && cell != nullptr && (cell->Flags & CELL_SEEN) != 0) {
        Revealed(PlayerPtr);
    }
}

// A case that returns has answered for good, while one that breaks passes the message on to the
// base. The sender is null when the radio partner is not a techno.
int32_t TechnoClass::Receive_Message(RadioClass* from, int32_t message, int32_t& parameter)
{
    TechnoClass* const sender = dynamic_cast<TechnoClass*>(from);
    switch (message) {
    case RADIO_GOODBYE:
        // When both sides are docked, the docking is undone first; the base then handles the
        // farewell itself.
        if (IsDockedA && sender != nullptr && sender->IsDockedA) {
            Transmit_To(RADIO_DROPPED_OFF, sender);
        }
        break;
    case RADIO_STAND_BY:
    case RADIO_MOVE_AWAY:
    case RADIO_DOCK_NOTICE:
        // The sender is docked before the base sees the message. The base's own answer is dropped
        // and the reply is ROGER in any case.
        if (sender != nullptr) {
            Transmit_To(RADIO_DOCKED_A, sender);
        }
        RadioClass::Receive_Message(from, message, parameter);
        return RADIO_ROGER;
    case RADIO_UNDOCK:
        if (sender == nullptr) {
            break;
        }
        // The docked flags are cleared first and the contact ends second. The answer to the
        // farewell becomes the reply.
        Transmit_To(RADIO_DROPPED_OFF, sender);
        return Transmit_To(RADIO_GOODBYE, sender);
    case RADIO_DOCKED_A: {
        const auto* aircraft = dynamic_cast<const AircraftTypeClass*>(Techno_Type_Class());
        // An airport-bound aircraft does not take the docked flag here; the base answers instead.
        if (aircraft != nullptr && aircraft->AirportBound) {
            break;
        }
        // The flag is set before the message is echoed, which ends the exchange: the partner docks
        // and echoes once more, and this side then finds its flag set and only answers ROGER. The
        // three cases below work the same way.
        if (!IsDockedA) {
            IsDockedA = true;
            Transmit_To(RADIO_DOCKED_A, sender);
        }
        return RADIO_ROGER;
    }
    case RADIO_DROPPED_OFF:
        if (IsDockedA) {
            IsDockedA = false;
            Transmit_To(RADIO_DROPPED_OFF, sender);
        }
        return RADIO_ROGER;
    case RADIO_DOCKED_B:
        if (!IsDockedB) {
            IsDockedB = true;
            Transmit_To(RADIO_DOCKED_B, sender);
        }
        return RADIO_ROGER;
    case RADIO_UNDOCKED_B:
        if (IsDockedB) {
            IsDockedB = false;
            Transmit_To(RADIO_UNDOCKED_B, sender);
        }
        return RADIO_ROGER;
    case RADIO_REPAIR_STEP:
        return Repair_Step_Reply();
    case RADIO_ATTACK_THIS:
        // Without a weapon the order is not taken and goes to the base.
        if (Has_Current_Weapon()) {
            TargetClass target;
            target.Kind = TargetClass::KIND_OBJECT;
            // The parameter carries the object as a packed target value, which As_Object turns
            // back into a pointer.
            target.Value = uint32_t(parameter);
            Assign_Target(target.As_Object());
            Assign_Mission(MISSION_ATTACK, false);
            return RADIO_ROGER;
        }
        break;
    case RADIO_READY_TO_ATTACK_QUERY: {
        const TechnoTypeClass* const type = Techno_Type_Class();
        // Each query loads one round: with 3 of 5 it becomes 4 and the reply is ROGER, and at 5
        // the reply is NEGATIVE. The reload countdown is not touched.
        if (type != nullptr && Ammo < type->Ammo) {
            ++Ammo;
            return RADIO_ROGER;
        }
        return RADIO_NEGATIVE;
    }
    default:
        break;
    }
    return RadioClass::Receive_Message(from, message, parameter);
}

void TechnoClass::Drop_Recovered_Smoke()
{
    ObjectClass* const smoke = EffectPointers[DAMAGE_SMOKE];
    // The smoke goes when health is strictly above ConditionYellow or the techno has sunk too
    // deep. Without rules there is no threshold to test, so it stays.
    if (smoke != nullptr && Rules != nullptr &&
        (Health_Ratio() > Rules->ConditionYellow || Get_Height() < SMOKE_DEPTH)) {
        if (TechnoSightRows.Remove_Damage_Smoke != nullptr) {
            TechnoSightRows.Remove_Damage_Smoke(*smoke);
        }
        // The slot is emptied so that a later call does not remove the same smoke again.
        EffectPointers[DAMAGE_SMOKE] = nullptr;
    }
}

// The reply steers the repairer: NEGATIVE when there is nothing to mend, CANNOT_PAY when money is
// short, ROGER while more steps are needed, and FULL_AMMO_QUERY once strength is full.
int32_t TechnoClass::Repair_Step_Reply()
{
    TechnoTypeClass* const type = Techno_Type_Class();
    if (type == nullptr || Strength >= type->Strength) {
        return RADIO_NEGATIVE;
    }
    const int32_t cost = type->Repair_Step_Cost();
    // At least 1, so that every step paid for brings the repair forward.
    const int32_t step = std::max(type->Repair_Step(), 1);
    // The whole cost must be at hand before anything is spent or mended; there are no part
    // payments.
    if (Owner == nullptr || Owner->Available_Money() < cost) {
        return RADIO_CANNOT_PAY;
    }
    Owner->Spend_Money(cost);
    // Added in 64 bits and saturated, so a large step cannot overflow before the cap below. With
    // 390 of 400 and a step of 15, the sum is 405 and is then cut to 400.
    Strength = Saturate_32(int64_t(Strength) + step);
    EstimatedStrength = Saturate_32(int64_t(EstimatedStrength) + step);
    if (IsFoot && TechnoSightRows.Delay_Parasite_Bite != nullptr) {
        TechnoSightRows.Delay_Parasite_Bite(*this);
    }
    Drop_Recovered_Smoke();
    if (Strength >= type->Strength) {
        Strength = type->Strength;
        EstimatedStrength = type->Strength;
        return RADIO_FULL_AMMO_QUERY;
    }
    return RADIO_ROGER;
}

// Returns true only for a first discovery. Every house other than the local player's shares the
// single computer flag, so the first of them to see the techno uses it up.
bool TechnoClass::Revealed(HouseClass* house)
{
    const bool player = house == PlayerPtr;
    if (player) {
        if (IsDiscoveredByPlayer) {
            return false;
        }
    } else {
        if (IsDiscoveredByComputer) {
            return false;
        }
        IsDiscoveredByComputer = true;
    }
    // The player's flag is not set yet at this point, so a discovery the base refuses can be tried
    // again; the computer flag is already set by then.
    if (!RadioClass::Revealed(house)) {
        return false;
    }
    // A techno lying in ambush for a computer house goes hunting once it has been found, whoever
    // found it.
    if (Owner != nullptr && !Owner->Is_Human_Control() && Get_Mission() == MISSION_AMBUSH) {
        Assign_Mission(MISSION_HUNT, false);
    }
    if (player) {
        IsDiscoveredByPlayer = true;
        if (Owner != nullptr && TechnoSightRows.Owner_Discovered != nullptr) {
            TechnoSightRows.Owner_Discovered(*Owner, !IsOwnedByPlayer);
        }
        // No announcement of a first discovery is ever pending: the tag
        // hears of it at once.
        if (!IsOwnedByPlayer) {
            Spring(*this, EVENT_DISCOVERED);
        }
    }
    return true;
}

bool TechnoClass::Select()
{
    const bool players = Owner != nullptr && Owner->Is_Player_Control();
    // Only an undiscovered techno that is not the player's own can be refused here, and only while
    // the restriction applies.
    if (!IsDiscoveredByPlayer && !players && TechnoSightRows.Selection_Restricted != nullptr &&
        TechnoSightRows.Selection_Restricted()) {
        return false;
    }
    if (!RadioClass::Select()) {
        return false;
    }
    // The tag event, the voice and the planning step follow only a selection the base has
    // accepted; the voice is kept for the player's own technos.
    Spring(*this, EVENT_SELECTED);
    if (players && TechnoSightRows.Select_Voice != nullptr) {
        TechnoSightRows.Select_Voice(*this);
    }
    if (TechnoSightRows.Planning_Selected != nullptr) {
        TechnoSightRows.Planning_Selected(*this);
    }
    return true;
}

bool TechnoClass::Mark(MarkType kind)
{
    if (!RadioClass::Mark(kind)) {
        return false;
    }
    // A docked techno passes the redraw on to its contact, but not when the base refused the mark.
    if (IsDockedA) {
        Transmit_To_Contact(RADIO_REDRAW);
    }
    return true;
}

bool TechnoClass::Is_Selectable() const
{
    const TechnoTypeClass* const type = Techno_Type_Class();
    // Discovery is required even of the player's own technos, and buildings are always refused.
    return Strength > 0 && !InLimbo && IsSightEnabled && Get_RTTI() != RTTI_BUILDING && IsDiscoveredByPlayer &&
           type != nullptr && type->Selectable && Owner != nullptr && Owner->Is_Player_Control();
}

void TechnoClass::Clear_Discovery_If_Not_Player()
{
    // A techno without an owner is treated like a computer's and loses its discovery.
    if (Owner == nullptr || !Owner->Is_Human_Control()) {
        IsDiscoveredByPlayer = false;
    }
}

void TechnoClass::Flash(int32_t count)
{
    // A techno disguised as something without a house would give itself away by flashing, so the
    // request is dropped.
    if (Is_Disguised_To(PlayerPtr) && Get_Disguise_House(true) == nullptr) {
        return;
    }
    FlashCount = count;
}

Coordinate TechnoClass::Turret_Coord() const
{
    return Offset_By(*this, Turret_Matrix(*this));
}

// The weapon's offset is applied after the turret's move and turn, so it turns with the turret.
// Without a weapon record the result equals Turret_Coord.
Coordinate TechnoClass::Fire_Coord(int32_t weapon) const
{
    Matrix3D matrix = Turret_Matrix(*this);
    if (const WeaponStruct* record = Get_Weapon(weapon)) {
        // Bursts alternate sides.
        const int32_t lateral = (CurrentBurstIndex & 1) != 0 ? -record->FLH.Y : record->FLH.Y;
        // With FLH.Y at 30, burst 0 fires from 30, burst 1 from -30 and burst 2 from 30 again.
        matrix.Translate(float(record->FLH.X), float(lateral), float(record->FLH.Z));
    }
    return Offset_By(*this, matrix);
}

bool TechnoClass::Mission_Is_Busy() const
{
    const MissionType mission = Get_Mission();
    const TechnoTypeClass* const type = Techno_Type_Class();
    // Every mission but these three counts as busy; a train never does.
    return mission != MISSION_SLEEP && mission != MISSION_STICKY && mission != MISSION_UNLOAD &&
           !(type != nullptr && type->IsTrain);
}

bool TechnoClass::Has_Voxel_Model() const
{
    const TechnoTypeClass* const type = Techno_Type_Class();
    // A model that is present but failed to load counts as none.
    return type != nullptr && type->MainVoxel.Voxel != nullptr && !type->MainVoxel.Voxel->Failed;
}

bool TechnoClass::Is_Crewed() const
{
    const TechnoTypeClass* const type = Techno_Type_Class();
    return type != nullptr && type->Crewed;
}

// Does nothing while a gap is open, since a second step would count the same cells twice.
void TechnoClass::Create_Gap()
{
    const TechnoTypeClass* const type = Techno_Type_Class();
    if (PlayerPtr == nullptr || IsGapActive || !Is_Operating() || type == nullptr) {
        return;
    }
    // The radius is taken from the type only once and then kept, so opening and closing walk
    // circles of the same size.
    if (GapRadius == 0) {
        GapRadius = type->GapRadiusInCells;
    }
    IsGapActive = true;
    Gap_Step(*this, 1);
}

// Does not ask Is_Operating: a generator that has stopped must still be able to close its gap.
// Gap_Step works from the present place and owner, so close the gap before either of them changes.
void TechnoClass::Remove_Gap()
{
    if (PlayerPtr == nullptr || !IsGapActive) {
        return;
    }
    Gap_Step(*this, -1);
    IsGapActive = false;
}

void TechnoClass::Reload()
{
    const TechnoTypeClass* const type = Techno_Type_Class();
    // An Ammo of -1 in the type means there is nothing to reload. Otherwise one round is added for
    // each countdown that has run out.
    if (type == nullptr || type->Ammo == -1 || Ammo >= type->Ammo || ReloadTimer.Remaining() > 0) {
        return;
    }
    ++Ammo;
    Mark(MARK_CHANGE);
    // Started after the round is added, because the length of the countdown depends on the new
    // count; with the last round in, none starts.
    Start_Reload_Countdown();
}

void TechnoClass::Start_Reload_Countdown()
{
    const TechnoTypeClass* const type = Techno_Type_Class();
    if (type == nullptr || Ammo >= type->Ammo) {
        return;
    }
    // An empty techno uses its own reload time when the type sets one; -1 means it does not.
    if (Ammo == 0 && type->EmptyReload != -1) {
        ReloadTimer.Start(type->EmptyReload);
        return;
    }
    // The wait grows with the square of the full pip rows. With Reload 100, ReloadIncrement 10,
    // PipWrap 5 and 12 rounds, k is 2 and the wait is 100 + 10 * 4 = 140. A PipWrap of 0 fixes k
    // at 1, which also avoids dividing by zero.
    const int32_t k = type->PipWrap == 0 ? 1 : Ammo / type->PipWrap;
    ReloadTimer.Start(Saturate_32(int64_t(type->Reload) + int64_t(type->ReloadIncrement) * k * k));
}

int32_t TechnoClass::Production_Time() const
{
    TechnoTypeClass* const type = Techno_Type_Class();
    if (type == nullptr || Owner == nullptr || Rules == nullptr) {
        return 0;
    }
    int32_t time = Truncate_Saturated(double(type->Scaled_Cost()) * Owner->Build_Time_Multiplier(type));
    const double power = Owner->Power_Fraction();
    // The factor is a speed, so the time is divided by it: with half power and a modifier of 1 it
    // is 0.5, and a time of 600 becomes 1200.
    double factor = 1.0 - (1.0 - power) * Rules->LowPowerPenaltyModifier;
    if (factor <= Rules->MinLowPowerProductionSpeed) {
        factor = Rules->MinLowPowerProductionSpeed;
    }
    // The upper limit holds only while power is short. With power at 0.9, a modifier of 1 and a
    // limit of 0.8, the speed drops to 0.8; at full power it stays 1.
    if (power < 1.0 && factor > Rules->MaxLowPowerProductionSpeed) {
        factor = Rules->MaxLowPowerProductionSpeed;
    }
    // A factor of 0 or below would give no time or a negative one.
    if (factor <= 0.0) {
        factor = 0.01;
    }
    time = Truncate_Saturated(time / factor);
    const int32_t* factories = Owner->Production_Counter(Get_RTTI(), type->Naval, 0);
    if (Rules->MultipleFactory > 0.0f && factories != nullptr) {
        // Starts at 1 because the first factory brings no gain. Three factories at 0.8 turn 1000
        // into 800 and then 640, with the fraction dropped at every step.
        for (int32_t i = 1; i < *factories; ++i) {
            time = Truncate_Saturated(time * double(Rules->MultipleFactory));
        }
    }
    const auto* building = dynamic_cast<const BuildingTypeClass*>(type);
    // The wall coefficient comes last, on top of the power and factory effects.
    if (Get_RTTI() == RTTI_BUILDING && building != nullptr && building->Wall) {
        return Truncate_Saturated(time * Rules->WallBuildSpeedCoefficient);
    }
    return time;
}
